// Shared by the arrow controls' tests: the shipped pavo100.dll in a fresh
// stand-in host, pixel pictures written as text, a clock the test moves by
// hand, and counts of the GDI objects the plug-in creates and deletes.
#pragma once
#include "host.h"
#include "testkit.h"

#include <gtest/gtest.h>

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

// Points the import of one function of `module` at `replacement`; answers
// the previous target, or null when the module does not import it.
inline void *PatchImport(HMODULE module, const char *dllName, const char *function, void *replacement)
{
    auto base = reinterpret_cast<BYTE *>(module);
    auto dos = reinterpret_cast<IMAGE_DOS_HEADER *>(base);
    auto nt = reinterpret_cast<IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY &dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!dir.VirtualAddress)
        return nullptr;
    for (auto imp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR *>(base + dir.VirtualAddress); imp->Name; imp++) {
        if (lstrcmpiA(reinterpret_cast<char *>(base + imp->Name), dllName) != 0 || !imp->OriginalFirstThunk)
            continue;
        auto names = reinterpret_cast<IMAGE_THUNK_DATA *>(base + imp->OriginalFirstThunk);
        auto slots = reinterpret_cast<IMAGE_THUNK_DATA *>(base + imp->FirstThunk);
        for (; names->u1.AddressOfData; names++, slots++) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            auto byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME *>(base + names->u1.AddressOfData);
            if (strcmp(reinterpret_cast<char *>(byName->Name), function) != 0)
                continue;
            void *previous = reinterpret_cast<void *>(slots->u1.Function);
            DWORD protect;
            VirtualProtect(&slots->u1.Function, sizeof(void *), PAGE_READWRITE, &protect);
            slots->u1.Function = reinterpret_cast<uintptr_t>(replacement);
            VirtualProtect(&slots->u1.Function, sizeof(void *), protect, &protect);
            return previous;
        }
    }
    return nullptr;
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

class ArrowsTest : public testing::Test {
protected:
    StandInHost host;

    void SetUp() override
    {
        ASSERT_TRUE(host.Load(testkit::ShipFile(L"plugin/pavo100.dll").c_str()));
        InstallHooks(host.Module());
    }

    // Faults the host noticed and locks left unbalanced, as one text.
    std::string Problems()
    {
        std::string out;
        for (const auto &e : host.errors)
            out += "error: " + e + "\n";
        for (const auto &e : host.Imbalances())
            out += "imbalance: " + e + "\n";
        return out;
    }

    std::vector<std::string> EventNames()
    {
        std::vector<std::string> out;
        for (const HostEventCall &e : host.events)
            out.push_back(e.name);
        return out;
    }
};

}  // namespace arrows
