// Placard's instance data and its drawing.
#pragma once
#include "../records.h"

struct PlacardData {
    int32_t reserved0;
    uint8_t value;          // "Value", written by the host
    uint8_t reserved5[3];
};
static_assert(sizeof(PlacardData) == 8, "PlacardData");
static_assert(offsetof(PlacardData, value) == 4, "value");

void DrawPlacard(HostObject graphics, const HostRect &bounds, bool value, bool enabled);
