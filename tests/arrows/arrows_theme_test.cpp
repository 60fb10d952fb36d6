// The theme calls of LittleArrows and ChasingArrows, exactly: the plug-in's
// sources in process, told they run on XP, with a recording theme library
// in place of uxtheme.dll.
#include "host.h"
#include "frame.h"
#include "theme.h"
#include "theme_recorder.h"
#include "controls/littlearrows.h"
#include "controls/chasingarrows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using themekit::g_theme;

struct Version {
    DWORD major, minor;
};

typedef std::vector<std::string> Log;

class ArrowsThemeCalls : public testing::Test {
protected:
    StandInHost host;

    void SetUp() override
    {
        themekit::InstallThemeRecorder(false);
        themekit::PretendWindowsVersion(5, 1);
        host.Start(REALPluginMain);
    }
    void TearDown() override
    {
        while (!host.controls.empty())
            host.Destroy(host.controls.back());
        EXPECT_EQ(g_theme.loads, g_theme.releases);
        EXPECT_EQ(0, ThemeApiReferences());
        themekit::RemoveThemeRecorder();
        themekit::RestoreWindowsVersion();
    }
    Log Take() { return themekit::TakeLog(); }
};

TEST_F(ArrowsThemeCalls, LittleArrowsOpensOneSpinHandleWhileInstancesLive)
{
    HostControl *a = host.Create("LittleArrows", 0, 0);
    EXPECT_EQ(Log{"OpenThemeData(null, Spin) = h1"}, Take());
    HostControl *b = host.Create("LittleArrows", 20, 0);
    HostControl *c = host.Create("LittleArrows", 40, 0);
    EXPECT_EQ(Log{}, Take());
    EXPECT_EQ(3, g_theme.loads);
    host.Destroy(b);
    host.Destroy(a);
    EXPECT_EQ(Log{}, Take());
    EXPECT_EQ(1, g_theme.loads - g_theme.releases);
    // The survivor still draws themed with the one handle.
    host.Redraw(c);
    EXPECT_EQ(2u, Take().size());
    host.Destroy(c);
    EXPECT_EQ(Log{"CloseThemeData(h1)"}, Take());
    EXPECT_EQ(3, g_theme.releases);
    // A new generation opens a new handle.
    host.Create("LittleArrows", 0, 0);
    EXPECT_EQ(Log{"OpenThemeData(null, Spin) = h2"}, Take());
}

// The Spin parts and states for every situation, in window coordinates,
// and the row between the arrows never painted.
TEST_F(ArrowsThemeCalls, LittleArrowsSpinPartsAndStates)
{
    HostControl *c = host.Create("LittleArrows", 10, 20);
    host.HandleEvent(c, "Up");
    Take();
    host.Redraw(c);
    EXPECT_EQ((Log{"DrawThemeBackground(h1, part 1, state 1, (10, 20, 23, 31), clip null)", "DrawThemeBackground(h1, part 2, state 1, (10, 32, 23, 43), clip null)"}), Take());

    // Hot arrow: every move asks for a repaint, changed or not.
    const int before = c->invalidations;
    host.MouseMove(c, 12, 22);
    host.MouseMove(c, 13, 23);
    EXPECT_EQ(before + 2, c->invalidations);
    EXPECT_EQ(1, host.Data<LittleArrowsData>(c)->hotPart);
    host.Redraw(c);
    EXPECT_EQ((Log{"DrawThemeBackground(h1, part 1, state 2, (10, 20, 23, 31), clip null)", "DrawThemeBackground(h1, part 2, state 1, (10, 32, 23, 43), clip null)"}), Take());
    host.MouseMove(c, 22, 42);
    host.Redraw(c);
    EXPECT_EQ((Log{"DrawThemeBackground(h1, part 1, state 1, (10, 20, 23, 31), clip null)", "DrawThemeBackground(h1, part 2, state 2, (10, 32, 23, 43), clip null)"}), Take());
    host.MouseExit(c);
    EXPECT_EQ(0, host.Data<LittleArrowsData>(c)->hotPart);
    EXPECT_EQ(before + 4, c->invalidations);
    host.Redraw(c);
    EXPECT_EQ((Log{"DrawThemeBackground(h1, part 1, state 1, (10, 20, 23, 31), clip null)", "DrawThemeBackground(h1, part 2, state 1, (10, 32, 23, 43), clip null)"}), Take());

    // Held: only the held arrow is painted, at once.
    EXPECT_TRUE(host.MouseDown(c, 15, 25));
    EXPECT_EQ(Log{"DrawThemeBackground(h1, part 1, state 3, (10, 20, 23, 31), clip null)"}, Take());
    host.MouseDrag(c, 15, 40);   // onto the other arrow: released look
    EXPECT_EQ((Log{"DrawThemeBackground(h1, part 1, state 1, (10, 20, 23, 31), clip null)", "DrawThemeBackground(h1, part 2, state 1, (10, 32, 23, 43), clip null)"}), Take());
    host.MouseUp(c, 15, 40);
    Take();
    EXPECT_TRUE(host.MouseDown(c, 15, 35));
    EXPECT_EQ(Log{"DrawThemeBackground(h1, part 2, state 3, (10, 32, 23, 43), clip null)"}, Take());
    host.MouseUp(c, 15, 35);
    Take();

    host.SetEnabled(c, false);
    host.Redraw(c);
    EXPECT_EQ((Log{"DrawThemeBackground(h1, part 1, state 4, (10, 20, 23, 31), clip null)", "DrawThemeBackground(h1, part 2, state 4, (10, 32, 23, 43), clip null)"}), Take());
}

// Classic visual style on XP: no handle, classic drawing, no hover; the
// library is still loaded and released once per instance.
TEST_F(ArrowsThemeCalls, LittleArrowsWithoutAHandleDrawsClassic)
{
    g_theme.openFails = true;
    HostControl *c = host.Create("LittleArrows", 0, 0);
    EXPECT_EQ(Log{"OpenThemeData(null, Spin) = null"}, Take());
    host.Redraw(c);
    host.MouseMove(c, 3, 3);
    EXPECT_EQ(Log{}, Take());
    EXPECT_EQ(0, c->invalidations);
    host.Destroy(c);
    EXPECT_EQ(Log{}, Take());
    EXPECT_EQ(1, g_theme.releases);
}

TEST_F(ArrowsThemeCalls, ChasingArrowsPaintsTheThemedParentOverItsSquare)
{
    HostControl *c = host.Create("ChasingArrows", 30, 40, 50, 50);
    g_theme.windowNames[c->window] = "control";
    EXPECT_EQ(1, g_theme.loads);
    EXPECT_EQ(Log{}, Take());   // no handle of its own
    host.Redraw(c);
    EXPECT_EQ(Log{"DrawThemeParentBackground(control, (30, 40, 46, 56))"}, Take());
    host.Idle(c);
    EXPECT_EQ(Log{"DrawThemeParentBackground(control, (30, 40, 46, 56))"}, Take());
    host.SetVisible(c, false);
    host.Idle(c);
    EXPECT_EQ(Log{}, Take());
    host.Destroy(c);
    EXPECT_EQ(1, g_theme.releases);
}

// Not XP: neither control touches the theme library.
TEST_F(ArrowsThemeCalls, OtherWindowsVersionsNeverLoadTheLibrary)
{
    for (Version v : {Version{5, 0}, Version{5, 2}, Version{6, 1}}) {
        SCOPED_TRACE(std::to_string(v.major) + "." + std::to_string(v.minor));
        themekit::PretendWindowsVersion(v.major, v.minor);
        HostControl *l = host.Create("LittleArrows", 0, 0);
        HostControl *c = host.Create("ChasingArrows", 20, 0);
        host.Redraw(l);
        host.Redraw(c);
        host.Idle(c);
        host.MouseMove(l, 2, 2);
        host.Destroy(l);
        host.Destroy(c);
        EXPECT_EQ(Log{}, Take());
        EXPECT_EQ(0, g_theme.loads);
    }
}

}  // namespace
