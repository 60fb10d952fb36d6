// BevelButton: a push, toggle or sticky button with caption, icon, bevel
// rings and an optional popup menu; also an action source for
// actionNotificationReceiver objects.
#include "bevelbutton.h"

#include "../frame.h"
#include "../paint.h"
#include "../theme.h"

#include <string.h>

ClassTheme g_bevelButtonTheme = {L"Toolbar", NULL, 0, 0};

// Positions of the event rows below.
enum { kMouseUpEvent, kMouseDownEvent, kActionEvent };

// Menu row n carries the command identifier kFirstMenuId + n.
static const UINT kFirstMenuId = 1000;

// The button whose popup menu is open. The menu's loop runs inside
// OnMouseDown, and the host may destroy the button before it returns.
static HostInstance g_menuInstance;

// Looks up this instance's data block, which is sized and laid out per g_bevelButtonDefinition;
// the header says a null instance yields null, which is why every handler below checks the result
// before touching it.
BevelButtonData *BevelData(HostInstance instance)
{
    return InstanceData<BevelButtonData>(instance, g_bevelButtonDefinition);
}

// ---------------------------------------------------------------------------
// Icon and font

static void ReleaseIcon(BevelButtonData *data)
{
    // An icon holds two locks, one on the picture description and one on the object, so both are
    // released together and the field is cleared so a second release does nothing.
    if (!data->icon)
        return;
    host::UnlockPictureDescription(data->icon);
    host::UnlockObject(data->icon);
    data->icon = nullptr;
}

// Whole names only, ASCII letters in either case.
static bool SameFontName(const char *a, const char *b)
{
    // Walks both strings in step, upper-casing ASCII lower-case letters, and answers true only
    // when both end on the same index; e.g. "Times" against "Times New Roman" stops at index 5
    // where NUL meets a space and answers false.
    for (;; a++, b++) {
        char x = *a, y = *b;
        if (x >= 'a' && x <= 'z')
            x = (char)(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = (char)(y - 'a' + 'A');
        if (x != y)
            return false;
        if (!x)
            return true;
    }
}

// Mac font names the host's programs use, and the Windows faces that stand in
// for them.
static const struct {
    // The name as a program gives it, matched by SameFontName.
    const char *given;
    const char *face;
    // Set only for the SmallSystem row; BevelFontSetter copies it into smallSystemFont.
    bool smallSystem;
} kFontNames[] = {
    {"System", "MS Sans Serif", false},
    {"Application", "MS Sans Serif", false},
    {"Geneva", "MS Sans Serif", false},
    {"SmallSystem", "Times New Roman", true},
    {"Courier", "Courier New", false},
    {"Times", "Times New Roman", false},
    {"Helvetica", "Arial", false},
    {"Osaka", "MS UI Gothic", false},
};

// ---------------------------------------------------------------------------
// Caption text

int StripAmpersands(const char *text, int length, char *out)
{
    // Writes in place of reading, so out never gets ahead of text; e.g. "A&&B&c" with length 6
    // gives "A&Bc" and answers 4, and a lone trailing "&" is simply dropped.
    int n = 0;
    for (int i = 0; i < length; i++) {
        if (text[i] == '&') {
            // A doubled ampersand copies its second character and skips past it, so that character
            // is never read as the start of another pair.
            if (i + 1 < length && text[i + 1] == '&')
                out[n++] = text[++i];
            continue;
        }
        out[n++] = text[i];
    }
    // The terminator goes at out[n], which is why out must hold length + 1 bytes.
    out[n] = 0;
    return n;
}

char AcceleratorLetter(const char *text)
{
    char letter = 0;
    // The p test lets a null caption answer 0; every single "&" overwrites letter, so the last one
    // wins, e.g. "&File &x" gives 'X'.
    for (const char *p = text; p && *p; p++) {
        if (*p != '&')
            continue;
        // "&&" is a literal ampersand, so both characters are skipped and neither sets the letter.
        if (p[1] == '&') {
            p++;
            continue;
        }
        letter = p[1];
        if (letter >= 'a' && letter <= 'z')
            letter = (char)(letter - 'a' + 'A');
        // A single "&" at the very end leaves letter at 0 and stops the scan, so such a caption
        // answers 0 even if an earlier "&" had named a letter.
        if (!letter)
            break;
    }
    return letter;
}

// Paints at once through the control's own graphics rather than invalidating; OnMouseDown needs
// this because the popup menu's loop blocks before any queued repaint could show the pressed face.
static void DrawNow(HostInstance instance, const BevelButtonData *data)
{
    HostRect bounds;
    host::GetControlBounds(instance, &bounds);
    DrawBevelButton(instance, nullptr, data, bounds);
}

// ---------------------------------------------------------------------------
// Popup menu

// The popup menu of the rows; answers whether a row was chosen.
static bool RunPopupMenu(HostInstance instance, BevelButtonData *data)
{
    HMENU menu = CreatePopupMenu();
    UINT id = kFirstMenuId;
    // Ids advance for separators too, so row n always carries kFirstMenuId + n and the chosen id
    // maps straight back to a row index.
    for (MenuRow *row = data->rows; row; row = row->next, id++) {
        if (row->isSeparator)
            AppendMenuA(menu, MF_SEPARATOR, id, NULL);
        else
            AppendMenuA(menu, id == kFirstMenuId + data->menuValue ? MF_CHECKED : MF_STRING, id,
                        HostStringText(row->text));
    }
    HostRect bounds;
    host::GetControlBounds(instance, &bounds);
    // kMenuBelow opens the menu at the bottom-left corner; any other nonzero HasMenu opens it at
    // the top-right.
    POINT at = data->hasMenu == kMenuBelow ? POINT{bounds.left, bounds.bottom} : POINT{bounds.right, bounds.top};
    HWND window = host::GetWindowHandle(host::GetControlWindow(instance));
    // The control's bounds are in its window's client coordinates, while TrackPopupMenu wants
    // screen coordinates.
    ClientToScreen(window, &at);
    // Set just before the blocking call so BevelOnDestroy can tell, while the menu runs, that this
    // button is the one showing it.
    g_menuInstance = instance;
    // TPM_RETURNCMD makes the call answer the chosen id, or 0 when the menu is dismissed, and
    // TPM_NONOTIFY keeps it from also posting the choice to the window.
    UINT chosen = (UINT)TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, window, NULL);
    DestroyMenu(menu);
    // BevelOnDestroy clears g_menuInstance, so a changed value means the button is gone and data
    // must not be touched.
    bool destroyed = g_menuInstance != instance;
    g_menuInstance = NULL;
    if (destroyed)
        return false;   // its data is gone
    data->pressed = false;
    DrawNow(instance, data);
    // A dismissed menu answers 0, which is below kFirstMenuId; otherwise e.g. id 1002 sets
    // menuValue to 2.
    if (chosen < kFirstMenuId)
        return false;
    data->menuValue = (int16_t)(chosen - kFirstMenuId);
    return true;
}

// ---------------------------------------------------------------------------
// Behaviour, getters, setters and methods

extern "C" {

static void PLUGIN_CALL BevelOnCreate(HostInstance instance)
{
    BevelButtonData *data = BevelData(instance);
    if (!data)
        return;
    // The host's defaults are taken here; BevelOnDestroy unlocks caption and textFont, so each is
    // counted as holding one lock.
    data->caption = host::DefaultControlCaption();
    data->captionPlacement = kCaptionNormalAlso;
    data->captionAlign = kCaptionCentred;
    data->textFont = host::DefaultControlFont();
    // The same flag BevelFontSetter sets for the SmallSystem name, so a default font of that name
    // starts with the flag on.
    data->smallSystemFont = CompareNoCase(HostStringText(data->textFont), "SmallSystem") == 0;
    data->textSize = host::DefaultControlFontSize();
    data->hot = false;
    data->mouseHandled = false;
    // Each instance's kept drawing state is made here and given back by FreeBevelDrawing in
    // BevelOnDestroy.
    KeepBevelDrawing(data);
    // Pairs with ClassThemeDestroyed in BevelOnDestroy, which keeps the theme's count of live
    // instances.
    ClassThemeCreated(&g_bevelButtonTheme);
}

static void PLUGIN_CALL BevelOnDestroy(HostInstance instance)
{
    BevelButtonData *data = BevelData(instance);
    if (!data)
        return;
    // Destroyed while its popup menu is open: the menu closes, and the press
    // that opened it returns without touching this button again.
    if (g_menuInstance == instance) {
        g_menuInstance = NULL;
        // Ends the menu loop so the TrackPopupMenu call inside RunPopupMenu can return.
        EndMenu();
    }
    host::UnlockString(data->caption);
    data->caption = nullptr;
    host::UnlockString(data->textFont);
    data->textFont = nullptr;
    DeleteAllRowsOf(data);
    ReleaseIcon(data);
    ReleaseAllReceivers(data);
    FreeBevelDrawing(data);
    ClassThemeDestroyed(&g_bevelButtonTheme);
    // When the last bevel button goes, the classic looks cached as pixels for the whole class are
    // freed as well.
    if (g_bevelButtonTheme.liveInstances == 0)
        FreeBevelPixels();
}

static void PLUGIN_CALL BevelOnRedraw(HostInstance instance, HostObject graphics)
{
    BevelButtonData *data = BevelData(instance);
    if (!data)
        return;
    HostRect bounds;
    host::GetControlBounds(instance, &bounds);
    DrawBevelButton(instance, graphics, data, bounds);
}

static bool PLUGIN_CALL BevelOnMouseDown(HostInstance instance, int x, int y)
{
    BevelButtonData *data = BevelData(instance);
    if (!data || !host::GetControlEnabled(instance))
        return true;
    // Drawn pressed before any event runs, so the face is already down while MouseDown handlers or
    // the popup menu run.
    data->pressed = true;
    DrawNow(instance, data);

    char letter = AcceleratorLetter(HostStringText(data->caption));
    // The high bit of GetKeyState means the key is down; with Alt and the caption's accelerator
    // letter both held, the press counts as a keyboard activation rather than a click.
    bool accelerator = letter && (GetKeyState(VK_MENU) & 0x8000) && (GetKeyState((unsigned char)letter) & 0x8000);
    if (accelerator) {
        // mouseHandled is cleared so that a later mouse-up, if one comes, raises Action rather
        // than MouseUp.
        data->mouseHandled = false;
        if (!data->hasMenu) {
            // A plain button acts at once on an accelerator and springs back up with a queued
            // repaint.
            RaiseEvent(instance, g_bevelButtonDefinition, kActionEvent);
            data->pressed = false;
            host::InvalidateControl(instance);
        }
    } else {
        // The MouseDown handler's answer is kept; BevelOnMouseUp raises MouseUp only when it was
        // true.
        data->mouseHandled = RaiseMouseEventBool(instance, g_bevelButtonDefinition, kMouseDownEvent, x, y);
    }
    if (!data->hasMenu)
        return true;
    // A menu button raises Action only when a row was chosen, and only if RunPopupMenu found the
    // button still alive.
    if (RunPopupMenu(instance, data))
        RaiseEvent(instance, g_bevelButtonDefinition, kActionEvent);
    return false;
}

static void PLUGIN_CALL BevelOnMouseDrag(HostInstance instance, int x, int y)
{
    BevelButtonData *data = BevelData(instance);
    // Menu buttons do not track the pointer: their pressed state is reset by RunPopupMenu or
    // BevelOnMouseUp.
    if (!data || data->hasMenu || !host::GetControlEnabled(instance))
        return;
    HostRect bounds;
    host::GetControlBounds(instance, &bounds);
    bool inside = InHostRect(x, y, bounds);
    // Redraws only when the pointer crosses the bounds, keeping pressed equal to whether the
    // pointer is inside.
    if (inside == (data->pressed != 0))
        return;
    data->pressed = inside;
    DrawBevelButton(instance, nullptr, data, bounds);
}

static void PLUGIN_CALL BevelOnMouseUp(HostInstance instance, int x, int y)
{
    BevelButtonData *data = BevelData(instance);
    if (!data || !host::GetControlEnabled(instance))
        return;
    HostRect bounds;
    host::GetControlBounds(instance, &bounds);
    // A menu button already did its work on mouse-down, so here it is only drawn released.
    if (data->hasMenu) {
        data->pressed = false;
        DrawBevelButton(instance, nullptr, data, bounds);
        return;
    }
    // A release outside the bounds, after the drag cleared pressed, does nothing and raises no
    // event.
    if (!data->pressed)
        return;
    data->pressed = false;
    // Value changes before the redraw so the face shows the new state: toggle flips it, sticky
    // sets it, push leaves it.
    if (data->buttonType == kToggleButton)
        data->value = !data->value;
    else if (data->buttonType == kStickyButton)
        data->value = true;
    DrawBevelButton(instance, nullptr, data, bounds);
    // If MouseDown answered true, MouseUp's answer now decides: true suppresses Action, false lets
    // it through; if MouseDown answered false, MouseUp is not raised and Action follows.
    if (data->mouseHandled)
        data->mouseHandled = RaiseMouseEventBool(instance, g_bevelButtonDefinition, kMouseUpEvent, x, y);
    if (!data->mouseHandled)
        RaiseEvent(instance, g_bevelButtonDefinition, kActionEvent);
    data->mouseHandled = false;
    // Receivers are told of every completed click, whether or not Action was raised.
    NotifyActionReceivers(data);
}

static void PLUGIN_CALL BevelOnMouseEnter(HostInstance instance)
{
    BevelButtonData *data = BevelData(instance);
    // Hot tracking only happens while the class theme is open; otherwise enter and exit change
    // nothing.
    if (!data || !g_bevelButtonTheme.handle)
        return;
    data->hot = true;
    host::InvalidateControl(instance);
}

static void PLUGIN_CALL BevelOnMouseExit(HostInstance instance)
{
    BevelButtonData *data = BevelData(instance);
    if (!data || !g_bevelButtonTheme.handle)
        return;
    data->hot = false;
    host::InvalidateControl(instance);
}

static void PLUGIN_CALL BevelOnPropertyChanging(HostInstance instance)
{
    // Every property change repaints, whichever property it is.
    host::InvalidateControl(instance);
}

static void PLUGIN_CALL BevelOnPlacedInEditor(HostInstance instance)
{
    BevelButtonData *data = BevelData(instance);
    if (!data)
        return;
    // The editor's placement replaces any font the instance held with the host's default name and
    // size.
    host::UnlockString(data->textFont);
    data->textFont = host::DefaultControlFont();
    data->textSize = host::DefaultControlFontSize();
}

// The caller gets its own lock.
static HostString PLUGIN_CALL BevelCaptionGetter(HostInstance instance, int32_t)
{
    BevelButtonData *data = BevelData(instance);
    if (!data)
        return nullptr;
    host::LockString(data->caption);
    return data->caption;
}

static void PLUGIN_CALL BevelCaptionSetter(HostInstance instance, int32_t, HostString caption)
{
    BevelButtonData *data = BevelData(instance);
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
    BevelButtonData *data = BevelData(instance);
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
    BevelButtonData *data = BevelData(instance);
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
    BevelButtonData *data = BevelData(instance);
    if (!data)
        return;
    data->value = (uint8_t)value;
    host::InvalidateControl(instance);
}

static int32_t PLUGIN_CALL BevelMenuValueGetter(HostInstance instance, int32_t)
{
    BevelButtonData *data = BevelData(instance);
    return data ? data->menuValue : 0;
}

// The menu is built only when it opens, so no redraw.
static void PLUGIN_CALL BevelMenuValueSetter(HostInstance instance, int32_t, int32_t value)
{
    // The value keeps only its low 16 bits, the width of menuValue.
    if (BevelButtonData *data = BevelData(instance))
        data->menuValue = (int16_t)value;
}

static void PLUGIN_CALL BevelFontSetter(HostInstance instance, int32_t, HostString name)
{
    BevelButtonData *data = BevelData(instance);
    if (!data)
        return;
    // Each table entry is tried in order and the first whole-name match wins, e.g. "geneva" stores
    // "MS Sans Serif" and "SmallSystem" stores "Times New Roman" with the flag on.
    const char *given = HostStringText(name);
    HostString stored = nullptr;
    bool smallSystem = false;
    bool mapped = false;
    for (const auto &f : kFontNames) {
        if (SameFontName(given, f.given)) {
            // A mapped name stores a new string built from the face, not the string that was
            // passed in.
            stored = host::BuildString(f.face, (int)strlen(f.face));
            smallSystem = f.smallSystem;
            mapped = true;
            break;
        }
    }
    if (!mapped) {
        // Locked before the old name goes: it may be the same string.
        stored = name;
        host::LockString(stored);
    }
    host::UnlockString(data->textFont);
    data->textFont = stored;
    // An unmapped name always clears the flag, as do the mapped names other than SmallSystem.
    data->smallSystemFont = smallSystem;
    host::InvalidateControl(instance);
}

}  // extern "C"

// One entry per value of the property's enum: three bevels, three button types, ten icon
// alignments for 0..9, four caption alignments, six caption placements and three menu positions.
static const char *const kBevelEntries[] = {"=#468", "=#469", "=#470"};
static const char *const kButtonTypeEntries[] = {"=#471", "=#472", "=#473"};
static const char *const kIconAlignEntries[] = {"=#474", "=#475", "=#476", "=#477", "=#478",
                                                "=#479", "=#480", "=#481", "=#482", "=#483"};
static const char *const kCaptionAlignEntries[] = {"=#484", "=#485", "=#486", "=#487"};
static const char *const kCaptionPlacementEntries[] = {"=#488", "=#489", "=#490", "=#491", "=#492", "=#493"};
static const char *const kHasMenuEntries[] = {"=#494", "=#495", "=#496"};

// Expands to the count and pointer pair that ends each property row.
#define ENTRIES(a) CountOf(a), a
#define NO_ENTRIES 0, nullptr

// Caption and MenuValue have functions for both accessors and name no offset; every other row
// names its field's offset, which PLUGIN_DIRECT accessors and BevelPlainSetter depend on, so these
// offsets must match the layout pinned in the header.
static PropertyDefinition g_bevelProperties[] = {
    {"Appearance", "Caption", "String", kPropertyPlain, PLUGIN_FN(BevelCaptionGetter), PLUGIN_FN(BevelCaptionSetter), 0, 0, NO_ENTRIES},
    {"Appearance", "CaptionAlign", "Integer", kPropertyRedraws, PLUGIN_DIRECT, PLUGIN_FN(BevelPlainSetter), offsetof(BevelButtonData, captionAlign), 0, ENTRIES(kCaptionAlignEntries)},
    {"Appearance", "CaptionPlacement", "Integer", kPropertyRedraws, PLUGIN_DIRECT, PLUGIN_FN(BevelPlainSetter), offsetof(BevelButtonData, captionPlacement), 0, ENTRIES(kCaptionPlacementEntries)},
    {"Appearance", "CaptionDelta", "Integer", kPropertyRedraws, PLUGIN_DIRECT, PLUGIN_FN(BevelPlainSetter), offsetof(BevelButtonData, captionDelta), 0, NO_ENTRIES},
    {"Appearance", "Icon", "Picture", kPropertyRedraws, PLUGIN_DIRECT, PLUGIN_FN(BevelIconSetter), offsetof(BevelButtonData, icon), 0, NO_ENTRIES},
    {"Appearance", "IconAlign", "Integer", kPropertyRedraws, PLUGIN_DIRECT, PLUGIN_FN(BevelPlainSetter), offsetof(BevelButtonData, iconAlign), 0, ENTRIES(kIconAlignEntries)},
    {"Appearance", "IconDX", "Integer", kPropertyRedraws, PLUGIN_DIRECT, PLUGIN_FN(BevelPlainSetter), offsetof(BevelButtonData, iconDX), 0, NO_ENTRIES},
    {"Appearance", "IconDY", "Integer", kPropertyRedraws, PLUGIN_DIRECT, PLUGIN_FN(BevelPlainSetter), offsetof(BevelButtonData, iconDY), 0, NO_ENTRIES},
    {"Appearance", "Bevel", "Integer", kPropertyRedraws, PLUGIN_DIRECT, PLUGIN_DIRECT, offsetof(BevelButtonData, bevel), 0, ENTRIES(kBevelEntries)},
    {"Appearance", "HasMenu", "Integer", kPropertyRedraws, PLUGIN_DIRECT, PLUGIN_DIRECT, offsetof(BevelButtonData, hasMenu), 0, ENTRIES(kHasMenuEntries)},
    {"Initial State", "Value", "Boolean", kPropertyRedraws, PLUGIN_DIRECT, PLUGIN_FN(BevelValueSetter), offsetof(BevelButtonData, value), 0, NO_ENTRIES},
    {"Initial State", "MenuValue", "Integer", kPropertyRedraws, PLUGIN_FN(BevelMenuValueGetter), PLUGIN_FN(BevelMenuValueSetter), 0, 0, NO_ENTRIES},
    {"Behavior", "ButtonType", "integer", kPropertyRedraws, PLUGIN_DIRECT, PLUGIN_DIRECT, offsetof(BevelButtonData, buttonType), 0, ENTRIES(kButtonTypeEntries)},
    {"Font", "TextFont", "string", kPropertyRedraws, PLUGIN_DIRECT, PLUGIN_FN(BevelFontSetter), offsetof(BevelButtonData, textFont), 0, NO_ENTRIES},
    {"Font", "TextSize", "integer", kPropertyRedraws, PLUGIN_DIRECT, PLUGIN_DIRECT, offsetof(BevelButtonData, textSize), 0, NO_ENTRIES},
    {"Font", "Bold", "boolean", kPropertyRedraws, PLUGIN_DIRECT, PLUGIN_DIRECT, offsetof(BevelButtonData, bold), 0, NO_ENTRIES},
    {"Font", "Italic", "boolean", kPropertyRedraws, PLUGIN_DIRECT, PLUGIN_DIRECT, offsetof(BevelButtonData, italic), 0, NO_ENTRIES},
    {"Font", "Underline", "boolean", kPropertyRedraws, PLUGIN_DIRECT, PLUGIN_DIRECT, offsetof(BevelButtonData, underline), 0, NO_ENTRIES},
};

// List pairs a getter with an assigning setter; the other methods are calls only.
static MethodDefinition g_bevelMethods[] = {
    {PLUGIN_FN(BevelDeleteAllRows), nullptr, "DeleteAllRows"},
    {PLUGIN_FN(BevelAddRow), nullptr, "AddRow(text As String)"},
    {PLUGIN_FN(BevelAddSeparator), nullptr, "AddSeparator"},
    {PLUGIN_FN(BevelRemoveRow), nullptr, "RemoveRow(row As Integer)"},
    {PLUGIN_FN(BevelInsertRow), nullptr, "InsertRow(row As Integer, text As String)"},
    {PLUGIN_FN(BevelListGet), PLUGIN_FN(BevelListAssign), "List(row As Integer) As String"},
    {PLUGIN_FN(BevelAddReceiver), nullptr, "addActionNotificationReceiver(receiver As actionNotificationReceiver)"},
    {PLUGIN_FN(BevelRemoveReceiver), nullptr, "removeActionNotificationReceiver(receiver As actionNotificationReceiver)"},
};

// Raised in this order of rows: index 0 MouseUp, 1 MouseDown, 2 Action.
static EventDefinition g_bevelEvents[] = {
    {"MouseUp(X As Integer, Y As Integer) As Boolean", 0},
    {"MouseDown(X As Integer, Y As Integer) As Boolean", 0},
    {"Action", 0},
};

// "%1" stands for the source button in the binding's description.
static BindingDescription g_bevelBindings[] = {
    {"ActionSource", "%1 pressed", ""},
};

// Positions in this record decide which slot each handler fills, so the null entries hold their
// places and must not be removed.
static ControlBehaviour g_bevelBehaviour = {
    BevelOnCreate,           // OnCreate
    BevelOnDestroy,          // OnDestroy
    BevelOnRedraw,           // OnRedraw
    BevelOnMouseDown,        // OnMouseDown
    BevelOnMouseDrag,        // OnMouseDrag
    BevelOnMouseUp,          // OnMouseUp
    nullptr, nullptr, nullptr, nullptr,
    SharedOnClose,           // OnClose
    nullptr,                 // OnIdle
    BevelOnRedraw,           // OnDrawInto: the same picture into the host's graphics
    nullptr,
    BevelOnPropertyChanging, // OnPropertyChanging
    BevelOnPlacedInEditor,   // OnPlacedInEditor
    BevelOnMouseEnter,       // OnMouseEnter
    BevelOnMouseExit,        // OnMouseExit
    nullptr,                 // OnMouseMove
    {},
};

// The size field tells the host how much instance data to allocate, so it must stay the size
// asserted in the header; the interface name "ActionSource" matches the binding row above.
ControlDefinition g_bevelButtonDefinition = {
    kControlRecordVersion, "BevelButton", sizeof(BevelButtonData), kEveryControlFlag | kOpaqueControlFlag, 172, 173, 60, 22,
    g_bevelProperties, CountOf(g_bevelProperties),
    g_bevelMethods, CountOf(g_bevelMethods),
    g_bevelEvents, CountOf(g_bevelEvents),
    &g_bevelBehaviour,
    0, nullptr, 0,
    "ActionSource",
    g_bevelBindings, CountOf(g_bevelBindings),
};
