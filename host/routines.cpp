// The routines the plug-in finds through the resolver, the table of their
// names, and the resolver itself, which counts every lookup.
#include "host_state.h"

#include <string.h>

bool SameNoCase(const char *a, const char *b)
{
    // False when either side is null; otherwise a case-insensitive compare.
    return a && b && lstrcmpiA(a, b) == 0;
}

extern "C" {

static void PLUGIN_CALL RegisterPluginVersion(int version)
{
    Host().Count("RegisterPluginVersion");
    // Every version registered is kept in order, duplicates included.
    Host().host.pluginVersions.push_back(version);
}

static void PLUGIN_CALL PluginRegisterControl(ControlDefinition *definition)
{
    Host().Count("PluginRegisterControl");
    if (!definition) {
        Host().Error("PluginRegisterControl(null)");
        return;
    }
    // A class's order is its index in registration.
    HostClass *cls = new HostClass{definition, (int)Host().host.classes.size()};
    Host().host.classes.push_back(cls);
    // The offset is written back into the plug-in's own definition: the first class's data starts
    // at kGuardBytes, the second 8 bytes later, and so on.
    definition->dataOffset = kGuardBytes + 8 * cls->order;
    Host().NumberEvents(cls);
}

static void PLUGIN_CALL GetControlBounds(HostInstance instance, HostRect *bounds)
{
    // The call is counted even when it then fails.
    Host().Count("GetControlBounds");
    HostControl *c = Host().host.FindControl(instance);
    if (!c || !bounds) {
        Host().Error("GetControlBounds: unknown instance or null rectangle");
        return;
    }
    *bounds = c->bounds;
}

// A Boolean state of a known control; false for an unknown instance.
static bool ControlFlag(const char *routine, HostInstance instance, bool HostControl::*flag)
{
    // The routine is counted under the name the plug-in looked up; an unknown instance reads as
    // false and raises no error.
    Host().Count(routine);
    HostControl *c = Host().host.FindControl(instance);
    return c && c->*flag;
}

static bool PLUGIN_CALL GetControlVisible(HostInstance instance)
{
    return ControlFlag("GetControlVisible", instance, &HostControl::visible);
}

static bool PLUGIN_CALL GetTabPanelVisible(HostInstance instance)
{
    return ControlFlag("GetTabPanelVisible", instance, &HostControl::tabPanelVisible);
}

static bool PLUGIN_CALL GetControlEnabled(HostInstance instance)
{
    return ControlFlag("REALGetControlEnabled", instance, &HostControl::enabled);
}

static void PLUGIN_CALL InvalidateControl(HostInstance instance)
{
    Host().Count("REALInvalidateControl");
    if (HostControl *c = Host().host.FindControl(instance)) {
        // The invalidation count is kept for tests to read; FALSE asks for no erase, in line with
        // WM_ERASEBKGND.
        c->invalidations++;
        InvalidateRect(c->window, NULL, FALSE);
    } else {
        Host().Error("REALInvalidateControl: unknown instance");
    }
}

static HostObject PLUGIN_CALL GetControlGraphics(HostInstance instance)
{
    Host().Count("REALGetControlGraphics");
    HostControl *c = Host().host.FindControl(instance);
    if (!c) {
        Host().Error("REALGetControlGraphics: unknown instance");
        return nullptr;
    }
    // Each call yields a new graphics object from NewGraphics.
    return Host().NewGraphics(c);
}

static HDC PLUGIN_CALL GraphicsDC(HostObject graphics)
{
    Host().Count("REALGraphicsDC");
    HostObjectRec *o = Host().FindObject(graphics);
    if (!o || o->kind != kGraphics) {
        Host().Error("REALGraphicsDC: not a graphics object");
        return NULL;
    }
    // A graphics object whose control is null has been released by its last unlock or lost its
    // control in Destroy.
    if (!o->control) {
        Host().Error("REALGraphicsDC: the graphics was already released");
        return NULL;
    }
    return o->dc;
}

static HWND PLUGIN_CALL GetControlHandle(HostInstance instance)
{
    Host().Count("REALGetControlHandle");
    HostControl *c = Host().host.FindControl(instance);
    return c ? c->window : NULL;
}

static HostObject PLUGIN_CALL GetControlWindow(HostInstance instance)
{
    Host().Count("getControlWindow");
    // Every known control shares the one window object; no lock is taken for the plug-in here.
    return Host().host.FindControl(instance) ? Host().host.windowObject : nullptr;
}

static HWND PLUGIN_CALL GetWindowHandle(HostObject window)
{
    Host().Count("REALGetWindowHandle");
    // Only the host's window object maps to a handle; any other object gives null.
    return window == Host().host.windowObject ? Host().host.hostWindow : NULL;
}

static void PLUGIN_CALL SetSpecialBackground(HostInstance instance, COLORREF *colour)
{
    Host().Count("REALSetSpecialBackground");
    HostControl *c = Host().host.FindControl(instance);
    // An unknown instance or a null colour pointer leaves the caller's colour unchanged and raises
    // no error.
    if (c && colour)
        *colour = c->background;
}

static int PLUGIN_CALL GetWin32Charset()
{
    Host().Count("REALGetWin32Charset");
    return Host().charset;
}

static void PLUGIN_CALL SetAccelerator(HostInstance instance, HostString caption)
{
    Host().Count("REALSetAccelerator");
    if (HostControl *c = Host().host.FindControl(instance)) {
        // The caption's text is copied, so its locks are not touched; a pointer that is not a host
        // string stores empty text.
        c->accelerator = Host().host.Text(caption);
        c->acceleratorCalls++;
    }
}

static HostString PLUGIN_CALL DefaultControlFont()
{
    Host().Count("PluginDefaultControlFont");
    // Baseline 0, so the plug-in owns the string's one lock and must unlock it for Imbalances to
    // stay quiet.
    return Host().MakeString(Host().defaultFont.c_str(), (int)Host().defaultFont.size(), 0);
}

static int PLUGIN_CALL DefaultControlFontSize()
{
    Host().Count("PluginDefaultControlFontSize");
    return Host().defaultFontSize;
}

static HostString PLUGIN_CALL DefaultControlCaption()
{
    Host().Count("PluginDefaultControlCaption");
    return Host().MakeString(Host().defaultCaption.c_str(), (int)Host().defaultCaption.size(), 0);
}

static HostString PLUGIN_CALL InterpretConstantValue(HostString text)
{
    Host().Count("PluginInterpretConstantValue");
    std::string s = Host().host.Text(text);
    // Text with no constant defined for it comes back unchanged, still as a new string the plug-in
    // must unlock.
    auto it = Host().constants.find(s);
    if (it != Host().constants.end())
        s = it->second;
    return Host().MakeString(s.c_str(), (int)s.size(), 0);
}

static HostString PLUGIN_CALL BuildString(const char *text, int length)
{
    Host().Count("REALBuildString");
    // The length is taken as given, so the text may hold zero bytes and need not end in one.
    if (!text || length < 0) {
        Host().Error("REALBuildString: bad text");
        return nullptr;
    }
    return Host().MakeString(text, length, 0);
}

// Counts the call, then checks that the object exists and that the kind fits: the string routines
// take only strings, the object routines any other kind.
static void LockCommon(const char *routine, const void *p, bool string, int delta)
{
    Host().Count(routine);
    HostObjectRec *o = Host().FindObject(p);
    if (!o) {
        Host().Error(std::string(routine) + (p ? ": unknown object" : ": null"));
        return;
    }
    if (string != (o->kind == kString)) {
        Host().Error(std::string(routine) + ": wrong kind of object");
        return;
    }
    if (delta > 0) {
        o->lockCalls++;
        o->locks++;
        return;
    }
    o->unlockCalls++;
    // Example: unlocking an object at 0 locks reports an error and leaves it at -1, so Imbalances
    // still shows the excess.
    if (o->locks <= 0) {
        Host().Error(std::string(routine) + ": released more often than locked");
        o->locks--;
        return;
    }
    // Only graphics are released when their count reaches zero; other kinds stay registered so
    // their counts can be read back.
    if (--o->locks == 0 && o->kind == kGraphics)
        Host().ReleaseGraphics(o);
}

static void PLUGIN_CALL LockString(HostString s) { LockCommon("REALLockString", s, true, 1); }
static void PLUGIN_CALL UnlockString(HostString s) { LockCommon("REALUnlockString", s, true, -1); }
static void PLUGIN_CALL LockObject(HostObject o) { LockCommon("REALLockObject", o, false, 1); }
static void PLUGIN_CALL UnlockObject(HostObject o) { LockCommon("REALUnlockObject", o, false, -1); }

static void PLUGIN_CALL PerformAction(HostObject receiver)
{
    // Not counted; records each receiver in order for the test to read.
    Host().host.performedActions.push_back(receiver);
}

static void *PLUGIN_CALL GetInterfaceRoutine(HostObject object, const char *interfaceName, const char *routineName)
{
    Host().Count("GetInterfaceRoutine");
    HostObjectRec *o = Host().FindObject(object);
    // Only a receiver made with implementsPerformAction gets the routine, and both names match
    // without regard to case; anything else gives null.
    if (o && o->kind == kReceiver && o->implementsPerformAction &&
        SameNoCase(interfaceName, "actionNotificationReceiver") && SameNoCase(routineName, "PerformAction"))
        return reinterpret_cast<void *>(PerformAction);
    return nullptr;
}

static void PLUGIN_CALL LockPictureDescription(HostObject picture, HostPictureDescription *description)
{
    Host().Count("lockPictureDescription");
    HostObjectRec *o = Host().FindObject(picture);
    if (!o || o->kind != kPicture || !description) {
        Host().Error("lockPictureDescription: not a picture");
        return;
    }
    // Each lock is counted and must be balanced by unlockPictureDescription for Imbalances to stay
    // quiet.
    o->descriptionLocks++;
    description->hostField0 = 0x50494354;   // any host data the plug-in must not need
    description->hostField1 = 32;
    // The size reported is the one NewPicture was given, not the DIB's size of at least 1.
    description->width = o->width;
    description->height = o->height;
}

static void PLUGIN_CALL UnlockPictureDescription(HostObject picture)
{
    Host().Count("unlockPictureDescription");
    HostObjectRec *o = Host().FindObject(picture);
    if (!o || o->kind != kPicture) {
        Host().Error("unlockPictureDescription: not a picture");
        return;
    }
    // The count is decremented even below zero, so an extra unlock shows up in Imbalances as well
    // as here.
    if (--o->descriptionLocks < 0)
        Host().Error("unlockPictureDescription: not locked");
}

static void PLUGIN_CALL DrawPicturePrimitive(HDC dc, HostObject picture, const HostRect *rect, uint32_t option)
{
    Host().Count("drawPicturePrimitive");
    HostObjectRec *o = Host().FindObject(picture);
    if (!o || o->kind != kPicture || !rect) {
        Host().Error("drawPicturePrimitive: not a picture");
        return;
    }
    // Each call is recorded before drawing, with the rectangle copied, so a test can check the
    // arguments.
    Host().host.pictureCalls.push_back(HostPictureCall{dc, picture, *rect, option});
    int w = rect->right - rect->left, h = rect->bottom - rect->top;
    // A rectangle of the picture's own size is copied as is; any other size, negative ones
    // included, is stretched from the whole picture.
    if (w == o->width && h == o->height)
        BitBlt(dc, rect->left, rect->top, w, h, o->pictureDC, 0, 0, SRCCOPY);
    else
        StretchBlt(dc, rect->left, rect->top, w, h, o->pictureDC, 0, 0, o->width, o->height, SRCCOPY);
}

}  // extern "C"

// ---------------------------------------------------------------------------
// The table and the resolver

static const struct {
    // Names are matched by the resolver exactly and with case, so the spellings here must be the
    // ones the plug-in asks for.
    const char *name;
    void *routine;
} kRoutines[] = {
    {"RegisterPluginVersion", reinterpret_cast<void *>(RegisterPluginVersion)},
    {"PluginRegisterControl", reinterpret_cast<void *>(PluginRegisterControl)},
    {"GetEventInstance", reinterpret_cast<void *>(GetEventInstance)},
    {"GetControlBounds", reinterpret_cast<void *>(GetControlBounds)},
    {"GetControlVisible", reinterpret_cast<void *>(GetControlVisible)},
    {"GetTabPanelVisible", reinterpret_cast<void *>(GetTabPanelVisible)},
    {"REALGetControlEnabled", reinterpret_cast<void *>(GetControlEnabled)},
    {"REALInvalidateControl", reinterpret_cast<void *>(InvalidateControl)},
    {"REALGetControlGraphics", reinterpret_cast<void *>(GetControlGraphics)},
    {"REALGraphicsDC", reinterpret_cast<void *>(GraphicsDC)},
    {"REALGetControlHandle", reinterpret_cast<void *>(GetControlHandle)},
    {"getControlWindow", reinterpret_cast<void *>(GetControlWindow)},
    {"REALGetWindowHandle", reinterpret_cast<void *>(GetWindowHandle)},
    {"REALSetSpecialBackground", reinterpret_cast<void *>(SetSpecialBackground)},
    {"REALGetWin32Charset", reinterpret_cast<void *>(GetWin32Charset)},
    {"REALSetAccelerator", reinterpret_cast<void *>(SetAccelerator)},
    {"PluginDefaultControlFont", reinterpret_cast<void *>(DefaultControlFont)},
    {"PluginDefaultControlFontSize", reinterpret_cast<void *>(DefaultControlFontSize)},
    {"PluginDefaultControlCaption", reinterpret_cast<void *>(DefaultControlCaption)},
    {"PluginInterpretConstantValue", reinterpret_cast<void *>(InterpretConstantValue)},
    {"REALBuildString", reinterpret_cast<void *>(BuildString)},
    {"REALLockString", reinterpret_cast<void *>(LockString)},
    {"REALUnlockString", reinterpret_cast<void *>(UnlockString)},
    {"REALLockObject", reinterpret_cast<void *>(LockObject)},
    {"REALUnlockObject", reinterpret_cast<void *>(UnlockObject)},
    {"GetInterfaceRoutine", reinterpret_cast<void *>(GetInterfaceRoutine)},
    {"lockPictureDescription", reinterpret_cast<void *>(LockPictureDescription)},
    {"unlockPictureDescription", reinterpret_cast<void *>(UnlockPictureDescription)},
    {"drawPicturePrimitive", reinterpret_cast<void *>(DrawPicturePrimitive)},
};

extern "C" void *PLUGIN_CALL StandInResolve(const char *routineName)
{
    // With no host alive, every lookup fails quietly and nothing is counted.
    if (!HostAlive())
        return nullptr;
    if (!routineName) {
        Host().Error("resolver asked for a null name");
        return nullptr;
    }
    // Each request is counted before the checks, so withheld and unknown names show up in Lookups
    // too.
    Host().lookups[routineName]++;
    // A withheld name is refused even when the table has it, letting a test check how the plug-in
    // copes with a routine it cannot find.
    if (Host().withheld.count(routineName))
        return nullptr;
    for (const auto &r : kRoutines)
        if (strcmp(r.name, routineName) == 0)
            return r.routine;
    // Names the table lacks are kept in order, duplicates included.
    Host().host.unknownLookups.push_back(routineName);
    return nullptr;
}


void StandInHost::Withhold(const char *routineName)
{
    // Withholding lasts until Offer removes the name; withholding it twice needs only one Offer.
    state_->withheld.insert(routineName);
}

void StandInHost::Offer(const char *routineName)
{
    state_->withheld.erase(routineName);
}

int StandInHost::Lookups(const char *routineName)
{
    // Requests include those that were withheld or unknown; a name never asked for gives 0.
    auto it = state_->lookups.find(routineName);
    return it == state_->lookups.end() ? 0 : it->second;
}

std::vector<std::string> StandInHost::LookedUp() const
{
    std::vector<std::string> names;
    // Each name appears once, in the map's order rather than the order of the requests.
    for (const auto &l : state_->lookups)
        names.push_back(l.first);
    return names;
}

int StandInHost::Calls(const char *routineName)
{
    // Counts come from Count, which each routine calls when it runs, so a routine found but never
    // called gives 0.
    auto it = state_->calls.find(routineName);
    return it == state_->calls.end() ? 0 : it->second;
}

void StandInHost::SetDefaultFont(const char *name) { state_->defaultFont = name; }
void StandInHost::SetDefaultFontSize(int size) { state_->defaultFontSize = size; }
void StandInHost::SetDefaultCaption(const char *caption) { state_->defaultCaption = caption; }
std::string StandInHost::DefaultFont() const { return state_->defaultFont; }
int StandInHost::DefaultFontSize() const { return state_->defaultFontSize; }
std::string StandInHost::DefaultCaption() const { return state_->defaultCaption; }
void StandInHost::SetCharset(int charset) { state_->charset = charset; }
void StandInHost::SetConstant(const char *text, const char *value) { state_->constants[text] = value; }
