/*
 * Registers the plugin's eight control classes with the host and calls the user's event handlers
 * for them. REALPluginMain sets the resolver before any other host routine is called, then
 * registers the plugin version and each definition in the table's order. Each Raise function finds
 * the user's handler through the event row's id, casts it to that event's signature and calls it;
 * the mouse ones first make the coordinates relative to the control.
 */
#include "frame.h"

extern "C" {
// Casts of the handler pointer must match these signatures, so each must agree with its event
// row's declaration.
typedef bool (PLUGIN_CALL *BoolMouseHandler)(HostInstance, int, int);
typedef void (PLUGIN_CALL *MouseHandler)(HostInstance, int, int);
typedef void (PLUGIN_CALL *PlainHandler)(HostInstance);
}

ControlDefinition *const g_controlDefinitions[8] = {
    &g_bevelButtonDefinition,  &g_chasingArrowsDefinition, &g_littleArrowsDefinition,
    &g_placardDefinition,      &g_separatorDefinition,     &g_popupArrowDefinition,
    &g_disclosureTriangleDefinition, &g_imageWellDefinition,
};

extern "C" void PLUGIN_CALL REALPluginMain(HostResolver resolver)
{
    SetHostResolver(resolver);
    host::RegisterPluginVersion(kPluginVersion);
    for (ControlDefinition *definition : g_controlDefinitions)
        host::RegisterControl(definition);
}

// Every class has the same close handler: nothing is held that must be let go
// before OnDestroy.
extern "C" void PLUGIN_CALL SharedOnClose(HostInstance)
{
}

void *FindEventHandler(HostInstance instance, const ControlDefinition &definition, uint32_t index)
{
    // A class without event rows, or an index past its rows, has no handler.
    if (!definition.events || index >= definition.eventCount)
        return nullptr;
    return host::GetEventInstance(instance, definition.events[index].eventId);
}

bool RaiseMouseEventBool(HostInstance instance, const ControlDefinition &definition, uint32_t index, int x, int y)
{
    HostRect bounds;
    host::GetControlBounds(instance, &bounds);
    auto handler = reinterpret_cast<BoolMouseHandler>(FindEventHandler(instance, definition, index));
    // Example: a click at window (120, 45) on a control whose bounds start at (100, 40) reaches
    // the handler as (20, 5).
    return handler ? handler(instance, x - bounds.left, y - bounds.top) : false;
}

void RaiseMouseEvent(HostInstance instance, const ControlDefinition &definition, uint32_t index, int x, int y)
{
    HostRect bounds;
    host::GetControlBounds(instance, &bounds);
    if (auto handler = reinterpret_cast<MouseHandler>(FindEventHandler(instance, definition, index)))
        handler(instance, x - bounds.left, y - bounds.top);
}

void RaiseEvent(HostInstance instance, const ControlDefinition &definition, uint32_t index)
{
    if (auto handler = reinterpret_cast<PlainHandler>(FindEventHandler(instance, definition, index)))
        handler(instance);
}
