/*
 * Fills the system-call table with the real Windows calls.
 */
#include "system_calls.h"

static void EndProgram(UINT exitCode)
{
    ExitProcess(exitCode);
}

SystemCalls g_sys = {ExitWindowsEx, SetSystemPowerState, MessageBeep, MessageBoxW, EndProgram};
