// BevelButton's painters: the classic frame and rings or the toolbar button
// of the visual style, then icon, caption and menu indicator inside the face.
#include "bevelbutton.h"
#include "bevelbutton_caption.h"

#include "popuparrow.h"
#include "../frame.h"
#include "../paint.h"
#include "../theme.h"

#include <string.h>

static const COLORREF kPushedAccent = RGB(85, 85, 85);

// Two joined lines, the last point excluded: what MoveToEx and two LineTo
// paint, in one call, and without moving the current position.
static void Line3(HDC dc, DcPenScope &pen, COLORREF colour, int x0, int y0, int x1, int y1, int x2, int y2)
{
    const POINT points[3] = {{x0, y0}, {x1, y1}, {x2, y2}};
    pen.SetColour(colour);
    Polyline(dc, points, 3);
}

// A control smaller than its frame leaves the face inverted: it has no
// pixels, and GDI would paint the mirrored rectangle, outside the control.
static void FillFace(HDC dc, const RECT &k, COLORREF fill)
{
    if (!IsEmptyRect(k))
        FillColour(dc, &k, fill);
}

// The face inside `rings` rings drawn inward from k. A ring on a collapsed
// rectangle only paints over the rings already there, so a huge "Bevel"
// stops where the button ends.
static RECT FaceInsideRings(RECT k, long long rings)
{
    for (long long i = 0; i < rings && !IsEmptyRect(k); i++)
        InflateRect(&k, -1, -1);
    return k;
}

// Black frame, `rings` rings inward from k, the face. The frame is the whole
// button filled black with rings and face over it: the same pixels as a
// framed rectangle, in fewer calls. Every pixel of r is painted.
static void PaintClassicBackground(HDC dc, const RECT &r, RECT k, long long rings, bool in, COLORREF light,
                                   COLORREF dark, COLORREF fill)
{
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    DcPenScope pen(dc);
    for (long long i = 0; i < rings && !IsEmptyRect(k); i++) {
        int l = k.left, t = k.top, rr = k.right, b = k.bottom;
        // The pushed-in accent covers every pixel of the ring's light edge
        // (one more at the bottom), so that edge is only drawn raised.
        if (!in)
            Line3(dc, pen, light, l, b - 1, l, t, rr, t);
        Line3(dc, pen, dark, l + 1, b - 1, rr - 1, b - 1, rr - 1, t);
        if (in)
            Line3(dc, pen, kPushedAccent, l, b, l, t, rr, t);
        InflateRect(&k, -1, -1);
    }
    FillFace(dc, k, fill);
}

// Leaves *k inside the rings.
static void DrawClassicBackground(HDC dc, const BevelButtonData *data, const RECT &r, RECT *k, COLORREF fill)
{
    const bool in = data->pressed || data->value;
    const long long rings = (long long)data->bevel + 1;
    PaintClassicBackground(dc, r, *k, rings, in, GetSysColor(COLOR_BTNHIGHLIGHT),
                           GetSysColor(in ? COLOR_BTNFACE : COLOR_BTNSHADOW), fill);
    *k = FaceInsideRings(*k, rings);
}

// The grey frame as the whole button filled grey with the face over it.
static void DrawClassicDisabledBackground(HDC dc, const RECT &r, const RECT &k, COLORREF fill)
{
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH)));
    FillFace(dc, k, fill);
}

static int ThemedState(const BevelButtonData *data)
{
    if (data->pressed)
        return TS_PRESSED;
    if (data->value)
        return data->hot ? TS_HOTCHECKED : TS_CHECKED;
    return data->hot ? TS_HOT : TS_NORMAL;
}

static void DrawThemedBackground(HostInstance instance, HDC dc, const BevelButtonData *data, const RECT &r,
                                 const RECT &k)
{
    int state = ThemedState(data);
    // Only the normal toolbar button is see-through.
    if (state == TS_NORMAL) {
        HWND control = host::GetControlHandle(instance);
        if (HWND tab = FindTabControlAncestor(control)) {
            RECT t;
            GetWindowRect(tab, &t);
            HWND window = host::GetWindowHandle(host::GetControlWindow(instance));
            ScreenToClient(window, reinterpret_cast<POINT *>(&t.left));
            ScreenToClient(window, reinterpret_cast<POINT *>(&t.right));
            t.right = t.left + (r.right - r.left);
            t.bottom = t.top + (r.bottom - r.top);
            ThemeDrawParentBackground(control, dc, &t);
        } else {
            ThemeDrawParentBackground(control, dc, NULL);
        }
    }
    // A button smaller than its frame has no face for the toolbar button; the
    // style would paint the mirrored rectangle, outside the control.
    if (k.right > k.left && k.bottom > k.top)
        ThemeDrawBackground(g_bevelButtonTheme.handle, dc, TP_BUTTON, state, &k, NULL);
}

// A top-left corner, in 64 bits until it is clamped into a host rectangle.
struct Place {
    long long x, y;
};

static Place PlaceIcon(const BevelButtonData *data, const RECT &k, int iw, int ih)
{
    long long left = k.left + (long long)data->iconDX;
    long long right = (long long)k.right - iw - data->iconDX;
    long long top = k.top + (long long)data->iconDY;
    long long bottom = (long long)k.bottom - ih - data->iconDY;
    Place p = {k.left + ((long long)k.right - k.left - iw) / 2, k.top + ((long long)k.bottom - k.top - ih) / 2};
    switch (data->iconAlign) {
    case 0: case 2: p.x = left; break;
    case 1: break;
    case 3: p.x = right; break;
    case 4: p.y = top; break;
    case 5: p.y = bottom; break;
    case 6: p.x = left; p.y = top; break;
    case 7: p.x = left; p.y = bottom; break;
    case 8: p.x = right; p.y = top; break;
    case 9: p.x = right; p.y = bottom; break;
    default: break;   // unknown alignments keep the icon centred
    }
    return p;
}

// The menu indicator: the popup arrow's glyphs in the classic look, a small
// triangle of our own on the toolbar button.
static void DrawMenuIndicator(HDC dc, const BevelButtonData *data, const RECT &k)
{
    if (data->hasMenu != 1 && data->hasMenu != 2)
        return;
    if (!g_bevelButtonTheme.handle) {
        HostRect at;
        if (data->hasMenu == 1)
            at = HostRect{Clamp16(k.bottom - 6), Clamp16(k.right - 10), Clamp16(k.bottom - 2), Clamp16(k.right - 2)};
        else
            at = HostRect{Clamp16(k.bottom - 10), Clamp16(k.right - 6), Clamp16(k.bottom - 2), Clamp16(k.right - 2)};
        PaintPopupArrow(dc, at, data->hasMenu == 1 ? 3 : 0);
        return;
    }
    int m = k.top + (k.bottom - k.top) / 2;
    POINT p[3];
    if (data->hasMenu == 1) {
        p[0] = POINT{k.right - 10, m - 1};
        p[1] = POINT{k.right - 6, m - 1};
        p[2] = POINT{k.right - 8, m + 1};
    } else {
        p[0] = POINT{k.right - 8, m - 2};
        p[1] = POINT{k.right - 6, m};
        p[2] = POINT{k.right - 8, m + 2};
    }
    HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Polygon(dc, p, 3);
    SelectObject(dc, old);
}

// The host's clip, saved while icon, caption and menu indicator are clipped
// to the face. `applied` is false when the host's clip could not be saved:
// then the face clip was not set and those three are left out.
struct FaceClip {
    HRGN saved;
    int hadClip;
    bool applied;
};

// Icon, caption and menu indicator stay inside the face and inside the clip
// the host set, so they never land where the host did not mean to repaint.
static FaceClip ClipToFace(HDC dc, const RECT &k)
{
    FaceClip clip;
    clip.saved = CreateRectRgn(0, 0, 0, 0);
    clip.hadClip = clip.saved ? GetClipRgn(dc, clip.saved) : -1;
    RECT face = k;
    if (face.right < face.left)
        face.right = face.left;
    if (face.bottom < face.top)
        face.bottom = face.top;
    clip.applied =
        clip.hadClip != -1 && IntersectClipRect(dc, face.left, face.top, face.right, face.bottom) != ERROR;
    return clip;
}

// Only a clip that was really there comes back; none means no clip at all.
static void RestoreHostClip(HDC dc, const FaceClip &clip)
{
    if (clip.applied)
        SelectClipRgn(dc, clip.hadClip == 1 ? clip.saved : NULL);
    if (clip.saved)
        DeleteObject(clip.saved);
}

// Black frame and rings, the toolbar button, or the disabled frame; on
// return *k is the face inside them.
static void DrawBackground(HostInstance instance, HDC dc, const BevelButtonData *data, const RECT &r, RECT *k,
                           bool enabled, bool themed)
{
    bool in = data->pressed || data->value;
    const COLORREF fill = GetSysColor(in ? COLOR_BTNSHADOW : COLOR_BTNFACE);
    if (enabled && !themed)
        DrawClassicBackground(dc, data, r, k, fill);
    else if (enabled)
        DrawThemedBackground(instance, dc, data, r, *k);
    else if (!themed)
        DrawClassicDisabledBackground(dc, r, *k, fill);
}

// Where the caption's top-left corner goes: centred in the face, then moved
// by "CaptionPlacement" around the icon (when one is shown) or else by
// "CaptionAlign" and "CaptionDelta".
static Place PlaceCaption(const BevelButtonData *data, const RECT &k, CaptionSize size, const Place *icon)
{
    long long w = size.w, h = size.h;
    Place at = {k.left + ((long long)k.right - k.left - w) / 2, k.top + ((long long)k.bottom - k.top - h) / 2};
    bool besideIcon = false;
    if (icon) {
        int iw = data->pictureDescription.width, ih = data->pictureDescription.height;
        switch (data->captionPlacement) {
        case 2: at.x = icon->x + iw + data->captionDelta; besideIcon = true; break;
        case 3: at.x = icon->x - w - data->captionDelta; besideIcon = true; break;
        case 4: at.y = icon->y + ih + 2; break;
        case 5: at.y = icon->y - h - 2; break;
        default: break;
        }
    }
    if (!besideIcon) {
        if (data->captionAlign == 0 || data->captionAlign == 2)
            at.x = k.left + (long long)data->captionDelta;
        else if (data->captionAlign == 1)
            at.x = k.right - w - data->captionDelta;
    }
    return at;
}

// A pressed icon moves one pixel down and right.
static void DrawButtonIcon(HDC dc, const BevelButtonData *data, Place p)
{
    int iw = data->pictureDescription.width, ih = data->pictureDescription.height;
    int shift = data->pressed ? 1 : 0;
    HostRect at = {Clamp16(p.y + shift), Clamp16(p.x + shift), Clamp16(p.y + ih + shift), Clamp16(p.x + iw + shift)};
    uint32_t option = static_cast<const HostPictureHeader *>(data->icon)->drawOption;
    host::DrawPicturePrimitive(dc, data->icon, &at, option);
}

// A box in 64 bits, right and bottom excluded.
struct Box {
    long long left, top, right, bottom;
};

static bool Meet(const Box &a, const Box &b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

static bool Inside(const Box &a, const RECT &k)
{
    return a.left >= k.left && a.top >= k.top && a.right <= k.right && a.bottom <= k.bottom;
}

// The host draws the icon: within the face, clipped to it only when it
// does not fit.
static void DrawIconInFace(HDC dc, const BevelButtonData *data, Place icon, const Box &box, const RECT &k)
{
    if (Inside(box, k)) {
        DrawButtonIcon(dc, data, icon);
        return;
    }
    FaceClip clip = ClipToFace(dc, k);
    if (clip.applied)
        DrawButtonIcon(dc, data, icon);
    RestoreHostClip(dc, clip);
}

// The classic button but its icon (frame, rings, face, caption and menu
// indicator), from the pixels kept since it was last painted from the same
// state, else painted into them; then the host's icon over them. A redraw
// with nothing changed is then one BitBlt and the icon. False, with nothing
// drawn, where kept pixels cannot stand in: a caption too long to compare,
// an indicator pen that is not plain, or an icon near enough to the caption
// or indicator that drawing it last could cover what it used to lie under.
static bool DrawClassicKept(HDC dc, const BevelButtonData *data, const char *shown, int length, const RECT &r,
                            bool enabled)
{
    BevelKept *kept = data->kept;
    if (!kept || length >= kMeasuredTextBytes || GetMapMode(dc) != MM_TEXT)
        return false;
    const int hasMenu = data->hasMenu == 1 || data->hasMenu == 2 ? data->hasMenu : 0;
    COLORREF pen = 0;
    if (hasMenu && !PlainPenColour(dc, &pen))
        return false;
    const bool in = data->pressed || data->value;
    const long long rings = enabled ? (long long)data->bevel + 1 : 0;
    RECT inner = r;
    InflateRect(&inner, -1, -1);
    const RECT k = FaceInsideRings(inner, rings);

    bool temporary;
    HFONT font = CaptionFontFor(dc, data, &temporary);
    if (!KeptMeasureHolds(dc, kept, shown, length)) {
        HGDIOBJ old = SelectObject(dc, font);
        MeasureKeptCaption(dc, kept, shown, length);
        SelectObject(dc, old);
    }
    const CaptionSize size = {kept->measuredWidth, kept->measuredHeight, kept->measuredInkLeft,
                              kept->measuredInkRight};
    const int iw = data->pictureDescription.width, ih = data->pictureDescription.height;
    Place icon = {0, 0};
    if (data->icon)
        icon = PlaceIcon(data, k, iw, ih);
    const Place at = PlaceCaption(data, k, size, data->icon ? &icon : nullptr);
    const long long dx = at.x - r.left, dy = at.y - r.top;
    if (!Fits16(dx) || !Fits16(dy))
        return false;
    const int shift = data->pressed ? 1 : 0;
    const Box iconBox = {icon.x + shift, icon.y + shift, icon.x + iw + shift, icon.y + ih + shift};
    if (data->icon) {
        // The caption's ink, moved with the icon when pressed; a disabled
        // caption has its embossed copy one pixel further on.
        const int emboss = enabled ? 0 : 1;
        const Box caption = {at.x + shift - size.inkLeft, at.y + shift,
                             at.x + shift + size.w + size.inkRight + emboss, at.y + shift + size.h + emboss};
        const Box indicator = {k.right - 11, k.bottom - 11, k.right, k.bottom};
        if (Meet(iconBox, caption) || (hasMenu && Meet(iconBox, indicator)))
            return false;
    }

    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const uint32_t key[kKeptKeyWords] = {
        (uint32_t)data->bevel,
        (uint32_t)(in | data->pressed << 1 | enabled << 2 | hasMenu << 3),
        light, shadow, face, GetSysColor(COLOR_BTNTEXT),
        (uint32_t)(uint16_t)dx | (uint32_t)(uint16_t)dy << 16,
        pen, kept->generation};
    KeptPixels *pixels = &kept->pixels;
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (!KeptPixelsMatch(pixels, 0, dc, width, height, key)) {
        HDC into = KeptPixelsBegin(pixels, 0, dc, r.left, r.top, width, height, key, pen);
        if (!into)
            return false;
        const COLORREF fill = in ? shadow : face;
        if (enabled)
            PaintClassicBackground(into, r, inner, rings, in, light, in ? face : shadow, fill);
        else
            DrawClassicDisabledBackground(into, r, inner, fill);
        FaceClip clip = ClipToFace(into, k);
        if (clip.applied) {
            HGDIOBJ oldFont = SelectObject(into, font);
            const RECT t = {Clamp16(at.x), Clamp16(at.y), r.right, r.bottom};
            DrawCaption(into, data, shown, length, t, enabled, false);
            DrawMenuIndicator(into, data, k);
            SelectObject(into, oldFont);
        }
        RestoreHostClip(into, clip);
        if (!clip.applied) {
            KeptPixelsForget(pixels, 0);
            return false;
        }
    }
    KeptPixelsShow(pixels, 0, dc, r.left, r.top);
    if (data->icon)
        DrawIconInFace(dc, data, icon, iconBox, k);
    return true;
}

// Whether icon, caption and menu indicator fall inside the face, so that
// clipping them to it could change nothing. The caption's ink is taken with
// its overhangs, the pressed or embossed copy a pixel further on, and two
// rows below it for an underline.
static bool ContentInFace(const BevelButtonData *data, const RECT &k, const CaptionSize &size, Place at,
                          const Place *icon, bool enabled)
{
    const int shift = data->pressed ? 1 : 0, emboss = enabled ? 0 : 1;
    const Box caption = {at.x + shift - size.inkLeft, at.y + shift, at.x + shift + size.w + size.inkRight + emboss,
                         at.y + shift + size.h + emboss + 2};
    if (!Inside(caption, k))
        return false;
    if (icon) {
        const int iw = data->pictureDescription.width, ih = data->pictureDescription.height;
        const Box box = {icon->x + shift, icon->y + shift, icon->x + iw + shift, icon->y + ih + shift};
        if (!Inside(box, k))
            return false;
    }
    const bool indicator = data->hasMenu == 1 || data->hasMenu == 2;
    return !indicator || (k.right - k.left >= 11 && k.bottom - k.top >= 11);
}

// Everything straight into the host's DC; the face clip is set only when
// something could fall outside the face.
static void DrawDirect(HostInstance instance, HDC dc, const BevelButtonData *data, HostString text, const RECT &r,
                       bool enabled, bool themed)
{
    RECT k = r;
    InflateRect(&k, -1, -1);
    DrawBackground(instance, dc, data, r, &k, enabled, themed);

    bool temporaryFont;
    HFONT font = CaptionFontFor(dc, data, &temporaryFont);
    HGDIOBJ oldFont = SelectObject(dc, font);
    const char *shown = HostStringText(text);
    const int length = HostStringLength(text);
    CaptionSize size = MeasureKeptCaption(dc, temporaryFont ? nullptr : data->kept, shown, length);
    Place icon = {0, 0};
    if (data->icon)
        icon = PlaceIcon(data, k, data->pictureDescription.width, data->pictureDescription.height);
    Place at = PlaceCaption(data, k, size, data->icon ? &icon : nullptr);
    const bool inFace = ContentInFace(data, k, size, at, data->icon ? &icon : nullptr, enabled);
    FaceClip clip = {NULL, 0, true};
    if (!inFace)
        clip = ClipToFace(dc, k);
    if (clip.applied) {
        if (data->icon)
            DrawButtonIcon(dc, data, icon);
        RECT t = {Clamp16(at.x), Clamp16(at.y), r.right, r.bottom};
        DrawCaption(dc, data, shown, length, t, enabled, themed);
        // The indicator sits in the face's bottom-right corner; a button too
        // small to hold it shows only what fits in the face.
        DrawMenuIndicator(dc, data, k);
    }
    if (!inFace)
        RestoreHostClip(dc, clip);

    SelectObject(dc, oldFont);
    if (temporaryFont)
        DeleteObject(font);
}

void DrawBevelButton(HostInstance instance, HostObject graphics, const BevelButtonData *data,
                     const HostRect &bounds)
{
    // GDI would paint an inverted rectangle mirrored, outside the control.
    if (IsEmptyRect(bounds))
        return;
    HostString text = host::InterpretConstantValue(data->caption);
    bool borrowed = !graphics;
    if (borrowed)
        graphics = host::GetControlGraphics(instance);
    HDC dc = graphics ? host::GraphicsDC(graphics) : NULL;
    if (dc) {
        RECT r;
        SetRect(&r, bounds.left, bounds.top, bounds.right, bounds.bottom);
        const bool enabled = host::GetControlEnabled(instance);
        const bool themed = g_bevelButtonTheme.handle != NULL;
        if (themed || !DrawClassicKept(dc, data, HostStringText(text), HostStringLength(text), r, enabled))
            DrawDirect(instance, dc, data, text, r, enabled, themed);
    }
    if (borrowed)
        host::UnlockObject(graphics);
    host::UnlockString(text);
}
