// ChasingArrows' instance data.
#pragma once
#include "../records.h"

struct ChasingArrowsData {
    int32_t reserved0;
    int32_t frame;    // frame shown last, 0..7
    int32_t hidden;   // 1 while the control or its tab page is hidden
};
static_assert(sizeof(ChasingArrowsData) == 12, "ChasingArrowsData");
static_assert(offsetof(ChasingArrowsData, frame) == 4, "frame");
static_assert(offsetof(ChasingArrowsData, hidden) == 8, "hidden");
