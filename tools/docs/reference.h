// The reference of the eight controls (docs/controls.md and the pictures it
// shows under docs/images), generated from the DLL's own registration
// records as the stand-in host sees them, the gallery's looks, and the
// hand-written purposes and entry meanings.
#pragma once
#include "sheet.h"

#include <string>
#include <vector>

struct DocImage {
    std::wstring name;      // relative to docs/, e.g. L"images/bevelbutton-01-classic.png"
    testkit::Image image;
};

struct Reference {
    std::string markdown;            // controls.md; built by the classic look only
    std::vector<DocImage> images;
    std::vector<std::string> gaps;   // purposes, meanings or pictures that are missing
};

// Every picture either look writes, for telling stale files apart.
std::vector<std::wstring> ReferenceImageNames();

// Loads the shipped DLL into `host`, draws the gallery sheet of the look this
// process has (XP-styled when Wine reports Windows XP to it) and cuts each
// look out of it at 1x and 2x. The classic look also writes the text and the
// index picture, for which it reads the XP pictures from `docsFolder`\images.
bool BuildReference(StandInHost &host, bool xp, const std::wstring &docsFolder, Reference *out);
