// The main shutdown dialog.
#include "forms.h"
#include "messages.h"
#include "module1.h"
#include "power.h"
#include "settings.h"

namespace {

const wchar_t kClass[] = L"KavoForm1";
const int kWidth = 224, kHeight = 322;
enum { IDC_RUDE = 101, IDC_CANCEL = IDCANCEL };

int Px(int twips) { return MulDiv(twips, 1, 15); }

class Form1 : public ActionDialog {
public:
    HWND hwnd = NULL;
    HWND rude = NULL;
    HWND cancel = NULL;
    bool unloading = false;

    int RudeState() override { return (int)SendMessageW(rude, BM_GETCHECK, 0, 0); }

    void MoveOffScreen() override
    {
        SetWindowPos(hwnd, NULL, Px(-70000), Px(-50000), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // Closing, for whatever reason, starts Orvane once more.
    void Unload() override
    {
        if (unloading)
            return;
        unloading = true;
        if (!StartOrvane())
            ShowMessage(KavoMessage::M4, hwnd);
        DestroyWindow(hwnd);
    }
};

Form1 g_form1;

const struct {
    UINT key;
    PowerAction action;
} kActionKeys[] = {
    {'S', PowerAction::Shutdown},
    {'C', PowerAction::RestartComputer},
    {'W', PowerAction::RestartWindows},
    {'D', PowerAction::Standby},
    {'H', PowerAction::Hibernate},
};

LRESULT CALLBACK Form1Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_COMMAND:
        if (LOWORD(wp) == IDC_CANCEL)
            g_form1.Unload();
        return 0;
    case WM_CLOSE:
        g_form1.Unload();
        return 0;
    case WM_DESTROY:
        g_form1.hwnd = NULL;
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

bool ShowForm1(HINSTANCE instance)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = Form1Proc;
    wc.hInstance = instance;
    wc.lpszClassName = kClass;
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    if (!RegisterClassW(&wc))
        return false;
    int x = (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
    HWND hwnd = CreateWindowExW(0, kClass, L"Kavo - Shutdown", WS_POPUP | WS_CLIPCHILDREN, x, y, kWidth, kHeight,
                                NULL, NULL, instance, NULL);
    if (!hwnd)
        return false;
    g_form1.hwnd = hwnd;
    g_form1.rude = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTO3STATE,
                                   Px(960), Px(4000), Px(195), Px(195), hwnd, (HMENU)IDC_RUDE, instance, NULL);
    g_form1.cancel = CreateWindowExW(0, L"BUTTON", L"C&ancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                     Px(2160), Px(4420), Px(975), Px(320), hwnd, (HMENU)IDC_CANCEL, instance, NULL);

    int rude = kRudeUnchecked;
    if (!RunDialogLoadSteps(&rude))
        return true;   // the program has ended
    SendMessageW(g_form1.rude, BM_SETCHECK, rude, 0);

    ShowWindow(hwnd, SW_SHOW);
    SetFocus(g_form1.cancel);
    return true;
}

bool FormsPreTranslate(MSG *msg)
{
    HWND form = g_form1.hwnd;
    if (!form || (msg->hwnd != form && !IsChild(form, msg->hwnd)))
        return false;
    if (msg->message == WM_KEYDOWN) {
        for (const auto &k : kActionKeys) {
            if (msg->wParam == k.key) {
                RunPowerAction(k.action, g_form1);
                return true;
            }
        }
    }
    return IsDialogMessageW(form, msg) != 0;
}
