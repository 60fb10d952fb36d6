// A program with hundreds of controls of one class: what the plug-in holds in
// GDI objects while they live does not grow with their number, and nothing
// is left once the last one is gone.
#include "shipped_host.h"

#include <string>
#include <vector>


namespace {

const int kInstances = 500;
// What every class may hold for all its instances together: shared pens,
// brushes and fonts, kept drawings (a bitmap and a DC each) for a few dozen looks.
const int kMostObjectsPerClass = 80;

struct ButtonFont {
    const char *name;
    int size;
    bool bold;
};
// BevelButtons are given these three fonts in turn.
const ButtonFont kFonts[] = {{"Arial", 10, false}, {"Times New Roman", 14, true}, {"Courier New", 9, false}};

class GdiPerClass : public ShippedHost, public testing::WithParamInterface<const char *> {
protected:
    // `count` live instances side by side in rows at the class's default
    // size, each drawn once; BevelButtons with a caption in the three fonts in turn.
    std::vector<HostControl *> MakeDrawn(const std::string &className, int count)
    {
        std::vector<HostControl *> controls;
        for (int i = 0; i < count; i++) {
            HostControl *c = host.Create(className.c_str(), (i % 20) * 8, (i / 20) * 8);
            if (!c)
                break;
            if (className == "BevelButton") {
                const ButtonFont &f = kFonts[i % 3];
                host.SetObject(c, "Caption", host.NewString("Save"));
                host.SetObject(c, "TextFont", host.NewString(f.name));
                host.SetInteger(c, "TextSize", f.size);
                host.SetBoolean(c, "Bold", f.bold);
            }
            host.Redraw(c);
            controls.push_back(c);
        }
        return controls;
    }

    // The stand-in host's own GDI objects for the live controls: each
    // control's canvas is a DC and a bitmap of the host's, not the plug-in's.
    int HostObjects()
    {
        int n = 0;
        for (HostControl *c : host.controls)
            n += (c->canvas.dc != NULL) + (c->canvas.bitmap != NULL);
        return n;
    }
};

TEST_P(GdiPerClass, FiveHundredLiveInstancesHoldAHandfulOfGdiObjectsAndNoneOnceTheLastIsDestroyed)
{
    const std::string className = GetParam();
    ASSERT_TRUE(testkit::GdiCountFollowsObjects()) << "the GDI object count does not follow objects here";
    ASSERT_TRUE(host.FindClass(className.c_str()));

    // What the system makes once for a process and keeps (the window
    // manager's cached DCs, the visual style's images, the host window's
    // update region) is made by a first round of three instances.
    for (HostControl *c : MakeDrawn(className, 3))
        host.Destroy(c);

    const int before = testkit::GdiObjectsInUse();
    std::vector<HostControl *> controls = MakeDrawn(className, kInstances);
    ASSERT_EQ(kInstances, (int)controls.size()) << className;
    const int during = testkit::GdiObjectsInUse();
    const int hostObjects = HostObjects();
    const int pluginObjects = during - before - hostObjects;
    EXPECT_LE(pluginObjects, kMostObjectsPerClass)
        << kInstances << " " << className << "s drawn once hold " << pluginObjects << " GDI objects of the plug-in ("
        << during - before << " more in the process, of which " << hostObjects << " are the host's canvases)";

    for (HostControl *c : controls)
        host.Destroy(c);
    const int after = testkit::GdiObjectsInUse();
    EXPECT_EQ(0, after - before) << className << ": " << after - before
                                 << " GDI objects still held after the last instance was destroyed";
    EXPECT_EQ("", Problems());
}

// Classic looks only (the exe seeing Windows XP does not register these).
int g_refusedMemoryDcs;

HDC WINAPI RefuseMemoryDc(HDC)
{
    g_refusedMemoryDcs++;
    return NULL;
}

// More BevelButtons than the class keeps drawings for, each with a caption
// of its own: a button whose kept look made room for later ones draws as it
// did, never another button's look, equal to its drawing with nothing kept.
class KeptLooksBound : public ShippedHost {
protected:
    static const int kButtons = 100;

    HostControl *Button(int i)
    {
        HostControl *c = host.Create("BevelButton", 10, 10, 64, 26);
        if (c)
            host.SetObject(c, "Caption", host.NewString(("No " + std::to_string(i)).c_str()));
        return c;
    }

    testkit::Image Drawn(HostControl *c)
    {
        host.Fill(c, RGB(255, 0, 255));
        host.Redraw(c);
        return hostkit::CanvasImage(c);
    }
};

TEST_F(KeptLooksBound, ButtonsPastTheBoundDrawAsTheyDoWithNothingKept)
{
    // Straight: no memory DC for the plug-in, so nothing is kept.
    std::vector<testkit::Image> straight;
    void *real = testkit::PatchImport(host.Module(), "GDI32.dll", "CreateCompatibleDC", (void *)RefuseMemoryDc);
    ASSERT_TRUE(real);
    for (int i = 0; i < kButtons; i++) {
        HostControl *c = Button(i);
        ASSERT_TRUE(c);
        straight.push_back(Drawn(c));
        host.Destroy(c);
    }
    testkit::PatchImport(host.Module(), "GDI32.dll", "CreateCompatibleDC", real);
    ASSERT_GT(g_refusedMemoryDcs, 0) << "the plug-in never asked for a memory DC";

    std::vector<HostControl *> buttons;
    for (int i = 0; i < kButtons; i++) {
        buttons.push_back(Button(i));
        ASSERT_TRUE(buttons.back());
        Drawn(buttons.back());
    }
    // The first ones made room long ago; each is drawn twice, once from the
    // look it keeps again.
    for (int i : {0, 1, 2, 50, 98, 99, 0, 1, 63, 64, 65}) {
        for (int pass = 0; pass < 2; pass++) {
            const std::string name = "button " + std::to_string(i) + (pass ? ", drawn again" : "");
            EXPECT_EQ("", testkit::Differences(Drawn(buttons[i]), straight[i], "kept-looks-bound")) << name;
        }
    }
    for (HostControl *c : buttons)
        host.Destroy(c);
    EXPECT_EQ("", Problems());
}

INSTANTIATE_TEST_SUITE_P(EachClass, GdiPerClass,
                         testing::Values("BevelButton", "ChasingArrows", "LittleArrows", "Placard", "Separator",
                                         "PopupArrow", "DisclosureTriangle", "ImageWell"),
                         [](const testing::TestParamInfo<const char *> &info) { return std::string(info.param); });

}  // namespace
