/*
 * Registers a window class, accepting an existing registration only when it uses the same
 * procedure.
 */
#include "window_class.h"

bool RegisterWindowClass(const WNDCLASSW &wc)
{
    if (RegisterClassW(&wc))
        return true;
    if (GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return false;
    WNDCLASSW existing;
    return GetClassInfoW(wc.hInstance, wc.lpszClassName, &existing) && existing.lpfnWndProc == wc.lpfnWndProc;
}
