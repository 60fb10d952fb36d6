// Separator: a grooved line across the middle of its rectangle.
#include "separator.h"

#include "../frame.h"
#include "../theme.h"

// Shared by every Separator; open while any of them lives.
static ClassTheme g_separatorTheme = {L"Toolbar", NULL, 0, 0};

extern "C" {

static void PLUGIN_CALL SeparatorOnCreate(HostInstance)
{
    ClassThemeCreated(&g_separatorTheme);
}

static void PLUGIN_CALL SeparatorOnDestroy(HostInstance)
{
    ClassThemeDestroyed(&g_separatorTheme);
}

}  // extern "C"

// Drawing (OnRedraw, OnDrawInto) is not built yet.
static ControlBehaviour g_separatorBehaviour = {
    SeparatorOnCreate,   // OnCreate
    SeparatorOnDestroy,  // OnDestroy
    nullptr,             // OnRedraw
    nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr,
    SharedOnClose,       // OnClose
    nullptr,
    nullptr,             // OnDrawInto
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    {},
};

ControlDefinition g_separatorDefinition = {
    5, "Separator", sizeof(SeparatorData), 16, 180, 181, 64, 4,
    nullptr, 0,
    nullptr, 0,
    nullptr, 0,
    &g_separatorBehaviour,
    0, nullptr, 0,
    nullptr,
    nullptr, 0,
};
