// The scaled narrowing conversions on indices 1 to 5 against an exact model: source × 2^-sf in long
// double, rounded by hand and saturated; and what each call leaves in the thread's MXCSR.

#include "vectorkit/convert/vkConvert.h"

#include "KernelTestSupport.h"

#include <cmath>
#include <functional>
#include <limits>
#include <random>

namespace {

// Runs the scaled float and double to integer kernels of one table row per test index, checking
// both their values and the MXCSR word they leave behind. CheckAgainstModel feeds one fixed sample
// list through a kernel and compares each output with Model, which works in long double and does
// its own rounding, independent of the kernels' method. The MXCSR tests load a chosen word just
// before a call, read it back straight after, and return to the default before asserting. Mode 0
// truncates; the non-zero modes tried here round to nearest with ties to even.
enum class Rounding { TowardZero, Nearest };

/// The factor as the kernels form it: a float 2^-sf, 0 once it underflows (sf of 150 and above, 2^-150
/// being a tie that rounds to even), infinite from sf -128 down.
long double ModelFactor(int32_t sf) {
    // Both range checks come before the negation below, so -sf is never formed for the smallest
    // int32_t, where it would overflow.
    if (sf >= 150)
        return 0.0L;
    if (sf <= -128)
        return INFINITY;
    return std::ldexp(1.0L, -sf);
}

// Built on trunc, floor and fmod, whose results do not depend on the current rounding mode, unlike
// nearbyint.
long double RoundExact(long double v, Rounding rounding) {
    if (rounding == Rounding::TowardZero)
        return std::trunc(v);
    // Since floor goes down for negatives too, rest lies in [0, 1) for either sign. For -2.5,
    // below is -3 and rest is 0.5; -3 is odd, so the result is below + 1 = -2, the even neighbour.
    const long double below = std::floor(v);
    const long double rest = v - below;
    if (rest != 0.5L)
        return rest < 0.5L ? below : below + 1;
    return std::fmod(below, 2.0L) == 0 ? below : below + 1;
}

/// The result of one element: NaN gives 0, infinities and every overflow saturate, zeros give 0.
template <class D> D Model(long double x, int32_t sf, Rounding rounding) {
    constexpr long double lo = std::numeric_limits<D>::min();
    constexpr long double hi = std::numeric_limits<D>::max();
    // NaN must leave here: it would fail both saturation comparisons below and reach the integer
    // cast, which is undefined for it.
    if (std::isnan(x))
        return 0;
    const long double factor = sf == 0 ? 1.0L : ModelFactor(sf);
    // Infinity and zero bypass the multiplication, because infinity × 0 is NaN while the expected
    // results are saturation and 0.
    long double v;
    if (std::isinf(x))
        v = x;
    else if (x == 0)
        v = 0;
    else
        v = x * factor; // finite × 0 is 0; finite non-zero × infinity is infinite
    // Saturation starts one whole unit outside the range, so values in between still get rounded.
    // For int8_t, 127.4 rounds to 127, while 127.5 ties to 128 and is clamped on the last line.
    // Infinities stop here and never reach RoundExact.
    if (v >= hi + 1)
        return static_cast<D>(hi);
    if (v <= lo - 1)
        return static_cast<D>(lo);
    const long double r = RoundExact(v, rounding);
    return static_cast<D>(r < lo ? lo : r > hi ? hi : r);
}

/// Values around every boundary that matters: the ranges' ends, halves, huge and tiny magnitudes, zeros
/// of both signs, infinities and NaNs.
std::vector<float> Samples(uint32_t seed) {
    std::vector<float> values = {0.0f,           -0.0f,     0.5f,     -0.5f,    1.5f,          2.5f,
                                 -2.5f,          2.7f,      -2.7f,    127.4f,   127.5f,        -128.6f,
                                 -128.5f,        255.5f,    255.7f,   -0.6f,    32767.5f,      -32768.5f,
                                 65535.4f,       65535.6f,  1e10f,    -1e10f,   2147483520.0f, 2147483648.0f,
                                 -2147483648.0f, 3e38f,     -3e38f,   1e-45f,   -1e-45f,       1e-30f,
                                 INFINITY,       -INFINITY, NAN,      -NAN,     100.0f,        1.5f,
                                 12.5f,          -12.5f,    0x1p-24f, 0x1.8p-1f};
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> mantissa(-1.0f, 1.0f);
    std::uniform_int_distribution<int> exponent(-40, 40);
    // Random values top the chosen ones up to 300 in total; with the caller's fixed seed, each
    // kernel sees the same list.
    while (values.size() < 300)
        values.push_back(std::ldexp(mantissa(random), exponent(random)));
    return values;
}

// The neighbours 149 and 150 straddle the step from the smallest subnormal factor to 0, and -127
// and -128 the step from 2^127 to infinity. The int32_t extremes catch a kernel that negates or
// shifts by sf without limiting it first.
const int32_t kScaleFactors[] = {0,   1,   3,   -2,  10,   -10,  31,   -31,        64,
                                 127, 149, 150, 200, -127, -128, -200, 2147483647, -2147483647 - 1};

using NarrowScaled = KernelIndexTest;

// The arguments are source, destination, element count, mode and scale factor; the last three
// share a type, so the compiler will not catch a swap.
template <class S, class D> using ScaledKernel = void (*)(const S*, D*, int32_t, int32_t, int32_t) noexcept;

/// Every sample, scale factor and rounding mode, at a placement that gives a head, blocks and a tail.
template <class S, class D> void CheckAgainstModel(ScaledKernel<S, D> kernel, const char* name) {
    const std::vector<float> samples = Samples(7);
    for (const int32_t sf : kScaleFactors) {
        // -3 stands beside 1 to show that a negative non-zero mode also selects rounding to
        // nearest.
        for (const int32_t mode : {0, 1, -3}) {
            const Rounding rounding = mode == 0 ? Rounding::TowardZero : Rounding::Nearest;
            for (const size_t offset : {size_t{0}, sizeof(S), size_t{12}}) {
                PlacedArray<S> src(samples.size(), offset);
                PlacedArray<D> dst(samples.size(), sizeof(D) * 3);
                // Widening a float to double is exact, so the double kernel gets the same values
                // here; doubles that no float can hold, such as 2147483647.4, have their own test
                // below.
                for (size_t i = 0; i < samples.size(); ++i)
                    src.Set(i, static_cast<S>(samples[i]));
                kernel(src.data(), dst.data(), static_cast<int32_t>(samples.size()), mode, sf);
                for (size_t i = 0; i < samples.size(); ++i) {
                    // A failed ASSERT returns from this helper only, so the calling test still
                    // goes on to its next kernel.
                    ASSERT_EQ(dst.Get(i), Model<D>(src.Get(i), sf, rounding))
                        << name << " of " << src.Get(i) << " sf " << sf << " mode " << mode << " at " << i;
                }
                ASSERT_TRUE(dst.Intact()) << name;
            }
        }
    }
}

TEST_P(NarrowScaled, EveryKernelMatchesTheExactModel) {
    const VkConvertKernelRow& k = *vkConvertKernelTable[Index()];
    CheckAgainstModel<float, int8_t>(k.floatToInt8Scaled, "int8");
    CheckAgainstModel<float, uint8_t>(k.floatToUint8Scaled, "uint8");
    CheckAgainstModel<float, int16_t>(k.floatToInt16Scaled, "int16");
    CheckAgainstModel<float, uint16_t>(k.floatToUint16Scaled, "uint16");
    CheckAgainstModel<float, int32_t>(k.floatToInt32Scaled, "int32");
    CheckAgainstModel<double, int32_t>(k.doubleToInt32Scaled, "double to int32");
}

TEST_P(NarrowScaled, DoubleSourcesKeepTheirPrecision) {
    const VkConvertKernelRow& k = *vkConvertKernelTable[Index()];
    // With mode 1 and sf 0, 2147483647.5 ties up to 2147483648 and saturates, -2147483648.4 rounds
    // back into range, and 2.5 and 3.5 go to the even 2 and 4.
    const double src[] = {2147483647.4, 2147483647.5,  -2147483648.4, -2147483649.0, 1e300,
                          -1e300,       0.49999999999, 2.5,           3.5,           -2.5};
    int32_t dst[10];
    k.doubleToInt32Scaled(src, dst, 10, 1, 0);
    const int32_t expected[] = {
        2147483647, 2147483647, -2147483647 - 1, -2147483647 - 1, 2147483647, -2147483647 - 1, 0, 2, 4, -2};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(dst[i], expected[i]) << src[i];
}

TEST_P(NarrowScaled, RoundsToNearestWhateverTheCallersRoundingAndRestoresItsWordExactly) {
    const VkConvertKernelRow& k = *vkConvertKernelTable[Index()];
    MxcsrGuard guard;
    // Rounding down with denormals read as zero and no flag raised: the call switches to nearest and must
    // give back this very word, the denormals-are-zero bit included.
    const uint32_t caller = (vkMxcsrDefault | kMxcsrRoundDown | vkMxcsrDenormalsAreZero) & ~0x3Fu;
    const float src[] = {2.5f, 3.5f, -2.5f, NAN, 2.7f, -2.7f, 1e10f, 0.5f, 1.5f, -1.5f, 2.5f};
    int16_t nearest[11], truncated[11];
    vkLoadMxcsr(caller);
    k.floatToInt16Scaled(src, nearest, 11, 1, 0);
    const uint32_t afterNearest = vkGetMxcsr();
    // Loaded again so that the second call starts from the same word, whatever the first one left.
    vkLoadMxcsr(caller);
    k.floatToInt16Scaled(src, truncated, 11, 0, 0);
    const uint32_t afterTruncated = vkGetMxcsr();
    // The default returns before the assertions, so they do not run or print floats under rounding
    // down with denormals read as zero.
    vkLoadMxcsr(vkMxcsrDefault);
    // The whole word is compared, flags included: the NaN and 1e10 raise invalid and 2.5 raises
    // inexact when converted, and none of that may remain.
    EXPECT_EQ(afterNearest, caller);
    EXPECT_EQ(afterTruncated, caller);
    // Rounding down would turn 3.5 into 3 and -2.5 into -3, so the caller's mode leaking into the
    // conversion would show here.
    const int16_t expectedNearest[] = {2, 4, -2, 0, 3, -3, 32767, 0, 2, -2, 2};
    const int16_t expectedTruncated[] = {2, 3, -2, 0, 2, -2, 32767, 0, 1, -1, 2};
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(nearest[i], expectedNearest[i]) << src[i];
        EXPECT_EQ(truncated[i], expectedTruncated[i]) << src[i];
    }
}

TEST_P(NarrowScaled, CallerNeverSeesTheInvalidFlagItDidNotRaise) {
    const VkConvertKernelRow& k = *vkConvertKernelTable[Index()];
    MxcsrGuard guard;
    std::vector<float> src(37, 1.0f);
    // The invalid inputs sit first, in the middle and last, to reach elements handled outside the
    // main vector loop as well as those inside it.
    src[0] = NAN;
    src[17] = 1e20f;
    src[36] = -NAN;
    std::vector<int32_t> d32(37, 5);
    std::vector<int8_t> d8(37, 5);
    std::vector<uint16_t> d16(37, 5);
    const std::vector<double> srcDouble(src.begin(), src.end());
    // The second word already holds the invalid flag, so a kernel that simply clears it fails too.
    // Other flags are not compared in this test.
    for (const uint32_t before : {vkMxcsrDefault, vkMxcsrDefault | kMxcsrInvalid}) {
        vkLoadMxcsr(before);
        k.floatToInt32Scaled(src.data(), d32.data(), 37, 1, 0);
        const uint32_t after32 = vkGetMxcsr();
        vkLoadMxcsr(before);
        k.floatToInt8Scaled(src.data(), d8.data(), 37, 0, 2);
        const uint32_t after8 = vkGetMxcsr();
        vkLoadMxcsr(before);
        k.floatToUint16Scaled(src.data(), d16.data(), 37, 1, -3);
        const uint32_t after16 = vkGetMxcsr();
        vkLoadMxcsr(before);
        k.doubleToInt32Scaled(srcDouble.data(), d32.data(), 37, 0, 0);
        const uint32_t afterDouble = vkGetMxcsr();
        vkLoadMxcsr(vkMxcsrDefault);
        for (const uint32_t after : {after32, after8, after16, afterDouble})
            EXPECT_EQ(after & kMxcsrInvalid, before & kMxcsrInvalid) << std::hex << before << " " << after;
        // Both int32_t kernels write d32, so these values come from the later, double call.
        EXPECT_EQ(d32[0], 0);
        EXPECT_EQ(d32[36], 0);
        EXPECT_EQ(d32[17], 2147483647);
        EXPECT_EQ(d8[0], 0);
        EXPECT_EQ(d8[17], 127);
        EXPECT_EQ(d16[0], 0);
        EXPECT_EQ(d16[36], 0);
        EXPECT_EQ(d16[17], 65535);
    }
}

// Pins the same limits that ModelFactor assumes, among them 2^-149, the smallest float above zero,
// and 2^127, the largest finite power of two.
TEST_P(NarrowScaled, ScaleFactorIsAFloatPowerOfTwo) {
    const auto multiplier = vkConvertKernelTable[Index()]->scaleFactorToMultiplier;
    EXPECT_EQ(multiplier(0), 1.0f);
    EXPECT_EQ(multiplier(3), 0.125f);
    EXPECT_EQ(multiplier(-2), 4.0f);
    EXPECT_EQ(multiplier(149), 0x1p-149f);
    EXPECT_EQ(multiplier(150), 0.0f);
    EXPECT_EQ(multiplier(-127), 0x1p127f);
    EXPECT_EQ(multiplier(-128), INFINITY);
    EXPECT_EQ(multiplier(-2147483647 - 1), INFINITY);
    EXPECT_EQ(multiplier(2147483647), 0.0f);
}

TEST_P(NarrowScaled, ScaledExamples) {
    const VkConvertKernelRow& k = *vkConvertKernelTable[Index()];
    const float hundred = 100.0f;
    const float oneAndHalf = 1.5f;
    int16_t out = 0;
    k.floatToInt16Scaled(&hundred, &out, 1, 1, 3);
    EXPECT_EQ(out, 12); // 12.5 to even
    k.floatToInt16Scaled(&oneAndHalf, &out, 1, 1, -2);
    EXPECT_EQ(out, 6);
    // A zero under an infinite factor and an infinity under a zero factor.
    const float specials[] = {0.0f, -0.0f, INFINITY, -INFINITY};
    int8_t bytes[4];
    k.floatToInt8Scaled(specials, bytes, 4, 1, -128);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 127);
    EXPECT_EQ(bytes[3], -128);
    // At sf 400 the factor is 0, and a plain product would make infinity a NaN and so 0; the
    // expected 127 and -128 show that infinities keep saturating.
    k.floatToInt8Scaled(specials, bytes, 4, 1, 400);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[2], 127);
    EXPECT_EQ(bytes[3], -128);
}

// The range is half-open and starts at 1, which leaves index 0 out.
INSTANTIATE_TEST_SUITE_P(EveryIndex, NarrowScaled, ::testing::Range(1, vkIndexCount), IndexName);

} // namespace
