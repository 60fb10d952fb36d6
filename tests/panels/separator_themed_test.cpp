// Separator under Windows XP's visual styles (this program is run as an XP
// program): the shipped plug-in draws the toolbar separator of the current
// style in a three-pixel band across the middle, exactly what the theme
// library draws for that part and band; and every Separator holds one
// reference on the theme library while it lives.
#include "panels_kit.h"

#include <uxtheme.h>
#include <winternl.h>

namespace {

using panels::kUntouched;

using testkit::LoaderReferences;

// The style's images are blended by their alpha into the destination, and
// into a destination whose alpha is 0 Wine's blend shows nothing: what a
// window on the screen shows is an opaque destination, so the canvas and
// the reference start opaque.
const DWORD kOpaque = 0xFF000000;

void FillOpaque(StandInHost &host, HostControl *c)
{
    host.Fill(c, kUntouched);
    for (int i = 0; i < c->canvas.width * c->canvas.height; i++)
        c->canvas.bits[i] |= kOpaque;
}

class ThemedSeparator : public ShippedPanels {
protected:
    HTHEME theme = NULL;

    void SetUp() override
    {
        OSVERSIONINFOA v = {};
        v.dwOSVersionInfoSize = sizeof v;
        GetVersionExA(&v);
        ASSERT_EQ(5u, v.dwMajorVersion) << "this program must be run as a Windows XP program";
        ASSERT_EQ(1u, v.dwMinorVersion) << "this program must be run as a Windows XP program";
        theme = OpenThemeData(NULL, L"Toolbar");
        ASSERT_NE(nullptr, theme) << "no visual style is active";
        ShippedPanels::SetUp();
    }
    void TearDown() override
    {
        if (theme)
            CloseThemeData(theme);
    }

    // The canvas a control of these bounds would show after the theme
    // library drew `part` in `band` over the untouched colour.
    std::vector<COLORREF> Reference(const HostRect &bounds, int part, const RECT &band)
    {
        int w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
        testkit::Dib dib(w, h);
        DWORD *p = dib.Bits();
        for (int i = 0; i < w * h; i++)
            p[i] = testkit::Rgb(kUntouched) | kOpaque;
        SetWindowOrgEx(dib.Dc(), bounds.left, bounds.top, NULL);
        DrawThemeBackground(theme, dib.Dc(), part, 1, &band, NULL);
        return testkit::Colours(dib.Read());
    }
};

struct ThemedCase {
    const char *name;
    int left, top, width, height;
    int part;     // 6: horizontal band (TP_SEPARATORVERT), 5: vertical (TP_SEPARATOR)
    RECT band;    // window coordinates
};

const ThemedCase kThemedCases[] = {
    {"default 64 x 4 at (0, 0): band (0, 1, 64, 4)", 0, 0, 64, 4, 6, {0, 1, 64, 4}},
    {"100 x 9 at (20, 30)", 20, 30, 100, 9, 6, {20, 33, 120, 36}},
    {"4 x 64: vertical band", 0, 0, 4, 64, 5, {1, 0, 4, 64}},
    {"10 x 10 square at (7, 3): vertical", 7, 3, 10, 10, 5, {11, 3, 14, 13}},
};

// Under Wine's light style the toolbar separator images keep two-pixel
// content margins, so in the three-pixel band nothing shows: the themed
// separator is the style's (empty) drawing of that band, and the classic
// lines are gone.
TEST_F(ThemedSeparator, LooksAreTheStylesToolbarSeparator)
{
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    for (int into = 0; into < 2; into++) {
        for (const ThemedCase &k : kThemedCases) {
            SCOPED_TRACE(std::string(k.name) + (into ? " (DrawInto)" : " (Redraw)"));
            HostControl *c = host.Create("Separator", k.left, k.top, k.width, k.height);
            ASSERT_NE(nullptr, c);
            std::vector<COLORREF> reference = Reference(c->bounds, k.part, k.band);
            FillOpaque(host, c);
            ASSERT_TRUE(into ? host.DrawInto(c) : host.Redraw(c));
            bool differsFromClassic = false;
            EXPECT_EQ("", panels::CompareCanvas(host, c,
                                                [&](int x, int y) {
                                                    COLORREF want = reference[(y - k.top) * k.width + (x - k.left)];
                                                    POINT p = {x, y};
                                                    if (want != kUntouched)
                                                        EXPECT_TRUE(PtInRect(&k.band, p)) << x << "," << y;
                                                    // Where the classic look has its lines.
                                                    bool vertical = k.part == 5;
                                                    int mid = vertical ? k.left + k.width / 2 : k.top + k.height / 2;
                                                    int across = vertical ? x : y;
                                                    COLORREF classic = across == mid ? shadow : across == mid + 1 ? highlight : kUntouched;
                                                    if (want != classic)
                                                        differsFromClassic = true;
                                                    return want;
                                                },
                                                "separator-themed"));
            EXPECT_TRUE(differsFromClassic);
            host.Destroy(c);
        }
    }
    EXPECT_EQ("", Problems());
}

// One reference on uxtheme.dll per live Separator, none left after the last.
TEST_F(ThemedSeparator, TheThemeLibraryFollowsTheLiveSeparators)
{
    int base = LoaderReferences(L"uxtheme.dll");
    ASSERT_GT(base, 0);
    HostControl *s[3];
    for (int i = 0; i < 3; i++) {
        s[i] = host.Create("Separator", 0, 10 * i, 64, 4);
        EXPECT_EQ(base + i + 1, LoaderReferences(L"uxtheme.dll")) << "after creating " << i + 1;
    }
    host.Destroy(s[1]);
    EXPECT_EQ(base + 2, LoaderReferences(L"uxtheme.dll"));
    // The survivors still draw themed: the class-wide handle stayed open.
    FillOpaque(host, s[2]);
    ASSERT_TRUE(host.Redraw(s[2]));
    std::vector<COLORREF> reference = Reference(s[2]->bounds, 6, RECT{0, 21, 64, 24});
    EXPECT_EQ("", panels::CompareCanvas(host, s[2], [&](int x, int y) { return reference[(y - 20) * 64 + x]; },
                                        "separator-survivor"));
    host.Destroy(s[0]);
    host.Destroy(s[2]);
    EXPECT_EQ(base, LoaderReferences(L"uxtheme.dll"));

    // A new first Separator opens the class's handle again.
    HostControl *again = host.Create("Separator", 0, 0, 64, 4);
    FillOpaque(host, again);
    ASSERT_TRUE(host.Redraw(again));
    reference = Reference(again->bounds, 6, RECT{0, 1, 64, 4});
    EXPECT_EQ("", panels::CompareCanvas(host, again, [&](int x, int y) { return reference[y * 64 + x]; },
                                        "separator-again"));
    host.Destroy(again);
    EXPECT_EQ(base, LoaderReferences(L"uxtheme.dll"));
    EXPECT_EQ("", Problems());
}

// Themed drawing leaves no GDI object behind either.
TEST_F(ThemedSeparator, NoGdiObjectLeftAfterManyThemedDraws)
{
    // The theme library keeps each part's image once it was first drawn:
    // both parts are drawn before counting.
    HostControl *c = host.Create("Separator", 0, 0, 4, 64);
    host.Redraw(c);
    host.SetBounds(c, 0, 0, 64, 4);
    host.Redraw(c);
    EXPECT_TRUE(testkit::LeavesNoGdiObject(100000, [&](int i) {
        if (i % 1000 == 0)
            host.SetBounds(c, 0, 0, i / 1000 % 2 ? 4 : 64, i / 1000 % 2 ? 64 : 4);
        if (i % 2)
            host.DrawInto(c);
        else
            host.Redraw(c);
    }));
    host.Destroy(c);
    EXPECT_EQ("", Problems());
}

}  // namespace
