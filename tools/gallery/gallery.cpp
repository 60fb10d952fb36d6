// Writes the contact sheet of every control look, and a 4x enlargement of
// it, as PNG files into the folder given on the command line; with
// --sheet-only, the sheet alone (how the reference images are made).
#include "sheet.h"

#include <stdio.h>

int wmain(int argc, wchar_t **argv)
{
    std::wstring dir = argc > 1 ? argv[1] : L".";
    CreateDirectoryW(dir.c_str(), NULL);
    StandInHost host;
    Sheet sheet;
    if (!RenderSheet(host, KAVO_GALLERY_TITLE, &sheet)) {
        fprintf(stderr, "gallery: cannot load pavo100.dll\n");
        return 1;
    }
    std::wstring name = dir + L"\\gallery-" KAVO_GALLERY_LOOK;
    bool sheetOnly = argc > 2 && lstrcmpW(argv[2], L"--sheet-only") == 0;
    bool ok = testkit::SavePng(sheet.image, name + L".png") &&
              (sheetOnly || testkit::SavePng(Enlarge(sheet.image, 4), name + L"-4x.png"));
    printf("gallery: %ls.png and %ls-4x.png, %d looks%s\n", name.c_str(), name.c_str(), kLookCount,
           ok ? "" : " (writing failed)");
    if (!host.Imbalances().empty() || !host.errors.empty())
        printf("gallery: the host noticed %u lock imbalances and %u errors\n", (unsigned)host.Imbalances().size(),
               (unsigned)host.errors.size());
    return ok ? 0 : 1;
}
