/*
 * Stands in for the host that a control plug-in expects. It gives the plug-in a resolver for named
 * routines, keeps the class definitions the plug-in registers, makes control instances with
 * windows and DIB canvases, and drives their behaviour callbacks for drawing, mouse, idle and
 * editor calls. Each object handed to the plug-in is an Object record found by the address of its
 * head, so lock, unlock and kind checks all go through FindObject. Entry points count their calls
 * and record misuse in errors rather than failing. Imbalances, the guard bytes and the graphics
 * checks report what the plug-in left wrong. The one StandInHost is reached through g_standInHost,
 * which the constructor sets and the destructor clears.
 */
#include "host.h"

#include <commctrl.h>

#include <stdio.h>
#include <string.h>

#include <utility>

// Set by the constructor and cleared by the destructor; the extern "C" routines and the window
// procedure reach the host only through it, so the resolver answers null outside that lifetime.
StandInHost *g_standInHost;

// Host objects the plug-in can hold. The plug-in sees only `head`: a string
// record, or the first words of a picture; everything else is ours.
enum ObjectKind { kString, kPicture, kGraphics, kReceiver, kWindowObject };

// The address of head is the handle the plug-in holds; which of the remaining fields matter
// depends on kind.
struct StandInHost::Object {
    union {
        HostStringRec string;
        HostPictureHeader picture;
        uint32_t words[8];
    } head;
    int kind = kString;
    // Current lock count; the creating routine sets its start, and Imbalances compares it with
    // baseline.
    int locks = 0;
    int baseline = 0;          // locks the host itself holds
    // Kept apart from locks so that the number of calls can be told from their net effect on the
    // count.
    int lockCalls = 0, unlockCalls = 0;
    // Picture description locks, balanced on their own and reported on their own by Imbalances.
    int descriptionLocks = 0;
    std::vector<char> storage; // string: one host byte, the text, NUL
    // picture: a 32-bit DIB section kept selected into its own memory DC, so
    // that drawing it costs one blit, as in a real host
    HBITMAP bitmap = NULL;
    HDC pictureDC = NULL;
    HGDIOBJ pictureOld = NULL;
    int width = 0, height = 0;
    // graphics
    HostControl *control = nullptr;
    int savedDC = 0;
    HGDIOBJ pen = NULL, brush = NULL, font = NULL, bitmapInDC = NULL;
    bool hadClip = false;
    RECT clipBox = {};
    POINT windowOrg = {}, viewportOrg = {};
    // receiver
    bool implementsPerformAction = false;
};

// Upper bound for canvas and control window width and height.
static const int kCanvasLimit = 2048;
// Bytes in front of every instance's data and behind it. The offset written
// into each definition is this plus 8 per class, so that no two classes share
// an offset and an offset of 0 would land in the guard.
static const int kGuardBytes = 32;
// Destroy reports the first guard byte that no longer holds this value.
static const unsigned char kGuardByte = 0xA5;

// ---------------------------------------------------------------------------
// Small helpers

static std::string DeclarationName(const char *declaration)
{
    // The event's name is the text before the first '(', so "MouseDown(X As Integer, Y As
    // Integer)" gives "MouseDown"; a null declaration gives an empty name.
    std::string s = declaration ? declaration : "";
    size_t paren = s.find('(');
    return paren == std::string::npos ? s : s.substr(0, paren);
}

static bool SameNoCase(const char *a, const char *b)
{
    // Case-insensitive match in which a null on either side never matches.
    return a && b && lstrcmpiA(a, b) == 0;
}

void StandInHost::Count(const char *routine)
{
    // A routine's entry starts at 0 on its first call.
    calls[routine]++;
}

void StandInHost::Error(const std::string &what)
{
    errors.push_back(what);
}

StandInHost::Object *StandInHost::FindObject(const void *p)
{
    // Only the exact address of an object's head is found; a pointer into the middle of an object
    // gives null.
    auto it = objects.find(p);
    return it == objects.end() ? nullptr : it->second;
}

StandInHost::Object *StandInHost::NewObject(int kind, size_t)
{
    Object *o = new Object();
    memset(&o->head, 0, sizeof o->head);
    o->kind = kind;
    // The key is the head's address, which is what the creating routines return to the caller.
    objects[&o->head] = o;
    return o;
}

HostControl *StandInHost::FindControl(HostInstance instance)
{
    // Linear search by instance, which is the start of the control's own block.
    for (HostControl *c : controls)
        if (c->instance == instance)
            return c;
    return nullptr;
}

// Storage is one host byte, the text, then a NUL; the host byte saturates, so a 300-byte text has
// length 300 but host byte 255. locks starts at 1 while baseline is hostLocks: 0 when the lock
// goes to the plug-in, which must unlock it, and 1 when the host keeps it.
HostString StandInHost::MakeString(const char *text, int length, int hostLocks)
{
    Object *o = NewObject(kString, 0);
    // A null text becomes an empty string whatever length was passed.
    if (!text)
        length = 0;
    o->storage.assign(length + 2, 0);
    o->storage[0] = (char)(length > 255 ? 255 : length);   // the host's own byte
    if (length > 0)
        memcpy(&o->storage[1], text, length);
    o->head.string.storage = o->storage.data();
    o->head.string.length = length;
    o->locks = 1;
    o->baseline = hostLocks;
    return &o->head.string;
}

// ---------------------------------------------------------------------------
// The routines the plug-in finds through the resolver

#define HOST (*g_standInHost)

extern "C" {

static void PLUGIN_CALL RegisterPluginVersion(int version)
{
    HOST.Count("RegisterPluginVersion");
    // Every version the plug-in registers is kept, in call order.
    HOST.pluginVersions.push_back(version);
}

static void PLUGIN_CALL PluginRegisterControl(ControlDefinition *definition)
{
    HOST.Count("PluginRegisterControl");
    if (!definition) {
        HOST.Error("PluginRegisterControl(null)");
        return;
    }
    // order is the class's registration index, used for its data offset.
    HostClass *cls = new HostClass{definition, (int)HOST.classes.size()};
    HOST.classes.push_back(cls);
    // Class 0 gets offset 32, class 1 gets 40, class 2 gets 48, so the data of each class starts
    // at its own place past the front guard.
    definition->dataOffset = kGuardBytes + 8 * cls->order;
    // Same numbering as the event helpers: one shared counter, id 1000 plus 7 per slot. A class
    // whose events pointer is null gets no ids.
    for (uint32_t i = 0; i < definition->eventCount && definition->events; i++) {
        int slot = HOST.eventSlots++;
        int id = 1000 + 7 * slot;
        definition->events[i].eventId = id;
        HOST.eventsById[id] = std::make_pair(cls, (int)i);
    }
}

static void PLUGIN_CALL GetControlBounds(HostInstance instance, HostRect *bounds)
{
    HOST.Count("GetControlBounds");
    HostControl *c = HOST.FindControl(instance);
    if (!c || !bounds) {
        HOST.Error("GetControlBounds: unknown instance or null rectangle");
        return;
    }
    *bounds = c->bounds;
}

static bool PLUGIN_CALL GetControlVisible(HostInstance instance)
{
    HOST.Count("GetControlVisible");
    HostControl *c = HOST.FindControl(instance);
    // An unknown instance reads as not visible rather than as an error; the enabled and tab panel
    // queries below do the same.
    return c && c->visible;
}

static bool PLUGIN_CALL GetTabPanelVisible(HostInstance instance)
{
    HOST.Count("GetTabPanelVisible");
    HostControl *c = HOST.FindControl(instance);
    return c && c->tabPanelVisible;
}

static bool PLUGIN_CALL GetControlEnabled(HostInstance instance)
{
    HOST.Count("REALGetControlEnabled");
    HostControl *c = HOST.FindControl(instance);
    return c && c->enabled;
}

static void PLUGIN_CALL InvalidateControl(HostInstance instance)
{
    HOST.Count("REALInvalidateControl");
    if (HostControl *c = HOST.FindControl(instance)) {
        // invalidations counts requests; the repaint itself happens later through WM_PAINT, where
        // Redraw runs.
        c->invalidations++;
        InvalidateRect(c->window, NULL, FALSE);
    } else {
        HOST.Error("REALInvalidateControl: unknown instance");
    }
}

static HostObject PLUGIN_CALL GetControlGraphics(HostInstance instance)
{
    HOST.Count("REALGetControlGraphics");
    HostControl *c = HOST.FindControl(instance);
    if (!c) {
        HOST.Error("REALGetControlGraphics: unknown instance");
        return nullptr;
    }
    // Each call makes a fresh graphics object holding one lock; the last unlock releases it and
    // runs the drawing checks.
    return HOST.NewGraphics(c);
}

static HDC PLUGIN_CALL GraphicsDC(HostObject graphics)
{
    HOST.Count("REALGraphicsDC");
    StandInHost::Object *o = HOST.FindObject(graphics);
    if (!o || o->kind != kGraphics) {
        HOST.Error("REALGraphicsDC: not a graphics object");
        return NULL;
    }
    // The DC returned is always the canvas DC of the control the object was made for.
    return o->control->canvas.dc;
}

static HWND PLUGIN_CALL GetControlHandle(HostInstance instance)
{
    HOST.Count("REALGetControlHandle");
    HostControl *c = HOST.FindControl(instance);
    return c ? c->window : NULL;
}

static HostObject PLUGIN_CALL GetControlWindow(HostInstance instance)
{
    HOST.Count("getControlWindow");
    // All known instances share the one window object the constructor made.
    return HOST.FindControl(instance) ? HOST.windowObject : nullptr;
}

static HWND PLUGIN_CALL GetWindowHandle(HostObject window)
{
    HOST.Count("REALGetWindowHandle");
    // Only that window object maps to the host window; any other handle gives NULL.
    return window == HOST.windowObject ? HOST.hostWindow : NULL;
}

static void PLUGIN_CALL SetSpecialBackground(HostInstance instance, COLORREF *colour)
{
    HOST.Count("REALSetSpecialBackground");
    HostControl *c = HOST.FindControl(instance);
    // An unknown instance or a null pointer leaves the plug-in's colour untouched.
    if (c && colour)
        *colour = c->background;
}

static int PLUGIN_CALL GetWin32Charset()
{
    HOST.Count("REALGetWin32Charset");
    return HOST.charset;
}

static void PLUGIN_CALL SetAccelerator(HostInstance instance, HostString caption)
{
    HOST.Count("REALSetAccelerator");
    if (HostControl *c = HOST.FindControl(instance)) {
        // Text gives an empty string for anything that is not a live string object, which then
        // becomes the accelerator.
        c->accelerator = HOST.Text(caption);
        c->acceleratorCalls++;
    }
}

static HostString PLUGIN_CALL DefaultControlFont()
{
    HOST.Count("PluginDefaultControlFont");
    // Strings returned from here have baseline 0, so the lock they carry is the plug-in's to
    // release.
    return HOST.MakeString(HOST.defaultFont.c_str(), (int)HOST.defaultFont.size(), 0);
}

static int PLUGIN_CALL DefaultControlFontSize()
{
    HOST.Count("PluginDefaultControlFontSize");
    return HOST.defaultFontSize;
}

static HostString PLUGIN_CALL DefaultControlCaption()
{
    HOST.Count("PluginDefaultControlCaption");
    return HOST.MakeString(HOST.defaultCaption.c_str(), (int)HOST.defaultCaption.size(), 0);
}

static HostString PLUGIN_CALL InterpretConstantValue(HostString text)
{
    HOST.Count("PluginInterpretConstantValue");
    std::string s = HOST.Text(text);
    // Text with no entry in constants comes back unchanged, as a new string.
    auto it = HOST.constants.find(s);
    if (it != HOST.constants.end())
        s = it->second;
    return HOST.MakeString(s.c_str(), (int)s.size(), 0);
}

static HostString PLUGIN_CALL BuildString(const char *text, int length)
{
    HOST.Count("REALBuildString");
    // A length of 0 is accepted and gives an empty string.
    if (!text || length < 0) {
        HOST.Error("REALBuildString: bad text");
        return nullptr;
    }
    return HOST.MakeString(text, length, 0);
}

// One path for all four lock routines: string says which kind the routine expects, and delta +1
// locks while -1 unlocks. An unlock at or below zero is reported and still decremented, so
// Imbalances shows the excess. When a graphics object's count reaches zero it is released, which
// runs the drawing checks.
static void LockCommon(const char *routine, const void *p, bool string, int delta)
{
    HOST.Count(routine);
    StandInHost::Object *o = HOST.FindObject(p);
    if (!o) {
        HOST.Error(std::string(routine) + (p ? ": unknown object" : ": null"));
        return;
    }
    // String routines accept only strings and object routines only the other kinds; a mismatch is
    // reported and changes no count.
    if (string != (o->kind == kString)) {
        HOST.Error(std::string(routine) + ": wrong kind of object");
        return;
    }
    if (delta > 0) {
        o->lockCalls++;
        o->locks++;
        return;
    }
    o->unlockCalls++;
    if (o->locks <= 0) {
        HOST.Error(std::string(routine) + ": released more often than locked");
        o->locks--;
        return;
    }
    if (--o->locks == 0 && o->kind == kGraphics)
        HOST.ReleaseGraphics(o);
}

static void PLUGIN_CALL LockString(HostString s) { LockCommon("REALLockString", s, true, 1); }
static void PLUGIN_CALL UnlockString(HostString s) { LockCommon("REALUnlockString", s, true, -1); }
static void PLUGIN_CALL LockObject(HostObject o) { LockCommon("REALLockObject", o, false, 1); }
static void PLUGIN_CALL UnlockObject(HostObject o) { LockCommon("REALUnlockObject", o, false, -1); }

static void PLUGIN_CALL PerformAction(HostObject receiver)
{
    // Records the receiver each time the plug-in calls the routine handed out by
    // GetInterfaceRoutine.
    HOST.performedActions.push_back(receiver);
}

static void *PLUGIN_CALL GetInterfaceRoutine(HostObject object, const char *interfaceName, const char *routineName)
{
    HOST.Count("GetInterfaceRoutine");
    StandInHost::Object *o = HOST.FindObject(object);
    // Only a receiver made with implementsPerformAction answers, and only for that interface and
    // routine, both compared without case; every other request gets null.
    if (o && o->kind == kReceiver && o->implementsPerformAction &&
        SameNoCase(interfaceName, "actionNotificationReceiver") && SameNoCase(routineName, "PerformAction"))
        return reinterpret_cast<void *>(PerformAction);
    return nullptr;
}

static void PLUGIN_CALL LockPictureDescription(HostObject picture, HostPictureDescription *description)
{
    HOST.Count("lockPictureDescription");
    StandInHost::Object *o = HOST.FindObject(picture);
    if (!o || o->kind != kPicture || !description) {
        HOST.Error("lockPictureDescription: not a picture");
        return;
    }
    // Each lock must be matched by unlockPictureDescription, or Imbalances reports the difference.
    o->descriptionLocks++;
    description->hostField0 = 0x50494354;   // any host data the plug-in must not need
    description->hostField1 = 32;
    description->width = o->width;
    description->height = o->height;
}

static void PLUGIN_CALL UnlockPictureDescription(HostObject picture)
{
    HOST.Count("unlockPictureDescription");
    StandInHost::Object *o = HOST.FindObject(picture);
    if (!o || o->kind != kPicture) {
        HOST.Error("unlockPictureDescription: not a picture");
        return;
    }
    // The count is decremented before the check, so an extra unlock leaves it negative and
    // Imbalances reports that too.
    if (--o->descriptionLocks < 0)
        HOST.Error("unlockPictureDescription: not locked");
}

static void PLUGIN_CALL DrawPicturePrimitive(HDC dc, HostObject picture, const HostRect *rect, uint32_t option)
{
    HOST.Count("drawPicturePrimitive");
    StandInHost::Object *o = HOST.FindObject(picture);
    if (!o || o->kind != kPicture || !rect) {
        HOST.Error("drawPicturePrimitive: not a picture");
        return;
    }
    // Every valid call is recorded with its DC, rectangle and option before anything is drawn.
    HOST.pictureCalls.push_back(HostPictureCall{dc, picture, *rect, option});
    // A rectangle the picture's size copies directly; otherwise the whole picture is stretched, so
    // a 10 by 10 picture drawn into a 20 by 5 rectangle is doubled across and halved down.
    int w = rect->right - rect->left, h = rect->bottom - rect->top;
    if (w == o->width && h == o->height)
        BitBlt(dc, rect->left, rect->top, w, h, o->pictureDC, 0, 0, SRCCOPY);
    else
        StretchBlt(dc, rect->left, rect->top, w, h, o->pictureDC, 0, 0, o->width, o->height, SRCCOPY);
}

}  // extern "C"

// ---------------------------------------------------------------------------
// Event handlers: one function per registered event, so that a call tells
// which event it is even when two events share a signature.

template <int N>
static bool PLUGIN_CALL BoolXYHandler(HostInstance instance, int x, int y)
{
    // N is the event's slot; the answer stays false when DeliverEvent finds no control, no event
    // or no handler.
    bool result = false;
    HOST.DeliverEvent(N, instance, x, y, true, &result);
    return result;
}

template <int N>
static void PLUGIN_CALL VoidXYHandler(HostInstance instance, int x, int y)
{
    HOST.DeliverEvent(N, instance, x, y, true, nullptr);
}

template <int N>
static void PLUGIN_CALL PlainHandler(HostInstance instance)
{
    HOST.DeliverEvent(N, instance, 0, 0, false, nullptr);
}

// Handlers exist only for slots 0 to 31; GetEventInstance returns null for any event numbered past
// them.
static const int kMaxEvents = 32;

template <int... N>
struct HandlerTables {
    // Entry N of each table is the slot-N handler for one of the three call shapes.
    void *boolXY[sizeof...(N)] = {reinterpret_cast<void *>(BoolXYHandler<N>)...};
    void *voidXY[sizeof...(N)] = {reinterpret_cast<void *>(VoidXYHandler<N>)...};
    void *plain[sizeof...(N)] = {reinterpret_cast<void *>(PlainHandler<N>)...};
};

template <int... N>
static HandlerTables<N...> MakeTables(std::integer_sequence<int, N...>)
{
    return HandlerTables<N...>();
}

static const auto g_handlers = MakeTables(std::make_integer_sequence<int, kMaxEvents>());

// The call is recorded before the answer is looked up; the answer prefers a handler set for this
// control, then one set with a null control, and is false if neither exists.
HostControl *StandInHost::DeliverEvent(int slot, HostInstance instance, int x, int y, bool hasXY, bool *result)
{
    HostControl *c = FindControl(instance);
    auto it = eventsById.find(1000 + 7 * slot);
    if (!c || it == eventsById.end()) {
        Error("event handler called for an unknown instance");
        return nullptr;
    }
    std::string name = DeclarationName(it->second.first->definition->events[it->second.second].declaration);
    events.push_back(HostEventCall{c, name, x, y, hasXY});
    if (result) {
        auto h = handlers.find(std::make_pair(c, name));
        if (h == handlers.end())
            h = handlers.find(std::make_pair((HostControl *)nullptr, name));
        *result = h != handlers.end() && h->second;
    }
    return c;
}

extern "C" void *PLUGIN_CALL GetEventInstance(HostInstance instance, int eventId)
{
    HOST.Count("GetEventInstance");
    HostControl *c = HOST.FindControl(instance);
    auto it = HOST.eventsById.find(eventId);
    // The event must belong to the control's own class, so an id from another class is refused.
    if (!c || it == HOST.eventsById.end() || it->second.first != c->cls) {
        HOST.Error("GetEventInstance: unknown instance or event of another class");
        return nullptr;
    }
    const char *declaration = c->cls->definition->events[it->second.second].declaration;
    std::string name = DeclarationName(declaration);
    // Without a handler for this control or for all controls the plug-in gets null and does not
    // hook the event.
    if (!HOST.handlers.count(std::make_pair(c, name)) &&
        !HOST.handlers.count(std::make_pair((HostControl *)nullptr, name)))
        return nullptr;
    // Turns the id back into its slot: id 1021 gives slot 3.
    int slot = (eventId - 1000) / 7;
    if (slot >= kMaxEvents)
        return nullptr;
    std::string d = declaration;
    // The call shape is read from the declaration text: "X As Integer" picks the coordinate forms,
    // ") As Boolean" the Boolean one among them, and anything else gets the plain form.
    bool xy = d.find("X As Integer") != std::string::npos;
    bool boolean = d.find(") As Boolean") != std::string::npos;
    if (xy)
        return boolean ? g_handlers.boolXY[slot] : g_handlers.voidXY[slot];
    return g_handlers.plain[slot];
}

// ---------------------------------------------------------------------------
// The resolver

static const struct {
    // Names are matched by StandInResolve exactly, case included.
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

// Every named request is counted in lookups, withheld ones too. Withheld names answer null, and
// names not in kRoutines are also listed in unknownLookups.
extern "C" void *PLUGIN_CALL StandInResolve(const char *routineName)
{
    // Without a live host there is nothing to answer or record into.
    if (!g_standInHost)
        return nullptr;
    if (!routineName) {
        HOST.Error("resolver asked for a null name");
        return nullptr;
    }
    HOST.lookups[routineName]++;
    if (HOST.withheld.count(routineName))
        return nullptr;
    for (const auto &r : kRoutines)
        if (strcmp(r.name, routineName) == 0)
            return r.routine;
    HOST.unknownLookups.push_back(routineName);
    return nullptr;
}

// ---------------------------------------------------------------------------
// Windows

static LRESULT CALLBACK ControlWindowProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    // Create stores the control here and Destroy clears it before the window goes, so messages
    // without a control fall through to the default procedure.
    HostControl *c = reinterpret_cast<HostControl *>(GetWindowLongPtrW(w, GWLP_USERDATA));
    if (!c || !g_standInHost)
        return DefWindowProcW(w, msg, wp, lp);
    // Mouse messages arrive in client coordinates; the plug-in wants window ones.
    int x = (short)LOWORD(lp) + c->bounds.left, y = (short)HIWORD(lp) + c->bounds.top;
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        HOST.Redraw(c);
        // The canvas DC's window origin is the control's corner, so reading from (bounds.left,
        // bounds.top) starts at the canvas's first pixel.
        BitBlt(dc, 0, 0, c->canvas.width, c->canvas.height, c->canvas.dc, c->bounds.left, c->bounds.top, SRCCOPY);
        EndPaint(w, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Returning 1 claims the erase, so nothing clears the window between paints; the canvas
        // blit covers it.
        return 1;
    case WM_LBUTTONDOWN:
        // Capture keeps move and button-up messages arriving while the button is held outside the
        // window.
        SetCapture(w);
        HOST.MouseDown(c, x, y);
        return 0;
    case WM_MOUSEMOVE:
        // While a press is tracked, moves become drags; otherwise TrackMouseEvent is re-armed on
        // each move so WM_MOUSELEAVE arrives, and MouseMove fires the enter callback on the first
        // move.
        if (c->tracking) {
            HOST.MouseDrag(c, x, y);
        } else {
            TRACKMOUSEEVENT t = {sizeof t, TME_LEAVE, w, 0};
            TrackMouseEvent(&t);
            HOST.MouseMove(c, x, y);
        }
        return 0;
    case WM_LBUTTONUP:
        ReleaseCapture();
        HOST.MouseUp(c, x, y);
        return 0;
    case WM_MOUSELEAVE:
        HOST.MouseExit(c);
        return 0;
    }
    return DefWindowProcW(w, msg, wp, lp);
}

static void RegisterClasses()
{
    // Runs once per process: the top-level class uses the default procedure, and the control class
    // routes to ControlWindowProc with no background brush.
    static bool done;
    if (done)
        return;
    done = true;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"KavoStandInWindow";
    RegisterClassW(&wc);
    wc.lpfnWndProc = ControlWindowProc;
    wc.hbrBackground = NULL;
    wc.lpszClassName = L"KavoStandInControl";
    RegisterClassW(&wc);
}

StandInHost::StandInHost()
{
    g_standInHost = this;
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_TAB_CLASSES};
    // Common controls are set up for the tab control MakeTabControl creates.
    InitCommonControlsEx(&icc);
    RegisterClasses();
    hostWindow = CreateWindowExW(0, L"KavoStandInWindow", L"Stand-in host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                 0, 0, 640, 480, NULL, NULL, GetModuleHandleW(NULL), NULL);
    Object *w = NewObject(kWindowObject, 0);
    // The host holds the window object's only lock, so baseline matches locks and Imbalances stays
    // quiet unless the plug-in changes it.
    w->locks = w->baseline = 1;
    windowObject = &w->head;
}

StandInHost::~StandInHost()
{
    // Destroy removes each control from the list, so this loop ends; it runs before FreeLibrary
    // because OnClose and OnDestroy live in the plug-in.
    while (!controls.empty())
        Destroy(controls.back());
    if (library)
        FreeLibrary(library);
    for (auto &o : objects) {
        // Each picture's bitmap is selected back out before its DC is deleted, so the bitmap can
        // then be freed.
        if (o.second->pictureDC) {
            SelectObject(o.second->pictureDC, o.second->pictureOld);
            DeleteDC(o.second->pictureDC);
        }
        if (o.second->bitmap)
            DeleteObject(o.second->bitmap);
        delete o.second;
    }
    for (HostClass *c : classes)
        delete c;
    if (hostWindow)
        DestroyWindow(hostWindow);
    g_standInHost = nullptr;
}

void StandInHost::Withhold(const char *routineName)
{
    // While a name is withheld the resolver answers null for it; Offer makes it resolvable again.
    withheld.insert(routineName);
}

void StandInHost::Offer(const char *routineName)
{
    withheld.erase(routineName);
}

bool StandInHost::Load(const wchar_t *dllPath)
{
    // The library handle is kept even when REALPluginMain is missing, and the destructor frees it.
    library = LoadLibraryW(dllPath);
    if (!library)
        return false;
    auto main = reinterpret_cast<PluginMain>(GetProcAddress(library, "REALPluginMain"));
    if (!main)
        return false;
    Start(main);
    return true;
}

void StandInHost::Start(PluginMain pluginMain)
{
    // The plug-in's main gets the resolver and registers its classes through it during this call.
    pluginMain(StandInResolve);
}

HostClass *StandInHost::FindClass(const char *name)
{
    // Classes without a name are skipped, and the first registered class with the name wins.
    for (HostClass *c : classes)
        if (c->definition->name && strcmp(c->definition->name, name) == 0)
            return c;
    return nullptr;
}

int StandInHost::Lookups(const char *routineName)
{
    auto it = lookups.find(routineName);
    return it == lookups.end() ? 0 : it->second;
}

int StandInHost::Calls(const char *routineName)
{
    auto it = calls.find(routineName);
    return it == calls.end() ? 0 : it->second;
}

HWND StandInHost::MakeTabControl(int left, int top, int width, int height)
{
    // Only one tab control is made; later calls return it and ignore their position and size.
    if (!tabControl) {
        tabControl = CreateWindowExW(0, L"SysTabControl32", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, left, top,
                                     width, height, hostWindow, NULL, GetModuleHandleW(NULL), NULL);
    }
    return tabControl;
}

// ---------------------------------------------------------------------------
// Instances

static void FreeCanvas(HostCanvas *canvas)
{
    // The original bitmap is selected back before the DC goes; resetting to an empty HostCanvas
    // lets MakeCanvas call this on a canvas that holds nothing.
    if (canvas->dc) {
        SelectObject(canvas->dc, canvas->oldBitmap);
        DeleteDC(canvas->dc);
    }
    if (canvas->bitmap)
        DeleteObject(canvas->bitmap);
    *canvas = HostCanvas();
}

// The canvas's device origin is the control's top-left corner, while the
// plug-in draws in window coordinates: the window origin does the mapping.
static void MakeCanvas(HostCanvas *canvas, const HostRect &r)
{
    FreeCanvas(canvas);
    int w = r.right - r.left, h = r.bottom - r.top;
    // Sizes are clamped to 1 through kCanvasLimit, so a 0-wide control still gets a one-pixel
    // canvas and a 5000-wide one gets 2048.
    canvas->width = w < 1 ? 1 : w > kCanvasLimit ? kCanvasLimit : w;
    canvas->height = h < 1 ? 1 : h > kCanvasLimit ? kCanvasLimit : h;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = canvas->width;
    // A negative height makes the DIB top-down, so row 0 of bits is the top row and Pixel can
    // index py * width + px.
    bi.bmiHeader.biHeight = -canvas->height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    canvas->bitmap = CreateDIBSection(NULL, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
    canvas->bits = static_cast<uint32_t *>(bits);
    canvas->dc = CreateCompatibleDC(NULL);
    canvas->oldBitmap = SelectObject(canvas->dc, canvas->bitmap);
    // With bounds left 40 and top 20, drawing at (40, 20) lands on the canvas's first pixel.
    SetWindowOrgEx(canvas->dc, r.left, r.top, NULL);
}

static void PlaceWindow(StandInHost *host, HostControl *c)
{
    RECT r = {c->bounds.left, c->bounds.top, c->bounds.right, c->bounds.bottom};
    HWND parent = GetParent(c->window);
    // Bounds are in host window coordinates; a control inside the tab control needs them mapped
    // into the tab's client area. Size is clamped to 0 through kCanvasLimit.
    if (parent != host->hostWindow)
        MapWindowPoints(host->hostWindow, parent, reinterpret_cast<POINT *>(&r), 2);
    int w = r.right - r.left, h = r.bottom - r.top;
    MoveWindow(c->window, r.left, r.top, w < 0 ? 0 : w > kCanvasLimit ? kCanvasLimit : w,
               h < 0 ? 0 : h > kCanvasLimit ? kCanvasLimit : h, FALSE);
}

HostControl *StandInHost::Create(const char *className, int left, int top, int width, int height, bool inTab)
{
    // An unknown class name gives null and creates nothing.
    HostClass *cls = FindClass(className);
    if (!cls)
        return nullptr;
    ControlDefinition *d = cls->definition;
    HostControl *c = new HostControl();
    c->cls = cls;
    // The block is guard, instance data, then kGuardBytes more guard: class 0 with 12 bytes of
    // data gets 32 + 12 + 32 = 76 bytes, its data at bytes 32 to 43. The instance handle is the
    // block's start, not the data.
    size_t size = d->dataOffset + d->dataSize + kGuardBytes;
    c->block = new char[size];
    memset(c->block, kGuardByte, size);
    memset(c->block + d->dataOffset, 0, d->dataSize);
    c->instance = c->block;
    // A negative width or height takes the definition's default.
    if (width < 0)
        width = (int)d->defaultWidth;
    if (height < 0)
        height = (int)d->defaultHeight;
    // HostRect is built as top, left, bottom, right, each narrowed to 16 bits.
    c->bounds = HostRect{(int16_t)top, (int16_t)left, (int16_t)(top + height), (int16_t)(left + width)};
    // inTab only takes effect once MakeTabControl has run; otherwise the control goes into the
    // host window.
    HWND parent = inTab && tabControl ? tabControl : hostWindow;
    c->tabPanelVisible = true;
    c->window = CreateWindowExW(0, L"KavoStandInControl", L"", WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, parent, NULL,
                                GetModuleHandleW(NULL), NULL);
    // Stored before the window is moved, so ControlWindowProc can find the control for any message
    // from then on.
    SetWindowLongPtrW(c->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(c));
    PlaceWindow(this, c);
    MakeCanvas(&c->canvas, c->bounds);
    controls.push_back(c);
    // OnCreate runs last, after the control is in controls, so host routines the plug-in calls
    // from it find the instance.
    if (d->behaviour && d->behaviour->OnCreate)
        d->behaviour->OnCreate(c->instance);
    return c;
}

void StandInHost::Destroy(HostControl *c)
{
    // OnClose then OnDestroy run while the block, window and canvas still exist.
    ControlBehaviour *b = c->cls->definition->behaviour;
    if (b && b->OnClose)
        b->OnClose(c->instance);
    if (b && b->OnDestroy)
        b->OnDestroy(c->instance);
    ControlDefinition *d = c->cls->definition;
    size_t size = d->dataOffset + d->dataSize + kGuardBytes;
    // Every byte outside the instance data must still hold kGuardByte; only the first changed byte
    // is reported, counted from the data's start, so -1 is the byte just before the data and
    // dataSize the byte just after it.
    for (size_t i = 0; i < size; i++) {
        if (i >= d->dataOffset && i < d->dataOffset + d->dataSize)
            continue;
        if ((unsigned char)c->block[i] != kGuardByte) {
            char msg[128];
            snprintf(msg, sizeof msg, "%s: byte %d outside its instance data was written", d->name,
                     (int)i - (int)d->dataOffset);
            Error(msg);
            break;
        }
    }
    for (size_t i = 0; i < controls.size(); i++)
        if (controls[i] == c)
            controls.erase(controls.begin() + i);
    // A later control may get the same address; it must not inherit handlers.
    for (auto it = handlers.begin(); it != handlers.end();)
        it = it->first.first == c ? handlers.erase(it) : std::next(it);
    // Graphics still out for this control would point at a freed canvas.
    for (auto &o : objects)
        if (o.second->kind == kGraphics && o.second->control == c) {
            Error(std::string(d->name) + ": graphics object not released");
            o.second->control = nullptr;
        }
    // Cleared first so messages sent during DestroyWindow do not reach the control about to be
    // freed.
    SetWindowLongPtrW(c->window, GWLP_USERDATA, 0);
    DestroyWindow(c->window);
    FreeCanvas(&c->canvas);
    delete[] c->block;
    delete c;
}

void StandInHost::SetBounds(HostControl *c, int left, int top, int width, int height)
{
    // Takes left, top, width and height, as Create does, and builds top, left, bottom, right.
    SetHostRect(c, HostRect{(int16_t)top, (int16_t)left, (int16_t)(top + height), (int16_t)(left + width)});
}

void StandInHost::SetHostRect(HostControl *c, HostRect r)
{
    c->bounds = r;
    PlaceWindow(this, c);
    // Resizing replaces the canvas, so its old pixels are gone until the control draws again.
    MakeCanvas(&c->canvas, r);
}

void StandInHost::SetVisible(HostControl *c, bool visible)
{
    c->visible = visible;
    // SW_SHOWNA shows the window without activating it.
    ShowWindow(c->window, visible ? SW_SHOWNA : SW_HIDE);
}

void StandInHost::SetEnabled(HostControl *c, bool enabled)
{
    c->enabled = enabled;
    EnableWindow(c->window, enabled);
}

void StandInHost::SetTabPanelVisible(HostControl *c, bool visible)
{
    // Only the flag the plug-in reads through GetTabPanelVisible changes; the window is left
    // alone.
    c->tabPanelVisible = visible;
}

// ---------------------------------------------------------------------------
// Drawing

HostObject StandInHost::NewGraphics(HostControl *c)
{
    // Records the canvas DC's selected objects, clip box and origins before SaveDC, for
    // ReleaseGraphics to compare; outstandingGraphics counts the object until it is released.
    Object *g = NewObject(kGraphics, 0);
    g->control = c;
    g->locks = 1;
    HDC dc = c->canvas.dc;
    g->pen = GetCurrentObject(dc, OBJ_PEN);
    g->brush = GetCurrentObject(dc, OBJ_BRUSH);
    g->font = GetCurrentObject(dc, OBJ_FONT);
    g->bitmapInDC = GetCurrentObject(dc, OBJ_BITMAP);
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    g->hadClip = GetClipRgn(dc, rgn) == 1;
    if (g->hadClip)
        GetRgnBox(rgn, &g->clipBox);
    DeleteObject(rgn);
    GetWindowOrgEx(dc, &g->windowOrg);
    GetViewportOrgEx(dc, &g->viewportOrg);
    g->savedDC = SaveDC(dc);
    outstandingGraphics++;
    return &g->head;
}

// A drawing must leave the context as it found it: selected objects, clip
// region and origins. What it changed is reported, then undone so the next
// drawing starts clean.
void StandInHost::ReleaseGraphics(Object *g)
{
    HostControl *c = g->control;
    // A null control means the object was already released or its control destroyed, so a second
    // release does nothing.
    if (!c)
        return;
    g->control = nullptr;
    outstandingGraphics--;
    HDC dc = c->canvas.dc;
    std::string name = c->cls->definition->name;
    if (GetCurrentObject(dc, OBJ_PEN) != g->pen)
        Error(name + ": drawing left another pen selected");
    if (GetCurrentObject(dc, OBJ_BRUSH) != g->brush)
        Error(name + ": drawing left another brush selected");
    if (GetCurrentObject(dc, OBJ_FONT) != g->font)
        Error(name + ": drawing left another font selected");
    if (GetCurrentObject(dc, OBJ_BITMAP) != g->bitmapInDC)
        Error(name + ": drawing left another bitmap selected");
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    RECT box = {};
    bool hasClip = GetClipRgn(dc, rgn) == 1;
    if (hasClip)
        GetRgnBox(rgn, &box);
    DeleteObject(rgn);
    if (hasClip != g->hadClip || (hasClip && !EqualRect(&box, &g->clipBox)))
        Error(name + ": drawing left the clip region changed");
    POINT wo, vo;
    GetWindowOrgEx(dc, &wo);
    GetViewportOrgEx(dc, &vo);
    if (wo.x != g->windowOrg.x || wo.y != g->windowOrg.y || vo.x != g->viewportOrg.x || vo.y != g->viewportOrg.y)
        Error(name + ": drawing moved the origin");
    // Restoring to the saved level undoes what the drawing changed, including any SaveDC it left
    // unmatched.
    RestoreDC(dc, g->savedDC);
}

void StandInHost::Fill(HostControl *c, COLORREF colour)
{
    GdiFlush();
    // The canvas holds 0x00RRGGBB words while COLORREF is 0x00BBGGRR, so the bytes are reordered:
    // RGB(255, 0, 0) becomes 0x00FF0000. GdiFlush first keeps queued drawing from landing over the
    // fill.
    uint32_t pixel = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    if (c->canvas.bits)
        for (int i = 0; i < c->canvas.width * c->canvas.height; i++)
            c->canvas.bits[i] = pixel;
}

bool StandInHost::CallDraw(HostControl *c, DrawProc proc)
{
    if (!proc)
        return false;
    HostObject g = NewGraphics(c);
    Object *o = FindObject(g);
    o->baseline = 1;   // the host's own graphics: the plug-in only borrows it
    proc(c->instance, g);
    // The plug-in must return with the host's single lock untouched; both counts are then zeroed
    // so the released object does not show as unbalanced.
    if (o->locks != 1)
        Error(std::string(c->cls->definition->name) + ": drawing changed the locks of the host's graphics");
    o->locks = o->baseline = 0;
    ReleaseGraphics(o);
    GdiFlush();
    return true;
}

bool StandInHost::Redraw(HostControl *c)
{
    ControlBehaviour *b = c->cls->definition->behaviour;
    // redraws counts every request, including ones where the class draws nothing.
    c->redraws++;
    return b && CallDraw(c, b->OnRedraw);
}

bool StandInHost::DrawInto(HostControl *c)
{
    ControlBehaviour *b = c->cls->definition->behaviour;
    return b && CallDraw(c, b->OnDrawInto);
}

COLORREF StandInHost::Pixel(HostControl *c, int x, int y)
{
    // x and y are window coordinates: with bounds left 40 and top 20, the point (45, 22) reads
    // canvas column 5, row 2. GdiFlush makes queued drawing reach the bits before they are read.
    int px = x - c->bounds.left, py = y - c->bounds.top;
    if (!c->canvas.bits || px < 0 || py < 0 || px >= c->canvas.width || py >= c->canvas.height)
        return CLR_INVALID;
    GdiFlush();
    uint32_t v = c->canvas.bits[py * c->canvas.width + px];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

// ---------------------------------------------------------------------------
// Mouse, idle and editor calls

bool StandInHost::MouseDown(HostControl *c, int x, int y)
{
    ControlBehaviour *b = c->cls->definition->behaviour;
    // Cleared first, so a class without OnMouseDown never starts a drag.
    c->tracking = false;
    if (!b || !b->OnMouseDown)
        return false;
    // Only the low byte of the answer is the plug-in's Boolean.
    c->tracking = b->OnMouseDown(c->instance, x, y);
    return c->tracking;
}

bool StandInHost::MouseDrag(HostControl *c, int x, int y)
{
    ControlBehaviour *b = c->cls->definition->behaviour;
    // Drags reach the plug-in only between a MouseDown that answered true and the next MouseUp.
    if (!c->tracking || !b || !b->OnMouseDrag)
        return false;
    b->OnMouseDrag(c->instance, x, y);
    return true;
}

bool StandInHost::MouseUp(HostControl *c, int x, int y)
{
    ControlBehaviour *b = c->cls->definition->behaviour;
    bool tracked = c->tracking;
    // The drag ends here whether or not the class has OnMouseUp.
    c->tracking = false;
    if (!tracked || !b || !b->OnMouseUp)
        return false;
    b->OnMouseUp(c->instance, x, y);
    return true;
}

void StandInHost::MouseMove(HostControl *c, int x, int y)
{
    ControlBehaviour *b = c->cls->definition->behaviour;
    if (!b)
        return;
    // OnMouseEnter fires on the first move after creation or after MouseExit, ahead of that move's
    // OnMouseMove.
    if (!c->pointerInside) {
        c->pointerInside = true;
        if (b->OnMouseEnter)
            b->OnMouseEnter(c->instance);
    }
    if (b->OnMouseMove)
        b->OnMouseMove(c->instance, x, y);
}

void StandInHost::MouseExit(HostControl *c)
{
    ControlBehaviour *b = c->cls->definition->behaviour;
    c->pointerInside = false;
    if (b && b->OnMouseExit)
        b->OnMouseExit(c->instance);
}

void StandInHost::Idle(HostControl *c)
{
    ControlBehaviour *b = c->cls->definition->behaviour;
    if (b && b->OnIdle)
        b->OnIdle(c->instance);
}

void StandInHost::PlacedInEditor(HostControl *c)
{
    ControlBehaviour *b = c->cls->definition->behaviour;
    if (b && b->OnPlacedInEditor)
        b->OnPlacedInEditor(c->instance);
}

void StandInHost::PropertyChanging(HostControl *c)
{
    ControlBehaviour *b = c->cls->definition->behaviour;
    if (b && b->OnPropertyChanging)
        b->OnPropertyChanging(c->instance);
}

void StandInHost::HandleEvent(HostControl *c, const char *event, bool result)
{
    // A null control sets the answer for every control without its own; GetEventInstance hands out
    // a handler only when one of these entries exists, and Destroy drops this control's entries.
    handlers[std::make_pair(c, std::string(event))] = result;
}

// ---------------------------------------------------------------------------
// Properties and methods

extern "C" {
// Call shapes for the plug-in's untyped setter and getter pointers; param is passed first after
// the instance.
typedef void (PLUGIN_CALL *IntSetter)(HostInstance, int32_t, int32_t);
typedef void (PLUGIN_CALL *ObjectSetter)(HostInstance, int32_t, HostObject);
typedef int32_t (PLUGIN_CALL *IntGetter)(HostInstance, int32_t);
typedef HostObject (PLUGIN_CALL *ObjectGetter)(HostInstance, int32_t);
// Four pointer-sized arguments let CallAny pass up to four values to any method.
typedef intptr_t (PLUGIN_CALL *AnyMethod)(HostInstance, intptr_t, intptr_t, intptr_t, intptr_t);
}

const PropertyDefinition *StandInHost::FindProperty(HostControl *c, const char *name)
{
    ControlDefinition *d = c->cls->definition;
    // Exact, case-sensitive name match; the first row with the name wins.
    for (uint32_t i = 0; d->properties && i < d->propertyCount; i++)
        if (strcmp(d->properties[i].name, name) == 0)
            return &d->properties[i];
    return nullptr;
}

void StandInHost::AfterSet(HostControl *c, const PropertyDefinition *p)
{
    // Properties whose flags have bit 0 set are redrawn after every successful set.
    if (p->flags & 1)
        Redraw(c);
}

bool StandInHost::SetInteger(HostControl *c, const char *property, int32_t value)
{
    const PropertyDefinition *p = FindProperty(c, property);
    if (!p || !p->setter)
        return false;
    char *data = c->block + c->cls->definition->dataOffset;
    // PLUGIN_DIRECT means the value lives in the instance data at offset param: a Boolean is one
    // byte holding 0 or 1, and any other type four bytes copied as they are.
    if (p->setter == PLUGIN_DIRECT) {
        if (SameNoCase(p->type, "Boolean"))
            data[p->param] = (char)(value != 0);
        else
            memcpy(data + p->param, &value, 4);
    } else {
        // Otherwise setter is the plug-in's function, called with param and the value.
        reinterpret_cast<IntSetter>(p->setter)(c->instance, p->param, value);
    }
    AfterSet(c, p);
    return true;
}

bool StandInHost::SetBoolean(HostControl *c, const char *property, bool value)
{
    return SetInteger(c, property, value ? 1 : 0);
}

bool StandInHost::SetObject(HostControl *c, const char *property, HostObject value)
{
    const PropertyDefinition *p = FindProperty(c, property);
    // No String or Picture row of this plug-in is set directly; a real host
    // would have to manage the stored reference's lock itself.
    if (!p || !p->setter || p->setter == PLUGIN_DIRECT)
        return false;
    reinterpret_cast<ObjectSetter>(p->setter)(c->instance, p->param, value);
    AfterSet(c, p);
    return true;
}

bool StandInHost::GetInteger(HostControl *c, const char *property, int32_t *value)
{
    const PropertyDefinition *p = FindProperty(c, property);
    if (!p || !p->getter)
        return false;
    char *data = c->block + c->cls->definition->dataOffset;
    if (p->getter == PLUGIN_DIRECT) {
        // A direct Boolean reads one byte, so any non-zero byte reads back non-zero; other types
        // read four bytes.
        if (SameNoCase(p->type, "Boolean"))
            *value = (unsigned char)data[p->param];
        else
            memcpy(value, data + p->param, 4);
    } else {
        *value = reinterpret_cast<IntGetter>(p->getter)(c->instance, p->param);
    }
    return true;
}

bool StandInHost::GetBoolean(HostControl *c, const char *property, bool *value)
{
    int32_t v = 0;
    // Only the low byte decides the Boolean, so a getter answering 0x100 reads as false.
    if (!GetInteger(c, property, &v))
        return false;
    *value = (v & 0xFF) != 0;
    return true;
}

bool StandInHost::GetText(HostControl *c, const char *property, std::string *text)
{
    const PropertyDefinition *p = FindProperty(c, property);
    if (!p || !p->getter)
        return false;
    // A direct String is the four-byte handle stored at offset param; the instance keeps its lock,
    // so nothing is released here.
    if (p->getter == PLUGIN_DIRECT) {
        HostString s;
        memcpy(&s, c->block + c->cls->definition->dataOffset + p->param, 4);
        *text = Text(s);
        return true;
    }
    HostString s = reinterpret_cast<HostString>(reinterpret_cast<ObjectGetter>(p->getter)(c->instance, p->param));
    *text = Text(s);
    // The getter's lock is ours; give it back.
    if (Object *o = FindObject(s))
        o->locks--;
    return true;
}

static bool FindMethod(HostControl *c, const char *declaration, MethodDefinition **m)
{
    // Methods are found by their full declaration text, exactly as registered.
    ControlDefinition *d = c->cls->definition;
    for (uint32_t i = 0; d->methods && i < d->methodCount; i++)
        if (strcmp(d->methods[i].declaration, declaration) == 0) {
            *m = &d->methods[i];
            return true;
        }
    return false;
}

// cdecl lets the caller pass more 32-bit arguments than the callee reads.
static intptr_t CallAny(PluginFunction f, HostInstance instance, std::initializer_list<intptr_t> args)
{
    // Missing arguments are passed as 0, and any past the fourth are dropped.
    intptr_t a[4] = {};
    int i = 0;
    for (intptr_t v : args)
        if (i < 4)
            a[i++] = v;
    return reinterpret_cast<AnyMethod>(f)(instance, a[0], a[1], a[2], a[3]);
}

bool StandInHost::CallMethod(HostControl *c, const char *declaration, std::initializer_list<intptr_t> args,
                             intptr_t *result)
{
    MethodDefinition *m;
    // Fails when no row matches or the row has no function; result is written only on success.
    if (!FindMethod(c, declaration, &m) || !m->function)
        return false;
    intptr_t r = CallAny(m->function, c->instance, args);
    if (result)
        *result = r;
    return true;
}

bool StandInHost::CallAssign(HostControl *c, const char *declaration, std::initializer_list<intptr_t> args)
{
    MethodDefinition *m;
    // Calls the row's assign function and fails when the row has none.
    if (!FindMethod(c, declaration, &m) || !m->assign)
        return false;
    CallAny(m->assign, c->instance, args);
    return true;
}

// ---------------------------------------------------------------------------
// Host objects and lock accounting

HostString StandInHost::NewString(const char *text)
{
    // The host keeps this string's lock (baseline 1), so a plug-in that locks it must unlock it
    // again to stay balanced.
    return MakeString(text, text ? (int)strlen(text) : 0, 1);
}

std::string StandInHost::Text(HostString s)
{
    Object *o = FindObject(s);
    if (!o || o->kind != kString)
        return std::string();
    // Skips the host byte and reads length bytes, so embedded NULs and texts longer than 255 come
    // back whole.
    return std::string(o->storage.data() + 1, o->head.string.length);
}

HostObject StandInHost::NewPicture(int width, int height, COLORREF colour, uint32_t option)
{
    // The host holds the picture's single lock. Width and height are stored as given, and
    // drawPicturePrimitive compares rectangles against them, while the DIB is at least one pixel
    // each way.
    Object *o = NewObject(kPicture, 0);
    o->width = width;
    o->height = height;
    o->locks = o->baseline = 1;
    o->head.picture.drawOption = option;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width > 0 ? width : 1;
    bi.bmiHeader.biHeight = -(height > 0 ? height : 1);
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    o->bitmap = CreateDIBSection(NULL, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
    o->pictureDC = CreateCompatibleDC(NULL);
    o->pictureOld = SelectObject(o->pictureDC, o->bitmap);
    HBRUSH brush = CreateSolidBrush(colour);
    RECT r = {0, 0, width, height};
    // The picture is filled through its own DC, so it starts as one solid colour.
    FillRect(o->pictureDC, &r, brush);
    DeleteObject(brush);
    return &o->head;
}

HostObject StandInHost::NewReceiver(bool implementsPerformAction)
{
    Object *o = NewObject(kReceiver, 0);
    // A receiver's only lock is the host's, like the window object's.
    o->locks = o->baseline = 1;
    o->implementsPerformAction = implementsPerformAction;
    return &o->head;
}

int StandInHost::Locks(const void *object)
{
    Object *o = FindObject(object);
    return o ? o->locks : 0;
}

int StandInHost::LockCalls(const void *object)
{
    Object *o = FindObject(object);
    return o ? o->lockCalls : 0;
}

int StandInHost::UnlockCalls(const void *object)
{
    Object *o = FindObject(object);
    return o ? o->unlockCalls : 0;
}

int StandInHost::DescriptionLocks(HostObject picture)
{
    Object *o = FindObject(picture);
    return o ? o->descriptionLocks : 0;
}

void StandInHost::AddLocks(const void *object, int delta)
{
    // Changes the count without recording a call, so LockCalls and UnlockCalls do not see it.
    if (Object *o = FindObject(object))
        o->locks += delta;
}

void StandInHost::AddDescriptionLocks(HostObject picture, int delta)
{
    if (Object *o = FindObject(picture))
        o->descriptionLocks += delta;
}

std::vector<std::string> StandInHost::Imbalances()
{
    // Indexed by ObjectKind, so this order must follow the enum.
    static const char *const kinds[] = {"string", "picture", "graphics", "receiver", "window"};
    std::vector<std::string> out;
    // An empty result means every object's locks equal the host's share and every description lock
    // was released.
    for (auto &e : objects) {
        Object *o = e.second;
        char msg[256];
        if (o->locks != o->baseline) {
            // A string is named by its text, as in: string "abc": 2 locks, the host holds 0.
            snprintf(msg, sizeof msg, "%s%s%s%s: %d locks, the host holds %d", kinds[o->kind],
                     o->kind == kString ? " \"" : "", o->kind == kString ? Text(&o->head.string).c_str() : "",
                     o->kind == kString ? "\"" : "", o->locks, o->baseline);
            out.push_back(msg);
        }
        if (o->descriptionLocks != 0) {
            snprintf(msg, sizeof msg, "picture: description locked %d times more than unlocked", o->descriptionLocks);
            out.push_back(msg);
        }
    }
    return out;
}
