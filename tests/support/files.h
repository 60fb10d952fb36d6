// Paths of the build trees, fresh folders and whole files.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace testkit {

// Paths of the build trees, as Windows paths.
std::wstring ShipFile(const std::wstring &relative);   // shipped (win32) tree
std::wstring TestFile(const std::wstring &relative);   // test (posix) tree
std::wstring SourceFile(const std::wstring &relative); // source tree
// Forward slashes turned into backslashes.
std::wstring WindowsPath(std::wstring path);

// A fresh folder under %TEMP% whose name ends in `name`; removed with its content.
class TempDir {
public:
    explicit TempDir(const std::wstring &name = L"kavo");
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::wstring &Path() const { return path_; }
    std::wstring File(const std::wstring &name) const { return path_ + L"\\" + name; }
private:
    std::wstring path_;
};

bool CopyFileTo(const std::wstring &from, const std::wstring &to);
bool WriteText(const std::wstring &path, const std::string &text);
std::string ReadText(const std::wstring &path);          // "" when missing
std::vector<std::string> ReadLines(const std::wstring &path);
bool FileExists(const std::wstring &path);

}  // namespace testkit
