// GoogleTest's watcher thread, started before any test: see test_watcher.cpp.
#pragma once

namespace testkit {

// Starts GoogleTest's watcher thread and returns once the thread runs. Every
// test program's main calls it after InitGoogleTest, before RUN_ALL_TESTS.
void StartTestWatcherThread();

}  // namespace testkit
