/*
 * Takes the dpi Windows reports in several ways and pairs each with a function giving the value it
 * must have at a given dpi. The ways are the screen and memory device contexts' LOGPIXELS,
 * GetDpiForSystem, GetDpiForWindow on a throwaway window, and the icon width. Find looks up one
 * row of kMeasures by key.
 */
#include "dpi_measures.h"

#include <windows.h>

#include <string.h>

namespace dpi_measures {

namespace {

// Both arrived with Windows 10; looked up so that a system without them
// gives 0, which no dpi is.
typedef UINT(WINAPI *DpiForSystemFn)(void);
typedef UINT(WINAPI *DpiForWindowFn)(HWND);

// Looks the export up by name in user32.dll, which this program already uses; null when the export
// is absent.
FARPROC User32(const char *name)
{
    return GetProcAddress(GetModuleHandleW(L"user32.dll"), name);
}

int ScreenCaps(int index)
{
    HDC screen = GetDC(NULL);
    int value = GetDeviceCaps(screen, index);
    ReleaseDC(NULL, screen);
    return value;
}

int ScreenLogPixelsY() { return ScreenCaps(LOGPIXELSY); }
int ScreenLogPixelsX() { return ScreenCaps(LOGPIXELSX); }

int MemoryDcLogPixelsY()
{
    HDC dc = CreateCompatibleDC(NULL);
    int value = GetDeviceCaps(dc, LOGPIXELSY);
    DeleteDC(dc);
    return value;
}

int DpiForSystem()
{
    DpiForSystemFn f = reinterpret_cast<DpiForSystemFn>(User32("GetDpiForSystem"));
    return f ? (int)f() : 0;
}

int DpiForNewWindow()
{
    DpiForWindowFn f = reinterpret_cast<DpiForWindowFn>(User32("GetDpiForWindow"));
    // A hidden 10x10 popup of the built-in STATIC class; it is destroyed before returning.
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    int value = f && window ? (int)f(window) : 0;
    if (window)
        DestroyWindow(window);
    return value;
}

int IconWidth() { return GetSystemMetrics(SM_CXICON); }

int Same(int dpi) { return dpi; }
// The icon is 32 pixels at 96 dpi and scales from there: at 144 dpi, MulDiv(32, 144, 96) gives 48.
int IconWidthAt(int dpi) { return MulDiv(32, dpi, 96); }

}  // namespace

const Measure kMeasures[] = {
    {"screen-logpixelsy", "GetDeviceCaps(screen DC, LOGPIXELSY)", ScreenLogPixelsY, Same},
    {"screen-logpixelsx", "GetDeviceCaps(screen DC, LOGPIXELSX)", ScreenLogPixelsX, Same},
    {"memory-logpixelsy", "GetDeviceCaps(memory DC, LOGPIXELSY)", MemoryDcLogPixelsY, Same},
    {"dpi-for-system", "GetDpiForSystem()", DpiForSystem, Same},
    {"dpi-for-window", "GetDpiForWindow(a new top-level window)", DpiForNewWindow, Same},
    {"icon-width", "GetSystemMetrics(SM_CXICON)", IconWidth, IconWidthAt},
};
const int kMeasureCount = sizeof kMeasures / sizeof kMeasures[0];

const Measure *Find(const char *key)
{
    // Exact, case-sensitive match; null when no key matches.
    for (const Measure &m : kMeasures)
        if (strcmp(m.key, key) == 0)
            return &m;
    return nullptr;
}

}  // namespace dpi_measures
