// Real child processes and the windows they show: top-level windows,
// message boxes, the dialog's three-state box.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace testkit {

// A real child process.
class Process {
public:
    Process() = default;
    ~Process();
    Process(const Process &) = delete;
    Process &operator=(const Process &) = delete;
    bool Start(const std::wstring &exe, const std::wstring &args = L"", const std::wstring &cwd = L"");
    // Exit code, or -1 while still running after `ms`.
    long Wait(DWORD ms);
    void Kill();
    DWORD Pid() const { return pid_; }
    HANDLE Handle() const { return process_; }
private:
    HANDLE process_ = NULL;
    DWORD pid_ = 0;
};

// Top-level window of process `pid` with this class (or any class when null)
// and title (or any title when null), waiting up to `ms`.
HWND WaitForWindow(DWORD pid, const wchar_t *cls, const wchar_t *title, DWORD ms);
// Text of a message box (its static control) and a press on its OK button.
std::wstring MessageBoxText(HWND box);
void PressOk(HWND box);
// Style bits that tell the icon of a message box: its icon static holds one.
bool MessageBoxHasIcon(HWND box);
// The first three-state check box among the dialog's children, or null.
HWND FindThreeStateBox(HWND dialog);

}  // namespace testkit
