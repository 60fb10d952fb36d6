// Visual styles, loaded at run time, and the small helpers several controls
// share. The plug-in never links uxtheme.dll: it only exists (and only draws
// what we want) on Windows XP, and the library must still load on 2000.
#pragma once
#include "records.h"

typedef HANDLE HTHEME;

// Parts and states of the two theme classes the controls draw, with the
// names and numbers the visual style defines for them. Declared here because
// nothing of uxtheme is included or linked.
// "Toolbar": the button part and its states, and the separator bands.
enum { TP_BUTTON = 1, TP_SEPARATOR = 5, TP_SEPARATORVERT = 6 };
enum { TS_NORMAL = 1, TS_HOT = 2, TS_PRESSED = 3, TS_DISABLED = 4, TS_CHECKED = 5, TS_HOTCHECKED = 6 };
// "Spin": the up and down arrows, each with its own (equal) state numbers.
enum { SPNP_UP = 1, SPNP_DOWN = 2 };
enum { UPS_NORMAL = 1, UPS_HOT = 2, UPS_PRESSED = 3, UPS_DISABLED = 4 };
enum { DNS_NORMAL = 1, DNS_HOT = 2, DNS_PRESSED = 3, DNS_DISABLED = 4 };

// The theme entry points, in the order LoadThemeApi resolves them. Any may be
// null. Only the four typed ones are ever called.
struct ThemeApi {
    HTHEME (WINAPI *OpenThemeData)(HWND window, LPCWSTR classList);
    HRESULT (WINAPI *CloseThemeData)(HTHEME theme);
    FARPROC GetThemeSysColor;
    FARPROC GetThemeColor;
    FARPROC IsAppThemed;
    FARPROC IsThemeActive;
    FARPROC IsThemePartDefined;
    HRESULT (WINAPI *DrawThemeBackground)(HTHEME theme, HDC dc, int part, int state, const RECT *rect,
                                          const RECT *clip);
    FARPROC GetCurrentThemeName;
    FARPROC GetThemeMetric;
    FARPROC GetThemeSysSize;
    FARPROC SetThemeAppProperties;
    FARPROC GetThemeRect;
    FARPROC DrawThemeText;
    HRESULT (WINAPI *DrawThemeParentBackground)(HWND window, HDC dc, const RECT *rect);
    FARPROC DrawThemeBorder;
};
static_assert(sizeof(ThemeApi) == 16 * 4, "ThemeApi");
static_assert(offsetof(ThemeApi, DrawThemeBackground) == 7 * 4, "ThemeApi order");
static_assert(offsetof(ThemeApi, DrawThemeParentBackground) == 14 * 4, "ThemeApi order");

extern ThemeApi g_themeApi;
// The entry-point names, in the order of ThemeApi.
extern const char *const kThemeApiNames[16];

// How the theme library is reached. The real loader takes uxtheme.dll from
// the system directory only; in-process tests put recorders here.
struct ThemeLoader {
    HMODULE (*load)();
    FARPROC (*resolve)(HMODULE library, const char *name);
    void (*release)(HMODULE library);
};
extern ThemeLoader g_themeLoader;
extern const ThemeLoader kSystemThemeLoader;

// The version query behind IsThemeOs; tests swap it and call ForgetThemeOs.
extern BOOL (WINAPI *g_getVersionEx)(OSVERSIONINFOA *info);
void ForgetThemeOs();

// Windows NT 5.1 (XP): the only system whose visual styles these controls
// were drawn for. Computed once per process.
bool IsThemeOs();

// One reference on the theme library per call that loaded it, and the entry
// table filled. ReleaseThemeApi drops one such reference; after the last one
// the table is cleared, since the library may be unloaded then.
// LoadThemeApi answers whether it took a reference.
bool LoadThemeApi();
void ReleaseThemeApi();
// References LoadThemeApi holds right now.
int ThemeApiReferences();

// Null or nothing when the entry point is missing.
HTHEME ThemeOpenData(HWND window, const wchar_t *themeClass);
void ThemeCloseData(HTHEME theme);
void ThemeDrawBackground(HTHEME theme, HDC dc, int part, int state, const RECT *rect, const RECT *clip);
void ThemeDrawParentBackground(HWND window, HDC dc, const RECT *rect);

// A theme handle shared by every instance of one control class. It is opened
// when the first instance is created (on XP) and closed when the last one is
// destroyed, so it stays valid while any instance can still draw.
struct ClassTheme {
    const wchar_t *themeClass;   // e.g. L"Toolbar"; null: library only, no handle
    HTHEME handle;               // null: draw classic
    int liveInstances;
    int libraryReferences;       // LoadThemeApi references taken for this class
};
// OnCreate: counts the instance; on XP loads the library and opens the handle.
void ClassThemeCreated(ClassTheme *theme);
// OnDestroy: closes the handle with the last instance, then releases the
// library reference the matching ClassThemeCreated took; the class's last
// reference goes only with its last instance.
void ClassThemeDestroyed(ClassTheme *theme);

// The nearest ancestor (not the window itself) of class "SysTabControl32".
HWND FindTabControlAncestor(HWND window);

// Compares two texts byte by byte after upper-casing them as Mac OS Roman
// text; a null text is smaller than any other, two nulls are equal.
// Result: -1, 0 or +1.
int CompareNoCase(const char *a, const char *b);
// The Mac OS Roman upper-case form of one byte.
unsigned char MacRomanUpper(unsigned char c);

// Milliseconds since system start divided by 16: a clock good enough for
// mouse-repeat delays.
DWORD CoarseTicks();
