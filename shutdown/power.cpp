/*
 * Turns each power action into one Windows call and runs it. RunPowerAction first has
 * PrepareAction start Orvane, move the dialog off screen, store the rude-box state and a "1" under
 * the Kavo value, and enable the shutdown privilege. Only then does it pick the call, make it
 * through g_sys and unload the dialog.
 */
#include "power.h"
#include "messages.h"
#include "settings.h"
#include "system_calls.h"


namespace {

// TRUE goes to SetSystemPowerState with all bits set.
const BOOL kTrue = -1;
const DWORD kAnyReason = 0xFFFFFFFF;

// A ruder call is its normal one plus force: EWX_FORCE for the session calls, a true force
// argument for the power-state calls.
const struct {
    PowerAction action;
    PowerCall normal;
    PowerCall ruder;
} kPowerCalls[] = {
    {PowerAction::Shutdown, {true, EWX_SHUTDOWN | EWX_POWEROFF, 0, 0}, {true, EWX_SHUTDOWN | EWX_FORCE | EWX_POWEROFF, 0, 0}},
    {PowerAction::RestartComputer, {true, EWX_REBOOT, 0, 0}, {true, EWX_REBOOT | EWX_FORCE, 0, 0}},
    {PowerAction::RestartWindows, {true, EWX_LOGOFF, 0, 0}, {true, EWX_LOGOFF | EWX_FORCE, 0, 0}},
    {PowerAction::Standby, {false, 0, kTrue, FALSE}, {false, 0, kTrue, kTrue}},
    {PowerAction::Hibernate, {false, 0, FALSE, FALSE}, {false, 0, FALSE, kTrue}},
};

}  // namespace

// Only kRudeChecked picks the ruder call; unchecked and greyed both give the normal one. An action
// not in the table gets the normal shutdown.
PowerCall PowerCallFor(PowerAction action, int rudeState)
{
    for (const auto &row : kPowerCalls)
        if (row.action == action)
            return rudeState == kRudeChecked ? row.ruder : row.normal;
    return kPowerCalls[0].normal;
}

void EnableShutdownPrivilege()
{
    // Results are not examined: without the privilege the action call fails on its own.
    HANDLE token = NULL;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
        return;
    TOKEN_PRIVILEGES request = {};
    request.PrivilegeCount = 1;
    LookupPrivilegeValueA("", "SeShutdownPrivilege", &request.Privileges[0].Luid);
    request.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    TOKEN_PRIVILEGES previous = {};
    DWORD returned = 0;
    static_assert(sizeof(TOKEN_PRIVILEGES) == 16, "one-entry privilege record");
    AdjustTokenPrivileges(token, FALSE, &request, sizeof previous, &previous, &returned);
    CloseHandle(token);
}

bool PrepareAction(ActionDialog &dialog)
{
    if (!StartOrvane()) {
        // The message is shown before the program ends with exit code 1, and nothing is written to
        // the settings.
        ShowMessage(KavoMessage::M3, dialog.Window());
        g_sys.endProgram(1);
        return false;
    }
    dialog.MoveOffScreen();
    // The state is stored as decimal text, e.g. "1" for a checked box.
    WriteSetting(kRudePath, Text().AppendNumber(dialog.RudeState()).c_str());
    WriteSetting(kKavoPath, L"1");
    EnableShutdownPrivilege();
    return true;
}

void RunPowerAction(PowerAction action, ActionDialog &dialog)
{
    if (!PrepareAction(dialog))
        return;
    PowerCall call = PowerCallFor(action, dialog.RudeState());
    if (call.exitWindows)
        g_sys.exitWindowsEx(call.flags, kAnyReason);
    else
        g_sys.setSystemPowerState(call.suspend, call.force);
    // The call's result is not examined: the dialog is unloaded either way.
    dialog.Unload();
}
