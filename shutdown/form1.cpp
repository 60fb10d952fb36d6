// The main shutdown dialog: a borderless, skinned window whose shapes,
// labels and pictures are painted from one table; the check box and the
// Cancel button are real child windows.
#include "forms.h"
#include "form1_layout.h"
#include "accessible.h"
#include "artwork.h"
#include "gdi.h"
#include "load_steps.h"
#include "messages.h"
#include "power.h"
#include "resource.h"
#include "settings.h"
#include "skin.h"
#include "warn.h"
#include "window_class.h"
#include "xqsysicons.h"

#include <new>

namespace {

using namespace form1;

const wchar_t kClass[] = L"KavoForm1";

// The five action pictures and the tiles they show (normal, and pressed while held).
const struct {
    ElementId picture;
    PowerAction action;
    TileArt art;
} kPictures[] = {
    {Image1, PowerAction::Shutdown, TileArt::Shutdown},
    {Image2, PowerAction::RestartComputer, TileArt::RestartComputer},
    {Image3, PowerAction::RestartWindows, TileArt::RestartWindows},
    {Image5, PowerAction::Standby, TileArt::Standby},
    {Image6, PowerAction::Hibernate, TileArt::Hibernate},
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

bool PicturePressed(HWND dialog, int element);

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

class Form1 final : public ActionDialog, public SkinWindow {
public:
    static bool Show(HINSTANCE instance);
    // The main dialog `hwnd` is or lies in, or null.
    static Form1 *Of(HWND hwnd);
    bool PreTranslate(MSG *msg);
    bool Pressed(int pic) const { return held_[pic]; }

private:
    struct Creation {
        Form1 *form;
        bool taken;   // the window owns the form from WM_NCCREATE on
    };

    HWND rude_ = NULL;     // the "Faster but ruder" check box, three states
    HWND cancel_ = NULL;   // Command2: Cancel, the first focus; Escape clicks it
    HCURSOR hand_ = NULL;   // a shared resource, never destroyed
    GdiObject<HBITMAP> background_;
    GdiObject<HBITMAP> normal_[kPictureCount];
    GdiObject<HBITMAP> pressed_[kPictureCount];
    GdiObject<HBRUSH> rudeBack_;
    bool held_[kPictureCount] = {};   // which pictures show their pressed tile
    HWND lastFocus_ = NULL;
    COLORREF linkColour_ = kWhite;
    bool linkUnderlined_ = false;
    int downElement_ = -1;   // element that got the button press; it sees the moves and the release
    UINT downButton_ = 0;
    bool unloading_ = false;
    bool acting_ = false;   // an action runs: its preparation, its call or its message
    bool helpOpen_ = false;   // the Help dialog is open over this one
    DialogAccessible *accessible_ = nullptr;   // made when a screen reader first asks
    DialogAccessible *rudeAccessible_ = nullptr;
    WNDPROC rudeProc_ = NULL;

    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK RudeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp);

    // One thing at a time: while an action runs, the dialog closes (and
    // their messages are open) or Help is open over it, the dialog does not
    // react. Every way in asks this: mouse, keys, commands (Cancel, the box,
    // a click sent to a button), WM_CLOSE and a screen reader's presses.
    bool Busy() const { return acting_ || unloading_ || helpOpen_; }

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

    bool Create(HINSTANCE instance);

    // Everything sized at the scale: the window (at `suggested`'s corner, or
    // in the middle of the screen), its two buttons, the fonts and the
    // pictures. What is held, hovered or checked stays as it is.
    void Layout(int dpi, const RECT *suggested)
    {
        SetDpi(dpi);
        PlaceWindow(Px(kClientWidth), Px(kClientHeight), suggested);
        PlaceChild(cancel_, kCancelPlace);
        PlaceChild(rude_, kRudePlace);
        SendMessageW(cancel_, WM_SETFONT, (WPARAM)Font(kDefaultFont), TRUE);
        DrawPictures();
        InvalidateRect(Handle(), NULL, FALSE);
    }

    // Drawn from their shapes at the size of the scale, so they stay sharp.
    void DrawPictures()
    {
        background_.Reset(DrawBackground(Dpi()));
        for (int i = 0; i < kPictureCount; i++) {
            RECT r = Rect(kElements[kPictures[i].picture]);
            POINT place = {r.left, r.top};
            normal_[i].Reset(DrawTile(kPictures[i].art, false, Dpi(), place));
            pressed_[i].Reset(DrawTile(kPictures[i].art, true, Dpi(), place));
        }
    }

    void Act(PowerAction action)
    {
        if (Busy())
            return;
        acting_ = true;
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
        if (acting_ || unloading_)
            return;
        unloading_ = true;
        StartOrvane();
        DestroyWindow(Handle());
    }

    HWND Window() override { return Handle(); }
    int RudeState() override { return (int)SendMessageW(rude_, BM_GETCHECK, 0, 0); }

    void MoveOffScreen() override
    {
        SetWindowPos(Handle(), NULL, Px(kOffScreen.x), Px(kOffScreen.y), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // Closing, for whatever reason, starts Orvane once more.
    void Unload() override
    {
        if (unloading_)
            return;
        unloading_ = true;
        if (!StartOrvane())
            ShowMessage(KavoMessage::M4, Handle());
        DestroyWindow(Handle());
    }

    void Invalidate(int element)
    {
        RECT r = Rect(kElements[element]);
        InvalidateRect(Handle(), &r, FALSE);
        AccessibleStateChanged(Handle(), kAccView, element);
    }

    void PaintAll(HDC dc)
    {
        {
            MemoryDc src(dc);
            Selected shown(src, background_.Get());
            BITMAP bm = {};
            GetObjectW(background_.Get(), sizeof bm, &bm);
            BitBlt(dc, 0, 0, bm.bmWidth, bm.bmHeight, src, 0, 0, SRCCOPY);
        }
        for (int i = 0; i < kElementCount; i++) {
            int pic = PictureOf(i);
            HBITMAP picture = pic < 0 ? NULL : held_[pic] ? pressed_[pic].Get() : normal_[pic].Get();
            bool isLink = i == Label8;
            Paint(dc, kElements[i], picture, isLink ? linkColour_ : kElements[i].colour, isLink && linkUnderlined_);
        }
    }

    // Painted off-screen first, so nothing flickers.
    void OnPaint()
    {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(Handle(), &ps);
        RECT rc;
        GetClientRect(Handle(), &rc);
        {
            MemoryDc mem(dc);
            GdiObject<HBITMAP> buffer(CreateCompatibleBitmap(dc, rc.right, rc.bottom));
            Selected target(mem, buffer.Get());
            PaintAll(mem);
            BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
                   ps.rcPaint.bottom - ps.rcPaint.top, mem, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
        }
        EndPaint(Handle(), &ps);
    }

    // Only when a picture is held are all five set back, so plain movement
    // over the background repaints nothing.
    void ResetPictures()
    {
        bool any = false;
        for (bool held : held_)
            any |= held;
        if (!any)
            return;
        for (int i = 0; i < kPictureCount; i++) {
            held_[i] = false;
            Invalidate(kPictures[i].picture);
        }
    }

    void SetLinkUnderline(bool on)
    {
        if (linkUnderlined_ != on) {
            linkUnderlined_ = on;
            Invalidate(Label8);
        }
    }

    void MouseDown(int element)
    {
        int pic = PictureOf(element);
        if (pic >= 0) {
            held_[pic] = true;
            Invalidate(element);
        } else if (element == Label8) {
            linkColour_ = kLinkPressed;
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
            linkColour_ = SystemColour(COLOR_BTNFACE);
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
        SendMessageW(rude_, BM_SETCHECK, state, 0);
    }

    void Click(int element)
    {
        if (Busy())
            return;
        int pic = PictureOf(element);
        if (pic >= 0) {
            held_[pic] = false;
            Invalidate(element);
            Act(kPictures[pic].action);
        } else if (element == Label7) {
            ToggleRude();
        } else if (element == Label8) {
            SetLinkUnderline(false);
            UpdateWindow(Handle());
            HelpShown shown(helpOpen_);
            ShowWarnModal(Handle(), Dpi());
        }
    }

    void ButtonDown(UINT button, POINT pt)
    {
        if (downElement_ >= 0 || Busy())
            return;
        downElement_ = HitTest(kElements, kElementCount, pt);
        downButton_ = button;
        if (downElement_ < 0)
            return;
        SetCapture(Handle());
        MouseDown(downElement_);
    }

    void ButtonUp(UINT button, POINT pt)
    {
        if (downElement_ < 0 || button != downButton_)
            return;
        int element = downElement_;
        downElement_ = -1;
        ReleaseCapture();
        MouseUp(element);
        if (button == WM_LBUTTONDOWN && HitTest(kElements, kElementCount, pt) == element)
            Click(element);
    }

    // The window has gone: its state goes with it.
    void Destroyed()
    {
        ReleaseAccessible(&accessible_);
        Detach();
        this->~Form1();
        HeapFree(GetProcessHeap(), 0, this);
    }
};

bool PicturePressed(HWND dialog, int element)
{
    Form1 *f = Form1::Of(dialog);
    int pic = PictureOf(element);
    return f && pic >= 0 && f->Pressed(pic);
}

Form1 *Form1::Of(HWND hwnd)
{
    HWND root = hwnd ? GetAncestor(hwnd, GA_ROOT) : NULL;
    if (!root || (WNDPROC)GetWindowLongPtrW(root, GWLP_WNDPROC) != Proc)
        return nullptr;
    return static_cast<Form1 *>(SkinWindow::Of(root));
}

LRESULT CALLBACK Form1::RudeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    Form1 *f = Of(hwnd);
    if (!f)
        return DefWindowProcW(hwnd, msg, wp, lp);
    WNDPROC next = f->rudeProc_;
    if (msg == WM_GETOBJECT)
        return AnswerGetObject(&f->rudeAccessible_, hwnd, kRudeView, wp, lp);
    if (msg == WM_DESTROY)
        ReleaseAccessible(&f->rudeAccessible_);
    return CallWindowProcW(next, hwnd, msg, wp, lp);
}

LRESULT CALLBACK Form1::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_NCCREATE) {
        auto *creation = reinterpret_cast<Creation *>(reinterpret_cast<CREATESTRUCTW *>(lp)->lpCreateParams);
        creation->taken = true;
        creation->form->Attach(hwnd);
    }
    Form1 *f = static_cast<Form1 *>(SkinWindow::Of(hwnd));
    if (!f)
        return DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        LRESULT r = DefWindowProcW(hwnd, msg, wp, lp);
        f->Destroyed();
        return r;
    }
    return f->OnMessage(msg, wp, lp);
}

LRESULT Form1::OnMessage(UINT msg, WPARAM wp, LPARAM lp)
{
    HWND hwnd = Handle();
    POINT pt = {(short)LOWORD(lp), (short)HIWORD(lp)};
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_PRINTCLIENT:
        PaintAll((HDC)wp);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        ButtonDown(msg, pt);
        return 0;
    case WM_LBUTTONUP:
        ButtonUp(WM_LBUTTONDOWN, pt);
        return 0;
    case WM_RBUTTONUP:
        ButtonUp(WM_RBUTTONDOWN, pt);
        return 0;
    case WM_MBUTTONUP:
        ButtonUp(WM_MBUTTONDOWN, pt);
        return 0;
    case WM_CAPTURECHANGED:
        if ((HWND)lp != hwnd && downElement_ >= 0) {
            int element = downElement_;
            downElement_ = -1;
            MouseUp(element);
        }
        return 0;
    case WM_MOUSEMOVE:
        MouseMove(downElement_ >= 0 ? downElement_ : HitTest(kElements, kElementCount, pt));
        return 0;
    case WM_SETCURSOR:
        if ((HWND)wp == hwnd && LOWORD(lp) == HTCLIENT) {
            POINT cur;
            GetCursorPos(&cur);
            ScreenToClient(hwnd, &cur);
            if (PictureOf(HitTest(kElements, kElementCount, cur)) >= 0 && hand_) {
                SetCursor(hand_);
                return TRUE;
            }
        }
        break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        if ((HWND)lp == rude_) {
            SetBkColor((HDC)wp, kBand);
            return (LRESULT)rudeBack_.Get();
        }
        break;
    case WM_ACTIVATE:
        // Like a dialog: the control that had the focus gets it back when the
        // window is activated again (Cancel the first time).
        if (LOWORD(wp) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(hwnd, focus))
                lastFocus_ = focus;
        } else {
            SetFocus(lastFocus_ && IsWindow(lastFocus_) ? lastFocus_ : cancel_);
        }
        return 0;
    case DM_GETDEFID:
        // Enter clicks Cancel while it has the focus, and nothing otherwise.
        return GetFocus() == cancel_ ? MAKELRESULT(IDCANCEL, DC_HASDEFID) : 0;
    case WM_COMMAND:
        if (LOWORD(wp) == IDCANCEL)
            Close();
        else if (LOWORD(wp) == IDC_RUDE && HIWORD(wp) == BN_CLICKED)
            ToggleRude();
        return 0;
    case WM_CLOSE:
        Close();
        return 0;
    case WM_QUERYENDSESSION:
        // Never holds up a log-off or shutdown, whatever is open.
        return TRUE;
    case WM_ENDSESSION:
        if (wp)
            EndSession();
        return 0;
    case WM_DPICHANGED:
        // Moved to a screen of another scale: laid out again at the place
        // the system suggests. An action that has moved the window off the
        // screen keeps it there.
        if (!acting_ && LOWORD(wp) > 0 && lp)
            Layout(LOWORD(wp), reinterpret_cast<const RECT *>(lp));
        return 0;
    case WM_GETOBJECT:
        return AnswerGetObject(&accessible_, hwnd, kAccView, wp, lp);
    case kAccPress:
        if (IsWindowEnabled(hwnd))
            Click((int)wp);
        return 0;
    case WM_DESTROY:
        ReleaseAccessible(&accessible_);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

bool Form1::Create(HINSTANCE instance)
{
    hand_ = LoadCursorW(instance, MAKEINTRESOURCEW(IDC_HANDPOINT));
    rudeBack_.Reset(CreateSolidBrush(kBand));
    HWND hwnd = Handle();
    // Creation order is the tab order: Cancel first (initial focus), then the box.
    cancel_ = CreateWindowExW(0, L"BUTTON", L"C&ancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0,
                              0, hwnd, (HMENU)IDCANCEL, instance, NULL);
    rude_ = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_3STATE, 0, 0, 0, 0, hwnd,
                            (HMENU)IDC_RUDE, instance, NULL);
    rudeProc_ = (WNDPROC)SetWindowLongPtrW(rude_, GWLP_WNDPROC, (LONG_PTR)RudeProc);
    Layout(DpiOfWindow(hwnd), nullptr);

    int rude = kRudeUnchecked;
    if (!RunDialogLoadSteps(&rude))
        return true;   // the program has ended
    SendMessageW(rude_, BM_SETCHECK, rude, 0);

    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    SetFocus(cancel_);
    return true;
}

bool Form1::Show(HINSTANCE instance)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.lpszClassName = kClass;
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_KAVO));
    if (!RegisterWindowClass(wc))
        return false;
    void *memory = HeapAlloc(GetProcessHeap(), 0, sizeof(Form1));
    if (!memory)
        return false;
    Creation creation = {new (memory) Form1, false};
    HWND hwnd = CreateWindowExW(WS_EX_APPWINDOW, kClass, L"Kavo - Shutdown",
                                WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0, NULL, NULL,
                                instance, &creation);
    if (!hwnd) {
        if (!creation.taken) {
            creation.form->~Form1();
            HeapFree(GetProcessHeap(), 0, memory);
        }
        return false;
    }
    return creation.form->Create(instance);
}

bool Form1::PreTranslate(MSG *msg)
{
    // Key preview: the action keys work whichever control has the focus, and
    // only the key code counts (with Alt held the key arrives as a system key).
    if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) {
        for (const auto &k : kActionKeys) {
            if (msg->wParam == k.key) {
                Act(k.action);
                return true;
            }
        }
    }
    return IsDialogMessageW(Handle(), msg) != 0;
}

}  // namespace

bool ShowForm1(HINSTANCE instance)
{
    return Form1::Show(instance);
}

bool FormsPreTranslate(MSG *msg)
{
    Form1 *form = Form1::Of(msg->hwnd);
    return form && form->PreTranslate(msg);
}
