// The frame's theme services in a program that Wine tells it runs on Windows
// XP: the real version query, the real uxtheme.dll from the system directory
// and Wine's bundled visual style.
#include "theme.h"

#include <gtest/gtest.h>

TEST(ThemeOnXp, IsThemeOsIsTrueAndTheLibraryDrawsTheSpinArrows)
{
    ForgetThemeOs();
    ASSERT_TRUE(IsThemeOs());
    ASSERT_TRUE(LoadThemeApi());
    EXPECT_NE(nullptr, reinterpret_cast<void *>(g_themeApi.OpenThemeData));
    EXPECT_NE(nullptr, reinterpret_cast<void *>(g_themeApi.CloseThemeData));
    EXPECT_NE(nullptr, reinterpret_cast<void *>(g_themeApi.DrawThemeBackground));
    EXPECT_NE(nullptr, reinterpret_cast<void *>(g_themeApi.DrawThemeParentBackground));

    HTHEME spin = ThemeOpenData(NULL, L"Spin");
    ASSERT_NE(nullptr, spin);
    HTHEME toolbar = ThemeOpenData(NULL, L"Toolbar");
    EXPECT_NE(nullptr, toolbar);

    // A white 13 x 11 DIB gets the up arrow drawn into it.
    BITMAPINFO bi = {};
    bi.bmiHeader = {sizeof bi.bmiHeader, 13, -11, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(NULL, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
    HDC dc = CreateCompatibleDC(NULL);
    HGDIOBJ old = SelectObject(dc, bitmap);
    uint32_t *p = static_cast<uint32_t *>(bits);
    for (int i = 0; i < 13 * 11; i++)
        p[i] = 0x00FFFFFF;
    RECT r = {0, 0, 13, 11};
    ThemeDrawBackground(spin, dc, 1, 1, &r, NULL);
    GdiFlush();
    int changed = 0;
    for (int i = 0; i < 13 * 11; i++)
        changed += (p[i] & 0x00FFFFFF) != 0x00FFFFFF;
    EXPECT_GT(changed, 20);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);

    ThemeCloseData(spin);
    ThemeCloseData(toolbar);
    ReleaseThemeApi();
    EXPECT_EQ(0, ThemeApiReferences());
}
