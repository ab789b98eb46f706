// The widening conversions: the two entry points on every index, the other kernels on indices 1 to 5,
// against values computed in long double and rounded to float by hand.

#include "vectorkit/convert/vkConvert.h"

#include "KernelTestSupport.h"

#include <cmath>
#include <limits>
#include <random>

namespace {

/// The float that `exact` rounds to under an MXCSR rounding field, found from the floats around it.
float RoundToFloat(long double exact, uint32_t rounding) {
    // The casts round by whatever mode is in force, and a caller may have changed it. The result
    // can therefore lie on either side of the exact value, and the steps below do not assume
    // which.
    const float near = static_cast<float>(static_cast<double>(exact)); // within one float of exact
    float below = near;
    float above = near;
    // After this, below and above are neighbouring floats that enclose the exact value, or are
    // both equal to it. For 2^24 + 1, a near of 16777216 gives 16777216 and 16777218.
    if (static_cast<long double>(near) > exact)
        below = std::nextafter(near, -INFINITY);
    else if (static_cast<long double>(near) < exact)
        above = std::nextafter(near, INFINITY);
    // An exactly representable value is the same in every mode, so it leaves before the choice of
    // direction.
    if (static_cast<long double>(below) == exact)
        return below;
    switch (rounding) {
    case kMxcsrRoundDown:
        return below;
    case kMxcsrRoundUp:
        return above;
    case kMxcsrRoundTowardZero:
        return exact < 0 ? above : below;
    // Nearest, with ties going to the float whose last bit is 0. 2^24 + 1 is 1 away from both
    // neighbours and gives 16777216, whose last bit is even. 2^24 + 3 lies between 16777218, which
    // is odd, and 16777220, so it goes up.
    default: {
        const long double toBelow = exact - below;
        const long double toAbove = above - exact;
        if (toBelow != toAbove)
            return toBelow < toAbove ? below : above;
        return (BitsOf(below) & 1) == 0 ? below : above;
    }
    }
}

template <class E> std::vector<E> RandomIntegers(size_t count, uint32_t seed) {
    std::mt19937 random(seed);
    // The distribution works in int64_t because the standard one is not defined for 8-bit types.
    // That type also holds the limits of each source type used here, and both ends can be drawn.
    std::uniform_int_distribution<int64_t> value(std::numeric_limits<E>::min(),
                                                 std::numeric_limits<E>::max());
    std::vector<E> out(count);
    for (E& x : out)
        x = static_cast<E>(value(random));
    return out;
}

/// Runs `convert` over the lengths and placements where head, body and tail meet, and compares every
/// element with `expected` and the sentinels around the destination.
template <class Src, class Dst, class Convert, class Expected>
void CheckEveryPlacement(Convert convert, Expected expected, uint32_t seed) {
    for (const size_t len : {1, 2, 3, 4, 7, 8, 9, 15, 16, 17, 31, 33, 100, 1001}) {
        // Source and destination offsets are crossed, so the two arrays are also tested with
        // different alignments. Offset 1 puts elements wider than a byte off their own grid.
        for (const size_t srcOffset : {size_t{0}, sizeof(Src), 2 * sizeof(Src), size_t{8}, size_t{1}}) {
            for (const size_t dstOffset : {size_t{0}, sizeof(Dst), size_t{8}, size_t{12}, size_t{1}}) {
                PlacedArray<Src> src(len, srcOffset);
                PlacedArray<Dst> dst(len, dstOffset);
                // Each placement advances the seed, so a fault tied to one value is not tested
                // with the same data throughout, and a failure still repeats.
                src.Fill(RandomIntegers<Src>(len, seed++));
                convert(src.data(), dst.data(), static_cast<int32_t>(len));
                for (size_t i = 0; i < len; ++i) {
                    ASSERT_EQ(dst.Get(i), expected(src.Get(i)))
                        << "len " << len << " offsets " << srcOffset << "/" << dstOffset << " at " << i;
                }
                ASSERT_TRUE(dst.Intact()) << "len " << len << " offsets " << srcOffset << "/" << dstOffset;
            }
        }
    }
}

using Widen = EveryIndexTest;
using WidenKernels = KernelIndexTest;

TEST_P(Widen, Int16ToFloatIsExactForEveryPlacement) {
    // ASSERT needs a function returning void, which these lambdas are. A failure leaves just the
    // lambda, and the elements are still compared after it.
    CheckEveryPlacement<int16_t, float>(
        [](const int16_t* s, float* d, int32_t n) { ASSERT_EQ(vkConvertInt16ToFloat(s, d, n), vkOk); },
        [](int16_t x) { return static_cast<float>(static_cast<long double>(x)); }, 1);
}

TEST_P(Widen, Int32ToFloatRoundsToNearestEvenForEveryPlacement) {
    CheckEveryPlacement<int32_t, float>(
        [](const int32_t* s, float* d, int32_t n) { ASSERT_EQ(vkConvertInt32ToFloat(s, d, n), vkOk); },
        [](int32_t x) { return RoundToFloat(x, 0); }, 2);
}

TEST_P(Widen, Int32ToFloatRoundsByTheThreadsRoundingModeInEveryPosition) {
    // Values beyond 2^24 lose bits; each position of a 19-element run (head, body, tail) gets the same value.
    const int32_t values[] = {(1 << 24) + 1,   (1 << 24) + 3, -(1 << 24) - 1, 2147483647,
                              -2147483647 - 1, 123456789,     -987654321};
    MxcsrGuard guard;
    // Floats near 123456789 are 8 apart: rounding down or toward zero gives 123456784, up or
    // nearest gives 123456792. For the negative values, toward zero matches up instead: -16777217
    // becomes -16777216, but -16777218 when rounded down.
    for (const uint32_t rounding : {0u, kMxcsrRoundDown, kMxcsrRoundUp, kMxcsrRoundTowardZero}) {
        vkSetMxcsrRounding(rounding);
        for (const int32_t value : values) {
            PlacedArray<int32_t> src(19, 4);
            PlacedArray<float> dst(19, 4);
            src.Fill(std::vector<int32_t>(19, value));
            ASSERT_EQ(vkConvertInt32ToFloat(src.data(), dst.data(), 19), vkOk);
            // The expected value is computed while the tested mode is still set, which works
            // because RoundToFloat corrects its first guess.
            for (size_t i = 0; i < 19; ++i)
                ASSERT_EQ(dst.Get(i), RoundToFloat(value, rounding))
                    << value << " rounding " << rounding << " at " << i;
        }
    }
}

TEST_P(Widen, ExtremeValuesConvert) {
    const int16_t s16[] = {-32768, 32767, 0, -1};
    const int32_t s32[] = {(1 << 24) + 1, 2147483647, -2147483647 - 1, (1 << 24) + 3};
    float d16[4], d32[4];
    ASSERT_EQ(vkConvertInt16ToFloat(s16, d16, 4), vkOk);
    ASSERT_EQ(vkConvertInt32ToFloat(s32, d32, 4), vkOk);
    EXPECT_EQ(d16[0], -32768.0f);
    EXPECT_EQ(d16[1], 32767.0f);
    // Compared by bits because -0.0f == 0.0f would let a wrong sign through.
    EXPECT_EQ(BitsOf(d16[2]), 0u);
    EXPECT_EQ(d16[3], -1.0f);
    // These expectations hold for round to nearest even: the first and last are ties, going down
    // to 16777216 and up to 16777220, and 2147483647 rounds up to 2^31.
    EXPECT_EQ(d32[0], 16777216.0f);
    EXPECT_EQ(d32[1], 2147483648.0f);
    EXPECT_EQ(d32[2], -2147483648.0f);
    EXPECT_EQ(d32[3], 16777220.0f);
}

TEST_P(Widen, RefusedCallsWriteNothing) {
    int16_t s16[2] = {1, 2};
    int32_t s32[2] = {1, 2};
    float d[2] = {7.0f, 7.0f};
    // A null pointer is reported ahead of a bad length: this call has both faults, as does the
    // int32 call with length -1.
    EXPECT_EQ(vkConvertInt16ToFloat(nullptr, d, 0), vkErrNullPointer);
    EXPECT_EQ(vkConvertInt16ToFloat(s16, nullptr, 2), vkErrNullPointer);
    EXPECT_EQ(vkConvertInt16ToFloat(s16, d, 0), vkErrSize);
    EXPECT_EQ(vkConvertInt32ToFloat(s32, nullptr, -1), vkErrNullPointer);
    EXPECT_EQ(vkConvertInt32ToFloat(s32, d, -1), vkErrSize);
    EXPECT_EQ(d[0], 7.0f);
    EXPECT_EQ(d[1], 7.0f);
}

TEST_P(WidenKernels, OtherSourcesConvertExactlyForEveryPlacement) {
    // The kernels are called straight from the table row for the index. They are passed to the
    // checker as they are, with no status to test.
    const VkConvertKernelRow& k = *vkConvertKernelTable[Index()];
    const auto exact = [](auto x) { return static_cast<float>(static_cast<long double>(x)); };
    CheckEveryPlacement<uint16_t, float>(k.uint16ToFloat, exact, 3);
    CheckEveryPlacement<int32_t, double>(
        k.int32ToDouble, [](int32_t x) { return static_cast<double>(static_cast<long double>(x)); }, 4);
    // This row holds null for the two 8-bit sources, so the test has to return before calling
    // them.
    if (Index() == vkIndexSse2) {
        EXPECT_EQ(k.int8ToFloat, nullptr);
        EXPECT_EQ(k.uint8ToFloat, nullptr);
        return;
    }
    CheckEveryPlacement<int8_t, float>(k.int8ToFloat, exact, 5);
    CheckEveryPlacement<uint8_t, float>(k.uint8ToFloat, exact, 6);
}

TEST_P(WidenKernels, RangeEndsOfTheOtherSources) {
    const VkConvertKernelRow& k = *vkConvertKernelTable[Index()];
    // 65535 and 32768 have the top bit set, so a kernel that widened them as signed would give -1
    // and -32768.
    const uint16_t u16[] = {65535, 0, 32768};
    const int32_t s32[] = {(1 << 24) + 1, 2147483647, -2147483647 - 1};
    float f[3];
    double d[3];
    k.uint16ToFloat(u16, f, 3);
    EXPECT_EQ(f[0], 65535.0f);
    EXPECT_EQ(f[2], 32768.0f);
    k.int32ToDouble(s32, d, 3);
    // 2^24 + 1 survives in a double, while a detour through float would turn it into 16777216.
    EXPECT_EQ(d[0], 16777217.0);
    EXPECT_EQ(d[1], 2147483647.0);
    EXPECT_EQ(d[2], -2147483648.0);
    if (Index() == vkIndexSse2)
        return;
    const int8_t s8[] = {-128, 127, -1};
    const uint8_t u8[] = {255, 128, 0};
    k.int8ToFloat(s8, f, 3);
    EXPECT_EQ(f[0], -128.0f);
    EXPECT_EQ(f[1], 127.0f);
    EXPECT_EQ(f[2], -1.0f);
    k.uint8ToFloat(u8, f, 3);
    EXPECT_EQ(f[0], 255.0f);
    EXPECT_EQ(f[1], 128.0f);
}

INSTANTIATE_TEST_SUITE_P(EveryIndex, Widen, ::testing::Range(0, vkIndexCount), IndexName);
// The range starts at 1, so the kernel table is not read at index 0 by these tests.
INSTANTIATE_TEST_SUITE_P(EveryIndex, WidenKernels, ::testing::Range(1, vkIndexCount), IndexName);

} // namespace
