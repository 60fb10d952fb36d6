// Pixels kept between redraws, in a bitmap compatible with the target.
#include "kept_pixels.h"

#include <string.h>

// Bigger drawings are not kept: their memory would outweigh a redraw.
static const int kMaxKeptPixels = 256 * 256;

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

// Pixels stand in for drawing only where one logical unit is one pixel and
// lines are plain copies, as in the kept bitmap's own DC.
static bool PlainTarget(HDC dc)
{
    return GetMapMode(dc) == MM_TEXT && GetGraphicsMode(dc) == GM_COMPATIBLE && GetROP2(dc) == R2_COPYPEN;
}

bool KeptPixelsMatch(const KeptPixels *kept, HDC dc, int width, int height, const uint32_t (&key)[kKeptKeyWords])
{
    return kept->valid && kept->width == width && kept->height == height &&
           memcmp(kept->key, key, sizeof key) == 0 && PlainTarget(dc) && kept->format == TargetFormat(dc);
}

HDC KeptPixelsBegin(KeptPixels *kept, HDC dc, int left, int top, int width, int height,
                    const uint32_t (&key)[kKeptKeyWords])
{
    kept->valid = false;
    if (width <= 0 || height <= 0 || width > kMaxKeptPixels / height || !PlainTarget(dc))
        return NULL;
    const uint32_t format = TargetFormat(dc);
    if (!kept->dc || kept->width != width || kept->height != height || kept->format != format) {
        FreeKeptPixels(kept);
        kept->dc = CreateCompatibleDC(dc);
        kept->bitmap = kept->dc ? CreateCompatibleBitmap(dc, width, height) : NULL;
        if (!kept->bitmap) {
            FreeKeptPixels(kept);
            return NULL;
        }
        kept->oldBitmap = SelectObject(kept->dc, kept->bitmap);
        kept->width = width;
        kept->height = height;
        kept->format = format;
    }
    SetWindowOrgEx(kept->dc, left, top, NULL);
    memcpy(kept->key, key, sizeof key);
    kept->valid = true;
    return kept->dc;
}

void KeptPixelsShow(const KeptPixels *kept, HDC dc, int left, int top)
{
    BitBlt(dc, left, top, kept->width, kept->height, kept->dc, left, top, SRCCOPY);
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
    memset(kept, 0, sizeof *kept);
}
