#include "settings.h"

#include <windows.h>
#include <string.h>

const wchar_t kRelPath[] = L"HKCU\\Software\\Orvane\\Data\\Rel";
const wchar_t kRudePath[] = L"HKCU\\Software\\Orvane\\Data\\Rude";
const wchar_t kKavoPath[] = L"HKCU\\Software\\Orvane\\Data\\Kavo";

namespace {

struct ValuePath {
    HKEY root = NULL;
    Text key;
    Text name;
};

// "HKCU\Software\Orvane\Data\Rel" -> HKEY_CURRENT_USER, "Software\Orvane\Data", "Rel".
bool SplitPath(const Text &path, ValuePath *out)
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
    const wchar_t *chars = path.c_str();
    size_t first = 0;
    while (first < path.size() && chars[first] != L'\\')
        first++;
    if (first == path.size() || path.Cut())
        return false;
    size_t last = (size_t)path.LastIndexOf(L'\\');
    Text prefix;
    prefix.Append(chars, first);
    for (const auto &r : roots) {
        if (lstrcmpiW(prefix.c_str(), r.prefix) == 0) {
            out->root = r.root;
            if (first < last)
                out->key.Append(chars + first + 1, last - first - 1);
            out->name.Append(chars + last + 1);
            return true;
        }
    }
    return false;
}

enum class Stored { Empty, Text, Unreadable };

// Reads a value as text the way the shell object's RegRead hands it over:
// strings as they are (expandable ones expanded), numbers as decimal text.
Stored ReadValue(const wchar_t *path, Text *text)
{
    *text = Text();
    ValuePath vp;
    if (!SplitPath(path, &vp))
        return Stored::Empty;
    HKEY h;
    if (RegOpenKeyExW(vp.root, vp.key.c_str(), 0, KEY_QUERY_VALUE, &h) != ERROR_SUCCESS)
        return Stored::Empty;
    // The stored text need not end in a NUL: the buffer keeps two spare ones.
    wchar_t data[Text::kCapacity + 2] = {};
    DWORD type = 0, size = Text::kCapacity * sizeof(wchar_t);
    LONG r = RegQueryValueExW(h, vp.name.c_str(), NULL, &type, reinterpret_cast<BYTE *>(data), &size);
    RegCloseKey(h);
    if (r == ERROR_MORE_DATA)
        return Stored::Unreadable;   // longer than any text of ours: left as it is
    if (r != ERROR_SUCCESS)
        return Stored::Empty;

    switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        text->Append(data);
        if (type == REG_EXPAND_SZ && !text->empty()) {
            wchar_t expanded[Text::kCapacity + 1];
            DWORD n = ExpandEnvironmentStringsW(data, expanded, Text::kCapacity + 1);
            if (n && n <= Text::kCapacity + 1)
                *text = Text(expanded);
        }
        return text->empty() ? Stored::Empty : Stored::Text;
    }
    case REG_DWORD: {
        DWORD v = 0;
        if (size >= sizeof v)
            memcpy(&v, data, sizeof v);
        if (v == 0)
            return Stored::Empty;
        text->AppendNumber(v);
        return Stored::Text;
    }
    default:
        // Binary and multi-string data have no text form; they are left as
        // they are rather than overwritten with the default.
        return Stored::Unreadable;
    }
}

}  // namespace

Text ReadSetting(const wchar_t *path, const wchar_t *defaultText)
{
    Text text;
    if (ReadValue(path, &text) == Stored::Empty) {
        WriteSetting(path, defaultText);
        ReadValue(path, &text);
    }
    return text;
}

void WriteSetting(const wchar_t *path, const wchar_t *text)
{
    ValuePath vp;
    if (!SplitPath(path, &vp))
        return;
    HKEY h;
    if (RegCreateKeyExW(vp.root, vp.key.c_str(), 0, NULL, 0, KEY_SET_VALUE, NULL, &h, NULL) != ERROR_SUCCESS)
        return;
    RegSetValueExW(h, vp.name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE *>(text),
                   (DWORD)((lstrlenW(text) + 1) * sizeof(wchar_t)));
    RegCloseKey(h);
}

bool FileExists(const Text &path)
{
    if (path.Cut())
        return false;
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(path.c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    FindClose(h);
    return true;
}

Text ProgramFolder()
{
    // Wide throughout: a folder named outside the ANSI code page must still work.
    wchar_t buf[Text::kCapacity + 1];
    DWORD n = GetModuleFileNameW(NULL, buf, Text::kCapacity + 1);
    Text path;
    if (n == 0 || n > Text::kCapacity) {
        path.MarkCut();
        return path;
    }
    path.Append(buf, n);
    long slash = path.LastIndexOf(L'\\');
    path.Truncate(slash < 0 ? 0 : (size_t)slash);
    return path;
}

Text ProgramFile(const wchar_t *name)
{
    return ProgramFolder().Append(L"\\").Append(name);
}

bool StartOrvane()
{
    // The full path goes in as the application name, so that a folder with
    // spaces can never make Windows try a shorter, unquoted prefix of it.
    Text folder = ProgramFolder();
    Text exe = Text(folder).Append(L"\\Orvane.exe");
    Text cmd = Text(L"\"").Append(exe).Append(L"\"");
    if (cmd.Cut())
        return false;
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(exe.c_str(), const_cast<wchar_t *>(cmd.c_str()), NULL, NULL, FALSE, 0, NULL, folder.c_str(), &si, &pi))
        return false;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}
