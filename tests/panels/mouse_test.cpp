// ImageWell and Placard hand every press, drag and release to the user's
// events with coordinates relative to the control's top-left corner; the
// answer of "MouseDown" decides whether the host follows the press.
#include "panels_kit.h"

namespace {

const char *const kForwardingClasses[] = {"ImageWell", "Placard"};

struct MouseCase {
    const char *name;
    bool handlers;       // the user wrote all three events
    bool downAnswer;     // what the user's MouseDown returns
    bool enabled;
    std::vector<std::string> expected;   // events the host received
    bool followed;          // drag and release reached the plug-in
};

// Bounds start at left 100, top 30: the press at window (120, 40) reaches
// the user as (20, 10). The drag leaves the control on
// its top-left side, so the user sees negative coordinates.
const MouseCase kMouseCases[] = {
    {"MouseDown true: drag and release follow", true, true, true,
     {"MouseDown(20,10)", "MouseDrag(-10,-5)", "MouseUp(63,63)"}, true},
    {"MouseDown false: the host stops there", true, false, true, {"MouseDown(20,10)"}, false},
    {"no handlers: MouseDown counts as false", false, false, true, {}, false},
    {"disabled: still forwarded, the host decides", true, true, false,
     {"MouseDown(20,10)", "MouseDrag(-10,-5)", "MouseUp(63,63)"}, true},
};

TEST_F(ShippedPanels, MouseEventsReachTheUserRelativeToTheControl)
{
    for (const char *cls : kForwardingClasses) {
        for (const MouseCase &k : kMouseCases) {
            SCOPED_TRACE(std::string(cls) + ": " + k.name);
            HostControl *c = host.Create(cls, 100, 30, 64, 64);
            ASSERT_NE(nullptr, c);
            host.SetEnabled(c, k.enabled);
            if (k.handlers) {
                host.HandleEvent(c, "MouseDown", k.downAnswer);
                host.HandleEvent(c, "MouseDrag");
                host.HandleEvent(c, "MouseUp");
            }
            MarkEvents();
            EXPECT_EQ(k.downAnswer, host.MouseDown(c, 120, 40));
            EXPECT_EQ(k.followed, host.MouseDrag(c, 90, 25));
            EXPECT_EQ(k.followed, host.MouseUp(c, 163, 93));
            EXPECT_EQ(k.expected, Events());
            for (const HostEventCall &e : MarkedEvents())
                EXPECT_EQ(c, e.control);
            host.Destroy(c);
        }
    }
    EXPECT_EQ("", Problems());
}

// The same press on two controls at different places: each user handler
// gets its own control's coordinates.
TEST_F(ShippedPanels, EachControlReportsItsOwnCoordinates)
{
    HostControl *well = host.Create("ImageWell", 5, 7, 40, 40);
    HostControl *placard = host.Create("Placard", 50, 60, 40, 40);
    host.HandleEvent(nullptr, "MouseDown", true);
    host.HandleEvent(nullptr, "MouseUp");
    host.MouseDown(well, 30, 30);
    host.MouseUp(well, 30, 30);
    host.MouseDown(placard, 60, 70);
    host.MouseUp(placard, 89, 99);
    ASSERT_EQ(4u, host.events.size());
    EXPECT_EQ(well, host.events[0].control);
    EXPECT_EQ(well, host.events[1].control);
    EXPECT_EQ(placard, host.events[2].control);
    EXPECT_EQ(placard, host.events[3].control);
    EXPECT_EQ((std::vector<std::string>{"MouseDown(25,23)", "MouseUp(25,23)", "MouseDown(10,10)", "MouseUp(39,39)"}),
              Events());
    EXPECT_EQ("", Problems());
}

}  // namespace
