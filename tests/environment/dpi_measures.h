// The dots per inch the system tells a program, asked each way a DPI-aware
// program asks, with what each answer must be at a given dpi. The test
// program takes them in its own process and through dpi_report.exe in a
// process it starts.
#pragma once

namespace dpi_measures {

struct Measure {
    const char *key;             // dpi_report.exe's argument
    const char *what;            // for a failure message
    int (*take)();
    int (*expected)(int dpi);
};

extern const Measure kMeasures[];
extern const int kMeasureCount;

// The measure of that key, or null.
const Measure *Find(const char *key);

}  // namespace dpi_measures
