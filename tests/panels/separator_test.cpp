// Separator's classic look, pixel by pixel: a shadow line and a highlight
// line across the middle, horizontal when the control is wider than high,
// drawn alike by OnRedraw and OnDrawInto.
#include "panels_kit.h"

namespace {

using panels::kUntouched;

struct SeparatorCase {
    const char *name;
    int left, top, width, height;
    bool vertical;
    int shadowAt;       // row (horizontal) or column (vertical) of the shadow line
    bool highlight;     // the highlight line after it lies inside the control
};

const SeparatorCase kSeparatorCases[] = {
    {"default 64 x 4 at (0, 0): rows 2 and 3", 0, 0, 64, 4, false, 2, true},
    {"64 x 4 at (20, 10)", 20, 10, 64, 4, false, 12, true},
    {"4 x 64: vertical", 0, 0, 4, 64, true, 2, true},
    {"10 x 10 square: vertical", 0, 0, 10, 10, true, 5, true},
    {"7 x 3 at (5, 5)", 5, 5, 7, 3, false, 6, true},
    {"3 x 7 at (5, 5)", 5, 5, 3, 7, true, 6, true},
    {"64 x 2: the highlight would fall below", 0, 0, 64, 2, false, 1, false},
    {"64 x 1", 0, 0, 64, 1, false, 0, false},
    {"1 x 1", 3, 3, 1, 1, true, 3, false},
    {"negative corner, halves toward zero", -3, -7, 65, 5, false, -4, true},
};

TEST_F(ShippedPanels, SeparatorClassicLooks)
{
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    for (int into = 0; into < 2; into++) {
        for (const SeparatorCase &k : kSeparatorCases) {
            SCOPED_TRACE(std::string(k.name) + (into ? " (DrawInto)" : " (Redraw)"));
            HostControl *c = host.Create("Separator", k.left, k.top, k.width, k.height);
            ASSERT_NE(nullptr, c);
            host.Fill(c, kUntouched);
            ASSERT_TRUE(into ? host.DrawInto(c) : host.Redraw(c));
            EXPECT_EQ("", panels::CompareCanvas(host, c,
                                                [&](int x, int y) {
                                                    int across = k.vertical ? x : y;
                                                    if (across == k.shadowAt)
                                                        return shadow;
                                                    if (k.highlight && across == k.shadowAt + 1)
                                                        return highlight;
                                                    return kUntouched;
                                                },
                                                "separator"));
            host.Destroy(c);
        }
    }
    EXPECT_EQ("", Problems());
}

}  // namespace
