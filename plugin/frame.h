// What every control unit shares: reaching its instance data, raising the
// user's events, the do-nothing close handler and the eight definitions.
#pragma once
#include "geometry.h"
#include "host_routines.h"
#include "records.h"

#include <stdlib.h>

// The host places each class's instance data at the offset it wrote into the
// class's definition (field 15), the same for every instance of the class.
template <class T>
T *InstanceData(HostInstance instance, const ControlDefinition &definition)
{
    if (!instance)
        return nullptr;
    return reinterpret_cast<T *>(static_cast<char *>(instance) + definition.dataOffset);
}

// Plain records (lists, copies) the controls keep on the heap: zero-filled,
// null when memory is short, given back with free(). Nothing here may throw
// into the host.
template <class T>
T *AllocZeroed(size_t count = 1)
{
    return static_cast<T *>(calloc(count, sizeof(T)));
}

// The user's handler for event number `index` of `definition` (its position in
// the event rows), or null when the user wrote none or there is no such row.
void *FindEventHandler(HostInstance instance, const ControlDefinition &definition, uint32_t index);

// Events with mouse coordinates get them relative to the control's top-left
// corner; x and y are window coordinates as the host hands them to callbacks.
// A Boolean event without a handler counts as false.
bool RaiseMouseEventBool(HostInstance instance, const ControlDefinition &definition, uint32_t index, int x, int y);
void RaiseMouseEvent(HostInstance instance, const ControlDefinition &definition, uint32_t index, int x, int y);
// An event without arguments or result.
void RaiseEvent(HostInstance instance, const ControlDefinition &definition, uint32_t index);

// A control whose mouse activity is all the user's: its events are
// MouseDown, MouseDrag and MouseUp, in that order, and its mouse slots raise
// them. Each class gets its own rows (the host writes their event ids).
template <ControlDefinition &definition>
struct MouseToEvents {
    static EventDefinition events[3];

    static bool PLUGIN_CALL OnMouseDown(HostInstance instance, int x, int y)
    {
        return RaiseMouseEventBool(instance, definition, 0, x, y);
    }
    static void PLUGIN_CALL OnMouseDrag(HostInstance instance, int x, int y)
    {
        RaiseMouseEvent(instance, definition, 1, x, y);
    }
    static void PLUGIN_CALL OnMouseUp(HostInstance instance, int x, int y)
    {
        RaiseMouseEvent(instance, definition, 2, x, y);
    }
};

template <ControlDefinition &definition>
EventDefinition MouseToEvents<definition>::events[3] = {
    {"MouseDown(X As Integer, Y As Integer) As Boolean", 0},
    {"MouseDrag(X As Integer, Y As Integer)", 0},
    {"MouseUp(X As Integer, Y As Integer)", 0},
};

extern "C" void PLUGIN_CALL SharedOnClose(HostInstance instance);

// The eight classes, in the order they are registered.
extern ControlDefinition g_bevelButtonDefinition;
extern ControlDefinition g_chasingArrowsDefinition;
extern ControlDefinition g_littleArrowsDefinition;
extern ControlDefinition g_placardDefinition;
extern ControlDefinition g_separatorDefinition;
extern ControlDefinition g_popupArrowDefinition;
extern ControlDefinition g_disclosureTriangleDefinition;
extern ControlDefinition g_imageWellDefinition;
extern ControlDefinition *const g_controlDefinitions[8];

extern "C" void PLUGIN_CALL REALPluginMain(HostResolver resolver);
