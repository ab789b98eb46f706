// The natural logarithm and its twin on every processor index, against logl.

#include "MathTestSupport.h"

#include <random>

namespace {

using namespace vmathtest;

class Ln : public EveryIndex {
protected:
    MathOp ln_ = vkRowOf(vkLnTable).ln;
    MathOp fast_ = vkRowOf(vkLnTable).lnFast;
};

/// Positive floats of every binade, the neighbourhood of 1, and subnormals.
std::vector<float> Inputs(uint32_t seed) {
    std::mt19937 random(seed);
    // Drawing bit patterns instead of values gives each power of two the same share, from the
    // smallest normal float to the largest; a uniform draw of values would land almost wholly in
    // the top few binades.
    std::uniform_int_distribution<uint32_t> normal(0x00800000, 0x7F7FFFFF);
    std::uniform_real_distribution<float> nearOne(0.98f, 1.02f);
    // Starts at 1 to keep out zero, whose singularity warning would break the tests that expect
    // vkOk for these inputs.
    std::uniform_int_distribution<uint32_t> subnormal(1, 0x007FFFFF);
    std::vector<float> x;
    for (int i = 0; i < 6000; ++i)
        x.push_back(FromBits(normal(random)));
    for (int i = 0; i < 3000; ++i)
        x.push_back(nearOne(random));
    for (int i = 0; i < 1000; ++i)
        x.push_back(FromBits(subnormal(random)));
    // The 16 floats just below 1 and the 16 from 1 upward, where the logarithm passes through zero
    // and cancellation would show first.
    for (uint32_t bits = 0x3F7FFFF0; bits < 0x3F800010; ++bits)
        x.push_back(FromBits(bits));
    return x;
}

TEST_P(Ln, StaysWithinOneUnitInTheLastPlace) {
    const std::vector<float> x = Inputs(1);
    const Outcome out = Apply(ln_, x);
    EXPECT_EQ(out.status, vkOk);
    for (size_t i = 0; i < x.size(); ++i) {
        ASSERT_LT(Ulps(out.values[i], logl(static_cast<long double>(x[i]))), 1.0)
            << "ln(" << x[i] << ") = " << out.values[i];
    }
}

TEST_P(Ln, FastTwinStaysWithinItsAbsoluteBound) {
    const std::vector<float> x = Inputs(2);
    const Outcome out = Apply(fast_, x);
    for (size_t i = 0; i < x.size(); ++i) {
        const long double exact = logl(static_cast<long double>(x[i]));
        if (Plain()) {
            ASSERT_LT(Ulps(out.values[i], exact), 1.0) << x[i];
        } else {
            // The polynomial's error plus the rounding of k ln 2 and of the sum.
            const long double bound = 1.8e-5L + ldexpl(1.0L, ilogbl(fabsl(exact) + 1e-30L) - 23);
            ASSERT_LT(fabsl(out.values[i] - exact), bound) << "ln(" << x[i] << ") = " << out.values[i];
        }
    }
}

struct Special {
    uint32_t input;
    uint32_t result; ///< the pattern; 0xFFFFFFFF: any NaN
    VkStatus status;
};

TEST_P(Ln, GivesTheSpecialResultsAndWarnings) {
    constexpr uint32_t kNan = 0xFFFFFFFF;
    const Special cases[] = {
        {0x3F800000, 0x00000000, vkOk},              // 1: exactly +0
        {0x00000000, 0xFF800000, vkWarnSingularity}, // +0: -infinity
        {0x80000000, 0xFF800000, vkWarnSingularity}, // -0
        {0xBF800000, 0xFFC00000, vkWarnDomain},      // -1: the default NaN
        {0x80000001, 0xFFC00000, vkWarnDomain},      // a negative denormal
        {0xFF800000, 0xFFC00000, vkWarnDomain},      // -infinity
        {0x7F800000, 0x7F800000, vkOk},              // +infinity
        {0x7FC00000, kNan, vkOk},                    // a NaN
        {0xFFC00001, kNan, vkOk},                    // a negative NaN is no domain error
    };
    for (const MathOp op : {ln_, fast_}) {
        for (const Special& c : cases) {
            const Outcome out = Apply(op, {FromBits(c.input)});
            EXPECT_EQ(out.status, c.status) << std::hex << c.input;
            // The marker is itself a NaN pattern, so it cannot clash with a finite or infinite
            // expectation. Other rows compare patterns, which tells +0 from -0 and fixes the exact
            // NaN of a domain error.
            if (c.result == kNan) {
                EXPECT_TRUE(std::isnan(out.values[0])) << std::hex << c.input;
            } else {
                EXPECT_EQ(Bits(out.values[0]), c.result) << std::hex << c.input;
            }
        }
    }
    // The smallest subnormal: -103.27893.
    EXPECT_EQ(Apply(ln_, {FromBits(1)}).values[0], static_cast<float>(logl(0x1p-149L)));
}

TEST_P(Ln, BlocksAndElementPathsAgreeBitForBit) {
    // The same inputs in blocks of 8, alone, and beside a special input that sends blocks to the element
    // path; and in place.
    const std::vector<float> x = Inputs(3);
    const Outcome blocks = Apply(ln_, x);
    std::vector<float> mixed = x;
    // A step of 37 moves the special input by five places modulo 8 (5, 2, 7, 4, 1, 6, 3, 0), so it
    // visits each position of a block of eight, and some blocks between stay free of it.
    for (size_t i = 5; i < mixed.size(); i += 37)
        mixed[i] = -1.0f;
    const Outcome withSpecials = Apply(ln_, mixed);
    EXPECT_EQ(withSpecials.status, vkWarnDomain);
    std::vector<float> inPlace = x;
    // Source and destination are the same array, so an element written before it was read would
    // spoil the result.
    ASSERT_EQ(ln_(inPlace.data(), inPlace.data(), static_cast<int32_t>(inPlace.size())), vkOk);
    for (size_t i = 0; i < x.size(); i += 7) {
        float alone = 0;
        ASSERT_EQ(ln_(&x[i], &alone, 1), vkOk);
        EXPECT_EQ(Bits(alone), Bits(blocks.values[i])) << x[i];
    }
    for (size_t i = 0; i < x.size(); ++i) {
        // The inputs are all positive, so -1 marks exactly the elements that were replaced.
        if (mixed[i] != -1.0f) {
            ASSERT_EQ(Bits(withSpecials.values[i]), Bits(blocks.values[i])) << i;
        }
        ASSERT_EQ(Bits(inPlace[i]), Bits(blocks.values[i])) << i;
    }
}

TEST_P(Ln, FastTwinTakesABlockWithASpecialInputWholeToTheX87Logarithm) {
    if (Plain())
        GTEST_SKIP() << "index 0 has no blocks";
    // An ordinary input whose polynomial value is not the correctly rounded logarithm.
    float ordinary = 0;
    float polynomial = 0;
    // Calls of one element yield the polynomial's value. The search stops at the first input where
    // that differs from the correctly rounded logarithm, because only such an input reveals which
    // of the two methods produced a result.
    for (float x = 1.1f; x < 100.0f; x *= 1.013f) {
        ASSERT_EQ(fast_(&x, &polynomial, 1), vkOk);
        if (polynomial != static_cast<float>(logl(x))) {
            ordinary = x;
            break;
        }
    }
    // Without such an input the comparisons below could not tell the methods apart, so the test
    // fails here instead of passing emptily.
    ASSERT_NE(ordinary, 0.0f);
    std::vector<float> block(8, ordinary);
    const Outcome plain = Apply(fast_, block);
    // Only slot 6 changes, yet slot 0 must switch from the polynomial's value to the rounded logl
    // value: the method is chosen for the block and not for the element.
    block[6] = 0.0f;
    const Outcome special = Apply(fast_, block);
    EXPECT_EQ(plain.status, vkOk);
    EXPECT_EQ(special.status, vkWarnSingularity);
    EXPECT_EQ(plain.values[0], polynomial);
    EXPECT_EQ(special.values[0], static_cast<float>(logl(ordinary)));
    EXPECT_EQ(special.values[6], -INFINITY);
}

TEST_P(Ln, FastTwinOfThePlainIndexIsTheSameMethod) {
    if (!Plain())
        GTEST_SKIP() << "the twins differ at the vector indices";
    const std::vector<float> x = Inputs(4);
    // Float comparison suffices because the inputs are positive and so no result is a NaN.
    EXPECT_EQ(Apply(ln_, x).values, Apply(fast_, x).values);
}

VMATH_EVERY_INDEX(Ln);

} // namespace
