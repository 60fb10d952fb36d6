// The few operating-system calls a test must never really make, behind one
// table. IntKavo.exe fills it with the real calls (system_real.cpp); the
// recording build and the in-process tests fill it with recorders.
#pragma once
#include <windows.h>

struct SystemCalls {
    BOOL (WINAPI *exitWindowsEx)(UINT flags, DWORD reason);
    BOOL (WINAPI *setSystemPowerState)(BOOL suspend, BOOL force);
    BOOL (WINAPI *messageBeep)(UINT type);
    int (WINAPI *messageBox)(HWND owner, LPCWSTR text, LPCWSTR caption, UINT style);
    // Ends the program at once: no window is unloaded, nothing more runs.
    void (*endProgram)(UINT exitCode);
};

extern SystemCalls g_sys;
