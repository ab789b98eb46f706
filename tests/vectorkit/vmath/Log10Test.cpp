// The base-10 logarithm and its twin on every processor index, against log10l.

#include "MathTestSupport.h"

#include <random>

namespace {

using namespace vmathtest;

class Log10 : public EveryIndex {
protected:
    MathOp log10_ = vkRowOf(vkLog10Table).log10;
    MathOp fast_ = vkRowOf(vkLog10Table).log10Fast;
};

// Mixes normal floats drawn by bit pattern, values close to 1, subnormals and a regular sweep
// across 1. Every input is positive and finite, which the callers rely on when they expect vkOk.
std::vector<float> Inputs(uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<uint32_t> normal(0x00800000, 0x7F7FFFFF);
    std::uniform_real_distribution<float> nearOne(0.99f, 1.01f);
    std::uniform_int_distribution<uint32_t> subnormal(1, 0x007FFFFF);
    std::vector<float> x;
    for (int i = 0; i < 6000; ++i)
        x.push_back(FromBits(normal(random)));
    for (int i = 0; i < 3000; ++i)
        x.push_back(nearOne(random));
    for (int i = 0; i < 1000; ++i)
        x.push_back(FromBits(subnormal(random)));
    // The sweep runs from 16 floats below 0.994140625 to just short of 16 floats above 1.00390625,
    // in steps of 65 floats. The odd step varies the low bits of the pattern too.
    for (uint32_t bits = 0x3F7E7FF0; bits < 0x3F808010; bits += 0x41)
        x.push_back(FromBits(bits));
    return x;
}

TEST_P(Log10, StaysWithinOneUnitInTheLastPlace) {
    const std::vector<float> x = Inputs(1);
    const Outcome out = Apply(log10_, x);
    EXPECT_EQ(out.status, vkOk);
    for (size_t i = 0; i < x.size(); ++i) {
        ASSERT_LT(Ulps(out.values[i], log10l(static_cast<long double>(x[i]))), 1.0)
            << "log10(" << x[i] << ") = " << out.values[i];
    }
}

TEST_P(Log10, FastTwinStaysWithinItsAbsoluteBound) {
    const std::vector<float> x = Inputs(2);
    const Outcome out = Apply(fast_, x);
    for (size_t i = 0; i < x.size(); ++i) {
        const long double exact = log10l(static_cast<long double>(x[i]));
        if (Plain() || std::fpclassify(x[i]) == FP_SUBNORMAL) {
            // Index 0's method; subnormals go to the x87 logarithm.
            ASSERT_LT(Ulps(out.values[i], exact), 1.0) << x[i];
        } else {
            // The fixed part covers the polynomial, the rest is one unit in the last place of the
            // exact value. For 1e10 the logarithm is 10, ilogbl gives 3 and the unit is 2^-20, so
            // the bound is about 1.6e-5. The 1e-30 keeps ilogbl from seeing zero when the input is
            // 1.
            const long double bound = 1.5e-5L + ldexpl(1.0L, ilogbl(fabsl(exact) + 1e-30L) - 23);
            ASSERT_LT(fabsl(out.values[i] - exact), bound) << "log10(" << x[i] << ") = " << out.values[i];
        }
    }
}

TEST_P(Log10, GivesTheDocumentedValues) {
    for (int k = -10; k <= 10; ++k) {
        // For negative k the float is only close to the power of ten, off by at most 2^-24 of its
        // value. That shifts the logarithm by at most 2.6e-8, less than half the spacing of floats
        // next to any nonzero k here, so the rounded result is still exactly k.
        const float x = static_cast<float>(powl(10.0L, k));
        EXPECT_EQ(Apply(log10_, {x}).values[0], static_cast<float>(k)) << k;
    }
    const std::vector<float> x = {1.0f,        0.99999994f,          0.994140625f, 1.00390625f,
                                  FromBits(1), FromBits(0x007FFFFF), 10.0f,        100.0f};
    const Outcome out = Apply(log10_, x);
    // The pattern is compared so that -0 does not pass for +0.
    EXPECT_EQ(Bits(out.values[0]), 0u);
    EXPECT_EQ(out.values[1], -2.5885969e-08f);
    EXPECT_EQ(out.values[2], -0.0025521787f);
    EXPECT_EQ(out.values[3], 0.0016931581f);
    EXPECT_EQ(out.values[4], -44.8534698f);
    EXPECT_EQ(out.values[5], -37.9297791f);
    // The twin's polynomial, in a block of 8 and alone; the same as vkLog10 at index 0.
    for (const size_t len : {size_t{8}, size_t{2}}) {
        std::vector<float> y(len);
        for (size_t i = 0; i < len; ++i)
            y[i] = i % 2 == 0 ? 10.0f : 100.0f;
        const Outcome fast = Apply(fast_, y);
        EXPECT_EQ(fast.values[len - 2], Plain() ? 1.0f : 1.0000017f);
        EXPECT_EQ(fast.values[len - 1], Plain() ? 2.0f : 1.9999945f);
    }
    EXPECT_EQ(Bits(Apply(fast_, {1.0f}).values[0]), 0u);
}

struct Special {
    uint32_t input;
    uint32_t result;
    VkStatus status;
};

TEST_P(Log10, GivesTheSpecialResultsAndWarnings) {
    const Special cases[] = {
        {0x00000000, 0xFF800000, vkWarnSingularity},
        {0x80000000, 0xFF800000, vkWarnSingularity},
        {0xBF800000, 0xFFC00000, vkWarnDomain},
        {0x80000001, 0xFFC00000, vkWarnDomain},
        {0xFF800000, 0xFFC00000, vkWarnDomain},
        {0x7F800000, 0x7F800000, vkOk},
        {0x7FC00000, 0x7FC00000, vkOk},
    };
    for (const MathOp op : {log10_, fast_}) {
        for (const Special& c : cases) {
            const Outcome out = Apply(op, {FromBits(c.input)});
            EXPECT_EQ(out.status, c.status) << std::hex << c.input;
            // NaNs are compared by pattern as well: a domain error must give 0xFFC00000, while the
            // quiet NaN 0x7FC00000 passes through without a warning.
            EXPECT_EQ(Bits(out.values[0]), c.result) << std::hex << c.input;
        }
    }
    // A signalling NaN: unchanged from vkLog10's vector indices, made quiet everywhere else.
    const uint32_t signalling = 0xFFA00010;
    EXPECT_EQ(Bits(Apply(log10_, {FromBits(signalling)}).values[0]),
              Plain() ? signalling | 0x00400000 : signalling);
    EXPECT_EQ(Bits(Apply(fast_, {FromBits(signalling)}).values[0]), signalling | 0x00400000);
}

TEST_P(Log10, BlocksWithASpecialInput) {
    // Nine elements: index 3 spoils the first block of eight, and index 8 lies outside that block.
    std::vector<float> x = {3.0f, 0.25f, 1e10f, 7.5f, 1e-20f, 2.0f, 123.0f, 0.5f, 42.0f};
    const Outcome plain = Apply(log10_, x);
    std::vector<float> y = x;
    y[3] = -1.0f;
    const Outcome exact = Apply(log10_, y);
    const Outcome fast = Apply(fast_, y);
    EXPECT_EQ(exact.status, vkWarnDomain);
    EXPECT_EQ(fast.status, vkWarnDomain);
    for (size_t i = 0; i < x.size(); ++i) {
        if (i == 3)
            continue;
        // vkLog10 gives the same bits; the twin's others come from the x87 logarithm.
        EXPECT_EQ(Bits(exact.values[i]), Bits(plain.values[i])) << i;
        // Only the seven others of the spoilt block change method; the ninth element is not tested
        // for the twin.
        if (!Plain() && i < 8) {
            // The expectation repeats the arithmetic step by step: log2 in extended precision,
            // times a factor held as a float, then one rounding. The factor's own rounding error
            // is part of the result, so log10l could differ from it in the last bit.
            EXPECT_EQ(fast.values[i],
                      static_cast<float>(static_cast<long double>(FromBits(0x3E9A209B)) * log2l(x[i])))
                << i;
        }
    }
}

VMATH_EVERY_INDEX(Log10);

} // namespace
