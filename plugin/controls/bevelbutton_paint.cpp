// BevelButton's painters. Each draw computes one layout (frame, face, caption
// and icon places, what each may paint) and paints from it in one order:
// background, then under the face clip the icon and the caption over it,
// then the menu indicator. A classic look with nothing near its icon may be
// kept as pixels for the next draws (all but the icon, drawn over them).
#include "bevelbutton.h"
#include "bevelbutton_caption.h"

#include "../frame.h"
#include "../paint.h"
#include "../pixel_cache.h"
#include "../theme.h"

static const COLORREF kPushedAccent = RGB(85, 85, 85);

// Face coordinates beyond this are far outside any control (host rectangles
// are 16-bit) and are clamped here, so that arithmetic on them cannot wrap.
static const long long kFar = 1 << 20;

// The classic looks of the most recently drawn buttons, kept as pixels.
static const int kKeptButtons = 64;
static PixelCache g_keptLooks = {kKeptButtons, 0, 0, nullptr, NULL, NULL, NULL, 0};

// A top-left corner, in 64 bits until it is clamped into a host rectangle.
struct Place {
    long long x, y;
};

// A box in 64 bits, right and bottom excluded.
struct Box {
    long long left, top, right, bottom;
};

struct BevelLayout {
    RECT r;              // the control
    RECT k;              // the face: r inset by 1 and by each ring; inverted when collapsed
    bool enabled, themed, pressed, in;
    long long rings;     // classic rings drawn from r inset by 1 inward
    int hasMenu;         // kMenuBelow, kMenuRight, else kNoMenu
    const char *shown;   // the caption, "&" marks and all
    int length;
    HFONT font;
    CaptionSize caption;
    Place captionAt;     // before the pressed shift
    Box captionInk;      // all the caption may paint, pressed or embossed copy included
    bool hasIcon;
    Place iconAt;        // before the pressed shift
    Box iconBox;         // where the icon is drawn
    POINT indicator[3];  // the menu indicator's corners
    Box indicatorBox;    // all it may paint
};

static long long ClampFar(long long v)
{
    return v < -kFar ? -kFar : v > kFar ? kFar : v;
}

static bool Meet(const Box &a, const Box &b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

static bool Inside(const Box &a, const RECT &k)
{
    return a.left >= k.left && a.top >= k.top && a.right <= k.right && a.bottom <= k.bottom;
}

static Place PlaceIcon(const BevelButtonData *data, const RECT &k, int iw, int ih)
{
    long long left = k.left + (long long)data->iconDX;
    long long right = (long long)k.right - iw - data->iconDX;
    long long top = k.top + (long long)data->iconDY;
    long long bottom = (long long)k.bottom - ih - data->iconDY;
    Place p = {k.left + ((long long)k.right - k.left - iw) / 2, k.top + ((long long)k.bottom - k.top - ih) / 2};
    switch (data->iconAlign) {
    case kIconLeft: case kIconLeftAlso: p.x = left; break;
    case kIconCentred: break;
    case kIconRight: p.x = right; break;
    case kIconTop: p.y = top; break;
    case kIconBottom: p.y = bottom; break;
    case kIconTopLeft: p.x = left; p.y = top; break;
    case kIconBottomLeft: p.x = left; p.y = bottom; break;
    case kIconTopRight: p.x = right; p.y = top; break;
    case kIconBottomRight: p.x = right; p.y = bottom; break;
    default: break;   // unknown alignments keep the icon centred
    }
    return p;
}

// Where the caption's top-left corner goes: centred in the face, then moved
// by "CaptionPlacement" around the icon (when one is shown) or else by
// "CaptionAlign" and "CaptionDelta".
static Place PlaceCaption(const BevelButtonData *data, const BevelLayout &L)
{
    const RECT &k = L.k;
    long long w = L.caption.w, h = L.caption.h;
    Place at = {k.left + ((long long)k.right - k.left - w) / 2, k.top + ((long long)k.bottom - k.top - h) / 2};
    bool besideIcon = false;
    if (L.hasIcon) {
        int iw = data->pictureDescription.width, ih = data->pictureDescription.height;
        switch (data->captionPlacement) {
        case kCaptionRightOfIcon: at.x = L.iconAt.x + iw + data->captionDelta; besideIcon = true; break;
        case kCaptionLeftOfIcon: at.x = L.iconAt.x - w - data->captionDelta; besideIcon = true; break;
        case kCaptionBelowIcon: at.y = L.iconAt.y + ih + 2; break;
        case kCaptionAboveIcon: at.y = L.iconAt.y - h - 2; break;
        default: break;
        }
    }
    if (!besideIcon) {
        if (data->captionAlign == kCaptionFlushLeft || data->captionAlign == kCaptionFlushLeftAlso)
            at.x = k.left + (long long)data->captionDelta;
        else if (data->captionAlign == kCaptionFlushRight)
            at.x = k.right - w - data->captionDelta;
    }
    return at;
}

// The menu indicator: the popup arrow's large down- or right-facing glyph in
// the face's bottom-right corner in the classic look, a small triangle of
// our own at the face's middle on the toolbar button.
static void PlaceIndicator(BevelLayout *L)
{
    const RECT &k = L->k;
    const int m = k.top + (k.bottom - k.top) / 2;
    POINT *p = L->indicator;
    if (!L->themed && L->hasMenu == kMenuBelow) {
        p[0] = POINT{k.right - 10, k.bottom - 6}, p[1] = POINT{k.right - 2, k.bottom - 6};
        p[2] = POINT{k.right - 6, k.bottom - 2};
    } else if (!L->themed) {
        p[0] = POINT{k.right - 6, k.bottom - 10}, p[1] = POINT{k.right - 2, k.bottom - 6};
        p[2] = POINT{k.right - 6, k.bottom - 2};
    } else if (L->hasMenu == kMenuBelow) {
        p[0] = POINT{k.right - 10, m - 1}, p[1] = POINT{k.right - 6, m - 1}, p[2] = POINT{k.right - 8, m + 1};
    } else {
        p[0] = POINT{k.right - 8, m - 2}, p[1] = POINT{k.right - 6, m}, p[2] = POINT{k.right - 8, m + 2};
    }
    // The outline is drawn with the host's pen: a pixel more on every side.
    Box box = {p[0].x, p[0].y, p[0].x, p[0].y};
    for (int i = 1; i < 3; i++) {
        box.left = p[i].x < box.left ? p[i].x : box.left;
        box.top = p[i].y < box.top ? p[i].y : box.top;
        box.right = p[i].x > box.right ? p[i].x : box.right;
        box.bottom = p[i].y > box.bottom ? p[i].y : box.bottom;
    }
    L->indicatorBox = Box{box.left - 1, box.top - 1, box.right + 2, box.bottom + 2};
}

// Everything but the caption's measure, which needs the caption font
// selected in the DC drawn into.
static void StartLayout(BevelLayout *L, const BevelButtonData *data, const HostRect &bounds, bool enabled,
                        bool themed, const char *shown, int length)
{
    SetRect(&L->r, bounds.left, bounds.top, bounds.right, bounds.bottom);
    L->enabled = enabled;
    L->themed = themed;
    L->pressed = data->pressed != 0;
    L->in = data->pressed || data->value;
    L->rings = enabled && !themed && data->bevel >= 0 ? (long long)data->bevel + 1 : 0;
    const long long inset = 1 + L->rings;
    L->k = RECT{(LONG)ClampFar(L->r.left + inset), (LONG)ClampFar(L->r.top + inset),
                (LONG)ClampFar(L->r.right - inset), (LONG)ClampFar(L->r.bottom - inset)};
    L->hasMenu = data->hasMenu == kMenuBelow || data->hasMenu == kMenuRight ? data->hasMenu : kNoMenu;
    L->shown = shown;
    L->length = length;
    L->hasIcon = data->icon != nullptr;
    if (L->hasIcon) {
        const int iw = data->pictureDescription.width, ih = data->pictureDescription.height;
        L->iconAt = PlaceIcon(data, L->k, iw, ih);
        const int shift = L->pressed ? 1 : 0;
        L->iconBox = Box{L->iconAt.x + shift, L->iconAt.y + shift, L->iconAt.x + iw + shift, L->iconAt.y + ih + shift};
    }
    if (L->hasMenu)
        PlaceIndicator(L);
}

static void FinishLayout(BevelLayout *L, const BevelButtonData *data, const CaptionSize &caption)
{
    L->caption = caption;
    L->captionAt = PlaceCaption(data, *L);
    const int shift = L->pressed ? 1 : 0, emboss = L->enabled ? 0 : 1;
    const long long x = L->captionAt.x + shift, y = L->captionAt.y + shift;
    L->captionInk = Box{x - caption.reachLeft, y - caption.reachUp, x + caption.w + caption.reachRight + emboss,
                        y + caption.h + caption.reachDown + emboss};
}

// --- Painters -------------------------------------------------------------

// A control smaller than its frame leaves the face inverted: it has no
// pixels, and GDI would paint the mirrored rectangle, outside the control.
static void FillFace(HDC dc, const RECT &k, COLORREF fill)
{
    if (!IsEmptyRect(k))
        FillColour(dc, &k, fill);
}

// Drawing clipped to a rectangle as well as to the clip the host set, so
// that it never lands where the host did not mean to repaint; nothing is
// done where what is drawn lies inside the rectangle anyway. An inverted
// rectangle clips everything. The host's clip comes back at the end of the
// scope (only a clip that was really there; none means no clip at all).
class ClipUnlessInside {
public:
    ClipUnlessInside(HDC dc, const RECT &rect, bool inside) : dc_(dc), clipped_(!inside)
    {
        if (inside)
            return;
        saved_ = CreateRectRgn(0, 0, 0, 0);
        hadClip_ = saved_ ? GetClipRgn(dc, saved_) : -1;
        RECT to = rect;
        if (to.right < to.left)
            to.right = to.left;
        if (to.bottom < to.top)
            to.bottom = to.top;
        applied_ = hadClip_ != -1 && IntersectClipRect(dc, to.left, to.top, to.right, to.bottom) != ERROR;
    }
    ~ClipUnlessInside()
    {
        if (clipped_ && applied_)
            SelectClipRgn(dc_, hadClip_ == 1 ? saved_ : NULL);
        if (saved_)
            DeleteObject(saved_);
    }
    // False when the host's clip could not be saved: then the rectangle's
    // clip was not set, and what it was for is left out.
    bool Drawable() const { return !clipped_ || applied_; }

    ClipUnlessInside(const ClipUnlessInside &) = delete;
    ClipUnlessInside &operator=(const ClipUnlessInside &) = delete;

private:
    HDC dc_;
    bool clipped_;
    HRGN saved_ = NULL;
    int hadClip_ = 0;
    bool applied_ = false;
};

// Two joined lines, the last point excluded: what MoveToEx and two LineTo
// paint, in one call, and without moving the current position.
static void Line3(HDC dc, DcPenScope &pen, COLORREF colour, int x0, int y0, int x1, int y1, int x2, int y2)
{
    const POINT points[3] = {{x0, y0}, {x1, y1}, {x2, y2}};
    pen.SetColour(colour);
    Polyline(dc, points, 3);
}

// The rings, from r inset by 1 inward. Past the middle of a small button a
// ring's rectangle is inverted and its lines cross over the rings within
// and out of the control: those are clipped to the control, and the rings
// whose every line falls outside it are not drawn.
static void PaintRings(HDC dc, const BevelLayout &L, COLORREF light, COLORREF dark)
{
    const long long width = (long long)L.r.right - L.r.left, height = (long long)L.r.bottom - L.r.top;
    const long long reaching = width > height ? width : height;
    const long long rings = L.rings < reaching ? L.rings : reaching;
    const bool collapses = 2 * (rings + 1) > width || 2 * (rings + 1) > height;
    ClipUnlessInside clip(dc, L.r, !collapses);
    if (clip.Drawable()) {
        DcPenScope pen(dc);
        for (long long i = 0; i < rings; i++) {
            const int l = (int)(L.r.left + 1 + i), t = (int)(L.r.top + 1 + i);
            const int rr = (int)(L.r.right - 1 - i), b = (int)(L.r.bottom - 1 - i);
            // The pushed-in accent covers every pixel of the ring's light
            // edge (one more at the bottom), so that edge is only drawn
            // raised; but not on a ring turned upside down, whose light edge
            // starts a row above the accent.
            if (!L.in || b - 1 < t)
                Line3(dc, pen, light, l, b - 1, l, t, rr, t);
            Line3(dc, pen, dark, l + 1, b - 1, rr - 1, b - 1, rr - 1, t);
            if (L.in)
                Line3(dc, pen, kPushedAccent, l, b, l, t, rr, t);
        }
    }
}

static void ThemedBackground(HostInstance instance, HDC dc, const BevelButtonData *data, const BevelLayout &L)
{
    int state;
    if (data->pressed)
        state = TS_PRESSED;
    else if (data->value)
        state = data->hot ? TS_HOTCHECKED : TS_CHECKED;
    else
        state = data->hot ? TS_HOT : TS_NORMAL;
    // Only the normal toolbar button is see-through.
    if (state == TS_NORMAL) {
        HWND control = host::GetControlHandle(instance);
        if (HWND tab = FindTabControlAncestor(control)) {
            RECT t;
            GetWindowRect(tab, &t);
            HWND window = host::GetWindowHandle(host::GetControlWindow(instance));
            ScreenToClient(window, reinterpret_cast<POINT *>(&t.left));
            ScreenToClient(window, reinterpret_cast<POINT *>(&t.right));
            t.right = t.left + (L.r.right - L.r.left);
            t.bottom = t.top + (L.r.bottom - L.r.top);
            ThemeDrawParentBackground(control, dc, &t);
        } else {
            ThemeDrawParentBackground(control, dc, NULL);
        }
    }
    // A button smaller than its frame has no face for the toolbar button; the
    // style would paint the mirrored rectangle, outside the control.
    if (!IsEmptyRect(L.k))
        ThemeDrawBackground(g_bevelButtonTheme.handle, dc, TP_BUTTON, state, &L.k, NULL);
}

// Black frame, rings and face; the grey frame and face when disabled; the
// toolbar button of the visual style. The classic frames are the whole
// button filled in the frame's colour with the rest over it: the same pixels
// as a framed rectangle, in fewer calls.
static void PaintBackground(HostInstance instance, HDC dc, const BevelButtonData *data, const BevelLayout &L)
{
    if (L.themed) {
        if (L.enabled)
            ThemedBackground(instance, dc, data, L);
        return;
    }
    const COLORREF fill = GetSysColor(L.in ? COLOR_BTNSHADOW : COLOR_BTNFACE);
    FillRect(dc, &L.r, static_cast<HBRUSH>(GetStockObject(L.enabled ? BLACK_BRUSH : DKGRAY_BRUSH)));
    if (L.enabled)
        PaintRings(dc, L, GetSysColor(L.in ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT),
                   GetSysColor(L.in ? COLOR_BTNFACE : COLOR_BTNSHADOW));
    FillFace(dc, L.k, fill);
}

// A pressed icon moves one pixel down and right.
static void PaintIcon(HDC dc, const BevelButtonData *data, const BevelLayout &L)
{
    HostRect at = {Clamp16(L.iconBox.top), Clamp16(L.iconBox.left), Clamp16(L.iconBox.bottom),
                   Clamp16(L.iconBox.right)};
    uint32_t option = static_cast<const HostPictureHeader *>(data->icon)->drawOption;
    host::DrawPicturePrimitive(dc, data->icon, &at, option);
}

static void PaintCaption(HDC dc, const BevelButtonData *data, const BevelLayout &L)
{
    HGDIOBJ oldFont = SelectObject(dc, L.font);
    const RECT t = {Clamp16(L.captionAt.x), Clamp16(L.captionAt.y), L.r.right, L.r.bottom};
    DrawCaption(dc, data, L.shown, L.length, t, L.enabled, L.themed);
    SelectObject(dc, oldFont);
}

// Icon (when `withIcon`) and caption over it, clipped to the face. The clip
// is left out only where nothing either paints can fall outside the face:
// on a raster target drawn one unit to a pixel (where the caption's ink is
// as measured), with caption and icon inside it. False when the clip could
// not be set, and so nothing was painted.
static bool PaintFaceContent(HDC dc, const BevelButtonData *data, const BevelLayout &L, bool withIcon)
{
    const bool icon = withIcon && L.hasIcon;
    const bool inFace = (L.length == 0 || Inside(L.captionInk, L.k)) && (!icon || Inside(L.iconBox, L.k)) &&
                        PixelCacheStandsInFor(dc, kPaintsText);
    ClipUnlessInside clip(dc, L.k, inFace);
    if (clip.Drawable()) {
        if (icon)
            PaintIcon(dc, data, L);
        PaintCaption(dc, data, L);
    }
    return clip.Drawable();
}

// Over the face and, on a small button, the rings and frame, with the
// host's pen; never outside the control.
static void PaintIndicator(HDC dc, const BevelLayout &L)
{
    if (!L.hasMenu)
        return;
    ClipUnlessInside clip(dc, L.r, Inside(L.indicatorBox, L.r));
    if (clip.Drawable()) {
        HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_BRUSH));
        Polygon(dc, L.indicator, 3);
        SelectObject(dc, old);
    }
}

// --- Kept looks -------------------------------------------------------------

// Everything the classic look but its icon is drawn from, besides its size
// and the host pen's colour, which the cache compares itself.
struct KeptLookKey {
    uint32_t bevel, look;
    uint32_t light, shadow, face, text;
    uint32_t captionAt;     // relative to the control, 16 bits each way
    uint32_t generation;    // of the caption's font and measure
};

struct KeptLookPaint {
    const BevelButtonData *data;
    const BevelLayout *layout;
};

static bool PaintKeptLook(HDC dc, const void *context)
{
    const KeptLookPaint *p = static_cast<const KeptLookPaint *>(context);
    PaintBackground(NULL, dc, p->data, *p->layout);
    const bool painted = PaintFaceContent(dc, p->data, *p->layout, false);
    PaintIndicator(dc, *p->layout);
    return painted;
}

// The classic button from the pixels kept since it was last painted from the
// same state (all but the icon), then the host's icon over them. False,
// with nothing drawn, where the look cannot be kept: the caption's measure
// is not the instance's own, or the icon lies near enough to the caption or
// indicator that drawing it last could cover what belongs over it.
static bool DrawKeptLook(HDC dc, const BevelButtonData *data, const BevelLayout &L)
{
    BevelKept *kept = data->kept;
    if (!kept || L.themed || L.length >= kMeasuredTextBytes || CaptionSpacedOut(dc, L.caption, L.shown, L.length))
        return false;
    const long long dx = L.captionAt.x - L.r.left, dy = L.captionAt.y - L.r.top;
    if (!Fits16(dx) || !Fits16(dy))
        return false;
    if (L.hasIcon && ((L.length > 0 && Meet(L.iconBox, L.captionInk)) || (L.hasMenu && Meet(L.iconBox, L.indicatorBox))))
        return false;
    const KeptLookKey key = {
        (uint32_t)data->bevel,
        (uint32_t)(L.in | L.pressed << 1 | L.enabled << 2 | L.hasMenu << 3),
        GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNFACE),
        GetSysColor(COLOR_BTNTEXT),
        (uint32_t)(uint16_t)dx | (uint32_t)(uint16_t)dy << 16,
        kept->generation,
    };
    const KeptLookPaint paint = {data, &L};
    PixelCacheDraw(&g_keptLooks, kept, 0, dc, L.r, key, kPaintsText | (L.hasMenu ? kPaintsWithTargetPen : 0),
                   PaintKeptLook, &paint);
    if (L.hasIcon) {
        ClipUnlessInside clip(dc, L.k, Inside(L.iconBox, L.k));
        if (clip.Drawable())
            PaintIcon(dc, data, L);
    }
    return true;
}

void ForgetBevelPixels(const BevelKept *kept)
{
    PixelCacheForgetOwner(&g_keptLooks, kept);
}

void FreeBevelPixels()
{
    PixelCacheFree(&g_keptLooks);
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
        BevelLayout L;
        StartLayout(&L, data, bounds, host::GetControlEnabled(instance) != 0, g_bevelButtonTheme.handle != NULL,
                    HostStringText(text), HostStringLength(text));
        bool temporaryFont;
        L.font = CaptionFontFor(dc, data, &temporaryFont);
        HGDIOBJ oldFont = SelectObject(dc, L.font);
        FinishLayout(&L, data, MeasureKeptCaption(dc, temporaryFont ? nullptr : data->kept, L.shown, L.length));
        if (temporaryFont || !DrawKeptLook(dc, data, L)) {
            PaintBackground(instance, dc, data, L);
            PaintFaceContent(dc, data, L, true);
            PaintIndicator(dc, L);
        }
        SelectObject(dc, oldFont);
        if (temporaryFont)
            DeleteObject(L.font);
    }
    if (borrowed)
        host::UnlockObject(graphics);
    host::UnlockString(text);
}
