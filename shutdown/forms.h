// The program's windows, as the start routine sees them.
#pragma once
#include <windows.h>

// Create, run the load steps and show; false when the window could not be created.
bool ShowForm1(HINSTANCE instance);
bool ShowForm2(HINSTANCE instance);

// Key preview and dialog keys of the open windows; true when the message was used.
bool FormsPreTranslate(MSG *msg);
