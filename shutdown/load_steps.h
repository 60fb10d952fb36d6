// The checks the main dialog runs while it loads, before it is shown.
#pragma once
#include <windows.h>

// Returns false when the installation marker is missing (M2 shown, program
// ended). Otherwise sets *rudeState to the stored "Faster but ruder" state,
// or leaves it as it is when the stored text is not 0, 1 or 2.
bool RunDialogLoadSteps(int *rudeState);

// Whole-number text of a check box state: "0", "1", "2" (surrounding spaces
// and a sign allowed); false for anything else.
bool ParseRudeState(const wchar_t *text, int *state);
