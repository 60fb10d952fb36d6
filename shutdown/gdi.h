// Scoped GDI objects: whatever is made, selected or borrowed in a scope is
// given back when the scope ends, on every path.
#pragma once
#include <windows.h>

// An owned pen, brush, font or bitmap, deleted with its owner.
template <class Handle>
class GdiObject {
public:
    explicit GdiObject(Handle handle = NULL) : handle_(handle) {}
    ~GdiObject() { Reset(); }
    GdiObject(const GdiObject &) = delete;
    GdiObject &operator=(const GdiObject &) = delete;
    void Reset(Handle handle = NULL)
    {
        if (handle_)
            DeleteObject(handle_);
        handle_ = handle;
    }
    Handle Get() const { return handle_; }
private:
    Handle handle_;
};

// An object selected into a DC; the DC's own one comes back.
class Selected {
public:
    Selected(HDC dc, HGDIOBJ object) : dc_(dc), old_(object ? SelectObject(dc, object) : NULL) {}
    ~Selected()
    {
        if (old_)
            SelectObject(dc_, old_);
    }
    Selected(const Selected &) = delete;
    Selected &operator=(const Selected &) = delete;
private:
    HDC dc_;
    HGDIOBJ old_;
};

// A memory DC like `like`.
class MemoryDc {
public:
    explicit MemoryDc(HDC like) : dc_(CreateCompatibleDC(like)) {}
    ~MemoryDc()
    {
        if (dc_)
            DeleteDC(dc_);
    }
    MemoryDc(const MemoryDc &) = delete;
    MemoryDc &operator=(const MemoryDc &) = delete;
    operator HDC() const { return dc_; }
private:
    HDC dc_;
};

// A window's DC outside of painting.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDc()
    {
        if (dc_)
            ReleaseDC(window_, dc_);
    }
    WindowDc(const WindowDc &) = delete;
    WindowDc &operator=(const WindowDc &) = delete;
    operator HDC() const { return dc_; }
private:
    HWND window_;
    HDC dc_;
};
