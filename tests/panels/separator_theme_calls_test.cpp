// The exact theme calls Separator makes, seen in process: the plug-in's
// sources are linked into this program and its theme loader is replaced by
// recorders that log each call and pass it on to the system's uxtheme.dll.
// The log is the recorders' own, so it also shows that they, not the library
// directly, were reached.
#include "panels_kit.h"

#include "frame.h"
#include "theme.h"

#include <map>
#include <vector>

namespace {

std::vector<std::string> g_log;
ThemeApi g_real;                       // the system library's entries
std::map<HTHEME, std::string> g_names; // handles as h1, h2... in the log
bool g_openFails;                      // the classic visual style: no handle
bool g_noDrawEntry;                    // a library without DrawThemeBackground
bool g_noLibrary;                      // no uxtheme.dll at all

std::string Name(HTHEME h)
{
    if (!h)
        return "null";
    auto it = g_names.find(h);
    if (it == g_names.end())
        it = g_names.emplace(h, "h" + std::to_string(g_names.size() + 1)).first;
    return it->second;
}

HTHEME WINAPI RecordOpen(HWND window, LPCWSTR classList)
{
    HTHEME h = g_openFails ? NULL : g_real.OpenThemeData(window, classList);
    std::string cls;
    for (const wchar_t *p = classList; p && *p; p++)
        cls += (char)*p;
    g_log.push_back(std::string("OpenThemeData(") + (window ? "window" : "null") + ", " + cls + ") = " + Name(h));
    return h;
}

HRESULT WINAPI RecordClose(HTHEME h)
{
    g_log.push_back("CloseThemeData(" + Name(h) + ")");
    return g_real.CloseThemeData(h);
}

HRESULT WINAPI RecordDraw(HTHEME h, HDC dc, int part, int state, const RECT *r, const RECT *clip)
{
    char line[160];
    snprintf(line, sizeof line, "DrawThemeBackground(%s, part %d, state %d, (%ld, %ld, %ld, %ld), clip %s)", Name(h).c_str(),
             part, state, r->left, r->top, r->right, r->bottom, clip ? "set" : "null");
    g_log.push_back(line);
    return g_real.DrawThemeBackground(h, dc, part, state, r, clip);
}

HMODULE RecordLoad()
{
    HMODULE m = g_noLibrary ? NULL : kSystemThemeLoader.load();
    g_log.push_back(m ? "load" : "load failed");
    return m;
}

FARPROC RecordResolve(HMODULE library, const char *name)
{
    FARPROC real = kSystemThemeLoader.resolve(library, name);
    if (strcmp(name, "OpenThemeData") == 0) {
        g_real.OpenThemeData = reinterpret_cast<decltype(g_real.OpenThemeData)>(real);
        return reinterpret_cast<FARPROC>(RecordOpen);
    }
    if (strcmp(name, "CloseThemeData") == 0) {
        g_real.CloseThemeData = reinterpret_cast<decltype(g_real.CloseThemeData)>(real);
        return reinterpret_cast<FARPROC>(RecordClose);
    }
    if (strcmp(name, "DrawThemeBackground") == 0) {
        g_real.DrawThemeBackground = reinterpret_cast<decltype(g_real.DrawThemeBackground)>(real);
        return g_noDrawEntry ? nullptr : reinterpret_cast<FARPROC>(RecordDraw);
    }
    return real;
}

void RecordRelease(HMODULE library)
{
    g_log.push_back("release");
    kSystemThemeLoader.release(library);
}

const ThemeLoader kRecordingLoader = {RecordLoad, RecordResolve, RecordRelease};

std::string Log()
{
    std::string out;
    for (const std::string &l : g_log)
        out += l + "\n";
    return out;
}

// The recorders are in place from before the host starts until after it has
// destroyed every instance (members are destroyed in reverse order).
struct RecorderInPlace {
    RecorderInPlace()
    {
        g_log.clear();
        g_names.clear();
        g_openFails = g_noDrawEntry = g_noLibrary = false;
        g_themeLoader = kRecordingLoader;
    }
    ~RecorderInPlace() { g_themeLoader = kSystemThemeLoader; }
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

TEST_F(SeparatorThemeCalls, OneClassWideHandleAndTheDesignsBands)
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
    g_openFails = true;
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
    g_noDrawEntry = true;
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
    g_noLibrary = true;
    HostControl *a = host.Create("Separator", 0, 0);
    host.Fill(a, panels::kUntouched);
    ASSERT_TRUE(host.Redraw(a));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), host.Pixel(a, 63, 2));
    host.Destroy(a);
    EXPECT_EQ("load failed\n", Log());
    EXPECT_EQ(0, ThemeApiReferences());
}

}  // namespace
