// Our stand-in for the REALbasic host, written from what pavo100 expects of
// it. It loads the plug-in (the real DLL, or the in-process build), answers
// its routine lookups, keeps its control classes, creates instances with
// zero-filled data inside real child windows, paints them into 32-bit DIB
// sections, routes mouse and idle calls, and counts every lock and unlock so
// a test can ask whether the plug-in left any object unbalanced.
//
// One StandInHost exists at a time per process: the plug-in's routines carry
// no context, so they reach the host through a global.
//
// This header is what a test or tool sees. What the host keeps for itself
// (its objects, the routine table, the handlers, the loaded module) lives in
// host_state.h and is reached only through the functions below.
#pragma once
#include "records.h"

#include <initializer_list>
#include <string>
#include <vector>

struct HostCanvas {
    HDC dc = NULL;
    HBITMAP bitmap = NULL;
    HGDIOBJ oldBitmap = NULL;
    uint32_t *bits = nullptr;   // top-down rows, 0x00RRGGBB
    int width = 0, height = 0;
};

struct HostClass {
    ControlDefinition *definition;
    int order;                  // 0-based registration order
};

struct HostControl {
    HostClass *cls = nullptr;
    char *block = nullptr;      // the instance handed to the plug-in
    HostInstance instance = nullptr;
    HWND window = NULL;         // a real child window
    HostRect bounds = {};
    bool visible = true;
    bool enabled = true;
    bool tabPanelVisible = true;
    bool tracking = false;      // mouse-down answered true; drags and up follow
    bool pointerInside = false;
    HostCanvas canvas;
    int canvasMargin = 0;       // canvas pixels on each side of the bounds
    bool canvasMarginLeads = true;   // also left of and above them
    int invalidations = 0;
    int redraws = 0;
    std::string accelerator;    // last caption given to REALSetAccelerator
    int acceleratorCalls = 0;
    COLORREF background = RGB(0xC0, 0xC0, 0xC0);   // REALSetSpecialBackground answer
};

// Every event call the plug-in made through a handler of ours.
struct HostEventCall {
    HostControl *control;
    std::string name;           // declaration up to "(", e.g. "MouseDown"
    int x, y;                   // 0 for events without coordinates
    bool hasXY;
};

struct HostPictureCall {
    HDC dc;
    HostObject picture;
    HostRect rect;
    uint32_t option;
};

// The resolver handed to REALPluginMain: the routines of the current host.
extern "C" void *PLUGIN_CALL StandInResolve(const char *routineName);

struct HostState;

class StandInHost {
public:
    StandInHost();
    ~StandInHost();
    StandInHost(const StandInHost &) = delete;
    StandInHost &operator=(const StandInHost &) = delete;
    // The host alive now, or null.
    static StandInHost *Current();

    // --- Loading -----------------------------------------------------------
    // Routines named here are not offered (the resolver answers null); call
    // before loading, or later to take one away from then on.
    void Withhold(const char *routineName);
    void Offer(const char *routineName);
    // LoadLibrary + REALPluginMain, handing the plug-in `resolver` (a test may
    // pass one that watches some routines and forwards to StandInResolve).
    // False when the DLL or its entry is missing. The host frees the DLL last.
    bool Load(const wchar_t *dllPath, HostResolver resolver = StandInResolve);
    // The loaded DLL, or null.
    HMODULE Module() const;
    // The same with an entry point linked into the test exe.
    typedef void (PLUGIN_CALL *PluginMain)(HostResolver);
    void Start(PluginMain pluginMain);

    // --- What the plug-in registered -----------------------------------------
    std::vector<int> pluginVersions;
    std::vector<HostClass *> classes;           // registration order
    HostClass *FindClass(const char *name);
    // Lookups of a routine name through the resolver.
    int Lookups(const char *routineName);
    // Every routine name looked up so far, once each.
    std::vector<std::string> LookedUp() const;
    // Calls the plug-in made to a routine (counted while it was offered).
    int Calls(const char *routineName);
    // Routines the plug-in asked for that this host does not know.
    std::vector<std::string> unknownLookups;
    // Faults the host noticed: unknown objects, over-releases, DC state left
    // changed by a drawing, damaged instance blocks... Empty when all went well.
    std::vector<std::string> errors;

    // --- Windows -------------------------------------------------------------
    HWND hostWindow = NULL;      // top-level window holding every control
    HWND tabControl = NULL;      // a SysTabControl32 in it, made on demand
    HostObject windowObject;     // what "getControlWindow" answers
    // The tab control's page area receives controls created with inTab.
    HWND MakeTabControl(int left, int top, int width, int height);

    // --- Instances -------------------------------------------------------------
    // width or height < 0: the class's default size. The block is zero-filled
    // and OnCreate (if any) is called.
    HostControl *Create(const char *className, int left, int top, int width = -1, int height = -1,
                        bool inTab = false);
    // OnClose, OnDestroy, block checks; the control is freed.
    void Destroy(HostControl *control);
    std::vector<HostControl *> controls;
    HostControl *FindControl(HostInstance instance);
    template <class T> T *Data(HostControl *c) { return reinterpret_cast<T *>(c->block + c->cls->definition->dataOffset); }

    void SetBounds(HostControl *c, int left, int top, int width, int height);
    // Any rectangle, even an inverted or empty one; the canvas and window
    // follow as far as they can (at most 2048 pixels each way).
    void SetHostRect(HostControl *c, HostRect r);
    void SetVisible(HostControl *c, bool visible);
    void SetEnabled(HostControl *c, bool enabled);
    void SetTabPanelVisible(HostControl *c, bool visible);
    // Gives the canvas `margin` pixels on every side of the control's bounds
    // (within the size limit), so that a test sees a drawing that strays
    // outside them; Fill and Pixel cover the margin too. A margin left of and
    // above the control moves the device origin off its top-left corner,
    // where a real host has it; drawing in device coordinates (the theme's
    // parent background) then lands shifted. Without `leading` the margin is
    // only right of and below the control and the origin stays.
    void SetCanvasMargin(HostControl *c, int margin, bool leading = true);

    // --- Drawing ---------------------------------------------------------------
    // Paint the control's canvas (its bounds) with one colour.
    void Fill(HostControl *c, COLORREF colour);
    // OnRedraw / OnDrawInto with a fresh graphics over the control's canvas;
    // false when the slot is empty.
    bool Redraw(HostControl *c);
    bool DrawInto(HostControl *c);
    // OnDrawInto with a graphics whose DC ("REALGraphicsDC") is `target`, any
    // DC the test made: a bitmap of any format, a printer's or a metafile's.
    // The control draws at its bounds, in window coordinates as always: the
    // test places the drawing in the target with the target's window or
    // viewport origin, or by moving the control. The same checks as for the
    // canvas (the target's state left as found, the graphics' locks); the
    // target's state is restored afterwards. False when the slot is empty.
    bool DrawIntoDC(HostControl *c, HDC target);
    // A pixel of the canvas at window coordinates; CLR_INVALID outside.
    COLORREF Pixel(HostControl *c, int x, int y);
    // A graphics over the control's canvas, as REALGetControlGraphics hands
    // out, and its release with the checks of the context's state. For
    // benchmarks that time the plug-in's drawing without the host's part.
    HostObject NewGraphics(HostControl *c);
    void ReleaseGraphics(HostObject graphics);
    // Graphics objects handed out by REALGetControlGraphics and not yet released.
    int outstandingGraphics = 0;
    std::vector<HostPictureCall> pictureCalls;

    // --- Mouse and idle ------------------------------------------------------------
    // Window coordinates. MouseDown answers what OnMouseDown answered (false
    // without the slot); drags and the release reach the plug-in only while
    // a press is tracked, as a real host does. Each answers whether it was
    // delivered.
    bool MouseDown(HostControl *c, int x, int y);
    bool MouseDrag(HostControl *c, int x, int y);
    bool MouseUp(HostControl *c, int x, int y);
    // Enter (when the pointer was outside) and move.
    void MouseMove(HostControl *c, int x, int y);
    void MouseExit(HostControl *c);
    void Idle(HostControl *c);
    void PlacedInEditor(HostControl *c);
    void PropertyChanging(HostControl *c);

    // --- Events ----------------------------------------------------------------------
    // The user wrote a handler for `event` ("MouseDown", "Action"...) of this
    // control (or of every control when c is null); a Boolean event answers
    // `result`.
    void HandleEvent(HostControl *c, const char *event, bool result = false);
    std::vector<HostEventCall> events;
    // What came after a mark, a mark being the list's size taken before an
    // action: a test reads what the action caused without clearing the list.
    std::vector<HostEventCall> EventsSince(size_t mark) const { return Since(events, mark); }
    std::vector<HostPictureCall> PictureCallsSince(size_t mark) const { return Since(pictureCalls, mark); }
    std::vector<HostObject> PerformedActionsSince(size_t mark) const { return Since(performedActions, mark); }

    // --- Properties and methods ---------------------------------------------------------
    // Through the property row: the host writes/reads the instance data itself
    // for direct rows, calls the setter or getter otherwise, and redraws after
    // a set when the row's flags ask for it. False when there is no such row
    // or no way to set/get it.
    bool SetInteger(HostControl *c, const char *property, int32_t value);
    bool SetBoolean(HostControl *c, const char *property, bool value);
    bool SetObject(HostControl *c, const char *property, HostObject value);   // String and Picture
    bool GetInteger(HostControl *c, const char *property, int32_t *value);
    bool GetBoolean(HostControl *c, const char *property, bool *value);
    // String property as text; the getter's lock is released again.
    bool GetText(HostControl *c, const char *property, std::string *text);
    // String or Picture property as the object itself; a getter's lock is
    // released again.
    bool GetHostObject(HostControl *c, const char *property, HostObject *value);
    // The class's row of that name, or null.
    const PropertyDefinition *FindProperty(HostControl *c, const char *name);
    // Method by its declaration; every argument is a 32-bit value. False when
    // the row is missing or its function is null.
    bool CallMethod(HostControl *c, const char *declaration, std::initializer_list<intptr_t> args,
                    intptr_t *result = nullptr);
    bool CallAssign(HostControl *c, const char *declaration, std::initializer_list<intptr_t> args);

    // --- Host objects ---------------------------------------------------------------------
    // Made by the test, which holds one lock on each.
    HostString NewString(const char *text);
    std::string Text(HostString s);
    HostObject NewPicture(int width, int height, COLORREF colour, uint32_t option = 0);
    // An object for addActionNotificationReceiver; implements PerformAction when asked.
    HostObject NewReceiver(bool implementsPerformAction);
    std::vector<HostObject> performedActions;   // receivers whose PerformAction ran

    // Lock accounting. Every object the host made has a count of locks; the
    // locks the host (or test) itself holds are its baseline. Balanced means
    // every object is back at its baseline, every picture description that
    // was locked is unlocked, and no graphics object is still out.
    int Locks(const void *object);
    int LockCalls(const void *object);
    int UnlockCalls(const void *object);
    int DescriptionLocks(HostObject picture);
    // The host itself takes (delta > 0) or drops locks, outside the plug-in's
    // counts: for tests that must undo what a routine under test did.
    void AddLocks(const void *object, int delta);
    void AddDescriptionLocks(HostObject picture, int delta);
    // Objects not at their baseline, described; empty when balanced.
    std::vector<std::string> Imbalances();

    // --- What the host answers the plug-in ------------------------------------------------
    // PluginDefaultControlFont, ...FontSize, ...Caption, REALGetWin32Charset
    // (defaults "System", 12, "Untitled", DEFAULT_CHARSET).
    void SetDefaultFont(const char *name);
    void SetDefaultFontSize(int size);
    void SetDefaultCaption(const char *caption);
    std::string DefaultFont() const;
    int DefaultFontSize() const;
    std::string DefaultCaption() const;
    void SetCharset(int charset);
    // "PluginInterpretConstantValue" replaces `text` with `value`.
    void SetConstant(const char *text, const char *value);

private:
    template <class T> static std::vector<T> Since(const std::vector<T> &list, size_t mark)
    {
        return std::vector<T>(list.begin() + (mark < list.size() ? mark : list.size()), list.end());
    }
    friend struct HostState;
    HostState *state_;
};
