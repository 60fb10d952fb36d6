/*
 * Gives the display scale of windows and the system, window frames and icon sizes at a given
 * scale, using the per-scale user32 calls where the system has them. Each call is found by name at
 * run time, and a missing call or a zero answer falls back to the screen's one scale.
 */
#include "dpi.h"
#include "gdi.h"

namespace {

FARPROC User32Proc(const char *name)
{
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 ? GetProcAddress(user32, name) : NULL;
}

int ScreenDpi()
{
    WindowDc screen(NULL);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    // No screen DC or no answer gives 96.
    return dpi > 0 ? dpi : kBaseDpi;
}

}  // namespace

int DpiOfWindow(HWND window)
{
    typedef UINT(WINAPI * GetDpiForWindowFn)(HWND);
    static const auto forWindow = reinterpret_cast<GetDpiForWindowFn>(User32Proc("GetDpiForWindow"));
    // A null window also takes the screen's scale.
    UINT dpi = forWindow && window ? forWindow(window) : 0;
    return dpi ? (int)dpi : ScreenDpi();
}

int SystemDpi()
{
    typedef UINT(WINAPI * GetDpiForSystemFn)();
    static const auto forSystem = reinterpret_cast<GetDpiForSystemFn>(User32Proc("GetDpiForSystem"));
    UINT dpi = forSystem ? forSystem() : 0;
    return dpi ? (int)dpi : ScreenDpi();
}

void AdjustWindowRectForDpi(RECT *r, DWORD style, DWORD exStyle, int dpi)
{
    typedef BOOL(WINAPI * AdjustForDpiFn)(RECT *, DWORD, BOOL, DWORD, UINT);
    const auto forDpi = reinterpret_cast<AdjustForDpiFn>(User32Proc("AdjustWindowRectExForDpi"));
    // A failed call also falls back to the one frame.
    if (!forDpi || !forDpi(r, style, FALSE, exStyle, dpi))
        AdjustWindowRectEx(r, style, FALSE, exStyle);
}

int IconSizeForDpi(int dpi)
{
    typedef int(WINAPI * GetSystemMetricsForDpiFn)(int, UINT);
    static const auto forDpi = reinterpret_cast<GetSystemMetricsForDpiFn>(User32Proc("GetSystemMetricsForDpi"));
    if (forDpi) {
        int size = forDpi(SM_CXICON, dpi);
        if (size > 0)
            return size;
    }
    // One scale for the whole system: its icons are at that scale already.
    int size = GetSystemMetrics(SM_CXICON);
    int system = SystemDpi();
    // With a 32-pixel icon at a system scale of 96, dpi 144 gives MulDiv(32, 144, 96) = 48.
    return size > 0 ? (dpi == system ? size : MulDiv(size, dpi, system)) : MulDiv(32, dpi, kBaseDpi);
}
