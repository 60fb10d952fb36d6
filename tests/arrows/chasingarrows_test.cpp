// ChasingArrows through the stand-in host and the shipped DLL: each frame
// against the frame table drawn here with plain GDI calls, frame 0's heads
// at known points, the idle advance and when it stops, and the background
// colour.
#include "arrows_fixture.h"

#include "controls/chasingarrows.h"

using namespace arrows;

namespace {

// The eight frames, as points in the 16 x 16 square: head A, C, B, then the shaft.
const std::vector<std::vector<int>> kFrames = {
    {11, 7, 15, 7, 14, 9, 5, 3, 6, 2, 9, 2, 11, 3, 13, 6, 13, 9},
    {11, 8, 14, 9, 12, 11, 7, 2, 9, 2, 11, 3, 13, 6, 12, 11},
    {11, 10, 13, 12, 10, 12, 9, 2, 11, 3, 13, 6, 12, 11, 10, 12},
    {9, 11, 11, 14, 8, 13, 11, 3, 13, 6, 12, 11, 10, 12, 8, 13},
    {8, 11, 8, 15, 6, 13, 12, 5, 13, 6, 12, 11, 10, 12, 8, 13, 6, 13},
    {6, 14, 7, 11, 4, 12, 13, 7, 12, 11, 10, 12, 8, 13, 6, 13, 4, 12},
    {3, 13, 5, 11, 3, 10, 12, 11, 10, 12, 8, 13, 6, 13, 4, 12, 3, 10},
    {1, 11, 4, 9, 2, 8, 12, 11, 10, 12, 8, 13, 6, 13, 4, 12, 3, 10, 2, 8},
};

// The frame drawn into a 16 x 16 DIB with the calls the control makes: the
// square filled, the head as a black polygon A, B, C, the shaft with
// MoveToEx and LineTo, then the same turned half a circle.
std::vector<COLORREF> ReferenceFrame(int frame, COLORREF background)
{
    testkit::Dib dib(16, 16);
    HDC dc = dib.Dc();
    const RECT square = {0, 0, 16, 16};
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(dc, &square, brush);
    DeleteObject(brush);
    for (bool turned : {false, true}) {
        std::vector<POINT> p;
        const std::vector<int> &f = kFrames[frame];
        for (size_t i = 0; i < f.size(); i += 2)
            p.push_back(turned ? POINT{15 - f[i], 15 - f[i + 1]} : POINT{f[i], f[i + 1]});
        POINT head[3] = {p[0], p[2], p[1]};
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
        Polygon(dc, head, 3);
        SelectObject(dc, oldBrush);
        MoveToEx(dc, p[3].x, p[3].y, NULL);
        for (size_t i = 4; i < p.size(); i++)
            LineTo(dc, p[i].x, p[i].y);
    }
    return testkit::Colours(dib.Read());
}

// Empty when the control's canvas shows `frame` with its corner at (left,
// top) and nothing else of a width x height control was touched.
std::string CompareFrame(StandInHost &host, HostControl *c, int left, int top, int width, int height, int frame,
                         COLORREF background)
{
    const std::vector<COLORREF> expected = ReferenceFrame(frame, background);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            const COLORREF want = x < 16 && y < 16 ? expected[y * 16 + x] : kUntouched;
            if (host.Pixel(c, left + x, top + y) != want)
                return "frame " + std::to_string(frame) + ": pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                       ") differs";
        }
    return "";
}

// The frame the canvas shows with its corner at (left, top) on `background`,
// or -1 when it shows none of the eight: what an idle call or a draw showed.
int FrameShown(StandInHost &host, HostControl *c, int left, int top, COLORREF background)
{
    for (int frame = 0; frame < 8; frame++)
        if (CompareFrame(host, c, left, top, 16, 16, frame, background).empty())
            return frame;
    return -1;
}

const COLORREF kBackground = RGB(0x20, 0x80, 0x40);

class ChasingArrows : public ArrowsTest {
protected:
    HostControl *Make(int left = 100, int top = 50, int width = -1, int height = -1)
    {
        HostControl *c = host.Create("ChasingArrows", left, top, width, height);
        c->background = kBackground;
        return c;
    }
    int FrameShown(HostControl *c, int left = 100, int top = 50) { return ::FrameShown(host, c, left, top, kBackground); }
    // A fresh control shows frame 0; each idle call while it is seen shows the next.
    void IdleTo(HostControl *c, int frames)
    {
        for (int i = 0; i < frames; i++)
            host.Idle(c);
    }
};

TEST_F(ChasingArrows, EachFrameIsTheTableAndItsHalfTurnedTwin)
{
    HostControl *c = Make();
    for (int frame = 0; frame < 8; frame++) {
        IdleTo(c, frame ? 1 : 0);
        for (bool drawInto : {false, true}) {
            SCOPED_TRACE(drawInto ? "OnDrawInto" : "OnRedraw");
            host.Fill(c, kUntouched);
            ASSERT_TRUE(drawInto ? host.DrawInto(c) : host.Redraw(c));
            EXPECT_EQ("", CompareFrame(host, c, 100, 50, 16, 16, frame, kBackground));
            host.Fill(c, kUntouched);
            host.Redraw(c);
            EXPECT_EQ(frame, FrameShown(c));   // a redraw does not advance
        }
    }
    EXPECT_EQ("", Problems());
}

// Frame 0 of a control at (100, 50) has its heads' corners at (111,57),
// (114,59), (115,57) and (104,58), (101,56), (100,58): the frame table moved
// to the control's place.
TEST_F(ChasingArrows, FrameZeroAtOneHundredFiftyHasItsHeadsOnTheirCorners)
{
    HostControl *c = Make(100, 50);
    host.Fill(c, kUntouched);
    host.Redraw(c);
    for (POINT p : {POINT{111, 57}, POINT{114, 59}, POINT{115, 57}, POINT{104, 58}, POINT{101, 56}, POINT{100, 58},
                    POINT{105, 53}, POINT{110, 62}}) {   // the shafts' tails
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_EQ(RGB(0, 0, 0), host.Pixel(c, p.x, p.y));
    }
    // Inside the square but on neither arrow: the host's background.
    EXPECT_EQ(kBackground, host.Pixel(c, 100, 50));
    EXPECT_EQ(kBackground, host.Pixel(c, 107, 57));
    EXPECT_EQ(kBackground, host.Pixel(c, 115, 65));
}

// The classic frames are kept as pixels between draws: another background
// colour from the host, or another pen in its DC, shows on the very next
// draw of the same frame.
TEST_F(ChasingArrows, ABackgroundOrPenChangedAfterADrawShowsOnTheNextDraw)
{
    HostControl *c = Make(100, 50);
    host.Redraw(c);
    const COLORREF other = RGB(0x90, 0x10, 0x70);
    c->background = other;
    host.Fill(c, kUntouched);
    host.Redraw(c);
    EXPECT_EQ("", CompareFrame(host, c, 100, 50, 16, 16, 0, other));

    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ oldPen = SelectObject(c->canvas.dc, red);
    host.Redraw(c);
    EXPECT_EQ(RGB(255, 0, 0), host.Pixel(c, 105, 53)) << "a shaft's tail, in the DC's pen";
    SelectObject(c->canvas.dc, oldPen);
    DeleteObject(red);
    host.Redraw(c);
    EXPECT_EQ(RGB(0, 0, 0), host.Pixel(c, 105, 53));
    EXPECT_EQ("", Problems());
}

TEST_F(ChasingArrows, LargerControlPaintsOnlyItsCornerSquare)
{
    HostControl *c = Make(10, 20, 40, 30);
    IdleTo(c, 3);
    host.Fill(c, kUntouched);
    host.Redraw(c);
    EXPECT_EQ("", CompareFrame(host, c, 10, 20, 40, 30, 3, kBackground));
}

// Each idle call while visible shows the next frame at once, through the
// control's own graphics; after frame 7 comes frame 0.
TEST_F(ChasingArrows, IdleAdvancesOneFrameAndDrawsAtOnce)
{
    HostControl *c = Make();
    for (int step = 1; step <= 17; step++) {
        SCOPED_TRACE("idle call " + std::to_string(step));
        host.Fill(c, kUntouched);
        const int graphics = host.Calls("REALGetControlGraphics");
        host.Idle(c);
        EXPECT_EQ(step % 8, FrameShown(c));
        EXPECT_NE(-1, FrameShown(c)) << "seen, the control drew on the idle call";
        EXPECT_EQ(graphics + 1, host.Calls("REALGetControlGraphics"));
        EXPECT_EQ("", CompareFrame(host, c, 100, 50, 16, 16, step % 8, kBackground));
        // A redraw between two idle calls paints the same frame again.
        host.Fill(c, kUntouched);
        host.Redraw(c);
        EXPECT_EQ("", CompareFrame(host, c, 100, 50, 16, 16, step % 8, kBackground));
    }
    EXPECT_EQ(0, host.outstandingGraphics);
    EXPECT_EQ("", Problems());
}

TEST_F(ChasingArrows, IdleStopsWhileTheControlOrItsTabPageIsHidden)
{
    const struct {
        const char *name;
        bool visible, tabVisible;
    } cases[] = {{"control hidden", false, true}, {"tab page hidden", true, false}, {"both hidden", false, false}};
    for (const auto &hc : cases) {
        SCOPED_TRACE(hc.name);
        HostControl *c = Make();
        IdleTo(c, 2);
        ASSERT_EQ(2, FrameShown(c));
        host.SetVisible(c, hc.visible);
        host.SetTabPanelVisible(c, hc.tabVisible);
        host.Fill(c, kUntouched);
        const int graphics = host.Calls("REALGetControlGraphics");
        for (int i = 0; i < 5; i++)
            host.Idle(c);
        EXPECT_EQ(graphics, host.Calls("REALGetControlGraphics"));
        EXPECT_EQ("", CompareArt(host, c, 100, 50, Art(16, "................")));
        host.Redraw(c);
        EXPECT_EQ(2, FrameShown(c));
        host.Idle(c);
        EXPECT_EQ(2, FrameShown(c)) << "hidden, an idle call neither advances nor draws";
        // Shown again: the frame after the one last shown.
        host.SetVisible(c, true);
        host.SetTabPanelVisible(c, true);
        host.Idle(c);
        EXPECT_EQ(3, FrameShown(c));
        EXPECT_EQ(graphics + 1, host.Calls("REALGetControlGraphics")) << "seen again, the idle call draws";
        EXPECT_EQ("", CompareFrame(host, c, 100, 50, 16, 16, 3, kBackground));
        host.Destroy(c);
    }
}

// Out-of-range frames (the instance data written by someone else) draw
// nothing; the next idle call brings the animation back into the table.
TEST_F(ChasingArrows, FrameOutsideTheTableDrawsNothing)
{
    HostControl *c = Make();
    for (int frame : {8, 100, -1, -2147483647 - 1}) {
        SCOPED_TRACE(frame);
        // No host routine or property sets a frame: the field is written
        // directly, as a damaged or foreign instance block would hold it.
        host.Data<ChasingArrowsData>(c)->frame = frame;
        host.Fill(c, kUntouched);
        host.Redraw(c);
        EXPECT_EQ("", CompareArt(host, c, 100, 50, Art(16, "................")));
        host.Fill(c, kUntouched);
        host.Idle(c);
        EXPECT_NE(-1, FrameShown(c)) << "the idle call draws a frame of the table";
        EXPECT_EQ((int)(((uint32_t)frame + 1) % 8), FrameShown(c));
    }
    EXPECT_EQ(0, host.outstandingGraphics);
    EXPECT_EQ("", Problems());
}

TEST_F(ChasingArrows, OddRectanglesDrawSafely)
{
    HostControl *c = Make();
    for (const HostRect &r : kOddRects) {
        host.SetHostRect(c, r);
        EXPECT_TRUE(host.Redraw(c));
        host.Idle(c);
    }
    EXPECT_EQ(0, host.outstandingGraphics);
    EXPECT_EQ("", Problems());
}

// The eight frames are kept as pixels for the class while any ChasingArrows
// lives: made by the first round, never again, and given back with the last.
TEST_F(ChasingArrows, NoGdiObjectLeftAfter100000DrawsNorOnceTheLastIsGone)
{
    host.Destroy(Make());   // the stand-in host's own objects stay once made
    EXPECT_TRUE(testkit::LeavesNoGdiObject(1, [&](int) {
        HostControl *c = Make();
        for (int i = 0; i < 8; i++)
            host.Idle(c);
        EXPECT_TRUE(testkit::LeavesNoGdiObject(100000, [&](int i) {
            if (i % 2)
                host.Idle(c);
            else
                host.Redraw(c);
        }));
        host.Destroy(c);
    }));
    EXPECT_EQ(1, g_gdiCounts.created) << "one bitmap holding the eight frames; the DC's own pen and brush draw";
    EXPECT_EQ(g_gdiCounts.created, g_gdiCounts.deleted);
    EXPECT_EQ("", Problems());
}

// Hosts without the routines: no background colour means the button face;
// no visibility answers means the arrows stay where they are.
class ChasingArrowsBareHost : public testing::Test {
protected:
    StandInHost host;
    void SetUp() override
    {
        for (const char *name : {"REALSetSpecialBackground", "GetControlVisible", "GetTabPanelVisible"})
            host.Withhold(name);
        ASSERT_TRUE(host.Load(testkit::ShipFile(L"plugin/pavo100.dll").c_str()));
    }
};

TEST_F(ChasingArrowsBareHost, ButtonFaceBackgroundAndNoAdvance)
{
    HostControl *c = host.Create("ChasingArrows", 0, 0);
    c->background = kBackground;   // not asked for: the routine is missing
    host.Fill(c, kUntouched);
    host.Redraw(c);
    EXPECT_EQ("", CompareFrame(host, c, 0, 0, 16, 16, 0, GetSysColor(COLOR_BTNFACE)));
    host.Fill(c, kUntouched);
    host.Idle(c);
    host.Idle(c);
    EXPECT_EQ("", CompareArt(host, c, 0, 0, Art(16, "................"))) << "not seen: the idle calls drew nothing";
    host.Redraw(c);
    EXPECT_EQ(0, FrameShown(host, c, 0, 0, GetSysColor(COLOR_BTNFACE)));
    EXPECT_TRUE(host.errors.empty());
}

}  // namespace
