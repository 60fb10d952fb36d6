// Pictures: 32-bit pixels captured from the screen, a window or a bitmap, PNG
// files, a DIB section to draw on, and the one picture comparison, with its
// artifacts. No test framework here: the tools (docs, gallery, inspector)
// link this alone; images.h adds the test assertions on top.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace testkit {

// 32-bit pixels (0x00RRGGBB), row by row from the top.
struct Image {
    int width = 0, height = 0;
    std::vector<DWORD> pixels;
    DWORD At(int x, int y) const { return pixels[y * width + x]; }
};

inline DWORD Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
// The pixels as COLORREFs, row by row.
std::vector<COLORREF> Colours(const Image &image);

// A 32-bit top-down DIB section of w x h selected into its own memory DC
// (compatible with `compatible`), for GDI to draw on and a test to read.
class Dib {
public:
    Dib(int width, int height, HDC compatible = NULL);
    ~Dib();
    Dib(const Dib &) = delete;
    Dib &operator=(const Dib &) = delete;
    HDC Dc() const { return dc_; }
    DWORD *Bits() const { return bits_; }
    // The pixels, after flushing GDI's batch.
    Image Read() const;
private:
    int width_, height_;
    HBITMAP bitmap_;
    HDC dc_;
    HGDIOBJ old_;
    DWORD *bits_;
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
// "(left, top)-(right, bottom)", for messages and comparisons of places.
std::string Describe(const RECT &r);
// Whether any pixel has this colour.
bool Contains(const Image &image, DWORD rgb);

// PNG through the system's imaging component.
bool SavePng(const Image &image, const std::wstring &path);
bool LoadPng(const std::wstring &path, Image *image);
// Where a test writes its pictures for people to look at: the test build folder.
std::wstring ArtifactPath(const std::wstring &name);

// `got` against `want` pixel by pixel (only inside `only` when given).
// Empty when they agree; otherwise the sizes, or how many pixels differ and
// the first few. On a difference the artifacts folder gets <name>-got.png,
// <name>-want.png and <name>-diff.png (changed pixels red on a faded copy).
std::string Differences(const Image &got, const Image &want, const std::string &name, const RECT *only = nullptr);
// How many pixels differ, without artifacts; -1 when the sizes differ. For
// tests comparing many pictures, which call Differences for the few they show.
int DifferingPixels(const Image &got, const Image &want);

// A named part of a picture, so that a difference can say which state changed.
struct Region {
    RECT rect;
    std::string name;
};

// The comparison with a reviewed picture that MatchesReference and
// MatchesImageFile (images.h) report: `matches`, and what differs when not.
struct ReferenceCheck {
    bool matches = false;
    std::string message;
};
// `image` against the PNG at `path`, as Differences compares (the same
// artifacts under `name`), naming the regions that changed. With
// KAVO_UPDATE_REFERENCES=1 in the environment it writes the picture instead.
ReferenceCheck CheckAgainstFile(const Image &image, const std::wstring &path, const std::wstring &name,
                                const std::vector<Region> &regions = {});

}  // namespace testkit
