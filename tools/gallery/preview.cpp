// An interactive window with all eight controls hosted by the stand-in host
// on two pages of a tab control: press, drag, release, hover, the idle
// animation, the popup menu, and a log of the events the user's handlers
// received. "Enabled" switches every control on and off.
#include "host.h"
#include "testkit.h"

#include <commctrl.h>
#include <stdio.h>

namespace {

// Set at the start of main and read by every callback below.
StandInHost *g_host;
// The procedures the host window and the control windows had before subclassing; each replacement
// passes messages on to them.
WNDPROC g_hostProc, g_controlProc;
// The tab page's face colour, sampled once after the first paint and laid under every control's
// canvas.
COLORREF g_page;
HWND g_tab, g_log, g_enabled;
// How many of the host's events are already in the log, so each flush writes only newer ones.
size_t g_logged;
// Controls of the Buttons page (0) and the Indicators page (1); a control that failed to be
// created is in neither.
std::vector<HostControl *> g_pages[2];
enum { IDC_ENABLED = 10, kIdleTimer = 1, kLogTimer = 2 };

// Each control is shown only on its own page, in the host's tab-panel and visibility state as well
// as in its window.
void ShowPage(int page)
{
    for (int p = 0; p < 2; p++) {
        for (HostControl *c : g_pages[p]) {
            g_host->SetTabPanelVisible(c, p == page);
            g_host->SetVisible(c, p == page);
            ShowWindow(c->window, p == page ? SW_SHOW : SW_HIDE);
        }
    }
}

// New events go to the log as "Class.Event (x, y)".
void FlushLog()
{
    // snprintf cuts each log line to 159 characters.
    for (; g_logged < g_host->events.size(); g_logged++) {
        const HostEventCall &e = g_host->events[g_logged];
        char line[160];
        if (e.hasXY)
            snprintf(line, sizeof line, "%s.%s (%d, %d)", e.control->cls->definition->name, e.name.c_str(), e.x, e.y);
        else
            snprintf(line, sizeof line, "%s.%s", e.control->cls->definition->name, e.name.c_str());
        // LB_ADDSTRING returns the new line's position, which is then scrolled to.
        int at = (int)SendMessageA(g_log, LB_ADDSTRING, 0, (LPARAM)line);
        SendMessageA(g_log, LB_SETTOPINDEX, at, 0);
    }
}

// Tab changes, the Enabled check box, both timers and close are handled here; all other messages
// go to the host window's original procedure.
LRESULT CALLBACK HostWindowProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_NOTIFY:
        if (reinterpret_cast<NMHDR *>(lp)->hwndFrom == g_tab && reinterpret_cast<NMHDR *>(lp)->code == TCN_SELCHANGE)
            ShowPage(TabCtrl_GetCurSel(g_tab));
        break;
    case WM_COMMAND:
        if (LOWORD(wp) == IDC_ENABLED) {
            bool on = SendMessageW(g_enabled, BM_GETCHECK, 0, 0) == BST_CHECKED;
            for (HostControl *c : g_host->controls) {
                g_host->SetEnabled(c, on);
                InvalidateRect(c->window, NULL, FALSE);
            }
        }
        break;
    case WM_TIMER:
        // Every 100 ms each control gets an Idle call, which drives animations; every 50 ms new
        // events go to the log.
        if (wp == kIdleTimer)
            for (HostControl *c : g_host->controls)
                g_host->Idle(c);
        else if (wp == kLogTimer)
            FlushLog();
        return 0;
    // Closing the window ends the message loop in main.
    case WM_CLOSE:
        PostQuitMessage(0);
        return 0;
    }
    return CallWindowProcW(g_hostProc, w, msg, wp, lp);
}

// The host paints a control's canvas as the plug-in left it; the page's own
// colour goes underneath first, as a real host's window background would.
LRESULT CALLBACK ControlProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    // A linear search matches the window to its control; windows of no control are painted as
    // before.
    if (msg == WM_PAINT)
        for (HostControl *c : g_host->controls)
            if (c->window == w)
                g_host->Fill(c, g_page);
    return CallWindowProcW(g_controlProc, w, msg, wp, lp);
}

// Each row is passed as a new host string, the single argument of the AddRow method.
void AddRows(HostControl *c, std::initializer_list<const char *> rows)
{
    for (const char *r : rows)
        g_host->CallMethod(c, "AddRow(text As String)", {(intptr_t)g_host->NewString(r)});
}

}  // namespace

int main()
{
    StandInHost host;
    g_host = &host;
    // Without the DLL there are no controls to show, so the program exits with 1.
    if (!host.Load(testkit::ShipFile(L"plugin/pavo100.dll").c_str())) {
        fprintf(stderr, "preview: cannot load pavo100.dll\n");
        return 1;
    }
    HWND win = host.hostWindow;
    SetWindowTextW(win, L"pavo100 preview");
    SetWindowPos(win, NULL, 40, 40, 660, 420, SWP_NOZORDER);
    // Subclassed so tab changes, the check box and the timers reach HostWindowProc.
    g_hostProc = (WNDPROC)SetWindowLongPtrW(win, GWLP_WNDPROC, (LONG_PTR)HostWindowProc);

    g_tab = host.MakeTabControl(8, 8, 400, 360);
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = (LPWSTR)L"Buttons";
    SendMessageW(g_tab, TCM_INSERTITEMW, 0, (LPARAM)&item);
    item.pszText = (LPWSTR)L"Indicators";
    SendMessageW(g_tab, TCM_INSERTITEMW, 1, (LPARAM)&item);
    HFONT gui = (HFONT)GetStockObject(DEFAULT_GUI_FONT);
    SendMessageW(g_tab, WM_SETFONT, (WPARAM)gui, FALSE);

    // Every event has a handler that logs it; MouseDown answers true so the
    // controls that ask for it keep receiving drags and the release.
    for (const char *e : {"MouseDown", "MouseUp", "MouseDrag", "MouseEnter", "MouseExit", "MouseMove", "Action"})
        host.HandleEvent(nullptr, e, strcmp(e, "MouseDown") == 0);

    // Files each created control under its page and passes -1 sizes on to Create unchanged; a
    // failed creation returns null.
    auto add = [&](int page, const char *cls, int x, int y, int w = -1, int h = -1) {
        HostControl *c = host.Create(cls, x, y, w, h, true);
        if (c)
            g_pages[page].push_back(c);
        return c;
    };
    HostControl *menu = add(0, "BevelButton", 24, 48, 110, 26);
    if (menu) {
        host.SetObject(menu, "Caption", host.NewString("&Menu button"));
        host.SetInteger(menu, "HasMenu", 1);
        AddRows(menu, {"First", "Second"});
        host.CallMethod(menu, "AddSeparator", {});
        AddRows(menu, {"Third"});
    }
    if (HostControl *t = add(0, "BevelButton", 24, 84, 110, 26)) {
        host.SetObject(t, "Caption", host.NewString("&Toggle"));
        host.SetInteger(t, "ButtonType", 1);
    }
    if (HostControl *s = add(0, "BevelButton", 24, 120, 110, 44)) {
        host.SetObject(s, "Caption", host.NewString("Sticky"));
        host.SetInteger(s, "ButtonType", 2);
        host.SetInteger(s, "Bevel", 2);
        // The icon is a solid-colour 16 by 16 picture.
        host.SetObject(s, "Icon", host.NewPicture(16, 16, RGB(0, 128, 192)));
        host.SetInteger(s, "IconAlign", 2);
    }
    add(0, "DisclosureTriangle", 160, 52);
    add(0, "PopupArrow", 160, 88);
    add(0, "LittleArrows", 160, 120);
    add(1, "ChasingArrows", 24, 48);
    if (HostControl *w = add(1, "ImageWell", 24, 80, 64, 64))
        host.SetObject(w, "Image", host.NewPicture(32, 32, RGB(192, 64, 0)));
    add(1, "Placard", 110, 80, 96, 64);
    add(1, "Separator", 24, 170, 180, 4);
    ShowWindow(win, SW_SHOW);
    UpdateWindow(win);
    // The page colour is read at (200, 200) of the tab only after the window has been shown and
    // painted.
    HDC tabDc = GetDC(g_tab);
    g_page = GetPixel(tabDc, 200, 200);
    ReleaseDC(g_tab, tabDc);
    // Every control window is subclassed; only the last original procedure returned is kept, and
    // ControlProc uses it for all of them.
    for (HostControl *c : host.controls) {
        g_controlProc = (WNDPROC)SetWindowLongPtrW(c->window, GWLP_WNDPROC, (LONG_PTR)ControlProc);
        InvalidateRect(c->window, NULL, FALSE);
    }
    // Leaves only the Buttons page's controls shown.
    ShowPage(0);

    g_log = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT,
                            420, 8, 220, 330, win, NULL, GetModuleHandleW(NULL), NULL);
    g_enabled = CreateWindowExW(0, L"BUTTON", L"Enabled", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 420, 346, 100, 20,
                                win, (HMENU)IDC_ENABLED, GetModuleHandleW(NULL), NULL);
    SendMessageW(g_log, WM_SETFONT, (WPARAM)gui, FALSE);
    SendMessageW(g_enabled, WM_SETFONT, (WPARAM)gui, FALSE);
    // The check box starts checked; each click then enables or disables every control.
    SendMessageW(g_enabled, BM_SETCHECK, BST_CHECKED, 0);

    SetTimer(win, kIdleTimer, 100, NULL);
    SetTimer(win, kLogTimer, 50, NULL);
    ShowWindow(win, SW_SHOW);

    MSG msg;
    // Runs until WM_CLOSE posts the quit message.
    while (GetMessageW(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
