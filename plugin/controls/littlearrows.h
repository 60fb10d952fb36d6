// LittleArrows' instance data. Arrow parts: 0 none, 1 up, 2 down.
#pragma once
#include "../records.h"

struct LittleArrowsData {
    int32_t reserved0;
    int32_t pressedPart;   // arrow the current press began on
    int32_t drawnPart;     // arrow last drawn pressed
    int32_t pressTime;     // CoarseTicks at the mouse down
    uint8_t hotPart;       // arrow under the mouse, themed mode only
    uint8_t reserved17[3];
};
static_assert(sizeof(LittleArrowsData) == 20, "LittleArrowsData");
static_assert(offsetof(LittleArrowsData, pressedPart) == 4, "pressedPart");
static_assert(offsetof(LittleArrowsData, drawnPart) == 8, "drawnPart");
static_assert(offsetof(LittleArrowsData, pressTime) == 12, "pressTime");
static_assert(offsetof(LittleArrowsData, hotPart) == 16, "hotPart");
