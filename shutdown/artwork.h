// The dialog's background and action tiles drawn from their shapes at any
// screen resolution, so that they stay sharp when the dialog is scaled. At
// 96 dpi the drawing is, pixel for pixel, the one tools/artwork/generate.py
// stores in tests/reference/artwork.
#pragma once
#include <windows.h>

enum class TileArt { Shutdown, RestartComputer, RestartWindows, Standby, Hibernate };

// Both return a top-down 24-bit DIB section, or null when the dpi is out of
// range or memory is short. The caller deletes it.

// The background, MulDiv(3360, dpi, 1440) x MulDiv(4890, dpi, 1440) pixels.
HBITMAP DrawBackground(int dpi);

// A tile, normal or held down, MulDiv(465, dpi, 1440) pixels square.
// `place` is its top-left corner in the dialog's client pixels at `dpi`: its
// rounded corners show the background found there.
HBITMAP DrawTile(TileArt art, bool pressed, int dpi, POINT place);
