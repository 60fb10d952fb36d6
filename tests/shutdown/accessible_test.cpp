// What a screen reader finds in the dialogs, asked in process the way one
// asks: through WM_GETOBJECT and the object it hands out.
#include "accessible_reader.h"
#include "form1_in_process.h"
#include "record_calls.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Messages posted to the dialog (a press is one) are handled.
void Pump()
{
    // Drains every message already queued for this thread without waiting and returns once the
    // queue is empty; anything a handler posts while being dispatched is picked up by the same
    // loop.
    MSG msg;
    while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// COM is started before the base fixture opens the dialog and ended only after the base tear-down,
// so it spans the dialog's whole life; g_recorded is cleared after the base set-up so nothing
// recorded while opening counts against a test.
class Form1Accessible : public Form1InProcess {
protected:
    void SetUp() override
    {
        CoInitialize(NULL);
        Form1InProcess::SetUp();
        g_recorded.clear();
    }
    void TearDown() override
    {
        Form1InProcess::TearDown();
        CoUninitialize();
    }
    RECT OnScreen(RECT r)
    {
        // Two points, the rectangle's corners, are mapped from the dialog's client coordinates to
        // the screen, which is what accHitTest expects; kChildren holds client-area places.
        MapWindowPoints(dialog, NULL, reinterpret_cast<POINT *>(&r), 2);
        return r;
    }
};

}  // namespace

TEST_F(Form1Accessible, ChildrenAreReadInOrderWithTheirNamesRolesStatesShortcutsActionsAndPlaces)
{
    IAccessible *acc = ClientObject(dialog);
    ASSERT_TRUE(acc);
    ExpectMainDialogTree(acc, dialog);
    acc->Release();
}

TEST_F(Form1Accessible, HitTestsFindTheChildUnderThePoint)
{
    IAccessible *acc = ClientObject(dialog);
    ASSERT_TRUE(acc);
    // The centre of each child's place, taken to screen coordinates, must hit exactly that child
    // id.
    for (long i = 0; i < kChildCount; i++) {
        const ExpectedChild &c = kChildren[i];
        SCOPED_TRACE(testing::Message() << "child " << c.id);
        POINT pt = Centre(OnScreen(c.place));
        VARIANT hit;
        EXPECT_EQ(S_OK, acc->accHitTest(pt.x, pt.y, &hit));
        EXPECT_EQ(VT_I4, hit.vt);
        EXPECT_EQ(c.id, hit.lVal);
    }
    // Client points that lie on no child: the hit is the dialog object itself, CHILDID_SELF.
    const struct {
        POINT client;
        long id;
    } others[] = {{{10, 100}, CHILDID_SELF}, {{115, 85}, CHILDID_SELF} /* the Shutdown caption */, {{223, 321}, CHILDID_SELF}};
    for (const auto &o : others) {
        SCOPED_TRACE(testing::Message() << "at " << o.client.x << "," << o.client.y);
        POINT pt = o.client;
        ClientToScreen(dialog, &pt);
        VARIANT hit;
        EXPECT_EQ(S_OK, acc->accHitTest(pt.x, pt.y, &hit));
        EXPECT_EQ(VT_I4, hit.vt);
        EXPECT_EQ(o.id, hit.lVal);
    }
    // Expected to fall outside the object: accHitTest then answers S_FALSE with an empty variant
    // rather than an id.
    POINT outside = {224, 100};
    ClientToScreen(dialog, &outside);
    VARIANT hit;
    EXPECT_EQ(S_FALSE, acc->accHitTest(outside.x, outside.y, &hit));
    EXPECT_EQ(VT_EMPTY, hit.vt);
    acc->Release();
}

TEST_F(Form1Accessible, FocusIsOnTheChildWindowThatHasTheKeyboard)
{
    IAccessible *acc = ClientObject(dialog);
    ASSERT_TRUE(acc);
    VARIANT focus;
    // As the dialog opens, the object reports child 8 as focused, and its state agrees.
    EXPECT_EQ(S_OK, acc->get_accFocus(&focus));
    EXPECT_EQ(VT_I4, focus.vt);
    EXPECT_EQ(8, focus.lVal) << "Cancel, as the dialog opens";
    EXPECT_TRUE(StateOf(acc, 8) & STATE_SYSTEM_FOCUSED);

    // SELFLAG_TAKEFOCUS moves the keyboard to child 7; the FOCUSED flag must move with it, leaving
    // child 8.
    EXPECT_EQ(S_OK, acc->accSelect(SELFLAG_TAKEFOCUS, Child(7)));
    EXPECT_EQ(S_OK, acc->get_accFocus(&focus));
    EXPECT_EQ(7, focus.lVal) << "the box";
    EXPECT_TRUE(StateOf(acc, 7) & STATE_SYSTEM_FOCUSED);
    EXPECT_FALSE(StateOf(acc, 8) & STATE_SYSTEM_FOCUSED);

    // A child that cannot take the keyboard answers S_FALSE and the focus stays on child 7.
    EXPECT_EQ(S_FALSE, acc->accSelect(SELFLAG_TAKEFOCUS, Child(2))) << "a picture takes no keyboard";
    EXPECT_EQ(S_OK, acc->get_accFocus(&focus));
    EXPECT_EQ(7, focus.lVal);
    acc->Release();
}

namespace {

// Filled by OnWinEvent; an out-of-context hook is called through this thread's message loop, so
// events arrive only while messages are pumped.
std::vector<std::pair<DWORD, long>> g_events;

void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD event, HWND, LONG object, LONG child, DWORD, DWORD)
{
    // Events about other objects of the window, such as its frame, are left out.
    if (object == OBJID_CLIENT)
        g_events.push_back({event, child});
}

}  // namespace

TEST_F(Form1Accessible, ThePressedLookIsTheStatePressed)
{
    IAccessible *acc = ClientObject(dialog);
    ASSERT_TRUE(acc);
    // Only state changes raised by this process are hooked.
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_STATECHANGE, NULL, OnWinEvent,
                                         GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    g_events.clear();
    // SendMessageW runs the dialog's handler before returning, so the pressed state can be read at
    // once; of all children only 6 may report STATE_SYSTEM_PRESSED.
    SendMessageW(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(172, 207));   // on Hibernate
    for (long id = 1; id <= kChildCount; id++) {
        SCOPED_TRACE(testing::Message() << "child " << id);
        EXPECT_EQ(id == 6, (StateOf(acc, id) & STATE_SYSTEM_PRESSED) != 0);
    }
    SendMessageW(dialog, WM_LBUTTONUP, 0, MAKELPARAM(10, 100));   // released beside it: the look stays
    EXPECT_TRUE(StateOf(acc, 6) & STATE_SYSTEM_PRESSED);
    SendMessageW(dialog, WM_MOUSEMOVE, 0, MAKELPARAM(10, 100));   // over the background: back to normal
    EXPECT_FALSE(StateOf(acc, 6) & STATE_SYSTEM_PRESSED);
    // Delivers the queued out-of-context events before the hook is removed and the list is
    // checked.
    Pump();
    UnhookWinEvent(hook);
    ASSERT_FALSE(g_events.empty()) << "screen readers are told";
    EXPECT_EQ((std::pair<DWORD, long>{EVENT_OBJECT_STATECHANGE, 6}), g_events.front());
    EXPECT_TRUE(g_events.size() >= 2) << "pressed, then normal again";
    acc->Release();
}

namespace {

// The stand-in Orvane beside the test program, so that an action goes as far
// as its power call.
class Form1AccessibleActions : public Form1Accessible {
protected:
    // A failed assertion returns before the dialog is opened, and gtest then skips the test body.
    void SetUp() override
    {
        ASSERT_TRUE(orvane.Ready());
        Form1Accessible::SetUp();
    }
    OrvaneBeside orvane;
};

}  // namespace

TEST_F(Form1AccessibleActions, PressingAnActionMakesTheCallAClickMakes)
{
    // Each child id paired with the one call its action must record.
    const struct {
        long id;
        const wchar_t *call;
    } cases[] = {
        {2, L"ExitWindowsEx 9 4294967295"}, {3, L"ExitWindowsEx 0 4294967295"}, {4, L"ExitWindowsEx 2 4294967295"},
        {5, L"SetSystemPowerState -1 0"},   {6, L"SetSystemPowerState 0 0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "child " << c.id);
        // Relies on kChildren holding child id n at index n-1; the centre stays in client
        // coordinates because mouse messages carry client positions.
        const RECT &place = kChildren[c.id - 1].place;
        POINT pt = Centre(place);
        g_recorded.clear();
        SendMessageW(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        SendMessageW(dialog, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        Pump();
        // The calls made by a real click are kept so that the accessible action can be compared
        // with them on a freshly opened dialog.
        std::vector<std::wstring> clicked = g_recorded;
        EXPECT_FALSE(IsWindow(dialog)) << "the click ended the dialog";
        Close();
        Open();

        g_recorded.clear();
        IAccessible *acc = ClientObject(dialog);
        ASSERT_TRUE(acc);
        // g_recorded stays empty until Pump dispatches the queue, so the action does not run
        // inside this call.
        EXPECT_EQ(S_OK, acc->accDoDefaultAction(Child(c.id)));
        EXPECT_TRUE(g_recorded.empty()) << "the caller is answered before the action runs";
        Pump();
        EXPECT_EQ(clicked, g_recorded);
        EXPECT_EQ(std::vector<std::wstring>{c.call}, g_recorded);
        EXPECT_FALSE(IsWindow(dialog));
        // Once the dialog is gone the object is cut off: further calls fail with
        // RPC_E_DISCONNECTED and this test's Release drops the count to zero.
        EXPECT_EQ(RPC_E_DISCONNECTED, acc->accDoDefaultAction(Child(c.id)));
        EXPECT_EQ(0u, acc->Release()) << "nothing else holds the object";
        Close();
        Open();
    }
}

namespace {

// Filled by ReadHelp while Help's own loop runs, checked after it returns; the defaults (99
// references, S_OK, state -1) fail the later checks if the timer never read the Help dialog.
struct HelpSeen {
    bool opened = false;
    std::vector<std::wstring> names;
    std::vector<long> roles;
    long actionState = -1;
    HRESULT actionPress = S_OK;
    ULONG leftAfterClose = 99;
} g_help;
HWND g_form = NULL;

// Runs inside the Help dialog's own message loop: reads it, then closes it.
void CALLBACK ReadHelp(HWND, UINT, UINT_PTR timer, DWORD)
{
    // The timer has no window, so it fires in whatever message loop this thread is in, including
    // Help's; until Help exists it returns and leaves the timer running, and after the first
    // reading it is killed so Help is read once.
    HWND help = FindWindowW(L"KavoWarn", L"Help");
    if (!help)
        return;
    KillTimer(NULL, timer);
    g_help.opened = true;
    IAccessible *acc = NULL;
    if (AccessibleObjectFromWindow(help, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void **>(&acc)) == S_OK) {
        g_help.names = NamesOf(acc);
        // Roles are read for ids 1 up to the number of names found.
        for (long id = 1; id <= (long)g_help.names.size(); id++)
            g_help.roles.push_back(Describe(acc, id).role);
    }
    // The main dialog is queried and pressed while Help is still up; the test expects child 2 to
    // be unavailable and the press to fail with E_FAIL.
    IAccessible *form = ClientObject(g_form);
    if (form) {
        g_help.actionState = StateOf(form, 2);
        g_help.actionPress = form->accDoDefaultAction(Child(2));
        form->Release();
    }
    // Help is closed before the last Release, so the count returned is what remains once the
    // window is gone.
    SendMessageW(help, WM_COMMAND, IDOK, 0);
    if (acc)
        g_help.leftAfterClose = acc->Release();
}

}  // namespace

TEST_F(Form1Accessible, JumpingToTheLinkOpensAReadableHelp)
{
    IAccessible *acc = ClientObject(dialog);
    ASSERT_TRUE(acc);
    g_help = HelpSeen();
    g_form = dialog;
    // Set before the press so that ReadHelp runs in whichever loop Help opens; killed again
    // afterwards in case Help never appeared.
    UINT_PTR timer = SetTimer(NULL, 0, 20, ReadHelp);
    EXPECT_EQ(S_OK, acc->accDoDefaultAction(Child(9)));
    Pump();
    KillTimer(NULL, timer);
    EXPECT_TRUE(g_help.opened);
    EXPECT_EQ(HelpNames(),
              g_help.names);
    // Asserted first, since roles[2] is indexed below.
    ASSERT_EQ(4u, g_help.roles.size());
    EXPECT_EQ(ROLE_SYSTEM_STATICTEXT, g_help.roles[0]);
    EXPECT_EQ(ROLE_SYSTEM_STATICTEXT, g_help.roles[2]);
    EXPECT_TRUE(g_help.actionState & STATE_SYSTEM_UNAVAILABLE) << "the dialog takes no input under Help";
    EXPECT_EQ(E_FAIL, g_help.actionPress);
    EXPECT_EQ(0u, g_help.leftAfterClose) << "Help let its object go";
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_TRUE(g_recorded.empty()) << "no action";
    // With Help closed, child 2 is available again.
    EXPECT_FALSE(StateOf(acc, 2) & STATE_SYSTEM_UNAVAILABLE);
    acc->Release();
}

TEST_F(Form1Accessible, ChildIdsThatDoNotExistAreRefused)
{
    IAccessible *acc = ClientObject(dialog);
    ASSERT_TRUE(acc);
    VARIANT empty;
    VariantInit(&empty);
    // An id past the children, a negative id, the largest long and a VT_EMPTY variant must each be
    // refused by every method taking a child.
    const VARIANT bad[] = {Child(10), Child(-1), Child(0x7FFFFFFF), empty};
    for (const VARIANT &v : bad) {
        SCOPED_TRACE(testing::Message() << "vt " << v.vt << " id " << v.lVal);
        BSTR s = NULL;
        VARIANT out;
        long l, t, w, h;
        IDispatch *child = NULL;
        EXPECT_EQ(E_INVALIDARG, acc->get_accName(v, &s));
        EXPECT_EQ(E_INVALIDARG, acc->get_accRole(v, &out));
        EXPECT_EQ(E_INVALIDARG, acc->get_accState(v, &out));
        EXPECT_EQ(E_INVALIDARG, acc->get_accKeyboardShortcut(v, &s));
        EXPECT_EQ(E_INVALIDARG, acc->get_accDefaultAction(v, &s));
        EXPECT_EQ(E_INVALIDARG, acc->accLocation(&l, &t, &w, &h, v));
        EXPECT_EQ(E_INVALIDARG, acc->accNavigate(NAVDIR_NEXT, v, &out));
        EXPECT_EQ(E_INVALIDARG, acc->accSelect(SELFLAG_TAKEFOCUS, v));
        EXPECT_EQ(E_INVALIDARG, acc->accDoDefaultAction(v));
        EXPECT_EQ(E_INVALIDARG, acc->get_accChild(v, &child));
    }
    // Anything the refused calls might have posted is dispatched; the dialog must still exist and
    // no action be recorded.
    Pump();
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_TRUE(g_recorded.empty());
    // Other objects of the window are the system's.
    for (LONG object : {OBJID_WINDOW, OBJID_CARET, OBJID_VSCROLL, OBJID_SYSMENU, OBJID_NATIVEOM, 1L}) {
        SCOPED_TRACE(testing::Message() << "object " << object);
        // For any object other than the client one, the dialog's answer must equal
        // DefWindowProcW's, including the positive custom id 1.
        EXPECT_EQ(DefWindowProcW(dialog, WM_GETOBJECT, 0, object), SendMessageW(dialog, WM_GETOBJECT, 0, object));
    }
    acc->Release();
}

TEST_F(Form1Accessible, TheObjectIsCutOffAndReleasedWhenTheDialogGoes)
{
    IAccessible *acc = ClientObject(dialog);
    ASSERT_TRUE(acc);
    IAccessible *again = ClientObject(dialog);
    EXPECT_EQ(acc, again) << "one object per dialog";
    // Trace: with a count n after both asks, AddRef gives held = n+1, two Releases leave n-1, and
    // the next AddRef returns n, which is held - 1 only if the second ask's reference was undone
    // by its Release.
    ULONG held = acc->AddRef();
    acc->Release();
    again->Release();
    EXPECT_EQ(held - 1, acc->AddRef() ) << "asking twice leaves no reference behind";
    acc->Release();

    // A client that asks and never takes the object: the system holds it until the window goes.
    EXPECT_GT(SendMessageW(dialog, WM_GETOBJECT, 0, (LPARAM)OBJID_CLIENT), 0);

    // Destroying the window disconnects the object: each call below returns RPC_E_DISCONNECTED
    // whatever its arguments.
    DestroyWindow(dialog);
    Pump();
    long count;
    BSTR name = NULL;
    VARIANT v;
    EXPECT_EQ(RPC_E_DISCONNECTED, acc->get_accChildCount(&count));
    EXPECT_EQ(RPC_E_DISCONNECTED, acc->get_accName(Child(2), &name));
    EXPECT_EQ(RPC_E_DISCONNECTED, acc->get_accFocus(&v));
    EXPECT_EQ(RPC_E_DISCONNECTED, acc->accHitTest(0, 0, &v));
    EXPECT_EQ(RPC_E_DISCONNECTED, acc->accDoDefaultAction(Child(2)));
    EXPECT_EQ(0u, acc->Release()) << "the last reference was this test's";
}

TEST_F(Form1Accessible, TheBoxAskedDirectlyIsNamedByItsLabel)
{
    // What a screen reader asks when the box takes the focus: the box window itself.
    HWND box = ChildWindowFromPoint(dialog, Centre(kChildren[6].place));
    ASSERT_NE(dialog, box);
    IAccessible *acc = ClientObject(box);
    ASSERT_TRUE(acc);
    IAccessible *sys = NULL;
    ASSERT_EQ(S_OK, CreateStdAccessibleObject(box, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void **>(&sys)));
    // The box's own object is compared with the system's standard one for the same window: only
    // the name is the dialog's, taken from the label, while role, state, action and place must
    // match the system's.
    Described d = Describe(acc, CHILDID_SELF), s = Describe(sys, CHILDID_SELF);
    sys->Release();
    EXPECT_EQ(L"Faster but ruder", d.name);
    EXPECT_EQ(s.role, d.role);
    EXPECT_EQ(s.state, d.state);
    EXPECT_EQ(s.action, d.action);
    EXPECT_TRUE(EqualRect(&s.place, &d.place));

    // Destroying the dialog also cuts off the box's object, so this test holds its last reference.
    DestroyWindow(dialog);
    Pump();
    long count;
    EXPECT_EQ(RPC_E_DISCONNECTED, acc->get_accChildCount(&count));
    EXPECT_EQ(0u, acc->Release()) << "the box let its object go";
}
