// Median time of one full redraw of a bevel button of the shipped DLL (80 x 24,
// "Bevel" 2, a 16 x 16 icon, the caption "&Save"), beside the system's own
// drawing of the same size and caption into the same device context, measured
// in the same run:
//   classic: DrawFrameControl push button, then DrawText (goal 2: at most 1.0x);
//   themed:  the visual style's toolbar button part in the same state, then
//            DrawThemeText of the caption (goal 3: at most 1.1x).
//
// The classic look is timed in this process; the themed look needs a process
// that sees Windows XP, so the same program runs again as its XP-registered
// twin (bevelbutton_themed_timing.exe) with the argument "themed".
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

const double kClassicGoal = 1.0;   // goal 2
const double kThemedGoal = 1.1;    // goal 3
const int kToolbarButton = 1;      // TP_BUTTON
const int kToolbarNormal = 1, kToolbarPressed = 3;

bool Measure(const char *look, bool themed, bool *withinGoal)
{
    StandInHost host;
    if (!host.Load(testkit::ShipFile(L"plugin/pavo100.dll").c_str())) {
        printf("pavo100.dll not found\n");
        return false;
    }
    HostString caption = host.NewString("&Save");
    HostObject icon = host.NewPicture(16, 16, RGB(0, 0, 255));
    auto makeButton = [&] {
        HostControl *made = host.Create("BevelButton", 20, 20, 80, 24);
        host.SetObject(made, "Caption", caption);
        host.SetObject(made, "Icon", icon);
        host.SetInteger(made, "IconAlign", 2);
        host.SetInteger(made, "IconDX", 3);
        host.SetInteger(made, "Bevel", 2);
        return made;
    };
    HostControl *c = makeButton();
    // Held down by a press (drawn at once, before any timing), or let go far
    // outside, which completes nothing: what is timed is the redraw alone.
    auto hold = [&](bool down) {
        if (down) {
            host.MouseDown(c, 30, 30);
        } else {
            host.MouseDrag(c, -10000, -10000);
            host.MouseUp(c, -10000, -10000);
        }
    };
    ControlBehaviour *b = c->cls->definition->behaviour;
    // One graphics for the whole run, as the host hands out per paint: what
    // is timed is the button's drawing, not the host's bookkeeping.
    HostObject graphics = host.NewGraphics(c);
    HDC dc = c->canvas.dc;
    // Which look really ran: the classic one frames the button in black.
    host.Fill(c, RGB(255, 0, 255));
    b->OnRedraw(c->instance, graphics);
    GdiFlush();
    const bool classicFrame = (c->canvas.bits[0] & 0xFFFFFF) == 0;
    printf("%-8s drawn with %s\n", look, classicFrame ? "the classic black frame" : "no classic frame (visual style)");
    RECT rect = {20, 20, 100, 44};
    HTHEME toolbar = themed ? OpenThemeData(NULL, L"Toolbar") : NULL;
    auto systemDrawing = [&](int state) {
        if (!toolbar) {
            DrawFrameControl(dc, &rect, DFC_BUTTON, DFCS_BUTTONPUSH | (state == kToolbarPressed ? DFCS_PUSHED : 0));
            DrawTextA(dc, "&Save", 5, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            return;
        }
        DrawThemeBackground(toolbar, dc, kToolbarButton, state, &rect, NULL);
        DrawThemeText(toolbar, dc, kToolbarButton, state, L"&Save", 5, DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0,
                      &rect);
    };
    const char *baseline = toolbar ? "DrawThemeBackground Toolbar button + DrawThemeText"
                                   : "DrawFrameControl push button + DrawText";
    // The routines of this stand-in host a draw calls, in its order: the
    // caption interpreted and let go, the DC, the enabled state, the
    // character set, the icon drawn; and for the themed raised look the
    // control's window, whose parent paints under the see-through button.
    typedef HostString(PLUGIN_CALL * Interpret)(HostString);
    typedef void(PLUGIN_CALL * UnlockString)(HostString);
    typedef HDC(PLUGIN_CALL * GraphicsDC)(HostObject);
    typedef bool(PLUGIN_CALL * Enabled)(HostInstance);
    typedef int(PLUGIN_CALL * Charset)();
    typedef void(PLUGIN_CALL * DrawPicture)(HDC, HostObject, const HostRect *, uint32_t);
    typedef HWND(PLUGIN_CALL * Handle)(HostInstance);
    auto interpret = reinterpret_cast<Interpret>(StandInResolve("PluginInterpretConstantValue"));
    auto unlockString = reinterpret_cast<UnlockString>(StandInResolve("REALUnlockString"));
    auto graphicsDC = reinterpret_cast<GraphicsDC>(StandInResolve("REALGraphicsDC"));
    auto enabled = reinterpret_cast<Enabled>(StandInResolve("REALGetControlEnabled"));
    auto charset = reinterpret_cast<Charset>(StandInResolve("REALGetWin32Charset"));
    auto drawPicture = reinterpret_cast<DrawPicture>(StandInResolve("drawPicturePrimitive"));
    auto handle = reinterpret_cast<Handle>(StandInResolve("REALGetControlHandle"));
    auto hostRoutines = [&](bool raisedThemed) {
        const HostRect at = {24, 27, 40, 43};
        unlockString(interpret(caption));
        graphicsDC(graphics);
        enabled(c->instance);
        charset();
        if (raisedThemed)
            handle(c->instance);
        drawPicture(dc, icon, &at, 0);
    };
    for (int down = 0; down < 2; down++) {
        hold(down != 0);
        const int state = down ? kToolbarPressed : kToolbarNormal;
        const testkit::SideBySide t = testkit::MedianSideBySide([&] { b->OnRedraw(c->instance, graphics); },
                                                                [&] { systemDrawing(state); });
        const double button = t.first, system = t.second;
        const double ratio = button / system;
        *withinGoal = *withinGoal && ratio <= (themed ? kThemedGoal : kClassicGoal);
        printf("%-8s %-8s %12.3f %12.3f %7.2f  %s%s\n", look, down ? "pressed" : "raised", button, system, ratio,
               baseline, toolbar ? (down ? ", pressed" : ", normal") : (down ? ", pushed" : ""));
        const double hostAlone = testkit::MedianMicroseconds([&] { hostRoutines(toolbar && !down); });
        printf("%-8s %-8s %12.3f   (the stand-in host's routines the draw calls, the icon among them)\n", look,
               "of which", hostAlone);
        printf("%-8s %-8s %12.3f %12.3f %7.2f  (the draw less those routines)\n", look, "plug-in", button - hostAlone,
               system, (button - hostAlone) / system);
    }
    if (toolbar) {
        // The normal toolbar button is see-through: the raised button first
        // has its window's parent paint the background under it, which the
        // style's own drawing alone does not do. What that costs, alone.
        const double parent = testkit::MedianMicroseconds([&] { DrawThemeParentBackground(c->window, dc, NULL); });
        printf("%-8s %-8s %12.3f   (of the raised button: the parent's background under it, which the baseline "
               "does not draw)\n", look, "parent", parent);
        // A see-through button as the system's own toolbar draws one: the
        // parent's background first, then the same part and text.
        hold(false);
        const testkit::SideBySide seeThrough = testkit::MedianSideBySide(
            [&] { b->OnRedraw(c->instance, graphics); },
            [&] {
                DrawThemeParentBackground(c->window, dc, NULL);
                systemDrawing(kToolbarNormal);
            });
        printf("%-8s %-8s %12.3f %12.3f %7.2f  (raised, beside DrawThemeParentBackground + the same baseline)\n",
               look, "raised", seeThrough.first, seeThrough.second, seeThrough.Ratio());
    }
    // The icon is drawn by the host ("drawPicturePrimitive"); what the same
    // button costs without one shows that share.
    hold(false);
    host.SetObject(c, "Icon", nullptr);
    const testkit::SideBySide noIcon = testkit::MedianSideBySide([&] { b->OnRedraw(c->instance, graphics); },
                                                                 [&] { systemDrawing(kToolbarNormal); });
    printf("%-8s %-8s %12.3f %12.3f %7.2f  (raised, without the icon the host draws)\n", look, "no icon",
           noIcon.first, noIcon.second, noIcon.Ratio());
    if (!themed) {
        // The same raised button with nothing kept as pixels: the class's
        // looks went with its last instance, and the next cannot keep any.
        host.ReleaseGraphics(graphics);
        host.Destroy(c);
        testkit::NothingKept nothingKept(host.Module());
        c = makeButton();
        b = c->cls->definition->behaviour;
        graphics = host.NewGraphics(c);
        dc = c->canvas.dc;
        const testkit::SideBySide straight = testkit::MedianSideBySide([&] { b->OnRedraw(c->instance, graphics); },
                                                                       [&] { systemDrawing(kToolbarNormal); });
        printf("%-8s %-8s %12.3f %12.3f %7.2f  (raised, with nothing kept as pixels)\n", look, "straight",
               straight.first, straight.second, straight.Ratio());
    }
    if (toolbar)
        CloseThemeData(toolbar);
    host.ReleaseGraphics(graphics);
    host.Destroy(c);
    for (const std::string &e : host.errors)
        printf("host: %s\n", e.c_str());
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    bool withinGoal = true;
    if (argc > 1 && strcmp(argv[1], "themed") == 0) {
        if (!Measure("themed", true, &withinGoal))
            return 1;
        printf("goal 3 (themed BevelButton at most %.1fx the style's toolbar button and text): %s\n", kThemedGoal,
               withinGoal ? "met" : "not met");
        return 0;
    }
    printf("%-8s %-8s %12s %12s %7s  %s\n", "look", "state", "button us", "system us", "ratio",
           "system drawing (microseconds)");
    fflush(stdout);
    if (!Measure("classic", false, &withinGoal))
        return 1;
    printf("goal 2 (classic BevelButton at most %.1fx DrawFrameControl + DrawText): %s\n", kClassicGoal,
           withinGoal ? "met" : "not met");
    fflush(stdout);

    // The XP twin inherits this console's output.
    const bool themedRan = testkit::RunXpTwin(L"bevelbutton_themed_timing.exe", L"themed");
    if (!themedRan)
        printf("goal 3 (themed BevelButton): not measured\n");
    return 0;
}
