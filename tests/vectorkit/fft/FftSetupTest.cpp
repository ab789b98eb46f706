// The specification set-up of every processor index: the scaling fields, the work-buffer sizes of each
// index's methods, failed creations, and the tables' layouts and values against independent formulas.

#include "FftOracle.h"
#include "FftTestSupport.h"

#include "vectorkit/fft/vkFftTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace fft_test;
using fft_oracle::kTwoPi;

/// Creates at a forced index, for the tests of one index's tables.
class FftSetup : public ::testing::Test {
protected:
    // Indices are ordered, so an index runs when it is no higher than the one the processor
    // supports. Tests that loop over indices pass over the rest with `continue`, and so check
    // fewer tables on an older processor.
    static bool Runs(int32_t index) { return index <= vkSupportedCpuIndex(); }
};

// The forced index lives as long as this call, so it covers the creation and not the later use of
// the specification. The default flag 8 asks for no scaling in either direction.
Spec CreateAt(int32_t index, int32_t order, int32_t flag = 8) {
    VkForcedCpuIndex forced(index);
    return Create(order, flag);
}

int32_t BufferSizeOf(const VkFftSpec* spec) {
    // No expected size is negative, so -1 shows a call that returned without writing.
    int32_t size = -1;
    EXPECT_EQ(vkFftGetBufferSize(spec, &size), vkOk);
    return size;
}

/// cos(2πq/L) or -sin(2πq/L) from long double, for comparing table values that are float roundings.
long double CosOf(long double q, long double length) {
    return std::cos(kTwoPi * q / length);
}
long double MinusSinOf(long double q, long double length) {
    // At q = 0 this gives -0, which compares equal to +0. Tests that care about the sign of a zero
    // check the bits separately.
    return -std::sin(kTwoPi * q / length);
}

/// A table value is the float nearest its exact value, give or take the rounding of a rounding.
void ExpectNear(float got, long double want, const std::string& where) {
    // Floats between 0.5 and 1 lie 2^-24 apart, so one rounding is off by at most 2^-25 and the
    // limit leaves room for a second. It is an absolute limit, and so looser in relative terms for
    // small values.
    EXPECT_LE(std::fabs(got - want), std::ldexp(1.0L, -24)) << where << ": " << got << " for " << want;
}

TEST_F(FftSetup, ScaleFlagsAndFactorFollowTheNormalisationFlag) {
    for (const int32_t order : {0, 3, 10, 11, 20}) {
        const double n = std::ldexp(1.0, order);
        struct Case {
            int32_t flag;
            int32_t forward;
            int32_t inverse;
            float scale;
        };
        // For order 3, flags 1 and 2 give 1/8 = 0.125 and flag 4 gives 1/√8 in both directions, so
        // that a round trip is scaled by 1/8 as well. Flag 8 leaves the factor at 0, with both
        // scale fields clear.
        const Case cases[] = {{1, 1, 0, static_cast<float>(1.0 / n)},
                              {2, 0, 1, static_cast<float>(1.0 / n)},
                              {4, 1, 1, static_cast<float>(1.0 / std::sqrt(n))},
                              {8, 0, 0, 0.0f}};
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "order " << order << " flag " << c.flag);
            VkFftSpec* raw = nullptr;
            // The hint 77 is an arbitrary value, read back below to show that it is stored
            // unchanged. The assertion comes before Spec takes the pointer, so a failed creation
            // ends the test there.
            ASSERT_EQ(vkFftCreate(&raw, order, c.flag, 77), vkOk);
            const Spec spec(raw);
            EXPECT_EQ(spec->header.kind, vkKindFftSpec);
            EXPECT_EQ(spec->header.owned, 1);
            EXPECT_EQ(spec->order, order);
            EXPECT_EQ(spec->scaleForward, c.forward);
            EXPECT_EQ(spec->scaleInverse, c.inverse);
            // Exact equality holds the set-up to the double result rounded once to float. For
            // flags 1 and 2 the factor is a power of two and has no rounding error at all.
            EXPECT_EQ(spec->scale, c.scale);
            EXPECT_EQ(spec->hint, 77);
        }
    }
}

TEST_F(FftSetup, WorkBufferSizeFollowsEachIndexsMethodsAndTheTablesFitTheBlock) {
    // Expected vkFftGetBufferSize by order: index 0 needs a buffer for its column transforms from order 14;
    // the vector indices for every complete transform (8 bytes a point) and their large-size drivers.
    const std::vector<std::vector<int32_t>> expected = {
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2080, 2080, 4128, 8224, 8224, 8224, 32800, 32800, 32800},
        {0,     0,     0,     0,      0,      0,     0,     544,    1056,   2080,   4128,  8224,
         16416, 32800, 65568, 131104, 262176, 32800, 65568, 131104, 131104, 131104, 262176},
        {0,     0,     0,     0,      0,      0,      0,      544,    1056,   2080,   4128,  8224,
         16416, 32800, 65568, 131104, 262176, 524320, 131104, 131104, 262176, 524320, 524320},
        {0,     0,     0,     0,      0,      0,      0,       544,    1056,   2080,   4128,  8224,
         16416, 32800, 65568, 131104, 262176, 524320, 1048608, 131104, 262176, 524320, 524320},
        {0,     0,     0,     0,      0,      0,      0,       544,    1056,   2080,   4128,  8224,
         16416, 32800, 65568, 131104, 262176, 524320, 1048608, 131104, 262176, 524320, 524320},
        {0,     0,     0,     0,      0,      0,      0,       544,    1056,   2080,   4128,  8224,
         16416, 32800, 65568, 131104, 262176, 524320, 1048608, 131104, 262176, 524320, 524320},
    };
    // The rows of `expected` are indexed by processor index and their columns by order, so a new
    // index needs a row of its own here. For a vector index at order 7, the 64 complex points take
    // 64·8 = 512 bytes and 32 more make 544. Where the sizes drop, at order 17 for index 1, 18 for
    // index 2 and 19 for indices 3 to 5, the large-size drivers begin.
    for (int32_t index = 0; index < vkIndexCount; ++index) {
        if (!Runs(index))
            continue;
        for (int32_t order = 0; order < static_cast<int32_t>(expected[index].size()); ++order) {
            SCOPED_TRACE(testing::Message() << "index " << index << " order " << order);
            const Spec spec = CreateAt(index, order);
            ASSERT_NE(spec, nullptr);
            EXPECT_EQ(BufferSizeOf(spec.get()), expected[index][order]);
            const auto* block = reinterpret_cast<const unsigned char*>(spec.get());
            const VkFftSizes sizes = vkFftSizesOf(index, order);
            // The table takes 2^order / 2 floats, or 2·2^order bytes: at order 5, 16 floats or 64
            // bytes. Its end must not pass the size computed for the block; a specification
            // without the table is passed over.
            if (spec->inverseSplit != nullptr) {
                const auto* end =
                    reinterpret_cast<const unsigned char*>(spec->inverseSplit) + (size_t{2} << order);
                EXPECT_LE(end, block + sizes.specBytes);
            }
        }
    }
}

TEST_F(FftSetup, FailedCreationReleasesWhatItTookAndWritesNothing) {
    // Order 3 takes one block; order 11 a block and the scratch of its sine table.
    for (const int32_t order : {3, 11}) {
        // Each allocation of a creation is refused in turn: the block, then for order 11 the
        // scratch as well.
        for (int32_t refused = 1; refused <= (order > 10 ? 2 : 1); ++refused) {
            SCOPED_TRACE(testing::Message() << "order " << order << " refusing allocation " << refused);
            // The address is compared and never dereferenced. Being neither null nor a real block,
            // it also reveals a failed creation that stores null.
            auto* untouched = reinterpret_cast<VkFftSpec*>(uintptr_t{0x1234});
            VkFftSpec* spec = untouched;
            CountingAllocator counting;
            CountingAllocator::refuseAt = refused;
            EXPECT_EQ(vkFftCreate(&spec, order, 2, 0), vkErrMemory);
            EXPECT_EQ(spec, untouched);
            // The refused request is counted but has nothing to release. Refusing the second gives
            // two allocations and one release; refusing the first gives one and none.
            EXPECT_EQ(CountingAllocator::releases, CountingAllocator::allocations - 1);
        }
        CountingAllocator counting;
        VkFftSpec* spec = nullptr;
        ASSERT_EQ(vkFftCreate(&spec, order, 2, 0), vkOk);
        // After a success just the specification's block is outstanding, and vkFftFree below
        // brings the two counts level.
        EXPECT_EQ(CountingAllocator::allocations - CountingAllocator::releases, 1)
            << "the scratch is released";
        EXPECT_EQ(vkFftFree(spec), vkOk);
        EXPECT_EQ(CountingAllocator::allocations, CountingAllocator::releases);
    }
}

TEST_F(FftSetup, PermutationTablesOfComplexOrderSix) {
    // Entry i is twice the 4-bit reversal of i: 1 reverses to 8 and gives 16, 3 reverses to 12 and
    // gives 24. A 0 closes the sixteen entries.
    const std::vector<int32_t> vector = {0, 16, 8, 24, 4, 20, 12, 28, 2, 18, 10, 26, 6, 22, 14, 30, 0};
    // Here the reversals are listed as swaps, scaled by 4. The pair 4, 32 exchanges 1 and 8; after
    // the six pairs and a 0 come 15, 9, 6 and 0, the numbers that are their own reversal, as 60,
    // 36, 24, 0.
    const std::vector<int32_t> plain = {4, 32, 8, 16, 12, 48, 20, 40, 28, 56, 44, 52, 0, 60, 36, 24, 0};
    for (int32_t index = 0; index < vkIndexCount; ++index) {
        if (!Runs(index))
            continue;
        const Spec spec = CreateAt(index, 7);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(spec->bitReverse) % 32, 0u);
        const std::vector<int32_t> table(spec->bitReverse, spec->bitReverse + 17);
        EXPECT_EQ(table, index == 0 ? plain : vector) << "index " << index;
    }
}

TEST_F(FftSetup, SwapPairTablesOfSmallBlocks) {
    // The same swap format over a - 2 bits. For a = 5, the 3-bit pairs 1 and 4, 3 and 6 give 4,
    // 16, 12, 24; after the 0 come 7, 5, 2 and 0 as 28, 20, 8, 0. For a = 2 there are no bits to
    // reverse, and just the two zeros remain.
    const std::vector<std::vector<int32_t>> expected = {
        {0, 0}, {0, 4, 0}, {4, 8, 0, 12, 0}, {4, 16, 12, 24, 0, 28, 20, 8, 0}};
    for (int32_t a = 2; a <= 5; ++a) {
        std::vector<int32_t> table(16, -1);
        void* end = vkFftInitSwapPairTable(a, table.data());
        const size_t words = expected[a - 2].size();
        EXPECT_EQ(std::vector<int32_t>(table.begin(), table.begin() + words), expected[a - 2]) << "a = " << a;
        // The returned pointer is the table's end rounded up to 32 bytes: nine words take 36 bytes
        // and give 64, which is the full 16 entries of `table`.
        const size_t bytes = (4 * words + 31) / 32 * 32;
        EXPECT_EQ(end, static_cast<void*>(reinterpret_cast<unsigned char*>(table.data()) + bytes));
    }
    int32_t untouched = -1;
    // Too small an order writes nothing and returns the pointer it was given.
    EXPECT_EQ(vkFftInitSwapPairTable(1, &untouched), &untouched);
    EXPECT_EQ(untouched, -1);
}

TEST_F(FftSetup, TiledPermutationTablesListTilePartnersThenTheInTileSwaps) {
    struct Case {
        int32_t index;
        int32_t order;
        std::vector<int32_t> start;
    };
    // Complex order 19 at index 5: 128 tiles; complex order 17 at index 1 (its first tiled order): 32.
    const Case cases[] = {{5, 20, {0, 4096, 2048, 6144, 1024}}, {1, 18, {0, 1024, 512, 1536, 256}}};
    for (const Case& c : cases) {
        if (!Runs(c.index))
            continue;
        SCOPED_TRACE(testing::Message() << "index " << c.index << " order " << c.order);
        const Spec spec = CreateAt(c.index, c.order);
        // A tile holds 2^12 points, so order 20, with 2^19 complex points, has 2^7 = 128 tiles.
        const int32_t tiles = 1 << (c.order - 1 - 12);
        for (size_t i = 0; i < c.start.size(); ++i)
            EXPECT_EQ(spec->bitReverse[i], c.start[i]);
        for (int32_t i = 0; i < tiles; ++i) {
            int32_t reversed = 0;
            // Reverses the order - 13 bits of the tile number. For order 20, tile 1 becomes 64 of
            // 128, and the entry is 64·64 = 4096, the second value of `start`.
            for (int32_t b = 0; b < c.order - 13; ++b)
                reversed |= ((i >> b) & 1) << (c.order - 14 - b);
            EXPECT_EQ(spec->bitReverse[i], reversed * 64) << i;
        }
        const int32_t* swaps = spec->bitReverse + tiles;
        // The swaps within a tile follow the tile entries directly. They are 10-bit reversals
        // scaled by 4: 1 with 512, 2 with 256, 3 with 768.
        EXPECT_EQ(std::vector<int32_t>(swaps, swaps + 6), (std::vector<int32_t>{4, 2048, 8, 1024, 12, 3072}));
        // Of 1024 numbers, 32 are their own reversal, so 496 pairs fill 992 words. A 0, the 31
        // nonzero self-reversed numbers and the last 0 follow, which puts that 0 at word 1024.
        EXPECT_EQ(swaps[1024], 0);
    }
    // The first large order of index 5 keeps the whole-array table.
    if (Runs(5)) {
        const Spec spec = CreateAt(5, 19);
        // Complex order 18 still has one entry for each of 2^16 reversals, doubled as in the small
        // vector table, and the closing 0 comes right after them.
        EXPECT_EQ(std::vector<int32_t>(spec->bitReverse, spec->bitReverse + 4),
                  (std::vector<int32_t>{0, 2 * 32768, 2 * 16384, 2 * 49152}));
        EXPECT_EQ(spec->bitReverse[1 << 16], 0);
    }
}

TEST_F(FftSetup, SplitTablesHoldTheirBinsInEachIndexsOrder) {
    // Vector indices, order 5: two groups of the bins 2, 1, 4, 3 and 6, 5, 8, 7; four A values, four B.
    if (Runs(5)) {
        const Spec spec = CreateAt(5, 5);
        const int bins[8] = {2, 1, 4, 3, 6, 5, 8, 7};
        for (int i = 0; i < 8; ++i) {
            // Each group is eight floats, four values of one kind and then four of the other. For
            // i = 5, group 1 and lane 1 hold bin 5, at floats 9 and 13.
            const int group = i / 4;
            const int lane = i % 4;
            const long double k = bins[i];
            ExpectNear(spec->forwardSplit[8 * group + lane], 0.5L * CosOf(k, 32), "A");
            ExpectNear(spec->forwardSplit[8 * group + 4 + lane], 0.5L + 0.5L * MinusSinOf(k, 32), "B");
            ExpectNear(spec->inverseSplit[8 * group + lane], CosOf(k, 32), "cos");
            ExpectNear(spec->inverseSplit[8 * group + 4 + lane], MinusSinOf(k, 32), "-sin");
        }
        // Bin 8 is a quarter turn, where the cosine is 0 and the sine 1. The table must hold exact
        // positive zeros there, which the tolerance of ExpectNear would not establish.
        EXPECT_EQ(BitsOf(spec->forwardSplit[8 + 2]), 0u) << "A(8) = +0";
        EXPECT_EQ(BitsOf(spec->forwardSplit[8 + 6]), 0u) << "B(8) = +0";
        EXPECT_EQ(spec->inverseSplit[8 + 6], -1.0f);
    }
    // Index 0, order 6: one pair per bin from bin 0; the inverse's -sin is a sign flip, so bin 0 holds -0.
    const Spec spec = CreateAt(0, 6);
    for (int k = 0; k < 16; ++k) {
        ExpectNear(spec->forwardSplit[2 * k], 0.5L * CosOf(k, 64), "A");
        ExpectNear(spec->forwardSplit[2 * k + 1], 0.5L + 0.5L * MinusSinOf(k, 64), "B");
        ExpectNear(spec->inverseSplit[2 * k], CosOf(k, 64), "cos");
        ExpectNear(spec->inverseSplit[2 * k + 1], MinusSinOf(k, 64), "-sin");
    }
    EXPECT_EQ(spec->inverseSplit[0], 1.0f);
    EXPECT_EQ(BitsOf(spec->inverseSplit[1]), 0x80000000u);
}

/// Checks four-lane records of cos and -sin of the angles q·multiple/length for q = first .. first + 3.
const float* ExpectLanes(const float* table, long double first, long double multiple, long double length,
                         const std::string& where) {
    for (int lane = 0; lane < 4; ++lane)
        ExpectNear(table[lane], CosOf((first + lane) * multiple, length), where + " cos");
    for (int lane = 0; lane < 4; ++lane)
        ExpectNear(table[4 + lane], MinusSinOf((first + lane) * multiple, length), where + " -sin");
    // Returning the next record lets callers walk a table in reading order, and measure its length
    // from where they end.
    return table + 8;
}

TEST_F(FftSetup, RadixFourTablesOfComplexOrderSeven) {
    // Indices 2 to 5: spans 16 and 64, then a radix-2 section of span 128; index 1: spans 32 and 128.
    for (int32_t index = 1; index < vkIndexCount; ++index) {
        if (!Runs(index))
            continue;
        SCOPED_TRACE(testing::Message() << "index " << index);
        const Spec spec = CreateAt(index, 8);
        const float* t = spec->radix4Twiddles;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(t) % 32, 0u);
        // The first record has q = 0, and its sines start at float 4. Positive zero here contrasts
        // with index 0 below, whose sign flip gives -0.
        EXPECT_EQ(BitsOf(t[4]), 0u) << "-sin(0) is formed from zero";
        const std::vector<int> spans = index == 1 ? std::vector<int>{32, 128} : std::vector<int>{16, 64};
        for (const int span : spans)
            for (int q = 0; q < span / 4; q += 4)
                for (int multiple = 1; multiple <= 3; ++multiple)
                    t = ExpectLanes(t, q, multiple, span, "span " + std::to_string(span));
        if (index != 1)
            for (int q = 0; q < 64; q += 4)
                t = ExpectLanes(t, q, 1, 128, "radix 2");
        // Spans 16 and 64 take 3 and 12 records and the radix-2 section 16, which is 31·8 = 248
        // floats. For index 1, spans 32 and 128 take 6 and 24 records, or 240 floats.
        EXPECT_EQ(t - spec->radix4Twiddles, index == 1 ? 240 : 248);
    }
    // Index 0: 33 records of three factors of 128 points, negated by sign flip.
    const Spec spec = CreateAt(0, 8);
    for (int q = 0; q <= 32; ++q)
        for (int multiple = 1; multiple <= 3; ++multiple) {
            // Each record is six floats, so q = 5 with multiple 3 is found at floats 34 and 35,
            // with the angle 15/128 of a turn.
            ExpectNear(spec->radix4Twiddles[6 * q + 2 * multiple - 2], CosOf(q * multiple, 128), "cos");
            ExpectNear(spec->radix4Twiddles[6 * q + 2 * multiple - 1], MinusSinOf(q * multiple, 128), "-sin");
        }
    EXPECT_EQ(BitsOf(spec->radix4Twiddles[1]), 0x80000000u);
}

TEST_F(FftSetup, PlainCombineFormOfComplexOrderEleven) {
    const Spec spec = CreateAt(0, 12);
    EXPECT_EQ(spec->workBufferSize, 0);
    // Two lengths are in use: the records here step through a quarter turn of 1024 points, both
    // ends included, while the combine factors below step through a quarter turn of all 2048.
    for (int q = 0; q <= 256; ++q)
        ExpectNear(spec->radix4Twiddles[6 * q], CosOf(q, 1024), "block records");
    for (int q = 0; q < 512; ++q) {
        ExpectNear(spec->combineTwiddles[2 * q], CosOf(q, 2048), "combine cos");
        ExpectNear(spec->combineTwiddles[2 * q + 1], MinusSinOf(q, 2048), "combine -sin");
    }
}

/// The vector level table of a level of order g with outer order p and tile order t, in the order the
/// combine passes read it: per column strip, per stage merging sub-transforms of length L into 4L (or 2L
/// for the last radix-2 stage), per row in the group and per four columns.
void ExpectVectorLevel(const float* table, int32_t g, int32_t p, int32_t t) {
    // For order 19 at index 5, g = 18, p = 4 and t = 10 give sub-transforms of 2^14 points and
    // strips of 2^6 = 64 columns, hence 256 strips.
    const int64_t block = int64_t{1} << (g - p);
    const int64_t width = int64_t{1} << (t - p);
    for (int64_t d = 0; d < block; d += width) {
        // The length starts again for each strip, because the table holds all stages of one strip
        // before the next. In the same example it is 2^14 and then 2^16, so the last stage uses
        // factors of the full 2^18 points.
        long double length = block;
        for (int32_t s = 1; s <= p / 2; ++s, length *= 4)
            for (int64_t j = 0; j < (int64_t{1} << (2 * s - 2)); ++j)
                for (int64_t x = d; x < d + width; x += 4)
                    for (int h = 1; h <= 3; ++h)
                        table = ExpectLanes(table, j * block + x, h, 4 * length, "radix 4");
        // An odd p leaves a factor of two. The loop above has already multiplied `length` by 4 for
        // each radix-4 stage, so for g = 21 and p = 5 it is now 2^20, and twice that is the whole
        // level.
        if (p % 2 != 0)
            for (int64_t j = 0; j < (int64_t{1} << (p - 1)); ++j)
                for (int64_t x = d; x < d + width; x += 4)
                    table = ExpectLanes(table, j * block + x, 1, 2 * length, "radix 2");
    }
}

TEST_F(FftSetup, VectorLevelTablesHoldTheColumnFactorsTileByTile) {
    struct Case {
        int32_t index;
        int32_t order;
        int32_t p;
        int32_t t;
    };
    // The fields p and t are expectations, not read from the specification, so a change in how an
    // index divides a large order must be repeated here. The third case has an odd p of 5 and the
    // fourth one of 3, which exercise the radix-2 part.
    const Case cases[] = {{5, 19, 4, 10}, {1, 17, 4, 9}, {5, 22, 5, 12}, {2, 18, 3, 9}};
    for (const Case& c : cases) {
        if (!Runs(c.index))
            continue;
        SCOPED_TRACE(testing::Message() << "index " << c.index << " order " << c.order);
        const Spec spec = CreateAt(c.index, c.order);
        ExpectVectorLevel(spec->levelTwiddles[0], c.order - 1, c.p, c.t);
        // The innermost sub-blocks' radix-4 table begins with the span-16 section.
        ExpectLanes(spec->radix4Twiddles, 0, 1, 16, "inner");
        // One level is enough for these orders, so the second table pointer must stay null.
        EXPECT_EQ(spec->levelTwiddles[1], nullptr);
    }
}

TEST_F(FftSetup, PlainLevelTableHoldsEachColumnsFactorsInBitReversedRowOrder) {
    // Complex order 13: 64 rows of 128 points; for each four columns k0 .. k0 + 3 and each row j the
    // factors w^(rev6(j)·(k0 + q)), w = e^(-2πi/8192).
    const Spec spec = CreateAt(0, 14);
    const float* t = spec->levelTwiddles[0];
    for (int k0 = 0; k0 < 128; k0 += 4)
        for (int j = 0; j < 64; ++j) {
            int reversed = 0;
            // Reverses the six bits of the row number, so row 1 becomes 32. With k0 = 4 and q = 2
            // its factor has the angle 32·6 = 192 of 8192.
            for (int b = 0; b < 6; ++b)
                reversed |= ((j >> b) & 1) << (5 - b);
            for (int q = 0; q < 4; ++q, t += 2) {
                ExpectNear(t[0], CosOf(reversed * (k0 + q), 8192), "cos");
                ExpectNear(t[1], MinusSinOf(reversed * (k0 + q), 8192), "-sin");
            }
        }
    // Float 6 begins the second record of six, the one for q = 1, which is enough to tell the
    // column length 64 from the row length 128.
    ExpectNear(spec->outerTwiddles[0][6], CosOf(1, 64), "column records");
    ExpectNear(spec->radix4Twiddles[6], CosOf(1, 128), "row records");
}

TEST_F(FftSetup, ComputedSineTablesAreTheRoundedSines) {
    // A quarter wave of 4096 points has 1025 entries with both ends. The fill of -2 is no sine, so
    // an entry left unwritten fails the comparison.
    std::vector<float> table(4096 / 4 + 1 + 8, -2.0f);
    void* end = vkFftInitSineTable(12, table.data());
    EXPECT_EQ(end, static_cast<void*>(reinterpret_cast<unsigned char*>(table.data()) + vkFftSineReserve(12)));
    // The limit is half the spacing of floats just below 1, with a margin of a thousandth for the
    // reference itself. It is half what ExpectNear allows, since other tables are derived from
    // rounded values.
    for (int i = 0; i <= 1024; ++i)
        EXPECT_LE(std::fabs(table[i] - std::sin(kTwoPi * i / 4096.0L)), std::ldexp(1.0L, -25) * 1.001L) << i;
    EXPECT_EQ(table[1024], 1.0f);
    for (int i = 0; i <= 256; ++i)
        EXPECT_LE(std::fabs(vkFftSineTable1024[i] - std::sin(kTwoPi * i / 1024.0L)),
                  std::ldexp(1.0L, -25) * 1.001L)
            << i;
}

} // namespace
