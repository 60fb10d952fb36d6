// Median time of one full redraw of a bevel button of the shipped DLL (80 x 24,
// "Bevel" 2, a 16 x 16 icon, the caption "&Save"), beside the system drawing
// a push button of the same size and caption (DrawFrameControl, then
// DrawText) into the same device context, measured in the same run. Goal:
// each ratio at most 2.
//
// The classic look is timed in this process; the themed look needs a process
// that sees Windows XP, so the same program runs again as its XP-registered
// twin (bevelbutton_themed_timing.exe) with the argument "themed".
#include "host.h"
#include "bench.h"
#include "testkit.h"

#include <algorithm>
#include <functional>
#include <stdio.h>
#include <string.h>
#include <vector>

namespace {

bool Measure(const char *look, bool *withinGoal)
{
    StandInHost host;
    if (!host.Load(testkit::ShipFile(L"plugin/pavo100.dll").c_str())) {
        printf("pavo100.dll not found\n");
        return false;
    }
    HostControl *c = host.Create("BevelButton", 20, 20, 80, 24);
    HostString caption = host.NewString("&Save");
    host.SetObject(c, "Caption", caption);
    host.SetObject(c, "Icon", host.NewPicture(16, 16, RGB(0, 0, 255)));
    host.SetInteger(c, "IconAlign", 2);
    host.SetInteger(c, "IconDX", 3);
    host.SetInteger(c, "Bevel", 2);
    char *data = c->block + c->cls->definition->dataOffset;
    uint8_t *pressed = reinterpret_cast<uint8_t *>(data + 112);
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
    const double system = testkit::MedianMicroseconds([&] {
        DrawFrameControl(dc, &rect, DFC_BUTTON, DFCS_BUTTONPUSH);
        DrawTextA(dc, "&Save", 5, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    });
    for (int down = 0; down < 2; down++) {
        *pressed = (uint8_t)down;
        const double button = testkit::MedianMicroseconds([&] { b->OnRedraw(c->instance, graphics); });
        const double ratio = button / system;
        *withinGoal = *withinGoal && ratio <= 2.0;
        printf("%-8s %-8s %12.3f %12.3f %7.2f\n", look, down ? "pressed" : "raised", button, system, ratio);
    }
    // The icon is drawn by the host ("drawPicturePrimitive"); what the same
    // button costs without one shows that share.
    *pressed = 0;
    host.SetObject(c, "Icon", nullptr);
    const double noIcon = testkit::MedianMicroseconds([&] { b->OnRedraw(c->instance, graphics); });
    printf("%-8s %-8s %12.3f %12.3f %7.2f   (raised, without the icon the host draws)\n", look, "no icon", noIcon,
           system, noIcon / system);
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
        if (!Measure("themed", &withinGoal))
            return 1;
        printf("%s\n", withinGoal ? "themed goal met" : "themed goal not met");
        return 0;
    }
    printf("%-8s %-8s %12s %12s %7s   (microseconds; system: DrawFrameControl push button + DrawText)\n", "look",
           "state", "button us", "system us", "ratio");
    fflush(stdout);
    if (!Measure("classic", &withinGoal))
        return 1;
    fflush(stdout);

    // The XP twin inherits this console's output.
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(NULL, self, MAX_PATH);
    std::wstring twin = self;
    twin = twin.substr(0, twin.find_last_of(L"\\/") + 1) + L"bevelbutton_themed_timing.exe";
    std::wstring command = L"\"" + twin + L"\" themed";
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi = {};
    bool themedMet = false;
    if (CreateProcessW(twin.c_str(), &command[0], NULL, NULL, TRUE, 0, NULL, NULL, &si, &pi)) {
        WaitForSingleObject(pi.hProcess, 600000);
        DWORD code = 1;
        GetExitCodeProcess(pi.hProcess, &code);
        themedMet = code == 0;
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    } else {
        printf("themed: %ls could not be started\n", twin.c_str());
    }
    printf("classic goal (each ratio at most 2): %s\n", withinGoal ? "met" : "not met");
    (void)themedMet;
    return 0;
}
