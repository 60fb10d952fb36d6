// dpi_report.exe KEY: one measure of dpi_measures.h taken in a process of its
// own, as its exit code (0 for a key it does not know, which no measure is).
#include "dpi_measures.h"

#include <stdio.h>

int main(int argc, char **argv)
{
    const dpi_measures::Measure *m = argc > 1 ? dpi_measures::Find(argv[1]) : nullptr;
    if (!m) {
        fprintf(stderr, "dpi_report: no measure '%s'\n", argc > 1 ? argv[1] : "");
        return 0;
    }
    int value = m->take();
    printf("%s = %d\n", m->what, value);
    return value;
}
