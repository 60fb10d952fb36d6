// The five power actions and the fixed preparation that runs before each.
#pragma once
#include <windows.h>

enum class PowerAction { Shutdown, RestartComputer, RestartWindows, Standby, Hibernate };

// State of the "Faster but ruder" box.
enum RudeState { kRudeUnchecked = 0, kRudeChecked = 1, kRudeGreyed = 2 };

// What the main dialog offers to a running action.
struct ActionDialog {
    virtual HWND Window() = 0;           // owns the action's messages
    virtual int RudeState() = 0;         // 0, 1 or 2
    virtual void MoveOffScreen() = 0;    // to (-70000, -50000) twips
    virtual void Unload() = 0;           // closing starts Orvane once more
protected:
    ~ActionDialog() = default;
};

// The Windows call an action makes: ExitWindowsEx(flags, 0xFFFFFFFF) or
// SetSystemPowerState(suspend, force).
struct PowerCall {
    bool exitWindows;
    UINT flags;
    BOOL suspend;
    BOOL force;
};
PowerCall PowerCallFor(PowerAction action, int rudeState);

void RunPowerAction(PowerAction action, ActionDialog &dialog);
// False when Orvane could not be started: M3 was shown and the program ended.
bool PrepareAction(ActionDialog &dialog);
void EnableShutdownPrivilege();
