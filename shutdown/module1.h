// The program's start: one instance, the libraries, and which window to show.
#pragma once
#include <windows.h>

// Name of the object whose existence means that an instance already runs.
const wchar_t kInstanceMutex[] = L"Kavo.IntKavo.OneInstance";

// The whole program: returns the exit code once the last window is gone.
int KavoMain(HINSTANCE instance);
