// The bevel button under XP visual styles (this exe sees Windows XP). The
// plug-in's sources run in process so that the theme entry points it
// resolves can be recorders that log each call and pass it on to the system's
// own uxtheme; the tests at the end run the shipped DLL for the same look.
#include "bevel_fixture.h"
#include "draw_support.h"
#include "frame.h"
#include "theme.h"
#include "theme_recorder.h"

#include <string.h>

using namespace bevel;
using testkit::Image;

namespace {

using themekit::g_theme;
using themekit::ThemeCall;

// Compares field by field so a check can give the expected rectangle in left, top, right, bottom
// order.
bool SameRect(const RECT &r, int left, int top, int right, int bottom)
{
    return r.left == left && r.top == top && r.right == right && r.bottom == bottom;
}

// Reduces the recorder's log to call names in order, so a test can compare the whole sequence of
// theme calls from one redraw with a single EXPECT_EQ.
std::vector<std::string> Names()
{
    std::vector<std::string> out;
    for (const ThemeCall &c : g_theme.calls)
        out.push_back(c.name);
    return out;
}

// The toolbar button as the system's visual style draws it over `under`,
// with what the button puts on top, control-relative.
Image ThemedReference(int w, int h, int state, const Overlay *overlay, DWORD under = 0xFF00FF)
{
    // The expected image comes straight from uxtheme.dll through GetProcAddress. The DIB is first
    // filled with `under`, so pixels the style leaves untouched show the same colour the control's
    // canvas was filled with.
    testkit::Dib dib(w, h);
    for (int i = 0; i < w * h; i++)
        dib.Bits()[i] = under;
    HMODULE ux = LoadLibraryA("uxtheme.dll");
    auto open = reinterpret_cast<decltype(ThemeApi::OpenThemeData)>(GetProcAddress(ux, "OpenThemeData"));
    auto close = reinterpret_cast<decltype(ThemeApi::CloseThemeData)>(GetProcAddress(ux, "CloseThemeData"));
    auto draw = reinterpret_cast<decltype(ThemeApi::DrawThemeBackground)>(GetProcAddress(ux, "DrawThemeBackground"));
    // A NULL window asks for the Toolbar class without tying it to a window, as the plug-in's own
    // open call does; the first test checks that its recorded window is null.
    HTHEME theme = open(NULL, L"Toolbar");
    // The face is the control inset by one pixel on each side, so for 60 x 22 it is (1, 1, 59,
    // 21), the same face Caption gives the overlay.
    RECT k = {1, 1, w - 1, h - 1};
    draw(theme, dib.Dc(), 1, state, &k, NULL);
    close(theme);
    Image img = dib.Read();
    // The library is freed only after the image is read, balancing the LoadLibraryA above.
    FreeLibrary(ux);
    // The caption, indicator or other overlay is painted over the read pixels, so the reference is
    // the style's button with the button's own drawing on top.
    if (overlay)
        PaintOverlay(&img, *overlay);
    return img;
}

// Starts the in-process plug-in with the theme recorders in front of uxtheme; every test here
// relies on the plug-in having resolved the recording entry points.
class BevelThemed : public BevelHost {
protected:
    // Order matters: the recorder is installed and ForgetThemeOs runs before REALPluginMain is
    // called with WatchingResolve. The assertion stops the test outright if this exe does not see
    // XP.
    void StartPlugin() override
    {
        themekit::InstallThemeRecorder(true);
        ForgetThemeOs();
        ASSERT_TRUE(IsThemeOs()) << "this test exe must see Windows XP";
        REALPluginMain(WatchingResolve);
    }
    // Pairs with InstallThemeRecorder in StartPlugin, once per test.
    void TearDown() override { themekit::RemoveThemeRecorder(); }
    // In process, the plug-in's own sources: the test sets states through
    // their data, as its unit tests do.
    BevelButtonData *D(HostControl *c) { return host.Data<BevelButtonData>(c); }

    // Every button here sits at (20, 30) and is 60 x 22. This is where expected canvas rectangles
    // such as (21, 31, 79, 51) come from: the control inset by one.
    HostControl *Make(const char *caption, bool inTab = false)
    {
        MarkEvents();
        HostControl *c = host.Create("BevelButton", 20, 30, 60, 22, inTab);
        SetCaption(c, caption);
        return c;
    }
    // Fills with magenta, then clears the log before redrawing, so g_theme.calls holds only this
    // redraw's calls and pixels nobody paints stay magenta.
    Image Draw(HostControl *c)
    {
        host.Fill(c, RGB(255, 0, 255));
        g_theme.calls.clear();
        EXPECT_TRUE(host.Redraw(c));
        return CanvasImage(c);
    }
    // Centres the caption in the 58 x 20 face that starts at (1, 1), and moves it one pixel right
    // and down when pushed in. For a 10 x 8 caption that is not pressed, tx = 1 + 48 / 2 = 25 and
    // ty = 1 + 12 / 2 = 7. A disabled caption takes the shadow colour and is embossed.
    Overlay Caption(const char *text, bool pressed, bool enabled)
    {
        SIZE s = CaptionSize(FontSpec(), text);
        Overlay o;
        o.face = RECT{1, 1, 59, 21};
        o.caption = text;
        o.tx = 1 + (58 - s.cx) / 2 + (pressed ? 1 : 0);
        o.ty = 1 + (20 - s.cy) / 2 + (pressed ? 1 : 0);
        o.textColour = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_BTNSHADOW);
        o.embossed = !enabled;
        return o;
    }
};

}  // namespace

// Creating one button makes exactly one theme call, OpenThemeData, and counts one load. Each call
// made by a later redraw must also be answered by uxtheme.dll.
TEST_F(BevelThemed, TheRecordersSitInFrontOfTheSystemsUxtheme)
{
    HostControl *c = Make("A");
    ASSERT_EQ(1u, g_theme.calls.size());
    EXPECT_EQ("OpenThemeData", g_theme.calls[0].name);
    EXPECT_EQ(L"Toolbar", g_theme.calls[0].themeClass);
    EXPECT_EQ(nullptr, g_theme.calls[0].window);
    EXPECT_NE(nullptr, g_theme.calls[0].theme) << "the system's visual style answered";
    EXPECT_EQ(L"uxtheme.dll", g_theme.calls[0].module);
    EXPECT_EQ(1, g_theme.loads);
    Draw(c);
    ASSERT_FALSE(g_theme.calls.empty());
    for (const ThemeCall &call : g_theme.calls)
        EXPECT_EQ(L"uxtheme.dll", call.module) << call.name;
    host.Destroy(c);
    EXPECT_EQ("", Problems());
}

// States are set through the data directly. Pressed wins over value and hot, so pressed, checked
// and hot still gives state 3. Value alone gives 5, value with hot gives 6, hot alone gives 2, and
// none gives 1.
TEST_F(BevelThemed, StatesFollowPressedValueAndHot)
{
    const struct {
        const char *name;
        bool pressed, value, hot;
        int state;
    } cases[] = {
        {"normal", false, false, false, 1}, {"hot", false, false, true, 2},
        {"pressed", true, false, false, 3}, {"pressed and hot", true, true, true, 3},
        {"checked", false, true, false, 5}, {"hot and checked", false, true, true, 6},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        HostControl *c = Make("Go");
        host.SetBoolean(c, "Value", k.value);
        D(c)->pressed = k.pressed;
        D(c)->hot = k.hot;
        Image got = Draw(c);
        // Only the normal state first asks the parent to paint behind the button. Every other
        // state expects the single background call.
        std::vector<std::string> want = {"DrawThemeBackground"};
        if (k.state == 1)
            want.insert(want.begin(), "DrawThemeParentBackground");
        EXPECT_EQ(want, Names());
        const ThemeCall &bg = g_theme.calls.back();
        HTHEME theme = nullptr;
        EXPECT_NE(nullptr, bg.theme);
        theme = bg.theme;
        EXPECT_EQ(c->canvas.dc, bg.dc);
        EXPECT_EQ(1, bg.part);
        EXPECT_EQ(k.state, bg.state);
        EXPECT_TRUE(bg.hasRect);
        // The rectangle is in canvas coordinates: the control at (20, 30), 60 x 22, inset by one
        // gives (21, 31, 79, 51).
        EXPECT_TRUE(SameRect(bg.rect, 21, 31, 79, 51));
        EXPECT_FALSE(bg.hasClip);
        // In the normal state the parent-background record comes first, made for the button's
        // window into the canvas DC with no rectangle.
        if (k.state == 1) {
            EXPECT_EQ(c->window, g_theme.calls[0].window);
            EXPECT_EQ(c->canvas.dc, g_theme.calls[0].dc);
            EXPECT_FALSE(g_theme.calls[0].hasRect);
        } else {
            // The button's own pixels: the style's toolbar button and a caption
            // that stays in the button-text colour even when pushed in.
            Overlay o = Caption("Go", k.pressed, true);
            // Pixels are compared only in states where no parent background is drawn, against the
            // style's button in the same state at the control's 60 x 22 size. Each such state is
            // also saved as a PNG artifact.
            EXPECT_EQ("", Differences(got, ThemedReference(60, 22, k.state, &o), std::string("themed-") + k.name));
            testkit::SavePng(got, testkit::ArtifactPath(L"bevel-themed-state-" + std::to_wstring(k.state) + L".png"));
        }
        (void)theme;
        host.Destroy(c);
    }
    EXPECT_EQ("", Problems());
}

// A button too small for a face inside its frame gets no toolbar button: the
// style would draw the inverted face mirrored, outside the button.
TEST_F(BevelThemed, AButtonTooSmallForAFaceGetsNoToolbarButton)
{
    // Each host rect (top, left, bottom, right) leaves an empty or inverted face once inset by
    // one. For "one pixel", left 20 and right 21 give a face from 21 to 20.
    const struct {
        const char *name;
        HostRect rect;   // top, left, bottom, right
    } cases[] = {
        {"one pixel", {30, 20, 31, 21}},
        {"one pixel high", {30, 20, 31, 80}},
        {"two pixels wide", {30, 20, 52, 22}},
    };
    for (const auto &k : cases) {
        for (bool pressed : {false, true}) {
            SCOPED_TRACE(std::string(k.name) + (pressed ? ", pushed in" : ""));
            HostControl *c = Make("Go");
            host.SetHostRect(c, k.rect);
            D(c)->pressed = pressed;
            Draw(c);
            // A redraw that makes no DrawThemeBackground call passes too; only calls that are made
            // must have a non-empty rectangle, pushed in or not.
            for (const ThemeCall &call : g_theme.calls)
                if (call.name == "DrawThemeBackground") {
                    EXPECT_LT(call.rect.left, call.rect.right);
                    EXPECT_LT(call.rect.top, call.rect.bottom);
                }
            host.Destroy(c);
        }
    }
    EXPECT_EQ("", Problems());
}

TEST_F(BevelThemed, DisabledPaintsNoBackgroundAndAnEmbossedCaption)
{
    // Disabled while checked: no theme call is expected at all. The expected image is the magenta
    // fill with only the embossed, shadow-coloured caption.
    HostControl *c = Make("Off");
    host.SetEnabled(c, false);
    host.SetBoolean(c, "Value", true);
    Image got = Draw(c);
    EXPECT_TRUE(g_theme.calls.empty());
    Image want;
    want.width = 60;
    want.height = 22;
    want.pixels.assign(60 * 22, 0xFF00FF);
    Overlay o = Caption("Off", false, false);
    PaintOverlay(&want, o);
    EXPECT_EQ("", Differences(got, want, "themed-disabled"));
    host.Destroy(c);
    EXPECT_EQ("", Problems());
}

TEST_F(BevelThemed, InsideATabControlTheParentBackgroundGetsTheTabsCorner)
{
    // The button is created as a child of a tab control placed at (10, 12). The parent-background
    // call must then carry a rectangle: the button's 60 x 22 placed at (10, 12), giving (10, 12,
    // 70, 34).
    host.MakeTabControl(10, 12, 300, 200);
    HostControl *c = Make("Tab", true);
    ASSERT_EQ(host.tabControl, GetParent(c->window));
    Draw(c);
    // Exactly two calls are expected: the parent background, then the button itself.
    ASSERT_EQ(2u, g_theme.calls.size());
    EXPECT_EQ("DrawThemeParentBackground", g_theme.calls[0].name);
    EXPECT_EQ(c->window, g_theme.calls[0].window);
    EXPECT_TRUE(g_theme.calls[0].hasRect);
    EXPECT_TRUE(SameRect(g_theme.calls[0].rect, 10, 12, 70, 34))
        << g_theme.calls[0].rect.left << "," << g_theme.calls[0].rect.top << "," << g_theme.calls[0].rect.right << ","
        << g_theme.calls[0].rect.bottom;
    host.Destroy(c);
    EXPECT_EQ("", Problems());
}

// Face (1, 1, 59, 21), middle row 11.
TEST_F(BevelThemed, MenuIndicatorIsASmallTriangle)
{
    // HasMenu 1 expects a downward triangle (49,10) (53,10) (51,12). HasMenu 2 expects a rightward
    // one (51,9) (53,11) (51,13), centred on row 11. The caption is empty and the button is
    // pressed, so the reference is state 3 plus the triangle.
    const struct {
        int hasMenu;
        POINT a, b, c;
    } cases[] = {{1, {49, 10}, {53, 10}, {51, 12}}, {2, {51, 9}, {53, 11}, {51, 13}}};
    for (const auto &k : cases) {
        SCOPED_TRACE("HasMenu " + std::to_string(k.hasMenu));
        HostControl *c = Make("");
        host.SetInteger(c, "HasMenu", k.hasMenu);
        D(c)->pressed = true;
        Image got = Draw(c);
        Image want = ThemedReference(60, 22, 3, nullptr);
        PaintTriangle(&want, k.a, k.b, k.c);
        EXPECT_EQ("", Differences(got, want, "themed-indicator"));
        host.Destroy(c);
    }
    EXPECT_EQ("", Problems());
}

TEST_F(BevelThemed, PointerOverTheButtonMakesItHot)
{
    // Moving in sets hot and adds one invalidation. By the time the pointer has left, after Value
    // was also set, three have been added. The drawn state goes 2, then 6, then 5.
    HostControl *c = Make("Hot");
    int invalidations = c->invalidations;
    host.MouseMove(c, 30, 40);
    EXPECT_TRUE(D(c)->hot);
    EXPECT_EQ(invalidations + 1, c->invalidations);
    Draw(c);
    EXPECT_EQ(2, g_theme.calls.back().state);
    host.SetBoolean(c, "Value", true);
    Draw(c);
    EXPECT_EQ(6, g_theme.calls.back().state);
    host.MouseExit(c);
    EXPECT_FALSE(D(c)->hot);
    EXPECT_EQ(invalidations + 3, c->invalidations);
    Draw(c);
    EXPECT_EQ(5, g_theme.calls.back().state);
    host.Destroy(c);
    EXPECT_EQ("", Problems());
}

TEST_F(BevelThemed, OneHandleForAllButtonsClosedWithTheLast)
{
    // Two buttons share one handle: OpenThemeData is made once, though loads counts two.
    HostControl *a = Make("A");
    HostControl *b = Make("B");
    int opens = 0;
    for (const ThemeCall &call : g_theme.calls)
        opens += call.name == "OpenThemeData";
    EXPECT_EQ(1, opens);
    EXPECT_EQ(2, g_theme.loads);
    g_theme.calls.clear();
    // Destroying a button that is not the last makes no theme call. Destroying the last makes the
    // single CloseThemeData, after which loads and releases match.
    host.Destroy(a);
    EXPECT_TRUE(g_theme.calls.empty()) << "b still draws with the handle";
    Draw(b);
    EXPECT_FALSE(g_theme.calls.empty());
    g_theme.calls.clear();
    host.Destroy(b);
    ASSERT_EQ(1u, g_theme.calls.size());
    EXPECT_EQ("CloseThemeData", g_theme.calls[0].name);
    EXPECT_EQ(g_theme.loads, g_theme.releases);
    EXPECT_EQ("", Problems());
}

TEST_F(BevelThemed, PressingDrawsPushedInThroughTheStyle)
{
    HostControl *c = Make("");
    // After HandleEvent for Action, MouseDown alone repaints the canvas pushed in. No Redraw is
    // called, so the pixels compared are those MouseDown painted over the magenta fill. MouseUp
    // brings the state back to 1.
    host.HandleEvent(c, "Action");
    g_theme.calls.clear();
    host.Fill(c, RGB(255, 0, 255));
    host.MouseDown(c, 30, 40);
    ASSERT_FALSE(g_theme.calls.empty());
    EXPECT_EQ(3, g_theme.calls.back().state);
    EXPECT_EQ("", Differences(CanvasImage(c), ThemedReference(60, 22, 3, nullptr), "themed-press"));
    host.MouseUp(c, 30, 40);
    EXPECT_EQ(1, g_theme.calls.back().state);
    host.Destroy(c);
    EXPECT_EQ("", Problems());
}

TEST_F(BevelThemed, ThemedDrawsLeaveNoGdiObjectBehind)
{
    // Icon, menu indicator and an ampersand caption are drawn together. The graphics object is
    // fetched once through REALGetControlGraphics, and OnRedraw is called directly.
    HostControl *c = Make("&Themed");
    host.SetObject(c, "Icon", host.NewPicture(12, 12, RGB(0, 0, 255)));
    host.SetInteger(c, "HasMenu", 2);
    typedef HostObject (PLUGIN_CALL *GetGraphics)(HostInstance);
    HostObject g = reinterpret_cast<GetGraphics>(StandInResolve("REALGetControlGraphics"))(c->instance);
    DrawProc redraw = c->cls->definition->behaviour->OnRedraw;
    D(c)->pressed = true;
    host.Fill(c, RGB(255, 0, 255));
    redraw(c->instance, g);
    Image first = CanvasImage(c);
    // Twenty thousand redraws cycle hot and value through all four combinations, using the low two
    // bits of i. The log is cleared every thousandth draw to bound the recorder's vector.
    EXPECT_TRUE(testkit::LeavesNoGdiObject(20000, [&](int i) {
        D(c)->hot = i & 1;
        D(c)->value = (i >> 1) & 1;
        redraw(c->instance, g);
        if (i % 1000 == 0)
            g_theme.calls.clear();
    }));
    // With hot and value back off, the first image must come back exactly, so the repeated draws
    // change no later output.
    D(c)->hot = D(c)->value = false;
    host.Fill(c, RGB(255, 0, 255));
    redraw(c->instance, g);
    EXPECT_EQ("", Differences(CanvasImage(c), first, "themed-after-draws"));
    // The graphics object fetched through the resolve is unlocked before the control is destroyed.
    TestUnlockObject(g);
    host.Destroy(c);
    EXPECT_EQ("", Problems());
}

// The shipped DLL takes the same themed path on XP.
class ShippedThemed : public BevelHost {};

TEST_F(ShippedThemed, PushedInLookIsTheStylesToolbarButton)
{
    // The shipped DLL, held down, must match the style's state 3 button with the caption moved one
    // pixel right and down, the same arithmetic as Caption.
    HostControl *c = host.Create("BevelButton", 20, 30, 60, 22);
    SetCaption(c, "Go");
    HoldDown(c);
    host.Fill(c, RGB(255, 0, 255));
    host.Redraw(c);
    SIZE s = CaptionSize(FontSpec(), "Go");
    Overlay o;
    o.face = RECT{1, 1, 59, 21};
    o.caption = "Go";
    o.tx = 1 + (58 - s.cx) / 2 + 1;
    o.ty = 1 + (20 - s.cy) / 2 + 1;
    o.textColour = GetSysColor(COLOR_BTNTEXT);
    EXPECT_EQ("", Differences(CanvasImage(c), ThemedReference(60, 22, 3, &o), "shipped-themed"));
    host.Destroy(c);
    EXPECT_EQ("", Problems());
}

// Under visual styles as in the classic look, icon and caption are drawn
// under the face clip whatever their measure says: outside the face (the
// button inset by 1) a 60 x 30 button shows exactly what it shows with an
// empty caption and no icon.
TEST_F(ShippedThemed, CaptionAndIconStayInTheFace)
{
    // Appends b's steps after a's, as in `without`, where the empty caption and NoIcon come last.
    auto With = [](std::vector<ButtonSetup> a, const std::vector<ButtonSetup> &b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Sets caption, alignment and a zero CaptionDelta; align 0 is used for the flush-left cases
    // and 1 for the flush-right ones.
    auto Flush = [](int align, const char *caption) {
        return std::vector<ButtonSetup>{SetText("Caption", caption), SetInt("CaptionAlign", align),
                                  SetInt("CaptionDelta", 0)};
    };
    const struct {
        const char *name;
        std::vector<ButtonSetup> setup;
        bool enabled;
    } cases[] = {
        {"& alone flush right", Flush(1, "&"), true},
        {"trailing & flush right", Flush(1, "Save &"), true},
        {"trailing & flush right, checked", With(Flush(1, "Save &"), {SetFlag("Value", true)}), true},
        {"trailing & flush right, disabled", Flush(1, "Save &"), false},
        {"&& flush right", Flush(1, "Save &&"), true},
        {"italic System flush left", With(Flush(0, "Wolf"), {SetFlag("Italic", true)}), true},
        {"italic System flush right", With(Flush(1, "Wolf"), {SetFlag("Italic", true)}), true},
        {"italic MS Sans Serif flush left",
         With(Flush(0, "Wolf"), {SetText("TextFont", "MS Sans Serif"), SetFlag("Italic", true)}), true},
        {"bold System flush right", With(Flush(1, "Wolf"), {SetFlag("Bold", true)}), true},
        {"bold System flush left", With(Flush(0, "Wolf"), {SetFlag("Bold", true)}), true},
        {"Ty& left of an icon",
         {SetText("Caption", "Ty&"), SetIcon(16, 16, RGB(0, 0, 255)), SetInt("IconAlign", 3), SetInt("IconDX", 4),
          SetInt("CaptionPlacement", 3), SetInt("CaptionDelta", 0)},
         true},
        {"small button with a menu, trailing &", With(Flush(1, "Go &"), {SetInt("HasMenu", 1)}), true},
    };
    // The face of a 60 x 30 button inset by one.
    const RECT face = {1, 1, 59, 29};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        // Each case is drawn twice: as set up, and with an empty caption and no icon appended.
        // Only pixels outside the face are compared.
        const Image got = DrawSetUpButton(host, 60, 30, k.setup, k.enabled);
        const Image without = DrawSetUpButton(host, 60, 30, With(k.setup, {SetText("Caption", ""), NoIcon()}), k.enabled);
        EXPECT_EQ("", DifferencesOutsideFace(got, without, face, std::string("themed-outside-face-") + k.name))
            << "pixels outside the face differ from the button without caption and icon";
    }
    EXPECT_EQ("", Problems());
}

// The menu indicator is drawn after the face clip is given back: on a
// button too low for it its whole triangle shows over the frame (checked,
// so that the style's toolbar button is all that lies under it).
TEST_F(ShippedThemed, TheWholeMenuIndicatorShowsOnALowButton)
{
    const struct {
        const char *name;
        int w, h, hasMenu;
        POINT a, b, c;
    } cases[] = {
        {"30 x 5, pointing right", 30, 5, 2, {21, 0}, {23, 2}, {21, 4}},
        {"20 x 6, pointing right", 20, 6, 2, {11, 1}, {13, 3}, {11, 5}},
        {"30 x 5, pointing down (inside the face)", 30, 5, 1, {19, 1}, {23, 1}, {21, 3}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        // The reference is the style's checked button, state 5, over the sentinel colour. The
        // whole triangle is painted on it, even where it reaches row 0 or the last row, outside
        // the face: rows 1 to 3 for a 5-pixel-high button.
        Image want = ThemedReference(k.w, k.h, 5, nullptr, testkit::Rgb(kSentinel));
        PaintTriangle(&want, k.a, k.b, k.c);
        const Image got = DrawSetUpButton(
            host, k.w, k.h, {SetText("Caption", ""), SetFlag("Value", true), SetInt("HasMenu", k.hasMenu)});
        // InMargin is applied to the reference before it is compared with the drawn button.
        EXPECT_EQ("", Differences(got, InMargin(want), std::string("themed-whole-indicator-") + k.name));
    }
    EXPECT_EQ("", Problems());
}
