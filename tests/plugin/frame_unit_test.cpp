// The frame's helpers in process: the plug-in's own sources linked into this
// program, driven by the stand-in host, with recorders in place of the theme
// library and of the version query where a test must see exact calls.
#include "frame.h"
#include "host.h"
#include "theme.h"
#include "theme_recorder.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <string.h>

#include <functional>
#include <string>
#include <vector>

// --- CompareNoCase ----------------------------------------------------------

TEST(CompareNoCase, NullsCaseFoldingAndOrdering)
{
    // Each expected value is compared with EXPECT_EQ, so CompareNoCase must answer exactly -1, 0
    // or 1, not just a sign; a null pointer sorts below every text, the empty one included, and
    // two nulls are equal.
    const struct {
        const char *a, *b;
        int expected;
    } cases[] = {
        {nullptr, nullptr, 0},
        {nullptr, "", -1},
        {"", nullptr, 1},
        {nullptr, "x", -1},
        {"x", nullptr, 1},
        {"", "", 0},
        {"systabcontrol32", "SysTabControl32", 0},
        {"SMALLSYSTEM", "SmallSystem", 0},
        {"a", "b", -1},
        {"b", "A", 1},       // folded: B > A
        {"B", "a", 1},
        {"_", "a", 1},       // folded to upper case: '_' (0x5F) > 'A' (0x41)
        {"ab", "abc", -1},   // the text that ends first is smaller
        {"abc", "ab", 1},
        {"", "a", -1},
        {"\x8A", "\x80", 0},             // a-umlaut / A-umlaut
        {"\xF5", "I", 0},                // dotless i
        {"\xF5", "i", 0},
        {"caf\x8E", "CAF\x83", 0},       // e-acute
        {"\x80", "z", 1},                // unsigned: 0x80 > 'Z'
        {"z", "\xFF", -1},
        {"\xBE", "\xAE", 0},             // ae ligature
        {"\xD8", "\xD9", 0},             // y-diaeresis
        {"\xA7", "SS", 1},               // sharp s has no single upper-case form
    };
    for (const auto &c : cases) {
        // The trace prints "(null)" itself because streaming a null char pointer into a message is
        // undefined.
        SCOPED_TRACE(testing::Message() << "a=" << (c.a ? c.a : "(null)") << " b=" << (c.b ? c.b : "(null)"));
        EXPECT_EQ(c.expected, CompareNoCase(c.a, c.b));
    }
}

// Every byte's upper-case form against the system's own Mac OS Roman code
// page: decode, upper-case, encode again; a letter whose upper case is not in
// the set stays as it is.
TEST(CompareNoCase, UpperCaseMappingMatchesTheMacRomanCodePage)
{
    // Byte 0 is skipped because the one-character texts built below are NUL-terminated, so a zero
    // byte could not stand for itself in them.
    for (int b = 1; b < 256; b++) {
        char in = (char)b;
        wchar_t wide[2] = {};
        ASSERT_EQ(1, MultiByteToWideChar(10000, 0, &in, 1, wide, 1)) << "byte " << b;
        CharUpperBuffW(wide, 1);
        char out[4] = {};
        BOOL lost = FALSE;
        // With WC_NO_BEST_FIT_CHARS and the lost flag, an upper case that has no exact single byte
        // in the code page counts as absent, and the expected value falls back to the byte itself.
        int n = WideCharToMultiByte(10000, WC_NO_BEST_FIT_CHARS, wide, 1, out, sizeof out, NULL, &lost);
        unsigned char expected = (n == 1 && !lost) ? (unsigned char)out[0] : (unsigned char)b;
        // The dotless i has the plain I as its upper case, which the
        // system's table leaves out.
        if (b == 0xF5)
            expected = 'I';
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << b);
        EXPECT_EQ(expected, MacRomanUpper((unsigned char)b));
        // Besides the mapping, each byte must compare equal to its expected upper-case form
        // through CompareNoCase.
        char a[2] = {(char)b, 0}, u[2] = {(char)expected, 0};
        EXPECT_EQ(0, CompareNoCase(a, u));
    }
}

// --- PointInHostRect, CoarseTicks -------------------------------------------

TEST(PointInHostRect, EdgesAndDegenerateRectangles)
{
    // The rectangle is half-open: the left column and top row are inside, the right column and
    // bottom row outside, so empty and inverted rectangles contain no point.
    const struct {
        HostRect r;   // top, left, bottom, right
        int16_t x, y;
        bool inside;
    } cases[] = {
        {{30, 100, 40, 120}, 100, 30, true},     // top-left corner
        {{30, 100, 40, 120}, 119, 39, true},
        {{30, 100, 40, 120}, 120, 35, false},    // right edge
        {{30, 100, 40, 120}, 110, 40, false},    // bottom edge
        {{30, 100, 40, 120}, 99, 35, false},
        {{30, 100, 40, 120}, 110, 29, false},
        {{10, 10, 10, 20}, 15, 10, false},       // empty
        {{20, 20, 10, 10}, 15, 15, false},       // inverted
        {{-32767, -32767, 32767, 32767}, 0, 0, true},
        {{-32767, -32767, 32767, 32767}, -32767, -32767, true},
        {{-32767, -32767, 32767, 32767}, 32767, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "rect " << c.r.top << "," << c.r.left << "," << c.r.bottom << ","
                                        << c.r.right << " point " << c.x << "," << c.y);
        // HostPoint takes its vertical coordinate first, in the same top-before-left order as
        // HostRect, while the case table lists x before y.
        HostPoint p = {c.y, c.x};
        EXPECT_EQ(c.inside, PointInHostRect(p, c.r));
    }
}

TEST(CoarseTicks, IsTheTickCountInUnitsOf16Milliseconds)
{
    // CoarseTicks is read between two readings of GetTickCount / 16, so it must fall between them.
    DWORD before = GetTickCount() / 16;
    DWORD ticks = CoarseTicks();
    DWORD after = GetTickCount() / 16;
    EXPECT_LE(before, ticks);
    EXPECT_GE(after, ticks);
}

// --- FindTabControlAncestor -------------------------------------------------

class TabWindows : public testing::Test {
protected:
    HWND top = NULL;
    void SetUp() override
    {
        // The tab control class must be registered through the common controls before any
        // SysTabControl32 window can be created.
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_TAB_CLASSES};
        InitCommonControlsEx(&icc);
        // Every window in a test is created beneath this one, so destroying it in TearDown also
        // destroys all of them.
        top = CreateWindowExW(0, L"STATIC", L"top", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, NULL, NULL, NULL, NULL);
        ASSERT_NE(nullptr, top);
    }
    void TearDown() override { DestroyWindow(top); }
    HWND Child(const wchar_t *cls, HWND parent)
    {
        // A visible 100 x 100 child of the given class with no id; the tests only need the parent
        // chain.
        return CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, parent, NULL, NULL, NULL);
    }
};

TEST_F(TabWindows, FindsTheNearestTabControlAboveButNeverTheWindowItself)
{
    // The tree is top > outerTab > page > innerTab > button > grandchild, with plain as a second
    // child of top; the search starts at the window's parent, which is why a tab control never
    // finds itself.
    HWND outerTab = Child(L"SysTabControl32", top);
    HWND page = Child(L"STATIC", outerTab);
    HWND innerTab = Child(L"SysTabControl32", page);
    HWND button = Child(L"BUTTON", innerTab);
    HWND grandchild = Child(L"STATIC", button);
    HWND plain = Child(L"STATIC", top);
    const struct {
        const char *name;
        HWND window, expected;
    } cases[] = {
        {"child of the inner tab", button, innerTab},
        {"grandchild of the inner tab", grandchild, innerTab},
        {"inner tab itself: its nearest tab ancestor is the outer one", innerTab, outerTab},
        {"page of the outer tab", page, outerTab},
        {"outer tab itself, whose only tab relative is itself", outerTab, NULL},
        {"window beside the tabs", plain, NULL},
        {"top-level window", top, NULL},
        {"no window", NULL, NULL},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, FindTabControlAncestor(c.window));
    }
}

// --- Host routine binding ---------------------------------------------------

// The in-process plug-in with a stand-in host and one Placard to call about.
class InProcess : public testing::Test {
protected:
    StandInHost host;
    HostControl *placard = nullptr;
    void SetUp() override
    {
        host.Start(REALPluginMain);
        // Created at (100, 30) with the class's default size, 64 x 64, which is what the offered
        // bounds answer 30,100,94,164 reflects.
        placard = host.Create("Placard", 100, 30);
        ASSERT_NE(nullptr, placard);
    }
};

TEST_F(InProcess, EveryOptionalRoutineWithheldGivesItsNeutralResultAndIsAskedForAgain)
{
    HostInstance inst = placard->instance;
    HostString text = host.NewString("#k");
    HostObject picture = host.NewPicture(7, 5, RGB(1, 2, 3));
    HostObject receiver = host.NewReceiver(true);
    // Gives InterpretConstantValue a constant to find, so its offered answer "shown" differs from
    // the withheld one, which hands back "#k" itself.
    host.SetConstant("#k", "shown");
    // A charset other than 0, so the offered answer 77 can be told apart from the neutral 0.
    host.SetCharset(77);
    // A MouseDown handler makes GetEventInstance find an instance when offered; the id asked about
    // is that of the first event in the class's definition.
    host.HandleEvent(placard, "MouseDown", true);
    int mouseDownId = placard->cls->definition->events[0].eventId;

    auto str = [](long v) { return std::to_string(v); };
    // Each row names a host routine, a call through the plug-in's host:: wrapper that renders its
    // effect as text, the text expected while the routine is withheld and the text once it is
    // offered.
    const struct {
        const char *routine;
        std::function<std::string()> call;
        std::string neutral, offered;
    } cases[] = {
        {"GetEventInstance", [&] { return str(host::GetEventInstance(inst, mouseDownId) != nullptr); }, "0", "1"},
        {"GetControlBounds",
         [&] {
             // The rectangle is prefilled with 1,2,3,4 so the neutral answer 0,0,0,0 proves a
             // withheld routine clears it rather than leaving it untouched.
             HostRect r = {1, 2, 3, 4};
             host::GetControlBounds(inst, &r);
             return str(r.top) + "," + str(r.left) + "," + str(r.bottom) + "," + str(r.right);
         },
         "0,0,0,0", "30,100,94,164"},
        {"GetControlVisible", [&] { return str(host::GetControlVisible(inst)); }, "0", "1"},
        {"GetTabPanelVisible", [&] { return str(host::GetTabPanelVisible(inst)); }, "0", "1"},
        {"REALGetControlEnabled", [&] { return str(host::GetControlEnabled(inst)); }, "0", "1"},
        {"REALInvalidateControl",
         [&] {
             // Only the difference counts, so invalidations made earlier in the test do not affect
             // the answer.
             int before = placard->invalidations;
             host::InvalidateControl(inst);
             return str(placard->invalidations - before);
         },
         "0", "1"},
        {"REALGetControlGraphics",
         [&] {
             // The graphics is unlocked straight away so the row leaves no lock behind for the
             // imbalance check at the end.
             HostObject g = host::GetControlGraphics(inst);
             host::UnlockObject(g);
             return std::string(g ? "graphics" : "null");
         },
         "null", "graphics"},
        {"REALGraphicsDC",
         [&] {
             HostObject g = host::GetControlGraphics(inst);
             HDC dc = host::GraphicsDC(g);
             host::UnlockObject(g);
             return std::string(dc == placard->canvas.dc ? "canvas" : dc ? "other" : "null");
         },
         "null", "canvas"},
        {"REALGetControlHandle", [&] { return str(host::GetControlHandle(inst) == placard->window); }, "0", "1"},
        {"getControlWindow", [&] { return str(host::GetControlWindow(inst) == host.windowObject); }, "0", "1"},
        {"REALGetWindowHandle", [&] { return str(host::GetWindowHandle(host.windowObject) == host.hostWindow); }, "0", "1"},
        {"REALSetSpecialBackground",
         [&] {
             // The colour is prefilled so the withheld case can show it untouched with a false
             // result, while the offered routine answers true and writes C0C0C0.
             COLORREF colour = 0x123456;
             bool got = host::SetSpecialBackground(inst, &colour);
             char buf[32];
             wsprintfA(buf, "%d %06lX", got, colour);
             return std::string(buf);
         },
         "0 123456", "1 C0C0C0"},
        {"REALGetWin32Charset", [&] { return str(host::GetWin32Charset()); }, "0", "77"},
        {"REALSetAccelerator",
         [&] {
             int before = placard->acceleratorCalls;
             host::SetAccelerator(inst, text);
             return str(placard->acceleratorCalls - before);
         },
         "0", "1"},
        {"PluginDefaultControlFont",
         [&] {
             HostString s = host::DefaultControlFont();
             std::string t = s ? host.Text(s) : "null";
             host::UnlockString(s);
             return t;
         },
         "null", "System"},
        {"PluginDefaultControlFontSize", [&] { return str(host::DefaultControlFontSize()); }, "0", "12"},
        {"PluginDefaultControlCaption",
         [&] {
             HostString s = host::DefaultControlCaption();
             std::string t = s ? host.Text(s) : "null";
             host::UnlockString(s);
             return t;
         },
         "null", "Untitled"},
        {"PluginInterpretConstantValue",
         [&] {
             // Withheld, the same string comes back with one more lock (+1); offered, a new string
             // "shown" comes back and the original's locks are unchanged, so unlocking the result
             // below is right in both cases.
             int before = host.Locks(text);
             HostString s = host::InterpretConstantValue(text);
             std::string t = (s == text ? "same " : "new ") + host.Text(s) + " +" + str(host.Locks(text) - before);
             host::UnlockString(s);
             return t;
         },
         "same #k +1", "new shown +0"},
        {"REALBuildString",
         [&] {
             // The length argument limits the copy: 3 of "abcdef" gives "abc".
             HostString s = host::BuildString("abcdef", 3);
             std::string t = s ? host.Text(s) : "null";
             host::UnlockString(s);
             return t;
         },
         "null", "abc"},
        {"REALLockString",
         [&] {
             // The lock taken is removed again with AddLocks, so the next row and the final
             // imbalance check start from the same counts.
             int before = host.Locks(text);
             host::LockString(text);
             int delta = host.Locks(text) - before;
             host.AddLocks(text, -delta);
             return str(delta);
         },
         "0", "1"},
        {"REALUnlockString",
         [&] {
             // One lock is added first so the unlock has something to drop; the correction -1 -
             // delta restores the old count either way: offered, delta is -1 and 0 is added;
             // withheld, delta is 0 and -1 is added.
             host.AddLocks(text, 1);
             int before = host.Locks(text);
             host::UnlockString(text);
             int delta = host.Locks(text) - before;
             host.AddLocks(text, -1 - delta);
             return str(delta);
         },
         "0", "-1"},
        {"REALLockObject",
         [&] {
             int before = host.Locks(picture);
             host::LockObject(picture);
             int delta = host.Locks(picture) - before;
             host.AddLocks(picture, -delta);
             return str(delta);
         },
         "0", "1"},
        {"REALUnlockObject",
         [&] {
             host.AddLocks(picture, 1);
             int before = host.Locks(picture);
             host::UnlockObject(picture);
             int delta = host.Locks(picture) - before;
             host.AddLocks(picture, -1 - delta);
             return str(delta);
         },
         "0", "-1"},
        {"GetInterfaceRoutine",
         [&] {
             return str(host::GetInterfaceRoutine(receiver, "actionNotificationReceiver", "PerformAction") != nullptr);
         },
         "0", "1"},
        {"lockPictureDescription",
         [&] {
             // The description starts zeroed, so a withheld routine shows 0x0; any description
             // locks taken are cleared again before the next row.
             HostPictureDescription d = {};
             host::LockPictureDescription(picture, &d);
             host.AddDescriptionLocks(picture, -host.DescriptionLocks(picture));
             return str(d.width) + "x" + str(d.height);
         },
         "0x0", "7x5"},
        {"unlockPictureDescription",
         [&] {
             // One description lock is set up; a withheld unlock leaves 1, an offered one leaves
             // 0, and the remainder is cleared afterwards.
             host.AddDescriptionLocks(picture, 1);
             host::UnlockPictureDescription(picture);
             int left = host.DescriptionLocks(picture);
             host.AddDescriptionLocks(picture, -left);
             return str(left);
         },
         "1", "0"},
        {"drawPicturePrimitive",
         [&] {
             // Each draw that reaches the host appends to pictureCalls, so the size difference
             // counts the calls made here.
             size_t before = host.pictureCalls.size();
             HostRect r = {30, 100, 35, 107};
             host::DrawPicturePrimitive(placard->canvas.dc, picture, &r, 0);
             return str((long)(host.pictureCalls.size() - before));
         },
         "0", "1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.routine);
        SetHostResolver(StandInResolve);   // nothing cached yet
        host.Withhold(c.routine);
        // Counts are taken as baselines because earlier rows may already have looked up or called
        // the same routine, for example GetControlGraphics or UnlockString through other rows.
        int lookups = host.Lookups(c.routine), calls = host.Calls(c.routine);
        // Two calls while withheld: both give the neutral answer, neither reaches the host, and
        // each one looks the routine up again.
        EXPECT_EQ(c.neutral, c.call());
        EXPECT_EQ(c.neutral, c.call());
        EXPECT_EQ(calls, host.Calls(c.routine));
        EXPECT_EQ(lookups + 2, host.Lookups(c.routine)) << "a missing routine is asked for on every call";
        host.Offer(c.routine);
        EXPECT_EQ(c.offered, c.call());
        EXPECT_EQ(c.offered, c.call());
        // Example: from L lookups, the two withheld calls make L + 2, the first offered call looks
        // up once more and caches, L + 3, and the second uses the cache, leaving L + 3.
        EXPECT_EQ(lookups + 3, host.Lookups(c.routine)) << "a found routine is cached";
    }
    // The streamed message is evaluated only when the expectation fails, so front() is reached
    // only for a non-empty list.
    EXPECT_TRUE(host.errors.empty()) << host.errors.front();
    EXPECT_TRUE(host.Imbalances().empty()) << host.Imbalances().front();
}

TEST(HostStringText, NullStringsAndStringsWithoutStorageReadAsEmpty)
{
    HostStringRec noStorage = {0, nullptr, 0, 5};
    // The storage's first byte precedes the text: HostStringText returns the text from the second
    // byte on.
    char storage[] = "\x03" "abc";
    HostStringRec negative = {0, storage, 0, -4};
    HostStringRec good = {0, storage, 0, 3};
    EXPECT_STREQ("", HostStringText(nullptr));
    EXPECT_EQ(0, HostStringLength(nullptr));
    EXPECT_STREQ("", HostStringText(&noStorage));
    EXPECT_EQ(0, HostStringLength(&noStorage));
    // A negative length field reads as length 0.
    EXPECT_EQ(0, HostStringLength(&negative));
    EXPECT_STREQ("abc", HostStringText(&good));
    EXPECT_EQ(3, HostStringLength(&good));
}

// A length field that disagrees with the text never lets a reader past the
// text's end, and no length makes `length + 1` overflow.
TEST(HostStringText, LengthsBeyondTheTextStopAtItsEndAndAbsurdOnesReadAsEmpty)
{
    // The text "abc" is followed by a NUL and more bytes, so a too-large length must stop at that
    // NUL: 4 and 1000 both give 3.
    char storage[] = "\x03" "abc\0" "def";
    const struct {
        int32_t length;
        int expected;
    } cases[] = {
        {3, 3}, {2, 2}, {4, 3}, {1000, 3}, {1 << 24, 3}, {(1 << 24) + 1, 0}, {2147483647, 0},
        {-1, 0}, {-2147483647 - 1, 0},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.length);
        HostStringRec s = {0, storage, 0, k.length};
        EXPECT_EQ(k.expected, HostStringLength(&s));
        // The text returned is "abc" whatever the length field says.
        EXPECT_STREQ("abc", HostStringText(&s));
    }
}

TEST(PluginMain, WithoutAResolverOrRequiredRoutinesNothingIsCalledAndNothingCrashes)
{
    // With no resolver the plug-in calls nothing, and its wrappers answer null.
    REALPluginMain(nullptr);
    EXPECT_EQ(nullptr, host::GetEventInstance(nullptr, 1));

    StandInHost host;
    host.Withhold("RegisterPluginVersion");
    host.Withhold("PluginRegisterControl");
    host.Withhold("GetEventInstance");
    host.Start(REALPluginMain);
    // With both registration routines withheld, no version and no class reaches the host, and the
    // missing routine is never cached.
    EXPECT_TRUE(host.pluginVersions.empty());
    EXPECT_TRUE(host.classes.empty());
    EXPECT_EQ(8, host.Lookups("PluginRegisterControl")) << "asked again for each of the eight classes";
}

// --- IsThemeOs --------------------------------------------------------------

namespace {

using themekit::g_theme;
using themekit::g_versionSizes;

class VersionSeam : public testing::Test {
protected:
    // Each test starts from a pretended 5.1 and puts the real version query back afterwards.
    void SetUp() override { themekit::PretendWindowsVersion(5, 1); }
    void TearDown() override { themekit::RestoreWindowsVersion(); }
};

}  // namespace

TEST_F(VersionSeam, TrueOnlyForNt51AskingWithTheExtendedThenTheBasicRecord)
{
    const struct {
        const char *name;
        themekit::VersionAnswer answer;
        bool themed;
        // sizes is the record size of each version query made, in order; the second query happens
        // only when the first fails.
        std::vector<DWORD> sizes;
    } cases[] = {
        {"XP", {TRUE, TRUE, VER_PLATFORM_WIN32_NT, 5, 1}, true, {156}},
        {"XP, basic record only", {FALSE, TRUE, VER_PLATFORM_WIN32_NT, 5, 1}, true, {156, 148}},
        {"2000", {TRUE, TRUE, VER_PLATFORM_WIN32_NT, 5, 0}, false, {156}},
        {"Server 2003", {TRUE, TRUE, VER_PLATFORM_WIN32_NT, 5, 2}, false, {156}},
        {"Vista", {TRUE, TRUE, VER_PLATFORM_WIN32_NT, 6, 0}, false, {156}},
        {"7", {TRUE, TRUE, VER_PLATFORM_WIN32_NT, 6, 1}, false, {156}},
        {"Windows 9x numbered 5.1", {TRUE, TRUE, VER_PLATFORM_WIN32_WINDOWS, 5, 1}, false, {156}},
        {"both queries fail", {FALSE, FALSE, VER_PLATFORM_WIN32_NT, 5, 1}, false, {156, 148}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case expects its own answer and only its own sizes, which relies on
        // PretendWindowsVersion clearing the cached result and g_versionSizes.
        themekit::PretendWindowsVersion(c.answer);
        EXPECT_EQ(c.themed, IsThemeOs());
        EXPECT_EQ(c.sizes, g_versionSizes);
        // Computed once: a changed answer is not seen again.
        themekit::g_versionAnswer.minor ^= 1;
        EXPECT_EQ(c.themed, IsThemeOs());
        EXPECT_EQ(c.sizes, g_versionSizes);
    }
}

TEST(ThemeOsDefaultVersion, WinesDefaultVersionIsNotXp)
{
    // Dropping the cached answer makes IsThemeOs query the program's real version afresh.
    ForgetThemeOs();
    EXPECT_FALSE(IsThemeOs());
}

// --- The theme library and the class-wide handles ------------------------------

namespace {

// XP as far as the plug-in can tell, with the recording theme library.
class RecordedTheme : public testing::Test {
protected:
    void SetUp() override
    {
        // No test may begin or end with a theme library reference held; TearDown checks the end.
        ASSERT_EQ(0, ThemeApiReferences());
        themekit::InstallThemeRecorder(false);
        themekit::PretendWindowsVersion(5, 1);
    }
    void TearDown() override
    {
        EXPECT_EQ(0, ThemeApiReferences());
        themekit::RemoveThemeRecorder();
        themekit::RestoreWindowsVersion();
    }
};

}  // namespace

TEST_F(RecordedTheme, LoadResolvesTheSixteenNamesInOrderAndTheLastReleaseClearsTheTable)
{
    const std::vector<std::string> names = {
        "OpenThemeData",       "CloseThemeData", "GetThemeSysColor",      "GetThemeColor",
        "IsAppThemed",         "IsThemeActive",  "IsThemePartDefined",    "DrawThemeBackground",
        "GetCurrentThemeName", "GetThemeMetric", "GetThemeSysSize",       "SetThemeAppProperties",
        "GetThemeRect",        "DrawThemeText",  "DrawThemeParentBackground", "DrawThemeBorder",
    };
    EXPECT_TRUE(LoadThemeApi());
    EXPECT_EQ(names, g_theme.resolved);
    EXPECT_EQ(reinterpret_cast<void *>(themekit::RecorderOf("OpenThemeData")),
              reinterpret_cast<void *>(g_themeApi.OpenThemeData));
    EXPECT_EQ(reinterpret_cast<void *>(themekit::RecorderOf("DrawThemeParentBackground")),
              reinterpret_cast<void *>(g_themeApi.DrawThemeParentBackground));
    // DrawThemeBorder is asked for but its entry stays null, and the load still succeeds, so a
    // missing entry does not fail the load.
    EXPECT_EQ(nullptr, reinterpret_cast<void *>(g_themeApi.DrawThemeBorder));
    EXPECT_TRUE(LoadThemeApi());
    // Each successful load takes one more reference: two loads, two references.
    EXPECT_EQ(2, ThemeApiReferences());

    // The first release keeps the entries because a reference remains; the second clears the
    // table.
    ReleaseThemeApi();
    EXPECT_EQ(1, g_theme.releases);
    EXPECT_NE(nullptr, reinterpret_cast<void *>(g_themeApi.OpenThemeData)) << "still referenced";
    ReleaseThemeApi();
    EXPECT_EQ(2, g_theme.releases);
    EXPECT_EQ(nullptr, reinterpret_cast<void *>(g_themeApi.OpenThemeData));
    // Released more often than loaded: the library is not released again.
    ReleaseThemeApi();
    EXPECT_EQ(2, g_theme.releases);

    // With the entries gone the wrappers answer null or do nothing.
    EXPECT_EQ(NULL, ThemeOpenData(NULL, L"Toolbar"));
    ThemeCloseData(reinterpret_cast<HTHEME>(1));
    RECT r = {0, 0, 1, 1};
    ThemeDrawBackground(reinterpret_cast<HTHEME>(1), NULL, 1, 1, &r, NULL);
    ThemeDrawParentBackground(NULL, NULL, NULL);
    EXPECT_TRUE(g_theme.log.empty());
}

TEST_F(RecordedTheme, AFailedLoadTakesNoReferenceAndFillsNothing)
{
    g_theme.noLibrary = true;
    EXPECT_FALSE(LoadThemeApi());
    // A failed load takes no reference and resolves no name, so the release after it calls
    // nothing.
    EXPECT_EQ(0, ThemeApiReferences());
    EXPECT_TRUE(g_theme.resolved.empty());
    ReleaseThemeApi();
    EXPECT_EQ(0, g_theme.releases);
    EXPECT_EQ(NULL, ThemeOpenData(NULL, L"Toolbar"));
}

TEST_F(RecordedTheme, WrappersPassTheirArgumentsThrough)
{
    ASSERT_TRUE(LoadThemeApi());
    HTHEME h = ThemeOpenData(NULL, L"Spin");
    RECT r = {3, 4, 5, 6};
    ThemeDrawBackground(h, NULL, 2, 3, &r, NULL);
    ThemeDrawParentBackground(NULL, NULL, &r);
    ThemeDrawParentBackground(NULL, NULL, NULL);
    ThemeCloseData(h);
    ReleaseThemeApi();
    // The recorder names handles h1, h2 and so on in the order it hands them out.
    EXPECT_EQ((std::vector<std::string>{"OpenThemeData(null, Spin) = h1", "DrawThemeBackground(h1, part 2, state 3, (3, 4, 5, 6), clip null)",
                                        "DrawThemeParentBackground(null, (3, 4, 5, 6))", "DrawThemeParentBackground(null, null)",
                                        "CloseThemeData(h1)"}),
              g_theme.log);
}

// Each class keeps one handle open while any of its instances lives, and
// closes it once, with its last instance; every instance of the four classes
// holds one library reference.
TEST_F(RecordedTheme, ClassWideHandlesFollowTheFirstAndLastInstanceOfEachClass)
{
    StandInHost host;
    host.Start(REALPluginMain);
    auto make = [&](const char *name) { return host.Create(name, 0, 0); };

    HostControl *b1 = make("BevelButton");
    HostControl *s1 = make("Separator");
    HostControl *b2 = make("BevelButton");
    HostControl *l1 = make("LittleArrows");
    HostControl *c1 = make("ChasingArrows");
    HostControl *s2 = make("Separator");
    HostControl *p1 = make("Placard");
    // Only the first BevelButton, first Separator and first LittleArrows open a handle, h1, h2 and
    // h3; later instances share their class's handle, and ChasingArrows opens none.
    EXPECT_EQ((std::vector<std::string>{"OpenThemeData(null, Toolbar) = h1", "OpenThemeData(null, Toolbar) = h2",
                                        "OpenThemeData(null, Spin) = h3"}),
              g_theme.log);
    // Six references for six instances of the four classes; the Placard takes none.
    EXPECT_EQ(6, ThemeApiReferences());
    EXPECT_EQ(6, g_theme.loads);

    const struct {
        HostControl *control;
        std::vector<std::string> log;   // new theme calls this destruction makes
        int references;
    } steps[] = {
        {b1, {}, 5},
        {s1, {}, 4},
        {p1, {}, 4},
        {c1, {}, 3},
        {b2, {"CloseThemeData(h1)"}, 2},
        {l1, {"CloseThemeData(h3)"}, 1},
        {s2, {"CloseThemeData(h2)"}, 0},
    };
    size_t seen = g_theme.log.size();
    for (const auto &s : steps) {
        SCOPED_TRACE(s.control->cls->definition->name);
        host.Destroy(s.control);
        // Only the log lines added by this destruction are compared.
        EXPECT_EQ(s.log, std::vector<std::string>(g_theme.log.begin() + seen, g_theme.log.end()));
        seen = g_theme.log.size();
        EXPECT_EQ(s.references, ThemeApiReferences());
    }
    // Every load was matched by exactly one release.
    EXPECT_EQ(g_theme.loads, g_theme.releases);

    // A new first instance opens a new handle.
    HostControl *b3 = make("BevelButton");
    host.Destroy(b3);
    // Handle numbering continues, so the new class-wide handle is h4.
    EXPECT_EQ((std::vector<std::string>{"OpenThemeData(null, Toolbar) = h4", "CloseThemeData(h4)"}),
              std::vector<std::string>(g_theme.log.begin() + seen, g_theme.log.end()));
    EXPECT_TRUE(host.errors.empty()) << host.errors.front();
    EXPECT_TRUE(host.Imbalances().empty()) << host.Imbalances().front();
}

// An instance whose load failed still draws with the handle a later instance
// opened; destroying that later instance must leave the library, the entries
// and the handle to it, and the last instance closes the handle.
TEST_F(RecordedTheme, AnInstanceWhoseLoadFailedKeepsDrawingThemedAfterTheLoadingInstanceIsGone)
{
    const struct {
        const char *name;
        const char *drawn;   // how a themed draw of the class starts in the log
        bool handle;
    } cases[] = {
        {"BevelButton", "DrawThemeBackground(h1,", true},
        {"Separator", "DrawThemeBackground(h1,", true},
        {"LittleArrows", "DrawThemeBackground(h1,", true},
        {"ChasingArrows", "DrawThemeParentBackground(", false},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        // Each case expects h1 and counts from zero, which relies on reinstalling the recorder to
        // start its log and counters afresh.
        themekit::InstallThemeRecorder(false);
        StandInHost host;
        host.Start(REALPluginMain);
        g_theme.noLibrary = true;   // the first load fails, the second succeeds
        HostControl *first = host.Create(k.name, 10, 10);
        g_theme.noLibrary = false;
        HostControl *second = host.Create(k.name, 40, 10);
        host.Destroy(second);
        // The one reference taken by the second instance stays after it is destroyed, now held for
        // the first instance, and nothing was released.
        EXPECT_EQ(1, ThemeApiReferences());
        EXPECT_EQ(0, g_theme.releases);

        size_t seen = g_theme.log.size();
        ASSERT_TRUE(host.Redraw(first));
        bool themed = false;
        // The draw counts as themed if any new log line starts with the class's prefix.
        for (size_t i = seen; i < g_theme.log.size(); i++)
            themed = themed || g_theme.log[i].compare(0, strlen(k.drawn), k.drawn) == 0;
        EXPECT_TRUE(themed) << "the first instance's drawing reached no theme call";

        host.Destroy(first);
        // Only the classes that open a handle close one; ChasingArrows draws through the parent
        // background without a handle.
        if (k.handle) {
            EXPECT_EQ("CloseThemeData(h1)", g_theme.log.back());
        }
        EXPECT_EQ(0, ThemeApiReferences());
        // Exactly one load and one release in all: the failed load counts as neither.
        EXPECT_EQ(1, g_theme.loads);
        EXPECT_EQ(1, g_theme.releases);
        EXPECT_TRUE(host.errors.empty()) << host.errors.front();
        EXPECT_TRUE(host.Imbalances().empty()) << host.Imbalances().front();
    }
}

TEST_F(RecordedTheme, WithTheClassicStyleNothingIsClosedAndALaterInstanceTriesAgain)
{
    StandInHost host;
    host.Start(REALPluginMain);
    g_theme.openFails = true;
    HostControl *s1 = host.Create("Separator", 0, 0);
    g_theme.openFails = false;
    HostControl *s2 = host.Create("Separator", 0, 0);
    host.Destroy(s1);
    host.Destroy(s2);
    // The failed open leaves nothing to close, and the second instance opens h1 itself.
    EXPECT_EQ((std::vector<std::string>{"OpenThemeData(null, Toolbar) = null", "OpenThemeData(null, Toolbar) = h1",
                                        "CloseThemeData(h1)"}),
              g_theme.log);
    // Both instances released the library, the one whose open failed included.
    EXPECT_EQ(2, g_theme.releases);
}

TEST_F(RecordedTheme, OffXpNoLibraryIsLoadedAndNoHandleOpened)
{
    // Overrides the 5.1 pretended in SetUp with a version that is not XP.
    themekit::PretendWindowsVersion(5, 0);
    StandInHost host;
    host.Start(REALPluginMain);
    for (const char *name : {"BevelButton", "ChasingArrows", "LittleArrows", "Separator"})
        host.Destroy(host.Create(name, 0, 0));
    EXPECT_EQ(0, g_theme.loads);
    EXPECT_EQ(0, g_theme.releases);
    EXPECT_TRUE(g_theme.log.empty());
}

TEST(SystemThemeLoader, LoadsUxthemeFromTheSystemDirectory)
{
    HMODULE library = kSystemThemeLoader.load();
    ASSERT_NE(nullptr, library);
    wchar_t path[MAX_PATH], system[MAX_PATH];
    GetModuleFileNameW(library, path, MAX_PATH);
    GetSystemDirectoryW(system, MAX_PATH);
    // The loaded module's path must be the system directory followed by uxtheme.dll, compared
    // without regard to case.
    EXPECT_EQ(0, lstrcmpiW(path, (std::wstring(system) + L"\\uxtheme.dll").c_str()));
    kSystemThemeLoader.release(library);
}
