// Windowless dialog elements (shapes, lines, labels, pictures) described as
// data and painted by their window, the way the dialogs were laid out:
// positions in twips, 15 to the pixel.
#pragma once
#include <windows.h>

inline int Px(int twips) { return MulDiv(twips, 1, 15); }

enum class ElementKind { FilledRect, Outline, Line, Label, Picture };

struct FontStyle {
    const wchar_t *face;
    int size100;   // hundredths of a point: 825 = 8.25 pt
    bool bold;
};

extern const FontStyle kDefaultFont;   // "MS Sans Serif" 8.25 pt

// An element colour is a fixed RGB value or, with the top bit set, names a
// system colour by its index, read at each painting so that the dialogs
// follow the user's colour scheme.
const COLORREF kSystemColourFlag = 0x80000000;
inline COLORREF SystemColour(int index) { return kSystemColourFlag | (COLORREF)index; }

struct Element {
    ElementKind kind;
    const char *name;
    int left, top, width, height;   // twips; a line runs from (left, top) to (width, height)
    const wchar_t *text;            // labels; "&" marks the access key
    const FontStyle *font;           // labels
    COLORREF colour;                // text, fill and border, or line colour
    UINT align;                     // DrawText flags of labels
    bool takesMouse;                // labels and pictures do; shapes and lines let it through
};

RECT ElementRect(const Element &e);   // in client pixels

// A font for a label's style; the caller deletes it.
HFONT CreateStyleFont(const FontStyle &style, bool underline = false);

// Paints one element. `picture` is the bitmap a picture shows, `colour` (fixed
// or system) and `underline` the current look of a label.
void PaintElement(HDC dc, const Element &e, HBITMAP picture, COLORREF colour, bool underline);

// Topmost element under a client point that takes the mouse, or -1.
int HitTest(const Element *elements, int count, POINT pt);
