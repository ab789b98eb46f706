/*
 * Builds alpha mask blocks byte by byte, loads them and checks the values, the sector storage and
 * the errors. The Put helpers append to one byte vector, so they must be called in file order:
 * header, sectors from left to right and then downwards, terminator. Sound blocks go through the
 * loader that takes a memory block, damaged ones through the loader that takes a stream.
 */
#include "DataTestSupport.h"
#include "data/streams/NMemoryStream.h"
#include "foundation/NException.h"
#include "graphics/NAlphaMask.h"
#include "graphics/NAlphaMaskFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the word low byte first whatever the host's byte order: 0x00090009 becomes 09 00 09 00.
void PutWord(Bytes& bytes, uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(word >> shift));
}

/// The header of a block for a mask of width x height.
Bytes BlockHeader(int32_t width, int32_t height) {
    Bytes bytes;
    PutWord(bytes, static_cast<uint32_t>(width));
    PutWord(bytes, static_cast<uint32_t>(height));
    PutWord(bytes, 0x00090009); // sector counts, not used
    PutWord(bytes, 0);
    PutWord(bytes, 0);
    return bytes;
}

// Eight bytes in all: state 0, then a word in place of 256 values.
void PutUniformSector(Bytes& bytes, uint8_t value) {
    PutWord(bytes, 0);
    PutWord(bytes, 0xABCDEF00u | value); // only the low byte counts
}

/// A sector whose value at (x, y) is `value(x, y)`.
template <class Value> void PutValuesSector(Bytes& bytes, Value value) {
    // State 1 is followed by all 256 values, row by row, even where the mask ends inside the
    // sector.
    PutWord(bytes, 1);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            bytes.push_back(value(x, y));
}

void PutTerminator(Bytes& bytes) {
    bytes.insert(bytes.end(), {'M', 'A', 'S', 'K'});
}

/// A 19 x 11 mask as the built-in ones are stored: header, two sectors with values, terminator.
Bytes BuiltInStyleBlock() {
    Bytes bytes = BlockHeader(19, 11);
    // x * 16 + y differs at every position of the sector and reaches 255 at (15, 15), so swapped
    // axes would show.
    PutValuesSector(bytes, [](int x, int y) { return static_cast<uint8_t>(x * 16 + y); });
    PutValuesSector(bytes, [](int x, int y) { return static_cast<uint8_t>(255 - x - y); });
    PutTerminator(bytes);
    return bytes;
}

TEST(AlphaMaskFile, BuiltInBlockOfTwoValueSectorsLoadsFromMemoryInPlace) {
    const Bytes block = BuiltInStyleBlock();
    ASSERT_EQ(block.size(), 544u);
    const Bytes copy = block;
    NAlphaMask mask;
    NLoadAlphaMaskFromMemory(mask, block.data(), static_cast<int32_t>(block.size()));
    EXPECT_EQ(block, copy);
    ASSERT_EQ(mask.Width(), 19);
    ASSERT_EQ(mask.Height(), 11);
    EXPECT_EQ(mask.ClipRect(), (NRect{0, 0, 18, 10}));
    EXPECT_FALSE(mask.HasSpanList());
    // Columns from 16 on come from the second sector, whose x starts again at 0: (18, 10) gives
    // 255 - 2 - 10 = 243.
    for (int32_t y = 0; y < 11; ++y)
        for (int32_t x = 0; x < 19; ++x)
            ASSERT_EQ(mask.Value(x, y), x < 16 ? x * 16 + y : 255 - (x - 16) - y) << x << ", " << y;
}

TEST(AlphaMaskFile, UniformSectorsTakeTheLowByteAndHoldNoValues) {
    // 20 x 17 pixels need two sectors across and two down; column 19 is column 3 of the right-hand
    // ones.
    Bytes block = BlockHeader(20, 17);
    PutUniformSector(block, 0x40);
    PutValuesSector(block, [](int x, int) { return static_cast<uint8_t>(x); });
    PutUniformSector(block, 0xFF);
    PutUniformSector(block, 0);
    PutTerminator(block);
    NAlphaMask mask;
    NLoadAlphaMaskFromMemory(mask, block.data(), static_cast<int32_t>(block.size()));
    ASSERT_EQ(mask.Sectors().size(), 4u);
    EXPECT_EQ(mask.SectorAt(0, 0).values, nullptr);
    EXPECT_EQ(mask.Value(3, 5), 0x40);
    EXPECT_EQ(mask.Value(19, 2), 3);
    EXPECT_EQ(mask.Value(0, 16), 0xFF);
    EXPECT_EQ(mask.Value(19, 16), 0);
}

TEST(AlphaMaskFile, DamagedBlocksGiveAnError) {
    const Bytes good = BuiltInStyleBlock();
    Bytes badState = good;
    // Byte 20 is the low byte of the first sector's state, right after the header.
    badState[20] = 2;
    Bytes badTerminator = good;
    badTerminator.back() = 'X';
    Bytes huge = BlockHeader(0x7FFFFFFF, 0x7FFFFFFF);
    // 524273 columns need 32768 sectors, one more than a signed 16-bit number holds.
    Bytes wide = BlockHeader(32767 * 16 + 1, 1);
    // 2048 sectors a side fit 16 bits, so it is the pixel count that is refused.
    Bytes many = BlockHeader(32768, 32768);
    struct Case {
        const char* what;
        Bytes block;
        const char* message;
    };
    // The three size cases hold a header alone; a size error instead of a read error shows that
    // the size is checked before any sector is read.
    const Case cases[] = {
        {"cut in the header", Bytes(good.begin(), good.begin() + 19),
         "Could not read required data from stream."},
        {"cut in a sector", Bytes(good.begin(), good.begin() + 300),
         "Could not read required data from stream."},
        {"cut before the terminator", Bytes(good.begin(), good.end() - 2),
         "Could not read required data from stream."},
        {"a sector of state 2", badState, "Invalid file contents. Invalid sector state."},
        {"another terminator", badTerminator, "Invalid file contents. No alpha mask terminator found."},
        {"2^31 - 1 pixels a side", huge, "Invalid file contents. Invalid alpha mask size."},
        {"more sectors across than 16 bits hold", wide, "Invalid file contents. Invalid alpha mask size."},
        {"2^30 pixels", many, "Invalid file contents. Invalid alpha mask size."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NAlphaMask mask;
        NMemoryStream stream;
        stream.Write(c.block.data(), static_cast<int32_t>(c.block.size()));
        stream.Seek(0, NSeekOrigin::Start);
        const NException error = testsupport::Thrown([&] { NLoadAlphaMask(mask, stream); });
        EXPECT_EQ(testsupport::Utf8(error.Message()), c.message);
        EXPECT_EQ(error.Code(), 256);
    }
}

TEST(AlphaMaskFile, NoPixelsGiveAnEmptyMask) {
    Bytes block = BlockHeader(0, 9);
    PutTerminator(block);
    NAlphaMask mask;
    // Gives the mask old contents that the load has to drop.
    mask.Create(4, 4);
    NLoadAlphaMaskFromMemory(mask, block.data(), static_cast<int32_t>(block.size()));
    EXPECT_EQ(mask.Width(), 0);
    EXPECT_TRUE(mask.Sectors().empty());
}

} // namespace
