/*
 * Reads, writes and deletes values and keys under HKEY_CURRENT_USER. Each function opens its key
 * with only the access it uses and closes it before returning.
 */
#include "registry.h"

namespace testkit {

// The size is queried first, then the value is read into a buffer one wide character larger, so a
// string stored without its terminator still ends. Trailing nulls are stripped. A missing key or
// value answers a RegValue with `exists` false.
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
        // The byte count includes the terminating null.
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

// Subkeys are deleted depth-first, always enumerating index 0, because each deletion moves the
// remaining subkeys down. RegDeleteKeyW then removes the key, which is empty by that point.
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

}  // namespace testkit
