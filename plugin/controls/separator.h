// Separator's instance data (four bytes that carry nothing) and its drawing.
#pragma once
#include "../records.h"

struct SeparatorData {
    int32_t reserved0;
};
static_assert(sizeof(SeparatorData) == 4, "SeparatorData");

void DrawSeparator(HostObject graphics, const HostRect &bounds);
