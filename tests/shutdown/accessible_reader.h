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
