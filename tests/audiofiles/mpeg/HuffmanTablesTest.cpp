/*
 * Checks Huffman books for pairs and quadruples against the rules of a prefix code, then against
 * the decoders that go with them. AllBooks sets the tested books beside their decoders, and the
 * first test packs each code word into a small buffer by hand and expects the decoder to give its
 * symbol back. The other tests hand Build a code with a gap and compare the escape widths with a
 * table.
 */
#include "audiofiles/mpeg/NMPEGBitReader.h"
#include "audiofiles/mpeg/NMPEGHuffman.h"
#include "audiofiles/mpeg/NMPEGHuffmanTables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct BookCase {
    const char* name;
    const NMPEGHuffmanBook* book;
    const NMPEGHuffmanDecoder* decoder;
};

std::vector<BookCase> AllBooks() {
    static const char* const kNames[] = {"pairs 1",  "pairs 2",  "pairs 3",  "pairs 5",  "pairs 6",
                                         "pairs 7",  "pairs 8",  "pairs 9",  "pairs 10", "pairs 11",
                                         "pairs 12", "pairs 13", "pairs 15", "pairs 16", "pairs 24"};
    // Books 0, 4 and 14 have no code words. In the standard, 17 to 23 use the code of 16 and 25 to
    // 31 that of 24, differing in their escape bits only.
    static const int kNumbers[] = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 24};
    std::vector<BookCase> books;
    for (int i = 0; i < 15; ++i)
        books.push_back({kNames[i], &kMPEGPairBooks[kNumbers[i]], &NMPEGHuffmanDecoder::Pairs(kNumbers[i])});
    books.push_back({"quadruples A", &kMPEGQuadBooks[0], &NMPEGHuffmanDecoder::Quads(0)});
    books.push_back({"quadruples B", &kMPEGQuadBooks[1], &NMPEGHuffmanDecoder::Quads(1)});
    return books;
}

// A complete prefix code: the code lengths fill the code space exactly (Kraft sum 1), and every code
// word decodes to its own symbol, taking exactly its own bits, whatever follows it.
TEST(MPEGHuffmanTables, EveryBookIsACompletePrefixCodeThatDecodesEachOfItsWords) {
    for (const BookCase& c : AllBooks()) {
        SCOPED_TRACE(c.name);
        const int32_t count = c.book->rows * c.book->columns;
        // Sums the lengths as whole numbers in units of 2^-24: a one-bit word adds 2^23, and the
        // limit of 19 keeps the shift from going negative.
        constexpr int32_t kLongest = 24;
        uint64_t kraft = 0;
        for (int32_t s = 0; s < count; ++s) {
            ASSERT_GE(c.book->lengths[s], 1);
            ASSERT_LE(c.book->lengths[s], 19);
            ASSERT_LT(c.book->codes[s], 1u << c.book->lengths[s]);
            kraft += uint64_t{1} << (kLongest - c.book->lengths[s]);
        }
        EXPECT_EQ(kraft, uint64_t{1} << kLongest);

        NMPEGHuffmanDecoder fresh;
        EXPECT_TRUE(fresh.Build(*c.book));
        for (int32_t s = 0; s < count; ++s) {
            for (const uint32_t tail : {0u, 0xFFFFFFFFu}) {
                // The word at a bit offset of 3, then the tail's bits.
                const int32_t length = c.book->lengths[s];
                // The one-bit word 1 becomes 1 << 60, behind three zero bits, and the tail is
                // shifted right by 4 to leave those places clear.
                const uint64_t bits = (uint64_t{c.book->codes[s]} << (64 - 3 - length)) |
                                      ((uint64_t{tail} << 32 | tail) >> (3 + length));
                uint8_t bytes[8 + kMPEGBitReaderPadding] = {};
                for (int i = 0; i < 8; ++i)
                    bytes[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
                NMPEGBitReader reader(bytes, 3);
                const int32_t symbol = c.decoder->Decode(reader);
                // Row in the upper bits, column in the low four: with 16 columns, s = 37 is row 2,
                // column 5, so 0x25.
                EXPECT_EQ(symbol, (s / c.book->columns) << 4 | s % c.book->columns);
                EXPECT_EQ(reader.Position(), 3 + length);
            }
        }
    }
}

TEST(MPEGHuffmanTables, AnIncompleteCodeIsRefused) {
    // The lengths fill 1/2 + 1/4 + 1/8 + 1/16 = 15/16 of the code space.
    const uint16_t codes[] = {1, 1, 0, 1};
    const uint8_t lengths[] = {1, 2, 3, 4};
    const NMPEGHuffmanBook book{2, 2, 0, codes, lengths};
    NMPEGHuffmanDecoder decoder;
    EXPECT_FALSE(decoder.Build(book));
}

TEST(MPEGHuffmanTables, EscapeBitsFollowTheBooksOfTheStandard) {
    constexpr int kLinbits[32] = {0, 0, 0, 0, 0, 0, 0,  0,  0, 0, 0, 0, 0, 0, 0,  0,
                                  1, 2, 3, 4, 6, 8, 10, 13, 4, 5, 6, 7, 8, 9, 11, 13};
    for (int t = 0; t < 32; ++t)
        EXPECT_EQ(kMPEGPairBooks[t].linbits, kLinbits[t]) << t;
    EXPECT_EQ(kMPEGPairBooks[0].rows, 0);
    EXPECT_EQ(kMPEGPairBooks[4].rows, 0);
    EXPECT_EQ(kMPEGPairBooks[14].rows, 0);
}

} // namespace
