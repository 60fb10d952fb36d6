// PopupArrow's instance data, and the glyph it shares with the bevel button's
// menu indicator.
#pragma once
#include "../records.h"

struct PopupArrowData {
    int32_t reserved0;
    int32_t facing;       // "Facing", 0..7
    int32_t reserved8;
};
static_assert(sizeof(PopupArrowData) == 12, "PopupArrowData");
static_assert(offsetof(PopupArrowData, facing) == 4, "facing");

// Facing 0..3: large right, left, up, down; 4..7: the same, small. Drawn at
// the rectangle's top-left corner with the stock black brush and whatever pen
// the device context holds; any other facing draws nothing.
void DrawPopupArrow(HostObject graphics, const HostRect &rect, int facing);
// The same into a device context.
void PaintPopupArrow(HDC dc, const HostRect &rect, int facing);
