// What the system loader keeps for a module, and an import of a loaded
// module pointed elsewhere.
#pragma once
#include <windows.h>

namespace testkit {

// References the system loader holds on a loaded module (0 when it is not
// loaded, -1 when it cannot be found in the loader's list).
int LoaderReferences(const wchar_t *module);

// Points the import of one function of `module` at `replacement`; answers
// the previous target, or null when the module does not import it.
void *PatchImport(HMODULE module, const char *dllName, const char *function, void *replacement);

}  // namespace testkit
