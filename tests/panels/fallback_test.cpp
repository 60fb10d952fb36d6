// Rectangles no control is meant to have: empty, inverted, at the far ends
// of the 16-bit range. Each control draws nothing for a rectangle without
// area and its usual look for a huge one, leaves the host's context as it
// was, and keeps no GDI object.
#include "bounds_check.h"
#include "panels_kit.h"

namespace {

using testkit::BadRect;
using testkit::kBadRects;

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
