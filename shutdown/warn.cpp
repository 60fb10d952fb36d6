#include "warn.h"
#include "accessible.h"
#include "skin.h"
#include "window_class.h"
#include "xqsysicons.h"

namespace {

const wchar_t kClass[] = L"KavoWarn";
const int kClientWidth = 4485, kClientHeight = 2700;   // twips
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

HWND g_owner = NULL;
DialogAccessible *g_accessible = nullptr;

void Close(HWND hwnd)
{
    // The owner comes back before this window goes, so it is the one activated.
    EnableWindow(g_owner, TRUE);
    DestroyWindow(hwnd);
}

LRESULT CALLBACK WarnProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        for (const Element &e : kElements)
            PaintElement(dc, e, NULL, e.colour, false);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case DM_GETDEFID:
        return MAKELRESULT(IDOK, DC_HASDEFID);
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK)
            Close(hwnd);
        return 0;
    case WM_CLOSE:
        Close(hwnd);
        return 0;
    case WM_GETOBJECT:
        return AnswerGetObject(&g_accessible, hwnd, kAccView, wp, lp);
    case WM_DESTROY:
        ReleaseAccessible(&g_accessible);
        return 0;
    default:
        if (msg == kXQAmbientBackColor)
            return (LRESULT)GetSysColor(COLOR_BTNFACE) | kXQAmbientValid;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

void ShowWarnModal(HWND owner)
{
    HINSTANCE instance = (HINSTANCE)GetWindowLongPtrW(owner, GWLP_HINSTANCE);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = WarnProc;
    wc.hInstance = instance;
    wc.lpszClassName = kClass;
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    if (!RegisterWindowClass(wc))
        return;

    // Fixed dialog frame: no icon, no minimise or maximise box; owned, so
    // it has no task-bar button.
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    DWORD exStyle = WS_EX_DLGMODALFRAME;
    RECT r = {0, 0, Px(kClientWidth), Px(kClientHeight)};
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    int w = r.right - r.left, h = r.bottom - r.top;
    HWND hwnd = CreateWindowExW(exStyle, kClass, L"Help", style, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                                (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h, owner, NULL, instance, NULL);
    if (!hwnd)
        return;
    g_owner = owner;
    CreateXQSysIcons(hwnd, IDC_SYSICON, Px(120), Px(90), Px(615), Px(495), nullptr);
    // Command1: OK, the default button; Enter clicks it.
    HWND ok = CreateWindowExW(0, L"BUTTON", L"&OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, Px(3450),
                              Px(2280), Px(960), Px(355), hwnd, (HMENU)IDOK, instance, NULL);
    HFONT font = CreateStyleFont(kDefaultFont);
    SendMessageW(ok, WM_SETFONT, (WPARAM)font, FALSE);

    EnableWindow(owner, FALSE);
    ShowWindow(hwnd, SW_SHOW);
    SetFocus(ok);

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
        Close(hwnd);
    DeleteObject(font);
    SetActiveWindow(owner);
}
