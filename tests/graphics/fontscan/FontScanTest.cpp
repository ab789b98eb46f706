// The embedded family is answered without a scan of the fonts folder; the folder is scanned once, on the
// first other name. The fonts written into the folder between the lookups show when the scan ran.
#include "TextFixtures.h"

#include "foundation/NException.h"
#include "foundation/text/NPathText.h"
#include "graphics/NFont.h"

#include <gtest/gtest.h>

using namespace TextFixtures;

TEST(FontScan, TheEmbeddedFamilyNeedsNoScanAndTheFolderIsScannedOnceOnTheFirstOtherName) {
    const NFontDescriptor& regular = NFindSystemFont(kNEmbeddedFontFamily, false, false, false);
    EXPECT_FALSE(regular.GetBuiltInData().empty());
    EXPECT_TRUE(NFindSystemFont(kNEmbeddedFontFamily, true, false, true).IsBold());
    EXPECT_FALSE(NFindSystemFont(kNEmbeddedFontFamily, false, true, true).GetBuiltInData().empty())
        << "italic is synthesised from an embedded face";

    // Written after the embedded lookups: found, so they did not scan.
    WriteFile(NJoinPath(FontsFolder(), "late.bdf"), CellFontText("Late Cell"));
    EXPECT_EQ(NFindSystemFont("Late Cell", false, false, false).GetFaceName(), NString("Late Cell"));

    // Written after the scan: not found, so there is no second one.
    WriteFile(NJoinPath(FontsFolder(), "later.bdf"), CellFontText("Later Cell"));
    EXPECT_THROW(NFindSystemFont("Later Cell", false, false, true), NException);
    EXPECT_FALSE(NFindSystemFont(kNEmbeddedFontFamily, false, false, false).GetBuiltInData().empty());
}
