// PopupArrow through the stand-in host and the shipped DLL: the eight glyphs
// pixel by pixel, nothing for an unknown facing, and the mouse events with
// control-relative coordinates.
#include "arrows_fixture.h"

using namespace arrows;

namespace {

struct GlyphCase {
    int facing;
    Art art;   // the whole default 10 x 10 control
};

const GlyphCase kGlyphs[] = {
    {0, {"K.........", "KK........", "KKK.......", "KKKK......", "KKKKK.....",
         "KKKK......", "KKK.......", "KK........", "K.........", ".........."}},
    {1, {"....K.....", "...KK.....", "..KKK.....", ".KKKK.....", "KKKKK.....",
         ".KKKK.....", "..KKK.....", "...KK.....", "....K.....", ".........."}},
    {2, {"....K.....", "...KKK....", "..KKKKK...", ".KKKKKKK..", "KKKKKKKKK.",
         "..........", "..........", "..........", "..........", ".........."}},
    {3, {"KKKKKKKKK.", ".KKKKKKK..", "..KKKKK...", "...KKK....", "....K.....",
         "..........", "..........", "..........", "..........", ".........."}},
    {4, {"K.........", "KK........", "KKK.......", "KK........", "K.........",
         "..........", "..........", "..........", "..........", ".........."}},
    {5, {"..K.......", ".KK.......", "KKK.......", ".KK.......", "..K.......",
         "..........", "..........", "..........", "..........", ".........."}},
    {6, {"..K.......", ".KKK......", "KKKKK.....", "..........", "..........",
         "..........", "..........", "..........", "..........", ".........."}},
    {7, {"KKKKK.....", ".KKK......", "..K.......", "..........", "..........",
         "..........", "..........", "..........", "..........", ".........."}},
};

const Art kBlank10 = Art(10, "..........");

class PopupArrow : public ArrowsTest {};

TEST_F(PopupArrow, EachFacingDrawsItsGlyphInTheTopLeftCorner)
{
    HostControl *c = host.Create("PopupArrow", 30, 20);
    for (const GlyphCase &g : kGlyphs) {
        SCOPED_TRACE("Facing " + std::to_string(g.facing));
        for (bool drawInto : {false, true}) {
            SCOPED_TRACE(drawInto ? "OnDrawInto" : "OnRedraw");
            host.Fill(c, kUntouched);
            ASSERT_TRUE(host.SetInteger(c, "Facing", g.facing));
            host.Fill(c, kUntouched);
            ASSERT_TRUE(drawInto ? host.DrawInto(c) : host.Redraw(c));
            EXPECT_EQ("", CompareArt(host, c, 30, 20, g.art));
        }
    }
    EXPECT_EQ("", Problems());
}

// A larger control keeps its glyph at the corner, and whatever the glyph
// does not cover stays as it was: the control erases nothing.
TEST_F(PopupArrow, GlyphStaysInTheCornerOfALargerControlAndNothingIsErased)
{
    HostControl *c = host.Create("PopupArrow", 5, 7, 40, 30);
    host.SetInteger(c, "Facing", 3);
    host.Fill(c, kUntouched);
    host.Redraw(c);
    Art expected(30, std::string(40, '.'));
    for (int y = 0; y < 5; y++)
        for (int x = y; x <= 8 - y; x++)
            expected[y][x] = 'K';
    EXPECT_EQ("", CompareArt(host, c, 5, 7, expected));
    // The next facing is drawn over the old glyph, which the host erases if it wants.
    host.SetInteger(c, "Facing", 0);
    for (int y = 0; y < 9; y++)
        for (int x = 0; x <= std::min(y, 8 - y); x++)
            expected[y][x] = 'K';
    EXPECT_EQ("", CompareArt(host, c, 5, 7, expected));
    EXPECT_EQ("", Problems());
}

TEST_F(PopupArrow, FacingOutsideTheTableDrawsNothing)
{
    HostControl *c = host.Create("PopupArrow", 0, 0);
    for (int facing : {-1, 8, 9, 100, -2147483647 - 1, 2147483647}) {
        SCOPED_TRACE("Facing " + std::to_string(facing));
        host.Fill(c, kUntouched);
        host.SetInteger(c, "Facing", facing);
        host.Fill(c, kUntouched);
        host.Redraw(c);
        host.DrawInto(c);
        EXPECT_EQ("", CompareArt(host, c, 0, 0, kBlank10));
    }
    EXPECT_EQ("", Problems());
}

// Odd rectangles only move or clip the glyph; the drawing never fails.
TEST_F(PopupArrow, OddRectanglesDrawSafely)
{
    const HostRect rects[] = {
        {10, 10, 10, 10},         // empty
        {40, 40, 10, 10},         // inverted
        {-5, -3, 5, 7},           // partly off the window
        {-32768, -32768, 32767, 32767},   // huge
        {32760, 32760, 32767, 32767},     // glyph corners beyond 16 bits
    };
    HostControl *c = host.Create("PopupArrow", 0, 0);
    for (const HostRect &r : rects) {
        SCOPED_TRACE("rect " + std::to_string(r.left) + "," + std::to_string(r.top) + " - " +
                     std::to_string(r.right) + "," + std::to_string(r.bottom));
        host.SetHostRect(c, r);
        for (int facing = 0; facing < 8; facing++) {
            host.SetInteger(c, "Facing", facing);
            EXPECT_TRUE(host.Redraw(c));
            EXPECT_TRUE(host.DrawInto(c));
        }
    }
    // Partly off the window: the visible part of the down glyph is where it belongs.
    host.SetHostRect(c, {-2, -3, 8, 7});
    host.SetInteger(c, "Facing", 3);
    host.Fill(c, kUntouched);
    host.Redraw(c);
    EXPECT_EQ(RGB(0, 0, 0), host.Pixel(c, 1, -2));
    EXPECT_EQ(RGB(0, 0, 0), host.Pixel(c, 1, 1));
    EXPECT_EQ(RGB(0, 0, 0), host.Pixel(c, 1, 2));
    EXPECT_EQ(kUntouched, host.Pixel(c, 2, 2));
    EXPECT_EQ("", Problems());
}

struct MouseCase {
    const char *name;
    bool handlerAnswer;   // what the user's MouseDown returns
    bool withHandlers;
};

// The arrow has no look of its own to track: every press goes to the user,
// whose MouseDown answer decides whether drags and the release follow, and
// the coordinates are relative to the control's corner.
TEST_F(PopupArrow, MouseGoesToTheUsersEventsWithControlRelativeCoordinates)
{
    const MouseCase cases[] = {
        {"MouseDown answers true", true, true},
        {"MouseDown answers false", false, true},
        {"no handlers", false, false},
    };
    for (const MouseCase &m : cases) {
        SCOPED_TRACE(m.name);
        // A control per case, all kept alive: handlers belong to a control.
        StandInHost &h = host;
        HostControl *c = h.Create("PopupArrow", 50, 40);
        if (m.withHandlers) {
            h.HandleEvent(c, "MouseDown", m.handlerAnswer);
            h.HandleEvent(c, "MouseDrag");
            h.HandleEvent(c, "MouseUp");
        }
        const size_t mark = h.events.size();
        h.Fill(c, kUntouched);
        EXPECT_EQ(m.handlerAnswer, h.MouseDown(c, 53, 44));
        h.MouseDrag(c, 70, 30);   // the pointer may leave the control
        h.MouseUp(c, 48, 39);
        const std::vector<HostEventCall> events = h.EventsSince(mark);
        std::vector<std::string> expected;
        if (m.withHandlers) {
            ASSERT_GE(events.size(), 1u);
            EXPECT_EQ("MouseDown", events[0].name);
            EXPECT_EQ(3, events[0].x);
            EXPECT_EQ(4, events[0].y);
            EXPECT_TRUE(events[0].hasXY);
            if (m.handlerAnswer) {
                ASSERT_EQ(3u, events.size());
                EXPECT_EQ("MouseDrag", events[1].name);
                EXPECT_EQ(20, events[1].x);
                EXPECT_EQ(-10, events[1].y);
                EXPECT_EQ("MouseUp", events[2].name);
                EXPECT_EQ(-2, events[2].x);
                EXPECT_EQ(-1, events[2].y);
            } else {
                EXPECT_EQ(1u, events.size());
            }
        } else {
            EXPECT_TRUE(events.empty());
        }
        // No pressed look: the mouse leaves the pixels alone.
        EXPECT_EQ("", CompareArt(h, c, 50, 40, kBlank10));
    }
    EXPECT_EQ("", Problems());
}

// Enabled or not, the press is the user's to judge.
TEST_F(PopupArrow, DisabledArrowStillHandsThePressToTheUser)
{
    HostControl *c = host.Create("PopupArrow", 0, 0);
    host.SetEnabled(c, false);
    host.HandleEvent(c, "MouseDown", true);
    EXPECT_TRUE(host.MouseDown(c, 2, 3));
    ASSERT_EQ(1u, host.events.size());
    EXPECT_EQ(2, host.events[0].x);
    EXPECT_EQ(3, host.events[0].y);
}

TEST_F(PopupArrow, NoGdiObjectLeftAfter100000Draws)
{
    HostControl *c = host.Create("PopupArrow", 0, 0);
    EXPECT_TRUE(testkit::LeavesNoGdiObject(100000, [&](int i) {
        host.SetInteger(c, "Facing", i % 10);   // 8 and 9 draw nothing
    }));
    EXPECT_EQ(g_gdiCounts.created, g_gdiCounts.deleted);
    EXPECT_EQ("", Problems());
}

}  // namespace
