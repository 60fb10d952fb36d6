// The main dialog, created in the test process with a marker file beside the
// test program, and everything it left behind removed afterwards.
#pragma once
#include "forms.h"
#include "record_calls.h"
#include "settings.h"
#include "testkit.h"

#include <gtest/gtest.h>

class Form1InProcess : public ::testing::Test {
protected:
    void SetUp() override { Open(); }
    void TearDown() override { Close(); }

    // A test that ends the dialog (an action does) may open a fresh one.
    void Open()
    {
        g_recorded.clear();   // what an earlier case in this process recorded is not this one's
        ASSERT_TRUE(testkit::WriteText(ProgramFile(L"kavo.dat").c_str(), ""));
        ASSERT_TRUE(ShowForm1(GetModuleHandleW(NULL)));
        dialog = FindWindowW(L"KavoForm1", L"Kavo - Shutdown");
        ASSERT_TRUE(dialog);
        UpdateWindow(dialog);
    }
    void Close()
    {
        if (IsWindow(dialog))
            DestroyWindow(dialog);
        MSG msg;
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE))
            ;
        UnregisterClassW(L"KavoForm1", GetModuleHandleW(NULL));
        DeleteFileW(ProgramFile(L"kavo.dat").c_str());
        testkit::RegDeleteTree(L"Software\\Orvane");
    }
    bool NeedsPaint() { return GetUpdateRect(dialog, NULL, FALSE) != 0; }
    HWND dialog = NULL;
};

// The stand-in Orvane beside the test program while this lives, so that an
// action goes as far as its power call.
class OrvaneBeside {
public:
    OrvaneBeside()
        : ready_(testkit::CopyFileTo(testkit::ShipFile(L"tools/orvane/Orvane.exe"), ProgramFile(L"Orvane.exe").c_str()))
    {
    }
    ~OrvaneBeside()
    {
        // A start of it may still be running (the program cannot be deleted
        // then) and write its log a moment later: gone only once both are.
        for (int i = 0; i < 250 && !DeleteFileW(ProgramFile(L"Orvane.exe").c_str()) &&
                        GetLastError() != ERROR_FILE_NOT_FOUND;
             i++)
            Sleep(20);
        DeleteFileW(ProgramFile(L"orvane.log").c_str());
    }
    OrvaneBeside(const OrvaneBeside &) = delete;
    OrvaneBeside &operator=(const OrvaneBeside &) = delete;
    bool Ready() const { return ready_; }
private:
    bool ready_;
};
