// What a screen reader in another process finds in the running program (the
// recording build in a real install folder), and what its presses do there.
#include "accessible_reader.h"
#include "install.h"

#include <gtest/gtest.h>

namespace {

class ScreenReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitialize(NULL);
        ClearSettings();
        ASSERT_TRUE(install.Start(p));
        dialog = WaitForDialog(p);
        ASSERT_TRUE(dialog);
        acc = ClientObject(dialog);
        ASSERT_TRUE(acc);
    }
    void TearDown() override
    {
        if (acc)
            acc->Release();
        p.Kill();
        ClearSettings();
        CoUninitialize();
    }
    Install install;
    testkit::Process p;
    HWND dialog = NULL;
    IAccessible *acc = NULL;
};

}  // namespace

TEST_F(ScreenReader, ReadsTheSameTreeFromAnotherProcess)
{
    ExpectMainDialogTree(acc, dialog);
}

TEST_F(ScreenReader, PressingShutdownGoesTheWayOfAClick)
{
    EXPECT_EQ(S_OK, acc->accDoDefaultAction(Child(2)));
    EXPECT_EQ(0, p.Wait(10000));
    auto calls = install.Calls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(0u, calls[0].find("ExitWindowsEx 9 0xFFFFFFFF Rude=0 Kavo=1 orvane=1")) << calls[0];
    EXPECT_EQ(2u, install.OrvaneStarts(2).size()) << "before the action and on closing";
}

TEST_F(ScreenReader, JumpingOpensAHelpItCanReadAndLetsGoWhenItCloses)
{
    EXPECT_EQ(S_OK, acc->accDoDefaultAction(Child(9)));
    HWND help = testkit::WaitForWindow(p.Pid(), L"KavoWarn", L"Help", 5000);
    ASSERT_TRUE(help);
    IAccessible *text = ClientObject(help);
    ASSERT_TRUE(text);
    EXPECT_EQ(HelpNames(),
              NamesOf(text));
    EXPECT_TRUE(StateOf(acc, 2) & STATE_SYSTEM_UNAVAILABLE);
    PostMessageW(help, WM_COMMAND, IDOK, 0);
    for (int i = 0; i < 100 && IsWindow(help); i++)
        Sleep(20);
    long count;
    EXPECT_EQ(RPC_E_DISCONNECTED, text->get_accChildCount(&count)) << "Help is gone";
    text->Release();
    EXPECT_EQ(S_OK, acc->get_accChildCount(&count)) << "the main dialog is still there";
    EXPECT_TRUE(install.Calls().empty());
}

// A screen reader that holds the dialog's object and asks about it all the
// time, before, during and after an action (it reads a tile's state on every
// state change the dialog announces, and keeps reading between them): the
// program does exactly what it does without one and ends as always.
//
// Each case runs KAVO_SCREEN_READER_RUNS times (2 when unset); the long run
// goes straight to this program, past ctest's two minutes per case:
//   KAVO_SCREEN_READER_RUNS=20 tools/test-env build cmake/wine-run.sh \
//       build/tests/tests/shutdown/shutdown_flows.exe --gtest_filter='ScreenReaderListening.*'
namespace {

int Runs()
{
    wchar_t text[16] = L"";
    GetEnvironmentVariableW(L"KAVO_SCREEN_READER_RUNS", text, 16);
    int n = _wtoi(text);
    return n > 0 ? n : 2;
}

enum class Way { Press, Click, CancelClick, Escape };

struct Case {
    long child;          // the action's child in the dialog's object (the tiles are 2 to 6); 0 for a close
    const char *call;    // what the recording build logs, or null: nothing
    bool shipped;        // the shipped exe, whose calls are real
};

// The shipped exe makes its calls for real: Wine answers and ignores
// SetSystemPowerState, and its ExitWindowsEx ends the Wine session of the
// test run (every program with a window gets the session's end and is
// ended); the test program has no window and lives on.
const Case kCases[] = {
    {2, "ExitWindowsEx 9 0xFFFFFFFF Rude=0 Kavo=1 orvane=1", false},
    {3, "ExitWindowsEx 0 0xFFFFFFFF Rude=0 Kavo=1 orvane=1", false},
    {4, "ExitWindowsEx 2 0xFFFFFFFF Rude=0 Kavo=1 orvane=1", false},
    {5, "SetSystemPowerState -1 0 Rude=0 Kavo=1 orvane=1", false},
    {6, "SetSystemPowerState 0 0 Rude=0 Kavo=1 orvane=1", false},
    {2, nullptr, true},
    {3, nullptr, true},
    {4, nullptr, true},
    {5, nullptr, true},
    {6, nullptr, true},
};

const POINT kOnCancel = {176, 304};

// One start of the program with a listener, ended the given way.
void RunWithListener(Way way, const Case &r, int run)
{
    // After a failure the rest would only repeat it, or fail to start while
    // a crashed program held by the debugger keeps the single-instance lock.
    if (::testing::Test::HasFailure())
        return;
    SCOPED_TRACE(testing::Message() << (r.shipped ? "shipped exe" : "recording build") << ", child " << r.child
                                    << ", run " << run + 1);
    ClearSettings();
    Install install = r.shipped ? Install::Shipped() : Install();
    testkit::Process p;
    ASSERT_TRUE(install.Start(p));
    HWND dialog = WaitForDialog(p);
    ASSERT_TRUE(dialog);
    Listener listener(dialog, p.Pid());
    ASSERT_TRUE(listener.Listening());
    if (way == Way::Click || way == Way::CancelClick || way == Way::Escape) {
        ASSERT_TRUE(BringToFront(dialog)) << "the dialog came to the front";
    }
    POINT at = way == Way::CancelClick ? kOnCancel : Centre(kChildren[r.child > 0 ? r.child - 1 : 0].place);
    ClientToScreen(dialog, &at);
    // Pressed through an object of this thread (the listener keeps its own),
    // let go only once the program has ended: a call to a program that
    // crashed and is held by the debugger would never return.
    IAccessible *acc = NULL;
    switch (way) {
    case Way::Press:
        acc = ClientObject(dialog);
        ASSERT_TRUE(acc);
        EXPECT_EQ(S_OK, acc->accDoDefaultAction(Child(r.child)));
        break;
    case Way::Click:
    case Way::CancelClick:
        testkit::ClickAt(at);
        break;
    case Way::Escape:
        testkit::PressKey(VK_ESCAPE);
        break;
    }
    long code = p.Wait(20000);
    EXPECT_EQ(0, code) << "ended as always; -1: still running (hung, or crashed and held by the debugger)";
    if (code == -1)
        p.Kill();
    if (acc)
        acc->Release();
    EXPECT_TRUE(listener.Stop()) << "the listener's last call returned";
    EXPECT_GT(listener.Calls(), 0) << "the listener was calling";
    if (way == Way::Press || way == Way::Click)
        EXPECT_GT(listener.Events(), 0) << "the tile's state changes were announced";
    bool action = way == Way::Press || way == Way::Click;
    if (!r.shipped) {
        auto calls = install.Calls();
        ASSERT_EQ(action ? 1u : 0u, calls.size());
        if (action)
            EXPECT_EQ(0u, calls[0].find(r.call)) << calls[0];
    }
    EXPECT_EQ(action ? 2u : 1u, install.OrvaneStarts(action ? 2 : 1).size())
        << (action ? "before the action and on closing" : "on closing");
    ClearSettings();
}

class ScreenReaderListening : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitialize(NULL);
        testkit::MouseMoveTo({1000, 740});
    }
    void TearDown() override
    {
        testkit::MouseMoveTo({1000, 740});
        CoUninitialize();
    }
};

}  // namespace

TEST_F(ScreenReaderListening, PressingEachActionEndsTheProgramAsWithoutIt)
{
    for (int run = 0, runs = Runs(); run < runs; run++)
        for (const Case &r : kCases)
            RunWithListener(Way::Press, r, run);
}

TEST_F(ScreenReaderListening, ClickingEachTileEndsTheProgramAsWithoutIt)
{
    for (int run = 0, runs = Runs(); run < runs; run++)
        for (const Case &r : kCases)
            RunWithListener(Way::Click, r, run);
}

TEST_F(ScreenReaderListening, CancelAndEscapeEndTheProgramAsWithoutIt)
{
    for (int run = 0, runs = Runs(); run < runs; run++)
        for (bool shipped : {false, true})
            for (Way way : {Way::CancelClick, Way::Escape}) {
                SCOPED_TRACE(way == Way::Escape ? "Escape" : "click on Cancel");
                RunWithListener(way, {0, nullptr, shipped}, run);
            }
}
