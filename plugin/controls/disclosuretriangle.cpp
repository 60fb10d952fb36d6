// DisclosureTriangle: shows whether something is folded away (closed) or
// shown (open); a click flips "Value" and raises "Action".
#include "disclosuretriangle.h"

#include "../frame.h"

static DisclosureTriangleData *Data(HostInstance instance)
{
    return InstanceData<DisclosureTriangleData>(instance, g_disclosureTriangleDefinition);
}

extern "C" {

static void PLUGIN_CALL DisclosureOnCreate(HostInstance instance)
{
    if (DisclosureTriangleData *data = Data(instance))
        data->pressed = false;
}

// Setting "Value" from code redraws but raises no "Action": only a click does.
static void PLUGIN_CALL SetDisclosureValue(HostInstance instance, int32_t, int32_t value)
{
    DisclosureTriangleData *data = Data(instance);
    if (!data)
        return;
    data->value = (uint8_t)value;
    host::InvalidateControl(instance);
}

}  // extern "C"

static const char *const kFacingEntries[] = {"=#497", "=#498"};

static PropertyDefinition g_disclosureProperties[] = {
    {"Initial State", "Value", "Boolean", 0, PLUGIN_DIRECT, PLUGIN_FN(SetDisclosureValue), 4, 0, 0, nullptr},
    {"Appearance", "Facing", "Integer", 1, PLUGIN_DIRECT, PLUGIN_DIRECT, 8, 0, CountOf(kFacingEntries), kFacingEntries},
};

static EventDefinition g_disclosureEvents[] = {
    {"Action", 0},
};

// Drawing and mouse tracking (OnRedraw, OnMouseDown, OnMouseDrag, OnMouseUp,
// OnDrawInto) are not built yet.
static ControlBehaviour g_disclosureBehaviour = {
    DisclosureOnCreate,  // OnCreate
    nullptr,             // OnDestroy: nothing is held
    nullptr,             // OnRedraw
    nullptr,             // OnMouseDown
    nullptr,             // OnMouseDrag
    nullptr,             // OnMouseUp
    nullptr, nullptr, nullptr, nullptr,
    SharedOnClose,       // OnClose
    nullptr,
    nullptr,             // OnDrawInto
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    {},
};

ControlDefinition g_disclosureTriangleDefinition = {
    5, "DisclosureTriangle", sizeof(DisclosureTriangleData), 16, 174, 175, 12, 12,
    g_disclosureProperties, CountOf(g_disclosureProperties),
    nullptr, 0,
    g_disclosureEvents, CountOf(g_disclosureEvents),
    &g_disclosureBehaviour,
    0, nullptr, 0,
    nullptr,
    nullptr, 0,
};
