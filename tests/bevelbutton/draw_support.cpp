/*
 * Builds the expected pictures of a classic bevel button and the helpers that draw the real one
 * for comparison. ClassicBackground sets frame, ring and face pixels one at a time through Set,
 * HLine, VLine and Segment, and ClassicFace returns the rectangle that the same ring count leaves
 * inside. PaintOverlay and PaintTriangle hand an image to GDI through DibCanvas and get the result
 * back when the canvas is destroyed. StraightDrawing swaps the plug-in's CreateCompatibleDC import
 * for as long as it lives. DrawSetUpButton, InMargin and DifferencesOutsideFace draw and compare
 * canvases that carry the kSentinel margin.
 */
#include "draw_support.h"

#include "modules.h"
#include "shipped_host.h"

#include <string.h>

#include <algorithm>

namespace bevel {

using testkit::Image;
using testkit::Rgb;

// Pixels outside the image are dropped, so rings past a small button's middle and face rows with
// inverted bounds need no range checks.
static void Set(Image *img, int x, int y, COLORREF c)
{
    if (x >= 0 && y >= 0 && x < img->width && y < img->height)
        img->pixels[y * img->width + x] = Rgb(c);
}

static void HLine(Image *img, int x0, int x1, int y, COLORREF c)   // x0..x1 inclusive
{
    for (int x = x0; x <= x1; x++)
        Set(img, x, y, c);
}

static void VLine(Image *img, int x, int y0, int y1, COLORREF c)
{
    for (int y = y0; y <= y1; y++)
        Set(img, x, y, c);
}

// What LineTo paints from (x0, y0) to (x1, y1) on a row or a column: every
// pixel but the last, in either direction.
static void Segment(Image *img, int x0, int y0, int x1, int y1, COLORREF c)
{
    // Each step is -1, 0 or +1, so a segment runs either way along a row or a column. From (5, 3)
    // to (2, 3) it paints x 5, 4 and 3; with equal ends it paints nothing.
    const int dx = x1 > x0 ? 1 : x1 < x0 ? -1 : 0, dy = y1 > y0 ? 1 : y1 < y0 ? -1 : 0;
    for (int x = x0, y = y0; x != x1 || y != y1; x += dx, y += dy)
        Set(img, x, y, c);
}

// Inverted once the rings pass the button's middle.
RECT ClassicFace(int w, int h, const ClassicLook &look)
{
    // The inset is one pixel of frame plus one per ring. There are bevel + 1 rings when enabled
    // with a bevel of 0 or more, and none otherwise. The sum is taken in long long and capped at w
    // + h, so a bevel of INT_MAX cannot overflow. For 60 x 22 with bevel 2 the inset is 4, giving
    // (4, 4, 56, 18).
    const int inset = 1 + (look.enabled && look.bevel >= 0 ? (int)std::min<long long>(look.bevel + 1LL, w + h) : 0);
    return RECT{inset, inset, w - inset, h - inset};
}

// The image in a DIB section and back, so that GDI can paint on it.
struct DibCanvas {
    testkit::Dib dib;
    HDC dc;
    Image *image;
    // The image's pixels are copied in at 4 bytes each, so GDI draws over what the image already
    // shows.
    explicit DibCanvas(Image *img) : dib(img->width, img->height), dc(dib.Dc()), image(img)
    {
        memcpy(dib.Bits(), img->pixels.data(), img->pixels.size() * 4);
    }
    // Whatever GDI drew reaches the image only here, when the canvas goes out of scope.
    ~DibCanvas() { *image = dib.Read(); }
};

Image ClassicBackground(int w, int h, const ClassicLook &look)
{
    Image img;
    img.width = w;
    img.height = h;
    // Magenta is the colour BevelDraw::Draw fills the canvas with, and it stays on any pixel that
    // no line or fill reaches.
    img.pixels.assign(w * h, 0xFF00FF);
    bool in = look.pressed || look.value;
    COLORREF frame = look.enabled ? RGB(0, 0, 0) : RGB(64, 64, 64);
    HLine(&img, 0, w - 1, 0, frame);
    HLine(&img, 0, w - 1, h - 1, frame);
    VLine(&img, 0, 0, h - 1, frame);
    VLine(&img, w - 1, 0, h - 1, frame);
    RECT k = {1, 1, w - 1, h - 1};
    if (look.enabled) {
        // Pushed in, the top-left lines take the shadow colour and the bottom-right lines the face
        // colour; raised, they take highlight and shadow.
        COLORREF light = GetSysColor(in ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
        COLORREF dark = GetSysColor(in ? COLOR_BTNFACE : COLOR_BTNSHADOW);
        // Every ring, also past the middle, where its rectangle is inverted
        // and its lines cross the rings within (those past w + h touch
        // nothing of the button).
        for (long long i = 0; i <= look.bevel && i < w + h; i++) {
            int l = k.left, t = k.top, r = k.right, b = k.bottom;
            // The light left and top edges go first, then the dark bottom and right edges. Because
            // Segment leaves out each end pixel, the top-right and bottom-left corners stay light
            // and the bottom-right corner is dark.
            Segment(&img, l, b - 1, l, t, light);
            Segment(&img, l, t, r, t, light);
            Segment(&img, l + 1, b - 1, r - 1, b - 1, dark);
            Segment(&img, r - 1, b - 1, r - 1, t, dark);
            if (in) {
                // The dark grey line starts at row b, one below the light left edge, so it also
                // covers the pixel under the ring's bottom-left corner.
                Segment(&img, l, b, l, t, RGB(85, 85, 85));
                Segment(&img, l, t, r, t, RGB(85, 85, 85));
            }
            // Once this rectangle inverts, the next ring's segments run backwards, and Segment
            // follows them.
            k = RECT{l + 1, t + 1, r - 1, b - 1};
        }
    }
    COLORREF fill = GetSysColor(in ? COLOR_BTNSHADOW : COLOR_BTNFACE);
    // k is now ClassicFace's rectangle; an inverted one fills no row.
    for (int y = k.top; y < k.bottom; y++)
        HLine(&img, k.left, k.right - 1, y, fill);
    return img;
}

HFONT MakeFont(const FontSpec &f)
{
    // The caller owns and deletes the font. f.height follows CreateFont: negative for a character
    // height, positive for a cell height.
    return CreateFontA(f.height, 0, 0, 0, f.weight, f.italic, f.underline, 0, DEFAULT_CHARSET, 0, 0, 0, 0, f.face);
}

SIZE CaptionSize(const FontSpec &f, const char *stripped)
{
    HDC dc = CreateCompatibleDC(NULL);
    HFONT font = MakeFont(f);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE s = {0, 0};
    GetTextExtentPoint32A(dc, stripped, lstrlenA(stripped), &s);
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    // The height is the full line including its external leading, not the text extent's own
    // height.
    s.cy = tm.tmAscent + tm.tmDescent + tm.tmExternalLeading;
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return s;
}

void PaintOverlay(Image *image, const Overlay &o)
{
    DibCanvas canvas(image);
    HDC dc = canvas.dc;
    // An inverted face, as collapsed rings leave, is narrowed to an empty clip, so neither icon
    // nor caption shows.
    RECT clip = o.face;
    if (clip.right < clip.left)
        clip.right = clip.left;
    if (clip.bottom < clip.top)
        clip.bottom = clip.top;
    HRGN rgn = CreateRectRgnIndirect(&clip);
    SelectClipRgn(dc, rgn);
    DeleteObject(rgn);
    // The icon goes first so the caption lies over it.
    if (o.icon) {
        HBRUSH b = CreateSolidBrush(o.iconColour);
        FillRect(dc, &o.iconRect, b);
        DeleteObject(b);
    }
    HFONT font = MakeFont(o.font);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    // DrawTextA still handles & here, underlining the next letter and showing && as a single &.
    // The position comes from the caller's measure of the stripped text.
    RECT t = {o.tx, o.ty, image->width, image->height};
    if (o.embossed) {
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        RECT up = {t.left + 1, t.top + 1, t.right, t.bottom};
        DrawTextA(dc, o.caption, -1, &up, DT_SINGLELINE | DT_NOCLIP);
    }
    SetTextColor(dc, o.textColour);
    DrawTextA(dc, o.caption, -1, &t, DT_SINGLELINE | DT_NOCLIP);
    SelectObject(dc, oldFont);
    DeleteObject(font);
}

void PaintTriangle(Image *image, POINT a, POINT b, POINT c)
{
    DibCanvas canvas(image);
    POINT p[3] = {a, b, c};
    HGDIOBJ old = SelectObject(canvas.dc, GetStockObject(BLACK_BRUSH));
    Polygon(canvas.dc, p, 3);
    SelectObject(canvas.dc, old);
}

static HDC WINAPI NoCompatibleDc(HDC)
{
    return NULL;
}

StraightDrawing::StraightDrawing(HMODULE plugin) : plugin_(plugin)
{
    // PatchImport returns the entry it replaced, or null when the plug-in has no such import; in
    // that case nothing is restored later.
    real_ = testkit::PatchImport(plugin, "GDI32.dll", "CreateCompatibleDC", (void *)NoCompatibleDc);
    EXPECT_NE(nullptr, real_) << "the plug-in imports CreateCompatibleDC";
}

StraightDrawing::~StraightDrawing()
{
    if (real_)
        testkit::PatchImport(plugin_, "GDI32.dll", "CreateCompatibleDC", real_);
}

ButtonSetup SetInt(const char *property, int32_t value)
{
    return [=](StandInHost &h, HostControl *c) { EXPECT_TRUE(h.SetInteger(c, property, value)) << property; };
}

ButtonSetup SetFlag(const char *property, bool value)
{
    return [=](StandInHost &h, HostControl *c) { EXPECT_TRUE(h.SetBoolean(c, property, value)) << property; };
}

ButtonSetup SetText(const char *property, const char *text)
{
    // The text is copied so the setup can run after the caller's buffer is gone. Property names
    // are kept only as pointers and must outlive the setup.
    std::string copy = text;
    return [=](StandInHost &h, HostControl *c) {
        EXPECT_TRUE(h.SetObject(c, property, h.NewString(copy.c_str()))) << property;
    };
}

ButtonSetup SetIcon(int width, int height, COLORREF colour)
{
    return [=](StandInHost &h, HostControl *c) { h.SetObject(c, "Icon", h.NewPicture(width, height, colour)); };
}

ButtonSetup NoIcon()
{
    return [](StandInHost &h, HostControl *c) { h.SetObject(c, "Icon", nullptr); };
}

Image DrawSetUpButton(StandInHost &host, int w, int h, const std::vector<ButtonSetup> &setup, bool enabled)
{
    HostControl *c = host.Create("BevelButton", 20, 30, w, h);
    host.SetCanvasMargin(c, kFaceMargin);
    for (const ButtonSetup &s : setup)
        s(host, c);
    host.SetEnabled(c, enabled);
    // Both draws start from a sentinel-filled canvas, so only what the button keeps internally
    // carries over from the first draw into the returned one.
    host.Fill(c, kSentinel);
    EXPECT_TRUE(host.Redraw(c));
    host.Fill(c, kSentinel);
    EXPECT_TRUE(host.Redraw(c));
    Image img = hostkit::CanvasImage(c);
    host.Destroy(c);
    return img;
}

Image InMargin(const Image &control)
{
    Image img;
    // A 60 x 22 picture becomes 76 x 38, placed at (8, 8).
    img.width = control.width + 2 * kFaceMargin;
    img.height = control.height + 2 * kFaceMargin;
    img.pixels.assign(img.width * img.height, Rgb(kSentinel));
    for (int y = 0; y < control.height; y++)
        for (int x = 0; x < control.width; x++)
            img.pixels[(y + kFaceMargin) * img.width + x + kFaceMargin] = control.At(x, y);
    return img;
}

std::string DifferencesOutsideFace(const Image &got, const Image &bare, RECT face, const std::string &name)
{
    if (got.width != bare.width || got.height != bare.height)
        return Differences(got, bare, name);
    Image masked = got;
    // The face is control-relative, while the canvas has the margin round it: face (2, 2, 58, 28)
    // covers canvas (10, 10, 66, 36). The face's pixels are taken from bare, so only differences
    // outside it remain.
    OffsetRect(&face, kFaceMargin, kFaceMargin);
    for (int y = face.top; y < face.bottom; y++)
        for (int x = face.left; x < face.right; x++)
            if (x >= 0 && y >= 0 && x < got.width && y < got.height)
                masked.pixels[y * got.width + x] = bare.pixels[y * got.width + x];
    return Differences(masked, bare, name);
}

}  // namespace bevel
