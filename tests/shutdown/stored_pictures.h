// The dialog's background and tiles as tools/artwork/generate.py draws them
// at 100 %, kept compactly in tests/reference/artwork and carried as
// resources by the test programs: what the program's own drawing must equal.
#pragma once
#include <windows.h>

// Normal ("1") and pressed ("2") tiles of the five actions.
#define IDB_BACKGROUND 100
#define IDB_SHUT1 101
#define IDB_SHUT2 102
#define IDB_REST1 103
#define IDB_REST2 104
#define IDB_DOS1 105
#define IDB_DOS2 106
#define IDB_STAND1 107
#define IDB_STAND2 108
#define IDB_HIBER1 109
#define IDB_HIBER2 110

// The picture `id` of `module` as a top-down 24-bit DIB section, or null when
// it is missing, damaged or memory is short. The caller deletes it.
HBITMAP LoadPicture(HMODULE module, int id);
