/*
 * Binds the plugin to its host by name. SetHostResolver stores the host's lookup function and
 * clears every cached pointer. BindHostRoutine fills a HostRoutineId's slot on first success by
 * passing the matching kHostRoutineNames entry to that resolver. Each host:: wrapper casts the
 * slot to its C function type and calls it when present; otherwise it takes a fallback of its own:
 * 0, false, null, an all-zero rectangle, doing nothing, or the input string locked again. The last
 * two functions read a HostString without calling the host.
 */
#include "host_routines.h"

// Indexed by HostRoutineId, so its order must follow the enum exactly: two names swapped would
// bind each wrapper to the other's routine, and an extra name fails to compile against the fixed
// size.
const char *const kHostRoutineNames[kHostRoutineCount] = {
    "RegisterPluginVersion",
    "PluginRegisterControl",
    "GetEventInstance",
    "GetControlBounds",
    "GetControlVisible",
    "GetTabPanelVisible",
    "REALGetControlEnabled",
    "REALInvalidateControl",
    "REALGetControlGraphics",
    "REALGraphicsDC",
    "REALGetControlHandle",
    "getControlWindow",
    "REALGetWindowHandle",
    "REALSetSpecialBackground",
    "REALGetWin32Charset",
    "REALSetAccelerator",
    "PluginDefaultControlFont",
    "PluginDefaultControlFontSize",
    "PluginDefaultControlCaption",
    "PluginInterpretConstantValue",
    "REALBuildString",
    "REALLockString",
    "REALUnlockString",
    "REALLockObject",
    "REALUnlockObject",
    "GetInterfaceRoutine",
    "lockPictureDescription",
    "unlockPictureDescription",
    "drawPicturePrimitive",
};

// Static storage, so the resolver and every slot start null and each wrapper takes its fallback
// until SetHostResolver runs.
HostRoutines g_hostRoutines;

void SetHostResolver(HostResolver resolver)
{
    // Clearing first drops pointers the previous resolver returned, so no wrapper keeps calling a
    // routine of the host that was replaced.
    g_hostRoutines = HostRoutines();
    g_hostRoutines.resolver = resolver;
}

void *LookUpHostRoutine(const char *name)
{
    // A missing resolver reads the same as a host that lacks the routine.
    return g_hostRoutines.resolver ? g_hostRoutines.resolver(name) : nullptr;
}

void *BindHostRoutine(HostRoutineId id)
{
    // A reference, so a found pointer is stored straight into the cache; a null answer leaves the
    // slot null and the next call asks the resolver again. Nothing checks that `id` is below
    // kHostRoutineCount.
    void *&slot = g_hostRoutines.routine[id];
    if (!slot)
        slot = LookUpHostRoutine(kHostRoutineNames[id]);
    return slot;
}

// The cached routine as its real function type, or null.
template <class F>
static F Bind(HostRoutineId id)
{
    return reinterpret_cast<F>(BindHostRoutine(id));
}

extern "C" {
// Declared under extern "C" so these pointer types carry C language linkage along with
// PLUGIN_CALL, the form in which the host's routines are called.
typedef void (PLUGIN_CALL *VersionFn)(int);
typedef void (PLUGIN_CALL *RegisterFn)(ControlDefinition *);
typedef void *(PLUGIN_CALL *EventInstanceFn)(HostInstance, int);
typedef void (PLUGIN_CALL *BoundsFn)(HostInstance, HostRect *);
typedef bool (PLUGIN_CALL *InstanceBoolFn)(HostInstance);
typedef void (PLUGIN_CALL *InstanceVoidFn)(HostInstance);
typedef HostObject (PLUGIN_CALL *InstanceObjectFn)(HostInstance);
typedef HDC (PLUGIN_CALL *GraphicsDCFn)(HostObject);
typedef HWND (PLUGIN_CALL *InstanceWindowFn)(HostInstance);
typedef HWND (PLUGIN_CALL *WindowHandleFn)(HostObject);
typedef void (PLUGIN_CALL *SpecialBackgroundFn)(HostInstance, COLORREF *);
typedef int (PLUGIN_CALL *IntFn)(void);
typedef void (PLUGIN_CALL *AcceleratorFn)(HostInstance, HostString);
typedef HostString (PLUGIN_CALL *StringFn)(void);
typedef HostString (PLUGIN_CALL *StringStringFn)(HostString);
typedef HostString (PLUGIN_CALL *BuildStringFn)(const char *, int);
typedef void (PLUGIN_CALL *StringVoidFn)(HostString);
typedef void (PLUGIN_CALL *ObjectVoidFn)(HostObject);
typedef void *(PLUGIN_CALL *InterfaceRoutineFn)(HostObject, const char *, const char *);
typedef void (PLUGIN_CALL *LockPictureFn)(HostObject, HostPictureDescription *);
typedef void (PLUGIN_CALL *DrawPictureFn)(HDC, HostObject, const HostRect *, uint32_t);
}

namespace host {

void RegisterPluginVersion(int version)
{
    // Called once per load, so it is not worth a cache slot.
    if (auto f = reinterpret_cast<VersionFn>(LookUpHostRoutine(kHostRoutineNames[kRegisterPluginVersion])))
        f(version);
}

void RegisterControl(ControlDefinition *definition)
{
    if (auto f = Bind<RegisterFn>(kPluginRegisterControl))
        f(definition);
}

void *GetEventInstance(HostInstance instance, int eventId)
{
    auto f = Bind<EventInstanceFn>(kGetEventInstance);
    return f ? f(instance, eventId) : nullptr;
}

void GetControlBounds(HostInstance instance, HostRect *bounds)
{
    *bounds = HostRect();
    if (auto f = Bind<BoundsFn>(kGetControlBounds))
        f(instance, bounds);
}

bool GetControlVisible(HostInstance instance)
{
    auto f = Bind<InstanceBoolFn>(kGetControlVisible);
    return f ? f(instance) : false;
}

bool GetTabPanelVisible(HostInstance instance)
{
    auto f = Bind<InstanceBoolFn>(kGetTabPanelVisible);
    return f ? f(instance) : false;
}

bool GetControlEnabled(HostInstance instance)
{
    auto f = Bind<InstanceBoolFn>(kGetControlEnabled);
    return f ? f(instance) : false;
}

void InvalidateControl(HostInstance instance)
{
    if (auto f = Bind<InstanceVoidFn>(kInvalidateControl))
        f(instance);
}

HostObject GetControlGraphics(HostInstance instance)
{
    auto f = Bind<InstanceObjectFn>(kGetControlGraphics);
    return f ? f(instance) : nullptr;
}

HDC GraphicsDC(HostObject graphics)
{
    auto f = Bind<GraphicsDCFn>(kGraphicsDC);
    // A null graphics object, which GetControlGraphics answers when it falls back, returns null
    // without reaching the host.
    return f && graphics ? f(graphics) : nullptr;
}

HWND GetControlHandle(HostInstance instance)
{
    auto f = Bind<InstanceWindowFn>(kGetControlHandle);
    return f ? f(instance) : nullptr;
}

HostObject GetControlWindow(HostInstance instance)
{
    auto f = Bind<InstanceObjectFn>(kGetControlWindow);
    return f ? f(instance) : nullptr;
}

HWND GetWindowHandle(HostObject window)
{
    auto f = Bind<WindowHandleFn>(kGetWindowHandle);
    return f && window ? f(window) : nullptr;
}

bool SetSpecialBackground(HostInstance instance, COLORREF *colour)
{
    // The result says only that the routine exists and was called; `colour` goes to the host as
    // given, so it must point to writable storage.
    auto f = Bind<SpecialBackgroundFn>(kSetSpecialBackground);
    if (!f)
        return false;
    f(instance, colour);
    return true;
}

int GetWin32Charset()
{
    auto f = Bind<IntFn>(kGetWin32Charset);
    return f ? f() : 0;
}

void SetAccelerator(HostInstance instance, HostString caption)
{
    if (auto f = Bind<AcceleratorFn>(kSetAccelerator))
        f(instance, caption);
}

HostString DefaultControlFont()
{
    auto f = Bind<StringFn>(kDefaultControlFont);
    return f ? f() : nullptr;
}

int DefaultControlFontSize()
{
    auto f = Bind<IntFn>(kDefaultControlFontSize);
    return f ? f() : 0;
}

HostString DefaultControlCaption()
{
    auto f = Bind<StringFn>(kDefaultControlCaption);
    return f ? f() : nullptr;
}

HostString InterpretConstantValue(HostString text)
{
    if (auto f = Bind<StringStringFn>(kInterpretConstantValue))
        return f(text);
    // The caller releases what it gets, so the plain text comes with a lock too.
    LockString(text);
    // LockString ignores null, so a null `text` comes back null with nothing locked.
    return text;
}

HostString BuildString(const char *text, int length)
{
    auto f = Bind<BuildStringFn>(kBuildString);
    // A null pointer or negative length returns null before the host sees it; a length of zero is
    // passed on.
    return f && text && length >= 0 ? f(text, length) : nullptr;
}

void LockString(HostString text)
{
    // Null returns early here and in the three functions below, so a caller may release a
    // wrapper's null fallback without testing it first.
    if (!text)
        return;
    if (auto f = Bind<StringVoidFn>(kLockString))
        f(text);
}

void UnlockString(HostString text)
{
    if (!text)
        return;
    if (auto f = Bind<StringVoidFn>(kUnlockString))
        f(text);
}

void LockObject(HostObject object)
{
    if (!object)
        return;
    if (auto f = Bind<ObjectVoidFn>(kLockObject))
        f(object);
}

void UnlockObject(HostObject object)
{
    if (!object)
        return;
    if (auto f = Bind<ObjectVoidFn>(kUnlockObject))
        f(object);
}

void *GetInterfaceRoutine(HostObject object, const char *interfaceName, const char *routineName)
{
    auto f = Bind<InterfaceRoutineFn>(kGetInterfaceRoutine);
    // Only `object` is checked; both names reach the host as given.
    return f && object ? f(object, interfaceName, routineName) : nullptr;
}

void LockPictureDescription(HostObject picture, HostPictureDescription *description)
{
    if (!picture)
        return;
    if (auto f = Bind<LockPictureFn>(kLockPictureDescription))
        f(picture, description);
}

void UnlockPictureDescription(HostObject picture)
{
    if (!picture)
        return;
    if (auto f = Bind<ObjectVoidFn>(kUnlockPictureDescription))
        f(picture);
}

void DrawPicturePrimitive(HDC dc, HostObject picture, const HostRect *destination, uint32_t option)
{
    if (!dc || !picture)
        return;
    if (auto f = Bind<DrawPictureFn>(kDrawPicturePrimitive))
        f(dc, picture, destination, option);
}

}  // namespace host

const char *HostStringText(HostString text)
{
    // The text begins one byte past the start of `storage`; the literal returned otherwise may
    // only be read.
    return text && text->storage ? text->storage + 1 : "";
}

// No caption, font name or menu row comes near this; a longer length is a
// damaged record, and `length + 1` must not overflow for any length we pass on.
static const int32_t kMaxHostStringLength = 1 << 24;

int HostStringLength(HostString text)
{
    // The cap is 16,777,216, so `length + 1` stays far inside int32; a length of 0 or less also
    // yields 0 without touching storage.
    if (!text || !text->storage || text->length <= 0 || text->length > kMaxHostStringLength)
        return 0;
    // The text ends at its NUL whatever the record says, so a length larger
    // than the storage never reads past it.
    const char *p = text->storage + 1;
    int32_t n = 0;
    // For example, length 5 over stored "ab" and its NUL stops at n = 2, and length 2 over "abcd"
    // stops at n = 2 without reading further.
    while (n < text->length && p[n])
        n++;
    return n;
}
