// Image copy and fill of 4-byte pixels on every processor index, against byte loops over the same
// rectangles; the choice of streaming stores and the 64-bit image geometry on their own.

#include "ImageTestSupport.h"

#include "vectorkit/image/vkImage.h"

#include <cstdint>

namespace {

// Compares whole buffers, not only rectangles: a Canvas is filled with random bytes, CopiedByBytes
// or FilledByBytes works out what it should hold, and then vkImageCopy4 or vkImageSet4 runs, so a
// stray write between rows or in the margins fails too. The expected bytes start from the
// destination's present content and must therefore be made before the call. The two suites here
// take a processor index as their parameter. The later plain tests pass the index, the sizes and a
// pretended cache straight to the decision and geometry functions, and need no image memory.
class ImageCopy : public EveryIndex {};
class ImageSet : public EveryIndex {};

/// A rectangle of `width` × `height` pixels and the row steps of its two images.
struct Rectangle {
    // Counted in pixels, while the steps are in bytes: a row of width 16 is 64 bytes long.
    int32_t width;
    int32_t height;
    // Used by the copies only; the fills read width, height and dstStep from the same table.
    int32_t srcStep;
    int32_t dstStep;
};

// Steps equal to the row length merge the rows; larger ones leave bytes between the rows; negative ones
// walk upward; a step of 0 or below the row length makes rows share bytes (the later row wins).
const Rectangle kRectangles[] = {
    {1, 1, 4, 4},     {1, 1, 0, -8},      {5, 3, 20, 20},     {16, 8, 64, 64},    {15, 4, 60, 60},
    {16, 4, 80, 64},  {10, 10, 2560, 40}, {10, 10, 40, 2560}, {7, 5, -28, 28},    {33, 6, -140, -200},
    {17, 3, 100, 72}, {3, 4, 0, 12},      {4, 3, 16, 8},      {100, 7, 400, 432}, {257, 9, 1028, 1040},
    {1, 33, 4, 8},    {31, 2, 124, 124},  {64, 3, 256, -256}, {2, 17, 8, 8},
};

TEST_P(ImageCopy, CopiesEveryRectangleAsAByteLoopDoes) {
    // A fixed seed gives the same bytes on every run, so a failure can be repeated. Adding a case
    // shifts the bytes of those after it.
    std::mt19937 random(21);
    for (const Rectangle& r : kRectangles) {
        const size_t rowBytes = 4 * static_cast<size_t>(r.width);
        // From an offset of 4, 8 or 12 some whole pixels lead up to a 16-byte boundary; from 1, 2
        // or 3 no number of them does.
        for (const size_t srcOffset : {0, 1, 2, 4, 8, 12}) {
            for (const size_t dstOffset : {0, 3, 4, 8, 12}) {
                // First() is row 0 also for a negative step: for {7, 5, -28, 28} the source's row
                // 0 lies 4 * 28 = 112 bytes above its lowest row.
                Canvas src(rowBytes, r.height, r.srcStep, srcOffset, random);
                Canvas dst(rowBytes, r.height, r.dstStep, dstOffset, random);
                // Overlapping rows make the row order matter. In {4, 3, 16, 8} rows of 16 bytes
                // land 8 apart, so bytes 8 to 15 end up with the first 8 bytes of row 1, not the
                // last 8 of row 0.
                const auto expected = CopiedByBytes(src, dst, rowBytes, r.height);
                ASSERT_EQ(vkImageCopy4(src.First(), r.srcStep, dst.First(), r.dstStep, r.width, r.height),
                          vkOk);
                ASSERT_EQ(dst.Bytes(), expected)
                    << r.width << "x" << r.height << " steps " << r.srcStep << " " << r.dstStep << " offsets "
                    << srcOffset << " " << dstOffset << ": " << FirstDifference(dst.Bytes(), expected);
            }
        }
    }
}

TEST_P(ImageCopy, ImagesOfMoreThanAMebibyteArriveWhole) {
    // Above 1 MiB the vector indices may write around the cache; contiguous or not, the bytes are the same.
    std::mt19937 random(22);
    // The sizes lie just above 1 MiB or well beyond: 520 * 520 * 4 is 1,081,600 bytes, against
    // 1,048,576. The second has a gap of 4 bytes in the source alone, and the last walks its
    // source upward.
    const Rectangle large[] = {
        {520, 520, 2080, 2080}, {600, 500, 2404, 2400}, {1024, 768, 4096, 4096}, {300, 900, -1200, 1216}};
    for (const Rectangle& r : large) {
        for (const auto& [srcOffset, dstOffset] : {std::pair<size_t, size_t>{4, 12}, {3, 1}}) {
            const size_t rowBytes = 4 * static_cast<size_t>(r.width);
            Canvas src(rowBytes, r.height, r.srcStep, srcOffset, random);
            Canvas dst(rowBytes, r.height, r.dstStep, dstOffset, random);
            const auto expected = CopiedByBytes(src, dst, rowBytes, r.height);
            ASSERT_EQ(vkImageCopy4(src.First(), r.srcStep, dst.First(), r.dstStep, r.width, r.height), vkOk);
            ASSERT_EQ(dst.Bytes(), expected) << r.width << "x" << r.height << " offsets " << srcOffset << " "
                                             << dstOffset << ": " << FirstDifference(dst.Bytes(), expected);
        }
    }
}

TEST_P(ImageCopy, RefusesNullPointersFirstThenEmptySizesAndWritesNothing) {
    uint32_t src[4] = {1, 2, 3, 4};
    uint32_t dst[4] = {5, 6, 7, 8};
    // Pointer and sizes are both bad here, so the result shows which check comes first.
    EXPECT_EQ(vkImageCopy4(nullptr, 4, dst, 4, 0, 0), vkErrNullPointer);
    EXPECT_EQ(vkImageCopy4(src, 4, nullptr, 4, 1, 1), vkErrNullPointer);
    EXPECT_EQ(vkImageCopy4(src, 4, dst, 4, 0, 1), vkErrSize);
    EXPECT_EQ(vkImageCopy4(src, 4, dst, 4, 1, 0), vkErrSize);
    EXPECT_EQ(vkImageCopy4(src, 4, dst, 4, -3, 2), vkErrSize);
    EXPECT_EQ(vkImageCopy4(src, 4, dst, 4, 2, INT32_MIN), vkErrSize);
    if constexpr (sizeof(void*) == 4) {
        // A row of 2^30 pixels is longer than a 32-bit address space: refused, not cut short.
        EXPECT_EQ(vkImageCopy4(src, 0, dst, 0, 1 << 30, 1), vkErrSize);
    }
    // One look after all the calls is enough, because nothing restores dst in between.
    EXPECT_EQ(dst[0], 5u);
    EXPECT_EQ(dst[3], 8u);
}

TEST_P(ImageSet, FillsEveryRectangleWithThePixelsBytesInOrder) {
    std::mt19937 random(23);
    // Four different bytes, so that a pattern written in rotated order cannot pass.
    const unsigned char pixel[4] = {0x11, 0x82, 0xF3, 0x04};
    for (const Rectangle& r : kRectangles) {
        const size_t rowBytes = 4 * static_cast<size_t>(r.width);
        // At offset 1 the first 16-byte boundary is at byte 15 of the row, which must hold
        // pixel[3]: a fill with aligned stores has to rotate its pattern.
        for (const size_t offset : {0, 1, 2, 3, 4, 7, 8, 12}) {
            Canvas dst(rowBytes, r.height, r.dstStep, offset, random);
            // Each dstStep in the table is a multiple of 4, so overlapping rows agree on their
            // shared bytes and, unlike in a copy, their order does not show.
            const auto expected = FilledByBytes(dst, pixel, rowBytes, r.height);
            ASSERT_EQ(vkImageSet4(pixel, dst.First(), r.dstStep, r.width, r.height), vkOk);
            ASSERT_EQ(dst.Bytes(), expected)
                << r.width << "x" << r.height << " step " << r.dstStep << " offset " << offset << ": "
                << FirstDifference(dst.Bytes(), expected);
        }
    }
}

TEST_P(ImageSet, ImagesOfMoreThanAMebibyteAreFilledWhole) {
    std::mt19937 random(24);
    const unsigned char pixel[4] = {0xDE, 0xAD, 0xBE, 0xEF};
    // The first is a single row of 262145 * 4 bytes, 1 MiB + 4, whose step of 0 is never walked.
    // The last walks upward with 16 bytes between its rows of 2800.
    const Rectangle large[] = {
        {262145, 1, 0, 0}, {520, 520, 0, 2080}, {1024, 1024, 0, 4096}, {700, 500, 0, -2816}};
    for (const Rectangle& r : large) {
        for (const size_t offset : {5, 12}) {
            const size_t rowBytes = 4 * static_cast<size_t>(r.width);
            Canvas dst(rowBytes, r.height, r.dstStep, offset, random);
            const auto expected = FilledByBytes(dst, pixel, rowBytes, r.height);
            ASSERT_EQ(vkImageSet4(pixel, dst.First(), r.dstStep, r.width, r.height), vkOk);
            ASSERT_EQ(dst.Bytes(), expected) << r.width << "x" << r.height << " offset " << offset << ": "
                                             << FirstDifference(dst.Bytes(), expected);
        }
    }
}

TEST_P(ImageSet, RefusesNullPointersFirstThenEmptySizesAndWritesNothing) {
    const unsigned char pixel[4] = {1, 2, 3, 4};
    uint32_t dst[4] = {5, 6, 7, 8};
    EXPECT_EQ(vkImageSet4(nullptr, dst, 16, 1, 1), vkErrNullPointer);
    EXPECT_EQ(vkImageSet4(pixel, nullptr, 16, 0, 0), vkErrNullPointer);
    EXPECT_EQ(vkImageSet4(pixel, dst, 16, 1, 0), vkErrSize);
    EXPECT_EQ(vkImageSet4(pixel, dst, 16, 0, 1), vkErrSize);
    EXPECT_EQ(vkImageSet4(pixel, dst, 16, 4, -1), vkErrSize);
    if constexpr (sizeof(void*) == 4) {
        EXPECT_EQ(vkImageSet4(pixel, dst, 0, 1 << 30, 1), vkErrSize);
    }
    EXPECT_EQ(dst[0], 5u);
    EXPECT_EQ(dst[3], 8u);
}

VK_ON_EVERY_INDEX(ImageCopy);
VK_ON_EVERY_INDEX(ImageSet);

/// A cache size query that answers as told and counts the calls.
struct DescribedCache {
    // Static because Query is handed over as a plain function and has no object to read its answer
    // from.
    static inline VkStatus status = vkOk;
    static inline int32_t size = 0;
    static inline int asked = 0;

    // Call this before each decision: it also clears the count, which would otherwise run on from
    // one index to the next.
    static void Describe(VkStatus s, int32_t bytes) {
        status = s;
        size = bytes;
        asked = 0;
    }
    static VkStatus Query(int32_t* out) noexcept {
        ++asked;
        *out = status == vkOk ? size : 0;
        // A failed query leaves a size of 0. A caller that ignored the status would find any image
        // large enough to stream, which the cases with an error status catch.
        return status;
    }
};

// One step serves both images, so the rows merge exactly when it equals 4 * width. EXPECT is used
// because ASSERT needs a function that returns void.
VkImageRuns RunsOf(int32_t width, int32_t height, int32_t step) {
    VkImageRuns runs;
    EXPECT_TRUE(vkImageRunsOf(width, 4, height, step, step, runs));
    return runs;
}

constexpr int32_t MiB = 1024 * 1024;

// As the table has it, index 0 never streams, and 1 and 2 stream above 1 MiB in total without
// asking. Indices 3 to 5 ask from 2 MiB on and stream from half the cache size; for separate rows
// of 16 bytes they do not even ask.
TEST(ImageStreaming, CopiesStreamAboveTheirIndexsSizeAndOnlyThenAskTheCache) {
    struct Case {
        const char* what;
        VkImageRuns runs;
        VkStatus cacheStatus;
        int32_t cache;
        bool streams[vkIndexCount];
        // Tells a refusal by size from one by the cache: at 2 MiB - 4 indices 3 to 5 decline
        // unasked, at 12 MiB - 4 they ask and then decline, being below half of 24 MiB.
        bool asks[vkIndexCount];
    };
    const Case cases[] = {
        {"1 MiB", RunsOf(MiB / 4, 1, MiB), vkOk, 64 * 1024, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
        {"1 MiB + 4",
         RunsOf(MiB / 4 + 1, 1, MiB + 4),
         vkOk,
         64 * 1024,
         {0, 1, 1, 0, 0, 0},
         {0, 0, 0, 0, 0, 0}},
        {"2 MiB - 4", RunsOf(MiB / 2 - 1, 1, 0), vkOk, 64 * 1024, {0, 1, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
        {"2 MiB, 4 MiB cache", RunsOf(MiB / 2, 1, 0), vkOk, 4 * MiB, {0, 1, 1, 1, 1, 1}, {0, 0, 0, 1, 1, 1}},
        {"12 MiB - 4, 24 MiB cache",
         RunsOf(3 * MiB - 1, 1, 0),
         vkOk,
         24 * MiB,
         {0, 1, 1, 0, 0, 0},
         {0, 0, 0, 1, 1, 1}},
        {"12 MiB, 24 MiB cache",
         RunsOf(3 * MiB, 1, 0),
         vkOk,
         24 * MiB,
         {0, 1, 1, 1, 1, 1},
         {0, 0, 0, 1, 1, 1}},
        {"no cache known",
         RunsOf(4 * MiB, 1, 0),
         vkErrCacheSizeUnknown,
         0,
         {0, 1, 1, 0, 0, 0},
         {0, 0, 0, 1, 1, 1}},
        {"other processor",
         RunsOf(4 * MiB, 1, 0),
         vkErrCpuNotSupported,
         0,
         {0, 1, 1, 0, 0, 0},
         {0, 0, 0, 1, 1, 1}},
        // Rows of 16 bytes apart from each other: short rows never stream.
        {"short rows", RunsOf(4, 3 * MiB / 16, 32), vkOk, 64 * 1024, {0, 1, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
        // The same rows back to back are one run.
        {"merged short rows",
         RunsOf(4, MiB / 2, 16),
         vkOk,
         64 * 1024,
         {0, 1, 1, 1, 1, 1},
         {0, 0, 0, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        for (int32_t index = 0; index < vkIndexCount; ++index) {
            DescribedCache::Describe(c.cacheStatus, c.cache);
            EXPECT_EQ(vkImageCopyStreams(index, c.runs, &DescribedCache::Query), c.streams[index])
                << c.what << " index " << index;
            // Exactly one query, so asking twice fails as well.
            EXPECT_EQ(DescribedCache::asked, c.asks[index] ? 1 : 0) << c.what << " index " << index;
        }
    }
}

// Fills differ from copies in both limits: index 1 asks above 512 KiB and 2 to 5 above 1 MiB, and
// the size must then reach the whole cache, not half. With a 4 MiB cache, 4 MiB streams and 4 MiB
// - 4 does not.
TEST(ImageStreaming, FillsAtLeastAsLargeAsAKnownCacheStream) {
    struct Case {
        uint64_t bytes;
        VkStatus cacheStatus;
        int32_t cache;
        bool streams[vkIndexCount];
        bool asks[vkIndexCount];
    };
    const Case cases[] = {
        {512 * 1024, vkOk, 64 * 1024, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
        {512 * 1024 + 4, vkOk, 64 * 1024, {0, 1, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}},
        {MiB, vkOk, 64 * 1024, {0, 1, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}},
        {MiB + 4, vkOk, 64 * 1024, {0, 1, 1, 1, 1, 1}, {0, 1, 1, 1, 1, 1}},
        {4 * MiB, vkOk, 4 * MiB, {0, 1, 1, 1, 1, 1}, {0, 1, 1, 1, 1, 1}},
        {4 * MiB - 4, vkOk, 4 * MiB, {0, 0, 0, 0, 0, 0}, {0, 1, 1, 1, 1, 1}},
        {8 * MiB, vkErrCpuNotSupported, 0, {0, 0, 0, 0, 0, 0}, {0, 1, 1, 1, 1, 1}},
        {8 * MiB, vkErrCacheSizeUnknown, 0, {0, 0, 0, 0, 0, 0}, {0, 1, 1, 1, 1, 1}},
        // An image of 4 GiB + 4 bytes is not taken for one of 4 bytes.
        {(uint64_t{1} << 32) + 4, vkOk, 24 * MiB, {0, 1, 1, 1, 1, 1}, {0, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        for (int32_t index = 0; index < vkIndexCount; ++index) {
            DescribedCache::Describe(c.cacheStatus, c.cache);
            EXPECT_EQ(vkImageSetStreams(index, c.bytes, &DescribedCache::Query), c.streams[index])
                << c.bytes << " index " << index;
            EXPECT_EQ(DescribedCache::asked, c.asks[index] ? 1 : 0) << c.bytes << " index " << index;
        }
    }
}

TEST(ImageGeometry, RowsMergeOnlyWhenBothStepsEqualTheRowLength) {
    struct Case {
        int32_t width, height, srcStep, dstStep;
        bool merged;
    };
    // Rows at -16 touch each other too, but run upward, so one forward run would put them in the
    // wrong order. A single row with steps of 0 counts as unmerged, though it is one run either
    // way.
    const Case cases[] = {
        {4, 8, 16, 16, true}, {4, 8, 16, 20, false}, {4, 8, 20, 16, false}, {4, 8, -16, -16, false},
        {4, 8, 0, 0, false},  {1, 1, 4, 4, true},    {1, 1, 0, 0, false},
    };
    for (const Case& c : cases) {
        VkImageRuns runs;
        ASSERT_TRUE(vkImageRunsOf(c.width, 4, c.height, c.srcStep, c.dstStep, runs));
        EXPECT_EQ(runs.merged, c.merged) << c.srcStep << " " << c.dstStep;
        EXPECT_EQ(runs.rowBytes, 4u * c.width);
        EXPECT_EQ(runs.runs, c.merged ? 1 : c.height);
        // For {4, 8, 16, 16} this is one run of 128 bytes; with a step of 20 on either side it is
        // 8 runs of 16. The total is 128 in both.
        EXPECT_EQ(runs.runBytes, c.merged ? 4u * c.width * c.height : 4u * c.width);
        EXPECT_EQ(runs.totalBytes, 4u * c.width * c.height);
    }
}

TEST(ImageGeometry, SizesAreWorkedOutInSixtyFourBits) {
    // 40,000 × 30,000 pixels are 4.8 GB: in 32 bits that would wrap to about 505 MB.
    VkImageRuns runs;
    ASSERT_TRUE(vkImageRunsOf(40000, 4, 30000, 160004, 160000, runs));
    EXPECT_EQ(runs.totalBytes, 4'800'000'000u);
    EXPECT_EQ(runs.runBytes, 160000u);
    EXPECT_EQ(runs.runs, 30000);

    // A row of 2^31 bytes: no 32-bit step can equal it, so such rows are never merged.
    ASSERT_TRUE(vkImageRunsOf(1 << 29, 4, 3, INT32_MIN, INT32_MIN, runs));
    // INT32_MIN has the same low 32 bits as 2^31, so a comparison cut to 32 bits would merge these
    // rows.
    EXPECT_FALSE(runs.merged);

    if constexpr (sizeof(size_t) == 8) {
        ASSERT_TRUE(vkImageRunsOf(40000, 4, 30000, 160000, 160000, runs));
        EXPECT_TRUE(runs.merged);
        EXPECT_EQ(runs.runBytes, 4'800'000'000u);
        // The largest rectangle: every product stays exact.
        ASSERT_TRUE(vkImageRunsOf(INT32_MAX, 4, INT32_MAX, 0, 0, runs));
        EXPECT_EQ(runs.rowBytes, 4 * static_cast<uint64_t>(INT32_MAX));
        // 4 * (2^31 - 1)^2 is 2^64 - 2^34 + 4, which still fits in 64 unsigned bits.
        EXPECT_EQ(runs.totalBytes, 4 * static_cast<uint64_t>(INT32_MAX) * INT32_MAX);
    }
}

TEST(ImageGeometry, RunsBeyondTheAddressSpaceAreRefused) {
    // As a 32-bit build sees them: a row, or merged rows, of 4 GiB or more cannot lie in memory.
    constexpr uint64_t k32Bits = UINT32_MAX;
    VkImageRuns runs;
    // 2^30 pixels are 2^32 bytes, one more than the limit; the last check below, one pixel
    // shorter, is the longest row that fits.
    EXPECT_FALSE(vkImageRunsOf(1 << 30, 4, 1, 0, 0, runs, k32Bits));
    EXPECT_FALSE(vkImageRunsOf(40000, 4, 30000, 160000, 160000, runs, k32Bits));
    // The limit holds for a run, not for the total: 4 bytes between the source rows keep the runs
    // at 160,000 bytes, and the same 4.8 GB is accepted.
    EXPECT_TRUE(vkImageRunsOf(40000, 4, 30000, 160004, 160000, runs, k32Bits));
    EXPECT_EQ(runs.runBytes, 160000u);
    EXPECT_TRUE(vkImageRunsOf((1 << 30) - 1, 4, 1, 0, 0, runs, k32Bits));
}

} // namespace
