/*
 * Checks how colours are written to and read from the clipboard. The fixture's helpers handle the
 * raw bytes of the colour format, so a case can look at what a copy wrote or offer blocks that no
 * copy made. A paste gives a colour, nullopt when the format is absent, or an NException when its
 * block is no colour.
 */
#include "ColorTestSupport.h"
#include "foundation/NException.h"
#include "gui/system/NClipboard.h"
#include "gui/widgets/NColorClipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ColorClipboard : public NGuiFixture {
protected:
    uint32_t Format() { return NRegisterClipboardFormat(kColorClipboardFormat); }
    void Put(const std::string& bytes) {
        NSetClipboardData(Format(), std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    std::string Block() {
        const std::vector<uint8_t> block = NGetClipboardData(Format());
        return std::string(block.begin(), block.end());
    }
};

TEST_F(ColorClipboard, CopyWritesOneColourElementWithoutDeclaration) {
    NCopyColorToClipboard(NColor{0, 0, 255, 128});
    const std::string block = Block();
    // With position 0, rfind matches only at the start, so bytes after the element are allowed.
    // Red 255, green 0, blue 0, alpha 128 become FF, 00, 00, 80.
    EXPECT_EQ(block.rfind("<NColor>FF000080</NColor>", 0), 0u) << block;
    EXPECT_EQ(block.find("<?xml"), std::string::npos);
    EXPECT_EQ(NPasteColorFromClipboard(), (NColor{0, 0, 255, 128}));
}

TEST_F(ColorClipboard, PasteReadsAnyRootHoldingSixOrEightDigits) {
    struct Case {
        std::string block;
        NColor expected;
    };
    // In 11223344 the red is 0x11 and the blue 0x33, which the literal lists first; six digits
    // give alpha 255. The explicit length 34 keeps the zero bytes and the tail, which a conversion
    // from a plain literal would cut off.
    const Case cases[] = {
        {"<NColor>00FF00</NColor>", {0, 255, 0, 255}},
        {"<other a=\"1\">\n  11223344 \n</other>", {0x33, 0x22, 0x11, 0x44}},
        {std::string("<NColor>abcdef01</NColor>\0\0garbage", 34), {0xEF, 0xCD, 0xAB, 0x01}},
        {"<?xml version=\"1.0\"?><NColor>000000</NColor>", {0, 0, 0, 255}},
    };
    for (const Case& test : cases) {
        Put(test.block);
        EXPECT_EQ(NPasteColorFromClipboard(), test.expected) << test.block;
    }
}

TEST_F(ColorClipboard, ForeignBlocksThatAreNoColourThrowAndAnEmptyClipboardGivesNone) {
    EXPECT_EQ(NPasteColorFromClipboard(), std::nullopt);
    // These digits would be a valid colour, but plain text is a different format, so the result is
    // nullopt and not an exception.
    NSetClipboardText("FF0000FF");
    EXPECT_EQ(NPasteColorFromClipboard(), std::nullopt);
    const char* foreign[] = {"FF0000FF",
                             "<NColor>zz00zz</NColor>",
                             "<NColor>FF00</NColor>",
                             "<NColor>FF0000FF00</NColor>",
                             "<NColor><x/></NColor>",
                             "\xff\xfe<",
                             "<a><b>FF0000FF</b></a>"};
    for (const char* block : foreign) {
        Put(block);
        EXPECT_THROW(NPasteColorFromClipboard(), NException) << block;
    }
}

} // namespace
