// Pixels kept between redraws stand in for a drawing only where they would
// come out the same: the plug-in's helper in process, against DIB targets.
#include "kept_pixels.h"
#include "images.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

const uint32_t kKey[kKeptKeyWords] = {2, 0, 0xC0C0C0, 0x808080};

// A 20 x 10 drawing at (5, 5): white, a black bar at `bar`, and a line in
// the DC's pen.
void Paint(HDC dc, int bar = 10)
{
    const RECT all = {5, 5, 25, 15}, black = {bar, 5, bar + 2, 15};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FillRect(dc, &black, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const POINT line[2] = {{5, 12}, {25, 12}};
    Polyline(dc, line, 2);
}

}  // namespace

TEST(KeptPixels, ShownAgainTheyEqualTheDrawingAndAnyChangeOfKeyOrSizeMisses)
{
    testkit::Dib target(40, 30), direct(40, 30);
    KeptPixels kept = {};
    EXPECT_FALSE(KeptPixelsMatch(&kept, 0, target.Dc(), 20, 10, kKey));
    HDC into = KeptPixelsBegin(&kept, 0, target.Dc(), 5, 5, 20, 10, kKey, 0);
    ASSERT_NE(nullptr, into);
    Paint(into);
    ASSERT_TRUE(KeptPixelsMatch(&kept, 0, target.Dc(), 20, 10, kKey));
    KeptPixelsShow(&kept, 0, target.Dc(), 5, 5);
    Paint(direct.Dc());
    EXPECT_EQ(direct.Read().pixels, target.Read().pixels);

    uint32_t other[kKeptKeyWords] = {2, 1, 0xC0C0C0, 0x808080};
    EXPECT_FALSE(KeptPixelsMatch(&kept, 0, target.Dc(), 20, 10, other));
    EXPECT_FALSE(KeptPixelsMatch(&kept, 0, target.Dc(), 21, 10, kKey));
    EXPECT_FALSE(KeptPixelsMatch(&kept, 0, target.Dc(), 20, 9, kKey));
    FreeKeptPixels(&kept);
    EXPECT_EQ(nullptr, kept.dc);
    EXPECT_FALSE(KeptPixelsMatch(&kept, 0, target.Dc(), 20, 10, kKey));
}

// Where one logical unit is not one pixel, the DC is mirrored, lines are not
// plain copies, text is spaced out, or the target's pixels have another
// format, the drawing must be made anew.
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
        {"mirrored", [](HDC dc) { SetLayout(dc, LAYOUT_RTL); }},
        {"spaced text", [](HDC dc) { SetTextCharacterExtra(dc, 2); }},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        testkit::Dib target(40, 30);
        KeptPixels kept = {};
        HDC into = KeptPixelsBegin(&kept, 0, target.Dc(), 5, 5, 20, 10, kKey, 0);
        ASSERT_NE(nullptr, into);
        Paint(into);
        k.change(target.Dc());
        EXPECT_FALSE(KeptPixelsMatch(&kept, 0, target.Dc(), 20, 10, kKey));
        EXPECT_EQ(nullptr, KeptPixelsBegin(&kept, 0, target.Dc(), 5, 5, 20, 10, kKey, 0));
        FreeKeptPixels(&kept);
    }

    // A 16-bit target after a 32-bit one: the colours would differ.
    testkit::Dib wide(40, 30);
    KeptPixels kept = {};
    ASSERT_NE(nullptr, KeptPixelsBegin(&kept, 0, wide.Dc(), 5, 5, 20, 10, kKey, 0));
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
    EXPECT_FALSE(KeptPixelsMatch(&kept, 0, narrowDc, 20, 10, kKey));
    SelectObject(narrowDc, old);
    DeleteDC(narrowDc);
    DeleteObject(narrow);
    FreeKeptPixels(&kept);
}

// Each slot keeps its own drawing; showing one never shows another's, and
// the DC pen of the kept DC draws in the colour the target's pen had.
TEST(KeptPixels, SlotsKeepTheirOwnDrawingsInThePensColour)
{
    KeptPixels kept = {3};
    testkit::Dib target(40, 30);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ oldPen = SelectObject(target.Dc(), red);
    COLORREF pen = 0;
    ASSERT_TRUE(PlainPenColour(target.Dc(), &pen));
    EXPECT_EQ(RGB(255, 0, 0), pen);
    for (int slot = 0; slot < 3; slot++) {
        const uint32_t key[kKeptKeyWords] = {(uint32_t)slot};
        HDC into = KeptPixelsBegin(&kept, slot, target.Dc(), 5, 5, 20, 10, key, pen);
        ASSERT_NE(nullptr, into);
        Paint(into, 8 + 4 * slot);
    }
    EXPECT_EQ(nullptr, KeptPixelsBegin(&kept, 3, target.Dc(), 5, 5, 20, 10, kKey, pen)) << "beyond its slots";
    for (int slot : {2, 0, 1}) {
        SCOPED_TRACE(slot);
        const uint32_t key[kKeptKeyWords] = {(uint32_t)slot};
        ASSERT_TRUE(KeptPixelsMatch(&kept, slot, target.Dc(), 20, 10, key));
        KeptPixelsShow(&kept, slot, target.Dc(), 5, 5);
        testkit::Dib direct(40, 30);
        SelectObject(direct.Dc(), red);
        Paint(direct.Dc(), 8 + 4 * slot);
        SelectObject(direct.Dc(), GetStockObject(BLACK_PEN));
        EXPECT_EQ(direct.Read().pixels, target.Read().pixels);
    }
    SelectObject(target.Dc(), oldPen);
    DeleteObject(red);
    FreeKeptPixels(&kept);
    EXPECT_EQ(3, kept.slots);
}

// Only a plain one-pixel solid pen can be drawn again as the DC pen.
TEST(KeptPixels, OnlyPlainSolidPensOneWideHaveAColourToKeep)
{
    LOGBRUSH solid = {BS_SOLID, RGB(1, 2, 3), 0};
    const struct {
        const char *name;
        HPEN pen;   // null: the DC pen
        bool plain;
    } cases[] = {
        {"solid", CreatePen(PS_SOLID, 1, RGB(1, 2, 3)), true},
        {"solid, width 0", CreatePen(PS_SOLID, 0, RGB(1, 2, 3)), true},
        {"stock black", static_cast<HPEN>(GetStockObject(BLACK_PEN)), true},
        {"DC pen", nullptr, true},
        {"cosmetic extended", ExtCreatePen(PS_COSMETIC | PS_SOLID, 1, &solid, 0, NULL), true},
        {"dotted", CreatePen(PS_DOT, 1, RGB(1, 2, 3)), false},
        {"three wide", CreatePen(PS_SOLID, 3, RGB(1, 2, 3)), false},
        {"inside frame", CreatePen(PS_INSIDEFRAME, 1, RGB(1, 2, 3)), false},
        {"null", static_cast<HPEN>(GetStockObject(NULL_PEN)), false},
        {"geometric", ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 1, &solid, 0, NULL), false},
    };
    testkit::Dib target(4, 4);
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        HGDIOBJ old = SelectObject(target.Dc(), k.pen ? k.pen : GetStockObject(DC_PEN));
        SetDCPenColor(target.Dc(), RGB(1, 2, 3));
        COLORREF colour = 0;
        EXPECT_EQ(k.plain, PlainPenColour(target.Dc(), &colour));
        if (k.plain)
            EXPECT_EQ(k.name == std::string("stock black") ? RGB(0, 0, 0) : RGB(1, 2, 3), colour);
        SelectObject(target.Dc(), old);
        if (k.pen)
            DeleteObject(k.pen);
    }
}

TEST(KeptPixels, DrawingsTooBigToKeepAreDrawnStraightIntoTheTarget)
{
    testkit::Dib target(40, 30);
    KeptPixels kept = {};
    EXPECT_EQ(nullptr, KeptPixelsBegin(&kept, 0, target.Dc(), 0, 0, 30000, 3000, kKey, 0));
    EXPECT_EQ(nullptr, KeptPixelsBegin(&kept, 0, target.Dc(), 0, 0, 0, 10, kKey, 0));
    EXPECT_EQ(nullptr, kept.dc);
}
