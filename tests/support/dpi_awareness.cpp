#include "dpi_awareness.h"

#include <windows.h>

namespace testkit {

void DeclareDpiAware()
{
    // Looked up: Windows XP has no such call, and then there is no scaling either.
    typedef BOOL(WINAPI * SetAwareFn)(void);
    SetAwareFn set = reinterpret_cast<SetAwareFn>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDPIAware"));
    if (set)
        set();
}

}  // namespace testkit
