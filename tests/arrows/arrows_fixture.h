// Shared by the arrow controls' tests: the shipped-host fixture with the
// plug-in's clock and GDI calls hooked, pixel pictures written as text, a clock the test moves by
// hand, and counts of the GDI objects the plug-in creates and deletes.
#pragma once
#include "shipped_host.h"

#include <map>
#include <string>
#include <vector>

namespace arrows {

// A colour no control draws with, put on a canvas before a drawing so that
// the pixels it leaves alone show.
const COLORREF kUntouched = RGB(0x12, 0x34, 0x56);

// A picture as rows of letters, one letter per pixel: '.' kUntouched,
// 'K' black, 'F' COLOR_BTNFACE, 'S' COLOR_BTNSHADOW, 'H' COLOR_BTNHIGHLIGHT,
// 'D' the stock dark grey brush, 'L' the stock light grey brush.
typedef std::vector<std::string> Art;

inline COLORREF ArtColour(char letter)
{
    switch (letter) {
    case '.': return kUntouched;
    case 'K': return RGB(0, 0, 0);
    case 'F': return GetSysColor(COLOR_BTNFACE);
    case 'S': return GetSysColor(COLOR_BTNSHADOW);
    case 'H': return GetSysColor(COLOR_BTNHIGHLIGHT);
    case 'D': return RGB(0x40, 0x40, 0x40);
    case 'L': return RGB(0xC0, 0xC0, 0xC0);
    default: return CLR_INVALID;
    }
}

// The letter of a pixel, '?' for a colour with no letter.
inline char ArtLetter(COLORREF colour)
{
    for (char letter : std::string(".KFSHDL"))
        if (ArtColour(letter) == colour)
            return letter;
    return '?';
}

// What the canvas shows from window point (left, top), as art of the given size.
inline Art ReadArt(StandInHost &host, HostControl *c, int left, int top, int width, int height)
{
    Art out;
    for (int y = 0; y < height; y++) {
        std::string row;
        for (int x = 0; x < width; x++)
            row += ArtLetter(host.Pixel(c, left + x, top + y));
        out.push_back(row);
    }
    return out;
}

// Empty when the canvas matches; otherwise both pictures and the first
// differing pixel, for the failure message. Colours that share a letter
// (e.g. a face colour equal to the light grey) match either letter.
inline std::string CompareArt(StandInHost &host, HostControl *c, int left, int top, const Art &expected)
{
    const int height = (int)expected.size(), width = height ? (int)expected[0].size() : 0;
    std::string firstDifference;
    for (int y = 0; y < height && firstDifference.empty(); y++)
        for (int x = 0; x < width && firstDifference.empty(); x++)
            if (host.Pixel(c, left + x, top + y) != ArtColour(expected[y][x]))
                firstDifference = "first difference at (" + std::to_string(x) + ", " + std::to_string(y) +
                                  "): expected '" + expected[y][x] + "'";
    if (firstDifference.empty())
        return "";
    std::string out = firstDifference + "\nexpected:            actual:\n";
    Art actual = ReadArt(host, c, left, top, width, height);
    for (int y = 0; y < height; y++)
        out += expected[y] + std::string(width < 21 ? 21 - width : 1, ' ') + actual[y] + "\n";
    return out;
}

// The clock the plug-in reads once the fixture has patched its GetTickCount.
extern DWORD g_fakeTicks;

// GDI objects the plug-in made through the functions it imports, and how
// many of them it deleted again (stock objects are never counted).
struct GdiCounts {
    int created = 0;
    int deleted = 0;
};
extern GdiCounts g_gdiCounts;

// Hooks GetTickCount and the GDI object functions of a loaded plug-in.
void InstallHooks(HMODULE plugin);

// Empty, inverted, the widest and one at the edge of the 16-bit range.
const HostRect kOddRects[] = {{10, 10, 10, 10}, {40, 40, 10, 10}, {-32768, -32768, 32767, 32767},
                              {32760, 32760, 32767, 32767}};

// A LittleArrows at its bounds drawn by OnRedraw with `part` held by the
// user's press (0 none, 1 up, 2 down) and enabled or not; the press is made
// while enabled, as only an enabled control takes it, and let go after.
inline void RedrawLittleArrowsHolding(StandInHost &host, HostControl *c, int part, bool enabled)
{
    const int x = c->bounds.left + 6, y = c->bounds.top + (part == 1 ? 3 : 15);
    host.SetEnabled(c, true);
    if (part)
        host.MouseDown(c, x, y);
    host.SetEnabled(c, enabled);
    host.Redraw(c);
    if (part)
        host.MouseUp(c, x, y);
}

class ArrowsTest : public ShippedHost {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ShippedHost::SetUp());
        InstallHooks(host.Module());
    }
};

}  // namespace arrows
