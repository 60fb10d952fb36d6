/*
 * Counts this process's GDI objects and checks that repeated drawing leaves the count where it
 * was, refusing to judge when the count itself does not move.
 */
#include "gdi.h"

namespace testkit {

int GdiObjectsInUse()
{
    // A zero answer falls through to probing, so a process that truly holds no objects is probed
    // as well.
    if (DWORD n = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS))
        return (int)n;
    int live = 0;
    for (UINT_PTR i = 1; i < 0x10000; i++)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(i)))
            live++;
    return live;
}

bool GdiCountFollowsObjects()
{
    const int before = GdiObjectsInUse();
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HRGN region = CreateRectRgn(0, 0, 1, 1);
    const int during = GdiObjectsInUse();
    DeleteObject(pen);
    DeleteObject(region);
    // A pen and a region, two kinds of object, must raise the count by exactly two and then bring
    // it back.
    return during == before + 2 && GdiObjectsInUse() == before;
}

::testing::AssertionResult LeavesNoGdiObject(int times, const std::function<void(int i)> &draw)
{
    if (!GdiCountFollowsObjects())
        return ::testing::AssertionFailure() << "the GDI object count does not follow objects here";
    const int before = GdiObjectsInUse();
    for (int i = 0; i < times; i++)
        draw(i);
    const int after = GdiObjectsInUse();
    if (after == before)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << after - before << " GDI objects more after " << times
                                         << " drawings (" << before << " before, " << after << " after)";
}

}  // namespace testkit
