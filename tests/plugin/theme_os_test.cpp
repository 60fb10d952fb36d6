// Whether the shipped plug-in takes the themed path, as seen from the system
// loader: on Windows XP every instance of the four theme-using classes holds
// one reference on uxtheme.dll; on any other version none does. Built once
// and run under one exe name per Windows version (Wine's per-exe version
// setting), told on the command line which version it must see
// ("--expect-version 5.0"; none: Wine's default, which only must not be XP)
// and whether that version takes the themed path ("--themed").
#include "plugin_fixture.h"

#include <winternl.h>

#include <wchar.h>

namespace {

using testkit::LoaderReferences;

OSVERSIONINFOA Version()
{
    OSVERSIONINFOA v = {};
    v.dwOSVersionInfoSize = sizeof v;
    GetVersionExA(&v);
    return v;
}

// What this run was told to expect: major 0 stands for Wine's default.
struct Expected {
    DWORD major = 0, minor = 0;
    bool themed = false;
};

Expected Expectation()
{
    Expected e;
    std::wstring version = testkit::SwitchValue(L"--expect-version");
    if (!version.empty())
        swscanf(version.c_str(), L"%lu.%lu", &e.major, &e.minor);
    e.themed = testkit::HasSwitch(L"--themed");
    return e;
}

}  // namespace

class ThemeOs : public ShippedPlugin {};

// The per-exe version setting took effect, or the rest would prove nothing.
// Major version 0 stands for Wine's default, which only must not be XP.
TEST_F(ThemeOs, WineReportsTheVersionThisRunWasToldToExpect)
{
    OSVERSIONINFOA v = Version();
    const Expected expected = Expectation();
    EXPECT_EQ((DWORD)VER_PLATFORM_WIN32_NT, v.dwPlatformId);
    if (expected.major == 0) {
        EXPECT_FALSE(v.dwMajorVersion == 5 && v.dwMinorVersion == 1);
    } else {
        EXPECT_EQ(expected.major, v.dwMajorVersion);
        EXPECT_EQ(expected.minor, v.dwMinorVersion);
    }
}

TEST_F(ThemeOs, ThemeLibraryIsReferencedOncePerLiveThemedInstanceOnlyOnXp)
{
    // The host's common controls import uxtheme.dll, so it is loaded already.
    int base = LoaderReferences(L"uxtheme.dll");
    ASSERT_GT(base, 0);
    const int perInstance = Expectation().themed ? 1 : 0;

    // Several instances of the four classes that load the library, mixed
    // with classes that never do, created and destroyed out of order.
    const char *sequence[] = {"BevelButton", "Separator",  "Placard",   "LittleArrows", "BevelButton",
                              "ChasingArrows", "ImageWell", "Separator", "PopupArrow", "DisclosureTriangle"};
    std::vector<HostControl *> live;
    int themed = 0;
    for (const char *name : sequence) {
        SCOPED_TRACE(name);
        HostControl *c = host.Create(name, 10, 10);
        ASSERT_NE(nullptr, c);
        live.push_back(c);
        std::string n = name;
        if (n == "BevelButton" || n == "Separator" || n == "LittleArrows" || n == "ChasingArrows")
            themed++;
        EXPECT_EQ(base + perInstance * themed, LoaderReferences(L"uxtheme.dll"));
    }
    const int order[] = {1, 7, 0, 5, 9, 2, 3, 8, 6, 4};
    for (int i : order) {
        std::string n = host.FindControl(live[i]->instance)->cls->definition->name;
        SCOPED_TRACE("destroying " + n);
        host.Destroy(live[i]);
        if (n == "BevelButton" || n == "Separator" || n == "LittleArrows" || n == "ChasingArrows")
            themed--;
        EXPECT_EQ(base + perInstance * themed, LoaderReferences(L"uxtheme.dll"));
    }
    EXPECT_EQ(base, LoaderReferences(L"uxtheme.dll"));
    EXPECT_EQ("", Problems());
}
