#include "module1.h"
#include "forms.h"
#include "messages.h"
#include "settings.h"

#include <commctrl.h>
#include <objbase.h>

namespace {

// Registers the rich-text control library. Every failure is ignored. It is
// loaded from the system folder only, so a planted copy beside the program
// or in the current folder is never run.
void RegisterRichText()
{
    wchar_t dir[MAX_PATH];
    UINT n = GetSystemDirectoryW(dir, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return;
    Text path = Text(dir).Append(L"\\RICHTX32.OCX");
    HMODULE lib = LoadLibraryExW(path.c_str(), NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!lib)
        return;
    typedef HRESULT(STDAPICALLTYPE * RegisterFn)();
    if (auto reg = reinterpret_cast<RegisterFn>(GetProcAddress(lib, "DllRegisterServer")))
        reg();
    FreeLibrary(lib);
}

// The thread that shows the windows is in COM from before the first window
// until after the last message: a screen reader's call can arrive at any
// moment, also after a window has cut its object off, and is only answered
// (with RPC_E_DISCONNECTED) while the thread is still in its apartment.
class ComApartment {
public:
    ComApartment() : joined_(SUCCEEDED(CoInitialize(NULL))) {}
    ~ComApartment()
    {
        if (joined_)
            CoUninitialize();
    }
    ComApartment(const ComApartment &) = delete;
    ComApartment &operator=(const ComApartment &) = delete;
private:
    bool joined_;
};

}  // namespace

// Everything after the single-instance check: the libraries, the first
// window, and the messages until the last window is gone.
static int RunWindows(HINSTANCE instance)
{
    RegisterRichText();
    InitCommonControls();
    ComApartment com;

    bool shown = ReadSetting(kRelPath, L"0") == L"1" ? ShowForm2(instance) : ShowForm1(instance);
    if (!shown) {
        ShowMessage(KavoMessage::M1);
        return 1;
    }

    MSG msg;
    while (GetMessageW(&msg, NULL, 0, 0) > 0) {
        if (FormsPreTranslate(&msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

int KavoMain(HINSTANCE instance)
{
    // Held until the program ends; while it exists no other start goes on.
    // A name that cannot be created or opened (an instance of another account
    // or with higher rights holds it, or something else took it) counts as
    // an instance running too: two dialogs must never compete.
    HANDLE one = CreateMutexW(NULL, FALSE, kInstanceMutex);
    if (!one)
        return 0;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(one);
        return 0;
    }
    int code = RunWindows(instance);
    CloseHandle(one);
    return code;
}
