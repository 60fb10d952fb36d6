/*
 * Answers switch lookups on the process's own command line, split by the shell's quoting rules
 * with the program's name dropped; each lookup splits the command line afresh.
 */
#include "switches.h"

#include <windows.h>
#include <shellapi.h>

#include <vector>

namespace testkit {

static std::vector<std::wstring> Arguments()
{
    std::vector<std::wstring> args;
    int count = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (argv) {
        for (int i = 1; i < count; i++)
            args.push_back(argv[i]);
        LocalFree(argv);
    }
    return args;
}

std::wstring SwitchValue(const wchar_t *name, const std::wstring &fallback)
{
    std::vector<std::wstring> args = Arguments();
    // A switch in last place has no word after it, so it yields the fallback.
    for (size_t i = 0; i + 1 < args.size(); i++)
        if (args[i] == name)
            return args[i + 1];
    return fallback;
}

bool HasSwitch(const wchar_t *name)
{
    for (const std::wstring &a : Arguments())
        if (a == name)
            return true;
    return false;
}

}  // namespace testkit
