// A temporary IntKavo install folder and a run of the recording build in it.
#pragma once
#include "testkit.h"

#include <string>
#include <vector>

extern const wchar_t kDataKey[];   // Software\Orvane\Data

class Install {
public:
    // `folder` names the install folder (spaces and non-ANSI letters welcome).
    explicit Install(const std::wstring &folder = L"Kavo", bool marker = true, bool orvane = true);
    // The shipped exe in place of the recording build: it makes its calls
    // for real and logs none.
    static Install Shipped();
    std::wstring Exe() const { return dir_.File(L"IntKavo.exe"); }
    const std::wstring &Path() const { return dir_.Path(); }
    std::vector<std::string> Calls() const { return testkit::ReadLines(dir_.File(L"calls.log")); }
    // Lines Orvane's stand-in wrote, one per start. Orvane writes a moment
    // after it was started: this waits until `expected` lines are there (or
    // a few seconds have passed), then a little longer for any extra one.
    std::vector<std::string> OrvaneStarts(size_t expected = 0) const;
    bool Start(testkit::Process &p) const { return p.Start(Exe(), L"", dir_.Path()); }
private:
    Install(const std::wstring &folder, bool marker, bool orvane, const wchar_t *build);
    testkit::TempDir dir_;
};

// Settings left clean for the next case.
void ClearSettings();
// Visible top-level windows of a process.
int VisibleWindows(DWORD pid);
// Waits for the program's main dialog to be shown.
HWND WaitForDialog(const testkit::Process &p);
// Makes the window the active one and waits until it is, and until it is
// what the screen shows at its centre: input sent next reaches it.
bool BringToFront(HWND window);
