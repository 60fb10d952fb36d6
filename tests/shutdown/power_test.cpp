// The power-call table and the shutdown privilege, in process.
#include "messages.h"
#include "power.h"
#include "record_calls.h"

#include <gtest/gtest.h>

TEST(PowerCallFor, TableOfActionsAndVariants)
{
    // Each row gives the expected choice between ExitWindowsEx and SetSystemPowerState, with that
    // call's arguments; Rude 1 adds 4 to the flags (9 to 13, 2 to 6, 0 to 4) and sets force to -1,
    // while Rude 2 gives the same as 0.
    const struct {
        PowerAction action;
        int rude;
        bool exitWindows;
        UINT flags;
        BOOL suspend, force;
    } cases[] = {
        {PowerAction::Shutdown, 0, true, 9, 0, 0},        {PowerAction::Shutdown, 1, true, 13, 0, 0},
        {PowerAction::Shutdown, 2, true, 9, 0, 0},        {PowerAction::RestartComputer, 0, true, 2, 0, 0},
        {PowerAction::RestartComputer, 1, true, 6, 0, 0}, {PowerAction::RestartWindows, 0, true, 0, 0, 0},
        {PowerAction::RestartWindows, 1, true, 4, 0, 0},  {PowerAction::Standby, 0, false, 0, -1, 0},
        {PowerAction::Standby, 1, false, 0, -1, -1},      {PowerAction::Standby, 2, false, 0, -1, 0},
        {PowerAction::Hibernate, 0, false, 0, 0, 0},      {PowerAction::Hibernate, 1, false, 0, 0, -1},
    };
    for (const auto &c : cases) {
        // The enum class value is cast to int so that it can be streamed into the trace.
        SCOPED_TRACE(testing::Message() << "action " << (int)c.action << " rude " << c.rude);
        PowerCall call = PowerCallFor(c.action, c.rude);
        EXPECT_EQ(c.exitWindows, call.exitWindows);
        EXPECT_EQ(c.flags, call.flags);
        EXPECT_EQ(c.suspend, call.suspend);
        EXPECT_EQ(c.force, call.force);
    }
}

// Returns false when the token cannot be opened, when the privilege lookup fails, or when
// SeShutdownPrivilege is absent from the token's list.
static bool ShutdownPrivilegeEnabled()
{
    HANDLE token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    // If the privilege list does not fit in 4096 bytes, GetTokenInformation fails and the result
    // is false.
    BYTE buf[4096];
    DWORD len = 0;
    bool enabled = false;
    LUID luid;
    if (GetTokenInformation(token, TokenPrivileges, buf, sizeof buf, &len) &&
        LookupPrivilegeValueW(NULL, L"SeShutdownPrivilege", &luid)) {
        auto *tp = reinterpret_cast<TOKEN_PRIVILEGES *>(buf);
        // LUID has no equality operator, so both halves are compared.
        for (DWORD i = 0; i < tp->PrivilegeCount; i++)
            if (tp->Privileges[i].Luid.LowPart == luid.LowPart && tp->Privileges[i].Luid.HighPart == luid.HighPart)
                enabled = (tp->Privileges[i].Attributes & SE_PRIVILEGE_ENABLED) != 0;
    }
    CloseHandle(token);
    return enabled;
}

TEST(EnableShutdownPrivilege, EnablesTheShutdownPrivilegeOfThisProcess)
{
    EnableShutdownPrivilege();
    // The token is read afresh after the call, so this checks the process's real state and not a
    // returned flag.
    EXPECT_TRUE(ShutdownPrivilegeEnabled());
}

TEST(Messages, TextsCaptionsStopIconAndBeep)
{
    // Each case lists whether a beep comes first and the exact recorded box line, where 16 is the
    // stop icon.
    const struct {
        KavoMessage m;
        bool beep;
        const wchar_t *box;
    } cases[] = {
        {KavoMessage::M1, false,
         L"MessageBox 16 [Kavo - Critical Error] [Sorry, but Kavo failed to find a vital library. Kavo is damaged, "
         L"reinstall a fresh copy.]"},
        {KavoMessage::M2, true,
         L"MessageBox 16 [Kavo - Error] [Sorry, but Kavo is not properly installed on your computer. You can "
         L"download it at: http://www.orvane.com/kavo/download.html]"},
        {KavoMessage::M3, true,
         L"MessageBox 16 [Kavo - Error] [Sorry, but the Orvane couldn't be launched. Your copy is damaged, "
         L"download a new one at: http://www.orvane.com/kavo/download.html]"},
        {KavoMessage::M4, true,
         L"MessageBox 16 [Kavo - Error] [Sorry, but the Orvane couldn't be launched. Your copy of Kavo is "
         L"damaged, download a new one at: http://www.orvane.com/kavo/download.html]"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "M" << (int)c.m + 1);
        // Cleared per case so that only this message's calls are compared.
        g_recorded.clear();
        ShowMessage(c.m);
        std::vector<std::wstring> want;
        if (c.beep)
            want.push_back(L"MessageBeep 0");
        want.push_back(c.box);
        // Comparing the whole vector also checks the order, beep before box, and that M1 gives no
        // beep.
        EXPECT_EQ(want, g_recorded);
    }
}
