// ChasingArrows: the busy indicator, one frame further on every idle call.
#include "chasingarrows.h"

#include "../frame.h"
#include "../theme.h"

// No theme handle: the arrows only ask the library to paint a themed parent,
// but they keep it loaded while any of them lives.
static ClassTheme g_chasingArrowsTheme = {nullptr, NULL, 0, 0};

extern "C" {

static void PLUGIN_CALL ChasingOnCreate(HostInstance)
{
    ClassThemeCreated(&g_chasingArrowsTheme);
}

static void PLUGIN_CALL ChasingOnDestroy(HostInstance)
{
    ClassThemeDestroyed(&g_chasingArrowsTheme);
}

}  // extern "C"

// Drawing (OnRedraw, OnDrawInto) and the animation (OnIdle) are not built yet.
static ControlBehaviour g_chasingArrowsBehaviour = {
    ChasingOnCreate,   // OnCreate
    ChasingOnDestroy,  // OnDestroy
    nullptr,           // OnRedraw
    nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr,
    SharedOnClose,     // OnClose
    nullptr,           // OnIdle
    nullptr,           // OnDrawInto
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    {},
};

ControlDefinition g_chasingArrowsDefinition = {
    5, "ChasingArrows", sizeof(ChasingArrowsData), 16, 178, 179, 16, 16,
    nullptr, 0,
    nullptr, 0,
    nullptr, 0,
    &g_chasingArrowsBehaviour,
    0, nullptr, 0,
    nullptr,
    nullptr, 0,
};
