// Squares on every processor index: floats and doubles against IEEE multiplication, complex squares
// against their rounding steps, scaled integer squares against exact rounding in long double.

#include "vectorkit/convert/vkSquare.h"

#include "ThresholdTestSupport.h"

#include <algorithm>
#include <functional>
#include <random>

namespace {

// Squares real and complex arrays with each index's kernels and compares them with expectations
// computed independently in wider arithmetic. Single-precision real squares go through the public
// functions, which return a status, while the other element types call the kernel straight from
// the row for the current index. Many kernels run with source and destination the same, so the
// inputs are kept in a separate vector for the comparison. For the scaled integer forms,
// CheckScaled and Sweep supply the inputs and placements, and Scaled gives the exact rounded and
// clamped answer.
class Square : public OnEveryIndex {
protected:
    const VkSquareRow& Row() const { return vkRowOf(vkSquareTable); }
};

// With the default of 80 the magnitudes run from far below 2^-75 to nearly 2^81, so some squares
// overflow to infinity and some underflow to 0. Callers that need finite products pass a smaller
// limit.
std::vector<float> RandomFloats(std::mt19937& random, size_t count, int exponents = 80) {
    std::uniform_real_distribution<float> mantissa(-2.0f, 2.0f);
    std::uniform_int_distribution<int> exponent(-exponents, exponents);
    std::vector<float> values(count);
    for (float& x : values)
        x = std::ldexp(mantissa(random), exponent(random));
    return values;
}

TEST_P(Square, FloatsAreRoundedProductsForEveryLengthAndPlace) {
    std::mt19937 random(5);
    for (const int32_t len : kLengths) {
        for (const size_t offset : kOffsets) {
            const std::vector<float> values = RandomFloats(random, static_cast<size_t>(len));
            // The source offset is shifted by 8 and wrapped at 24, so it differs from the
            // destination's.
            Placed<float> src(values.size(), (offset + 8) % 24);
            src.Fill(values);
            Placed<float> dst(values.size(), offset);
            ASSERT_EQ(vkSquare(src.data(), dst.data(), len), vkOk);
            // The in-place call gets its own buffer at the destination's offset, and both results
            // must match the same expected bits.
            Placed<float> inPlace(values.size(), offset);
            inPlace.Fill(values);
            ASSERT_EQ(vkSquareInPlace(inPlace.data(), len), vkOk);
            ASSERT_TRUE(dst.GuardsIntact() && inPlace.GuardsIntact()) << len << " at " << offset;
            for (size_t i = 0; i < values.size(); ++i) {
                // A product of two 24-bit significands needs at most 48 bits, so it is exact in
                // long double and the cast is the one rounding.
                const auto expected = static_cast<float>(static_cast<long double>(values[i]) * values[i]);
                ASSERT_EQ(Bits(dst.Get(i)), Bits(expected)) << values[i] << " of " << len << " at " << offset;
                ASSERT_EQ(Bits(inPlace.Get(i)), Bits(expected)) << values[i] << " in place";
            }
        }
    }
}

TEST_P(Square, SpecialFloatsFollowIeeeRules) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> src{-0.0f, 0.0f,     std::nanf(""), 0x1p64f, -0x1p64f,
                                 -inf,  0x1p-74f, 0x1p-75f,      3.0f};
    // 2^64 squared is 2^128, just past the float range, so it becomes infinity. 2^-74 squared is
    // the exact subnormal 2^-148, while 2^-75 squared is 2^-150, a tie between 0 and 2^-149 that
    // goes to the even 0.
    const std::vector<float> expected{0.0f, 0.0f, std::nanf(""), inf, inf, inf, 0x1p-148f, 0.0f, 9.0f};
    std::vector<float> dst(src.size());
    ASSERT_EQ(vkSquare(src.data(), dst.data(), static_cast<int32_t>(src.size())), vkOk);
    for (size_t i = 0; i < src.size(); ++i) {
        // NaN results are checked by kind, leaving sign and payload open; the others are compared
        // in bits, so -0 squared must be +0.
        if (std::isnan(expected[i]))
            EXPECT_TRUE(std::isnan(dst[i]));
        else
            EXPECT_EQ(Bits(dst[i]), Bits(expected[i])) << src[i];
    }
}

TEST_P(Square, RefusesNullPointersAndShortLengthsWithoutWriting) {
    float a[2] = {3.0f, 4.0f};
    float d[2] = {7.0f, 7.0f};
    EXPECT_EQ(vkSquare(nullptr, d, 0), vkErrNullPointer);
    EXPECT_EQ(vkSquare(a, nullptr, 2), vkErrNullPointer);
    EXPECT_EQ(vkSquare(a, d, 0), vkErrSize);
    // Null is reported ahead of the bad length when both are wrong, as in the two-buffer call
    // above.
    EXPECT_EQ(vkSquareInPlace(nullptr, -1), vkErrNullPointer);
    EXPECT_EQ(vkSquareInPlace(a, -1), vkErrSize);
    EXPECT_EQ(d[0], 7.0f);
    EXPECT_EQ(a[0], 3.0f);
}

TEST_P(Square, DoublesAreRoundedProducts) {
    std::mt19937 random(9);
    std::uniform_real_distribution<double> value(-1e150, 1e150);
    for (const int32_t len : {1, 2, 3, 5, 8, 9, 17, 100}) {
        // Offset 4 is not a multiple of the size of a double, so no whole number of elements leads
        // to an aligned address.
        for (const size_t offset : {0, 8, 16, 24, 4}) {
            std::vector<double> values(static_cast<size_t>(len));
            // The power of two lies between 2^-400 and 2^-201, which brings magnitudes below about
            // 1e90 and keeps the squares from overflowing.
            for (double& x : values)
                x = value(random) * std::ldexp(1.0, static_cast<int>(random() % 200) - 400);
            Placed<double> data(values.size(), offset);
            data.Fill(values);
            Row().squareDouble(data.data(), data.data(), len);
            ASSERT_TRUE(data.GuardsIntact());
            for (size_t i = 0; i < values.size(); ++i)
                ASSERT_EQ(Bits(data.Get(i)), Bits(values[i] * values[i])) << len << " at " << offset;
        }
    }
}

/// Within half a unit in the last place of the exact value (and a little for double intermediates).
bool RoundedOnce(float result, long double exact) {
    const float magnitude = std::fabs(result);
    // The unit is the gap to the next float above, 2^-23 for a result of 1. Rounding to double
    // first can add 2^-30 of a unit, which the 2^-28 allowance covers. The result must be finite,
    // since the gap above infinity is NaN.
    const long double ulp = std::nextafter(magnitude, INFINITY) - magnitude;
    return std::fabs(static_cast<long double>(result) - exact) <= ulp * (0.5L + 0x1p-28L);
}

TEST_P(Square, ComplexFloatsRoundEachProductOrOnceAtIndexZero) {
    std::mt19937 random(13);
    for (const int32_t len : {1, 2, 3, 4, 5, 8, 11, 64}) {
        for (const size_t offset : {0, 8, 4, 12, 3}) {
            // The exponent limit of 30 keeps parts below 2^31 and their products below 2^62, so no
            // infinity enters the subtraction.
            const std::vector<float> parts = RandomFloats(random, 2 * static_cast<size_t>(len), 30);
            Placed<VkComplex32> data(static_cast<size_t>(len), offset);
            for (int32_t i = 0; i < len; ++i)
                data.Set(static_cast<size_t>(i), {parts[2 * i], parts[2 * i + 1]});
            Row().squareComplex(data.data(), data.data(), len);
            ASSERT_TRUE(data.GuardsIntact());
            for (int32_t i = 0; i < len; ++i) {
                const float re = parts[2 * i];
                const float im = parts[2 * i + 1];
                const VkComplex32 c = data.Get(static_cast<size_t>(i));
                // The two branches really differ. For re = 1 + 2^-12 and im = 1, re² is 1 + 2^-11
                // + 2^-24; rounded to float it loses the last term and the difference is 2^-11,
                // while rounding once at the end keeps 2^-11 + 2^-24.
                if (Index() == vkIndexX87) {
                    const long double exactRe =
                        static_cast<long double>(re) * re - static_cast<long double>(im) * im;
                    EXPECT_TRUE(RoundedOnce(c.re, exactRe)) << re << ", " << im;
                    EXPECT_EQ(c.im, static_cast<float>(2.0L * re * im));
                } else {
                    const auto rr = static_cast<float>(static_cast<long double>(re) * re);
                    const auto ii = static_cast<float>(static_cast<long double>(im) * im);
                    const auto ri = static_cast<float>(static_cast<long double>(re) * im);
                    ASSERT_EQ(Bits(c.re), Bits(static_cast<float>(static_cast<long double>(rr) - ii)))
                        << re << ", " << im;
                    ASSERT_EQ(Bits(c.im), Bits(static_cast<float>(static_cast<long double>(ri) + ri)))
                        << re << ", " << im;
                }
            }
        }
    }
}

TEST_P(Square, ComplexDoublesUseTheFormulaOfTheirIndexGroup) {
    std::mt19937 random(17);
    std::uniform_real_distribution<double> value(-3.0, 3.0);
    std::vector<VkComplex64> values(37);
    for (auto& c : values)
        c = {value(random), value(random)};
    // The factored form gives 2^-30 × (2 + 2^-30) = 2^-29 + 2^-60, which a double holds. Squaring
    // first rounds re² to 1 + 2^-29, and the difference is just 2^-29.
    values[0] = {1.0 + 0x1p-30, 1.0}; // (re - im)(re + im) and re² - im² round apart here
    Placed<VkComplex64> data(values.size(), 8);
    data.Fill(values);
    Row().squareComplexDouble(data.data(), data.data(), static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) {
        const double re = values[i].re;
        const double im = values[i].im;
        VkComplex64 expected;
        // This index is expected to use the factored form with its intermediate steps in long
        // double, rounding to double at the end; the others round each double operation in turn.
        if (Index() == vkIndexSse3) {
            const long double r = re;
            const long double m = im;
            expected = {static_cast<double>((r - m) * (r + m)), static_cast<double>(2 * (r * m))};
        } else {
            // Doubling is exact, so the imaginary part is rounded once, in this product.
            const double cross = re * im;
            expected = {re * re - im * im, cross + cross};
        }
        const VkComplex64 c = data.Get(i);
        EXPECT_EQ(Bits(c.re), Bits(expected.re)) << i;
        EXPECT_EQ(Bits(c.im), Bits(expected.im)) << i;
    }
}

/// value·2^-s rounded to nearest even and clamped, computed exactly in long double (|value| ≤ 2^33).
int64_t Scaled(int64_t value, int32_t s, int64_t lo, int64_t hi) {
    const long double scaled = std::ldexp(static_cast<long double>(value), -s);
    // nearbyint follows the current rounding mode, so the model needs the thread to be at the
    // default, nearest even: 25 with s = 1 is 12.5 and gives 12.
    const long double rounded = std::nearbyint(scaled);
    // The clamp has to come before the cast: with s = -100 the scaled value is far beyond int64_t,
    // and converting it would be undefined.
    return static_cast<int64_t>(
        std::clamp(rounded, static_cast<long double>(lo), static_cast<long double>(hi)));
}

// The scales near 30 to 33 surround the point where the largest squares vanish. For x = -32768 the
// square is 2^30: s = 30 gives 1, and s = 31 gives the tie 0.5, which goes to 0. At 100 all
// results are 0, and at -100 all non-zero ones saturate.
const std::vector<int32_t> kScales{-100, -17, -8, -2, -1, 0,  1,  2,  3,  4,  5,
                                   7,    15,  16, 17, 29, 30, 31, 32, 33, 40, 100};

/// Runs a scaled kernel over `values` at a few destination offsets and lengths, element by element
/// against `expected`.
template <class E>
void CheckScaled(const std::vector<E>& values,
                 const std::function<void(const E*, E*, int32_t, int32_t)>& kernel,
                 const std::function<int64_t(E, int32_t)>& expected) {
    for (const int32_t s : kScales) {
        // Every scale with an aligned destination; heads and misaligned bodies with a few.
        for (const size_t offset : {0, 2, 6, 1}) {
            // The offsets other than 0 run with one left shift, one small right shift and one
            // large one, which limits the number of combinations.
            if (offset != 0 && s != -2 && s != 1 && s != 17)
                continue;
            Placed<E> src(values.size(), 4);
            src.Fill(values);
            Placed<E> dst(values.size(), offset);
            kernel(src.data(), dst.data(), static_cast<int32_t>(values.size()), s);
            ASSERT_TRUE(dst.GuardsIntact());
            for (size_t i = 0; i < values.size(); ++i)
                ASSERT_EQ(static_cast<int64_t>(dst.Get(i)), expected(values[i], s))
                    << +values[i] << " s " << s;
        }
    }
}

/// Every value from lo to hi in steps of `step`, the ends and a few around zero.
template <class E> std::vector<E> Sweep(int64_t lo, int64_t hi, int64_t step) {
    std::vector<E> values;
    // The counter is int64_t because one of type E would wrap at the type's maximum and never end
    // the loop.
    for (int64_t x = lo; x <= hi; x += step)
        values.push_back(static_cast<E>(x));
    // A step over 1 can miss hi, so the ends are added by hand. 181 and 182 straddle the int16_t
    // limit, with squares 32761 and 33124, and 16 is the first value whose square exceeds uint8_t.
    // Values outside the range are dropped, and repeats do no harm.
    for (const int64_t x : {lo, lo + 1, hi - 1, hi, int64_t{0}, int64_t{1}, int64_t{2}, int64_t{3},
                            int64_t{5}, int64_t{6}, int64_t{16}, int64_t{181}, int64_t{182}})
        if (x >= lo && x <= hi)
            values.push_back(static_cast<E>(x));
    return values;
}

TEST_P(Square, ScaledInt16SquaresRoundToEvenAndSaturate) {
    // The element type is named because it cannot be deduced from lambdas passed as std::function
    // parameters.
    CheckScaled<int16_t>(
        Sweep<int16_t>(-32768, 32767, 13),
        [this](const int16_t* s, int16_t* d, int32_t n, int32_t k) { Row().squareInt16Scaled(s, d, n, k); },
        [](int16_t x, int32_t s) { return Scaled(int64_t{x} * x, s, 0, 32767); });
}

TEST_P(Square, ScaledUint16SquaresRoundToEvenAndSaturate) {
    // The model widens before multiplying: 65535 squared is 4294836225, which overflows the int
    // that a uint16_t promotes to.
    CheckScaled<uint16_t>(
        Sweep<uint16_t>(0, 65535, 11),
        [this](const uint16_t* s, uint16_t* d, int32_t n, int32_t k) {
            Row().squareUint16Scaled(s, d, n, k);
        },
        [](uint16_t x, int32_t s) { return Scaled(int64_t{x} * x, s, 0, 65535); });
}

TEST_P(Square, ScaledUint8SquaresRoundToEvenAndSaturate) {
    // A step of 1 covers the whole uint8_t range.
    CheckScaled<uint8_t>(
        Sweep<uint8_t>(0, 255, 1),
        [this](const uint8_t* s, uint8_t* d, int32_t n, int32_t k) { Row().squareUint8Scaled(s, d, n, k); },
        [](uint8_t x, int32_t s) { return Scaled(int64_t{x} * x, s, 0, 255); });
}

TEST_P(Square, ScaledComplexInt16SquaresScaleBothParts) {
    std::mt19937 random(21);
    // The first pair is the extreme one: its real part cancels to 0 and its imaginary part is
    // 2^31, one more than an int32_t can hold.
    std::vector<VkComplex16> values{{-32768, -32768}, {-32768, 32767}, {32767, 32767}, {0, 0},   {3, 4},
                                    {-5, 2},          {181, 181},      {1, -1},        {-1, -1}, {255, -3}};
    for (int i = 0; i < 300; ++i) {
        // The random right shift varies the magnitude; at 15 only 0 or -1 is left of a part.
        // Without it nearly all products would be large and small scales would mostly saturate.
        const int shift = static_cast<int>(random() % 16);
        values.push_back({static_cast<int16_t>(static_cast<int16_t>(random()) >> shift),
                          static_cast<int16_t>(static_cast<int16_t>(random()) >> shift)});
    }
    for (const int32_t s : kScales) {
        for (const size_t offset : {0, 4, 8, 12, 2}) {
            Placed<VkComplex16> data(values.size(), offset);
            data.Fill(values);
            Row().squareComplexInt16Scaled(data.data(), data.data(), static_cast<int32_t>(values.size()), s);
            ASSERT_TRUE(data.GuardsIntact());
            for (size_t i = 0; i < values.size(); ++i) {
                const int64_t re = values[i].re;
                const int64_t im = values[i].im;
                const VkComplex16 c = data.Get(i);
                // Unlike a real square, the difference can be negative, so the lower bound is
                // -32768. For (3, 4) with s = 1, -7 becomes -3.5 and rounds to the even -4.
                ASSERT_EQ(c.re, Scaled(re * re - im * im, s, -32768, 32767))
                    << re << ", " << im << " s " << s;
                ASSERT_EQ(c.im, Scaled(2 * re * im, s, -32768, 32767)) << re << ", " << im << " s " << s;
            }
        }
    }
}

TEST_P(Square, ScaledSquaresOfKnownValues) {
    struct Case {
        int32_t x, s, expected;
    };
    // Three of these are ties that go to the even 4, 12 and 4: 9/2 = 4.5, 25/2 = 12.5 and 36/8 =
    // 4.5.
    for (const Case c :
         {Case{-32768, 0, 32767}, Case{3, 1, 4}, Case{5, 1, 12}, Case{6, 3, 4}, Case{181, 0, 32761}}) {
        const auto x = static_cast<int16_t>(c.x);
        int16_t d = 0;
        Row().squareInt16Scaled(&x, &d, 1, c.s);
        EXPECT_EQ(d, c.expected) << c.x << " s " << c.s;
    }
    // Negative scales multiply: 4 × 2^7 = 512 saturates to 255, while 4 × 2^5 = 128 fits.
    for (const Case c :
         {Case{200, 0, 255}, Case{16, 0, 255}, Case{15, 0, 225}, Case{2, -7, 255}, Case{2, -5, 128}}) {
        const auto x = static_cast<uint8_t>(c.x);
        uint8_t d = 0;
        Row().squareUint8Scaled(&x, &d, 1, c.s);
        EXPECT_EQ(d, c.expected) << c.x << " s " << c.s;
    }
    const VkComplex16 c{-32768, -32768};
    VkComplex16 d{};
    // The doubled product 2^31 would turn negative in 32-bit arithmetic and end at -32768; the
    // expected 32767 rules that out.
    Row().squareComplexInt16Scaled(&c, &d, 1, 0);
    EXPECT_EQ(d.re, 0);
    EXPECT_EQ(d.im, 32767);
}

VK_EVERY_INDEX(Square);

} // namespace
