// LittleArrows on XP with Wine's visual style, through the shipped DLL: each
// themed look is exactly what the system's "Spin" theme paints for the
// parts and states of that look, drawn here into a DIB of the same size.
#include "arrows_fixture.h"

#include <functional>
#include <uxtheme.h>

using namespace arrows;

namespace {

struct SpinPaint {
    int part, state;   // part 1 up in (0,0)-(13,11), part 2 down in (0,12)-(13,23)
};

// What the theme draws for these parts over a canvas of kUntouched.
std::vector<COLORREF> Reference(HTHEME theme, const std::vector<SpinPaint> &paints)
{
    testkit::Dib dib(13, 23);
    HDC dc = dib.Dc();
    const DWORD fill = testkit::Rgb(kUntouched);
    for (int i = 0; i < 13 * 23; i++)
        dib.Bits()[i] = fill;
    for (const SpinPaint &p : paints) {
        const RECT r = p.part == 1 ? RECT{0, 0, 13, 11} : RECT{0, 12, 13, 23};
        DrawThemeBackground(theme, dc, p.part, p.state, &r, NULL);
    }
    return testkit::Colours(dib.Read());
}

class LittleArrowsXp : public ArrowsTest {};

TEST_F(LittleArrowsXp, ThemedLooksAreTheSpinThemesParts)
{
    HTHEME theme = OpenThemeData(NULL, L"Spin");
    ASSERT_TRUE(theme != NULL) << "no visual style: this exe must see Windows XP";
    const int L = 10, T = 20;
    HostControl *c = host.Create("LittleArrows", L, T);
    host.HandleEvent(c, "Up");
    const struct {
        const char *name;
        std::function<void()> setUp;
        bool redraw;                    // false: the look drawn at once by the step itself
        std::vector<SpinPaint> paints;
    } looks[] = {
        {"normal", [] {}, true, {{1, 1}, {2, 1}}},
        {"hot up", [&] { host.MouseMove(c, L + 3, T + 3); }, true, {{1, 2}, {2, 1}}},
        {"hot down", [&] { host.MouseMove(c, L + 3, T + 20); }, true, {{1, 1}, {2, 2}}},
        {"pointer gone", [&] { host.MouseExit(c); }, true, {{1, 1}, {2, 1}}},
        {"up held: only the up arrow is painted", [&] { host.MouseDown(c, L + 3, T + 3); }, false, {{1, 3}}},
        {"released", [&] { host.MouseUp(c, L + 3, T + 3); }, false, {{1, 1}, {2, 1}}},
        {"down held", [&] { host.MouseDown(c, L + 3, T + 15); }, false, {{2, 3}}},
        {"disabled", [&] { host.MouseUp(c, L + 3, T + 15); host.SetEnabled(c, false); }, true, {{1, 4}, {2, 4}}},
    };
    for (const auto &look : looks) {
        SCOPED_TRACE(look.name);
        host.Fill(c, kUntouched);
        look.setUp();
        if (look.redraw) {
            host.Fill(c, kUntouched);
            host.Redraw(c);
        }
        const std::vector<COLORREF> expected = Reference(theme, look.paints);
        int differences = 0;
        for (int y = 0; y < 23; y++)
            for (int x = 0; x < 13; x++)
                if (host.Pixel(c, L + x, T + y) != expected[y * 13 + x] && differences++ == 0)
                    ADD_FAILURE() << "first difference at (" << x << ", " << y << ")";
        EXPECT_EQ(0, differences);
        // The row between the arrows is never painted.
        for (int x = 0; x < 13; x++)
            EXPECT_EQ(kUntouched, host.Pixel(c, L + x, T + 11));
    }
    CloseThemeData(theme);
    EXPECT_EQ("", Problems());
}

// The theme engine keeps what it loaded for the first drawing of each look;
// one round of every look first, so that only what the drawings leave counts.
TEST_F(LittleArrowsXp, NoGdiObjectLeftAfter20000ThemedDraws)
{
    HostControl *c = host.Create("LittleArrows", 0, 0);
    auto draw = [&](int i) { RedrawLittleArrowsHolding(host, c, i % 3, i % 4 != 3); };
    for (int i = 0; i < 12; i++)
        draw(i);
    // Fewer than the classic 100,000: Wine's theme drawing is slow enough to
    // take this past the test time limit.
    EXPECT_TRUE(testkit::LeavesNoGdiObject(20000, draw));
    EXPECT_EQ(g_gdiCounts.created, g_gdiCounts.deleted);
    EXPECT_EQ("", Problems());
}

}  // namespace
