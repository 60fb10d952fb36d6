// What a classic bevel button should look like, drawn independently of the
// plug-in: the frame, rings and face pixel by pixel from the line rules of
// GDI (a line leaves out its last pixel), and caption, icon and glyphs through
// plain GDI calls into a DIB of the control's size.
#pragma once
#include "testkit.h"

#include <windows.h>

#include <string>
#include <vector>

namespace bevel {

struct ClassicLook {
    int bevel = 0;
    bool pressed = false, value = false, enabled = true;
};

// The background alone (frame, rings, face), control-relative, w x h.
testkit::Image ClassicBackground(int w, int h, const ClassicLook &look);
// The face rectangle left inside the rings (control-relative).
RECT ClassicFace(int w, int h, const ClassicLook &look);

struct FontSpec {
    const char *face = "System";
    int height = -12;
    int weight = 400;
    bool italic = false, underline = false;
};

HFONT MakeFont(const FontSpec &f);
// Width of the caption without its "&" marks, and the line height.
SIZE CaptionSize(const FontSpec &f, const char *stripped);

// Paints onto `image` (control-relative) what the button paints inside its
// face: an icon rectangle and the caption at (tx, ty), clipped to `face`.
struct Overlay {
    RECT face = {};
    bool icon = false;
    RECT iconRect = {};
    COLORREF iconColour = 0;
    const char *caption = "";
    int tx = 0, ty = 0;
    COLORREF textColour = 0;
    bool embossed = false;   // a highlight copy one pixel right and down first
    FontSpec font;
};
void PaintOverlay(testkit::Image *image, const Overlay &o);
// A filled triangle with a one-pixel black outline, as Polygon draws it with
// the default pen and the black brush.
void PaintTriangle(testkit::Image *image, POINT a, POINT b, POINT c);

}  // namespace bevel
