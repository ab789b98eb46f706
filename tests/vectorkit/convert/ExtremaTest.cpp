// The extrema: vkMinMax and vkMaxIndex on every index and the extrema kernels of indices 1 to 5, against
// plain scans.

#include "vectorkit/convert/vkExtrema.h"

#include "KernelTestSupport.h"

#include <algorithm>
#include <limits>
#include <random>

namespace {

// Runs the extrema functions on arrays with planted extremes and compares the results with
// standard library scans of the same values. Seeded random data keeps every run repeatable, and
// PlacedArray copies the data to a chosen byte offset before most calls. The MinMax and MaxIndex
// suites call the public functions, while ExtremaKernels takes function pointers from the table
// row of the index under test. Floating-point filler stays within 1000 of zero, so planted values
// such as 2000 or 5000 are sure to be the extremes.
template <class E> std::vector<E> RandomValues(size_t count, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<E> out(count);
    if constexpr (std::is_floating_point_v<E>) {
        std::uniform_real_distribution<E> value(-1000, 1000);
        for (E& x : out)
            x = value(random);
    } else {
        // The draw is made in int64_t because uniform_int_distribution is not defined for 8-bit
        // types; the bounds still come from E, so the cast back loses nothing.
        std::uniform_int_distribution<int64_t> value(std::numeric_limits<E>::min(),
                                                     std::numeric_limits<E>::max());
        for (E& x : out)
            x = static_cast<E>(value(random));
    }
    return out;
}

const size_t kLengths[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 100, 1000};

/// A min-max scan of `E` at every length and placement, the extremes moved to the start, the end and the
/// middle, compared with std::minmax_element.
template <class E, class Scan> void CheckMinMax(Scan scan, uint32_t seed) {
    for (const size_t len : kLengths) {
        // Offset 1 breaks the alignment of every type wider than a byte. For some types two
        // entries coincide: sizeof(double) is 8 and sizeof(uint8_t) is 1.
        for (const size_t offset : {size_t{0}, sizeof(E), size_t{8}, size_t{1}}) {
            for (int placement = 0; placement < 3; ++placement) {
                // The seed moves on with each array, so no two rounds of one call share a seed.
                std::vector<E> values = RandomValues<E>(len, seed++);
                // For len 9 the three placements are 0, 8 and 4; for len 1 they all fall on
                // element 0.
                const size_t at = placement == 0 ? 0 : placement == 1 ? len - 1 : len / 2;
                // lowest() is needed here, since min() of a floating type is its smallest positive
                // normal value, not its most negative one.
                values[at] =
                    placement == 1 ? std::numeric_limits<E>::lowest() : std::numeric_limits<E>::max();
                PlacedArray<E> src(len, offset);
                src.Fill(values);
                E min{}, max{};
                scan(src.data(), static_cast<int32_t>(len), &min, &max);
                const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
                ASSERT_EQ(min, *lo) << "len " << len << " offset " << offset << " placement " << placement;
                ASSERT_EQ(max, *hi) << "len " << len << " offset " << offset << " placement " << placement;
            }
        }
    }
}

using MinMax = EveryIndexTest;
using ExtremaKernels = KernelIndexTest;

TEST_P(MinMax, FindsBothExtremesAtEveryLengthAndPlacement) {
    // The lambda turns a function returning a status into the void scan that CheckMinMax expects.
    // A failed ASSERT leaves only the lambda, so the comparison of the extremes still runs
    // afterwards.
    CheckMinMax<float>(
        [](const float* s, int32_t n, float* lo, float* hi) { ASSERT_EQ(vkMinMax(s, n, lo, hi), vkOk); }, 1);
}

TEST_P(MinMax, RefusedCallsWriteNothing) {
    const float src[3] = {1, 2, 3};
    // 9 occurs nowhere in src, so a result written by a refused call would show.
    float lo = 9, hi = 9;
    EXPECT_EQ(vkMinMax(nullptr, 3, &lo, &hi), vkErrNullPointer);
    EXPECT_EQ(vkMinMax(src, 3, nullptr, &hi), vkErrNullPointer);
    EXPECT_EQ(vkMinMax(src, 3, &lo, nullptr), vkErrNullPointer);
    EXPECT_EQ(vkMinMax(src, 0, &lo, &hi), vkErrSize);
    EXPECT_EQ(lo, 9);
    EXPECT_EQ(hi, 9);
}

TEST_P(MinMax, NanElementsNeverWinAtIndexZeroAndOnlyAsTheLastOfTheirLaneOtherwise) {
    // A NaN in the middle is passed over on every index: on index 0 it never compares beyond, and in the
    // vector scan a later element of its lane replaces it.
    std::vector<float> values(24);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<float>(i) - 10;
    // Without the NaN this element would be -5, which is neither extreme, so the expected results
    // stay -10 (element 0) and 13 (element 23).
    values[5] = NAN;
    float lo = 0, hi = 0;
    ASSERT_EQ(vkMinMax(values.data(), 24, &lo, &hi), vkOk);
    EXPECT_EQ(lo, -10);
    EXPECT_EQ(hi, 13);
}

using MaxIndex = EveryIndexTest;

/// The largest element and its first index, by a plain scan of the values as stored.
std::pair<float, int32_t> FirstMaximum(const std::vector<float>& values) {
    // std::max_element returns the first of several equal maxima, which is the tie rule expected
    // of vkMaxIndex. The vector must not be empty, as the iterator is dereferenced.
    const auto at = std::max_element(values.begin(), values.end());
    return {*at, static_cast<int32_t>(at - values.begin())};
}

TEST_P(MaxIndex, ReportsTheFirstOccurrenceWhereverTheCopiesLie) {
    // Lengths on both sides of 33 (the short scan) and of 2048-element blocks; copies of the maximum in
    // the head, in one block and the next, and in the tail.
    for (const size_t len : {1, 2, 7, 8, 33, 34, 35, 100, 2047, 2048, 2049, 2051, 4096 + 12, 6001}) {
        // 0 to 12 are the four float positions within 16 bytes; 1 takes the array off float
        // alignment altogether.
        for (const size_t offset : {0, 4, 8, 12, 1}) {
            const std::vector<size_t> spots = {len - 1, len / 2, 2, 2050, 2048 + 12, 1, 0};
            for (size_t first = 0; first < spots.size(); ++first) {
                std::vector<float> values = RandomValues<float>(len, static_cast<uint32_t>(len + first));
                for (size_t s = first; s < spots.size(); ++s) {
                    // Spots that a short array lacks are left out: at len 100 the spots 2050 and
                    // 2060 are dropped. Writing them would run past the vector.
                    if (spots[s] < len)
                        values[spots[s]] = 5000.0f;
                }
                PlacedArray<float> src(len, offset);
                src.Fill(values);
                float max = 0;
                int32_t index = -1;
                ASSERT_EQ(vkMaxIndex(src.data(), static_cast<int32_t>(len), &max, &index), vkOk);
                const auto [expectedMax, expectedIndex] = FirstMaximum(values);
                ASSERT_EQ(max, expectedMax) << len << " " << offset << " " << first;
                ASSERT_EQ(index, expectedIndex) << len << " " << offset << " " << first;
            }
        }
    }
}

TEST_P(MaxIndex, Examples) {
    const float four[] = {1, 5, 5, 2};
    float max = 0;
    int32_t index = -1;
    ASSERT_EQ(vkMaxIndex(four, 4, &max, &index), vkOk);
    EXPECT_EQ(max, 5);
    EXPECT_EQ(index, 1);
    // The index pointer is optional, unlike the one for the maximum: a null one still gives vkOk.
    // max is cleared first, so the 5 must come from this call.
    index = 77;
    max = 0;
    ASSERT_EQ(vkMaxIndex(four, 4, &max, nullptr), vkOk);
    EXPECT_EQ(max, 5);
    EXPECT_EQ(index, 77);
    // 4097 is two blocks of 2048 and one element more. An equal maximum found later must not
    // displace the first index.
    const std::vector<float> equal(4097, 3.25f);
    ASSERT_EQ(vkMaxIndex(equal.data(), 4097, &max, &index), vkOk);
    EXPECT_EQ(index, 0);
    std::vector<float> ramp(3000);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i % 1000);
    // The ramp alone peaks at 999, so the two copies of 1e6 are the maximum. They lie 400 elements
    // apart and the earlier one must be reported.
    ramp[2500] = ramp[2900] = 1e6f;
    ASSERT_EQ(vkMaxIndex(ramp.data(), 3000, &max, &index), vkOk);
    EXPECT_EQ(index, 2500);
    EXPECT_EQ(vkMaxIndex(nullptr, 4, &max, &index), vkErrNullPointer);
    EXPECT_EQ(vkMaxIndex(four, 4, nullptr, &index), vkErrNullPointer);
    index = 9;
    EXPECT_EQ(vkMaxIndex(four, 0, &max, &index), vkErrSize);
    EXPECT_EQ(index, 9);
}

TEST_P(MaxIndex, DenormalsReadAsZeroMakeEveryDenormalAZero) {
    // With denormals read as zero every element below compares equal, so the first one is the maximum;
    // the block maximum is then a zero the block does not hold, and the scan must not look past the block
    // for it. The value may come back as that zero (a compiler may pick the maximum with MAXSS).
    MxcsrGuard guard;
    // The smallest normal float is about 1.18e-38, so both 1e-40 and 2e-40 are denormals.
    std::vector<float> values(4096, 1e-40f);
    // In the default mode this element would be the maximum, at index 3000; read as zero it only
    // ties with the others.
    values[3000] = 2e-40f;
    float max = 1;
    int32_t index = -1;
    // The mode is switched on just for the call. The status is kept and checked after the default
    // is loaded again, so the test's own comparisons do not run with denormals read as zero.
    vkLoadMxcsr(vkMxcsrDefault | vkMxcsrDenormalsAreZero);
    const VkStatus status = vkMaxIndex(values.data(), 4096, &max, &index);
    vkLoadMxcsr(vkMxcsrDefault);
    ASSERT_EQ(status, vkOk);
    EXPECT_EQ(index, 0);
    // The bits are compared to tell a true +0 from the stored 1e-40; the starting value 1 matches
    // neither.
    EXPECT_TRUE(BitsOf(max) == 0 || BitsOf(max) == BitsOf(values[0])) << std::hex << BitsOf(max);
}

TEST_P(ExtremaKernels, EveryElementTypeFindsItsExtremes) {
    // The table holds a pointer for each index. This suite's range starts at 1, so entry 0 is
    // never dereferenced here.
    const VkExtremaKernelRow& k = *vkExtremaKernelTable[Index()];
    CheckMinMax<float>(k.minMax, 10);
    CheckMinMax<double>(k.minMaxDouble, 11);
    CheckMinMax<int16_t>(k.minMaxInt16, 12);
    CheckMinMax<uint16_t>(k.minMaxUint16, 13);
    CheckMinMax<uint8_t>(k.minMaxUint8, 14);
    CheckMinMax<int32_t>(k.minMaxInt32, 15);
}

TEST_P(ExtremaKernels, IntegerKernelsCompareByTheirSignedness) {
    const VkExtremaKernelRow& k = *vkExtremaKernelTable[Index()];
    // 0x7F and 0x80 are 127 and 128 unsigned, but a signed comparison would take 0x80 as -128 and
    // swap the two results. Element 33 lies beyond the first 32 bytes.
    std::vector<uint8_t> bytes(40, 0x7F);
    bytes[33] = 0x80;
    uint8_t bmin = 0, bmax = 0;
    k.minMaxUint8(bytes.data(), 40, &bmin, &bmax);
    EXPECT_EQ(bmin, 0x7F);
    EXPECT_EQ(bmax, 0x80);
    std::vector<uint16_t> words(40, 0x7FFF);
    words[3] = 0x8000;
    uint16_t wmin = 0, wmax = 0;
    k.minMaxUint16(words.data(), 40, &wmin, &wmax);
    EXPECT_EQ(wmin, 0x7FFF);
    EXPECT_EQ(wmax, 0x8000);
    // The opposite case: compared as unsigned, -32768 would be 0x8000 and win as the maximum, with
    // 0 as the minimum.
    const int16_t shorts[] = {0, -32768, 32767, 5};
    int16_t smin = 0, smax = 0;
    k.minMaxInt16(shorts, 4, &smin, &smax);
    EXPECT_EQ(smin, -32768);
    EXPECT_EQ(smax, 32767);
    std::vector<int32_t> ints(9, 0);
    // The smallest int32_t is written as a difference because 2147483648 does not fit an int
    // literal.
    ints[2] = -2147483647 - 1;
    ints[8] = 2147483647;
    int32_t imin = 0, imax = 0;
    k.minMaxInt32(ints.data(), 9, &imin, &imax);
    EXPECT_EQ(imin, -2147483647 - 1);
    EXPECT_EQ(imax, 2147483647);
}

TEST_P(ExtremaKernels, BlockKernelsReturnAnElementAndTheSearchItsFirstOccurrence) {
    const VkExtremaKernelRow& k = *vkExtremaKernelTable[Index()];
    // The counts are all multiples of 8, and offset 0 puts each block on a 64-byte boundary.
    for (const int32_t count : {8, 16, 24, 2048}) {
        PlacedArray<float> block(count, 0);
        block.Fill(RandomValues<float>(count, count));
        // For count 8 the maximum goes to elements 5 and 7 and the minimum to element 4, so the
        // three spots never overlap, even in the shortest block.
        block.Set(count - 3, 5000.0f);
        block.Set(count - 1, 5000.0f);
        block.Set(count / 2, -5000.0f);
        float max = 0, min = 0;
        k.maxBlock(block.data(), count, &max);
        k.minBlock(block.data(), count, &min);
        EXPECT_EQ(max, 5000.0f);
        EXPECT_EQ(min, -5000.0f);
        // The extremum a block kernel wrote serves as the search pattern, so it must carry the
        // exact bits of an element.
        EXPECT_EQ(k.findFirstEqual(block.data(), count, &max), count - 3);
        EXPECT_EQ(k.findFirstEqual(block.data(), count, &min), count / 2);
        // The search stops at the block's end when the pattern is not there.
        const float absent = 123456.0f;
        EXPECT_EQ(k.findFirstEqual(block.data(), count, &absent), count);
    }
    // Bit patterns: -0 is not +0.
    alignas(16) const float zeros[8] = {-0.0f, -0.0f, 0.0f, -0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    // A comparison by value would stop at element 0, since -0 equals +0; by bits the first match
    // is element 2.
    const float plusZero = 0.0f;
    EXPECT_EQ(k.findFirstEqual(zeros, 8, &plusZero), 2);
}

TEST_P(ExtremaKernels, Int16BlockKernelsAndSearch) {
    const VkExtremaKernelRow& k = *vkExtremaKernelTable[Index()];
    for (const int32_t count : {16, 32, 4096}) {
        PlacedArray<int16_t> block(count, 0);
        block.Fill(RandomValues<int16_t>(count, count + 1));
        block.Set(count - 1, -32768);
        block.Set(count - 5, 32767);
        block.Set(count - 2, 32767);
        EXPECT_EQ(k.blockMinInt16(block.data(), count), -32768);
        EXPECT_EQ(k.blockMaxInt16(block.data(), count), 32767);
        EXPECT_EQ(k.findFirstEqualInt16(block.data(), count, 32767), count - 5);
        EXPECT_EQ(k.findFirstEqualInt16(block.data(), count, -32768), count - 1);
        const std::vector<int16_t> present = block.Values();
        int16_t absent = 0;
        // The loop ends before absent can overflow: a block has at most 4096 distinct values, and
        // there are 32768 non-negative ones to try.
        while (std::find(present.begin(), present.end(), absent) != present.end())
            ++absent;
        EXPECT_EQ(k.findFirstEqualInt16(block.data(), count, absent), count);
    }
}

TEST_P(ExtremaKernels, DoubleExtremumWithIndexReportsTheFirstOccurrence) {
    const VkExtremaKernelRow& k = *vkExtremaKernelTable[Index()];
    for (const size_t len : kLengths) {
        // Offset 8 is aligned for a double but not to 16 bytes; offset 4 is not aligned even for a
        // double.
        for (const size_t offset : {size_t{0}, size_t{8}, size_t{4}}) {
            std::vector<double> values = RandomValues<double>(len, static_cast<uint32_t>(len + offset));
            values[len - 1] = 2000;
            values[len / 3] = 2000;
            // The order of these writes matters in short arrays, where the spots coincide. At len
            // 100 the maximum lies at 99 and 33 and the minimum at 50 and 74, but at len 3 both
            // copies of 2000 are overwritten. The expected values are therefore scanned from the
            // finished array instead of assumed.
            values[len / 2] = -2000;
            values[len - 1 - len / 4] = -2000;
            PlacedArray<double> src(len, offset);
            src.Fill(values);
            double max = 0, min = 0;
            int32_t maxAt = -1, minAt = -1;
            k.maxIndexDouble(src.data(), static_cast<int32_t>(len), &max, &maxAt);
            k.minIndexDouble(src.data(), static_cast<int32_t>(len), &min, &minAt);
            const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
            EXPECT_EQ(max, *hi);
            EXPECT_EQ(min, *lo);
            EXPECT_EQ(maxAt, std::find(values.begin(), values.end(), *hi) - values.begin())
                << len << " " << offset;
            EXPECT_EQ(minAt, std::find(values.begin(), values.end(), *lo) - values.begin())
                << len << " " << offset;
        }
    }
}

// Range leaves out its end, so the last index run is vkIndexCount - 1.
INSTANTIATE_TEST_SUITE_P(EveryIndex, MaxIndex, ::testing::Range(0, vkIndexCount), IndexName);
INSTANTIATE_TEST_SUITE_P(EveryIndex, MinMax, ::testing::Range(0, vkIndexCount), IndexName);
INSTANTIATE_TEST_SUITE_P(EveryIndex, ExtremaKernels, ::testing::Range(1, vkIndexCount), IndexName);

} // namespace
