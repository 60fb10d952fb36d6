/*
 * Reaches into the process loader's module list and into a module's import table. One function
 * reads how many times a module has been loaded; the other swaps the address a module calls for
 * one imported function and hands back the old address, so the swap can be undone.
 */
#include "modules.h"

#include <winternl.h>

#include <string.h>

namespace testkit {

// The loader's record of a module, as far as its reference count (a layout
// Wine keeps, like Windows before 8).
struct LoaderEntry {
    LIST_ENTRY inLoadOrder;
    LIST_ENTRY inMemoryOrder;
    LIST_ENTRY inInitializationOrder;
    void *base;
    void *entryPoint;
    ULONG imageSize;
    UNICODE_STRING fullName;
    UNICODE_STRING baseName;
    ULONG flags;
    // Reached only through the fields above it, so their order and types fix its offset.
    SHORT loadCount;
};

struct LoaderData {
    ULONG length;
    BOOLEAN initialized;
    void *ssHandle;
    LIST_ENTRY inLoadOrder;
};

int LoaderReferences(const wchar_t *name)
{
    HMODULE module = GetModuleHandleW(name);
    // A module that is not loaded gives 0; one that is loaded but absent from the list walked
    // below gives -1.
    if (!module)
        return 0;
    LoaderData *ldr = reinterpret_cast<LoaderData *>(NtCurrentTeb()->ProcessEnvironmentBlock->Ldr);
    for (LIST_ENTRY *e = ldr->inLoadOrder.Flink; e != &ldr->inLoadOrder; e = e->Flink) {
        LoaderEntry *m = CONTAINING_RECORD(e, LoaderEntry, inLoadOrder);
        if (m->base == module)
            return m->loadCount;
    }
    return -1;
}

void *PatchImport(HMODULE module, const char *dllName, const char *function, void *replacement)
{
    auto base = reinterpret_cast<BYTE *>(module);
    auto dos = reinterpret_cast<IMAGE_DOS_HEADER *>(base);
    auto nt = reinterpret_cast<IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY &dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!dir.VirtualAddress)
        return nullptr;
    for (auto imp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR *>(base + dir.VirtualAddress); imp->Name; imp++) {
        // Descriptors without OriginalFirstThunk carry no names to match, so they are passed over.
        if (lstrcmpiA(reinterpret_cast<char *>(base + imp->Name), dllName) != 0 || !imp->OriginalFirstThunk)
            continue;
        auto names = reinterpret_cast<IMAGE_THUNK_DATA *>(base + imp->OriginalFirstThunk);
        auto slots = reinterpret_cast<IMAGE_THUNK_DATA *>(base + imp->FirstThunk);
        // The name list and the address slots are parallel arrays, advanced together and ending at
        // a zero entry; imports by ordinal have no name and are skipped.
        for (; names->u1.AddressOfData; names++, slots++) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            auto byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME *>(base + names->u1.AddressOfData);
            if (strcmp(reinterpret_cast<char *>(byName->Name), function) != 0)
                continue;
            void *previous = reinterpret_cast<void *>(slots->u1.Function);
            DWORD protect;
            // The slot is made writable for the store and then given back its earlier protection.
            VirtualProtect(&slots->u1.Function, sizeof(void *), PAGE_READWRITE, &protect);
            slots->u1.Function = reinterpret_cast<uintptr_t>(replacement);
            VirtualProtect(&slots->u1.Function, sizeof(void *), protect, &protect);
            return previous;
        }
    }
    return nullptr;
}

}  // namespace testkit
