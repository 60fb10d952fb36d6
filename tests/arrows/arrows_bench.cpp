// Median time of one redraw of each arrow control (and of one ChasingArrows
// idle step) in the shipped DLL, beside the system's DrawFrameControl of a
// control of the same size into the same device context, measured in the
// same run (goal 2: each ratio at most 1.0). Then, in an XP-registered twin
// (arrows_themed_timing.exe, argument "themed"), LittleArrows under the visual
// style beside the style's own spin parts of the same size (goal 3: at most
// 1.1).
#include "host.h"
#include "bench.h"
#include "testkit.h"

#include <uxtheme.h>

#include <algorithm>
#include <functional>
#include <stdio.h>
#include <string.h>
#include <vector>

namespace {

struct Row {
    const char *control, *what;
    int width, height;
    UINT frameType, frameState;   // the system drawing it is set beside
    const char *system;
    bool kept;                    // keeps its classic look as pixels: timed also with nothing kept
};

const double kClassicGoal = 1.0;   // goal 2
const double kThemedGoal = 1.1;    // goal 3
const int kSpinUp = 1, kSpinDown = 2, kSpinNormal = 1;

// LittleArrows under the visual style: its redraw beside DrawThemeBackground
// of the Spin theme's up and down parts in the same two rectangles.
int MeasureThemed()
{
    StandInHost host;
    if (!host.Load(testkit::ShipFile(L"plugin/pavo100.dll").c_str())) {
        printf("pavo100.dll not found\n");
        return 1;
    }
    HTHEME spin = OpenThemeData(NULL, L"Spin");
    HostControl *c = host.Create("LittleArrows", 20, 20, 13, 23);
    if (!spin || !c) {
        printf("goal 3 (themed LittleArrows): not measured, no Spin theme or no control\n");
        return 0;
    }
    ControlBehaviour *b = c->cls->definition->behaviour;
    HostObject graphics = host.NewGraphics(c);
    HDC dc = c->canvas.dc;
    const RECT up = {20, 20, 33, 31}, down = {20, 32, 33, 43};
    const testkit::SideBySide t = testkit::MedianSideBySide([&] { b->OnRedraw(c->instance, graphics); }, [&] {
        DrawThemeBackground(spin, dc, kSpinUp, kSpinNormal, &up, NULL);
        DrawThemeBackground(spin, dc, kSpinDown, kSpinNormal, &down, NULL);
    });
    const double control = t.first, system = t.second;
    const double ratio = control / system;
    printf("%-20s %-10s %3dx%-3d %12.3f %12.3f %7.2f  %s\n", "LittleArrows", "themed", 13, 23, control, system, ratio,
           "DrawThemeBackground Spin up + down, normal");
    printf("goal 3 (themed LittleArrows at most %.1fx the style's spin parts): %s\n", kThemedGoal,
           ratio <= kThemedGoal ? "met" : "not met");
    host.ReleaseGraphics(graphics);
    host.Destroy(c);
    CloseThemeData(spin);
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && strcmp(argv[1], "themed") == 0)
        return MeasureThemed();
    StandInHost host;
    if (!host.Load(testkit::ShipFile(L"plugin/pavo100.dll").c_str())) {
        printf("pavo100.dll not found\n");
        return 1;
    }
    const Row rows[] = {
        {"PopupArrow", "redraw", 10, 10, DFC_MENU, DFCS_MENUARROW, "DFC_MENU menu arrow", false},
        {"DisclosureTriangle", "redraw", 12, 12, DFC_SCROLL, DFCS_SCROLLRIGHT, "DFC_SCROLL right", false},
        {"LittleArrows", "redraw", 13, 23, DFC_SCROLL, DFCS_SCROLLCOMBOBOX, "DFC_SCROLL combo box", true},
        {"ChasingArrows", "redraw", 16, 16, DFC_BUTTON, DFCS_BUTTONPUSH, "DFC_BUTTON push", true},
        {"ChasingArrows", "idle step", 16, 16, DFC_BUTTON, DFCS_BUTTONPUSH, "DFC_BUTTON push", true},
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
        const bool idle = strcmp(r.what, "idle step") == 0;
        HDC dc = c->canvas.dc;
        RECT rect = {20, 20, 20 + r.width, 20 + r.height};
        // The control's call beside the system's drawing, for whichever
        // control, graphics and DC are current.
        auto timeCall = [&] {
            return testkit::MedianSideBySide(
                [&] {
                    if (idle)
                        b->OnIdle(c->instance);
                    else
                        b->OnRedraw(c->instance, graphics);
                },
                [&] { DrawFrameControl(dc, &rect, r.frameType, r.frameState); });
        };
        const testkit::SideBySide t = timeCall();
        const double control = t.first, system = t.second;
        const double ratio = control / system;
        allWithinGoal = allWithinGoal && ratio <= kClassicGoal;
        printf("%-20s %-10s %3dx%-3d %12.3f %12.3f %7.2f  %s\n", r.control, r.what, r.width, r.height, control, system,
               ratio, r.system);
        if (idle) {
            // The idle step asks the host whether the control can be seen,
            // for its bounds and background colour, and borrows its graphics:
            // those routines of this stand-in host, called alone in the same
            // order, and what is left of the step for the plug-in itself.
            typedef bool(PLUGIN_CALL * Flag)(HostInstance);
            typedef void(PLUGIN_CALL * Bounds)(HostInstance, HostRect *);
            typedef HostObject(PLUGIN_CALL * Borrow)(HostInstance);
            typedef HDC(PLUGIN_CALL * GraphicsDC)(HostObject);
            typedef void(PLUGIN_CALL * Background)(HostInstance, COLORREF *);
            typedef void(PLUGIN_CALL * Unlock)(HostObject);
            auto visible = reinterpret_cast<Flag>(StandInResolve("GetControlVisible"));
            auto tabVisible = reinterpret_cast<Flag>(StandInResolve("GetTabPanelVisible"));
            auto bounds = reinterpret_cast<Bounds>(StandInResolve("GetControlBounds"));
            auto borrow = reinterpret_cast<Borrow>(StandInResolve("REALGetControlGraphics"));
            auto graphicsDC = reinterpret_cast<GraphicsDC>(StandInResolve("REALGraphicsDC"));
            auto background = reinterpret_cast<Background>(StandInResolve("REALSetSpecialBackground"));
            auto unlock = reinterpret_cast<Unlock>(StandInResolve("REALUnlockObject"));
            const double hostAlone = testkit::MedianMicroseconds([&] {
                HostRect b;
                COLORREF colour = 0;
                visible(c->instance);
                tabVisible(c->instance);
                bounds(c->instance, &b);
                HostObject g = borrow(c->instance);
                graphicsDC(g);
                background(c->instance, &colour);
                unlock(g);
            });
            printf("%-20s %-10s %7s %12.3f   (the stand-in host's routines the step calls, its graphics "
                   "borrowed and released among them)\n", "", "of which", "", hostAlone);
            printf("%-20s %-10s %7s %12.3f %12.3f %7.2f  (the idle step less those routines)\n", "", "plug-in", "",
                   control - hostAlone, system, (control - hostAlone) / system);
        }
        host.ReleaseGraphics(graphics);
        host.Destroy(c);
        if (r.kept) {
            // The same with nothing kept: the class's pixels went with its
            // last instance, and the next one cannot keep any.
            testkit::NothingKept nothingKept(host.Module());
            c = host.Create(r.control, 20, 20, r.width, r.height);
            graphics = host.NewGraphics(c);
            dc = c->canvas.dc;
            const testkit::SideBySide straight = timeCall();
            printf("%-20s %-10s %7s %12.3f %12.3f %7.2f  (the same with nothing kept as pixels)\n", "", "straight", "",
                   straight.first, straight.second, straight.Ratio());
            host.ReleaseGraphics(graphics);
            host.Destroy(c);
        }
    }
    printf("goal 2 (classic arrows and the idle step at most %.1fx DrawFrameControl): %s\n", kClassicGoal,
           allWithinGoal ? "met" : "not met");
    for (const std::string &e : host.errors)
        printf("host: %s\n", e.c_str());
    fflush(stdout);
    if (!testkit::RunXpTwin(L"arrows_themed_timing.exe", L"themed"))
        printf("goal 3 (themed LittleArrows): not measured\n");
    return 0;
}
