// The host's routines, found by name through the resolver that
// REALPluginMain received and cached one pointer per routine.
//
// Every host routine is optional: when the host lacks one, its wrapper below
// does nothing and answers 0, false or null. A routine that was not found is
// asked for again on the next call (a host may offer it later); one that was
// found is reused without another lookup.
#pragma once
#include "records.h"

enum HostRoutineId {
    kRegisterPluginVersion,
    kPluginRegisterControl,
    kGetEventInstance,
    kGetControlBounds,
    kGetControlVisible,
    kGetTabPanelVisible,
    kGetControlEnabled,
    kInvalidateControl,
    kGetControlGraphics,
    kGraphicsDC,
    kGetControlHandle,
    kGetControlWindow,
    kGetWindowHandle,
    kSetSpecialBackground,
    kGetWin32Charset,
    kSetAccelerator,
    kDefaultControlFont,
    kDefaultControlFontSize,
    kDefaultControlCaption,
    kInterpretConstantValue,
    kBuildString,
    kLockString,
    kUnlockString,
    kLockObject,
    kUnlockObject,
    kGetInterfaceRoutine,
    kLockPictureDescription,
    kUnlockPictureDescription,
    kDrawPicturePrimitive,
    kHostRoutineCount
};

// The host's name of each routine, indexed by HostRoutineId.
extern const char *const kHostRoutineNames[kHostRoutineCount];

struct HostRoutines {
    HostResolver resolver;
    void *routine[kHostRoutineCount];
};
extern HostRoutines g_hostRoutines;

// Forgets every cached routine and keeps `resolver` for the lookups to come.
void SetHostResolver(HostResolver resolver);
// The cached routine, looked up when not cached yet; null when the host has none.
void *BindHostRoutine(HostRoutineId id);
// A lookup that bypasses the cache, for routines called once.
void *LookUpHostRoutine(const char *name);

namespace host {

void RegisterPluginVersion(int version);
void RegisterControl(ControlDefinition *definition);
// The user's handler for an event, or null when the user wrote none.
void *GetEventInstance(HostInstance instance, int eventId);

// Without the routine the rectangle reads as empty (all zero).
void GetControlBounds(HostInstance instance, HostRect *bounds);
bool GetControlVisible(HostInstance instance);
bool GetTabPanelVisible(HostInstance instance);
bool GetControlEnabled(HostInstance instance);
void InvalidateControl(HostInstance instance);
// A graphics object the caller releases with UnlockObject.
HostObject GetControlGraphics(HostInstance instance);
HDC GraphicsDC(HostObject graphics);
HWND GetControlHandle(HostInstance instance);
HostObject GetControlWindow(HostInstance instance);
HWND GetWindowHandle(HostObject window);
// True when the host wrote the control's background colour into *colour.
bool SetSpecialBackground(HostInstance instance, COLORREF *colour);
int GetWin32Charset();
void SetAccelerator(HostInstance instance, HostString caption);
// Owned results: release with UnlockString.
HostString DefaultControlFont();
int DefaultControlFontSize();
HostString DefaultControlCaption();
// Without the routine: `text` itself with one more lock.
HostString InterpretConstantValue(HostString text);
HostString BuildString(const char *text, int length);
void LockString(HostString text);
void UnlockString(HostString text);
void LockObject(HostObject object);
void UnlockObject(HostObject object);
void *GetInterfaceRoutine(HostObject object, const char *interfaceName, const char *routineName);
// Without the routine the description is left as it was.
void LockPictureDescription(HostObject picture, HostPictureDescription *description);
void UnlockPictureDescription(HostObject picture);
void DrawPicturePrimitive(HDC dc, HostObject picture, const HostRect *destination, uint32_t option);

}  // namespace host

// A host string's text; "" for a null string or one without storage.
const char *HostStringText(HostString text);
// Its byte length, never beyond the text's NUL; 0 for a null string and for
// a negative or absurd length.
int HostStringLength(HostString text);
