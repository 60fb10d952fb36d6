// Values under HKEY_CURRENT_USER, read, written and deleted.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace testkit {

// HKEY_CURRENT_USER values.
struct RegValue {
    bool exists = false;
    DWORD type = REG_NONE;
    std::wstring text;      // REG_SZ / REG_EXPAND_SZ
    DWORD number = 0;       // REG_DWORD
};
RegValue RegGet(const wchar_t *key, const wchar_t *name);
void RegSetString(const wchar_t *key, const wchar_t *name, const std::wstring &text);
void RegSetDword(const wchar_t *key, const wchar_t *name, DWORD number);
void RegDeleteValueIn(const wchar_t *key, const wchar_t *name);
void RegDeleteTree(const wchar_t *key);

}  // namespace testkit
