// Display scale: dots per inch, 96 at 100 %. Windows 10 gives each window the
// scale of its screen; older systems have one scale, the screen's. Nothing
// newer than Windows XP is imported: the newer calls are looked up at run time.
#pragma once
#include <windows.h>

const int kBaseDpi = 96;
const int kTwipsPerInch = 1440;

// Twips to pixels at a scale (15 to the pixel at 96 dots per inch).
inline int TwipsToPixels(int twips, int dpi) { return MulDiv(twips, dpi, kTwipsPerInch); }

// The scale `window` is drawn at; the screen's where the system has no
// scale per window.
int DpiOfWindow(HWND window);
// The scale windows are made at before they know their screen.
int SystemDpi();
// The window rectangle around a client rectangle, with the frame of the
// scale where the system has frames per scale, else its one frame.
void AdjustWindowRectForDpi(RECT *r, DWORD style, DWORD exStyle, int dpi);
// The side of a large icon (SM_CXICON) at a scale.
int IconSizeForDpi(int dpi);

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif
