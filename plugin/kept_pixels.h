// A drawing kept as pixels between redraws: a control whose look has not
// changed shows it again with one BitBlt instead of drawing it line by line.
// What the drawing depends on is its key; the pixels are kept in a bitmap of
// the target's own format, so that colours come out as drawing them would.
#pragma once
#include <windows.h>
#include <stdint.h>

const int kKeptKeyWords = 8;

struct KeptPixels {
    HDC dc;               // memory DC holding `bitmap`, or null
    HBITMAP bitmap;
    HGDIOBJ oldBitmap;
    int width, height;
    uint32_t format;      // bits per pixel of the target it was made for
    uint32_t key[kKeptKeyWords];
    bool valid;           // the bitmap holds the drawing `key` describes
};

// Whether `kept` holds the drawing `key` describes, `width` x `height`, for
// a target like `dc`. False also when `dc` is one the pixels cannot stand in
// for (scaled, transformed, or drawing lines other than as a plain copy).
bool KeptPixelsMatch(const KeptPixels *kept, HDC dc, int width, int height, const uint32_t (&key)[kKeptKeyWords]);

// The DC to draw the described drawing into, its window origin set so that
// the target's logical (left, top) is the bitmap's corner; the pixels count
// as valid once drawn. Null when the target cannot be matched or a bitmap of
// that size cannot be had: then draw straight into the target.
HDC KeptPixelsBegin(KeptPixels *kept, HDC dc, int left, int top, int width, int height,
                    const uint32_t (&key)[kKeptKeyWords]);

// Copies the kept drawing to (left, top) of the target.
void KeptPixelsShow(const KeptPixels *kept, HDC dc, int left, int top);

// Gives the bitmap and its DC back; `kept` is left empty.
void FreeKeptPixels(KeptPixels *kept);
