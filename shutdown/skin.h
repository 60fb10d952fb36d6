// Windowless dialog elements (shapes, lines, labels, pictures) described as
// data and painted by their window, the way the dialogs were laid out:
// positions in twips, made pixels at the window's display scale.
#pragma once
#include <windows.h>

#include "dpi.h"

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

// The fonts of one window's label styles at its scale, each made when first
// asked for and kept until the scale changes or the window goes.
class SkinFonts {
public:
    SkinFonts() = default;
    ~SkinFonts() { Clear(); }
    SkinFonts(const SkinFonts &) = delete;
    SkinFonts &operator=(const SkinFonts &) = delete;
    // Null only when the system cannot make the font.
    HFONT Get(const FontStyle &style, bool underline, int dpi);
    void Clear();
private:
    struct Made {
        const FontStyle *style;
        bool underline;
        HFONT font;
    };
    static const int kMax = 8;
    Made made_[kMax] = {};
    int count_ = 0;
    int dpi_ = 0;
};

// What every skinned window keeps: its handle, its scale and its fonts. The
// window's user data points at it (see Attach).
class SkinWindow {
public:
    HWND Handle() const { return hwnd_; }
    int Dpi() const { return dpi_; }
    int Px(int twips) const { return TwipsToPixels(twips, dpi_); }
    // Lines and frames: one pixel at 100 %, as many as the scale makes of it.
    int LineWidth() const { return dpi_ > kBaseDpi ? MulDiv(1, dpi_, kBaseDpi) : 1; }
    RECT Rect(const Element &e) const;   // in client pixels
    HFONT Font(const FontStyle &style, bool underline = false) { return fonts_.Get(style, underline, dpi_); }
    // Paints one element. `picture` is the bitmap a picture shows, `colour`
    // (fixed or system) and `underline` the current look of a label.
    void Paint(HDC dc, const Element &e, HBITMAP picture, COLORREF colour, bool underline);
    // Sizes the window and puts it at the corner of `suggested` (the place
    // the system proposes for a new scale) or else in the middle of the screen.
    void PlaceWindow(int width, int height, const RECT *suggested) const;
    // Moves a child window to its place, given in twips.
    void PlaceChild(HWND child, const RECT &twips) const;
    // Topmost element under a client point that takes the mouse, or -1.
    int HitTest(const Element *elements, int count, POINT pt) const;

    // The skinned window `hwnd` belongs to, or null.
    static SkinWindow *Of(HWND hwnd);
protected:
    SkinWindow() = default;
    ~SkinWindow() = default;
    SkinWindow(const SkinWindow &) = delete;
    SkinWindow &operator=(const SkinWindow &) = delete;
    // Called from WM_NCCREATE: the window's user data points here from now on.
    void Attach(HWND hwnd);
    // Called from WM_NCDESTROY: the window and its fonts are gone.
    void Detach();
    // A new scale: every font is made again when next asked for.
    void SetDpi(int dpi);
private:
    HWND hwnd_ = NULL;
    int dpi_ = kBaseDpi;
    SkinFonts fonts_;
};
