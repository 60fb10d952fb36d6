/*
 * Turns build-tree-relative paths into Windows paths, makes and removes uniquely named temporary
 * folders, and reads and writes whole files as raw bytes. TempDir's constructor claims a folder
 * name no other instance or process holds, and its destructor removes that folder depth-first with
 * everything in it.
 */
#include "files.h"

namespace testkit {

std::wstring WindowsPath(std::wstring s)
{
    for (auto &c : s)
        if (c == L'/')
            c = L'\\';
    return s;
}

std::wstring ShipFile(const std::wstring &relative) { return WindowsPath(std::wstring(KAVO_SHIP_DIR) + L"\\" + relative); }
std::wstring TestFile(const std::wstring &relative) { return WindowsPath(std::wstring(KAVO_TEST_DIR) + L"\\" + relative); }
std::wstring SourceFile(const std::wstring &relative)
{
    return WindowsPath(std::wstring(KAVO_SOURCE_DIR) + L"\\" + relative);
}

TempDir::TempDir(const std::wstring &name)
{
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    // Shared by every TempDir in the process: InterlockedIncrement keeps names distinct across
    // threads and the process id across processes, so process 1234's first folder named kavo is
    // "t1234-1 kavo".
    static LONG counter;
    for (;;) {
        wchar_t unique[64];
        wsprintfW(unique, L"t%lu-%ld ", GetCurrentProcessId(), InterlockedIncrement(&counter));
        std::wstring p = std::wstring(base) + unique + name;
        if (CreateDirectoryW(p.c_str(), NULL)) {
            path_ = p;
            return;
        }
        // A name already taken moves on to the next counter value; any other failure leaves path_
        // empty, so Path() is empty and the destructor removes nothing.
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return;
    }
}

static void RemoveTree(const std::wstring &dir)
{
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::wstring n = fd.cFileName;
            if (n == L"." || n == L"..")
                continue;
            std::wstring p = dir + L"\\" + n;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(p);
            else
                DeleteFileW(p.c_str());
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    }
    // Runs only after the loop has emptied the folder, since a folder that still has content
    // cannot be removed.
    RemoveDirectoryW(dir.c_str());
}

TempDir::~TempDir()
{
    if (!path_.empty())
        RemoveTree(path_);
}

bool CopyFileTo(const std::wstring &from, const std::wstring &to) { return CopyFileW(from.c_str(), to.c_str(), FALSE) != 0; }

bool WriteText(const std::wstring &path, const std::string &text)
{
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (f == INVALID_HANDLE_VALUE)
        return false;
    DWORD n = 0;
    BOOL ok = WriteFile(f, text.data(), (DWORD)text.size(), &n, NULL);
    CloseHandle(f);
    return ok && n == text.size();
}

std::string ReadText(const std::wstring &path)
{
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
    if (f == INVALID_HANDLE_VALUE)
        return "";
    std::string s;
    char buf[4096];
    DWORD n;
    while (ReadFile(f, buf, sizeof buf, &n, NULL) && n)
        s.append(buf, n);
    CloseHandle(f);
    return s;
}

std::vector<std::string> ReadLines(const std::wstring &path)
{
    std::vector<std::string> lines;
    std::string text = ReadText(path), line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    // A final line without a newline is kept, but a trailing newline adds no empty line, so
    // "a\r\nb" and "a\r\nb\n" both give {"a", "b"}.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

bool FileExists(const std::wstring &path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace testkit
