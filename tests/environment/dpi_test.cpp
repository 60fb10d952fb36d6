// The dots per inch a program is told in the run's Wine prefixes: 96 in the
// main one, n in the copy that cases registered with DPI n run in
// (tests/CMakeLists.txt, cmake/wine-run.sh), in the test program and in a
// program it starts. One program, registered once per dpi and told on the
// command line what to expect ("--expect-dpi 144"; none: 96). The copies
// registered as XP also check that a dpi prefix keeps the Windows version
// the run gives an exe by its name ("--expect-version 5.1"; none: Wine's
// default, which only must not be XP).
#include "dpi_measures.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include <string>

using dpi_measures::kMeasureCount;
using dpi_measures::kMeasures;
using dpi_measures::Measure;

namespace {

int ExpectedDpi()
{
    return _wtoi(testkit::SwitchValue(L"--expect-dpi", L"96").c_str());
}

std::wstring Widen(const char *text)
{
    return std::wstring(text, text + strlen(text));
}

}  // namespace

TEST(DpiOfTheRun, EveryMeasureInTheTestProgramIsTheDpiItWasToldToExpect)
{
    const int dpi = ExpectedDpi();
    for (int i = 0; i < kMeasureCount; i++) {
        const Measure &m = kMeasures[i];
        EXPECT_EQ(m.expected(dpi), m.take()) << m.what << " at " << dpi << " dpi";
    }
}

TEST(DpiOfTheRun, EveryMeasureInAProgramItStartsIsTheDpiItWasToldToExpect)
{
    const int dpi = ExpectedDpi();
    const std::wstring report = testkit::TestFile(L"tests/environment/dpi_report.exe");
    for (int i = 0; i < kMeasureCount; i++) {
        const Measure &m = kMeasures[i];
        testkit::Process child;
        ASSERT_TRUE(child.Start(report, Widen(m.key))) << "dpi_report.exe " << m.key << ": not started";
        EXPECT_EQ(m.expected(dpi), child.Wait(60000)) << m.what << " in dpi_report.exe at " << dpi << " dpi";
    }
}

TEST(DpiOfTheRun, WineReportsTheWindowsVersionThisRunWasToldToExpect)
{
    OSVERSIONINFOW v = {};
    v.dwOSVersionInfoSize = sizeof v;
    ASSERT_TRUE(GetVersionExW(&v));
    DWORD major = 0, minor = 0;
    swscanf(testkit::SwitchValue(L"--expect-version").c_str(), L"%lu.%lu", &major, &minor);
    if (major == 0) {
        EXPECT_FALSE(v.dwMajorVersion == 5 && v.dwMinorVersion == 1) << "Windows XP where Wine's default was due";
    } else {
        EXPECT_EQ(major, v.dwMajorVersion) << "major version";
        EXPECT_EQ(minor, v.dwMinorVersion) << "minor version";
    }
}
