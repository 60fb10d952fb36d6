// The main of every test program but the fuzz's (which has its own, for its
// soak mode): GoogleTest with its watcher thread started first, in a process
// that sees the screen's own pixels at any dpi.
#include "dpi_awareness.h"
#include "test_watcher.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    testkit::DeclareDpiAware();
    testkit::StartTestWatcherThread();
    return RUN_ALL_TESTS();
}
