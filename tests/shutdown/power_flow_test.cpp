// Power actions chosen in the real program: the exact Windows call, what the
// settings and Orvane's log held at that moment, and how the program ends.
#include "install.h"

#include <gtest/gtest.h>

using testkit::Process;
using testkit::RegGet;
using testkit::RegSetString;

namespace {

class PowerFlow : public ::testing::Test {
protected:
    void SetUp() override { ClearSettings(); }
    void TearDown() override { ClearSettings(); }
};

// Starts the program with the box in `rude` state, presses `key` in the
// dialog and waits for the program to end.
void RunAction(Install &install, char key, const wchar_t *rude, long *exitCode)
{
    if (rude)
        RegSetString(kDataKey, L"Rude", rude);
    Process p;
    ASSERT_TRUE(install.Start(p));
    HWND dialog = WaitForDialog(p);
    ASSERT_TRUE(dialog);
    PostMessageW(dialog, WM_KEYDOWN, key, 0);
    *exitCode = p.Wait(10000);
}

}  // namespace

TEST_F(PowerFlow, EachActionMakesItsCallAfterThePreparation)
{
    const struct {
        char key;
        const wchar_t *rude;
        const char *call;
    } cases[] = {
        {'S', L"0", "ExitWindowsEx 9 0xFFFFFFFF"},
        {'S', L"1", "ExitWindowsEx 13 0xFFFFFFFF"},
        {'S', L"2", "ExitWindowsEx 9 0xFFFFFFFF"},
        {'C', L"0", "ExitWindowsEx 2 0xFFFFFFFF"},
        {'C', L"1", "ExitWindowsEx 6 0xFFFFFFFF"},
        {'C', L"2", "ExitWindowsEx 2 0xFFFFFFFF"},
        {'W', L"0", "ExitWindowsEx 0 0xFFFFFFFF"},
        {'W', L"1", "ExitWindowsEx 4 0xFFFFFFFF"},
        {'W', L"2", "ExitWindowsEx 0 0xFFFFFFFF"},
        {'D', L"0", "SetSystemPowerState -1 0"},
        {'D', L"1", "SetSystemPowerState -1 -1"},
        {'D', L"2", "SetSystemPowerState -1 0"},
        {'H', L"0", "SetSystemPowerState 0 0"},
        {'H', L"1", "SetSystemPowerState 0 -1"},
        {'H', L"2", "SetSystemPowerState 0 0"},
    };
    for (const auto &c : cases) {
        char name[32];
        wsprintfA(name, "key %c, Rude %ls", c.key, c.rude);
        SCOPED_TRACE(name);
        ClearSettings();
        Install install;
        long code = 0;
        RunAction(install, c.key, c.rude, &code);
        EXPECT_EQ(0, code);
        auto calls = install.Calls();
        ASSERT_EQ(1u, calls.size());
        // The call happens with the box state and "1" stored, Orvane started
        // once and the dialog moved off the screen to (-70000, -50000) twips.
        char want[160];
        wsprintfA(want, "%s Rude=%ls Kavo=1 orvane=1 dialog=-4667,-3333", c.call, c.rude);
        EXPECT_EQ(want, calls[0]);
        auto starts = install.OrvaneStarts(2);
        EXPECT_EQ(2u, starts.size()) << "Orvane starts again as the dialog closes";
        for (const auto &line : starts)
            EXPECT_EQ("started show=0 args=[]", line) << "hidden, without arguments";
    }
}

TEST_F(PowerFlow, MissingOrvaneShowsM3AndPerformsNothing)
{
    Install install(L"Kavo", /*marker=*/true, /*orvane=*/false);
    RegSetString(kDataKey, L"Rude", L" 1");   // checks the box; an action would store "1"
    Process p;
    ASSERT_TRUE(install.Start(p));
    HWND dialog = WaitForDialog(p);
    ASSERT_TRUE(dialog);
    PostMessageW(dialog, WM_KEYDOWN, 'S', 0);
    HWND box = testkit::WaitForWindow(p.Pid(), L"#32770", L"Kavo - Error", 10000);
    ASSERT_TRUE(box);
    EXPECT_EQ(L"Sorry, but the Orvane couldn't be launched. Your copy is damaged, download a new one at: "
              L"http://www.orvane.com/kavo/download.html",
              testkit::MessageBoxText(box));
    testkit::PressOk(box);
    EXPECT_EQ(1, p.Wait(10000));
    auto calls = install.Calls();
    ASSERT_EQ(3u, calls.size());
    EXPECT_EQ("MessageBeep 0", calls[0]);
    EXPECT_EQ(0u, calls[1].find("MessageBox 16 [Kavo - Error] [Sorry, but the Orvane couldn't be launched. Your copy is"));
    EXPECT_EQ("EndProgram 1", calls[2]) << "no power call, and no closing start of Orvane";
    EXPECT_EQ(L" 1", RegGet(kDataKey, L"Rude").text);
    EXPECT_FALSE(RegGet(kDataKey, L"Kavo").exists);
}

TEST_F(PowerFlow, ClosingWithoutOrvaneShowsM4AndStillEnds)
{
    Install install(L"Kavo", /*marker=*/true, /*orvane=*/false);
    Process p;
    ASSERT_TRUE(install.Start(p));
    HWND dialog = WaitForDialog(p);
    ASSERT_TRUE(dialog);
    PostMessageW(dialog, WM_CLOSE, 0, 0);
    HWND box = testkit::WaitForWindow(p.Pid(), L"#32770", L"Kavo - Error", 10000);
    ASSERT_TRUE(box);
    EXPECT_EQ(L"Sorry, but the Orvane couldn't be launched. Your copy of Kavo is damaged, download a new one at: "
              L"http://www.orvane.com/kavo/download.html",
              testkit::MessageBoxText(box));
    testkit::PressOk(box);
    EXPECT_EQ(0, p.Wait(10000));
    auto calls = install.Calls();
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ("MessageBeep 0", calls[0]);
}

TEST_F(PowerFlow, FolderWithSpacesStartsOnlyOrvane)
{
    // Decoys where an unquoted command line would look first: every prefix
    // of the folder path that ends before a space, plus ".exe".
    Install install(L"Kavo Test Folder");
    std::wstring folder = install.Path();
    size_t last = folder.rfind(L'\\');
    std::wstring parent = folder.substr(0, last);
    std::vector<std::wstring> decoys;
    for (size_t sp = folder.find(L' ', last); sp != std::wstring::npos; sp = folder.find(L' ', sp + 1)) {
        decoys.push_back(folder.substr(0, sp) + L".exe");
        ASSERT_TRUE(testkit::CopyFileTo(testkit::ShipFile(L"tools/orvane/Orvane.exe"), decoys.back()));
    }
    ASSERT_GE(decoys.size(), 2u);
    DeleteFileW((parent + L"\\orvane.log").c_str());

    long code = 0;
    RunAction(install, 'S', L"0", &code);
    EXPECT_EQ(0, code);
    EXPECT_EQ(2u, install.OrvaneStarts(2).size());
    EXPECT_FALSE(testkit::FileExists(parent + L"\\orvane.log")) << "a decoy was started";
    for (const auto &d : decoys)
        DeleteFileW(d.c_str());
    DeleteFileW((parent + L"\\orvane.log").c_str());
}

TEST_F(PowerFlow, FolderOutsideTheAnsiCodePageWorks)
{
    // Cyrillic and CJK letters: no single-byte code page holds both.
    Install install(L"Kavo \u0416\u4E2D\u6587");
    long code = 0;
    RunAction(install, 'H', L"1", &code);
    EXPECT_EQ(0, code);
    auto calls = install.Calls();
    ASSERT_EQ(1u, calls.size()) << "no installation message";
    EXPECT_EQ(0u, calls[0].find("SetSystemPowerState 0 -1 Rude=1 Kavo=1 orvane=1"));
    EXPECT_EQ(2u, install.OrvaneStarts(2).size());
}
