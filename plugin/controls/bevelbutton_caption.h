// BevelButton's caption, shared by its painters: the font and measure an
// instance keeps between draws, and the caption drawn in the look's colours.
#pragma once
#include "bevelbutton.h"
#include "../kept_pixels.h"

// Captions up to this many bytes keep their measured size between draws.
const int kMeasuredTextBytes = 64;

// What an instance keeps between draws.
struct BevelKept {
    // The caption font, and what it was made from.
    HFONT font;
    LOGFONTA fontDescription;
    // The caption as last measured in that font: its text as shown ("&"
    // marks and all), the resolution of the DC it was measured on, its size.
    int measuredLength;   // -1: nothing measured
    char measuredText[kMeasuredTextBytes];
    int measuredDpi;
    int measuredWidth, measuredHeight;
    int measuredInkLeft, measuredInkRight;
    // Counts changes of the font or of the measured caption, so that kept
    // pixels drawn with an older one are not shown.
    uint32_t generation;
    // The classic button but its icon, as last painted.
    KeptPixels pixels;
};

// The caption's size in the selected font, as shown: "&" marks dropped.
// Ink may reach past the measured width: by a first glyph's negative left
// bearing, and on the right by the last glyph's overhang (an italic slant)
// or the font's own overhang.
struct CaptionSize {
    long long w, h;
    long long inkLeft, inkRight;   // pixels of ink beyond each end
};

// The instance's caption font for this draw: the kept one, made again only
// when what it is made from changed. With nothing kept (memory was short) a
// font is made for this draw alone and *temporary says so.
HFONT CaptionFontFor(HDC dc, const BevelButtonData *data, bool *temporary);

// Whether the kept caption size was measured for this text, in the kept
// font, at this DC's resolution.
bool KeptMeasureHolds(HDC dc, const BevelKept *kept, const char *shown, int length);

// The caption's size in the font selected in dc: the kept measure when it
// holds, else measured (and kept, when `kept` is not null).
CaptionSize MeasureKeptCaption(HDC dc, BevelKept *kept, const char *shown, int length);

// The caption with its top-left corner at t's, in the look's colours.
void DrawCaption(HDC dc, const BevelButtonData *data, const char *shown, int length, RECT t, bool enabled,
                 bool themed);
