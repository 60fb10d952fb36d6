// The classic look of the shipped DLL's bevel button, pixel for pixel in the
// host's DIB section, against pictures drawn independently (draw_support).
#include "bevel_fixture.h"
#include "bounds_check.h"
#include "draw_support.h"
#include "modules.h"

#include <string.h>

#include <functional>
#include <iterator>
#include <memory>
#include <vector>

using namespace bevel;
using testkit::Image;

namespace {

// Every button sits here. The host reports icon rectangles offset by these values, while canvas
// images are indexed from the button's own corner.
const int kLeft = 20, kTop = 30;

// The fixture adds a plainly set-up classic button and a draw that returns its canvas.
class BevelDraw : public BevelHost {
protected:
    // Only the caption and "Bevel" are set; every other property keeps the button's default, which
    // the expected pictures rely on.
    HostControl *Plain(int w, int h, int bevel, const char *caption = "")
    {
        HostControl *c = Button(kLeft, kTop, w, h);
        SetCaption(c, caption);
        host.SetInteger(c, "Bevel", bevel);
        return c;
    }
    Image Draw(HostControl *c)
    {
        // The canvas is filled with magenta first, as ClassicBackground starts from. A pixel the
        // button leaves unpainted then matches the expected picture instead of whatever the
        // previous draw left.
        host.Fill(c, RGB(255, 0, 255));
        EXPECT_TRUE(host.Redraw(c));
        // No margin is set, so the image is the button's own size.
        return CanvasImage(c);
    }
};

}  // namespace

// Each look is checked against ClassicBackground alone, with no caption set; the fields read
// bevel, pressed, value, enabled. "bevel9-in-a-small-button" gives an inset of 1 + 10 = 11 in a 60
// x 22 button. Its face, (11, 11, 49, 11), has no rows, and the rings overrun the middle.
TEST_F(BevelDraw, ClassicBackgroundsFollowBevelPressAndValue)
{
    const struct {
        const char *name;
        ClassicLook look;
    } cases[] = {
        {"bevel0", {0, false, false, true}},          {"bevel1", {1, false, false, true}},
        {"bevel2", {2, false, false, true}},          {"bevel-minus1", {-1, false, false, true}},
        {"bevel-minus9", {-9, true, false, true}},    {"bevel0-pressed", {0, true, false, true}},
        {"bevel1-pressed", {1, true, false, true}},   {"bevel2-pressed", {2, true, false, true}},
        {"bevel2-value", {2, false, true, true}},     {"bevel0-value", {0, false, true, true}},
        {"bevel2-disabled", {2, false, false, false}}, {"bevel2-disabled-value", {2, false, true, false}},
        {"bevel9-in-a-small-button", {9, false, false, true}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        // Each case gets a fresh 60 x 22 button, so nothing the previous look kept carries over.
        HostControl *c = Plain(60, 22, k.look.bevel);
        if (k.look.pressed)
            HoldDown(c);
        host.SetBoolean(c, "Value", k.look.value);
        host.SetEnabled(c, k.look.enabled);
        Image got = Draw(c);
        // Every look is also saved as a PNG artifact named after its case.
        testkit::SavePng(got, testkit::ArtifactPath(L"bevel-classic-" + std::wstring(k.name, k.name + strlen(k.name)) +
                                                    L".png"));
        EXPECT_EQ("", Differences(got, ClassicBackground(60, 22, k.look), k.name));
        EXPECT_EQ("", Faults());
        host.Destroy(c);
    }
    EXPECT_EQ("", Problems());
}

// The caption "Hg" is centred in the face of a 60 x 22, "Bevel" 2 button, (4, 4, 56, 18). A press
// moves it one pixel right and down and turns it white. "Value" alone changes the background but
// neither colour nor offset. Disabled draws it in the shadow colour over a highlight copy.
TEST_F(BevelDraw, CaptionColourAndOffsetFollowTheLook)
{
    FontSpec font;
    // The caption is measured once, since font and caption are the same in every case.
    SIZE s = CaptionSize(font, "Hg");
    const struct {
        const char *name;
        ClassicLook look;
        COLORREF colour;
        int shift;
        bool embossed;
    } cases[] = {
        {"normal", {2, false, false, true}, GetSysColor(COLOR_BTNTEXT), 0, false},
        {"pressed", {2, true, false, true}, RGB(255, 255, 255), 1, false},
        {"value", {2, false, true, true}, GetSysColor(COLOR_BTNTEXT), 0, false},
        {"pressed-value", {2, true, true, true}, RGB(255, 255, 255), 1, false},
        {"disabled", {2, false, false, false}, GetSysColor(COLOR_BTNSHADOW), 0, true},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        HostControl *c = Plain(60, 22, k.look.bevel, "Hg");
        if (k.look.pressed)
            HoldDown(c);
        host.SetBoolean(c, "Value", k.look.value);
        host.SetEnabled(c, k.look.enabled);
        Image got = Draw(c);
        Image want = ClassicBackground(60, 22, k.look);
        Overlay o;
        o.face = ClassicFace(60, 22, k.look);
        o.caption = "Hg";
        // Centring halves the space left over, truncating. For a caption 20 pixels wide: 4 + (52 -
        // 20) / 2 = 20, or 21 when pressed.
        o.tx = o.face.left + (o.face.right - o.face.left - s.cx) / 2 + k.shift;
        o.ty = o.face.top + (o.face.bottom - o.face.top - s.cy) / 2 + k.shift;
        o.textColour = k.colour;
        o.embossed = k.embossed;
        PaintOverlay(&want, o);
        EXPECT_EQ("", Differences(got, want, std::string("caption-") + k.name));
        host.Destroy(c);
    }
    EXPECT_EQ("", Problems());
}

// The caption goes to DrawText with its & marks, but centring uses the width of the text as shown.
// In the face (2, 2, 98, 28) of a 100 x 30, "Bevel" 0 button, a caption of "&" measures 0 wide and
// starts at x 2 + 96 / 2 = 50.
TEST_F(BevelDraw, CaptionIsMeasuredWithoutItsAmpersands)
{
    FontSpec font;
    const struct {
        const char *caption, *measured;
    } cases[] = {
        {"&Save", "Save"}, {"Save &As", "Save As"}, {"A&&B", "A&B"}, {"Ends&", "Ends"}, {"&&", "&"}, {"&", ""},
        {"", ""},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.caption);
        HostControl *c = Plain(100, 30, 0, k.caption);
        Image got = Draw(c);
        ClassicLook look;
        Image want = ClassicBackground(100, 30, look);
        SIZE s = CaptionSize(font, k.measured);
        Overlay o;
        o.face = ClassicFace(100, 30, look);
        o.caption = k.caption;
        o.tx = o.face.left + (o.face.right - o.face.left - s.cx) / 2;
        o.ty = o.face.top + (o.face.bottom - o.face.top - s.cy) / 2;
        o.textColour = GetSysColor(COLOR_BTNTEXT);
        PaintOverlay(&want, o);
        EXPECT_EQ("", Differences(got, want, "ampersand"));
        host.Destroy(c);
    }
    EXPECT_EQ("", Problems());
}

// A 100 x 40 button with "Bevel" 0 has the face (2, 2, 98, 38); a 16 x 16
// icon centred in it sits at (42, 12).
TEST_F(BevelDraw, IconAlignmentsPlaceTheIcon)
{
    // Expected top-left corners, control-relative, with "IconDX" 4 and "IconDY" 3: left 2 + 4 = 6,
    // right 98 - 4 - 16 = 78, top 2 + 3 = 5, bottom 38 - 3 - 16 = 19, centred 42 and 12. Aligns 0
    // and 2 both place the icon left and vertically centred; 10, 12 and -1 fall back to centred.
    const struct {
        int align, x, y;
    } cases[] = {
        {0, 6, 12},  {1, 42, 12}, {2, 6, 12},  {3, 78, 12}, {4, 42, 5},  {5, 42, 19}, {6, 6, 5},
        {7, 6, 19},  {8, 78, 5},  {9, 78, 19}, {10, 42, 12}, {12, 42, 12}, {-1, 42, 12},
    };
    FontSpec font;
    SIZE s = CaptionSize(font, "Hi");
    for (bool pressed : {false, true})
        for (const auto &k : cases) {
            SCOPED_TRACE("IconAlign " + std::to_string(k.align) + (pressed ? " pressed" : ""));
            HostControl *c = Plain(100, 40, 0, "Hi");
            // The picture's option 0x1234 must reach the host's draw call unchanged.
            HostObject icon = host.NewPicture(16, 16, RGB(0, 0, 255), 0x1234);
            host.SetObject(c, "Icon", icon);
            host.SetInteger(c, "IconAlign", k.align);
            host.SetInteger(c, "IconDX", 4);
            host.SetInteger(c, "IconDY", 3);
            if (pressed)
                HoldDown(c);
            // Only the picture calls of this one draw are counted; the icon must be handed to the
            // host exactly once.
            const size_t mark = host.pictureCalls.size();
            Image got = Draw(c);
            // A press shifts both icon and caption one pixel right and down.
            int p = pressed ? 1 : 0;
            const std::vector<HostPictureCall> calls = host.PictureCallsSince(mark);
            ASSERT_EQ(1u, calls.size());
            const HostPictureCall &call = calls[0];
            EXPECT_EQ(icon, call.picture);
            EXPECT_EQ(0x1234u, call.option);
            // The host's call is in its own coordinates, offset by the button's corner (20, 30).
            EXPECT_EQ(kLeft + k.x + p, call.rect.left);
            EXPECT_EQ(kTop + k.y + p, call.rect.top);
            EXPECT_EQ(kLeft + k.x + 16 + p, call.rect.right);
            EXPECT_EQ(kTop + k.y + 16 + p, call.rect.bottom);
            ClassicLook look{0, pressed, false, true};
            Image want = ClassicBackground(100, 40, look);
            Overlay o;
            o.face = ClassicFace(100, 40, look);
            o.icon = true;
            o.iconRect = RECT{k.x + p, k.y + p, k.x + 16 + p, k.y + 16 + p};
            o.iconColour = RGB(0, 0, 255);
            o.caption = "Hi";
            // The caption stays centred in the face wherever the icon is; 96 x 36 is the face's
            // size.
            o.tx = 2 + (96 - s.cx) / 2 + p;
            o.ty = 2 + (36 - s.cy) / 2 + p;
            o.textColour = pressed ? RGB(255, 255, 255) : GetSysColor(COLOR_BTNTEXT);
            PaintOverlay(&want, o);
            EXPECT_EQ("", Differences(got, want, "icon-align"));
            host.Destroy(c);
        }
    EXPECT_EQ("", Problems());
}

// The icon (16 x 16) sits right-aligned with "IconDX" 4 at x 78, centred at
// y 12 in the face (2, 2, 98, 38); "CaptionDelta" is 10.
TEST_F(BevelDraw, CaptionPlacementAndAlignment)
{
    // Gives where the caption's top-left should be, from its measured width and height.
    typedef std::function<POINT(int w, int h)> Where;
    const int ix = 78, iy = 12;
    const struct {
        const char *name;
        bool icon;
        int placement, align;
        Where where;
    } cases[] = {
        {"icon, normal, centred", true, 1, 3, [](int w, int h) { return POINT{2 + (96 - w) / 2, 2 + (36 - h) / 2}; }},
        {"icon, 0, flush left", true, 0, 0, [](int, int h) { return POINT{12, 2 + (36 - h) / 2}; }},
        {"icon, normal, flush left 2", true, 1, 2, [](int, int h) { return POINT{12, 2 + (36 - h) / 2}; }},
        {"icon, normal, flush right", true, 1, 1, [](int w, int h) { return POINT{98 - w - 10, 2 + (36 - h) / 2}; }},
        {"icon, right of it, align ignored", true, 2, 1,
         [=](int, int h) { return POINT{ix + 16 + 10, 2 + (36 - h) / 2}; }},
        {"icon, left of it, align ignored", true, 3, 0,
         [=](int w, int h) { return POINT{ix - w - 10, 2 + (36 - h) / 2}; }},
        {"icon, below it, centred", true, 4, 3, [=](int w, int) { return POINT{2 + (96 - w) / 2, iy + 16 + 2}; }},
        {"icon, below it, flush left", true, 4, 0, [=](int, int) { return POINT{12, iy + 16 + 2}; }},
        {"icon, above it, flush right", true, 5, 1, [=](int w, int h) { return POINT{98 - w - 10, iy - h - 2}; }},
        {"icon, unknown placement and align", true, 9, 7,
         [](int w, int h) { return POINT{2 + (96 - w) / 2, 2 + (36 - h) / 2}; }},
        {"no icon, right of it", false, 2, 3, [](int w, int h) { return POINT{2 + (96 - w) / 2, 2 + (36 - h) / 2}; }},
        {"no icon, below it, flush right", false, 4, 1,
         [](int w, int h) { return POINT{98 - w - 10, 2 + (36 - h) / 2}; }},
        {"no icon, left of it, flush left", false, 3, 0, [](int, int h) { return POINT{12, 2 + (36 - h) / 2}; }},
    };
    FontSpec font;
    SIZE s = CaptionSize(font, "Go");
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        HostControl *c = Plain(100, 40, 0, "Go");
        if (k.icon)
            host.SetObject(c, "Icon", host.NewPicture(16, 16, RGB(0, 0, 255)));
        // "IconAlign" 3 with "IconDX" 4 puts the icon at x 78 in every case. Flush left is
        // face.left + "CaptionDelta" = 12, and flush right is 98 - width - 10. Beside the icon the
        // gap is "CaptionDelta": right of it starts at 78 + 16 + 10 = 104, past the face's edge at
        // 98, so the expected picture shows none of it. Below or above the icon the gap is 2,
        // whatever the delta. Without an icon only the alignment counts.
        host.SetInteger(c, "IconAlign", 3);
        host.SetInteger(c, "IconDX", 4);
        host.SetInteger(c, "CaptionPlacement", k.placement);
        host.SetInteger(c, "CaptionAlign", k.align);
        host.SetInteger(c, "CaptionDelta", 10);
        Image got = Draw(c);
        ClassicLook look;
        Image want = ClassicBackground(100, 40, look);
        Overlay o;
        o.face = ClassicFace(100, 40, look);
        o.icon = k.icon;
        o.iconRect = RECT{ix, iy, ix + 16, iy + 16};
        o.iconColour = RGB(0, 0, 255);
        o.caption = "Go";
        POINT at = k.where(s.cx, s.cy);
        o.tx = at.x;
        o.ty = at.y;
        o.textColour = GetSysColor(COLOR_BTNTEXT);
        PaintOverlay(&want, o);
        EXPECT_EQ("", Differences(got, want, "placement"));
        host.Destroy(c);
    }
    EXPECT_EQ("", Problems());
}

// Each font setting is drawn and compared with a caption drawn through CreateFontA, using the
// face, height and weight in the case's last column.
TEST_F(BevelDraw, FontFollowsSizeStyleAndSmallSystemSizing)
{
    // The small-system sizing works in points at the context's resolution.
    HDC probe = CreateCompatibleDC(NULL);
    // The expected small-system heights assume 96 DPI. 8 points are 8 x 96 / 72 = 10.67 pixels,
    // expected as -11; 12 points are 16; 20 points are 26.67, expected as -27. The case names map
    // sizes 0, 12 and 13 to 8 points, 18 to 12 points and 30 to 20 points.
    int dpi = GetDeviceCaps(probe, LOGPIXELSY);
    DeleteDC(probe);
    ASSERT_EQ(96, dpi);
    // "TextSize" 0 becomes 12 pixels. A positive size becomes a character height (negative for
    // CreateFont), and a negative size becomes a cell height. "System", "SmallSystem" and
    // "Courier" are expected as the faces in the last column, and bold is weight 700.
    const struct {
        const char *name, *font;
        int size;
        bool bold, italic, underline;
        FontSpec want;
    } cases[] = {
        {"size 0 is 12 pixels", "Arial", 0, false, false, false, {"Arial", -12, 400}},
        {"size 20", "Arial", 20, false, false, false, {"Arial", -20, 400}},
        {"System at 0", "System", 0, false, false, false, {"MS Sans Serif", -12, 400}},
        {"small system at 0 is 8 points", "SmallSystem", 0, false, false, false, {"Times New Roman", -11, 400}},
        {"small system 18 is 12 points", "SmallSystem", 18, false, false, false, {"Times New Roman", -16, 400}},
        {"small system 13 is 8 points", "SmallSystem", 13, false, false, false, {"Times New Roman", -11, 400}},
        {"small system 12 is 8 points", "SmallSystem", 12, false, false, false, {"Times New Roman", -11, 400}},
        {"small system 30 is 20 points", "SmallSystem", 30, false, false, false, {"Times New Roman", -27, 400}},
        {"bold italic underlined", "Courier", 14, true, true, true, {"Courier New", -14, 700, true, true}},
        {"negative size is a cell height", "Arial", -16, false, false, false, {"Arial", 16, 400}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        HostControl *c = Plain(80, 30, 0, "Hg");
        host.SetObject(c, "TextFont", host.NewString(k.font));
        host.SetInteger(c, "TextSize", k.size);
        host.SetBoolean(c, "Bold", k.bold);
        host.SetBoolean(c, "Italic", k.italic);
        host.SetBoolean(c, "Underline", k.underline);
        Image got = Draw(c);
        ClassicLook look;
        Image want = ClassicBackground(80, 30, look);
        SIZE s = CaptionSize(k.want, "Hg");
        Overlay o;
        o.face = ClassicFace(80, 30, look);
        o.caption = "Hg";
        o.font = k.want;
        // This is the face (2, 2, 78, 28) of an 80 x 30, "Bevel" 0 button: 76 wide and 26 high.
        o.tx = 2 + (76 - s.cx) / 2;
        o.ty = 2 + (26 - s.cy) / 2;
        o.textColour = GetSysColor(COLOR_BTNTEXT);
        PaintOverlay(&want, o);
        EXPECT_EQ("", Differences(got, want, "font"));
        host.Destroy(c);
    }
    EXPECT_EQ("", Problems());
}

// A button keeps its caption font between draws: each font property changed
// after a draw shows on the very next one, exactly as on a button that had
// the property from the start.
TEST_F(BevelDraw, EachFontPropertyChangedAfterADrawShowsOnTheNextDraw)
{
    const struct {
        const char *name;
        void (*set)(StandInHost &host, HostControl *c);
    } cases[] = {
        {"TextFont", [](StandInHost &h, HostControl *c) { h.SetObject(c, "TextFont", h.NewString("MS Sans Serif")); }},
        {"TextSize", [](StandInHost &h, HostControl *c) { h.SetInteger(c, "TextSize", 20); }},
        {"Bold", [](StandInHost &h, HostControl *c) { h.SetBoolean(c, "Bold", true); }},
        {"Italic", [](StandInHost &h, HostControl *c) { h.SetBoolean(c, "Italic", true); }},
        {"Underline", [](StandInHost &h, HostControl *c) { h.SetBoolean(c, "Underline", true); }},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        // The reference is a fresh button given the property before its first draw. Tahoma is set
        // on both buttons, so every listed change alters the caption.
        HostControl *fresh = Plain(80, 30, 0, "Hg");
        host.SetObject(fresh, "TextFont", host.NewString("Tahoma"));
        k.set(host, fresh);
        Image want = Draw(fresh);
        host.Destroy(fresh);

        HostControl *c = Plain(80, 30, 0, "Hg");
        host.SetObject(c, "TextFont", host.NewString("Tahoma"));
        // This draw makes the button build its font before the property changes.
        Image before = Draw(c);
        // A change that left the caption as it was would prove nothing about redrawing.
        ASSERT_NE(before.pixels, want.pixels) << "the property must change the caption";
        k.set(host, c);
        EXPECT_EQ("", Differences(Draw(c), want, std::string("font-changed-") + k.name));
        host.Destroy(c);
    }
    EXPECT_EQ("", Problems());
}

TEST_F(BevelDraw, ASystemColourChangeShowsOnTheNextDraw)
{
    HostControl *c = Plain(60, 22, 2, "Go");
    Image before = Draw(c);
    const int element = COLOR_BTNFACE;
    const COLORREF old = GetSysColor(element), changed = RGB(10, 120, 30);
    // SetSysColors changes the colour for the whole session, so it is put back right after the one
    // draw that needs it, before any later assertion can end the test.
    ASSERT_TRUE(SetSysColors(1, &element, &changed));
    Image after = Draw(c);
    SetSysColors(1, &element, &old);
    // The face colour is wherever the old face colour was, the caption aside.
    const DWORD oldPixel = testkit::Rgb(old), newPixel = testkit::Rgb(changed);
    int faces = 0;
    // Every pixel that showed the old face colour must now show the new one. Caption ink and ring
    // lines have other colours and are skipped.
    for (size_t i = 0; i < before.pixels.size(); i++) {
        if (before.pixels[i] != oldPixel)
            continue;
        faces++;
        ASSERT_EQ(newPixel, after.pixels[i]) << "pixel " << i;
    }
    // The face of this 60 x 22, "Bevel" 2 button is 52 x 14 = 728 pixels before the caption, so a
    // check that found few face pixels would fail here.
    EXPECT_GT(faces, 400);
    host.Destroy(c);
    EXPECT_EQ("", Problems());
}

// A classic button keeps its look but the icon as pixels between draws:
// each change of what it is drawn from shows on the very next draw, exactly
// as on a button that had it from the start.
TEST_F(BevelDraw, EachChangeOfWhatTheButtonIsDrawnFromShowsOnTheNextDraw)
{
    const COLORREF green = RGB(10, 120, 30);
    // "size" and "moved" give HostRect as top, left, bottom, right. "size" makes the button 70 x
    // 26 at the same corner; "moved" keeps 60 x 22 and shifts it two pixels right and three down.
    const struct {
        const char *name;
        void (*set)(StandInHost &host, HostControl *c);
        int colourElement;   // or -1: a system colour changed before the draw
    } cases[] = {
        {"Bevel", [](StandInHost &h, HostControl *c) { h.SetInteger(c, "Bevel", 0); }, -1},
        {"Value", [](StandInHost &h, HostControl *c) { h.SetBoolean(c, "Value", true); }, -1},
        {"pressed", [](StandInHost &h, HostControl *c) { h.MouseDown(c, kLeft + 30, kTop + 10); }, -1},
        {"size", [](StandInHost &h, HostControl *c) { h.SetHostRect(c, HostRect{kTop, kLeft, kTop + 26, kLeft + 70}); }, -1},
        {"moved", [](StandInHost &h, HostControl *c) { h.SetHostRect(c, HostRect{kTop + 3, kLeft + 2, kTop + 25, kLeft + 62}); }, -1},
        {"disabled", [](StandInHost &h, HostControl *c) { h.SetEnabled(c, false); }, -1},
        {"Caption", [](StandInHost &h, HostControl *c) { h.SetObject(c, "Caption", h.NewString("Stop")); }, -1},
        {"HasMenu", [](StandInHost &h, HostControl *c) { h.SetInteger(c, "HasMenu", 1); }, -1},
        {"Icon", [](StandInHost &h, HostControl *c) { h.SetObject(c, "Icon", h.NewPicture(8, 8, RGB(0, 0, 255))); }, -1},
        {"CaptionAlign", [](StandInHost &h, HostControl *c) { h.SetInteger(c, "CaptionAlign", 0); }, -1},
        {"text colour", nullptr, COLOR_BTNTEXT},
        {"highlight colour", nullptr, COLOR_BTNHIGHLIGHT},
        {"shadow colour", nullptr, COLOR_BTNSHADOW},
        {"face colour", nullptr, COLOR_BTNFACE},
    };
    // For each case: draw, make the change, and draw again from what the button kept. Then compare
    // with a fresh button that had the change before its only draw.
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        HostControl *c = Plain(60, 22, 2, "Go");
        const Image before = Draw(c);
        COLORREF old = 0;
        if (k.colourElement >= 0) {
            old = GetSysColor(k.colourElement);
            ASSERT_TRUE(SetSysColors(1, &k.colourElement, &green));
        } else {
            k.set(host, c);
        }
        const Image after = Draw(c);
        // For a colour case the reference is drawn while the changed colour is still set; the
        // colour is put back only afterwards.
        HostControl *fresh = Plain(60, 22, 2, "Go");
        if (k.set)
            k.set(host, fresh);
        const Image want = Draw(fresh);
        if (k.colourElement >= 0)
            SetSysColors(1, &k.colourElement, &old);
        // Every other case must alter the picture, or its comparison would prove nothing.
        if (strcmp(k.name, "moved") != 0)   // the same pixels, elsewhere
            EXPECT_NE(before.pixels, want.pixels) << "the change must show";
        EXPECT_EQ("", Differences(after, want, std::string("kept-frame-") + k.name));
        host.Destroy(fresh);
        host.Destroy(c);
    }
    EXPECT_EQ("", Problems());
}

// The classic menu indicator is outlined with the pen the host's DC holds,
// which the host may change between draws.
TEST_F(BevelDraw, TheMenuIndicatorTakesTheHostsPenOnEveryDraw)
{
    // The red pen is in the host's DC only for c's second draw and for the fresh button's draw.
    // Both must show it, though c first drew with the pen the DC started with.
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HostControl *c = Plain(60, 22, 2, "Go");
    host.SetInteger(c, "HasMenu", 1);
    const Image before = Draw(c);
    HGDIOBJ old = SelectObject(c->canvas.dc, red);
    const Image after = Draw(c);
    SelectObject(c->canvas.dc, old);

    HostControl *fresh = Plain(60, 22, 2, "Go");
    host.SetInteger(fresh, "HasMenu", 1);
    old = SelectObject(fresh->canvas.dc, red);
    const Image want = Draw(fresh);
    SelectObject(fresh->canvas.dc, old);
    // The pen is deselected from both DCs before it is deleted.
    DeleteObject(red);
    EXPECT_NE(before.pixels, want.pixels) << "the pen must show";
    EXPECT_EQ("", Differences(after, want, "kept-indicator-pen"));
    host.Destroy(fresh);
    host.Destroy(c);
    EXPECT_EQ("", Problems());
}

// An icon drawn over kept pixels must not cover caption ink it used to lie
// under: an icon the caption crosses is drawn as before, caption last.
TEST_F(BevelDraw, ACaptionCrossingTheIconIsStillDrawnOverIt)
{
    // Eight W's lie over a 16 x 16 icon centred in a 60 x 22 face. The second draw, made from what
    // the first kept, must equal the first exactly.
    HostControl *c = Plain(60, 22, 0, "WWWWWWWW");
    host.SetObject(c, "Icon", host.NewPicture(16, 16, RGB(0, 0, 255)));
    host.SetInteger(c, "IconAlign", 1);   // centred, under the caption
    Image first = Draw(c), second = Draw(c);
    int blue = 0;
    // This counts the blue pixels the caption leaves uncovered: some, but fewer than the whole
    // icon.
    for (size_t i = 0; i < second.pixels.size(); i++)
        blue += second.pixels[i] == 0x0000FF;
    EXPECT_EQ(first.pixels, second.pixels);
    EXPECT_GT(blue, 0) << "the icon shows";
    EXPECT_LT(blue, 16 * 16) << "the caption lies over part of the icon";
    host.Destroy(c);
    EXPECT_EQ("", Problems());
}

// Destroying the buttons must give back every GDI object their draws made.
TEST_F(BevelDraw, DestroyingTheLastButtonGivesBackEveryGdiObject)
{
    // The stand-in host's own canvas objects stay once made.
    host.Destroy(Plain(80, 24, 2, "warm-up"));
    // Two buttons with different bevels and fonts, one font changed between draws: both a font
    // kept and a font replaced must be given back when the buttons go.
    EXPECT_TRUE(testkit::LeavesNoGdiObject(2, [&](int) {
        HostControl *a = Plain(80, 24, 2, "&One"), *b = Plain(80, 24, 1, "&Two");
        host.SetBoolean(a, "Bold", true);
        host.SetInteger(b, "TextSize", 18);
        Draw(a);
        Draw(b);
        host.SetBoolean(b, "Italic", true);
        Draw(b);
        host.Destroy(a);
        host.Destroy(b);
    }));
    EXPECT_EQ("", Problems());
}

// The face of a 60 x 22 button with "Bevel" 2 is (4, 4, 56, 18).
TEST_F(BevelDraw, ClassicMenuIndicatorIsThePopupArrowGlyph)
{
    // HasMenu 1 gives a triangle pointing down and HasMenu 2 one pointing right; both end at (50,
    // 16) and reach x 54. HasMenu 3, -1 and 0 draw none. Pressed uses the same points, so the
    // indicator does not move with the press.
    const struct {
        int hasMenu;
        bool glyph;
        POINT a, b, c;
    } cases[] = {
        {1, true, {46, 12}, {54, 12}, {50, 16}},
        {2, true, {50, 8}, {54, 12}, {50, 16}},
        {3, false, {}, {}, {}},
        {-1, false, {}, {}, {}},
        {0, false, {}, {}, {}},
    };
    for (bool pressed : {false, true})
        for (const auto &k : cases) {
            SCOPED_TRACE("HasMenu " + std::to_string(k.hasMenu) + (pressed ? " pressed" : ""));
            HostControl *c = Plain(60, 22, 2);
            host.SetInteger(c, "HasMenu", k.hasMenu);
            if (pressed)
                HoldDown(c);
            Image got = Draw(c);
            Image want = ClassicBackground(60, 22, ClassicLook{2, pressed, false, true});
            if (k.glyph)
                PaintTriangle(&want, k.a, k.b, k.c);
            EXPECT_EQ("", Differences(got, want, "menu-indicator"));
            host.Destroy(c);
        }
    EXPECT_EQ("", Problems());
}

// Whatever the host had selected, set and clipped is there again after a draw.
TEST_F(BevelDraw, LeavesTheContextAsItFoundIt)
{
    typedef HostObject (PLUGIN_CALL *GetGraphics)(HostInstance);
    auto getGraphics = reinterpret_cast<GetGraphics>(StandInResolve("REALGetControlGraphics"));
    const struct {
        const char *name;
        int rects;   // clip made of this many rectangles; -1 no clip, 0 an empty clip
    } cases[] = {{"no clip", -1}, {"empty clip", 0}, {"one rectangle", 1}, {"two rectangles", 2}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        HostControl *c = Plain(80, 30, 2, "&Clip");
        host.SetObject(c, "Icon", host.NewPicture(12, 12, RGB(0, 128, 0)));
        host.SetInteger(c, "HasMenu", 1);
        HostObject g = getGraphics(c->instance);
        HDC dc = c->canvas.dc;
        HPEN pen = CreatePen(PS_DOT, 1, RGB(1, 2, 3));
        HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
        HFONT font = CreateFontA(-9, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
        // The test selects its own pen, brush and font, and sets text colours, background mode and
        // alignment unlike GDI's defaults, so a draw that leaves any of them changed is seen.
        HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, brush), oldFont = SelectObject(dc, font);
        SetTextColor(dc, RGB(7, 8, 9));
        SetBkColor(dc, RGB(10, 11, 12));
        SetBkMode(dc, OPAQUE);
        SetTextAlign(dc, TA_BASELINE | TA_RIGHT);
        SetROP2(dc, R2_COPYPEN);
        HRGN before = NULL;
        if (k.rects >= 0) {
            // An empty region is ORed with 0, 1 or 2 rectangles. "empty clip" is therefore a clip
            // that is set but holds nothing, unlike "no clip".
            before = CreateRectRgn(0, 0, 0, 0);
            if (k.rects >= 1) {
                HRGN a = CreateRectRgn(0, 0, 30, 10);
                CombineRgn(before, before, a, RGN_OR);
                DeleteObject(a);
            }
            if (k.rects >= 2) {
                HRGN b = CreateRectRgn(40, 12, 80, 30);
                CombineRgn(before, before, b, RGN_OR);
                DeleteObject(b);
            }
            SelectClipRgn(dc, before);
        } else {
            SelectClipRgn(dc, NULL);
        }
        // The GDI count is taken after the test made its own objects, so only what the draws leave
        // behind is counted.
        int gdiBefore = testkit::GdiObjectsInUse();
        // Both slots run directly on the same graphics object, one after the other; everything set
        // on dc must survive both.
        c->cls->definition->behaviour->OnRedraw(c->instance, g);
        c->cls->definition->behaviour->OnDrawInto(c->instance, g);
        EXPECT_EQ(gdiBefore, testkit::GdiObjectsInUse());
        EXPECT_EQ(pen, GetCurrentObject(dc, OBJ_PEN));
        EXPECT_EQ(brush, GetCurrentObject(dc, OBJ_BRUSH));
        EXPECT_EQ(font, GetCurrentObject(dc, OBJ_FONT));
        EXPECT_EQ(RGB(7, 8, 9), GetTextColor(dc));
        EXPECT_EQ(RGB(10, 11, 12), GetBkColor(dc));
        EXPECT_EQ(OPAQUE, GetBkMode(dc));
        EXPECT_EQ((UINT)(TA_BASELINE | TA_RIGHT), GetTextAlign(dc));
        EXPECT_EQ(R2_COPYPEN, GetROP2(dc));
        HRGN after = CreateRectRgn(0, 0, 0, 0);
        // GetClipRgn answers 0 when the DC has no clip, and 1 when it copies the clip into after.
        int has = GetClipRgn(dc, after);
        if (k.rects < 0) {
            EXPECT_EQ(0, has);
        } else {
            EXPECT_EQ(1, has);
            EXPECT_TRUE(EqualRgn(before, after));
        }
        DeleteObject(after);
        // The clip is removed and the test's objects are deselected before they are deleted.
        SelectClipRgn(dc, NULL);
        if (before)
            DeleteObject(before);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldFont);
        DeleteObject(pen);
        DeleteObject(brush);
        DeleteObject(font);
        // The graphics object obtained from REALGetControlGraphics is let go before the button is
        // destroyed.
        TestUnlockObject(g);
        host.Destroy(c);
    }
    EXPECT_EQ("", Problems());
}

// Icon and caption never reach the frame and rings, however large.
TEST_F(BevelDraw, IconAndCaptionAreClippedToTheFace)
{
    // Fourteen W's at size 40 and a 200 x 200 icon are placed in a 60 x 22, "Bevel" 2 button whose
    // face is (4, 4, 56, 18).
    HostControl *c = Plain(60, 22, 2, "WWWWWWWWWWWWWW");
    host.SetInteger(c, "TextSize", 40);
    host.SetObject(c, "Icon", host.NewPicture(200, 200, RGB(0, 0, 255)));
    Image got = Draw(c);
    ClassicLook look{2, false, false, true};
    Image want = ClassicBackground(60, 22, look);
    RECT face = ClassicFace(60, 22, look);
    int text = 0, other = 0;
    // Inside the face only caption ink or icon blue may show. Each face pixel is copied into the
    // expected picture, so the comparison judges the frame and rings alone.
    for (int y = face.top; y < face.bottom; y++)
        for (int x = face.left; x < face.right; x++) {
            DWORD p = got.At(x, y);
            if (p == testkit::Rgb(GetSysColor(COLOR_BTNTEXT)))
                text++;
            else if (p != 0x0000FF)
                other++;
            want.pixels[y * 60 + x] = p;
        }
    EXPECT_EQ("", Differences(got, want, "clipped")) << "outside the face";
    EXPECT_GT(text, 0);
    EXPECT_EQ(0, other) << "the face shows only icon and caption";
    host.Destroy(c);
    EXPECT_EQ("", Problems());
}

// Each out-of-range or odd value must draw by a fall-back rule without a fault. The result is
// either the classic background alone, or at least the frame and rings with nothing outside the
// face touched.
TEST_F(BevelDraw, BadValuesAreDrawnByTheFallBackRules)
{
    // A 65,536-letter caption with one access key at its 101st letter.
    std::string big(65536, 'W');
    big[100] = '&';
    typedef std::function<void(StandInHost &, HostControl *)> Setup;
    auto Int = [](const char *p, int32_t v) { return Setup([=](StandInHost &h, HostControl *c) { h.SetInteger(c, p, v); }); };
    auto Text = [](const char *p, std::string v) {
        return Setup([=](StandInHost &h, HostControl *c) { h.SetObject(c, p, h.NewString(v.c_str())); });
    };
    // The minimum is written as an expression because 2147483648 does not fit in an int.
    const int kMax = 2147483647, kMin = -2147483647 - 1;
    const struct {
        const char *name;
        std::vector<ButtonSetup> setup;
        bool background;   // the classic background of the face is all that shows
        bool icon = false;
    } cases[] = {
        {"IconAlign 12 with no icon", {Int("IconAlign", 12)}, true},
        {"CaptionAlign 99, CaptionPlacement -3", {Int("CaptionAlign", 99), Int("CaptionPlacement", -3)}, false, true},
        {"HasMenu 3", {Int("HasMenu", 3)}, true},
        {"HasMenu max", {Int("HasMenu", kMax)}, true},
        {"Bevel -1000", {Int("Bevel", -1000)}, true},
        {"Bevel max", {Int("Bevel", kMax)}, true},
        {"ButtonType 77", {Int("ButtonType", 77)}, true},
        {"TextSize 100000", {Int("TextSize", 100000), Text("Caption", "Big")}, false},
        {"TextSize -100000", {Int("TextSize", -100000), Text("Caption", "Big")}, false},
        {"TextSize min", {Int("TextSize", kMin), Text("Caption", "Big")}, false},
        {"TextSize max small system", {Text("TextFont", "SmallSystem"), Int("TextSize", kMax)}, false},
        {"TextSize min small system", {Text("TextFont", "SmallSystem"), Int("TextSize", kMin)}, false},
        {"IconDX, IconDY max with icon", {Int("IconDX", kMax), Int("IconDY", kMax), Int("IconAlign", 9)}, false, true},
        {"IconDX, IconDY min with icon", {Int("IconDX", kMin), Int("IconDY", kMin), Int("IconAlign", 6)}, false, true},
        {"CaptionDelta max", {Int("CaptionDelta", kMax), Int("CaptionAlign", 1)}, false},
        {"CaptionDelta min beside icon", {Int("CaptionDelta", kMin), Int("CaptionPlacement", 3)}, false, true},
        {"empty caption", {Text("Caption", "")}, true},
        {"64 KiB caption", {Text("Caption", big)}, false},
        {"caption ends in &", {Text("Caption", "Save&")}, false},
        {"caption is &", {Text("Caption", "&")}, false},
        {"null icon", {[](StandInHost &h, HostControl *c) { h.SetObject(c, "Icon", nullptr); }}, true},
        {"zero-size icon", {[](StandInHost &h, HostControl *c) { h.SetObject(c, "Icon", h.NewPicture(0, 0, 0)); }},
         true},
        {"empty font name", {Text("TextFont", "")}, false},
    };
    // Each case starts from a 60 x 22, "Bevel" 0 button with an empty caption, so "background"
    // cases must show the classic background alone.
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        HostControl *c = Plain(60, 22, 0, "");
        for (const Setup &s : k.setup)
            s(host, c);
        // The icon is added after the case's own values are set.
        if (k.icon)
            host.SetObject(c, "Icon", host.NewPicture(16, 16, RGB(0, 0, 255)));
        Image got = Draw(c);
        // The second drawing slot must also succeed on the same values; its pixels are not
        // compared.
        EXPECT_TRUE(host.DrawInto(c));
        // The expected background uses "Bevel" as the button reads it back. -1000 gives no rings,
        // and the largest value is capped by ClassicBackground at w + h = 82 rings.
        ClassicLook look{Integer(c, "Bevel"), false, false, true};
        Image want = ClassicBackground(60, 22, look);
        if (k.background) {
            EXPECT_EQ("", Differences(got, want, "fall-back"));
        } else {
            // At least the frame is there, and nothing outside the face was touched.
            RECT face = ClassicFace(60, 22, look);
            // Face pixels are taken from the drawing, so only the frame and rings are compared.
            for (int y = 0; y < 22; y++)
                for (int x = 0; x < 60; x++)
                    if (x >= face.left && x < face.right && y >= face.top && y < face.bottom)
                        want.pixels[y * 60 + x] = got.At(x, y);
            EXPECT_EQ("", Differences(got, want, "fall-back-frame"));
        }
        EXPECT_EQ("", Faults());
        host.Destroy(c);
    }
    EXPECT_EQ("", Problems());
}

// "IconAlign" 12 leaves the icon centred; a zero-size icon is still placed.
TEST_F(BevelDraw, UnknownIconAlignCentresAndZeroSizeIconsArePlaced)
{
    // In the 100 x 40, "Bevel" 0 face (2, 2, 98, 38), a centred 16 x 16 icon starts at (42, 12). A
    // zero-size icon is placed at the face's centre, 2 + 96 / 2 = 50 and 2 + 36 / 2 = 20, as an
    // empty rectangle.
    HostControl *c = Plain(100, 40, 0, "");
    host.SetObject(c, "Icon", host.NewPicture(16, 16, RGB(0, 0, 255)));
    host.SetInteger(c, "IconAlign", 12);
    // The pictures one draw hands the host.
    auto drawn = [&] {
        const size_t mark = host.pictureCalls.size();
        Draw(c);
        return host.PictureCallsSince(mark);
    };
    std::vector<HostPictureCall> calls = drawn();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(kLeft + 42, calls[0].rect.left);
    EXPECT_EQ(kTop + 12, calls[0].rect.top);
    host.SetObject(c, "Icon", host.NewPicture(0, 0, 0));
    calls = drawn();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(kLeft + 50, calls[0].rect.left);
    EXPECT_EQ(kLeft + 50, calls[0].rect.right);
    EXPECT_EQ(kTop + 20, calls[0].rect.top);
    EXPECT_EQ(kTop + 20, calls[0].rect.bottom);
    // Insets far outside the control keep the icon far away instead of wrapping into it.
    host.SetObject(c, "Icon", host.NewPicture(16, 16, RGB(0, 0, 255)));
    // "IconAlign" 6 puts the icon at the face's top-left plus the insets. In host coordinates that
    // is x 20 + 2 + 40000 = 40022 and y 30 + 2 - 40000 = -39968, expected held at the 16-bit
    // limits 32767 and -32768.
    host.SetInteger(c, "IconAlign", 6);
    host.SetInteger(c, "IconDX", 40000);
    host.SetInteger(c, "IconDY", -40000);
    calls = drawn();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(32767, calls[0].rect.left);
    EXPECT_EQ(-32768, calls[0].rect.top);
    host.Destroy(c);
    EXPECT_EQ("", Problems());
}

// Odd rectangles are given straight to the host. Each must draw raised and then pressed without a
// fault or a GDI object left behind; pixels are not checked here.
TEST_F(BevelDraw, OddBoundsDrawWithoutFault)
{
    // HostRect reads top, left, bottom, right, so {50, 80, 30, 20} has both pairs inverted.
    const HostRect rects[] = {
        {30, 20, 30, 20},     // empty
        {30, 20, 31, 21},     // one pixel
        {30, 20, 33, 24},     // smaller than the rings
        {50, 80, 30, 20},     // inverted
        {-100, -100, -80, -40},
    };
    for (const HostRect &r : rects) {
        SCOPED_TRACE(std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                     std::to_string(r.bottom));
        HostControl *c = Plain(60, 22, 2, "&Odd");
        host.SetObject(c, "Icon", host.NewPicture(16, 16, RGB(0, 0, 255)));
        host.SetInteger(c, "HasMenu", 1);
        host.SetHostRect(c, r);
        int gdi = testkit::GdiObjectsInUse();
        host.Redraw(c);
        HoldDown(c);
        host.Redraw(c);
        EXPECT_EQ(gdi, testkit::GdiObjectsInUse());
        EXPECT_EQ("", Faults());
        host.Destroy(c);
    }
    EXPECT_EQ("", Problems());
}

// Nothing lands outside the control's rectangle: an empty or inverted one
// shows nothing at all (GDI would paint its mirror image), one smaller than
// the frame and rings or a huge one stays within itself; raised, pushed in
// and disabled, through both drawing slots.
TEST_F(BevelDraw, BadRectanglesPaintNothingOutsideTheBounds)
{
    // This has the same value as bevel::kSentinel.
    const COLORREF kSentinel = RGB(0x12, 0x34, 0x56);
    std::vector<testkit::BadRect> rects(std::begin(testkit::kBadRects), std::end(testkit::kBadRects));
    // Three thin rectangles join the common list: 1 x 1, 70 wide by 1 high, and 2 wide by 40 high.
    rects.push_back({"one pixel", {20, 10, 21, 11}, true});
    rects.push_back({"one pixel high", {20, 10, 21, 80}, true});
    rects.push_back({"two pixels wide", {20, 10, 60, 12}, true});
    for (const testkit::BadRect &k : rects) {
        SCOPED_TRACE(k.name);
        HostControl *c = Plain(60, 22, 2, "&Odd");
        host.SetObject(c, "Icon", host.NewPicture(16, 16, RGB(0, 0, 255)));
        host.SetInteger(c, "HasMenu", 1);
        host.SetHostRect(c, k.rect);
        // An 8-pixel margin goes round the rectangle, so a pixel painted outside the bounds lands
        // where StrayPixels can see it.
        host.SetCanvasMargin(c, 8);
        for (const char *look : {"raised", "pushed in", "disabled"}) {
            // The button is enabled first, so the press or release is made on an enabled button;
            // the disabled look is set only afterwards.
            host.SetEnabled(c, true);
            if (strcmp(look, "pushed in") == 0)
                HoldDown(c);
            else
                LetGo(c);
            host.SetEnabled(c, strcmp(look, "disabled") != 0);
            // The canvas is refilled before each look, so a stray pixel of one look is not taken
            // for one of the next.
            host.Fill(c, kSentinel);
            EXPECT_TRUE(host.Redraw(c));
            EXPECT_TRUE(host.DrawInto(c));
            EXPECT_EQ("", testkit::StrayPixels(c, kSentinel)) << look;
        }
        host.Destroy(c);
    }
    EXPECT_EQ("", Problems());
}

namespace {
// This replaces the plug-in's CreateRectRgn, so every region the plug-in asks for fails.
HRGN WINAPI FailingCreateRectRgn(int, int, int, int) { return NULL; }
}  // namespace

// The host's clip says what it means to repaint: icon and caption, clipped
// to the face, stay inside it too. Without a region to save the host's clip
// in they are left out, and the clip in force is there again afterwards.
TEST_F(BevelDraw, IconAndCaptionStayInsideTheHostsClip)
{
    const struct {
        const char *name;
        bool failRegions;   // CreateRectRgn answers null
        RECT clip;          // device coordinates
    } cases[] = {
        {"left half", false, {0, 0, 40, 30}},
        {"empty clip", false, {0, 0, 0, 0}},
        {"left half, no region to save it in", true, {0, 0, 40, 30}},
    };
    const COLORREF kSentinel = RGB(0x12, 0x34, 0x56);
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        HostControl *c = Plain(80, 30, 2, "WWWWWWWWWWWW");
        // A 70 x 20 icon and twelve W's in an 80 x 30 button both reach well past the left half
        // that the clip allows.
        host.SetObject(c, "Icon", host.NewPicture(70, 20, RGB(0, 0, 255)));
        host.Fill(c, kSentinel);
        HRGN before = CreateRectRgnIndirect(&k.clip);
        // SelectClipRgn takes a copy, so before stays the test's own to compare with afterwards.
        SelectClipRgn(c->canvas.dc, before);
        void *real = nullptr;
        if (k.failRegions) {
            // Only the plug-in's import is patched, and it is restored before the test makes its
            // own region.
            real = testkit::PatchImport(host.Module(), "GDI32.dll", "CreateRectRgn", (void *)FailingCreateRectRgn);
            ASSERT_NE(nullptr, real);
        }
        EXPECT_TRUE(host.Redraw(c));
        EXPECT_TRUE(host.DrawInto(c));
        if (real)
            testkit::PatchImport(host.Module(), "GDI32.dll", "CreateRectRgn", real);
        HRGN after = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(1, GetClipRgn(c->canvas.dc, after));
        EXPECT_TRUE(EqualRgn(before, after));
        SelectClipRgn(c->canvas.dc, NULL);
        DeleteObject(after);
        DeleteObject(before);
        int outside = 0;
        // Every pixel outside the clip must still be sentinel, frame and rings included; with the
        // empty clip that is the whole button.
        for (int y = 0; y < 30; y++)
            for (int x = 0; x < 80; x++)
                if (!(x >= k.clip.left && x < k.clip.right && y >= k.clip.top && y < k.clip.bottom))
                    outside += host.Pixel(c, kLeft + x, kTop + y) != kSentinel;
        EXPECT_EQ(0, outside) << "pixels drawn outside the host's clip";
        EXPECT_EQ("", Faults());
        host.Destroy(c);
    }
    EXPECT_EQ("", Problems());
}

// One classic button with an icon and a menu is drawn 100,000 times through the redraw slot
// directly, alternating pressed and released.
TEST_F(BevelDraw, AHundredThousandDrawsLeaveNoGdiObjectBehind)
{
    HostControl *c = Plain(80, 24, 2, "&Save");
    host.SetObject(c, "Icon", host.NewPicture(16, 16, RGB(0, 0, 255)));
    host.SetInteger(c, "IconAlign", 2);
    host.SetInteger(c, "IconDX", 2);
    host.SetInteger(c, "HasMenu", 1);
    typedef HostObject (PLUGIN_CALL *GetGraphics)(HostInstance);
    HostObject g = reinterpret_cast<GetGraphics>(StandInResolve("REALGetControlGraphics"))(c->instance);
    DrawProc redraw = c->cls->definition->behaviour->OnRedraw;
    // Reference pictures: the pressed one is drawn over the raised drawing without a refill, the
    // raised one over magenta.
    host.Fill(c, RGB(255, 0, 255));
    redraw(c->instance, g);
    HoldDown(c);
    redraw(c->instance, g);
    Image pressed = CanvasImage(c);
    LetGo(c);
    host.Fill(c, RGB(255, 0, 255));
    redraw(c->instance, g);
    Image first = CanvasImage(c);
    // Odd runs are pressed and even runs released, so what the button keeps changes on every draw.
    EXPECT_TRUE(testkit::LeavesNoGdiObject(100000, [&](int i) {
        if (i & 1)
            HoldDown(c);
        else
            LetGo(c);
        redraw(c->instance, g);
    }));
    LetGo(c);
    host.Fill(c, RGB(255, 0, 255));
    redraw(c->instance, g);
    EXPECT_EQ("", Differences(CanvasImage(c), first, "after-100000-draws"));
    HoldDown(c);
    // This pressed draw starts from magenta. Equality with the earlier pressed picture also shows
    // that picture did not depend on the raised drawing beneath it.
    host.Fill(c, RGB(255, 0, 255));
    redraw(c->instance, g);
    EXPECT_EQ("", Differences(CanvasImage(c), pressed, "after-100000-draws-pressed"));
    // If the two looks were the same, both checks above would pass without testing anything.
    EXPECT_NE("", Differences(pressed, first, "pressed-differs")) << "the two looks must differ for this to mean much";
    TestUnlockObject(g);
    host.Destroy(c);
    EXPECT_EQ("", Problems());
}

// Icon and caption are drawn under the face clip whatever their measure
// says, kept or straight, and in the same order: background, icon, caption.
// Outside the face the button shows exactly what it shows with an empty
// caption and no icon; the kept drawing equals the straight one. Buttons
// are 60 x 30 with "Bevel" 0 (face (2, 2, 58, 28)) unless the case says.
TEST_F(BevelDraw, CaptionAndIconStayInTheFaceAndUnderTheCaptionKeptOrStraight)
{
    // A caption in `font` (its name and "TextSize") centred in a 60 x 50
    // button (face (2, 2, 58, 48)), over an icon whose top is `below` rows
    // under the caption's block: an access key's line can reach below it.
    auto IconUnder = [](const char *face, int size, const char *shown, int below) {
        // The face is 46 high, so the caption's block starts at 2 + (46 - h) / 2. With "IconAlign"
        // 4 the icon's top is 2 + "IconDY", set here to land at the caption's bottom plus below.
        // For a 12-pixel line: top 19, "IconDY" 29, icon at 31.
        const int captionH = CaptionSize(FontSpec{face, -size, 400}, shown).cy, captionTop = 2 + (46 - captionH) / 2;
        return std::vector<ButtonSetup>{SetText("TextFont", face), SetInt("TextSize", size),
                                        SetIcon(16, 16, RGB(0, 0, 255)), SetInt("IconAlign", 4),
                                        SetInt("IconDY", captionTop + captionH + below - 2)};
    };
    // Returns a copy of a with b's steps appended after a's.
    auto With = [](std::vector<ButtonSetup> a, const std::vector<ButtonSetup> &b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // "CaptionAlign" 1 with no delta puts the caption against the face's right edge, where a
    // trailing & or a slanted letter reaches furthest. FlushLeft does the same on the left.
    auto FlushRight = [](const char *caption) {
        return std::vector<ButtonSetup>{SetText("Caption", caption), SetInt("CaptionAlign", 1), SetInt("CaptionDelta", 0)};
    };
    auto FlushLeft = [](const char *caption) {
        return std::vector<ButtonSetup>{SetText("Caption", caption), SetInt("CaptionAlign", 0), SetInt("CaptionDelta", 0)};
    };
    const struct {
        const char *name;
        int w, h, bevel;
        std::vector<ButtonSetup> setup;
        bool enabled;
    } cases[] = {
        {"trailing & flush right", 60, 30, 0, FlushRight("Tom &"), true},
        {"& alone flush right", 60, 30, 0, FlushRight("&"), true},
        {"trailing & flush right, Bevel 2", 60, 30, 2, FlushRight("Save &"), true},
        {"trailing & flush right, disabled", 60, 30, 0, FlushRight("Save &"), false},
        {"&& flush right", 60, 30, 0, FlushRight("Save &&"), true},
        {"access key flush left", 60, 30, 0, FlushLeft("&Wolf"), true},
        {"italic System flush left", 60, 30, 0, With(FlushLeft("Wolf"), {SetFlag("Italic", true)}), true},
        {"italic System flush right", 60, 30, 0, With(FlushRight("Wolf"), {SetFlag("Italic", true)}), true},
        {"italic MS Sans Serif flush left", 60, 30, 0,
         With(FlushLeft("Wolf"), {SetText("TextFont", "MS Sans Serif"), SetFlag("Italic", true)}), true},
        {"italic MS Sans Serif flush right", 60, 30, 0,
         With(FlushRight("Wolf"), {SetText("TextFont", "MS Sans Serif"), SetFlag("Italic", true)}), true},
        {"bold System flush left", 60, 30, 0, With(FlushLeft("Wolf"), {SetFlag("Bold", true)}), true},
        {"bold System flush right", 60, 30, 0, With(FlushRight("Wolf"), {SetFlag("Bold", true)}), true},
        {"bold italic MS Sans Serif flush right", 60, 30, 0,
         With(FlushRight("Wolf"),
              {SetText("TextFont", "MS Sans Serif"), SetFlag("Bold", true), SetFlag("Italic", true)}),
         true},
        {"Ty& left of an icon", 60, 30, 0,
         {SetText("Caption", "Ty&"), SetIcon(16, 16, RGB(0, 0, 255)), SetInt("IconAlign", 3), SetInt("IconDX", 4),
          SetInt("CaptionPlacement", 3), SetInt("CaptionDelta", 0)},
         true},
        {"&Ty right of an icon", 60, 30, 0,
         {SetText("Caption", "&Ty"), SetIcon(16, 16, RGB(0, 0, 255)), SetInt("IconAlign", 0), SetInt("IconDX", 4),
          SetInt("CaptionPlacement", 2), SetInt("CaptionDelta", 0)},
         true},
        {"access key in Tahoma 7, icon right under the caption", 60, 50, 0,
         With({SetText("Caption", "&Ty")}, IconUnder("Tahoma", 7, "Ty", 0)), true},
        {"access key in Arial 6, icon right under the caption", 60, 50, 0,
         With({SetText("Caption", "&Ty")}, IconUnder("Arial", 6, "Ty", 0)), true},
        {"access key in Tahoma 7, icon a row under the caption", 60, 50, 0,
         With({SetText("Caption", "&Ty")}, IconUnder("Tahoma", 7, "Ty", 1)), true},
        {"underlined italic Tahoma 7, icon right under the caption", 60, 50, 0,
         With({SetText("Caption", "&Ty"), SetFlag("Underline", true), SetFlag("Italic", true)},
              IconUnder("Tahoma", 7, "Ty", 0)),
         true},
        {"underlined, icon overlapping the caption", 60, 50, 0,
         With({SetText("Caption", "Ty"), SetFlag("Underline", true)}, IconUnder("MS Sans Serif", 12, "Ty", -2)), true},
        {"small button with a menu, trailing &", 30, 16, 1, With(FlushRight("Go &"), {SetInt("HasMenu", 1)}), true},
        // The host's DC widens the break: the caption is measured wider, and
        // its slanted last letter still reaches past where it ends.
        {"justified italic flush right", 60, 30, 0,
         With(FlushRight("W W"),
              {SetText("TextFont", "Tahoma"), SetInt("TextSize", 16), SetFlag("Italic", true),
               [](StandInHost &, HostControl *c) { SetTextJustification(c->canvas.dc, 20, 1); }}),
         true},
        {"justified italic flush left", 60, 30, 0,
         With(FlushLeft("W W"),
              {SetText("TextFont", "Tahoma"), SetInt("TextSize", 16), SetFlag("Italic", true),
               [](StandInHost &, HostControl *c) { SetTextJustification(c->canvas.dc, 20, 1); }}),
         true},
        {"small button with a menu, italic flush left", 24, 14, 0,
         With(FlushLeft("Wolf"), {SetFlag("Italic", true), SetInt("HasMenu", 2)}), true},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        // The face follows the enabled state. The disabled case, "Bevel" 0 in 60 x 30, has inset 1
        // and face (1, 1, 59, 29) instead of (2, 2, 58, 28).
        const RECT face = ClassicFace(k.w, k.h, ClassicLook{k.bevel, false, false, k.enabled});
        // "Bevel" goes first so that a case's own steps come after it.
        std::vector<ButtonSetup> setup = With({SetInt("Bevel", k.bevel)}, k.setup);
        // The same steps run, then the caption is emptied and the icon taken away last, so nothing
        // in the case can restore them.
        std::vector<ButtonSetup> bare = With(setup, {SetText("Caption", ""), NoIcon()});
        Image drawn[2];
        for (int straight = 0; straight < 2; straight++) {
            const std::string path = straight ? "straight" : "kept";
            // In the straight pass the plug-in cannot make a memory DC until this object is
            // destroyed at the end of the pass.
            std::unique_ptr<StraightDrawing> only;
            if (straight)
                only.reset(new StraightDrawing(host.Module()));
            drawn[straight] = DrawSetUpButton(host, k.w, k.h, setup, k.enabled);
            // The bare button is drawn under the same StraightDrawing as the button it is compared
            // with.
            const Image without = DrawSetUpButton(host, k.w, k.h, bare, k.enabled);
            EXPECT_EQ("", DifferencesOutsideFace(drawn[straight], without, face,
                                                 std::string("outside-face-") + k.name + "-" + path))
                << path << ": pixels outside the face differ from the button without caption and icon";
        }
        // Both passes must yield the same canvas pixel for pixel, margin included.
        EXPECT_EQ("", Differences(drawn[0], drawn[1], std::string("kept-as-straight-") + k.name))
            << "the kept drawing differs from the straight one";
    }
    EXPECT_EQ("", Problems());
}

// The menu indicator is drawn after the face clip is given back: where it
// reaches over the rings and frame of a small button its whole glyph shows
// (here it always fits in the button's rectangle). Kept and straight.
TEST_F(BevelDraw, TheWholeMenuIndicatorShowsWhereItReachesOverTheRings)
{
    // Each triangle's points are in control coordinates. A 12 x 12 button with "Bevel" 0 has the
    // face (2, 2, 10, 10), and the downward glyph runs from x 0 to 8, over the frame and ring on
    // the left.
    const struct {
        const char *name;
        int w, h, bevel, hasMenu;
        POINT a, b, c;
    } cases[] = {
        {"60 x 16, Bevel 2, pointing right", 60, 16, 2, 2, {50, 2}, {54, 6}, {50, 10}},
        {"60 x 16, Bevel 2, pointing down (inside the face)", 60, 16, 2, 1, {46, 6}, {54, 6}, {50, 10}},
        {"12 x 12, Bevel 0, pointing down", 12, 12, 0, 1, {0, 4}, {8, 4}, {4, 8}},
        {"12 x 12, Bevel 0, pointing right", 12, 12, 0, 2, {4, 0}, {8, 4}, {4, 8}},
        {"16 x 14, Bevel 1, pointing down (inside the face)", 16, 14, 1, 1, {3, 5}, {11, 5}, {7, 9}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        Image want = ClassicBackground(k.w, k.h, ClassicLook{k.bevel, false, false, true});
        PaintTriangle(&want, k.a, k.b, k.c);
        // The expected picture is placed in the margin, because DrawSetUpButton returns the whole
        // canvas.
        want = InMargin(want);
        for (int straight = 0; straight < 2; straight++) {
            const std::string path = straight ? "straight" : "kept";
            std::unique_ptr<StraightDrawing> only;
            if (straight)
                only.reset(new StraightDrawing(host.Module()));
            const Image got = DrawSetUpButton(host, k.w, k.h,
                                              {SetText("Caption", ""), SetInt("Bevel", k.bevel),
                                               SetInt("HasMenu", k.hasMenu)});
            EXPECT_EQ("", Differences(got, want, std::string("whole-indicator-") + k.name + "-" + path)) << path;
        }
    }
    EXPECT_EQ("", Problems());
}

// Rings go on being drawn by their rules when the face has collapsed; what
// they paint stays inside the button's rectangle. Raised and pushed in
// ("Value"), kept and straight.
TEST_F(BevelDraw, RingsGoOnWhereTheFaceHasCollapsedAndStayInTheRectangle)
{
    // These are sizes where the rings overrun the middle. 60 x 5 with "Bevel" 5 has six rings,
    // inset 7, and an inverted face (7, 7, 53, -2). 20 x 8 with "Bevel" 100 is capped at 28 rings.
    const struct {
        const char *name;
        int w, h, bevel;
    } cases[] = {
        {"60 x 5, Bevel 5", 60, 5, 5},   {"60 x 6, Bevel 3", 60, 6, 3},    {"12 x 12, Bevel 9", 12, 12, 9},
        {"9 x 30, Bevel 12", 9, 30, 12}, {"20 x 8, Bevel 100", 20, 8, 100}, {"60 x 22, Bevel 12", 60, 22, 12},
    };
    for (const auto &k : cases)
        for (bool value : {false, true}) {
            SCOPED_TRACE(std::string(k.name) + (value ? ", pushed in" : ""));
            // "Value" gives the pushed-in rings, since DrawSetUpButton only sets properties.
            const Image want = InMargin(ClassicBackground(k.w, k.h, ClassicLook{k.bevel, false, value, true}));
            for (int straight = 0; straight < 2; straight++) {
                const std::string path = straight ? "straight" : "kept";
                std::unique_ptr<StraightDrawing> only;
                if (straight)
                    only.reset(new StraightDrawing(host.Module()));
                const Image got = DrawSetUpButton(
                    host, k.w, k.h, {SetText("Caption", ""), SetInt("Bevel", k.bevel), SetFlag("Value", value)});
                EXPECT_EQ("", Differences(got, want, std::string("collapsed-rings-") + k.name + "-" + path)) << path;
            }
        }
    EXPECT_EQ("", Problems());
}

// The caption is measured and drawn in the DC it is drawn into, with the
// character extra and justification the host set there, even when they
// changed after the button last measured its caption: the drawing equals the
// straight drawing of a fresh button under the same settings. Through both
// drawing slots, a 100 x 30 button with "Bevel" 0.
TEST_F(BevelDraw, TheCaptionFollowsTheTextSpacingInTheHostsDc)
{
    // Each spacing function sets text spacing on a DC; none leaves the DC as it is.
    typedef void (*Spacing)(HDC dc);
    const Spacing none = [](HDC) {};
    const struct {
        const char *name;
        const char *caption;
        int align;
        Spacing before, now;   // on the host's DC for the first draw, and for the one compared
    } cases[] = {
        {"character extra 4 set after a draw, centred", "Go on", 3, none,
         [](HDC dc) { SetTextCharacterExtra(dc, 4); }},
        {"character extra 4 set after a draw, flush right", "Go on", 1, none,
         [](HDC dc) { SetTextCharacterExtra(dc, 4); }},
        {"character extra 4 taken away after a draw", "Go on", 3, [](HDC dc) { SetTextCharacterExtra(dc, 4); },
         [](HDC dc) { SetTextCharacterExtra(dc, 0); }},
        {"justification, 30 over one break, centred", "Go on", 3, none,
         [](HDC dc) { SetTextJustification(dc, 30, 1); }},
        {"justification, 30 over two breaks, flush left", "A b c", 0, none,
         [](HDC dc) { SetTextJustification(dc, 30, 2); }},
        {"justification from the start, centred", "Go on", 3, [](HDC dc) { SetTextJustification(dc, 30, 1); },
         [](HDC dc) { SetTextJustification(dc, 30, 1); }},
    };
    for (const auto &k : cases)
        for (bool drawInto : {false, true}) {
            SCOPED_TRACE(std::string(k.name) + (drawInto ? ", OnDrawInto" : ", OnRedraw"));
            // The spacing is set on the new button's DC before caption and properties, so it is in
            // force from the button's first measure.
            auto make = [&](Spacing first) {
                HostControl *c = Button(kLeft, kTop, 100, 30);
                first(c->canvas.dc);
                SetCaption(c, k.caption);
                host.SetInteger(c, "Bevel", 0);
                host.SetInteger(c, "CaptionAlign", k.align);
                host.SetInteger(c, "CaptionDelta", 0);
                return c;
            };
            auto draw = [&](HostControl *c) {
                host.Fill(c, RGB(255, 0, 255));
                EXPECT_TRUE(drawInto ? host.DrawInto(c) : host.Redraw(c));
                return CanvasImage(c);
            };
            HostControl *c = make(k.before);
            // Two draws run under before, so the button has measured and kept its caption. Then
            // now is set on the same DC for the draw that is compared.
            draw(c);
            draw(c);
            k.now(c->canvas.dc);
            const Image got = draw(c);
            Image want;
            {
                // The reference is a fresh button drawn straight under now from the start. The
                // block ends the patch before the next case draws kept again.
                StraightDrawing only(host.Module());
                HostControl *fresh = make(k.now);
                want = draw(fresh);
                host.Destroy(fresh);
            }
            // The spacing the button was last measured with, or none, draws otherwise.
            Image plain, before;
            {
                StraightDrawing only(host.Module());
                HostControl *fresh = make(none);
                plain = draw(fresh);
                host.Destroy(fresh);
                fresh = make(k.before);
                before = draw(fresh);
                host.Destroy(fresh);
            }
            // If want matched both the drawing with no spacing and the one under before, the case
            // could pass without the button noticing the change.
            EXPECT_TRUE(plain.pixels != want.pixels || before.pixels != want.pixels) << "the spacing must show";
            EXPECT_EQ("", Differences(got, want, std::string("text-spacing-") + k.name));
            host.Destroy(c);
        }
    EXPECT_EQ("", Problems());
}
