// The program at a display scale other than 100 %: this test program runs in
// a Wine prefix whose screen has the scale (120, 144 or 192 dots per inch).
// The dialog and Help are laid out in twips at that scale, drawn as the
// reviewed pictures of that scale show, and clicks, keys and a screen
// reader's questions find everything where it is drawn.
#include "accessible_reader.h"
#include "install.h"

#include <gtest/gtest.h>

using testkit::Image;

namespace {

// The layout, in twips.
const RECT kClient = {0, 0, 3360, 4830};
// The Help window's client area in twips; at 144 dpi it comes to 448 × 270 pixels.
const RECT kHelpClient = {0, 0, 4485, 2700};
const struct Tile {
    const char *name;
    RECT twips;
    long child;          // in the dialog's accessible object
    const char *call;    // what a click on it makes the recording build call
} kTiles[] = {
    {"Shutdown", {1500, 645, 1965, 1110}, 2, "ExitWindowsEx 9 0xFFFFFFFF Rude=0 Kavo=1 orvane=1"},
    {"Restart Windows", {600, 1680, 1065, 2145}, 3, "ExitWindowsEx 0 0xFFFFFFFF Rude=0 Kavo=1 orvane=1"},
    {"Restart computer", {2355, 1680, 2820, 2145}, 4, "ExitWindowsEx 2 0xFFFFFFFF Rude=0 Kavo=1 orvane=1"},
    {"Standby", {600, 2880, 1065, 3345}, 5, "SetSystemPowerState -1 0 Rude=0 Kavo=1 orvane=1"},
    {"Hibernate", {2355, 2880, 2820, 3345}, 6, "SetSystemPowerState 0 0 Rude=0 Kavo=1 orvane=1"},
};
const RECT kHeading = {160, 75, 3175, 330};
const RECT kLink = {240, 4485, 1575, 4740};
const RECT kCancel = {2160, 4420, 3135, 4740};
const RECT kRudeBox = {960, 4000, 1155, 4195};
// A point inside the dialog on plain background, used to release the mouse away from every tile.
const POINT kOnBackground = {150, 1500};
const POINT kOnBackit = {75, 4380};

// Reads the vertical logical dpi of the screen, which the whole layout below scales by.
int ScreenDpi()
{
    HDC screen = GetDC(NULL);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(NULL, screen);
    return dpi;
}

class ScaledDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        dpi = ScreenDpi();
        // An assertion in SetUp skips the test body, so an unscaled prefix fails here instead of
        // comparing 96-dpi pictures against scaled references.
        ASSERT_NE(96, dpi) << "this program runs in a prefix whose screen is scaled";
        ClearSettings();
        // The pointer is placed at the same screen point before every test, so no test inherits
        // hover from the last one.
        testkit::MouseMoveTo({1000, 740});
    }
    void TearDown() override
    {
        // Wait(0) returning -1 is taken to mean the program is still running. It is killed so a
        // leftover instance cannot hold the single-instance name for the next test.
        if (p.Wait(0) == -1)
            p.Kill();
        ClearSettings();
    }
    void Open(Install &install)
    {
        ASSERT_TRUE(install.Start(p));
        dialog = WaitForDialog(p);
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(BringToFront(dialog)) << "the dialog came to the front";
    }
    // Converts twips to pixels at 1440 twips per inch, and MulDiv rounds to nearest. For example,
    // 3360 twips is 336 pixels at 144 dpi and 280 at 120 dpi.
    int Px(int twips) const { return MulDiv(twips, dpi, 1440); }
    RECT Px(const RECT &r) const { return {Px(r.left), Px(r.top), Px(r.right), Px(r.bottom)}; }
    // Scales a twip point to client pixels, then moves it into screen coordinates through the
    // dialog's client origin.
    POINT Screen(POINT twips) const
    {
        POINT pt = {Px(twips.x), Px(twips.y)};
        ClientToScreen(dialog, &pt);
        return pt;
    }
    POINT ScreenCentre(const RECT &twips) const
    {
        // The centre is taken in twips and then scaled. The Shutdown tile's centre (1732, 877)
        // becomes (173, 88) at 144 dpi, because 87.7 rounds up.
        return Screen({(twips.left + twips.right) / 2, (twips.top + twips.bottom) / 2});
    }
    Image Whole() const { return testkit::CaptureClient(dialog, Px(kClient)); }
    // Appends the dpi to a picture name, e.g. "form1" becomes "form1-144", so each scale is
    // compared with its own reference.
    std::wstring Name(const wchar_t *base) const { return std::wstring(base) + L"-" + std::to_wstring(dpi); }
    // Saved for people to look at, and compared with the reviewed picture.
    ::testing::AssertionResult Matches(const Image &img, const wchar_t *base) const
    {
        // The picture is saved before the comparison, so a mismatching capture is still on disk to
        // inspect.
        testkit::SavePng(img, testkit::ArtifactPath(Name(base) + L".png"));
        return testkit::MatchesReference(img, Name(base));
    }

    int dpi = 0;
    testkit::Process p;
    HWND dialog = NULL;
};

// Gives a child window's rectangle in the dialog's client coordinates. Both corners are mapped, so
// the right and bottom edges are converted too.
std::string PlaceOf(HWND dialog, HWND child)
{
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(NULL, dialog, reinterpret_cast<POINT *>(&r), 2);
    return testkit::Describe(r);
}

}  // namespace

TEST_F(ScaledDialog, LooksAsReviewedPlainWithATileHeldWithTheLinkHoveredAndWithHelpOpen)
{
    Install install;
    Open(install);
    RECT client;
    GetClientRect(dialog, &client);
    EXPECT_EQ(Px(kClient.right), client.right) << "at 144 dpi: 336";
    EXPECT_EQ(Px(kClient.bottom), client.bottom) << "at 144 dpi: 483";
    Image whole = Whole();
    EXPECT_TRUE(Matches(whole, L"form1"));
    // The black frame runs along every edge of the client area, as many
    // pixels wide as the scale makes of one, and nothing lies outside it.
    const int width = MulDiv(1, dpi, 96), w = client.right, h = client.bottom;
    // The loop runs one step past the frame width, so the first pixel inside the frame is also
    // checked and must not be black.
    for (int i = 0; i <= width; i++) {
        SCOPED_TRACE(testing::Message() << i << " pixels in");
        const bool black = i < width;
        const DWORD left = whole.At(i, h / 2), right = whole.At(w - 1 - i, h / 2), top = whole.At(w / 2, i),
                    bottom = whole.At(w / 2, h - 1 - i);
        for (DWORD got : {left, right, top, bottom})
            EXPECT_EQ(black, got == 0) << std::hex << got;
    }

    // Holds the mouse button down on the Hibernate tile to capture its pressed look.
    testkit::MouseMoveTo(ScreenCentre(kTiles[4].twips));
    testkit::MouseButton(true);
    Sleep(200);
    EXPECT_TRUE(Matches(Whole(), L"form1-pressed"));
    // The button is released away from any tile, so no action is taken; the empty call record at
    // the end confirms it.
    testkit::MouseMoveTo(Screen(kOnBackground));
    testkit::MouseButton(false);
    Sleep(100);
    testkit::MouseMoveTo(Screen({kOnBackground.x + 30, kOnBackground.y}));
    Sleep(200);
    Image plain = Whole();

    testkit::MouseMoveTo(ScreenCentre(kLink));
    Sleep(200);
    EXPECT_TRUE(Matches(Whole(), L"form1-link-hovered"));
    testkit::MouseMoveTo(Screen(kOnBackit));
    Sleep(200);
    // Once the pointer leaves the link and the tile, the pixels must equal the plain capture. Any
    // leftover underline or pressed state would show up here.
    EXPECT_EQ(plain.pixels, Whole().pixels) << "the underline goes beside the link, the held tile went on the move";

    testkit::ClickAt(ScreenCentre(kLink));
    // Waits up to 5 seconds for the Help window, identified by its class and title within this
    // process.
    HWND help = testkit::WaitForWindow(p.Pid(), L"KavoWarn", L"Help", 5000);
    ASSERT_TRUE(help);
    Sleep(300);
    RECT hc;
    GetClientRect(help, &hc);
    EXPECT_EQ(Px(kHelpClient.right), hc.right);
    EXPECT_EQ(Px(kHelpClient.bottom), hc.bottom);
    EXPECT_TRUE(Matches(testkit::CaptureClient(help, hc), L"warn"));
    SetForegroundWindow(help);
    Sleep(100);
    testkit::PressKey(VK_RETURN);
    // Polls up to 100 × 20 ms, about 2 seconds, for Enter to close Help.
    for (int i = 0; i < 100 && IsWindow(help); i++)
        Sleep(20);
    EXPECT_FALSE(IsWindow(help));

    ASSERT_TRUE(BringToFront(dialog));
    testkit::PressKey(VK_ESCAPE);
    // Escape must end the program with code 0 and start Orvane once, while the system-call record
    // stays empty.
    EXPECT_EQ(0, p.Wait(10000)) << "ended as always";
    EXPECT_EQ(1u, install.OrvaneStarts(1).size());
    EXPECT_TRUE(install.Calls().empty());
}

TEST_F(ScaledDialog, AClickOnEachTileAtItsPlaceAtTheScaleActsAndAKeyAsAt100Percent)
{
    // Every tile gets a fresh start with settings cleared, because a click on a tile ends the
    // program.
    for (const Tile &t : kTiles) {
        SCOPED_TRACE(t.name);
        ClearSettings();
        Install install;
        Open(install);
        testkit::ClickAt(ScreenCentre(t.twips));
        EXPECT_EQ(0, p.Wait(10000));
        auto calls = install.Calls();
        ASSERT_EQ(1u, calls.size());
        // find() returning 0 means the recorded line starts with the expected text; anything after
        // it is not checked.
        EXPECT_EQ(0u, calls[0].find(t.call)) << calls[0];
    }
    const struct {
        WORD key, held;
        const char *call;
    } keys[] = {
        {'S', 0, "ExitWindowsEx 9 0xFFFFFFFF Rude=0 Kavo=1 orvane=1"},
        {'H', VK_MENU, "SetSystemPowerState 0 0 Rude=0 Kavo=1 orvane=1"},
    };
    for (const auto &k : keys) {
        SCOPED_TRACE(testing::Message() << (k.held ? "Alt + " : "") << (char)k.key);
        ClearSettings();
        Install install;
        Open(install);
        // Covers a key on its own ('S') and a key with Alt held ('H'); both must act as they do at
        // 100 %.
        testkit::PressKey(k.key, k.held);
        EXPECT_EQ(0, p.Wait(10000));
        auto calls = install.Calls();
        ASSERT_EQ(1u, calls.size());
        EXPECT_EQ(0u, calls[0].find(k.call)) << calls[0];
    }
}

TEST_F(ScaledDialog, AScreenReaderFindsEveryPartWhereItIsDrawn)
{
    // IAccessible needs COM. The inner block ends, releasing the install and process, before
    // CoUninitialize.
    CoInitialize(NULL);
    {
        Install install;
        Open(install);
        // The returned interface is released explicitly once the checks are done.
        IAccessible *acc = ClientObject(dialog);
        ASSERT_TRUE(acc);
        POINT origin = {0, 0};
        ClientToScreen(dialog, &origin);
        const struct {
            long child;
            RECT twips;
        } parts[] = {{1, kHeading},           {2, kTiles[0].twips}, {3, kTiles[1].twips}, {4, kTiles[2].twips},
                     {5, kTiles[3].twips},    {6, kTiles[4].twips}, {7, kRudeBox},        {8, kCancel},
                     {9, kLink}};
        for (const auto &part : parts) {
            SCOPED_TRACE(testing::Message() << "child " << part.child);
            RECT want = Px(part.twips);
            // The accessible object reports screen coordinates, so the expected rectangle is
            // scaled and then shifted by the client origin.
            OffsetRect(&want, origin.x, origin.y);
            EXPECT_EQ(testkit::Describe(want), testkit::Describe(Describe(acc, part.child).place));
            POINT centre = ScreenCentre(part.twips);
            VARIANT hit;
            EXPECT_EQ(S_OK, acc->accHitTest(centre.x, centre.y, &hit));
            // A hit on a child comes back as VT_I4. Any other variant maps to -1, so it can never
            // match a child id.
            EXPECT_EQ(part.child, hit.vt == VT_I4 ? hit.lVal : -1) << "found at its centre";
            VariantClear(&hit);
        }
        // The real Cancel button window must also sit where the accessible object reports it.
        EXPECT_EQ(testkit::Describe(Px(kCancel)), PlaceOf(dialog, GetDlgItem(dialog, IDCANCEL)));
        acc->Release();
        testkit::PressKey(VK_ESCAPE);
        EXPECT_EQ(0, p.Wait(10000));
    }
    CoUninitialize();
}

// The relaunch start: its window, never shown, is laid out in twips at the
// scale (its client area at -3960, -675, 1305 x 525), and it still resets
// Rel, starts Orvane and ends after its tick.
TEST_F(ScaledDialog, TheRelaunchWindowIsLaidOutAtTheScaleAndStillRelaunches)
{
    // Setting Rel to "1" makes this start take the relaunch path instead of opening the dialog.
    testkit::RegSetString(kDataKey, L"Rel", L"1");
    Install install;
    ASSERT_TRUE(install.Start(p));
    HWND relaunch = testkit::WaitForWindow(p.Pid(), L"KavoForm2", L"Kavo", 5000);
    ASSERT_TRUE(relaunch);
    RECT client;
    GetClientRect(relaunch, &client);
    POINT origin = {0, 0};
    ClientToScreen(relaunch, &origin);
    OffsetRect(&client, origin.x, origin.y);
    // At 192 dpi this expects the client rectangle at (-528, -90) to (-354, -20) in screen pixels.
    EXPECT_EQ(testkit::Describe(Px({-3960, -675, -3960 + 1305, -675 + 525})), testkit::Describe(client));
    EXPECT_FALSE(IsWindowVisible(relaunch));
    EXPECT_EQ(0, p.Wait(10000));
    // The relaunch resets Rel to "0", so the next start opens the dialog.
    EXPECT_EQ(L"0", testkit::RegGet(kDataKey, L"Rel").text);
    EXPECT_EQ(1u, install.OrvaneStarts(1).size());
}
