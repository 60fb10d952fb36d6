#include "panels_kit.h"

#include <winternl.h>

#include <stdio.h>

namespace panels {

std::string CompareCanvas(StandInHost &host, HostControl *c, const Model &model, const std::string &name)
{
    int differing = 0;
    std::string first;
    testkit::Image image;
    image.width = c->canvas.width;
    image.height = c->canvas.height;
    for (int py = 0; py < c->canvas.height; py++) {
        for (int px = 0; px < c->canvas.width; px++) {
            int x = c->bounds.left + px, y = c->bounds.top + py;
            COLORREF got = host.Pixel(c, x, y), want = model(x, y);
            image.pixels.push_back(testkit::Rgb(got));
            if (got == want)
                continue;
            if (++differing <= 6) {
                char line[120];
                snprintf(line, sizeof line, "  (%d, %d): got %06lX, want %06lX\n", x, y,
                         (unsigned long)testkit::Rgb(got), (unsigned long)testkit::Rgb(want));
                first += line;
            }
        }
    }
    if (!differing)
        return std::string();
    std::wstring file(name.begin(), name.end());
    testkit::SavePng(image, testkit::ArtifactPath(L"panels-" + file + L".png"));
    return std::to_string(differing) + " pixels differ, first:\n" + first;
}


std::string EventLines(const StandInHost &host)
{
    std::string out;
    for (const HostEventCall &e : host.events) {
        out += e.name;
        if (e.hasXY)
            out += " " + std::to_string(e.x) + "," + std::to_string(e.y);
        out += "\n";
    }
    return out;
}

}  // namespace panels
