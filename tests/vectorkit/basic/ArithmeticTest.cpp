// Element-wise sums and differences on every processor index: every element is the correctly rounded float
// of the exact result, whatever the lengths and addresses.

#include "BasicTest.h"

#include <functional>

namespace {

class Arithmetic : public EveryIndex {};

/// Floats of many magnitudes, with zeros of both signs, subnormals, infinities and NaNs among them.
float RandomOperand(std::mt19937& random) {
    // Six of the 64 picks give a special value; the rest are ordinary numbers, so most elements
    // still test the rounding.
    const uint32_t pick = random() % 64;
    switch (pick) {
    case 0:
        return 0.0f;
    case 1:
        return -0.0f;
    case 2:
        return INFINITY;
    case 3:
        return -INFINITY;
    case 4:
        return NAN;
    case 5:
        // The remainder plus one runs from 1 to 0x007FFFFF, which are the bit patterns of the
        // positive subnormals: exponent field zero, fraction not zero.
        return FloatOfBits(random() % 0x007FFFFFu + 1);
    default:
        const float mantissa = std::uniform_real_distribution<float>(1.0f, 2.0f)(random);
        // Exponents run from -30 to 30, so two operands often differ so much in size that the sum
        // has to drop low bits and its rounding shows.
        const int exponent = static_cast<int>(random() % 61) - 30;
        return (random() % 2 != 0 ? -1.0f : 1.0f) * std::ldexp(mantissa, exponent);
    }
}

/// The same float, NaNs alike whatever their payload.
bool Same(float result, float expected) {
    if (std::isnan(expected))
        return std::isnan(result);
    // Comparing bits tells 0.0f from -0.0f, which == would treat as equal.
    return BitsOf(result) == BitsOf(expected);
}

/// A sum or difference of two floats rounded once (double holds it closely enough for that).
float Exact(float a, float b, bool subtract) {
    // A double has 53 significant bits, more than the 2 * 24 + 2 from which rounding to double and
    // then to float gives the same result as rounding once.
    return static_cast<float>(subtract ? static_cast<double>(a) - b : static_cast<double>(a) + b);
}

// One row of the table below: a call under test and a scalar model of one element of it. The
// shared signatures let a single loop drive all the forms, each ignoring the arguments it has no
// use for.
struct Operation {
    const char* name;
    /// Runs the operation on x, y (one of them unused by the in-place and constant forms) into dst.
    std::function<VkStatus(const float* x, const float* y, float constant, float* dst, int32_t len)> run;
    /// The expected element from the old destination d, the sources x and y and the constant.
    std::function<float(float d, float x, float y, float constant)> expect;
};

// The in-place forms take one operand from the old destination, and the difference is destination
// minus source: 5 in the destination and 3 in the source leave 2.
const Operation kOperations[] = {
    {"Add", [](const float* x, const float* y, float, float* d, int32_t n) { return vkAdd(x, y, d, n); },
     [](float, float x, float y, float) { return Exact(x, y, false); }},
    {"AddInPlace",
     [](const float* x, const float*, float, float* d, int32_t n) { return vkAddInPlace(x, d, n); },
     [](float d, float x, float, float) { return Exact(d, x, false); }},
    {"SubInPlace",
     [](const float* x, const float*, float, float* d, int32_t n) { return vkSubInPlace(x, d, n); },
     [](float d, float x, float, float) { return Exact(d, x, true); }},
    {"AddConstant",
     [](const float* x, const float*, float c, float* d, int32_t n) { return vkAddConstant(x, c, d, n); },
     [](float, float x, float, float c) { return Exact(x, c, false); }},
    {"AddConstantInPlace",
     [](const float*, const float*, float c, float* d, int32_t n) { return vkAddConstantInPlace(c, d, n); },
     [](float d, float, float, float c) { return Exact(d, c, false); }},
};

TEST_P(Arithmetic, EveryElementIsTheRoundedExactResultForEveryLengthAndAlignment) {
    // The seed depends on the index, so each index is tested with other operands.
    std::mt19937 random(31 + Index());
    for (const Operation& op : kOperations) {
        // The lengths lie below, at and above multiples of 8 and 16, so that whole vector steps
        // and leftover elements both occur.
        for (const int32_t len : {1, 2, 3, 7, 10, 11, 12, 15, 16, 17, 19, 31, 33, 100, 1001}) {
            for (const size_t dstOffset : {0, 1, 2, 4, 8, 12, 20}) {
                const size_t bytes = 4 * static_cast<size_t>(len);
                // The first source sits at another offset than the destination (0 gives 4, 12
                // gives 16, 20 gives 0), so the two are not both on a 16-byte boundary. Offsets 1
                // and 2 put the destination off even a float boundary.
                Placed x(bytes, (dstOffset + 4) % 24), y(bytes, 8), dst(bytes, dstOffset);
                for (int32_t i = 0; i < len; ++i) {
                    SetFloatAt(x.data(), i, RandomOperand(random));
                    SetFloatAt(y.data(), i, RandomOperand(random));
                    SetFloatAt(dst.data(), i, RandomOperand(random));
                }
                float constant = RandomOperand(random);
                // This holds for -0.0f too. A NaN compares unequal to zero and stays as the
                // constant.
                if (constant == 0.0f)
                    constant = 1.5f; // a zero constant takes a short cut, tested on its own
                // The in-place forms overwrite one of their operands, so the expected values are
                // worked out from this snapshot.
                const auto before = dst.Contents();
                ASSERT_EQ(op.run(x.As<float>(), y.As<float>(), constant, dst.As<float>(), len), vkOk);
                for (int32_t i = 0; i < len; ++i) {
                    const float expected = op.expect(FloatAt(before.data(), i), FloatAt(x.data(), i),
                                                     FloatAt(y.data(), i), constant);
                    ASSERT_TRUE(Same(FloatAt(dst.data(), i), expected))
                        << op.name << " " << len << " " << dstOffset << " at " << i << ": "
                        << FloatAt(dst.data(), i) << " for " << expected;
                }
                ASSERT_TRUE(dst.GuardsIntact()) << op.name << " " << len << " " << dstOffset;
            }
        }
    }
}

TEST_P(Arithmetic, SumIntoOneOfItsSourcesUsesTheValuesBeforeTheCall) {
    std::mt19937 random(41);
    for (const int32_t len : {5, 37, 1000}) {
        std::vector<float> a(len), b(len);
        for (int32_t i = 0; i < len; ++i) {
            a[i] = RandomOperand(random);
            b[i] = RandomOperand(random);
        }
        std::vector<float> first = a, second = b;
        // The destination is the first source here and the second source in the next call. The
        // untouched `a` and `b` supply the expected sums.
        ASSERT_EQ(vkAdd(first.data(), b.data(), first.data(), len), vkOk);
        ASSERT_EQ(vkAdd(a.data(), second.data(), second.data(), len), vkOk);
        for (int32_t i = 0; i < len; ++i) {
            ASSERT_TRUE(Same(first[i], Exact(a[i], b[i], false))) << len << " at " << i;
            ASSERT_TRUE(Same(second[i], Exact(a[i], b[i], false))) << len << " at " << i;
        }
    }
}

TEST_P(Arithmetic, LongSumsWithStreamingStoresMatchShortOnes) {
    // 87,400 elements are 10,925 steps of 8: above the streaming limit at every vector index.
    for (const int32_t len : {87360, 87400}) {
        // The eight extra elements start at zero, so `sum[len]` shows whether a store ran past the
        // end.
        std::vector<float> a(len), b(len), sum(len + 8);
        for (int32_t i = 0; i < len; ++i) {
            // Neighbouring elements have different sums, so a value stored one place off is
            // noticed.
            a[i] = static_cast<float>(i) * 0.25f;
            b[i] = 1.0f / static_cast<float>(i + 1);
        }
        ASSERT_EQ(vkAdd(a.data(), b.data(), sum.data(), len), vkOk);
        for (int32_t i = 0; i < len; ++i)
            ASSERT_EQ(sum[i], Exact(a[i], b[i], false)) << len << " at " << i;
        EXPECT_EQ(sum[len], 0.0f);
    }
}

TEST_P(Arithmetic, ZeroConstantsCopyOrLeaveTheBitsAlone) {
    // In order: -0, a NaN with a payload, 1, minus infinity and the smallest subnormal. They
    // repeat every five elements.
    const uint32_t bits[] = {0x80000000u, 0x7FC00123u, 0x3F800000u, 0xFF800000u, 0x00000001u};
    std::vector<float> src(40), dst(40, 5.0f);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = FloatOfBits(bits[i % 5]);
    ASSERT_EQ(vkAddConstant(src.data(), -0.0f, dst.data(), 40), vkOk);
    for (size_t i = 0; i < src.size(); ++i)
        EXPECT_EQ(BitsAt(dst.data(), i), bits[i % 5]) << i;
    // Really adding 0.0f would turn -0 into +0, so the first pattern survives only if the elements
    // are left alone.
    ASSERT_EQ(vkAddConstantInPlace(0.0f, src.data(), 40), vkOk);
    ASSERT_EQ(vkAddConstantInPlace(-0.0f, src.data(), 40), vkOk);
    for (size_t i = 0; i < src.size(); ++i)
        EXPECT_EQ(BitsAt(src.data(), i), bits[i % 5]) << i;
    // A NaN constant is not equal to zero, so it must not take the short cut: every sum becomes
    // NaN.
    ASSERT_EQ(vkAddConstant(src.data(), NAN, dst.data(), 40), vkOk);
    for (const float x : dst)
        EXPECT_TRUE(std::isnan(x));
}

VK_ON_EVERY_INDEX(Arithmetic);

} // namespace
