// BevelButton: a push, toggle or sticky button with caption, icon, bevel
// rings and an optional popup menu; also an action source for
// actionNotificationReceiver objects.
#include "bevelbutton.h"

#include "../frame.h"
#include "../theme.h"

#include <new>

// Shared by every bevel button; open while any bevel button lives.
static ClassTheme g_bevelButtonTheme = {L"Toolbar", NULL, 0, 0};

static BevelButtonData *Data(HostInstance instance)
{
    return InstanceData<BevelButtonData>(instance, g_bevelButtonDefinition);
}

static void DeleteAllRowsOf(BevelButtonData *data)
{
    while (MenuRow *row = data->rows) {
        data->rows = row->next;
        host::UnlockString(row->text);
        delete row;
    }
}

static void ReleaseIcon(BevelButtonData *data)
{
    if (!data->icon)
        return;
    host::UnlockPictureDescription(data->icon);
    host::UnlockObject(data->icon);
    data->icon = nullptr;
}

extern "C" {

static void PLUGIN_CALL BevelOnCreate(HostInstance instance)
{
    BevelButtonData *data = Data(instance);
    if (!data)
        return;
    data->caption = host::DefaultControlCaption();
    data->captionPlacement = 1;
    data->captionAlign = 3;
    data->textFont = host::DefaultControlFont();
    data->smallSystemFont = CompareNoCase(HostStringText(data->textFont), "SmallSystem") == 0;
    data->textSize = host::DefaultControlFontSize();
    data->hot = false;
    data->mouseHandled = false;
    ClassThemeCreated(&g_bevelButtonTheme);
}

static void PLUGIN_CALL BevelOnDestroy(HostInstance instance)
{
    BevelButtonData *data = Data(instance);
    if (!data)
        return;
    host::UnlockString(data->caption);
    data->caption = nullptr;
    host::UnlockString(data->textFont);
    data->textFont = nullptr;
    DeleteAllRowsOf(data);
    ReleaseIcon(data);
    while (ReceiverNode *node = data->receivers) {
        data->receivers = node->next;
        host::UnlockObject(node->receiver);
        delete node;
    }
    ClassThemeDestroyed(&g_bevelButtonTheme);
}

static void PLUGIN_CALL BevelOnPropertyChanging(HostInstance instance)
{
    host::InvalidateControl(instance);
}

static void PLUGIN_CALL BevelOnPlacedInEditor(HostInstance instance)
{
    BevelButtonData *data = Data(instance);
    if (!data)
        return;
    host::UnlockString(data->textFont);
    data->textFont = host::DefaultControlFont();
    data->textSize = host::DefaultControlFontSize();
}

// The caller gets its own lock.
static HostString PLUGIN_CALL BevelCaptionGetter(HostInstance instance, int32_t)
{
    BevelButtonData *data = Data(instance);
    if (!data)
        return nullptr;
    host::LockString(data->caption);
    return data->caption;
}

static void PLUGIN_CALL BevelCaptionSetter(HostInstance instance, int32_t, HostString caption)
{
    BevelButtonData *data = Data(instance);
    if (!data)
        return;
    // Lock first: the new caption may be the one already held.
    host::LockString(caption);
    host::UnlockString(data->caption);
    data->caption = caption;
    host::InvalidateControl(instance);
    host::SetAccelerator(instance, caption);
}

// CaptionAlign, CaptionPlacement, CaptionDelta, IconAlign, IconDX, IconDY:
// the row's param is the field's offset, and every one of them is 32 bits.
static void PLUGIN_CALL BevelPlainSetter(HostInstance instance, int32_t param, int32_t value)
{
    BevelButtonData *data = Data(instance);
    if (!data)
        return;
    switch (param) {
    case offsetof(BevelButtonData, captionAlign): data->captionAlign = value; break;
    case offsetof(BevelButtonData, captionPlacement): data->captionPlacement = value; break;
    case offsetof(BevelButtonData, captionDelta): data->captionDelta = value; break;
    case offsetof(BevelButtonData, iconAlign): data->iconAlign = value; break;
    case offsetof(BevelButtonData, iconDX): data->iconDX = value; break;
    case offsetof(BevelButtonData, iconDY): data->iconDY = value; break;
    default: return;
    }
    host::InvalidateControl(instance);
}

static void PLUGIN_CALL BevelIconSetter(HostInstance instance, int32_t, HostObject icon)
{
    BevelButtonData *data = Data(instance);
    if (!data)
        return;
    // Lock the new icon before letting go of the old one, which may be the same.
    host::LockObject(icon);
    ReleaseIcon(data);
    data->icon = icon;
    if (icon)
        host::LockPictureDescription(icon, &data->pictureDescription);
    host::InvalidateControl(instance);
}

static void PLUGIN_CALL BevelValueSetter(HostInstance instance, int32_t, int32_t value)
{
    BevelButtonData *data = Data(instance);
    if (!data)
        return;
    data->value = (uint8_t)value;
    host::InvalidateControl(instance);
}

static int32_t PLUGIN_CALL BevelMenuValueGetter(HostInstance instance, int32_t)
{
    BevelButtonData *data = Data(instance);
    return data ? data->menuValue : 0;
}

// The menu is built only when it opens, so no redraw.
static void PLUGIN_CALL BevelMenuValueSetter(HostInstance instance, int32_t, int32_t value)
{
    if (BevelButtonData *data = Data(instance))
        data->menuValue = (int16_t)value;
}

}  // extern "C"

static const char *const kBevelEntries[] = {"=#468", "=#469", "=#470"};
static const char *const kButtonTypeEntries[] = {"=#471", "=#472", "=#473"};
static const char *const kIconAlignEntries[] = {"=#474", "=#475", "=#476", "=#477", "=#478",
                                                "=#479", "=#480", "=#481", "=#482", "=#483"};
static const char *const kCaptionAlignEntries[] = {"=#484", "=#485", "=#486", "=#487"};
static const char *const kCaptionPlacementEntries[] = {"=#488", "=#489", "=#490", "=#491", "=#492", "=#493"};
static const char *const kHasMenuEntries[] = {"=#494", "=#495", "=#496"};

#define ENTRIES(a) CountOf(a), a
#define NO_ENTRIES 0, nullptr

// Not built yet: the font-name mapping of "TextFont" (a setter that maps
// Mac font names to Windows ones). Until then the host cannot set the font.
#define BEVEL_FONT_SETTER_NOT_BUILT nullptr

static PropertyDefinition g_bevelProperties[] = {
    {"Appearance", "Caption", "String", 0, PLUGIN_FN(BevelCaptionGetter), PLUGIN_FN(BevelCaptionSetter), 0, 0, NO_ENTRIES},
    {"Appearance", "CaptionAlign", "Integer", 1, PLUGIN_DIRECT, PLUGIN_FN(BevelPlainSetter), 24, 0, ENTRIES(kCaptionAlignEntries)},
    {"Appearance", "CaptionPlacement", "Integer", 1, PLUGIN_DIRECT, PLUGIN_FN(BevelPlainSetter), 28, 0, ENTRIES(kCaptionPlacementEntries)},
    {"Appearance", "CaptionDelta", "Integer", 1, PLUGIN_DIRECT, PLUGIN_FN(BevelPlainSetter), 84, 0, NO_ENTRIES},
    {"Appearance", "Icon", "Picture", 1, PLUGIN_DIRECT, PLUGIN_FN(BevelIconSetter), 72, 0, NO_ENTRIES},
    {"Appearance", "IconAlign", "Integer", 1, PLUGIN_DIRECT, PLUGIN_FN(BevelPlainSetter), 20, 0, ENTRIES(kIconAlignEntries)},
    {"Appearance", "IconDX", "Integer", 1, PLUGIN_DIRECT, PLUGIN_FN(BevelPlainSetter), 76, 0, NO_ENTRIES},
    {"Appearance", "IconDY", "Integer", 1, PLUGIN_DIRECT, PLUGIN_FN(BevelPlainSetter), 80, 0, NO_ENTRIES},
    {"Appearance", "Bevel", "Integer", 1, PLUGIN_DIRECT, PLUGIN_DIRECT, 88, 0, ENTRIES(kBevelEntries)},
    {"Appearance", "HasMenu", "Integer", 1, PLUGIN_DIRECT, PLUGIN_DIRECT, 12, 0, ENTRIES(kHasMenuEntries)},
    {"Initial State", "Value", "Boolean", 1, PLUGIN_DIRECT, PLUGIN_FN(BevelValueSetter), 34, 0, NO_ENTRIES},
    {"Initial State", "MenuValue", "Integer", 1, PLUGIN_FN(BevelMenuValueGetter), PLUGIN_FN(BevelMenuValueSetter), 0, 0, NO_ENTRIES},
    {"Behavior", "ButtonType", "integer", 1, PLUGIN_DIRECT, PLUGIN_DIRECT, 104, 0, ENTRIES(kButtonTypeEntries)},
    {"Font", "TextFont", "string", 1, PLUGIN_DIRECT, BEVEL_FONT_SETTER_NOT_BUILT, 44, 0, NO_ENTRIES},
    {"Font", "TextSize", "integer", 1, PLUGIN_DIRECT, PLUGIN_DIRECT, 48, 0, NO_ENTRIES},
    {"Font", "Bold", "boolean", 1, PLUGIN_DIRECT, PLUGIN_DIRECT, 52, 0, NO_ENTRIES},
    {"Font", "Italic", "boolean", 1, PLUGIN_DIRECT, PLUGIN_DIRECT, 53, 0, NO_ENTRIES},
    {"Font", "Underline", "boolean", 1, PLUGIN_DIRECT, PLUGIN_DIRECT, 54, 0, NO_ENTRIES},
};

// Not built yet: the menu-row methods and the receiver registration. Their
// rows are complete; the host skips a method whose function is null.
#define BEVEL_METHOD_NOT_BUILT nullptr

static MethodDefinition g_bevelMethods[] = {
    {BEVEL_METHOD_NOT_BUILT, nullptr, "DeleteAllRows"},
    {BEVEL_METHOD_NOT_BUILT, nullptr, "AddRow(text As String)"},
    {BEVEL_METHOD_NOT_BUILT, nullptr, "AddSeparator"},
    {BEVEL_METHOD_NOT_BUILT, nullptr, "RemoveRow(row As Integer)"},
    {BEVEL_METHOD_NOT_BUILT, nullptr, "InsertRow(row As Integer, text As String)"},
    {BEVEL_METHOD_NOT_BUILT, BEVEL_METHOD_NOT_BUILT, "List(row As Integer) As String"},
    {BEVEL_METHOD_NOT_BUILT, nullptr, "addActionNotificationReceiver(receiver As actionNotificationReceiver)"},
    {BEVEL_METHOD_NOT_BUILT, nullptr, "removeActionNotificationReceiver(receiver As actionNotificationReceiver)"},
};

// Raised in this order of rows: index 0 MouseUp, 1 MouseDown, 2 Action.
static EventDefinition g_bevelEvents[] = {
    {"MouseUp(X As Integer, Y As Integer) As Boolean", 0},
    {"MouseDown(X As Integer, Y As Integer) As Boolean", 0},
    {"Action", 0},
};

static BindingDescription g_bevelBindings[] = {
    {"ActionSource", "%1 pressed", ""},
};

// Drawing (OnRedraw, OnDrawInto) and mouse tracking (OnMouseDown, OnMouseDrag,
// OnMouseUp, OnMouseEnter, OnMouseExit) are not built yet and stay null.
static ControlBehaviour g_bevelBehaviour = {
    BevelOnCreate,           // OnCreate
    BevelOnDestroy,          // OnDestroy
    nullptr,                 // OnRedraw
    nullptr,                 // OnMouseDown
    nullptr,                 // OnMouseDrag
    nullptr,                 // OnMouseUp
    nullptr, nullptr, nullptr, nullptr,
    SharedOnClose,           // OnClose
    nullptr,                 // OnIdle
    nullptr,                 // OnDrawInto
    nullptr,
    BevelOnPropertyChanging, // OnPropertyChanging
    BevelOnPlacedInEditor,   // OnPlacedInEditor
    nullptr,                 // OnMouseEnter
    nullptr,                 // OnMouseExit
    nullptr,                 // OnMouseMove
    {},
};

ControlDefinition g_bevelButtonDefinition = {
    5, "BevelButton", sizeof(BevelButtonData), 24, 172, 173, 60, 22,
    g_bevelProperties, CountOf(g_bevelProperties),
    g_bevelMethods, CountOf(g_bevelMethods),
    g_bevelEvents, CountOf(g_bevelEvents),
    &g_bevelBehaviour,
    0, nullptr, 0,
    "ActionSource",
    g_bevelBindings, CountOf(g_bevelBindings),
};
