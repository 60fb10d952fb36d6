// LittleArrows (classic look) through the stand-in host and the shipped DLL:
// every look pixel by pixel, the press, drag and release rules, and the
// auto-repeat timed by a clock the test sets (the plug-in's GetTickCount is
// redirected), including presses around the wrap of the system tick counter.
#include "arrows_fixture.h"

#include "controls/littlearrows.h"

using namespace arrows;

namespace {

const Art kNormal = {
    "KKKKKKKKKKKKK", "KHHHHHHHHHHFK", "KHFFFFFFFFFSK", "KHFFFFFFFFFSK", "KHFFFFKFFFFSK", "KHFFFKKKFFFSK",
    "KHFFKKKKKFFSK", "KHFKKKKKKKFSK", "KHFFFFFFFFFSK", "KHFFFFFFFFFSK", "KFSSSSSSSSSSK", "KKKKKKKKKKKKK",
    "KHHHHHHHHHFFK", "KHFFFFFFFFFFK", "KHFFFFFFFFFSK", "KHFKKKKKKKFSK", "KHFFKKKKKFFSK", "KHFFFKKKFFFSK",
    "KHFFFFKFFFFSK", "KHFFFFFFFFFSK", "KHFFFFFFFFFSK", "KFSSSSSSSSSSK", "KKKKKKKKKKKKK"};
const Art kUpPressed = {
    "KKKKKKKKKKKKK", "KSSSSSSSSSSFK", "KSFFFFFFFFFFK", "KSFFFFFFFFFFK", "KSFFFFFFFFFFK", "KSFFFFFKFFFFK",
    "KSFFFFKKKFFFK", "KSFFFKKKKKFFK", "KSFFKKKKKKKFK", "KSFFFFFFFFFFK", "KFFFFFFFFFFFK", "KKKKKKKKKKKKK",
    "KHHHHHHHHHFFK", "KHFFFFFFFFFFK", "KHFFFFFFFFFSK", "KHFKKKKKKKFSK", "KHFFKKKKKFFSK", "KHFFFKKKFFFSK",
    "KHFFFFKFFFFSK", "KHFFFFFFFFFSK", "KHFFFFFFFFFSK", "KFSSSSSSSSSSK", "KKKKKKKKKKKKK"};
const Art kDownPressed = {
    "KKKKKKKKKKKKK", "KHHHHHHHHHHFK", "KHFFFFFFFFFSK", "KHFFFFFFFFFSK", "KHFFFFKFFFFSK", "KHFFFKKKFFFSK",
    "KHFFKKKKKFFSK", "KHFKKKKKKKFSK", "KHFFFFFFFFFSK", "KHFFFFFFFFFSK", "KFSSSSSSSSSSK", "KKKKKKKKKKKKK",
    "KSSSSSSSSSFFK", "KSFFFFFFFFFFK", "KSFFFFFFFFFFK", "KSFFFFFFFFFFK", "KSFFKKKKKKKFK", "KSFFFKKKKKFFK",
    "KSFFFFKKKFFFK", "KSFFFFFKFFFFK", "KSFFFFFFFFFFK", "KFFFFFFFFFFFK", "KKKKKKKKKKKKK"};
// Flat: dark grey frame, face-coloured edges, light grey glyphs outlined with
// the context's pen, the divider in that pen too.
const Art kDisabled = {
    "DDDDDDDDDDDDD", "DFFFFFFFFFFFD", "DFFFFFFFFFFFD", "DFFFFFFFFFFFD", "DFFFFFKFFFFFD", "DFFFFKLKFFFFD",
    "DFFFKLLLKFFFD", "DFFKKKKKKKFFD", "DFFFFFFFFFFFD", "DFFFFFFFFFFFD", "DFFFFFFFFFFFD", "KKKKKKKKKKKKD",
    "DFFFFFFFFFFFD", "DFFFFFFFFFFFD", "DFFFFFFFFFFFD", "DFFKKKKKKKFFD", "DFFFKLLLKFFFD", "DFFFFKLKFFFFD",
    "DFFFFFKFFFFFD", "DFFFFFFFFFFFD", "DFFFFFFFFFFFD", "DFFFFFFFFFFFD", "DDDDDDDDDDDDD"};

// The glyph follows the held arrow even when flat: the press offset does not
// look at the enabled state.
const Art kDisabledUpHeld = {
    "DDDDDDDDDDDDD", "DFFFFFFFFFFFD", "DFFFFFFFFFFFD", "DFFFFFFFFFFFD", "DFFFFFFFFFFFD", "DFFFFFFKFFFFD",
    "DFFFFFKLKFFFD", "DFFFFKLLLKFFD", "DFFFKKKKKKKFD", "DFFFFFFFFFFFD", "DFFFFFFFFFFFD", "KKKKKKKKKKKKD",
    "DFFFFFFFFFFFD", "DFFFFFFFFFFFD", "DFFFFFFFFFFFD", "DFFKKKKKKKFFD", "DFFFKLLLKFFFD", "DFFFFKLKFFFFD",
    "DFFFFFKFFFFFD", "DFFFFFFFFFFFD", "DFFFFFFFFFFFD", "DFFFFFFFFFFFD", "DDDDDDDDDDDDD"};

const int L = 40, T = 60;   // where the tests place the control

class LittleArrows : public ArrowsTest {
protected:
    HostControl *Make(int left = L, int top = T, int width = -1, int height = -1)
    {
        HostControl *c = host.Create("LittleArrows", left, top, width, height);
        host.HandleEvent(c, "Up");
        host.HandleEvent(c, "Down");
        return c;
    }
    // The point of the up (1) or down (2) arrow the tests press.
    static POINT PartPoint(int part, int left = L, int top = T) { return POINT{left + 6, top + (part == 1 ? 3 : 15)}; }
};

struct LookCase {
    const char *name;
    int pressedPart;   // 0, 1 up, 2 down
    bool enabled;
    const Art *art;
};

TEST_F(LittleArrows, EveryClassicLook)
{
    const LookCase looks[] = {
        {"normal", 0, true, &kNormal},
        {"up pressed", 1, true, &kUpPressed},
        {"down pressed", 2, true, &kDownPressed},
        {"disabled", 0, false, &kDisabled},
        {"disabled while the up arrow is held", 1, false, &kDisabledUpHeld},
    };
    for (const LookCase &look : looks) {
        SCOPED_TRACE(look.name);
        for (bool drawInto : {false, true}) {
            SCOPED_TRACE(drawInto ? "OnDrawInto" : "OnRedraw");
            HostControl *c = Make();
            const POINT held = PartPoint(look.pressedPart);
            if (look.pressedPart) {
                // Held, then dragged off the control: the screen shows no arrow held.
                ASSERT_TRUE(host.MouseDown(c, held.x, held.y));
                host.MouseDrag(c, L + 40, T + 5);
            }
            host.SetEnabled(c, look.enabled);
            host.Fill(c, kUntouched);
            ASSERT_TRUE(drawInto ? host.DrawInto(c) : host.Redraw(c));
            EXPECT_EQ("", CompareArt(host, c, L, T, *look.art));
            // Only a redraw tells the control what the screen shows: dragged
            // back onto the held arrow it draws at once only when it believes
            // the screen shows no arrow held.
            host.Fill(c, kUntouched);
            host.MouseDrag(c, held.x, held.y);
            const bool drewAgain = CompareArt(host, c, L, T, Art(23, ".............")) != "";
            EXPECT_EQ(drawInto && look.pressedPart != 0, drewAgain);
            host.MouseUp(c, held.x, held.y);
            host.Destroy(c);
        }
    }
    EXPECT_EQ("", Problems());
}

// The classic looks are kept as pixels between draws: a system colour
// changed, or another pen in the host's DC, shows on the very next draw.
TEST_F(LittleArrows, ASystemColourOrPenChangedAfterADrawShowsOnTheNextDraw)
{
    HostControl *c = Make();
    host.Redraw(c);
    for (int element : {COLOR_BTNFACE, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW}) {
        SCOPED_TRACE(element);
        const COLORREF old = GetSysColor(element), changed = RGB(10, 120, 30);
        ASSERT_TRUE(SetSysColors(1, &element, &changed));
        host.Fill(c, kUntouched);
        host.Redraw(c);
        EXPECT_EQ("", CompareArt(host, c, L, T, kNormal));
        SetSysColors(1, &element, &old);
    }
    // The divider is drawn with the DC's pen.
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ oldPen = SelectObject(c->canvas.dc, red);
    host.Redraw(c);
    EXPECT_EQ(RGB(255, 0, 0), host.Pixel(c, L + 5, T + 11));
    SelectObject(c->canvas.dc, oldPen);
    DeleteObject(red);
    host.Redraw(c);
    EXPECT_EQ(RGB(0, 0, 0), host.Pixel(c, L + 5, T + 11));
    host.Destroy(c);
    EXPECT_EQ("", Problems());
}

// The arrows keep to their 13 x 23 corner; clicks elsewhere are not taken.
TEST_F(LittleArrows, LargerControlUsesOnlyTheArrowArea)
{
    HostControl *c = Make(L, T, 30, 40);
    host.Fill(c, kUntouched);
    host.Redraw(c);
    Art expected(40, std::string(30, '.'));
    for (int y = 0; y < 23; y++)
        expected[y].replace(0, 13, kNormal[y]);
    EXPECT_EQ("", CompareArt(host, c, L, T, expected));
    for (POINT p : {POINT{L + 13, T + 5}, POINT{L + 29, T + 5}, POINT{L + 5, T + 23}, POINT{L + 12, T + 39}}) {
        SCOPED_TRACE(std::to_string(p.x - L) + "," + std::to_string(p.y - T));
        EXPECT_FALSE(host.MouseDown(c, p.x, p.y));
    }
    EXPECT_TRUE(host.events.empty());
    EXPECT_EQ("", CompareArt(host, c, L, T, expected));
    EXPECT_TRUE(host.MouseDown(c, L + 12, T + 22));
    EXPECT_EQ(std::vector<std::string>{"Down"}, EventNames());
}

// Each step of a press, with the look the canvas shows right after it
// (drawn at once by the control) and the events raised so far.
struct Step {
    enum Kind { kDown, kDrag, kUp } kind;
    int x, y;          // control-relative
    const Art *look;   // null: the step draws nothing
    std::vector<std::string> events;
};

TEST_F(LittleArrows, PressDragAndReleaseRules)
{
    typedef std::vector<std::string> E;
    const struct {
        const char *name;
        std::vector<Step> steps;
    } cases[] = {
        {"click on the up half",
         {{Step::kDown, 6, 0, &kUpPressed, E{"Up"}}, {Step::kUp, 6, 0, &kNormal, E{"Up"}}}},
        {"click on the last row of the up half",
         {{Step::kDown, 12, 11, &kUpPressed, E{"Up"}}, {Step::kUp, 12, 11, &kNormal, E{"Up"}}}},
        {"click on the down half",
         {{Step::kDown, 0, 12, &kDownPressed, E{"Down"}}, {Step::kUp, 0, 12, &kNormal, E{"Down"}}}},
        {"drag within the pressed arrow draws nothing new",
         {{Step::kDown, 6, 3, &kUpPressed, E{"Up"}},
          {Step::kDrag, 7, 4, nullptr, E{"Up"}},
          {Step::kUp, 7, 4, &kNormal, E{"Up"}}}},
        {"onto the other arrow and back",
         {{Step::kDown, 6, 3, &kUpPressed, E{"Up"}},
          {Step::kDrag, 6, 15, &kNormal, E{"Up"}},
          {Step::kDrag, 6, 16, nullptr, E{"Up"}},
          {Step::kDrag, 6, 5, &kUpPressed, E{"Up"}},
          {Step::kUp, 6, 5, &kNormal, E{"Up"}}}},
        {"off the control and released there",
         {{Step::kDown, 6, 15, &kDownPressed, E{"Down"}},
          {Step::kDrag, 20, 15, &kNormal, E{"Down"}},
          {Step::kDrag, -3, 15, nullptr, E{"Down"}},
          {Step::kUp, -3, 15, &kNormal, E{"Down"}}}},
    };
    for (const auto &pc : cases) {
        SCOPED_TRACE(pc.name);
        HostControl *c = Make();
        MarkEvents();
        for (size_t i = 0; i < pc.steps.size(); i++) {
            const Step &s = pc.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            host.Fill(c, kUntouched);
            if (s.kind == Step::kDown)
                EXPECT_TRUE(host.MouseDown(c, L + s.x, T + s.y));
            else if (s.kind == Step::kDrag)
                host.MouseDrag(c, L + s.x, T + s.y);
            else
                host.MouseUp(c, L + s.x, T + s.y);
            EXPECT_EQ("", CompareArt(host, c, L, T, s.look ? *s.look : Art(23, ".............")));
            EXPECT_EQ(s.events, EventNames());
        }
        host.Fill(c, kUntouched);
        host.Redraw(c);
        EXPECT_EQ("", CompareArt(host, c, L, T, kNormal)) << "released, no arrow is held";
        host.Destroy(c);
    }
    EXPECT_EQ(0, host.outstandingGraphics);
    EXPECT_EQ("", Problems());
}

TEST_F(LittleArrows, DisabledControlRefusesTheClick)
{
    HostControl *c = Make();
    host.SetEnabled(c, false);
    host.Fill(c, kUntouched);
    EXPECT_FALSE(host.MouseDown(c, L + 5, T + 5));
    EXPECT_FALSE(host.MouseDown(c, L + 5, T + 15));
    EXPECT_TRUE(host.events.empty());
    EXPECT_EQ("", CompareArt(host, c, L, T, Art(23, ".............")));
    host.Redraw(c);
    EXPECT_EQ("", CompareArt(host, c, L, T, kDisabled)) << "no arrow is held";
}

// Without visual styles there is no hot arrow to show.
TEST_F(LittleArrows, ClassicLookIgnoresHover)
{
    HostControl *c = Make();
    host.MouseMove(c, L + 5, T + 5);
    host.MouseMove(c, L + 5, T + 15);
    host.MouseExit(c);
    EXPECT_EQ(0, c->invalidations);
    host.Fill(c, kUntouched);
    host.Redraw(c);
    EXPECT_EQ("", CompareArt(host, c, L, T, kNormal)) << "no arrow is hot";
}

// The repeat steps of one press: the clock is set to press time + `at`
// milliseconds before each step.
struct TimedStep {
    enum Kind { kDown, kDrag, kUp } kind;
    int y;          // control-relative; x is always 6
    DWORD at;
    int events;     // events raised so far
};

struct RepeatCase {
    const char *name;
    DWORD pressTime;
    std::vector<TimedStep> steps;
};

TEST_F(LittleArrows, AutoRepeatTiming)
{
    const RepeatCase cases[] = {
        {"repeats after 400 ms, at most once per 16 ms",
         0x00100000,
         {{TimedStep::kDown, 3, 0, 1},
          {TimedStep::kDrag, 3, 100, 1},
          {TimedStep::kDrag, 3, 400, 1},
          {TimedStep::kDrag, 3, 415, 1},
          {TimedStep::kDrag, 3, 416, 2},
          {TimedStep::kDrag, 3, 416, 2},
          {TimedStep::kDrag, 3, 431, 2},
          {TimedStep::kDrag, 3, 432, 3},
          {TimedStep::kDrag, 3, 1000, 4},
          {TimedStep::kUp, 3, 2000, 4},
          {TimedStep::kDrag, 3, 3000, 4}}},
        {"the delay counts from the press, not from coming back",
         0x00200000,
         {{TimedStep::kDown, 15, 0, 1},
          {TimedStep::kDrag, 3, 300, 1},
          {TimedStep::kDrag, 3, 600, 1},
          {TimedStep::kDrag, 15, 610, 2},
          {TimedStep::kDrag, 40, 700, 2},
          {TimedStep::kDrag, 15, 701, 3}}},
        // A press 256 ms before the tick counter wraps: comparing raw counts,
        // pressTime + 25 lies beyond every count after the wrap and the arrow
        // would never repeat.
        {"pressed just before the tick counter wraps",
         0xFFFFFF00,
         {{TimedStep::kDown, 3, 0, 1},
          {TimedStep::kDrag, 3, 200, 1},
          {TimedStep::kDrag, 3, 400, 1},
          {TimedStep::kDrag, 3, 416, 2},
          {TimedStep::kDrag, 3, 424, 2},
          {TimedStep::kDrag, 3, 448, 3}}},
        // The last repeat 8 ms before the wrap: comparing raw counts,
        // clock + 15 overflows to 7 and the next drag, 2 ms later, would
        // repeat at once.
        {"repeating across the wrap",
         0xFFFFFD00,
         {{TimedStep::kDown, 15, 0, 1},
          {TimedStep::kDrag, 15, 0x2F8, 2},
          {TimedStep::kDrag, 15, 0x2FA, 2},
          {TimedStep::kDrag, 15, 0x306, 2},
          {TimedStep::kDrag, 15, 0x308, 3}}},
    };
    for (const RepeatCase &rc : cases) {
        SCOPED_TRACE(rc.name);
        HostControl *c = Make();
        MarkEvents();
        for (size_t i = 0; i < rc.steps.size(); i++) {
            const TimedStep &s = rc.steps[i];
            SCOPED_TRACE("step " + std::to_string(i) + " at +" + std::to_string(s.at) + " ms");
            g_fakeTicks = rc.pressTime + s.at;
            if (s.kind == TimedStep::kDown)
                EXPECT_TRUE(host.MouseDown(c, L + 6, T + s.y));
            else if (s.kind == TimedStep::kDrag)
                host.MouseDrag(c, L + 6, T + s.y);
            else
                host.MouseUp(c, L + 6, T + s.y);
            EXPECT_EQ(s.events, (int)MarkedEvents().size());
        }
        // Every event is the arrow the press began on.
        const char *arrow = rc.steps[0].y < 12 ? "Up" : "Down";
        for (const HostEventCall &e : MarkedEvents())
            EXPECT_EQ(arrow, e.name);
        host.MouseUp(c, L + 6, T + 3);
        host.Destroy(c);
    }
    EXPECT_EQ("", Problems());
}

// One clock for "Up" and one for "Down", shared by every LittleArrows.
TEST_F(LittleArrows, RepeatClocksAreSharedPerDirection)
{
    HostControl *a = Make(0, 0), *b = Make(20, 0), *c = Make(40, 0);
    const DWORD t = 0x00300000;
    g_fakeTicks = t;
    host.MouseDown(a, 5, 5);     // Up
    host.MouseDown(b, 25, 15);   // Down
    host.MouseDown(c, 45, 5);    // Up
    MarkEvents();
    auto stepAt = [&](HostControl *control, int x, int y, DWORD at) {
        g_fakeTicks = t + at;
        host.MouseDrag(control, x, y);
        std::vector<std::string> out;
        for (const HostEventCall &e : MarkedEvents())
            out.push_back(e.name + "@" + std::to_string(e.control == a ? 0 : e.control == b ? 1 : 2));
        return out;
    };
    typedef std::vector<std::string> E;
    EXPECT_EQ(E{"Up@0"}, stepAt(a, 5, 5, 500));
    EXPECT_EQ((E{"Up@0", "Down@1"}), stepAt(b, 25, 15, 505));       // its own clock
    EXPECT_EQ((E{"Up@0", "Down@1"}), stepAt(c, 45, 5, 512));         // 12 ms after a's "Up"
    EXPECT_EQ((E{"Up@0", "Down@1", "Up@2"}), stepAt(c, 45, 5, 516));
    EXPECT_EQ((E{"Up@0", "Down@1", "Up@2"}), stepAt(a, 5, 5, 520));  // 4 ms after c's
    EXPECT_EQ("", Problems());
}

TEST_F(LittleArrows, OddRectanglesAndPointsAreSafe)
{
    HostControl *c = Make();
    for (const HostRect &r : kOddRects) {
        host.SetHostRect(c, r);
        EXPECT_TRUE(host.Redraw(c));
        host.MouseDown(c, r.left + 1, r.top + 1);
        host.MouseDrag(c, 100000, -100000);
        host.MouseDrag(c, r.left + 1, r.top + 1);
        host.MouseUp(c, r.left + 1, r.top + 1);
    }
    EXPECT_EQ(0, host.outstandingGraphics);
    EXPECT_EQ("", Problems());
}

// The classic looks are kept as pixels for the class while any LittleArrows
// lives: made by the first draw of each, never again, and given back with
// the last one.
TEST_F(LittleArrows, NoGdiObjectLeftAfter100000DrawsNorOnceTheLastIsGone)
{
    host.Destroy(Make());   // the stand-in host's own objects stay once made
    auto drawLook = [&](HostControl *c, int i) { RedrawLittleArrowsHolding(host, c, i % 3, i % 4 != 3); };
    EXPECT_TRUE(testkit::LeavesNoGdiObject(1, [&](int) {
        HostControl *c = Make();
        for (int i = 0; i < 12; i++)
            drawLook(c, i);
        EXPECT_TRUE(testkit::LeavesNoGdiObject(100000, [&](int i) { drawLook(c, i); }));
        host.Destroy(c);
    }));
    EXPECT_EQ(1, g_gdiCounts.created)
        << "one bitmap holding the six looks (no part, up or down held; enabled and disabled); the DC's own pen and "
           "brush draw";
    EXPECT_EQ(g_gdiCounts.created, g_gdiCounts.deleted);
    EXPECT_EQ("", Problems());
}

// A held arrow moves its glyph in the disabled look too, and only in the
// control where it is held: a disabled control with its up arrow held (by
// the mouse, then disabled) and a disabled one with nothing held, drawn one
// after the other in either order and again, each show their own look.
TEST_F(LittleArrows, EachDisabledControlShowsWhetherItsOwnArrowIsHeld)
{
    for (bool heldFirst : {true, false}) {
        SCOPED_TRACE(heldFirst ? "the held one drawn first" : "the one with nothing held drawn first");
        HostControl *held = Make(L, T), *idle = Make(L + 20, T);
        ASSERT_TRUE(host.MouseDown(held, L + 6, T + 3));
        host.SetEnabled(held, false);
        host.SetEnabled(idle, false);
        struct Drawn {
            const char *name;
            HostControl *c;
            int left;
            const Art *art;
        };
        const Drawn heldOne = {"held", held, L, &kDisabledUpHeld}, idleOne = {"nothing held", idle, L + 20, &kDisabled};
        const Drawn order[] = {heldFirst ? heldOne : idleOne, heldFirst ? idleOne : heldOne,
                               heldFirst ? heldOne : idleOne};
        for (const Drawn &d : order) {
            SCOPED_TRACE(d.name);
            host.Fill(d.c, kUntouched);
            ASSERT_TRUE(host.Redraw(d.c));
            EXPECT_EQ("", CompareArt(host, d.c, d.left, T, *d.art));
        }
        host.MouseUp(held, L + 6, T + 3);
        host.Destroy(held);
        host.Destroy(idle);
    }
    EXPECT_EQ("", Problems());
}

// The divider row between the two arrows (x = 1 to 11 of row 11) is the
// host's pen alone: with the null pen in its DC those pixels keep what was
// there before the draw; the frame's ends of that row are still drawn.
TEST_F(LittleArrows, WithTheNullPenTheDividerRowKeepsWhatWasThere)
{
    const struct {
        const char *name;
        int pressY;   // control-relative row pressed, or -1
        bool enabled;
        char frame;
    } cases[] = {
        {"normal", -1, true, 'K'},
        {"up pressed", 3, true, 'K'},
        {"down pressed", 15, true, 'K'},
        {"disabled", -1, false, 'D'},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        HostControl *c = Make();
        HGDIOBJ old = SelectObject(c->canvas.dc, GetStockObject(NULL_PEN));
        if (k.pressY >= 0)
            ASSERT_TRUE(host.MouseDown(c, L + 6, T + k.pressY));
        host.SetEnabled(c, k.enabled);
        for (int draw = 0; draw < 2; draw++) {
            SCOPED_TRACE(draw ? "second draw" : "first draw");
            host.Fill(c, kUntouched);
            ASSERT_TRUE(host.Redraw(c));
            EXPECT_EQ(std::string(1, k.frame) + "..........." + k.frame, ReadArt(host, c, L, T + 11, 13, 1)[0]);
            EXPECT_EQ('F', ReadArt(host, c, L, T + 2, 13, 1)[0][3]) << "the arrows are drawn";
        }
        if (k.pressY >= 0)
            host.MouseUp(c, L + 6, T + k.pressY);
        SelectObject(c->canvas.dc, old);
        host.Destroy(c);
    }
    EXPECT_EQ("", Problems());
}

}  // namespace
