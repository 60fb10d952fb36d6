/*
 * Starts child processes, waits for them and finds the windows they show. Process owns one process
 * handle from Start until Kill, which the destructor also calls, so a test that stops early leaves
 * no child running. Each window search passes a struct through LPARAM that the callback fills; the
 * callback ends the enumeration at the first match.
 */
#include "processes.h"

#include <shellapi.h>

namespace testkit {

Process::~Process()
{
    Kill();
}

// The quoted exe becomes argv[0], so a path with spaces stays one argument. CreateProcessW may
// write to its command-line buffer, so it gets &cmd[0] rather than c_str(). Only the process
// handle is kept, and the thread handle is closed at once.
bool Process::Start(const std::wstring &exe, const std::wstring &args, const std::wstring &cwd)
{
    std::wstring cmd = L"\"" + exe + L"\"";
    if (!args.empty())
        cmd += L" " + args;
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(exe.c_str(), &cmd[0], NULL, NULL, FALSE, 0, NULL, cwd.empty() ? NULL : cwd.c_str(), &si, &pi))
        return false;
    CloseHandle(pi.hThread);
    process_ = pi.hProcess;
    pid_ = pi.dwProcessId;
    return true;
}

// Answers -1 both when nothing was started and when the process is still running after `ms`.
long Process::Wait(DWORD ms)
{
    if (!process_)
        return -1;
    if (WaitForSingleObject(process_, ms) != WAIT_OBJECT_0)
        return -1;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return (long)code;
}

void Process::Kill()
{
    if (!process_)
        return;
    // Only a process still running is terminated, with exit code 99, followed by a wait of up to
    // five seconds before the handle is closed.
    if (WaitForSingleObject(process_, 0) != WAIT_OBJECT_0) {
        TerminateProcess(process_, 99);
        WaitForSingleObject(process_, 5000);
    }
    CloseHandle(process_);
    process_ = NULL;
}

struct FindArgs {
    DWORD pid;
    const wchar_t *cls;
    const wchar_t *title;
    HWND found;
};

// Class and title are compared exactly and case-sensitively; answering FALSE stops EnumWindows at
// the first match.
static BOOL CALLBACK FindProc(HWND w, LPARAM lp)
{
    auto *a = reinterpret_cast<FindArgs *>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != a->pid)
        return TRUE;
    wchar_t buf[512];
    if (a->cls) {
        GetClassNameW(w, buf, 512);
        if (lstrcmpW(buf, a->cls) != 0)
            return TRUE;
    }
    if (a->title) {
        GetWindowTextW(w, buf, 512);
        if (lstrcmpW(buf, a->title) != 0)
            return TRUE;
    }
    a->found = w;
    return FALSE;
}

// Polls every 20 ms. The unsigned subtraction from GetTickCount keeps the elapsed time right
// across the counter's wrap.
HWND WaitForWindow(DWORD pid, const wchar_t *cls, const wchar_t *title, DWORD ms)
{
    DWORD start = GetTickCount();
    for (;;) {
        FindArgs a = {pid, cls, title, NULL};
        EnumWindows(FindProc, reinterpret_cast<LPARAM>(&a));
        if (a.found)
            return a.found;
        if (GetTickCount() - start >= ms)
            return NULL;
        Sleep(20);
    }
}

std::wstring MessageBoxText(HWND box)
{
    HWND text = GetDlgItem(box, 0xFFFF);
    if (!text)
        return L"";
    wchar_t buf[2048];
    GetWindowTextW(text, buf, 2048);
    return buf;
}

void PressOk(HWND box)
{
    // Posted rather than sent, so this call returns even while the box's thread is busy.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

// The first child of `parent` of window class `cls` whose style `match`
// accepts, or null.
struct ChildSearch {
    const wchar_t *cls;
    bool (*match)(HWND child, LONG style);
    HWND found;
};

// The class compare ignores case. The style filter runs only on children of that class, and the
// search stops at the first accepted one.
static BOOL CALLBACK MatchChild(HWND w, LPARAM lp)
{
    auto *search = reinterpret_cast<ChildSearch *>(lp);
    wchar_t cls[32];
    GetClassNameW(w, cls, 32);
    if (lstrcmpiW(cls, search->cls) != 0 || !search->match(w, GetWindowLongW(w, GWL_STYLE)))
        return TRUE;
    search->found = w;
    return FALSE;
}

static HWND FindChild(HWND parent, const wchar_t *cls, bool (*match)(HWND, LONG))
{
    ChildSearch search = {cls, match, NULL};
    EnumChildWindows(parent, MatchChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool MessageBoxHasIcon(HWND box)
{
    // The control id of the icon differs between systems; its style does not.
    return FindChild(box, L"Static", [](HWND w, LONG style) {
        return (style & SS_TYPEMASK) == SS_ICON && SendMessageW(w, STM_GETICON, 0, 0) != 0;
    }) != NULL;
}

HWND FindThreeStateBox(HWND dialog)
{
    return FindChild(dialog, L"Button", [](HWND, LONG style) {
        return (style & BS_TYPEMASK) == BS_AUTO3STATE || (style & BS_TYPEMASK) == BS_3STATE;
    });
}

}  // namespace testkit
