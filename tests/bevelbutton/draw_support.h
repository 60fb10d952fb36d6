// What a classic bevel button should look like, drawn independently of the
// plug-in: the frame, rings and face pixel by pixel from the line rules of
// GDI (a line leaves out its last pixel), and caption, icon and glyphs through
// plain GDI calls into a DIB of the control's size.
#pragma once
#include "host.h"
#include "testkit.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace bevel {

struct ClassicLook {
    int bevel = 0;
    bool pressed = false, value = false, enabled = true;
};

// The background alone (frame, rings, face), control-relative, w x h. Rings
// go on where the face has collapsed, each by the same line rules, as long
// as a ring falls wholly inside the button.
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

// While one lives, the plug-in's import of CreateCompatibleDC answers null:
// no drawing can be kept as pixels, and every draw is made straight into the
// host's DC. Buttons drawn as a reference for the kept drawing are made,
// set up and drawn while it lives.
class StraightDrawing {
public:
    explicit StraightDrawing(HMODULE plugin);
    ~StraightDrawing();
    StraightDrawing(const StraightDrawing &) = delete;
    StraightDrawing &operator=(const StraightDrawing &) = delete;
private:
    HMODULE plugin_;
    void *real_;
};

// One thing done to a button through the host's property rows.
typedef std::function<void(StandInHost &, HostControl *)> ButtonSetup;
ButtonSetup SetInt(const char *property, int32_t value);
ButtonSetup SetFlag(const char *property, bool value);
ButtonSetup SetText(const char *property, const char *text);
ButtonSetup SetIcon(int width, int height, COLORREF colour);
ButtonSetup NoIcon();

// The colour a canvas is filled with before a drawing, and the margin round
// the button's rectangle in which a stray pixel shows.
const COLORREF kSentinel = RGB(0x12, 0x34, 0x56);
const int kFaceMargin = 8;

// A w x h button at (20, 30), given `setup` in order, drawn over kSentinel
// in a canvas with kFaceMargin round it; the canvas (margin included) of the
// second of two draws, the first having made whatever the button keeps.
testkit::Image DrawSetUpButton(StandInHost &host, int w, int h, const std::vector<ButtonSetup> &setup,
                               bool enabled = true);

// A control-relative picture in a canvas like DrawSetUpButton's: kSentinel
// in the margin round it.
testkit::Image InMargin(const testkit::Image &control);

// What `got` shows outside `face` (control-relative) that `bare`, the same
// canvas of the button without caption and icon, does not: empty when
// nothing, else Differences' text (artifacts named `name`).
std::string DifferencesOutsideFace(const testkit::Image &got, const testkit::Image &bare, RECT face,
                                   const std::string &name);

}  // namespace bevel
