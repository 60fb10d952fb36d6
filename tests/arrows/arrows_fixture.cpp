/*
 * Implements the arrow tests' hooks. The plug-in's imported GetTickCount is redirected to a clock
 * the test sets by hand. Its GDI create and delete calls go through wrappers that pass each call
 * on to the real function and count the results in g_gdiCounts. InstallHooks resets the clock and
 * the counts before patching, so it belongs after the plug-in is loaded and before any drawing
 * whose objects are counted.
 */
#include "arrows_fixture.h"

#include <winternl.h>

namespace arrows {

DWORD g_fakeTicks;
GdiCounts g_gdiCounts;

static DWORD WINAPI FakeGetTickCount()
{
    return g_fakeTicks;
}

// An object the plug-in made, counted when it was made.
template <class T> static T Counted(T made)
{
    // A failed creation returns null and is not counted, so only objects that exist add to
    // created.
    if (made)
        g_gdiCounts.created++;
    return made;
}

static HPEN WINAPI CountingCreatePen(int style, int width, COLORREF colour)
{
    return Counted(CreatePen(style, width, colour));
}

static HBRUSH WINAPI CountingCreateSolidBrush(COLORREF colour)
{
    return Counted(CreateSolidBrush(colour));
}

static HRGN WINAPI CountingCreateRectRgn(int left, int top, int right, int bottom)
{
    return Counted(CreateRectRgn(left, top, right, bottom));
}

static HBITMAP WINAPI CountingCreateCompatibleBitmap(HDC dc, int width, int height)
{
    return Counted(CreateCompatibleBitmap(dc, width, height));
}

static HBITMAP WINAPI CountingCreateDIBSection(HDC dc, const BITMAPINFO *info, UINT usage, void **bits,
                                              HANDLE section, DWORD offset)
{
    return Counted(CreateDIBSection(dc, info, usage, bits, section, offset));
}

static BOOL WINAPI CountingDeleteObject(HGDIOBJ object)
{
    BOOL ok = DeleteObject(object);
    // Only successful deletions count, which keeps deleted comparable with created.
    if (ok)
        g_gdiCounts.deleted++;
    return ok;
}

void InstallHooks(HMODULE plugin)
{
    g_fakeTicks = 0x10000;
    g_gdiCounts = GdiCounts();
    using testkit::PatchImport;
    // A failed clock patch stops the test here; the results of the GDI patches are not checked.
    ASSERT_TRUE(PatchImport(plugin, "KERNEL32.dll", "GetTickCount", (void *)FakeGetTickCount));
    PatchImport(plugin, "GDI32.dll", "CreatePen", (void *)CountingCreatePen);
    PatchImport(plugin, "GDI32.dll", "CreateSolidBrush", (void *)CountingCreateSolidBrush);
    PatchImport(plugin, "GDI32.dll", "CreateRectRgn", (void *)CountingCreateRectRgn);
    PatchImport(plugin, "GDI32.dll", "CreateCompatibleBitmap", (void *)CountingCreateCompatibleBitmap);
    PatchImport(plugin, "GDI32.dll", "CreateDIBSection", (void *)CountingCreateDIBSection);
    PatchImport(plugin, "GDI32.dll", "DeleteObject", (void *)CountingDeleteObject);
}

}  // namespace arrows
