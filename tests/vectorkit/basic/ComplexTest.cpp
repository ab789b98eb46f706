// Complex multiply and magnitude on every processor index, against products and roots computed exactly.

#include "BasicTest.h"

#include "vectorkit/basic/vkComplex.h"

namespace {

class Complex : public EveryIndex {};

/// The vector indices' product: every one of the four products rounded to float first.
VkComplex32 ProductOfRoundedProducts(VkComplex32 a, VkComplex32 b) {
    // Each product is rounded when it is stored in its float, before the sum and the difference
    // round again. For 1+2i times 3+4i the four are 3, 8, 6 and 4, which give -5 and 10.
    const float rr = a.re * b.re, ii = a.im * b.im, ir = a.im * b.re, ri = a.re * b.im;
    return {rr - ii, ir + ri};
}

/// Index 0 rounds each part once from a double that holds the products exactly, so it stays within half
/// a unit in the last place plus one double rounding of the exact part.
bool RoundedOnce(float result, long double exact) {
    // For a result near 5 the spacing of floats is 2^-21, so the bound is 2^-22 plus about 5 *
    // 2^-52. The second term only matters when the exact value lies almost halfway between two
    // floats.
    return std::fabs(result - exact) <= UlpOf(result) * 0.5L + std::fabs(exact) * 0x1p-52L;
}

// The parts are interleaved, so number i occupies floats 2i and 2i + 1. They are read by copying
// bytes, which works at any address.
VkComplex32 ComplexAt(const void* p, size_t i) {
    return {FloatAt(p, 2 * i), FloatAt(p, 2 * i + 1)};
}

// Picks the criterion by index: an error bound for index 0, equal bits for the vector indices,
// whose sequence of roundings is fixed.
void CheckProduct(int32_t index, VkComplex32 result, VkComplex32 a, VkComplex32 b, const std::string& where) {
    if (index == vkIndexX87) {
        // The product of two floats needs at most 48 significant bits, so long double holds each
        // product exactly.
        const long double re = static_cast<long double>(a.re) * b.re - static_cast<long double>(a.im) * b.im;
        const long double im = static_cast<long double>(a.im) * b.re + static_cast<long double>(a.re) * b.im;
        EXPECT_TRUE(RoundedOnce(result.re, re) && RoundedOnce(result.im, im)) << where;
    } else {
        const VkComplex32 expected = ProductOfRoundedProducts(a, b);
        EXPECT_TRUE(BitsOf(result.re) == BitsOf(expected.re) && BitsOf(result.im) == BitsOf(expected.im))
            << where << ": " << result.re << " " << result.im << " for " << expected.re << " " << expected.im;
    }
}

TEST_P(Complex, ProductsRoundAsTheirIndexPromisesForEveryLengthAndAlignment) {
    std::mt19937 random(71);
    // Operands below 8 in size keep every product far from overflow, and their mixed signs let the
    // two products of a part partly cancel.
    std::uniform_real_distribution<float> value(-8.0f, 8.0f);
    for (const int32_t len : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 17, 33, 1001}) {
        for (const size_t dstOffset : {0, 4, 8, 12, 16, 24, 1}) {
            const size_t bytes = 8 * static_cast<size_t>(len);
            // The first source starts 4 bytes past a boundary, so its numbers straddle 8-byte
            // boundaries. The second follows the destination modulo 16: offset 24 gives 8.
            Placed a(bytes, 4), b(bytes, dstOffset % 16), dst(bytes, dstOffset);
            for (size_t i = 0; i < 2 * static_cast<size_t>(len); ++i) {
                SetFloatAt(a.data(), i, value(random));
                SetFloatAt(b.data(), i, value(random));
            }
            ASSERT_EQ(vkMulComplex(a.As<VkComplex32>(), b.As<VkComplex32>(), dst.As<VkComplex32>(), len),
                      vkOk);
            for (int32_t i = 0; i < len; ++i) {
                CheckProduct(
                    Index(), ComplexAt(dst.data(), i), ComplexAt(a.data(), i), ComplexAt(b.data(), i),
                    std::to_string(len) + " " + std::to_string(dstOffset) + " at " + std::to_string(i));
            }
            ASSERT_TRUE(dst.GuardsIntact());
        }
    }
}

TEST_P(Complex, ProductIntoEitherSourceEqualsTheProductIntoAnotherArray) {
    std::mt19937 random(72);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    for (const int32_t len : {3, 5, 37}) {
        std::vector<VkComplex32> a(len), b(len), separate(len);
        for (int32_t i = 0; i < len; ++i) {
            a[i] = {value(random), value(random)};
            b[i] = {value(random), value(random)};
        }
        ASSERT_EQ(vkMulComplex(a.data(), b.data(), separate.data(), len), vkOk);
        // These copies are each overwritten by one call, while `a`, `b` and `separate` stay intact
        // for the comparison.
        std::vector<VkComplex32> first = a, second = b, inPlace = b;
        // The imaginary part still needs the old real parts of both sources. Storing the new real
        // part before they are read would spoil it, which these calls would reveal.
        ASSERT_EQ(vkMulComplex(first.data(), b.data(), first.data(), len), vkOk);
        ASSERT_EQ(vkMulComplex(a.data(), second.data(), second.data(), len), vkOk);
        // The in-place form takes its second operand from the destination and is reached through
        // the table row of this index.
        ASSERT_EQ(vkComplexTable[Index()]->mulComplexInPlace(a.data(), inPlace.data(), len), vkOk);
        for (int32_t i = 0; i < len; ++i) {
            for (const auto& result : {first[i], second[i], inPlace[i]}) {
                EXPECT_EQ(BitsOf(result.re), BitsOf(separate[i].re)) << len << " at " << i;
                EXPECT_EQ(BitsOf(result.im), BitsOf(separate[i].im)) << len << " at " << i;
            }
        }
    }
    // The real part is 1 * 3 - 2 * 4 and the imaginary part 2 * 3 + 1 * 4.
    const VkComplex32 x{1, 2}, y{3, 4};
    VkComplex32 z{};
    ASSERT_EQ(vkMulComplex(&x, &y, &z, 1), vkOk);
    EXPECT_EQ(z.re, -5.0f);
    EXPECT_EQ(z.im, 10.0f);
}

/// The vector indices refine an estimate: a few units in the last place.
constexpr long double kRefinedBound = 0x1p-20L;

// Index 0 must round once. The vector indices get a bound relative to the exact value, about
// 4.8e-6 at 5, so where the exact magnitude is 0 they must return exactly 0.
void CheckMagnitude(int32_t index, float result, float re, float im, const std::string& where) {
    const long double exact =
        std::sqrt(static_cast<long double>(re) * re + static_cast<long double>(im) * im);
    if (index == vkIndexX87)
        EXPECT_TRUE(RoundedOnce(result, exact))
            << where << ": " << result << " for " << static_cast<double>(exact);
    else
        EXPECT_LE(std::fabs(result - exact), exact * kRefinedBound) << where;
}

TEST_P(Complex, MagnitudesLieWithinTheirIndexsRoundingForEveryLengthAndAlignment) {
    std::mt19937 random(73);
    // Parts up to 1000 keep the sum of squares at or below two million, so it cannot overflow and
    // the ordinary path is measured.
    std::uniform_real_distribution<float> value(-1000.0f, 1000.0f);
    for (const int32_t len : {1, 2, 3, 4, 7, 8, 9, 15, 16, 17, 23, 100, 1001}) {
        for (const size_t dstOffset : {0, 4, 8, 12, 1}) {
            // The destination has one float for each complex source element, hence half the bytes.
            // Its last offset, 1, is not on a float boundary.
            Placed src(8 * static_cast<size_t>(len), 8), dst(4 * static_cast<size_t>(len), dstOffset);
            for (size_t i = 0; i < 2 * static_cast<size_t>(len); ++i)
                SetFloatAt(src.data(), i, value(random));
            ASSERT_EQ(vkMagnitude(src.As<VkComplex32>(), dst.As<float>(), len), vkOk);
            for (int32_t i = 0; i < len; ++i) {
                const VkComplex32 c = ComplexAt(src.data(), i);
                CheckMagnitude(Index(), FloatAt(dst.data(), i), c.re, c.im,
                               std::to_string(len) + " " + std::to_string(dstOffset) + " at " +
                                   std::to_string(i));
            }
            ASSERT_TRUE(dst.GuardsIntact());
        }
    }
}

TEST_P(Complex, MagnitudeSpecialValues) {
    const bool plain = Index() == vkIndexX87;
    // The third value squares to 2^140, beyond the float range of just under 2^128. Index 0 still
    // returns 2^70, while the vector indices, which sum in float, return infinity.
    const VkComplex32 values[4] = {{3, 4}, {0, 0}, {0x1p70f, 0}, {NAN, 1}};
    float out[4] = {};
    // Each value is passed as an array of one, so none of them can affect how another is computed.
    for (int32_t i = 0; i < 4; ++i)
        ASSERT_EQ(vkMagnitude(&values[i], &out[i], 1), vkOk);
    if (plain)
        EXPECT_EQ(out[0], 5.0f);
    else
        EXPECT_NEAR(out[0], 5.0f, 5 * 4.8e-7f);
    // Comparing the bits with 0 also rules out -0.0f.
    EXPECT_EQ(BitsOf(out[1]), 0u);
    EXPECT_EQ(out[2], plain ? 0x1p70f : INFINITY);
    EXPECT_TRUE(std::isnan(out[3]));
}

TEST_P(Complex, AGroupOfEightWithAZeroTakesTheCorrectlyRoundedRootForAll) {
    // The zero stands third, among ordinary numbers, so the test shows its effect on its seven
    // neighbours.
    std::vector<VkComplex32> src = {{3, 4}, {1, 1}, {0, 0}, {2, 7}, {0.1f, 0.2f}, {5, 5}, {9, 1}, {6, 3}};
    Placed dst(32, 0);
    ASSERT_EQ(vkMagnitude(src.data(), dst.As<float>(), 8), vkOk);
    for (size_t i = 0; i < src.size(); ++i) {
        // The vector indices round both squares and their sum to float before the root, so this
        // float sum is the one whose root is expected, without any tolerance.
        const float sum = src[i].re * src[i].re + src[i].im * src[i].im;
        if (Index() == vkIndexX87)
            CheckMagnitude(Index(), FloatAt(dst.data(), i), src[i].re, src[i].im, std::to_string(i));
        else
            EXPECT_EQ(FloatAt(dst.data(), i), std::sqrt(sum)) << i;
    }
}

TEST_P(Complex, ShortMagnitudesReadNothingPastTheSource) {
    // Exactly sized sources: a read past the end would leave the heap block.
    for (int32_t len = 1; len <= 7; ++len) {
        std::vector<VkComplex32> src(len, VkComplex32{3, 4});
        Placed dst(4 * static_cast<size_t>(len), 0);
        ASSERT_EQ(vkMagnitude(src.data(), dst.As<float>(), len), vkOk);
        for (int32_t i = 0; i < len; ++i)
            CheckMagnitude(Index(), FloatAt(dst.data(), i), 3, 4, std::to_string(len));
        EXPECT_TRUE(dst.GuardsIntact());
    }
}

TEST_P(Complex, MagnitudeMayOverwriteItsSource) {
    std::vector<VkComplex32> data(37);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = {static_cast<float>(i), 1.0f};
    const std::vector<VkComplex32> before = data;
    // Result i is stored over float i, while source i is read from floats 2i and 2i + 1. Writing
    // therefore does not get ahead of reading when the array is walked forwards, and 37 results
    // end in the middle of element 18.
    auto* out = reinterpret_cast<float*>(data.data());
    ASSERT_EQ(vkMagnitude(data.data(), out, 37), vkOk);
    // The first half of `data` now holds results, so the expected values come from the copy made
    // before the call.
    for (size_t i = 0; i < data.size(); ++i)
        CheckMagnitude(Index(), out[i], before[i].re, before[i].im, std::to_string(i));
}

TEST_P(Complex, MagnitudeFormsOfOtherLayoutsAndTypes) {
    const VkComplexRow& row = *vkComplexTable[Index()];
    // Sums that are zero, subnormal or infinite in float take the correctly rounded root of that sum.
    const float re[5] = {3, 0, 1e-20f, 0x1p70f, -5};
    // Paired with `re`, the sums of squares are 25, 0, about 2e-40, 2^140 and 169. The third is
    // below the smallest normal float and the fourth is beyond the largest.
    const float im[5] = {4, 0, 1e-20f, 0, 12};
    float split[5] = {};
    ASSERT_EQ(row.magnitudeSplit(re, im, split, 5), vkOk);
    const bool plain = Index() == vkIndexX87;
    // Only these two sums are ordinary, with roots 5 and 13, so only they get the usual check for
    // each index.
    for (const int i : {0, 4})
        CheckMagnitude(Index(), split[i], re[i], im[i], "split " + std::to_string(i));
    EXPECT_EQ(BitsOf(split[1]), 0u);
    if (plain)
        CheckMagnitude(Index(), split[2], re[2], im[2], "split subnormal");
    else
        EXPECT_EQ(split[2], std::sqrt(re[2] * re[2] + im[2] * im[2]));
    EXPECT_EQ(split[3], plain ? 0x1p70f : INFINITY);

    // 1e200 squared exceeds even the range of double, so infinity is expected at every index, the
    // plain one included.
    const VkPair<double> pairs[2] = {{3, 4}, {1e200, 1e200}};
    const double dre[2] = {3, -0.5}, dim[2] = {4, 0};
    double doubles[2] = {}, splitDoubles[2] = {};
    ASSERT_EQ(row.magnitudeDouble(pairs, doubles, 2), vkOk);
    ASSERT_EQ(row.magnitudeSplitDouble(dre, dim, splitDoubles, 2), vkOk);
    EXPECT_EQ(doubles[0], 5.0);
    EXPECT_EQ(doubles[1], INFINITY);
    EXPECT_EQ(splitDoubles[0], 5.0);
    EXPECT_EQ(splitDoubles[1], 0.5);

    // The squares of the third pair add up to 2^31, one more than a signed 32-bit integer can
    // hold. A sum kept in one would turn negative and have no real root.
    const VkPair<int16_t> shorts[4] = {{3, 4}, {0, 0}, {-32768, -32768}, {300, 400}};
    float fromShorts[4] = {};
    ASSERT_EQ(row.magnitudeInt16(shorts, fromShorts, 4), vkOk);
    CheckMagnitude(Index(), fromShorts[0], 3, 4, "int16");
    EXPECT_EQ(fromShorts[1], 0.0f);
    CheckMagnitude(Index(), fromShorts[2], -32768, -32768, "int16 lowest");

    // sqrt(sum) × 2^-scale, rounded to nearest and saturated.
    int16_t scaled[4] = {};
    // Scale 0 leaves the root as it is. The third root is about 46341, which does not fit in int16
    // and is held at 32767.
    ASSERT_EQ(row.magnitudeInt16Scaled(shorts, scaled, 4, 0), vkOk);
    EXPECT_EQ(scaled[0], 5);
    EXPECT_EQ(scaled[1], 0);
    EXPECT_EQ(scaled[2], 32767);
    EXPECT_EQ(scaled[3], 500);
    ASSERT_EQ(row.magnitudeInt16Scaled(shorts, scaled, 4, 3), vkOk);
    EXPECT_EQ(scaled[0], 1);  // 0.625
    EXPECT_EQ(scaled[3], 62); // 62.5 to even
    // A negative scale multiplies: -7 means times 128, so 5 becomes 640, while 500 would become
    // 64000 and saturates.
    ASSERT_EQ(row.magnitudeInt16Scaled(shorts, scaled, 4, -7), vkOk);
    EXPECT_EQ(scaled[0], 640);
    EXPECT_EQ(scaled[1], 0);
    EXPECT_EQ(scaled[3], 32767);
    const int16_t sre[2] = {6, -8}, sim[2] = {8, 6};
    int16_t splitScaled[2] = {};
    // Both roots are 10, whatever the signs of the parts, and scale 1 halves them to 5.
    ASSERT_EQ(row.magnitudeSplitInt16Scaled(sre, sim, splitScaled, 2, 1), vkOk);
    EXPECT_EQ(splitScaled[0], 5);
    EXPECT_EQ(splitScaled[1], 5);

    // The first sum of squares is 2,500,000,000, already above INT32_MAX, so it needs a wider
    // type. Its root is 50000, and scale 2 divides that by 4.
    const VkPair<int32_t> ints[3] = {{30000, 40000}, {INT32_MAX, INT32_MAX}, {0, 0}};
    int32_t fromInts[3] = {};
    ASSERT_EQ(row.magnitudeInt32Scaled(ints, fromInts, 3, 2), vkOk);
    EXPECT_EQ(fromInts[0], 12500);
    EXPECT_EQ(fromInts[1], 759250125); // 2^31·√2 / 4, rounded
    EXPECT_EQ(fromInts[2], 0);
    // A factor of 2^100000 is beyond the range of double. Roots other than zero must saturate, and
    // a zero must stay 0 although zero times infinity would be NaN.
    ASSERT_EQ(row.magnitudeInt32Scaled(ints, fromInts, 3, -100000), vkOk);
    EXPECT_EQ(fromInts[0], INT32_MAX);
    EXPECT_EQ(fromInts[2], 0);

    // The forms reached only through the table check their arguments as well: a null source and a
    // length of zero each have their own error code.
    EXPECT_EQ(row.magnitudeSplit(re, nullptr, split, 5), vkErrNullPointer);
    EXPECT_EQ(row.magnitudeInt32Scaled(ints, fromInts, 0, 0), vkErrSize);
}

VK_ON_EVERY_INDEX(Complex);

} // namespace
