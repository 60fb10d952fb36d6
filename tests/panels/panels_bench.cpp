// One redraw of ImageWell, Placard and Separator through the shipped DLL,
// each beside the system's DrawFrameControl drawing of a push button of the
// same size into the same canvas, measured in the same run. Prints medians
// and their ratio (goal 2: each at most 1.0); it passes or fails nothing.
#include "host.h"
#include "bench.h"
#include "testkit.h"

#include <algorithm>
#include <stdio.h>
#include <vector>

namespace {

struct Subject {
    const char *label;
    const char *cls;
    int width, height;
    bool picture;
};

}  // namespace

int main()
{
    StandInHost host;
    if (!host.Load(testkit::ShipFile(L"plugin/pavo100.dll").c_str())) {
        printf("pavo100.dll not found\n");
        return 1;
    }
    const Subject subjects[] = {
        {"ImageWell 32x32, no picture", "ImageWell", 32, 32, false},
        {"ImageWell 32x32, 10x10 picture", "ImageWell", 32, 32, true},
        {"Placard 64x64", "Placard", 64, 64, false},
        {"Separator 64x4", "Separator", 64, 4, false},
    };
    printf("%-32s %12s %16s %7s\n", "control", "redraw us", "DrawFrameControl", "ratio");
    const double kClassicGoal = 1.0;   // goal 2
    bool allWithinGoal = true;
    double pictureAlone = 0;
    for (const Subject &s : subjects) {
        HostControl *c = host.Create(s.cls, 0, 0, s.width, s.height);
        if (s.picture) {
            HostObject picture = host.NewPicture(10, 10, RGB(200, 30, 40));
            host.SetObject(c, "Image", picture);
            // What the host's own picture drawing costs, measured alone.
            typedef void (PLUGIN_CALL *DrawPicture)(HDC, HostObject, const HostRect *, uint32_t);
            auto draw = reinterpret_cast<DrawPicture>(StandInResolve("drawPicturePrimitive"));
            HostRect destination = {11, 11, 21, 21};
            pictureAlone = testkit::MedianMicroseconds([&] { draw(c->canvas.dc, picture, &destination, 0); });
        }
        // The plug-in's drawing alone: one graphics for the whole run, as a
        // host repainting a window hands the same one to every control.
        HostObject graphics = host.NewGraphics(c);
        DrawProc redraw = c->cls->definition->behaviour->OnRedraw;
        RECT r = {0, 0, s.width, s.height};
        HDC dc = c->canvas.dc;
        const testkit::SideBySide t = testkit::MedianSideBySide([&] { redraw(c->instance, graphics); },
                                                                [&] { DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH); });
        const double control = t.first, system = t.second;
        host.ReleaseGraphics(graphics);
        printf("%-32s %12.2f %16.2f %7.2f  DFC_BUTTON push\n", s.label, control, system, control / system);
        allWithinGoal = allWithinGoal && control / system <= kClassicGoal;
        if (s.picture)
            printf("%-32s %12.2f   (the stand-in host's drawPicturePrimitive alone)\n", "  host picture drawing",
                   pictureAlone);
        host.Destroy(c);
    }
    printf("goal 2 (ImageWell, Placard, Separator at most %.1fx DrawFrameControl): %s\n", kClassicGoal,
           allWithinGoal ? "met" : "not met");
    return 0;
}
