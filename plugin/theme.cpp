#include "theme.h"

#include <string.h>

ThemeApi g_themeApi;

const char *const kThemeApiNames[16] = {
    "OpenThemeData",       "CloseThemeData",   "GetThemeSysColor",      "GetThemeColor",
    "IsAppThemed",         "IsThemeActive",    "IsThemePartDefined",    "DrawThemeBackground",
    "GetCurrentThemeName", "GetThemeMetric",   "GetThemeSysSize",       "SetThemeAppProperties",
    "GetThemeRect",        "DrawThemeText",    "DrawThemeParentBackground", "DrawThemeBorder",
};

// A library planted beside the host program must never be picked up, so the
// search path is not used: only the copy in the system directory is loaded.
static HMODULE LoadSystemThemeLibrary()
{
    char path[MAX_PATH];
    const char name[] = "\\uxtheme.dll";
    UINT n = GetSystemDirectoryA(path, MAX_PATH);
    if (n == 0 || n + sizeof name > MAX_PATH)
        return NULL;
    memcpy(path + n, name, sizeof name);
    return LoadLibraryA(path);
}

static FARPROC ResolveThemeEntry(HMODULE library, const char *name)
{
    return GetProcAddress(library, name);
}

static void ReleaseThemeLibrary(HMODULE library)
{
    FreeLibrary(library);
}

const ThemeLoader kSystemThemeLoader = {LoadSystemThemeLibrary, ResolveThemeEntry, ReleaseThemeLibrary};
ThemeLoader g_themeLoader = kSystemThemeLoader;

static HMODULE g_themeLibrary;
static int g_themeReferences;

bool LoadThemeApi()
{
    HMODULE library = g_themeLoader.load();
    if (!library)
        return false;
    g_themeLibrary = library;
    g_themeReferences++;
    FARPROC *entries = reinterpret_cast<FARPROC *>(&g_themeApi);
    for (int i = 0; i < 16; i++)
        entries[i] = g_themeLoader.resolve(library, kThemeApiNames[i]);
    return true;
}

void ReleaseThemeApi()
{
    // Only references this unit took are dropped: a release without a load
    // must not unload the library under another user's feet.
    if (g_themeReferences == 0 || !g_themeLibrary)
        return;
    g_themeLoader.release(g_themeLibrary);
    if (--g_themeReferences == 0) {
        g_themeApi = ThemeApi();
        g_themeLibrary = NULL;
    }
}

int ThemeApiReferences()
{
    return g_themeReferences;
}

BOOL (WINAPI *g_getVersionEx)(OSVERSIONINFOA *info) = GetVersionExA;

static bool g_themeOsKnown;
static bool g_themeOs;

void ForgetThemeOs()
{
    g_themeOsKnown = false;
    g_themeOs = false;
}

static_assert(sizeof(OSVERSIONINFOEXA) == 156, "extended version record");
static_assert(sizeof(OSVERSIONINFOA) == 148, "basic version record");

bool IsThemeOs()
{
    if (g_themeOsKnown)
        return g_themeOs;
    g_themeOsKnown = true;
    // Systems before NT 4 SP6 reject the extended record; ask again with the
    // basic one.
    OSVERSIONINFOEXA info;
    memset(&info, 0, sizeof info);
    info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
    if (!g_getVersionEx(reinterpret_cast<OSVERSIONINFOA *>(&info))) {
        memset(&info, 0, sizeof info);
        info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
        if (!g_getVersionEx(reinterpret_cast<OSVERSIONINFOA *>(&info)))
            return g_themeOs = false;
    }
    g_themeOs = info.dwPlatformId == VER_PLATFORM_WIN32_NT && info.dwMajorVersion == 5 && info.dwMinorVersion == 1;
    return g_themeOs;
}

HTHEME ThemeOpenData(HWND window, const wchar_t *themeClass)
{
    return g_themeApi.OpenThemeData ? g_themeApi.OpenThemeData(window, themeClass) : NULL;
}

void ThemeCloseData(HTHEME theme)
{
    if (g_themeApi.CloseThemeData)
        g_themeApi.CloseThemeData(theme);
}

void ThemeDrawBackground(HTHEME theme, HDC dc, int part, int state, const RECT *rect, const RECT *clip)
{
    if (g_themeApi.DrawThemeBackground)
        g_themeApi.DrawThemeBackground(theme, dc, part, state, rect, clip);
}

void ThemeDrawParentBackground(HWND window, HDC dc, const RECT *rect)
{
    if (g_themeApi.DrawThemeParentBackground)
        g_themeApi.DrawThemeParentBackground(window, dc, rect);
}

void ClassThemeCreated(ClassTheme *theme)
{
    theme->liveInstances++;
    if (!IsThemeOs() || !LoadThemeApi())
        return;
    theme->libraryReferences++;
    // A handle that could not be opened before (classic style) is tried
    // again, so a later instance still gets the themed look.
    if (!theme->handle && theme->themeClass)
        theme->handle = ThemeOpenData(NULL, theme->themeClass);
}

void ClassThemeDestroyed(ClassTheme *theme)
{
    // A destroy without a matching create holds no reference to give back.
    if (theme->liveInstances <= 0)
        return;
    if (--theme->liveInstances == 0 && theme->handle) {
        ThemeCloseData(theme->handle);
        theme->handle = NULL;
    }
    // An instance whose load failed holds no reference of its own but still
    // draws with the class's handle and the entry table, so the class keeps
    // its last reference until its last instance is gone.
    if (theme->libraryReferences > 1 || (theme->libraryReferences == 1 && theme->liveInstances == 0)) {
        theme->libraryReferences--;
        ReleaseThemeApi();
    }
}

HWND FindTabControlAncestor(HWND window)
{
    if (!window)
        return NULL;
    for (HWND w = GetParent(window); w; w = GetParent(w)) {
        char name[256];
        if (GetClassNameA(w, name, 255) > 0 && CompareNoCase(name, "SysTabControl32") == 0)
            return w;
    }
    return NULL;
}

unsigned char MacRomanUpper(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return (unsigned char)(c - 'a' + 'A');
    // Accented lower-case letters of the Mac OS Roman set, 0x87..0x9F.
    static const unsigned char accented[] = {
        0xE7, 0xCB, 0xE5, 0x80, 0xCC, 0x81, 0x82, 0x83, 0xE9,   // á à â ä ã å ç é è
        0xE6, 0xE8, 0xEA, 0xED, 0xEB, 0xEC, 0x84, 0xEE, 0xF1,   // ê ë í ì î ï ñ ó ò
        0xEF, 0x85, 0xCD, 0xF2, 0xF4, 0xF3, 0x86,               // ô ö õ ú ù û ü
    };
    if (c >= 0x87 && c <= 0x9F)
        return accented[c - 0x87];
    switch (c) {
    case 0xBE: return 0xAE;   // æ
    case 0xBF: return 0xAF;   // ø
    case 0xCF: return 0xCE;   // œ
    case 0xD8: return 0xD9;   // ÿ
    case 0xF5: return 'I';    // dotless i
    default: return c;
    }
}

int CompareNoCase(const char *a, const char *b)
{
    if (!a)
        return b ? -1 : 0;
    if (!b)
        return 1;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(a);
    const unsigned char *q = reinterpret_cast<const unsigned char *>(b);
    for (;; p++, q++) {
        unsigned char x = MacRomanUpper(*p), y = MacRomanUpper(*q);
        if (x != y)
            return x > y ? 1 : -1;
        if (x == 0)
            return 0;
    }
}

DWORD CoarseTicks()
{
    return GetTickCount() / 16;
}
