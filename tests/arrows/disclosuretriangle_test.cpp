// DisclosureTriangle through the stand-in host and the shipped DLL: every
// look pixel by pixel, press tracking drawn at once, the click that flips
// "Value" before "Action", and the setter that redraws without an event.
#include "arrows_fixture.h"

using namespace arrows;

namespace {

const Art kClosedRight = {
    "..K.........", "..KK........", "..KHK.......", "..KHFK......", "..KHFFK.....", "..KHFFSK....",
    "..KHFSK.....", "..KHSK......", "..KHK.......", "..KK........", "..K.........", "............"};
const Art kClosedLeft = {
    ".......K....", "......KK....", ".....KHK....", "....KFHK....", "...KFFHK....", "..KSFFHK....",
    "...KSFHK....", "....KSHK....", ".....KSK....", "......KK....", ".......K....", "............"};
const Art kOpen = {
    "............", "............", "KKKKKKKKKKK.", ".KHHHHHHSK..", "..KFFFFSK...", "...KFFSK....",
    "....KFK.....", ".....K......", "............", "............", "............", "............"};
// Pressed and disabled: flat, in the shadow colour, no relief.
const Art kClosedRightFlat = {
    "..K.........", "..KK........", "..KSK.......", "..KSSK......", "..KSSSK.....", "..KSSSSK....",
    "..KSSSK.....", "..KSSK......", "..KSK.......", "..KK........", "..K.........", "............"};
const Art kClosedLeftFlat = {
    ".......K....", "......KK....", ".....KSK....", "....KSSK....", "...KSSSK....", "..KSSSSK....",
    "...KSSSK....", "....KSSK....", ".....KSK....", "......KK....", ".......K....", "............"};
const Art kOpenFlat = {
    "............", "............", "KKKKKKKKKKK.", ".KSSSSSSSK..", "..KSSSSSK...", "...KSSSK....",
    "....KSK.....", ".....K......", "............", "............", "............", "............"};

struct LookCase {
    const char *name;
    int facing;
    bool value, enabled, pressed;
    const Art *art;
};

const LookCase kLooks[] = {
    {"closed, facing 0", 0, false, true, false, &kClosedRight},
    {"closed, facing 1", 1, false, true, false, &kClosedLeft},
    {"closed, facing 5 (any non-zero)", 5, false, true, false, &kClosedLeft},
    {"closed, facing -1", -1, false, true, false, &kClosedLeft},
    {"open, facing 0", 0, true, true, false, &kOpen},
    {"open, facing 1", 1, true, true, false, &kOpen},
    {"open, facing 5", 5, true, true, false, &kOpen},
    {"disabled closed, facing 0", 0, false, false, false, &kClosedRightFlat},
    {"disabled closed, facing 1", 1, false, false, false, &kClosedLeftFlat},
    {"disabled open", 0, true, false, false, &kOpenFlat},
    {"pressed closed, facing 0", 0, false, true, true, &kClosedRightFlat},
    {"pressed closed, facing 1", 1, false, true, true, &kClosedLeftFlat},
    {"pressed open", 1, true, true, true, &kOpenFlat},
};

class DisclosureTriangle : public ArrowsTest {
protected:
    HostControl *Make(int left = 20, int top = 30, int width = -1, int height = -1)
    {
        HostControl *c = host.Create("DisclosureTriangle", left, top, width, height);
        host.HandleEvent(c, "Action");
        return c;
    }
    bool Value(HostControl *c)
    {
        bool v = false;
        EXPECT_TRUE(host.GetBoolean(c, "Value", &v));
        return v;
    }
};

TEST_F(DisclosureTriangle, EveryLook)
{
    for (const LookCase &look : kLooks) {
        SCOPED_TRACE(look.name);
        for (bool drawInto : {false, true}) {
            SCOPED_TRACE(drawInto ? "OnDrawInto" : "OnRedraw");
            HostControl *c = Make();
            host.SetInteger(c, "Facing", look.facing);
            host.SetBoolean(c, "Value", look.value);
            host.SetEnabled(c, look.enabled);
            // A press is the only way to the pressed look; it draws at once too.
            if (look.pressed)
                ASSERT_TRUE(host.MouseDown(c, 25, 35));
            host.Fill(c, kUntouched);
            ASSERT_TRUE(drawInto ? host.DrawInto(c) : host.Redraw(c));
            EXPECT_EQ("", CompareArt(host, c, 20, 30, *look.art));
            host.Destroy(c);
        }
    }
    EXPECT_EQ("", Problems());
}

// The glyph stays in the top-left 11 x 11 square of a larger control.
TEST_F(DisclosureTriangle, LargerControlDrawsOnlyTheCornerSquare)
{
    HostControl *c = Make(3, 4, 40, 25);
    host.Fill(c, kUntouched);
    host.Redraw(c);
    Art expected(25, std::string(40, '.'));
    for (int y = 0; y < 12; y++)
        expected[y].replace(0, 12, kClosedRight[y]);
    EXPECT_EQ("", CompareArt(host, c, 3, 4, expected));
}

// Each step of a press: the look the canvas shows right after it (drawn by
// the control into its own graphics at once, without a host repaint), and
// the events so far.
struct Step {
    enum Kind { kDown, kDrag, kUp } kind;
    int x, y;          // control-relative
    const Art *look;   // canvas after the step; null: left as before
};

struct PressCase {
    const char *name;
    std::vector<Step> steps;
    bool flips;        // "Value" flipped and "Action" raised once
};

TEST_F(DisclosureTriangle, PressTrackingAndClick)
{
    const PressCase cases[] = {
        {"click", {{Step::kDown, 5, 5, &kClosedRightFlat}, {Step::kUp, 5, 5, &kOpen}}, true},
        {"click on the control's last pixel",
         {{Step::kDown, 11, 11, &kClosedRightFlat}, {Step::kUp, 11, 11, &kOpen}}, true},
        {"drag off and release outside",
         {{Step::kDown, 5, 5, &kClosedRightFlat}, {Step::kDrag, 12, 5, &kClosedRight}, {Step::kUp, 20, 5, nullptr}},
         false},
        {"drag off and back on",
         {{Step::kDown, 5, 5, &kClosedRightFlat},
          {Step::kDrag, 5, -1, &kClosedRight},
          {Step::kDrag, 0, 0, &kClosedRightFlat},
          {Step::kUp, 1, 1, &kOpen}},
         true},
        // The pressed flag decides, not where the release happens: the host
        // may report the release a pixel past the drag it last sent.
        {"release just outside after a drag inside",
         {{Step::kDown, 5, 5, &kClosedRightFlat}, {Step::kDrag, 11, 5, nullptr}, {Step::kUp, 12, 5, &kOpen}}, true},
    };
    for (const PressCase &pc : cases) {
        SCOPED_TRACE(pc.name);
        HostControl *c = Make();
        host.Redraw(c);
        MarkEvents();
        const int invalidationsBefore = c->invalidations;
        for (size_t i = 0; i < pc.steps.size(); i++) {
            const Step &s = pc.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            host.Fill(c, kUntouched);
            const int x = 20 + s.x, y = 30 + s.y;
            if (s.kind == Step::kDown)
                EXPECT_TRUE(host.MouseDown(c, x, y));
            else if (s.kind == Step::kDrag)
                host.MouseDrag(c, x, y);
            else
                host.MouseUp(c, x, y);
            // The release asks the host to repaint instead of drawing; do as
            // a host would.
            if (s.kind == Step::kUp && c->invalidations > invalidationsBefore)
                host.Redraw(c);
            EXPECT_EQ("", CompareArt(host, c, 20, 30, s.look ? *s.look : Art(12, "............")));
        }
        EXPECT_EQ(pc.flips, Value(c));
        EXPECT_EQ(pc.flips ? std::vector<std::string>{"Action"} : std::vector<std::string>{}, EventNames());
        EXPECT_EQ(pc.flips ? 1 : 0, c->invalidations - invalidationsBefore);
        host.Destroy(c);
    }
    EXPECT_EQ("", Problems());
}

// Drags that do not change the pressed state draw nothing.
TEST_F(DisclosureTriangle, DragsDrawOnlyWhenThePressedStateChanges)
{
    HostControl *c = Make();
    host.MouseDown(c, 25, 35);
    const int graphicsBefore = host.Calls("REALGetControlGraphics");
    host.MouseDrag(c, 26, 35);
    host.MouseDrag(c, 27, 36);
    EXPECT_EQ(graphicsBefore, host.Calls("REALGetControlGraphics"));
    host.MouseDrag(c, 50, 36);
    EXPECT_EQ(graphicsBefore + 1, host.Calls("REALGetControlGraphics"));
    host.MouseDrag(c, 60, 36);
    EXPECT_EQ(graphicsBefore + 1, host.Calls("REALGetControlGraphics"));
    EXPECT_EQ(0, host.outstandingGraphics);
}

TEST_F(DisclosureTriangle, NoActionHandlerStillFlipsAndRedraws)
{
    HostControl *c = host.Create("DisclosureTriangle", 0, 0);
    host.MouseDown(c, 3, 3);
    const int before = c->invalidations;
    host.MouseUp(c, 3, 3);
    EXPECT_TRUE(Value(c));
    EXPECT_EQ(before + 1, c->invalidations);
    EXPECT_TRUE(host.events.empty());
}

TEST_F(DisclosureTriangle, DisabledTriangleSwallowsThePressAndNeverToggles)
{
    HostControl *c = Make();
    host.SetEnabled(c, false);
    host.Fill(c, kUntouched);
    const int invalidations = c->invalidations;
    // Consumed even outside the glyph: the host follows the press, and the
    // drag and release do nothing.
    EXPECT_TRUE(host.MouseDown(c, 25, 35));
    host.MouseDrag(c, 26, 36);
    host.MouseDrag(c, 60, 36);
    host.MouseUp(c, 25, 35);
    EXPECT_FALSE(Value(c));
    EXPECT_TRUE(host.events.empty());
    EXPECT_EQ(invalidations, c->invalidations);
    EXPECT_EQ(0, host.Calls("REALGetControlGraphics"));
    EXPECT_EQ("", CompareArt(host, c, 20, 30, Art(12, "............")));
}

TEST_F(DisclosureTriangle, PressOutsideTheControlIsRefused)
{
    HostControl *c = Make();
    for (POINT p : {POINT{32, 35}, POINT{25, 42}, POINT{19, 35}, POINT{25, 29}, POINT{-40000, 35}, POINT{70000, 35}}) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_FALSE(host.MouseDown(c, p.x, p.y));
    }
    EXPECT_EQ(0, host.Calls("REALGetControlGraphics"));
}

// The setter stores the value and asks for a repaint; only a click raises "Action".
TEST_F(DisclosureTriangle, SettingValueRedrawsWithoutAnEvent)
{
    HostControl *c = Make();
    for (bool v : {true, true, false, true}) {
        SCOPED_TRACE(v);
        const int before = c->invalidations;
        ASSERT_TRUE(host.SetBoolean(c, "Value", v));
        EXPECT_EQ(before + 1, c->invalidations);
        EXPECT_EQ(v, Value(c));
        host.Fill(c, kUntouched);
        host.Redraw(c);
        EXPECT_EQ("", CompareArt(host, c, 20, 30, v ? kOpen : kClosedRight));
    }
    EXPECT_TRUE(host.events.empty());
    EXPECT_EQ("", Problems());
}

TEST_F(DisclosureTriangle, OddRectanglesDrawSafely)
{
    HostControl *c = Make();
    for (const HostRect &r : kOddRects) {
        host.SetHostRect(c, r);
        EXPECT_TRUE(host.Redraw(c));
        host.MouseDown(c, r.left, r.top);
        host.MouseDrag(c, r.left + 1, r.top);
        host.MouseUp(c, r.left + 1, r.top);
    }
    EXPECT_EQ("", Problems());
}

TEST_F(DisclosureTriangle, NoGdiObjectLeftAfter100000Draws)
{
    HostControl *c = Make();
    EXPECT_TRUE(testkit::LeavesNoGdiObject(100000, [&](int i) {
        const int look = i % 4;
        host.SetBoolean(c, "Value", look & 1);
        if (look == 2)
            host.MouseDown(c, 22, 32);   // pressed look, drawn at once
        host.Redraw(c);
        if (look == 2)
            host.MouseUp(c, 60, 60);
    }));
    EXPECT_GT(g_gdiCounts.created, 100000);
    EXPECT_EQ(g_gdiCounts.created, g_gdiCounts.deleted);
    EXPECT_EQ("", Problems());
}

}  // namespace
