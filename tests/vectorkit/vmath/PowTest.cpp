// The powers with a scalar and with a vector exponent, and their twins, on every processor index against
// powl: the special values with their warnings and hook calls, the fast paths, which elements the block
// code and the element path take, and the double-double kernel of index 0.

#include "MathHookRecorder.h"
#include "MathTestSupport.h"

#include "vectorkit/vmath/vkPow.h"

#include <algorithm>
#include <random>

namespace {

using namespace vmathtest;

using PowConstantOp = VkStatus (*)(const float*, float, float*, int32_t) noexcept;
using PowOp = VkStatus (*)(const float*, const float*, float*, int32_t) noexcept;

// Returns the results together with the call's status. The output starts as zeros and has exactly
// the length of x, which is also the length the operation is told.
Outcome RunConstant(PowConstantOp op, const std::vector<float>& x, float y) {
    Outcome out{std::vector<float>(x.size()), vkOk};
    out.status = op(x.data(), y, out.values.data(), static_cast<int32_t>(x.size()));
    return out;
}
// The length comes from x alone, so y must hold at least as many elements as x.
Outcome RunPow(PowOp op, const std::vector<float>& x, const std::vector<float>& y) {
    Outcome out{std::vector<float>(x.size()), vkOk};
    out.status = op(x.data(), y.data(), out.values.data(), static_cast<int32_t>(x.size()));
    return out;
}

// Comparing patterns instead of floats tells -0 from +0 and lets two equal NaNs match, which == on
// floats would not.
std::vector<uint32_t> BitsOf(const std::vector<float>& x) {
    std::vector<uint32_t> bits(x.size());
    std::transform(x.begin(), x.end(), bits.begin(), Bits);
    return bits;
}

/// The error of a power in units in the last place, where exact results beyond the float range must
/// round to infinities.
double PowUlps(float result, long double exact) {
    // 0x1.ffffffp127 lies halfway between the largest float, 0x1.fffffep127, and 2^128.
    // Round-to-nearest-even sends the tie upwards, so the limit itself already belongs to
    // infinity, hence >= rather than >. The sign of the infinity must match as well.
    if (fabsl(exact) >= 0x1.ffffffp127L)
        return static_cast<long double>(result) == (exact > 0 ? INFINITY : -INFINITY) ? 0.0 : INFINITY;
    // Below the limit an infinite result is an error: Ulps answers INFINITY when only one of its
    // two arguments is infinite, and every bound in the tests then fails.
    return Ulps(result, exact);
}

/// Positive bases, normal and subnormal, and negative ones for the integer exponents.
std::vector<float> Bases(uint32_t seed, bool negatives) {
    // A fixed seed repeats the same bases on each run, so a failure can be reproduced.
    std::mt19937 random(seed);
    // Drawing bit patterns instead of values spreads the bases evenly over all binades. The limits
    // are the smallest normal float and the largest finite one.
    std::uniform_int_distribution<uint32_t> normal(0x00800000, 0x7F7FFFFF);
    std::uniform_real_distribution<float> nearOne(0.5f, 2.0f);
    // Starting at 1 keeps zero out, so no base from here is a zero. Tests that want zeros put them
    // in themselves.
    std::uniform_int_distribution<uint32_t> subnormal(1, 0x007FFFFF);
    std::vector<float> x;
    for (int i = 0; i < 800; ++i)
        x.push_back(FromBits(normal(random)));
    for (int i = 0; i < 800; ++i)
        x.push_back(nearOne(random));
    for (int i = 0; i < 100; ++i)
        x.push_back(FromBits(subnormal(random)));
    if (negatives) {
        // Negating every second element mixes the signs within each block of eight, and does so in
        // all three groups of bases.
        for (size_t i = 0; i < x.size(); i += 2)
            x[i] = -x[i];
    }
    return x;
}

// Whole and fractional exponents of both signs. The tiny ones pull results towards 1 and the huge
// ones push most bases out of the float range. The exponent 2 is absent because it is computed by
// a plain multiplication and has a test of its own.
const float kExponents[] = {0.5f,  -0.5f,  1.0f / 3.0f, 3.0f,  -3.0f,  4.0f,    7.25f,   -2.5f,
                            20.0f, -31.7f, 0.001f,      1e-5f, 100.0f, -117.0f, 1234.5f, 9999.0f};

// Infinities count as integers here, since floor returns them unchanged; a NaN does not, since it
// equals nothing. Callers that care about infinities must test for them separately.
bool IsInteger(float y) {
    return std::floor(y) == y;
}

// The base class is constructed first, and its member forces the processor index, so the
// initialisers below read the table rows of that index. Reading the tables before the index is
// forced would test the wrong code. For an index the machine lacks, SetUp skips the test before
// any of these pointers is called.
class Pow : public EveryIndex {
protected:
    PowConstantOp constant_ = vkRowOf(vkPowConstantTable).powConstant;
    PowConstantOp constantFast_ = vkRowOf(vkPowConstantTable).powConstantFast;
    PowOp pow_ = vkRowOf(vkPowTable).pow;
    PowOp twin_ = vkRowOf(vkPowTable).powTwin;
};

TEST_P(Pow, StaysWithinOneUnitInTheLastPlace) {
    // Index 0's kernel is in effect correctly rounded; so is the element path of the vector indices, which
    // every element of a block holding a zero takes.
    for (const float y : kExponents) {
        // The exponent's own bits serve as the seed, which gives each exponent different bases.
        // Negative bases come only with whole exponents; with a fraction they would give NaNs and
        // a domain warning, and the status check below would fail.
        const std::vector<float> x = Bases(static_cast<uint32_t>(Bits(y)), IsInteger(y));
        std::vector<float> withZeros = x;
        // One zero in every eight elements leaves no whole block without a zero.
        for (size_t i = 0; i < withZeros.size(); i += 8)
            withZeros[i] = 0.0f;
        const Outcome blocks = RunConstant(constant_, x, y);
        const Outcome alone = RunConstant(constant_, withZeros, y);
        for (size_t i = 0; i < x.size(); ++i) {
            const long double exact = powl(x[i], y);
            // A correctly rounded result is off by at most 0.5, so 0.5001 asks for that with a
            // hair of tolerance.
            ASSERT_LT(PowUlps(blocks.values[i], exact), Plain() ? 0.5001 : 1.0) << x[i] << "^" << y;
            // The zeroed places are left out: their results belong to 0^y, while x[i] still holds
            // the base that was replaced.
            if (i % 8 != 0) {
                ASSERT_LT(PowUlps(alone.values[i], exact), 0.5001) << x[i] << "^" << y;
            }
        }
        // Only the run without zeros must end with vkOk. In the other one a zero base with a
        // negative exponent gives the domain warning.
        EXPECT_EQ(blocks.status, vkOk);
    }
}

// The fast twin may differ from the exact function only at the vector indices and only for
// exponents it turns into products. There the test demands the very bits of those products, not
// just closeness.
TEST_P(Pow, FastTwinRoundsEachProductOfTheExponentsThreeAndFour) {
    const std::vector<float> x = Bases(20, true);
    for (const auto& [y, bound] : {std::pair{3.0f, 1}, std::pair{4.0f, 2}, std::pair{2.0f, 0}}) {
        const Outcome fast = RunConstant(constantFast_, x, y);
        const Outcome exact = RunConstant(constant_, x, y);
        for (size_t i = 0; i < x.size(); ++i) {
            // At index 0, and for the exponent 2 at any index, both functions must agree bit for
            // bit, so these cases leave the loop before a bound is used.
            if (Plain() || y == 2.0f) {
                ASSERT_EQ(Bits(fast.values[i]), Bits(exact.values[i])) << x[i] << "^" << y;
                continue;
            }
            const float square = x[i] * x[i];
            // The order of the products matters, as each one rounds: the cube is (x*x)*x and the
            // fourth power is (x*x)*(x*x), not three products in a row.
            ASSERT_EQ(Bits(fast.values[i]), Bits(y == 3.0f ? square * x[i] : square * square)) << x[i];
            // At most `bound` units from the correctly rounded power.
            const auto rounded = static_cast<float>(powl(x[i], y));
            // With the sign removed, neighbouring floats have neighbouring patterns, so the
            // difference counts the steps between them. This also holds at the top, where
            // 0x7F7FFFFF is followed by infinity, 0x7F800000. The 64-bit type keeps the difference
            // signed.
            const int64_t apart = static_cast<int64_t>(Bits(fabsf(fast.values[i]))) - Bits(fabsf(rounded));
            ASSERT_LE(std::abs(apart), bound) << x[i] << "^" << y;
        }
    }
    // 1.7^3: 0x409D374D rounded once, 0x409D374C from two products.
    EXPECT_EQ(Bits(RunConstant(constant_, {1.7f}, 3.0f).values[0]), 0x409D374Du);
    EXPECT_EQ(Bits(RunConstant(constantFast_, {1.7f}, 3.0f).values[0]), Plain() ? 0x409D374Du : 0x409D374Cu);
}

// Inputs and result are kept as bit patterns so that signed zeros and NaN payloads are exact. The
// status is the one the whole call must return.
struct Special {
    uint32_t x;
    uint32_t y;
    uint32_t result;
    VkStatus status;
};
constexpr uint32_t kInf = 0x7F800000;
constexpr uint32_t kNegInf = 0xFF800000;
constexpr uint32_t kOne = 0x3F800000;
// A quiet NaN with a payload, so a result that was passed through can be told from one the
// operation made itself.
constexpr uint32_t kNan = 0x7FC00123;
// The NaN that x86 arithmetic produces for an invalid operation: quiet, sign set, no payload.
constexpr uint32_t kDefaultNan = 0xFFC00000;

/// The special-value table, row by row, with the values the edge cases name.
const Special kSpecials[] = {
    {kNan, 0x00000000, kOne, vkOk},                      // y = +0, x a NaN: 1
    {kNegInf, 0x80000000, kOne, vkOk},                   // y = -0: 1
    {kOne, kNan, kOne, vkOk},                            // x = +1, y a NaN: 1
    {kOne, kNegInf, kOne, vkOk},                         // x = +1, y = -infinity: 1
    {0xBF800000, kInf, kOne, vkOk},                      // x = -1, y = +infinity: 1
    {0xBF800000, kNegInf, kOne, vkOk},                   // x = -1, y = -infinity: 1
    {0xBF800000, 0x40400000, 0xBF800000, vkOk},          // (-1)^3 = -1
    {0xBF800000, 0x3F000000, kDefaultNan, vkWarnDomain}, // (-1)^0.5
    {0x00000000, 0x40400000, 0x00000000, vkOk},          // (+0)^3
    {0x80000000, 0x40400000, 0x80000000, vkOk},          // (-0)^3 = -0
    {0x80000000, 0x40800000, 0x00000000, vkOk},          // (-0)^4 = +0
    {0x80000000, kInf, 0x00000000, vkOk},                // (-0)^+infinity
    {0x80000000, 0xC0400000, kNegInf, vkWarnDomain},     // (-0)^-3
    {0x00000000, 0xBF000000, kInf, vkWarnDomain},        // (+0)^-0.5
    {0x80000000, kNegInf, kInf, vkWarnDomain},           // (-0)^-infinity
    {0x00000000, 0xC0000000, kInf, vkWarnDomain},        // (+0)^-2 takes the general way
    {0x40000000, kInf, kInf, vkOk},                      // |x| > 1: infinities
    {0xC0000000, kNegInf, 0x00000000, vkOk},
    {kNegInf, kInf, kInf, vkOk},
    {0x3F000000, kInf, 0x00000000, vkOk}, // |x| < 1
    {0xBF000000, kNegInf, kInf, vkOk},
    {kInf, 0x3F000000, kInf, vkOk}, // x = +infinity
    {kInf, 0xC0400000, 0x00000000, vkOk},
    {kNegInf, 0x40400000, kNegInf, vkOk}, // x = -infinity
    {kNegInf, 0x41000000, kInf, vkOk},
    {kNegInf, 0xC0400000, 0x80000000, vkOk},
    {kNegInf, 0xBF000000, 0x00000000, vkOk},
    {0xC1000000, 0x3EAAAAAB, kDefaultNan, vkWarnDomain}, // (-8)^(1/3 as a float)
    {0xC0000000, 0x40400000, 0xC1000000, vkOk},          // (-2)^3 = -8
    {0xC0000000, 0x40800000, 0x41800000, vkOk},          // (-2)^4 = 16
    {0xC0400000, 0x40000000, 0x41100000, vkOk},          // (-3)^2 = 9
    {0x41200000, 0x42480000, kInf, vkOk},                // 10^50
    {0x41200000, 0xC2480000, 0x00000000, vkOk},          // 10^-50
    {0xC1200000, 0x424C0000, kNegInf, vkOk},             // (-10)^51
    {0xC1200000, 0xC24C0000, 0x80000000, vkOk},          // (-10)^-51
    {0x3F000000, 0x430C0000, 0x00000200, vkOk},          // 0.5^140: subnormal 2^-140
    {0x00000200, 0x3F000000, 0x1C800000, vkOk},          // (2^-140)^0.5 = 2^-70
    {0x000116C2, 0x3F000000, 0x1E3CE4E7, vkOk},          // (1e-40)^0.5
    {0x800116C2, 0x40400000, 0x80000000, vkOk},          // (-1e-40)^3 = -0
    {0x40000000, 0x3F000000, 0x3FB504F3, vkOk},          // 2^0.5
    {0x40000000, 0x453B8000, kInf, vkOk},                // 2^3000
    {0x40000000, 0xC53B8000, 0x00000000, vkOk},          // 2^-3000
    {0x40000000, 0x44FA0000, kInf, vkOk},                // 2^2000
    {0x40000000, 0x42FE0000, 0x7F000000, vkOk},          // 2^127
    {0x3F800001, 0x2B800000, kOne, vkOk},                // (1 + 2^-23)^(2^-40)
    {0x42C80000, 0x41980000, 0x7E967699, vkOk},          // 100^19
    {0x42C80000, 0xC1980000, 0x006CE3EE, vkOk},          // 100^-19
    {0x41200000, 0x421C0000, kInf, vkOk},                // 10^39
};

// Runs each row of the table through all four entry points, which must agree on both the result
// and the status.
TEST_P(Pow, GivesTheSpecialResultsAndWarnings) {
    for (const Special& c : kSpecials) {
        const float x = FromBits(c.x);
        const float y = FromBits(c.y);
        // Alone, and among ordinary bases in a block.
        for (const size_t len : {size_t{1}, size_t{9}}) {
            // The special base sits at len / 2: place 0 when alone, place 4 of 9 inside the first
            // block of eight. The filler 1.5 is positive and finite and causes no warning with any
            // exponent of the table, so the status comes from the special element alone.
            std::vector<float> bases(len, 1.5f);
            bases[len / 2] = x;
            const std::vector<float> exponents(len, y);
            const Outcome outcomes[] = {RunConstant(constant_, bases, y),
                                        RunConstant(constantFast_, bases, y), RunPow(pow_, bases, exponents),
                                        RunPow(twin_, bases, exponents)};
            for (const Outcome& out : outcomes) {
                EXPECT_EQ(Bits(out.values[len / 2]), c.result) << std::hex << c.x << "^" << c.y << " " << len;
                EXPECT_EQ(out.status, c.status) << std::hex << c.x << "^" << c.y;
            }
        }
    }
}

// The vector indices hand a NaN back with its exact pattern, even a signalling one, while index 0
// sets the quiet bit and keeps sign and payload: 0x7F800123 becomes 0x7FC00123.
TEST_P(Pow, NaNsComeBackUnchangedAtTheVectorIndicesAndQuietAtIndexZero) {
    // The top bit of the significand, 0x00400000, is clear, which makes this NaN signalling. The
    // one below has it set.
    const uint32_t signalling = 0x7F800123;
    const uint32_t quiet = 0xFFC00456;
    const struct {
        uint32_t x;
        uint32_t y;
        uint32_t vector;
        uint32_t plain;
    } cases[] = {
        {signalling, 0x40400000, signalling, signalling | 0x00400000},
        {0x40400000, signalling, signalling, signalling | 0x00400000},
        {quiet, 0x3F000000, quiet, quiet},
        {0xBF800000, quiet, quiet, quiet}, // -1 to a NaN
        // Both NaNs: x's; the x87 unit's sum keeps the larger significand.
        {quiet, signalling, quiet, quiet},
    };
    for (const auto& c : cases) {
        const uint32_t expected = Plain() ? c.plain : c.vector;
        const std::vector<float> x(9, FromBits(c.x));
        const std::vector<float> y(9, FromBits(c.y));
        // Nine equal elements are one block of eight and a single one left over, so both ways must
        // return the same pattern.
        EXPECT_EQ(BitsOf(RunConstant(constant_, x, y[0]).values), std::vector<uint32_t>(9, expected))
            << std::hex << c.x;
        EXPECT_EQ(BitsOf(RunPow(pow_, x, y).values), std::vector<uint32_t>(9, expected)) << std::hex << c.x;
    }
    // The exponent 2 multiplies: a NaN stays a NaN.
    EXPECT_TRUE(std::isnan(RunConstant(constant_, {FromBits(quiet)}, 2.0f).values[0]));
}

TEST_P(Pow, ExponentTwoMultipliesWithoutWarnings) {
    const Outcome out =
        RunConstant(constant_, {-3.0f, 3e20f, 0.0f, -0.0f, -INFINITY, 1e-30f, 1.5f, -2.5f, 4.0f}, 2.0f);
    // Nothing here warns, although (3e20)^2 = 9e40 overflows to infinity and (1e-30)^2 underflows
    // to zero.
    EXPECT_EQ(out.status, vkOk);
    const std::vector<float> expected = {9.0f,  INFINITY, 0.0f, 0.0f, INFINITY, 1e-30f * 1e-30f,
                                         2.25f, 6.25f,    16.0f};
    EXPECT_EQ(BitsOf(out.values), BitsOf(expected));
    // -2 takes the general way.
    EXPECT_EQ(RunConstant(constant_, {0.0f}, -2.0f).status, vkWarnDomain);
}

// The base 3.3 with exponent 3 is a probe: the two paths differ in the last bit, so the result
// shows which path an element took. A change of either kernel may move these constants.
TEST_P(Pow, AnOrdinaryBlockTakesTheBlockCodeAndABlockWithASpecialBaseTheElementPath) {
    // 3.3^3: the block code gives 0x420FBF7C, the element path and index 0 0x420FBF7D.
    const uint32_t block = Plain() ? 0x420FBF7D : 0x420FBF7C;
    const uint32_t element = 0x420FBF7D;
    std::vector<float> x(17, 3.3f);
    x[16] = 0.0f; // the single element after two blocks takes the element path alone
    x[9] = 0.0f;  // the whole second block takes the element path
    const std::vector<float> y(17, 3.0f);
    // The fast twin of the scalar form is left out, because for the exponent 3 it multiplies and
    // would not show the path.
    for (const Outcome& out : {RunConstant(constant_, x, 3.0f), RunPow(pow_, x, y), RunPow(twin_, x, y)}) {
        EXPECT_EQ(out.status, vkOk);
        for (size_t i = 0; i < x.size(); ++i) {
            // The zero test must come first, since place 9 lies inside the second block. Places 0
            // to 7 expect the block result, 8 and 10 to 15 the element result, and 9 and 16 zero.
            const uint32_t expected = x[i] == 0.0f ? 0u : i >= 8 && i < 16 ? element : block;
            EXPECT_EQ(Bits(out.values[i]), expected) << i;
        }
    }
    // Fewer than 8 elements: each alone through the block arithmetic.
    EXPECT_EQ(Bits(RunConstant(constant_, {3.3f, 3.3f, 3.3f}, 3.0f).values[2]), block);
}

// First each exponent is spread over a whole vector and compared with the scalar form, then
// exponents are mixed within one call. The twin must match the vector form in both parts.
TEST_P(Pow, VectorExponentsGiveTheScalarExponentsResultsAndTheTwinTheSameBits) {
    std::mt19937 random(31);
    std::uniform_int_distribution<uint32_t> pattern;
    std::uniform_int_distribution<size_t> pick(0, std::size(kSpecials) - 1);
    std::vector<float> x = Bases(32, true);
    for (size_t i = 0; i < x.size(); i += 7)
        x[i] = FromBits(pattern(random));
    // This runs after the random patterns and wins where both hit the same place, such as 14 = 3 +
    // 11 = 2 * 7.
    for (size_t i = 3; i < x.size(); i += 11)
        x[i] = FromBits(kSpecials[pick(random)].x);
    std::vector<float> exponents = {kExponents, kExponents + std::size(kExponents)};
    exponents.insert(exponents.end(),
                     {0.0f, -0.0f, INFINITY, -INFINITY, FromBits(kNan), 1.0f, -1.0f, 2.5e-8f});
    for (const float y : exponents) {
        const std::vector<float> ys(x.size(), y);
        const Outcome scalar = RunConstant(constant_, x, y);
        const Outcome vector = RunPow(pow_, x, ys);
        EXPECT_EQ(BitsOf(vector.values), BitsOf(scalar.values)) << y;
        EXPECT_EQ(vector.status, scalar.status) << y;
        EXPECT_EQ(BitsOf(RunPow(twin_, x, ys).values), BitsOf(vector.values)) << y;
    }
    // Mixed exponents, element by element.
    std::vector<float> ys(x.size());
    // There are 16 + 8 = 24 exponents, three blocks' worth. In every group of 24 elements the
    // first two blocks therefore get ordinary exponents and the third gets the eight appended
    // ones, with the zeros, infinities and the NaN.
    for (size_t i = 0; i < ys.size(); ++i)
        ys[i] = exponents[i % exponents.size()];
    const Outcome mixed = RunPow(pow_, x, ys);
    for (size_t i = 0; i < x.size(); ++i) {
        // Only elements with a finite, nonzero base and a real result are measured. IsInteger
        // accepts infinities, so the finite check on the exponent is needed too.
        if (std::isfinite(ys[i]) && std::isfinite(x[i]) && x[i] != 0 && !(x[i] < 0 && !IsInteger(ys[i]))) {
            ASSERT_LT(PowUlps(mixed.values[i], powl(x[i], ys[i])), Plain() ? 0.5001 : 1.0)
                << x[i] << "^" << ys[i];
        }
    }
    EXPECT_EQ(BitsOf(RunPow(twin_, x, ys).values), BitsOf(mixed.values));
}

// Results must not depend on the length, on where the arrays start or on the output overlying an
// input. Each variation is compared with a plain call on separate vectors.
TEST_P(Pow, EveryLengthOffsetAndInPlaceCallGivesTheSameResults) {
    // The first 1100 elements are 800 normal bases and 300 near one, so no subnormals remain after
    // the resize.
    std::vector<float> x = Bases(40, false);
    x.resize(1100);
    // The first negative base is at 5, so with the exponent 0.75 lengths 1 and 2 end with vkOk and
    // 7 and above with the warning. The vector form pairs place 5 with the exponent 4, which is no
    // domain case; place 58 with 0.001 is one.
    for (size_t i = 5; i < x.size(); i += 53)
        x[i] = -x[i]; // a domain case now and then: its block goes through the element path
    std::vector<float> ys(x.size());
    for (size_t i = 0; i < ys.size(); ++i)
        ys[i] = kExponents[i % std::size(kExponents)];
    // Lengths just below, at and just above one and two blocks, then 33 = 4 * 8 + 1 and 1037 = 129
    // * 8 + 5.
    for (const int32_t len : {1, 2, 7, 8, 9, 15, 16, 17, 33, 1037}) {
        const std::vector<float> src(x.begin(), x.begin() + len);
        const std::vector<float> exps(ys.begin(), ys.begin() + len);
        const Outcome expectedConstant = RunConstant(constant_, src, 0.75f);
        const Outcome expectedPow = RunPow(pow_, src, exps);
        for (const int offset : {1, 3}) {
            // The layout needs 3 * len + 3 * offset places and one guard after the output. For
            // offset 3 that is 3 * len + 10, within the 16 spare ones. The value -7 marks places
            // nobody has written.
            std::vector<float> buffer(3 * len + 16, -7.0f);
            // With len 8 and offset 3 the arrays start at 3, 14 and 25. An odd shift moves them
            // off the start of the allocation and leaves a gap between them.
            float* a = buffer.data() + offset;
            float* b = a + len + offset;
            float* out = b + len + offset;
            std::copy(src.begin(), src.end(), a);
            std::copy(exps.begin(), exps.end(), b);
            EXPECT_EQ(constant_(a, 0.75f, out, len), expectedConstant.status);
            // The braces build a vector from the pointer range, not from two values.
            EXPECT_EQ(BitsOf({out, out + len}), BitsOf(expectedConstant.values)) << len;
            EXPECT_EQ(out[len], -7.0f) << "wrote past the end";
            EXPECT_EQ(pow_(a, b, out, len), expectedPow.status);
            EXPECT_EQ(BitsOf({out, out + len}), BitsOf(expectedPow.values)) << len;
            // In place on the bases, then on the exponents.
            EXPECT_EQ(pow_(a, b, b, len), expectedPow.status);
            EXPECT_EQ(BitsOf({b, b + len}), BitsOf(expectedPow.values)) << len;
            // The exponents were overwritten by the call above and must be restored before they
            // are used again.
            std::copy(exps.begin(), exps.end(), b);
            EXPECT_EQ(pow_(a, b, a, len), expectedPow.status);
            EXPECT_EQ(BitsOf({a, a + len}), BitsOf(expectedPow.values)) << len;
            // Likewise the bases, which the last in-place call reads.
            std::copy(src.begin(), src.end(), a);
            EXPECT_EQ(constant_(a, 0.75f, a, len), expectedConstant.status);
            EXPECT_EQ(BitsOf({a, a + len}), BitsOf(expectedConstant.values)) << len;
        }
    }
}

// A caller may have set unusual rounding and denormal modes. The results must be those of the
// default modes, and both control registers must hold the caller's values again afterwards.
TEST_P(Pow, CallerControlModesChangeNothingAndComeBackExactly) {
    std::vector<float> x = Bases(50, true);
    x.resize(400);
    x.push_back(FromBits(0x000116C2)); // a denormal base, read as it is
    const uint32_t savedMxcsr = vkGetMxcsr();
    const uint32_t savedX87 = vkGetX87Control();
    // Rounding toward zero and flushing tiny results to zero, plus reading denormals as zero where
    // the processor has that mode. Setting that last bit on a processor without it would fault,
    // hence the check.
    const uint32_t mxcsr = vkMxcsrDefault | 0x6000 | 0x8000 | (vkCpuHasDaz() != 0 ? 0x40u : 0u);
    // Clears the precision and rounding fields, which selects 24-bit precision, then sets rounding
    // down.
    const uint32_t x87 = (savedX87 & ~0x0F00u) | 0x0400;
    for (const float y : {3.0f, -0.5f, 17.5f}) {
        const std::vector<float> ys(x.size(), y);
        // Computed before the modes are changed, so it is a reference for the unusual modes too.
        const Outcome expected = RunPow(pow_, x, ys);
        for (int op = 0; op < 3; ++op) {
            // Allocated before the modes change, so that only the call under test runs between
            // loading and reading the registers.
            std::vector<float> out(x.size());
            const auto n = static_cast<int32_t>(x.size());
            vkLoadMxcsr(mxcsr);
            vkLoadX87Control(x87);
            const VkStatus status = op == 0   ? constant_(x.data(), y, out.data(), n)
                                    : op == 1 ? constantFast_(x.data(), y, out.data(), n)
                                              : pow_(x.data(), ys.data(), out.data(), n);
            const uint32_t mxcsrAfter = vkGetMxcsr();
            const uint32_t x87After = vkGetX87Control();
            // The saved modes return before any check, because the checks and the reference run
            // below do arithmetic of their own.
            vkLoadX87Control(savedX87);
            vkLoadMxcsr(savedMxcsr);
            EXPECT_EQ(status, expected.status);
            EXPECT_EQ(mxcsrAfter, mxcsr);
            EXPECT_EQ(x87After, x87);
            // The fast form has its own reference, since for the exponent 3 its products may round
            // differently. The scalar form shares the vector form's, as the two give equal bits.
            const std::vector<float> reference =
                op == 1 ? RunConstant(constantFast_, x, y).values : expected.values;
            EXPECT_EQ(BitsOf(out), BitsOf(reference)) << op << " " << y;
        }
    }
}

VMATH_EVERY_INDEX(Pow);

// Index 0 is left out because its kernel rounds differently. The vector indices are compared with
// one another, not with an oracle, so the inputs may be any pattern at all.
TEST(PowIndexGroups, VectorIndicesGiveTheSameBits) {
    std::mt19937 random(60);
    std::uniform_int_distribution<uint32_t> pattern;
    std::uniform_real_distribution<float> exponent(-40.0f, 40.0f);
    std::vector<float> x(3001);
    std::vector<float> y(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        // Two thirds of the bases have the sign bit cleared, otherwise domain cases would fill
        // nearly every block and send it through the element path.
        x[i] = i % 3 == 0 ? FromBits(pattern(random)) : FromBits(pattern(random) & 0x7FFFFFFF);
        y[i] = i % 5 == 0 ? FromBits(pattern(random)) : exponent(random);
    }
    std::vector<std::vector<uint32_t>> results;
    for (int32_t index = 1; index <= vkSupportedCpuIndex(); ++index) {
        // Must be declared before the tables are read, as vkRowOf goes by the current index.
        VkForcedCpuIndex forced(index);
        std::vector<uint32_t> bits = BitsOf(RunPow(vkRowOf(vkPowTable).pow, x, y).values);
        for (const float e : {0.3f, -7.0f, 3.0f, 4.0f}) {
            const std::vector<uint32_t> more =
                BitsOf(RunConstant(vkRowOf(vkPowConstantTable).powConstantFast, x, e).values);
            bits.insert(bits.end(), more.begin(), more.end());
        }
        results.push_back(bits);
    }
    // results[k] belongs to index k + 1, as the list starts at index 1. With fewer than two vector
    // indices there is nothing to compare.
    for (size_t k = 1; k < results.size(); ++k)
        EXPECT_EQ(results[k], results[0]) << "index " << k + 1;
}

// Instantiates the variants directly with the recording rows, so the error hook stores its calls
// in gRecordedHookCalls. That list is global and must be emptied before each test.
template <class Row> class PowReports : public ::testing::Test {
protected:
    void SetUp() override { gRecordedHookCalls.clear(); }
};
TYPED_TEST_SUITE(PowReports, HookRecordingRows);

TYPED_TEST(PowReports, EveryDomainElementIsReportedOnceInIndexOrder) {
    using Row = TypeParam;
    // Bases and exponents whose results are (1.4142135, NaN, +infinity, -infinity, 0.5, 1, 1, 1).
    std::vector<float> x = {2.0f, -8.0f, 0.0f, -0.0f, 4.0f, 1.0f, -1.0f, FromBits(kNan), 1e30f, -2.0f};
    // Ten elements are one block and two left over. The domain cases at 1, 2 and 3 lie in the
    // block and the one at 9 in the rest, so the reported index must run on across the border.
    // Element 8, 1e30^3, overflows without a report.
    std::vector<float> y = {0.5f,           1.0f / 3.0f, -1.0f, -3.0f, -0.5f,
                            FromBits(kNan), INFINITY,    -0.0f, 3.0f,  0.5f};
    const std::vector<uint32_t> expected = {0x3FB504F3, kDefaultNan, kInf, kNegInf, 0x3F000000,
                                            kOne,       kOne,        kOne, kInf,    kDefaultNan};
    // The extra last place is a guard that must keep its -7.
    std::vector<float> dst(x.size() + 1, -7.0f);
    const auto n = static_cast<int32_t>(x.size());
    for (const PowOp op : {&vkPowVariant<Row>, &vkPowTwinVariant<Row>}) {
        gRecordedHookCalls.clear();
        EXPECT_EQ(op(x.data(), y.data(), dst.data(), n), vkWarnDomain);
        EXPECT_EQ(BitsOf({dst.begin(), dst.end() - 1}), expected);
        EXPECT_EQ(dst.back(), -7.0f);
        std::vector<RecordedHookCall> calls;
        // A report carries the starts of the arrays, not the address of the element, and gives the
        // one output in both destination places. The name is compared as a pointer, so it must be
        // vkMathEmptyName itself.
        for (const int32_t i : {1, 2, 3, 9})
            calls.push_back({vkWarnDomain, i, x.data(), y.data(), dst.data(), dst.data(), vkMathEmptyName});
        EXPECT_EQ(gRecordedHookCalls, calls);
    }
    // With a scalar exponent: the source in both source places.
    for (const PowConstantOp op : {&vkPowConstantVariant<Row>, &vkPowConstantFastVariant<Row>}) {
        const std::vector<float> bases = {1.0f, 0.0f, -4.0f, 2.0f, -0.0f, 3.0f, 5.0f, 6.0f, 7.0f, -1.0f};
        gRecordedHookCalls.clear();
        EXPECT_EQ(op(bases.data(), -0.5f, dst.data(), n), vkWarnDomain);
        std::vector<RecordedHookCall> calls;
        for (const int32_t i : {1, 2, 4, 9})
            calls.push_back(
                {vkWarnDomain, i, bases.data(), bases.data(), dst.data(), dst.data(), vkMathEmptyName});
        EXPECT_EQ(gRecordedHookCalls, calls);
        // Overflow and underflow are no warnings.
        gRecordedHookCalls.clear();
        // 1e4 is whole and positive, so the zeros and the negative bases have ordinary results,
        // and 2^10000 is merely infinite.
        EXPECT_EQ(op(bases.data(), 1e4f, dst.data(), n), vkOk);
        EXPECT_TRUE(gRecordedHookCalls.empty());
    }
}

TYPED_TEST(PowReports, ChecksTheLengthFirstThenTheArraysInOrder) {
    using Row = TypeParam;
    float a = 2.0f;
    float b = 3.0f;
    float out = 7.0f;
    for (const PowOp op : {&vkPowVariant<Row>, &vkPowTwinVariant<Row>}) {
        // Both errors apply here, and the size error must win.
        EXPECT_EQ(op(nullptr, nullptr, nullptr, 0), vkErrSize);
        EXPECT_EQ(op(&a, &b, &out, -3), vkErrSize);
        EXPECT_EQ(op(nullptr, &b, &out, 1), vkErrNullPointer);
        EXPECT_EQ(op(&a, nullptr, &out, 1), vkErrNullPointer);
        EXPECT_EQ(op(&a, &b, nullptr, 1), vkErrNullPointer);
    }
    for (const PowConstantOp op : {&vkPowConstantVariant<Row>, &vkPowConstantFastVariant<Row>}) {
        EXPECT_EQ(op(nullptr, 2.0f, nullptr, 0), vkErrSize);
        EXPECT_EQ(op(nullptr, 2.0f, &out, 1), vkErrNullPointer);
        EXPECT_EQ(op(&a, 2.0f, nullptr, 1), vkErrNullPointer);
    }
    // None of the refused calls may have written to the output.
    EXPECT_EQ(out, 7.0f);
    EXPECT_EQ(vkPowConstantVariant<Row>(&a, 2.0f, &out, 1), vkOk);
    EXPECT_EQ(out, 4.0f);
}

// The public entry must give what the table row of the forced index gives. The exponent 1.5 avoids
// the shortcut for 2, so the power code itself runs.
TEST(PowConstantEntry, RunsTheVariantOfTheCurrentIndex) {
    const std::vector<float> x = {0.5f, 2.0f, 3.3f, 1e-3f, 7.0f, 9.0f, 11.0f, 13.0f, 0.25f};
    for (int32_t index = 0; index <= vkSupportedCpuIndex(); ++index) {
        VkForcedCpuIndex forced(index);
        EXPECT_EQ(BitsOf(RunConstant(&vkPowConstant, x, 1.5f).values),
                  BitsOf(RunConstant(vkRowOf(vkPowConstantTable).powConstant, x, 1.5f).values));
    }
}

} // namespace
