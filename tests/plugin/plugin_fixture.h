// The shipped pavo100.dll loaded into a fresh stand-in host for each test.
#pragma once
#include "shipped_host.h"

using ShippedPlugin = ShippedHost;

inline const char *const kClassNames[8] = {
    "BevelButton", "ChasingArrows", "LittleArrows", "Placard",
    "Separator", "PopupArrow", "DisclosureTriangle", "ImageWell",
};
