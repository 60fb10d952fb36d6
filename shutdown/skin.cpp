/*
 * Paints and hit-tests the data-described elements of a skinned window and keeps the fonts its
 * labels need. Attach ties the object to its window through a window property, so that Of finds it
 * from any message until Detach removes it and frees the fonts. Twips become pixels through Px at
 * the window's scale, and a new scale empties the font cache so that fonts are made again at the
 * new size. System colours are looked up at each painting.
 */
#include "skin.h"
#include "gdi.h"

const FontStyle kDefaultFont = {L"MS Sans Serif", 825, false};

namespace {

const wchar_t kSkinProperty[] = L"Kavo.Skin";
const int kPointsPerInch = 72;

// The low byte is the system colour index, e.g. SystemColour(COLOR_BTNTEXT) paints whatever
// GetSysColor(COLOR_BTNTEXT) gives now.
COLORREF Resolve(COLORREF c)
{
    return (c & kSystemColourFlag) ? GetSysColor(c & 0xFF) : c;
}

}  // namespace

HFONT SkinFonts::Get(const FontStyle &style, bool underline, int dpi)
{
    if (dpi != dpi_) {
        Clear();
        dpi_ = dpi;
    }
    // Fonts are matched by the style's address, not its contents, so two equal FontStyle objects
    // make two fonts.
    for (int i = 0; i < count_; i++)
        if (made_[i].style == &style && made_[i].underline == underline)
            return made_[i].font;
    // Each window has a handful of styles, fewer than the slots.
    if (count_ == kMax)
        return NULL;
    // A negative height asks for the character height; e.g. 825 at 96 dpi gives MulDiv(825, 96,
    // 7200) = -11, at 144 dpi 16.5 rounded to -17.
    int height = -MulDiv(style.size100, dpi, kPointsPerInch * 100);
    HFONT font = CreateFontW(height, 0, 0, 0, style.bold ? FW_BOLD : FW_NORMAL, FALSE, underline, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, style.face);
    // A font that could not be made is not kept, so it is tried again on the next call.
    if (font)
        made_[count_++] = {&style, underline, font};
    return font;
}

void SkinFonts::Clear()
{
    for (int i = 0; i < count_; i++)
        DeleteObject(made_[i].font);
    count_ = 0;
}

void SkinWindow::Attach(HWND hwnd)
{
    hwnd_ = hwnd;
    // The property holds a bare pointer: the object must outlive the window until Detach.
    SetPropW(hwnd, kSkinProperty, this);
}

void SkinWindow::Detach()
{
    if (hwnd_)
        RemovePropW(hwnd_, kSkinProperty);
    hwnd_ = NULL;
    fonts_.Clear();
}

SkinWindow *SkinWindow::Of(HWND hwnd)
{
    return hwnd ? static_cast<SkinWindow *>(GetPropW(hwnd, kSkinProperty)) : nullptr;
}

void SkinWindow::SetDpi(int dpi)
{
    // A scale of zero or less falls back to kBaseDpi.
    dpi_ = dpi > 0 ? dpi : kBaseDpi;
    fonts_.Clear();
}

RECT SkinWindow::Rect(const Element &e) const
{
    RECT r = {Px(e.left), Px(e.top), Px(e.left + e.width), Px(e.top + e.height)};
    return r;
}

void SkinWindow::Paint(HDC dc, const Element &e, HBITMAP picture, COLORREF colour, bool underline)
{
    RECT r = Rect(e);
    colour = Resolve(colour);
    switch (e.kind) {
    case ElementKind::FilledRect:
    case ElementKind::Outline: {
        // The DC's own brush takes any colour: nothing is made to paint.
        HBRUSH brush = static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
        COLORREF old = SetDCBrushColor(dc, colour);
        if (e.kind == ElementKind::FilledRect)
            FillRect(dc, &r, brush);
        // The border is drawn LineWidth times, each one pixel further in; a width of 2 gives two
        // nested one-pixel frames.
        for (int i = 0; i < LineWidth(); i++, InflateRect(&r, -1, -1))
            FrameRect(dc, &r, brush);
        SetDCBrushColor(dc, old);
        break;
    }
    case ElementKind::Line: {
        // For a line, width and height hold the end point, not an extent.
        POINT from = {Px(e.left), Px(e.top)}, to = {Px(e.width), Px(e.height)};
        if (from.y == to.y || from.x == to.x) {
            // Across or down, as wide as the scale makes a pixel, and like
            // LineTo without its last point.
            RECT line = {from.x < to.x ? from.x : to.x, from.y < to.y ? from.y : to.y,
                         from.x < to.x ? to.x : from.x, from.y < to.y ? to.y : from.y};
            if (from.y == to.y)
                line.bottom = line.top + LineWidth();
            else
                line.right = line.left + LineWidth();
            COLORREF old = SetDCBrushColor(dc, colour);
            FillRect(dc, &line, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
            SetDCBrushColor(dc, old);
            break;
        }
        // Slanted lines use the stock DC pen, one pixel wide at any scale.
        Selected pen(dc, GetStockObject(DC_PEN));
        COLORREF old = SetDCPenColor(dc, colour);
        MoveToEx(dc, from.x, from.y, NULL);
        LineTo(dc, to.x, to.y);
        SetDCPenColor(dc, old);
        break;
    }
    case ElementKind::Label: {
        // An empty label neither paints nor makes a font.
        if (!e.text || !*e.text)
            break;
        Selected font(dc, Font(e.font ? *e.font : kDefaultFont, underline));
        int mode = SetBkMode(dc, TRANSPARENT);
        COLORREF oldColour = SetTextColor(dc, colour);
        DrawTextW(dc, e.text, -1, &r, e.align);
        SetTextColor(dc, oldColour);
        SetBkMode(dc, mode);
        break;
    }
    case ElementKind::Picture: {
        if (!picture)
            break;
        MemoryDc src(dc);
        Selected shown(src, picture);
        // The picture is copied at its own size from its top-left corner, not stretched to the
        // element.
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, src, 0, 0, SRCCOPY);
        break;
    }
    }
}

void SkinWindow::PlaceWindow(int width, int height, const RECT *suggested) const
{
    // Without a suggestion the window is centred on the primary screen.
    int x = suggested ? suggested->left : (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    int y = suggested ? suggested->top : (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    SetWindowPos(hwnd_, NULL, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void SkinWindow::PlaceChild(HWND child, const RECT &twips) const
{
    // Each edge is converted on its own, so children that touch in twips still touch in pixels.
    MoveWindow(child, Px(twips.left), Px(twips.top), Px(twips.right) - Px(twips.left),
               Px(twips.bottom) - Px(twips.top), TRUE);
}

int SkinWindow::HitTest(const Element *elements, int count, POINT pt) const
{
    // Searching from the last element means the one painted on top wins.
    for (int i = count - 1; i >= 0; i--) {
        if (!elements[i].takesMouse)
            continue;
        RECT r = Rect(elements[i]);
        if (PtInRect(&r, pt))
            return i;
    }
    return -1;
}
