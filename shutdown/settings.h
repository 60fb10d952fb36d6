// The settings store, the program folder and the start of Orvane.
#pragma once
#include <string>

// Full paths of the three values Orvane and this program exchange.
extern const wchar_t kRelPath[];
extern const wchar_t kRudePath[];
extern const wchar_t kKavoPath[];

// Reads a value ("HKCU\Key\...\Name") as text. A missing value, an empty text
// and a number equal to zero count as empty: the default is then written as
// a string value and read back. Never fails towards the caller.
std::wstring ReadSetting(const std::wstring &path, const std::wstring &defaultText);
// Writes the text as a string value, creating the key when needed; failures are silent.
void WriteSetting(const std::wstring &path, const std::wstring &text);

bool FileExists(const std::wstring &path);

// The folder that holds the program file, without a trailing backslash.
std::wstring ProgramFolder();
std::wstring ProgramFile(const std::wstring &name);

// Starts Orvane.exe from the program folder, hidden, without arguments and
// without waiting. False when it cannot be started.
bool StartOrvane();
