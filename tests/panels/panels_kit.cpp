/*
 * Reads every canvas pixel from the host and the model's colour for the same window point into two
 * images the canvas's size, and hands both to testkit::Differences for the verdict.
 */
#include "panels_kit.h"

namespace panels {

std::string CompareCanvas(StandInHost &host, HostControl *c, const Model &model, const std::string &name)
{
    testkit::Image got, want;
    got.width = want.width = c->canvas.width;
    got.height = want.height = c->canvas.height;
    for (int py = 0; py < c->canvas.height; py++) {
        for (int px = 0; px < c->canvas.width; px++) {
            // Canvas pixel (px, py) lies at window point (bounds.left + px, bounds.top + py), the
            // coordinates both Pixel and the model take.
            int x = c->bounds.left + px, y = c->bounds.top + py;
            got.pixels.push_back(testkit::Rgb(host.Pixel(c, x, y)));
            want.pixels.push_back(testkit::Rgb(model(x, y)));
        }
    }
    return testkit::Differences(got, want, "panels-" + name);
}

}  // namespace panels
