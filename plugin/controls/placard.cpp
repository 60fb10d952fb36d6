// Placard: a plain raised panel; its mouse activity goes to the user's events.
#include "placard.h"

#include "../frame.h"
#include "../paint.h"

// Black outline, one-pixel bevel, flat face. A true value pushes the face
// down to the shadow colour and darkens the lower-right edge with it. The
// outline is the whole panel filled black with the face filled over it:
// the same pixels as a framed rectangle, in fewer calls.
static void DrawEnabledPlacard(HDC dc, const RECT &outer, const RECT &inner, bool value)
{
    FillColour(dc, &outer, RGB(0, 0, 0));
    if (IsEmptyRect(inner))
        return;
    FillColour(dc, &inner, GetSysColor(value ? COLOR_BTNSHADOW : COLOR_BTNFACE));
    // A face a single row high has no room for a bevel: its lines would
    // start and end on the outline.
    if (inner.right - inner.left < 2 || inner.bottom - inner.top < 2)
        return;
    DcPenScope pen(dc);
    const POINT light[3] = {{inner.left, inner.bottom - 2}, {inner.left, inner.top}, {inner.right - 1, inner.top}};
    pen.SetColour(GetSysColor(COLOR_BTNHIGHLIGHT));
    Polyline(dc, light, 3);
    const POINT dark[3] = {
        {inner.right - 1, inner.top + 1}, {inner.right - 1, inner.bottom - 1}, {inner.left, inner.bottom - 1}};
    pen.SetColour(GetSysColor(value ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW));
    Polyline(dc, dark, 3);
}

// Disabled looks the same whatever the value: a flat grey panel.
static void DrawDisabledPlacard(HDC dc, const RECT &outer, const RECT &inner)
{
    FillColour(dc, &outer, RGB(153, 153, 153));
    if (!IsEmptyRect(inner))
        FillColour(dc, &inner, RGB(238, 238, 238));
}

void DrawPlacard(HostObject graphics, const HostRect &bounds, bool value, bool enabled)
{
    if (IsEmptyRect(bounds))
        return;
    HDC dc = host::GraphicsDC(graphics);
    if (!dc)
        return;
    RECT outer = {bounds.left, bounds.top, bounds.right, bounds.bottom};
    RECT inner = outer;
    InflateRect(&inner, -1, -1);
    if (enabled)
        DrawEnabledPlacard(dc, outer, inner, value);
    else
        DrawDisabledPlacard(dc, outer, inner);
}

// OnRedraw and OnDrawInto.
static void PLUGIN_CALL PlacardOnDraw(HostInstance instance, HostObject graphics)
{
    PlacardData *data = InstanceData<PlacardData>(instance, g_placardDefinition);
    if (!data)
        return;
    HostRect bounds;
    host::GetControlBounds(instance, &bounds);
    DrawPlacard(graphics, bounds, data->value != 0, host::GetControlEnabled(instance));
}

static PropertyDefinition g_placardProperties[] = {
    {"Initial State", "Value", "Boolean", kPropertyRedraws, PLUGIN_DIRECT, PLUGIN_DIRECT, offsetof(PlacardData, value), 0, 0, nullptr},
};

typedef MouseToEvents<g_placardDefinition> PlacardMouse;

static ControlBehaviour g_placardBehaviour = {
    nullptr,             // OnCreate: nothing to hold
    nullptr,             // OnDestroy
    PlacardOnDraw,       // OnRedraw
    PlacardMouse::OnMouseDown,  // OnMouseDown
    PlacardMouse::OnMouseDrag,  // OnMouseDrag
    PlacardMouse::OnMouseUp,    // OnMouseUp
    nullptr, nullptr, nullptr, nullptr,
    SharedOnClose,       // OnClose
    nullptr,
    PlacardOnDraw,       // OnDrawInto
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    {},
};

ControlDefinition g_placardDefinition = {
    kControlRecordVersion, "Placard", sizeof(PlacardData), kEveryControlFlag | kOpaqueControlFlag, 186, 187, 64, 64,
    g_placardProperties, CountOf(g_placardProperties),
    nullptr, 0,
    PlacardMouse::events, CountOf(PlacardMouse::events),
    &g_placardBehaviour,
    0, nullptr, 0,
    nullptr,
    nullptr, 0,
};
