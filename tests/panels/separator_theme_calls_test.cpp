// The exact theme calls Separator makes, seen in process: the plug-in's
// sources are linked into this program and its theme loader is replaced by
// recorders that log each call and pass it on to the system's uxtheme.dll.
// The log is the recorders' own, so it also shows that they, not the library
// directly, were reached.
#include "panels_kit.h"

#include "frame.h"
#include "theme_recorder.h"

namespace {

using themekit::g_theme;

std::string Log()
{
    return themekit::LogText();
}

// The recorders are in place from before the host starts until after it has
// destroyed every instance (members are destroyed in reverse order).
struct RecorderInPlace {
    RecorderInPlace()
    {
        themekit::InstallThemeRecorder(true);
        g_theme.logLoads = true;
    }
    ~RecorderInPlace() { themekit::RemoveThemeRecorder(); }
};

class SeparatorThemeCalls : public testing::Test {
protected:
    RecorderInPlace recorder;
    StandInHost host;

    void SetUp() override
    {
        ASSERT_TRUE(IsThemeOs()) << "this program must be run as a Windows XP program";
        host.Start(REALPluginMain);
    }
};

TEST_F(SeparatorThemeCalls, OneClassWideHandleAndACentredThreePixelBand)
{
    HostControl *a = host.Create("Separator", 0, 0);          // default 64 x 4
    HostControl *b = host.Create("Separator", 80, 0, 4, 64);  // vertical
    HostControl *c = host.Create("Separator", 7, 3, 10, 10);  // square: vertical
    ASSERT_TRUE(host.Redraw(a));
    ASSERT_TRUE(host.DrawInto(a));
    ASSERT_TRUE(host.Redraw(b));
    ASSERT_TRUE(host.Redraw(c));
    EXPECT_EQ(3, ThemeApiReferences());
    host.Destroy(a);
    host.Destroy(c);
    ASSERT_TRUE(host.Redraw(b));
    host.Destroy(b);
    EXPECT_EQ(0, ThemeApiReferences());
    EXPECT_EQ("load\n"
              "OpenThemeData(null, Toolbar) = h1\n"
              "load\n"
              "load\n"
              "DrawThemeBackground(h1, part 6, state 1, (0, 1, 64, 4), clip null)\n"
              "DrawThemeBackground(h1, part 6, state 1, (0, 1, 64, 4), clip null)\n"
              "DrawThemeBackground(h1, part 5, state 1, (81, 0, 84, 64), clip null)\n"
              "DrawThemeBackground(h1, part 5, state 1, (11, 3, 14, 13), clip null)\n"
              "release\n"
              "release\n"
              "DrawThemeBackground(h1, part 5, state 1, (81, 0, 84, 64), clip null)\n"
              "CloseThemeData(h1)\n"
              "release\n",
              Log());
    EXPECT_TRUE(host.errors.empty());
}

// The classic visual style on XP: no handle, the classic lines, and the
// library still released once per instance.
TEST_F(SeparatorThemeCalls, ClassicStyleDrawsClassicLines)
{
    g_theme.openFails = true;
    HostControl *a = host.Create("Separator", 0, 0);
    host.Fill(a, panels::kUntouched);
    ASSERT_TRUE(host.Redraw(a));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), host.Pixel(a, 10, 2));
    EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), host.Pixel(a, 10, 3));
    host.Destroy(a);
    EXPECT_EQ("load\nOpenThemeData(null, Toolbar) = null\nrelease\n", Log());
    EXPECT_EQ(0, ThemeApiReferences());
}

// A handle but no DrawThemeBackground entry: nothing is drawn at all.
TEST_F(SeparatorThemeCalls, MissingDrawEntryDrawsNothing)
{
    g_theme.noDrawEntry = true;
    HostControl *a = host.Create("Separator", 0, 0);
    host.Fill(a, panels::kUntouched);
    ASSERT_TRUE(host.Redraw(a));
    EXPECT_EQ("", panels::CompareCanvas(host, a, [](int, int) { return panels::kUntouched; }, "separator-nodraw"));
    host.Destroy(a);
    EXPECT_EQ("load\nOpenThemeData(null, Toolbar) = h1\nCloseThemeData(h1)\nrelease\n", Log());
}

// No theme library: classic lines, and no release of what was never loaded.
TEST_F(SeparatorThemeCalls, NoLibraryDrawsClassic)
{
    g_theme.noLibrary = true;
    HostControl *a = host.Create("Separator", 0, 0);
    host.Fill(a, panels::kUntouched);
    ASSERT_TRUE(host.Redraw(a));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), host.Pixel(a, 63, 2));
    host.Destroy(a);
    EXPECT_EQ("load failed\n", Log());
    EXPECT_EQ(0, ThemeApiReferences());
}

}  // namespace
