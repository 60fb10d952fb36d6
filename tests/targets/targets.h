// The kinds of device context a program can hand a control to draw into
// (OnDrawInto): DIB sections of every depth, with colour tables and DC colours
// as a real program may have them, a monochrome bitmap and an enhanced
// metafile played back into a 32-bit DIB. A Target is one fresh, filled DC of
// a kind, read back as 32-bit pixels.
#pragma once
#include "host.h"
#include "testkit.h"

#include <stdint.h>

namespace targets {

enum class Surface { Dib, MonochromeBitmap, Metafile };

// Colour tables of the palette-based DIBs.
enum class Table {
    None,
    CubeAndGreys,      // 8-bit: a 6 x 6 x 6 colour cube and 40 greys between its levels
    EightEightFour,    // 8-bit: 8 levels of red and green, 4 of blue
    NavyAndCream,      // 1-bit: two colours, neither black nor white
    BlackAndWhite,     // 1-bit
};

struct TargetKind {
    const char *name;
    Surface surface;
    int bits;                  // DIB: 32, 24, 16, 8 or 1
    uint32_t masks[3];         // 16-bit BI_BITFIELDS red, green, blue; all 0: BI_RGB (5-5-5)
    Table table;
    COLORREF background;       // SetBkColor and SetTextColor of the DC: CLR_INVALID keeps
    COLORREF text;             // the new DC's own (white, black)
    int playbackScale;         // metafile: played back at this scale into a 32-bit DIB
};

// Where a drawing lands: the control's bounds (window coordinates) at
// `offset` in a target of `width` x `height` pixels, by the target's window
// origin. Everything outside the drawing keeps the fill colour.
struct Placement {
    HostRect bounds;
    POINT offset;
    int width, height;
};

const COLORREF kFill = RGB(0xF0, 0xE8, 0xD8);

class Target {
public:
    Target(const TargetKind &kind, const Placement &placement);
    ~Target();
    Target(const Target &) = delete;
    Target &operator=(const Target &) = delete;

    // The DC to hand the control; null when the target could not be made.
    HDC Dc() const { return dc_; }
    // The pixels: the bitmap read back into 32 bits, or the metafile closed
    // and played back at its scale into a 32-bit DIB filled with kFill. Once.
    testkit::Image Read();

private:
    const TargetKind &kind_;
    Placement placement_;
    HDC dc_ = NULL;
    HBITMAP bitmap_ = NULL;
    HGDIOBJ oldBitmap_ = NULL;
};

}  // namespace targets
