// The artwork's shapes, as tools/artwork/generate.py draws them, at any dpi.
// Lengths below are in pixels at 96 dpi and scale with the dpi; colours and
// gradients depend on relative position only. At 96 dpi every step rounds
// as the generator's Python does (doubles, round half to even), so that
// the result is the stored pictures'.
#include "artwork.h"
#include "dpi.h"

#include <math.h>   // fabs

namespace {

const int kMinDpi = kBaseDpi / 4, kMaxDpi = kBaseDpi * 10;   // a tile of 8 to 310 pixels
const int kBackgroundWidth = 3360, kBackgroundHeight = 4890, kTileSide = 465;   // twips
const int kSamples = 4;    // supersampling per axis
const double kPi = 3.14159265358979323846;
const double kRadiansToDegrees = 180.0 / kPi;   // math.degrees' factor

struct Colour {
    int rgb[3];
};

const Colour kBackgroundEdge = {{8, 46, 128}}, kBackgroundMiddle = {{74, 138, 222}};
const double kBackgroundFall = 0.08;   // how much darker the bottom row is
const Colour kInk = {{255, 255, 255}}, kPressedInk = {{178, 178, 186}};
const double kPressedBody = 0.62, kEdgeShade = 0.55, kGlossShade = 1.28, kDeepShade = 0.8;
const double kOuterRadius = 7.0, kBorder = 1.0, kInnerRadius = 6.0;

// The x87 instructions that MinGW's cos, atan2, fmod, sqrt and lrint run,
// without the library's error handling and range reduction, which these
// arguments never need (600 bytes). The transcendental ones answer with
// 64-bit mantissas whatever the precision: stored, they round to the double
// the generator's library returns.
double AsDouble(double v)
{
    volatile double stored = v;
    return stored;
}

double Cos(double radians)   // |radians| < 2^63
{
    __asm__("fcos" : "+t"(radians));
    return AsDouble(radians);
}

double Atan2(double y, double x)
{
    double angle;
    __asm__("fpatan" : "=t"(angle) : "0"(x), "u"(y) : "st(1)");
    return AsDouble(angle);
}

double Fmod(double v, double divisor)
{
    double rest;
    __asm__("1: fprem\n\tfnstsw %%ax\n\tsahf\n\tjp 1b" : "=t"(rest) : "0"(v), "u"(divisor) : "ax", "cc");
    return rest;
}

double Sqrt(double v)
{
    __asm__("fsqrt" : "+t"(v));
    return v;
}

// Python's int(round(v)): to the nearest, halves to even (the x87's
// default rounding).
int Round(double v)
{
    int n;
    __asm__("fistpl %0" : "=m"(n) : "t"(v) : "st");
    return n;
}

double Degrees(double radians) { return radians * kRadiansToDegrees; }

int Clamp(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

Colour Scale(const Colour &c, double k)
{
    Colour out;
    for (int i = 0; i < 3; i++)
        out.rgb[i] = Clamp(Round(c.rgb[i] * k));
    return out;
}

Colour Mix(const Colour &a, const Colour &b, double t)
{
    Colour out;
    for (int i = 0; i < 3; i++)
        out.rgb[i] = Round(a.rgb[i] + (b.rgb[i] - a.rgb[i]) * t);
    return out;
}

void Put(BYTE *bgr, const Colour &c)
{
    bgr[0] = (BYTE)c.rgb[2];
    bgr[1] = (BYTE)c.rgb[1];
    bgr[2] = (BYTE)c.rgb[0];
}

// Blue, lighter towards the middle column, a little darker towards the bottom.
Colour BackgroundAt(int x, int y, int width, int height)
{
    double t = 0.5 - 0.5 * Cos(2 * kPi * x / (width - 1));
    return Scale(Mix(kBackgroundEdge, kBackgroundMiddle, t), 1.0 - kBackgroundFall * y / (height - 1));
}

// The shapes of a tile at one size: k the scale, c its centre, last its
// last pixel (pixel centres are whole numbers).
struct Geometry {
    double k, c, last;
};

typedef bool (*Symbol)(double x, double y, const Geometry &g);

// Python's min(max(v, low), high).
double Clip(double v, double low, double high)
{
    double raised = v < low ? low : v;
    return raised > high ? high : raised;
}

__attribute__((noinline)) bool InsideRoundedSquare(double x, double y, double low, double high, double r)
{
    if (x < low || x > high || y < low || y > high)
        return false;
    double cx = Clip(x, low + r, high - r), cy = Clip(y, low + r, high - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// On the 96-dpi sample grid the sum of squares is exact, so its correctly
// rounded root is what the generator's math.hypot returns.
double Distance(double dx, double dy) { return Sqrt(dx * dx + dy * dy); }

const double kRingRadius = 7.6, kRingHalfWidth = 1.3, kDashHalfWidth = 1.4;

// A ring open at the top with a bar through the gap.
bool PowerSymbol(double x, double y, const Geometry &g)
{
    const double kGap = 38;                     // degrees either side of straight up
    const double kBarTop = 10.0, kBarEnd = 2.5;  // above the centre
    double dx = x - g.c, dy = y - g.c;
    if (fabs(Distance(dx, dy) - kRingRadius * g.k) <= kRingHalfWidth * g.k && fabs(Degrees(Atan2(dx, -dy))) >= kGap)
        return true;
    double top = g.c - kBarTop * g.k, end = g.c - kBarEnd * g.k;
    double bar = y < top ? Distance(dx, y - top) : y > end ? Distance(dx, y - end) : fabs(dx);
    return bar <= kRingHalfWidth * g.k;
}

// Eight arc dashes around the centre, the sign of a restart.
bool DashedRing(double x, double y, const Geometry &g)
{
    const double kPeriod = 45, kDash = 28, kTurn = 11.25;   // degrees
    double dx = x - g.c, dy = y - g.c;
    if (fabs(Distance(dx, dy) - kRingRadius * g.k) > kDashHalfWidth * g.k)
        return false;
    return Fmod(Degrees(Atan2(dy, dx)) + 360 + kTurn, kPeriod) < kDash;
}

// An upward triangle over a bar.
bool EjectSymbol(double x, double y, const Geometry &g)
{
    const double kTop = 7.5, kBase = 1.0, kHalfWidth = 7.0;   // above, below the centre
    const double kBarTop = 3.5, kBarBottom = 6.5;              // below the centre
    double top = g.c - kTop * g.k, base = g.c + kBase * g.k, half = kHalfWidth * g.k;
    double dx = fabs(x - g.c);
    if (top <= y && y <= base && dx <= half * (y - top) / (base - top))
        return true;
    return dx <= half && g.c + kBarTop * g.k <= y && y <= g.c + kBarBottom * g.k;
}

const struct {
    Colour base;
    Symbol symbol;
} kTiles[] = {
    {{{226, 38, 38}}, PowerSymbol},    // Shutdown
    {{{40, 172, 64}}, DashedRing},     // RestartComputer
    {{{138, 62, 190}}, DashedRing},    // RestartWindows
    {{{244, 142, 24}}, PowerSymbol},   // Standby
    {{{42, 104, 214}}, EjectSymbol},   // Hibernate
};

HBITMAP NewPicture(int width, int height, BYTE **bits, int *stride)
{
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;   // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    *stride = (width * 3 + 3) & ~3;
    return CreateDIBSection(NULL, &bi, DIB_RGB_COLORS, reinterpret_cast<void **>(bits), NULL, 0);
}

// Python's int(round(sum / count)) for whole numbers, without a division's
// rounding: halves go to the even neighbour.
int RoundedMean(int sum, int count)
{
    int q = sum / count, twice = 2 * (sum % count);
    return twice > count || (twice == count && (q & 1)) ? q + 1 : q;
}

__attribute__((noinline)) HBITMAP Background(int dpi)
{
    const int width = TwipsToPixels(kBackgroundWidth, dpi), height = TwipsToPixels(kBackgroundHeight, dpi);
    BYTE *bits;
    int stride;
    HBITMAP picture = NewPicture(width, height, &bits, &stride);
    if (!picture)
        return NULL;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            Put(bits + y * stride + x * 3, BackgroundAt(x, y, width, height));
    return picture;
}

__attribute__((noinline)) HBITMAP Tile(TileArt art, bool pressed, int dpi, POINT place)
{
    const int side = TwipsToPixels(kTileSide, dpi);
    const int backgroundWidth = TwipsToPixels(kBackgroundWidth, dpi);
    const int backgroundHeight = TwipsToPixels(kBackgroundHeight, dpi);
    BYTE *bits;
    int stride;
    HBITMAP picture = NewPicture(side, side, &bits, &stride);
    if (!picture)
        return NULL;
    const Geometry g = {(double)dpi / kBaseDpi, (side - 1) / 2.0, (double)(side - 1)};
    const Colour &base = kTiles[(int)art].base;
    const Colour body = pressed ? Scale(base, kPressedBody) : base;
    const Colour &ink = pressed ? kPressedInk : kInk;
    const Colour edge = Scale(body, kEdgeShade), gloss = Scale(body, kGlossShade), deep = Scale(body, kDeepShade);
    const Symbol symbol = kTiles[(int)art].symbol;
    for (int py = 0; py < side; py++) {
        for (int px = 0; px < side; px++) {
            int sum[3] = {}, cover = 0;
            for (int sy = 0; sy < kSamples; sy++) {
                for (int sx = 0; sx < kSamples; sx++) {
                    double x = px + (sx + 0.5) / kSamples - 0.5, y = py + (sy + 0.5) / kSamples - 0.5;
                    if (!InsideRoundedSquare(x, y, 0, g.last, kOuterRadius * g.k))
                        continue;
                    cover++;
                    Colour c;
                    if (!InsideRoundedSquare(x, y, kBorder * g.k, g.last - kBorder * g.k, kInnerRadius * g.k)) {
                        c = edge;
                    } else if (symbol(x, y, g)) {
                        c = ink;
                    } else {
                        // Glossy top half, deeper towards the bottom.
                        double t = y / g.last;
                        c = t < 0.5 ? Mix(gloss, body, t * 2) : Mix(body, deep, (t - 0.5) * 2);
                    }
                    for (int i = 0; i < 3; i++)
                        sum[i] += c.rgb[i];
                }
            }
            Colour out;
            // Pixels less than half covered are the background's, as the
            // stored tiles are plain pictures without transparency.
            if (cover * 2 >= kSamples * kSamples) {
                for (int i = 0; i < 3; i++)
                    out.rgb[i] = RoundedMean(sum[i], cover);
            } else {
                out = BackgroundAt(place.x + px, place.y + py, backgroundWidth, backgroundHeight);
            }
            Put(bits + py * stride + px * 3, out);
        }
    }
    return picture;
}

// MinGW starts programs with the x87 rounding to 64-bit mantissas; at 53
// bits its additions, products, quotients and roots round exactly as
// doubles do, whatever the caller left there.
class DoublePrecision {
public:
    DoublePrecision()
    {
        __asm__ __volatile__("fnstcw %0" : "=m"(saved_));
        unsigned short control = (saved_ & ~0x300) | 0x200;
        __asm__ __volatile__("fldcw %0" : : "m"(control));
    }
    ~DoublePrecision() { __asm__ __volatile__("fldcw %0" : : "m"(saved_)); }

private:
    unsigned short saved_;
};

}  // namespace

HBITMAP DrawBackground(int dpi)
{
    if (dpi < kMinDpi || dpi > kMaxDpi)
        return NULL;
    DoublePrecision precision;
    return Background(dpi);
}

HBITMAP DrawTile(TileArt art, bool pressed, int dpi, POINT place)
{
    if (dpi < kMinDpi || dpi > kMaxDpi || (unsigned)art >= sizeof kTiles / sizeof kTiles[0])
        return NULL;
    DoublePrecision precision;
    return Tile(art, pressed, dpi, place);
}
