#include "testkit.h"

#include <shellapi.h>

namespace testkit {

static std::wstring Backslashes(std::wstring s)
{
    for (auto &c : s)
        if (c == L'/')
            c = L'\\';
    return s;
}

std::wstring ShipFile(const std::wstring &relative) { return Backslashes(std::wstring(KAVO_SHIP_DIR) + L"\\" + relative); }
std::wstring TestFile(const std::wstring &relative) { return Backslashes(std::wstring(KAVO_TEST_DIR) + L"\\" + relative); }

TempDir::TempDir(const std::wstring &name)
{
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    static LONG counter;
    for (;;) {
        wchar_t unique[64];
        wsprintfW(unique, L"t%lu-%ld ", GetCurrentProcessId(), InterlockedIncrement(&counter));
        std::wstring p = std::wstring(base) + unique + name;
        if (CreateDirectoryW(p.c_str(), NULL)) {
            path_ = p;
            return;
        }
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
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

bool FileExists(const std::wstring &path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

RegValue RegGet(const wchar_t *key, const wchar_t *name)
{
    RegValue v;
    HKEY h;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_QUERY_VALUE, &h) != ERROR_SUCCESS)
        return v;
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(h, name, NULL, &type, NULL, &size) == ERROR_SUCCESS) {
        std::vector<BYTE> data(size + sizeof(wchar_t));
        if (RegQueryValueExW(h, name, NULL, &type, data.data(), &size) == ERROR_SUCCESS) {
            v.exists = true;
            v.type = type;
            if (type == REG_SZ || type == REG_EXPAND_SZ)
                v.text = std::wstring(reinterpret_cast<wchar_t *>(data.data()), size / sizeof(wchar_t));
            while (!v.text.empty() && v.text.back() == L'\0')
                v.text.pop_back();
            if (type == REG_DWORD && size >= 4)
                v.number = *reinterpret_cast<DWORD *>(data.data());
        }
    }
    RegCloseKey(h);
    return v;
}

static HKEY CreateKey(const wchar_t *key)
{
    HKEY h = NULL;
    RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, NULL, 0, KEY_SET_VALUE, NULL, &h, NULL);
    return h;
}

void RegSetString(const wchar_t *key, const wchar_t *name, const std::wstring &text)
{
    if (HKEY h = CreateKey(key)) {
        RegSetValueExW(h, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(text.c_str()), (DWORD)((text.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(h);
    }
}

void RegSetDword(const wchar_t *key, const wchar_t *name, DWORD number)
{
    if (HKEY h = CreateKey(key)) {
        RegSetValueExW(h, name, 0, REG_DWORD, reinterpret_cast<const BYTE *>(&number), sizeof number);
        RegCloseKey(h);
    }
}

void RegDeleteValueIn(const wchar_t *key, const wchar_t *name)
{
    HKEY h;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_SET_VALUE, &h) == ERROR_SUCCESS) {
        RegDeleteValueW(h, name);
        RegCloseKey(h);
    }
}

void RegDeleteTree(const wchar_t *key)
{
    HKEY h;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_ALL_ACCESS, &h) != ERROR_SUCCESS)
        return;
    wchar_t sub[256];
    while (RegEnumKeyW(h, 0, sub, 256) == ERROR_SUCCESS)
        RegDeleteTree((std::wstring(key) + L"\\" + sub).c_str());
    RegCloseKey(h);
    RegDeleteKeyW(HKEY_CURRENT_USER, key);
}

Process::~Process()
{
    Kill();
}

bool Process::Start(const std::wstring &exe, const std::wstring &args, const std::wstring &cwd)
{
    std::wstring cmd = L"\"" + exe + L"\"";
    if (!args.empty())
        cmd += L" " + args;
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(exe.c_str(), &cmd[0], NULL, NULL, FALSE, 0, NULL, cwd.empty() ? NULL : cwd.c_str(), &si, &pi))
        return false;
    CloseHandle(pi.hThread);
    process_ = pi.hProcess;
    pid_ = pi.dwProcessId;
    return true;
}

long Process::Wait(DWORD ms)
{
    if (!process_)
        return -1;
    if (WaitForSingleObject(process_, ms) != WAIT_OBJECT_0)
        return -1;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return (long)code;
}

void Process::Kill()
{
    if (!process_)
        return;
    if (WaitForSingleObject(process_, 0) != WAIT_OBJECT_0) {
        TerminateProcess(process_, 99);
        WaitForSingleObject(process_, 5000);
    }
    CloseHandle(process_);
    process_ = NULL;
}

struct FindArgs {
    DWORD pid;
    const wchar_t *cls;
    const wchar_t *title;
    HWND found;
};

static BOOL CALLBACK FindProc(HWND w, LPARAM lp)
{
    auto *a = reinterpret_cast<FindArgs *>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != a->pid)
        return TRUE;
    wchar_t buf[512];
    if (a->cls) {
        GetClassNameW(w, buf, 512);
        if (lstrcmpW(buf, a->cls) != 0)
            return TRUE;
    }
    if (a->title) {
        GetWindowTextW(w, buf, 512);
        if (lstrcmpW(buf, a->title) != 0)
            return TRUE;
    }
    a->found = w;
    return FALSE;
}

HWND WaitForWindow(DWORD pid, const wchar_t *cls, const wchar_t *title, DWORD ms)
{
    DWORD start = GetTickCount();
    for (;;) {
        FindArgs a = {pid, cls, title, NULL};
        EnumWindows(FindProc, reinterpret_cast<LPARAM>(&a));
        if (a.found)
            return a.found;
        if (GetTickCount() - start >= ms)
            return NULL;
        Sleep(20);
    }
}

std::wstring MessageBoxText(HWND box)
{
    HWND text = GetDlgItem(box, 0xFFFF);
    if (!text)
        return L"";
    wchar_t buf[2048];
    GetWindowTextW(text, buf, 2048);
    return buf;
}

void PressOk(HWND box)
{
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

static BOOL CALLBACK FindIconStatic(HWND w, LPARAM lp)
{
    wchar_t cls[16];
    GetClassNameW(w, cls, 16);
    if (lstrcmpiW(cls, L"Static") == 0 && (GetWindowLongW(w, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
        SendMessageW(w, STM_GETICON, 0, 0)) {
        *reinterpret_cast<bool *>(lp) = true;
        return FALSE;
    }
    return TRUE;
}

bool MessageBoxHasIcon(HWND box)
{
    // The control id of the icon differs between systems; its style does not.
    bool found = false;
    EnumChildWindows(box, FindIconStatic, reinterpret_cast<LPARAM>(&found));
    return found;
}

}  // namespace testkit
