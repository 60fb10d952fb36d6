/*
 * Makes each kind of target DC and reads it back. The constructor records either an enhanced
 * metafile against the screen, or a bitmap (monochrome, or a DIB section with bitfield masks or a
 * colour table) selected into a memory DC. It then fills the surface with kFill, sets the DC's
 * colours and moves the window origin so the control's bounds land at the offset. Read flushes GDI
 * and then either closes the metafile and plays it into a fresh, filled 32-bit DIB, or copies the
 * bitmap's pixels. The destructor undoes whichever surface was made.
 */
#include "targets.h"

#include <string.h>

namespace targets {

namespace {

// Room for a full 8-bit colour table; under BI_BITFIELDS its first three entries hold the masks
// instead.
struct DibInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
};

RGBQUAD Quad(int r, int g, int b)
{
    // RGBQUAD stores blue first, hence the reversed order.
    RGBQUAD q = {(BYTE)b, (BYTE)g, (BYTE)r, 0};
    return q;
}

int FillTable(Table table, RGBQUAD *colours)
{
    // The count written becomes biClrUsed; Table::None writes nothing, so biClrUsed stays 0.
    int n = 0;
    switch (table) {
    case Table::None:
        break;
    case Table::CubeAndGreys:
        // 216 cube entries in steps of 51 plus 40 greys from 10 to 244 fill all 256 slots.
        for (int r = 0; r < 6; r++)
            for (int g = 0; g < 6; g++)
                for (int b = 0; b < 6; b++)
                    colours[n++] = Quad(r * 51, g * 51, b * 51);
        for (int i = 0; i < 40; i++)
            colours[n++] = Quad(10 + 6 * i, 10 + 6 * i, 10 + 6 * i);
        break;
    case Table::EightEightFour:
        // 8 x 8 x 4 = 256 entries; for example r = 3 gives 3 * 255 / 7 = 109.
        for (int r = 0; r < 8; r++)
            for (int g = 0; g < 8; g++)
                for (int b = 0; b < 4; b++)
                    colours[n++] = Quad(r * 255 / 7, g * 255 / 7, b * 255 / 3);
        break;
    case Table::NavyAndCream:
        colours[n++] = Quad(0, 0, 0x80);
        colours[n++] = Quad(0xFF, 0xF8, 0xC0);
        break;
    case Table::BlackAndWhite:
        colours[n++] = Quad(0, 0, 0);
        colours[n++] = Quad(0xFF, 0xFF, 0xFF);
        break;
    }
    return n;
}

HBITMAP MakeDib(const TargetKind &kind, int width, int height)
{
    DibInfo info;
    memset(&info, 0, sizeof info);
    info.header.biSize = sizeof info.header;
    info.header.biWidth = width;
    // A negative height makes the DIB top-down.
    info.header.biHeight = -height;
    info.header.biPlanes = 1;
    info.header.biBitCount = (WORD)kind.bits;
    info.header.biCompression = BI_RGB;
    // Any non-zero mask selects BI_BITFIELDS, and the three masks are copied where GDI reads them.
    if (kind.masks[0] || kind.masks[1] || kind.masks[2]) {
        info.header.biCompression = BI_BITFIELDS;
        memcpy(info.colours, kind.masks, sizeof kind.masks);
    } else {
        info.header.biClrUsed = FillTable(kind.table, info.colours);
    }
    void *bits = nullptr;
    return CreateDIBSection(NULL, reinterpret_cast<BITMAPINFO *>(&info), DIB_RGB_COLORS, &bits, NULL, 0);
}

void Paint(HDC dc, int width, int height)
{
    HBRUSH fill = CreateSolidBrush(kFill);
    HGDIOBJ old = SelectObject(dc, fill);
    // PATCOPY paints the selected brush everywhere, so pixels the drawing never touches keep
    // kFill.
    PatBlt(dc, 0, 0, width, height, PATCOPY);
    SelectObject(dc, old);
    DeleteObject(fill);
}

}  // namespace

Target::Target(const TargetKind &kind, const Placement &placement) : kind_(kind), placement_(placement)
{
    const int w = placement.width, h = placement.height;
    if (kind.surface == Surface::Metafile) {
        // The frame in 0.01 mm of the reference device (the screen), so that
        // the recording is w x h of its pixels.
        HDC screen = GetDC(NULL);
        // For example, 320 mm over 1280 pixels is 0.25 mm per pixel, so w = 64 gives a frame 1600
        // hundredths of a millimetre wide.
        const double mmPerPixelX = (double)GetDeviceCaps(screen, HORZSIZE) / GetDeviceCaps(screen, HORZRES);
        const double mmPerPixelY = (double)GetDeviceCaps(screen, VERTSIZE) / GetDeviceCaps(screen, VERTRES);
        const RECT frame = {0, 0, (LONG)(w * mmPerPixelX * 100 + 0.5), (LONG)(h * mmPerPixelY * 100 + 0.5)};
        dc_ = CreateEnhMetaFileW(screen, NULL, &frame, NULL);
        ReleaseDC(NULL, screen);
    } else {
        bitmap_ = kind.surface == Surface::MonochromeBitmap ? CreateBitmap(w, h, 1, 1, NULL) : MakeDib(kind, w, h);
        // dc_ stays null, which Dc() reports as a target that could not be made.
        if (!bitmap_)
            return;
        dc_ = CreateCompatibleDC(NULL);
        oldBitmap_ = SelectObject(dc_, bitmap_);
    }
    if (!dc_)
        return;
    Paint(dc_, w, h);
    if (kind.background != CLR_INVALID)
        SetBkColor(dc_, kind.background);
    if (kind.text != CLR_INVALID)
        SetTextColor(dc_, kind.text);
    // With bounds.left 10 and offset.x 3 the origin is 7, so window x 10 lands on device x 3.
    SetWindowOrgEx(dc_, placement.bounds.left - placement.offset.x, placement.bounds.top - placement.offset.y, NULL);
}

Target::~Target()
{
    if (kind_.surface == Surface::Metafile) {
        if (dc_)
            DeleteEnhMetaFile(CloseEnhMetaFile(dc_));
        return;
    }
    if (dc_) {
        SelectObject(dc_, oldBitmap_);
        DeleteDC(dc_);
    }
    if (bitmap_)
        DeleteObject(bitmap_);
}

testkit::Image Target::Read()
{
    testkit::Image image;
    if (!dc_)
        return image;
    // Batched GDI drawing must reach the surface before its pixels are read.
    GdiFlush();
    if (kind_.surface == Surface::Metafile) {
        HENHMETAFILE recording = CloseEnhMetaFile(dc_);
        // Cleared so that a second Read returns an empty image and the destructor does not close
        // the recording again.
        dc_ = NULL;
        const int s = kind_.playbackScale < 1 ? 1 : kind_.playbackScale;
        testkit::Dib playback(placement_.width * s, placement_.height * s);
        // The fill makes the areas the recording leaves untouched match the other kinds of target.
        Paint(playback.Dc(), placement_.width * s, placement_.height * s);
        const RECT all = {0, 0, placement_.width * s, placement_.height * s};
        PlayEnhMetaFile(playback.Dc(), recording, &all);
        DeleteEnhMetaFile(recording);
        return playback.Read();
    }
    // GetDIBits needs the bitmap out of any DC; it is selected again afterwards so the DC stays
    // usable.
    SelectObject(dc_, oldBitmap_);
    oldBitmap_ = NULL;
    image = testkit::ImageOfBitmap(bitmap_);
    oldBitmap_ = SelectObject(dc_, bitmap_);
    return image;
}

}  // namespace targets
