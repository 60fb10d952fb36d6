// Separator: a grooved line across the middle of its rectangle.
#include "separator.h"

#include "../frame.h"
#include "../theme.h"

// Shared by every Separator; open while any of them lives.
static ClassTheme g_separatorTheme = {L"Toolbar", NULL, 0, 0};

// A square control gets a vertical line.
static bool IsVertical(const RECT &r)
{
    return r.bottom - r.top >= r.right - r.left;
}

static void DrawThemedSeparator(HDC dc, HTHEME theme, const RECT &r)
{
    RECT band = r;
    int part;
    if (IsVertical(r)) {
        int mid = (r.left + r.right) / 2;
        band.left = mid - 1;
        band.right = mid + 2;
        part = TP_SEPARATOR;
    } else {
        int mid = (r.top + r.bottom) / 2;
        band.top = mid - 1;
        band.bottom = mid + 2;
        // The separator drawn across a vertical toolbar is the horizontal band.
        part = TP_SEPARATORVERT;
    }
    ThemeDrawBackground(theme, dc, part, TS_NORMAL, &band, NULL);
}

// A shadow line with a highlight line after it, one pixel each. On a
// control one or two pixels thin the highlight would fall on the neighbour
// below or to the right, so a line outside the rectangle is left out.
static void DrawClassicSeparator(HDC dc, const RECT &r)
{
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HPEN highlight = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    if (shadow && highlight) {
        bool vertical = IsVertical(r);
        int at = vertical ? (r.left + r.right) / 2 : (r.top + r.bottom) / 2;
        int end = vertical ? r.right : r.bottom;
        POINT oldPosition;
        MoveToEx(dc, r.left, r.top, &oldPosition);
        HGDIOBJ oldPen = SelectObject(dc, shadow);
        for (int i = 0; i < 2 && at + i < end; i++) {
            SelectObject(dc, i == 0 ? shadow : highlight);
            if (vertical) {
                MoveToEx(dc, at + i, r.top, NULL);
                LineTo(dc, at + i, r.bottom);
            } else {
                MoveToEx(dc, r.left, at + i, NULL);
                LineTo(dc, r.right, at + i);
            }
        }
        SelectObject(dc, oldPen);
        MoveToEx(dc, oldPosition.x, oldPosition.y, NULL);
    }
    if (shadow)
        DeleteObject(shadow);
    if (highlight)
        DeleteObject(highlight);
}

void DrawSeparator(HostObject graphics, const HostRect &bounds)
{
    // No middle to draw across.
    if (IsEmptyRect(bounds))
        return;
    HDC dc = host::GraphicsDC(graphics);
    if (!dc)
        return;
    RECT r = {bounds.left, bounds.top, bounds.right, bounds.bottom};
    if (g_separatorTheme.handle)
        DrawThemedSeparator(dc, g_separatorTheme.handle, r);
    else
        DrawClassicSeparator(dc, r);
}

// OnRedraw and OnDrawInto: a host drawing the window into a picture expects
// the separator there too.
static void PLUGIN_CALL SeparatorOnDraw(HostInstance instance, HostObject graphics)
{
    HostRect bounds;
    host::GetControlBounds(instance, &bounds);
    DrawSeparator(graphics, bounds);
}

extern "C" {

static void PLUGIN_CALL SeparatorOnCreate(HostInstance)
{
    ClassThemeCreated(&g_separatorTheme);
}

static void PLUGIN_CALL SeparatorOnDestroy(HostInstance)
{
    ClassThemeDestroyed(&g_separatorTheme);
}

}  // extern "C"

static ControlBehaviour g_separatorBehaviour = {
    SeparatorOnCreate,    // OnCreate
    SeparatorOnDestroy,   // OnDestroy
    SeparatorOnDraw,      // OnRedraw
    nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr,
    SharedOnClose,        // OnClose
    nullptr,
    SeparatorOnDraw,      // OnDrawInto
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    {},
};

ControlDefinition g_separatorDefinition = {
    kControlRecordVersion, "Separator", sizeof(SeparatorData), kEveryControlFlag, 180, 181, 64, 4,
    nullptr, 0,
    nullptr, 0,
    nullptr, 0,
    &g_separatorBehaviour,
    0, nullptr, 0,
    nullptr,
    nullptr, 0,
};
