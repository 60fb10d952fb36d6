// PopupArrow: a small black triangle marking where a menu opens. Its mouse
// activity goes to the user's events.
#include "popuparrow.h"

#include "../frame.h"

// Corners of each glyph, relative to the top-left corner, indexed by facing.
static const POINT kGlyphCorners[8][3] = {
    {{0, 0}, {4, 4}, {0, 8}},   // right, large
    {{4, 0}, {0, 4}, {4, 8}},   // left, large
    {{0, 4}, {4, 0}, {8, 4}},   // up, large
    {{0, 0}, {8, 0}, {4, 4}},   // down, large
    {{0, 0}, {2, 2}, {0, 4}},   // right, small
    {{2, 0}, {0, 2}, {2, 4}},   // left, small
    {{0, 2}, {2, 0}, {4, 2}},   // up, small
    {{0, 0}, {4, 0}, {2, 2}},   // down, small
};

void DrawPopupArrow(HostObject graphics, const HostRect &rect, int facing)
{
    // "Facing" is set from code as any integer; there is no glyph to fall
    // back on, so an unknown one leaves the control as it is.
    if (facing < 0 || facing > 7)
        return;
    if (HDC dc = host::GraphicsDC(graphics))
        PaintPopupArrow(dc, rect, facing);
}

void PaintPopupArrow(HDC dc, const HostRect &rect, int facing)
{
    if (facing < 0 || facing > 7)
        return;
    POINT corners[3];
    for (int i = 0; i < 3; i++) {
        corners[i].x = rect.left + kGlyphCorners[facing][i].x;
        corners[i].y = rect.top + kGlyphCorners[facing][i].y;
    }
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Polygon(dc, corners, 3);
    SelectObject(dc, oldBrush);
}

// OnRedraw and OnDrawInto.
static void PLUGIN_CALL PopupOnDraw(HostInstance instance, HostObject graphics)
{
    PopupArrowData *data = InstanceData<PopupArrowData>(instance, g_popupArrowDefinition);
    if (!data)
        return;
    HostRect bounds;
    host::GetControlBounds(instance, &bounds);
    DrawPopupArrow(graphics, bounds, data->facing);
}

static const char *const kFacingEntries[] = {"=#499", "=#500", "=#501", "=#502",
                                             "=#503", "=#504", "=#505", "=#506"};

static PropertyDefinition g_popupArrowProperties[] = {
    {"Appearance", "Facing", "Integer", kPropertyRedraws, PLUGIN_DIRECT, PLUGIN_DIRECT, offsetof(PopupArrowData, facing), 0, CountOf(kFacingEntries), kFacingEntries},
};

typedef MouseToEvents<g_popupArrowDefinition> PopupArrowMouse;

static ControlBehaviour g_popupArrowBehaviour = {
    nullptr,            // OnCreate
    nullptr,            // OnDestroy
    PopupOnDraw,        // OnRedraw
    PopupArrowMouse::OnMouseDown,   // OnMouseDown
    PopupArrowMouse::OnMouseDrag,   // OnMouseDrag
    PopupArrowMouse::OnMouseUp,     // OnMouseUp
    nullptr, nullptr, nullptr, nullptr,
    SharedOnClose,      // OnClose
    nullptr,
    PopupOnDraw,        // OnDrawInto
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    {},
};

ControlDefinition g_popupArrowDefinition = {
    kControlRecordVersion, "PopupArrow", sizeof(PopupArrowData), kEveryControlFlag, 184, 185, 10, 10,
    g_popupArrowProperties, CountOf(g_popupArrowProperties),
    nullptr, 0,
    PopupArrowMouse::events, CountOf(PopupArrowMouse::events),
    &g_popupArrowBehaviour,
    0, nullptr, 0,
    nullptr,
    nullptr, 0,
};
