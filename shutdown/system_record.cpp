// The recording build (IntKavoRec.exe) used by the black-box tests: instead of
// ending the session or suspending, it appends each call to calls.log in the
// program folder, together with what the settings and Orvane's own log held
// at that moment. Beeps are logged; message boxes are logged and then shown
// for real, so that tests can read them back from the screen.
#include "system_calls.h"
#include "settings.h"

#include <string>

static void Log(const std::wstring &line)
{
    std::wstring path = ProgramFile(L"calls.log").c_str();
    HANDLE f = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, NULL, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (f == INVALID_HANDLE_VALUE)
        return;
    std::wstring l = line + L"\r\n";
    int n = WideCharToMultiByte(CP_UTF8, 0, l.c_str(), (int)l.size(), NULL, 0, NULL, NULL);
    std::string u(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, l.c_str(), (int)l.size(), &u[0], n, NULL, NULL);
    DWORD written;
    WriteFile(f, u.data(), (DWORD)u.size(), &written, NULL);
    CloseHandle(f);
}

static std::wstring RawValue(const wchar_t *name)
{
    HKEY h;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Orvane\\Data", 0, KEY_QUERY_VALUE, &h) != ERROR_SUCCESS)
        return L"<none>";
    wchar_t buf[256] = {};
    DWORD type = 0, size = sizeof buf - sizeof(wchar_t);
    LONG r = RegQueryValueExW(h, name, NULL, &type, reinterpret_cast<BYTE *>(buf), &size);
    RegCloseKey(h);
    if (r != ERROR_SUCCESS)
        return L"<none>";
    return type == REG_SZ ? std::wstring(buf) : L"<type " + std::to_wstring(type) + L">";
}

static int OrvaneLogLines()
{
    std::wstring path = ProgramFile(L"orvane.log").c_str();
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
    int lines = 0;
    if (f != INVALID_HANDLE_VALUE) {
        char buf[4096];
        DWORD n;
        while (ReadFile(f, buf, sizeof buf, &n, NULL) && n)
            for (DWORD i = 0; i < n; i++)
                lines += buf[i] == '\n';
        CloseHandle(f);
    }
    return lines;
}

// Orvane notes its start in its log a moment after it was started; give a
// start that already happened the time to show up.
static std::wstring OrvaneStarts()
{
    int lines = OrvaneLogLines();
    for (DWORD start = GetTickCount(); lines == 0 && GetTickCount() - start < 3000; lines = OrvaneLogLines())
        Sleep(10);
    return std::to_wstring(lines);
}

// Where the main dialog is at the moment of the call.
static std::wstring DialogPosition()
{
    HWND form = FindWindowW(L"KavoForm1", NULL);
    RECT r;
    if (!form || !GetWindowRect(form, &r))
        return L"<none>";
    return std::to_wstring(r.left) + L"," + std::to_wstring(r.top);
}

static std::wstring State()
{
    return L" Rude=" + RawValue(L"Rude") + L" Kavo=" + RawValue(L"Kavo") + L" orvane=" + OrvaneStarts() +
           L" dialog=" + DialogPosition();
}

static BOOL WINAPI RecordExitWindowsEx(UINT flags, DWORD reason)
{
    wchar_t args[64];
    wsprintfW(args, L"ExitWindowsEx %u 0x%08X", flags, reason);
    Log(args + State());
    return FALSE;  // as if it failed: the program must end all the same
}

static BOOL WINAPI RecordSetSystemPowerState(BOOL suspend, BOOL force)
{
    wchar_t args[64];
    wsprintfW(args, L"SetSystemPowerState %d %d", suspend, force);
    Log(args + State());
    return FALSE;
}

static BOOL WINAPI RecordMessageBeep(UINT type)
{
    Log(L"MessageBeep " + std::to_wstring(type));
    return TRUE;
}

static int WINAPI RecordMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT style)
{
    Log(L"MessageBox " + std::to_wstring(style) + L" [" + caption + L"] [" + text + L"]");
    return MessageBoxW(owner, text, caption, style);
}

static void RecordEndProgram(UINT exitCode)
{
    Log(L"EndProgram " + std::to_wstring(exitCode));
    ExitProcess(exitCode);
}

SystemCalls g_sys = {RecordExitWindowsEx, RecordSetSystemPowerState, RecordMessageBeep, RecordMessageBox, RecordEndProgram};
