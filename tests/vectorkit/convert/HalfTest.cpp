// The half-precision conversions on indices 1 to 5. The oracle knows halves only by their values: every
// finite half pattern decoded with ldexp, the nearest found by search, ties to the even pattern.

#include "vectorkit/convert/vkConvert.h"

#include "KernelTestSupport.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// Checks the kernels that convert between halves, floats and 16-bit integers against a slow
// reference worked out in long double. HalfValue decodes a pattern, FiniteHalves tabulates those
// values, and HalfOf searches the table to encode a number; Int16Of scales a decoded half and
// rounds it with RoundToInteger. NaNs are told apart first, because the reference arithmetic does
// not represent them. Kernels with a mode argument truncate for 0 and round for 1. Tests that
// change the MXCSR load the default again before checking results.
bool IsNanHalf(uint16_t h) {
    return (h & 0x7C00) == 0x7C00 && (h & 0x3FF) != 0;
}

/// The value of a finite or infinite half.
long double HalfValue(uint16_t h) {
    const int exponent = (h >> 10) & 0x1F;
    const int fraction = h & 0x3FF;
    long double magnitude;
    // A NaN pattern would also come out as infinity here, so callers must sort NaNs out
    // beforehand. Below, a subnormal is its fraction times 2^-24, while a normal half gains the
    // hidden bit 1024: 0x3C00 has exponent 15 and gives 1024 * 2^-10 = 1.
    if (exponent == 31)
        magnitude = INFINITY;
    else if (exponent == 0)
        magnitude = std::ldexp(static_cast<long double>(fraction), -24);
    else
        magnitude = std::ldexp(static_cast<long double>(fraction + 1024), exponent - 25);
    // Negating the magnitude keeps the sign of zero, so 0x8000 gives -0.
    return (h & 0x8000) != 0 ? -magnitude : magnitude;
}

/// The values of the finite non-negative halves, patterns 0 to 0x7BFF, in increasing order.
const std::vector<long double>& FiniteHalves() {
    // Built once, on the first call, and shared by reference afterwards. The index of an entry is
    // its bit pattern, and the rising order is what the binary search in HalfOf relies on.
    static const std::vector<long double> values = [] {
        std::vector<long double> out(0x7C00);
        for (size_t h = 0; h < out.size(); ++h)
            out[h] = HalfValue(static_cast<uint16_t>(h));
        return out;
    }();
    return values;
}

/// The half of a magnitude, the sign added after: to nearest (ties to the even pattern, 65520 and above to
/// infinity) or toward zero (at most 65504).
uint16_t HalfOf(long double x, bool nearest) {
    // signbit also sees the sign of -0, which a comparison with zero would miss.
    const uint16_t sign = std::signbit(x) ? 0x8000 : 0;
    const long double magnitude = std::fabs(x);
    // Infinity is handled before the range check, which would otherwise turn it into 0x7BFF when
    // rounding toward zero.
    if (std::isinf(magnitude))
        return sign | 0x7C00;
    const std::vector<long double>& halves = FiniteHalves();
    // 65504 is the last finite half and 65520 lies midway to 65536. Returning here also ensures
    // that the search below finds an entry above the magnitude, so halves[hi] exists.
    if (magnitude >= halves.back()) {
        if (!nearest)
            return sign | 0x7BFF;
        return sign | (magnitude >= 65520.0L ? 0x7C00 : 0x7BFF);
    }
    // The last half at or below the magnitude, and the one above it.
    const auto above = std::upper_bound(halves.begin(), halves.end(), magnitude);
    // The table starts with 0, so upper_bound never returns the first entry and the subtraction
    // cannot wrap.
    const uint16_t lo = static_cast<uint16_t>(above - halves.begin() - 1);
    const uint16_t hi = static_cast<uint16_t>(lo + 1);
    if (!nearest || halves[lo] == magnitude)
        return sign | lo;
    // For 2049 the neighbours are 2048 (0x6800) and 2050 (0x6801), both 1 away, so the even
    // pattern 0x6800 wins. For 2051 the tie goes up to 2052 (0x6802).
    const long double toLo = magnitude - halves[lo];
    const long double toHi = halves[hi] - magnitude;
    if (toLo != toHi)
        return sign | (toLo < toHi ? lo : hi);
    return sign | ((lo & 1) == 0 ? lo : hi);
}

long double RoundToInteger(long double v, bool nearest) {
    if (!nearest)
        return std::trunc(v);
    // Measuring from the floor makes negative values work alike: -2.5 has floor -3 and rest 0.5,
    // and as -3 is odd the result is -2.
    const long double below = std::floor(v);
    const long double rest = v - below;
    if (rest != 0.5L)
        return rest < 0.5L ? below : below + 1;
    return std::fmod(below, 2.0L) == 0 ? below : below + 1;
}

int16_t Int16Of(uint16_t h, int32_t sf, bool nearest) {
    if (IsNanHalf(h))
        return 0;
    // sf divides by a power of two. The clamp changes no result, since a factor of 2^100 either
    // way already takes every nonzero finite half to saturation or to zero, and it lets the
    // smallest int32_t be negated.
    const long double v = std::ldexp(HalfValue(h), -std::clamp(sf, -100, 100));
    if (std::isinf(v))
        return v > 0 ? 32767 : -32768;
    // Clamping comes before the cast, because converting an out-of-range floating value to an
    // integer is undefined.
    return static_cast<int16_t>(std::clamp(RoundToInteger(v, nearest), -32768.0L, 32767.0L));
}

std::vector<uint16_t> EveryHalf() {
    std::vector<uint16_t> all(65536);
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<uint16_t>(i);
    return all;
}

using Half = KernelIndexTest;

TEST_P(Half, Int16ToHalfRoundsEveryValue) {
    const VkConvertKernelRow& k = *vkConvertKernelTable[Index()];
    std::vector<int16_t> src(65536);
    // The size_t subtraction wraps, and the cast brings it back to the intended value: i = 0 gives
    // -32768 and i = 65535 gives 32767.
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<int16_t>(i - 32768);
    for (const int32_t mode : {0, 1}) {
        PlacedArray<uint16_t> dst(src.size(), 6);
        k.int16ToHalf(src.data(), dst.data(), static_cast<int32_t>(src.size()), mode);
        for (size_t i = 0; i < src.size(); ++i)
            ASSERT_EQ(dst.Get(i), HalfOf(src[i], mode != 0)) << src[i] << " mode " << mode;
        ASSERT_TRUE(dst.Intact());
    }
    // A half has 11 significant bits, so integers are exact only up to 2048 in general. Just below
    // 32768 the spacing is 16, which puts 32767 between 32752 and 32768.
    const int16_t examples[] = {2049, 2051, -1, 32767, -32768, 0};
    uint16_t down[6], near[6];
    k.int16ToHalf(examples, down, 6, 0);
    k.int16ToHalf(examples, near, 6, 1);
    EXPECT_EQ(HalfValue(down[0]), 2048);
    EXPECT_EQ(HalfValue(near[0]), 2048);
    EXPECT_EQ(HalfValue(down[1]), 2050);
    EXPECT_EQ(HalfValue(near[1]), 2052);
    EXPECT_EQ(near[2], 0xBC00);
    EXPECT_EQ(HalfValue(down[3]), 32752);
    EXPECT_EQ(HalfValue(near[3]), 32768);
    EXPECT_EQ(HalfValue(near[4]), -32768);
    EXPECT_EQ(near[5], 0);
}

TEST_P(Half, HalfToFloatGivesEqualValues) {
    const VkConvertKernelRow& k = *vkConvertKernelTable[Index()];
    const std::vector<uint16_t> src = EveryHalf();
    PlacedArray<float> dst(src.size(), 4);
    k.halfToFloat(src.data(), dst.data(), static_cast<int32_t>(src.size()));
    for (size_t i = 0; i < src.size(); ++i) {
        const uint16_t h = src[i];
        const uint32_t bits = BitsOf(dst.Get(i));
        // A NaN compares unequal even to itself, so its bits are checked: the signalling half
        // 0x7C01 must become the quiet 0x7FC02000.
        if (IsNanHalf(h)) {
            // A quiet NaN of the same sign, the half's fraction in the top 10 fraction bits.
            ASSERT_EQ(bits, (uint32_t(h & 0x8000) << 16) | 0x7FC00000u | (uint32_t(h & 0x3FF) << 13)) << h;
        } else {
            ASSERT_EQ(static_cast<long double>(dst.Get(i)), HalfValue(h)) << h;
            // The equality above accepts -0 for +0, so the sign needs its own check.
            ASSERT_EQ(std::signbit(dst.Get(i)), (h & 0x8000) != 0) << h;
        }
    }
    ASSERT_TRUE(dst.Intact());
}

TEST_P(Half, HalfToFloatReadsSubnormalsAsZeroWhenDenormalsAreZero) {
    const VkConvertKernelRow& k = *vkConvertKernelTable[Index()];
    MxcsrGuard guard;
    // The smallest positive subnormal, the largest negative one, the smallest normal half and 1.
    // Both subnormals would be normal as floats, yet the mode must make them zero, with the sign
    // kept.
    const uint16_t src[] = {0x0001, 0x83FF, 0x0400, 0x3C00};
    float dst[4];
    vkLoadMxcsr(vkMxcsrDefault | vkMxcsrDenormalsAreZero);
    k.halfToFloat(src, dst, 4);
    vkLoadMxcsr(vkMxcsrDefault);
    EXPECT_EQ(BitsOf(dst[0]), 0u);
    EXPECT_EQ(BitsOf(dst[1]), 0x80000000u);
    EXPECT_EQ(dst[2], 0x1p-14f);
    EXPECT_EQ(dst[3], 1.0f);
}

TEST_P(Half, HalfToInt16ScalesRoundsAndSaturatesEveryHalf) {
    const VkConvertKernelRow& k = *vkConvertKernelTable[Index()];
    const std::vector<uint16_t> src = EveryHalf();
    // Factor 16 takes 65504 to just under 1, which gives 1 or 0 depending on the mode; with 17
    // even that falls below one half. Factor -24 turns the smallest subnormal into 1, and the last
    // factor has no int32_t negation.
    for (const int32_t sf : {0, 2, 16, 17, -3, -24, -65, -2147483647 - 1}) {
        for (const int32_t mode : {0, 1}) {
            PlacedArray<int16_t> dst(src.size(), 2);
            k.halfToInt16Scaled(src.data(), dst.data(), static_cast<int32_t>(src.size()), mode, sf);
            // Every half for the plain and the subnormal-scaling factors, every 11th for the others.
            const size_t step = sf == 0 || sf == -24 ? 1 : 11;
            for (size_t i = 0; i < src.size(); i += step)
                ASSERT_EQ(dst.Get(i), Int16Of(src[i], sf, mode != 0))
                    << src[i] << " sf " << sf << " mode " << mode;
            ASSERT_TRUE(dst.Intact());
        }
    }
}

TEST_P(Half, HalfToInt16FollowsTheRoundingControlToNearestAndZeroStaysZero) {
    const VkConvertKernelRow& k = *vkConvertKernelTable[Index()];
    MxcsrGuard guard;
    const uint16_t src[] = {0x3E00 /* 1.5 */, 0x0000, 0x8000, 0x0001, 0x7C00};
    int16_t dst[5];
    // Rounding up separates the control register from a fixed rounding to nearest: the tiny 0x0001
    // becomes 1 here but would be 0 to nearest.
    vkLoadMxcsr(vkMxcsrDefault | kMxcsrRoundUp);
    k.halfToInt16Scaled(src, dst, 5, 1, 0);
    const uint32_t after = vkGetMxcsr();
    vkLoadMxcsr(vkMxcsrDefault);
    // The low six bits are the exception flags, which the kernel may set; the rounding control and
    // the masks must be unchanged.
    EXPECT_EQ(after & ~0x3Fu, vkMxcsrDefault | kMxcsrRoundUp);
    EXPECT_EQ(dst[0], 2);
    EXPECT_EQ(dst[1], 0);
    EXPECT_EQ(dst[2], 0);
    EXPECT_EQ(dst[3], 1); // the smallest subnormal rounds up
    EXPECT_EQ(dst[4], 32767);
}

/// Floats around every boundary of the half format, and many random ones.
std::vector<float> FloatSamples() {
    std::vector<float> values = {0.0f,       -0.0f,        65504.0f,   65519.0f, 65519.996f,      65520.0f,
                                 65535.996f, 65536.0f,     1e9f,       -1e9f,    INFINITY,        -INFINITY,
                                 0x1p-14f,   0x1.ffcp-15f, 0x1p-24f,   0x1p-25f, 0x1.000002p-25f, 0x1.8p-24f,
                                 0x1p-26f,   1e-45f,       0x1p-126f,  2049.0f,  2051.0f,         1.0f,
                                 0.1f,       3.14159265f,  1.0f / 3.0f};
    // The patterns run from 2^-25, half the smallest subnormal, to 1.125 * 2^-14, a little into
    // the normal range. The odd step keeps the low fraction bits varying.
    for (uint32_t bits = 0x33000000; bits < 0x38900000; bits += 0x3571)
        values.push_back(FloatOf(bits)); // the whole subnormal range and its edges
    std::mt19937 random(5);
    std::uniform_int_distribution<uint32_t> pattern(0, 0xFFFFFFFF);
    while (values.size() < 14000) {
        // One value in four is an arbitrary pattern, NaNs and infinities included. The others keep
        // their sign and fraction but have the exponent forced, which gives magnitudes from 2^-31
        // to just below 2^-15.
        const uint32_t bits = pattern(random);
        // Mostly magnitudes near the half range, some anywhere.
        values.push_back(values.size() % 4 == 0 ? FloatOf(bits) : FloatOf((bits & 0x87FFFFFF) | 0x30000000));
    }
    return values;
}

TEST_P(Half, FloatToHalfRoundsCorrectly) {
    const VkConvertKernelRow& k = *vkConvertKernelTable[Index()];
    const std::vector<float> values = FloatSamples();
    for (const int32_t mode : {0, 1}) {
        // Every value once, and the first ones at other placements of the source.
        for (const size_t offset : {size_t{0}, size_t{4}, size_t{8}, size_t{2}}) {
            // Fill stops at the array's size, so the shorter runs use the first 301 samples. 301
            // is 5 more than a multiple of 8, which leaves a remainder after full vectors.
            const size_t count = offset == 0 ? values.size() : 301;
            PlacedArray<float> src(count, offset);
            PlacedArray<uint16_t> dst(count, 10);
            src.Fill(values);
            k.floatToHalf(src.data(), dst.data(), static_cast<int32_t>(count), mode);
            for (size_t i = 0; i < count; ++i) {
                const float x = values[i];
                const uint16_t h = dst.Get(i);
                // The expected NaN depends on the mode: 1 gives the sign with 0x7FFF, while 0
                // keeps the top ten fraction bits and sets the quiet bit, so 0x7FC02000 gives
                // 0x7E01.
                if (std::isnan(x)) {
                    const uint16_t sign = (BitsOf(x) >> 16) & 0x8000;
                    const uint16_t expected =
                        mode != 0 ? (sign | 0x7FFF) : (sign | 0x7E00 | ((BitsOf(x) >> 13) & 0x3FF));
                    ASSERT_EQ(h, expected) << std::hex << BitsOf(x);
                } else {
                    ASSERT_EQ(h, HalfOf(x, mode != 0)) << std::hexfloat << x << " mode " << mode;
                }
            }
            ASSERT_TRUE(dst.Intact());
        }
    }
}

TEST_P(Half, FloatToHalfExamples) {
    const VkConvertKernelRow& k = *vkConvertKernelTable[Index()];
    // Also checked against an independent encoder (a scripting language's binary16 packing).
    const float src[] = {65519.0f, 65520.0f, 1e9f, 0x1p-25f, 0x1p-24f, 0x1.000002p-25f, 0.1f, -2.0f / 3.0f};
    uint16_t near[8], down[8];
    k.floatToHalf(src, near, 8, 1);
    k.floatToHalf(src, down, 8, 0);
    EXPECT_EQ(near[0], 0x7BFF);
    EXPECT_EQ(near[1], 0x7C00);
    EXPECT_EQ(near[2], 0x7C00);
    EXPECT_EQ(down[2], 0x7BFF);
    // 2^-25 lies midway between 0 and the smallest subnormal, and the even pattern is 0.
    EXPECT_EQ(near[3], 0x0000);
    EXPECT_EQ(near[4], 0x0001);
    EXPECT_EQ(near[5], 0x0001); // just above half the smallest subnormal: rounded once, up
    EXPECT_EQ(near[6], 0x2E66);
    // 0.1 is 1.6 * 2^-4: exponent 11 gives 0x2C00, and 0.6 * 1024 = 614.4 rounds to 0x266.
    EXPECT_EQ(near[7], 0xB955);
}

TEST_P(Half, FloatToHalfGivesZeroBelowTheNormalRangeWhenFlushingToZero) {
    const VkConvertKernelRow& k = *vkConvertKernelTable[Index()];
    MxcsrGuard guard;
    // The third value lies midway between the largest subnormal 0x03FF and the smallest normal
    // 0x0400. Without flushing the tie would go to 0x0400; here zero is expected, so being below
    // the range counts before rounding does.
    const float src[] = {0x1p-15f, -0x1p-24f, 0x1.ffcp-15f, 0x1p-14f};
    uint16_t dst[4];
    vkLoadMxcsr(vkMxcsrDefault | kMxcsrFlushToZero);
    k.floatToHalf(src, dst, 4, 1);
    vkLoadMxcsr(vkMxcsrDefault);
    EXPECT_EQ(dst[0], 0x0000);
    EXPECT_EQ(dst[1], 0x8000);
    EXPECT_EQ(dst[2], 0x0000);
    EXPECT_EQ(dst[3], 0x0400);
}

TEST_P(Half, KernelsRaiseNoFlagButInexact) {
    const VkConvertKernelRow& k = *vkConvertKernelTable[Index()];
    MxcsrGuard guard;
    const std::vector<uint16_t> halves = EveryHalf();
    const std::vector<float> floats = FloatSamples();
    // The 65536 patterns read as signed integers cover every int16_t value once.
    const std::vector<int16_t> ints(halves.begin(), halves.end());
    std::vector<float> f(halves.size());
    std::vector<uint16_t> h(std::max(floats.size(), ints.size()));
    std::vector<int16_t> i(halves.size());
    // This also clears the exception flags. They are sticky, so one reading after the six calls
    // shows whatever any of them raised.
    vkLoadMxcsr(vkMxcsrDefault);
    k.halfToFloat(halves.data(), f.data(), static_cast<int32_t>(halves.size()));
    k.floatToHalf(floats.data(), h.data(), static_cast<int32_t>(floats.size()), 1);
    k.floatToHalf(floats.data(), h.data(), static_cast<int32_t>(floats.size()), 0);
    k.int16ToHalf(ints.data(), h.data(), static_cast<int32_t>(ints.size()), 1);
    // With factor -40 even the smallest subnormal becomes 65536, so every nonzero finite half
    // saturates, which must not leave the invalid flag set.
    k.halfToInt16Scaled(halves.data(), i.data(), static_cast<int32_t>(halves.size()), 1, -40);
    k.halfToInt16Scaled(halves.data(), i.data(), static_cast<int32_t>(halves.size()), 0, 3);
    const uint32_t after = vkGetMxcsr();
    vkLoadMxcsr(vkMxcsrDefault);
    // 0x20 is the inexact flag, the only bit allowed to differ. The inputs include signalling NaN
    // halves, which must not raise invalid either.
    EXPECT_EQ(after & ~0x20u, vkMxcsrDefault) << std::hex << after;
}

INSTANTIATE_TEST_SUITE_P(EveryIndex, Half, ::testing::Range(1, vkIndexCount), IndexName);

} // namespace
