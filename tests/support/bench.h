// Timing for the benchmark programs: medians, never pass/fail.
#pragma once
#include <windows.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace testkit {

// Microseconds per call: the median over `batches` batches of `perBatch`
// calls each, after one batch to warm up. GDI's batch is flushed inside the
// timing so that queued drawing is paid for.
inline double MedianMicroseconds(const std::function<void()> &call, int batches = 21, int perBatch = 400)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    for (int i = 0; i < perBatch; i++)
        call();
    std::vector<double> times;
    for (int b = 0; b < batches; b++) {
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        for (int i = 0; i < perBatch; i++)
            call();
        GdiFlush();
        QueryPerformanceCounter(&end);
        times.push_back(double(end.QuadPart - start.QuadPart) * 1e6 / double(frequency.QuadPart) / perBatch);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace testkit
