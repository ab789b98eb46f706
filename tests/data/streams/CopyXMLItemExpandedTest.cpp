/*
 * Checks that one call yields the same item whether the source holds it openly or as a compressed
 * document in its text. Both tests start from the same preset and judge the result with the same
 * helper.
 */
#include "../support/DataTestSupport.h"

#include "data/streams/NCopyXMLItemExpanded.h"
#include "data/streams/NMemoryStream.h"
#include "data/xml/NXMLItem.h"

#include <gtest/gtest.h>

using testsupport::Utf8;

namespace {

NXMLItem Preset() {
    NXMLItem preset("preset");
    preset.SetAttribute("name", "Warm");
    preset.AddSubItem("band", "low")->SetAttribute("gain", "3.5");
    preset.AddSubItem("band", "high");
    return preset;
}

void ExpectPreset(const NXMLItem& item) {
    EXPECT_EQ(Utf8(item.Name()), "preset");
    EXPECT_EQ(Utf8(item.GetAttributeOr("name", "")), "Warm");
    // Fatal, because the lines below index both sub-items.
    ASSERT_EQ(item.GetSubItemCount(), 2);
    EXPECT_EQ(Utf8(item.GetSubItemAt(0)->Text()), "low");
    EXPECT_EQ(Utf8(item.GetSubItemAt(0)->GetAttributeOr("gain", "")), "3.5");
    EXPECT_EQ(Utf8(item.GetSubItemAt(1)->Text()), "high");
}

} // namespace

TEST(CopyXMLItemExpanded, ACompressedItemIsLoadedFromItsText) {
    NMemoryStream document;
    Preset().SaveToZLibStream(document, "utf-8");
    NXMLItem stored("preset");
    stored.SetTextData(document, false);
    // This attribute sets the item apart from a plain one, whose content would be copied as it
    // stands.
    stored.SetAttribute("compressed", "");
    ASSERT_FALSE(stored.Text().IsEmpty());

    // The target starts with another name and a child of its own. Had the child survived, the
    // count would be three instead of two.
    NXMLItem expanded("old");
    expanded.AddSubItem("leftover");
    NCopyXMLItemExpanded(stored, expanded);
    ExpectPreset(expanded);
}

TEST(CopyXMLItemExpanded, APlainItemIsCopied) {
    NXMLItem copy;
    NCopyXMLItemExpanded(Preset(), copy);
    ExpectPreset(copy);
}
