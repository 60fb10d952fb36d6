// The settings store, the program folder and the start of Orvane.
#pragma once
#include "text.h"

// Full paths of the three values Orvane and this program exchange.
extern const wchar_t kRelPath[];
extern const wchar_t kRudePath[];
extern const wchar_t kKavoPath[];

// Reads a value ("HKCU\Key\...\Name") as text. A missing value, an empty text
// and a number equal to zero count as empty: the default is then written as
// a string value and read back. Never fails towards the caller.
Text ReadSetting(const wchar_t *path, const wchar_t *defaultText);
// Writes the text as a string value, creating the key when needed; failures are silent.
void WriteSetting(const wchar_t *path, const wchar_t *text);

bool FileExists(const Text &path);

// The folder that holds the program file, without a trailing backslash;
// empty and Cut() when it cannot be had whole.
Text ProgramFolder();
Text ProgramFile(const wchar_t *name);

// Starts Orvane.exe from the program folder, hidden, without arguments and
// without waiting. False when it cannot be started.
bool StartOrvane();
