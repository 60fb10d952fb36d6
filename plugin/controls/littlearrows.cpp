// LittleArrows: a stacked up/down arrow pair that repeats while held.
#include "littlearrows.h"

#include "../frame.h"
#include "../pixel_cache.h"
#include "../paint.h"
#include "../theme.h"

enum { kUpEvent, kDownEvent };
enum { kNoPart, kUpPart, kDownPart };

// The arrows occupy this much of the control, from its top-left corner; the
// up arrow is the rows above kDownTop.
static const int kArrowsWidth = 13, kArrowsHeight = 23, kDownTop = 12;

// A held arrow starts repeating once the press is more than this old (in
// CoarseTicks units of 16 ms: 400 ms), and repeats at most once per
// kRepeatSpacing milliseconds.
static const DWORD kRepeatDelay = 25;
static const DWORD kRepeatSpacing = 15;

// Shared by every LittleArrows; open while any of them lives.
static ClassTheme g_spinTheme = {L"Spin", NULL, 0, 0};

// The classic looks of every LittleArrows, kept as pixels while any of them
// lives: no part, the up or the down arrow held, enabled and disabled.
static PixelCache g_classicLooks = {6, kArrowsWidth, kArrowsHeight, nullptr, NULL, NULL, NULL, 0};

// GetTickCount of the last repeat of "Up" and of "Down", for all instances.
static DWORD g_repeatClock[3];

static LittleArrowsData *Data(HostInstance instance)
{
    return InstanceData<LittleArrowsData>(instance, g_littleArrowsDefinition);
}

// The arrow under a window point, or kNoPart outside the arrow area.
static int PartAt(const HostRect &bounds, int x, int y)
{
    if (x < bounds.left || x >= bounds.left + kArrowsWidth || y < bounds.top || y >= bounds.top + kArrowsHeight)
        return kNoPart;
    return y < bounds.top + kDownTop ? kUpPart : kDownPart;
}

// Tick counters wrap (GetTickCount every 49.7 days, so CoarseTicks, its
// value divided by 16, within 28 bits): elapsed times are differences taken
// modulo the counter's range, never comparisons of raw readings.
static DWORD CoarseElapsed(DWORD now, DWORD then)
{
    return (now - then) & (0xFFFFFFFFu / 16);
}

static void DrawThemed(HDC dc, HTHEME theme, int left, int top, int pressedPart, bool enabled, int hotPart)
{
    const RECT up = {left, top, left + kArrowsWidth, top + 11};
    const RECT down = {left, top + kDownTop, left + kArrowsWidth, top + kArrowsHeight};
    if (!enabled) {
        ThemeDrawBackground(theme, dc, SPNP_UP, UPS_DISABLED, &up, NULL);
        ThemeDrawBackground(theme, dc, SPNP_DOWN, DNS_DISABLED, &down, NULL);
    } else if (pressedPart == kUpPart) {
        // The other arrow keeps whatever it showed.
        ThemeDrawBackground(theme, dc, SPNP_UP, UPS_PRESSED, &up, NULL);
    } else if (pressedPart == kDownPart) {
        ThemeDrawBackground(theme, dc, SPNP_DOWN, DNS_PRESSED, &down, NULL);
    } else {
        ThemeDrawBackground(theme, dc, SPNP_UP, hotPart == kUpPart ? UPS_HOT : UPS_NORMAL, &up, NULL);
        ThemeDrawBackground(theme, dc, SPNP_DOWN, hotPart == kDownPart ? DNS_HOT : DNS_NORMAL, &down, NULL);
    }
}

// One classic button's relief, with the DC pen; the face is already filled.
static void DrawRelief(HDC dc, DcPenScope &pen, const POINT (&lit)[3], const POINT (&shaded)[3], bool pressed,
                       bool enabled)
{
    int litColour = COLOR_BTNHIGHLIGHT, shadedColour = COLOR_BTNSHADOW;
    if (!enabled)
        litColour = shadedColour = COLOR_BTNFACE;
    else if (pressed)
        litColour = COLOR_BTNSHADOW, shadedColour = COLOR_BTNFACE;
    pen.SetColour(GetSysColor(litColour));
    Polyline(dc, lit, 3);
    pen.SetColour(GetSysColor(shadedColour));
    Polyline(dc, shaded, 3);
}

// One glyph, given unpressed; a pressed glyph moves one pixel down and right.
// Drawn with the DC's own pen as its outline and the brush selected.
static void DrawGlyph(HDC dc, const POINT (&glyph)[3], bool pressed)
{
    const int d = pressed ? 1 : 0;
    POINT corners[3];
    for (int i = 0; i < 3; i++)
        corners[i].x = glyph[i].x + d, corners[i].y = glyph[i].y + d;
    Polygon(dc, corners, 3);
}

// The frame, then each button's face, relief and glyph. The row between
// the faces is the divider, in the DC's own pen: with a pen that draws
// nothing it keeps what was there.
static void DrawClassic(HDC dc, int L, int T, int pressedPart, bool enabled)
{
    const RECT frame = {L, T, L + kArrowsWidth, T + kArrowsHeight};
    FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(enabled ? BLACK_BRUSH : DKGRAY_BRUSH)));
    const POINT divider[2] = {{L, T + 11}, {L + 12, T + 11}};
    Polyline(dc, divider, 2);
    const RECT upFace = {L + 1, T + 1, L + 12, T + 11}, downFace = {L + 1, T + 12, L + 12, T + 22};
    FillColour(dc, &upFace, GetSysColor(COLOR_BTNFACE));
    FillColour(dc, &downFace, GetSysColor(COLOR_BTNFACE));

    const POINT upLit[3] = {{L + 1, T + 9}, {L + 1, T + 1}, {L + 11, T + 1}};
    const POINT upShaded[3] = {{L + 2, T + 10}, {L + 11, T + 10}, {L + 11, T + 1}};
    const POINT upGlyph[3] = {{L + 3, T + 7}, {L + 6, T + 4}, {L + 9, T + 7}};
    const POINT downLit[3] = {{L + 1, T + 20}, {L + 1, T + 12}, {L + 10, T + 12}};
    const POINT downShaded[3] = {{L + 2, T + 21}, {L + 11, T + 21}, {L + 11, T + 13}};
    const POINT downGlyph[3] = {{L + 3, T + 15}, {L + 6, T + 18}, {L + 9, T + 15}};
    {
        DcPenScope pen(dc);
        DrawRelief(dc, pen, upLit, upShaded, pressedPart == kUpPart, enabled);
        DrawRelief(dc, pen, downLit, downShaded, pressedPart == kDownPart, enabled);
    }
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(enabled ? BLACK_BRUSH : LTGRAY_BRUSH));
    DrawGlyph(dc, upGlyph, pressedPart == kUpPart);
    DrawGlyph(dc, downGlyph, pressedPart == kDownPart);
    SelectObject(dc, oldBrush);
}

// Everything the classic look is drawn from but the target's pen, which
// the cache compares itself.
struct ClassicKey {
    uint32_t pressedPart, enabled;
    uint32_t face, highlight, shadow;
};

struct ClassicPlace {
    int left, top, pressedPart;
    bool enabled;
};

static bool PaintClassic(HDC dc, const void *context)
{
    const ClassicPlace *p = static_cast<const ClassicPlace *>(context);
    DrawClassic(dc, p->left, p->top, p->pressedPart, p->enabled);
    return true;
}

// The classic look from the pixels kept since it was last drawn with the
// same system colours and the same pen, else drawn (and kept where they can
// stand in). A held arrow moves its glyph whether or not the control is
// enabled, so every pressed part of both states is a look of its own.
static void DrawClassicKept(HDC dc, int L, int T, int pressedPart, bool enabled)
{
    const ClassicKey key = {(uint32_t)pressedPart, enabled, GetSysColor(COLOR_BTNFACE),
                            GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW)};
    const ClassicPlace place = {L, T, pressedPart, enabled};
    const RECT at = {L, T, L + kArrowsWidth, T + kArrowsHeight};
    PixelCacheDraw(&g_classicLooks, nullptr, pressedPart + (enabled ? 0 : 3), dc, at, key, kPaintsWithTargetPen,
                   PaintClassic, &place);
}

// With no graphics, paints into the control's own graphics at once (the mouse
// handlers must not wait for the host's repaint).
static void DrawLittleArrows(HostInstance instance, HostObject graphics, const HostRect &bounds, int pressedPart,
                             bool enabled)
{
    const LittleArrowsData *data = Data(instance);
    HostObject borrowed = NULL;
    if (!graphics)
        graphics = borrowed = host::GetControlGraphics(instance);
    if (HDC dc = host::GraphicsDC(graphics)) {
        if (g_spinTheme.handle)
            DrawThemed(dc, g_spinTheme.handle, bounds.left, bounds.top, pressedPart, enabled, data ? data->hotPart : 0);
        else
            DrawClassicKept(dc, bounds.left, bounds.top, pressedPart, enabled);
    }
    if (borrowed)
        host::UnlockObject(borrowed);
}

static void RaiseArrowEvent(HostInstance instance, int part)
{
    RaiseEvent(instance, g_littleArrowsDefinition, part == kUpPart ? kUpEvent : kDownEvent);
}

extern "C" {

static void PLUGIN_CALL LittleOnCreate(HostInstance instance)
{
    if (LittleArrowsData *data = Data(instance))
        data->hotPart = 0;
    ClassThemeCreated(&g_spinTheme);
}

static void PLUGIN_CALL LittleOnDestroy(HostInstance)
{
    ClassThemeDestroyed(&g_spinTheme);
    if (g_spinTheme.liveInstances == 0)
        PixelCacheFree(&g_classicLooks);
}

static void PLUGIN_CALL LittleOnRedraw(HostInstance instance, HostObject graphics)
{
    LittleArrowsData *data = Data(instance);
    if (!data)
        return;
    HostRect bounds;
    host::GetControlBounds(instance, &bounds);
    DrawLittleArrows(instance, graphics, bounds, data->pressedPart, host::GetControlEnabled(instance));
    data->drawnPart = data->pressedPart;
}

// A picture of the control, not the control itself: what the screen shows
// (drawnPart) stays as it was.
static void PLUGIN_CALL LittleOnDrawInto(HostInstance instance, HostObject graphics)
{
    LittleArrowsData *data = Data(instance);
    if (!data)
        return;
    HostRect bounds;
    host::GetControlBounds(instance, &bounds);
    DrawLittleArrows(instance, graphics, bounds, data->pressedPart, host::GetControlEnabled(instance));
}

static bool PLUGIN_CALL LittleOnMouseDown(HostInstance instance, int x, int y)
{
    LittleArrowsData *data = Data(instance);
    if (!data || !host::GetControlEnabled(instance))
        return false;
    HostRect bounds;
    host::GetControlBounds(instance, &bounds);
    const int part = PartAt(bounds, x, y);
    if (part == kNoPart)
        return false;
    data->pressTime = (int32_t)CoarseTicks();
    // The first step is taken at once, before the pressed look appears.
    RaiseArrowEvent(instance, part);
    data->pressedPart = part;
    DrawLittleArrows(instance, NULL, bounds, part, true);
    data->drawnPart = part;
    return true;
}

static void PLUGIN_CALL LittleOnMouseDrag(HostInstance instance, int x, int y)
{
    LittleArrowsData *data = Data(instance);
    if (!data)
        return;
    HostRect bounds;
    host::GetControlBounds(instance, &bounds);
    const int part = PartAt(bounds, x, y);
    if (part == kNoPart || part != data->pressedPart) {
        // Off the arrow the press began on: look released, no repeat. The
        // press itself goes on, so coming back presses the arrow again.
        if (data->drawnPart != kNoPart) {
            DrawLittleArrows(instance, NULL, bounds, kNoPart, true);
            data->drawnPart = kNoPart;
        }
        return;
    }
    if (data->drawnPart != part) {
        DrawLittleArrows(instance, NULL, bounds, part, true);
        data->drawnPart = part;
    }
    if (CoarseElapsed(CoarseTicks(), (DWORD)data->pressTime) <= kRepeatDelay)
        return;
    const DWORD now = GetTickCount();
    if (now - g_repeatClock[part] <= kRepeatSpacing)
        return;
    g_repeatClock[part] = now;
    RaiseArrowEvent(instance, part);
}

// A release ends the press wherever it happens and raises nothing.
static void PLUGIN_CALL LittleOnMouseUp(HostInstance instance, int, int)
{
    LittleArrowsData *data = Data(instance);
    if (!data)
        return;
    HostRect bounds;
    host::GetControlBounds(instance, &bounds);
    data->pressedPart = kNoPart;
    DrawLittleArrows(instance, NULL, bounds, kNoPart, true);
    data->drawnPart = kNoPart;
}

// Only the themed look shows the arrow under the pointer.
static void PLUGIN_CALL LittleOnMouseMove(HostInstance instance, int x, int y)
{
    LittleArrowsData *data = Data(instance);
    if (!data || !g_spinTheme.handle)
        return;
    HostRect bounds;
    host::GetControlBounds(instance, &bounds);
    data->hotPart = (uint8_t)PartAt(bounds, x, y);
    host::InvalidateControl(instance);
}

static void PLUGIN_CALL LittleOnMouseExit(HostInstance instance)
{
    LittleArrowsData *data = Data(instance);
    if (!data || !g_spinTheme.handle)
        return;
    data->hotPart = kNoPart;
    host::InvalidateControl(instance);
}

}  // extern "C"

static EventDefinition g_littleArrowsEvents[] = {
    {"Up", 0},
    {"Down", 0},
};

static ControlBehaviour g_littleArrowsBehaviour = {
    LittleOnCreate,     // OnCreate
    LittleOnDestroy,    // OnDestroy
    LittleOnRedraw,     // OnRedraw
    LittleOnMouseDown,  // OnMouseDown
    LittleOnMouseDrag,  // OnMouseDrag
    LittleOnMouseUp,    // OnMouseUp
    nullptr, nullptr, nullptr, nullptr,
    SharedOnClose,      // OnClose
    nullptr,
    LittleOnDrawInto,   // OnDrawInto
    nullptr, nullptr, nullptr, nullptr,
    LittleOnMouseExit,  // OnMouseExit
    LittleOnMouseMove,  // OnMouseMove
    {},
};

ControlDefinition g_littleArrowsDefinition = {
    kControlRecordVersion, "LittleArrows", sizeof(LittleArrowsData), kEveryControlFlag, 176, 177, 13, 23,
    nullptr, 0,
    nullptr, 0,
    g_littleArrowsEvents, CountOf(g_littleArrowsEvents),
    &g_littleArrowsBehaviour,
    0, nullptr, 0,
    nullptr,
    nullptr, 0,
};
