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

// One entry of the GDI handle table (Windows' layout, which Wine keeps).
struct GdiHandleEntry {
    UINT64 object;
    ULONG owner;
    ULONG type;
    UINT64 userPointer;
};
static_assert(sizeof(GdiHandleEntry) == 24, "GDI handle entry");

DWORD GdiObjectsInUse()
{
    if (DWORD n = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS))
        return n;
    auto peb = reinterpret_cast<const BYTE *>(NtCurrentTeb()->ProcessEnvironmentBlock);
    auto table = *reinterpret_cast<const GdiHandleEntry *const *>(peb + 0x94);   // GdiSharedHandleTable
    if (!table)
        return 0;
    // A freed entry keeps its type and links the free list through `object`
    // (null or another entry); a live one points at the object itself.
    const UINT64 first = reinterpret_cast<uintptr_t>(table), end = first + 0x10000 * sizeof *table;
    DWORD n = 0;
    for (int i = 0; i < 0x10000; i++)
        if (table[i].object && (table[i].object < first || table[i].object >= end))
            n++;
    return n;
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
