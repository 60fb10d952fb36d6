// The real dialog under real keyboard and mouse input (SendInput), seen
// through the screen: looks, pressed tiles, the link, the Help dialog, the
// check box and its label, the actions and the ways of closing. Screenshots go to
// <test build>/artifacts for people to look at.
#include "install.h"
#include "stored_pictures.h"

#include <gtest/gtest.h>

using testkit::Image;
using testkit::Process;
using testkit::RegSetString;

namespace {

// Client pixels of the dialog's elements (twips / 15).
const RECT kHibernatePicture = {157, 192, 188, 223};
// Client rectangles of the five tiles, each 31 by 31 in RECT terms (157 to 188, 192 to 223 for
// Hibernate). The points below are chosen to fall inside a named rectangle: kOnHibernate is the
// Hibernate tile's centre ((157 + 188) / 2, (192 + 223) / 2), kOnCancel lies in the Cancel button
// region, kOnLink in kLink, kOnRudeBox and kOnRudeLabel in the box and label regions. kOnBackit
// sits left of and above the link (5 < 16, 292 < 299), and kOnBackground is outside every region.
const RECT kShutdownPicture = {100, 43, 131, 74};
const RECT kRestartComputerPicture = {157, 112, 188, 143};
const RECT kRestartWindowsPicture = {40, 112, 71, 143};
const RECT kStandbyPicture = {40, 192, 71, 223};
const RECT kLink = {16, 299, 105, 316};
const POINT kOnHibernate = {172, 207};
const POINT kOnCancel = {176, 304};
const POINT kOnBackground = {10, 100};
const POINT kOnLink = {30, 307};
const POINT kOnBackit = {5, 292};
const POINT kOnRudeLabel = {100, 275};
const POINT kOnRudeBox = {70, 272};

// Named parts of the dialog, so that a changed screenshot says what changed.
const std::vector<testkit::Region> kDialogRegions = {
    {{0, 0, 224, 28}, "heading band"},      {{100, 43, 131, 74}, "Shutdown tile"},
    {{84, 77, 157, 94}, "Shutdown caption"}, {{40, 112, 71, 143}, "Restart Windows tile"},
    {{157, 112, 188, 143}, "Restart computer tile"}, {{19, 147, 92, 180}, "Restart Windows caption"},
    {{136, 147, 209, 180}, "Restart computer caption"}, {{40, 192, 71, 223}, "Standby tile"},
    {{157, 192, 188, 223}, "Hibernate tile"}, {{19, 227, 92, 244}, "Standby caption"},
    {{136, 227, 209, 244}, "Hibernate caption"}, {{16, 255, 208, 257}, "separator line"},
    {{64, 266, 77, 280}, "Faster but ruder box"}, {{82, 266, 163, 284}, "Faster but ruder label"},
    {{16, 299, 105, 316}, "link"}, {{144, 294, 209, 316}, "Cancel button"},
};

// Fixture shared by the screen tests. Each test starts the program through an Install, keeps its
// process in p and its dialog in dialog, and drives it with real input, so the dialog must be in
// front before any key or click.
class Dialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings are cleared before and after each test, so a Rude value written by one test
        // never reaches the next.
        ClearSettings();
        // Parks the pointer at (1000, 740), away from the points the tests aim at, before the
        // program starts.
        testkit::MouseMoveTo({1000, 740});
    }
    void TearDown() override { ClearSettings(); }

    // Starts the program and waits for its dialog.
    void Open(Install &install, const wchar_t *rude = nullptr)
    {
        // Written before Start so that the program finds the value when it starts; with nullptr
        // the cleared setting is left as it is.
        if (rude)
            RegSetString(kDataKey, L"Rude", rude);
        ASSERT_TRUE(install.Start(p));
        dialog = WaitForDialog(p);
        ASSERT_TRUE(dialog);
        // SendInput delivers keys to the foreground window, so without this every key press would
        // miss the dialog.
        ASSERT_TRUE(BringToFront(dialog)) << "the dialog came to the front";
    }
    // The input helpers take screen coordinates, while every constant above is in client pixels of
    // the dialog.
    POINT Screen(POINT client) const
    {
        ClientToScreen(dialog, &client);
        return client;
    }
    Image Shot(const RECT &r) const { return testkit::CaptureClient(dialog, r); }
    Image Whole() const
    {
        RECT rc;
        GetClientRect(dialog, &rc);
        return Shot(rc);
    }
    // A tile as the generator draws it at 100 %.
    static Image Tile(int id)
    {
        HBITMAP bmp = LoadPicture(GetModuleHandleW(NULL), id);
        Image img = testkit::ImageOfBitmap(bmp);
        DeleteObject(bmp);
        return img;
    }

    // Filled by install.Start. Wait(ms) gives the exit code, or -1 while the process still runs,
    // which the tests use as "still open".
    Process p;
    HWND dialog = NULL;
};

HWND RudeBox(HWND dialog)
{
    return testkit::FindThreeStateBox(dialog);
}

LRESULT BoxState(HWND dialog)
{
    HWND box = RudeBox(dialog);
    // -1 when no three-state box is found, so any comparison with a BST_ value then fails.
    return box ? SendMessageW(box, BM_GETCHECK, 0, 0) : -1;
}

// The control of another process's window that has the keyboard focus.
HWND FocusOf(HWND window)
{
    // GetGUIThreadInfo requires cbSize. Focus is kept per thread, so asking the dialog's thread
    // finds the focused control even though the window belongs to another process.
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, NULL), &info) ? info.hwndFocus : NULL;
}

// Integer halving, e.g. kShutdownPicture gives ((100 + 131) / 2, (43 + 74) / 2) = (115, 58).
POINT Centre(const RECT &r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

}  // namespace

// Checks size, position and frame, the whole picture against its reference, fixed pixels and two
// tiles. Escape then ends the program with exit code 0, one start and no recorded call.
TEST_F(Dialog, MatchesItsReferencePictures)
{
    Install install;
    Open(install);
    RECT wr;
    GetWindowRect(dialog, &wr);
    EXPECT_EQ(224, wr.right - wr.left);
    EXPECT_EQ(322, wr.bottom - wr.top);
    // Integer division, so an odd leftover rounds down: a screen 1366 wide gives (1366 - 224) / 2
    // = 571.
    EXPECT_EQ((GetSystemMetrics(SM_CXSCREEN) - 224) / 2, wr.left) << "centred";
    EXPECT_EQ((GetSystemMetrics(SM_CYSCREEN) - 322) / 2, wr.top);
    EXPECT_FALSE(GetWindowLongW(dialog, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME)) << "no border, no title bar";

    Image img = Whole();
    // Saved before the comparison, so the artifact is there for people to look at even when the
    // match fails.
    testkit::SavePng(img, testkit::ArtifactPath(L"form1.png"));
    EXPECT_TRUE(testkit::MatchesReference(img, L"form1", kDialogRegions));
    const struct {
        const char *what;
        POINT at;
        DWORD rgb;
    } pixels[] = {
        {"top band", {5, 10}, 0x003399},
        {"bottom band", {200, 318}, 0x003399},
        {"frame, left edge", {0, 150}, 0x000000},
        {"frame, right edge", {223, 150}, 0x000000},
        {"frame, bottom edge", {150, 321}, 0x000000},
        {"separator line", {100, 256}, 0xCAC6AF},
    };
    for (const auto &px : pixels)
        EXPECT_EQ(px.rgb, img.At(px.at.x, px.at.y)) << px.what;
    // The tiles on screen must equal the stored pictures pixel for pixel, so the dialog draws them
    // unscaled at this scale.
    EXPECT_EQ(Tile(IDB_SHUT1).pixels, testkit::Crop(img, kShutdownPicture).pixels);
    EXPECT_EQ(Tile(IDB_HIBER1).pixels, testkit::Crop(img, kHibernatePicture).pixels);
    EXPECT_TRUE(Contains(testkit::Crop(img, {10, 5, 201, 22}), 0xFFFFFF)) << "white heading";

    testkit::PressKey(VK_ESCAPE);
    EXPECT_EQ(0, p.Wait(10000));
    EXPECT_EQ(1u, install.OrvaneStarts(1).size());
    EXPECT_TRUE(install.Calls().empty());
}

TEST_F(Dialog, PressedTileReleaseOutsideAndReset)
{
    Install install;
    Open(install);
    testkit::MouseMoveTo(Screen(kOnHibernate));
    Sleep(100);
    CURSORINFO ci = {sizeof ci};
    ICONINFO ii = {};
    // Checked only when the cursor can be read. GetIconInfo hands its bitmaps to the caller, hence
    // the two DeleteObject calls.
    if (GetCursorInfo(&ci) && GetIconInfo(ci.hCursor, &ii)) {
        EXPECT_EQ(4u, ii.xHotspot) << "the hand cursor over a picture";
        EXPECT_EQ(1u, ii.yHotspot);
        DeleteObject(ii.hbmMask);
        DeleteObject(ii.hbmColor);
    }
    // Button held on Hibernate: the pressed picture must show before any release.
    testkit::MouseButton(true);
    Sleep(200);
    Image pressed = Whole();
    testkit::SavePng(pressed, testkit::ArtifactPath(L"form1-pressed.png"));
    EXPECT_TRUE(testkit::MatchesReference(pressed, L"form1-pressed", kDialogRegions));
    EXPECT_EQ(Tile(IDB_HIBER2).pixels, testkit::Crop(pressed, kHibernatePicture).pixels);

    // Dragged off and released over the background: no click, no action,
    // and the tile stays pressed until the next move over the background.
    testkit::MouseMoveTo(Screen(kOnBackground));
    // Released away from the tile, so no click reaches it and the program must keep running with
    // no recorded call.
    testkit::MouseButton(false);
    Sleep(300);
    EXPECT_EQ(-1, p.Wait(0));
    EXPECT_TRUE(install.Calls().empty());
    EXPECT_EQ(Tile(IDB_HIBER2).pixels, Shot(kHibernatePicture).pixels);
    // Moving over the label must not reset the tile; only a move over the bare background does.
    testkit::MouseMoveTo(Screen(kOnRudeLabel));   // a label is not the background
    Sleep(200);
    EXPECT_EQ(Tile(IDB_HIBER2).pixels, Shot(kHibernatePicture).pixels);
    // Three pixels beside the earlier background point, so the pointer really moves and a new move
    // message arrives.
    testkit::MouseMoveTo(Screen({kOnBackground.x + 3, kOnBackground.y}));
    Sleep(200);
    EXPECT_EQ(Tile(IDB_HIBER1).pixels, Shot(kHibernatePicture).pixels);

    // A whole click performs the action.
    testkit::ClickAt(Screen(kOnHibernate));
    EXPECT_EQ(0, p.Wait(10000));
    auto calls = install.Calls();
    ASSERT_EQ(1u, calls.size());
    // find returning 0 means the recorded line begins with this text; anything after it is not
    // checked.
    EXPECT_EQ(0u, calls[0].find("SetSystemPowerState 0 0 Rude=0 Kavo=1 orvane=1"));
    // An action leads to two recorded starts, where a plain close leads to one (as in the Escape
    // tests).
    EXPECT_EQ(2u, install.OrvaneStarts(2).size());
}

// Each case gets a fresh Install, cleared settings and its own stored Rude value, so the same key
// can be checked under different Rude values (S with "1" and with "0" give different calls).
TEST_F(Dialog, EachActionByItsKeyItsAltKeyOrAClickOnItsTile)
{
    // A key works while Cancel has the focus, and with Alt held; a tile shows
    // its pressed picture while the button is held on it, and a click
    // performs its own action.
    enum How { Key, AltKey, Click };
    const struct {
        How how;
        WORD key;
        RECT tile;      // clicked
        int pressed;    // the tile's pressed store
        const wchar_t *rude;
        const char *call;
    } cases[] = {
        {Key, 'S', {}, 0, L"1", "ExitWindowsEx 13 0xFFFFFFFF Rude=1 Kavo=1 orvane=1"},
        {Key, 'S', {}, 0, L"0", "ExitWindowsEx 9 0xFFFFFFFF Rude=0 Kavo=1 orvane=1"},
        {Key, 'W', {}, 0, L"2", "ExitWindowsEx 0 0xFFFFFFFF Rude=2 Kavo=1 orvane=1"},
        {AltKey, 'S', {}, 0, L"0", "ExitWindowsEx 9 0xFFFFFFFF Rude=0 Kavo=1 orvane=1"},
        {AltKey, 'C', {}, 0, L"0", "ExitWindowsEx 2 0xFFFFFFFF Rude=0 Kavo=1 orvane=1"},
        {AltKey, 'W', {}, 0, L"1", "ExitWindowsEx 4 0xFFFFFFFF Rude=1 Kavo=1 orvane=1"},
        {AltKey, 'D', {}, 0, L"0", "SetSystemPowerState -1 0 Rude=0 Kavo=1 orvane=1"},
        {AltKey, 'H', {}, 0, L"1", "SetSystemPowerState 0 -1 Rude=1 Kavo=1 orvane=1"},
        {Click, 0, kShutdownPicture, IDB_SHUT2, L"0", "ExitWindowsEx 9 0xFFFFFFFF Rude=0 Kavo=1 orvane=1"},
        {Click, 0, kRestartComputerPicture, IDB_REST2, L"1", "ExitWindowsEx 6 0xFFFFFFFF Rude=1 Kavo=1 orvane=1"},
        {Click, 0, kRestartWindowsPicture, IDB_DOS2, L"0", "ExitWindowsEx 0 0xFFFFFFFF Rude=0 Kavo=1 orvane=1"},
        {Click, 0, kStandbyPicture, IDB_STAND2, L"1", "SetSystemPowerState -1 -1 Rude=1 Kavo=1 orvane=1"},
        {Click, 0, kHibernatePicture, IDB_HIBER2, L"0", "SetSystemPowerState 0 0 Rude=0 Kavo=1 orvane=1"},
    };
    for (const auto &c : cases) {
        // Names the case in failure output: the key as a character for key cases, the expected
        // call for clicks.
        SCOPED_TRACE(testing::Message() << (c.how == Key ? "key " : c.how == AltKey ? "Alt + key " : "click, ")
                                        << (c.how == Click ? c.call : std::string(1, (char)c.key)) << ", Rude "
                                        << testing::PrintToString(std::wstring(c.rude)));
        // Cleared inside the loop as well, because SetUp runs only once for all cases.
        ClearSettings();
        Install install;
        Open(install, c.rude);
        if (c.how == Click) {
            // Pressed at the tile's centre; the pressed picture and the absence of any call are
            // checked before the release that performs the action.
            testkit::MouseMoveTo(Screen(Centre(c.tile)));
            testkit::MouseButton(true);
            Sleep(200);
            EXPECT_EQ(Tile(c.pressed).pixels, Shot(c.tile).pixels) << "pressed look while held";
            EXPECT_TRUE(install.Calls().empty()) << "nothing before the release";
            testkit::MouseButton(false);
        } else {
            // A modifier of VK_MENU holds Alt around the key; 0 presses the key alone.
            testkit::PressKey(c.key, c.how == AltKey ? VK_MENU : 0);
        }
        EXPECT_EQ(0, p.Wait(10000));
        auto calls = install.Calls();
        ASSERT_EQ(1u, calls.size());
        EXPECT_EQ(0u, calls[0].find(c.call)) << calls[0];
        EXPECT_EQ(2u, install.OrvaneStarts(2).size());
    }
    // The pointer is left over a tile by the click cases, so it is moved away for the tests that
    // follow.
    testkit::MouseMoveTo({1000, 740});
}

TEST_F(Dialog, CancelClosesByClickEscapeEnterAndSpace)
{
    const struct {
        WORD key;   // 0: a mouse click on Cancel
        const char *name;
    } cases[] = {{0, "click"}, {VK_ESCAPE, "Escape"}, {VK_RETURN, "Enter"}, {VK_SPACE, "Space"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Install install;
        Open(install);
        // A key of 0 stands for a mouse click on Cancel, all other entries are keys pressed while
        // Cancel has the focus.
        if (c.key)
            testkit::PressKey(c.key);
        else
            testkit::ClickAt(Screen(kOnCancel));
        EXPECT_EQ(0, p.Wait(10000));
        // Every way of cancelling leads to one start and no recorded call, and exit code 0.
        EXPECT_EQ(1u, install.OrvaneStarts(1).size()) << "closing starts Orvane";
        EXPECT_TRUE(install.Calls().empty());
    }
    testkit::MouseMoveTo({1000, 740});
}

TEST_F(Dialog, EscapeWithoutOrvaneShowsM4AndEnds)
{
    // Install without Orvane.exe beside the program, so the start on closing fails.
    Install install(L"Kavo", /*marker=*/true, /*orvane=*/false);
    Open(install);
    testkit::PressKey(VK_ESCAPE);
    // "#32770" is the system's dialog class, which message boxes use; the wait gives up after 10
    // seconds and returns null.
    HWND box = testkit::WaitForWindow(p.Pid(), L"#32770", L"Kavo - Error", 10000);
    ASSERT_TRUE(box);
    EXPECT_EQ(L"Sorry, but the Orvane couldn't be launched. Your copy of Kavo is damaged, download a new one at: "
              L"http://www.orvane.com/kavo/download.html",
              testkit::MessageBoxText(box));
    testkit::PressOk(box);
    // Closing the message ends the program with exit code 0.
    EXPECT_EQ(0, p.Wait(10000));
}

TEST_F(Dialog, WhileAnActionsMessageIsOpenNothingElseStarts)
{
    // Without Orvane an action stops at M3 and closing at M4. While either
    // is open, every other way of acting is tried: none may start anything
    // or show a second message, and OK then ends the program as always.
    const struct {
        const char *name;
        WORD key;
        const wchar_t *text;
        long exitCode;
        // Expected calls.log once OK is pressed; a "*" entry only counts as a line and its text is
        // not compared.
        std::vector<std::string> end;   // calls.log after OK
    } cases[] = {
        {"S, then M3", 'S',
         L"Sorry, but the Orvane couldn't be launched. Your copy is damaged, download a new one at: "
         L"http://www.orvane.com/kavo/download.html",
         1, {"MessageBeep 0", "*", "EndProgram 1"}},
        {"Escape, then M4", VK_ESCAPE,
         L"Sorry, but the Orvane couldn't be launched. Your copy of Kavo is damaged, download a new one at: "
         L"http://www.orvane.com/kavo/download.html",
         0, {"MessageBeep 0", "*"}},
    };
    const struct {
        const char *name;
        POINT click;   // client point of the dialog, or {-1, -1} for the key
        WORD key;
    } tries[] = {
        {"Shutdown tile", Centre(kShutdownPicture), 0},
        {"Restart computer tile", Centre(kRestartComputerPicture), 0},
        {"Restart Windows tile", Centre(kRestartWindowsPicture), 0},
        {"Standby tile", Centre(kStandbyPicture), 0},
        {"Hibernate tile", Centre(kHibernatePicture), 0},
        {"background", kOnBackground, 0},
        {"key S", {-1, -1}, 'S'},
        {"key C", {-1, -1}, 'C'},
        {"key W", {-1, -1}, 'W'},
        {"key D", {-1, -1}, 'D'},
        {"key H", {-1, -1}, 'H'},
        {"Cancel", kOnCancel, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Install install(L"Kavo", /*marker=*/true, /*orvane=*/false);
        Open(install);
        // The first key either performs an action (S) or closes (Escape); with Orvane missing both
        // stop at their message.
        testkit::PressKey(c.key);
        HWND box = testkit::WaitForWindow(p.Pid(), L"#32770", L"Kavo - Error", 10000);
        ASSERT_TRUE(box);
        EXPECT_EQ(c.text, testkit::MessageBoxText(box));
        EXPECT_EQ(dialog, GetWindow(box, GW_OWNER)) << "the message belongs to the dialog";
        // The owner is disabled while the message is open, which is what keeps input from the
        // dialog.
        EXPECT_FALSE(IsWindowEnabled(dialog));

        // Moved aside, so that every part of the dialog can be clicked.
        SetWindowPos(box, NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        Sleep(200);
        RECT boxRect, dialogRect, overlap;
        GetWindowRect(box, &boxRect);
        GetWindowRect(dialog, &dialogRect);
        // Without this check a click meant for the dialog could land on the message box instead.
        ASSERT_FALSE(IntersectRect(&overlap, &boxRect, &dialogRect));
        const auto calls = install.Calls();
        // Two lines so far, matching the first two entries of each case's end list (the beep and
        // the "*" line).
        ASSERT_EQ(2u, calls.size());
        // Baseline window count: a second message or a Help window would raise it.
        const int windows = VisibleWindows(p.Pid());

        for (const auto &t : tries) {
            SCOPED_TRACE(t.name);
            if (t.key)
                testkit::PressKey(t.key);
            else
                testkit::ClickAt(Screen(t.click));
            // Gives the program time to react before the unchanged calls and window count are
            // read.
            Sleep(300);
            EXPECT_EQ(calls, install.Calls());
            EXPECT_EQ(windows, VisibleWindows(p.Pid())) << "no second message, no Help";
            EXPECT_EQ(-1, p.Wait(0));
        }
        // A close from outside (the task bar) is no way around it either.
        PostMessageW(dialog, WM_CLOSE, 0, 0);
        Sleep(300);
        EXPECT_EQ(calls, install.Calls());
        EXPECT_EQ(windows, VisibleWindows(p.Pid()));

        testkit::PressOk(box);
        // 1 after the action's message (the log ends with EndProgram 1), 0 after the close's
        // message.
        EXPECT_EQ(c.exitCode, p.Wait(10000));
        auto end = install.Calls();
        ASSERT_EQ(c.end.size(), end.size());
        // Entries marked "*" are skipped, so only their count is checked by the ASSERT above.
        for (size_t i = 0; i < end.size(); i++)
            if (c.end[i] != "*")
                EXPECT_EQ(c.end[i], end[i]);
    }
}

TEST_F(Dialog, RudeBoxAndItsLabelToggleButNeverGrey)
{
    Install install;
    Open(install, L"2");
    // A stored Rude of "2" shows as the greyed state.
    EXPECT_EQ(BST_INDETERMINATE, BoxState(dialog));
    HWND box = RudeBox(dialog);
    ASSERT_TRUE(box);

    // Greyed only ever comes from the stored setting: a click or Space turns
    // it into unchecked and toggles unchecked and checked.
    enum Way { LabelClick, BoxClick, BoxSpace };
    const struct {
        Way way;
        const char *name;
    } ways[] = {{LabelClick, "click on the label"}, {BoxClick, "click on the box"}, {BoxSpace, "Space on the box"}};
    // Each way is tried from each state, set directly with BM_SETCHECK. Unchecked goes to checked
    // and both other states go to unchecked, e.g. from BST_INDETERMINATE the result is
    // BST_UNCHECKED.
    const LRESULT states[] = {BST_INDETERMINATE, BST_CHECKED, BST_UNCHECKED};
    for (const auto &w : ways) {
        for (LRESULT from : states) {
            SCOPED_TRACE(testing::Message() << w.name << " from state " << from);
            SendMessageW(box, BM_SETCHECK, from, 0);
            if (w.way == LabelClick) {
                testkit::ClickAt(Screen(kOnRudeLabel));
            } else if (w.way == BoxClick) {
                testkit::ClickAt(Screen(kOnRudeBox));
            } else {
                // The tab order is not assumed: Tab is pressed up to three times until the box has
                // the focus, and the ASSERT below catches it never arriving.
                for (int tabs = 0; FocusOf(dialog) != box && tabs < 3; tabs++) {
                    testkit::PressKey(VK_TAB);
                    Sleep(100);
                }
                ASSERT_EQ(box, FocusOf(dialog));
                testkit::PressKey(VK_SPACE);
            }
            Sleep(200);
            EXPECT_EQ(from == BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED, BoxState(dialog));
        }
    }
    // Nine toggles later the program still runs and has performed nothing.
    EXPECT_EQ(-1, p.Wait(0));
    EXPECT_TRUE(install.Calls().empty());
    testkit::PressKey(VK_ESCAPE);
    EXPECT_EQ(0, p.Wait(10000));
}

TEST_F(Dialog, LinkUnderlinesOpensHelpAndLeavesTheDialogAsItWas)
{
    Install install;
    Open(install);
    Image plain = Shot(kLink);
    EXPECT_TRUE(Contains(plain, 0xFFFFFF)) << "white link text";

    testkit::MouseMoveTo(Screen(kOnLink));
    Sleep(200);
    Image hovered = Shot(kLink);
    // Pixels compared as a whole: any change in the link's area counts as the hover underline.
    EXPECT_NE(plain.pixels, hovered.pixels) << "underlined on hover";
    Image whole = Whole();
    testkit::SavePng(whole, testkit::ArtifactPath(L"form1-link-hovered.png"));
    EXPECT_TRUE(testkit::MatchesReference(whole, L"form1-link-hovered", kDialogRegions));
    testkit::MouseMoveTo(Screen(kOnBackit));
    Sleep(200);
    // The pointer beside the link (kOnBackit) must restore the plain pixels exactly.
    EXPECT_EQ(plain.pixels, Shot(kLink).pixels) << "no underline once the pointer is beside it";

    testkit::ClickAt(Screen(kOnLink));
    HWND help = testkit::WaitForWindow(p.Pid(), L"KavoWarn", L"Help", 5000);
    ASSERT_TRUE(help);
    Sleep(300);
    // Help is modal over the dialog, seen as the dialog being disabled.
    EXPECT_FALSE(IsWindowEnabled(dialog)) << "the dialog takes no input meanwhile";
    RECT hc;
    GetClientRect(help, &hc);
    // 299 by 180 client pixels, which is 4485 by 2700 twips divided by 15 at this scale.
    EXPECT_EQ(299, hc.right);
    EXPECT_EQ(180, hc.bottom);
    Image helpShot = testkit::CaptureClient(help, hc);
    testkit::SavePng(helpShot, testkit::ArtifactPath(L"warn.png"));
    EXPECT_TRUE(testkit::MatchesReference(helpShot, L"warn",
                                          {{{8, 6, 49, 39}, "information icon"}, {{60, 8, 293, 25}, "heading"},
                                           {{60, 35, 285, 88}, "first paragraph"}, {{60, 96, 285, 141}, "second paragraph"},
                                           {{230, 152, 294, 176}, "OK button"}}));

    // Closed by Enter, by a click on OK and by its close box: each time the
    // dialog is active again and as it was (the link pressed and released).
    enum Closer { Enter, OkClick, CloseBox };
    const struct {
        Closer closer;
        const char *name;
    } closers[] = {{Enter, "Enter"}, {OkClick, "click on OK"}, {CloseBox, "close box"}};
    for (const auto &c : closers) {
        SCOPED_TRACE(c.name);
        // The first closer finds Help already open; later ones reopen it through the link.
        if (!IsWindow(help)) {
            testkit::ClickAt(Screen(kOnLink));
            help = testkit::WaitForWindow(p.Pid(), L"KavoWarn", L"Help", 5000);
            ASSERT_TRUE(help);
            Sleep(300);
        }
        testkit::MouseMoveTo({1000, 740});
        // Keys go to the foreground window, so Help must be in front for Enter to reach it.
        SetForegroundWindow(help);
        Sleep(100);
        if (c.closer == Enter) {
            testkit::PressKey(VK_RETURN);
        } else if (c.closer == OkClick) {
            // A client point inside Help's OK button region (230..294, 152..176 in the reference
            // regions).
            POINT ok = {262, 163};
            ClientToScreen(help, &ok);
            testkit::ClickAt(ok);
        } else {
            // The close box, wherever the frame puts it on the title bar.
            RECT wr;
            GetWindowRect(help, &wr);
            // Starts at the window's right edge, halfway down the caption, and walks left asking
            // WM_NCHITTEST (screen coordinates in lParam) until the frame reports HTCLOSE, so no
            // button layout is assumed.
            POINT at = {wr.right - 1, wr.top + GetSystemMetrics(SM_CYFIXEDFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
            while (at.x > wr.left && SendMessageW(help, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y)) != HTCLOSE)
                at.x--;
            // Reaching the left edge means the hit test never answered HTCLOSE.
            ASSERT_GT(at.x, wr.left) << "no close box";
            // Three pixels further in, so the click lands inside the close button rather than on
            // its first column.
            testkit::ClickAt({at.x - 3, at.y});
        }
        // Polls for up to 5 seconds for Help to be destroyed.
        DWORD start = GetTickCount();
        while (IsWindow(help) && GetTickCount() - start < 5000)
            Sleep(20);
        EXPECT_FALSE(IsWindow(help)) << "Help is closed";
        Sleep(200);
        EXPECT_TRUE(IsWindowVisible(dialog));
        EXPECT_TRUE(IsWindowEnabled(dialog));
        EXPECT_EQ(dialog, GetForegroundWindow()) << "the dialog is active again";
        EXPECT_EQ(-1, p.Wait(0));
        EXPECT_TRUE(install.Calls().empty());
        Image after = Shot(kLink);
        // After a press and release the link is painted in the button-face colour, no longer
        // white.
        EXPECT_FALSE(Contains(after, 0xFFFFFF)) << "pressed and released: no longer white";
        EXPECT_TRUE(Contains(after, testkit::Rgb(GetSysColor(COLOR_BTNFACE)))) << "button-face coloured";
    }

    testkit::MouseMoveTo({1000, 740});
    // Help closed three times and the dialog still closes as usual, with exit code 0.
    testkit::PressKey(VK_ESCAPE);
    EXPECT_EQ(0, p.Wait(10000));
}

TEST_F(Dialog, WhileHelpIsOpenNothingSentToTheDialogActsAndAfterwardsItWorksAsBefore)
{
    Install install;
    Open(install);
    testkit::ClickAt(Screen(kOnLink));
    HWND help = testkit::WaitForWindow(p.Pid(), L"KavoWarn", L"Help", 5000);
    ASSERT_TRUE(help);
    // Moved aside, so that the whole dialog can be seen.
    SetWindowPos(help, NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    testkit::MouseMoveTo({1000, 740});
    Sleep(300);
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    HWND box = RudeBox(dialog);
    ASSERT_TRUE(cancel);
    ASSERT_TRUE(box);
    // Baselines taken while Help is open: box state, the whole picture and the window count must
    // all stay as they are after each try.
    const LRESULT boxState = BoxState(dialog);
    const Image look = Whole();
    const int windows = VisibleWindows(p.Pid());

    // Everything another program (or a stuck input queue) can send the
    // dialog while Help is open over it.
    struct Post {
        HWND to;
        UINT msg;
        WPARAM wp;
        LPARAM lp;
    };
    auto at = [](POINT pt) { return MAKELPARAM(pt.x, pt.y); };
    auto key = [&](WORD vk) {
        // Each key goes down and up both to the dialog and to Cancel. The WM_KEYUP lParam carries
        // a repeat count of 1 with the previous-state and transition bits set, as the system sets
        // them for a release.
        return std::vector<Post>{{dialog, WM_KEYDOWN, vk, 1}, {dialog, WM_KEYUP, vk, (LPARAM)0xC0000001},
                                 {cancel, WM_KEYDOWN, vk, 1}, {cancel, WM_KEYUP, vk, (LPARAM)0xC0000001}};
    };
    auto click = [&](POINT pt) {
        // A press with MK_LBUTTON and a release with no buttons, both at the same client point.
        return std::vector<Post>{{dialog, WM_LBUTTONDOWN, MK_LBUTTON, at(pt)}, {dialog, WM_LBUTTONUP, 0, at(pt)}};
    };
    const struct {
        const char *name;
        std::vector<Post> posts;
    } tries[] = {
        {"WM_CLOSE", {{dialog, WM_CLOSE, 0, 0}}},
        {"the Cancel command", {{dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)cancel}}},
        {"BM_CLICK to Cancel", {{cancel, BM_CLICK, 0, 0}}},
        {"SC_CLOSE", {{dialog, WM_SYSCOMMAND, SC_CLOSE, 0}}},
        {"BM_CLICK to the box", {{box, BM_CLICK, 0, 0}}},
        {"mouse down and up on the Shutdown tile", click(Centre(kShutdownPicture))},
        {"mouse down and up on the Restart computer tile", click(Centre(kRestartComputerPicture))},
        {"mouse down and up on the Restart Windows tile", click(Centre(kRestartWindowsPicture))},
        {"mouse down and up on the Standby tile", click(Centre(kStandbyPicture))},
        {"mouse down and up on the Hibernate tile", click(Centre(kHibernatePicture))},
        {"mouse down and up on the box's label", click(kOnRudeLabel)},
        {"mouse down and up on the link", click(kOnLink)},
        {"key S", key('S')},
        {"key C", key('C')},
        {"key W", key('W')},
        {"key D", key('D')},
        {"key H", key('H')},
        {"Escape", key(VK_ESCAPE)},
    };
    for (const auto &t : tries) {
        SCOPED_TRACE(t.name);
        for (const Post &m : t.posts)
            PostMessageW(m.to, m.msg, m.wp, m.lp);
        // Posted messages are handled asynchronously, so the checks wait for them.
        Sleep(300);
        EXPECT_EQ(-1, p.Wait(0));
        EXPECT_TRUE(IsWindow(help) && IsWindowVisible(help)) << "Help is still open";
        EXPECT_TRUE(IsWindowVisible(dialog)) << "the dialog is still there";
        EXPECT_EQ(windows, VisibleWindows(p.Pid())) << "no second Help, no message";
        EXPECT_TRUE(install.Calls().empty());
        EXPECT_TRUE(install.OrvaneStarts().empty());
        EXPECT_EQ(boxState, BoxState(dialog));
        // An empty result means the whole client area matches the baseline, i.e. no tile pressed
        // and the link unchanged.
        EXPECT_EQ("", testkit::Differences(Whole(), look, "form1-under-help")) << "no tile pressed, the link as it was";
        // If a try closed Help, later tries would no longer be testing anything under Help, so the
        // loop stops there.
        if (!IsWindow(help))
            break;
    }

    // Help closed: the same posted press and release on a tile performs its action.
    PostMessageW(help, WM_COMMAND, IDOK, 0);
    DWORD start = GetTickCount();
    while (IsWindow(help) && GetTickCount() - start < 5000)
        Sleep(20);
    ASSERT_FALSE(IsWindow(help));
    Sleep(200);
    EXPECT_TRUE(IsWindowEnabled(dialog));
    // The same posted press and release that did nothing under Help must now perform Hibernate.
    for (const Post &m : click(Centre(kHibernatePicture)))
        PostMessageW(m.to, m.msg, m.wp, m.lp);
    EXPECT_EQ(0, p.Wait(10000));
    auto calls = install.Calls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(0u, calls[0].find("SetSystemPowerState 0 0 Rude=0 Kavo=1 orvane=1")) << calls[0];
    EXPECT_EQ(2u, install.OrvaneStarts(2).size());
}

TEST_F(Dialog, TheSessionEndingClosesTheDialogAndStartsOrvaneOnceWithoutHoldingItUp)
{
    // The system asks first (the answer lets the session end), then says
    // whether it ends. Ending, the dialog goes as on any close and Orvane is
    // started once; a failed start shows no message, which would hold the
    // session up with nobody left to read it.
    const struct {
        const char *name;
        bool orvane;   // Orvane.exe in the folder
        bool help;     // Help open over the dialog
        BOOL ends;     // the session really ends (else another program cancelled it)
        // Passed as lParam to both session messages.
        DWORD how;   // lParam: ENDSESSION_LOGOFF, or 0 for a shutdown
    } cases[] = {
        {"log-off", true, false, TRUE, ENDSESSION_LOGOFF},
        {"shutdown", true, false, TRUE, 0},
        {"shutdown with Help open", true, true, TRUE, 0},
        {"log-off without Orvane", false, false, TRUE, ENDSESSION_LOGOFF},
        {"cancelled", true, false, FALSE, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ClearSettings();
        Install install(L"Kavo", /*marker=*/true, c.orvane);
        Open(install);
        HWND help = NULL;
        if (c.help) {
            testkit::ClickAt(Screen(kOnLink));
            help = testkit::WaitForWindow(p.Pid(), L"KavoWarn", L"Help", 5000);
            ASSERT_TRUE(help);
            testkit::MouseMoveTo({1000, 740});
        }
        DWORD_PTR answer = 0;
        // A nonzero return means the dialog answered within 10 seconds; answer holds its reply,
        // which must be nonzero for the session to end.
        ASSERT_TRUE(SendMessageTimeoutW(dialog, WM_QUERYENDSESSION, 0, (LPARAM)c.how, SMTO_NORMAL, 10000, &answer))
            << "answered at once";
        EXPECT_TRUE(answer) << "the session may end";
        EXPECT_TRUE(install.OrvaneStarts().empty()) << "asking ends nothing";
        EXPECT_EQ(-1, p.Wait(0));

        // wParam says whether the session really ends; FALSE models another program cancelling it.
        ASSERT_TRUE(SendMessageTimeoutW(dialog, WM_ENDSESSION, c.ends, (LPARAM)c.how, SMTO_NORMAL, 10000, &answer))
            << "the session is not held up";
        if (c.ends) {
            EXPECT_EQ(0, p.Wait(10000)) << "the program ends";
            // One start with Orvane present, none without it, and no recorded message or beep
            // either way.
            EXPECT_EQ(c.orvane ? 1u : 0u, install.OrvaneStarts(1).size());
            EXPECT_TRUE(install.Calls().empty()) << "no beep, no message, no action";
        } else {
            Sleep(300);
            EXPECT_EQ(-1, p.Wait(0)) << "the dialog stays";
            EXPECT_TRUE(IsWindowVisible(dialog));
            EXPECT_TRUE(install.OrvaneStarts().empty());
            // Brought back to the front so that the Escape sent with SendInput reaches it.
            SetForegroundWindow(dialog);
            Sleep(200);
            testkit::PressKey(VK_ESCAPE);
            EXPECT_EQ(0, p.Wait(10000));
            EXPECT_EQ(1u, install.OrvaneStarts(1).size()) << "closed as always";
            EXPECT_TRUE(install.Calls().empty());
        }
        // A case that left the program running is killed so the next case starts a clean one.
        if (p.Wait(0) == -1)
            p.Kill();
    }
}
