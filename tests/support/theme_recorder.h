// For in-process tests of the plug-in's sources: recorders in place of the
// theme library (passing each call on to the system's uxtheme.dll, or
// answering with handles of their own), one log of every call in one format,
// and a Windows version of the test's choosing behind IsThemeOs.
#pragma once
#include "theme.h"

#include <map>
#include <string>
#include <vector>

namespace themekit {

// One call through the theme table, as the recorder saw it.
struct ThemeCall {
    std::string name;          // "OpenThemeData", "DrawThemeBackground"...
    HTHEME theme = NULL;
    HWND window = NULL;
    HDC dc = NULL;
    int part = 0, state = 0;
    bool hasRect = false, hasClip = false;
    RECT rect = {};
    std::wstring themeClass;
    std::wstring module;       // file the real entry point lives in (forwarding only)
};

struct ThemeRecorder {
    // Set before the plug-in loads the library.
    bool forward = false;      // pass calls on to the system's library; else fake handles
    bool noLibrary = false;    // the library cannot be loaded
    bool openFails = false;    // the classic style: OpenThemeData answers null
    bool noDrawEntry = false;  // a library without DrawThemeBackground
    bool logLoads = false;     // "load" and "release" lines in the log too
    // Names for windows in the log ("control"); others show as "window".
    std::map<HWND, std::string> windowNames;

    std::vector<ThemeCall> calls;
    std::vector<std::string> log;        // one line per call, see Line()
    std::vector<std::string> resolved;   // names asked for, in order
    int loads = 0, releases = 0;

    std::map<HTHEME, std::string> handleNames;   // h1, h2... by first appearance
    int nextHandle = 0x100;
};
extern ThemeRecorder g_theme;

// The fake library's handle when not forwarding.
extern const HMODULE kFakeThemeLibrary;

// Puts the recorders in the plug-in's theme loader, with a fresh recorder;
// Remove puts the system's loader back.
void InstallThemeRecorder(bool forward);
void RemoveThemeRecorder();
// The recorder that stands in for one of the four recorded entry points.
FARPROC RecorderOf(const char *entry);

// The log lines, in one format:
//   load / load failed / release                       (with logLoads)
//   OpenThemeData(null, Toolbar) = h1                  (window: null, a name, or "window")
//   CloseThemeData(h1)
//   DrawThemeBackground(h1, part 6, state 1, (0, 1, 64, 4), clip null)
//   DrawThemeParentBackground(control, (30, 40, 46, 56))
// and the log taken: what was logged since the last Take, which forgets it.
std::vector<std::string> TakeLog();
std::string LogText();   // every line so far, each ending in "\n"

// The version answers the plug-in's version query gets (both record sizes
// answer alike unless a test says otherwise), and the record sizes it asked with.
struct VersionAnswer {
    BOOL extendedOk, basicOk;
    DWORD platform, major, minor;
};
extern VersionAnswer g_versionAnswer;
extern std::vector<DWORD> g_versionSizes;
// NT `major`.`minor` from now on (IsThemeOs forgotten); Restore gives the
// plug-in the system's own query back.
void PretendWindowsVersion(DWORD major, DWORD minor);
void PretendWindowsVersion(const VersionAnswer &answer);
void RestoreWindowsVersion();

}  // namespace themekit
