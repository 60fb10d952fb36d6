// Reading a window's accessible object the way a screen reader does, and the
// tree the main dialog must show, for the tests in this process and in
// another one.
#pragma once
#include <windows.h>
#include <oleacc.h>

#include <string>
#include <vector>

VARIANT Child(long id);

// What a screen reader announces of one child; "<none>" for a text there is none of.
struct Described {
    std::wstring name, shortcut, action;
    long role = -1, state = -1;
    RECT place = {};   // on screen
};
Described Describe(IAccessible *acc, long id);
long StateOf(IAccessible *acc, long id);

// The object for a window's client area, or null (a test failure).
IAccessible *ClientObject(HWND hwnd);

// The main dialog's children in reading order, at their places in its client area.
struct ExpectedChild {
    long id;
    const wchar_t *name;
    bool window;   // a real child window: the system describes it, the dialog names it
    long role, state;
    const wchar_t *shortcut, *action;
    RECT place;
};
extern const ExpectedChild kChildren[];
extern const long kChildCount;

POINT Centre(const RECT &r);

// Checks the whole tree of the main dialog's object, child by child.
void ExpectMainDialogTree(IAccessible *acc, HWND dialog);

// The names of the Help dialog's children, in reading order.
std::vector<std::wstring> HelpNames();

// The Help dialog's children, read in order: their names and roles.
std::vector<std::wstring> NamesOf(IAccessible *acc);

// A screen reader listening to a dialog of another process, on a thread of
// its own: it holds the dialog's object, reads the state of the child named
// by every state change the dialog announces, and keeps asking between them
// (a tile's state) until it is stopped. Its calls may fail once the dialog
// is gone; what counts is how the program ends. A call the program never
// answers holds only this thread, until the program is killed.
class Listener {
public:
    Listener(HWND dialog, DWORD pid);
    ~Listener() { Stop(); }
    Listener(const Listener &) = delete;
    Listener &operator=(const Listener &) = delete;
    // Whether it holds the object and hears the events.
    bool Listening() const { return listening_; }
    // Ends the thread, after its call under way has returned; false when
    // that call did not return within a few seconds.
    bool Stop();
    // Counts, complete once it has stopped.
    long Events() const { return events_; }
    long Calls() const { return calls_; }

private:
    static DWORD WINAPI Main(void *self);
    static void CALLBACK OnEvent(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD);
    void Ask(long id);
    HWND dialog_;
    DWORD pid_;
    IAccessible *acc_ = NULL;
    HANDLE thread_ = NULL, ready_ = NULL, stop_ = NULL;
    bool listening_ = false;
    volatile long events_ = 0, calls_ = 0;
};
