// What a screen reader finds in a skinned dialog. The labels, pictures and
// links are painted by their window and have no window of their own, so the
// window answers WM_GETOBJECT for its client area with an object that lists
// them, taking their names from the dialog's element table and their
// rectangles from the window, at the scale it paints them.
// Real child windows (buttons, check boxes) are described by the system's
// standard objects.
#pragma once
#include <windows.h>

#include "skin.h"

enum class AccRole {
    Text,     // static text, named by its label
    Button,   // push button: name and shortcut from a label, pressed look, "Press"
    Link,     // link, "Jump"
    Window,   // a child window, described by the system; optionally named by a label
};

struct AccItem {
    AccRole role;
    int label;     // element whose text names it ("&" dropped), or -1
    int place;     // element whose rectangle is its location and which a press clicks, or -1
    int window;    // control id of the child window (Window only), else 0
};

// One dialog's children in reading order, and how to read their state.
struct AccView {
    const Element *elements;
    const AccItem *items;
    int count;
    bool (*pressed)(HWND window, int element);   // whether that picture shows its pressed look; may be null
    int label;                      // element naming the window itself, or -1 for its own text
};

// Posted to the dialog with wParam = element when a screen reader presses a
// Button or Link: the dialog handles it exactly as a click on that element.
// Posted rather than called, so the caller is answered at once even when the
// click opens a modal window or ends the dialog.
const UINT kAccPress = WM_APP + 0x100;

class DialogAccessible;

// Answers WM_GETOBJECT: the object for OBJID_CLIENT, made on the first request
// and kept in *slot; any other object id gets the default handling. The
// window's thread must have joined COM, and stay in it until its message
// loop has ended (calls still queued are answered from there).
LRESULT AnswerGetObject(DialogAccessible **slot, HWND hwnd, const AccView &view, WPARAM wp, LPARAM lp);

// When the window goes: every client is cut off (later calls return
// RPC_E_DISCONNECTED) and the dialog's own reference is released.
void ReleaseAccessible(DialogAccessible **slot);

// Tells listening screen readers that the element's look (pressed or not) changed.
void AccessibleStateChanged(HWND hwnd, const AccView &view, int element);
