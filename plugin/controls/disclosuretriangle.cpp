// DisclosureTriangle: shows whether something is folded away (closed) or
// shown (open); a click flips "Value" and raises "Action".
#include "disclosuretriangle.h"

#include "../frame.h"

static DisclosureTriangleData *Data(HostInstance instance)
{
    return InstanceData<DisclosureTriangleData>(instance, g_disclosureTriangleDefinition);
}

// One look of the glyph, relative to the top-left corner of its 11 x 11 square.
struct TriangleShape {
    POINT corners[3];
    POINT highlight[2];   // lit edge
    POINT shadow[2];      // shaded edge
};

static const TriangleShape kClosedRight = {
    {{2, 0}, {7, 5}, {2, 10}}, {{3, 2}, {3, 9}}, {{6, 5}, {3, 8}}};
static const TriangleShape kClosedLeft = {
    {{7, 0}, {2, 5}, {7, 10}}, {{6, 2}, {6, 9}}, {{3, 5}, {7, 9}}};
static const TriangleShape kOpen = {
    {{0, 2}, {10, 2}, {5, 7}}, {{2, 3}, {9, 3}}, {{8, 3}, {5, 6}}};

static void DrawEdge(HDC dc, int colourIndex, int left, int top, const POINT (&line)[2])
{
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(colourIndex));
    if (!pen)
        return;
    HGDIOBJ oldPen = SelectObject(dc, pen);
    POINT oldPosition;
    MoveToEx(dc, left + line[0].x, top + line[0].y, &oldPosition);
    LineTo(dc, left + line[1].x, top + line[1].y);
    MoveToEx(dc, oldPosition.x, oldPosition.y, NULL);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

void DrawDisclosureTriangle(HostObject graphics, const HostRect &rect, int facing, bool value, bool enabled,
                            bool pressed)
{
    HDC dc = host::GraphicsDC(graphics);
    if (!dc)
        return;
    const TriangleShape &shape = value ? kOpen : facing == 0 ? kClosedRight : kClosedLeft;
    const bool flat = !enabled || pressed;
    const int left = rect.left, top = rect.top;

    POINT corners[3];
    for (int i = 0; i < 3; i++) {
        corners[i].x = left + shape.corners[i].x;
        corners[i].y = top + shape.corners[i].y;
    }
    HBRUSH face = CreateSolidBrush(GetSysColor(flat ? COLOR_BTNSHADOW : COLOR_BTNFACE));
    if (face) {
        HGDIOBJ oldBrush = SelectObject(dc, face);
        Polygon(dc, corners, 3);
        SelectObject(dc, oldBrush);
        DeleteObject(face);
    }
    // The flat looks (disabled, held down) have no relief.
    if (flat)
        return;
    DrawEdge(dc, COLOR_BTNHIGHLIGHT, left, top, shape.highlight);
    DrawEdge(dc, COLOR_BTNSHADOW, left, top, shape.shadow);
}

// OnRedraw and OnDrawInto.
static void PLUGIN_CALL DisclosureOnDraw(HostInstance instance, HostObject graphics)
{
    DisclosureTriangleData *data = Data(instance);
    if (!data)
        return;
    HostRect bounds;
    host::GetControlBounds(instance, &bounds);
    DrawDisclosureTriangle(graphics, bounds, data->facing, data->value != 0, host::GetControlEnabled(instance),
                           data->pressed != 0);
}

// The mouse handlers paint into the control's own graphics at once, so the
// pressed look follows the pointer without waiting for the host's repaint.
static void DrawNow(HostInstance instance, const DisclosureTriangleData *data, const HostRect &bounds)
{
    HostObject graphics = host::GetControlGraphics(instance);
    if (!graphics)
        return;
    DrawDisclosureTriangle(graphics, bounds, data->facing, data->value != 0, true, data->pressed != 0);
    host::UnlockObject(graphics);
}

extern "C" {

static void PLUGIN_CALL DisclosureOnCreate(HostInstance instance)
{
    if (DisclosureTriangleData *data = Data(instance))
        data->pressed = false;
}

// Setting "Value" from code redraws but raises no "Action": only a click does.
static void PLUGIN_CALL SetDisclosureValue(HostInstance instance, int32_t, int32_t value)
{
    DisclosureTriangleData *data = Data(instance);
    if (!data)
        return;
    data->value = (uint8_t)value;
    host::InvalidateControl(instance);
}

// A disabled triangle swallows the press so that nothing behind it reacts.
static bool PLUGIN_CALL DisclosureOnMouseDown(HostInstance instance, int x, int y)
{
    DisclosureTriangleData *data = Data(instance);
    if (!data)
        return false;
    if (!host::GetControlEnabled(instance))
        return true;
    HostRect bounds;
    host::GetControlBounds(instance, &bounds);
    if (!InHostRect(x, y, bounds))
        return false;
    data->pressed = true;
    DrawNow(instance, data, bounds);
    return true;
}

static void PLUGIN_CALL DisclosureOnMouseDrag(HostInstance instance, int x, int y)
{
    DisclosureTriangleData *data = Data(instance);
    if (!data || !host::GetControlEnabled(instance))
        return;
    HostRect bounds;
    host::GetControlBounds(instance, &bounds);
    const bool inside = InHostRect(x, y, bounds);
    if (inside == (data->pressed != 0))
        return;
    data->pressed = inside;
    DrawNow(instance, data, bounds);
}

// The release point is not tested again: the pressed flag the drags kept up
// to date already says whether the pointer is over the triangle.
static void PLUGIN_CALL DisclosureOnMouseUp(HostInstance instance, int, int)
{
    DisclosureTriangleData *data = Data(instance);
    if (!data || !host::GetControlEnabled(instance) || !data->pressed)
        return;
    // "Value" changes before "Action" so that the handler reads the new state.
    data->value = data->value ? 0 : 1;
    data->pressed = false;
    host::InvalidateControl(instance);
    RaiseEvent(instance, g_disclosureTriangleDefinition, 0);
}

}  // extern "C"

static const char *const kFacingEntries[] = {"=#497", "=#498"};

static PropertyDefinition g_disclosureProperties[] = {
    {"Initial State", "Value", "Boolean", kPropertyPlain, PLUGIN_DIRECT, PLUGIN_FN(SetDisclosureValue), offsetof(DisclosureTriangleData, value), 0, 0, nullptr},
    {"Appearance", "Facing", "Integer", kPropertyRedraws, PLUGIN_DIRECT, PLUGIN_DIRECT, offsetof(DisclosureTriangleData, facing), 0, CountOf(kFacingEntries), kFacingEntries},
};

static EventDefinition g_disclosureEvents[] = {
    {"Action", 0},
};

static ControlBehaviour g_disclosureBehaviour = {
    DisclosureOnCreate,  // OnCreate
    nullptr,             // OnDestroy: nothing is held
    DisclosureOnDraw,       // OnRedraw
    DisclosureOnMouseDown,  // OnMouseDown
    DisclosureOnMouseDrag,  // OnMouseDrag
    DisclosureOnMouseUp,    // OnMouseUp
    nullptr, nullptr, nullptr, nullptr,
    SharedOnClose,       // OnClose
    nullptr,
    DisclosureOnDraw,       // OnDrawInto
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    {},
};

ControlDefinition g_disclosureTriangleDefinition = {
    kControlRecordVersion, "DisclosureTriangle", sizeof(DisclosureTriangleData), kEveryControlFlag, 174, 175, 12, 12,
    g_disclosureProperties, CountOf(g_disclosureProperties),
    nullptr, 0,
    g_disclosureEvents, CountOf(g_disclosureEvents),
    &g_disclosureBehaviour,
    0, nullptr, 0,
    nullptr,
    nullptr, 0,
};
