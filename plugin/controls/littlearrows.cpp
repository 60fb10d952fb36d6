// LittleArrows: a stacked up/down arrow pair that repeats while held.
#include "littlearrows.h"

#include "../frame.h"
#include "../theme.h"

// Shared by every LittleArrows; open while any of them lives.
static ClassTheme g_spinTheme = {L"Spin", NULL, 0, 0};

static LittleArrowsData *Data(HostInstance instance)
{
    return InstanceData<LittleArrowsData>(instance, g_littleArrowsDefinition);
}

extern "C" {

static void PLUGIN_CALL LittleOnCreate(HostInstance instance)
{
    if (LittleArrowsData *data = Data(instance))
        data->hotPart = 0;
    ClassThemeCreated(&g_spinTheme);
}

static void PLUGIN_CALL LittleOnDestroy(HostInstance)
{
    ClassThemeDestroyed(&g_spinTheme);
}

}  // extern "C"

static EventDefinition g_littleArrowsEvents[] = {
    {"Up", 0},
    {"Down", 0},
};

// Drawing and mouse tracking (OnRedraw, OnMouseDown, OnMouseDrag, OnMouseUp,
// OnDrawInto, OnMouseExit, OnMouseMove) are not built yet.
static ControlBehaviour g_littleArrowsBehaviour = {
    LittleOnCreate,   // OnCreate
    LittleOnDestroy,  // OnDestroy
    nullptr,          // OnRedraw
    nullptr,          // OnMouseDown
    nullptr,          // OnMouseDrag
    nullptr,          // OnMouseUp
    nullptr, nullptr, nullptr, nullptr,
    SharedOnClose,    // OnClose
    nullptr,
    nullptr,          // OnDrawInto
    nullptr, nullptr, nullptr, nullptr,
    nullptr,          // OnMouseExit
    nullptr,          // OnMouseMove
    {},
};

ControlDefinition g_littleArrowsDefinition = {
    5, "LittleArrows", sizeof(LittleArrowsData), 16, 176, 177, 13, 23,
    nullptr, 0,
    nullptr, 0,
    g_littleArrowsEvents, CountOf(g_littleArrowsEvents),
    &g_littleArrowsBehaviour,
    0, nullptr, 0,
    nullptr,
    nullptr, 0,
};
