/*
 * Helpers that read a dialog through its client IAccessible object, as a screen reader in another
 * process would, and check what they find against a fixed table. Child wraps a child id for every
 * call, and Describe gathers a child's texts, role, state and screen rectangle.
 * ExpectMainDialogTree walks the children by navigation and compares each with kChildren, or, for
 * a child backed by a real window, with the system's own object for that window. Listener runs a
 * thread that keeps asking for tile states, and also asks on every state change the dialog
 * announces, until Stop is called.
 */
#include "accessible_reader.h"

#include <gtest/gtest.h>

// Every IAccessible call here takes its child as a VT_I4 VARIANT; id 0 (CHILDID_SELF) means the
// object itself.
VARIANT Child(long id)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

namespace {

// A text a call hands out, freed; "<none>" when there is none.
template <typename Call>
std::wstring TextOf(Call call)
{
    // Starts as NULL so that SysFreeString, which accepts NULL, is harmless when the call hands
    // nothing out.
    BSTR s = NULL;
    HRESULT hr = call(&s);
    std::wstring t = SUCCEEDED(hr) && s ? std::wstring(s) : L"<none>";
    SysFreeString(s);
    return t;
}

}  // namespace

Described Describe(IAccessible *acc, long id)
{
    Described d;
    d.name = TextOf([&](BSTR *s) { return acc->get_accName(Child(id), s); });
    d.shortcut = TextOf([&](BSTR *s) { return acc->get_accKeyboardShortcut(Child(id), s); });
    d.action = TextOf([&](BSTR *s) { return acc->get_accDefaultAction(Child(id), s); });
    VARIANT v;
    // The role is taken only from an integer answer; otherwise it keeps Described's default.
    if (acc->get_accRole(Child(id), &v) == S_OK && v.vt == VT_I4)
        d.role = v.lVal;
    d.state = StateOf(acc, id);
    long l, t, w, h;
    // accLocation gives left, top, width and height in screen coordinates, turned into a RECT: a
    // width of 31 from left 100 gives right 131.
    if (acc->accLocation(&l, &t, &w, &h, Child(id)) == S_OK)
        d.place = {l, t, l + w, t + h};
    return d;
}

// Returns -1 when the call fails or the answer is not an integer, so a missing state never equals
// a real state.
long StateOf(IAccessible *acc, long id)
{
    VARIANT v;
    return acc->get_accState(Child(id), &v) == S_OK && v.vt == VT_I4 ? v.lVal : -1;
}

IAccessible *ClientObject(HWND hwnd)
{
    IAccessible *acc = NULL;
    // A failure is recorded but not fatal here; the pointer then stays NULL, and callers assert on
    // it.
    EXPECT_EQ(S_OK, AccessibleObjectFromWindow(hwnd, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void **>(&acc)));
    return acc;
}

// Integer division: {100, 43, 131, 74} gives {115, 58}.
POINT Centre(const RECT &r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

void ExpectMainDialogTree(IAccessible *acc, HWND dialog)
{
    long count = 0;
    EXPECT_EQ(S_OK, acc->get_accChildCount(&count));
    EXPECT_EQ(kChildCount, count);
    EXPECT_EQ(L"Kavo - Shutdown", Describe(acc, CHILDID_SELF).name);
    EXPECT_EQ(ROLE_SYSTEM_CLIENT, Describe(acc, CHILDID_SELF).role);

    VARIANT at;
    // Reading order is checked by navigation, not by id: each step's answer must be the next row's
    // id.
    EXPECT_EQ(S_OK, acc->accNavigate(NAVDIR_FIRSTCHILD, Child(CHILDID_SELF), &at));
    for (long i = 0; i < kChildCount; i++) {
        const ExpectedChild &c = kChildren[i];
        SCOPED_TRACE(testing::Message() << "child " << c.id << " " << testing::PrintToString(std::wstring(c.name)));
        EXPECT_EQ(VT_I4, at.vt);
        EXPECT_EQ(c.id, at.lVal) << "reading order";
        // Preset to a non-null value, so the null check below proves that get_accChild wrote null.
        IDispatch *own = reinterpret_cast<IDispatch *>(1);
        EXPECT_EQ(S_FALSE, acc->get_accChild(Child(c.id), &own)) << "a simple element of the dialog";
        EXPECT_EQ(nullptr, own);

        Described d = Describe(acc, c.id);
        EXPECT_EQ(c.name, d.name);
        RECT place = c.place;
        // Two points convert the table's dialog-client rectangle to screen coordinates, matching
        // what accLocation reports.
        MapWindowPoints(dialog, NULL, reinterpret_cast<POINT *>(&place), 2);
        EXPECT_TRUE(EqualRect(&place, &d.place)) << d.place.left << "," << d.place.top << "," << d.place.right
                                                 << "," << d.place.bottom;
        if (c.window) {
            // Everything but the name is what the system says of that window.
            HWND w = ChildWindowFromPoint(dialog, Centre(c.place));
            ASSERT_NE(dialog, w);
            IAccessible *sys = NULL;
            // The system's standard object for that window is the reference for everything but the
            // name and place.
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
        // Only the last row, id 9, may have no next child; its S_FALSE leaves an empty VARIANT,
        // which is checked after the loop.
        EXPECT_EQ(c.id == kChildCount ? S_FALSE : S_OK, hr);
        at = next;
    }
    EXPECT_EQ(VT_EMPTY, at.vt) << "nothing after the link";
}

std::vector<std::wstring> NamesOf(IAccessible *acc)
{
    std::vector<std::wstring> names;
    long n = 0;
    acc->get_accChildCount(&n);
    // Child ids run from 1 to the count; a failed count leaves n at 0 and gives an empty list.
    for (long id = 1; id <= n; id++)
        names.push_back(Describe(acc, id).name);
    return names;
}

// Row i holds id i + 1, and places are in dialog client coordinates; rows marked true take role,
// state, shortcut and action from their window, so those fields stay zero or null.
const ExpectedChild kChildren[] = {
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

std::vector<std::wstring> HelpNames()
{
    return {L"Shutdown information",
            L"You don't have to use this dialog box to shut down your computer faster. Kavo will "
            L"automatically intercept and accelerate shutdowns and reboots.",
            L"However, using this dialog box will be faster. Check \"Faster but ruder\" for an even faster "
            L"shutdown or reboot.",
            L"OK"};
}

namespace {
// The hook's callback comes on the listener's own thread.
thread_local Listener *t_listener = nullptr;
}

// ready_ is manual-reset, so the constructor waits up to 10 seconds for Main to signal that it has
// tried to set up, whether or not it succeeded.
Listener::Listener(HWND dialog, DWORD pid) : dialog_(dialog), pid_(pid)
{
    ready_ = CreateEventW(NULL, TRUE, FALSE, NULL);
    stop_ = CreateEventW(NULL, TRUE, FALSE, NULL);
    thread_ = CreateThread(NULL, 0, Main, this, 0, NULL);
    if (thread_)
        WaitForSingleObject(ready_, 10000);
}

// Waits up to 10 seconds for the thread; if it has not ended, it is terminated and false is
// returned. Handles are nulled, so a second call does nothing and returns true.
bool Listener::Stop()
{
    bool stopped = true;
    if (thread_) {
        SetEvent(stop_);
        stopped = WaitForSingleObject(thread_, 10000) == WAIT_OBJECT_0;
        if (!stopped)
            TerminateThread(thread_, 1);   // a call that never returns: nothing else can end it
        CloseHandle(thread_);
        thread_ = NULL;
    }
    if (ready_)
        CloseHandle(ready_);
    if (stop_)
        CloseHandle(stop_);
    ready_ = stop_ = NULL;
    return stopped;
}

// The answer is discarded: only the number of calls matters, and VariantClear frees whatever came
// back.
void Listener::Ask(long id)
{
    VARIANT v;
    VariantInit(&v);
    acc_->get_accState(Child(id), &v);
    VariantClear(&v);
    InterlockedIncrement(&calls_);
}

// Out-of-context events are delivered on the thread that set the hook while it pumps messages, so
// t_listener is the Listener of that thread; only state changes of the dialog's client object
// cause an extra Ask for that child.
void CALLBACK Listener::OnEvent(HWINEVENTHOOK, DWORD, HWND hwnd, LONG object, LONG child, DWORD, DWORD)
{
    Listener *l = t_listener;
    if (l && hwnd == l->dialog_ && object == OBJID_CLIENT) {
        InterlockedIncrement(&l->events_);
        l->Ask(child);
    }
}

DWORD WINAPI Listener::Main(void *self)
{
    Listener *l = static_cast<Listener *>(self);
    CoInitialize(NULL);
    // The object is created on this thread, because it is called only from here, both in the loop
    // and from OnEvent.
    AccessibleObjectFromWindow(l->dialog_, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void **>(&l->acc_));
    // Set before the hook exists, so the first event already finds its Listener.
    t_listener = l;
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_STATECHANGE, NULL, OnEvent, l->pid_,
                                         0, WINEVENT_OUTOFCONTEXT);
    // Decided before ready_ is signalled, so the constructor's caller sees the final value of
    // Listening.
    l->listening_ = l->acc_ && hook;
    SetEvent(l->ready_);
    // Cycles through the tile ids 2, 3, 4, 5, 6, then back to 2.
    long asked = 2;
    while (l->listening_) {
        l->Ask(asked);   // the five actions in turn
        asked = asked == 6 ? 2 : asked + 1;
        // Waits at most 5 ms; the stop event ends the loop, and any other return falls through to
        // pumping messages, which is what lets hook events arrive.
        if (MsgWaitForMultipleObjects(1, &l->stop_, FALSE, 5, QS_ALLINPUT) == WAIT_OBJECT_0)
            break;
        MSG msg;
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    // Unhooked before the object is released, so no late event can reach an Ask on a released
    // object; COM is shut down last.
    if (hook)
        UnhookWinEvent(hook);
    t_listener = nullptr;
    if (l->acc_)
        l->acc_->Release();
    l->acc_ = NULL;
    CoUninitialize();
    return 0;
}
