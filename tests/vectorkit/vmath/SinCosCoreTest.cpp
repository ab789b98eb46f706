// The double-precision sine-cosine core and its large-argument reduction, against an exact reduction
// (TrigOracle.h). Every index runs the same template; the vector operations' tests reach each index's copy.

#include "MathTestSupport.h"
#include "TrigOracle.h"

#include "vectorkit/vmath/vkSinCosDouble.h"

#include <cfloat>
#include <random>

namespace {

using namespace vmathtest;
using Plain = vk::x87::Traits;

// The seeds are fixed, so a failing value comes back on the next run. Each value has a magnitude
// of at least 131072, the range that the large reduction is tested on, and the random ones
// alternate in sign.
std::vector<double> LargeArguments() {
    std::vector<double> x = {
        131072.0, std::nextafter(0x1p23, 0.0),      0x1p23,   std::nextafter(0x1p30, 0.0),
        0x1p30,   std::nextafter(0x1p30, INFINITY), 0x1p1023, DBL_MAX,
        1.0e6,    6381956970095103.0 * 0x1p797}; // among the doubles nearest a multiple of pi/2
    std::mt19937_64 random(11);
    std::uniform_int_distribution<uint64_t> fraction(0, (uint64_t{1} << 52) - 1);
    // Biased exponents 1040 to 2046 stand for 2^17 to 2^1023, so a pattern is at least 131072 in
    // magnitude and stays finite; 2047 would give infinities and NaNs.
    std::uniform_int_distribution<uint64_t> exponent(1040, 2046);
    for (int i = 0; i < 4000; ++i) {
        const uint64_t bits =
            (exponent(random) << 52) | fraction(random) | (i % 2 == 0 ? uint64_t{1} << 63 : 0);
        x.push_back(__builtin_bit_cast(double, bits));
    }
    return x;
}

TEST(SinCosReduceLarge, AgreesWithAnExactReductionToBetterThan70Bits) {
    for (const double x : LargeArguments()) {
        double out[2];
        const int32_t q = vkSinCosReduceLarge<Plain>(x, out);
        const ExactReduction exact = ReduceExactly(x);
        ASSERT_EQ(q, exact.quadrant) << x;
        // The two parts are added in __float128, because a sum in double would round the low part
        // away.
        const __float128 remainder = static_cast<__float128>(out[0]) + static_cast<__float128>(out[1]);
        const __float128 error = remainder - exact.remainder;
        // The bound is relative to the remainder itself, so an argument close to a multiple of
        // pi/2, whose remainder is tiny, must still come out with 70 good bits.
        const __float128 bound = (exact.remainder < 0 ? -exact.remainder : exact.remainder) * 0x1p-70;
        ASSERT_TRUE(error <= bound && -error <= bound) << x << ": " << static_cast<long double>(error);
        ASSERT_EQ(out[0] + out[1], out[0]) << x << ": the low part is not below the high part's unit";
    }
}

TEST(SinCosReduceLarge, GivesTheQuadrantAndRemainderOf131072) {
    double out[2];
    // 131072 / (pi/2) is about 83443.027. The quadrant is 83443 mod 4 = 3, and 131072 - 83443 pi/2
    // leaves about 0.0421.
    EXPECT_EQ(vkSinCosReduceLarge<Plain>(131072.0, out), 3);
    EXPECT_EQ(out[0], 0.04210325344140148);
    EXPECT_EQ(out[1], 2.749716034614147e-18);
    // Negating the argument negates both parts, and the quadrant becomes -83443 mod 4 = 1, still
    // counted from 0 to 3.
    EXPECT_EQ(vkSinCosReduceLarge<Plain>(-131072.0, out), 1);
    EXPECT_EQ(out[0], -0.04210325344140148);
    EXPECT_EQ(out[1], -2.749716034614147e-18);
}

struct Results {
    double sine;
    double cosine;
};
Results Core(double x) {
    Results r;
    vkSinCosDouble<Plain>(x, &r.sine, &r.cosine);
    return r;
}

TEST(SinCosDouble, StaysWithinOneUnitInTheLastPlaceOverTheWholeRange) {
    std::vector<double> x = LargeArguments();
    std::mt19937_64 random(12);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    for (int i = 0; i < 3000; ++i)
        x.push_back(std::ldexp(mantissa(random), i % 18)); // up to 2^17
    for (int i = 0; i < 1000; ++i)
        x.push_back(std::ldexp(mantissa(random), -(i % 260))); // small magnitudes, down to 2^-260
    for (int k = -2000; k <= 2000; ++k)
        x.push_back(k * 0.098174770424681038702); // the doubles nearest k pi/32: f near 0, corrected by e
    // 131072 itself is among the large arguments, so this adds its neighbour on the lower side.
    x.push_back(std::nextafter(131072.0, 0.0));
    double worst = 0;
    for (const double v : x) {
        const Results r = Core(v);
        const SinCosExact exact = SinCosExactly(v);
        worst = std::max({worst, Ulps64(r.sine, exact.sine), Ulps64(r.cosine, exact.cosine)});
        // The running maximum is checked inside the loop, so the message names the first argument
        // that reaches a whole unit.
        ASSERT_LT(worst, 1.0) << v;
    }
}

TEST(SinCosDouble, GivesTheSpecialResults) {
    // Bit 51, the quiet bit, is clear here. The expected result keeps the payload and sets that
    // bit: 0x7FF4000000000123 becomes 0x7FFC000000000123.
    const uint64_t nan = 0x7FF4000000000123; // signalling
    const struct {
        uint64_t input;
        uint64_t sine;
        uint64_t cosine;
    } cases[] = {
        {0x0000000000000000, 0x0000000000000000, 0x3FF0000000000000}, // +0
        {0x8000000000000000, 0x8000000000000000, 0x3FF0000000000000}, // -0
        {__builtin_bit_cast(uint64_t, 1e-300), __builtin_bit_cast(uint64_t, 1e-300), 0x3FF0000000000000},
        {0x0000000000000001, 0x0000000000000001, 0x3FF0000000000000}, // the smallest subnormal
        {nan, nan | 0x0008000000000000, nan | 0x0008000000000000},    // made quiet
        {0x7FF0000000000000, 0xFFF8000000000000, 0xFFF8000000000000}, // +infinity: the default NaN
        {0xFFF0000000000000, 0xFFF8000000000000, 0xFFF8000000000000},
    };
    for (const auto& c : cases) {
        const Results r = Core(__builtin_bit_cast(double, c.input));
        // Patterns are compared because a NaN is unequal to itself and -0 equals +0 as numbers.
        EXPECT_EQ(__builtin_bit_cast(uint64_t, r.sine), c.sine) << std::hex << c.input;
        EXPECT_EQ(__builtin_bit_cast(uint64_t, r.cosine), c.cosine) << std::hex << c.input;
    }
    const Results million = Core(1.0e6);
    // These expected values are written out as literals, so this check does not depend on
    // SinCosExactly.
    EXPECT_LE(Ulps64(million.sine, -0.34999350217129294L), 1.0);
    EXPECT_LE(Ulps64(million.cosine, 0.9367521275331447L), 1.0);
}

} // namespace
