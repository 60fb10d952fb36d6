// Placard: a plain raised panel; its mouse activity goes to the user's events.
#include "placard.h"

#include "../frame.h"

// Black outline, one-pixel bevel, flat face. A true value pushes the face
// down to the shadow colour and darkens the lower-right edge with it.
static void DrawEnabledPlacard(HDC dc, const RECT &outer, const RECT &inner, bool value)
{
    FrameRect(dc, &outer, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    if (IsEmptyRect(inner))
        return;
    if (HBRUSH face = CreateSolidBrush(GetSysColor(value ? COLOR_BTNSHADOW : COLOR_BTNFACE))) {
        FillRect(dc, &inner, face);
        DeleteObject(face);
    }
    // A face a single row high has no room for a bevel: its lines would
    // start and end on the outline.
    if (inner.right - inner.left < 2 || inner.bottom - inner.top < 2)
        return;
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(value ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW));
    if (light && dark) {
        POINT oldPosition;
        MoveToEx(dc, inner.left, inner.bottom - 2, &oldPosition);
        HGDIOBJ oldPen = SelectObject(dc, light);
        LineTo(dc, inner.left, inner.top);
        LineTo(dc, inner.right - 1, inner.top);
        SelectObject(dc, dark);
        MoveToEx(dc, inner.right - 1, inner.top + 1, NULL);
        LineTo(dc, inner.right - 1, inner.bottom - 1);
        LineTo(dc, inner.left, inner.bottom - 1);
        SelectObject(dc, oldPen);
        MoveToEx(dc, oldPosition.x, oldPosition.y, NULL);
    }
    if (light)
        DeleteObject(light);
    if (dark)
        DeleteObject(dark);
}

// Disabled looks the same whatever the value: a flat grey panel.
static void DrawDisabledPlacard(HDC dc, const RECT &outer, const RECT &inner)
{
    if (HBRUSH frame = CreateSolidBrush(RGB(153, 153, 153))) {
        FrameRect(dc, &outer, frame);
        DeleteObject(frame);
    }
    if (IsEmptyRect(inner))
        return;
    if (HBRUSH fill = CreateSolidBrush(RGB(238, 238, 238))) {
        FillRect(dc, &inner, fill);
        DeleteObject(fill);
    }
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
