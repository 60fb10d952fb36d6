// The start-up error trap, in process: the first window cannot be created
// because its window class is taken, so M1 is shown and the start fails.
#include "module1.h"
#include "record_calls.h"
#include "testkit.h"

#include <gtest/gtest.h>

TEST(StartupTrap, WindowThatCannotBeCreatedShowsM1)
{
    const struct {
        const wchar_t *rel;
        const wchar_t *takenClass;
    } cases[] = {
        {L"0", L"KavoForm1"},
        {L"1", L"KavoForm2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "Rel " << testing::PrintToString(std::wstring(c.rel)));
        testkit::RegSetString(L"Software\\Orvane\\Data", L"Rel", c.rel);
        WNDCLASSW wc = {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(NULL);
        wc.lpszClassName = c.takenClass;
        ASSERT_TRUE(RegisterClassW(&wc));
        g_recorded.clear();
        EXPECT_EQ(1, KavoMain(GetModuleHandleW(NULL)));
        ASSERT_EQ(1u, g_recorded.size()) << "no beep before M1";
        EXPECT_EQ(L"MessageBox 16 [Kavo - Critical Error] [Sorry, but Kavo failed to find a vital library. Kavo is "
                  L"damaged, reinstall a fresh copy.]",
                  g_recorded[0]);
        UnregisterClassW(c.takenClass, GetModuleHandleW(NULL));
    }
    testkit::RegDeleteTree(L"Software\\Orvane");
}
