// Registering the program's window classes, with one rule for every window.
#pragma once
#include <windows.h>

// Registers the class, or finds it registered already by this module with the
// same window procedure (a window or control made a second time). False when
// it cannot be registered or its name is taken by a class with another
// procedure: a window of that class would not run our code, so the caller
// treats it as a window that cannot be created.
bool RegisterWindowClass(const WNDCLASSW &wc);
