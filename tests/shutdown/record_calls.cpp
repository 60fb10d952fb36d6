// System-call table for the in-process tests: records instead of acting.
#include "record_calls.h"

// Each Rec function appends one line here, in call order, naming the call and its arguments as
// decimal numbers; this gives the tests a text record to compare against.
std::vector<std::wstring> g_recorded;

static BOOL WINAPI RecExit(UINT flags, DWORD reason)
{
    g_recorded.push_back(L"ExitWindowsEx " + std::to_wstring(flags) + L" " + std::to_wstring(reason));
    // Returns FALSE, so the code under test sees the shutdown request fail and the machine is
    // never touched.
    return FALSE;
}
static BOOL WINAPI RecPower(BOOL suspend, BOOL force)
{
    g_recorded.push_back(L"SetSystemPowerState " + std::to_wstring(suspend) + L" " + std::to_wstring(force));
    return FALSE;
}
static BOOL WINAPI RecBeep(UINT type)
{
    g_recorded.push_back(L"MessageBeep " + std::to_wstring(type));
    return TRUE;
}
static int WINAPI RecBox(HWND, LPCWSTR text, LPCWSTR caption, UINT style)
{
    g_recorded.push_back(L"MessageBox " + std::to_wstring(style) + L" [" + caption + L"] [" + text + L"]");
    // Answers IDOK, as if the user had pressed OK, so the code goes on without waiting for anyone.
    return IDOK;
}
static void RecEnd(UINT code)
{
    g_recorded.push_back(L"EndProgram " + std::to_wstring(code));
}

// Aggregate initialisation, so the functions must stay in the same order as the fields of
// SystemCalls.
SystemCalls g_sys = {RecExit, RecPower, RecBeep, RecBox, RecEnd};
