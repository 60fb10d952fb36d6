// The stand-in host itself, so that a control test can trust what it sees:
// window coordinates on the canvas, device-coordinate clip regions, the
// checks on a drawing's device context, tab pages and real mouse messages.
#include "frame.h"
#include "host.h"
#include "theme.h"

#include <gtest/gtest.h>

namespace {

class StandInHostCanvas : public testing::Test {
protected:
    // Host that loads the plug-in through its entry point and keeps the canvas, graphics counts
    // and error list that the checks below read.
    StandInHost host;
    HostControl *c = nullptr;
    void SetUp() override
    {
        host.Start(REALPluginMain);
        // Creates a 20 x 10 Placard at window (100, 30), so the canvas covers x 100..119 and y
        // 30..39.
        c = host.Create("Placard", 100, 30, 20, 10);
        ASSERT_NE(nullptr, c);
        // A white background lets every pixel that was drawn stand out from the untouched ones.
        host.Fill(c, RGB(255, 255, 255));
    }
};

}  // namespace

TEST_F(StandInHostCanvas, ControlsDrawInWindowCoordinatesAndClipInDeviceCoordinates)
{
    HostObject g = host::GetControlGraphics(c->instance);
    HDC dc = host::GraphicsDC(g);
    ASSERT_NE(nullptr, dc);
    // The context takes window coordinates: the control's corner is (100, 30), not (0, 0), and it
    // lands in the canvas's first word, which reads red as 0x00FF0000.
    SetPixel(dc, 100, 30, RGB(255, 0, 0));   // the control's top-left corner
    SetPixel(dc, 119, 39, RGB(0, 0, 255));   // its bottom-right pixel
    EXPECT_EQ(RGB(255, 0, 0), host.Pixel(c, 100, 30));
    EXPECT_EQ(RGB(0, 0, 255), host.Pixel(c, 119, 39));
    EXPECT_EQ(0x00FF0000u, c->canvas.bits[0] & 0x00FFFFFF);
    // One column past either edge answers CLR_INVALID, so the canvas is exactly the control's
    // width.
    EXPECT_EQ(CLR_INVALID, host.Pixel(c, 120, 30));
    EXPECT_EQ(CLR_INVALID, host.Pixel(c, 99, 30));

    // The well-behaved way to clip: region in device coordinates, restored after.
    HRGN saved = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn answers 1 when the context already had a clip region and 0 when it had none, so
    // the restore selects the saved copy or NULL (no clipping) to match.
    int had = GetClipRgn(dc, saved);
    // Clip regions take device coordinates, with the origin at the control's corner: (2, 1) - (6,
    // 4) is window (102, 31) - (106, 34), which is 4 x 3 = 12 pixels, the count checked below.
    HRGN clip = CreateRectRgn(2, 1, 6, 4);   // window (102, 31) - (106, 34)
    SelectClipRgn(dc, clip);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    RECT all = {100, 30, 120, 40};
    FillRect(dc, &all, green);
    SelectClipRgn(dc, had == 1 ? saved : NULL);
    DeleteObject(green);
    DeleteObject(clip);
    DeleteObject(saved);
    // The host checks the context when the graphics object is released, so the clip must be
    // restored before this call.
    host::UnlockObject(g);

    int painted = 0;
    for (int y = 30; y < 40; y++)
        for (int x = 100; x < 120; x++)
            if (host.Pixel(c, x, y) == RGB(0, 255, 0)) {
                painted++;
                EXPECT_TRUE(x >= 102 && x < 106 && y >= 31 && y < 34) << x << "," << y;
            }
    EXPECT_EQ(12, painted);
    EXPECT_EQ(0, host.outstandingGraphics);
    EXPECT_TRUE(host.errors.empty()) << host.errors.front();
}

// A pen left selected and a clip region left changed are each reported when the object is
// released, in that order, and the host then selects the original pen again.
TEST_F(StandInHostCanvas, ADrawingThatLeavesTheContextChangedIsReportedAndUndone)
{
    HostObject g = host::GetControlGraphics(c->instance);
    HDC dc = host::GraphicsDC(g);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HGDIOBJ original = SelectObject(dc, pen);   // selected and never put back
    HRGN clip = CreateRectRgn(0, 0, 1, 1);
    SelectClipRgn(dc, clip);
    // SelectClipRgn keeps its own copy of the region, so deleting it here leaves the clip changed
    // for the release check.
    DeleteObject(clip);
    host::UnlockObject(g);
    ASSERT_EQ(2u, host.errors.size());
    EXPECT_EQ("Placard: drawing left another pen selected", host.errors[0]);
    EXPECT_EQ("Placard: drawing left the clip region changed", host.errors[1]);
    EXPECT_EQ(original, GetCurrentObject(c->canvas.dc, OBJ_PEN)) << "the next drawing starts clean";
    DeleteObject(pen);
}

// One string left locked and one graphics object never released make two imbalance entries, with
// the string listed first.
TEST_F(StandInHostCanvas, GraphicsNotReleasedAndLocksNotBalancedAreListed)
{
    HostString s = host.NewString("kept");
    host::LockString(s);
    // The graphics object is discarded without UnlockObject, so it stays outstanding until Destroy
    // reports it.
    host::GetControlGraphics(c->instance);
    std::vector<std::string> imbalances = host.Imbalances();
    ASSERT_EQ(2u, imbalances.size());
    EXPECT_NE(std::string::npos, imbalances[0].find("kept")) << imbalances[0];
    EXPECT_NE(std::string::npos, imbalances[1].find("graphics")) << imbalances[1];
    host::UnlockString(s);
    // Two unlocks are accepted and the third is reported, so the string counts as locked twice at
    // this point.
    host::UnlockString(s);
    host::UnlockString(s);
    ASSERT_FALSE(host.errors.empty());
    EXPECT_EQ("REALUnlockString: released more often than locked", host.errors.back());
    host.Destroy(c);
    EXPECT_EQ("Placard: graphics object not released", host.errors.back());
}

// Both controls' bounds are host-window coordinates, even for the one placed on a tab page at (50,
// 40).
TEST(HostWindows, ControlsSitInTheHostWindowOrOnATabPageAtTheirWindowCoordinates)
{
    StandInHost host;
    host.Start(REALPluginMain);
    HWND tab = host.MakeTabControl(50, 40, 300, 200);
    HostControl *outside = host.Create("Placard", 10, 20, 30, 15);
    // The final true puts the control on the tab page, which becomes its parent window.
    HostControl *inside = host.Create("Placard", 70, 90, 30, 15, true);
    EXPECT_EQ(host.hostWindow, GetParent(outside->window));
    EXPECT_EQ(tab, GetParent(inside->window));
    EXPECT_EQ(nullptr, FindTabControlAncestor(outside->window));
    EXPECT_EQ(tab, FindTabControlAncestor(inside->window));
    for (HostControl *c : {outside, inside}) {
        RECT r;
        GetWindowRect(c->window, &r);
        // A NULL source means screen coordinates; the RECT is passed as its two corner POINTs.
        MapWindowPoints(NULL, host.hostWindow, reinterpret_cast<POINT *>(&r), 2);
        EXPECT_EQ(c->bounds.left, r.left);
        EXPECT_EQ(c->bounds.top, r.top);
        EXPECT_EQ(c->bounds.right, r.right);
        EXPECT_EQ(c->bounds.bottom, r.bottom);
    }
}

TEST(HostWindows, MouseMessagesToAControlWindowReachThePluginInWindowCoordinates)
{
    StandInHost host;
    host.Start(REALPluginMain);
    HostControl *c = host.Create("Placard", 100, 30);
    // Handlers must be registered before the messages arrive; MouseDown answering true lets the
    // drag and the release follow.
    host.HandleEvent(c, "MouseDown", true);
    host.HandleEvent(c, "MouseDrag");
    host.HandleEvent(c, "MouseUp");
    // The lParam holds client coordinates, which are already relative to the control's corner, so
    // (20, 10) reaches the handler unchanged.
    SendMessageW(c->window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
    SendMessageW(c->window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(25, 12));
    SendMessageW(c->window, WM_LBUTTONUP, 0, MAKELPARAM(3, 4));
    ASSERT_EQ(3u, host.events.size());
    EXPECT_EQ("MouseDown", host.events[0].name);
    EXPECT_EQ(20, host.events[0].x);
    EXPECT_EQ(10, host.events[0].y);
    EXPECT_EQ("MouseDrag", host.events[1].name);
    EXPECT_EQ(25, host.events[1].x);
    EXPECT_EQ("MouseUp", host.events[2].name);
    EXPECT_EQ(4, host.events[2].y);
}
