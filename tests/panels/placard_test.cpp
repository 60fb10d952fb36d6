// Placard's three looks, pixel by pixel: enabled with Value false or true,
// and disabled whatever the Value.
#include "panels_kit.h"

#include "controls/placard.h"

namespace {

using panels::kUntouched;

struct PlacardColours {
    COLORREF outline, face, light, dark;
    bool bevel;
};

PlacardColours Colours(bool value, bool enabled)
{
    if (!enabled)
        return {RGB(153, 153, 153), RGB(238, 238, 238), 0, 0, false};
    return {RGB(0, 0, 0), GetSysColor(value ? COLOR_BTNSHADOW : COLOR_BTNFACE), GetSysColor(COLOR_BTNHIGHLIGHT),
            GetSysColor(value ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW), true};
}

// Bounds (l, t, r, b); the face is everything inside the outline. The light
// edge is the face's top row without its last pixel and its left column
// without its first and last; the dark edge is the right column without its
// first and last pixel and the bottom row without its first.
COLORREF PlacardPixel(int l, int t, int r, int b, const PlacardColours &k, int x, int y)
{
    if (x < l || x >= r || y < t || y >= b)
        return kUntouched;
    if (x == l || x == r - 1 || y == t || y == b - 1)
        return k.outline;
    int il = l + 1, it = t + 1, ir = r - 1, ib = b - 1;   // face, right and bottom exclusive
    bool bevel = k.bevel && ir - il >= 2 && ib - it >= 2;
    if (bevel) {
        if ((x == il && y >= it + 1 && y <= ib - 2) || (y == it && x >= il && x <= ir - 2))
            return k.light;
        if ((x == ir - 1 && y >= it + 1 && y <= ib - 2) || (y == ib - 1 && x >= il + 1 && x <= ir - 1))
            return k.dark;
    }
    return k.face;
}

struct Size {
    int width, height;
};
const Size kSizes[] = {{64, 64}, {100, 20}, {5, 4}, {4, 4}, {3, 3}, {4, 3}, {3, 9}, {2, 2}, {1, 1}, {1, 6}};

TEST_F(ShippedPanels, PlacardLooks)
{
    for (int into = 0; into < 2; into++) {
        for (int enabled = 1; enabled >= 0; enabled--) {
            for (int value = 0; value < 2; value++) {
                for (const Size &s : kSizes) {
                    std::string name = std::string(enabled ? "enabled" : "disabled") + (value ? ", Value true" : ", Value false") +
                                       ", " + std::to_string(s.width) + " x " + std::to_string(s.height) +
                                       (into ? " (DrawInto)" : " (Redraw)");
                    SCOPED_TRACE(name);
                    HostControl *c = host.Create("Placard", 100, 30, s.width, s.height);
                    ASSERT_NE(nullptr, c);
                    host.SetEnabled(c, enabled != 0);
                    ASSERT_TRUE(host.SetBoolean(c, "Value", value != 0));
                    host.Fill(c, kUntouched);
                    ASSERT_TRUE(into ? host.DrawInto(c) : host.Redraw(c));
                    PlacardColours k = Colours(value != 0, enabled != 0);
                    int r = 100 + s.width, b = 30 + s.height;
                    EXPECT_EQ("", panels::CompareCanvas(host, c, [&](int x, int y) { return PlacardPixel(100, 30, r, b, k, x, y); },
                                                        "placard"));
                    host.Destroy(c);
                }
            }
        }
    }
    EXPECT_EQ("", Problems());
}

// The edges of the default 64 x 64 placard at (100, 30), named: the face
// (101, 31)-(163, 93); the corners the bevel leaves to the face.
TEST_F(ShippedPanels, PlacardEdges)
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE), light = GetSysColor(COLOR_BTNHIGHLIGHT),
                   dark = GetSysColor(COLOR_BTNSHADOW), black = RGB(0, 0, 0);
    const struct {
        const char *name;
        int x, y;
        COLORREF colour;
    } points[] = {
        {"outline top-left", 100, 30, black},        {"outline bottom-right", 163, 93, black},
        {"light top-left", 101, 31, light},          {"light top row end", 161, 31, light},
        {"face top-right corner", 162, 31, face},    {"light left column end", 101, 91, light},
        {"face bottom-left corner", 101, 92, face},  {"dark right column top", 162, 32, dark},
        {"dark bottom-right", 162, 92, dark},        {"dark bottom row end", 102, 92, dark},
        {"face middle", 132, 62, face},
    };
    HostControl *c = host.Create("Placard", 100, 30);
    host.Fill(c, panels::kUntouched);
    ASSERT_TRUE(host.Redraw(c));
    for (const auto &p : points)
        EXPECT_EQ(p.colour, host.Pixel(c, p.x, p.y)) << p.name;
    EXPECT_EQ("", Problems());
}

// A host without "REALGetControlEnabled" gets the disabled look (withheld
// before the plug-in first asks, since a routine once found is kept); and
// "Value" is any non-zero byte to the control.
TEST_F(ShippedPanels, PlacardMissingEnabledRoutineAndValueByte)
{
    HostControl *c = host.Create("Placard", 0, 0, 20, 20);
    // The stand-in host stores a Boolean as 0 or 1; another runtime may
    // leave any other non-zero byte there, so that byte is written directly.
    host.Data<PlacardData>(c)->value = 0x80;
    host.Withhold("REALGetControlEnabled");
    host.Fill(c, kUntouched);
    ASSERT_TRUE(host.Redraw(c));
    PlacardColours disabled = Colours(true, false);
    EXPECT_EQ("", panels::CompareCanvas(host, c, [&](int x, int y) { return PlacardPixel(0, 0, 20, 20, disabled, x, y); },
                                        "placard-noenabled"));

    host.Offer("REALGetControlEnabled");
    host.Fill(c, kUntouched);
    ASSERT_TRUE(host.Redraw(c));
    PlacardColours pushed = Colours(true, true);
    EXPECT_EQ("", panels::CompareCanvas(host, c, [&](int x, int y) { return PlacardPixel(0, 0, 20, 20, pushed, x, y); },
                                        "placard-value80"));
    EXPECT_EQ("", Problems());
}

}  // namespace
