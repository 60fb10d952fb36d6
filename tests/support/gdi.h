// GDI objects this process holds, and the check that a drawing leaves none.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>

namespace testkit {

// GDI objects this process holds. Wine's GetGuiResources answers 0 whatever
// exists, so where it does not count, every handle index is probed instead
// (a live object answers GetObjectType by its bare index there).
int GdiObjectsInUse();
// Whether the count above follows objects made and deleted here; a count that
// never moves would let every leak check pass.
bool GdiCountFollowsObjects();

// Runs `draw(i)` for i = 0 .. times-1 and checks that the process holds
// exactly the GDI objects it held before (and that the count can see them).
::testing::AssertionResult LeavesNoGdiObject(int times, const std::function<void(int i)> &draw);

}  // namespace testkit
