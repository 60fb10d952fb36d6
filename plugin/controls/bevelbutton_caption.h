// BevelButton's caption, shared by its painters: the font, shared by every
// button that describes it alike, the measure an instance keeps between
// draws, and the caption drawn in the look's colours.
#pragma once
#include "bevelbutton.h"

// Captions up to this many bytes keep their measured size between draws.
const int kMeasuredTextBytes = 64;

// One caption font, used by every button whose "TextFont", "TextSize",
// "Bold", "Italic", "Underline", small system font, character set and
// resolution describe it alike; deleted with its last user.
struct SharedFont;

// The caption's size in the selected font, as placed: "&" marks dropped.
// Its ink may reach past that cell: by a first glyph's negative bearing, a
// last glyph's or the font's overhang, a synthesised slant or boldening, a
// trailing "&" that DrawText shows as itself, an underline. The reaches
// bound all of that on each side (from the pixels DrawText painted when the
// caption was measured), so that a caption placed inside a
// rectangle by its reaches paints nothing outside it.
struct CaptionSize {
    long long w, h;
    long long reachLeft, reachUp, reachRight, reachDown;
    char breakChar;      // the character justification widens
};

// What an instance keeps between draws.
struct BevelKept {
    SharedFont *font;
    // The caption as last measured in that font: its text as shown ("&"
    // marks and all), the resolution of the DC it was measured on, its size.
    int measuredLength;   // -1: nothing measured
    char measuredText[kMeasuredTextBytes];
    int measuredDpi;
    CaptionSize measured;
    // Counts changes of the font or of the measured caption, so that kept
    // pixels drawn with an older one are not shown.
    uint32_t generation;
};

// The instance's caption font for this draw: the shared one it uses, moved
// to another only when what it is made from changed. With nothing kept
// (memory was short) a font is made for this draw alone and *temporary says
// so.
HFONT CaptionFontFor(HDC dc, const BevelButtonData *data, bool *temporary);

// The caption's size in the font selected in dc: the kept measure when it
// holds for this text, font, resolution and text spacing, else measured
// (and kept, when `kept` is not null).
CaptionSize MeasureKeptCaption(HDC dc, BevelKept *kept, const char *shown, int length);

// Whether dc would space the caption out (character extra, or justification
// of a caption holding the break character): the caption is then measured
// and drawn straight in it.
bool CaptionSpacedOut(HDC dc, const CaptionSize &size, const char *shown, int length);

// The caption with its top-left corner at t's, in the look's colours.
void DrawCaption(HDC dc, const BevelButtonData *data, const char *shown, int length, RECT t, bool enabled,
                 bool themed);
