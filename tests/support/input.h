#pragma once
#include <windows.h>

namespace testkit {

// Real input through the system's input queue (SendInput): it reaches the
// foreground window exactly as typing and clicking do.
void PressKey(WORD vk);
void MouseMoveTo(POINT screen);
void MouseButton(bool down, bool right = false);
void ClickAt(POINT screen);

}  // namespace testkit
