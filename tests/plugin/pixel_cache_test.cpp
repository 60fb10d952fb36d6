// The pixel cache stands in for a drawing only where it comes out the same:
// the plug-in's cache in process, against DIB, bitmap and metafile targets.
#include "pixel_cache.h"
#include "images.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A 20 x 10 drawing at (5, 5): white, a black bar at `bar`, and a line in
// the DC's pen. Counts the DCs it was painted into.
struct Painting {
    // Left edge of the black bar, which is two pixels wide: the default 10 fills x 10 to 11, and
    // the tests vary it to tell one drawing from another.
    int bar = 10;
    // Counts calls to Paint, so a test can tell a drawing shown from the cache, where the count
    // stays the same, from one painted anew.
    int paints = 0;
    // The DC of the last paint. It is the target's own DC when the cache declined, and another DC
    // when the cache painted into its own.
    HDC lastDc = NULL;
};

// Has the painter signature that PixelCacheDraw calls back. It always returns true.
bool Paint(HDC dc, const void *context)
{
    // The context comes back as const, but the counters are written through it, so each Painting
    // handed to the cache is a non-const object.
    Painting *p = const_cast<Painting *>(static_cast<const Painting *>(context));
    p->paints++;
    p->lastDc = dc;
    // The white rectangle is exactly kAt, so the drawing covers the whole area the cache keeps,
    // and a shown copy must put back every pixel of it.
    const RECT all = {5, 5, 25, 15}, black = {p->bar, 5, p->bar + 2, 15};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FillRect(dc, &black, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const POINT line[2] = {{5, 12}, {25, 12}};
    // The line uses whichever pen the DC holds. Because of this, a cached drawing only matches a
    // direct one if the cache's DC carries the target pen's colour.
    Polyline(dc, line, 2);
    return true;
}

// The area handed to the cache; its size, 20 x 10, is part of what must match for a drawing to be
// shown again.
const RECT kAt = {5, 5, 25, 15};

struct Cache {
    // Four entries and no fixed size; the other members start empty and are filled by the cache
    // itself.
    PixelCache cache = {4, 0, 0, nullptr, NULL, NULL, NULL, 0};
    // Frees the cache's DC and bitmaps when each test ends, so no GDI objects outlive it.
    ~Cache() { PixelCacheFree(&cache); }
    // By default there is no owner, slot 0 and the kAt area, so most tests vary only the target,
    // the painting and the key.
    void Draw(HDC target, Painting *p, const uint32_t *key, int words, const void *owner = nullptr, int slot = 0,
              const RECT &at = kAt)
    {
        // These flags make the cache also check the target's pen and its text spacing. Without a
        // plain pen to keep, it paints straight into the target.
        PixelCacheDraw(&cache, owner, slot, target, at, key, words, kPaintsWithTargetPen | kPaintsText, Paint, p);
    }
};

// A DIB section of any format, with an optional colour table or bit masks,
// selected into its own memory DC.
class AnyDib {
public:
    // Builds a 40 x 30 top-down DIB section. Its pixel format is set by the bit count,
    // compression, masks and colour table.
    AnyDib(int bits, DWORD compression = BI_RGB, const DWORD *masks = nullptr, const RGBQUAD *table = nullptr,
           int tableSize = 0)
    {
        // Room for 256 entries after the header. BI_BITFIELDS masks and colour tables both go in
        // this space.
        struct {
            BITMAPINFOHEADER h;
            RGBQUAD colours[256];
        } bi = {};
        bi.h.biSize = sizeof bi.h;
        bi.h.biWidth = 40;
        bi.h.biHeight = -30;
        bi.h.biPlanes = 1;
        bi.h.biBitCount = (WORD)bits;
        bi.h.biCompression = compression;
        // With BI_BITFIELDS, the three colour masks take the first three DWORDs after the header.
        if (masks)
            memcpy(bi.colours, masks, 3 * sizeof(DWORD));
        if (table) {
            // biClrUsed tells GDI how many table entries are given. The tests pass 2 greys, which
            // fit the 1-bit and 8-bit formats.
            memcpy(bi.colours, table, tableSize * sizeof(RGBQUAD));
            bi.h.biClrUsed = tableSize;
        }
        void *p = nullptr;
        bitmap_ = CreateDIBSection(NULL, reinterpret_cast<BITMAPINFO *>(&bi), DIB_RGB_COLORS, &p, NULL, 0);
        dc_ = CreateCompatibleDC(NULL);
        // The old bitmap is kept so that the destructor can put it back before the DIB is deleted.
        old_ = SelectObject(dc_, bitmap_);
    }
    // Takes ownership of the bitmap. Members are set up in declaration order, so dc_ exists before
    // old_ selects the bitmap into it.
    explicit AnyDib(HBITMAP bitmap) : bitmap_(bitmap), dc_(CreateCompatibleDC(NULL)), old_(SelectObject(dc_, bitmap)) {}
    // Puts the old bitmap back first, so the DIB is no longer selected into any DC when it is
    // deleted.
    ~AnyDib()
    {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    HDC Dc() const { return dc_; }

private:
    HBITMAP bitmap_;
    HDC dc_;
    HGDIOBJ old_;
};

}  // namespace

TEST(PixelCache, ShownAgainItEqualsTheDrawingAndAnyChangeOfKeyOrSizePaintsAgain)
{
    testkit::Dib target(40, 30), direct(40, 30);
    Cache c;
    Painting p;
    const uint32_t key[2] = {2, 0xC0C0C0};
    c.Draw(target.Dc(), &p, key, 2);
    ASSERT_EQ(1, p.paints);
    EXPECT_NE(target.Dc(), p.lastDc) << "painted into the cache's own DC";
    Painting straight;
    Paint(direct.Dc(), &straight);
    EXPECT_EQ(direct.Read().pixels, target.Read().pixels);

    // Both targets get the same colour, so the comparison that follows only passes if the cached
    // copy puts back every pixel of the drawing.
    for (testkit::Dib *d : {&target, &direct}) {
        d->Read();
        // 40 x 30 pixels, each 32 bits wide.
        std::fill(d->Bits(), d->Bits() + 40 * 30, 0x123456);
    }
    c.Draw(target.Dc(), &p, key, 2);
    EXPECT_EQ(1, p.paints) << "shown again without painting";
    Paint(direct.Dc(), &straight);
    EXPECT_EQ(direct.Read().pixels, target.Read().pixels);

    // Only the last bit of the second word differs, and that alone is enough to miss.
    const uint32_t other[2] = {2, 0xC0C0C1};
    c.Draw(target.Dc(), &p, other, 2);
    EXPECT_EQ(2, p.paints) << "another key";
    const RECT wider = {5, 5, 26, 15};
    // One pixel wider, 21 instead of 20, is a new size, so the cache paints again.
    c.Draw(target.Dc(), &p, other, 2, nullptr, 0, wider);
    EXPECT_EQ(3, p.paints) << "another size";
    const uint32_t longer[3] = {2, 0xC0C0C1, 0};
    // {2, 0xC0C0C1, 0} matches the two-word key {2, 0xC0C0C1} at the same size, so the count stays
    // at 3.
    c.Draw(target.Dc(), &p, longer, 3, nullptr, 0, wider);
    EXPECT_EQ(3, p.paints) << "a key taken as zero-filled past its words";
}

// Where the kept 32-bit pixels would not come out as drawing into the target
// does, the painter draws straight into it, and what the cache holds for the
// usual target stays.
TEST(PixelCache, TargetsItCannotEqualAreDrawnStraightAndKeepWhatItHolds)
{
    const DWORD masks565[3] = {0xF800, 0x07E0, 0x001F}, masks555[3] = {0x7C00, 0x03E0, 0x001F};
    const DWORD masksBgr[3] = {0xFF, 0xFF00, 0xFF0000};
    const RGBQUAD greys[2] = {{64, 64, 64, 0}, {200, 200, 200, 0}};
    const struct {
        const char *name;
        std::function<void(HDC)> change;   // on a 32-bit DIB
        // Given when the case needs a DIB of another format rather than a changed 32-bit one; the
        // unique_ptr keeps that DIB alive for the loop pass.
        std::function<HDC(std::unique_ptr<AnyDib> &)> make;   // another target
    } cases[] = {
        {"lines XORed", [](HDC dc) { SetROP2(dc, R2_XORPEN); }, nullptr},
        {"scaled", [](HDC dc) {
             SetMapMode(dc, MM_ANISOTROPIC);
             SetWindowExtEx(dc, 1, 1, NULL);
             SetViewportExtEx(dc, 2, 2, NULL);
         }, nullptr},
        {"transformed", [](HDC dc) { SetGraphicsMode(dc, GM_ADVANCED); }, nullptr},
        {"mirrored", [](HDC dc) { SetLayout(dc, LAYOUT_RTL); }, nullptr},
        {"spaced text", [](HDC dc) { SetTextCharacterExtra(dc, 2); }, nullptr},
        {"16 bits 5-6-5", nullptr, [&](std::unique_ptr<AnyDib> &d) { d.reset(new AnyDib(16, BI_BITFIELDS, masks565)); return d->Dc(); }},
        {"16 bits 5-5-5", nullptr, [&](std::unique_ptr<AnyDib> &d) { d.reset(new AnyDib(16, BI_BITFIELDS, masks555)); return d->Dc(); }},
        {"32 bits blue first", nullptr, [&](std::unique_ptr<AnyDib> &d) { d.reset(new AnyDib(32, BI_BITFIELDS, masksBgr)); return d->Dc(); }},
        {"8 bits", nullptr, [&](std::unique_ptr<AnyDib> &d) { d.reset(new AnyDib(8, BI_RGB, nullptr, greys, 2)); return d->Dc(); }},
        {"1 bit", nullptr, [&](std::unique_ptr<AnyDib> &d) { d.reset(new AnyDib(1, BI_RGB, nullptr, greys, 2)); return d->Dc(); }},
        {"monochrome bitmap", nullptr, [](std::unique_ptr<AnyDib> &d) { d.reset(new AnyDib(CreateBitmap(40, 30, 1, 1, NULL))); return d->Dc(); }},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        testkit::Dib usual(40, 30), changed(40, 30);
        Cache c;
        Painting p;
        const uint32_t key[1] = {7};
        // Fills the cache from the usual 32-bit target first, so that the pass can check the entry
        // survives the refused target.
        c.Draw(usual.Dc(), &p, key, 1);
        std::unique_ptr<AnyDib> other;
        HDC target = changed.Dc();
        if (k.change)
            k.change(target);
        else
            target = k.make(other);
        EXPECT_FALSE(PixelCacheStandsInFor(target, kPaintsText));
        c.Draw(target, &p, key, 1);
        EXPECT_EQ(2, p.paints);
        EXPECT_EQ(target, p.lastDc) << "painted straight into the target";
        // The same key on the usual target is still a hit, so painting straight did not replace
        // the entry.
        c.Draw(usual.Dc(), &p, key, 1);
        EXPECT_EQ(2, p.paints) << "the usual target's drawing is still kept";
    }

    // A metafile records the drawing itself.
    Cache c;
    Painting p;
    const uint32_t key[1] = {7};
    HDC metafile = CreateEnhMetaFileW(NULL, NULL, NULL, NULL);
    // Even with no flags a metafile is refused, since the drawing itself must be recorded.
    EXPECT_FALSE(PixelCacheStandsInFor(metafile, 0));
    c.Draw(metafile, &p, key, 1);
    EXPECT_EQ(metafile, p.lastDc);
    DeleteEnhMetaFile(CloseEnhMetaFile(metafile));
}

// Each owner's slots keep their own drawings, drawn with the DC pen in the
// colour the target's pen had; when every entry is taken the one shown
// least recently makes room, and an owner's entries go with it.
TEST(PixelCache, EntriesKeepTheirOwnDrawingsAndTheLeastRecentlyShownMakesRoom)
{
    Cache c;
    testkit::Dib target(40, 30);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ oldPen = SelectObject(target.Dc(), red);
    // Only the addresses are used, as owner identities, so the ints need no values.
    int owners[5];
    Painting p[5];
    const uint32_t key[1] = {1};
    // Four owners fill all four entries, with bars at 8, 11, 14 and 17.
    for (int i = 0; i < 4; i++) {
        p[i].bar = 8 + 3 * i;
        c.Draw(target.Dc(), &p[i], key, 1, &owners[i]);
    }
    // Each of these is a hit, and the order sets how recently each was shown: 2 oldest, then 0, 3,
    // 1.
    for (int i : {2, 0, 3, 1}) {
        SCOPED_TRACE(i);
        c.Draw(target.Dc(), &p[i], key, 1, &owners[i]);
        EXPECT_EQ(1, p[i].paints);
        testkit::Dib direct(40, 30);
        // The direct copy draws with the real red pen, while the cache drew with its DC pen. Equal
        // pixels show the colour was carried over.
        SelectObject(direct.Dc(), red);
        Painting again = p[i];
        Paint(direct.Dc(), &again);
        // Puts back a stock pen so red is not left selected in direct's DC when it goes, because
        // red is used again.
        SelectObject(direct.Dc(), GetStockObject(BLACK_PEN));
        EXPECT_EQ(direct.Read().pixels, target.Read().pixels);
    }
    // Shown last 2, 0, 3, 1: the fifth owner takes 2's place, and 2 back
    // takes 0's.
    c.Draw(target.Dc(), &p[4], key, 1, &owners[4]);
    // Owner 4 took 2's entry, so 2 paints again and takes 0's, leaving, from oldest, 3, 1, 4, 2.
    c.Draw(target.Dc(), &p[2], key, 1, &owners[2]);
    EXPECT_EQ(2, p[2].paints);
    for (int i : {3, 1, 4}) {
        c.Draw(target.Dc(), &p[i], key, 1, &owners[i]);
        EXPECT_EQ(1, p[i].paints) << i;
    }
    // 0 lost its entry to 2, so it paints again.
    c.Draw(target.Dc(), &p[0], key, 1, &owners[0]);
    EXPECT_EQ(2, p[0].paints);
    // Drops owner 3's entry, so its next draw is a miss even though it was recently shown.
    PixelCacheForgetOwner(&c.cache, &owners[3]);
    c.Draw(target.Dc(), &p[3], key, 1, &owners[3]);
    EXPECT_EQ(2, p[3].paints);

    // Another pen colour is another drawing.
    SelectObject(target.Dc(), GetStockObject(BLACK_PEN));
    // The key, owner and area are unchanged, but the pen is now black instead of red, so the cache
    // paints again.
    c.Draw(target.Dc(), &p[3], key, 1, &owners[3]);
    EXPECT_EQ(3, p[3].paints);
    SelectObject(target.Dc(), oldPen);
    DeleteObject(red);
}

// Only a plain one-pixel solid pen can be drawn again as the DC pen.
TEST(PixelCache, OnlyPlainSolidPensOneWideHaveAColourToKeep)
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
        // Only the DC pen takes this colour, so the "DC pen" case reads back RGB(1, 2, 3) like the
        // others.
        SetDCPenColor(target.Dc(), RGB(1, 2, 3));
        COLORREF colour = 0;
        EXPECT_EQ(k.plain, PlainPenColour(target.Dc(), &colour));
        if (k.plain) {
            EXPECT_EQ(k.name == std::string("stock black") ? RGB(0, 0, 0) : RGB(1, 2, 3), colour);
        }
        SelectObject(target.Dc(), old);
        if (k.pen)
            DeleteObject(k.pen);
    }
}

TEST(PixelCache, DrawingsTooBigToKeepOrWithoutAPenToKeepAreDrawnStraight)
{
    testkit::Dib target(40, 30);
    Cache c;
    Painting p;
    const uint32_t key[1] = {0};
    // 30000 x 3000 is more than the cache keeps, so the painter gets the target itself.
    c.Draw(target.Dc(), &p, key, 1, nullptr, 0, RECT{0, 0, 30000, 3000});
    EXPECT_EQ(target.Dc(), p.lastDc);
    // A zero-width area is also painted straight into the target.
    c.Draw(target.Dc(), &p, key, 1, nullptr, 0, RECT{0, 0, 0, 10});
    EXPECT_EQ(target.Dc(), p.lastDc);
    // With kPaintsWithTargetPen set, a null pen gives no colour to keep, so the cache paints
    // straight.
    HGDIOBJ old = SelectObject(target.Dc(), GetStockObject(NULL_PEN));
    c.Draw(target.Dc(), &p, key, 1);
    EXPECT_EQ(target.Dc(), p.lastDc);
    SelectObject(target.Dc(), old);
    // None of the three draws made the cache create its DC.
    EXPECT_EQ(NULL, c.cache.dc) << "nothing kept";
}

TEST(PixelCache, TextSpacedOutByCharacterExtraOrJustificationIsSeen)
{
    testkit::Dib target(40, 30);
    HGDIOBJ old = SelectObject(target.Dc(), GetStockObject(SYSTEM_FONT));
    EXPECT_FALSE(SpacesText(target.Dc()));
    SetTextCharacterExtra(target.Dc(), 3);
    EXPECT_TRUE(SpacesText(target.Dc()));
    SetTextCharacterExtra(target.Dc(), 0);
    // Seven extra units spread over one break character count as spacing, just as character extra
    // does.
    SetTextJustification(target.Dc(), 7, 1);
    EXPECT_TRUE(SpacesText(target.Dc()));
    SetTextJustification(target.Dc(), 0, 0);
    EXPECT_FALSE(SpacesText(target.Dc()));
    SelectObject(target.Dc(), old);
}

// Looks of one size share a strip: each slot shows its own drawing, and a
// drawing of another size is drawn straight.
TEST(PixelCache, LooksOfAFixedSizeShareOneStripAndKeepTheirOwnPixels)
{
    // Three slots that all share a strip of one fixed 20 x 10 size.
    PixelCache cache = {3, 20, 10, nullptr, NULL, NULL, NULL, 0};
    testkit::Dib target(40, 30);
    Painting p[3];
    const uint32_t key[1] = {5};
    for (int slot = 0; slot < 3; slot++) {
        p[slot].bar = 7 + 5 * slot;
        // Flags 0 skip the pen and text checks. The slots get bars at 7, 12 and 17.
        PixelCacheDraw(&cache, nullptr, slot, target.Dc(), kAt, key, 1, 0, Paint, &p[slot]);
    }
    // Shown out of order, each slot is a hit and must give back its own pixels rather than a
    // neighbour's.
    for (int slot : {1, 2, 0}) {
        SCOPED_TRACE(slot);
        PixelCacheDraw(&cache, nullptr, slot, target.Dc(), kAt, key, 1, 0, Paint, &p[slot]);
        EXPECT_EQ(1, p[slot].paints);
        testkit::Dib direct(40, 30);
        Painting again = p[slot];
        Paint(direct.Dc(), &again);
        EXPECT_EQ(direct.Read().pixels, target.Read().pixels);
    }
    Painting other;
    // Width 21 is not the strip's 20, so this draw goes straight to the target.
    PixelCacheDraw(&cache, nullptr, 0, target.Dc(), RECT{5, 5, 26, 15}, key, 1, 0, Paint, &other);
    EXPECT_EQ(target.Dc(), other.lastDc) << "not the strip's size";
    PixelCacheFree(&cache);
    EXPECT_EQ(NULL, cache.strip);
}
