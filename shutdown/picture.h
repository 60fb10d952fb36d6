// The dialog's pictures, stored compactly in the program's resources (raw
// data written by tools/artwork/generate.py) and decoded at load.
#pragma once
#include <windows.h>

// The picture `id` of `module` as a top-down 24-bit DIB section, or null when
// it is missing, damaged or memory is short. The caller deletes it.
HBITMAP LoadPicture(HMODULE module, int id);
