// make docs: writes the controls' reference into the docs folder given on the
// command line. Run the XP-styled exe first: the classic one puts the XP
// pictures it finds there into the index picture, writes controls.md and
// removes pictures that no look produces any more. One program for both
// looks: the exe to which Wine reports Windows XP is run with "--xp".
#include "reference.h"
#include "switches.h"

#include <stdio.h>

int wmain(int argc, wchar_t **argv)
{
    std::wstring docs = argc > 1 && lstrcmpW(argv[1], L"--xp") != 0 ? argv[1] : L"docs";
    const bool xp = testkit::HasSwitch(L"--xp");
    CreateDirectoryW(docs.c_str(), NULL);
    CreateDirectoryW((docs + L"\\images").c_str(), NULL);
    StandInHost host;
    Reference ref;
    if (!BuildReference(host, xp, docs, &ref)) {
        fprintf(stderr, "docs: cannot load pavo100.dll\n");
        return 1;
    }
    bool ok = true;
    for (const DocImage &image : ref.images) {
        std::wstring path = docs + L"\\" + image.name;
        for (wchar_t &c : path)
            if (c == L'/')
                c = L'\\';
        ok = testkit::SavePng(image.image, path) && ok;
    }
    if (!xp) {
        ok = testkit::WriteText(docs + L"\\controls.md", ref.markdown) && ok;
        std::vector<std::wstring> known = ReferenceImageNames();
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((docs + L"\\images\\*.png").c_str(), &found);
        for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &found)) {
            bool keep = false;
            for (const std::wstring &k : known)
                keep = keep || k == std::wstring(L"images/") + found.cFileName;
            if (!keep && DeleteFileW((docs + L"\\images\\" + found.cFileName).c_str()))
                printf("docs: removed images/%ls, which no look produces\n", found.cFileName);
        }
        if (search != INVALID_HANDLE_VALUE)
            FindClose(search);
    }
    for (const std::string &gap : ref.gaps)
        fprintf(stderr, "docs: %s\n", gap.c_str());
    printf("docs: %u pictures%s written to %ls%s\n", (unsigned)ref.images.size(),
           xp ? " (Windows XP look)" : " and controls.md", docs.c_str(), ok ? "" : " (writing failed)");
    return ok && ref.gaps.empty() ? 0 : 1;
}
