// Instances of the shipped plug-in's classes in the stand-in host: their
// lifecycle, instance data, events, the setters the frame provides, and what
// happens with a host that lacks routines or hands over odd values.
#include "controls/bevelbutton.h"
#include "controls/disclosuretriangle.h"
#include "controls/imagewell.h"
#include "plugin_fixture.h"

#include <string.h>

#include <algorithm>

namespace {

// Host routines the plug-in may find missing; the withholding tests drop them singly or all at
// once and expect no call to any dropped one.
const char *const kOptionalRoutines[] = {
    "GetControlBounds", "GetControlVisible", "GetTabPanelVisible", "REALGetControlEnabled",
    "REALInvalidateControl", "REALGetControlGraphics", "REALGraphicsDC", "REALGetControlHandle",
    "getControlWindow", "REALGetWindowHandle", "REALSetSpecialBackground", "REALGetWin32Charset",
    "REALSetAccelerator", "PluginDefaultControlFont", "PluginDefaultControlFontSize",
    "PluginDefaultControlCaption", "PluginInterpretConstantValue", "REALBuildString", "REALLockString",
    "REALUnlockString", "REALLockObject", "REALUnlockObject", "GetInterfaceRoutine",
    "lockPictureDescription", "unlockPictureDescription", "drawPicturePrimitive",
};

// Everything a host program can do to one instance: draw it, idle it, move
// the mouse over it and press, drag and release, set and read back every
// property. Rectangles are window coordinates.
void Exercise(StandInHost &host, HostControl *c)
{
    // Every mouse position below is derived from these bounds.
    const HostRect &b = c->bounds;
    // An odd near-black fill gives the drawing calls a background that no default colour matches.
    host.Fill(c, RGB(1, 2, 3));
    host.Redraw(c);
    host.DrawInto(c);
    host.Idle(c);
    host.PropertyChanging(c);
    host.PlacedInEditor(c);
    host.MouseMove(c, b.left, b.top);
    host.MouseDown(c, b.left + 1, b.top + 1);
    // Drags 50 pixels past the bottom-right corner and back, so handlers also see points outside
    // the control.
    host.MouseDrag(c, b.right + 50, b.bottom + 50);
    host.MouseDrag(c, b.left + 1, b.top + 1);
    host.MouseUp(c, b.left + 1, b.top + 1);
    host.MouseExit(c);
    // Walks every property row of the class; type names match in either capitalisation, and rows
    // of any other type are left alone.
    const ControlDefinition *d = c->cls->definition;
    for (uint32_t i = 0; i < d->propertyCount; i++) {
        const PropertyDefinition &p = d->properties[i];
        std::string type = p.type;
        int32_t n;
        std::string text;
        if (type == "Integer" || type == "integer") {
            host.SetInteger(c, p.name, 1);
            host.GetInteger(c, p.name, &n);
        } else if (type == "Boolean" || type == "boolean") {
            host.SetBoolean(c, p.name, true);
            // A Boolean row is read back through the integer getter, which returns the stored
            // byte.
            host.GetInteger(c, p.name, &n);
        } else if (type == "String" || type == "string") {
            // The ampersand gives caption setters an accelerator to register; clearing with
            // nullptr afterwards runs the setter's null path.
            host.SetObject(c, p.name, host.NewString("Text &value"));
            host.GetText(c, p.name, &text);
            host.SetObject(c, p.name, nullptr);
        } else if (type == "Picture") {
            // The same picture is set twice, redrawn, cleared and set again, so Destroy still has
            // a picture to release.
            HostObject picture = host.NewPicture(5, 4, RGB(0, 0, 255));
            host.SetObject(c, p.name, picture);
            host.SetObject(c, p.name, picture);
            host.Redraw(c);
            host.SetObject(c, p.name, nullptr);
            host.SetObject(c, p.name, picture);
        }
    }
}

// Registers a MouseDown handler that accepts the press and an Action handler for all controls
// (nullptr), then creates and exercises one instance of each class.
void ExerciseEveryClass(StandInHost &host)
{
    host.HandleEvent(nullptr, "MouseDown", true);
    host.HandleEvent(nullptr, "Action");
    std::vector<HostControl *> made;
    for (const char *name : kClassNames) {
        HostControl *c = host.Create(name, 20, 30);
        // A name for which Create answers null is skipped rather than failing the run.
        if (!c)
            continue;
        Exercise(host, c);
        made.push_back(c);
    }
    // Destroys the instances in the reverse of their creation order.
    while (!made.empty()) {
        host.Destroy(made.back());
        made.pop_back();
    }
}

}  // namespace

TEST_F(ShippedPlugin, EveryClassIsCreatedZeroFilledDrawnAndDestroyedWithBalancedLocks)
{
    for (const char *name : kClassNames) {
        SCOPED_TRACE(name);
        HostControl *c = host.Create(name, 20, 30);
        ASSERT_NE(nullptr, c);
        const ControlDefinition *d = c->cls->definition;
        // The instance data lies dataOffset bytes into the host's block for the instance.
        EXPECT_EQ(c->block + d->dataOffset, host.Data<char>(c));
        // A new instance takes the class's default width and height.
        EXPECT_EQ(d->defaultWidth, (uint32_t)(c->bounds.right - c->bounds.left));
        EXPECT_EQ(d->defaultHeight, (uint32_t)(c->bounds.bottom - c->bounds.top));
        if (!d->behaviour->OnCreate) {
            // The host's zero fill, which a class without OnCreate takes as
            // its starting state: the whole block, beyond what the rows show.
            const char *data = host.Data<char>(c);
            EXPECT_EQ(d->dataSize, (uint32_t)std::count(data, data + d->dataSize, 0)) << "zero-filled";
        }
        Exercise(host, c);
        host.Destroy(c);
        // Checked after each class, so a leak or a host error is charged to the class named in the
        // trace.
        EXPECT_EQ(0, host.outstandingGraphics);
        EXPECT_EQ("", Problems());
    }
}

TEST_F(ShippedPlugin, InstancesOfOneClassKeepTheirOwnDataAndShareTheDefinition)
{
    HostControl *a = host.Create("DisclosureTriangle", 0, 0);
    HostControl *b = host.Create("DisclosureTriangle", 20, 0);
    // Both instances share one class object, and so one definition.
    ASSERT_EQ(a->cls, b->cls);
    ASSERT_TRUE(host.SetBoolean(a, "Value", true));
    ASSERT_TRUE(host.SetInteger(b, "Facing", 5));
    bool value = true;
    int32_t facing = 0;
    EXPECT_TRUE(host.GetBoolean(b, "Value", &value));
    // Setting a's Value left b's at false, so each instance keeps its own data.
    EXPECT_FALSE(value);
    EXPECT_TRUE(host.GetBoolean(a, "Value", &value));
    EXPECT_TRUE(value);
    EXPECT_TRUE(host.GetInteger(a, "Facing", &facing));
    EXPECT_EQ(0, facing);
    int32_t stored = 0;
    EXPECT_TRUE(host.GetInteger(a, "Value", &stored));   // a Boolean row reads its byte as it is
    EXPECT_EQ(1, stored);
    EXPECT_TRUE(host.GetInteger(b, "Facing", &stored));
    EXPECT_EQ(5, stored);
    // "Value" redraws through its own setter and raises nothing; "Facing" is
    // redrawn by the host after the change.
    EXPECT_EQ(1, a->invalidations);
    EXPECT_EQ(0, a->redraws);
    EXPECT_EQ(0, b->invalidations);
    EXPECT_EQ(1, b->redraws);
    EXPECT_TRUE(host.events.empty());
    host.Destroy(a);
    host.Destroy(b);
    EXPECT_EQ("", Problems());
}

// The setter keeps only the low byte: 0x100 stores 0, 0x1FF stores 0xFF, and -1 stores 0xFF
// through two's complement.
TEST_F(ShippedPlugin, DisclosureValueSetterStoresTheLowByte)
{
    HostControl *c = host.Create("DisclosureTriangle", 0, 0);
    const struct {
        int32_t set;
        uint8_t stored;
    } cases[] = {{1, 1}, {0, 0}, {0x100, 0}, {0x1FF, 0xFF}, {-1, 0xFF}};
    const PropertyDefinition *p = host.FindProperty(c, "Value");
    ASSERT_NE(nullptr, p);
    for (const auto &k : cases) {
        SCOPED_TRACE(k.set);
        // Calls the row's setter directly with the row's param, bypassing the host's Boolean
        // conversion so the raw int32 reaches it.
        reinterpret_cast<void(PLUGIN_CALL *)(HostInstance, int32_t, int32_t)>(p->setter)(c->instance, p->param, k.set);
        // Preset to -1 so a getter that writes nothing cannot pass as a stored value.
        int32_t stored = -1;
        EXPECT_TRUE(host.GetInteger(c, "Value", &stored));   // a Boolean row reads its byte as it is
        EXPECT_EQ(k.stored, stored);
    }
    host.Destroy(c);
}

// Each control sits at window (100, 30); a press at (120, 40) reaches the handler as (20, 10), and
// a drag to (90, 20) as (-10, -10), so negative offsets are kept.
TEST_F(ShippedPlugin, MouseEventsReachTheUserRelativeToTheControlsCorner)
{
    for (const char *name : {"Placard", "PopupArrow", "ImageWell"}) {
        SCOPED_TRACE(name);
        // The mark limits the checks to events raised after this point.
        size_t mark = host.events.size();
        HostControl *c = host.Create(name, 100, 30);
        // No handler: mouse-down answers false and the press is not followed.
        EXPECT_FALSE(host.MouseDown(c, 120, 40));
        EXPECT_FALSE(host.MouseDrag(c, 121, 41));
        EXPECT_TRUE(host.EventsSince(mark).empty());

        // A handler that declines the press.
        host.HandleEvent(c, "MouseDown", false);
        EXPECT_FALSE(host.MouseDown(c, 120, 40));
        // The handler's call is recorded even though it declines the press.
        ASSERT_EQ(1u, host.EventsSince(mark).size());

        host.HandleEvent(c, "MouseDown", true);
        host.HandleEvent(c, "MouseDrag");
        host.HandleEvent(c, "MouseUp");
        // Marks again after the handlers are replaced, so only the accepted sequence is counted.
        mark = host.events.size();
        EXPECT_TRUE(host.MouseDown(c, 120, 40));
        EXPECT_TRUE(host.MouseDrag(c, 90, 20));
        EXPECT_TRUE(host.MouseUp(c, 101, 31));
        const std::vector<HostEventCall> events = host.EventsSince(mark);
        ASSERT_EQ(3u, events.size());
        const struct {
            const char *name;
            int x, y;
        } expected[] = {{"MouseDown", 20, 10}, {"MouseDrag", -10, -10}, {"MouseUp", 1, 1}};
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(c, events[i].control);
            EXPECT_EQ(expected[i].name, events[i].name);
            EXPECT_EQ(expected[i].x, events[i].x);
            EXPECT_EQ(expected[i].y, events[i].y);
        }
        host.Destroy(c);
    }
    EXPECT_EQ("", Problems());
}

// --- The setters and lifecycle the frame provides --------------------------

TEST_F(ShippedPlugin, BevelButtonStartsFromTheHostDefaultsAndGivesThemBack)
{
    // The default font decides whether the caption is sized in points: "SmallSystem" matches in
    // any case, but "SmallSystemX" does not.
    const struct {
        const char *font;
        bool small;
    } cases[] = {{"System", false}, {"SmallSystem", true}, {"smallsystem", true}, {"SmallSystemX", false}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.font);
        host.SetDefaultFont(k.font);
        HostControl *c = host.Create("BevelButton", 0, 0);
        std::string text;
        EXPECT_TRUE(host.GetText(c, "Caption", &text));
        EXPECT_EQ("Untitled", text);
        EXPECT_TRUE(host.GetText(c, "TextFont", &text));
        EXPECT_EQ(k.font, text);
        EXPECT_EQ(k.small, hostkit::CaptionSizedInPoints(host, c));
        int32_t n = 0;
        EXPECT_TRUE(host.GetInteger(c, "CaptionPlacement", &n));
        // The defaults are placement 1, alignment 3, size 12 and menu value 0.
        EXPECT_EQ(1, n);
        EXPECT_TRUE(host.GetInteger(c, "CaptionAlign", &n));
        EXPECT_EQ(3, n);
        EXPECT_TRUE(host.GetInteger(c, "TextSize", &n));
        EXPECT_EQ(12, n);
        EXPECT_TRUE(host.GetInteger(c, "MenuValue", &n));
        EXPECT_EQ(0, n);
        intptr_t row = 1;
        // Preset to 1 so that the 0 checked below must come from the method itself.
        EXPECT_TRUE(host.CallMethod(c, "List(row As Integer) As String", {0}, &row));
        EXPECT_EQ(0, row) << "no first row";

        // Placed in the editor: the font and size are the host's again, the
        // small-font sizing is left as it was.
        host.SetDefaultFont("Geneva");
        host.SetDefaultFontSize(9);
        host.PlacedInEditor(c);
        EXPECT_TRUE(host.GetText(c, "TextFont", &text));
        EXPECT_EQ("Geneva", text);
        EXPECT_TRUE(host.GetInteger(c, "TextSize", &n));
        EXPECT_EQ(9, n);
        EXPECT_EQ(k.small, hostkit::CaptionSizedInPoints(host, c));
        // Restores size 12, which the next case's TextSize check expects from a new instance.
        host.SetDefaultFontSize(12);
        host.Destroy(c);
        EXPECT_EQ("", Problems());
    }
}

TEST_F(ShippedPlugin, BevelButtonCaptionHoldsOneLockAndRegistersTheAccelerator)
{
    HostControl *c = host.Create("BevelButton", 0, 0);
    HostString go = host.NewString("&Go");
    HostString stop = host.NewString("S&top");
    ASSERT_TRUE(host.SetObject(c, "Caption", go));
    // The caption adds exactly one lock to the one the new string already holds.
    EXPECT_EQ(2, host.Locks(go));
    // The full caption text, ampersand included, is registered as the accelerator.
    EXPECT_EQ("&Go", c->accelerator);
    EXPECT_EQ(1, c->invalidations);
    EXPECT_EQ(0, c->redraws) << "flags 0: the setter redraws itself";
    ASSERT_TRUE(host.SetObject(c, "Caption", go));   // the same string again
    // Setting the string that is already held takes no extra lock.
    EXPECT_EQ(2, host.Locks(go));
    ASSERT_TRUE(host.SetObject(c, "Caption", stop));
    // Switching captions releases the old string's lock.
    EXPECT_EQ(1, host.Locks(go));
    EXPECT_EQ(2, host.Locks(stop));
    std::string text;
    EXPECT_TRUE(host.GetText(c, "Caption", &text));
    EXPECT_EQ("S&top", text);
    // Setting nullptr clears the caption to an empty string and releases the lock on the previous
    // one.
    ASSERT_TRUE(host.SetObject(c, "Caption", nullptr));
    EXPECT_TRUE(host.GetText(c, "Caption", &text));
    EXPECT_EQ("", text);
    EXPECT_EQ(1, host.Locks(stop));
    // Set again so that Destroy must release it; an empty Problems() confirms that it did.
    ASSERT_TRUE(host.SetObject(c, "Caption", stop));
    host.Destroy(c);
    EXPECT_EQ("", Problems());
}

TEST_F(ShippedPlugin, PictureSettersHoldOneLockAndOneDescriptionOnTheCurrentPicture)
{
    const struct {
        const char *cls, *property;
    } cases[] = {{"BevelButton", "Icon"}, {"ImageWell", "Image"}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.cls);
        HostControl *c = host.Create(k.cls, 0, 0);
        HostObject first = host.NewPicture(10, 7, RGB(255, 0, 0), 0xABCD);
        HostObject second = host.NewPicture(3, 2, RGB(0, 255, 0));
        ASSERT_TRUE(host.SetObject(c, k.property, first));
        ASSERT_TRUE(host.SetObject(c, k.property, first));   // the same picture again
        // Setting the same picture twice keeps one lock and one description on it.
        EXPECT_EQ(2, host.Locks(first));
        EXPECT_EQ(1, host.DescriptionLocks(first));
        // The description's size is the size the picture is drawn at.
        const SIZE d = hostkit::PicturePlaced(host, c);
        EXPECT_EQ(10, d.cx);
        EXPECT_EQ(7, d.cy);
        ASSERT_TRUE(host.SetObject(c, k.property, second));
        EXPECT_EQ(1, host.Locks(first));
        // Replacing the picture releases both the old picture's lock and its description.
        EXPECT_EQ(0, host.DescriptionLocks(first));
        EXPECT_EQ(3, hostkit::PicturePlaced(host, c).cx);
        ASSERT_TRUE(host.SetObject(c, k.property, nullptr));
        EXPECT_EQ(1, host.Locks(second));
        EXPECT_EQ(0, host.DescriptionLocks(second));
        // Left set so that Destroy has a picture and description to release.
        ASSERT_TRUE(host.SetObject(c, k.property, first));
        host.Destroy(c);
        EXPECT_EQ("", Problems());
    }
}

TEST_F(ShippedPlugin, BevelButtonIntegerSettersStoreAnyValue)
{
    HostControl *c = host.Create("BevelButton", 0, 0);
    // MenuValue keeps 16 bits (70000 reads 70000 - 65536 = 4464, and 32768 reads -32768) and does
    // not invalidate; Value keeps the low byte; every other row stores the value as given and
    // invalidates once.
    const struct {
        const char *property;
        int32_t set, read;
        bool invalidates;
    } cases[] = {
        {"MenuValue", 70000, 4464, false}, {"MenuValue", -1, -1, false},   {"MenuValue", 32768, -32768, false},
        {"CaptionAlign", 12, 12, true},    {"CaptionPlacement", -3, -3, true}, {"CaptionDelta", 5, 5, true},
        {"IconAlign", 99, 99, true},       {"IconDX", -7, -7, true},        {"IconDY", 100000, 100000, true},
        {"Value", 0x100, 0, true},         {"Value", 2, 2, true},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(testing::Message() << k.property << " = " << k.set);
        int before = c->invalidations;
        ASSERT_TRUE(host.SetInteger(c, k.property, k.set));
        int32_t n = 0;
        ASSERT_TRUE(host.GetInteger(c, k.property, &n));
        EXPECT_EQ(k.read, n);
        // The invalidation count is taken as a difference, so each case is checked on its own.
        EXPECT_EQ(k.invalidates ? 1 : 0, c->invalidations - before);
    }
    host.Destroy(c);
}

// --- A host that lacks routines or hands over odd values ---------------------

TEST(HostWithoutRoutines, NoOptionalRoutineAtAllStillLoadsCreatesAndDestroysEveryClass)
{
    StandInHost host;
    for (const char *r : kOptionalRoutines)
        host.Withhold(r);
    ASSERT_TRUE(host.Load(testkit::ShipFile(L"plugin/pavo100.dll").c_str()));
    // All 8 classes still register with no optional routine available.
    ASSERT_EQ(8u, host.classes.size());
    ExerciseEveryClass(host);
    for (const char *r : kOptionalRoutines)
        EXPECT_EQ(0, host.Calls(r)) << r;
    EXPECT_TRUE(host.errors.empty()) << host.errors.front();
}

TEST(HostWithoutRoutines, EachOptionalRoutineWithheldAloneIsSkippedWithoutHarm)
{
    for (const char *r : kOptionalRoutines) {
        SCOPED_TRACE(r);
        StandInHost host;
        host.Withhold(r);
        ASSERT_TRUE(host.Load(testkit::ShipFile(L"plugin/pavo100.dll").c_str()));
        ExerciseEveryClass(host);
        EXPECT_EQ(0, host.Calls(r));
        // Without one half of a lock pair the host's counts cannot balance
        // (the other half then releases what was never taken); every other
        // routine's absence must leave them balanced and the host unharmed.
        std::string name = r;
        if (name.find("Lock") != std::string::npos || name.find("lock") != std::string::npos)
            continue;
        EXPECT_TRUE(host.errors.empty()) << host.errors.front();
        EXPECT_TRUE(host.Imbalances().empty()) << host.Imbalances().front();
    }
}

// Runs the exercise twice, so a routine looked up again on later use would count more than once.
TEST(HostWithAllRoutines, EachRoutineIsLookedUpAtMostOnce)
{
    StandInHost host;
    ASSERT_TRUE(host.Load(testkit::ShipFile(L"plugin/pavo100.dll").c_str()));
    ExerciseEveryClass(host);
    ExerciseEveryClass(host);
    for (const std::string &name : host.LookedUp())
        EXPECT_EQ(1, host.Lookups(name.c_str())) << name;
    // Confirms that lookups did happen, so the per-name check above was not run over an empty
    // list.
    EXPECT_GT(host.Lookups("REALLockString"), 0) << "the exercise uses the lock routines";
    EXPECT_TRUE(host.errors.empty()) << host.errors.front();
    EXPECT_TRUE(host.Imbalances().empty()) << host.Imbalances().front();
}

TEST_F(ShippedPlugin, ExtremeEmptyAndInvertedRectanglesAreHandledWithoutHarm)
{
    // Rectangles at the 16-bit limits, empty and zero-height ones, one with left and top past
    // right and bottom, and one that straddles the origin.
    const HostRect rects[] = {
        {-32767, -32767, 32767, 32767}, {32767, 32767, 32767, 32767}, {-32768, -32768, -32768, -32768},
        {0, 0, 0, 0},                   {10, 10, 10, 30},             {40, 40, 10, 10},
        {-5, -5, 5, 5},
    };
    host.HandleEvent(nullptr, "MouseDown", true);
    for (const HostRect &r : rects) {
        SCOPED_TRACE(testing::Message() << "rect " << r.top << "," << r.left << "," << r.bottom << "," << r.right);
        for (const char *name : kClassNames) {
            SCOPED_TRACE(name);
            HostControl *c = host.Create(name, 0, 0);
            // Replaces the bounds that Create gave, so Exercise derives its positions from the odd
            // rectangle.
            host.SetHostRect(c, r);
            const size_t mark = host.events.size();
            Exercise(host, c);
            // Event coordinates are plain differences, never cut to 16 bits.
            for (const auto &e : host.EventsSince(mark))
                if (e.name == "MouseDown") {
                    // Exercise presses at the corner plus (1, 1), so every rectangle yields (1, 1)
                    // relative to the corner.
                    EXPECT_EQ(1, e.x);
                    EXPECT_EQ(1, e.y);
                }
            host.Destroy(c);
        }
    }
    EXPECT_EQ(0, host.outstandingGraphics);
    EXPECT_EQ("", Problems());
}

TEST_F(ShippedPlugin, SettersAndGettersTreatANullInstanceAsNothingToDo)
{
    // Calls OnClose and every setter and getter of each class with a null instance; rows marked
    // PLUGIN_DIRECT have no function to call and are skipped.
    for (HostClass *cls : host.classes) {
        SCOPED_TRACE(cls->definition->name);
        ControlBehaviour *b = cls->definition->behaviour;
        b->OnClose(nullptr);
        for (uint32_t i = 0; i < cls->definition->propertyCount; i++) {
            const PropertyDefinition &p = cls->definition->properties[i];
            SCOPED_TRACE(p.name);
            if (p.setter && p.setter != PLUGIN_DIRECT)
                reinterpret_cast<void(PLUGIN_CALL *)(HostInstance, int32_t, intptr_t)>(p.setter)(nullptr, p.param, 0);
            if (p.getter && p.getter != PLUGIN_DIRECT)
                EXPECT_EQ(0, reinterpret_cast<intptr_t(PLUGIN_CALL *)(HostInstance, int32_t)>(p.getter)(nullptr, p.param));
        }
    }
    // Nothing was passed on to the host about an instance it does not know.
    EXPECT_EQ(0, host.Calls("REALInvalidateControl"));
    // The accelerator routine is not called for a null instance either.
    EXPECT_EQ(0, host.Calls("REALSetAccelerator"));
    EXPECT_EQ("", Problems());
}
