// The dialogs' own rules, in process: what a mouse move repaints, the link's
// colours, element colours, the system icon control and window classes.
#include "form1_in_process.h"
#include "accessible.h"
#include "artwork.h"
#include "form1_layout.h"
#include "stored_pictures.h"
#include "record_calls.h"
#include "resource.h"
#include "settings.h"
#include "skin.h"
#include "testkit.h"
#include "window_class.h"
#include "xqsysicons.h"

#include <gtest/gtest.h>

using testkit::Image;

namespace {

// Asks the window to paint its client area into a memory bitmap, so the result does not depend on
// what covers the window on screen, then crops it to r.
Image PrintClient(HWND hwnd, const RECT &r)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    HDC screen = GetDC(NULL);
    HDC mem = CreateCompatibleDC(screen);
    // Made compatible with the screen DC: a fresh memory DC holds only a 1 by 1 monochrome bitmap,
    // and a bitmap compatible with it would be monochrome.
    HBITMAP bmp = CreateCompatibleBitmap(screen, rc.right, rc.bottom);
    HGDIOBJ old = SelectObject(mem, bmp);
    SendMessageW(hwnd, WM_PRINTCLIENT, (WPARAM)mem, PRF_CLIENT);
    // The bitmap is deselected before the DC is deleted and before the bitmap itself is turned
    // into an Image and deleted.
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(NULL, screen);
    Image img = testkit::Crop(testkit::ImageOfBitmap(bmp), r);
    DeleteObject(bmp);
    return img;
}

Image Resource(int id)
{
    HBITMAP bmp = LoadPicture(GetModuleHandleW(NULL), id);
    Image img = testkit::ImageOfBitmap(bmp);
    DeleteObject(bmp);
    return img;
}

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }


// Shutdown, Restart computer, Restart Windows, Standby and Hibernate, in that order; index 4 is
// Hibernate.
const RECT kPictures[] = {{100, 43, 131, 74}, {157, 112, 188, 143}, {40, 112, 71, 143}, {40, 192, 71, 223}, {157, 192, 188, 223}};
const RECT kHibernate = kPictures[4];
const RECT kLink = {16, 299, 105, 316};

}  // namespace

// ValidateRect empties the update region first, so NeedsPaint reflects only what the next message
// invalidates.
TEST_F(Form1InProcess, MovesOverTheBackgroundRepaintOnlyAfterAPress)
{
    ValidateRect(dialog, NULL);
    SendMessageW(dialog, WM_MOUSEMOVE, 0, At(10, 100));
    EXPECT_FALSE(NeedsPaint()) << "all pictures normal: nothing is reassigned";

    // A right-button press on Hibernate shows its pressed picture too.
    SendMessageW(dialog, WM_RBUTTONDOWN, MK_RBUTTON, At(172, 207));   // any button presses
    EXPECT_EQ(Resource(IDB_HIBER2).pixels, PrintClient(dialog, kHibernate).pixels);
    // A move with the button held is seen by the picture; the release away from it then performs
    // nothing and leaves it pressed.
    SendMessageW(dialog, WM_MOUSEMOVE, MK_RBUTTON, At(10, 100));       // held: the picture sees the move
    SendMessageW(dialog, WM_RBUTTONUP, 0, At(10, 100));
    EXPECT_EQ(Resource(IDB_HIBER2).pixels, PrintClient(dialog, kHibernate).pixels);
    EXPECT_TRUE(g_recorded.empty()) << "no action";

    ValidateRect(dialog, NULL);
    // A move over the label invalidates nothing, while a move over the background invalidates all
    // five pictures, checked at each rectangle's centre.
    SendMessageW(dialog, WM_MOUSEMOVE, 0, At(100, 275));   // over a label: not the background
    EXPECT_FALSE(NeedsPaint());
    SendMessageW(dialog, WM_MOUSEMOVE, 0, At(10, 100));
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(dialog, rgn, FALSE);
    for (const RECT &r : kPictures)
        EXPECT_TRUE(PtInRegion(rgn, (r.left + r.right) / 2, (r.top + r.bottom) / 2)) << "all five are reassigned";
    DeleteObject(rgn);
    EXPECT_EQ(Resource(IDB_HIBER1).pixels, PrintClient(dialog, kHibernate).pixels);
}

TEST_F(Form1InProcess, LinkTurnsGreenWhilePressedAndButtonFaceAfter)
{
    EXPECT_TRUE(Contains(PrintClient(dialog, kLink), 0xFFFFFF));
    // Pressed at a point inside the link: green (0x008000) replaces the white text.
    SendMessageW(dialog, WM_LBUTTONDOWN, MK_LBUTTON, At(30, 307));
    Image down = PrintClient(dialog, kLink);
    EXPECT_TRUE(Contains(down, 0x008000));
    EXPECT_FALSE(Contains(down, 0xFFFFFF));
    // Released at (5, 292), beside the link, so no Help opens, but the link stays in the
    // button-face colour.
    SendMessageW(dialog, WM_LBUTTONUP, 0, At(5, 292));   // released beside it: no Help dialog
    Image up = PrintClient(dialog, kLink);
    EXPECT_TRUE(Contains(up, testkit::Rgb(GetSysColor(COLOR_BTNFACE))));
    EXPECT_FALSE(Contains(up, 0x008000));
    EXPECT_FALSE(Contains(up, 0xFFFFFF));
}

TEST(DialogElements, PaintInTheirFixedColourOrTheSystemColourTheyName)
{
    const struct {
        const char *name;
        COLORREF colour, painted;
    } cases[] = {
        {"fixed", RGB(1, 2, 3), RGB(1, 2, 3)},
        {"fixed, low byte like a system colour index", RGB(COLOR_HIGHLIGHT, 0, 0), RGB(COLOR_HIGHLIGHT, 0, 0)},
        {"button face", SystemColour(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE)},
        {"highlight", SystemColour(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHT)},
    };
    HDC mem = CreateCompatibleDC(NULL);
    BITMAPINFO bi = {};
    // 10 by 10 pixels, top-down because of the negative height, one plane, 32 bits per pixel.
    bi.bmiHeader = {sizeof bi.bmiHeader, 10, -10, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void *bits;
    HBITMAP dib = CreateDIBSection(NULL, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    // Painter adds nothing to SkinWindow; the test only needs an object to call Paint on.
    struct Painter : SkinWindow {
    } painter;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The band is 150 by 150 from the origin, larger than the 10 by 10 bitmap, so pixel (5, 5)
        // is always inside it.
        const Element band = {ElementKind::FilledRect, "band", 0, 0, 150, 150, nullptr, nullptr, c.colour, 0, false};
        painter.Paint(mem, band, NULL, band.colour, false);
        // The second case shows that a fixed colour whose low byte equals a system colour index is
        // still painted as given; only SystemColour values are looked up with GetSysColor.
        EXPECT_EQ(c.painted, GetPixel(mem, 5, 5));
    }
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
}

TEST_F(Form1InProcess, ShowingAndClosingGivesBackEveryGdiObject)
{
    // Without a GDI count that follows object creation and deletion, the comparison below would
    // mean nothing.
    ASSERT_TRUE(testkit::GdiCountFollowsObjects());
    // The first showing is closed before the baseline is taken, so caches filled by the system on
    // first use are not counted as leaks.
    Close();   // the first showing, which may fill the system's own caches
    const int before = testkit::GdiObjectsInUse();
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(testing::Message() << "showing " << i + 1);
        Open();
        // WM_CLOSE must destroy the dialog, which IsWindow checks at once.
        SendMessageW(dialog, WM_CLOSE, 0, 0);
        EXPECT_FALSE(IsWindow(dialog));
        Close();
        // After each of three showings the count must be back at the baseline exactly.
        EXPECT_EQ(before, testkit::GdiObjectsInUse());
    }
}

namespace {

// State shared with ContainerProc; SetUp resets all three before each test.
COLORREF g_ambient = RGB(10, 20, 30);
bool g_ambientAvailable = true;
std::vector<std::wstring> g_changes;

// Stands in for the container: answers kXQAmbientBackColor with the ambient colour ORed with
// kXQAmbientValid (or 0 when none is available) and records each property name reported through
// XQN_PROPERTYCHANGED.
LRESULT CALLBACK ContainerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == kXQAmbientBackColor)
        return g_ambientAvailable ? (LRESULT)g_ambient | kXQAmbientValid : 0;
    if (msg == WM_NOTIFY) {
        auto *nm = reinterpret_cast<NMXQPROPERTY *>(lp);
        if (nm->hdr.code == XQN_PROPERTYCHANGED)
            g_changes.push_back(nm->name);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

class SysIcons : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_ambient = RGB(10, 20, 30);
        g_ambientAvailable = true;
        g_changes.clear();
        WNDCLASSW wc = {};
        wc.lpfnWndProc = ContainerProc;
        wc.hInstance = GetModuleHandleW(NULL);
        wc.lpszClassName = L"SysIconsContainer";
        // The result is not checked: in later tests the class already exists, registration fails
        // and the first registration stays in use.
        RegisterClassW(&wc);
        container = CreateWindowExW(WS_EX_TOPMOST, L"SysIconsContainer", L"", WS_POPUP | WS_VISIBLE, 50, 50, 200,
                                    120, NULL, NULL, GetModuleHandleW(NULL), NULL);
        ASSERT_TRUE(container);
    }
    void TearDown() override { DestroyWindow(container); }

    HWND Create(const XQPropertyBag *saved = nullptr)
    {
        // 41 by 33 is the picture size that Expected assumes by default.
        HWND c = CreateXQSysIcons(container, 7, 8, 6, 41, 33, saved);   // the Help dialog's instance size
        UpdateWindow(c);
        return c;
    }
    // The picture area as it should look: background, and the information icon at (1, 1) when drawn.
    static Image Expected(COLORREF back, bool icon, int width = 41, int height = 33)
    {
        BITMAPINFO bi = {};
        bi.bmiHeader = {sizeof bi.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void *bits;
        HBITMAP dib = CreateDIBSection(NULL, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
        HDC mem = CreateCompatibleDC(NULL);
        HGDIOBJ old = SelectObject(mem, dib);
        HBRUSH brush = CreateSolidBrush(back);
        RECT r = {0, 0, width, height};
        FillRect(mem, &r, brush);
        DeleteObject(brush);
        if (icon)
            DrawIcon(mem, 1, 1, LoadIconA(NULL, MAKEINTRESOURCEA(32516)));
        SelectObject(mem, old);
        DeleteDC(mem);
        Image img = testkit::ImageOfBitmap(dib);
        DeleteObject(dib);
        return img;
    }
    static Image Shown(HWND c) { return testkit::CaptureWindowDc(XQPictureArea(c)); }

    HWND container = NULL;
};

}  // namespace

TEST_F(SysIcons, StyleIsClampedAndTheInformationIconAlwaysDrawn)
{
    HWND c = Create();
    // A new control starts at Style 1.
    EXPECT_EQ(1, XQGetStyle(c));
    EXPECT_EQ(Expected(g_ambient, true).pixels, Shown(c).pixels);
    const struct {
        long set;
        bool accepted;
        long stored;
    } cases[] = {
        {9, true, 5}, {-3, true, 1}, {0, true, 0}, {5, true, 5}, {6, true, 5}, {32767, true, 5},
        {-32768, true, 1}, {32768, false, 1}, {-32769, false, 1}, {100000, false, 1},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(testing::Message() << "Style = " << k.set);
        // Reset to 1 before each case, so a refused value shows as 1; g_changes is cleared after
        // the reset, so only the case's own notification is counted.
        XQSetStyle(c, 1);
        g_changes.clear();
        // Values within -32768..32767 are accepted and clamped, e.g. 9 and 32767 are stored as 5
        // and -3 as 1, while 0 stays 0; values outside that range, such as 32768, are refused and
        // leave 1.
        EXPECT_EQ(k.accepted, XQSetStyle(c, k.set));
        EXPECT_EQ(k.stored, XQGetStyle(c));
        // Every accepted set reports "Style", even one stored clamped (9 stored as 5); a refused
        // set reports nothing.
        EXPECT_EQ(k.accepted ? std::vector<std::wstring>{L"Style"} : std::vector<std::wstring>{}, g_changes);
        // The icon looks the same whatever Style holds.
        EXPECT_EQ(Expected(g_ambient, true).pixels, Shown(c).pixels);
    }
}

TEST_F(SysIcons, PartialRepaintsAndRefreshesLeaveTheIconAsDrawnOnce)
{
    // The icon is semi-transparent: drawn again over a part that was not
    // cleared, its edge and shadow would darken with every repaint.
    const Image once = Expected(g_ambient, true);
    // Left half: columns 0 to 19; bottom rows: rows 24 to 32 of the 41 by 33 area.
    const RECT leftHalf = {0, 0, 20, 33}, bottomRows = {0, 24, 41, 33};
    enum How { Repaint, Refresh, SameStyle };
    const struct {
        const char *name;
        How how;
        const RECT *part;
        BOOL erase;
    } ways[] = {
        {"sysicon-left-half", Repaint, &leftHalf, TRUE},
        {"sysicon-left-half-unerased", Repaint, &leftHalf, FALSE},
        {"sysicon-bottom-rows", Repaint, &bottomRows, TRUE},
        {"sysicon-bottom-rows-unerased", Repaint, &bottomRows, FALSE},
        {"sysicon-whole-unerased", Repaint, nullptr, FALSE},
        {"sysicon-refresh", Refresh, nullptr, FALSE},
        {"sysicon-style-set-again", SameStyle, nullptr, FALSE},
    };
    for (const auto &w : ways) {
        SCOPED_TRACE(w.name);
        HWND c = Create();
        HWND pic = XQPictureArea(c);
        ASSERT_EQ("", testkit::Differences(Shown(c), once, "sysicon-first"));
        // Five rounds, so a darkening that builds up with each drawing would show clearly against
        // the picture drawn once.
        for (int i = 0; i < 5; i++) {
            if (w.how == Repaint)
                InvalidateRect(pic, w.part, w.erase);
            else if (w.how == Refresh)
                XQRefresh(c);
            else
                XQSetStyle(c, 1);
            // Paints at once rather than leaving the update region to a later message loop.
            UpdateWindow(pic);
        }
        EXPECT_EQ("", testkit::Differences(Shown(c), once, w.name));
        DestroyWindow(c);
    }
}

TEST_F(SysIcons, DisabledDrawsNothingUntilEnabledAgain)
{
    HWND c = Create();
    XQSetEnabled(c, false);
    EXPECT_FALSE(XQGetEnabled(c));
    // Disabling reports "Enabled" once and clears the area to the background.
    EXPECT_EQ(std::vector<std::wstring>{L"Enabled"}, g_changes);
    EXPECT_EQ(Expected(g_ambient, false).pixels, Shown(c).pixels) << "cleared";
    XQRefresh(c);
    InvalidateRect(XQPictureArea(c), NULL, TRUE);
    UpdateWindow(XQPictureArea(c));
    EXPECT_EQ(Expected(g_ambient, false).pixels, Shown(c).pixels) << "neither Refresh nor a repaint draws";
    XQSetEnabled(c, true);
    EXPECT_EQ(Expected(g_ambient, true).pixels, Shown(c).pixels);
}

TEST_F(SysIcons, SavedPropertiesWriteOnlyWhatDiffersFromTheDefaults)
{
    HWND c = Create();
    XQPropertyBag bag = {};
    XQWriteProperties(c, &bag);
    // With every property at its default nothing is written.
    EXPECT_EQ(0, bag.count);
    XQSetStyle(c, 3);
    XQSetEnabled(c, false);
    XQWriteProperties(c, &bag);
    ASSERT_EQ(2, bag.count);
    // Starting values differ from the expected ones (0 against 3, 1 against 0), so a read that
    // leaves them alone cannot pass.
    long style = 0, enabled = 1;
    EXPECT_TRUE(XQBagRead(bag, L"Style", &style));
    EXPECT_EQ(3, style);
    EXPECT_TRUE(XQBagRead(bag, L"Enabled", &enabled));
    EXPECT_EQ(0, enabled);

    // A saved Style of 9 is read and then clamped to 5, as a set would be; Enabled 0 leaves the
    // icon undrawn.
    XQPropertyBag saved = {{{L"Style", 9}, {L"Enabled", 0}}, 2};
    HWND d = Create(&saved);
    EXPECT_EQ(5, XQGetStyle(d)) << "read, then clamped";
    EXPECT_FALSE(XQGetEnabled(d));
    EXPECT_EQ(Expected(g_ambient, false).pixels, Shown(d).pixels);
}

TEST_F(SysIcons, OnlyABackColorChangeRecolours)
{
    HWND c = Create();
    COLORREF before = g_ambient;
    g_ambient = RGB(200, 100, 50);
    // ForeColor and a lower-case "backcolor" both leave the colour as it was; only the exact name
    // BackColor recolours.
    XQAmbientChanged(c, L"ForeColor");
    XQAmbientChanged(c, L"backcolor");
    // Processes pending paints so that the capture shows any recolouring.
    UpdateWindow(container);
    EXPECT_EQ(Expected(before, true).pixels, Shown(c).pixels);
    XQAmbientChanged(c, L"BackColor");
    UpdateWindow(container);
    EXPECT_EQ(Expected(g_ambient, true).pixels, Shown(c).pixels);
}

TEST_F(SysIcons, WithoutAnAmbientColourTheIconIsStillShown)
{
    // With no ambient colour the background is black (RGB(0, 0, 0)), and Style and Enabled keep
    // their defaults.
    g_ambientAvailable = false;
    HWND c = Create();
    EXPECT_EQ(1, XQGetStyle(c));
    EXPECT_TRUE(XQGetEnabled(c));
    EXPECT_EQ(Expected(RGB(0, 0, 0), true).pixels, Shown(c).pixels);
}

TEST_F(SysIcons, NotMadeWhenItsClassNameIsTakenByAnotherWindowClass)
{
    HINSTANCE instance = GetModuleHandleW(NULL);
    // Frees the name, then takes it with a class whose procedure is DefWindowProcW, so the control
    // has to refuse to create itself.
    UnregisterClassW(kXQSysIconsClass, instance);
    WNDCLASSW other = {};
    other.lpfnWndProc = DefWindowProcW;
    other.hInstance = instance;
    other.lpszClassName = kXQSysIconsClass;
    ASSERT_TRUE(RegisterClassW(&other));
    EXPECT_FALSE(CreateXQSysIcons(container, 7, 8, 6, 41, 33, nullptr));
    // Once the foreign class is removed, Create registers and makes the control again.
    UnregisterClassW(kXQSysIconsClass, instance);
    EXPECT_TRUE(Create()) << "made again once the name is free";
}

namespace {

LRESULT CALLBACK OwnProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcW(hwnd, msg, wp, lp); }
// Does something else, so it never shares an address with OwnProc.
LRESULT CALLBACK ForeignProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    // Answering WM_ERASEBKGND with 1 gives the function a body different from OwnProc's, so the
    // two cannot be folded into one address.
    return msg == WM_ERASEBKGND ? 1 : DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

TEST(WindowClasses, RegisteredOrFoundAgainButNeverTakenOverFromAnotherProcedure)
{
    const wchar_t kName[] = L"KavoClassRuleTest";
    const struct {
        const char *name;
        WNDPROC takenBy;   // registered under the name beforehand, or null
        bool registered;
    } cases[] = {
        {"free name", nullptr, true},
        {"registered before with the same procedure", OwnProc, true},
        {"taken by another procedure", ForeignProc, false},
    };
    // Reused for every case: only the procedure changes, name and instance stay the same.
    WNDCLASSW wc = {};
    wc.hInstance = GetModuleHandleW(NULL);
    wc.lpszClassName = kName;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.takenBy) {
            wc.lpfnWndProc = c.takenBy;
            ASSERT_TRUE(RegisterClassW(&wc));
        }
        // The function under test is always given OwnProc; it succeeds for a free name or one
        // taken by OwnProc and fails for ForeignProc.
        wc.lpfnWndProc = OwnProc;
        EXPECT_EQ(c.registered, RegisterWindowClass(wc));
        // Unregistered after each case, so every case starts from a free name.
        UnregisterClassW(kName, wc.hInstance);
    }
}

namespace {

// What the control and its picture area are told, in order, and which
// saved properties are in force at that moment.
std::vector<std::string> g_notified;

// Thread hook that sees each sent message before its window does. It records the control's
// creation, each nonzero size of its picture area together with the Style and Enabled in force at
// that moment, and paints, so the order of creation, property reading, sizing and painting can be
// checked.
LRESULT CALLBACK RecordNotifications(int code, WPARAM wp, LPARAM lp)
{
    const auto *m = reinterpret_cast<const CWPSTRUCT *>(lp);
    wchar_t cls[32] = L"";
    GetClassNameW(m->hwnd, cls, 32);
    bool isControl = lstrcmpW(cls, kXQSysIconsClass) == 0;
    // A picture area is recognised as the window its parent names through XQPictureArea.
    bool isPicture = !isControl && GetParent(m->hwnd) && XQPictureArea(GetParent(m->hwnd)) == m->hwnd;
    char line[96];
    if (isControl && m->message == WM_CREATE) {
        g_notified.push_back("created");
    } else if (isPicture && m->message == WM_SIZE && LOWORD(m->lParam) && HIWORD(m->lParam)) {
        HWND control = GetParent(m->hwnd);
        wsprintfA(line, "picture %dx%d, Style %ld, Enabled %d", LOWORD(m->lParam), HIWORD(m->lParam),
                  XQGetStyle(control), XQGetEnabled(control));
        g_notified.push_back(line);
    } else if (isPicture && m->message == WM_PAINT) {
        // Consecutive paints are recorded once, so the number of repaints does not matter, only
        // where they fall.
        if (g_notified.empty() || g_notified.back() != "painted")
            g_notified.push_back("painted");
    }
    // Passes every message on unchanged; the hook only watches.
    return CallNextHookEx(NULL, code, wp, lp);
}

}  // namespace

TEST_F(SysIcons, CreatedThenPropertiesReadThenResizedThenPainted)
{
    // Saved values that differ from the defaults show when they were read:
    // the picture area takes the control's size only once they are in force.
    g_notified.clear();
    // Hooked on the current thread only, where the control is created.
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, RecordNotifications, NULL, GetCurrentThreadId());
    XQPropertyBag saved = {{{L"Style", 9}, {L"Enabled", 0}}, 2};
    HWND c = Create(&saved);
    // The size line already shows Style 5 and Enabled 0, so the saved properties were read before
    // the picture area took its size.
    EXPECT_EQ((std::vector<std::string>{"created", "picture 41x33, Style 5, Enabled 0", "painted"}), g_notified);

    // The picture area follows a resize and the icon is drawn in it again.
    XQSetEnabled(c, true);
    g_notified.clear();
    SetWindowPos(c, NULL, 0, 0, 60, 50, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateWindow(c);
    // Unhooked before the checks, so nothing later is recorded.
    UnhookWindowsHookEx(hook);
    EXPECT_EQ((std::vector<std::string>{"picture 60x50, Style 5, Enabled 1", "painted"}), g_notified);
    RECT r;
    GetClientRect(XQPictureArea(c), &r);
    EXPECT_EQ(60, r.right);
    EXPECT_EQ(50, r.bottom);
    // Invalidated with erase, so the icon is drawn on a cleared area and must match Expected at 60
    // by 50.
    InvalidateRect(XQPictureArea(c), NULL, TRUE);   // drawn once more on a clean area, not over itself
    UpdateWindow(c);
    EXPECT_EQ(Expected(g_ambient, true, 60, 50).pixels, Shown(c).pixels);
}

namespace {

// Multiplies each edge, e.g. kHibernate doubled is {314, 384, 376, 446}.
RECT Scaled(const RECT &r, int factor)
{
    return {r.left * factor, r.top * factor, r.right * factor, r.bottom * factor};
}

// The tile as DrawTile makes it at the given scale and place, as an Image.
Image Drawn(TileArt art, bool pressed, int dpi, const RECT &place)
{
    HBITMAP bmp = DrawTile(art, pressed, dpi, {place.left, place.top});
    Image img = testkit::ImageOfBitmap(bmp);
    DeleteObject(bmp);
    return img;
}

// A child window's place in the client area, as text for the messages.
std::string ChildRect(HWND dialog, int id)
{
    RECT r;
    GetWindowRect(GetDlgItem(dialog, id), &r);
    // A RECT is two POINTs in memory, so both corners are mapped from the screen to the dialog's
    // client area at once.
    MapWindowPoints(NULL, dialog, reinterpret_cast<POINT *>(&r), 2);
    return testkit::Describe(r);
}

}  // namespace

// Moved to a screen at twice the scale and back, with a tile held and the
// box checked: everything is laid out at the new scale where the system
// suggests, what is held and checked stays, and the way back gives the very
// same pixels.
TEST_F(Form1InProcess, AScaleChangeLaysTheDialogOutAgainKeepsItsStateAndComesBackToTheSamePixels)
{
    OrvaneBeside orvane;
    ASSERT_TRUE(orvane.Ready());
    HWND rude = GetDlgItem(dialog, form1::IDC_RUDE);
    // Checked and Hibernate held before the scale change, so both must survive the round trip.
    SendMessageW(rude, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(dialog, WM_LBUTTONDOWN, MK_LBUTTON, At(172, 207));   // Hibernate held
    RECT client;
    GetClientRect(dialog, &client);
    // Pixels, child rectangles and the GDI count are taken at 96 dpi to compare with after the way
    // back.
    const Image before = PrintClient(dialog, client);
    const std::string cancelBefore = ChildRect(dialog, IDCANCEL), rudeBefore = ChildRect(dialog, form1::IDC_RUDE);
    const int objects = testkit::GdiObjectsInUse();

    // Twice the 224 by 322 window; the dialog has no frame, so the client area matches it.
    RECT suggested = {40, 30, 40 + 448, 30 + 644};
    // WM_DPICHANGED carries the new dpi in both words of wParam and the suggested window rectangle
    // in lParam.
    SendMessageW(dialog, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    RECT window;
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &client);
    EXPECT_EQ(40, window.left);
    EXPECT_EQ(30, window.top);
    EXPECT_EQ(448, client.right);
    EXPECT_EQ(644, client.bottom);
    // Placed in twips at the new scale (not their old pixels doubled).
    EXPECT_EQ("(288, 589)-(418, 632)", ChildRect(dialog, IDCANCEL)) << "Cancel";
    EXPECT_EQ("(128, 533)-(154, 559)", ChildRect(dialog, form1::IDC_RUDE)) << "the box";
    EXPECT_EQ(BST_CHECKED, SendMessageW(rude, BM_GETCHECK, 0, 0));
    const RECT hibernate = Scaled(kHibernate, 2), shutdown = Scaled(kPictures[0], 2);
    // The held tile is drawn pressed at 192 dpi and an untouched tile drawn normal, both compared
    // with DrawTile's own output.
    EXPECT_EQ(Drawn(TileArt::Hibernate, true, 192, hibernate).pixels, PrintClient(dialog, hibernate).pixels)
        << "still held, drawn at the new scale";
    EXPECT_EQ(Drawn(TileArt::Shutdown, false, 192, shutdown).pixels, PrintClient(dialog, shutdown).pixels);

    suggested = {40, 30, 40 + 224, 30 + 322};
    SendMessageW(dialog, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&suggested));
    GetClientRect(dialog, &client);
    EXPECT_EQ(224, client.right);
    EXPECT_EQ(322, client.bottom);
    EXPECT_EQ(cancelBefore, ChildRect(dialog, IDCANCEL));
    EXPECT_EQ(rudeBefore, ChildRect(dialog, form1::IDC_RUDE));
    // The way back must give exactly the pixels captured before the change, not merely similar
    // ones.
    EXPECT_TRUE(before.pixels == PrintClient(dialog, client).pixels) << "the same pixels as before";
    EXPECT_EQ(objects, testkit::GdiObjectsInUse()) << "the fonts and pictures of 192 dpi given back";

    // The tile held since before both changes still acts on release, and the call reflects the box
    // left checked.
    SendMessageW(dialog, WM_LBUTTONUP, 0, At(172, 207));
    EXPECT_EQ(std::vector<std::wstring>{L"SetSystemPowerState 0 -1"}, g_recorded)
        << "the held tile still acts when let go: Hibernate, forced as the box still says";
}

namespace {

// What the Help dialog showed while the test, from a timer inside its modal
// loop, moved it to twice the scale and back.
struct HelpAtScales {
    // Filled by OnHelpShown from inside Help's modal loop and read by the test after the send
    // returns; reset before the test.
    bool seen = false;
    RECT client96 = {}, client192 = {};
    std::string ok96, ok192, icon192;
    Image before, after;
    bool iconGrew = false;
} g_help;

// Read from the window's own surface: the screen shows a repaint a moment later.
Image HelpClient(HWND help)
{
    // Repaints everything now, including child windows, so that capturing the window's DC gives
    // the current drawing.
    RedrawWindow(help, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return testkit::CaptureWindowDc(help);
}

// The icon's extent: the columns of the picture area that are not its background.
int IconWidth(HWND icon)
{
    // Every pixel that differs from the bottom-right one counts as icon; the result is the span
    // from the first to the last such column.
    HWND area = XQPictureArea(icon);
    Image img = testkit::CaptureWindowDc(area);
    int first = img.width, last = -1;
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++)
            if (img.At(x, y) != img.At(img.width - 1, img.height - 1)) {
                first = x < first ? x : first;
                last = x > last ? x : last;
            }
    return last - first + 1;
}

// A thread timer, so it runs inside Help's modal loop. It ignores ticks until Help is visible,
// then kills itself so it runs once, records Help at 96 and 192 dpi and back at 96, and posts IDOK
// so the modal loop ends.
void CALLBACK OnHelpShown(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND help = FindWindowW(L"KavoWarn", L"Help");
    if (!help || !IsWindowVisible(help))
        return;
    KillTimer(NULL, timer);
    g_help.seen = true;
    HWND icon = GetDlgItem(help, 200);
    GetClientRect(help, &g_help.client96);
    g_help.ok96 = ChildRect(help, IDOK);
    g_help.before = HelpClient(help);
    const int icon96 = IconWidth(icon);

    RECT window;
    GetWindowRect(help, &window);
    // Keeps the window's corner; the client sizes expected later come from twips (598 by 360), not
    // from these 700 by 500.
    RECT suggested = {window.left, window.top, window.left + 700, window.top + 500};
    SendMessageW(help, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    GetClientRect(help, &g_help.client192);
    g_help.ok192 = ChildRect(help, IDOK);
    g_help.icon192 = ChildRect(help, 200);
    UpdateWindow(help);
    // Allows two pixels less than double, e.g. an icon 32 pixels wide must be at least 62 at 192
    // dpi.
    g_help.iconGrew = IconWidth(icon) >= 2 * icon96 - 2;

    // Going back, the suggested rectangle is the window's original one.
    suggested = window;
    SendMessageW(help, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&suggested));
    g_help.after = HelpClient(help);
    PostMessageW(help, WM_COMMAND, IDOK, 0);
}

}  // namespace

// Help moved to a screen at twice the scale and back: laid out in twips at
// the new scale (OK, the icon control and its icon, at the system's size for
// that scale), and on the way back the very same pixels.
TEST_F(Form1InProcess, HelpFollowsAScaleChangeAndComesBackToTheSamePixels)
{
    g_help = HelpAtScales();
    SetTimer(NULL, 0, 50, OnHelpShown);
    // Sent rather than posted, so the call returns only after the timer callback has closed Help.
    SendMessageW(dialog, kAccPress, form1::Label8, 0);   // the link; returns once Help has closed
    ASSERT_TRUE(g_help.seen) << "Help opened";
    EXPECT_EQ(299, g_help.client96.right);
    EXPECT_EQ(180, g_help.client96.bottom);
    // At 192 dpi a twip is 1/7.5 pixel: 4485 / 7.5 = 598 and 2700 / 7.5 = 360.
    EXPECT_EQ(598, g_help.client192.right) << "4485 twips at 192 dpi";
    EXPECT_EQ(360, g_help.client192.bottom) << "2700 twips";
    // 3450 / 7.5 = 460 and 2280 / 7.5 = 304 for the corner; 960 / 7.5 = 128 and 355 / 7.5 ≈ 47
    // give 588 and 351.
    EXPECT_EQ("(460, 304)-(588, 351)", g_help.ok192) << "OK at 3450, 2280 twips, 960 x 355";
    // 120 / 7.5 = 16 and 90 / 7.5 = 12; 615 / 7.5 = 82 and 495 / 7.5 = 66 give 98 and 78.
    EXPECT_EQ("(16, 12)-(98, 78)", g_help.icon192) << "the icon control at 120, 90 twips, 615 x 495";
    EXPECT_TRUE(g_help.iconGrew) << "the icon at the large icon size of the scale";
    EXPECT_EQ("", testkit::Differences(g_help.after, g_help.before, "help-back-at-96")) << "the same pixels as before";
}
