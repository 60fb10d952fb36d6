// PopupArrow's instance data.
#pragma once
#include "../records.h"

struct PopupArrowData {
    int32_t reserved0;
    int32_t facing;       // "Facing", 0..7
    int32_t reserved8;
};
static_assert(sizeof(PopupArrowData) == 12, "PopupArrowData");
static_assert(offsetof(PopupArrowData, facing) == 4, "facing");
