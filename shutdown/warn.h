// The "Help" dialog opened from the main dialog's "Must I use this?" link.
#pragma once
#include <windows.h>

// Shows it modally over `owner`, at the owner's display scale, and returns
// once it is closed.
void ShowWarnModal(HWND owner, int dpi);
