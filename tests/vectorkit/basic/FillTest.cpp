// Fill and zero on every processor index: exact bit patterns, exactly the bytes asked for, any alignment.

#include "BasicTest.h"

#include "vectorkit/basic/vkFill.h"

namespace {

// Fills and clears Placed buffers at many lengths and byte offsets, then reads every element back
// as bits or bytes and checks the guards, so both a gap and an overrun fail. vkSet, vkSet64,
// vkZero and vkZero64 are called by name, while set128 and zeroBytes are reached through the table
// row of the current index. Buffers to be cleared are filled with random bytes first. The last
// test takes no index and checks only the decision to write around the cache.
class Fill : public EveryIndex {};

const int32_t kLengths[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 100, 4099};
// Byte offsets; the odd ones put even 4-byte elements across their natural alignment.
const size_t kOffsets[] = {0, 1, 2, 3, 4, 6, 8, 12, 20, 31};

TEST_P(Fill, SetWritesTheValuesBitsIntoEveryElementAndNothingElse) {
    // -0, a signalling NaN, a quiet NaN with a payload, an ordinary value.
    for (const uint32_t bits : {0x80000000u, 0x7F800001u, 0xFFC12345u, 0x3FC00000u}) {
        for (const int32_t len : kLengths) {
            for (const size_t offset : kOffsets) {
                Placed dst(4 * static_cast<size_t>(len), offset);
                // The value must travel as a bit pattern. Loading the signalling NaN 0x7F800001
                // into an x87 register, for instance, would quiet it to 0x7FC00001, and the
                // comparison of bits would fail.
                ASSERT_EQ(vkSet(FloatOfBits(bits), dst.As<float>(), len), vkOk);
                for (int32_t i = 0; i < len; ++i)
                    ASSERT_EQ(BitsAt(dst.data(), i), bits) << len << " " << offset << " at " << i;
                ASSERT_TRUE(dst.GuardsIntact()) << len << " " << offset;
            }
        }
    }
}

TEST_P(Fill, Set64WritesTheEightBytePatternIntoEveryElement) {
    // All eight bytes differ, so a swapped half or a pattern shifted by some bytes cannot look
    // right.
    const uint64_t value = 0x0123456789ABCDEFull;
    for (const int32_t len : kLengths) {
        for (const size_t offset : kOffsets) {
            Placed dst(8 * static_cast<size_t>(len), offset);
            ASSERT_EQ(vkSet64(value, dst.As<uint64_t>(), len), vkOk);
            for (int32_t i = 0; i < len; ++i) {
                uint64_t element;
                // At an odd offset the element is not aligned for uint64_t, so it is copied out
                // instead of read through a pointer.
                std::memcpy(&element, dst.data() + 8 * i, 8);
                ASSERT_EQ(element, value) << len << " " << offset << " at " << i;
            }
            ASSERT_TRUE(dst.GuardsIntact()) << len << " " << offset;
        }
    }
}

TEST_P(Fill, Set128WritesTheSixteenBytePatternIntoEveryElement) {
    // The two halves differ, so writing them in the wrong order or repeating one of them fails.
    const VkElement16 value{0x0123456789ABCDEFull, 0xFEDCBA9876543210ull};
    for (const int32_t len : kLengths) {
        for (const size_t offset : kOffsets) {
            Placed dst(16 * static_cast<size_t>(len), offset);
            vkFillTable[Index()]->set128(value, dst.As<VkElement16>(), len);
            for (int32_t i = 0; i < len; ++i) {
                VkElement16 element;
                std::memcpy(&element, dst.data() + 16 * i, 16);
                ASSERT_EQ(element.low, value.low) << len << " " << offset << " at " << i;
                ASSERT_EQ(element.high, value.high) << len << " " << offset << " at " << i;
            }
            ASSERT_TRUE(dst.GuardsIntact()) << len << " " << offset;
        }
    }
}

TEST_P(Fill, ZeroBytesClearsExactlyItsCountAndRefusesBadArguments) {
    const auto zeroBytes = vkFillTable[Index()]->zeroBytes;
    std::mt19937 random(15);
    // These are byte counts, not element counts: 84, for example, is five 16-byte blocks and 4
    // bytes.
    for (const int32_t bytes : {1, 3, 7, 15, 16, 17, 63, 84, 1000}) {
        for (const size_t offset : kOffsets) {
            Placed dst(static_cast<size_t>(bytes), offset);
            // Without random contents, a byte that was skipped could already be zero and go
            // unnoticed.
            dst.Randomise(random);
            ASSERT_EQ(zeroBytes(dst.data(), bytes), vkOk);
            for (const unsigned char byte : dst.Contents())
                ASSERT_EQ(byte, 0) << bytes << " " << offset;
            ASSERT_TRUE(dst.GuardsIntact()) << bytes << " " << offset;
        }
    }
    Placed untouched(8, 0);
    untouched.Randomise(random);
    const auto before = untouched.Contents();
    // With both arguments bad, the null pointer is the one reported.
    EXPECT_EQ(zeroBytes(nullptr, 0), vkErrNullPointer);
    EXPECT_EQ(zeroBytes(untouched.data(), 0), vkErrSize);
    // A negative count must be refused; converted to an unsigned size it would become an enormous
    // one.
    EXPECT_EQ(zeroBytes(untouched.data(), -8), vkErrSize);
    EXPECT_EQ(untouched.Contents(), before);
}

TEST_P(Fill, ZeroClearsExactlyFourOrEightBytesPerElement) {
    std::mt19937 random(21);
    for (const int32_t len : kLengths) {
        for (const size_t offset : kOffsets) {
            // Both functions take a count of elements, so len 5 must clear 20 bytes through vkZero
            // and 40 through vkZero64.
            for (const size_t elementBytes : {size_t{4}, size_t{8}}) {
                Placed dst(elementBytes * static_cast<size_t>(len), offset);
                dst.Randomise(random);
                const VkStatus status =
                    elementBytes == 4 ? vkZero(dst.As<float>(), len) : vkZero64(dst.As<uint64_t>(), len);
                ASSERT_EQ(status, vkOk);
                ASSERT_EQ(dst.Contents(), std::vector<unsigned char>(dst.size(), 0))
                    << len << " " << offset << " " << elementBytes;
                ASSERT_TRUE(dst.GuardsIntact()) << len << " " << offset << " " << elementBytes;
            }
        }
    }
}

TEST_P(Fill, LargeFillsAndClearingsCoverEveryByte) {
    // 786432 + 5 = 786437 floats, 20 bytes more than 3 MiB, so the large path is left with a tail.
    const int32_t len = (3 << 20) / 4 + 5;
    for (const size_t offset : {0, 2, 12}) {
        Placed dst(4 * static_cast<size_t>(len), offset);
        ASSERT_EQ(vkSet(-1.5f, dst.As<float>(), len), vkOk);
        // The fill is sampled at its first, middle and last element; the clearing that follows is
        // compared over every byte.
        EXPECT_EQ(FloatAt(dst.data(), 0), -1.5f);
        EXPECT_EQ(FloatAt(dst.data(), len / 2), -1.5f);
        EXPECT_EQ(FloatAt(dst.data(), len - 1), -1.5f);
        ASSERT_EQ(vkZero(dst.As<float>(), len), vkOk);
        EXPECT_EQ(dst.Contents(), std::vector<unsigned char>(dst.size(), 0)) << offset;
        EXPECT_TRUE(dst.GuardsIntact()) << offset;
    }
}

TEST_P(Fill, RefusesNullPointersAndEmptyLengthsWithoutWriting) {
    float f[2] = {1, 2};
    uint64_t u[2] = {3, 4};
    EXPECT_EQ(vkSet(0.0f, nullptr, 0), vkErrNullPointer);
    EXPECT_EQ(vkSet64(0, nullptr, -1), vkErrNullPointer);
    EXPECT_EQ(vkZero(nullptr, 2), vkErrNullPointer);
    EXPECT_EQ(vkZero64(nullptr, 0), vkErrNullPointer);
    EXPECT_EQ(vkSet(0.0f, f, 0), vkErrSize);
    EXPECT_EQ(vkSet64(0, u, -2), vkErrSize);
    EXPECT_EQ(vkZero(f, 0), vkErrSize);
    EXPECT_EQ(vkZero64(u, -1), vkErrSize);
    // Each refused call with a real buffer would have changed its first element to 0, so these two
    // values show that nothing was written.
    EXPECT_EQ(f[0], 1.0f);
    EXPECT_EQ(u[0], 3u);
}

VK_ON_EVERY_INDEX(Fill);

TEST(FillStreaming, OnlyFillsLargerThanTheCacheWriteAroundIt) {
    constexpr size_t MiB = 1 << 20;
    constexpr int32_t cache = 2 << 20;
    // A cache size of 0 means no streaming, however large the fill.
    EXPECT_FALSE(vkFillStreams(false, 4 * MiB, 4 * MiB, 0));
    // With the flag false, a fill exactly as large as the cache does not stream; the next line,
    // slightly larger, does.
    EXPECT_FALSE(vkFillStreams(false, 2 * MiB, 2 * MiB, cache));
    EXPECT_TRUE(vkFillStreams(false, 2 * MiB + 64, 2 * MiB + 32, cache));
    // A tiny cache alone is not enough: 1 MiB is over a thousand times the 1024 bytes given and is
    // still refused.
    EXPECT_FALSE(vkFillStreams(false, MiB, MiB, 1024));
    // With the flag true, a first count equal to the cache streams, although the second count lies
    // 16 bytes below it.
    EXPECT_TRUE(vkFillStreams(true, 2 * MiB, 2 * MiB - 16, cache));
    EXPECT_FALSE(vkFillStreams(true, MiB / 2, MiB / 2, 1024));
    // Together with the line before, this places the limit for a true flag just above 512 KiB and
    // shows that the first count decides, as the second is the same in both.
    EXPECT_TRUE(vkFillStreams(true, MiB / 2 + 1, MiB / 2, 1024));
}

} // namespace
