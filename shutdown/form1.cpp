// The main shutdown dialog: a borderless, skinned window whose shapes,
// labels and pictures are painted from one table; the check box and the
// Cancel button are real child windows.
#include "forms.h"
#include "accessible.h"
#include "load_steps.h"
#include "messages.h"
#include "picture.h"
#include "power.h"
#include "resource.h"
#include "settings.h"
#include "skin.h"
#include "warn.h"
#include "window_class.h"
#include "xqsysicons.h"

namespace {

const wchar_t kClass[] = L"KavoForm1";
const int kClientWidth = 3360, kClientHeight = 4830;   // twips
const COLORREF kBand = RGB(0, 51, 153);
const COLORREF kLinkPressed = RGB(0, 128, 0);
const COLORREF kButtonText = SystemColour(COLOR_BTNTEXT);
const COLORREF kWhite = RGB(255, 255, 255);

const FontStyle kHeading = {L"Verdana", 975, true};
const FontStyle kCaption = {L"Verdana", 825, true};
const FontStyle kLink = {L"Verdana", 675, false};

const UINT kLeft = DT_LEFT | DT_SINGLELINE;
const UINT kCentre = DT_CENTER | DT_SINGLELINE;
const UINT kCentreWrap = DT_CENTER | DT_WORDBREAK;

// The painted elements, by the names they have had since the dialog was first
// drawn (the tests use them too), in painting order.
enum ElementId {
    Shape3,   // top band, behind the heading
    Shape2,   // bottom band, behind the link and Cancel
    Line2,    // separator between the actions and the "Faster but ruder" box
    Label1,   // heading "What do you want to do?"
    Image1,   // Shutdown tile; each tile looks pressed while held and acts on a click
    Label2,   // Shutdown caption, its "S" the key
    Image3,   // Restart Windows tile
    Label4,   // its caption, "W"
    Image2,   // Restart computer tile
    Label3,   // its caption, "c"
    Image5,   // Standby tile
    Label5,   // its caption, "d"
    Image6,   // Hibernate tile
    Label6,   // its caption, "H"
    Label7,   // caption of the rude box; a click on it toggles the box
    backit,   // bare area around the link; moving over it takes the underline off
    Label8,   // "Must I use this?" link: underlined on hover, green while pressed, opens Help
    Shape1,   // thin black frame around the whole window
    kElementCount
};

// Back to front: the two bands first, the pictures and captions above them.
const Element kElements[kElementCount] = {
    {ElementKind::FilledRect, "Shape3", 0, 0, 3375, 425, nullptr, nullptr, kBand, 0, false},
    {ElementKind::FilledRect, "Shape2", -120, 4320, 3495, 615, nullptr, nullptr, kBand, 0, false},
    {ElementKind::Line, "Line2", 240, 3840, 3120, 3840, nullptr, nullptr, RGB(202, 198, 175), 0, false},
    {ElementKind::Label, "Label1", 160, 75, 3015, 255, L"What do you want to do?", &kHeading, kWhite, kCentre, true},
    {ElementKind::Picture, "Image1", 1500, 645, 465, 465, nullptr, nullptr, 0, 0, true},
    {ElementKind::Label, "Label2", 1260, 1155, 1095, 255, L"&Shutdown", &kCaption, kButtonText, kLeft, true},
    {ElementKind::Picture, "Image3", 600, 1680, 465, 465, nullptr, nullptr, 0, 0, true},
    {ElementKind::Label, "Label4", 285, 2205, 1095, 495, L"Restart &Windows", &kCaption, kButtonText, kCentreWrap, true},
    {ElementKind::Picture, "Image2", 2355, 1680, 465, 465, nullptr, nullptr, 0, 0, true},
    {ElementKind::Label, "Label3", 2040, 2205, 1095, 495, L"Restart &computer", &kCaption, kButtonText, kCentreWrap, true},
    {ElementKind::Picture, "Image5", 600, 2880, 465, 465, nullptr, nullptr, 0, 0, true},
    {ElementKind::Label, "Label5", 285, 3405, 1095, 255, L"Stan&dby", &kCaption, kButtonText, kCentre, true},
    {ElementKind::Picture, "Image6", 2355, 2880, 465, 465, nullptr, nullptr, 0, 0, true},
    {ElementKind::Label, "Label6", 2040, 3405, 1095, 255, L"&Hibernate", &kCaption, kButtonText, kCentre, true},
    {ElementKind::Label, "Label7", 1230, 4000, 1215, 255, L"Faster but ruder", &kDefaultFont, kButtonText, kLeft, true},
    {ElementKind::Label, "backit", 0, 4320, 1815, 495, L"", nullptr, kButtonText, kLeft, true},
    {ElementKind::Label, "Label8", 240, 4485, 1335, 255, L"Must I use this?", &kLink, kWhite, kLeft, true},
    {ElementKind::Outline, "Shape1", 0, 0, 3355, 4825, nullptr, nullptr, RGB(0, 0, 0), 0, false},
};

// The five action pictures and the picture stores they copy: shut1/shut2,
// rest1/rest2, dos1/dos2, stand1/stand2, hiber1/hiber2 (normal/pressed).
const struct {
    ElementId picture;
    PowerAction action;
    int normal, pressed;
} kPictures[] = {
    {Image1, PowerAction::Shutdown, IDB_SHUT1, IDB_SHUT2},
    {Image2, PowerAction::RestartComputer, IDB_REST1, IDB_REST2},
    {Image3, PowerAction::RestartWindows, IDB_DOS1, IDB_DOS2},
    {Image5, PowerAction::Standby, IDB_STAND1, IDB_STAND2},
    {Image6, PowerAction::Hibernate, IDB_HIBER1, IDB_HIBER2},
};
const int kPictureCount = sizeof kPictures / sizeof kPictures[0];

const struct {
    UINT key;
    PowerAction action;
} kActionKeys[] = {
    {'S', PowerAction::Shutdown},
    {'C', PowerAction::RestartComputer},
    {'W', PowerAction::RestartWindows},
    {'D', PowerAction::Standby},
    {'H', PowerAction::Hibernate},
};

enum { IDC_RUDE = 101 };

bool PicturePressed(int element);

// What a screen reader finds, in reading order: the heading, the five
// actions as named by their captions, the box named by its label, Cancel
// and the link.
const AccItem kAccItems[] = {
    {AccRole::Text, Label1, Label1, 0},
    {AccRole::Button, Label2, Image1, 0},
    {AccRole::Button, Label4, Image3, 0},
    {AccRole::Button, Label3, Image2, 0},
    {AccRole::Button, Label5, Image5, 0},
    {AccRole::Button, Label6, Image6, 0},
    {AccRole::Window, Label7, -1, IDC_RUDE},
    {AccRole::Window, -1, -1, IDCANCEL},
    {AccRole::Link, Label8, Label8, 0},
};
const AccView kAccView = {kElements, kAccItems, sizeof kAccItems / sizeof kAccItems[0], PicturePressed, -1};
// The box has no text of its own; asked directly (as when it takes the
// focus) it is named by its label.
const AccView kRudeView = {kElements, nullptr, 0, nullptr, Label7};

int PictureOf(int element)
{
    for (int i = 0; i < kPictureCount; i++)
        if (kPictures[i].picture == element)
            return i;
    return -1;
}

class Form1 : public ActionDialog {
public:
    HWND hwnd = NULL;
    HWND rude = NULL;     // the "Faster but ruder" check box, three states
    HWND cancel = NULL;   // Command2: Cancel, the first focus; Escape clicks it
    HBITMAP background = NULL;
    HBITMAP normal[kPictureCount] = {};
    HBITMAP pressed[kPictureCount] = {};
    HBITMAP shown[kPictureCount] = {};   // what each visible picture shows now
    HCURSOR hand = NULL;
    HBRUSH rudeBack = NULL;
    HFONT cancelFont = NULL;
    HWND lastFocus = NULL;
    COLORREF linkColour = kWhite;
    bool linkUnderlined = false;
    int downElement = -1;   // element that got the button press; it sees the moves and the release
    UINT downButton = 0;
    bool unloading = false;
    bool acting = false;   // an action runs: its preparation, its call or its message
    bool helpOpen = false;   // the Help dialog is open over this one
    DialogAccessible *accessible = nullptr;   // made when a screen reader first asks
    DialogAccessible *rudeAccessible = nullptr;
    WNDPROC rudeProc = NULL;

    // One thing at a time: while an action runs, the dialog closes (and
    // their messages are open) or Help is open over it, the dialog does not
    // react. Every way in asks this: mouse, keys, commands (Cancel, the box,
    // a click sent to a button), WM_CLOSE and a screen reader's presses.
    bool Busy() const { return acting || unloading || helpOpen; }

    // Set for as long as Help is open, whatever way it closes.
    class HelpShown {
    public:
        explicit HelpShown(bool &flag) : flag_(flag) { flag_ = true; }
        ~HelpShown() { flag_ = false; }
        HelpShown(const HelpShown &) = delete;
        HelpShown &operator=(const HelpShown &) = delete;
    private:
        bool &flag_;
    };

    void Act(PowerAction action)
    {
        if (Busy())
            return;
        acting = true;
        RunPowerAction(action, *this);
    }

    void Close()
    {
        if (!Busy())
            Unload();
    }

    // The session ends: the dialog goes as on any close and Orvane is started
    // once, Help open or not. A failed start shows no message, which would
    // hold the session up with nobody left to read it. Once an action runs or
    // the dialog closes, that path already ends the program.
    void EndSession()
    {
        if (acting || unloading)
            return;
        unloading = true;
        StartOrvane();
        DestroyWindow(hwnd);
    }

    HWND Window() override { return hwnd; }
    int RudeState() override { return (int)SendMessageW(rude, BM_GETCHECK, 0, 0); }

    void MoveOffScreen() override
    {
        SetWindowPos(hwnd, NULL, Px(-70000), Px(-50000), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // Closing, for whatever reason, starts Orvane once more.
    void Unload() override
    {
        if (unloading)
            return;
        unloading = true;
        if (!StartOrvane())
            ShowMessage(KavoMessage::M4, hwnd);
        DestroyWindow(hwnd);
    }

    // The pictures are loaded for each showing; the hand cursor is a shared
    // resource and stays.
    void FreePictures()
    {
        DeleteObject(background);
        background = NULL;
        for (int i = 0; i < kPictureCount; i++) {
            DeleteObject(normal[i]);
            DeleteObject(pressed[i]);
            normal[i] = pressed[i] = shown[i] = NULL;
        }
    }

    void Invalidate(int element)
    {
        RECT r = ElementRect(kElements[element]);
        InvalidateRect(hwnd, &r, FALSE);
        AccessibleStateChanged(hwnd, kAccView, element);
    }

    void Paint(HDC dc)
    {
        HDC src = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(src, background);
        BITMAP bm = {};
        GetObjectW(background, sizeof bm, &bm);
        BitBlt(dc, 0, 0, bm.bmWidth, bm.bmHeight, src, 0, 0, SRCCOPY);
        SelectObject(src, old);
        DeleteDC(src);
        for (int i = 0; i < kElementCount; i++) {
            int pic = PictureOf(i);
            bool isLink = i == Label8;
            PaintElement(dc, kElements[i], pic >= 0 ? shown[pic] : NULL,
                         isLink ? linkColour : kElements[i].colour, isLink && linkUnderlined);
        }
    }

    // Only when a picture is not showing its normal tile are all five set
    // back, so plain movement over the background repaints nothing.
    void ResetPictures()
    {
        bool any = false;
        for (int i = 0; i < kPictureCount; i++)
            any |= shown[i] != normal[i];
        if (!any)
            return;
        for (int i = 0; i < kPictureCount; i++) {
            shown[i] = normal[i];
            Invalidate(kPictures[i].picture);
        }
    }

    void SetLinkUnderline(bool on)
    {
        if (linkUnderlined != on) {
            linkUnderlined = on;
            Invalidate(Label8);
        }
    }

    void MouseDown(int element)
    {
        int pic = PictureOf(element);
        if (pic >= 0) {
            shown[pic] = pressed[pic];
            Invalidate(element);
        } else if (element == Label8) {
            linkColour = kLinkPressed;
            Invalidate(Label8);
        }
    }

    void MouseMove(int element)
    {
        if (Busy())
            return;
        if (element == Label8)
            SetLinkUnderline(true);
        else if (element == backit)
            SetLinkUnderline(false);
        else if (element < 0)
            ResetPictures();
    }

    void MouseUp(int element)
    {
        if (element == Label8) {
            linkColour = SystemColour(COLOR_BTNFACE);
            Invalidate(Label8);
        }
    }

    // The box and its label toggle it; greyed only comes from the stored
    // setting and becomes unchecked.
    void ToggleRude()
    {
        if (Busy())
            return;
        int state = RudeState() == kRudeUnchecked ? kRudeChecked : kRudeUnchecked;
        SendMessageW(rude, BM_SETCHECK, state, 0);
    }

    void Click(int element)
    {
        if (Busy())
            return;
        int pic = PictureOf(element);
        if (pic >= 0) {
            shown[pic] = normal[pic];
            Invalidate(element);
            Act(kPictures[pic].action);
        } else if (element == Label7) {
            ToggleRude();
        } else if (element == Label8) {
            SetLinkUnderline(false);
            UpdateWindow(hwnd);
            HelpShown shown(helpOpen);
            ShowWarnModal(hwnd);
        }
    }

    void ButtonDown(UINT button, POINT pt)
    {
        if (downElement >= 0 || Busy())
            return;
        downElement = HitTest(kElements, kElementCount, pt);
        downButton = button;
        if (downElement < 0)
            return;
        SetCapture(hwnd);
        MouseDown(downElement);
    }

    void ButtonUp(UINT button, POINT pt)
    {
        if (downElement < 0 || button != downButton)
            return;
        int element = downElement;
        downElement = -1;
        ReleaseCapture();
        MouseUp(element);
        if (button == WM_LBUTTONDOWN && HitTest(kElements, kElementCount, pt) == element)
            Click(element);
    }
};

Form1 g_form1;

bool PicturePressed(int element)
{
    int pic = PictureOf(element);
    return pic >= 0 && g_form1.shown[pic] != g_form1.normal[pic];
}

LRESULT CALLBACK RudeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    Form1 &f = g_form1;
    if (msg == WM_GETOBJECT)
        return AnswerGetObject(&f.rudeAccessible, hwnd, kRudeView, wp, lp);
    if (msg == WM_DESTROY)
        ReleaseAccessible(&f.rudeAccessible);
    return CallWindowProcW(f.rudeProc, hwnd, msg, wp, lp);
}

LRESULT CALLBACK Form1Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    Form1 &f = g_form1;
    POINT pt = {(short)LOWORD(lp), (short)HIWORD(lp)};
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        // Painted off-screen first, so nothing flickers.
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        HDC mem = CreateCompatibleDC(dc);
        HBITMAP bmp = CreateCompatibleBitmap(dc, rc.right, rc.bottom);
        HGDIOBJ old = SelectObject(mem, bmp);
        f.Paint(mem);
        BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
               ps.rcPaint.bottom - ps.rcPaint.top, mem, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
        SelectObject(mem, old);
        DeleteObject(bmp);
        DeleteDC(mem);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        f.Paint((HDC)wp);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        f.ButtonDown(msg, pt);
        return 0;
    case WM_LBUTTONUP:
        f.ButtonUp(WM_LBUTTONDOWN, pt);
        return 0;
    case WM_RBUTTONUP:
        f.ButtonUp(WM_RBUTTONDOWN, pt);
        return 0;
    case WM_MBUTTONUP:
        f.ButtonUp(WM_MBUTTONDOWN, pt);
        return 0;
    case WM_CAPTURECHANGED:
        if ((HWND)lp != hwnd && f.downElement >= 0) {
            int element = f.downElement;
            f.downElement = -1;
            f.MouseUp(element);
        }
        return 0;
    case WM_MOUSEMOVE:
        f.MouseMove(f.downElement >= 0 ? f.downElement : HitTest(kElements, kElementCount, pt));
        return 0;
    case WM_SETCURSOR:
        if ((HWND)wp == hwnd && LOWORD(lp) == HTCLIENT) {
            POINT cur;
            GetCursorPos(&cur);
            ScreenToClient(hwnd, &cur);
            if (PictureOf(HitTest(kElements, kElementCount, cur)) >= 0 && f.hand) {
                SetCursor(f.hand);
                return TRUE;
            }
        }
        break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        if ((HWND)lp == f.rude) {
            SetBkColor((HDC)wp, kBand);
            return (LRESULT)f.rudeBack;
        }
        break;
    case WM_ACTIVATE:
        // Like a dialog: the control that had the focus gets it back when the
        // window is activated again (Cancel the first time).
        if (LOWORD(wp) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(hwnd, focus))
                f.lastFocus = focus;
        } else {
            SetFocus(f.lastFocus && IsWindow(f.lastFocus) ? f.lastFocus : f.cancel);
        }
        return 0;
    case DM_GETDEFID:
        // Enter clicks Cancel while it has the focus, and nothing otherwise.
        return GetFocus() == f.cancel ? MAKELRESULT(IDCANCEL, DC_HASDEFID) : 0;
    case WM_COMMAND:
        if (LOWORD(wp) == IDCANCEL)
            f.Close();
        else if (LOWORD(wp) == IDC_RUDE && HIWORD(wp) == BN_CLICKED)
            f.ToggleRude();
        return 0;
    case WM_CLOSE:
        f.Close();
        return 0;
    case WM_QUERYENDSESSION:
        // Never holds up a log-off or shutdown, whatever is open.
        return TRUE;
    case WM_ENDSESSION:
        if (wp)
            f.EndSession();
        return 0;
    case WM_GETOBJECT:
        return AnswerGetObject(&f.accessible, hwnd, kAccView, wp, lp);
    case kAccPress:
        if (IsWindowEnabled(hwnd))
            f.Click((int)wp);
        return 0;
    case WM_DESTROY:
        ReleaseAccessible(&f.accessible);
        f.hwnd = NULL;
        DeleteObject(f.rudeBack);
        DeleteObject(f.cancelFont);
        f.rudeBack = NULL;
        f.cancelFont = NULL;
        f.FreePictures();
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

bool ShowForm1(HINSTANCE instance)
{
    Form1 &f = g_form1;
    f = Form1();
    WNDCLASSW wc = {};
    wc.lpfnWndProc = Form1Proc;
    wc.hInstance = instance;
    wc.lpszClassName = kClass;
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_KAVO));
    if (!RegisterWindowClass(wc))
        return false;

    f.background = LoadPicture(instance, IDB_BACKGROUND);
    for (int i = 0; i < kPictureCount; i++) {
        f.normal[i] = LoadPicture(instance, kPictures[i].normal);
        f.pressed[i] = LoadPicture(instance, kPictures[i].pressed);
        f.shown[i] = f.normal[i];
    }
    f.hand = LoadCursorW(instance, MAKEINTRESOURCEW(IDC_HANDPOINT));
    f.rudeBack = CreateSolidBrush(kBand);

    int w = Px(kClientWidth), h = Px(kClientHeight);
    int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
    HWND hwnd = CreateWindowExW(WS_EX_APPWINDOW, kClass, L"Kavo - Shutdown",
                                WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX, x, y, w, h, NULL, NULL,
                                instance, NULL);
    if (!hwnd)
        return false;
    f.hwnd = hwnd;
    // Creation order is the tab order: Cancel first (initial focus), then the box.
    f.cancel = CreateWindowExW(0, L"BUTTON", L"C&ancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                               Px(2160), Px(4420), Px(975), Px(320), hwnd, (HMENU)IDCANCEL, instance, NULL);
    f.rude = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_3STATE, Px(960),
                             Px(4000), Px(195), Px(195), hwnd, (HMENU)IDC_RUDE, instance, NULL);
    f.rudeProc = (WNDPROC)SetWindowLongPtrW(f.rude, GWLP_WNDPROC, (LONG_PTR)RudeProc);
    f.cancelFont = CreateStyleFont(kDefaultFont);
    SendMessageW(f.cancel, WM_SETFONT, (WPARAM)f.cancelFont, FALSE);

    int rude = kRudeUnchecked;
    if (!RunDialogLoadSteps(&rude))
        return true;   // the program has ended
    SendMessageW(f.rude, BM_SETCHECK, rude, 0);

    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    SetFocus(f.cancel);
    return true;
}

bool FormsPreTranslate(MSG *msg)
{
    HWND form = g_form1.hwnd;
    if (!form || (msg->hwnd != form && !IsChild(form, msg->hwnd)))
        return false;
    // Key preview: the action keys work whichever control has the focus, and
    // only the key code counts (with Alt held the key arrives as a system key).
    if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) {
        for (const auto &k : kActionKeys) {
            if (msg->wParam == k.key) {
                g_form1.Act(k.action);
                return true;
            }
        }
    }
    return IsDialogMessageW(form, msg) != 0;
}
