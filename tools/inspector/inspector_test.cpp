// The inspector driven as a person drives it: real clicks and keys through
// the system's input queue into its real window, checked on the screen, in
// the control and in the event log.
#include "inspector.h"
#include "testkit.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

class InspectorWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(in.Open(host, false));
        SetForegroundWindow(in.window);
        Pump(400);
    }

    // The window's own loop, for as long as input takes to arrive and be handled.
    void Pump(DWORD ms)
    {
        DWORD end = GetTickCount() + ms;
        MSG msg;
        do {
            while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE))
                in.Dispatch(msg);
            Sleep(10);
        } while ((LONG)(GetTickCount() - end) < 0);
    }

    void ClickIn(HWND w, RECT r)
    {
        POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(w, &p);
        testkit::ClickAt(p);
        Pump(250);
    }

    void ClickWindow(HWND w)
    {
        RECT r;
        GetClientRect(w, &r);
        ClickIn(w, r);
    }

    void Key(WORD vk)
    {
        testkit::PressKey(vk);
        Pump(60);
    }

    // Characters as typed, each through the input queue.
    void Type(const char *text)
    {
        for (const char *c = text; *c; c++) {
            INPUT in[2] = {};
            in[0].type = in[1].type = INPUT_KEYBOARD;
            in[0].ki.wScan = in[1].ki.wScan = (WORD)(unsigned char)*c;
            in[0].ki.dwFlags = KEYEVENTF_UNICODE;
            in[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
            SendInput(2, in, sizeof in[0]);
            Pump(30);
        }
    }

    void ChooseInstance(const char *name)
    {
        for (size_t i = 0; i < in.instances.size(); i++)
            if (in.instances[i].name == name) {
                RECT r;
                SendMessageW(in.instanceList, LB_GETITEMRECT, i, (LPARAM)&r);
                ClickIn(in.instanceList, r);
                return;
            }
        ADD_FAILURE() << "no instance " << name;
    }

    GridRow *Row(const char *property)
    {
        for (GridRow &r : in.rows)
            if (strcmp(r.property->name, property) == 0)
                return &r;
        ADD_FAILURE() << "no grid row " << property;
        return nullptr;
    }

    // Opens the row's drop-down with a click and clicks the entry.
    void PickFromList(const char *property, int entry)
    {
        GridRow *row = Row(property);
        ASSERT_TRUE(row);
        ClickWindow(row->editor);
        COMBOBOXINFO info = {};
        info.cbSize = sizeof info;
        ASSERT_TRUE(GetComboBoxInfo(row->editor, &info));
        if (!SendMessageW(row->editor, CB_GETDROPPEDSTATE, 0, 0)) {   // the click landed in the text part
            ClickIn(row->editor, info.rcButton);
        }
        ASSERT_TRUE(SendMessageW(row->editor, CB_GETDROPPEDSTATE, 0, 0)) << property << ": list did not open";
        RECT item;
        SendMessageW(info.hwndList, LB_GETITEMRECT, entry, (LPARAM)&item);
        ClickIn(info.hwndList, item);
    }

    // Replaces a text field's content by typing, and presses Enter.
    void TypeInto(const char *property, const char *text)
    {
        GridRow *row = Row(property);
        ASSERT_TRUE(row);
        HWND edit = FindWindowExW(row->editor, NULL, L"Edit", NULL);
        ClickWindow(edit ? edit : row->editor);
        // Delete and Backspace only: a drop-down's field hands End and the
        // arrows to its list, which would choose an entry.
        for (int i = GetWindowTextLengthW(row->editor); i >= 0; i--) {
            testkit::PressKey(VK_DELETE);
            testkit::PressKey(VK_BACK);
        }
        Pump(100);
        Type(text);
        Key(VK_RETURN);
    }

    std::vector<std::string> LogLines()
    {
        in.FlushLog();
        std::vector<std::string> lines;
        int n = (int)SendMessageA(in.log, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; i++) {
            char line[256] = "";
            SendMessageA(in.log, LB_GETTEXT, i, (LPARAM)line);
            lines.push_back(line);
        }
        return lines;
    }

    std::string Message()
    {
        char text[256] = "";
        GetWindowTextA(in.message, text, sizeof text);
        return text;
    }

    int32_t Integer(HostControl *c, const char *property)
    {
        int32_t v = -99;
        EXPECT_TRUE(host.GetInteger(c, property, &v));
        return v;
    }

    StandInHost host;
    Inspector in;
};

// Presses Down and Enter once the popup menu is open (its loop still
// dispatches timers).
void CALLBACK PickFirstMenuRow(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(NULL, id);
    testkit::PressKey(VK_DOWN);
    testkit::PressKey(VK_RETURN);
}

TEST_F(InspectorWindow, BevelButtonSetThroughTheGridLooksAsReviewedAndLogsActionWhenClicked)
{
    ChooseInstance("BevelButton1");
    ASSERT_EQ(in.chosen, 0);
    HostControl *button = in.instances[0].control;
    PickFromList("Bevel", 2);
    PickFromList("HasMenu", 1);
    TypeInto("Caption", "Sa&ve");
    // The focus leaves the grid for the tab strip, so no caret blinks in the picture.
    RECT tabItem;
    TabCtrl_GetItemRect(in.tab, 0, &tabItem);
    ClickIn(in.tab, tabItem);
    Pump(300);

    EXPECT_EQ(Integer(button, "Bevel"), 2);
    EXPECT_EQ(Integer(button, "HasMenu"), 1);
    std::string caption;
    EXPECT_TRUE(host.GetText(button, "Caption", &caption));
    EXPECT_EQ(caption, "Sa&ve");
    EXPECT_EQ(button->accelerator, "Sa&ve");
    EXPECT_EQ(Message(), "");

    RECT client;
    GetClientRect(in.window, &client);
    RECT page, list, grid;
    GetWindowRect(in.tab, &page);
    MapWindowPoints(NULL, in.window, (POINT *)&page, 2);
    GetWindowRect(in.instanceList, &list);
    MapWindowPoints(NULL, in.window, (POINT *)&list, 2);
    grid = {list.left, list.bottom, client.right, client.bottom};
    EXPECT_TRUE(testkit::MatchesReference(testkit::CaptureClient(in.window, client), L"inspector",
                                          {{page, "tab page with the controls"}, {list, "instance list"},
                                           {grid, "property grid"}}));

    // A click opens the menu below the button; choosing its first row is the action.
    SetTimer(NULL, 0, 500, PickFirstMenuRow);
    ClickWindow(button->window);
    Pump(500);
    std::vector<std::string> log = LogLines();
    EXPECT_NE(std::find(log.begin(), log.end(), "BevelButton1.Action"), log.end())
        << "log: " << ::testing::PrintToString(log);
    EXPECT_TRUE(host.errors.empty()) << host.errors.front();
}

TEST_F(InspectorWindow, TypedValuesTheRowCannotHoldAreRefusedAndOutOfRangeChoicesPassThrough)
{
    ChooseInstance("BevelButton2");
    ASSERT_EQ(in.chosen, 1);
    HostControl *button = in.instances[1].control;
    struct Case {
        const char *property, *typed;
        const char *refusal;     // null: accepted
        int32_t stored;
    } cases[] = {
        {"IconDX", "12abc", "not a whole number", 0},
        {"TextSize", "99999999999", "does not fit in 32 bits", 12},
        {"IconDY", "-3", nullptr, -3},
        {"IconAlign", "12", nullptr, 12},      // no entry 12: drawn by the fall-back rule
        {"CaptionAlign", "x", "not a whole number", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.property) + " <- " + c.typed);
        int redraws = button->redraws;
        TypeInto(c.property, c.typed);
        EXPECT_EQ(Integer(button, c.property), c.stored);
        if (c.refusal) {
            EXPECT_NE(Message().find(c.refusal), std::string::npos) << Message();
            EXPECT_NE(Message().find(std::string("BevelButton2.") + c.property), std::string::npos) << Message();
            EXPECT_EQ(button->redraws, redraws) << "a refused value reached the control";
        } else {
            EXPECT_EQ(Message(), "");
        }
    }

    ClickWindow(in.resetButton);
    HostControl *fresh = in.instances[1].control;
    EXPECT_EQ(Integer(fresh, "IconAlign"), 0);
    EXPECT_EQ(Integer(fresh, "IconDY"), 0);
    EXPECT_EQ(Integer(fresh, "ButtonType"), 0) << "Reset gives the class defaults, not the program's set-up";
    std::string caption;
    EXPECT_TRUE(host.GetText(fresh, "Caption", &caption));
    EXPECT_EQ(caption, host.DefaultCaption());
    EXPECT_EQ(GetWindowTextLengthA(Row("Caption")->editor), (int)host.DefaultCaption().size());
}

}  // namespace
