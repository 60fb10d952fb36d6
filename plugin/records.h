// Everything that crosses the boundary between pavo100.dll and its host,
// declared once. The host reads these layouts field by field, so every size
// and offset is pinned by a static_assert: a change here that moves a field
// must fail to compile rather than hand the host a shifted record.
//
// Every function that crosses the boundary is cdecl with C linkage; no C++
// exception may leave one of them (the plug-in is built without throwing
// code paths on purpose).
#pragma once
#include <windows.h>
#include <stddef.h>
#include <stdint.h>

#define PLUGIN_CALL __cdecl

static_assert(sizeof(void *) == 4, "the host interface is 32-bit");
static_assert(sizeof(bool) == 1, "host Booleans are one byte");

extern "C" {

// Host objects are opaque to the plug-in except for the two layouts below.
typedef void *HostInstance;   // one control instance
typedef void *HostObject;     // any host object: graphics, picture, window...

// A host string. Its text starts at the second byte of `storage` (the first
// byte belongs to the host); `length` is the byte length of that text.
struct HostStringRec {
    int32_t hostField0;
    char *storage;
    int32_t hostField2;
    int32_t length;
};
typedef HostStringRec *HostString;
static_assert(sizeof(HostStringRec) == 16, "HostString");
static_assert(offsetof(HostStringRec, storage) == 4, "HostString storage");
static_assert(offsetof(HostStringRec, length) == 12, "HostString length");

// Window pixels, signed 16-bit, in this order.
struct HostRect {
    int16_t top, left, bottom, right;
};
static_assert(sizeof(HostRect) == 8, "HostRect");
static_assert(offsetof(HostRect, top) == 0 && offsetof(HostRect, left) == 2, "HostRect");
static_assert(offsetof(HostRect, bottom) == 4 && offsetof(HostRect, right) == 6, "HostRect");

// Vertical first, as the host stores it.
struct HostPoint {
    int16_t v, h;
};
static_assert(sizeof(HostPoint) == 4 && offsetof(HostPoint, h) == 2, "HostPoint");

// Filled by "lockPictureDescription". The first two fields are the host's.
struct HostPictureDescription {
    int32_t hostField0;
    int32_t hostField1;
    int32_t width;
    int32_t height;
};
static_assert(sizeof(HostPictureDescription) == 16, "picture description");
static_assert(offsetof(HostPictureDescription, width) == 8, "picture width");
static_assert(offsetof(HostPictureDescription, height) == 12, "picture height");

// The start of a host picture object: the word after the first six is the
// option word handed back to "drawPicturePrimitive".
struct HostPictureHeader {
    uint32_t hostFields[6];
    uint32_t drawOption;
};
static_assert(offsetof(HostPictureHeader, drawOption) == 24, "picture option word");

// Getters, setters, methods and events have per-row signatures; the records
// store them untyped and the caller casts to the row's real type.
typedef void (PLUGIN_CALL *PluginFunction)(void);

// A getter or setter field holding this value means the host reads or
// writes the instance data at `param` itself.
#define PLUGIN_DIRECT (reinterpret_cast<PluginFunction>(static_cast<intptr_t>(-1)))
#define PLUGIN_FN(f) (reinterpret_cast<PluginFunction>(f))

// Property row flags: the host redraws the control after the value changes.
// A row whose setter redraws by itself passes kPropertyPlain.
enum : uint32_t { kPropertyPlain = 0, kPropertyRedraws = 1 };

struct PropertyDefinition {
    const char *group;
    const char *name;
    const char *type;
    uint32_t flags;          // kPropertyPlain or kPropertyRedraws
    PluginFunction getter;   // getter(instance, param) -> value, or PLUGIN_DIRECT
    PluginFunction setter;   // setter(instance, param, value), or PLUGIN_DIRECT
    int32_t param;
    int32_t reserved;
    uint32_t entryCount;
    const char *const *entries;
};
static_assert(sizeof(PropertyDefinition) == 40, "PropertyDefinition");
static_assert(offsetof(PropertyDefinition, group) == 0, "group");
static_assert(offsetof(PropertyDefinition, name) == 4, "name");
static_assert(offsetof(PropertyDefinition, type) == 8, "type");
static_assert(offsetof(PropertyDefinition, flags) == 12, "flags");
static_assert(offsetof(PropertyDefinition, getter) == 16, "getter");
static_assert(offsetof(PropertyDefinition, setter) == 20, "setter");
static_assert(offsetof(PropertyDefinition, param) == 24, "param");
static_assert(offsetof(PropertyDefinition, reserved) == 28, "reserved");
static_assert(offsetof(PropertyDefinition, entryCount) == 32, "entryCount");
static_assert(offsetof(PropertyDefinition, entries) == 36, "entries");

struct MethodDefinition {
    PluginFunction function;
    PluginFunction assign;   // only for a method that can be assigned to
    const char *declaration;
};
static_assert(sizeof(MethodDefinition) == 12, "MethodDefinition");
static_assert(offsetof(MethodDefinition, assign) == 4, "assign");
static_assert(offsetof(MethodDefinition, declaration) == 8, "declaration");

struct EventDefinition {
    const char *declaration;
    int32_t eventId;         // written by the host at registration
};
static_assert(sizeof(EventDefinition) == 8 && offsetof(EventDefinition, eventId) == 4, "EventDefinition");

struct BindingDescription {
    const char *interfaceName;
    const char *description;
    const char *extra;
};
static_assert(sizeof(BindingDescription) == 12, "BindingDescription");
static_assert(offsetof(BindingDescription, description) == 4 && offsetof(BindingDescription, extra) == 8,
              "BindingDescription");

typedef void (PLUGIN_CALL *InstanceProc)(HostInstance instance);
typedef void (PLUGIN_CALL *DrawProc)(HostInstance instance, HostObject graphics);
typedef bool (PLUGIN_CALL *MouseDownProc)(HostInstance instance, int x, int y);
typedef void (PLUGIN_CALL *MouseProc)(HostInstance instance, int x, int y);

struct ControlBehaviour {
    InstanceProc OnCreate;            // 0
    InstanceProc OnDestroy;           // 1
    DrawProc OnRedraw;                // 2, often the same function as OnDrawInto
    MouseDownProc OnMouseDown;        // 3
    MouseProc OnMouseDrag;            // 4
    MouseProc OnMouseUp;              // 5
    PluginFunction OnGotFocus;        // 6, unused
    PluginFunction OnLostFocus;       // 7, unused
    PluginFunction OnKeyDown;         // 8, unused
    PluginFunction OnOpen;            // 9, unused
    InstanceProc OnClose;             // 10
    InstanceProc OnIdle;              // 11
    DrawProc OnDrawInto;              // 12
    PluginFunction OnSpecialBackground;  // 13, unused
    InstanceProc OnPropertyChanging;  // 14
    InstanceProc OnPlacedInEditor;    // 15
    InstanceProc OnMouseEnter;        // 16
    InstanceProc OnMouseExit;         // 17
    MouseProc OnMouseMove;            // 18
    PluginFunction hostSlots[6];      // 19-24, the host's
};
static_assert(sizeof(ControlBehaviour) == 25 * 4, "ControlBehaviour");
static_assert(offsetof(ControlBehaviour, OnCreate) == 0 * 4, "slot 0");
static_assert(offsetof(ControlBehaviour, OnDestroy) == 1 * 4, "slot 1");
static_assert(offsetof(ControlBehaviour, OnRedraw) == 2 * 4, "slot 2");
static_assert(offsetof(ControlBehaviour, OnMouseDown) == 3 * 4, "slot 3");
static_assert(offsetof(ControlBehaviour, OnMouseDrag) == 4 * 4, "slot 4");
static_assert(offsetof(ControlBehaviour, OnMouseUp) == 5 * 4, "slot 5");
static_assert(offsetof(ControlBehaviour, OnGotFocus) == 6 * 4, "slot 6");
static_assert(offsetof(ControlBehaviour, OnLostFocus) == 7 * 4, "slot 7");
static_assert(offsetof(ControlBehaviour, OnKeyDown) == 8 * 4, "slot 8");
static_assert(offsetof(ControlBehaviour, OnOpen) == 9 * 4, "slot 9");
static_assert(offsetof(ControlBehaviour, OnClose) == 10 * 4, "slot 10");
static_assert(offsetof(ControlBehaviour, OnIdle) == 11 * 4, "slot 11");
static_assert(offsetof(ControlBehaviour, OnDrawInto) == 12 * 4, "slot 12");
static_assert(offsetof(ControlBehaviour, OnSpecialBackground) == 13 * 4, "slot 13");
static_assert(offsetof(ControlBehaviour, OnPropertyChanging) == 14 * 4, "slot 14");
static_assert(offsetof(ControlBehaviour, OnPlacedInEditor) == 15 * 4, "slot 15");
static_assert(offsetof(ControlBehaviour, OnMouseEnter) == 16 * 4, "slot 16");
static_assert(offsetof(ControlBehaviour, OnMouseExit) == 17 * 4, "slot 17");
static_assert(offsetof(ControlBehaviour, OnMouseMove) == 18 * 4, "slot 18");
static_assert(offsetof(ControlBehaviour, hostSlots) == 19 * 4, "slots 19-24");

// The layout version every ControlDefinition carries, and the plug-in
// version registered before them.
enum : int32_t { kControlRecordVersion = 5, kPluginVersion = 5 };

// Control flag bits, passed as they are: their meaning is the host's. Every
// control sets kEveryControlFlag; the controls that paint their whole
// rectangle add kOpaqueControlFlag.
enum : uint32_t { kOpaqueControlFlag = 8, kEveryControlFlag = 16 };

struct ControlDefinition {
    int32_t version;                  // 0, kControlRecordVersion
    const char *name;                 // 1
    uint32_t dataSize;                // 2
    uint32_t flags;                   // 3
    uint32_t palettePicture;          // 4
    uint32_t palettePicturePressed;   // 5
    uint32_t defaultWidth;            // 6
    uint32_t defaultHeight;           // 7
    PropertyDefinition *properties;   // 8
    uint32_t propertyCount;           // 9
    MethodDefinition *methods;        // 10
    uint32_t methodCount;             // 11
    EventDefinition *events;          // 12
    uint32_t eventCount;              // 13
    ControlBehaviour *behaviour;      // 14
    uint32_t dataOffset;              // 15, written by the host at registration
    void *reservedList;               // 16
    uint32_t reservedCount;           // 17
    const char *interfaces;           // 18
    BindingDescription *bindings;     // 19
    uint32_t bindingCount;            // 20
};
static_assert(sizeof(ControlDefinition) == 21 * 4, "ControlDefinition");
static_assert(offsetof(ControlDefinition, version) == 0 * 4, "field 0");
static_assert(offsetof(ControlDefinition, name) == 1 * 4, "field 1");
static_assert(offsetof(ControlDefinition, dataSize) == 2 * 4, "field 2");
static_assert(offsetof(ControlDefinition, flags) == 3 * 4, "field 3");
static_assert(offsetof(ControlDefinition, palettePicture) == 4 * 4, "field 4");
static_assert(offsetof(ControlDefinition, palettePicturePressed) == 5 * 4, "field 5");
static_assert(offsetof(ControlDefinition, defaultWidth) == 6 * 4, "field 6");
static_assert(offsetof(ControlDefinition, defaultHeight) == 7 * 4, "field 7");
static_assert(offsetof(ControlDefinition, properties) == 8 * 4, "field 8");
static_assert(offsetof(ControlDefinition, propertyCount) == 9 * 4, "field 9");
static_assert(offsetof(ControlDefinition, methods) == 10 * 4, "field 10");
static_assert(offsetof(ControlDefinition, methodCount) == 11 * 4, "field 11");
static_assert(offsetof(ControlDefinition, events) == 12 * 4, "field 12");
static_assert(offsetof(ControlDefinition, eventCount) == 13 * 4, "field 13");
static_assert(offsetof(ControlDefinition, behaviour) == 14 * 4, "field 14");
static_assert(offsetof(ControlDefinition, dataOffset) == 15 * 4, "field 15");
static_assert(offsetof(ControlDefinition, reservedList) == 16 * 4, "field 16");
static_assert(offsetof(ControlDefinition, reservedCount) == 17 * 4, "field 17");
static_assert(offsetof(ControlDefinition, interfaces) == 18 * 4, "field 18");
static_assert(offsetof(ControlDefinition, bindings) == 19 * 4, "field 19");
static_assert(offsetof(ControlDefinition, bindingCount) == 20 * 4, "field 20");

// The host's name lookup handed to REALPluginMain.
typedef void *(PLUGIN_CALL *HostResolver)(const char *routineName);

}  // extern "C"

// Array length for the row tables, usable in the static records.
template <class T, size_t N>
constexpr uint32_t CountOf(T (&)[N]) { return (uint32_t)N; }
