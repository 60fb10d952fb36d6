// PopupArrow: a small black triangle marking where a menu opens. Its mouse
// activity goes to the user's events.
#include "popuparrow.h"

#include "../frame.h"

enum { kMouseDownEvent, kMouseDragEvent, kMouseUpEvent };

extern "C" {

static bool PLUGIN_CALL PopupOnMouseDown(HostInstance instance, int x, int y)
{
    return RaiseMouseEventBool(instance, g_popupArrowDefinition, kMouseDownEvent, x, y);
}

static void PLUGIN_CALL PopupOnMouseDrag(HostInstance instance, int x, int y)
{
    RaiseMouseEvent(instance, g_popupArrowDefinition, kMouseDragEvent, x, y);
}

static void PLUGIN_CALL PopupOnMouseUp(HostInstance instance, int x, int y)
{
    RaiseMouseEvent(instance, g_popupArrowDefinition, kMouseUpEvent, x, y);
}

}  // extern "C"

static const char *const kFacingEntries[] = {"=#499", "=#500", "=#501", "=#502",
                                             "=#503", "=#504", "=#505", "=#506"};

static PropertyDefinition g_popupArrowProperties[] = {
    {"Appearance", "Facing", "Integer", 1, PLUGIN_DIRECT, PLUGIN_DIRECT, 4, 0, CountOf(kFacingEntries), kFacingEntries},
};

static EventDefinition g_popupArrowEvents[] = {
    {"MouseDown(X As Integer, Y As Integer) As Boolean", 0},
    {"MouseDrag(X As Integer, Y As Integer)", 0},
    {"MouseUp(X As Integer, Y As Integer)", 0},
};

// Drawing (OnRedraw, OnDrawInto, and the glyph routine the bevel button's
// menu indicator shares) is not built yet.
static ControlBehaviour g_popupArrowBehaviour = {
    nullptr,            // OnCreate
    nullptr,            // OnDestroy
    nullptr,            // OnRedraw
    PopupOnMouseDown,   // OnMouseDown
    PopupOnMouseDrag,   // OnMouseDrag
    PopupOnMouseUp,     // OnMouseUp
    nullptr, nullptr, nullptr, nullptr,
    SharedOnClose,      // OnClose
    nullptr,
    nullptr,            // OnDrawInto
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    {},
};

ControlDefinition g_popupArrowDefinition = {
    5, "PopupArrow", sizeof(PopupArrowData), 16, 184, 185, 10, 10,
    g_popupArrowProperties, CountOf(g_popupArrowProperties),
    nullptr, 0,
    g_popupArrowEvents, CountOf(g_popupArrowEvents),
    &g_popupArrowBehaviour,
    0, nullptr, 0,
    nullptr,
    nullptr, 0,
};
