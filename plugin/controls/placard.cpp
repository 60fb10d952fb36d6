// Placard: a plain raised panel; its mouse activity goes to the user's events.
#include "placard.h"

#include "../frame.h"

enum { kMouseDownEvent, kMouseDragEvent, kMouseUpEvent };

extern "C" {

static bool PLUGIN_CALL PlacardOnMouseDown(HostInstance instance, int x, int y)
{
    return RaiseMouseEventBool(instance, g_placardDefinition, kMouseDownEvent, x, y);
}

static void PLUGIN_CALL PlacardOnMouseDrag(HostInstance instance, int x, int y)
{
    RaiseMouseEvent(instance, g_placardDefinition, kMouseDragEvent, x, y);
}

static void PLUGIN_CALL PlacardOnMouseUp(HostInstance instance, int x, int y)
{
    RaiseMouseEvent(instance, g_placardDefinition, kMouseUpEvent, x, y);
}

}  // extern "C"

static PropertyDefinition g_placardProperties[] = {
    {"Initial State", "Value", "Boolean", 1, PLUGIN_DIRECT, PLUGIN_DIRECT, 4, 0, 0, nullptr},
};

static EventDefinition g_placardEvents[] = {
    {"MouseDown(X As Integer, Y As Integer) As Boolean", 0},
    {"MouseDrag(X As Integer, Y As Integer)", 0},
    {"MouseUp(X As Integer, Y As Integer)", 0},
};

// Drawing (OnRedraw, OnDrawInto) is not built yet.
static ControlBehaviour g_placardBehaviour = {
    nullptr,             // OnCreate
    nullptr,             // OnDestroy
    nullptr,             // OnRedraw
    PlacardOnMouseDown,  // OnMouseDown
    PlacardOnMouseDrag,  // OnMouseDrag
    PlacardOnMouseUp,    // OnMouseUp
    nullptr, nullptr, nullptr, nullptr,
    SharedOnClose,       // OnClose
    nullptr,
    nullptr,             // OnDrawInto
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    {},
};

ControlDefinition g_placardDefinition = {
    5, "Placard", sizeof(PlacardData), 24, 186, 187, 64, 64,
    g_placardProperties, CountOf(g_placardProperties),
    nullptr, 0,
    g_placardEvents, CountOf(g_placardEvents),
    &g_placardBehaviour,
    0, nullptr, 0,
    nullptr,
    nullptr, 0,
};
