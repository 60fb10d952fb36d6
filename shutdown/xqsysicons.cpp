#include "xqsysicons.h"
#include "dpi.h"
#include "gdi.h"
#include "window_class.h"

#include <new>

const wchar_t kXQSysIconsClass[] = L"XQSysIcons";
static const wchar_t kPictureClass[] = L"XQSysIconsPicture";
const UINT kXQAmbientBackColor = RegisterWindowMessageW(L"XQSysIcons.AmbientBackColor");

namespace {

const int kInformationIcon = 32516;   // IDI_ASTERISK
const int kIconMargin = 15;   // twips between the picture area's corner and the icon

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

// The control and its picture area are each a plain background under the icon.
void FillClient(HWND hwnd, HDC dc, COLORREF colour)
{
    RECT r;
    GetClientRect(hwnd, &r);
    COLORREF old = SetDCBrushColor(dc, colour);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    SetDCBrushColor(dc, old);
}

// One control's state, owned by its window from WM_NCCREATE to WM_NCDESTROY;
// the picture area is a child window that paints through it.
class SysIcon {
public:
    static LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK PictureProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static SysIcon *Of(HWND control)
    {
        return control ? reinterpret_cast<SysIcon *>(GetWindowLongPtrW(control, GWLP_USERDATA)) : nullptr;
    }

    HWND control = NULL;
    HWND picMain = NULL;
    short style = 1;
    bool enabled = true;
    int dpi = kBaseDpi;

    void Load()
    {
        Clear();
        if (style > 5)
            style = 5;
        if (style < 0)
            style = 1;
        // Every style shows the information icon.
        FreeIcon();
        icon_ = LoadSystemIcon(kInformationIcon, IconSizeForDpi(dpi), &ownIcon_);
    }

    void Clear()
    {
        if (!enabled || !picMain)
            return;
        WindowDc dc(picMain);
        FillClient(picMain, dc, picBack_);
    }

    void Draw()
    {
        if (!enabled || !picMain)
            return;
        WindowDc dc(picMain);
        Paint(dc);
    }

    void ApplyAmbientColors()
    {
        HWND container = GetParent(control);
        LRESULT answer = container ? SendMessageW(container, kXQAmbientBackColor, 0, 0) : 0;
        if (!(answer & kXQAmbientValid))
            return;   // no container to ask yet
        back_ = picBack_ = (COLORREF)(answer & 0xFFFFFF);
        InvalidateRect(control, NULL, TRUE);
        InvalidateRect(picMain, NULL, TRUE);
        Draw();
    }

    void ReportChange(const wchar_t *name)
    {
        NMXQPROPERTY nm = {};
        nm.hdr.hwndFrom = control;
        nm.hdr.idFrom = GetDlgCtrlID(control);
        nm.hdr.code = XQN_PROPERTYCHANGED;
        nm.name = name;
        SendMessageW(GetParent(control), WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    }

private:
    HICON icon_ = NULL;
    bool ownIcon_ = false;   // a copy at the scale's size, not the system's shared icon
    COLORREF back_ = 0;
    COLORREF picBack_ = 0;

    void FreeIcon()
    {
        if (icon_ && ownIcon_)
            DestroyIcon(icon_);
        icon_ = NULL;
        ownIcon_ = false;
    }

    // The icon is semi-transparent: drawn over itself its shadow darkens, so
    // it always goes onto a fresh background. In a paint's DC both are
    // clipped to the part being repainted.
    void Paint(HDC dc)
    {
        FillClient(picMain, dc, picBack_);
        int size = IconSizeForDpi(dpi), margin = TwipsToPixels(kIconMargin, dpi);
        DrawIconEx(dc, margin, margin, icon_, size, size, 0, NULL, DI_NORMAL);
    }

    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT OnPictureMessage(HWND picture, UINT msg, WPARAM wp, LPARAM lp);
};

LRESULT CALLBACK SysIcon::PictureProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    SysIcon *s = Of(GetParent(hwnd));
    return s ? s->OnPictureMessage(hwnd, msg, wp, lp) : DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT SysIcon::OnPictureMessage(HWND picture, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_ERASEBKGND:
        FillClient(picture, (HDC)wp, picBack_);
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(picture, &ps);
        if (enabled && picMain)
            Paint(dc);
        EndPaint(picture, &ps);
        return 0;
    }
    }
    return DefWindowProcW(picture, msg, wp, lp);
}

LRESULT CALLBACK SysIcon::ControlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_NCCREATE) {
        // Plain data in a heap block of our own, so nothing here can throw.
        void *block = HeapAlloc(GetProcessHeap(), 0, sizeof(SysIcon));
        if (!block)
            return FALSE;
        SysIcon *made = new (block) SysIcon;
        made->control = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(made));
    }
    SysIcon *s = Of(hwnd);
    if (!s)
        return DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        s->FreeIcon();
        s->~SysIcon();
        HeapFree(GetProcessHeap(), 0, s);
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    return s->OnMessage(msg, wp, lp);
}

LRESULT SysIcon::OnMessage(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: {
        auto *cs = reinterpret_cast<CREATESTRUCTW *>(lp);
        picMain = CreateWindowExW(0, kPictureClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, cs->cx, cs->cy, control, NULL,
                                  cs->hInstance, NULL);
        enabled = false;
        ApplyAmbientColors();
        enabled = true;
        style = 1;
        Load();
        return 0;
    }
    case WM_SIZE:
        if (picMain) {
            MoveWindow(picMain, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
            Draw();
        }
        return 0;
    case WM_ERASEBKGND:
        FillClient(control, (HDC)wp, back_);
        return 1;
    case WM_DESTROY:
        Clear();
        return 0;
    }
    return DefWindowProcW(control, msg, wp, lp);
}

}  // namespace

bool RegisterXQSysIcons(HINSTANCE instance)
{
    WNDCLASSW wc = {};
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.lpfnWndProc = SysIcon::ControlProc;
    wc.lpszClassName = kXQSysIconsClass;
    if (!RegisterWindowClass(wc))
        return false;
    wc.lpfnWndProc = SysIcon::PictureProc;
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
    SysIcon *s = SysIcon::Of(control);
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
    s->Load();
    SetWindowPos(control, NULL, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return control;
}

long XQGetStyle(HWND control)
{
    SysIcon *s = SysIcon::Of(control);
    return s ? s->style : 0;
}

bool XQSetStyle(HWND control, long value)
{
    SysIcon *s = SysIcon::Of(control);
    if (!s || value < -32768 || value > 32767)
        return false;
    s->style = (short)value;
    s->Load();
    s->Draw();
    s->ReportChange(L"Style");
    return true;
}

bool XQGetEnabled(HWND control)
{
    SysIcon *s = SysIcon::Of(control);
    return s && s->enabled;
}

void XQSetEnabled(HWND control, bool enabled)
{
    SysIcon *s = SysIcon::Of(control);
    if (!s)
        return;
    if (!enabled) {
        s->Clear();
        s->enabled = false;
    } else {
        s->enabled = true;
        s->Load();
        s->Draw();
    }
    s->ReportChange(L"Enabled");
}

void XQSetDpi(HWND control, int dpi)
{
    SysIcon *s = SysIcon::Of(control);
    if (!s || dpi <= 0 || dpi == s->dpi)
        return;
    s->dpi = dpi;
    s->Load();
    s->Draw();
}

void XQRefresh(HWND control)
{
    if (SysIcon *s = SysIcon::Of(control))
        s->Draw();
}

void XQWriteProperties(HWND control, XQPropertyBag *bag)
{
    SysIcon *s = SysIcon::Of(control);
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
    SysIcon *s = SysIcon::Of(control);
    if (s && name && lstrcmpW(name, L"BackColor") == 0)
        s->ApplyAmbientColors();
}

HWND XQPictureArea(HWND control)
{
    SysIcon *s = SysIcon::Of(control);
    return s ? s->picMain : NULL;
}
