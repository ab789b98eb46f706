// The exponential and its twin on every processor index, against expl.

#include "MathTestSupport.h"

#include <random>

namespace {

using namespace vmathtest;

class Exp : public EveryIndex {
protected:
    MathOp exp_ = vkRowOf(vkExpTable).exp;
    MathOp fast_ = vkRowOf(vkExpTable).expFast;
};

/// Inputs over the whole finite range of results: normal ones, then subnormal ones and zeros.
std::vector<float> Inputs(uint32_t seed) {
    std::mt19937 random(seed);
    // Both ends lie just inside the limits for normal results, ln of the smallest normal float
    // (about -87.3365) and ln of the largest (about 88.7228).
    std::uniform_real_distribution<float> normal(-87.33f, 88.72f);
    std::uniform_real_distribution<float> small(-1.0f, 1.0f);
    // The lower end stays just above ln(2^-150), about -103.9721, below which a correctly rounded
    // result is zero.
    std::uniform_real_distribution<float> subnormal(-103.97f, -87.34f);
    std::vector<float> x;
    for (int i = 0; i < 6000; ++i)
        x.push_back(normal(random));
    // Scaling by 2^0 down to 2^-39 spreads the inputs over many magnitudes near zero, where the
    // results crowd around 1.
    for (int i = 0; i < 2000; ++i)
        x.push_back(small(random) * std::pow(2.0f, -static_cast<float>(i % 40)));
    for (int i = 0; i < 2000; ++i)
        x.push_back(subnormal(random));
    return x;
}

// The bound of a full unit leaves room for a method that gives +0 for the tiniest results:
// exp(-103.6) is about 0.73 of the smallest subnormal, so +0 is still less than one unit off. The
// status goes unchecked because the subnormal inputs raise underflow.
TEST_P(Exp, StaysWithinOneUnitInTheLastPlace) {
    const std::vector<float> x = Inputs(1);
    const Outcome out = Apply(exp_, x);
    double worst = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        const double ulps = Ulps(out.values[i], expl(static_cast<long double>(x[i])));
        worst = std::max(worst, ulps);
        ASSERT_LT(ulps, 1.0) << "exp(" << x[i] << ") = " << out.values[i];
    }
    // Index 0 rounds a double result once.
    if (Plain()) {
        // One rounding costs at most half a unit; the extra 0.0001 covers the error the double
        // result already has before it is rounded to float.
        EXPECT_LT(worst, 0.5001);
    }
}

TEST_P(Exp, FastTwinStaysWithinItsRelativeBound) {
    const std::vector<float> x = Inputs(2);
    const Outcome out = Apply(fast_, x);
    for (size_t i = 0; i < x.size(); ++i) {
        const long double exact = expl(static_cast<long double>(x[i]));
        // Near the bottom of the normal range the check changes its measure. Subnormal results
        // have a fixed spacing, so their relative error grows as they shrink and a relative bound
        // would fail even for correct rounding; from here down the error is counted in units of
        // the last place.
        if (x[i] > -87.25f) {
            const long double relative = fabsl(out.values[i] - exact) / exact;
            // At index 0 the bound sits just above 2^-24, about 5.96e-8, the largest relative
            // error of a single correct rounding.
            ASSERT_LT(relative, Plain() ? 6.0e-8L : 1.85e-4L) << "exp(" << x[i] << ") = " << out.values[i];
        } else {
            ASSERT_LT(Ulps(out.values[i], exact), 0.51) << "exp(" << x[i] << ") = " << out.values[i];
        }
    }
}

struct Special {
    uint32_t input;
    uint32_t result; ///< the pattern, or 0xFFFFFFFF when only the status and finiteness are checked
    VkStatus status;
};

TEST_P(Exp, GivesTheSpecialResultsAndWarnings) {
    constexpr uint32_t kAny = 0xFFFFFFFF;
    // Neighbouring patterns pin the thresholds to the exact float: 0x42B17217 still succeeds and
    // 0x42B17218, one step up, overflows; 0xC2AEAC4F and 0xC2AEAC50 do the same for underflow.
    const Special cases[] = {
        {0x00000000, 0x3F800000, vkOk},            // +0: 1
        {0x80000000, 0x3F800000, vkOk},            // -0: 1
        {0x00000001, 0x3F800000, vkOk},            // a denormal: 1
        {0x807FFFFF, 0x3F800000, vkOk},            // a negative denormal: 1
        {0x7F800000, 0x7F800000, vkOk},            // +infinity
        {0xFF800000, 0x00000000, vkOk},            // -infinity: +0
        {0x42B17217, kAny, vkOk},                  // 88.72283: about 3.4028e38
        {0x42B17218, 0x7F800000, vkWarnOverflow},  // 88.72283935546875
        {0x43480000, 0x7F800000, vkWarnOverflow},  // 200
        {0x7F7FFFFF, 0x7F800000, vkWarnOverflow},  // the largest float
        {0xC2AEAC4F, kAny, vkOk},                  // -87.3365: the smallest normal results
        {0xC2AEAC50, kAny, vkWarnUnderflow},       // -87.3365478515625: subnormal
        {0xC2C80000, kAny, vkWarnUnderflow},       // -100: subnormal
        {0xC2D00000, 0x00000000, vkWarnUnderflow}, // -104: +0
        {0xFF7FFFFF, 0x00000000, vkWarnUnderflow}, // the most negative float: +0
    };
    for (const MathOp op : {exp_, fast_}) {
        for (const Special& c : cases) {
            // A call with one element, so the status belongs to this input alone and cannot come
            // from a neighbour.
            const Outcome out = Apply(op, {FromBits(c.input)});
            EXPECT_EQ(out.status, c.status) << std::hex << c.input;
            if (c.result != kAny) {
                EXPECT_EQ(Bits(out.values[0]), c.result) << std::hex << c.input;
            }
        }
    }
    // These make up for the kAny rows, whose values the loop skips: the last input before overflow
    // must stay finite, the last before underflow normal, and -100 must give a true subnormal and
    // not zero.
    EXPECT_TRUE(std::isfinite(Apply(exp_, {FromBits(0x42B17217)}).values[0]));
    EXPECT_TRUE(std::isnormal(Apply(exp_, {FromBits(0xC2AEAC4F)}).values[0]));
    EXPECT_EQ(std::fpclassify(Apply(exp_, {-100.0f}).values[0]), FP_SUBNORMAL);
}

TEST_P(Exp, SmallestSubnormalResultsDependOnTheMethod) {
    // From -103.97207641601562 to -103.27893829345703 index 0 and the twin's vector indices round to the
    // smallest subnormal; the table method gives +0 there. All report underflow.
    for (const float x : {-103.97207641601562f, -103.6f, -103.27893829345703f}) {
        const Outcome exact = Apply(exp_, {x});
        const Outcome fast = Apply(fast_, {x});
        EXPECT_EQ(exact.status, vkWarnUnderflow);
        EXPECT_EQ(fast.status, vkWarnUnderflow);
        EXPECT_EQ(Bits(fast.values[0]), 1u) << x;
        EXPECT_EQ(Bits(exact.values[0]), Plain() ? 1u : 0u) << x;
    }
}

TEST_P(Exp, NaNsStayNaNsWithoutWarning) {
    // A signalling NaN: vkExp quiets it; the twin's vector indices return its pattern unchanged.
    for (const uint32_t nan : {0x7FA00001u, 0xFFC00123u}) {
        const Outcome exact = Apply(exp_, {FromBits(nan)});
        const Outcome fast = Apply(fast_, {FromBits(nan)});
        EXPECT_EQ(exact.status, vkOk);
        EXPECT_EQ(fast.status, vkOk);
        // 0x00400000 is the quiet bit: 0x7FA00001 becomes 0x7FE00001, while 0xFFC00123 has the bit
        // already and comes back as it was. Patterns are compared because a NaN never equals
        // itself.
        EXPECT_EQ(Bits(exact.values[0]), nan | 0x00400000);
        EXPECT_EQ(Bits(fast.values[0]), Plain() ? nan | 0x00400000 : nan);
    }
}

TEST_P(Exp, SpecialInputInABlockLeavesTheOthersAlone) {
    // Nine elements make eight plus one left over. All are ordinary; even exp(88), about 1.65e38,
    // is below the largest float.
    std::vector<float> x = {0.5f, -3.25f, 10.0f, 1e-3f, -50.0f, 7.0f, 88.0f, -0.125f, 2.0f};
    const Outcome plain = Apply(exp_, x);
    const Outcome plainFast = Apply(fast_, x);
    // The first, a middle and the last place of the leading eight elements.
    for (const size_t at : {size_t{0}, size_t{5}, size_t{7}}) {
        std::vector<float> y = x;
        y[at] = 200.0f;
        const Outcome out = Apply(exp_, y);
        const Outcome fast = Apply(fast_, y);
        EXPECT_EQ(out.status, vkWarnOverflow);
        EXPECT_EQ(fast.status, vkWarnOverflow);
        for (size_t i = 0; i < x.size(); ++i) {
            if (i == at)
                continue;
            // Bit equality means that an overflow elsewhere in the call may not change even the
            // rounding of an ordinary element.
            EXPECT_EQ(Bits(out.values[i]), Bits(plain.values[i])) << at << " " << i;
            EXPECT_EQ(Bits(fast.values[i]), Bits(plainFast.values[i])) << at << " " << i;
        }
    }
}

TEST_P(Exp, FastTwinOfThePlainIndexIsTheSameMethod) {
    if (!Plain())
        GTEST_SKIP() << "the twins differ at the vector indices";
    const std::vector<float> x = Inputs(3);
    // Comparing the vectors as floats works because no input is a NaN, so no result is one.
    EXPECT_EQ(Apply(exp_, x).values, Apply(fast_, x).values);
}

VMATH_EVERY_INDEX(Exp);

} // namespace
