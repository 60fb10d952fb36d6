// Writes the contact sheet of every control look, and a 4x enlargement of
// it, as PNG files into the folder given on the command line; with
// --sheet-only, the sheet alone (how the reference images are made). One
// program for both looks: the exe to which Wine reports Windows XP is run
// with "--xp" and names its files and sheet after that look.
#include "sheet.h"
#include "switches.h"

#include <stdio.h>

int wmain(int argc, wchar_t **argv)
{
    std::wstring dir = argc > 1 && argv[1][0] != L'-' ? argv[1] : L".";
    const SheetLook look = GalleryLook(testkit::HasSwitch(L"--xp"));
    CreateDirectoryW(dir.c_str(), NULL);
    StandInHost host;
    Sheet sheet;
    if (!RenderSheet(host, look.title, &sheet)) {
        fprintf(stderr, "gallery: cannot load pavo100.dll\n");
        return 1;
    }
    std::wstring name = dir + L"\\gallery-" + look.name;
    bool sheetOnly = testkit::HasSwitch(L"--sheet-only");
    bool ok = testkit::SavePng(sheet.image, name + L".png") &&
              (sheetOnly || testkit::SavePng(Enlarge(sheet.image, 4), name + L"-4x.png"));
    printf("gallery: %ls.png and %ls-4x.png, %d looks%s\n", name.c_str(), name.c_str(), kLookCount,
           ok ? "" : " (writing failed)");
    if (!host.Imbalances().empty() || !host.errors.empty())
        printf("gallery: the host noticed %u lock imbalances and %u errors\n", (unsigned)host.Imbalances().size(),
               (unsigned)host.errors.size());
    return ok ? 0 : 1;
}
