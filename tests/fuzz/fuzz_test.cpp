// The fuzz with a fixed set of seeds under ctest, and the longer soak:
//   pavo_fuzz.exe --soak N [--first S] [--operations K]
// runs seeds S .. S+N-1 (default 1) and prints operations per second and the
// totals; `make soak SEEDS=N FIRST=S` runs it. A failing seed prints the
// command that replays it.
#include "dpi_awareness.h"
#include "fuzz.h"
#include "test_watcher.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

const int kOperationsPerSeed = 400;
const uint32_t kSeeds[] = {1, 2, 3, 4, 5, 6, 7, 8};

std::wstring PluginPath()
{
    return testkit::ShipFile(L"plugin/pavo100.dll");
}

TEST(PluginFuzz, FixedSeedsKeepBoundsContextLocksGuardsAndGdiObjects)
{
    ASSERT_TRUE(testkit::GdiCountFollowsObjects());
    for (uint32_t seed : kSeeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        fuzz::Outcome o = fuzz::RunSeed(PluginPath().c_str(), seed, kOperationsPerSeed);
        EXPECT_EQ("", o.failure);
        EXPECT_EQ(kOperationsPerSeed, o.operations);
    }
}

int Soak(int seeds, uint32_t first, int operations)
{
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    long long total = 0;
    int failed = 0;
    for (int i = 0; i < seeds; i++) {
        fuzz::Outcome o = fuzz::RunSeed(PluginPath().c_str(), first + i, operations);
        total += o.operations;
        if (!o.failure.empty()) {
            failed++;
            printf("FAILED %s\n", o.failure.c_str());
        }
    }
    QueryPerformanceCounter(&end);
    double seconds = (double)(end.QuadPart - start.QuadPart) / frequency.QuadPart;
    printf("soak: %d seeds (%u to %u), %lld operations in %.1f s, %.0f operations per second, %d failed\n", seeds,
           first, first + seeds - 1, total, seconds, seconds > 0 ? total / seconds : 0.0, failed);
    return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char **argv)
{
    int seeds = 0, operations = kOperationsPerSeed;
    uint32_t first = 1;
    testkit::DeclareDpiAware();
    for (int i = 1; i + 1 < argc; i++) {
        if (strcmp(argv[i], "--soak") == 0)
            seeds = atoi(argv[++i]);
        else if (strcmp(argv[i], "--first") == 0)
            first = (uint32_t)strtoul(argv[++i], nullptr, 10);
        else if (strcmp(argv[i], "--operations") == 0)
            operations = atoi(argv[++i]);
    }
    if (seeds > 0)
        return Soak(seeds, first, operations);
    testing::InitGoogleTest(&argc, argv);
    testkit::StartTestWatcherThread();
    return RUN_ALL_TESTS();
}
