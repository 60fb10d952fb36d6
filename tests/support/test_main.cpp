// The main of every test program but the fuzz's (which has its own, for its
// soak mode): GoogleTest with its watcher thread started first.
#include "test_watcher.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    testkit::StartTestWatcherThread();
    return RUN_ALL_TESTS();
}
