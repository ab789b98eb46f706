// The square root and its twin on every processor index, against sqrtl.

#include "MathTestSupport.h"

#include <random>

namespace {

using namespace vmathtest;

class Sqrt : public EveryIndex {
protected:
    MathOp sqrt_ = vkRowOf(vkSqrtTable).sqrt;
    MathOp fast_ = vkRowOf(vkSqrtTable).sqrtFast;
    /// Indices 0, 4 and 5 round correctly; 1, 2 and 3 stay within one unit in the last place.
    bool Rounded() const { return vkGroupsSqrt[GetParam()] == 0; }
};

// Drawing bit patterns rather than values makes each binade about equally likely; a uniform draw
// of values would almost all be near the top of the range. All inputs are positive, so the root is
// nonzero and the tests can divide by it.
std::vector<float> Inputs(uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<uint32_t> normal(0x00800000, 0x7F7FFFFF);
    std::uniform_int_distribution<uint32_t> subnormal(1, 0x007FFFFF);
    std::vector<float> x;
    for (int i = 0; i < 8000; ++i)
        x.push_back(FromBits(normal(random)));
    for (int i = 0; i < 1000; ++i)
        x.push_back(FromBits(subnormal(random)));
    // Both ends of the seed intervals and of the binades, and the smallest normal numbers.
    for (uint32_t bits = 0x3F800000; bits < 0x40800000; bits += 0x7FFF)
        x.push_back(FromBits(bits));
    for (uint32_t bits = 0x00800000; bits < 0x00800400; ++bits)
        x.push_back(FromBits(bits));
    return x;
}

TEST_P(Sqrt, IsCorrectlyRoundedOrWithinOneUnitInTheLastPlace) {
    const std::vector<float> x = Inputs(1);
    const Outcome out = Apply(sqrt_, x);
    EXPECT_EQ(out.status, vkOk);
    for (size_t i = 0; i < x.size(); ++i) {
        const long double exact = sqrtl(static_cast<long double>(x[i]));
        if (Rounded()) {
            // Rounding twice does no harm here: x87 extended precision has 64 bits, more than the
            // 2 * 24 + 2 = 50 needed for a square root to round to the same float as it would
            // directly.
            ASSERT_EQ(out.values[i], static_cast<float>(exact)) << "sqrt(" << x[i] << ")";
        } else {
            ASSERT_LT(Ulps(out.values[i], exact), 1.0) << "sqrt(" << x[i] << ") = " << out.values[i];
        }
    }
}

TEST_P(Sqrt, SquaresOfIntegersGiveTheIntegers) {
    std::vector<float> x;
    // 4000 * 4000 = 16000000 is below 2^24 = 16777216, so each square is exact as a float. The
    // roots must then be exact at all indices, including those that are otherwise allowed an error
    // of up to one unit.
    for (int n = 1; n <= 4000; ++n)
        x.push_back(static_cast<float>(n * n));
    const Outcome out = Apply(sqrt_, x);
    for (int n = 1; n <= 4000; ++n) {
        ASSERT_EQ(out.values[n - 1], static_cast<float>(n));
    }
}

TEST_P(Sqrt, FastTwinStaysWithinTheEstimateBound) {
    const std::vector<float> x = Inputs(2);
    const Outcome out = Apply(fast_, x);
    const Outcome exact = Apply(sqrt_, x);
    for (size_t i = 0; i < x.size(); ++i) {
        if (Plain()) {
            ASSERT_EQ(Bits(out.values[i]), Bits(exact.values[i]));
            continue;
        }
        const long double root = sqrtl(static_cast<long double>(x[i]));
        // 1.5 * 2^-12 is the relative error x86 permits its reciprocal square root estimate, and
        // 2^-23 leaves room for rounding. The bound is relative because the roots run from about
        // 2^-74.5 to 2^64.
        ASSERT_LT(fabsl(out.values[i] - root) / root, 1.5L * 0x1p-12L + 0x1p-23L) << "sqrt(" << x[i] << ")";
    }
}

struct Special {
    uint32_t input;
    uint32_t result;
    VkStatus status;
};

TEST_P(Sqrt, GivesTheSpecialResultsInBlocksElementPathsAndTails) {
    // Minus zero returns itself without a warning, but the smallest negative denormal 0x80000001
    // is already a domain error. A NaN is not one, even with its sign set: 0xFF812345 only gains
    // the quiet bit and becomes 0xFFC12345.
    const Special cases[] = {
        {0x00000000, 0x00000000, vkOk},         {0x80000000, 0x80000000, vkOk},
        {0x7F800000, 0x7F800000, vkOk},         {0xFF800000, 0xFFC00000, vkWarnDomain},
        {0xBF800000, 0xFFC00000, vkWarnDomain}, {0x80000001, 0xFFC00000, vkWarnDomain},
        {0x7FA00001, 0x7FE00001, vkOk},         {0xFF812345, 0xFFC12345, vkOk},
    };
    for (const MathOp op : {sqrt_, fast_}) {
        for (const Special& c : cases) {
            // Alone (the tail), beside ordinary numbers (a block or an element path), and in a block of
            // zeros and positive numbers only.
            for (const size_t len : {size_t{1}, size_t{8}, size_t{9}}) {
                std::vector<float> x(len, 2.0f);
                x[len / 2] = FromBits(c.input);
                const Outcome out = Apply(op, x);
                EXPECT_EQ(out.status, c.status) << std::hex << c.input << " " << len;
                EXPECT_EQ(Bits(out.values[len / 2]), c.result) << std::hex << c.input << " " << len;
            }
        }
    }
}

TEST_P(Sqrt, SmallestDenormalGivesItsRoundedRoot) {
    for (const size_t len : {size_t{1}, size_t{8}}) {
        std::vector<float> x(len, FromBits(1));
        for (const float root : Apply(sqrt_, x).values) {
            // The root of 2^-149 is 2^-74.5, an ordinary normal float. The correctly rounded value
            // is required here at all indices, not just at those that round correctly elsewhere.
            EXPECT_EQ(root, static_cast<float>(sqrtl(0x1p-149L))) << len;
        }
    }
}

TEST_P(Sqrt, NegativeElementReportsOnceAndLeavesTheBlockAlone) {
    // The only negative number is the ninth element, in the tail, so the first eight results come
    // from an undisturbed block and serve as the reference for the second run.
    std::vector<float> x = {2.0f, 3.0f, 5.0f, 7.0f, 11.0f, 13.0f, 17.0f, 19.0f, -1.0f};
    const Outcome out = Apply(sqrt_, x);
    EXPECT_EQ(out.status, vkWarnDomain);
    EXPECT_EQ(Bits(out.values[8]), 0xFFC00000u);
    std::vector<float> y = x;
    // Now the block itself holds a negative number, and its seven neighbours must keep the same
    // bits whichever path handles them.
    y[3] = -1.0f;
    const Outcome mixed = Apply(sqrt_, y);
    for (size_t i = 0; i < 8; ++i) {
        if (i != 3) {
            EXPECT_EQ(Bits(mixed.values[i]), Bits(out.values[i])) << i;
        }
    }
}

TEST_P(Sqrt, ReadsDenormalsAndTheSmallestAndLargestNumbersWhenTheCallerFlushesThem) {
    if (vkCpuHasDaz() == 0)
        GTEST_SKIP() << "no denormals-are-zero mode";
    // Denormal inputs, small numbers whose split terms are denormal, and large numbers whose estimate
    // squared is (2e38 and up, in a block and in the tail).
    const std::vector<float> x = {FromBits(1),
                                  FromBits(0x007FFFFF),
                                  FromBits(0x00800001),
                                  0x1.8p-125f,
                                  3e-38f,
                                  4e-38f,
                                  2e38f,
                                  1e-37f,
                                  FromBits(0x00012345),
                                  2e38f,
                                  3.4e38f,
                                  FromBits(0x7F7FFFFF)};
    // This run under the caller's normal modes supplies the reference bits. The twelve inputs fill
    // one block and leave a tail of four, so both paths meet denormals and large numbers.
    const Outcome plain = Apply(sqrt_, x);
    const uint32_t saved = vkGetMxcsr();
    vkLoadMxcsr(saved | 0x8040); // flush to zero and denormals are zero
    const Outcome flushed = Apply(sqrt_, x);
    const uint32_t after = vkGetMxcsr();
    // The modes are restored before the expectations, whose own arithmetic might otherwise read
    // the denormal inputs as zero.
    vkLoadMxcsr(saved);
    // The low six bits are the sticky exception flags, which the arithmetic may raise, so only the
    // control bits are compared.
    EXPECT_EQ(after & ~0x3Fu, (saved | 0x8040) & ~0x3Fu);
    for (size_t i = 0; i < x.size(); ++i) {
        EXPECT_EQ(Bits(flushed.values[i]), Bits(plain.values[i])) << x[i];
        EXPECT_LT(Ulps(flushed.values[i], sqrtl(static_cast<long double>(x[i]))), 1.0) << x[i];
    }
}

VMATH_EVERY_INDEX(Sqrt);

} // namespace
