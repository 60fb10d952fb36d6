// XQSysIcons: a small reusable control that shows a system icon in a picture
// area ("picMain") on its container's background colour.
//
// The container talks to it through the functions below and answers one
// question: the registered message kXQAmbientBackColor, to which it returns
// its background colour with kXQAmbientValid set (0 means "not available").
// Property changes are reported to the container as WM_NOTIFY with code
// XQN_PROPERTYCHANGED and an NMXQPROPERTY naming the property.
#pragma once
#include <windows.h>


extern const wchar_t kXQSysIconsClass[];
extern const UINT kXQAmbientBackColor;
const LRESULT kXQAmbientValid = 0x01000000;
const UINT XQN_PROPERTYCHANGED = 0U - 3000U;

struct NMXQPROPERTY {
    NMHDR hdr;
    const wchar_t *name;
};

// The container's store of saved properties, by name (names are the
// control's own constants, compared exactly). Zero-initialise it empty.
struct XQPropertyBag {
    struct Entry {
        const wchar_t *name;
        long value;
    };
    Entry entries[4];
    int count;
};
// False, with *value untouched, when the bag has no such property.
bool XQBagRead(const XQPropertyBag &bag, const wchar_t *name, long *value);
// Replaces the property's value or adds it; false when the bag is full.
bool XQBagWrite(XQPropertyBag *bag, const wchar_t *name, long value);

bool RegisterXQSysIcons(HINSTANCE instance);

// Creates the control and reads its saved properties from `saved` (null: all defaults).
HWND CreateXQSysIcons(HWND parent, int id, int x, int y, int width, int height, const XQPropertyBag *saved);

long XQGetStyle(HWND control);
// False, with nothing changed, when the value does not fit in 16 bits.
bool XQSetStyle(HWND control, long value);
bool XQGetEnabled(HWND control);
void XQSetEnabled(HWND control, bool enabled);
void XQRefresh(HWND control);
// The container's display scale (96 dots per inch until told): the icon is
// drawn at the system's icon size for it.
void XQSetDpi(HWND control, int dpi);
// Writes the properties that differ from their defaults.
void XQWriteProperties(HWND control, XQPropertyBag *bag);
// The container tells that one of its ambient properties changed.
void XQAmbientChanged(HWND control, const wchar_t *name);
HWND XQPictureArea(HWND control);
