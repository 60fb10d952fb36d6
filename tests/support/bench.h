// Timing for the benchmark programs: medians, never pass/fail.
#pragma once
#include "modules.h"
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace testkit {

// The time of one batch of `perBatch` calls, in microseconds per call. GDI's
// batch is flushed inside the timing so that queued drawing is paid for.
inline double BatchMicroseconds(const std::function<void()> &call, int perBatch)
{
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    for (int i = 0; i < perBatch; i++)
        call();
    GdiFlush();
    QueryPerformanceCounter(&end);
    return double(end.QuadPart - start.QuadPart) * 1e6 / double(frequency.QuadPart) / perBatch;
}

inline double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Microseconds per call: the median over `batches` batches of `perBatch`
// calls each, after one batch to warm up.
inline double MedianMicroseconds(const std::function<void()> &call, int batches = 21, int perBatch = 400)
{
    BatchMicroseconds(call, perBatch);
    std::vector<double> times;
    for (int b = 0; b < batches; b++)
        times.push_back(BatchMicroseconds(call, perBatch));
    return Median(times);
}

// Two drawings timed in alternating batches, so that a change in the
// machine's load falls on both alike rather than on whichever ran second.
struct SideBySide {
    double first, second;   // microseconds per call, medians
    double Ratio() const { return first / second; }
};

inline SideBySide MedianSideBySide(const std::function<void()> &first, const std::function<void()> &second,
                                   int batches = 31, int perBatch = 400)
{
    BatchMicroseconds(first, perBatch);
    BatchMicroseconds(second, perBatch);
    std::vector<double> a, b;
    for (int i = 0; i < batches; i++) {
        a.push_back(BatchMicroseconds(first, perBatch));
        b.push_back(BatchMicroseconds(second, perBatch));
    }
    return SideBySide{Median(a), Median(b)};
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

// For its scope the plug-in `module` gets no memory DC: what it would keep
// as pixels between redraws it draws straight each time, so that a benchmark
// can show what keeping them saves. Make the controls to time inside it,
// after the class's last instance (and with it what the class kept) is gone.
class NothingKept {
public:
    explicit NothingKept(HMODULE module)
        : module_(module), real_(PatchImport(module, "GDI32.dll", "CreateCompatibleDC", (void *)Refuse))
    {
    }
    ~NothingKept()
    {
        if (real_)
            PatchImport(module_, "GDI32.dll", "CreateCompatibleDC", real_);
    }
    NothingKept(const NothingKept &) = delete;
    NothingKept &operator=(const NothingKept &) = delete;

private:
    static HDC WINAPI Refuse(HDC) { return NULL; }
    HMODULE module_;
    void *real_;
};

}  // namespace testkit
