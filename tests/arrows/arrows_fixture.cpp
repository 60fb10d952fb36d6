#include "arrows_fixture.h"

#include <winternl.h>

namespace arrows {

DWORD g_fakeTicks;
GdiCounts g_gdiCounts;

static DWORD WINAPI FakeGetTickCount()
{
    return g_fakeTicks;
}

static HPEN WINAPI CountingCreatePen(int style, int width, COLORREF colour)
{
    HPEN pen = CreatePen(style, width, colour);
    if (pen)
        g_gdiCounts.created++;
    return pen;
}

static HBRUSH WINAPI CountingCreateSolidBrush(COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    if (brush)
        g_gdiCounts.created++;
    return brush;
}

static HRGN WINAPI CountingCreateRectRgn(int left, int top, int right, int bottom)
{
    HRGN region = CreateRectRgn(left, top, right, bottom);
    if (region)
        g_gdiCounts.created++;
    return region;
}

static BOOL WINAPI CountingDeleteObject(HGDIOBJ object)
{
    BOOL ok = DeleteObject(object);
    if (ok)
        g_gdiCounts.deleted++;
    return ok;
}

void InstallHooks(HMODULE plugin)
{
    g_fakeTicks = 0x10000;
    g_gdiCounts = GdiCounts();
    ASSERT_TRUE(PatchImport(plugin, "KERNEL32.dll", "GetTickCount", (void *)FakeGetTickCount));
    PatchImport(plugin, "GDI32.dll", "CreatePen", (void *)CountingCreatePen);
    PatchImport(plugin, "GDI32.dll", "CreateSolidBrush", (void *)CountingCreateSolidBrush);
    PatchImport(plugin, "GDI32.dll", "CreateRectRgn", (void *)CountingCreateRectRgn);
    PatchImport(plugin, "GDI32.dll", "DeleteObject", (void *)CountingDeleteObject);
}

}  // namespace arrows
