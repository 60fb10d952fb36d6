// ChasingArrows: the busy indicator, one frame further on every idle call.
#include "chasingarrows.h"

#include "../frame.h"
#include "../pixel_cache.h"
#include "../paint.h"
#include "../theme.h"

// No theme handle: the arrows only ask the library to paint a themed parent,
// but they keep it loaded while any of them lives.
static ClassTheme g_chasingArrowsTheme = {nullptr, NULL, 0, 0};

// One arrow per frame, in the 16 x 16 square: head corners A, C, B, then the
// shaft from its tail onwards. The second arrow is this one turned half a
// circle about the square's centre.
struct ArrowFrame {
    uint8_t length;      // bytes used
    uint8_t bytes[20];   // x, y pairs
};

static const ArrowFrame ArrowFrames[8] = {
    {18, {11, 7, 15, 7, 14, 9, 5, 3, 6, 2, 9, 2, 11, 3, 13, 6, 13, 9}},
    {16, {11, 8, 14, 9, 12, 11, 7, 2, 9, 2, 11, 3, 13, 6, 12, 11}},
    {16, {11, 10, 13, 12, 10, 12, 9, 2, 11, 3, 13, 6, 12, 11, 10, 12}},
    {16, {9, 11, 11, 14, 8, 13, 11, 3, 13, 6, 12, 11, 10, 12, 8, 13}},
    {18, {8, 11, 8, 15, 6, 13, 12, 5, 13, 6, 12, 11, 10, 12, 8, 13, 6, 13}},
    {18, {6, 14, 7, 11, 4, 12, 13, 7, 12, 11, 10, 12, 8, 13, 6, 13, 4, 12}},
    {18, {3, 13, 5, 11, 3, 10, 12, 11, 10, 12, 8, 13, 6, 13, 4, 12, 3, 10}},
    {20, {1, 11, 4, 9, 2, 8, 12, 11, 10, 12, 8, 13, 6, 13, 4, 12, 3, 10, 2, 8}},
};

static const int kSquare = 16;
static const int kMaxShaftPoints = (sizeof ArrowFrames[0].bytes - 6) / 2;

// The eight classic frames of every ChasingArrows, kept as pixels while any
// of them lives.
static PixelCache g_classicFrames = {8, kSquare, kSquare, nullptr, NULL, NULL, NULL, 0};

static ChasingArrowsData *Data(HostInstance instance)
{
    return InstanceData<ChasingArrowsData>(instance, g_chasingArrowsDefinition);
}

// The DC's own pen draws the arrow; the caller has the black brush selected
// for its head. `turned`: the second arrow, every point (x, y) taken to
// (15 - x, 15 - y).
static void DrawArrow(HDC dc, const ArrowFrame &frame, int left, int top, bool turned)
{
    POINT points[3 + kMaxShaftPoints];
    const int count = frame.length / 2;
    for (int i = 0; i < count; i++) {
        int x = frame.bytes[2 * i], y = frame.bytes[2 * i + 1];
        if (turned)
            x = kSquare - 1 - x, y = kSquare - 1 - y;
        points[i].x = left + x;
        points[i].y = top + y;
    }
    // Stored A, C, B; drawn A, B, C.
    const POINT head[3] = {points[0], points[2], points[1]};
    Polygon(dc, head, 3);
    Polyline(dc, points + 3, count - 3);
}

// The square in its background colour, then both arrows with the DC's pen;
// under the visual style the parent's background replaces the colour.
static void PaintSquare(HostInstance instance, HDC dc, const RECT &square, COLORREF background, uint32_t frame)
{
    FillColour(dc, &square, background);
    if (IsThemeOs()) {
        if (HWND window = host::GetControlHandle(instance))
            ThemeDrawParentBackground(window, dc, &square);
    }
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    DrawArrow(dc, ArrowFrames[frame], square.left, square.top, false);
    DrawArrow(dc, ArrowFrames[frame], square.left, square.top, true);
    SelectObject(dc, oldBrush);
}

// Everything a classic frame is drawn from but the target's pen, which the
// cache compares itself.
struct FrameKey {
    uint32_t frame, background;
};

struct FramePlace {
    RECT square;
    COLORREF background;
    uint32_t frame;
};

static bool PaintClassicFrame(HDC dc, const void *context)
{
    const FramePlace *p = static_cast<const FramePlace *>(context);
    PaintSquare(NULL, dc, p->square, p->background, p->frame);
    return true;
}

// With no graphics, paints into the control's own graphics (the idle step
// draws at once, between the host's repaints). A classic frame comes from
// the pixels kept since it was last drawn in the same background colour and
// with the same pen.
static void DrawChasingArrows(HostInstance instance, HostObject graphics, const HostRect &bounds, uint32_t frame)
{
    HostObject borrowed = NULL;
    if (!graphics)
        graphics = borrowed = host::GetControlGraphics(instance);
    HDC dc = host::GraphicsDC(graphics);
    if (dc && frame < 8) {
        const RECT square = {bounds.left, bounds.top, bounds.left + kSquare, bounds.top + kSquare};
        // A host that has no background colour to offer leaves the square in
        // the colour of the controls around it.
        COLORREF background = GetSysColor(COLOR_BTNFACE);
        host::SetSpecialBackground(instance, &background);
        if (IsThemeOs()) {
            PaintSquare(instance, dc, square, background, frame);
        } else {
            const FrameKey key = {frame, background};
            const FramePlace place = {square, background, frame};
            PixelCacheDraw(&g_classicFrames, nullptr, (int)frame, dc, square, key, kPaintsWithTargetPen,
                           PaintClassicFrame, &place);
        }
    }
    if (borrowed)
        host::UnlockObject(borrowed);
}

// OnRedraw and OnDrawInto: the frame shown last.
static void PLUGIN_CALL ChasingOnDraw(HostInstance instance, HostObject graphics)
{
    ChasingArrowsData *data = Data(instance);
    if (!data)
        return;
    HostRect bounds;
    host::GetControlBounds(instance, &bounds);
    DrawChasingArrows(instance, graphics, bounds, (uint32_t)data->frame);
}

extern "C" {

static void PLUGIN_CALL ChasingOnCreate(HostInstance)
{
    ClassThemeCreated(&g_chasingArrowsTheme);
}

static void PLUGIN_CALL ChasingOnDestroy(HostInstance)
{
    ClassThemeDestroyed(&g_chasingArrowsTheme);
    if (g_chasingArrowsTheme.liveInstances == 0)
        PixelCacheFree(&g_classicFrames);
}

// The animation has no clock of its own: one frame per idle call while the
// user can see it, frozen while the control or its tab page is hidden.
static void PLUGIN_CALL ChasingOnIdle(HostInstance instance)
{
    ChasingArrowsData *data = Data(instance);
    if (!data)
        return;
    if (!host::GetControlVisible(instance) || !host::GetTabPanelVisible(instance)) {
        data->hidden = 1;
        return;
    }
    data->hidden = 0;
    HostRect bounds;
    host::GetControlBounds(instance, &bounds);
    data->frame = (int32_t)(((uint32_t)data->frame + 1) % 8);
    DrawChasingArrows(instance, NULL, bounds, (uint32_t)data->frame);
}

}  // extern "C"

static ControlBehaviour g_chasingArrowsBehaviour = {
    ChasingOnCreate,   // OnCreate
    ChasingOnDestroy,  // OnDestroy
    ChasingOnDraw,     // OnRedraw
    nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr,
    SharedOnClose,     // OnClose
    ChasingOnIdle,     // OnIdle
    ChasingOnDraw,     // OnDrawInto
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    {},
};

ControlDefinition g_chasingArrowsDefinition = {
    kControlRecordVersion, "ChasingArrows", sizeof(ChasingArrowsData), kEveryControlFlag, 178, 179, 16, 16,
    nullptr, 0,
    nullptr, 0,
    nullptr, 0,
    &g_chasingArrowsBehaviour,
    0, nullptr, 0,
    nullptr,
    nullptr, 0,
};
