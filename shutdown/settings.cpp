#include "settings.h"

#include <windows.h>
#include <vector>

const wchar_t kRelPath[] = L"HKCU\\Software\\Orvane\\Data\\Rel";
const wchar_t kRudePath[] = L"HKCU\\Software\\Orvane\\Data\\Rude";
const wchar_t kKavoPath[] = L"HKCU\\Software\\Orvane\\Data\\Kavo";

namespace {

struct ValuePath {
    HKEY root = NULL;
    std::wstring key;
    std::wstring name;
};

// "HKCU\Software\Orvane\Data\Rel" -> HKEY_CURRENT_USER, "Software\Orvane\Data", "Rel".
bool SplitPath(const std::wstring &path, ValuePath *out)
{
    static const struct {
        const wchar_t *prefix;
        HKEY root;
    } roots[] = {
        {L"HKCU", HKEY_CURRENT_USER},
        {L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
        {L"HKLM", HKEY_LOCAL_MACHINE},
        {L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    };
    size_t first = path.find(L'\\');
    size_t last = path.rfind(L'\\');
    if (first == std::wstring::npos)
        return false;
    std::wstring prefix = path.substr(0, first);
    for (const auto &r : roots) {
        if (lstrcmpiW(prefix.c_str(), r.prefix) == 0) {
            out->root = r.root;
            out->key = first < last ? path.substr(first + 1, last - first - 1) : L"";
            out->name = path.substr(last + 1);
            return true;
        }
    }
    return false;
}

enum class Stored { Empty, Text, Unreadable };

// Reads a value as text the way the shell object's RegRead hands it over:
// strings as they are (expandable ones expanded), numbers as decimal text.
Stored ReadValue(const std::wstring &path, std::wstring *text)
{
    text->clear();
    ValuePath vp;
    if (!SplitPath(path, &vp))
        return Stored::Empty;
    HKEY h;
    if (RegOpenKeyExW(vp.root, vp.key.c_str(), 0, KEY_QUERY_VALUE, &h) != ERROR_SUCCESS)
        return Stored::Empty;
    DWORD type = 0, size = 0;
    LONG r = RegQueryValueExW(h, vp.name.c_str(), NULL, &type, NULL, &size);
    std::vector<BYTE> data(size + 2 * sizeof(wchar_t), 0);
    if (r == ERROR_SUCCESS)
        r = RegQueryValueExW(h, vp.name.c_str(), NULL, &type, data.data(), &size);
    RegCloseKey(h);
    if (r != ERROR_SUCCESS)
        return Stored::Empty;

    switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        // The stored text need not end in a NUL; the buffer has two spare ones.
        std::wstring s(reinterpret_cast<const wchar_t *>(data.data()));
        if (type == REG_EXPAND_SZ && !s.empty()) {
            DWORD n = ExpandEnvironmentStringsW(s.c_str(), NULL, 0);
            std::vector<wchar_t> buf(n + 1);
            if (n && ExpandEnvironmentStringsW(s.c_str(), buf.data(), n + 1))
                s = buf.data();
        }
        *text = s;
        return s.empty() ? Stored::Empty : Stored::Text;
    }
    case REG_DWORD: {
        DWORD v = size >= 4 ? *reinterpret_cast<const DWORD *>(data.data()) : 0;
        if (v == 0)
            return Stored::Empty;
        *text = std::to_wstring(v);
        return Stored::Text;
    }
    default:
        // Binary and multi-string data have no text form; they are left as
        // they are rather than overwritten with the default.
        return Stored::Unreadable;
    }
}

}  // namespace

std::wstring ReadSetting(const std::wstring &path, const std::wstring &defaultText)
{
    std::wstring text;
    if (ReadValue(path, &text) == Stored::Empty) {
        WriteSetting(path, defaultText);
        ReadValue(path, &text);
    }
    return text;
}

void WriteSetting(const std::wstring &path, const std::wstring &text)
{
    ValuePath vp;
    if (!SplitPath(path, &vp))
        return;
    HKEY h;
    if (RegCreateKeyExW(vp.root, vp.key.c_str(), 0, NULL, 0, KEY_SET_VALUE, NULL, &h, NULL) != ERROR_SUCCESS)
        return;
    RegSetValueExW(h, vp.name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE *>(text.c_str()),
                   (DWORD)((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(h);
}

bool FileExists(const std::wstring &path)
{
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(path.c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    FindClose(h);
    return true;
}

std::wstring ProgramFolder()
{
    // Wide throughout: a folder named outside the ANSI code page must still work.
    std::vector<wchar_t> buf(MAX_PATH);
    for (;;) {
        DWORD n = GetModuleFileNameW(NULL, buf.data(), (DWORD)buf.size());
        if (n == 0)
            return L"";
        if (n < buf.size())
            break;
        buf.resize(buf.size() * 2);
    }
    std::wstring path(buf.data());
    size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? L"" : path.substr(0, slash);
}

std::wstring ProgramFile(const std::wstring &name)
{
    return ProgramFolder() + L"\\" + name;
}

bool StartOrvane()
{
    // The full path goes in as the application name, so that a folder with
    // spaces can never make Windows try a shorter, unquoted prefix of it.
    std::wstring folder = ProgramFolder();
    std::wstring exe = folder + L"\\Orvane.exe";
    std::wstring cmd = L"\"" + exe + L"\"";
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(exe.c_str(), &cmd[0], NULL, NULL, FALSE, 0, NULL, folder.c_str(), &si, &pi))
        return false;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}
