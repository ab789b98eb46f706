// Block copy and move on every processor index, against memcpy and memmove of the same bytes.

#include "BasicTest.h"

#include "vectorkit/basic/vkCopy.h"

#include <cstring>

namespace {

// Runs the copy and move functions over Placed buffers of random bytes and compares the results
// byte by byte, also asking each destination's guards whether anything outside it was written. The
// parameterised tests run once per processor index, which Index() names wherever a test reaches
// into vkCopyTable itself. Overlapping moves are judged against memmove on a snapshot of the whole
// area. The two plain tests at the end take no index: one checks the decision to stream for given
// sizes and cache sizes, the other calls the streaming step directly.
class Copy : public EveryIndex {};
class Move : public EveryIndex {};

// Counts of 4-byte elements, grouped around powers of two so that block loops end with no tail, a
// short tail or one element missing; 4099 is 4096 plus a tail of three.
const int32_t kLengths[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 63, 64, 65, 100, 1000, 4099};

TEST_P(Copy, CopiesEveryBitPatternForEveryLengthAndAlignment) {
    // The fixed seed gives the same bytes on every run, so a failing length and offset pair can be
    // repeated.
    std::mt19937 random(7);
    for (const int32_t len : kLengths) {
        const size_t bytes = 4 * static_cast<size_t>(len);
        // Offsets are in bytes: 1 and 2 put the floats off their own 4-byte alignment, while 4, 8
        // and 12 keep it but miss a 16-byte boundary.
        for (const size_t dstOffset : {0, 1, 2, 4, 8, 12, 16, 28}) {
            for (const size_t srcOffset : {0, 3, 4, 12, 20}) {
                Placed src(bytes, srcOffset), dst(bytes, dstOffset);
                src.Randomise(random);
                ASSERT_EQ(vkCopy(src.As<float>(), dst.As<float>(), len), vkOk);
                // Contents are compared as bytes, because random patterns include NaNs, which
                // would not equal themselves as floats.
                ASSERT_EQ(dst.Contents(), src.Contents()) << len << " " << srcOffset << " " << dstOffset;
                ASSERT_TRUE(dst.GuardsIntact()) << len << " " << srcOffset << " " << dstOffset;
            }
        }
    }
}

TEST_P(Copy, EightByteCopyCopiesEightBytesPerElement) {
    std::mt19937 random(8);
    for (const int32_t len : {1, 2, 3, 7, 8, 9, 33, 501}) {
        for (const size_t offset : {0, 4, 8, 13}) {
            Placed src(8 * static_cast<size_t>(len), 8), dst(8 * static_cast<size_t>(len), offset);
            src.Randomise(random);
            // copy64 is taken from the table row of the index under test; its length counts 8-byte
            // elements, so 501 means 4008 bytes.
            ASSERT_EQ(vkCopyTable[Index()]->copy64(src.As<uint64_t>(), dst.As<uint64_t>(), len), vkOk);
            ASSERT_EQ(dst.Contents(), src.Contents()) << len << " " << offset;
            ASSERT_TRUE(dst.GuardsIntact()) << len << " " << offset;
        }
    }
}

TEST_P(Copy, CopyOntoItselfLeavesTheDataAlone) {
    std::mt19937 random(9);
    for (const int32_t len : {1, 17, 1000}) {
        Placed data(4 * static_cast<size_t>(len), 4);
        data.Randomise(random);
        // Source and destination are one buffer here, so the expected bytes must be saved before
        // the call.
        const auto before = data.Contents();
        ASSERT_EQ(vkCopy(data.As<float>(), data.As<float>(), len), vkOk);
        EXPECT_EQ(data.Contents(), before) << len;
    }
}

TEST_P(Copy, LargeCopiesOfSeveralMebibytesArriveWhole) {
    std::mt19937 random(10);
    // 786432 + 37 = 786469 floats, which is 3 MiB plus 148 bytes, so a large copy also has a tail
    // to finish.
    const int32_t len = (3 << 20) / 4 + 37;
    for (const size_t dstOffset : {0, 12}) {
        Placed src(4 * static_cast<size_t>(len), 20), dst(4 * static_cast<size_t>(len), dstOffset);
        src.Randomise(random);
        ASSERT_EQ(vkCopy(src.As<float>(), dst.As<float>(), len), vkOk);
        EXPECT_EQ(dst.Contents(), src.Contents());
        EXPECT_TRUE(dst.GuardsIntact());
    }
}

TEST_P(Move, OverlappingMovesGiveTheSourceAsItWas) {
    std::mt19937 random(11);
    for (const int32_t len : {1, 2, 5, 15, 16, 17, 31, 100, 1000, 4099}) {
        // Negative shifts put the destination below the source and positive ones above, so neither
        // a purely ascending nor a purely descending copy would pass them all. For one element (4
        // bytes), shift 1 overlaps in three bytes and shift 4 no longer overlaps.
        for (const ptrdiff_t shift : {-37, -16, -4, -1, 1, 3, 4, 16, 37}) {
            // The shift counts bytes: source and destination may lie at any distance.
            const size_t bytes = 4 * static_cast<size_t>(len);
            // The 80 spare bytes leave 40 on each side of the source. The largest shift, 37,
            // therefore stays inside the area with 3 bytes left; a larger shift in the list needs
            // more room here.
            Placed area(bytes + 80, 8);
            area.Randomise(random);
            unsigned char* src = area.data() + 40;
            unsigned char* dst = src + shift;
            // The snapshot is taken before vkMove and memmove is applied to it at the same place.
            // Comparing the whole area then also catches stray writes in the spare bytes around
            // the destination.
            std::vector<unsigned char> expected = area.Contents();
            std::memmove(expected.data() + 40 + shift, expected.data() + 40, bytes);
            ASSERT_EQ(vkMove(reinterpret_cast<float*>(src), reinterpret_cast<float*>(dst), len), vkOk);
            ASSERT_EQ(area.Contents(), expected) << len << " shift " << shift;
            ASSERT_TRUE(area.GuardsIntact());
        }
    }
}

TEST_P(Move, DisjointAndIdenticalArraysMoveLikeACopy) {
    std::mt19937 random(12);
    for (const int32_t len : {3, 64, 999}) {
        Placed src(4 * static_cast<size_t>(len), 4), dst(4 * static_cast<size_t>(len), 9);
        src.Randomise(random);
        ASSERT_EQ(vkMove(src.As<float>(), dst.As<float>(), len), vkOk);
        EXPECT_EQ(dst.Contents(), src.Contents());
        // The second move has equal pointers, so the source is saved first and must come out
        // unchanged.
        const auto before = src.Contents();
        ASSERT_EQ(vkMove(src.As<float>(), src.As<float>(), len), vkOk);
        EXPECT_EQ(src.Contents(), before);
    }
}

TEST_P(Copy, RefusesNullPointersAndEmptyLengthsWithoutWriting) {
    float a[4] = {1, 2, 3, 4};
    float b[4] = {5, 6, 7, 8};
    uint64_t c[2] = {1, 2};
    for (auto* operation : {&vkCopy, &vkMove}) {
        // A null pointer together with length 0 must report the pointer, which fixes the order of
        // the two checks.
        EXPECT_EQ(operation(nullptr, b, 0), vkErrNullPointer);
        EXPECT_EQ(operation(a, nullptr, 4), vkErrNullPointer);
        EXPECT_EQ(operation(a, b, 0), vkErrSize);
        EXPECT_EQ(operation(a, b, -1), vkErrSize);
    }
    EXPECT_EQ(vkCopyTable[Index()]->copy64(c, nullptr, 2), vkErrNullPointer);
    // Were a length of 0 taken as one element, c[1] would turn from 2 into 1, which the last check
    // would show.
    EXPECT_EQ(vkCopyTable[Index()]->copy64(c, c + 1, 0), vkErrSize);
    EXPECT_EQ(b[0], 5.0f);
    EXPECT_EQ(b[3], 8.0f);
    EXPECT_EQ(c[1], 2u);
}

VK_ON_EVERY_INDEX(Copy);
VK_ON_EVERY_INDEX(Move);

TEST(CopyStreaming, OnlyCopiesOfHalfTheCacheAndAboveTheIndexLimitWriteAroundTheCache) {
    constexpr size_t KiB = 1024;
    constexpr int32_t oneMiB = 1 << 20;
    // Sizes are in bytes, and streams holds one expected answer per processor index, starting at
    // index 0.
    struct Case {
        size_t bytes;
        int32_t cache;
        bool streams[vkIndexCount];
    };
    // The rows bracket each limit. Index 0 never streams. Index 1 starts above 128 KiB (128 no,
    // 129 yes), index 2 between 129 and 512 KiB, and indices 3 to 5 between 900 and 1024 KiB. The
    // cache must also be at most twice the copy: 300 KiB is refused with a 1 MiB cache, while 1024
    // KiB is exactly half of 2 MiB and streams. A cache size of 0 turns streaming off at any
    // length.
    const Case cases[] = {
        {900 * KiB, oneMiB, {false, true, true, false, false, false}},
        {300 * KiB, oneMiB, {false, false, false, false, false, false}},
        {2048 * KiB, oneMiB, {false, true, true, true, true, true}},
        {128 * KiB, 64 * KiB, {false, false, false, false, false, false}},
        {129 * KiB, 64 * KiB, {false, true, false, false, false, false}},
        {512 * KiB, 64 * KiB, {false, true, true, false, false, false}},
        {1024 * KiB, 2 * oneMiB, {false, true, true, true, true, true}},
        {4096 * KiB, 0, {false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        for (int32_t index = 0; index < vkIndexCount; ++index)
            EXPECT_EQ(vkCopyStreams(index, c.bytes, c.cache), c.streams[index]) << c.bytes << " " << index;
    }
}

TEST(CopyStreaming, StreamingCopyDeliversChunksAndRemainder) {
    // The streaming path runs only on processors whose cache the kit recognises; its steps are the same
    // at every index but for the piece width.
    using Steps = VkCopySteps<vk::sse2::Traits>;
    std::mt19937 random(13);
    // Two lengths given outright, one exact chunk, and two chunks with 37 bytes left over for the
    // remainder path.
    for (const size_t bytes : {size_t{16}, size_t{100}, Steps::kChunk, 2 * Steps::kChunk + 37}) {
        // Only the source is displaced; the destination stays at offset 0 when the streaming step
        // is called directly.
        Placed src(bytes, 5), dst(bytes, 0);
        src.Randomise(random);
        Steps::Stream(src.data(), dst.data(), bytes);
        EXPECT_EQ(dst.Contents(), src.Contents()) << bytes;
        EXPECT_TRUE(dst.GuardsIntact()) << bytes;
    }
}

} // namespace
