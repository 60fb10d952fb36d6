// Whether a drawing stayed inside the control's bounds, and the rectangles
// no control is meant to have (empty, inverted, at the far ends of the 16-bit
// range) that tests draw controls with.
#pragma once
#include "host.h"

#include <stdio.h>

#include <string>

namespace testkit {

struct BadRect {
    const char *name;
    HostRect rect;   // top, left, bottom, right
    bool hasArea;
};

const BadRect kBadRects[] = {
    {"empty", {20, 10, 20, 10}, false},
    {"no width", {20, 10, 60, 10}, false},
    {"no height", {20, 10, 20, 60}, false},
    {"inverted", {60, 50, 20, 10}, false},
    {"inverted across", {20, 50, 60, 10}, false},
    {"inverted down", {60, 10, 20, 50}, false},
    {"whole 16-bit range", {-32768, -32768, 32767, 32767}, true},
    {"far corner", {32000, 32000, 32767, 32767}, true},
    {"far negative", {-32768, -32768, -32000, -32000}, true},
};

// Canvas pixels outside the control's bounds that are no longer `sentinel`,
// described with the first of them; empty when there are none. Give the
// canvas a margin (StandInHost::SetCanvasMargin) and fill it with the
// sentinel before drawing. `exempt` (window coordinates) may be touched.
inline std::string StrayPixels(const HostControl *c, COLORREF sentinel, const RECT *exempt = nullptr)
{
    GdiFlush();
    const HostRect &b = c->bounds;
    const int lead = c->canvasMarginLeads ? c->canvasMargin : 0;
    const int left = b.left - lead, top = b.top - lead;
    const uint32_t want = (GetRValue(sentinel) << 16) | (GetGValue(sentinel) << 8) | GetBValue(sentinel);
    int count = 0;
    std::string first;
    for (int py = 0; py < c->canvas.height; py++)
        for (int px = 0; px < c->canvas.width; px++) {
            uint32_t p = c->canvas.bits[py * c->canvas.width + px] & 0xFFFFFF;
            if (p == want)
                continue;
            int x = left + px, y = top + py;
            if (b.left <= x && x < b.right && b.top <= y && y < b.bottom)
                continue;
            if (exempt && exempt->left <= x && x < exempt->right && exempt->top <= y && y < exempt->bottom)
                continue;
            if (!count++) {
                char text[96];
                snprintf(text, sizeof text, "(%d, %d) is %06X", x, y, (unsigned)p);
                first = text;
            }
        }
    return count ? std::to_string(count) + " pixels outside the bounds changed, first " + first : "";
}

}  // namespace testkit
