#include "inspector.h"
#include "grid_input.h"
#include "purposes.h"
#include "files.h"

#include <commctrl.h>
#include <stdio.h>

// Window titles for the two looks; Open picks one by its xp flag.
const wchar_t kInspectorTitleClassic[] = L"pavo100 inspector, classic look";
const wchar_t kInspectorTitleXp[] = L"pavo100 inspector, Windows XP look";

namespace {

// Set by Open and cleared by the destructor; the window procedures below reach the inspector only
// through it.
Inspector *g_inspector;
// The procedures the host window, the plug-in's control windows and the edit fields had before
// subclassing; each replacement passes messages on to them.
WNDPROC g_hostProc, g_controlProc, g_editProc;

// Grid editors take IDs from IDC_ROW0 upward, one per row, so HostWindowProc maps an ID back to
// rows[id - IDC_ROW0]; the timer IDs are used only with SetTimer and WM_TIMER.
enum {
    IDC_INSTANCES = 10, IDC_ENABLED, IDC_RESET, IDC_LOOK, IDC_ROW0 = 100,
    kIdleTimer = 1, kLogTimer = 2,
};

// Layout of the window's client area, in pixels.
const int kPad = 8;
const int kLeftWidth = 330, kTabHeight = 300;
const int kGridLeft = kPad + kLeftWidth + kPad, kGridWidth = 470;
const int kListHeight = 148;
const int kRowHeight = 22, kGroupWidth = 80, kNameWidth = 110;
const int kGridTop = kPad + kListHeight + kPad;
const int kMaxRows = 18;
// With these values the client area is 824 by 640: the grid starts at x = 346 and y = 164, and 18
// rows of 22 pixels leave 80 pixels below for the message line and the buttons.
const int kClientWidth = kGridLeft + kGridWidth + kPad;
const int kClientHeight = kGridTop + kMaxRows * kRowHeight + 80;

struct PictureChoice {
    const char *label;
    int width, height;
    COLORREF colour;
};
// None first; sizes that fit and one that does not.
const PictureChoice kPictures[] = {
    {"none", 0, 0, 0},
    {"16 x 16, blue", 16, 16, RGB(0, 128, 192)},
    {"32 x 32, orange", 32, 32, RGB(192, 64, 0)},
    {"48 x 24, green", 48, 24, RGB(0, 144, 64)},
    {"96 x 64, purple", 96, 64, RGB(112, 48, 160)},
};
// The picture combo box lists these in order, and Open creates pictures in the same order, so a
// combo position is also an index into pictures.
const int kPictureCount = sizeof kPictures / sizeof kPictures[0];

// Type names are compared without regard to case, so "integer" and "Integer" give the same row
// kind.
bool SameType(const char *a, const char *b)
{
    return lstrcmpiA(a, b) == 0;
}

// An Integer with entries becomes a choice list rather than a number field, and any type not
// listed here gets a read-only note.
GridRow::Kind KindOf(const PropertyDefinition &p)
{
    if (SameType(p.type, "Boolean"))
        return GridRow::Check;
    if (SameType(p.type, "Integer"))
        return p.entryCount ? GridRow::Choice : GridRow::Number;
    if (SameType(p.type, "Color") || SameType(p.type, "Colour"))
        return GridRow::Colour;
    if (SameType(p.type, "String"))
        return GridRow::Text;
    if (SameType(p.type, "Picture"))
        return GridRow::Picture;
    return GridRow::Unknown;
}

// Text past 1023 characters is cut off.
std::string WindowText(HWND w)
{
    char text[1024] = "";
    GetWindowTextA(w, text, sizeof text);
    return text;
}

// Formats an entry as "<value> - <meaning>", using the entry's own text when MeaningOf gives null;
// callers pass only values below entryCount.
std::string ChoiceText(const PropertyDefinition &p, uint32_t value)
{
    const char *meaning = MeaningOf(p.entries[value]);
    char text[256];
    snprintf(text, sizeof text, "%u - %s", value, meaning ? meaning : p.entries[value]);
    return text;
}

// Every child gets the default GUI font, and `id` becomes its control ID, which WM_COMMAND reports
// back.
HWND Child(const wchar_t *cls, const wchar_t *text, DWORD style, int x, int y, int w, int h, int id,
           DWORD exStyle = 0)
{
    HWND c = CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, g_inspector->window,
                             (HMENU)(INT_PTR)id, GetModuleHandleW(NULL), NULL);
    SendMessageW(c, WM_SETFONT, (WPARAM)GetStockObject(DEFAULT_GUI_FONT), FALSE);
    return c;
}

// Matching the editor's parent too lets the edit field inside a choice combo box find its row;
// windows outside the grid give null.
GridRow *RowOf(HWND w)
{
    for (GridRow &r : g_inspector->rows)
        if (r.editor == w || (w && r.editor == GetParent(w)))
            return &r;
    return nullptr;
}

// Enter in a text field commits it, as leaving the field does.
LRESULT CALLBACK EditProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    // Keeps Enter from the window's dialog navigation.
    if (msg == WM_GETDLGCODE && lp && reinterpret_cast<MSG *>(lp)->message == WM_KEYDOWN &&
        reinterpret_cast<MSG *>(lp)->wParam == VK_RETURN)
        return CallWindowProcW(g_editProc, w, msg, wp, lp) | DLGC_WANTALLKEYS;
    // Enter is swallowed both as the key and as its character, and only the key press commits, so
    // one Enter commits once.
    if ((msg == WM_KEYDOWN && wp == VK_RETURN) || (msg == WM_CHAR && wp == '\r')) {
        if (msg == WM_KEYDOWN)
            if (GridRow *r = RowOf(w))
                g_inspector->Commit(*r);
        return 0;
    }
    return CallWindowProcW(g_editProc, w, msg, wp, lp);
}

// Only the first replaced procedure is kept, and EditProc passes every field on to it; all
// subclassed fields, including those inside combo boxes, are of the edit class.
void SubclassEdit(HWND edit)
{
    WNDPROC old = (WNDPROC)SetWindowLongPtrW(edit, GWLP_WNDPROC, (LONG_PTR)EditProc);
    if (!g_editProc)
        g_editProc = old;
}

// The host paints a control's canvas as the plug-in left it; the page's own
// colour goes underneath first, as a real host's window background would.
LRESULT CALLBACK ControlProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    // Each WM_PAINT first fills the matching control's canvas with the sampled page colour, then
    // lets the original procedure paint it.
    if (msg == WM_PAINT)
        for (HostControl *c : g_inspector->host->controls)
            if (c->window == w)
                g_inspector->host->Fill(c, g_inspector->page);
    return CallWindowProcW(g_controlProc, w, msg, wp, lp);
}

// Starts the program for the other look from this program's folder: from the XP look,
// preview_classic.exe with no arguments; from the classic look, preview_xp.exe with --xp. This
// window closes only when the new process was created.
void StartOtherLook(bool xp)
{
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(NULL, exe, MAX_PATH);
    wchar_t *slash = wcsrchr(exe, L'\\');
    // Without a backslash there is no folder to build the path in, so nothing starts.
    if (!slash)
        return;
    lstrcpyW(slash + 1, xp ? L"preview_classic.exe" : L"preview_xp.exe");
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    // The XP one is told its look on its command line.
    wchar_t commandLine[MAX_PATH + 16];
    wsprintfW(commandLine, xp ? L"\"%s\"" : L"\"%s\" --xp", exe);
    if (CreateProcessW(exe, commandLine, NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi)) {
        // The new process is not waited on; both handles are closed at once.
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        PostMessageW(g_inspector->window, WM_CLOSE, 0, 0);
    }
}

// Messages not answered here, including those only observed, go on to the host window's original
// procedure.
LRESULT CALLBACK HostWindowProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    Inspector &in = *g_inspector;
    switch (msg) {
    case WM_NOTIFY:
        if (reinterpret_cast<NMHDR *>(lp)->hwndFrom == in.tab && reinterpret_cast<NMHDR *>(lp)->code == TCN_SELCHANGE)
            in.ShowPage(TabCtrl_GetCurSel(in.tab));
        break;
    case WM_COMMAND: {
        int id = LOWORD(wp), code = HIWORD(wp);
        // LB_GETCURSEL gives -1 when nothing is selected; Choose ignores any index out of range.
        if (id == IDC_INSTANCES && code == LBN_SELCHANGE) {
            in.Choose((int)SendMessageW(in.instanceList, LB_GETCURSEL, 0, 0));
        } else if (id == IDC_RESET) {
            in.Reset();
        } else if (id == IDC_LOOK) {
            StartOtherLook(in.xp);
        } else if (id == IDC_ENABLED) {
            bool on = SendMessageW(in.enabled, BM_GETCHECK, 0, 0) == BST_CHECKED;
            for (HostControl *c : in.host->controls) {
                in.host->SetEnabled(c, on);
                InvalidateRect(c->window, NULL, FALSE);
            }
        } else if (id >= IDC_ROW0 && id < IDC_ROW0 + (int)in.rows.size()) {
            GridRow &row = in.rows[id - IDC_ROW0];
            bool commit = false;
            switch (row.kind) {
            case GridRow::Check: commit = code == BN_CLICKED; break;
            case GridRow::Choice:
                if (code == CBN_SELCHANGE)
                    in.Commit(row, true);
                commit = code == CBN_KILLFOCUS;
                break;
            case GridRow::Picture: commit = code == CBN_SELCHANGE; break;
            case GridRow::Number:
            case GridRow::Colour:
            case GridRow::Text: commit = code == EN_KILLFOCUS; break;
            case GridRow::Unknown: break;
            }
            if (commit)
                in.Commit(row);
        }
        break;
    }
    case WM_CTLCOLORSTATIC:
        // Only the message line is drawn in red on the button-face colour; other static controls
        // keep the default colours.
        if ((HWND)lp == in.message) {
            SetTextColor((HDC)wp, RGB(192, 0, 0));
            SetBkColor((HDC)wp, GetSysColor(COLOR_BTNFACE));
            return (LRESULT)GetSysColorBrush(COLOR_BTNFACE);
        }
        break;
    // Every 100 ms each control gets an Idle call, which drives animation; every 50 ms new events
    // are logged.
    case WM_TIMER:
        if (wp == kIdleTimer)
            for (HostControl *c : in.host->controls)
                in.host->Idle(c);
        else if (wp == kLogTimer)
            in.FlushLog();
        return 0;
    case WM_CLOSE:
        PostQuitMessage(0);
        return 0;
    }
    return CallWindowProcW(g_hostProc, w, msg, wp, lp);
}

}  // namespace

// Stopping the timers and restoring the original procedure keeps later messages to the host window
// from reaching HostWindowProc once g_inspector is null.
Inspector::~Inspector()
{
    if (window) {
        KillTimer(window, kIdleTimer);
        KillTimer(window, kLogTimer);
        SetWindowLongPtrW(window, GWLP_WNDPROC, (LONG_PTR)g_hostProc);
    }
    g_inspector = nullptr;
}

// The name counts earlier instances of the same class plus one, so the third BevelButton becomes
// "BevelButton3". A failed creation returns null and records nothing.
HostControl *Inspector::Place(int onPage, const char *cls, int x, int y, int w, int h)
{
    HostControl *c = host->Create(cls, x, y, w, h, true);
    if (!c)
        return nullptr;
    int same = 1;
    for (const InspectedControl &i : instances)
        same += strcmp(i.control->cls->definition->name, cls) == 0;
    instances.push_back({c, onPage, std::string(cls) + std::to_string(same)});
    return c;
}

// Returns false only when the DLL fails to load; the rest is built whichever controls could be
// created.
bool Inspector::Open(StandInHost &h, bool xpLook)
{
    host = &h;
    xp = xpLook;
    g_inspector = this;
    if (!host->Load(testkit::ShipFile(L"plugin/pavo100.dll").c_str()))
        return false;
    window = host->hostWindow;
    SetWindowTextW(window, xp ? kInspectorTitleXp : kInspectorTitleClassic);
    // Sized so the client area, not the frame, is kClientWidth by kClientHeight.
    RECT frame = {0, 0, kClientWidth, kClientHeight};
    AdjustWindowRect(&frame, GetWindowLongW(window, GWL_STYLE), FALSE);
    SetWindowPos(window, NULL, 20, 20, frame.right - frame.left, frame.bottom - frame.top, SWP_NOZORDER);
    // Subclassed so tab changes, buttons, grid editors and timers reach the inspector.
    g_hostProc = (WNDPROC)SetWindowLongPtrW(window, GWLP_WNDPROC, (LONG_PTR)HostWindowProc);

    tab = host->MakeTabControl(kPad, kPad, kLeftWidth, kTabHeight);
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = (LPWSTR)L"Buttons";
    SendMessageW(tab, TCM_INSERTITEMW, 0, (LPARAM)&item);
    item.pszText = (LPWSTR)L"Indicators";
    SendMessageW(tab, TCM_INSERTITEMW, 1, (LPARAM)&item);
    SendMessageW(tab, WM_SETFONT, (WPARAM)GetStockObject(DEFAULT_GUI_FONT), FALSE);

    // Every event has a handler that logs it; MouseDown answers true so the
    // controls that ask for it keep receiving drags and the release.
    for (const char *e : {"MouseDown", "MouseUp", "MouseDrag", "MouseEnter", "MouseExit", "MouseMove", "Action", "Up",
                          "Down"})
        host->HandleEvent(nullptr, e, strcmp(e, "MouseDown") == 0);

    // A program's set-up of its controls, as the host would run it.
    if (HostControl *menu = Place(0, "BevelButton", 24, 48, 110, 26)) {
        host->SetObject(menu, "Caption", host->NewString("&Menu button"));
        host->SetInteger(menu, "HasMenu", 2);
        for (const char *row : {"First", "Second"})
            host->CallMethod(menu, "AddRow(text As String)", {(intptr_t)host->NewString(row)});
        host->CallMethod(menu, "AddSeparator", {});
        host->CallMethod(menu, "AddRow(text As String)", {(intptr_t)host->NewString("Third")});
    }
    if (HostControl *t = Place(0, "BevelButton", 24, 84, 110, 26)) {
        host->SetObject(t, "Caption", host->NewString("&Toggle"));
        host->SetInteger(t, "ButtonType", 1);
    }
    // Index 0 stays null for the "none" entry, so combo, pictures and kPictures positions agree;
    // created before the Sticky button, which takes pictures[1].
    for (int i = 0; i < kPictureCount; i++)
        pictures.push_back(i ? host->NewPicture(kPictures[i].width, kPictures[i].height, kPictures[i].colour) : nullptr);
    if (HostControl *s = Place(0, "BevelButton", 24, 120, 110, 44)) {
        host->SetObject(s, "Caption", host->NewString("Sticky"));
        host->SetInteger(s, "ButtonType", 2);
        host->SetInteger(s, "Bevel", 2);
        host->SetObject(s, "Icon", pictures[1]);
        host->SetInteger(s, "IconAlign", 2);
    }
    Place(0, "DisclosureTriangle", 160, 52, -1, -1);
    Place(0, "PopupArrow", 160, 88, -1, -1);
    Place(0, "LittleArrows", 160, 120, -1, -1);
    Place(1, "ChasingArrows", 24, 48, -1, -1);
    if (HostControl *w = Place(1, "ImageWell", 24, 80, 64, 64))
        host->SetObject(w, "Image", pictures[2]);
    Place(1, "Placard", 110, 80, 96, 64);
    Place(1, "Separator", 24, 170, 180, 4);
    // The window is shown and painted before the colour is sampled from the middle of the tab, so
    // the pixel read is the tab's painted face.
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    HDC tabDc = GetDC(tab);
    page = GetPixel(tabDc, kLeftWidth / 2, kTabHeight / 2);
    ReleaseDC(tab, tabDc);
    // Each control window is subclassed so ControlProc lays the page colour under its canvas, then
    // invalidated so it repaints with it.
    for (HostControl *c : host->controls) {
        g_controlProc = (WNDPROC)SetWindowLongPtrW(c->window, GWLP_WNDPROC, (LONG_PTR)ControlProc);
        InvalidateRect(c->window, NULL, FALSE);
    }

    instanceList = Child(L"LISTBOX", L"", WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, kGridLeft, kPad,
                         kGridWidth, kListHeight, IDC_INSTANCES, WS_EX_CLIENTEDGE);
    // List positions follow the order of instances, which is the index Choose receives.
    for (const InspectedControl &i : instances) {
        std::string line = std::string(i.page ? "Indicators: " : "Buttons: ") + i.name;
        SendMessageA(instanceList, LB_ADDSTRING, 0, (LPARAM)line.c_str());
    }
    int logTop = kPad + kTabHeight + kPad;
    // With the layout above, the log runs 280 pixels down from y = 316, ending above the bottom
    // row of buttons.
    log = Child(L"LISTBOX", L"", WS_VSCROLL | LBS_NOINTEGRALHEIGHT, kPad, logTop, kLeftWidth,
                kClientHeight - logTop - 3 * kPad - 20, 0, WS_EX_CLIENTEDGE);
    int bottom = kClientHeight - kPad - 22;
    enabled = Child(L"BUTTON", L"Enabled", BS_AUTOCHECKBOX | WS_TABSTOP, kPad, bottom, 100, 22, IDC_ENABLED);
    SendMessageW(enabled, BM_SETCHECK, BST_CHECKED, 0);
    resetButton = Child(L"BUTTON", L"Reset", BS_PUSHBUTTON | WS_TABSTOP, kGridLeft, bottom, 80, 22, IDC_RESET);
    lookButton = Child(L"BUTTON", xp ? L"Classic look" : L"Windows XP look", BS_PUSHBUTTON | WS_TABSTOP,
                       kGridLeft + 88, bottom, 120, 22, IDC_LOOK);
    // The message line sits just below the last of the kMaxRows grid rows, at y = 564.
    message = Child(L"STATIC", L"", SS_LEFT, kGridLeft, kGridTop + kMaxRows * kRowHeight + 4, kGridWidth, 30, 0);

    // Only the Buttons page's controls are left shown to start.
    ShowPage(0);
    SetTimer(window, kIdleTimer, 100, NULL);
    SetTimer(window, kLogTimer, 50, NULL);
    return true;
}

// The host's tab-panel and visibility state and the window's own visibility are set together,
// shown only for the given page.
void Inspector::ShowPage(int shown)
{
    for (const InspectedControl &i : instances) {
        host->SetTabPanelVisible(i.control, i.page == shown);
        host->SetVisible(i.control, i.page == shown);
        ShowWindow(i.control->window, i.page == shown ? SW_SHOW : SW_HIDE);
    }
}

// Choosing a control also switches the tab to its page and clears any earlier refusal before the
// grid is rebuilt for it.
void Inspector::Choose(int index)
{
    if (index < 0 || index >= (int)instances.size())
        return;
    chosen = index;
    SendMessageW(instanceList, LB_SETCURSEL, index, 0);
    TabCtrl_SetCurSel(tab, instances[index].page);
    ShowPage(instances[index].page);
    SetWindowTextW(message, L"");
    BuildGrid();
}

// Each row's three windows are destroyed, freeing the editor IDs for BuildGrid to reuse.
void Inspector::ClearGrid()
{
    for (GridRow &r : rows) {
        DestroyWindow(r.group);
        DestroyWindow(r.label);
        DestroyWindow(r.editor);
    }
    rows.clear();
}

// One row per property row of the chosen control's class, in record order.
void Inspector::BuildGrid()
{
    // At most kMaxRows (18) properties get a row, and any after them are not shown; row i's editor
    // has ID IDC_ROW0 + i and sits at y = kGridTop + 22 * i.
    ClearGrid();
    if (chosen < 0)
        return;
    const ControlDefinition *d = instances[chosen].control->cls->definition;
    int editorLeft = kGridLeft + kGroupWidth + kNameWidth, editorWidth = kGridWidth - kGroupWidth - kNameWidth;
    for (uint32_t i = 0; d->properties && i < d->propertyCount && i < (uint32_t)kMaxRows; i++) {
        const PropertyDefinition &p = d->properties[i];
        GridRow row = {KindOf(p), &p, NULL, NULL, NULL, ""};
        int y = kGridTop + (int)i * kRowHeight, id = IDC_ROW0 + (int)i;
        // Each char of the group and property names becomes one wchar_t.
        std::wstring group(p.group, p.group + strlen(p.group)), name(p.name, p.name + strlen(p.name));
        row.group = Child(L"STATIC", group.c_str(), SS_LEFT | SS_CENTERIMAGE, kGridLeft, y, kGroupWidth - 4, kRowHeight - 2, 0);
        row.label = Child(L"STATIC", name.c_str(), SS_LEFT | SS_CENTERIMAGE, kGridLeft + kGroupWidth, y, kNameWidth - 4,
                          kRowHeight - 2, 0);
        switch (row.kind) {
        case GridRow::Check:
            row.editor = Child(L"BUTTON", L"", BS_AUTOCHECKBOX | WS_TABSTOP, editorLeft, y, editorWidth, kRowHeight - 2, id);
            break;
        case GridRow::Choice:
        case GridRow::Picture:
            // A choice list is an editable drop-down so out-of-range numbers can be typed; a
            // picture list takes only its listed entries.
            row.editor = Child(L"COMBOBOX", L"",
                               (row.kind == GridRow::Choice ? CBS_DROPDOWN | CBS_AUTOHSCROLL : CBS_DROPDOWNLIST) |
                                   WS_VSCROLL | WS_TABSTOP,
                               editorLeft, y, editorWidth, 200, id);
            if (row.kind == GridRow::Choice) {
                for (uint32_t v = 0; v < p.entryCount; v++)
                    SendMessageA(row.editor, CB_ADDSTRING, 0, (LPARAM)ChoiceText(p, v).c_str());
                // The drop-down's inner edit field is subclassed so Enter commits typed text there
                // too.
                if (HWND edit = FindWindowExW(row.editor, NULL, L"Edit", NULL))
                    SubclassEdit(edit);
            } else {
                for (const PictureChoice &c : kPictures)
                    SendMessageA(row.editor, CB_ADDSTRING, 0, (LPARAM)c.label);
            }
            break;
        case GridRow::Number:
        case GridRow::Colour:
        case GridRow::Text:
            row.editor = Child(L"EDIT", L"", ES_AUTOHSCROLL | WS_TABSTOP, editorLeft, y, editorWidth, kRowHeight - 2, id,
                               WS_EX_CLIENTEDGE);
            SubclassEdit(row.editor);
            break;
        case GridRow::Unknown: {
            std::wstring type(p.type, p.type + strlen(p.type));
            row.editor = Child(L"STATIC", (L"(" + type + L": not editable here)").c_str(), SS_LEFT | SS_CENTERIMAGE,
                               editorLeft, y, editorWidth, kRowHeight - 2, id);
            break;
        }
        }
        // A property without a setter is shown with its editor disabled, and Commit refuses it as
        // well.
        if (!p.setter)
            EnableWindow(row.editor, FALSE);
        rows.push_back(row);
    }
    ShowValues();
}

// Every row shows what the control holds now, read as the host reads it.
// With `keepTyping`, a field being typed in keeps its text.
void Inspector::ShowValues(bool keepTyping)
{
    if (chosen < 0)
        return;
    HostControl *c = instances[chosen].control;
    HWND focus = GetFocus();
    for (GridRow &r : rows) {
        const char *name = r.property->name;
        int32_t v = 0;
        bool b = false;
        std::string text;
        // A field counts as being typed in only with keepTyping, while it or its parent combo box
        // has focus; it is then left alone if its text differs from what was last shown.
        bool typing = keepTyping && focus && (focus == r.editor || GetParent(focus) == r.editor);
        switch (r.kind) {
        case GridRow::Check:
            if (host->GetBoolean(c, name, &b))
                SendMessageW(r.editor, BM_SETCHECK, b ? BST_CHECKED : BST_UNCHECKED, 0);
            // A check box has no text to set, so its row records "1" or "0" and skips the shared
            // text step below.
            r.shown = b ? "1" : "0";
            continue;
        case GridRow::Picture:
            // The value is compared with each picture pointer: 0 matches the null "none" entry at
            // index 0, and an unknown value clears the selection with -1.
            if (host->GetInteger(c, name, &v)) {
                int at = -1;
                for (int i = 0; i < (int)pictures.size(); i++)
                    if ((intptr_t)pictures[i] == (intptr_t)v)
                        at = i;
                SendMessageW(r.editor, CB_SETCURSEL, at, 0);
            }
            continue;
        case GridRow::Choice:
            if (!host->GetInteger(c, name, &v))
                continue;
            // An in-range value shows as its entry text, such as "1 - ...", while one outside the
            // entries shows as the bare number, such as "12".
            text = v >= 0 && (uint32_t)v < r.property->entryCount ? ChoiceText(*r.property, (uint32_t)v)
                                                                   : std::to_string(v);
            break;
        case GridRow::Number:
            if (!host->GetInteger(c, name, &v))
                continue;
            text = std::to_string(v);
            break;
        case GridRow::Colour:
            if (!host->GetInteger(c, name, &v))
                continue;
            text = ColourText(v);
            break;
        case GridRow::Text:
            if (!host->GetText(c, name, &text))
                continue;
            break;
        case GridRow::Unknown:
            continue;
        }
        if (typing && WindowText(r.editor) != r.shown)
            continue;
        // Recording the shown text lets Commit tell an untouched field from an edited one.
        r.shown = text;
        // The selection is set before the text because selecting -1 clears the field; the text
        // written after it is what the field ends up showing.
        if (r.kind == GridRow::Choice && v >= 0 && (uint32_t)v < r.property->entryCount)
            SendMessageW(r.editor, CB_SETCURSEL, v, 0);
        else if (r.kind == GridRow::Choice)
            SendMessageW(r.editor, CB_SETCURSEL, (WPARAM)-1, 0);
        SetWindowTextA(r.editor, text.c_str());
    }
}

// The message reads "<instance>.<property>: <reason>; nothing was set.", using the chosen
// control's numbered name.
void Inspector::Refuse(const GridRow &row, const std::string &why)
{
    std::string text = instances[chosen].name + "." + row.property->name + ": " + why + "; nothing was set.";
    SetWindowTextA(message, text.c_str());
}

// After a set, the redraw the row's flags ask for reaches the screen; rows
// without it redraw through their own setter (REALInvalidateControl).
void Inspector::Changed(GridRow &row)
{
    // Bit 0 of the row's flags asks for a redraw after a set, so the control's window is
    // invalidated.
    if (row.property->flags & 1)
        InvalidateRect(instances[chosen].control->window, NULL, FALSE);
    SetWindowTextW(message, L"");
    // Every row is read back after the set, so the grid shows what the control holds rather than
    // what was typed.
    ShowValues();
}

// Returns false when nothing was set: no control chosen, no setter, a refused value or no
// selection. Text equal to what was shown returns true without calling the setter, so leaving an
// untouched field sets nothing.
bool Inspector::Commit(GridRow &row, bool fromList)
{
    if (chosen < 0 || !row.property->setter)
        return false;
    HostControl *c = instances[chosen].control;
    const char *name = row.property->name;
    std::string text = WindowText(row.editor), why;
    int32_t v = 0;
    switch (row.kind) {
    case GridRow::Check:
        host->SetBoolean(c, name, SendMessageW(row.editor, BM_GETCHECK, 0, 0) == BST_CHECKED);
        break;
    case GridRow::Picture: {
        int at = (int)SendMessageW(row.editor, CB_GETCURSEL, 0, 0);
        if (at < 0 || at >= (int)pictures.size())
            return false;
        host->SetObject(c, name, pictures[at]);
        break;
    }
    case GridRow::Choice: {
        // A choice from the list is its entry's position; typed text is taken
        // as a number, in range or not, so the fall-back looks can be seen.
        if (fromList) {
            v = (int)SendMessageW(row.editor, CB_GETCURSEL, 0, 0);
            if (v < 0)
                return false;
        } else {
            if (text == row.shown)
                return true;
            // Text picked from the list reads "2 - ...", so only what comes before " - " is
            // parsed; a typed "12" is set as 12.
            size_t dash = text.find(" - ");
            if (!ParseInteger(dash == std::string::npos ? text : text.substr(0, dash), &v, &why)) {
                Refuse(row, why);
                return false;
            }
        }
        host->SetInteger(c, name, v);
        break;
    }
    case GridRow::Number:
        if (text == row.shown)
            return true;
        if (!ParseInteger(text, &v, &why)) {
            Refuse(row, why);
            return false;
        }
        host->SetInteger(c, name, v);
        break;
    case GridRow::Colour:
        if (text == row.shown)
            return true;
        if (!ParseColour(text, &v, &why)) {
            Refuse(row, why);
            return false;
        }
        host->SetInteger(c, name, v);
        break;
    case GridRow::Text:
        if (text == row.shown)
            return true;
        // The text reaches the control as a new host string object.
        host->SetObject(c, name, host->NewString(text.c_str()));
        break;
    case GridRow::Unknown:
        return false;
    }
    Changed(row);
    return true;
}

// Replaces the chosen control with a new one of the same class and bounds, then restores its
// enabled state and visibility and rebuilds the grid.
void Inspector::Reset()
{
    if (chosen < 0)
        return;
    // Pending events are logged while the old control still exists, since each log line reads its
    // class through the event's control.
    FlushLog();
    HostControl *old = instances[chosen].control;
    HostRect b = old->bounds;
    HostControl *fresh = host->Create(old->cls->definition->name, b.left, b.top, b.right - b.left, b.bottom - b.top, true);
    // If the new control cannot be created, the old one is kept.
    if (!fresh)
        return;
    host->Destroy(old);
    instances[chosen].control = fresh;
    // The replacement is subclassed like the others, reusing the saved original procedure.
    SetWindowLongPtrW(fresh->window, GWLP_WNDPROC, (LONG_PTR)ControlProc);
    host->SetEnabled(fresh, SendMessageW(enabled, BM_GETCHECK, 0, 0) == BST_CHECKED);
    ShowPage(instances[chosen].page);
    InvalidateRect(fresh->window, NULL, FALSE);
    SetWindowTextW(message, L"");
    BuildGrid();
}

// IsDialogMessageW gives Tab navigation between the WS_TABSTOP children; messages it takes are not
// translated or dispatched again.
void Inspector::Dispatch(MSG &msg)
{
    if (IsDialogMessageW(window, &msg))
        return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

// New events go to the log as "BevelButton1.Action" or "Placard1.MouseDown (x, y)".
void Inspector::FlushLog()
{
    // Events are named by instance name, falling back to the class name for controls not in the
    // list; `logged` counts those already written.
    bool chosenChanged = false;
    for (; logged < host->events.size(); logged++) {
        const HostEventCall &e = host->events[logged];
        std::string who = e.control->cls->definition->name;
        for (size_t i = 0; i < instances.size(); i++)
            if (instances[i].control == e.control) {
                who = instances[i].name;
                // An event from the chosen control later refreshes the grid without overwriting a
                // field being typed in.
                chosenChanged = chosenChanged || (int)i == chosen;
            }
        char line[160];
        if (e.hasXY)
            snprintf(line, sizeof line, "%s.%s (%d, %d)", who.c_str(), e.name.c_str(), e.x, e.y);
        else
            snprintf(line, sizeof line, "%s.%s", who.c_str(), e.name.c_str());
        // The list is scrolled to the line just added.
        int at = (int)SendMessageA(log, LB_ADDSTRING, 0, (LPARAM)line);
        SendMessageA(log, LB_SETTOPINDEX, at, 0);
    }
    // A click may have changed Value or MenuValue.
    if (chosenChanged)
        ShowValues(true);
}
