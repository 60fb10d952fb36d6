// The relaunch window: never visible; one 700 ms tick after it loads it
// resets Rel, starts Orvane and ends the program.
#include "forms.h"
#include "dpi.h"
#include "settings.h"
#include "window_class.h"

namespace {

const wchar_t kClass[] = L"KavoForm2";
const UINT_PTR kTimer1 = 1;
const UINT kInterval = 700;
const int kClientLeft = -3960, kClientTop = -675, kClientWidth = 1305, kClientHeight = 525;   // twips

LRESULT CALLBACK Form2Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_TIMER:
        if (wp != kTimer1)
            break;
        KillTimer(hwnd, kTimer1);
        WriteSetting(kRelPath, L"0");
        StartOrvane();   // a failure is silent here
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

bool ShowForm2(HINSTANCE instance)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = Form2Proc;
    wc.hInstance = instance;
    wc.lpszClassName = kClass;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    if (!RegisterWindowClass(wc))
        return false;
    // Laid out with its client area at (-3960, -675) twips, wholly off the
    // screen; it is never made visible at all.
    const int dpi = SystemDpi();
    RECT r = {TwipsToPixels(kClientLeft, dpi), TwipsToPixels(kClientTop, dpi),
              TwipsToPixels(kClientLeft + kClientWidth, dpi), TwipsToPixels(kClientTop + kClientHeight, dpi)};
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    AdjustWindowRectEx(&r, style, FALSE, WS_EX_TOOLWINDOW);
    HWND hwnd = CreateWindowExW(WS_EX_TOOLWINDOW, kClass, L"Kavo", style, r.left, r.top, r.right - r.left,
                                r.bottom - r.top, NULL, NULL, instance, NULL);
    if (!hwnd)
        return false;
    return SetTimer(hwnd, kTimer1, kInterval, NULL) != 0;
}
