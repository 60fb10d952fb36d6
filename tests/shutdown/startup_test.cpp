// Start-up of the real program in real install folders: the relaunch
// decision, the "Faster but ruder" setting, the installation check and the
// single-instance rule.
#include "install.h"
#include "module1.h"

#include <gtest/gtest.h>

using testkit::Process;
using testkit::RegGet;
using testkit::RegSetDword;
using testkit::RegSetString;

namespace {

// Describes a registry value to plant before a start: Missing writes nothing, String uses text and
// Number uses number.
struct Stored {
    enum Kind { Missing, String, Number } kind;
    const wchar_t *text;
    DWORD number;
};

void Put(const wchar_t *name, const Stored &s)
{
    if (s.kind == Stored::String)
        RegSetString(kDataKey, name, s.text);
    else if (s.kind == Stored::Number)
        RegSetDword(kDataKey, name, s.number);
}

std::string Describe(const Stored &s)
{
    char buf[64];
    if (s.kind == Stored::Missing)
        return "missing";
    if (s.kind == Stored::Number)
        return (wsprintfA(buf, "number %lu", s.number), buf);
    return (wsprintfA(buf, "\"%ls\"", s.text), buf);
}

HWND RudeBox(HWND dialog)
{
    return testkit::FindThreeStateBox(dialog);
}

class Startup : public ::testing::Test {
protected:
    // Settings are cleared at both ends, so values planted here never reach other tests.
    void SetUp() override { ClearSettings(); }
    void TearDown() override { ClearSettings(); }
};

}  // namespace

TEST_F(Startup, RelDecidesBetweenRelaunchAndDialog)
{
    const struct {
        Stored rel;
        bool relaunch;
    } cases[] = {
        {{Stored::String, L"1", 0}, true},
        {{Stored::Number, nullptr, 1}, true},
        {{Stored::String, L"01", 0}, false},
        {{Stored::String, L" 1", 0}, false},
        {{Stored::String, L"true", 0}, false},
        {{Stored::String, L"0", 0}, false},
        {{Stored::Missing, nullptr, 0}, false},
        {{Stored::String, L"", 0}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("Rel " + Describe(c.rel));
        ClearSettings();
        Put(L"Rel", c.rel);
        Install install;
        Process p;
        ASSERT_TRUE(install.Start(p));
        if (c.relaunch) {
            // GetTickCount differences stay correct across wraparound. At least 600 ms must pass,
            // since the relaunch ends only after its tick.
            DWORD start = GetTickCount();
            long code = p.Wait(10000);
            DWORD took = GetTickCount() - start;
            EXPECT_EQ(0, code);
            EXPECT_GE(took, 600u);
            EXPECT_EQ(0, VisibleWindows(p.Pid()));
            EXPECT_EQ(L"0", RegGet(kDataKey, L"Rel").text);
            // The reset is written as REG_SZ text even when Rel had been stored as a number.
            EXPECT_EQ((DWORD)REG_SZ, RegGet(kDataKey, L"Rel").type);
            EXPECT_EQ(1u, install.OrvaneStarts(1).size());
            EXPECT_FALSE(RegGet(kDataKey, L"Rude").exists) << "the relaunch never loads the dialog";
        } else {
            HWND dialog = WaitForDialog(p);
            ASSERT_TRUE(dialog);
            EXPECT_TRUE(install.OrvaneStarts().empty());
            // A missing or empty Rel is replaced by "0"; any other string stays as it was.
            if (c.rel.kind == Stored::Missing || (c.rel.kind == Stored::String && !*c.rel.text)) {
                EXPECT_EQ((DWORD)REG_SZ, RegGet(kDataKey, L"Rel").type);
                EXPECT_EQ(L"0", RegGet(kDataKey, L"Rel").text);
            } else if (c.rel.kind == Stored::String) {
                EXPECT_EQ(c.rel.text, RegGet(kDataKey, L"Rel").text) << "an existing value is left alone";
            }
            PostMessageW(dialog, WM_CLOSE, 0, 0);
            EXPECT_EQ(0, p.Wait(10000));
            EXPECT_EQ(1u, install.OrvaneStarts(1).size()) << "closing starts Orvane";
        }
    }
}

TEST_F(Startup, RelaunchNeedsNeitherMarkerNorOrvane)
{
    RegSetString(kDataKey, L"Rel", L"1");
    // The install has neither the marker nor Orvane, yet the relaunch must still end with code 0
    // and record no calls.
    Install install(L"Kavo", /*marker=*/false, /*orvane=*/false);
    Process p;
    ASSERT_TRUE(install.Start(p));
    EXPECT_EQ(0, p.Wait(10000));
    EXPECT_EQ(L"0", RegGet(kDataKey, L"Rel").text);
    EXPECT_FALSE(RegGet(kDataKey, L"Rude").exists);
    for (const auto &line : install.Calls())
        ADD_FAILURE() << "unexpected call: " << line;
}

TEST_F(Startup, RudeSetsTheCheckBox)
{
    const struct {
        Stored rude;
        LRESULT box;
        const wchar_t *storedAfter;   // REG_SZ text after the load, or null when left as it was
    } cases[] = {
        {{Stored::String, L"0", 0}, BST_UNCHECKED, nullptr},
        {{Stored::String, L"1", 0}, BST_CHECKED, nullptr},
        {{Stored::String, L"2", 0}, BST_INDETERMINATE, nullptr},
        {{Stored::String, L"abc", 0}, BST_UNCHECKED, nullptr},
        {{Stored::String, L"7", 0}, BST_UNCHECKED, nullptr},
        {{Stored::Number, nullptr, 0}, BST_UNCHECKED, L"0"},
        {{Stored::Number, nullptr, 2}, BST_INDETERMINATE, nullptr},
        {{Stored::String, L"", 0}, BST_UNCHECKED, L"0"},
        {{Stored::Missing, nullptr, 0}, BST_UNCHECKED, L"0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("Rude " + Describe(c.rude));
        ClearSettings();
        Put(L"Rude", c.rude);
        Install install;
        Process p;
        ASSERT_TRUE(install.Start(p));
        HWND dialog = WaitForDialog(p);
        ASSERT_TRUE(dialog);
        HWND box = RudeBox(dialog);
        ASSERT_TRUE(box);
        EXPECT_EQ(c.box, SendMessageW(box, BM_GETCHECK, 0, 0));
        auto after = RegGet(kDataKey, L"Rude");
        if (c.storedAfter) {
            EXPECT_EQ((DWORD)REG_SZ, after.type);
            EXPECT_EQ(c.storedAfter, after.text);
        } else if (c.rude.kind == Stored::String) {
            EXPECT_EQ(c.rude.text, after.text);
        } else {
            // Values left as numbers are compared by number, because they have no text.
            EXPECT_EQ(c.rude.number, after.number);
        }
        PostMessageW(dialog, WM_CLOSE, 0, 0);
        EXPECT_EQ(0, p.Wait(10000));
    }
}

TEST_F(Startup, MissingMarkerBeepsShowsM2AndEnds)
{
    Install install(L"Kavo", /*marker=*/false);
    Process p;
    ASSERT_TRUE(install.Start(p));
    // #32770 is the window class of a message box, matched here by its title within this process.
    HWND box = testkit::WaitForWindow(p.Pid(), L"#32770", L"Kavo - Error", 10000);
    ASSERT_TRUE(box);
    EXPECT_EQ(L"Sorry, but Kavo is not properly installed on your computer. You can download it at: "
              L"http://www.orvane.com/kavo/download.html",
              testkit::MessageBoxText(box));
    EXPECT_TRUE(testkit::MessageBoxHasIcon(box));
    // A timeout of 0 makes a single look for the dialog window; its absence or invisibility both
    // pass.
    HWND dialog = testkit::WaitForWindow(p.Pid(), L"KavoForm1", nullptr, 0);
    EXPECT_FALSE(dialog && IsWindowVisible(dialog)) << "the dialog is never shown";
    testkit::PressOk(box);
    // The exit code 1 matches the EndProgram 1 recorded below.
    EXPECT_EQ(1, p.Wait(10000));
    auto calls = install.Calls();
    ASSERT_EQ(3u, calls.size());
    // The order must be a beep, then a message box with style 16, which is MB_ICONERROR, and then
    // the end.
    EXPECT_EQ("MessageBeep 0", calls[0]);
    EXPECT_EQ(0u, calls[1].find("MessageBox 16 [Kavo - Error] [Sorry, but Kavo is not properly installed"));
    EXPECT_EQ("EndProgram 1", calls[2]);
    EXPECT_FALSE(RegGet(kDataKey, L"Rude").exists) << "Rude is neither read nor created";
    EXPECT_TRUE(install.OrvaneStarts().empty());
}

TEST_F(Startup, SecondStartEndsSilently)
{
    // What holds the instance name when the second program starts: a running
    // first instance; an owner (another account, higher rights) whose object
    // this user may not open; or an object of another kind.
    enum Holder { FirstInstance, ClosedToUs, OtherKind };
    const struct {
        Holder holder;
        const char *name;
    } cases[] = {
        {FirstInstance, "first instance"},
        {ClosedToUs, "a name this user may not open"},
        {OtherKind, "an event of the same name"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ClearSettings();
        Install install;
        Process first;
        HWND dialog = NULL;
        HANDLE held = NULL;
        if (c.holder == FirstInstance) {
            ASSERT_TRUE(install.Start(first));
            dialog = WaitForDialog(first);
            ASSERT_TRUE(dialog);
        } else {
            // An empty access list grants nobody anything.
            ACL acl;
            SECURITY_DESCRIPTOR sd;
            ASSERT_TRUE(InitializeAcl(&acl, sizeof acl, ACL_REVISION));
            ASSERT_TRUE(InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION));
            // A present but empty DACL denies every access, unlike a null DACL, which would allow
            // all.
            ASSERT_TRUE(SetSecurityDescriptorDacl(&sd, TRUE, &acl, FALSE));
            SECURITY_ATTRIBUTES sa = {sizeof sa, &sd, FALSE};
            // An event of the same name takes the name in the shared object namespace, so
            // CreateMutexW with that name fails.
            held = c.holder == ClosedToUs ? CreateMutexW(&sa, FALSE, kInstanceMutex)
                                          : CreateEventW(NULL, FALSE, FALSE, kInstanceMutex);
            ASSERT_TRUE(held);
            // Confirms that the setup really blocks the program's own mutex request before the
            // second start.
            HANDLE again = CreateMutexW(NULL, FALSE, kInstanceMutex);
            EXPECT_FALSE(again) << "the program's own request must fail";
            if (again)
                CloseHandle(again);
        }
        // Rel "1" would trigger a relaunch, so finding it still "1" afterwards shows the second
        // start stopped before reading settings.
        RegSetString(kDataKey, L"Rel", L"1");   // the second start must not even read it

        Process second;
        ASSERT_TRUE(install.Start(second));
        EXPECT_EQ(0, second.Wait(10000));
        EXPECT_EQ(0, VisibleWindows(second.Pid()));
        EXPECT_EQ(L"1", RegGet(kDataKey, L"Rel").text);
        EXPECT_TRUE(install.OrvaneStarts().empty());
        EXPECT_TRUE(install.Calls().empty());
        // Cleanup depends on the holder: a handle held by the test is closed, while a first
        // instance is checked and then closed through its dialog.
        if (held) {
            CloseHandle(held);
        } else {
            EXPECT_TRUE(IsWindowVisible(dialog)) << "the first instance is untouched";
            PostMessageW(dialog, WM_CLOSE, 0, 0);
            EXPECT_EQ(0, first.Wait(10000));
        }
    }
}

TEST_F(Startup, PlantedRichTextLibraryIsNeverLoaded)
{
    Install install;
    // The file is copied into the install folder, which is also the program's current folder. The
    // check at the end treats a planted.log in that folder as the sign that the planted file was
    // loaded.
    ASSERT_TRUE(testkit::CopyFileTo(testkit::TestFile(L"tests/shutdown/RICHTX32.OCX"), install.Path() + L"\\RICHTX32.OCX"));
    Process p;
    ASSERT_TRUE(install.Start(p));   // the current folder is the install folder too
    HWND dialog = WaitForDialog(p);
    ASSERT_TRUE(dialog);
    PostMessageW(dialog, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, p.Wait(10000));
    EXPECT_FALSE(testkit::FileExists(install.Path() + L"\\planted.log"));
}
