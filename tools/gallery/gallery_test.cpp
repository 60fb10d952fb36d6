// The contact sheet, drawn afresh, against its reviewed reference image; the
// exe to which Wine reports Windows XP is run with "--xp".
#include "images.h"
#include "sheet.h"
#include "switches.h"

#include <gtest/gtest.h>

TEST(Gallery, EveryLookMatchesItsReference)
{
    const SheetLook look = GalleryLook(testkit::HasSwitch(L"--xp"));
    StandInHost host;
    Sheet sheet;
    ASSERT_TRUE(RenderSheet(host, look.title, &sheet));
    EXPECT_TRUE(testkit::MatchesReference(sheet.image, L"gallery-" + look.name, sheet.cells));
    EXPECT_TRUE(host.errors.empty()) << host.errors.front();
    EXPECT_TRUE(host.Imbalances().empty()) << host.Imbalances().front();
}
