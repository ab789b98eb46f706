/*
 * Checks the clipboard functions by storing a block with one call and reading it back with
 * another, so that both the stored bytes and the decoded values are pinned down. Text and streams
 * are compared with raw blocks built by two small byte helpers, which can also make blocks a
 * normal text write would not, such as cut or odd-sized ones. Each store replaces what a later
 * read in the same test finds, so the order of the steps matters.
 */
#include "support/NGuiFixture.h"

#include "data/streams/NMemoryStream.h"
#include "foundation/NException.h"
#include "gui/system/NClipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The count is explicit because the literals hold zeros: "a\0b\0c" gives five bytes, where a
// search for the terminator would give one.
std::vector<uint8_t> Bytes(const char* text, size_t count) {
    return std::vector<uint8_t>(text, text + count);
}

// The length of the view decides whether a terminator is included: u"abc" gives six bytes and no
// closing zero.
std::vector<uint8_t> Utf16(std::u16string_view text) {
    std::vector<uint8_t> bytes(text.size() * 2);
    std::memcpy(bytes.data(), text.data(), bytes.size());
    return bytes;
}

class ClipboardTest : public NGuiFixture {};

TEST_F(ClipboardTest, TextTravelsAsUnicodeWithItsTerminator) {
    NSetClipboardText(NString(u"Gain \u00e9"));
    // Seven units are the six characters and the zero, 14 bytes in all.
    EXPECT_EQ(NGetClipboardData(NClipboard::kUnicodeText), Utf16(std::u16string_view(u"Gain \u00e9\0", 7)));
    EXPECT_TRUE(NGetClipboardText() == NString(u"Gain \u00e9"));
    NSetClipboardText(NString());
    EXPECT_EQ(NGetClipboardData(NClipboard::kUnicodeText).size(), 2U) << "an empty text is its terminator";
    EXPECT_TRUE(NGetClipboardText().IsEmpty());
}

TEST_F(ClipboardTest, AReadWithALimitTakesTheBlocksFirstBytesOnly) {
    const uint32_t format = NRegisterClipboardFormat("NTessellaTestFormat");
    NSetClipboardData(format, {1, 2, 3, 4});
    // The limit counts bytes. A limit above the block's size pads nothing, and zero means no bytes
    // rather than no limit.
    EXPECT_EQ(NGetClipboardData(format, 2), (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(NGetClipboardData(format, 10), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_TRUE(NGetClipboardData(format, 0).empty());
}

TEST_F(ClipboardTest, TextStopsAtTheFirstZeroOrTheBlocksEnd) {
    struct Case {
        std::vector<uint8_t> unicode;
        std::u16string expected;
    };
    const Case cases[] = {
        {Utf16(std::u16string_view(u"ab\0cd", 5)), u"ab"},
        // Another program's block without a terminator, and one of an odd size.
        {Utf16(u"abc"), u"abc"},
        {Bytes("a\0b\0c", 5), u"ab"},
    };
    for (const Case& c : cases) {
        NSetClipboardData(NClipboard::kUnicodeText, c.unicode);
        EXPECT_TRUE(NGetClipboardText() == NString(c.expected.c_str()));
    }
}

TEST_F(ClipboardTest, EightBitTextIsTheFallbackAndNoTextAtAllThrows) {
    NSetClipboardData(NClipboard::kText, Bytes("plain", 5));
    EXPECT_TRUE(NGetClipboardText() == NString("plain"));
    // Three characters, the zero and four more make eight bytes; the last four must be dropped.
    NSetClipboardData(NClipboard::kText, Bytes("cut\0here", 8));
    EXPECT_TRUE(NGetClipboardText() == NString("cut"));
    // Storing another format must also remove the text stored before, or the read below would
    // still find it.
    NSetClipboardData(NRegisterClipboardFormat("NTestColour"), Bytes("x", 1));
    try {
        NGetClipboardText();
        ADD_FAILURE() << "no text on the clipboard";
    } catch (const NException& exception) {
        EXPECT_EQ(exception.Message().FindNoCase("No data present in clipboard. "), 0);
    }
}

TEST_F(ClipboardTest, StreamsCarryTheirLengthAndAnEmptyOneChangesNothing) {
    const uint32_t format = NRegisterClipboardFormat("NAnalyzerSpectrum");
    NMemoryStream written;
    // The reserve is larger than the content, so a length taken from the capacity would show up as
    // 64 instead of 11.
    written.Reserve(64);
    written.Write("<Spectrum/>", 11);
    NSetClipboardStream(format, written);
    NMemoryStream empty;
    NSetClipboardStream(format, empty);
    NMemoryStream read;
    // Old content makes the difference between replacing and appending visible: appending would
    // give 14 bytes.
    read.Write("old", 3);
    NGetClipboardStream(format, read);
    EXPECT_EQ(read.GetSize(), 11);
    EXPECT_EQ(read.GetPosition(), 0);
    char text[12] = {};
    EXPECT_EQ(read.Read(text, 11), 11);
    EXPECT_STREQ(text, "<Spectrum/>");
    // A failed read keeps the stream as it was.
    EXPECT_THROW(NGetClipboardStream(NRegisterClipboardFormat("NAudioPluginSettings"), read), NException);
    EXPECT_EQ(read.GetSize(), 11);
}

TEST_F(ClipboardTest, NamedFormatsAreOneNumberPerNameWhateverTheCase) {
    const uint32_t first = NRegisterClipboardFormat("NAnalyzerResults");
    EXPECT_NE(first, 0U);
    EXPECT_EQ(NRegisterClipboardFormat("nanalyzerresults"), first);
    EXPECT_NE(NRegisterClipboardFormat("NTestColour"), first);
    EXPECT_EQ(NRegisterClipboardFormat(NString()), 0U);
}

} // namespace
