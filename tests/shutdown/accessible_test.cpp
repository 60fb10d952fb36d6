// What a screen reader finds in the dialogs, asked in process the way one
// asks: through WM_GETOBJECT and the object it hands out.
#include "form1_in_process.h"
#include "record_calls.h"

#include <oleacc.h>

#include <gtest/gtest.h>
#include <string>

namespace {

VARIANT Child(long id)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// A text a call hands out, freed; "<none>" when there is none.
template <typename Call>
std::wstring TextOf(Call call)
{
    BSTR s = NULL;
    HRESULT hr = call(&s);
    std::wstring t = SUCCEEDED(hr) && s ? std::wstring(s) : L"<none>";
    SysFreeString(s);
    return t;
}

struct Described {
    std::wstring name, shortcut, action;
    long role = -1, state = -1;
    RECT place = {};
};

Described Describe(IAccessible *acc, long id)
{
    Described d;
    d.name = TextOf([&](BSTR *s) { return acc->get_accName(Child(id), s); });
    d.shortcut = TextOf([&](BSTR *s) { return acc->get_accKeyboardShortcut(Child(id), s); });
    d.action = TextOf([&](BSTR *s) { return acc->get_accDefaultAction(Child(id), s); });
    VARIANT v;
    if (acc->get_accRole(Child(id), &v) == S_OK && v.vt == VT_I4)
        d.role = v.lVal;
    if (acc->get_accState(Child(id), &v) == S_OK && v.vt == VT_I4)
        d.state = v.lVal;
    long l, t, w, h;
    if (acc->accLocation(&l, &t, &w, &h, Child(id)) == S_OK)
        d.place = {l, t, l + w, t + h};
    return d;
}

IAccessible *ClientObject(HWND hwnd)
{
    IAccessible *acc = NULL;
    EXPECT_EQ(S_OK, AccessibleObjectFromWindow(hwnd, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void **>(&acc)));
    return acc;
}

// Messages posted to the dialog (a press is one) are handled.
void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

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
        MapWindowPoints(dialog, NULL, reinterpret_cast<POINT *>(&r), 2);
        return r;
    }
};

// The children a screen reader walks, in reading order, at their places in
// the dialog's client area.
const struct {
    long id;
    const wchar_t *name;
    bool window;   // a real child window: the system describes it, the dialog names it
    long role, state;
    const wchar_t *shortcut, *action;
    RECT place;
} kChildren[] = {
    {1, L"What do you want to do?", false, ROLE_SYSTEM_STATICTEXT, STATE_SYSTEM_READONLY, L"<none>", L"<none>", {11, 5, 212, 22}},
    {2, L"Shutdown", false, ROLE_SYSTEM_PUSHBUTTON, 0, L"S", L"Press", {100, 43, 131, 74}},
    {3, L"Restart Windows", false, ROLE_SYSTEM_PUSHBUTTON, 0, L"W", L"Press", {40, 112, 71, 143}},
    {4, L"Restart computer", false, ROLE_SYSTEM_PUSHBUTTON, 0, L"C", L"Press", {157, 112, 188, 143}},
    {5, L"Standby", false, ROLE_SYSTEM_PUSHBUTTON, 0, L"D", L"Press", {40, 192, 71, 223}},
    {6, L"Hibernate", false, ROLE_SYSTEM_PUSHBUTTON, 0, L"H", L"Press", {157, 192, 188, 223}},
    {7, L"Faster but ruder", true, 0, 0, nullptr, nullptr, {64, 267, 77, 280}},
    {8, L"Cancel", true, 0, 0, nullptr, nullptr, {144, 295, 209, 316}},
    {9, L"Must I use this?", false, ROLE_SYSTEM_LINK, STATE_SYSTEM_LINKED, L"<none>", L"Jump", {16, 299, 105, 316}},
};
const long kChildCount = sizeof kChildren / sizeof kChildren[0];

POINT Centre(const RECT &r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

long StateOf(IAccessible *acc, long id)
{
    VARIANT v;
    return acc->get_accState(Child(id), &v) == S_OK && v.vt == VT_I4 ? v.lVal : -1;
}

}  // namespace

TEST_F(Form1Accessible, ChildrenAreReadInOrderWithTheirNamesRolesStatesShortcutsActionsAndPlaces)
{
    IAccessible *acc = ClientObject(dialog);
    ASSERT_TRUE(acc);
    long count = 0;
    EXPECT_EQ(S_OK, acc->get_accChildCount(&count));
    EXPECT_EQ(kChildCount, count);
    EXPECT_EQ(L"Kavo - Shutdown", Describe(acc, CHILDID_SELF).name);
    EXPECT_EQ(ROLE_SYSTEM_CLIENT, Describe(acc, CHILDID_SELF).role);

    VARIANT at;
    EXPECT_EQ(S_OK, acc->accNavigate(NAVDIR_FIRSTCHILD, Child(CHILDID_SELF), &at));
    for (const auto &c : kChildren) {
        SCOPED_TRACE(testing::Message() << "child " << c.id << " " << testing::PrintToString(std::wstring(c.name)));
        EXPECT_EQ(VT_I4, at.vt);
        EXPECT_EQ(c.id, at.lVal) << "reading order";
        IDispatch *own = reinterpret_cast<IDispatch *>(1);
        EXPECT_EQ(S_FALSE, acc->get_accChild(Child(c.id), &own)) << "a simple element of the dialog";
        EXPECT_EQ(nullptr, own);

        Described d = Describe(acc, c.id);
        EXPECT_EQ(c.name, d.name);
        RECT place = OnScreen(c.place);
        EXPECT_TRUE(EqualRect(&place, &d.place)) << d.place.left << "," << d.place.top << "," << d.place.right
                                                 << "," << d.place.bottom;
        if (c.window) {
            // Everything but the name is what the system says of that window.
            HWND w = ChildWindowFromPoint(dialog, Centre(c.place));
            ASSERT_NE(dialog, w);
            IAccessible *sys = NULL;
            ASSERT_EQ(S_OK, CreateStdAccessibleObject(w, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void **>(&sys)));
            Described s = Describe(sys, CHILDID_SELF);
            sys->Release();
            EXPECT_EQ(s.role, d.role);
            EXPECT_EQ(s.state, d.state);
            EXPECT_EQ(s.shortcut, d.shortcut);
            EXPECT_EQ(s.action, d.action);
        } else {
            EXPECT_EQ(c.role, d.role);
            EXPECT_EQ(c.state, d.state);
            EXPECT_EQ(c.shortcut, d.shortcut);
            EXPECT_EQ(c.action, d.action);
        }
        VARIANT next;
        HRESULT hr = acc->accNavigate(NAVDIR_NEXT, Child(c.id), &next);
        EXPECT_EQ(c.id == kChildCount ? S_FALSE : S_OK, hr);
        at = next;
    }
    EXPECT_EQ(VT_EMPTY, at.vt) << "nothing after the link";
    acc->Release();
}

TEST_F(Form1Accessible, HitTestsFindTheChildUnderThePoint)
{
    IAccessible *acc = ClientObject(dialog);
    ASSERT_TRUE(acc);
    for (const auto &c : kChildren) {
        SCOPED_TRACE(testing::Message() << "child " << c.id);
        POINT pt = Centre(OnScreen(c.place));
        VARIANT hit;
        EXPECT_EQ(S_OK, acc->accHitTest(pt.x, pt.y, &hit));
        EXPECT_EQ(VT_I4, hit.vt);
        EXPECT_EQ(c.id, hit.lVal);
    }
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
    EXPECT_EQ(S_OK, acc->get_accFocus(&focus));
    EXPECT_EQ(VT_I4, focus.vt);
    EXPECT_EQ(8, focus.lVal) << "Cancel, as the dialog opens";
    EXPECT_TRUE(StateOf(acc, 8) & STATE_SYSTEM_FOCUSED);

    EXPECT_EQ(S_OK, acc->accSelect(SELFLAG_TAKEFOCUS, Child(7)));
    EXPECT_EQ(S_OK, acc->get_accFocus(&focus));
    EXPECT_EQ(7, focus.lVal) << "the box";
    EXPECT_TRUE(StateOf(acc, 7) & STATE_SYSTEM_FOCUSED);
    EXPECT_FALSE(StateOf(acc, 8) & STATE_SYSTEM_FOCUSED);

    EXPECT_EQ(S_FALSE, acc->accSelect(SELFLAG_TAKEFOCUS, Child(2))) << "a picture takes no keyboard";
    EXPECT_EQ(S_OK, acc->get_accFocus(&focus));
    EXPECT_EQ(7, focus.lVal);
    acc->Release();
}

namespace {

std::vector<std::pair<DWORD, long>> g_events;

void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD event, HWND, LONG object, LONG child, DWORD, DWORD)
{
    if (object == OBJID_CLIENT)
        g_events.push_back({event, child});
}

}  // namespace

TEST_F(Form1Accessible, ThePressedLookIsTheStatePressed)
{
    IAccessible *acc = ClientObject(dialog);
    ASSERT_TRUE(acc);
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_STATECHANGE, NULL, OnWinEvent,
                                         GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    g_events.clear();
    SendMessageW(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(172, 207));   // on Hibernate
    for (const auto &c : kChildren) {
        SCOPED_TRACE(testing::Message() << "child " << c.id);
        EXPECT_EQ(c.id == 6, (StateOf(acc, c.id) & STATE_SYSTEM_PRESSED) != 0);
    }
    SendMessageW(dialog, WM_LBUTTONUP, 0, MAKELPARAM(10, 100));   // released beside it: the look stays
    EXPECT_TRUE(StateOf(acc, 6) & STATE_SYSTEM_PRESSED);
    SendMessageW(dialog, WM_MOUSEMOVE, 0, MAKELPARAM(10, 100));   // over the background: back to normal
    EXPECT_FALSE(StateOf(acc, 6) & STATE_SYSTEM_PRESSED);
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
    void SetUp() override
    {
        ASSERT_TRUE(testkit::CopyFileTo(testkit::ShipFile(L"tools/orvane/Orvane.exe"), ProgramFile(L"Orvane.exe").c_str()));
        Form1Accessible::SetUp();
    }
    void TearDown() override
    {
        Form1Accessible::TearDown();
        for (int i = 0; i < 100 && testkit::FileExists(ProgramFile(L"orvane.log").c_str()); i++) {
            DeleteFileW(ProgramFile(L"orvane.log").c_str());
            Sleep(20);
        }
        DeleteFileW(ProgramFile(L"Orvane.exe").c_str());
    }
};

}  // namespace

TEST_F(Form1AccessibleActions, PressingAnActionMakesTheCallAClickMakes)
{
    const struct {
        long id;
        const wchar_t *call;
    } cases[] = {
        {2, L"ExitWindowsEx 9 4294967295"}, {3, L"ExitWindowsEx 0 4294967295"}, {4, L"ExitWindowsEx 2 4294967295"},
        {5, L"SetSystemPowerState -1 0"},   {6, L"SetSystemPowerState 0 0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "child " << c.id);
        const RECT &place = kChildren[c.id - 1].place;
        POINT pt = Centre(place);
        g_recorded.clear();
        SendMessageW(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        SendMessageW(dialog, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        Pump();
        std::vector<std::wstring> clicked = g_recorded;
        EXPECT_FALSE(IsWindow(dialog)) << "the click ended the dialog";
        Close();
        Open();

        g_recorded.clear();
        IAccessible *acc = ClientObject(dialog);
        ASSERT_TRUE(acc);
        EXPECT_EQ(S_OK, acc->accDoDefaultAction(Child(c.id)));
        EXPECT_TRUE(g_recorded.empty()) << "the caller is answered before the action runs";
        Pump();
        EXPECT_EQ(clicked, g_recorded);
        EXPECT_EQ(std::vector<std::wstring>{c.call}, g_recorded);
        EXPECT_FALSE(IsWindow(dialog));
        EXPECT_EQ(RPC_E_DISCONNECTED, acc->accDoDefaultAction(Child(c.id)));
        EXPECT_EQ(0u, acc->Release()) << "nothing else holds the object";
        Close();
        Open();
    }
}

namespace {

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
    HWND help = FindWindowW(L"KavoWarn", L"Help");
    if (!help)
        return;
    KillTimer(NULL, timer);
    g_help.opened = true;
    IAccessible *acc = NULL;
    if (AccessibleObjectFromWindow(help, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void **>(&acc)) == S_OK) {
        long n = 0;
        acc->get_accChildCount(&n);
        for (long id = 1; id <= n; id++) {
            Described d = Describe(acc, id);
            g_help.names.push_back(d.name);
            g_help.roles.push_back(d.role);
        }
    }
    IAccessible *form = ClientObject(g_form);
    if (form) {
        g_help.actionState = StateOf(form, 2);
        g_help.actionPress = form->accDoDefaultAction(Child(2));
        form->Release();
    }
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
    UINT_PTR timer = SetTimer(NULL, 0, 20, ReadHelp);
    EXPECT_EQ(S_OK, acc->accDoDefaultAction(Child(9)));
    Pump();
    KillTimer(NULL, timer);
    EXPECT_TRUE(g_help.opened);
    EXPECT_EQ((std::vector<std::wstring>{
                  L"Shutdown information",
                  L"You don't have to use this dialog box to shut down your computer faster. Kavo will "
                  L"automatically intercept and accelerate shutdowns and reboots.",
                  L"However, using this dialog box will be faster. Check \"Faster but ruder\" for an even faster "
                  L"shutdown or reboot.",
                  L"OK"}),
              g_help.names);
    ASSERT_EQ(4u, g_help.roles.size());
    EXPECT_EQ(ROLE_SYSTEM_STATICTEXT, g_help.roles[0]);
    EXPECT_EQ(ROLE_SYSTEM_STATICTEXT, g_help.roles[2]);
    EXPECT_TRUE(g_help.actionState & STATE_SYSTEM_UNAVAILABLE) << "the dialog takes no input under Help";
    EXPECT_EQ(E_FAIL, g_help.actionPress);
    EXPECT_EQ(0u, g_help.leftAfterClose) << "Help let its object go";
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_TRUE(g_recorded.empty()) << "no action";
    EXPECT_FALSE(StateOf(acc, 2) & STATE_SYSTEM_UNAVAILABLE);
    acc->Release();
}

TEST_F(Form1Accessible, ChildIdsThatDoNotExistAreRefused)
{
    IAccessible *acc = ClientObject(dialog);
    ASSERT_TRUE(acc);
    VARIANT empty;
    VariantInit(&empty);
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
    Pump();
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_TRUE(g_recorded.empty());
    // Other objects of the window are the system's.
    for (LONG object : {OBJID_WINDOW, OBJID_CARET, OBJID_VSCROLL, OBJID_SYSMENU, OBJID_NATIVEOM, 1L}) {
        SCOPED_TRACE(testing::Message() << "object " << object);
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
    ULONG held = acc->AddRef();
    acc->Release();
    again->Release();
    EXPECT_EQ(held - 1, acc->AddRef() ) << "asking twice leaves no reference behind";
    acc->Release();

    // A client that asks and never takes the object: the system holds it until the window goes.
    EXPECT_GT(SendMessageW(dialog, WM_GETOBJECT, 0, (LPARAM)OBJID_CLIENT), 0);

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
