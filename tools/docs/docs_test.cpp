// The committed reference in docs/ against one generated afresh from the
// DLL: a record or look changed without `make docs` fails here, naming the
// differing lines and pictures. One program for both looks: the exe to which
// Wine reports Windows XP is run with "--xp" and checks the XP pictures
// (suite Docs); the classic run also checks the text and the picture list
// (suite DocsWhole).
#include "images.h"
#include "reference.h"
#include "switches.h"

#include <gtest/gtest.h>

namespace {

std::wstring DocsFolder()
{
    return std::wstring(KAVO_SOURCE_DIR) + L"\\docs";
}

std::wstring InDocs(const std::wstring &name)
{
    std::wstring path = DocsFolder() + L"\\" + name;
    for (wchar_t &c : path)
        if (c == L'/')
            c = L'\\';
    return path;
}

class Docs : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        host_ = new StandInHost();
        ref_ = new Reference();
        loaded_ = BuildReference(*host_, testkit::HasSwitch(L"--xp"), DocsFolder(), ref_);
    }
    static void TearDownTestSuite()
    {
        delete ref_;
        delete host_;
    }
    static StandInHost *host_;
    static Reference *ref_;
    static bool loaded_;
};
StandInHost *Docs::host_;
Reference *Docs::ref_;
bool Docs::loaded_;

TEST_F(Docs, EveryPictureMatchesTheCommittedOne)
{
    ASSERT_TRUE(loaded_);
    for (const DocImage &image : ref_->images) {
        std::wstring artifact = L"docs-" + image.name.substr(image.name.find(L'/') + 1);
        artifact = artifact.substr(0, artifact.size() - 4);
        EXPECT_TRUE(testkit::MatchesImageFile(image.image, InDocs(image.name), artifact));
    }
    EXPECT_TRUE(host_->errors.empty()) << host_->errors.front();
}

// The text and the picture list, which the classic run writes.
class DocsWhole : public Docs {};

std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

TEST_F(DocsWhole, TextMatchesTheCommittedOneLineByLine)
{
    ASSERT_TRUE(loaded_);
    std::string committed = testkit::ReadText(InDocs(L"controls.md"));
    if (committed == ref_->markdown)
        return;
    testkit::WriteText(testkit::ArtifactPath(L"controls-fresh.md"), ref_->markdown);
    std::vector<std::string> want = Lines(committed), got = Lines(ref_->markdown);
    int reported = 0;
    for (size_t i = 0; i < std::max(want.size(), got.size()) && reported < 12; i++) {
        const std::string a = i < want.size() ? want[i] : "(no line)", b = i < got.size() ? got[i] : "(no line)";
        if (a == b)
            continue;
        ADD_FAILURE() << "docs/controls.md line " << i + 1 << "\n  committed: " << a << "\n  generated: " << b;
        reported++;
    }
    ADD_FAILURE() << "docs/controls.md is out of date (make docs rewrites it; the fresh text is in "
                  << std::string(testkit::ArtifactPath(L"controls-fresh.md").begin(),
                                 testkit::ArtifactPath(L"controls-fresh.md").end())
                  << ")";
}

TEST_F(DocsWhole, NothingIsLeftUnwrittenAndNoPictureIsStale)
{
    ASSERT_TRUE(loaded_);
    for (const std::string &gap : ref_->gaps)
        ADD_FAILURE() << gap;
    std::vector<std::wstring> known = ReferenceImageNames();
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(InDocs(L"images/*").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE) << "docs/images is missing";
    do {
        std::wstring name = std::wstring(L"images/") + found.cFileName;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        bool produced = false;
        for (const std::wstring &k : known)
            produced = produced || k == name;
        EXPECT_TRUE(produced) << "docs/" << std::string(name.begin(), name.end()) << " is produced by no look";
    } while (FindNextFileW(search, &found));
    FindClose(search);
    for (const std::wstring &k : known)
        EXPECT_TRUE(testkit::FileExists(InDocs(k))) << "docs/" << std::string(k.begin(), k.end()) << " is missing";
}

}  // namespace
