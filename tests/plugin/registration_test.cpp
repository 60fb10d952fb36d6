// What REALPluginMain hands the host: the plug-in version, then eight
// control definitions in a fixed order, read back through the host's records.
#include "plugin_fixture.h"

#include <set>
#include <vector>

namespace {

// How a function field of a registered record is expected to look: null, the PLUGIN_DIRECT marker,
// or any other non-null pointer.
enum Fn { kNone, kDirect, kFunction, kPending };

// kPending: the row names a function that arrives with the control's own
// behaviour; until then the field may be null, but it is never "direct".
// Once the function is built, its expectation becomes kFunction.

struct PropertyRow {
    // type is compared case-sensitively and param exactly; an empty entries list stands for a null
    // entry array with a count of zero.
    const char *group, *name, *type;
    uint32_t flags;
    Fn getter, setter;
    int32_t param;
    std::vector<const char *> entries;
};

struct MethodRow {
    // Only List expects a non-null assign field; the other methods expect null there.
    const char *declaration;
    Fn function, assign;
};

struct ClassRow {
    const char *name;
    // palette is the palette picture number; the pressed picture must be the next number, 173 for
    // BevelButton's 172.
    uint32_t dataSize, flags, palette, width, height;
    std::vector<PropertyRow> properties;
    std::vector<MethodRow> methods;
    // Event declarations in order; their counts add up to the 15 event identifiers checked in the
    // last test.
    std::vector<const char *> events;
    std::set<int> slots;   // behaviour slots the class may fill
    // Expected interfaces text, or null when the record must hold a null pointer.
    const char *interfaces;
    // Each binding is three texts: interface name, description and extra, in that order.
    std::vector<std::vector<const char *>> bindings;
};

// Builds the shared entry texts once and returns pointers for numbers first to first + count - 1:
// Entries(484, 4) yields "=#484" to "=#487".
std::vector<const char *> Entries(int first, int count)
{
    // Static, so the returned pointers outlive each call; they are taken only after the whole list
    // is built, so growth while building cannot move them.
    static std::vector<std::string> texts;
    static bool made;
    if (!made) {
        made = true;
        texts.reserve(100);
        // Index 0 holds number 400, so a number n sits at n - 400; the list covers 400 to 599,
        // past the highest number used, 499 + 8 - 1 = 506.
        for (int n = 400; n < 500 + 100; n++)
            texts.push_back("=#" + std::to_string(n));
    }
    std::vector<const char *> out;
    for (int i = 0; i < count; i++)
        out.push_back(texts[first + i - 400].c_str());
    return out;
}

// Placard, PopupArrow and ImageWell list all three; BevelButton reuses only this MouseDown text
// and declares its own MouseUp, which returns Boolean.
const char kMouseDownBool[] = "MouseDown(X As Integer, Y As Integer) As Boolean";
const char kMouseDrag[] = "MouseDrag(X As Integer, Y As Integer)";
const char kMouseUp[] = "MouseUp(X As Integer, Y As Integer)";

// Rows follow the order in which the plug-in registers the classes and are compared by index with
// host.classes; BevelButton's numbers read as 116 bytes of data, flags 24, palette 172, and a
// default size of 60 by 22.
std::vector<ClassRow> Expected()
{
    return {
        {"BevelButton", 116, 24, 172, 60, 22,
         {
             {"Appearance", "Caption", "String", 0, kFunction, kFunction, 0, {}},
             {"Appearance", "CaptionAlign", "Integer", 1, kDirect, kFunction, 24, Entries(484, 4)},
             {"Appearance", "CaptionPlacement", "Integer", 1, kDirect, kFunction, 28, Entries(488, 6)},
             {"Appearance", "CaptionDelta", "Integer", 1, kDirect, kFunction, 84, {}},
             {"Appearance", "Icon", "Picture", 1, kDirect, kFunction, 72, {}},
             {"Appearance", "IconAlign", "Integer", 1, kDirect, kFunction, 20, Entries(474, 10)},
             {"Appearance", "IconDX", "Integer", 1, kDirect, kFunction, 76, {}},
             {"Appearance", "IconDY", "Integer", 1, kDirect, kFunction, 80, {}},
             {"Appearance", "Bevel", "Integer", 1, kDirect, kDirect, 88, Entries(468, 3)},
             {"Appearance", "HasMenu", "Integer", 1, kDirect, kDirect, 12, Entries(494, 3)},
             {"Initial State", "Value", "Boolean", 1, kDirect, kFunction, 34, {}},
             {"Initial State", "MenuValue", "Integer", 1, kFunction, kFunction, 0, {}},
             {"Behavior", "ButtonType", "integer", 1, kDirect, kDirect, 104, Entries(471, 3)},
             {"Font", "TextFont", "string", 1, kDirect, kFunction, 44, {}},
             {"Font", "TextSize", "integer", 1, kDirect, kDirect, 48, {}},
             {"Font", "Bold", "boolean", 1, kDirect, kDirect, 52, {}},
             {"Font", "Italic", "boolean", 1, kDirect, kDirect, 53, {}},
             {"Font", "Underline", "boolean", 1, kDirect, kDirect, 54, {}},
         },
         {
             {"DeleteAllRows", kFunction, kNone},
             {"AddRow(text As String)", kFunction, kNone},
             {"AddSeparator", kFunction, kNone},
             {"RemoveRow(row As Integer)", kFunction, kNone},
             {"InsertRow(row As Integer, text As String)", kFunction, kNone},
             {"List(row As Integer) As String", kFunction, kFunction},
             {"addActionNotificationReceiver(receiver As actionNotificationReceiver)", kFunction, kNone},
             {"removeActionNotificationReceiver(receiver As actionNotificationReceiver)", kFunction, kNone},
         },
         {"MouseUp(X As Integer, Y As Integer) As Boolean", kMouseDownBool, "Action"},
         {0, 1, 2, 3, 4, 5, 10, 12, 14, 15, 16, 17},
         "ActionSource",
         {{"ActionSource", "%1 pressed", ""}}},
        {"ChasingArrows", 12, 16, 178, 16, 16, {}, {}, {}, {0, 1, 2, 10, 11, 12}, nullptr, {}},
        {"LittleArrows", 20, 16, 176, 13, 23, {}, {}, {"Up", "Down"}, {0, 1, 2, 3, 4, 5, 10, 12, 17, 18}, nullptr, {}},
        {"Placard", 8, 24, 186, 64, 64,
         {{"Initial State", "Value", "Boolean", 1, kDirect, kDirect, 4, {}}},
         {},
         {kMouseDownBool, kMouseDrag, kMouseUp},
         {2, 3, 4, 5, 10, 12},
         nullptr,
         {}},
        {"Separator", 4, 16, 180, 64, 4, {}, {}, {}, {0, 1, 2, 10, 12}, nullptr, {}},
        {"PopupArrow", 12, 16, 184, 10, 10,
         {{"Appearance", "Facing", "Integer", 1, kDirect, kDirect, 4, Entries(499, 8)}},
         {},
         {kMouseDownBool, kMouseDrag, kMouseUp},
         {2, 3, 4, 5, 10, 12},
         nullptr,
         {}},
        {"DisclosureTriangle", 20, 16, 174, 12, 12,
         {
             {"Initial State", "Value", "Boolean", 0, kDirect, kFunction, 4, {}},
             {"Appearance", "Facing", "Integer", 1, kDirect, kDirect, 8, Entries(497, 2)},
         },
         {},
         {"Action"},
         {0, 2, 3, 4, 5, 10, 12},
         nullptr,
         {}},
        {"ImageWell", 24, 24, 182, 32, 32,
         {{"Appearance", "Image", "Picture", 1, kDirect, kFunction, 20, {}}},
         {},
         {kMouseDownBool, kMouseDrag, kMouseUp},
         {1, 2, 3, 4, 5, 10, 12},
         nullptr,
         {}},
    };
}

// Whether a field holding `actual` meets the expectation.
bool Meets(Fn expected, PluginFunction actual)
{
    // Classifies the pointer first; kPending then accepts either null or a real function and
    // rejects only the direct marker.
    Fn kind = actual == nullptr ? kNone : actual == PLUGIN_DIRECT ? kDirect : kFunction;
    return expected == kPending ? kind != kDirect : kind == expected;
}

// The same classification as Meets, used only to name the actual kind in failure messages.
Fn Kind(PluginFunction f)
{
    if (!f)
        return kNone;
    return f == PLUGIN_DIRECT ? kDirect : kFunction;
}

const char *Name(Fn f)
{
    return f == kNone ? "null" : f == kDirect ? "direct (-1)" : "function";
}

}  // namespace

TEST_F(ShippedPlugin, RegistersVersionFiveOnceThenTheEightClassesInOrder)
{
    // The version is registered exactly once, and it is 5.
    EXPECT_EQ(std::vector<int>{5}, host.pluginVersions);
    ASSERT_EQ(8u, host.classes.size());
    for (int i = 0; i < 8; i++)
        EXPECT_STREQ(kClassNames[i], host.classes[i]->definition->name) << "position " << i;
    // Looked up once per load, not cached and not asked for again.
    EXPECT_EQ(1, host.Lookups("RegisterPluginVersion"));
    // Eight registrations through a single lookup: the function pointer must be reused for every
    // class.
    EXPECT_EQ(8, host.Calls("PluginRegisterControl"));
    EXPECT_EQ(1, host.Lookups("PluginRegisterControl"));
    // A lookup of any name the host does not provide fails the test.
    EXPECT_TRUE(host.unknownLookups.empty());
}

TEST_F(ShippedPlugin, EveryDefinitionFieldAndRowHoldsItsExpectedValue)
{
    std::vector<ClassRow> expected = Expected();
    ASSERT_EQ(8u, host.classes.size());
    // Class 0's OnClose serves as the reference for the shared close handler that every class must
    // hold in slot 10.
    PluginFunction sharedClose = reinterpret_cast<PluginFunction>(host.classes[0]->definition->behaviour->OnClose);
    ASSERT_NE(nullptr, reinterpret_cast<void *>(sharedClose));
    for (size_t i = 0; i < expected.size(); i++) {
        const ClassRow &e = expected[i];
        const ControlDefinition *d = host.classes[i]->definition;
        SCOPED_TRACE(e.name);
        // Each definition record carries version 5 as well.
        EXPECT_EQ(5, d->version);
        EXPECT_STREQ(e.name, d->name);
        EXPECT_EQ(e.dataSize, d->dataSize);
        EXPECT_EQ(e.flags, d->flags);
        EXPECT_EQ(e.palette, d->palettePicture);
        EXPECT_EQ(e.palette + 1, d->palettePicturePressed);
        EXPECT_EQ(e.width, d->defaultWidth);
        EXPECT_EQ(e.height, d->defaultHeight);
        // The reserved fields stay empty in every record.
        EXPECT_EQ(nullptr, d->reservedList);
        EXPECT_EQ(0u, d->reservedCount);
        if (e.interfaces)
            EXPECT_STREQ(e.interfaces, d->interfaces);
        else
            EXPECT_EQ(nullptr, d->interfaces);

        // Properties, in order; a class without any registers a null list.
        ASSERT_EQ(e.properties.size(), d->propertyCount);
        // An empty list must be a null pointer and a non-empty one non-null; the count is asserted
        // first, so the loop reads only registered rows.
        EXPECT_EQ(e.properties.empty(), d->properties == nullptr);
        for (size_t p = 0; p < e.properties.size(); p++) {
            const PropertyRow &ep = e.properties[p];
            const PropertyDefinition &dp = d->properties[p];
            SCOPED_TRACE(ep.name);
            EXPECT_STREQ(ep.group, dp.group);
            EXPECT_STREQ(ep.name, dp.name);
            EXPECT_STREQ(ep.type, dp.type);   // case as written: "integer" and "Integer"
            EXPECT_EQ(ep.flags, dp.flags);
            // On failure the message names the kind actually found, such as direct (-1) where a
            // function was expected.
            EXPECT_TRUE(Meets(ep.getter, dp.getter)) << "getter is " << Name(Kind(dp.getter));
            EXPECT_TRUE(Meets(ep.setter, dp.setter)) << "setter is " << Name(Kind(dp.setter));
            EXPECT_EQ(ep.param, dp.param);
            EXPECT_EQ(0, dp.reserved);
            // Asserted before indexing, so a short entry array stops this test instead of reading
            // past its end.
            ASSERT_EQ(ep.entries.size(), dp.entryCount);
            EXPECT_EQ(ep.entries.empty(), dp.entries == nullptr);
            for (size_t n = 0; n < ep.entries.size(); n++)
                EXPECT_STREQ(ep.entries[n], dp.entries[n]) << "entry " << n;
        }

        ASSERT_EQ(e.methods.size(), d->methodCount);
        EXPECT_EQ(e.methods.empty(), d->methods == nullptr);
        for (size_t m = 0; m < e.methods.size(); m++) {
            SCOPED_TRACE(e.methods[m].declaration);
            EXPECT_STREQ(e.methods[m].declaration, d->methods[m].declaration);
            EXPECT_TRUE(Meets(e.methods[m].function, d->methods[m].function))
                << "function is " << Name(Kind(d->methods[m].function));
            EXPECT_TRUE(Meets(e.methods[m].assign, d->methods[m].assign))
                << "assignment is " << Name(Kind(d->methods[m].assign));
        }

        ASSERT_EQ(e.events.size(), d->eventCount);
        EXPECT_EQ(e.events.empty(), d->events == nullptr);
        for (size_t v = 0; v < e.events.size(); v++)
            EXPECT_STREQ(e.events[v], d->events[v].declaration);

        ASSERT_EQ(e.bindings.size(), d->bindingCount);
        EXPECT_EQ(e.bindings.empty(), d->bindings == nullptr);
        for (size_t b = 0; b < e.bindings.size(); b++) {
            EXPECT_STREQ(e.bindings[b][0], d->bindings[b].interfaceName);
            EXPECT_STREQ(e.bindings[b][1], d->bindings[b].description);
            EXPECT_STREQ(e.bindings[b][2], d->bindings[b].extra);
        }

        // A slot outside the class's own set stays null; slot 10 is the one
        // shared close handler everywhere.
        ASSERT_NE(nullptr, d->behaviour);
        // The behaviour record is read as a plain array of 25 function pointers, with the slot
        // number as index.
        const PluginFunction *slots = reinterpret_cast<const PluginFunction *>(d->behaviour);
        for (int s = 0; s < 25; s++) {
            // Only slots outside the class's set are checked here; slots inside it may still be
            // null, and the ones already built are checked by the next test.
            if (!e.slots.count(s)) {
                EXPECT_EQ(nullptr, reinterpret_cast<void *>(slots[s])) << "slot " << s;
            }
        }
        // Slot 10 must be the very same pointer as class 0's OnClose, for all eight classes.
        EXPECT_EQ(reinterpret_cast<void *>(sharedClose), reinterpret_cast<void *>(slots[10]));
    }
}

// The lifecycle slots built with the frame: the theme bookkeeping and the
// handlers that only forward mouse events. The other slots of each class's
// set arrive with its drawing and tracking.
TEST_F(ShippedPlugin, LifecycleAndForwardingSlotsAreFilled)
{
    // The slots of each class that must already be non-null, each a subset of that class's set in
    // Expected: ChasingArrows needs 0, 1 and 10 of its 0, 1, 2, 10, 11 and 12.
    const struct {
        const char *name;
        std::set<int> slots;
    } built[] = {
        {"BevelButton", {0, 1, 2, 3, 4, 5, 10, 12, 14, 15, 16, 17}}, {"ChasingArrows", {0, 1, 10}},
        {"LittleArrows", {0, 1, 10}},          {"Placard", {3, 4, 5, 10}},
        {"Separator", {0, 1, 10}},             {"PopupArrow", {3, 4, 5, 10}},
        {"DisclosureTriangle", {0, 10}},       {"ImageWell", {1, 3, 4, 5, 10}},
    };
    for (const auto &b : built) {
        SCOPED_TRACE(b.name);
        // Classes are looked up by name, so this list's order does not have to match registration.
        HostClass *cls = host.FindClass(b.name);
        ASSERT_NE(nullptr, cls);
        const PluginFunction *slots = reinterpret_cast<const PluginFunction *>(cls->definition->behaviour);
        for (int s : b.slots)
            EXPECT_NE(nullptr, reinterpret_cast<void *>(slots[s])) << "slot " << s;
    }
}

TEST_F(ShippedPlugin, HostWroteOffsetsAndEventIdentifiersIntoTheRecords)
{
    // Kept in sets, so a duplicate makes a set smaller and shows up in the size checks below.
    std::set<uint32_t> offsets;
    std::set<int32_t> ids;
    int events = 0;
    for (HostClass *cls : host.classes) {
        const ControlDefinition *d = cls->definition;
        SCOPED_TRACE(d->name);
        EXPECT_NE(0u, d->dataOffset);
        offsets.insert(d->dataOffset);
        for (uint32_t i = 0; i < d->eventCount; i++) {
            EXPECT_NE(0, d->events[i].eventId);
            ids.insert(d->events[i].eventId);
            events++;
        }
    }
    // Eight distinct nonzero offsets, one for each class.
    EXPECT_EQ(8u, offsets.size());
    // Every event identifier across all classes must be distinct.
    EXPECT_EQ((size_t)events, ids.size());
    // 3 + 0 + 2 + 3 + 0 + 3 + 1 + 3 = 15, counted class by class in registration order.
    EXPECT_EQ(15, events);
}
