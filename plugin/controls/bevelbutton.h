// BevelButton's instance data. The property rows name several offsets as
// their param, so the layout is pinned.
#pragma once
#include "../records.h"
#include "../theme.h"

struct MenuRow {
    MenuRow *next;
    HostString text;      // null for a separator
    uint8_t isSeparator;
};

struct ReceiverNode {
    ReceiverNode *next;
    HostObject receiver;  // one REALLockObject lock per registration
};

// What an instance keeps between draws (bevelbutton_paint.cpp).
struct BevelKept;

// "HasMenu": where the popup menu opens.
enum { kNoMenu = 0, kMenuBelow = 1, kMenuRight = 2 };
// "IconAlign": the icon's place in the face; values outside 0..9 centre it.
enum {
    kIconLeft = 0, kIconCentred = 1, kIconLeftAlso = 2, kIconRight = 3, kIconTop = 4, kIconBottom = 5,
    kIconTopLeft = 6, kIconBottomLeft = 7, kIconTopRight = 8, kIconBottomRight = 9,
};
// "CaptionAlign": other values centre the caption.
enum { kCaptionFlushLeft = 0, kCaptionFlushRight = 1, kCaptionFlushLeftAlso = 2, kCaptionCentred = 3 };
// "CaptionPlacement": beside, below or above the icon; other values place
// the caption by "CaptionAlign".
enum {
    kCaptionNormal = 0, kCaptionNormalAlso = 1, kCaptionRightOfIcon = 2, kCaptionLeftOfIcon = 3,
    kCaptionBelowIcon = 4, kCaptionAboveIcon = 5,
};
// "ButtonType": what a click does to "Value".
enum { kPushButton = 0, kToggleButton = 1, kStickyButton = 2 };

struct BevelButtonData {
    int32_t reserved0;
    HostString caption;           // 4, one lock
    int32_t reserved8;
    int32_t hasMenu;              // 12, kNoMenu...
    int32_t reserved16;
    int32_t iconAlign;            // 20, kIconLeft...
    int32_t captionAlign;         // 24, kCaptionFlushLeft...
    int32_t captionPlacement;     // 28, kCaptionNormal...
    int16_t menuValue;            // 32
    uint8_t value;                // 34
    uint8_t reserved35;
    MenuRow *rows;                // 36
    uint8_t smallSystemFont;      // 40
    uint8_t reserved41[3];
    HostString textFont;          // 44, one lock
    int32_t textSize;             // 48
    uint8_t bold;                 // 52
    uint8_t italic;               // 53
    uint8_t underline;            // 54
    uint8_t reserved55;
    HostPictureDescription pictureDescription;  // 56
    HostObject icon;              // 72, one lock
    int32_t iconDX;               // 76
    int32_t iconDY;               // 80
    int32_t captionDelta;         // 84
    int32_t bevel;                // 88
    BevelKept *kept;              // 92, the instance's own
    int32_t reserved96[2];
    int32_t buttonType;           // 104, kPushButton...
    ReceiverNode *receivers;      // 108
    uint8_t pressed;              // 112
    uint8_t hot;                  // 113
    uint8_t mouseHandled;         // 114
    uint8_t reserved115;
};
static_assert(sizeof(BevelButtonData) == 116, "BevelButtonData");
static_assert(offsetof(BevelButtonData, caption) == 4, "caption");
static_assert(offsetof(BevelButtonData, hasMenu) == 12, "hasMenu");
static_assert(offsetof(BevelButtonData, iconAlign) == 20, "iconAlign");
static_assert(offsetof(BevelButtonData, captionAlign) == 24, "captionAlign");
static_assert(offsetof(BevelButtonData, captionPlacement) == 28, "captionPlacement");
static_assert(offsetof(BevelButtonData, menuValue) == 32, "menuValue");
static_assert(offsetof(BevelButtonData, value) == 34, "value");
static_assert(offsetof(BevelButtonData, rows) == 36, "rows");
static_assert(offsetof(BevelButtonData, smallSystemFont) == 40, "smallSystemFont");
static_assert(offsetof(BevelButtonData, textFont) == 44, "textFont");
static_assert(offsetof(BevelButtonData, textSize) == 48, "textSize");
static_assert(offsetof(BevelButtonData, bold) == 52, "bold");
static_assert(offsetof(BevelButtonData, italic) == 53, "italic");
static_assert(offsetof(BevelButtonData, underline) == 54, "underline");
static_assert(offsetof(BevelButtonData, pictureDescription) == 56, "pictureDescription");
static_assert(offsetof(BevelButtonData, icon) == 72, "icon");
static_assert(offsetof(BevelButtonData, iconDX) == 76, "iconDX");
static_assert(offsetof(BevelButtonData, iconDY) == 80, "iconDY");
static_assert(offsetof(BevelButtonData, captionDelta) == 84, "captionDelta");
static_assert(offsetof(BevelButtonData, bevel) == 88, "bevel");
static_assert(offsetof(BevelButtonData, kept) == 92, "kept");
static_assert(offsetof(BevelButtonData, buttonType) == 104, "buttonType");
static_assert(offsetof(BevelButtonData, receivers) == 108, "receivers");
static_assert(offsetof(BevelButtonData, pressed) == 112, "pressed");
static_assert(offsetof(BevelButtonData, hot) == 113, "hot");
static_assert(offsetof(BevelButtonData, mouseHandled) == 114, "mouseHandled");

// The button's data, or null for a null instance.
BevelButtonData *BevelData(HostInstance instance);

// Shared by every bevel button; open while any bevel button lives.
extern ClassTheme g_bevelButtonTheme;

// The painters, in bevelbutton_paint.cpp. Paints the whole button; with no
// graphics it borrows the control's own, to show a change at once.
void DrawBevelButton(HostInstance instance, HostObject graphics, const BevelButtonData *data, const HostRect &bounds);
// What an instance keeps between draws (its caption's font and measure, in
// bevelbutton_caption.cpp): made at creation, given back at destruction.
// Without it (memory was short) every draw makes what it needs and frees it.
void KeepBevelDrawing(BevelButtonData *data);
void FreeBevelDrawing(BevelButtonData *data);
// The classic looks kept as pixels for the class: an instance's are given
// back when it goes, all of them with the class's last instance.
void ForgetBevelPixels(const BevelKept *kept);
void FreeBevelPixels();

// Menu rows and action receivers, in bevelbutton_lists.cpp.
void DeleteAllRowsOf(BevelButtonData *data);
// Calls each receiver's PerformAction; a receiver may add or remove receivers
// of this button meanwhile.
void NotifyActionReceivers(BevelButtonData *data);
void ReleaseAllReceivers(BevelButtonData *data);
// The methods: rows by zero-based index, receivers by identity.
extern "C" {
void PLUGIN_CALL BevelDeleteAllRows(HostInstance instance);
void PLUGIN_CALL BevelAddRow(HostInstance instance, HostString text);
void PLUGIN_CALL BevelAddSeparator(HostInstance instance);
void PLUGIN_CALL BevelRemoveRow(HostInstance instance, int32_t index);
void PLUGIN_CALL BevelInsertRow(HostInstance instance, int32_t index, HostString text);
HostString PLUGIN_CALL BevelListGet(HostInstance instance, int32_t index);
void PLUGIN_CALL BevelListAssign(HostInstance instance, int32_t index, HostString text);
void PLUGIN_CALL BevelAddReceiver(HostInstance instance, HostObject receiver);
void PLUGIN_CALL BevelRemoveReceiver(HostInstance instance, HostObject receiver);
}

// The caption as measured: each single "&" dropped, "&&" kept as one "&".
// `out` holds length + 1 bytes; answers the length written before the NUL.
int StripAmpersands(const char *text, int length, char *out);
// The letter after the last single "&" (ASCII letters upper-cased), or 0.
char AcceleratorLetter(const char *text);
