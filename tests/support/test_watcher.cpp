// GoogleTest on Windows starts a watcher thread the first time a test asks
// for a per-thread value (SCOPED_TRACE, for one), and that thread lives until
// the process ends. A test that asks for it within its last moments ends its
// process while the new thread is still being set up; under load, Wine then
// dies of a segmentation fault delivering the end to that half-made thread:
// the test passed, its process crashed at exit. So every test program's main
// starts the watcher thread before any test, and the tests begin once it
// runs (the loader has told this program of it in the new thread, which
// happens only when the thread is set up).
#include "test_watcher.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <stdio.h>

namespace {

HANDLE g_threadAttached;

void NTAPI OnThreadEvent(PVOID, DWORD reason, PVOID)
{
    if (reason == DLL_THREAD_ATTACH && g_threadAttached)
        SetEvent(g_threadAttached);
}

}  // namespace

// Called by the loader in every thread of this program as it starts (the
// runtime's TLS directory calls every callback between .CRT$XLA and .CRT$XLZ).
extern "C" __attribute__((section(".CRT$XLK"), used)) const PIMAGE_TLS_CALLBACK kavo_thread_callback = OnThreadEvent;

namespace testkit {

void StartTestWatcherThread()
{
    g_threadAttached = CreateEventW(NULL, TRUE, FALSE, NULL);
    {
        SCOPED_TRACE("the watcher thread starts here");   // the first per-thread value
    }
    if (WaitForSingleObject(g_threadAttached, 60000) != WAIT_OBJECT_0)
        fprintf(stderr, "test main: GoogleTest's watcher thread did not start within 60 s\n");
}

}  // namespace testkit
