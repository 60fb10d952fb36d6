// Rectangles no control is meant to have: empty, inverted, at the far ends
// of the 16-bit range. Each control draws nothing for a rectangle without
// area and its usual look for a huge one, leaves the host's context as it
// was, and keeps no GDI object.
#include "panels_kit.h"

namespace {

struct BadRect {
    const char *name;
    HostRect rect;   // top, left, bottom, right
    bool hasArea;
};

const BadRect kBadRects[] = {
    {"empty", {20, 10, 20, 10}, false},
    {"no width", {20, 10, 60, 10}, false},
    {"no height", {20, 10, 20, 60}, false},
    {"inverted", {60, 50, 20, 10}, false},
    {"inverted across", {20, 50, 60, 10}, false},
    {"inverted down", {60, 10, 20, 50}, false},
    {"whole 16-bit range", {-32768, -32768, 32767, 32767}, true},
    {"far corner", {32000, 32000, 32767, 32767}, true},
    {"far negative", {-32768, -32768, -32000, -32000}, true},
};

const char *const kClasses[] = {"ImageWell", "Placard", "Separator"};

TEST_F(ShippedPanels, BadRectanglesDrawByTheFallbackRules)
{
    for (const char *cls : kClasses) {
        for (const BadRect &k : kBadRects) {
            SCOPED_TRACE(std::string(cls) + ", " + k.name);
            HostControl *c = host.Create(cls, 0, 0, 10, 10);
            ASSERT_NE(nullptr, c);
            if (strcmp(cls, "ImageWell") == 0) {
                ASSERT_TRUE(host.SetObject(c, "Image", host.NewPicture(5000, 3000, RGB(9, 9, 9))));
            }
            host.SetHostRect(c, k.rect);
            host.Fill(c, panels::kUntouched);
            int before = testkit::GdiObjectsInUse();
            ASSERT_TRUE(host.Redraw(c));
            ASSERT_TRUE(host.DrawInto(c));
            EXPECT_EQ(before, testkit::GdiObjectsInUse());
            if (!k.hasArea) {
                EXPECT_EQ("", panels::CompareCanvas(host, c, [](int, int) { return panels::kUntouched; }, "fallback"));
            } else if (strcmp(cls, "Separator") != 0) {
                // The outer corner of the well's grey edge and of the placard's outline.
                EXPECT_EQ(strcmp(cls, "ImageWell") == 0 ? RGB(153, 153, 153) : RGB(0, 0, 0),
                          host.Pixel(c, k.rect.left, k.rect.top));
            }
            host.Destroy(c);
        }
    }
    EXPECT_EQ("", Problems());
}

}  // namespace
