// What every control unit shares: reaching its instance data, raising the
// user's events, the do-nothing close handler and the eight definitions.
#pragma once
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
