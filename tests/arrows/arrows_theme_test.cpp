// The theme calls of LittleArrows and ChasingArrows, exactly: the plug-in's
// sources in process, told they run on XP, with a recording theme library
// in place of uxtheme.dll.
#include "host.h"
#include "frame.h"
#include "theme.h"
#include "controls/littlearrows.h"
#include "controls/chasingarrows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Recorder {
    std::vector<std::string> log;
    int loads = 0, releases = 0;
    bool openFails = false;
    int nextHandle = 0x100;
    HWND parentWindow = NULL;
};
Recorder g_rec;
const HMODULE kFakeLibrary = reinterpret_cast<HMODULE>(0x7A000000);

std::string Rect(const RECT *r)
{
    if (!r)
        return "null";
    return std::to_string(r->left) + "," + std::to_string(r->top) + "-" + std::to_string(r->right) + "," +
           std::to_string(r->bottom);
}

HTHEME WINAPI RecOpen(HWND window, LPCWSTR cls)
{
    std::string name;
    for (; cls && *cls; cls++)
        name += (char)*cls;
    if (g_rec.openFails) {
        g_rec.log.push_back("open " + name + " -> null");
        return NULL;
    }
    const int h = g_rec.nextHandle++;
    g_rec.log.push_back("open " + name + (window ? " with window" : "") + " -> " + std::to_string(h));
    return reinterpret_cast<HTHEME>(h);
}

HRESULT WINAPI RecClose(HTHEME theme)
{
    g_rec.log.push_back("close " + std::to_string(reinterpret_cast<intptr_t>(theme)));
    return S_OK;
}

HRESULT WINAPI RecDraw(HTHEME theme, HDC, int part, int state, const RECT *r, const RECT *clip)
{
    g_rec.log.push_back("draw " + std::to_string(reinterpret_cast<intptr_t>(theme)) + " part " + std::to_string(part) +
                        " state " + std::to_string(state) + " " + Rect(r) + (clip ? " clip" : ""));
    return S_OK;
}

HRESULT WINAPI RecParent(HWND window, HDC, const RECT *r)
{
    g_rec.log.push_back(std::string("parent ") + (window && window == g_rec.parentWindow ? "control window " : "other ") +
                        Rect(r));
    return S_OK;
}

void WINAPI RecUnused()
{
    g_rec.log.push_back("an entry that is never called");
}

HMODULE RecLoad()
{
    g_rec.loads++;
    return kFakeLibrary;
}

FARPROC RecResolve(HMODULE, const char *name)
{
    const std::string n = name;
    if (n == "OpenThemeData")
        return reinterpret_cast<FARPROC>(RecOpen);
    if (n == "CloseThemeData")
        return reinterpret_cast<FARPROC>(RecClose);
    if (n == "DrawThemeBackground")
        return reinterpret_cast<FARPROC>(RecDraw);
    if (n == "DrawThemeParentBackground")
        return reinterpret_cast<FARPROC>(RecParent);
    return reinterpret_cast<FARPROC>(RecUnused);
}

void RecRelease(HMODULE)
{
    g_rec.releases++;
}

struct Version {
    DWORD major, minor;
};
Version g_version = {5, 1};

BOOL WINAPI FakeGetVersionEx(OSVERSIONINFOA *info)
{
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    info->dwMajorVersion = g_version.major;
    info->dwMinorVersion = g_version.minor;
    return TRUE;
}

typedef std::vector<std::string> Log;

class ArrowsThemeCalls : public testing::Test {
protected:
    StandInHost host;

    void SetUp() override
    {
        g_rec = Recorder();
        g_version = {5, 1};
        g_getVersionEx = FakeGetVersionEx;
        ForgetThemeOs();
        g_themeLoader = ThemeLoader{RecLoad, RecResolve, RecRelease};
        host.Start(REALPluginMain);
    }
    void TearDown() override
    {
        while (!host.controls.empty())
            host.Destroy(host.controls.back());
        EXPECT_EQ(g_rec.loads, g_rec.releases);
        EXPECT_EQ(0, ThemeApiReferences());
        g_themeLoader = kSystemThemeLoader;
        g_getVersionEx = GetVersionExA;
        ForgetThemeOs();
    }
    Log Take()
    {
        Log out = g_rec.log;
        g_rec.log.clear();
        return out;
    }
};

TEST_F(ArrowsThemeCalls, LittleArrowsOpensOneSpinHandleWhileInstancesLive)
{
    HostControl *a = host.Create("LittleArrows", 0, 0);
    EXPECT_EQ(Log{"open Spin -> 256"}, Take());
    HostControl *b = host.Create("LittleArrows", 20, 0);
    HostControl *c = host.Create("LittleArrows", 40, 0);
    EXPECT_EQ(Log{}, Take());
    EXPECT_EQ(3, g_rec.loads);
    host.Destroy(b);
    host.Destroy(a);
    EXPECT_EQ(Log{}, Take());
    EXPECT_EQ(1, g_rec.loads - g_rec.releases);
    // The survivor still draws themed with the one handle.
    host.Redraw(c);
    EXPECT_EQ(2u, Take().size());
    host.Destroy(c);
    EXPECT_EQ(Log{"close 256"}, Take());
    EXPECT_EQ(3, g_rec.releases);
    // A new generation opens a new handle.
    host.Create("LittleArrows", 0, 0);
    EXPECT_EQ(Log{"open Spin -> 257"}, Take());
}

// The Spin parts and states for every situation, in window coordinates,
// and the row between the arrows never painted.
TEST_F(ArrowsThemeCalls, LittleArrowsSpinPartsAndStates)
{
    HostControl *c = host.Create("LittleArrows", 10, 20);
    host.HandleEvent(c, "Up");
    Take();
    host.Redraw(c);
    EXPECT_EQ((Log{"draw 256 part 1 state 1 10,20-23,31", "draw 256 part 2 state 1 10,32-23,43"}), Take());

    // Hot arrow: every move asks for a repaint, changed or not.
    const int before = c->invalidations;
    host.MouseMove(c, 12, 22);
    host.MouseMove(c, 13, 23);
    EXPECT_EQ(before + 2, c->invalidations);
    EXPECT_EQ(1, host.Data<LittleArrowsData>(c)->hotPart);
    host.Redraw(c);
    EXPECT_EQ((Log{"draw 256 part 1 state 2 10,20-23,31", "draw 256 part 2 state 1 10,32-23,43"}), Take());
    host.MouseMove(c, 22, 42);
    host.Redraw(c);
    EXPECT_EQ((Log{"draw 256 part 1 state 1 10,20-23,31", "draw 256 part 2 state 2 10,32-23,43"}), Take());
    host.MouseExit(c);
    EXPECT_EQ(0, host.Data<LittleArrowsData>(c)->hotPart);
    EXPECT_EQ(before + 4, c->invalidations);
    host.Redraw(c);
    EXPECT_EQ((Log{"draw 256 part 1 state 1 10,20-23,31", "draw 256 part 2 state 1 10,32-23,43"}), Take());

    // Held: only the held arrow is painted, at once.
    EXPECT_TRUE(host.MouseDown(c, 15, 25));
    EXPECT_EQ(Log{"draw 256 part 1 state 3 10,20-23,31"}, Take());
    host.MouseDrag(c, 15, 40);   // onto the other arrow: released look
    EXPECT_EQ((Log{"draw 256 part 1 state 1 10,20-23,31", "draw 256 part 2 state 1 10,32-23,43"}), Take());
    host.MouseUp(c, 15, 40);
    Take();
    EXPECT_TRUE(host.MouseDown(c, 15, 35));
    EXPECT_EQ(Log{"draw 256 part 2 state 3 10,32-23,43"}, Take());
    host.MouseUp(c, 15, 35);
    Take();

    host.SetEnabled(c, false);
    host.Redraw(c);
    EXPECT_EQ((Log{"draw 256 part 1 state 4 10,20-23,31", "draw 256 part 2 state 4 10,32-23,43"}), Take());
}

// Classic visual style on XP: no handle, classic drawing, no hover; the
// library is still loaded and released once per instance.
TEST_F(ArrowsThemeCalls, LittleArrowsWithoutAHandleDrawsClassic)
{
    g_rec.openFails = true;
    HostControl *c = host.Create("LittleArrows", 0, 0);
    EXPECT_EQ(Log{"open Spin -> null"}, Take());
    host.Redraw(c);
    host.MouseMove(c, 3, 3);
    EXPECT_EQ(Log{}, Take());
    EXPECT_EQ(0, c->invalidations);
    host.Destroy(c);
    EXPECT_EQ(Log{}, Take());
    EXPECT_EQ(1, g_rec.releases);
}

TEST_F(ArrowsThemeCalls, ChasingArrowsPaintsTheThemedParentOverItsSquare)
{
    HostControl *c = host.Create("ChasingArrows", 30, 40, 50, 50);
    g_rec.parentWindow = c->window;
    EXPECT_EQ(1, g_rec.loads);
    EXPECT_EQ(Log{}, Take());   // no handle of its own
    host.Redraw(c);
    EXPECT_EQ(Log{"parent control window 30,40-46,56"}, Take());
    host.Idle(c);
    EXPECT_EQ(Log{"parent control window 30,40-46,56"}, Take());
    host.SetVisible(c, false);
    host.Idle(c);
    EXPECT_EQ(Log{}, Take());
    host.Destroy(c);
    EXPECT_EQ(1, g_rec.releases);
}

// Not XP: neither control touches the theme library.
TEST_F(ArrowsThemeCalls, OtherWindowsVersionsNeverLoadTheLibrary)
{
    for (Version v : {Version{5, 0}, Version{5, 2}, Version{6, 1}}) {
        SCOPED_TRACE(std::to_string(v.major) + "." + std::to_string(v.minor));
        g_version = v;
        ForgetThemeOs();
        HostControl *l = host.Create("LittleArrows", 0, 0);
        HostControl *c = host.Create("ChasingArrows", 20, 0);
        host.Redraw(l);
        host.Redraw(c);
        host.Idle(c);
        host.MouseMove(l, 2, 2);
        host.Destroy(l);
        host.Destroy(c);
        EXPECT_EQ(Log{}, Take());
        EXPECT_EQ(0, g_rec.loads);
    }
}

}  // namespace
