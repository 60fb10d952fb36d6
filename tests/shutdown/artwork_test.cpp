// The dialog's artwork drawn from its shapes: at 96 dpi the pictures stored
// in the program, at other resolutions the same shapes at the new size.
#include "artwork.h"
#include "stored_pictures.h"
#include "resource.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <math.h>

#include <algorithm>
#include <string>

using testkit::Image;

namespace {

const int kTwipsPerInch = 1440;
const int kBackgroundWidth = 3360, kBackgroundHeight = 4890, kTileSide = 465;   // twips
const int kDpis[] = {96, 120, 144, 168, 192, 240};
// Resolutions at which a tile is exactly twice as wide as at the first.
const int kDoubledDpis[][2] = {{96, 192}, {120, 240}};

int Pixels(int twips, int dpi) { return MulDiv(twips, dpi, kTwipsPerInch); }

// The five tiles, their stored pictures and their top-left corners in the
// dialog (twips, as form1.cpp places them).
const struct TileCase {
    const char *name;
    TileArt art;
    int normal, pressed;
    POINT twips;
} kTiles[] = {
    {"Shutdown", TileArt::Shutdown, IDB_SHUT1, IDB_SHUT2, {1500, 645}},
    {"RestartComputer", TileArt::RestartComputer, IDB_REST1, IDB_REST2, {2355, 1680}},
    {"RestartWindows", TileArt::RestartWindows, IDB_DOS1, IDB_DOS2, {600, 1680}},
    {"Standby", TileArt::Standby, IDB_STAND1, IDB_STAND2, {600, 2880}},
    {"Hibernate", TileArt::Hibernate, IDB_HIBER1, IDB_HIBER2, {2355, 2880}},
};

Image Taken(HBITMAP bitmap)
{
    Image image = testkit::ImageOfBitmap(bitmap);
    DeleteObject(bitmap);
    return image;
}

Image Stored(int id) { return Taken(LoadPicture(GetModuleHandleW(NULL), id)); }

POINT Place(const TileCase &tile, int dpi) { return {Pixels(tile.twips.x, dpi), Pixels(tile.twips.y, dpi)}; }

Image Tile(const TileCase &tile, bool pressed, int dpi) { return Taken(DrawTile(tile.art, pressed, dpi, Place(tile, dpi))); }

std::string Name(const TileCase &tile, bool pressed, int dpi)
{
    return std::string(tile.name) + (pressed ? " pressed" : " normal") + " at " + std::to_string(dpi) + " dpi";
}

int Channel(DWORD pixel, int i) { return (pixel >> (8 * i)) & 0xFF; }

long Brightness(const Image &image)
{
    long sum = 0;
    for (DWORD pixel : image.pixels)
        sum += Channel(pixel, 0) + Channel(pixel, 1) + Channel(pixel, 2);
    return sum;
}

// How far the 2x2 blocks of `big`, averaged, are from the pixels of `small`
// (half its size): the largest and the mean difference of a channel, over the
// pixels of `small` at least `margin` from its edges and outside the squares
// of side `corner` at its corners.
struct Agreement {
    double worst = 0, mean = 0;
};

Agreement Halved(const Image &big, const Image &small, int margin, int corner)
{
    Agreement a;
    int count = 0;
    const int lastX = small.width - 1, lastY = small.height - 1;
    for (int y = margin; y <= lastY - margin; y++) {
        for (int x = margin; x <= lastX - margin; x++) {
            if ((x < corner || x > lastX - corner) && (y < corner || y > lastY - corner))
                continue;
            for (int i = 0; i < 3; i++) {
                int sum = Channel(big.At(2 * x, 2 * y), i) + Channel(big.At(2 * x + 1, 2 * y), i) +
                          Channel(big.At(2 * x, 2 * y + 1), i) + Channel(big.At(2 * x + 1, 2 * y + 1), i);
                double d = fabs(sum / 4.0 - Channel(small.At(x, y), i));
                a.worst = std::max(a.worst, d);
                a.mean += d;
                count++;
            }
        }
    }
    a.mean /= count;
    return a;
}

// Sum of the squared channel steps between neighbouring pixels, all of them
// or only those between two pixels of one 2x2 block.
double Steps(const Image &image, bool insideBlocksOnly)
{
    double sum = 0;
    for (int y = 0; y < image.height; y++) {
        for (int x = 0; x < image.width; x++) {
            const POINT next[] = {{x + 1, y}, {x, y + 1}};
            for (const POINT &n : next) {
                bool inside = n.x > x ? x % 2 == 0 : y % 2 == 0;
                if (n.x >= image.width || n.y >= image.height || (insideBlocksOnly && !inside))
                    continue;
                for (int i = 0; i < 3; i++) {
                    double d = Channel(image.At(x, y), i) - Channel(image.At(n.x, n.y), i);
                    sum += d * d;
                }
            }
        }
    }
    return sum;
}

// Where `small` steps from one colour to the next between two pixels, a
// picture drawn afresh at twice its size steps as sharply, in two rows,
// and half of those steps fall inside a 2x2 block: about as much as `small`
// holds in all. A stretched picture either repeats each pixel (no step
// inside a block) or spreads each step over two pixels (a quarter of it).
double SharpnessAtTwice(const Image &big, const Image &small) { return Steps(big, true) / Steps(small, false); }

// `small` stretched to twice its size: each pixel repeated, or blended
// bilinearly with its neighbours.
Image Stretched(const Image &small, bool smooth)
{
    Image big;
    big.width = small.width * 2;
    big.height = small.height * 2;
    for (int y = 0; y < big.height; y++) {
        for (int x = 0; x < big.width; x++) {
            int x0 = x / 2, y0 = y / 2;
            int x1 = std::min(std::max(x % 2 ? x0 + 1 : x0 - 1, 0), small.width - 1);
            int y1 = std::min(std::max(y % 2 ? y0 + 1 : y0 - 1, 0), small.height - 1);
            if (!smooth)
                x1 = x0, y1 = y0;
            DWORD pixel = 0;
            for (int i = 0; i < 3; i++) {
                double v = (9 * Channel(small.At(x0, y0), i) + 3 * Channel(small.At(x1, y0), i) +
                            3 * Channel(small.At(x0, y1), i) + Channel(small.At(x1, y1), i)) / 16.0;
                pixel |= (DWORD)lround(v) << (8 * i);
            }
            big.pixels.push_back(pixel);
        }
    }
    return big;
}

}  // namespace

TEST(Artwork, DrawnAt96DpiEveryPictureIsTheStoredOne)
{
    EXPECT_EQ("", testkit::Differences(Taken(DrawBackground(96)), Stored(IDB_BACKGROUND), "artwork-background-96"));
    for (const TileCase &tile : kTiles) {
        for (bool pressed : {false, true}) {
            std::string name = Name(tile, pressed, 96);
            EXPECT_EQ("", testkit::Differences(Tile(tile, pressed, 96), Stored(pressed ? tile.pressed : tile.normal),
                                               std::string("artwork-") + tile.name + (pressed ? "2" : "1")))
                << name;
        }
    }
}

TEST(Artwork, EveryPictureHasTheSizeOfItsTwipsAtEveryDpi)
{
    for (int dpi : kDpis) {
        Image background = Taken(DrawBackground(dpi));
        EXPECT_EQ(Pixels(kBackgroundWidth, dpi), background.width) << dpi << " dpi";
        EXPECT_EQ(Pixels(kBackgroundHeight, dpi), background.height) << dpi << " dpi";
        for (const TileCase &tile : kTiles) {
            for (bool pressed : {false, true}) {
                Image image = Tile(tile, pressed, dpi);
                EXPECT_EQ(Pixels(kTileSide, dpi), image.width) << Name(tile, pressed, dpi);
                EXPECT_EQ(Pixels(kTileSide, dpi), image.height) << Name(tile, pressed, dpi);
            }
        }
    }
}

TEST(Artwork, NoDpiOfZeroNegativeOrAbsurdAndNoUnknownTileIsDrawn)
{
    const POINT place = {0, 0};
    for (int dpi : {0, -96, 1000000}) {
        EXPECT_FALSE(DrawBackground(dpi)) << dpi << " dpi";
        EXPECT_FALSE(DrawTile(TileArt::Shutdown, false, dpi, place)) << dpi << " dpi";
    }
    for (int art : {-1, 5})
        EXPECT_FALSE(DrawTile(static_cast<TileArt>(art), false, 96, place)) << "tile " << art;
}

// Doubled, a smooth gradient changes by less than one unit per pixel, and
// each side rounds once: the averages stay within 1.5 of the 96-dpi pixels.
TEST(Artwork, TheBackgroundAtTwiceTheDpiAveragesInEach2x2BlockToThe96DpiPixel)
{
    Image small = Taken(DrawBackground(96)), big = Taken(DrawBackground(192));
    ASSERT_EQ(2 * small.width, big.width);
    ASSERT_EQ(2 * small.height, big.height);
    Agreement a = Halved(big, small, 0, 0);
    EXPECT_LE(a.worst, 1.5);
    EXPECT_LE(a.mean, 0.5);
}

// Inside the outline the shapes scale about the centre, so the doubled
// picture covers the same shapes with 8 x 8 samples per smaller pixel
// instead of 4 x 4: an edge pixel's coverage may differ by 1/8 + 1/16 of the
// pixel, 48 units of the widest contrast (white on a tile colour), while
// flat parts agree to a unit. The outline (the two outer pixels) and the
// corners are laid from the pixel centres of the picture's edge at every
// size, so doubled they lie a quarter of a smaller pixel further out, and
// the corners' cut to the background is hard at both sizes: those pixels
// may differ by a whole contrast, and only the mean over the tile is bounded.
TEST(Artwork, TilesAtTwiceTheDpiAverageInEach2x2BlockToThePixelAtTheDpi)
{
    const int kOutline = 2, kCorner = 7;   // pixels of the smaller tile
    for (const auto &dpis : kDoubledDpis) {
        for (const TileCase &tile : kTiles) {
            for (bool pressed : {false, true}) {
                Image small = Tile(tile, pressed, dpis[0]), big = Tile(tile, pressed, dpis[1]);
                std::string name = Name(tile, pressed, dpis[1]) + " against " + std::to_string(dpis[0]);
                ASSERT_EQ(2 * small.width, big.width) << name;
                Agreement inner = Halved(big, small, kOutline, kCorner), whole = Halved(big, small, 0, 0);
                EXPECT_LE(inner.worst, 48) << name;
                EXPECT_LE(inner.mean, 2) << name;
                EXPECT_LE(whole.mean, 6) << name;
            }
        }
    }
}

// The two stretches are there to show that the measure tells them apart.
TEST(Artwork, TilesAtTwiceTheDpiStepAsSharplyWhereAStretchWouldBlurOrRepeatPixels)
{
    const double kSharp = 0.6;
    for (const auto &dpis : kDoubledDpis) {
        for (const TileCase &tile : kTiles) {
            for (bool pressed : {false, true}) {
                Image small = Tile(tile, pressed, dpis[0]), big = Tile(tile, pressed, dpis[1]);
                std::string name = Name(tile, pressed, dpis[1]);
                ASSERT_EQ(2 * small.width, big.width) << name;
                EXPECT_GE(SharpnessAtTwice(big, small), kSharp) << name;
                EXPECT_LT(SharpnessAtTwice(Stretched(small, true), small), kSharp) << name << ", blended stretch";
                EXPECT_LT(SharpnessAtTwice(Stretched(small, false), small), kSharp) << name << ", repeating stretch";
            }
        }
    }
}

TEST(Artwork, PressedTilesAreDarkerThanNormalOnesAtEveryDpi)
{
    for (int dpi : kDpis)
        for (const TileCase &tile : kTiles)
            EXPECT_LT(Brightness(Tile(tile, true, dpi)), Brightness(Tile(tile, false, dpi)) * 8 / 10)
                << Name(tile, true, dpi);
}

TEST(Artwork, TileCornersShowTheBackgroundAtTheTilesPlaceAndTheMiddleDoesNot)
{
    for (int dpi : kDpis) {
        Image background = Taken(DrawBackground(dpi));
        for (const TileCase &tile : kTiles) {
            for (bool pressed : {false, true}) {
                Image image = Tile(tile, pressed, dpi);
                ASSERT_GT(image.width, 0) << Name(tile, pressed, dpi);
                const POINT place = Place(tile, dpi);
                const int last = image.width - 1;
                const POINT corners[] = {{0, 0}, {last, 0}, {0, last}, {last, last}};
                for (const POINT &c : corners)
                    EXPECT_EQ(background.At(place.x + c.x, place.y + c.y), image.At(c.x, c.y))
                        << Name(tile, pressed, dpi) << ", corner " << c.x << "," << c.y;
                EXPECT_NE(background.At(place.x + last / 2, place.y + last / 2), image.At(last / 2, last / 2))
                    << Name(tile, pressed, dpi) << ", middle";
            }
        }
    }
}

// Power and eject symbols are their own mirror images, so the tiles are too
// but for the corners, which show the background beside them.
TEST(Artwork, TilesWithASymmetricSymbolAreMirrorImagesAtEveryDpi)
{
    const int kCornerRadius = 7;   // 96-dpi pixels
    for (int dpi : kDpis) {
        for (const TileCase &tile : kTiles) {
            if (tile.art == TileArt::RestartComputer || tile.art == TileArt::RestartWindows)
                continue;   // the ring's dashes turn one way
            for (bool pressed : {false, true}) {
                Image image = Tile(tile, pressed, dpi);
                ASSERT_GT(image.width, 0) << Name(tile, pressed, dpi);
                const int last = image.width - 1, corner = MulDiv(kCornerRadius, dpi, 96) + 1;
                int asymmetric = 0;
                for (int y = 0; y <= last; y++)
                    for (int x = 0; x <= last; x++)
                        if ((y >= corner && y <= last - corner) || (x >= corner && x <= last - corner))
                            asymmetric += image.At(x, y) != image.At(last - x, y);
                EXPECT_EQ(0, asymmetric) << Name(tile, pressed, dpi);
            }
        }
    }
}
