/*
 * Sends single synthesized keyboard and mouse events with a short pause after each, and finds a
 * visible popup menu owned by this thread.
 */
#include "input.h"

#include <string.h>

namespace testkit {

static void SendOne(INPUT in)
{
    SendInput(1, &in, sizeof in);
    // Gives the receiving window time to handle each event before the next one arrives.
    Sleep(30);
}

void PressKey(WORD vk, WORD held)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    if (held) {
        in.ki.wVk = held;
        SendOne(in);
    }
    in.ki.wVk = vk;
    SendOne(in);
    in.ki.dwFlags = KEYEVENTF_KEYUP;
    SendOne(in);
    // dwFlags still holds KEYEVENTF_KEYUP here, so this releases the held key: the order is held
    // down, key down, key up, held up.
    if (held) {
        in.ki.wVk = held;
        SendOne(in);
    }
}

void MouseMoveTo(POINT screen)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    // Absolute moves are scaled to 0..65535 across the primary screen, so on a 1024-pixel-wide
    // screen x = 1023 becomes 65535.
    in.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendOne(in);
}

void MouseButton(bool down, bool right)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = right ? (down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP)
                          : (down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
    SendOne(in);
}

void ClickAt(POINT screen)
{
    MouseMoveTo(screen);
    MouseButton(true);
    MouseButton(false);
}

static BOOL CALLBACK FindPopupMenu(HWND window, LPARAM found)
{
    char name[16];
    if (GetClassNameA(window, name, sizeof name) > 0 && strcmp(name, "#32768") == 0 && IsWindowVisible(window)) {
        *reinterpret_cast<HWND *>(found) = window;
        return FALSE;
    }
    return TRUE;
}

HWND OwnPopupMenu()
{
    HWND found = NULL;
    EnumThreadWindows(GetCurrentThreadId(), FindPopupMenu, reinterpret_cast<LPARAM>(&found));
    return found;
}

}  // namespace testkit
