#include "xqsysicons.h"
#include "dpi.h"
#include "gdi.h"
#include "window_class.h"

#include <new>
#include <stdlib.h>

const wchar_t kXQSysIconsClass[] = L"XQSysIcons";
static const wchar_t kPictureClass[] = L"XQSysIconsPicture";
const UINT kXQAmbientBackColor = RegisterWindowMessageW(L"XQSysIcons.AmbientBackColor");

namespace {

const int kInformationIcon = 32516;   // IDI_ASTERISK
const int kIconMargin = 15;   // twips between the picture area's corner and the icon

struct SysIcon {
    HWND control = NULL;
    HWND picMain = NULL;
    HICON icon = NULL;
    bool ownIcon = false;   // a copy at the scale's size, not the system's shared icon
    int dpi = kBaseDpi;
    short style = 1;
    bool enabled = true;
    COLORREF back = 0;
    COLORREF picBack = 0;
};

SysIcon *Get(HWND control)
{
    return control ? reinterpret_cast<SysIcon *>(GetWindowLongPtrW(control, GWLP_USERDATA)) : nullptr;
}

// The control and its picture area are each a plain background under the icon.
void FillClient(HWND hwnd, HDC dc, COLORREF colour)
{
    RECT r;
    GetClientRect(hwnd, &r);
    COLORREF old = SetDCBrushColor(dc, colour);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    SetDCBrushColor(dc, old);
}

void FreeSysIcon(SysIcon &s)
{
    if (s.icon && s.ownIcon)
        DestroyIcon(s.icon);
    s.icon = NULL;
    s.ownIcon = false;
}

// The system icon at `size`, drawn for that size where the system has it
// (Vista on: the common controls scale it down from its largest image). On
// older systems the shared icon, at the size of their one scale.
HICON LoadSystemIcon(int id, int size, bool *owned)
{
    typedef HRESULT(WINAPI * LoadIconWithScaleDownFn)(HINSTANCE, PCWSTR, int, int, HICON *);
    HMODULE controls = GetModuleHandleW(L"comctl32.dll");
    auto scaleDown = controls ? reinterpret_cast<LoadIconWithScaleDownFn>(
                                    GetProcAddress(controls, "LoadIconWithScaleDown"))
                              : nullptr;
    HICON icon = NULL;
    *owned = scaleDown && SUCCEEDED(scaleDown(NULL, MAKEINTRESOURCEW(id), size, size, &icon)) && icon;
    return *owned ? icon : LoadIconW(NULL, MAKEINTRESOURCEW(id));
}

void ClearSysIcon(SysIcon &s)
{
    if (!s.enabled || !s.picMain)
        return;
    WindowDc dc(s.picMain);
    FillClient(s.picMain, dc, s.picBack);
}

// The icon is semi-transparent: drawn over itself its shadow darkens, so it
// always goes onto a fresh background. In a paint's DC both are clipped to
// the part being repainted.
void PaintSysIcon(const SysIcon &s, HDC dc)
{
    FillClient(s.picMain, dc, s.picBack);
    int size = IconSizeForDpi(s.dpi), margin = TwipsToPixels(kIconMargin, s.dpi);
    DrawIconEx(dc, margin, margin, s.icon, size, size, 0, NULL, DI_NORMAL);
}

void DrawSysIcon(SysIcon &s)
{
    if (!s.enabled || !s.picMain)
        return;
    WindowDc dc(s.picMain);
    PaintSysIcon(s, dc);
}

void LoadSysIcon(SysIcon &s)
{
    ClearSysIcon(s);
    if (s.style > 5)
        s.style = 5;
    if (s.style < 0)
        s.style = 1;
    // Every style shows the information icon.
    FreeSysIcon(s);
    s.icon = LoadSystemIcon(kInformationIcon, IconSizeForDpi(s.dpi), &s.ownIcon);
}

void ApplyAmbientColors(SysIcon &s)
{
    HWND container = GetParent(s.control);
    LRESULT answer = container ? SendMessageW(container, kXQAmbientBackColor, 0, 0) : 0;
    if (!(answer & kXQAmbientValid))
        return;   // no container to ask yet
    s.back = s.picBack = (COLORREF)(answer & 0xFFFFFF);
    InvalidateRect(s.control, NULL, TRUE);
    InvalidateRect(s.picMain, NULL, TRUE);
    DrawSysIcon(s);
}

void ReportChange(SysIcon &s, const wchar_t *name)
{
    NMXQPROPERTY nm = {};
    nm.hdr.hwndFrom = s.control;
    nm.hdr.idFrom = GetDlgCtrlID(s.control);
    nm.hdr.code = XQN_PROPERTYCHANGED;
    nm.name = name;
    SendMessageW(GetParent(s.control), WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

LRESULT CALLBACK PictureProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    SysIcon *s = Get(GetParent(hwnd));
    switch (msg) {
    case WM_ERASEBKGND:
        if (s)
            FillClient(hwnd, (HDC)wp, s->picBack);
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (s && s->enabled && s->picMain)
            PaintSysIcon(*s, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    SysIcon *s = Get(hwnd);
    switch (msg) {
    case WM_CREATE: {
        // Plain data: a heap block of our own, so nothing here can throw.
        void *block = malloc(sizeof(SysIcon));
        if (!block)
            return -1;
        s = new (block) SysIcon;
        s->control = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(s));
        auto *cs = reinterpret_cast<CREATESTRUCTW *>(lp);
        s->picMain = CreateWindowExW(0, kPictureClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, cs->cx, cs->cy, hwnd,
                                     NULL, cs->hInstance, NULL);
        s->enabled = false;
        ApplyAmbientColors(*s);
        s->enabled = true;
        s->icon = NULL;
        s->style = 1;
        LoadSysIcon(*s);
        return 0;
    }
    case WM_SIZE:
        if (s && s->picMain) {
            MoveWindow(s->picMain, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
            DrawSysIcon(*s);
        }
        return 0;
    case WM_ERASEBKGND:
        if (s)
            FillClient(hwnd, (HDC)wp, s->back);
        return 1;
    case WM_DESTROY:
        if (s)
            ClearSysIcon(*s);
        return 0;
    case WM_NCDESTROY:
        if (s)
            FreeSysIcon(*s);
        free(s);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

bool RegisterXQSysIcons(HINSTANCE instance)
{
    WNDCLASSW wc = {};
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.lpfnWndProc = ControlProc;
    wc.lpszClassName = kXQSysIconsClass;
    if (!RegisterWindowClass(wc))
        return false;
    wc.lpfnWndProc = PictureProc;
    wc.lpszClassName = kPictureClass;
    return RegisterWindowClass(wc);
}

HWND CreateXQSysIcons(HWND parent, int id, int x, int y, int width, int height, const XQPropertyBag *saved)
{
    HINSTANCE instance = (HINSTANCE)GetWindowLongPtrW(parent, GWLP_HINSTANCE);
    if (!RegisterXQSysIcons(instance))
        return NULL;
    // Created empty and given its size once the saved properties are read,
    // so that the resize (the picture area filling the control, the icon
    // drawn) already sees them.
    HWND control = CreateWindowExW(0, kXQSysIconsClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, x, y, 0, 0,
                                   parent, (HMENU)(INT_PTR)id, instance, NULL);
    SysIcon *s = Get(control);
    if (!s)
        return control;
    // Saved properties: a missing one reads as its default.
    long style = 1, enabled = 1;
    if (saved) {
        long v;
        if (XQBagRead(*saved, L"Style", &v) && v >= -32768 && v <= 32767)
            style = v;
        XQBagRead(*saved, L"Enabled", &enabled);
    }
    s->style = (short)style;
    s->enabled = enabled != 0;
    LoadSysIcon(*s);
    SetWindowPos(control, NULL, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return control;
}

long XQGetStyle(HWND control)
{
    SysIcon *s = Get(control);
    return s ? s->style : 0;
}

bool XQSetStyle(HWND control, long value)
{
    SysIcon *s = Get(control);
    if (!s || value < -32768 || value > 32767)
        return false;
    s->style = (short)value;
    LoadSysIcon(*s);
    DrawSysIcon(*s);
    ReportChange(*s, L"Style");
    return true;
}

bool XQGetEnabled(HWND control)
{
    SysIcon *s = Get(control);
    return s && s->enabled;
}

void XQSetEnabled(HWND control, bool enabled)
{
    SysIcon *s = Get(control);
    if (!s)
        return;
    if (!enabled) {
        ClearSysIcon(*s);
        s->enabled = false;
    } else {
        s->enabled = true;
        LoadSysIcon(*s);
        DrawSysIcon(*s);
    }
    ReportChange(*s, L"Enabled");
}

void XQSetDpi(HWND control, int dpi)
{
    SysIcon *s = Get(control);
    if (!s || dpi <= 0 || dpi == s->dpi)
        return;
    s->dpi = dpi;
    LoadSysIcon(*s);
    DrawSysIcon(*s);
}

void XQRefresh(HWND control)
{
    if (SysIcon *s = Get(control))
        DrawSysIcon(*s);
}

void XQWriteProperties(HWND control, XQPropertyBag *bag)
{
    SysIcon *s = Get(control);
    if (!s || !bag)
        return;
    if (s->style != 1)
        XQBagWrite(bag, L"Style", s->style);
    if (!s->enabled)
        XQBagWrite(bag, L"Enabled", 0);
}

bool XQBagRead(const XQPropertyBag &bag, const wchar_t *name, long *value)
{
    for (int i = 0; i < bag.count; i++) {
        if (lstrcmpW(bag.entries[i].name, name) == 0) {
            *value = bag.entries[i].value;
            return true;
        }
    }
    return false;
}

bool XQBagWrite(XQPropertyBag *bag, const wchar_t *name, long value)
{
    for (int i = 0; i < bag->count; i++) {
        if (lstrcmpW(bag->entries[i].name, name) == 0) {
            bag->entries[i].value = value;
            return true;
        }
    }
    const int capacity = sizeof bag->entries / sizeof *bag->entries;
    if (bag->count == capacity)
        return false;
    bag->entries[bag->count++] = {name, value};
    return true;
}

void XQAmbientChanged(HWND control, const wchar_t *name)
{
    SysIcon *s = Get(control);
    if (s && name && lstrcmpW(name, L"BackColor") == 0)
        ApplyAmbientColors(*s);
}

HWND XQPictureArea(HWND control)
{
    SysIcon *s = Get(control);
    return s ? s->picMain : NULL;
}
