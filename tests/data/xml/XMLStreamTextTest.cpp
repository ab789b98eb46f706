/*
 * Compares NMLStreamReader with the UTF-8 codec's own line reader on the same random bytes, then
 * checks a change of encoding between two lines. Both helpers return the whole input as UTF-16
 * text with a line feed after each line, so one comparison covers content and line division.
 */
#include "XMLTestSupport.h"

#include "data/streams/NStreamCodecAdapter.h"
#include "data/xml/NMLStreamText.h"
#include "foundation/text/NTextCodecUTF8.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

/// Every line the codec's own reader gives, each followed by a line feed.
std::u16string CodecLines(const std::string& bytes, int32_t block) {
    NMemoryStream stream;
    testsupport::Fill(stream, bytes);
    NStreamCodecAdapter port(&stream);
    NStreamByteSource source(&port, block);
    std::u16string all;
    NString line;
    while (NEncoding::gUTF8Codec.ReadLine(source, line)) {
        // The visitor is generic because the string may hand over units of different types.
        line.VisitText([&all](const auto* units, int32_t length) {
            for (int32_t i = 0; i < length; ++i)
                all += NCodeUnit(units[i]);
        });
        all += u'\n';
    }
    return all;
}

// The lines come with their line feed, so none is added here.
std::u16string ReaderLines(const std::string& bytes, int32_t block) {
    NMemoryStream stream;
    testsupport::Fill(stream, bytes);
    NMLStreamReader reader(stream, "utf-8", block);
    std::u16string all;
    std::u16string_view line;
    while (reader.NextLine(line))
        all += line;
    return all;
}

} // namespace

TEST(MLStreamReader, ReadsUTF8LinesExactlyAsTheCodecDoes) {
    // Bytes drawn mostly from those that matter: line ends, zeros, lead and continuation bytes of every
    // length, byte-order marks, overlong and out-of-range forms.
    const uint8_t interesting[] = {'a',  'b',  ' ',  10,   13,   0,    0x7F, 0x80, 0xBF,
                                   0xC0, 0xC1, 0xC3, 0xA9, 0xDF, 0xE0, 0xE2, 0x82, 0xAC,
                                   0xEF, 0xBB, 0xF0, 0x9F, 0x98, 0xF4, 0x90, 0xF8, 0xFF};
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(20261228);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes(random() % 40, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random() % 4 == 0 ? random() % 256
                                                       : interesting[random() % sizeof interesting]);
        // Inputs have at most 39 bytes, so 1024 takes them in one block. Blocks of 2 to 6 bytes
        // split characters and line ends across reads.
        const int32_t block = round % 2 == 0 ? 1024 : 2 + static_cast<int32_t>(random() % 5);
        ASSERT_EQ(ReaderLines(bytes, block), CodecLines(bytes, block)) << "round " << round;
    }
}

TEST(MLStreamReader, HandsOverToAnotherCodecAtALineEnd) {
    NMemoryStream stream;
    testsupport::Fill(stream, "caf\xC3\xA9\ncaf\xE9\n");
    NMLStreamReader reader(stream, "utf-8", 1024);
    std::u16string_view line;
    ASSERT_TRUE(reader.NextLine(line));
    EXPECT_EQ(line, u"caf\u00E9\n");
    // The first block already holds the second line, so bytes read but not yet decoded must pass
    // to the new codec.
    reader.SetEncoding("windows-1252");
    ASSERT_TRUE(reader.NextLine(line));
    EXPECT_EQ(line, u"caf\u00E9\n");
    EXPECT_FALSE(reader.NextLine(line));
}
