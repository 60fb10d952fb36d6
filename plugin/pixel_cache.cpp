// The pixel cache: drawings kept in 32-bit bitmaps between redraws.
#include "pixel_cache.h"

#include <stdlib.h>
#include <string.h>

// Bigger drawings are not kept: their memory would outweigh a redraw.
static const int kMaxKeptPixels = 256 * 256;

// The stock DC pen reports its colour directly. Any other pen is read with GetObjectW, which
// returns the size of a LOGPEN for a CreatePen pen and of an EXTLOGPEN with its style entries for
// an ExtCreatePen pen, so the size tells which union member was filled. `*colour` is written even
// when the answer is false.
bool PlainPenColour(HDC dc, COLORREF *colour)
{
    HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN);
    if (pen == GetStockObject(DC_PEN)) {
        *colour = GetDCPenColor(dc);
        return true;
    }
    union {
        LOGPEN plain;
        EXTLOGPEN extended;
        BYTE bytes[64];
    } u;
    memset(&u, 0, sizeof u);
    const int size = GetObjectW(pen, sizeof u, &u);
    if (size == sizeof u.plain) {
        *colour = u.plain.lopnColor;
        return u.plain.lopnStyle == PS_SOLID && u.plain.lopnWidth.x <= 1;
    }
    *colour = u.extended.elpColor;
    // The size test accepts an EXTLOGPEN without style entries, reported one entry short of the
    // declared struct; the pen must be cosmetic and solid and its brush solid.
    return size >= (int)sizeof u.extended - (int)sizeof u.extended.elpStyleEntry &&
           (u.extended.elpPenStyle & (PS_TYPE_MASK | PS_STYLE_MASK)) == (PS_COSMETIC | PS_SOLID) &&
           u.extended.elpWidth <= 1 && u.extended.elpBrushStyle == BS_SOLID;
}

bool SpacesText(HDC dc)
{
    if (GetTextCharacterExtra(dc) != 0)
        return true;
    // Justification has no getter: it shows as a break character measured
    // wider in a run of text than on its own.
    TEXTMETRICA tm;
    if (!GetTextMetricsA(dc, &tm))
        return false;
    // The break character is measured once as a one-character run, which includes any
    // justification extra, and once by its plain advance width; a difference means justification
    // is in force. A failed measurement counts as no spacing.
    const char c = (char)tm.tmBreakChar;
    SIZE run = {0, 0};
    INT alone = 0;
    return GetTextExtentPoint32A(dc, &c, 1, &run) && GetCharWidth32A(dc, (BYTE)c, (BYTE)c, &alone) &&
           run.cx != alone;
}

// 24 or 32 bits per pixel of plain red, green and blue bytes: every colour
// a painter asks for lands as itself, in the kept bitmap and in the target
// alike, with no palette, dither or background colour in between.
static bool TrueColourTarget(HDC dc)
{
    if (GetObjectType(dc) == OBJ_DC)
        return GetDeviceCaps(dc, PLANES) == 1 &&
               (GetDeviceCaps(dc, BITSPIXEL) == 24 || GetDeviceCaps(dc, BITSPIXEL) == 32);
    DIBSECTION dib;
    memset(&dib, 0, sizeof dib);
    const int size = GetObjectW(GetCurrentObject(dc, OBJ_BITMAP), sizeof dib, &dib);
    if (size < (int)sizeof(BITMAP) || dib.dsBm.bmPlanes != 1)
        return false;
    const int bits = dib.dsBm.bmBitsPixel;
    // GetObjectW fills only the BITMAP part for a device-dependent bitmap, so the returned size
    // tells it from a DIB section.
    if (size < (int)sizeof dib)   // a device bitmap
        return bits == 24 || bits == 32;
    if (bits == 24)
        return dib.dsBmih.biCompression == BI_RGB;
    // 32-bit bitfields pass only with red in the high byte and blue in the low, the same layout as
    // BI_RGB.
    return bits == 32 && (dib.dsBmih.biCompression == BI_RGB ||
                          (dib.dsBmih.biCompression == BI_BITFIELDS && dib.dsBitfields[0] == 0xFF0000 &&
                           dib.dsBitfields[1] == 0xFF00 && dib.dsBitfields[2] == 0xFF));
}

bool PixelCacheStandsInFor(HDC target, unsigned flags)
{
    const DWORD type = GetObjectType(target);
    if (type != OBJ_DC && type != OBJ_MEMDC)
        return false;   // metafiles record the drawing, not pixels
    if (GetDeviceCaps(target, TECHNOLOGY) != DT_RASDISPLAY)
        return false;
    if (GetMapMode(target) != MM_TEXT || GetGraphicsMode(target) != GM_COMPATIBLE || GetLayout(target) != 0 ||
        GetROP2(target) != R2_COPYPEN)
        return false;
    if ((flags & kPaintsText) && GetTextCharacterExtra(target) != 0)
        return false;
    return TrueColourTarget(target);
}

// Entries in use so far: none before the first drawing is kept.
static int Entries(const PixelCache *cache)
{
    // Until entries are allocated every loop over them runs zero times, so Find, Take and the
    // release functions work on a fresh cache.
    return cache->entries ? cache->capacity : 0;
}

static PixelEntry *Find(PixelCache *cache, const void *owner, int slot)
{
    for (int i = 0; i < Entries(cache); i++) {
        PixelEntry *e = &cache->entries[i];
        if (e->bitmap && e->owner == owner && e->slot == slot)
            return e;
    }
    return nullptr;
}

static void Release(const PixelCache *cache, PixelEntry *e)
{
    // Entries in the strip share its bitmap, which stays until PixelCacheFree; zeroing marks the
    // entry free by its null bitmap.
    if (e->bitmap && e->bitmap != cache->strip)
        DeleteObject(e->bitmap);
    memset(e, 0, sizeof *e);
}

// A free entry, else the one shown least recently, emptied.
static PixelEntry *Take(PixelCache *cache)
{
    PixelEntry *oldest = nullptr;
    for (int i = 0; i < Entries(cache); i++) {
        PixelEntry *e = &cache->entries[i];
        if (!e->bitmap)
            return e;
        // Ages are unsigned differences from the clock, so the order holds across wraparound: at
        // clock 1, an entry shown at 0xFFFFFFFF is 2 old and one shown at 0 is 1 old.
        if (!oldest || cache->clock - e->lastShown > cache->clock - oldest->lastShown)
            oldest = e;
    }
    if (oldest)
        Release(cache, oldest);
    return oldest;
}

HBITMAP NewTrueColourBitmap(int width, int height, void **bits)
{
    BITMAPINFO bi;
    memset(&bi, 0, sizeof bi);
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void *unused = nullptr;
    return CreateDIBSection(NULL, &bi, DIB_RGB_COLORS, bits ? bits : &unused, NULL, 0);
}

// The entry for (owner, slot) with a bitmap of the size asked for, or null:
// a place in the strip, which is made on first use and stays selected in
// the cache's DC, or a bitmap of the entry's own.
static PixelEntry *EntryFor(PixelCache *cache, const void *owner, int slot, int width, int height)
{
    PixelEntry *e = Find(cache, owner, slot);
    if (e && (e->width != width || e->height != height))
        Release(cache, e);
    else if (e)
        return e;
    // A failure to make the strip leaves it null, and the next call that needs an entry tries
    // again.
    if (cache->width && !cache->strip) {
        if ((cache->strip = NewTrueColourBitmap(cache->width * cache->capacity, cache->height, nullptr)) == NULL)
            return nullptr;
        cache->stripOld = SelectObject(cache->dc, cache->strip);
    }
    e = Take(cache);
    // With a strip, every entry's bitmap is the strip itself and its index gives its place in it.
    if (!e || (e->bitmap = cache->strip ? cache->strip : NewTrueColourBitmap(width, height, nullptr)) == NULL)
        return nullptr;
    e->owner = owner;
    e->slot = slot;
    e->width = width;
    e->height = height;
    return e;
}

static bool Fits(const RECT &at)
{
    // Widened to long long so a huge rectangle cannot overflow the product; 256 by 256 or 512 by
    // 128 fits, 300 by 300 does not.
    const long long width = (long long)at.right - at.left, height = (long long)at.bottom - at.top;
    return width > 0 && height > 0 && width * height <= kMaxKeptPixels;
}

void PixelCacheDraw(PixelCache *cache, const void *owner, int slot, HDC target, const RECT &at,
                    const uint32_t *key, int keyWords, unsigned flags, PixelPainter paint, const void *context)
{
    uint32_t full[kPixelKeyWords] = {};
    // Stays 0 unless the painter uses the target's pen, so drawings without a pen compare equal on
    // it.
    COLORREF pen = 0;
    const int width = at.right - at.left, height = at.bottom - at.top;
    // Each case the cache cannot take paints the target directly and returns before the cache is
    // touched.
    if (keyWords > kPixelKeyWords || !Fits(at) || (cache->width && (width != cache->width || height != cache->height)) ||
        !PixelCacheStandsInFor(target, flags) ||
        ((flags & kPaintsWithTargetPen) && !PlainPenColour(target, &pen))) {
        paint(target, context);
        return;
    }
    memcpy(full, key, keyWords * sizeof *key);
    PixelEntry *e = Find(cache, owner, slot);
    const bool hit = e && e->valid && e->width == width && e->height == height &&
                     e->pen == pen && memcmp(e->key, full, sizeof e->key) == 0;
    if (!hit) {
        if (!cache->entries)
            cache->entries = static_cast<PixelEntry *>(calloc(cache->capacity, sizeof(PixelEntry)));
        if (!cache->dc && cache->entries)
            cache->dc = CreateCompatibleDC(NULL);
        e = cache->dc ? EntryFor(cache, owner, slot, width, height) : nullptr;
        if (!e) {
            paint(target, context);
            return;
        }
        // Cleared before painting so a reused entry, or one whose paint fails, does not count as a
        // hit.
        e->valid = false;
    }
    // Example: entry 3 of a strip of width 20 sits at x = 60; an entry with its own bitmap sits at
    // 0.
    const int x = cache->strip ? (int)(e - cache->entries) * width : 0;
    HGDIOBJ oldBitmap = cache->strip ? NULL : SelectObject(cache->dc, e->bitmap);
    if (!hit) {
        HGDIOBJ oldPen = SelectObject(cache->dc, GetStockObject(DC_PEN));
        SetDCPenColor(cache->dc, pen);
        // Maps the target's logical (at.left, at.top) to (x, 0) in the cache DC: at.left = 100 and
        // x = 60 give origin 40. It is reset afterwards so the BitBlt below reads device position
        // x.
        SetWindowOrgEx(cache->dc, at.left - x, at.top, NULL);
        e->valid = paint(cache->dc, context);
        SetWindowOrgEx(cache->dc, 0, 0, NULL);
        SelectObject(cache->dc, oldPen);
        // Stored even when paint returned false; `valid` then stays false, so the next call paints
        // again.
        memcpy(e->key, full, sizeof e->key);
        e->pen = pen;
    }
    // Stamped on hits and misses alike, which is what Take ranks by.
    e->lastShown = ++cache->clock;
    BitBlt(target, at.left, at.top, width, height, cache->dc, x, 0, SRCCOPY);
    if (!cache->strip)
        SelectObject(cache->dc, oldBitmap);
}

void PixelCacheForgetOwner(PixelCache *cache, const void *owner)
{
    for (int i = 0; i < Entries(cache); i++)
        if (cache->entries[i].bitmap && cache->entries[i].owner == owner)
            Release(cache, &cache->entries[i]);
}

void PixelCacheFree(PixelCache *cache)
{
    for (int i = 0; i < Entries(cache); i++)
        Release(cache, &cache->entries[i]);
    free(cache->entries);
    cache->entries = nullptr;
    // The strip is selected out of the DC before deletion, since GDI does not delete a bitmap
    // still selected.
    if (cache->strip) {
        SelectObject(cache->dc, cache->stripOld);
        DeleteObject(cache->strip);
    }
    if (cache->dc)
        DeleteDC(cache->dc);
    cache->dc = NULL;
    cache->strip = NULL;
    cache->stripOld = NULL;
    cache->clock = 0;
}
