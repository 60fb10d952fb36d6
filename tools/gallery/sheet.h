// Contact sheets of every control in every look it distinguishes, drawn by
// the real pavo100.dll through the stand-in host.
#pragma once
#include "host.h"
#include "looks.h"
#include "files.h"
#include "pictures.h"

#include <string>
#include <vector>

struct Sheet {
    testkit::Image image;
    std::vector<testkit::Region> cells;   // one per look, named by its label
    std::vector<RECT> controls;           // one per look: where the control sits on the sheet
};

// The sheet of one look: its name in file names and its heading.
struct SheetLook {
    std::wstring name;   // "classic" or "xp"
    const char *title;
};
SheetLook GalleryLook(bool xp);

// Loads the shipped DLL into `host` and draws every look. `title` heads the sheet.
bool RenderSheet(StandInHost &host, const char *title, Sheet *sheet);

// Each pixel as a square of `factor` pixels, for checking single pixels by eye.
testkit::Image Enlarge(const testkit::Image &image, int factor);
