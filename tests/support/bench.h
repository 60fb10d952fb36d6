// Timing for the benchmark programs: medians, never pass/fail.
#pragma once
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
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

// Runs `exeName`, a twin of this program beside it that the test
// environment registers as seeing Windows XP, with `argument`; the twin
// prints into this console. False when it could not be run to a zero exit.
inline bool RunXpTwin(const wchar_t *exeName, const wchar_t *argument)
{
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(NULL, self, MAX_PATH);
    std::wstring twin = self;
    twin = twin.substr(0, twin.find_last_of(L"\\/") + 1) + exeName;
    std::wstring command = L"\"" + twin + L"\" " + argument;
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(twin.c_str(), &command[0], NULL, NULL, TRUE, 0, NULL, NULL, &si, &pi))
        return false;
    WaitForSingleObject(pi.hProcess, 600000);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code == 0;
}

}  // namespace testkit
