#pragma once
#include <windows.h>

namespace testkit {

// Real input through the system's input queue (SendInput): it reaches the
// foreground window exactly as typing and clicking do.
// `held` (VK_MENU for Alt, VK_CONTROL...) is held down around the key when given.
void PressKey(WORD vk, WORD held = 0);
void MouseMoveTo(POINT screen);
void MouseButton(bool down, bool right = false);
void ClickAt(POINT screen);

// The popup menu window ("#32768") this thread shows, or null: never another
// program's, which tests running beside this one may have open.
HWND OwnPopupMenu();

}  // namespace testkit
