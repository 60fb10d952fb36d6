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
