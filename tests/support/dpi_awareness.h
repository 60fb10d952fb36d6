// The test program's own view of the screen: the pixels as they are, at any dpi.
#pragma once

namespace testkit {

// Declares this process DPI-aware. Windows starts a program without such a
// manifest entry DPI-unaware and then scales what it reads of other programs'
// windows (their rectangles, points, the cursor, the screen's size) to
// 96 dpi; a test that measures IntKavo at 144 dpi must see IntKavo's own
// pixels. Wine 8 already treats every process as aware (the call changes
// nothing there), so this only keeps the tests' view the same where that is
// not so. Every test program's main calls it, before any test.
void DeclareDpiAware();

}  // namespace testkit
