// Median time of one redraw of each arrow control (and of one ChasingArrows
// idle step) in the shipped DLL, beside the system's DrawFrameControl of a
// control of the same size into the same device context, measured in the
// same run. Goal: each ratio at most 2.
#include "host.h"
#include "bench.h"
#include "testkit.h"

#include <algorithm>
#include <functional>
#include <stdio.h>
#include <vector>

namespace {

struct Row {
    const char *control, *what;
    int width, height;
    UINT frameType, frameState;   // the system drawing it is set beside
    const char *system;
};

}  // namespace

int main()
{
    StandInHost host;
    if (!host.Load(testkit::ShipFile(L"plugin/pavo100.dll").c_str())) {
        printf("pavo100.dll not found\n");
        return 1;
    }
    const Row rows[] = {
        {"PopupArrow", "redraw", 10, 10, DFC_MENU, DFCS_MENUARROW, "DFC_MENU menu arrow"},
        {"DisclosureTriangle", "redraw", 12, 12, DFC_SCROLL, DFCS_SCROLLRIGHT, "DFC_SCROLL right"},
        {"LittleArrows", "redraw", 13, 23, DFC_SCROLL, DFCS_SCROLLCOMBOBOX, "DFC_SCROLL combo box"},
        {"ChasingArrows", "redraw", 16, 16, DFC_BUTTON, DFCS_BUTTONPUSH, "DFC_BUTTON push"},
        {"ChasingArrows", "idle step", 16, 16, DFC_BUTTON, DFCS_BUTTONPUSH, "DFC_BUTTON push"},
    };
    printf("%-20s %-10s %6s %12s %12s %7s  %s\n", "control", "call", "size", "control us", "system us", "ratio",
           "system drawing");
    bool allWithinGoal = true;
    for (const Row &r : rows) {
        HostControl *c = host.Create(r.control, 20, 20, r.width, r.height);
        if (!c) {
            printf("%-20s not registered\n", r.control);
            continue;
        }
        ControlBehaviour *b = c->cls->definition->behaviour;
        // One graphics for the whole run, as the host hands out per paint:
        // what is timed is the control's drawing, not the host's bookkeeping.
        HostObject graphics = host.NewGraphics(c);
        double control;
        if (strcmp(r.what, "idle step") == 0)
            control = testkit::MedianMicroseconds([&] { b->OnIdle(c->instance); });
        else
            control = testkit::MedianMicroseconds([&] { b->OnRedraw(c->instance, graphics); });
        HDC dc = c->canvas.dc;
        RECT rect = {20, 20, 20 + r.width, 20 + r.height};
        const double system = testkit::MedianMicroseconds([&] { DrawFrameControl(dc, &rect, r.frameType, r.frameState); });
        const double ratio = control / system;
        allWithinGoal = allWithinGoal && ratio <= 2.0;
        printf("%-20s %-10s %3dx%-3d %12.3f %12.3f %7.2f  %s\n", r.control, r.what, r.width, r.height, control, system,
               ratio, r.system);
        if (strcmp(r.what, "idle step") == 0) {
            // The idle step must borrow the control's graphics from the host;
            // what that costs in this stand-in host, on its own.
            const double borrow = testkit::MedianMicroseconds([&] {
                host.ReleaseGraphics(host.NewGraphics(c));
            });
            printf("%-20s %-10s %7s %12.3f   (the stand-in host's graphics, borrowed and released)\n", "", "of which",
                   "", borrow);
        }
        host.ReleaseGraphics(graphics);
        host.Destroy(c);
    }
    printf("goal (each ratio at most 2): %s\n", allWithinGoal ? "met" : "not met");
    for (const std::string &e : host.errors)
        printf("host: %s\n", e.c_str());
    return 0;
}
