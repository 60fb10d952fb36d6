// The pixel cache: drawings kept as pixels between redraws, so that a control
// whose look has not changed shows it again with one BitBlt instead of
// drawing it line by line.
//
// A cache belongs to one control class. It holds a bounded number of
// entries, each one drawing of an owner (an instance, or null for looks the
// whole class shares) in a slot of that owner (a look, an animation frame),
// in 32 bits per pixel. The cache has one memory DC, made when a drawing is
// first kept. Looks of a fixed size share one strip, side by side, selected
// in that DC while the class lives; drawings of any size (an instance's)
// each have a bitmap, selected only while the drawing is made or shown.
// When every entry is taken, the one shown least recently makes room.
//
// What a drawing depends on is its key: a small struct of 32-bit words
// beside each painter, listing exactly what that painter reads. The kept
// pixels stand in only where they give the same pixels as the painter would
// straight into the target: a raster display or memory DC of 24 or 32 bits
// per pixel, one logical unit to a pixel, not mirrored, lines drawn as plain
// copies (and, for a painter of text, no extra spacing). Everywhere else
// (metafiles, printers, 16-, 8- and 1-bit and monochrome targets) the
// painter draws straight into the target, and the cache keeps what it holds.
#pragma once
#include <windows.h>
#include <stdint.h>

const int kPixelKeyWords = 12;

struct PixelEntry {
    const void *owner;
    int slot;
    HBITMAP bitmap;              // its own, or the cache's strip; null: free
    int width, height;
    uint32_t lastShown;          // the cache's clock when last shown
    bool valid;                  // holds the drawing `key` describes
    uint32_t key[kPixelKeyWords];
    COLORREF pen;                // the target pen's colour it was drawn in
};

struct PixelCache {
    int capacity;                // entries at most
    int width, height;           // of every drawing, kept in the strip; 0: any size
    PixelEntry *entries;         // capacity of them, on the heap once a drawing is kept
    HDC dc;
    HBITMAP strip;               // capacity drawings side by side, once made
    HGDIOBJ stripOld;
    uint32_t clock;
};

// Paints the drawing into dc, in the same logical coordinates whether dc is
// the target or the cache's own DC. False when it could not paint all of it
// (memory was short): what it painted is shown, but not kept.
typedef bool (*PixelPainter)(HDC dc, const void *context);

enum PixelDrawFlags {
    // The painter draws with the target's current pen: the kept pixels are
    // used only for a plain solid pen one pixel wide, whose colour the cache
    // DC's DC pen takes (and the key with it).
    kPaintsWithTargetPen = 1,
    // The painter draws text: a target spacing text out is drawn straight.
    kPaintsText = 2,
};

// Draws `paint` over `at` in `target`: the entry of (owner, slot) shown when
// it holds the drawing `key` describes and the target is one its pixels can
// stand in for; else the drawing is painted into the entry and shown; else
// (a target the pixels cannot equal, a drawing too big to keep or not of the
// strip's size, no memory DC or bitmap to be had) painted straight into the
// target. `keyWords` of
// `key` are compared; a key of fewer words is taken as zero-filled.
void PixelCacheDraw(PixelCache *cache, const void *owner, int slot, HDC target, const RECT &at,
                    const uint32_t *key, int keyWords, unsigned flags, PixelPainter paint, const void *context);

// The same with a painter's key struct, made of 32-bit words only.
template <class Key>
inline void PixelCacheDraw(PixelCache *cache, const void *owner, int slot, HDC target, const RECT &at, const Key &key,
                           unsigned flags, PixelPainter paint, const void *context)
{
    static_assert(sizeof(Key) % sizeof(uint32_t) == 0 && sizeof(Key) <= kPixelKeyWords * sizeof(uint32_t),
                  "a key is up to kPixelKeyWords 32-bit words");
    PixelCacheDraw(cache, owner, slot, target, at, reinterpret_cast<const uint32_t *>(&key),
                   (int)(sizeof(Key) / sizeof(uint32_t)), flags, paint, context);
}

// A 32-bit top-down DIB section of plain red, green and blue bytes; *bits
// (when asked for) receives its pixels.
HBITMAP NewTrueColourBitmap(int width, int height, void **bits);

// Whether the kept pixels could stand in for a drawing into `target` (the
// test PixelCacheDraw makes before using them).
bool PixelCacheStandsInFor(HDC target, unsigned flags);

// Text drawn into dc would be spaced out: an extra space per character, or
// justification adding to each break character.
bool SpacesText(HDC dc);

// The colour of the target's pen when it is a plain solid pen one pixel
// wide, which the DC pen in that colour draws exactly alike.
bool PlainPenColour(HDC dc, COLORREF *colour);

// Gives back the entries of one owner (an instance being destroyed).
void PixelCacheForgetOwner(PixelCache *cache, const void *owner);
// Gives back every entry, the strip and the DC: the class's last instance
// is gone.
void PixelCacheFree(PixelCache *cache);
