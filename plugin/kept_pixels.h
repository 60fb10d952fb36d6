// Drawings kept as pixels between redraws: a control whose look has not
// changed shows it again with one BitBlt instead of drawing it line by line.
// What a drawing depends on is its key. A KeptPixels holds up to kKeptSlots
// drawings of one size side by side (a control's looks, or the frames of an
// animation), in a bitmap of the target's own format, so that colours come
// out as drawing them would.
#pragma once
#include <windows.h>
#include <stdint.h>

const int kKeptKeyWords = 10;
const int kKeptSlots = 8;   // at most

struct KeptPixels {
    int slots;                       // drawings it can hold, 1 to kKeptSlots (0 counts as 1)
    HDC dc = NULL;                   // memory DC holding `bitmap`, or null
    HBITMAP bitmap = NULL;
    HGDIOBJ oldBitmap = NULL;
    int width = 0, height = 0;       // of one drawing
    uint32_t format = 0;             // bits per pixel of the target it was made for
    uint32_t key[kKeptSlots][kKeptKeyWords] = {};
    uint8_t valid[kKeptSlots] = {};  // the slot holds the drawing its key describes
};

// The colour of the target's pen when it is a plain solid pen one pixel
// wide, which the DC pen in that colour draws exactly alike; false for any
// other pen: a drawing that uses it is made straight in the target.
bool PlainPenColour(HDC dc, COLORREF *colour);

// Whether `slot` of `kept` holds the drawing `key` describes, `width` x
// `height`, for a target like `dc`. False also when `dc` is one the pixels
// cannot stand in for: scaled, transformed or mirrored, drawing lines other
// than as a plain copy, or spacing out text.
bool KeptPixelsMatch(const KeptPixels *kept, int slot, HDC dc, int width, int height,
                     const uint32_t (&key)[kKeptKeyWords]);

// The DC to draw the described drawing into: its window origin set so that
// the target's logical (left, top) is the slot's corner, its DC pen selected
// in `penColour`. The slot counts as holding the drawing once drawn. Null
// when the target cannot be matched or no bitmap can be had (then draw
// straight into the target). A change of size or of the target's format
// empties every slot.
HDC KeptPixelsBegin(KeptPixels *kept, int slot, HDC dc, int left, int top, int width, int height,
                    const uint32_t (&key)[kKeptKeyWords], COLORREF penColour);

// The slot's drawing did not come out as its key describes: drop it.
void KeptPixelsForget(KeptPixels *kept, int slot);

// Copies the slot's drawing to (left, top) of the target.
void KeptPixelsShow(const KeptPixels *kept, int slot, HDC dc, int left, int top);

// Gives the bitmap and its DC back; `kept` is left empty, with its slots.
void FreeKeptPixels(KeptPixels *kept);
