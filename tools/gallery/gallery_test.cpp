// The contact sheet, drawn afresh, against its reviewed reference image.
#include "sheet.h"

#include <gtest/gtest.h>

TEST(KAVO_GALLERY_SUITE, EveryLookMatchesItsReference)
{
    StandInHost host;
    Sheet sheet;
    ASSERT_TRUE(RenderSheet(host, KAVO_GALLERY_TITLE, &sheet));
    EXPECT_TRUE(testkit::MatchesReference(sheet.image, L"gallery-" KAVO_GALLERY_LOOK, sheet.cells));
    EXPECT_TRUE(host.errors.empty()) << host.errors.front();
    EXPECT_TRUE(host.Imbalances().empty()) << host.Imbalances().front();
}
