// Small helpers shared by the test programs: files and folders, the current
// user's registry, real processes and the windows they show.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>

namespace testkit {

// Paths of the build trees, as Windows paths.
std::wstring ShipFile(const std::wstring &relative);   // shipped (win32) tree
std::wstring TestFile(const std::wstring &relative);   // test (posix) tree

// A fresh folder under %TEMP% whose name ends in `name`; removed with its content.
class TempDir {
public:
    explicit TempDir(const std::wstring &name = L"kavo");
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::wstring &Path() const { return path_; }
    std::wstring File(const std::wstring &name) const { return path_ + L"\\" + name; }
private:
    std::wstring path_;
};

bool CopyFileTo(const std::wstring &from, const std::wstring &to);
bool WriteText(const std::wstring &path, const std::string &text);
std::string ReadText(const std::wstring &path);          // "" when missing
std::vector<std::string> ReadLines(const std::wstring &path);
bool FileExists(const std::wstring &path);

// HKEY_CURRENT_USER values.
struct RegValue {
    bool exists = false;
    DWORD type = REG_NONE;
    std::wstring text;      // REG_SZ / REG_EXPAND_SZ
    DWORD number = 0;       // REG_DWORD
};
RegValue RegGet(const wchar_t *key, const wchar_t *name);
void RegSetString(const wchar_t *key, const wchar_t *name, const std::wstring &text);
void RegSetDword(const wchar_t *key, const wchar_t *name, DWORD number);
void RegDeleteValueIn(const wchar_t *key, const wchar_t *name);
void RegDeleteTree(const wchar_t *key);

// A real child process.
class Process {
public:
    Process() = default;
    ~Process();
    Process(const Process &) = delete;
    Process &operator=(const Process &) = delete;
    bool Start(const std::wstring &exe, const std::wstring &args = L"", const std::wstring &cwd = L"");
    // Exit code, or -1 while still running after `ms`.
    long Wait(DWORD ms);
    void Kill();
    DWORD Pid() const { return pid_; }
    HANDLE Handle() const { return process_; }
private:
    HANDLE process_ = NULL;
    DWORD pid_ = 0;
};

// Top-level window of process `pid` with this class (or any class when null)
// and title (or any title when null), waiting up to `ms`.
HWND WaitForWindow(DWORD pid, const wchar_t *cls, const wchar_t *title, DWORD ms);
// Text of a message box (its static control) and a press on its OK button.
std::wstring MessageBoxText(HWND box);
void PressOk(HWND box);
// Style bits that tell the icon of a message box: its icon static holds one.
bool MessageBoxHasIcon(HWND box);

}  // namespace testkit

namespace testkit {

// Real input through the system's input queue (SendInput): it reaches the
// foreground window exactly as typing and clicking do.
void PressKey(WORD vk);
void MouseMoveTo(POINT screen);
void MouseButton(bool down, bool right = false);
void ClickAt(POINT screen);

// 32-bit pixels (0x00RRGGBB), row by row from the top.
struct Image {
    int width = 0, height = 0;
    std::vector<DWORD> pixels;
    DWORD At(int x, int y) const { return pixels[y * width + x]; }
};
// What the screen shows in a rectangle (screen coordinates).
Image CaptureScreen(const RECT &r);
// A client rectangle of a window as the screen shows it.
Image CaptureClient(HWND window, const RECT &client);
// What a window's own device context holds in its client area.
Image CaptureWindowDc(HWND window);
// A bitmap's pixels.
Image ImageOfBitmap(HBITMAP bitmap);
Image Crop(const Image &image, const RECT &r);
// PNG through the system's imaging component.
bool SavePng(const Image &image, const std::wstring &path);
// Where a test writes its pictures for people to look at: the test build folder.
std::wstring ArtifactPath(const std::wstring &name);

inline DWORD Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

}  // namespace testkit

namespace testkit {

bool LoadPng(const std::wstring &path, Image *image);

// References the system loader holds on a loaded module (0 when it is not
// loaded, -1 when it cannot be found in the loader's list).
int LoaderReferences(const wchar_t *module);

// GDI objects this process holds. Wine's GetGuiResources answers 0 whatever
// exists, so where it does not count, every handle index is probed instead
// (a live object answers GetObjectType by its bare index there).
int GdiObjectsInUse();
// Whether the count above follows objects made and deleted here; a count that
// never moves would let every leak check pass.
bool GdiCountFollowsObjects();

// A named part of a picture, so that a difference can say which state changed.
struct Region {
    RECT rect;
    std::string name;
};

// Compares `image` pixel by pixel with tests/reference/<name>.png. On a
// difference it writes <name>-fresh.png and <name>-diff.png (changed pixels
// red) into the artifacts folder and names the regions that changed. With
// KAVO_UPDATE_REFERENCES=1 in the environment it writes the reference instead.
::testing::AssertionResult MatchesReference(const Image &image, const std::wstring &name,
                                            const std::vector<Region> &regions = {});
// The same against a reviewed picture anywhere (`path`); `name` names the artifacts.
::testing::AssertionResult MatchesImageFile(const Image &image, const std::wstring &path, const std::wstring &name,
                                            const std::vector<Region> &regions = {});

}  // namespace testkit
