// DisclosureTriangle's instance data and its glyph.
#pragma once
#include "../records.h"

struct DisclosureTriangleData {
    int32_t reserved0;
    uint8_t value;          // "Value": 0 closed, 1 open
    uint8_t reserved5[3];
    int32_t facing;         // "Facing": 0 closed points right, else left
    int32_t reserved12;
    uint8_t pressed;        // a press that began on the triangle is over it
    uint8_t reserved17[3];
};
static_assert(sizeof(DisclosureTriangleData) == 20, "DisclosureTriangleData");
static_assert(offsetof(DisclosureTriangleData, value) == 4, "value");
static_assert(offsetof(DisclosureTriangleData, facing) == 8, "facing");
static_assert(offsetof(DisclosureTriangleData, pressed) == 16, "pressed");

// The glyph in the 11 x 11 square at the rectangle's top-left corner, outlined
// with whatever pen the device context holds.
void DrawDisclosureTriangle(HostObject graphics, const HostRect &rect, int facing, bool value, bool enabled,
                            bool pressed);
