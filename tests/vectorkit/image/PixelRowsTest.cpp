// The pixel row kernels of every vector index against per-byte and per-pixel loops: rows at any address,
// every pixel size, masks and channel selections, counts around the group sizes, and nothing written for
// a count below 1.

#include "ImageTestSupport.h"

#include "vectorkit/image/vkPixelRows.h"

#include <cstdint>
#include <vector>

namespace {

/// Runs its tests on the kernel set of each vector index this processor runs.
class PixelRows : public ::testing::TestWithParam<int32_t> {
protected:
    // A skip in SetUp keeps the test body from running, so no kernel executes instructions that
    // this processor lacks.
    void SetUp() override {
        if (GetParam() > vkSupportedCpuIndex())
            GTEST_SKIP() << "this processor does not run index " << GetParam();
    }
    // Entry 0 of the table is null, so the parameter must be at least 1; the range below starts
    // there.
    const VkPixelRowKernels& Set() const { return *vkPixelRowTable[GetParam()]; }
};

INSTANTIATE_TEST_SUITE_P(EverySet, PixelRows, ::testing::Range(1, vkIndexCount), IndexName);

// The vector is exactly n bytes long, with no slack, so a memory checker can notice a kernel that
// reads too far.
std::vector<unsigned char> RandomBytes(size_t n, std::mt19937& random) {
    std::vector<unsigned char> bytes(n);
    for (unsigned char& b : bytes)
        b = static_cast<unsigned char>(random());
    return bytes;
}

/// One mask byte per pixel: mixed (zeros, ones, 255 and other values), none selected, or all selected.
enum class MaskKind { Mixed, None, All };

std::vector<unsigned char> MaskOf(MaskKind kind, size_t count, std::mt19937& random) {
    std::vector<unsigned char> mask(count);
    for (unsigned char& m : mask) {
        // Drawn for None as well, so that each kind uses up the same amount of the random
        // sequence.
        const auto r = static_cast<unsigned char>(random());
        switch (kind) {
        case MaskKind::Mixed:
            // A quarter each of 0, 1 and 255, and the rest stay as drawn: 8 gives 0, 5 gives 1, 6
            // gives 255 and 7 stays 7. Any value but zero selects, so a kernel that tests only the
            // top bit of the mask byte would miss 1 and 7.
            m = r % 4 == 0 ? 0 : r % 4 == 1 ? 1 : r % 4 == 2 ? 255 : r;
            break;
        case MaskKind::None:
            m = 0;
            break;
        case MaskKind::All:
            // A drawn 0 would deselect the pixel, so it becomes 1.
            m = r == 0 ? 1 : r;
            break;
        }
    }
    return mask;
}

// Reads pointers only and calls no kernel, so it can look at the sets of indices that this
// processor does not run.
TEST(PixelRowTable, IndexZeroHasNoSetAndEveryVectorIndexHasAFullOne) {
    EXPECT_EQ(vkPixelRowTable[vkIndexX87], nullptr);
    for (int32_t index = 1; index < vkIndexCount; ++index) {
        const VkPixelRowKernels* set = vkPixelRowTable[index];
        ASSERT_NE(set, nullptr);
        EXPECT_NE(set->fillMasked12, nullptr);
        EXPECT_NE(set->copyMasked2, nullptr);
    }
}

TEST_P(PixelRows, RowCopyCopiesEveryByteWithAndWithoutStreaming) {
    std::mt19937 random(31);
    // Lengths on and next to 16, 64 and 256 bytes, where a vector loop hands over to its
    // remainder; 0 must leave the row alone.
    for (const size_t bytes : {0, 1, 3, 4, 15, 16, 17, 31, 63, 64, 65, 100, 255, 256, 1000, 4097}) {
        for (const size_t srcOffset : {0, 1, 4, 8, 12}) {
            for (const size_t dstOffset : {0, 3, 4, 12}) {
                // The flag may change how the bytes are stored but not the result, so both values
                // share one expectation.
                for (const int32_t streaming : {0, 1}) {
                    Placed src(bytes, srcOffset), dst(bytes, dstOffset);
                    src.Randomise(random);
                    // With random content before the call, bytes that the kernel leaves out do not
                    // pass for copied ones.
                    dst.Randomise(random);
                    Set().copy(src.data(), dst.data(), bytes, streaming);
                    ASSERT_EQ(dst.Contents(), src.Contents())
                        << bytes << " " << srcOffset << " " << dstOffset << " " << streaming;
                    ASSERT_TRUE(dst.GuardsIntact()) << bytes << " " << srcOffset << " " << dstOffset;
                }
            }
        }
    }
    // Streaming copies go in chunks of 256 KiB; one of two chunks and a remainder.
    const size_t large = 2 * 256 * 1024 + 37;
    // 524,325 bytes: two chunks and 37 more. The offsets 5 and 12 differ by 7, so source and
    // destination are never on a 16-byte boundary together and the copy cannot use aligned access
    // on both sides.
    Placed src(large, 5), dst(large, 12);
    src.Randomise(random);
    Set().copy(src.data(), dst.data(), large, 1);
    EXPECT_EQ(dst.Contents(), src.Contents());
    EXPECT_TRUE(dst.GuardsIntact());
}

struct FillKernel {
    size_t pixel;
    // A pointer to member, so that one table serves all the sets: the test applies it to the set
    // of its own index.
    VkRowFillKernel VkPixelRowKernels::*kernel;
};

// Pixels of 3, 6 and 12 bytes do not divide a 16-byte vector: their pattern comes back to its
// start only after 48 bytes, three vectors, while the other sizes repeat in each one.
const FillKernel kFills[] = {
    {1, &VkPixelRowKernels::fill1},   {2, &VkPixelRowKernels::fill2},   {3, &VkPixelRowKernels::fill3},
    {4, &VkPixelRowKernels::fill4},   {6, &VkPixelRowKernels::fill6},   {8, &VkPixelRowKernels::fill8},
    {12, &VkPixelRowKernels::fill12}, {16, &VkPixelRowKernels::fill16},
};

TEST_P(PixelRows, FillsLeaveEveryPixelsBytesInOrderAtAnyAddress) {
    std::mt19937 random(32);
    for (const FillKernel& fill : kFills) {
        // The pattern is exactly one pixel: the kernels read no more of it.
        const std::vector<unsigned char> pixel = RandomBytes(fill.pixel, random);
        for (const size_t count : {0, 1, 2, 3, 5, 15, 16, 17, 21, 33, 64, 100, 257}) {
            // The fill kernels take their length in bytes, and it is a whole number of pixels
            // here; the masked kernels further down take a pixel count.
            const size_t bytes = count * fill.pixel;
            for (const size_t offset : {0, 1, 3, 4, 7, 8, 12, 15}) {
                for (const int32_t streaming : {0, 1}) {
                    Placed dst(bytes, offset);
                    dst.Randomise(random);
                    (Set().*fill.kernel)(pixel.data(), dst.data(), bytes, streaming);
                    for (size_t i = 0; i < bytes; ++i) {
                        // The pattern counts from the row's start, not from an aligned address:
                        // with 6-byte pixels byte 16 must be pixel[4], whatever the offset.
                        ASSERT_EQ(dst.data()[i], pixel[i % fill.pixel])
                            << fill.pixel << "-byte pixels, " << count << " at offset " << offset << ", byte "
                            << i;
                    }
                    ASSERT_TRUE(dst.GuardsIntact()) << fill.pixel << " " << count << " " << offset;
                }
            }
        }
    }
}

// Both kernels have the same signature, but the first argument of a copy is a whole row and that
// of a fill is a single pixel.
struct MaskedKernels {
    size_t pixel;
    VkRowMaskedKernel VkPixelRowKernels::*copy;
    VkRowMaskedKernel VkPixelRowKernels::*fill;
};

const MaskedKernels kMasked[] = {
    {1, &VkPixelRowKernels::copyMasked1, &VkPixelRowKernels::fillMasked1},
    {2, &VkPixelRowKernels::copyMasked2, &VkPixelRowKernels::fillMasked2},
    {3, &VkPixelRowKernels::copyMasked3, &VkPixelRowKernels::fillMasked3},
    {4, &VkPixelRowKernels::copyMasked4, &VkPixelRowKernels::fillMasked4},
    {6, &VkPixelRowKernels::copyMasked6, &VkPixelRowKernels::fillMasked6},
    {12, &VkPixelRowKernels::copyMasked12, &VkPixelRowKernels::fillMasked12},
};

TEST_P(PixelRows, MaskedCopiesAndFillsWriteExactlyTheSelectedPixels) {
    std::mt19937 random(33);
    for (const MaskedKernels& k : kMasked) {
        const std::vector<unsigned char> value = RandomBytes(k.pixel, random);
        // Counts on and beside multiples of 16 mask bytes; a count of 0 has its own test below.
        for (const size_t count : {1, 7, 15, 16, 17, 31, 32, 33, 100, 250}) {
            for (const MaskKind kind : {MaskKind::Mixed, MaskKind::None, MaskKind::All}) {
                const std::vector<unsigned char> mask = MaskOf(kind, count, random);
                for (const size_t offset : {0, 1, 4, 8, 12}) {
                    const size_t bytes = count * k.pixel;
                    // The source and the mask are exactly as long as the row: nothing beyond is read.
                    const std::vector<unsigned char> src = RandomBytes(bytes, random);
                    Placed dst(bytes, offset);
                    dst.Randomise(random);
                    const std::vector<unsigned char> before = dst.Contents();
                    // Both expectations start from the row's old content, so a pixel that is not
                    // selected has to keep its bytes.
                    std::vector<unsigned char> copied = before, filled = before;
                    for (size_t p = 0; p < count; ++p) {
                        // The mask is tested in the loop condition: for a zero mask byte the loop
                        // body does not run at all.
                        for (size_t b = 0; mask[p] != 0 && b < k.pixel; ++b) {
                            copied[p * k.pixel + b] = src[p * k.pixel + b];
                            filled[p * k.pixel + b] = value[b];
                        }
                    }
                    const auto n = static_cast<int32_t>(count);
                    (Set().*k.copy)(src.data(), dst.data(), n, mask.data());
                    ASSERT_EQ(dst.Contents(), copied)
                        << k.pixel << "-byte copy of " << count << " at " << offset;
                    // Puts the old row back, since the expected fill was built on that content and
                    // not on the result of the copy.
                    std::memcpy(dst.data(), before.data(), bytes);
                    (Set().*k.fill)(value.data(), dst.data(), n, mask.data());
                    ASSERT_EQ(dst.Contents(), filled)
                        << k.pixel << "-byte fill of " << count << " at " << offset;
                    // Checked once for both calls, as nothing repairs the guards in between.
                    ASSERT_TRUE(dst.GuardsIntact()) << k.pixel << " " << count << " " << offset;
                }
            }
        }
    }
}

TEST_P(PixelRows, SelectiveKernelsWriteNothingForACountBelowOne) {
    std::mt19937 random(34);
    const std::vector<unsigned char> src = RandomBytes(256, random);
    // Everything is selected, so the mask cannot hide a kernel that handles a pixel in spite of
    // the count.
    const std::vector<unsigned char> mask(64, 0xFF);
    // INT32_MIN is the hard one: turned into an unsigned length it is huge, and taking 1 from it
    // overflows.
    for (const int32_t count : {0, -1, INT32_MIN}) {
        for (const size_t offset : {1, 4, 12}) {
            Placed dst(192, offset);
            dst.Randomise(random);
            const std::vector<unsigned char> before = dst.Contents();
            for (const MaskedKernels& k : kMasked) {
                (Set().*k.copy)(src.data(), dst.data(), count, mask.data());
                (Set().*k.fill)(src.data(), dst.data(), count, mask.data());
            }
            Set().copyThreeOfFour8(src.data(), dst.data(), count);
            Set().copyThreeOfFour16(src.data(), dst.data(), count);
            Set().insertChannel(src.data(), dst.data(), count);
            Set().extractChannel(src.data(), dst.data(), count);
            // One comparison covers all the kernels above, because each should leave the row as it
            // found it.
            EXPECT_EQ(dst.Contents(), before) << count << " at " << offset;
            EXPECT_TRUE(dst.GuardsIntact());
        }
    }
}

TEST_P(PixelRows, ThreeOfFourCopiesKeepTheFourthChannel) {
    std::mt19937 random(35);
    struct Kernel {
        // Bytes per channel value: a pixel of four channels is 4 bytes long for the first kernel
        // and 8 for the second.
        size_t channel;
        void (*VkPixelRowKernels::*copy)(const void*, void*, int32_t) noexcept;
    };
    const Kernel kernels[] = {{1, &VkPixelRowKernels::copyThreeOfFour8},
                              {2, &VkPixelRowKernels::copyThreeOfFour16}};
    for (const Kernel& k : kernels) {
        // Counts of channel values; 5, 6 and 7 end inside a pixel.
        for (const int32_t count : {1, 3, 4, 5, 6, 7, 8, 12, 16, 28, 32, 36, 100, 1000}) {
            const size_t bytes = static_cast<size_t>(count) * k.channel;
            for (const size_t srcOffset : {0, 2, 8}) {
                // Offset 1 puts the two-byte channels on odd addresses.
                for (const size_t dstOffset : {0, 1, 2, 4, 8, 12}) {
                    const std::vector<unsigned char> src = RandomBytes(bytes, random);
                    Placed dst(bytes, dstOffset);
                    dst.Randomise(random);
                    std::vector<unsigned char> expected = dst.Contents();
                    for (size_t i = 0; i < bytes; ++i) {
                        // i / channel is the number of the channel value and each fourth one is
                        // kept. With two-byte channels bytes 6 and 7 belong to value 3 and stay,
                        // while byte 8 starts the next pixel and is copied. A count of 5 thus
                        // copies values 0, 1, 2 and 4.
                        if (i / k.channel % 4 != 3)
                            expected[i] = src[i];
                    }
                    // The expected row needs only the plain bytes; this second copy of them gives
                    // the kernel a source at the chosen offset.
                    Placed placedSrc(bytes, srcOffset);
                    std::memcpy(placedSrc.data(), src.data(), bytes);
                    (Set().*k.copy)(placedSrc.data(), dst.data(), count);
                    ASSERT_EQ(dst.Contents(), expected) << k.channel << "-byte channels, " << count << " at "
                                                        << srcOffset << " " << dstOffset;
                    ASSERT_TRUE(dst.GuardsIntact());
                }
            }
        }
    }
}

TEST_P(PixelRows, ChannelInsertAndExtractTouchOnlyTheirChannel) {
    std::mt19937 random(36);
    for (const int32_t count : {1, 2, 15, 16, 17, 18, 33, 100}) {
        const auto n = static_cast<size_t>(count);
        for (size_t channel = 0; channel < 4; ++channel) {
            for (const size_t offset : {0, 1, 3, 4, 8}) {
                // The image ends the heap block, so that a write past it, even of the byte that was there,
                // is seen by the address sanitizer.
                std::vector<unsigned char> block = RandomBytes(offset + 4 * n, random);
                unsigned char* pixels = block.data() + offset;
                const std::vector<unsigned char> plane = RandomBytes(n, random);
                std::vector<unsigned char> expected = block;
                for (size_t i = 0; i < n; ++i)
                    expected[offset + 4 * i + channel] = plane[i];
                // The kernel is not told the channel: the caller moves the pointer to it. For
                // channel 3 the last value goes into the last byte of the block, and storing a
                // whole pixel from there would run 3 bytes past the end.
                Set().insertChannel(plane.data(), pixels + channel, count);
                ASSERT_EQ(block, expected) << count << " channel " << channel << " at " << offset;

                // Read from an array that ends at the last pixel's channel byte.
                const std::vector<unsigned char> channels(pixels + channel,
                                                          pixels + 4 * (n - 1) + channel + 1);
                Placed extracted(n, offset);
                extracted.Randomise(random);
                // The plane put in above has to come out again. For 17 pixels the array has 4 * 16
                // + 1 = 65 bytes, so reading four bytes for the last value would go beyond it.
                Set().extractChannel(channels.data(), extracted.data(), count);
                ASSERT_EQ(extracted.Contents(), plane) << count << " channel " << channel << " at " << offset;
                ASSERT_TRUE(extracted.GuardsIntact());
            }
        }
    }
}

} // namespace
