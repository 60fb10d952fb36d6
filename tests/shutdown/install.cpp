#include "install.h"

const wchar_t kDataKey[] = L"Software\\Orvane\\Data";

Install::Install(const std::wstring &folder, bool marker, bool orvane)
    : Install(folder, marker, orvane, L"shutdown/IntKavoRec.exe")
{
}

Install Install::Shipped()
{
    return Install(L"Kavo", true, true, L"shutdown/IntKavo.exe");
}

Install::Install(const std::wstring &folder, bool marker, bool orvane, const wchar_t *build) : dir_(folder)
{
    testkit::CopyFileTo(testkit::ShipFile(build), Exe());
    if (marker)
        testkit::WriteText(dir_.File(L"kavo.dat"), "");
    if (orvane)
        testkit::CopyFileTo(testkit::ShipFile(L"tools/orvane/Orvane.exe"), dir_.File(L"Orvane.exe"));
}

std::vector<std::string> Install::OrvaneStarts(size_t expected) const
{
    std::wstring log = dir_.File(L"orvane.log");
    DWORD start = GetTickCount();
    // The elapsed time is taken as an unsigned DWORD difference, so the 5000 ms limit still holds
    // if the tick count wraps; with expected 0 the loop ends at once.
    while (testkit::ReadLines(log).size() < expected && GetTickCount() - start < 5000)
        Sleep(20);
    // The extra 300 ms lets an unexpected start also reach the log, so a third line shows up when
    // two were expected.
    Sleep(300);
    return testkit::ReadLines(log);
}

void ClearSettings()
{
    testkit::RegDeleteTree(L"Software\\Orvane");
}

static BOOL CALLBACK CountVisible(HWND w, LPARAM lp)
{
    // lp carries the process id in first and the running count in second; returning TRUE keeps the
    // enumeration going over every top-level window.
    auto *a = reinterpret_cast<std::pair<DWORD, int> *>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == a->first && IsWindowVisible(w))
        a->second++;
    return TRUE;
}

int VisibleWindows(DWORD pid)
{
    std::pair<DWORD, int> a(pid, 0);
    EnumWindows(CountVisible, reinterpret_cast<LPARAM>(&a));
    return a.second;
}

HWND WaitForDialog(const testkit::Process &p)
{
    DWORD start = GetTickCount();
    while (GetTickCount() - start < 10000) {
        // Each attempt waits at most 100 ms; a window that is found but still hidden is retried
        // until the 10 s run out.
        HWND w = testkit::WaitForWindow(p.Pid(), L"KavoForm1", L"Kavo - Shutdown", 100);
        if (w && IsWindowVisible(w))
            return w;
    }
    return NULL;
}

bool BringToFront(HWND window)
{
    RECT rc;
    GetClientRect(window, &rc);
    // The centre is in client coordinates, e.g. a 300x200 client area gives (150,100), then
    // converted to screen coordinates.
    POINT centre = {rc.right / 2, rc.bottom / 2};
    ClientToScreen(window, &centre);
    DWORD start = GetTickCount();
    SetForegroundWindow(window);
    // Being foreground is not enough: another window covering the centre would take the input, so
    // the root window under that point must be this one too.
    while (GetForegroundWindow() != window || GetAncestor(WindowFromPoint(centre), GA_ROOT) != window) {
        if (GetTickCount() - start > 5000)
            return false;
        Sleep(50);
        SetForegroundWindow(window);
    }
    // Wine hands the activation to the X server a moment after it reports it.
    Sleep(300);
    return true;
}
