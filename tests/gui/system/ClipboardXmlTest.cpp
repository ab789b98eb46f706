/*
 * Saves an XML item to a clipboard block and loads blocks back into items, checking the raw bytes
 * as well as the parsed result. Handmade blocks stand for what other programs may leave, with junk
 * after the zero, no terminator or no XML at all. A load that fails must throw and leave its
 * target item unchanged.
 */
#include "support/NGuiFixture.h"

#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "gui/system/NClipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(std::string_view text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

class ClipboardXmlTest : public NGuiFixture {
protected:
    // Initialised anew for each test, after the base fixture has been constructed.
    uint32_t format_ = NRegisterClipboardFormat("NimbrelColor");
};

TEST_F(ClipboardXmlTest, AnItemTravelsAsUtf8WithoutDeclarationAndReadsBackWhole) {
    NXMLItem colour("NColor", "FF8000C0");
    // The name needs both UTF-8, since the accented letter takes two bytes, and escaping, since &
    // and < would otherwise be read as markup.
    colour.SetAttribute("name", NString(u"Orange \u00e9 & <b>"));
    colour.AddSubItem("Alternative", "00FF00FF")->SetAttribute("kind", "light");
    NSaveXMLToClipboard(format_, colour);

    const std::vector<uint8_t> block = NGetClipboardData(format_);
    const std::string text(block.begin(), block.end());
    EXPECT_EQ(text.rfind("<NColor", 0), 0U) << text;
    EXPECT_EQ(text.find("<?xml"), std::string::npos);
    EXPECT_NE(text.find("\xc3\xa9"), std::string::npos) << "UTF-8";
    // An assertion that stops the test, because back() on an empty vector is undefined.
    ASSERT_FALSE(block.empty());
    EXPECT_EQ(block.back(), 0) << "one terminating zero";
    // The first zero being the last byte rules out a zero inside the text and a second one at its
    // end.
    EXPECT_EQ(text.find('\0'), block.size() - 1);

    NXMLItem read;
    NLoadXMLFromClipboard(format_, read);
    EXPECT_TRUE(read.Name() == NString("NColor"));
    EXPECT_TRUE(read.Text() == NString("FF8000C0"));
    EXPECT_TRUE(read.GetAttributeOr("name", "") == NString(u"Orange \u00e9 & <b>"));
    ASSERT_EQ(read.GetSubItemCount(), 1);
    EXPECT_TRUE(read.GetSubItemAt(0)->GetAttributeOr("kind", "") == NString("light"));
}

TEST_F(ClipboardXmlTest, ReadingStopsAtTheFirstZeroOrTheBlocksEnd) {
    // The system rounds blocks up; another program may leave no terminator at all.
    for (const std::string_view block : {std::string_view("<NColor>0000FFFF</NColor>\0<junk", 32),
                                         std::string_view("<NColor>0000FFFF</NColor>")}) {
        // The first block has 25 bytes of markup, a zero, five bytes of junk and the literal's own
        // zero, 32 in all. The open tag in the junk must never become part of the item.
        NSetClipboardData(format_, Bytes(block));
        NXMLItem read;
        NLoadXMLFromClipboard(format_, read);
        EXPECT_TRUE(read.Text() == NString("0000FFFF"));
    }
}

TEST_F(ClipboardXmlTest, WhatIsNoXmlThrowsAndLeavesTheItemAsItWas) {
    const struct {
        const char* what;
        std::vector<uint8_t> block;
    } cases[] = {
        {"empty up to its zero", {0, '<', 'a', '/', '>'}},
        {"plain text", Bytes("FF0000FF")},
        {"damaged markup", Bytes("<NColor a=\"1>")},
        {"binary junk", {0xFF, 0xFE, 0x80, '<', 0x01, '>', 0xC3}},
    };
    for (const auto& c : cases) {
        NSetClipboardData(format_, c.block);
        // A fresh item for each case, so that damage done by one block cannot be carried into the
        // next check.
        NXMLItem item("kept", "text");
        EXPECT_THROW(NLoadXMLFromClipboard(format_, item), NException) << c.what;
        EXPECT_TRUE(item.Name() == NString("kept") && item.Text() == NString("text")) << c.what;
    }
    NXMLItem item("kept");
    EXPECT_THROW(NLoadXMLFromClipboard(NRegisterClipboardFormat("NothingHere"), item), NException);
    EXPECT_TRUE(item.Name() == NString("kept"));
}

} // namespace
