// make preview: the property inspector over the eight controls, in the look
// this exe is given (preview_classic, or preview_xp to which Wine reports
// Windows XP, run with "--xp"); its button restarts it as the other.
#include "inspector.h"
#include "switches.h"

#include <stdio.h>

int main()
{
    StandInHost host;
    Inspector inspector;
    if (!inspector.Open(host, testkit::HasSwitch(L"--xp"))) {
        fprintf(stderr, "preview: cannot load pavo100.dll\n");
        return 1;
    }
    inspector.Choose(0);
    MSG msg;
    while (GetMessageW(&msg, NULL, 0, 0) > 0)
        inspector.Dispatch(msg);
    return 0;
}
