#include "warn.h"
#include "accessible.h"
#include "dpi.h"
#include "skin.h"
#include "window_class.h"
#include "xqsysicons.h"

namespace {

const wchar_t kClass[] = L"KavoWarn";
const int kClientWidth = 4485, kClientHeight = 2700;   // twips
const RECT kIconPlace = {120, 90, 120 + 615, 90 + 495};   // twips
const RECT kOkPlace = {3450, 2280, 3450 + 960, 2280 + 355};
// Fixed dialog frame: no icon, no minimise or maximise box; owned, so it has
// no task-bar button.
const DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
const DWORD kExStyle = WS_EX_DLGMODALFRAME;
const COLORREF kButtonText = SystemColour(COLOR_BTNTEXT);
const FontStyle kBold = {L"MS Sans Serif", 825, true};
enum { IDC_SYSICON = 200 };   // XQSysIcons2: the information icon beside the heading

enum ElementId {
    Label1,   // heading "Shutdown information"
    Label2,   // why the dialog is optional
    Label3,   // why it is still faster
};

const Element kElements[] = {
    {ElementKind::Label, "Label1", 900, 120, 3495, 255, L"Shutdown information", &kBold, kButtonText,
     DT_LEFT | DT_SINGLELINE, true},
    {ElementKind::Label, "Label2", 900, 525, 3375, 795,
     L"You don't have to use this dialog box to shut down your computer faster. Kavo will automatically "
     L"intercept and accelerate shutdowns and reboots.",
     &kDefaultFont, kButtonText, DT_LEFT | DT_WORDBREAK, true},
    {ElementKind::Label, "Label3", 900, 1440, 3375, 675,
     L"However, using this dialog box will be faster. Check \"Faster but ruder\" for an even faster shutdown or "
     L"reboot.",
     &kDefaultFont, kButtonText, DT_LEFT | DT_WORDBREAK, true},
};

// Read in order: the three texts, then OK.
const AccItem kAccItems[] = {
    {AccRole::Text, Label1, Label1, 0},
    {AccRole::Text, Label2, Label2, 0},
    {AccRole::Text, Label3, Label3, 0},
    {AccRole::Window, -1, -1, IDOK},
};
const AccView kAccView = {kElements, kAccItems, sizeof kAccItems / sizeof kAccItems[0], nullptr, -1};

// The Help window's state, owned by the call that shows it modally.
class Warn final : public SkinWindow {
public:
    explicit Warn(HWND owner) : owner_(owner) {}
    void Run(int dpi);

private:
    HWND owner_;
    HWND icon_ = NULL;
    HWND ok_ = NULL;
    DialogAccessible *accessible_ = nullptr;

    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp);

    void Close()
    {
        // The owner comes back before this window goes, so it is the one activated.
        EnableWindow(owner_, TRUE);
        DestroyWindow(Handle());
    }

    // Sized and placed at the scale: the window (at `suggested`'s corner or
    // in the middle of the screen), the icon, OK and the fonts.
    void Layout(int dpi, const RECT *suggested)
    {
        SetDpi(dpi);
        const int width = Px(kClientWidth), height = Px(kClientHeight);
        RECT r = {0, 0, width, height};
        AdjustWindowRectForDpi(&r, kStyle, kExStyle, dpi);
        PlaceWindow(r.right - r.left, r.bottom - r.top, suggested);
        // Where the frame the system draws is not the one it reported for
        // the scale, the client area is made right by the frame measured.
        RECT client;
        GetClientRect(Handle(), &client);
        if (client.right != width || client.bottom != height) {
            GetWindowRect(Handle(), &r);
            SetWindowPos(Handle(), NULL, 0, 0, r.right - r.left + width - client.right,
                         r.bottom - r.top + height - client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        PlaceChild(icon_, kIconPlace);
        PlaceChild(ok_, kOkPlace);
        XQSetDpi(icon_, dpi);
        SendMessageW(ok_, WM_SETFONT, (WPARAM)Font(kDefaultFont), TRUE);
        InvalidateRect(Handle(), NULL, TRUE);
    }
};

LRESULT CALLBACK Warn::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_NCCREATE)
        static_cast<Warn *>(reinterpret_cast<CREATESTRUCTW *>(lp)->lpCreateParams)->Attach(hwnd);
    Warn *w = static_cast<Warn *>(SkinWindow::Of(hwnd));
    if (!w)
        return DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        w->Detach();
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    return w->OnMessage(msg, wp, lp);
}

LRESULT Warn::OnMessage(UINT msg, WPARAM wp, LPARAM lp)
{
    HWND hwnd = Handle();
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        for (const Element &e : kElements)
            Paint(dc, e, NULL, e.colour, false);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case DM_GETDEFID:
        return MAKELRESULT(IDOK, DC_HASDEFID);
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK)
            Close();
        return 0;
    case WM_CLOSE:
        Close();
        return 0;
    case WM_DPICHANGED:
        if (LOWORD(wp) > 0 && lp)
            Layout(LOWORD(wp), reinterpret_cast<const RECT *>(lp));
        return 0;
    case WM_GETOBJECT:
        return AnswerGetObject(&accessible_, hwnd, kAccView, wp, lp);
    case WM_DESTROY:
        ReleaseAccessible(&accessible_);
        return 0;
    default:
        if (msg == kXQAmbientBackColor)
            return (LRESULT)GetSysColor(COLOR_BTNFACE) | kXQAmbientValid;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void Warn::Run(int dpi)
{
    HINSTANCE instance = (HINSTANCE)GetWindowLongPtrW(owner_, GWLP_HINSTANCE);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.lpszClassName = kClass;
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    if (!RegisterWindowClass(wc))
        return;
    HWND hwnd = CreateWindowExW(kExStyle, kClass, L"Help", kStyle, 0, 0, 0, 0, owner_, NULL, instance, this);
    if (!hwnd)
        return;
    icon_ = CreateXQSysIcons(hwnd, IDC_SYSICON, 0, 0, 0, 0, nullptr);
    // Command1: OK, the default button; Enter clicks it.
    ok_ = CreateWindowExW(0, L"BUTTON", L"&OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0, 0, 0,
                          hwnd, (HMENU)IDOK, instance, NULL);
    Layout(dpi, nullptr);

    EnableWindow(owner_, FALSE);
    ShowWindow(hwnd, SW_SHOW);
    SetFocus(ok_);

    MSG msg;
    while (IsWindow(hwnd)) {
        if (GetMessageW(&msg, NULL, 0, 0) <= 0) {
            PostQuitMessage((int)msg.wParam);
            break;
        }
        if (!IsDialogMessageW(hwnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    if (IsWindow(hwnd))
        Close();
    SetActiveWindow(owner_);
}

}  // namespace

void ShowWarnModal(HWND owner, int dpi)
{
    Warn warn(owner);
    warn.Run(dpi);
}
