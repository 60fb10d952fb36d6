// The program's error messages. Each is a modal box with OK and the stop icon.
#pragma once
#include <windows.h>

enum class KavoMessage { M1, M2, M3, M4 };

// Where a damaged or missing installation can be replaced.
extern const wchar_t kDownloadAddress[];

struct MessageText {
    const wchar_t *text;      // followed by kDownloadAddress when it ends in "at: "
    const wchar_t *caption;
    bool beepFirst;
};
const MessageText &MessageOf(KavoMessage m);

// Beeps first where the message asks for it, then shows the box and returns when it is closed.
void ShowMessage(KavoMessage m, HWND owner = NULL);
