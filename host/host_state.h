// What the stand-in host keeps for itself, shared by its units and by nothing
// else: the objects it made and their locks, the routine lookups and calls,
// the user's event handlers, the loaded module. The routines the plug-in
// calls carry no context, so they reach the one live host through Host().
#pragma once
#include "host.h"

#include <string.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Host objects the plug-in can hold. The plug-in sees only `head`: a string
// record, or the first words of a picture; everything else is ours.
enum ObjectKind { kString, kPicture, kGraphics, kReceiver, kWindowObject };

struct HostObjectRec {
    union {
        HostStringRec string;
        HostPictureHeader picture;
        uint32_t words[8];
    } head;
    int kind = kString;
    int locks = 0;
    int baseline = 0;          // locks the host itself holds
    int lockCalls = 0, unlockCalls = 0;
    int descriptionLocks = 0;
    std::vector<char> storage; // string: one host byte, the text, NUL
    // picture: a 32-bit DIB section kept selected into its own memory DC, so
    // that drawing it costs one blit, as in a real host
    HBITMAP bitmap = NULL;
    HDC pictureDC = NULL;
    HGDIOBJ pictureOld = NULL;
    int width = 0, height = 0;
    // graphics: the control it draws and the DC it draws into (the
    // control's canvas, or a target a test handed over)
    HostControl *control = nullptr;
    HDC dc = NULL;
    int savedDC = 0;
    HGDIOBJ pen = NULL, brush = NULL, font = NULL, bitmapInDC = NULL;
    bool hadClip = false;
    RECT clipBox = {};
    POINT windowOrg = {}, viewportOrg = {};
    // receiver
    bool implementsPerformAction = false;
};

// Canvases and child windows are at most this many pixels each way.
const int kCanvasLimit = 2048;
// Bytes in front of every instance's data and behind it. The offset written
// into each definition is this plus 8 per class, so that no two classes share
// an offset and an offset of 0 would land in the guard.
const int kGuardBytes = 32;

struct HostState {
    explicit HostState(StandInHost &h) : host(h) {}
    static HostState &Of(StandInHost &h) { return *h.state_; }

    StandInHost &host;

    // objects.cpp
    std::map<const void *, HostObjectRec *> objects;
    HostObjectRec *FindObject(const void *p);
    HostObjectRec *NewObject(int kind);
    // A string the host made; `hostLocks` of its one lock are the host's own.
    HostString MakeString(const char *text, int length, int hostLocks);
    void FreeObjects();

    // routines.cpp
    std::set<std::string> withheld;
    std::map<std::string, int> lookups;
    // Keyed by the routine's name as written in the host (a literal that
    // lives as long as the program): counting a call allocates nothing, so
    // the plug-in's timed drawing does not pay for the host's bookkeeping.
    struct NameLess {
        bool operator()(const char *a, const char *b) const { return strcmp(a, b) < 0; }
    };
    std::map<const char *, int, NameLess> calls;
    void Count(const char *routine) { calls[routine]++; }
    void Error(const std::string &what) { host.errors.push_back(what); }

    // events.cpp
    // (control or null, event name) -> Boolean result
    std::map<std::pair<HostControl *, std::string>, bool> handlers;
    int eventSlots = 0;                                       // events registered so far
    std::map<int, std::pair<HostClass *, int>> eventsById;   // id -> class, row
    // Gives each event row of a new class its id.
    void NumberEvents(HostClass *cls);
    HostControl *DeliverEvent(int slot, HostInstance instance, int x, int y, bool hasXY, bool *result);

    // graphics.cpp
    // `dc` null: the control's canvas.
    HostObject NewGraphics(HostControl *c, HDC dc = NULL);
    void ReleaseGraphics(HostObjectRec *g);
    bool CallDraw(HostControl *c, DrawProc proc, HDC dc = NULL);

    // instances.cpp
    HMODULE library = NULL;

    // What routines.cpp answers; set through StandInHost.
    std::string defaultFont = "System";
    int defaultFontSize = 12;
    std::string defaultCaption = "Untitled";
    int charset = DEFAULT_CHARSET;
    std::map<std::string, std::string> constants;   // PluginInterpretConstantValue
};

// The live host's state; only valid while a StandInHost exists.
HostState &Host();
bool HostAlive();

// The routine that hands out the user's handler of an event (events.cpp).
extern "C" void *PLUGIN_CALL GetEventInstance(HostInstance instance, int eventId);

// Names of routines, interfaces and types compare without case.
bool SameNoCase(const char *a, const char *b);
