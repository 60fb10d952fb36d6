// 100,000 drawings of each control leave the process with exactly the GDI
// objects it had: every pen, brush and region a drawing makes is deleted.
#include "panels_kit.h"

namespace {

// The count this test relies on sees objects come and go.
TEST(PanelsGdiCount, SeesObjectsComeAndGo)
{
    ASSERT_TRUE(testkit::GdiCountFollowsObjects());
}

// The leak check every drawing test ends with fails for a drawing that keeps
// what it made, and passes for one that deletes it.
TEST(PanelsGdiCount, TheLeakCheckCatchesOneKeptPen)
{
    std::vector<HPEN> kept;
    EXPECT_FALSE(testkit::LeavesNoGdiObject(3, [&](int i) {
        kept.push_back(i == 1 ? CreatePen(PS_SOLID, 1, 0) : NULL);
    }));
    for (HPEN pen : kept)
        if (pen)
            DeleteObject(pen);
    EXPECT_TRUE(testkit::LeavesNoGdiObject(3, [](int) { DeleteObject(CreatePen(PS_SOLID, 1, 0)); }));
}

const int kDraws = 100000;

// Each control cycles through its looks while it is drawn.
TEST_F(ShippedPanels, NoGdiObjectLeftAfterManyDraws)
{
    const char *const classes[] = {"ImageWell", "Placard", "Separator"};
    for (const char *cls : classes) {
        SCOPED_TRACE(cls);
        HostControl *c = host.Create(cls, 10, 10, 40, 30);
        HostObject pictures[2] = {host.NewPicture(10, 10, RGB(200, 0, 0)), host.NewPicture(80, 80, RGB(0, 200, 0))};
        bool isWell = strcmp(cls, "ImageWell") == 0;
        bool isPlacard = strcmp(cls, "Placard") == 0;
        if (isWell)
            host.SetObject(c, "Image", pictures[0]);
        host.Redraw(c);
        EXPECT_TRUE(testkit::LeavesNoGdiObject(kDraws, [&](int i) {
            if (i % 1000 == 0) {
                int look = i / 1000 % 4;
                if (isWell)
                    host.SetObject(c, "Image", look == 3 ? nullptr : pictures[look % 2]);
                if (isPlacard) {
                    host.SetEnabled(c, look != 2);
                    host.SetBoolean(c, "Value", look % 2 == 1);
                }
                if (strcmp(cls, "Separator") == 0)
                    host.SetBounds(c, 10, 10, look % 2 ? 4 : 40, look % 2 ? 40 : 4);
            }
            if (i % 2)
                host.DrawInto(c);
            else
                host.Redraw(c);
        }));
        host.Destroy(c);
    }
    EXPECT_EQ("", Problems());
}

}  // namespace
