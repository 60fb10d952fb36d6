// The test program's own command-line switches: what one build of a program
// is told to expect when ctest runs it under several names (Wine reports a
// Windows version per exe name), instead of one compilation per expectation.
#pragma once
#include <string>

namespace testkit {

// The word after `name` on the command line ("--expect-version 5.1"), or
// `fallback` when the switch is not there.
std::wstring SwitchValue(const wchar_t *name, const std::wstring &fallback = L"");
// Whether `name` is on the command line.
bool HasSwitch(const wchar_t *name);

}  // namespace testkit
