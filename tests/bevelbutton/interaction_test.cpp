// Presses, drags and releases through the stand-in host, the events and
// receiver calls they cause, the real popup menu driven by keys posted to it,
// and the Alt accelerator seen through the real keyboard state.
#include "bevel_fixture.h"
#include "draw_support.h"

using namespace bevel;
using testkit::Image;

namespace {

using Strings = std::vector<std::string>;

// The method is named by its whole declaration text, parameter list included, as CallMethod takes
// it; the remove method below is named the same way.
const char kAddReceiver[] = "addActionNotificationReceiver(receiver As actionNotificationReceiver)";
const char kRemoveReceiver[] = "removeActionNotificationReceiver(receiver As actionNotificationReceiver)";

// Each test builds its buttons at the same place and size, so the pointer positions and expected
// pictures below can be fixed numbers.
class BevelPress : public BevelHost {
protected:
    // 60 x 22 at (20, 30): inside is (25, 36), 5 and 6 from its corner.
    HostControl *Make(int type)
    {
        MarkEvents();   // a new button may reuse a destroyed one's address
        HostControl *c = Button(20, 30, 60, 22);
        // An empty caption leaves only the background on the canvas, so a whole canvas can be
        // compared with ClassicBackground.
        SetCaption(c, "");
        host.SetInteger(c, "ButtonType", type);
        return c;
    }
    // The receiver goes to the method as an integer-sized argument; the button takes one lock on
    // it per registration, as the lock counts below show.
    void Receive(HostControl *c, HostObject r) { host.CallMethod(c, kAddReceiver, {reinterpret_cast<intptr_t>(r)}); }
    void Unreceive(HostControl *c, HostObject r) { host.CallMethod(c, kRemoveReceiver, {reinterpret_cast<intptr_t>(r)}); }
    // host.Redraw does not raise this count (see the disabled test), so it counts only the drawing
    // the button does on its own, as during a press or a drag.
    int Borrowed() { return host.Calls("REALGetControlGraphics"); }
    Image Look(bool pressed, bool value)
    {
        // The last flag is true for an enabled button; the disabled test draws the same look with
        // it false.
        return ClassicBackground(60, 22, ClassicLook{0, pressed, value, true});
    }
    Image Canvas(HostControl *c) { return CanvasImage(c); }
    // Empty when a redraw shows `want` (within `area`, control-relative).
    std::string RedrawnAs(HostControl *c, const Image &want, const char *name, const RECT *area = nullptr)
    {
        // Magenta first, so any pixel the redraw leaves unpainted shows as a difference instead of
        // passing as an earlier, matching drawing.
        host.Fill(c, RGB(255, 0, 255));
        host.Redraw(c);
        return Differences(Canvas(c), want, name, area);
    }
    // The look of a button whose menu opens below it (face (2, 2, 58, 20)).
    Image MenuLook(bool pressed)
    {
        Image img = Look(pressed, false);
        // The triangle points down at the right of the face: its top edge runs from x 48 to 56 at
        // y 14, and its tip is at (52, 18), inside the face that ends at (58, 20).
        PaintTriangle(&img, POINT{48, 14}, POINT{56, 14}, POINT{52, 18});
        return img;
    }
};

// SetKeyboardState sets the calling thread's key state, which stays until changed; clearing it
// keeps a held Alt or letter from reaching a later press or test.
void ResetKeyboard()
{
    BYTE keys[256] = {};
    SetKeyboardState(keys);
}

}  // namespace

TEST_F(BevelPress, ButtonTypeDecidesWhatAClickDoesToValue)
{
    // ButtonType 0 leaves Value as it is, 1 flips it on each click and 2 sets it true; other
    // values, such as 77 and -1, leave it as it is, like 0.
    const struct {
        int type;
        bool start;
        std::vector<bool> after;   // Value after each completed click
    } cases[] = {
        {0, false, {false, false}}, {0, true, {true, true}},   {1, false, {true, false, true}},
        {1, true, {false, true}},   {2, false, {true, true}},  {2, true, {true}},
        {77, true, {true, true}},   {-1, false, {false}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE("ButtonType " + std::to_string(k.type) + (k.start ? " from true" : " from false"));
        HostControl *c = Make(k.type);
        host.SetBoolean(c, "Value", k.start);
        // Registering an Action handler makes the host record each Action event, so Events(c) can
        // count them.
        host.HandleEvent(c, "Action");
        // True gives the receiver a PerformAction; the receiver test below uses false for one
        // without it.
        HostObject r = host.NewReceiver(true);
        Receive(c, r);
        // The receivers' calls are counted from here, so calls left over from earlier cases are
        // not included.
        const size_t actions = host.performedActions.size();
        for (size_t i = 0; i < k.after.size(); i++) {
            // The press at (25, 36) and the release at (26, 37) both fall inside the button, so
            // every pass is a completed click.
            EXPECT_TRUE(host.MouseDown(c, 25, 36));
            EXPECT_TRUE(host.MouseUp(c, 26, 37));
            // Starting v at the opposite of the expected value makes a GetBoolean that writes
            // nothing fail the check.
            bool v = !k.after[i];
            host.GetBoolean(c, "Value", &v);
            EXPECT_EQ(k.after[i], v) << "click " << i + 1;
            // The release drew the new look at once.
            EXPECT_EQ("", Differences(Canvas(c), Look(false, k.after[i]), "after-click"));
        }
        // Every type raises one Action per click, even 0 and -1, whose Value never changes.
        EXPECT_EQ(Strings(k.after.size(), "Action"), Events(c));
        EXPECT_EQ(k.after.size(), host.PerformedActionsSince(actions).size());
        host.Destroy(c);
    }
    EXPECT_EQ("", Problems());
}

TEST_F(BevelPress, PressDrawsPushedInAtOnceAndDragFollowsThePointer)
{
    HostControl *c = Make(1);
    host.HandleEvent(c, "Action");
    host.Fill(c, RGB(255, 0, 255));
    // The count is taken after the fill, so any drawing the press does shows as one more borrowed
    // graphics.
    int borrowed = Borrowed();
    EXPECT_TRUE(host.MouseDown(c, 25, 36));
    EXPECT_EQ(borrowed + 1, Borrowed());
    // The graphics the press borrowed has been given back before MouseDown returns.
    EXPECT_EQ(0, host.outstandingGraphics);
    EXPECT_EQ("", Differences(Canvas(c), Look(true, false), "pressed"));

    // The button covers x 20 to 79 and y 30 to 51 in host coordinates; (50, 40) is inside, so the
    // pushed-in look stays as drawn.
    host.MouseDrag(c, 50, 40);   // still inside: nothing to draw
    EXPECT_EQ(borrowed + 1, Borrowed());
    // x 80 is 20 + 60, the first column past the right edge; leaving draws the raised look once.
    host.MouseDrag(c, 80, 40);   // right edge is outside
    EXPECT_EQ(borrowed + 2, Borrowed());
    EXPECT_EQ("", Differences(Canvas(c), Look(false, false), "dragged-out"));
    // Left of the button and then below it: the button is already drawn raised, so there is
    // nothing to draw again.
    host.MouseDrag(c, 19, 40);
    host.MouseDrag(c, 40, 52);
    EXPECT_EQ(borrowed + 2, Borrowed()) << "no redraw while staying outside";
    // (79, 51) is (20 + 60 - 1, 30 + 22 - 1), the bottom-right pixel; coming back draws the
    // pushed-in look once more.
    host.MouseDrag(c, 79, 51);   // back in, at the last pixel
    EXPECT_EQ(borrowed + 3, Borrowed());
    EXPECT_EQ("", Differences(Canvas(c), Look(true, false), "dragged-back"));
    // The release is inside, so the click completes: type 1 flips Value to true and the raised,
    // set look is drawn.
    host.MouseUp(c, 79, 51);
    EXPECT_EQ("", Differences(Canvas(c), Look(false, true), "released"));
    EXPECT_EQ(Strings{"Action"}, Events(c));
    EXPECT_TRUE(Value(c));
    host.Destroy(c);
    EXPECT_EQ("", Problems());
}

TEST_F(BevelPress, ReleaseOutsideCompletesNothing)
{
    HostControl *c = Make(1);
    // With MouseDown answering true and MouseUp false, a release inside would raise MouseUp and
    // Action, as the next test's table shows; here neither comes.
    host.HandleEvent(c, "MouseDown", true);
    host.HandleEvent(c, "MouseUp", false);
    host.HandleEvent(c, "Action");
    Receive(c, host.NewReceiver(true));
    host.MouseDown(c, 25, 36);
    host.MouseDrag(c, 10, 10);
    int borrowed = Borrowed();
    // The drag out has already drawn the raised look, so the release outside has nothing to draw.
    host.MouseUp(c, 10, 10);
    EXPECT_EQ(borrowed, Borrowed()) << "the release draws nothing";
    EXPECT_FALSE(Value(c));
    // Events carry control-relative points: (25, 36) - (20, 30) is (5, 6).
    EXPECT_EQ(Strings{"MouseDown(5,6)"}, Events(c));
    EXPECT_TRUE(host.performedActions.empty());
    EXPECT_EQ("", Differences(Canvas(c), Look(false, false), "released-outside"));
    host.Destroy(c);
    EXPECT_EQ("", Problems());
}

TEST_F(BevelPress, MouseDownAndMouseUpResultsDecideAboutAction)
{
    // From the table: MouseUp is raised only when a MouseDown handler answered true, and Action is
    // left out only when both MouseDown and MouseUp answered true.
    const struct {
        const char *name;
        int down, up;   // -1 no handler, else the handler's result
        bool action;    // the user wrote an Action handler
        Strings events;
    } cases[] = {
        {"down true, up true", 1, 1, true, {"MouseDown(5,6)", "MouseUp(7,8)"}},
        {"down true, up false", 1, 0, true, {"MouseDown(5,6)", "MouseUp(7,8)", "Action"}},
        {"down true, no up", 1, -1, true, {"MouseDown(5,6)", "Action"}},
        {"down false, up true", 0, 1, true, {"MouseDown(5,6)", "Action"}},
        {"no down, up true", -1, 1, true, {"Action"}},
        {"down true, up true, no action", 1, 1, false, {"MouseDown(5,6)", "MouseUp(7,8)"}},
        {"nothing written", -1, -1, false, {}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        HostControl *c = Make(1);
        if (k.down >= 0)
            host.HandleEvent(c, "MouseDown", k.down == 1);
        if (k.up >= 0)
            host.HandleEvent(c, "MouseUp", k.up == 1);
        if (k.action)
            host.HandleEvent(c, "Action");
        HostObject r = host.NewReceiver(true);
        Receive(c, r);
        const size_t actions = host.performedActions.size();
        // The release at (27, 38) is reported as MouseUp(7, 8), relative to the button's corner at
        // (20, 30).
        host.MouseDown(c, 25, 36);
        host.MouseUp(c, 27, 38);
        EXPECT_EQ(k.events, Events(c));
        // The receivers are called on every completed click, whatever the handlers answered.
        EXPECT_EQ(std::vector<HostObject>{r}, host.PerformedActionsSince(actions)) << "receivers are always called";
        EXPECT_TRUE(Value(c)) << "Value follows ButtonType whatever the events answer";
        // The next press answers afresh, so no host call shows what is left
        // of the handlers' answers once the click is over: read from the block.
        EXPECT_FALSE(host.Data<BevelButtonData>(c)->mouseHandled);
        host.Destroy(c);
    }
    EXPECT_EQ("", Problems());
}

TEST_F(BevelPress, ReceiversAreCalledNewestFirstOncePerRegistration)
{
    HostControl *c = Make(0);
    // a is registered twice; none has no PerformAction.
    HostObject a = host.NewReceiver(true), b = host.NewReceiver(true), none = host.NewReceiver(false);
    Receive(c, a);
    Receive(c, b);
    Receive(c, none);
    Receive(c, a);
    // One lock is the test's own from NewReceiver, and one comes from each of a's two
    // registrations.
    EXPECT_EQ(3, host.Locks(a));
    size_t actions = host.performedActions.size();
    host.MouseDown(c, 25, 36);
    host.MouseUp(c, 25, 36);
    // Registrations run newest first: a, none (skipped), b, then a again, which gives a, b, a.
    EXPECT_EQ((std::vector<HostObject>{a, b, a}), host.PerformedActionsSince(actions));

    Unreceive(c, a);   // the newest registration of a goes
    EXPECT_EQ(2, host.Locks(a));
    Unreceive(c, host.NewReceiver(true));   // never added: nothing changes
    actions = host.performedActions.size();
    host.MouseDown(c, 25, 36);
    host.MouseUp(c, 25, 36);
    // Left are a (older), b and none; newest first with none skipped gives b, a.
    EXPECT_EQ((std::vector<HostObject>{b, a}), host.PerformedActionsSince(actions));
    // The one without PerformAction is skipped, not dropped: the button
    // still holds its registration's lock and never let go of it.
    ASSERT_EQ(2, host.Locks(none));
    EXPECT_EQ(host.LockCalls(none) - 1, host.UnlockCalls(none))
        << "the one without PerformAction is skipped, not dropped";

    // a has one registration left, so the first call removes it and the second finds nothing to
    // remove.
    Unreceive(c, a);
    Unreceive(c, a);
    Unreceive(c, b);
    Unreceive(c, none);
    // One lock is left on each receiver: the one the test took with NewReceiver.
    EXPECT_EQ((std::vector<int>{1, 1, 1}), (std::vector<int>{host.Locks(a), host.Locks(b), host.Locks(none)}))
        << "every registration gone: only the test's own locks are left";
    actions = host.performedActions.size();
    host.MouseDown(c, 25, 36);
    host.MouseUp(c, 25, 36);
    EXPECT_TRUE(host.PerformedActionsSince(actions).empty());
    EXPECT_EQ("", Faults());
    host.Destroy(c);
    EXPECT_EQ("", Problems());
}

// ButtonType 1 with a MouseDown handler and an Action handler: an enabled button would raise
// events and flip Value on this click.
TEST_F(BevelPress, DisabledButtonIgnoresTheMouse)
{
    HostControl *c = Make(1);
    host.HandleEvent(c, "MouseDown", true);
    host.HandleEvent(c, "Action");
    Receive(c, host.NewReceiver(true));
    host.SetEnabled(c, false);
    int borrowed = Borrowed();
    // The press is still answered true, even though the button does nothing with it.
    EXPECT_TRUE(host.MouseDown(c, 25, 36));
    EXPECT_EQ("", RedrawnAs(c, ClassicBackground(60, 22, ClassicLook{0, false, false, false}), "disabled-not-pushed-in"));
    host.MouseDrag(c, 90, 90);
    host.MouseDrag(c, 25, 36);
    host.MouseUp(c, 25, 36);
    // Not one borrowed graphics through the press, the drags and the release; the redraw above
    // uses the host's own graphics.
    EXPECT_EQ(borrowed, Borrowed());
    EXPECT_TRUE(Events(c).empty());
    EXPECT_TRUE(host.performedActions.empty());
    EXPECT_FALSE(Value(c));
    host.Destroy(c);
    EXPECT_EQ("", Problems());
}

TEST_F(BevelPress, AltAndTheAcceleratorLetterActWithoutAClick)
{
    const struct {
        const char *name, *caption;
        std::vector<BYTE> held;
        bool accelerator;
    } cases[] = {
        {"Alt+S on &Save", "&Save", {VK_MENU, 'S'}, true},
        {"Alt+S on Save &as &Set (last & decides)", "Save &as &Set", {VK_MENU, 'S'}, true},
        {"Alt+A on Save &as &Set", "Save &as &Set", {VK_MENU, 'A'}, false},
        {"S alone", "&Save", {'S'}, false},
        {"Alt alone", "&Save", {VK_MENU}, false},
        {"Alt+S on S&&ave", "S&&ave", {VK_MENU, 'S'}, false},
        {"Alt+S on no ampersand", "Save", {VK_MENU, 'S'}, false},
        {"Alt+D on Sav&d (lower case)", "Sav&d", {VK_MENU, 'D'}, true},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        HostControl *c = Make(1);
        SetCaption(c, k.caption);
        // The handlers answer as they would for a normal click that raises MouseDown, MouseUp and
        // Action, so any case that is not an accelerator shows all three.
        host.HandleEvent(c, "MouseDown", true);
        host.HandleEvent(c, "MouseUp", false);
        host.HandleEvent(c, "Action");
        Receive(c, host.NewReceiver(true));
        const size_t actions = host.performedActions.size();
        BYTE keys[256] = {};
        for (BYTE vk : k.held)
            keys[vk] = 0x80;
        ASSERT_TRUE(SetKeyboardState(keys));
        // The accelerator path must invalidate the button once, which is checked below.
        int invalidations = c->invalidations;
        EXPECT_TRUE(host.MouseDown(c, 25, 36));
        // Cleared before the release, so the release and later cases see no key held.
        ResetKeyboard();
        if (k.accelerator) {
            EXPECT_EQ(Strings{"Action"}, Events(c));
            // The frame and the top ring: raised, not pushed in.
            RECT top = {0, 0, 60, 2};
            EXPECT_EQ("", RedrawnAs(c, Look(false, false), "accelerator-let-go", &top));
            EXPECT_EQ(invalidations + 1, c->invalidations);
            host.MouseUp(c, 25, 36);
            // The accelerator already ended the press: no MouseUp, no new Action, Value not
            // flipped and no receiver called.
            EXPECT_EQ(Strings{"Action"}, Events(c)) << "the release adds nothing";
            EXPECT_FALSE(Value(c));
            EXPECT_TRUE(host.PerformedActionsSince(actions).empty());
            host.Redraw(c);
            EXPECT_EQ("", Differences(Canvas(c), Look(false, false), "after-accelerator", &top));
        } else {
            EXPECT_EQ(Strings{"MouseDown(5,6)"}, Events(c));
            host.MouseUp(c, 25, 36);
            // Without an accelerator, the same press and release make a normal click of type 1.
            EXPECT_EQ((Strings{"MouseDown(5,6)", "MouseUp(5,6)", "Action"}), Events(c));
            EXPECT_TRUE(Value(c));
            EXPECT_EQ(1u, host.PerformedActionsSince(actions).size());
        }
        host.Destroy(c);
    }
    ResetKeyboard();
    EXPECT_EQ("", Problems());
}

TEST_F(BevelPress, WithoutVisualStylesEnterAndExitDoNothing)
{
    HostControl *c = Make(0);
    int invalidations = c->invalidations;
    // Without visual styles the button has no hot look, so moving the pointer over it must not
    // invalidate it.
    host.MouseMove(c, 25, 36);
    EXPECT_EQ(invalidations, c->invalidations);
    EXPECT_EQ("", RedrawnAs(c, Look(false, false), "pointer-over-classic")) << "nothing hot to show";
    host.MouseExit(c);
    EXPECT_EQ(invalidations, c->invalidations);
    host.Destroy(c);
    EXPECT_EQ("", Problems());
}

// ---------------------------------------------------------------------------
// The popup menu: a real TrackPopupMenu, driven by keys posted to the menu
// window from a timer that fires inside the menu's own message loop.

namespace {

// Shared by a test and the timer callback through g_driver, since the callback receives no pointer
// of its own: the test fills in what to do, and the callback records what it saw.
struct MenuDriver {
    std::vector<WPARAM> keys;
    bool seen = false;
    RECT window = {};
    // The MFT_SEPARATOR bit from each item's type is merged into these bits, so one vector answers
    // for both check marks and separators.
    std::vector<UINT> states;      // each item's MFS_ bits
    std::vector<UINT> ids;
    bool pressedWhileOpen = false;
    Image canvasWhileOpen;
    HostControl *control = nullptr;
    StandInHost *host = nullptr;
    // Counts timer calls; at 50 ms each, 100 calls come to the five seconds mentioned below.
    int ticks = 0;
    // When set, the callback destroys the control through this host after recording the menu and
    // before posting any key.
    StandInHost *destroyIn = nullptr;   // destroys the control while the menu shows
};
// Set to the running test's driver in SetUp; DriveMenu reads it from inside the menu's message
// loop.
MenuDriver *g_driver;

// Runs from WM_TIMER messages that the menu's own message loop dispatches while MouseDown is
// blocked in the menu: on each tick it looks for the menu window, and once the window shows, it
// records the menu and the button's look, and then posts the keys.
VOID CALLBACK DriveMenu(HWND, UINT, UINT_PTR id, DWORD)
{
    MenuDriver &d = *g_driver;
    if (++d.ticks > 100) {   // five seconds without a menu: give up
        KillTimer(NULL, id);
        return;
    }
    // A null window means no menu is showing yet: the timer stays and the next tick looks again.
    HWND menuWindow = testkit::OwnPopupMenu();
    if (!menuWindow)
        return;
    // The timer is killed before the keys are posted, so the menu is read and the keys are sent
    // only once.
    KillTimer(NULL, id);
    d.seen = true;
    GetWindowRect(menuWindow, &d.window);
    // The menu window gives its HMENU, which is used to read each item's state, type and id.
    HMENU menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, 0x01E1 /* MN_GETHMENU */, 0, 0));
    for (int i = 0; menu && i < GetMenuItemCount(menu); i++) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STATE | MIIM_ID | MIIM_FTYPE;
        GetMenuItemInfoA(menu, i, TRUE, &info);
        d.states.push_back(info.fState | (info.fType & MFT_SEPARATOR));
        d.ids.push_back(info.wID);
    }
    // The canvas as the press left it, before anything repaints it.
    d.canvasWhileOpen = CanvasImage(d.control);
    // Held while the menu shows: a repaint draws the look the press drew.
    d.host->Fill(d.control, RGB(255, 0, 255));
    d.host->Redraw(d.control);
    // True when a full repaint matches what the press drew, meaning the button still draws itself
    // held while the menu shows.
    d.pressedWhileOpen = Differences(CanvasImage(d.control), d.canvasWhileOpen, "redrawn-while-open").empty();
    if (d.destroyIn) {
        d.destroyIn->Destroy(d.control);
        // The pointer is cleared, so no later use of the driver reaches the destroyed control.
        d.control = nullptr;
    }
    for (WPARAM key : d.keys) {
        PostMessageA(menuWindow, WM_KEYDOWN, key, 0);
        // An lParam of 0xC0000000 sets bits 30 and 31, the previous-state and transition bits that
        // a key release carries; each key is posted as a press followed by a release, in the given
        // order.
        PostMessageA(menuWindow, WM_KEYUP, key, 0xC0000000);
    }
}

class BevelMenu : public BevelPress {
protected:
    MenuDriver driver;
    void SetUp() override
    {
        BevelPress::SetUp();
        // The menu is tracked for the host window, so the window is shown, brought to the
        // foreground and painted before any press.
        ShowWindow(host.hostWindow, SW_SHOWNORMAL);
        SetForegroundWindow(host.hostWindow);
        UpdateWindow(host.hostWindow);
        g_driver = &driver;
    }
    // Rows Cut, a separator and Paste, at indices 0, 1 and 2, on a type 1 button with MouseDown
    // answering true, MouseUp false, an Action handler and one receiver.
    HostControl *WithRows(int hasMenu, int menuValue)
    {
        HostControl *c = Make(1);
        host.SetInteger(c, "HasMenu", hasMenu);
        host.SetInteger(c, "MenuValue", menuValue);
        host.CallMethod(c, "AddRow(text As String)", {reinterpret_cast<intptr_t>(host.NewString("Cut"))});
        host.CallMethod(c, "AddSeparator", {});
        host.CallMethod(c, "AddRow(text As String)", {reinterpret_cast<intptr_t>(host.NewString("Paste"))});
        host.HandleEvent(c, "MouseDown", true);
        host.HandleEvent(c, "MouseUp", false);
        host.HandleEvent(c, "Action");
        Receive(c, host.NewReceiver(true));
        return c;
    }
    // Presses the button with the keys to send once the menu shows; answers
    // what the press answered to the host.
    bool Press(HostControl *c, std::vector<WPARAM> keys)
    {
        // A fresh driver, so nothing recorded by an earlier press is left over.
        driver = MenuDriver();
        driver.keys = keys;
        driver.control = c;
        driver.host = &host;
        // A timer with no window posts WM_TIMER to this thread's queue, where the menu's loop
        // dispatches it to DriveMenu.
        UINT_PTR timer = SetTimer(NULL, 0, 50, DriveMenu);
        // Returns only once the menu has closed.
        bool tracked = host.MouseDown(c, 25, 36);
        KillTimer(NULL, timer);
        MSG m;
        // Removes any WM_TIMER still queued after KillTimer, so a stray tick cannot reach
        // DriveMenu later.
        while (PeekMessageA(&m, NULL, WM_TIMER, WM_TIMER, PM_REMOVE)) {
        }
        return tracked;
    }
    POINT Screen(int x, int y)
    {
        POINT p = {x, y};
        ClientToScreen(host.hostWindow, &p);
        return p;
    }
};

}  // namespace

TEST_F(BevelMenu, ChoosingARowSetsMenuValueAndRaisesAction)
{
    const struct {
        const char *name;
        std::vector<WPARAM> keys;
        int menuValue;
        Strings events;
    } cases[] = {
        {"Cut", {VK_DOWN, VK_RETURN}, 0, {"MouseDown(5,6)", "Action"}},
        {"Paste", {VK_DOWN, VK_DOWN, VK_RETURN}, 2, {"MouseDown(5,6)", "Action"}},
        {"dismissed", {VK_ESCAPE}, 2, {"MouseDown(5,6)"}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        HostControl *c = WithRows(1, 2);
        // Each case starts from a MenuValue other than the one it expects, so a choice must change
        // it: Paste starts at 0, Cut at 2; the dismissed case must keep 2.
        host.SetInteger(c, "MenuValue", k.name == std::string("Paste") ? 0 : 2);
        // A press that showed a menu answers false, so the host does not follow it with drags or a
        // release.
        EXPECT_FALSE(Press(c, k.keys)) << "the press ends with the menu";
        ASSERT_TRUE(driver.seen) << "no menu window showed";
        EXPECT_TRUE(driver.pressedWhileOpen);
        EXPECT_EQ("", Differences(driver.canvasWhileOpen, MenuLook(true), "menu-open"));
        // Row i gets id 1000 + i, the separator included.
        EXPECT_EQ((std::vector<UINT>{1000, 1001, 1002}), driver.ids);
        int32_t v = -5;
        host.GetInteger(c, "MenuValue", &v);
        // MenuValue becomes the chosen row's index with the separator counted, which makes Paste
        // 2.
        EXPECT_EQ(k.menuValue, v);
        // A chosen row raises Action after MouseDown, with no MouseUp; a dismissed menu raises
        // only MouseDown.
        EXPECT_EQ(k.events, Events(c));
        EXPECT_FALSE(Value(c)) << "a menu choice leaves Value alone";
        EXPECT_TRUE(host.performedActions.empty()) << "a menu choice notifies no receiver";
        // Once the menu closes the button is drawn raised, without the host repainting it.
        EXPECT_EQ("", Differences(Canvas(c), MenuLook(false), "menu-closed"));
        EXPECT_EQ("", RedrawnAs(c, MenuLook(false), "menu-closed-redrawn")) << "no longer held";
        // The host does not follow a press that showed a menu; a stray release changes nothing.
        host.MouseUp(c, 25, 36);
        EXPECT_FALSE(Value(c));
        host.Destroy(c);
    }
    EXPECT_EQ("", Problems());
}

// The host may destroy the button while its menu is open (its window going
// away under it): the press then returns without touching the button again.
TEST_F(BevelMenu, DestroyedWhileItsMenuIsOpenTheButtonIsNotTouchedAgain)
{
    HostControl *c = WithRows(1, 0);
    driver = MenuDriver();
    driver.keys = {VK_ESCAPE};   // closes the menu should the destruction not
    driver.control = c;
    driver.host = &host;
    // With destroyIn set, DriveMenu destroys the button while the menu is still showing.
    driver.destroyIn = &host;
    // Straight to the plug-in: the host's record of the press cannot outlive
    // the control.
    ControlBehaviour *behaviour = c->cls->definition->behaviour;
    HostInstance instance = c->instance;
    UINT_PTR timer = SetTimer(NULL, 0, 50, DriveMenu);
    EXPECT_FALSE(behaviour->OnMouseDown(instance, 25, 36));
    KillTimer(NULL, timer);
    MSG m;
    // WM_TIMER messages still queued after KillTimer are removed, as in Press.
    while (PeekMessageA(&m, NULL, WM_TIMER, WM_TIMER, PM_REMOVE)) {
    }
    ASSERT_TRUE(driver.seen) << "no menu window showed";
    ASSERT_EQ(1u, host.events.size());
    EXPECT_EQ("MouseDown", host.events[0].name);
    // Any graphics borrowed for the press has been given back, even though the button was
    // destroyed while the menu showed.
    EXPECT_EQ(0, host.outstandingGraphics);
    EXPECT_EQ("", Problems());
}

TEST_F(BevelMenu, MenuValueRowCarriesTheCheckMark)
{
    const struct {
        int menuValue;
        std::vector<bool> checked;
    } cases[] = {{2, {false, false, true}}, {0, {true, false, false}}, {-1, {false, false, false}},
                 {1, {false, false, false}}, {70000, {false, false, false}}};
    for (const auto &k : cases) {
        SCOPED_TRACE("MenuValue " + std::to_string(k.menuValue));
        HostControl *c = WithRows(1, k.menuValue);
        Press(c, {VK_ESCAPE});
        ASSERT_TRUE(driver.seen);
        ASSERT_EQ(3u, driver.states.size());
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(k.checked[i], (driver.states[i] & MFS_CHECKED) != 0) << "row " << i;
        EXPECT_TRUE(driver.states[1] & MFT_SEPARATOR);
        host.Destroy(c);
    }
    EXPECT_EQ("", Problems());
}

TEST_F(BevelMenu, HasMenuPlacesTheMenuBelowOrBeside)
{
    const struct {
        int hasMenu;
        POINT corner;   // client coordinates of the host window
    } cases[] = {{1, {20, 52}}, {2, {80, 30}}, {3, {80, 30}}, {-1, {80, 30}}};
    for (const auto &k : cases) {
        SCOPED_TRACE("HasMenu " + std::to_string(k.hasMenu));
        HostControl *c = WithRows(k.hasMenu, 0);
        Press(c, {VK_ESCAPE});
        ASSERT_TRUE(driver.seen);
        POINT want = Screen(k.corner.x, k.corner.y);
        EXPECT_EQ(want.x, driver.window.left);
        EXPECT_EQ(want.y, driver.window.top);
        host.Destroy(c);
    }
    EXPECT_EQ("", Problems());
}

TEST_F(BevelMenu, AnEmptyMenuChangesNothing)
{
    // No rows at all, and no MouseDown handler, so the only event that could show is Action.
    HostControl *c = Make(0);
    host.SetInteger(c, "HasMenu", 1);
    host.SetInteger(c, "MenuValue", 3);
    host.HandleEvent(c, "Action");
    // The menu driver is not checked here: with no rows the keys may have nothing to reach, and
    // the press must still answer false.
    EXPECT_FALSE(Press(c, {VK_DOWN, VK_RETURN}));
    int32_t v = 0;
    host.GetInteger(c, "MenuValue", &v);
    EXPECT_EQ(3, v);
    EXPECT_TRUE(Events(c).empty());
    // The press leaves the button drawn raised once it is over.
    EXPECT_EQ("", RedrawnAs(c, MenuLook(false), "empty-menu-let-go")) << "no longer held";
    host.Destroy(c);
    EXPECT_EQ("", Problems());
}

TEST_F(BevelMenu, AcceleratorOnAMenuButtonOpensTheMenu)
{
    HostControl *c = WithRows(1, 0);
    SetCaption(c, "&Edit");
    BYTE keys[256] = {};
    // Alt and E held: the caption's accelerator letter.
    keys[VK_MENU] = keys['E'] = 0x80;
    ASSERT_TRUE(SetKeyboardState(keys));
    // Two downs and Return skip the separator and choose Paste.
    Press(c, {VK_DOWN, VK_DOWN, VK_RETURN});
    ResetKeyboard();
    ASSERT_TRUE(driver.seen);
    EXPECT_TRUE(driver.pressedWhileOpen);
    // The menu choice raises Action, and the accelerator raised no MouseDown.
    EXPECT_EQ(Strings{"Action"}, Events(c)) << "no MouseDown for the accelerator";
    int32_t v = 0;
    host.GetInteger(c, "MenuValue", &v);
    EXPECT_EQ(2, v);
    host.Destroy(c);
    EXPECT_EQ("", Problems());
}
