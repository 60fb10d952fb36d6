// Bevel buttons made through the shipped-host fixture, whose plug-in is
// handed the watching resolver: besides host errors and imbalances, every
// test ends with no lock taken or dropped on an object that had already lost
// its last lock (the host would have freed it).
#pragma once
#include "controls/bevelbutton.h"
#include "shipped_host.h"

#include <string>
#include <vector>

namespace bevel {

using namespace hostkit;

// Heights of the fonts the plug-in asked CreateFontIndirectA for while
// FontHeightsOf watched.
inline std::vector<LONG> g_fontHeights;
inline HFONT WINAPI RecordingCreateFontIndirectA(const LOGFONTA *font)
{
    g_fontHeights.push_back(font->lfHeight);
    return CreateFontIndirectA(font);
}

class BevelHost : public ShippedHost {
protected:
    BevelHost() { resolver = WatchingResolve; }
    void SetUp() override
    {
        ShippedHost::SetUp();
        ASSERT_NE(nullptr, host.FindClass("BevelButton"));
    }

    HostControl *Button(int left, int top, int width, int height)
    {
        return host.Create("BevelButton", left, top, width, height);
    }

    // Sets "Caption" to a fresh string the test keeps one lock on.
    void SetCaption(HostControl *c, const char *text) { host.SetObject(c, "Caption", host.NewString(text)); }
    std::string Caption(HostControl *c)
    {
        std::string s;
        host.GetText(c, "Caption", &s);
        return s;
    }
    bool Value(HostControl *c)
    {
        bool v = false;
        EXPECT_TRUE(host.GetBoolean(c, "Value", &v));
        return v;
    }
    int32_t Integer(HostControl *c, const char *property)
    {
        int32_t v = 0;
        EXPECT_TRUE(host.GetInteger(c, property, &v)) << property;
        return v;
    }
    HostObject Object(HostControl *c, const char *property)
    {
        HostObject o = nullptr;
        EXPECT_TRUE(host.GetHostObject(c, property, &o)) << property;
        return o;
    }

    // Holds the button down as the user's press does: it draws pushed in at
    // once. A menu button would open its menu on the press, so HasMenu is
    // off while the press is made and back afterwards.
    void HoldDown(HostControl *c)
    {
        const int32_t hasMenu = Integer(c, "HasMenu");
        if (hasMenu)
            host.SetInteger(c, "HasMenu", 0);
        host.MouseDown(c, c->bounds.left, c->bounds.top);
        if (hasMenu)
            host.SetInteger(c, "HasMenu", hasMenu);
    }
    // Lets go of a held button far outside it, which completes nothing: no
    // Action, Value as it was. Without a press held it does nothing.
    void LetGo(HostControl *c)
    {
        host.MouseDrag(c, 100000, 100000);
        host.MouseUp(c, 100000, 100000);
    }

    // The heights of the fonts the plug-in makes while `draw` runs.
    template <class F> std::vector<LONG> FontHeightsOf(F draw)
    {
        g_fontHeights.clear();
        void *real = testkit::PatchImport(host.Module(), "GDI32.dll", "CreateFontIndirectA",
                                          (void *)RecordingCreateFontIndirectA);
        EXPECT_NE(nullptr, real);
        draw();
        if (real)
            testkit::PatchImport(host.Module(), "GDI32.dll", "CreateFontIndirectA", real);
        return g_fontHeights;
    }
    // Whether the caption is sized in points, as the small-system font asks:
    // drawn at a TextSize no button had before (so that its font is made
    // anew), the font is two thirds of it in points, not that many pixels.
    // TextSize is put back and drawn again.
    bool SizedInPoints(HostControl *c)
    {
        static int size = 90;
        size += 3;
        const int32_t old = Integer(c, "TextSize");
        const std::vector<LONG> heights = FontHeightsOf([&] {
            host.SetInteger(c, "TextSize", size);   // the row's flags redraw
            host.Redraw(c);
        });
        host.SetInteger(c, "TextSize", old);
        host.Redraw(c);
        HDC probe = CreateCompatibleDC(NULL);
        const int dpi = GetDeviceCaps(probe, LOGPIXELSY);
        DeleteDC(probe);
        const LONG inPoints = -MulDiv(size / 3 * 2, dpi, 72);   // size is a multiple of 3
        bool points = false, pixels = false;
        for (LONG h : heights) {
            points |= h == inPoints;
            pixels |= h == -size;
        }
        EXPECT_NE(points, pixels) << "the caption font is made once, in points or in pixels: asked for "
                                  << ::testing::PrintToString(heights) << " at TextSize " << size;
        return points;
    }
};

}  // namespace bevel
