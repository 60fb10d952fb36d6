// Contact sheets of every control in every look it distinguishes, drawn by
// the real pavo100.dll through the stand-in host.
#pragma once
#include "host.h"
#include "testkit.h"

#include <string>
#include <vector>

struct Look {
    const char *className;
    const char *label;       // names the state shown
    int width, height;       // control size; -1 for the class's default
    void (*setUp)(StandInHost &host, HostControl *c);
};

extern const Look kLooks[];
extern const int kLookCount;

struct Sheet {
    testkit::Image image;
    std::vector<testkit::Region> cells;   // one per look, named by its label
    std::vector<RECT> controls;           // one per look: where the control sits on the sheet
};

// Loads the shipped DLL into `host` and draws every look. `title` heads the sheet.
bool RenderSheet(StandInHost &host, const char *title, Sheet *sheet);

// Each pixel as a square of `factor` pixels, for checking single pixels by eye.
testkit::Image Enlarge(const testkit::Image &image, int factor);
