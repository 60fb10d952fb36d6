/*
 * Puts recorders in place of the theme library's loader; each theme call made through the loader
 * is logged both as a line of text and as a ThemeCall. In fake mode the recorders answer on their
 * own, with handles counted from nextHandle and S_OK. When forwarding, each call is passed on to
 * the system library's entry, and the module that answered is noted. InstallThemeRecorder resets
 * g_theme and the saved entries before swapping the loader in; RemoveThemeRecorder puts the system
 * loader back. PretendWindowsVersion likewise swaps the version query for one answering from
 * g_versionAnswer, calling ForgetThemeOs as RestoreWindowsVersion does.
 */
#include "theme_recorder.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

namespace themekit {

ThemeRecorder g_theme;
// Returned as the library in fake mode; RecordResolve and RecordRelease check that they get
// exactly this value back.
const HMODULE kFakeThemeLibrary = reinterpret_cast<HMODULE>(0x7A000000);

// The system library's entries the recorders pass calls on to, when forwarding.
enum { kOpen, kClose, kDraw, kParent, kRecordedEntries };
// Filled by RecordResolve as each entry is looked up and cleared by InstallThemeRecorder;
// forwarding needs the entry resolved first.
static FARPROC g_real[kRecordedEntries];

template <class F> static F Real(int entry)
{
    return reinterpret_cast<F>(g_real[entry]);
}

// Keeps only the low byte of each character, for the class names written into the log.
static std::string Narrow(const std::wstring &w)
{
    std::string s;
    for (wchar_t c : w)
        s += (char)c;
    return s;
}

// Gives the file name, without its directory, of the module holding address, leaving the module's
// reference count unchanged; a null or unknown address gives an empty string.
static std::wstring ModuleOf(const void *address)
{
    HMODULE m = NULL;
    wchar_t path[MAX_PATH] = L"";
    if (address && GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                      static_cast<LPCWSTR>(address), &m))
        GetModuleFileNameW(m, path, MAX_PATH);
    std::wstring s = path;
    size_t slash = s.find_last_of(L"\\/");
    return slash == std::wstring::npos ? s : s.substr(slash + 1);
}

// Names each distinct handle h1, h2 and so on in the order the log first meets it, so logs compare
// equal across runs whatever the real handle values; a null handle is "null".
static std::string HandleName(HTHEME h)
{
    if (!h)
        return "null";
    auto it = g_theme.handleNames.find(h);
    if (it == g_theme.handleNames.end())
        it = g_theme.handleNames.emplace(h, "h" + std::to_string(g_theme.handleNames.size() + 1)).first;
    return it->second;
}

// Windows are named only if the test put them in windowNames; all others show as "window".
static std::string WindowName(HWND w)
{
    if (!w)
        return "null";
    auto it = g_theme.windowNames.find(w);
    return it == g_theme.windowNames.end() ? "window" : it->second;
}

static std::string RectText(const ThemeCall &c)
{
    if (!c.hasRect)
        return "null";
    char text[80];
    snprintf(text, sizeof text, "(%ld, %ld, %ld, %ld)", c.rect.left, c.rect.top, c.rect.right, c.rect.bottom);
    return text;
}

static std::string Line(const ThemeCall &c)
{
    if (c.name == "OpenThemeData")
        return "OpenThemeData(" + WindowName(c.window) + ", " + Narrow(c.themeClass) + ") = " + HandleName(c.theme);
    if (c.name == "CloseThemeData")
        return "CloseThemeData(" + HandleName(c.theme) + ")";
    if (c.name == "DrawThemeBackground")
        return "DrawThemeBackground(" + HandleName(c.theme) + ", part " + std::to_string(c.part) + ", state " +
               std::to_string(c.state) + ", " + RectText(c) + ", clip " + (c.hasClip ? "set" : "null") + ")";
    // DrawThemeParentBackground takes this last form, for example
    // "DrawThemeParentBackground(window, (0, 0, 10, 10))".
    return c.name + "(" + WindowName(c.window) + ", " + RectText(c) + ")";
}

static void Record(ThemeCall c, const void *real)
{
    // The module is looked up only when forwarding, when real is the saved system entry, so each
    // call shows which library answered it.
    if (g_theme.forward)
        c.module = ModuleOf(real);
    g_theme.log.push_back(Line(c));
    g_theme.calls.push_back(c);
}

static ThemeCall Call(const char *name, const RECT *rect)
{
    ThemeCall c;
    c.name = name;
    c.hasRect = rect != NULL;
    if (rect)
        c.rect = *rect;
    return c;
}

static HTHEME WINAPI RecordOpen(HWND window, LPCWSTR classList)
{
    ThemeCall c = Call("OpenThemeData", NULL);
    c.window = window;
    c.themeClass = classList ? classList : L"";
    // openFails wins over forwarding, giving a null handle without touching the system library.
    if (g_theme.openFails)
        c.theme = NULL;
    else if (g_theme.forward)
        c.theme = Real<decltype(ThemeApi::OpenThemeData)>(kOpen)(window, classList);
    else
        c.theme = reinterpret_cast<HTHEME>((intptr_t)g_theme.nextHandle++);
    Record(c, reinterpret_cast<void *>(g_real[kOpen]));
    return c.theme;
}

static HRESULT WINAPI RecordClose(HTHEME theme)
{
    ThemeCall c = Call("CloseThemeData", NULL);
    c.theme = theme;
    Record(c, reinterpret_cast<void *>(g_real[kClose]));
    // Recorded before it is forwarded; in fake mode closing always succeeds.
    return g_theme.forward ? Real<decltype(ThemeApi::CloseThemeData)>(kClose)(theme) : S_OK;
}

static HRESULT WINAPI RecordDraw(HTHEME theme, HDC dc, int part, int state, const RECT *rect, const RECT *clip)
{
    ThemeCall c = Call("DrawThemeBackground", rect);
    c.theme = theme;
    c.dc = dc;
    c.part = part;
    c.state = state;
    c.hasClip = clip != NULL;
    Record(c, reinterpret_cast<void *>(g_real[kDraw]));
    return g_theme.forward ? Real<decltype(ThemeApi::DrawThemeBackground)>(kDraw)(theme, dc, part, state, rect, clip) : S_OK;
}

static HRESULT WINAPI RecordParent(HWND window, HDC dc, const RECT *rect)
{
    ThemeCall c = Call("DrawThemeParentBackground", rect);
    c.window = window;
    c.dc = dc;
    Record(c, reinterpret_cast<void *>(g_real[kParent]));
    return g_theme.forward ? Real<decltype(ThemeApi::DrawThemeParentBackground)>(kParent)(window, dc, rect) : S_OK;
}

// Every other entry of the fake library: a call would show in the log.
static void WINAPI RecordUnused()
{
    g_theme.log.push_back("an entry that is never called");
}

static HMODULE RecordLoad()
{
    // noLibrary makes the load fail in either mode; loads counts only successful loads, and the
    // log gets a line only when logLoads is set.
    HMODULE m = g_theme.noLibrary ? NULL : g_theme.forward ? kSystemThemeLoader.load() : kFakeThemeLibrary;
    if (m)
        g_theme.loads++;
    if (g_theme.logLoads)
        g_theme.log.push_back(m ? "load" : "load failed");
    return m;
}

static const struct {
    const char *name;
    int entry;
    FARPROC recorder;
} kRecorded[] = {
    {"OpenThemeData", kOpen, reinterpret_cast<FARPROC>(RecordOpen)},
    {"CloseThemeData", kClose, reinterpret_cast<FARPROC>(RecordClose)},
    {"DrawThemeBackground", kDraw, reinterpret_cast<FARPROC>(RecordDraw)},
    {"DrawThemeParentBackground", kParent, reinterpret_cast<FARPROC>(RecordParent)},
};

FARPROC RecorderOf(const char *entry)
{
    for (const auto &r : kRecorded)
        if (strcmp(entry, r.name) == 0)
            return r.recorder;
    return nullptr;
}

// Every name asked for is added to resolved. For the four recorded entries it saves the real
// address and hands back the recorder, or null when forwarding found no such entry or noDrawEntry
// hides the draw entry. Other names get the system's own entry when forwarding; in fake mode,
// DrawThemeBorder is missing and any other name gets RecordUnused.
static FARPROC RecordResolve(HMODULE library, const char *name)
{
    g_theme.resolved.push_back(name);
    FARPROC real = nullptr;
    if (g_theme.forward)
        real = kSystemThemeLoader.resolve(library, name);
    else
        EXPECT_EQ(kFakeThemeLibrary, library);
    for (const auto &r : kRecorded) {
        if (strcmp(name, r.name) != 0)
            continue;
        g_real[r.entry] = real;
        if ((g_theme.forward && !real) || (r.entry == kDraw && g_theme.noDrawEntry))
            return nullptr;
        return r.recorder;
    }
    if (g_theme.forward)
        return real;
    if (strcmp(name, "DrawThemeBorder") == 0)
        return nullptr;   // any entry may be missing
    return reinterpret_cast<FARPROC>(RecordUnused);
}

static void RecordRelease(HMODULE library)
{
    g_theme.releases++;
    if (g_theme.logLoads)
        g_theme.log.push_back("release");
    if (g_theme.forward)
        kSystemThemeLoader.release(library);
    else
        EXPECT_EQ(kFakeThemeLibrary, library);
}

// Resets every setting and count before setting forward, and clears the saved entries, so no test
// forwards to addresses resolved by the one before it.
void InstallThemeRecorder(bool forward)
{
    g_theme = ThemeRecorder();
    g_theme.forward = forward;
    for (FARPROC &f : g_real)
        f = nullptr;
    g_themeLoader = ThemeLoader{RecordLoad, RecordResolve, RecordRelease};
}

void RemoveThemeRecorder()
{
    g_themeLoader = kSystemThemeLoader;
}

// Hands over the log and leaves it empty, so the next TakeLog sees only later calls; LogText reads
// the log without clearing it.
std::vector<std::string> TakeLog()
{
    std::vector<std::string> out;
    out.swap(g_theme.log);
    return out;
}

std::string LogText()
{
    std::string out;
    for (const std::string &l : g_theme.log)
        out += l + "\n";
    return out;
}

VersionAnswer g_versionAnswer;
std::vector<DWORD> g_versionSizes;

// Keeps every size it is asked with in g_versionSizes. An OSVERSIONINFOEXA-sized request is
// answered by extendedOk and any other size by basicOk; only a successful answer fills in platform
// and version.
static BOOL WINAPI FakeGetVersionEx(OSVERSIONINFOA *info)
{
    g_versionSizes.push_back(info->dwOSVersionInfoSize);
    BOOL ok = info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEXA) ? g_versionAnswer.extendedOk
                                                                      : g_versionAnswer.basicOk;
    if (ok) {
        info->dwPlatformId = g_versionAnswer.platform;
        info->dwMajorVersion = g_versionAnswer.major;
        info->dwMinorVersion = g_versionAnswer.minor;
    }
    return ok;
}

void PretendWindowsVersion(const VersionAnswer &answer)
{
    g_versionAnswer = answer;
    g_versionSizes.clear();
    g_getVersionEx = FakeGetVersionEx;
    ForgetThemeOs();
}

void PretendWindowsVersion(DWORD major, DWORD minor)
{
    // Both the basic and the extended query succeed and report an NT platform.
    PretendWindowsVersion(VersionAnswer{TRUE, TRUE, VER_PLATFORM_WIN32_NT, major, minor});
}

void RestoreWindowsVersion()
{
    g_getVersionEx = GetVersionExA;
    ForgetThemeOs();
}

}  // namespace themekit
