// Pixels kept between redraws stand in for a drawing only where they would
// come out the same: the plug-in's helper in process, against DIB targets.
#include "kept_pixels.h"
#include "images.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const uint32_t kKey[kKeptKeyWords] = {2, 0, 0xC0C0C0, 0x808080};

// A cross of two colours at (5, 5) in a 20 x 10 drawing.
void Paint(HDC dc)
{
    const RECT all = {5, 5, 25, 15}, bar = {10, 5, 12, 15};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FillRect(dc, &bar, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

}  // namespace

TEST(KeptPixels, ShownAgainTheyEqualTheDrawingAndAnyChangeOfKeyOrSizeMisses)
{
    testkit::Dib target(40, 30), direct(40, 30);
    KeptPixels kept = {};
    EXPECT_FALSE(KeptPixelsMatch(&kept, target.Dc(), 20, 10, kKey));
    HDC into = KeptPixelsBegin(&kept, target.Dc(), 5, 5, 20, 10, kKey);
    ASSERT_NE(nullptr, into);
    Paint(into);
    ASSERT_TRUE(KeptPixelsMatch(&kept, target.Dc(), 20, 10, kKey));
    KeptPixelsShow(&kept, target.Dc(), 5, 5);
    Paint(direct.Dc());
    EXPECT_EQ(direct.Read().pixels, target.Read().pixels);

    uint32_t other[kKeptKeyWords] = {2, 1, 0xC0C0C0, 0x808080};
    EXPECT_FALSE(KeptPixelsMatch(&kept, target.Dc(), 20, 10, other));
    EXPECT_FALSE(KeptPixelsMatch(&kept, target.Dc(), 21, 10, kKey));
    EXPECT_FALSE(KeptPixelsMatch(&kept, target.Dc(), 20, 9, kKey));
    FreeKeptPixels(&kept);
    EXPECT_EQ(nullptr, kept.dc);
    EXPECT_FALSE(KeptPixelsMatch(&kept, target.Dc(), 20, 10, kKey));
}

// Where one logical unit is not one pixel, lines are not plain copies, or
// the target's pixels have another format, the drawing must be made anew.
TEST(KeptPixels, TargetsThePixelsCannotStandInForAreRefused)
{
    const struct {
        const char *name;
        std::function<void(HDC)> change;
    } cases[] = {
        {"lines XORed", [](HDC dc) { SetROP2(dc, R2_XORPEN); }},
        {"scaled", [](HDC dc) {
             SetMapMode(dc, MM_ANISOTROPIC);
             SetWindowExtEx(dc, 1, 1, NULL);
             SetViewportExtEx(dc, 2, 2, NULL);
         }},
        {"transformed", [](HDC dc) { SetGraphicsMode(dc, GM_ADVANCED); }},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        testkit::Dib target(40, 30);
        KeptPixels kept = {};
        HDC into = KeptPixelsBegin(&kept, target.Dc(), 5, 5, 20, 10, kKey);
        ASSERT_NE(nullptr, into);
        Paint(into);
        k.change(target.Dc());
        EXPECT_FALSE(KeptPixelsMatch(&kept, target.Dc(), 20, 10, kKey));
        EXPECT_EQ(nullptr, KeptPixelsBegin(&kept, target.Dc(), 5, 5, 20, 10, kKey));
        FreeKeptPixels(&kept);
    }

    // A 16-bit target after a 32-bit one: the colours would differ.
    testkit::Dib wide(40, 30);
    KeptPixels kept = {};
    ASSERT_NE(nullptr, KeptPixelsBegin(&kept, wide.Dc(), 5, 5, 20, 10, kKey));
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = 40;
    bi.bmiHeader.biHeight = -30;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 16;
    void *bits = nullptr;
    HBITMAP narrow = CreateDIBSection(NULL, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
    HDC narrowDc = CreateCompatibleDC(NULL);
    HGDIOBJ old = SelectObject(narrowDc, narrow);
    EXPECT_FALSE(KeptPixelsMatch(&kept, narrowDc, 20, 10, kKey));
    SelectObject(narrowDc, old);
    DeleteDC(narrowDc);
    DeleteObject(narrow);
    FreeKeptPixels(&kept);
}

TEST(KeptPixels, DrawingsTooBigToKeepAreDrawnStraightIntoTheTarget)
{
    testkit::Dib target(40, 30);
    KeptPixels kept = {};
    EXPECT_EQ(nullptr, KeptPixelsBegin(&kept, target.Dc(), 0, 0, 30000, 3000, kKey));
    EXPECT_EQ(nullptr, KeptPixelsBegin(&kept, target.Dc(), 0, 0, 0, 10, kKey));
    EXPECT_EQ(nullptr, kept.dc);
}
