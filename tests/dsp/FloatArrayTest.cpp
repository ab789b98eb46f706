/*
 * Checks the float array routines and two spectrum routines against reference values worked out
 * element by element in the test. The parameterised cases run with the global SSE flag forced off
 * and then on, and a new detection puts the flag back afterwards. Most of their input comes from
 * Arrays, which can regenerate an element's original value after a routine has overwritten it, and
 * which keeps guard floats behind the data to reveal writes past the end. The spectrum cases do
 * not use that fixture and work on kSpectrumPoints values with the flag as it stands.
 */
#include "dsp/NFloatArray.h"
#include "foundation/simd/NProcessorFeatures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

/// Runs every case once on the scalar paths and once on the SSE routines.
class FloatArray : public ::testing::TestWithParam<bool> {
protected:
    // Detection has to come first: the flag may only be forced on where the processor really has
    // SSE. A skipped case still reaches TearDown, so the global flag is restored on that way out
    // too.
    void SetUp() override {
        NDetectProcessorFeatures();
        if (GetParam() && !NProcessorFeatures.sse)
            GTEST_SKIP() << "no SSE";
        NProcessorFeatures.sse = GetParam();
    }
    void TearDown() override { NDetectProcessorFeatures(); }
};

// Lies far outside the data's -2 .. 2 and is exact in single precision, so comparing with != is
// reliable.
constexpr float kGuard = 12345.0f;

/// Values in -2 .. 2 from a fixed sequence.
float ValueAt(uint32_t i, uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so the sequence is the same everywhere. For i 0 and
    // seed 0, h is 2654435761, its remainder by 4001 is 318, and the value is 0.318 - 2 = -1.682.
    const uint32_t h = (i + 1) * 2654435761u ^ seed * 40503u;
    return static_cast<float>(h % 4001u) / 1000.0f - 2.0f;
}

/// Three arrays of n values, each at its own offset from a 16-byte boundary, with guards behind them.
struct Arrays {
    // With offset 2 the arrays start at floats 2, 3 and 0, so no two of them share an alignment. A
    // start is at most 3, which leaves at least 13 of the 16 extra floats as guards behind the
    // data.
    Arrays(int n, int offset, uint32_t seed)
        : n(n), seed(seed), storage(3, std::vector<float>(static_cast<size_t>(n) + 16)) {
        for (int a = 0; a < 3; ++a) {
            std::vector<float>& s = storage[a];
            start[a] = (offset + a) % 4;
            for (size_t i = 0; i < s.size(); ++i)
                s[i] = kGuard;
            for (int i = 0; i < n; ++i)
                s[start[a] + i] = ValueAt(static_cast<uint32_t>(i), seed + static_cast<uint32_t>(a));
        }
    }
    float* operator[](int a) { return storage[a].data() + start[a]; }
    /// Element i of array a before the routine ran.
    double Original(int a, int i) const {
        // Recomputed from the seed instead of read from storage, so it still gives the input after
        // array 0 has been overwritten. It must use the same seed + a as the constructor.
        return ValueAt(static_cast<uint32_t>(i), seed + static_cast<uint32_t>(a));
    }
    bool GuardIntact(int a) const {
        for (int i = start[a] + n; i < static_cast<int>(storage[a].size()); ++i)
            if (storage[a][i] != kGuard)
                return false;
        return true;
    }

    int n;
    uint32_t seed;
    std::vector<std::vector<float>> storage;
    int start[3] = {};
};

// Lengths on both sides of 4 and 16 exercise vector loops with and without leftover elements; 37
// is 2 * 16 + 4 + 1. Length 0 must write nothing at all.
const std::vector<int> kLengths{0, 1, 3, 4, 5, 15, 16, 17, 37, 100};

} // namespace

TEST_P(FloatArray, ElementWiseRoutinesMatchDoubleArithmetic) {
    struct Routine {
        std::string name;
        std::function<void(Arrays&, int)> run;
        std::function<double(const Arrays&, int)> expected; // element i of array 0
    };
    // The three factors are exact in binary, so the double arithmetic of the expected values adds
    // no conversion error of its own.
    const float k = 0.625f;
    const float a = -1.25f;
    const float b = 0.375f;
    const std::vector<Routine> routines{
        {"Scale", [&](Arrays& p, int n) { NFloatArrayScale(p[0], n, k); },
         [&](const Arrays& p, int i) { return p.Original(0, i) * k; }},
        {"ScaleCopy", [&](Arrays& p, int n) { NFloatArrayScaleCopy(p[0], p[1], n, k); },
         [&](const Arrays& p, int i) { return p.Original(1, i) * k; }},
        {"Clip", [&](Arrays& p, int n) { NFloatArrayClip(p[0], n, -0.5f, 1.5f); },
         [&](const Arrays& p, int i) { return std::min(std::max(p.Original(0, i), -0.5), 1.5); }},
        {"Multiply", [&](Arrays& p, int n) { NFloatArrayMultiply(p[0], p[1], p[2], n); },
         [&](const Arrays& p, int i) { return p.Original(1, i) * p.Original(2, i); }},
        {"AddScaled", [&](Arrays& p, int n) { NFloatArrayAddScaled(p[0], p[1], n, k); },
         [&](const Arrays& p, int i) { return p.Original(0, i) + p.Original(1, i) * k; }},
        {"LinearCombination",
         [&](Arrays& p, int n) { NFloatArrayLinearCombination(p[0], p[1], a, p[2], b, n); },
         [&](const Arrays& p, int i) { return a * p.Original(1, i) + b * p.Original(2, i); }},
        {"AddInPlace", [&](Arrays& p, int n) { NFloatArrayAddInPlace(p[0], p[1], n); },
         [&](const Arrays& p, int i) { return p.Original(0, i) + p.Original(1, i); }},
        {"Copy", [&](Arrays& p, int n) { NFloatArrayCopy(p[0], p[1], n); },
         [&](const Arrays& p, int i) { return p.Original(1, i); }},
    };
    uint32_t seed = 1;
    for (const Routine& routine : routines) {
        for (int offset = 0; offset < 4; ++offset) {
            for (int n : kLengths) {
                // A new seed for each combination keeps a result left over from an earlier run
                // from passing by chance.
                Arrays p(n, offset, seed++);
                routine.run(p, n);
                // Results stay within 4 in magnitude, where neighbouring floats are at most about
                // 2.4e-7 apart, so 1e-6 leaves room for a few roundings but not for a wrong
                // element.
                for (int i = 0; i < n; ++i)
                    ASSERT_NEAR(p[0][i], routine.expected(p, i), 1e-6)
                        << routine.name << " n " << n << " i " << i;
                ASSERT_TRUE(p.GuardIntact(0)) << routine.name << " n " << n;
            }
        }
    }
}

TEST_P(FloatArray, SumMatchesALongDoubleSum) {
    for (int n : kLengths) {
        Arrays p(n, 1, 77);
        long double sum = 0.0L;
        for (int i = 0; i < n; ++i)
            sum += p.Original(0, i);
        EXPECT_NEAR(NFloatArraySum(p[0], n), static_cast<double>(sum), 1e-5) << n;
    }
    // A negative length counts as empty: the sum is 0 although the array holds values.
    const float values[2] = {1.0f, 2.0f};
    EXPECT_EQ(NFloatArraySum(values, -3), 0.0f);
}

TEST_P(FloatArray, ClipTurnsNaNIntoTheLowLimit) {
    // Five values are one more than an SSE register holds. NaN compares false with both limits, so
    // the order of the operands in the clip decides that it ends at the low limit.
    float values[5] = {std::numeric_limits<float>::quiet_NaN(), -9.0f, 9.0f, 0.25f,
                       std::numeric_limits<float>::infinity()};
    NFloatArrayClip(values, 5, -1.0f, 1.0f);
    EXPECT_EQ(values[0], -1.0f);
    EXPECT_EQ(values[1], -1.0f);
    EXPECT_EQ(values[2], 1.0f);
    EXPECT_EQ(values[3], 0.25f);
    EXPECT_EQ(values[4], 1.0f);
}

TEST_P(FloatArray, RampGainTakesDestinationThenSource) {
    const int n = 37;
    Arrays p(n, 0, 11);

    // A ramp from 0 by 0.001: the gain accumulates in single precision.
    NFloatArrayRampGain(p[0], p[1], n, 0.0f, 0.001f);
    // Repeats the routine's own additions, because i * 0.001f would round differently and break
    // the exact comparison. The gain is applied before it is raised, so element 0 is multiplied by
    // 0.
    float g = 0.0f;
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(p[0][i], static_cast<float>(p.Original(1, i)) * g) << i;
        g += 0.001f;
    }
    EXPECT_TRUE(p.GuardIntact(0));
    EXPECT_EQ(p[1][5], static_cast<float>(p.Original(1, 5))); // the source is only read

    // No step: a constant gain, or a copy for gain 1.
    NFloatArrayRampGain(p[0], p[1], n, 0.5f, 0.0f);
    EXPECT_EQ(p[0][7], static_cast<float>(p.Original(1, 7)) * 0.5f);
    NFloatArrayRampGain(p[0], p[1], n, 1.0f, 0.0f);
    EXPECT_EQ(std::memcmp(p[0], p[1], n * sizeof(float)), 0);

    // In place with gain 1 leaves every bit alone, NaN payloads included.
    float data[3] = {std::numeric_limits<float>::quiet_NaN(), -0.0f, 3.0f};
    float before[3];
    // Compared as bytes, since NaN is unequal to itself and -0.0 equals 0.0 under ==.
    std::memcpy(before, data, sizeof data);
    NFloatArrayRampGain(data, data, 3, 1.0f, 0.0f);
    EXPECT_EQ(std::memcmp(data, before, sizeof data), 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, FloatArray, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SSE" : "Scalar"; });

TEST(SpectrumRoutines, GeometricSlopeMultipliesByPowersOfTheRatio) {
    std::vector<float> values(kSpectrumPoints, 2.0f);
    NApplyGeometricSlope(values.data(), 1.0);
    EXPECT_EQ(values, std::vector<float>(kSpectrumPoints, 2.0f));

    const double r = 1.003;
    // The values are still exactly 2 after the pass with ratio 1. Element i must now be 2 *
    // 1.003^i, about 43 at the last index, 1023; dividing by that makes the tolerance a relative
    // one.
    NApplyGeometricSlope(values.data(), r);
    for (int i = 0; i < kSpectrumPoints; i += 97)
        EXPECT_NEAR(values[i] / (2.0L * std::pow(static_cast<long double>(r), i)), 1.0, 1e-6) << i;
    EXPECT_NEAR(values[kSpectrumPoints - 1] / (2.0L * std::pow(static_cast<long double>(r), 1023)), 1.0,
                1e-6);
}

namespace {

struct Owner final : NNormalizationOwner {
    bool normalizing = true;
    // Null means that there is no common maximum and the spectrum's own one counts. The pointer is
    // borrowed.
    const float* common = nullptr;
    bool IsNormalizing() const noexcept override { return normalizing; }
    const float* CommonMaximum() const noexcept override { return common; }
};

} // namespace

TEST(SpectrumRoutines, NormalizeToMaximumDividesByTheOwnersMaximum) {
    struct Case {
        const char* name;
        bool normalizing;
        float peak; // the spectrum's own largest value
        bool withCommon;
        float common;
        float expectedDivisor; // 1: unchanged
    };
    const Case cases[] = {
        {"own maximum", true, 4.0f, false, 0.0f, 4.0f},
        {"common maximum", true, 4.0f, true, 8.0f, 8.0f},
        {"switched off", false, 4.0f, false, 0.0f, 1.0f},
        {"silent spectrum", true, 1e-6f, false, 0.0f, 1.0f},
        {"silent common maximum", true, 4.0f, true, 1e-7f, 1.0f},
    };
    for (const Case& c : cases) {
        std::vector<float> values(kSpectrumPoints);
        // The factors run 0, 0.25, 0.5, 0.75, 1, so the largest value is exactly the peak, first
        // met at index 4.
        for (int i = 0; i < kSpectrumPoints; ++i)
            values[i] = c.peak * static_cast<float>(i % 5) / 4.0f;
        const std::vector<float> original = values;
        Owner owner;
        owner.normalizing = c.normalizing;
        owner.common = c.withCommon ? &c.common : nullptr;
        NNormalizeToMaximum(owner, values.data());
        // The divisors 1, 4 and 8 are powers of two, so dividing and multiplying by the reciprocal
        // give the same float and exact equality can be asked for.
        for (int i = 0; i < kSpectrumPoints; ++i)
            ASSERT_EQ(values[i], original[i] / c.expectedDivisor) << c.name << " " << i;
    }
}
