// Drawings kept between redraws, in a bitmap compatible with the target.
#include "kept_pixels.h"

#include <string.h>

// Bigger drawings are not kept: their memory would outweigh a redraw.
static const int kMaxKeptPixels = 256 * 256;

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
    return size >= (int)sizeof u.extended - (int)sizeof u.extended.elpStyleEntry &&
           (u.extended.elpPenStyle & (PS_TYPE_MASK | PS_STYLE_MASK)) == (PS_COSMETIC | PS_SOLID) &&
           u.extended.elpWidth <= 1 && u.extended.elpBrushStyle == BS_SOLID;
}

// Bits per pixel the target draws in: a memory DC's bitmap, or the device.
static uint32_t TargetFormat(HDC dc)
{
    if (GetObjectType(dc) == OBJ_MEMDC) {
        BITMAP bitmap;
        if (!GetObjectW(GetCurrentObject(dc, OBJ_BITMAP), sizeof bitmap, &bitmap))
            return 0;
        return (uint32_t)bitmap.bmBitsPixel * bitmap.bmPlanes;
    }
    return (uint32_t)(GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES));
}

// Pixels stand in for drawing only where one logical unit is one pixel, the
// x axis runs left to right (a mirrored DC would mirror the kept text too),
// lines are plain copies and text has no extra spacing, as in the kept
// bitmap's own DC.
static bool PlainTarget(HDC dc)
{
    return GetMapMode(dc) == MM_TEXT && GetGraphicsMode(dc) == GM_COMPATIBLE && GetLayout(dc) == 0 &&
           GetROP2(dc) == R2_COPYPEN && GetTextCharacterExtra(dc) == 0;
}

static int Slots(const KeptPixels *kept)
{
    return kept->slots < 1 ? 1 : kept->slots > kKeptSlots ? kKeptSlots : kept->slots;
}

static bool InSlots(const KeptPixels *kept, int slot)
{
    return slot >= 0 && slot < Slots(kept);
}

bool KeptPixelsMatch(const KeptPixels *kept, int slot, HDC dc, int width, int height,
                     const uint32_t (&key)[kKeptKeyWords])
{
    return InSlots(kept, slot) && kept->valid[slot] && kept->width == width && kept->height == height &&
           memcmp(kept->key[slot], key, sizeof key) == 0 && PlainTarget(dc) && kept->format == TargetFormat(dc);
}

HDC KeptPixelsBegin(KeptPixels *kept, int slot, HDC dc, int left, int top, int width, int height,
                    const uint32_t (&key)[kKeptKeyWords], COLORREF penColour)
{
    if (!InSlots(kept, slot))
        return NULL;
    kept->valid[slot] = 0;
    if (width <= 0 || height <= 0 || width > kMaxKeptPixels / Slots(kept) / height || !PlainTarget(dc))
        return NULL;
    const uint32_t format = TargetFormat(dc);
    if (!kept->dc || kept->width != width || kept->height != height || kept->format != format) {
        FreeKeptPixels(kept);
        kept->dc = CreateCompatibleDC(dc);
        kept->bitmap = kept->dc ? CreateCompatibleBitmap(dc, width * Slots(kept), height) : NULL;
        if (!kept->bitmap) {
            FreeKeptPixels(kept);
            return NULL;
        }
        kept->oldBitmap = SelectObject(kept->dc, kept->bitmap);
        SelectObject(kept->dc, GetStockObject(DC_PEN));
        kept->width = width;
        kept->height = height;
        kept->format = format;
    }
    SetDCPenColor(kept->dc, penColour);
    SetWindowOrgEx(kept->dc, left - slot * width, top, NULL);
    memcpy(kept->key[slot], key, sizeof key);
    kept->valid[slot] = 1;
    return kept->dc;
}

void KeptPixelsForget(KeptPixels *kept, int slot)
{
    if (InSlots(kept, slot))
        kept->valid[slot] = 0;
}

void KeptPixelsShow(const KeptPixels *kept, int slot, HDC dc, int left, int top)
{
    SetWindowOrgEx(kept->dc, 0, 0, NULL);
    BitBlt(dc, left, top, kept->width, kept->height, kept->dc, slot * kept->width, 0, SRCCOPY);
}

void FreeKeptPixels(KeptPixels *kept)
{
    if (kept->dc) {
        if (kept->oldBitmap)
            SelectObject(kept->dc, kept->oldBitmap);
        DeleteDC(kept->dc);
    }
    if (kept->bitmap)
        DeleteObject(kept->bitmap);
    KeptPixels empty;
    empty.slots = kept->slots;
    *kept = empty;
}
