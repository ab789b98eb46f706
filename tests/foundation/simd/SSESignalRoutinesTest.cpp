/*
 * Compares signal routines with reference calculations, mostly in double: complex products and
 * magnitudes, sample conversions, stereo mixes, biquads, table reads and polynomial ramps. Several
 * tests use TestArrays, which keeps the original values apart from the buffers a routine writes,
 * so expected results can be worked out after the call even where the output is also an input.
 * Feature detection runs before its flags are read, because one SSE3 routine is called only if its
 * flag is set.
 */
#include "SSETestArrays.h"

#include "foundation/simd/NProcessorFeatures.h"
#include "foundation/simd/NRampEvaluators.h"
#include "foundation/simd/NSSEBiquad.h"
#include "foundation/simd/NSSEComplex.h"
#include "foundation/simd/NSSEConvert.h"
#include "foundation/simd/NSSEStereoMatrix.h"
#include "foundation/simd/NSSETableRead.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

// The base error for float results. Tests multiply it by 4 or 8 where several products and sums
// contribute rounding.
constexpr double kTolerance = 1e-6;

using ComplexRoutine = void (*)(float*, const float*, const float*, int);

/// Checks a complex routine against complex arithmetic in double; `accumulate` adds to the output.
void CheckComplex(ComplexRoutine routine, bool accumulate) {
    uint32_t seed = 7;
    for (const std::vector<int>& offsets : TestOffsets(3)) {
        for (int n : TestLengths()) {
            // n counts complex numbers, stored as real and imaginary parts in turn, so each array
            // needs 2 * n floats. Number k occupies 2k and 2k + 1.
            TestArrays p(3, 2 * n, offsets, seed++);
            routine(p[0], p[1], p[2], n);
            for (int k = 0; k < n; ++k) {
                const double ar = p.Original(1, 2 * k);
                const double ai = p.Original(1, 2 * k + 1);
                const double br = p.Original(2, 2 * k);
                const double bi = p.Original(2, 2 * k + 1);
                // The old output comes from Original, since p[0] already holds the result by now.
                const double re = (accumulate ? p.Original(0, 2 * k) : 0) + ar * br - ai * bi;
                const double im = (accumulate ? p.Original(0, 2 * k + 1) : 0) + ar * bi + ai * br;
                ASSERT_NEAR(p[0][2 * k], re, 4 * kTolerance) << "n " << n << " k " << k;
                ASSERT_NEAR(p[0][2 * k + 1], im, 4 * kTolerance) << "n " << n << " k " << k;
            }
            ASSERT_TRUE(p.GuardsIntact(0)) << n;
        }
    }
}

} // namespace

TEST(SSESignalRoutines, ComplexProductsMatchComplexArithmetic) {
    // (1 + 2i)(3 + 4i) = (3 - 8) + (4 + 6)i = -5 + 10i. All steps are small integers, so the
    // floats must be exact.
    float a[2] = {1, 2};
    float b[2] = {3, 4};
    float product[2];
    NSSEComplexMultiply(product, a, b, 1);
    EXPECT_EQ(product[0], -5.0f);
    EXPECT_EQ(product[1], 10.0f);

    CheckComplex(NSSEComplexMultiply, false);
    CheckComplex(NSSEComplexMultiplyAccumulate, true);
    // Must precede the flag test. Running SSE3 instructions on a processor without them would end
    // the program with an illegal instruction.
    NDetectProcessorFeatures();
    if (NProcessorFeatures.sse3)
        CheckComplex(NSSE3ComplexMultiplyAccumulate, true);
}

TEST(SSESignalRoutines, ComplexMagnitudeCoversEveryValue) {
    uint32_t seed = 70;
    for (const std::vector<int>& offsets : TestOffsets(2)) {
        for (int n : TestLengths()) {
            TestArrays p(2, 2 * n, offsets, seed++);
            // Reads 2 * n floats but writes n, one magnitude per pair. The array size above
            // follows the larger need, as both arrays share one length.
            NSSEComplexMagnitude(p[0], p[1], n);
            for (int k = 0; k < n; ++k)
                ASSERT_NEAR(p[0][k], std::hypot(p.Original(1, 2 * k), p.Original(1, 2 * k + 1)),
                            kTolerance * 4)
                    << "n " << n << " k " << k;
            ASSERT_TRUE(p.GuardsIntact(0));
        }
    }
}

TEST(SSESignalRoutines, SampleConversionsRoundToNearest) {
    // Four-byte elements at offsets 0 to 3 cover each position relative to a 16-byte boundary.
    for (int offset = 0; offset < 4; ++offset) {
        for (int n : TestLengths()) {
            // Four spare elements leave room for the largest offset, 3, plus one untouched element
            // after the converted range.
            std::vector<float> source(static_cast<size_t>(n + 4));
            std::vector<int16_t> shorts(static_cast<size_t>(n + 4));
            std::vector<int32_t> words(static_cast<size_t>(n + 4));
            for (int i = 0; i < n + 4; ++i) {
                // Runs over both signs and stays within about ±0.985, which the scales and bounds
                // below depend on.
                source[i] = static_cast<float>(i * 37 % 101 - 50) * 0.0197f;
                shorts[i] = static_cast<int16_t>((i * 7919) % 65536 - 32768);
                // At most a million in magnitude, below 2^24, so each integer converts to float
                // exactly and the comparison can demand equality.
                words[i] = (i * 104729) % 2000001 - 1000000;
            }
            const float* src = source.data() + offset;
            std::vector<float> floats(static_cast<size_t>(n + 4), -9);
            std::vector<int16_t> toShorts(static_cast<size_t>(n + 4), -9);
            std::vector<int32_t> toWords(static_cast<size_t>(n + 4), -9);

            // The scale is a power of two, so multiplying by it is the same as dividing by 32768,
            // without rounding.
            NSSEInt16ToFloat(floats.data() + offset, shorts.data() + offset, n, 1.0f / 32768);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(floats[i + offset], shorts[i + offset] / 32768.0f);
            NSSEInt32ToFloat(floats.data() + offset, words.data() + offset, n, 0.5f);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(floats[i + offset], static_cast<float>(words[i + offset]) * 0.5f);

            // lrint follows the current rounding mode, by default to the nearest integer with ties
            // to even. Truncation would fail here.
            NSSEFloatToInt32(toWords.data() + offset, src, n, 1000.0f);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(toWords[i + offset], std::lrint(src[i] * 1000.0f)) << i;
            // The scale reaches past the 16-bit range, and the unclamped routine is expected to
            // keep the low 16 bits: a sample near 0.985 becomes about 39400 and wraps to about
            // -26136.
            NSSEFloatToInt16(toShorts.data() + offset, src, n, 40000.0f);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(toShorts[i + offset], static_cast<int16_t>(std::lrint(src[i] * 40000.0f))) << i;
            // The bounds apply to the source before scaling. A sample clamped to 0.5 becomes
            // 16383.5, a tie that rounds to the even 16384.
            NSSEFloatToInt16Clamped(toShorts.data() + offset, src, n, 32767.0f, -0.5f, 0.5f);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(toShorts[i + offset],
                          std::lrint(std::fmin(std::fmax(src[i], -0.5f), 0.5f) * 32767.0f));
            // Negative samples become 0 and large ones 25, so the bounds need not be symmetric.
            NSSEFloatToInt32Clamped(toWords.data() + offset, src, n, 100.0f, 0.0f, 0.25f);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(toWords[i + offset],
                          std::lrint(std::fmin(std::fmax(src[i], 0.0f), 0.25f) * 100.0f));
            // The element just past the range still holds its initial value after both conversions
            // into each buffer.
            ASSERT_EQ(toShorts[static_cast<size_t>(n + offset)], -9);
            ASSERT_EQ(toWords[static_cast<size_t>(n + offset)], -9);
        }
    }
}

TEST(SSESignalRoutines, StereoMatrixMixesMatchAPlainLoop) {
    // a and b weigh the left and right inputs for the left output, c and d for the right one. With
    // both inputs 1, the outputs are 0.25 and 2.25. Four different values make a swapped pair
    // visible.
    const float a = 0.5f;
    const float b = -0.25f;
    const float c = 1.5f;
    const float d = 0.75f;
    struct Case {
        const char* name;
        // Whether array 4 multiplies both inputs, sample by sample, before the mix.
        bool gain;
        bool accumulate;
        std::function<void(TestArrays& p, int n)> run;
    };
    const Case cases[] = {
        {"Matrix", false, false,
         [&](TestArrays& p, int n) { NSSEStereoMatrix(p[0], p[1], p[2], p[3], n, a, b, c, d); }},
        {"Gain", true, false,
         [&](TestArrays& p, int n) { NSSEStereoMatrixGain(p[0], p[1], p[2], p[3], p[4], n, a, b, c, d); }},
        {"Accumulate", false, true,
         [&](TestArrays& p, int n) { NSSEStereoMatrixAccumulate(p[0], p[1], p[2], p[3], n, a, b, c, d); }},
        {"GainAccumulate", true, true,
         [&](TestArrays& p, int n) {
             NSSEStereoMatrixGainAccumulate(p[0], p[1], p[2], p[3], p[4], n, a, b, c, d);
         }},
    };
    uint32_t seed = 300;
    for (const Case& m : cases) {
        SCOPED_TRACE(m.name);
        for (const std::vector<int>& offsets : TestOffsets(5)) {
            for (int n : TestLengths()) {
                // Always five arrays, so the cases can share one loop. Arrays 0 and 1 are outputs,
                // 2 and 3 inputs, and 4 is the gain, unused by the cases without one.
                TestArrays p(5, n, offsets, seed++);
                m.run(p, n);
                for (int i = 0; i < n; ++i) {
                    const double g = m.gain ? p.Original(4, i) : 1.0;
                    const double l = p.Original(2, i) * g;
                    const double r = p.Original(3, i) * g;
                    const double left = (m.accumulate ? p.Original(0, i) : 0) + l * a + r * b;
                    const double right = (m.accumulate ? p.Original(1, i) : 0) + l * c + r * d;
                    ASSERT_NEAR(p[0][i], left, 8 * kTolerance) << "n " << n << " i " << i;
                    ASSERT_NEAR(p[1][i], right, 8 * kTolerance) << "n " << n << " i " << i;
                }
                ASSERT_TRUE(p.GuardsIntact(0) && p.GuardsIntact(1));
            }
        }
    }
}

TEST(SSESignalRoutines, StereoMatrixMayWorkInPlace) {
    // Each output needs both inputs, so a routine must read both channels before storing either.
    // Storing left first would put 10 back into right[0] instead of 1. Five samples also go beyond
    // a single group of four.
    float left[5] = {1, 2, 3, 4, 5};
    float right[5] = {10, 20, 30, 40, 50};
    // Swap the channels.
    NSSEStereoMatrix(left, right, left, right, 5, 0, 1, 1, 0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(left[i], 10.0f * (i + 1));
        EXPECT_EQ(right[i], 1.0f * (i + 1));
    }
}

TEST(SSESignalRoutines, BiquadsRunTheDirectFormAndKeepTheirState) {
    // A low-pass section: b0 = b2 = 0.2, b1 = 0.4, a1 = -0.6, a2 = 0.3 (so -a1 = 0.6, -a2 = -0.3).
    const double coefficients[5] = {0.2, 0.2, -0.3, 0.4, 0.6};
    // The order is b0, b2, -a2, b1, -a1, with the feedback terms already negated, so the filter
    // only adds products.
    const float coefficientsF[5] = {0.2f, 0.2f, -0.3f, 0.4f, 0.6f};
    std::vector<float> input(50);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = std::sin(0.3f * static_cast<float>(i));

    std::vector<double> expected(input.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (size_t i = 0; i < input.size(); ++i) {
        const double y = 0.2 * input[i] + 0.4 * x1 + 0.2 * x2 + 0.6 * y1 - 0.3 * y2 + 1e-15;
        // The older value moves first. The other way round, x2 would take the newest sample and
        // the one before it would be lost.
        x2 = x1;
        x1 = input[i];
        y2 = y1;
        y1 = y;
        expected[i] = y;
    }

    // In two blocks, the second one in place, so that the state carries over.
    double state[4] = {};
    float stateF[4] = {};
    std::vector<float> out(input.size());
    // Starts as a copy of the input, because the float filter below reads and writes this same
    // buffer.
    std::vector<float> outF = input;
    std::vector<double> outD(input.begin(), input.end());
    double stateD[4] = {};
    // Blocks of 21 and 29 samples share one state. If it were lost between them, the second block
    // would start from silence and differ from the single 50-sample reference run.
    NSSEBiquadDouble(coefficients, state, input.data(), out.data(), 21);
    NSSEBiquadDouble(coefficients, state, input.data() + 21, out.data() + 21, 29);
    NSSEBiquadFloat(coefficientsF, stateF, outF.data(), outF.data(), 21);
    NSSEBiquadFloat(coefficientsF, stateF, outF.data() + 21, outF.data() + 21, 29);
    // Filters double samples in place in one run, with a state of its own so that the earlier
    // calls can't influence it.
    NSSEBiquadDoubleIO(coefficients, stateD, outD.data(), outD.data(), 50);
    for (size_t i = 0; i < input.size(); ++i) {
        // The tolerances follow the precision: double arithmetic stored as float, then float
        // arithmetic throughout, then double throughout.
        EXPECT_NEAR(out[i], expected[i], 1e-7);
        EXPECT_NEAR(outF[i], expected[i], 1e-5);
        EXPECT_NEAR(outD[i], expected[i], 1e-14);
    }
    // state[2] holds the last input, state[0] the one before it and state[3] the last output, kept
    // in double. It is rounded here because the output buffer holds floats.
    EXPECT_EQ(state[2], input[49]);
    EXPECT_EQ(state[0], input[48]);
    EXPECT_EQ(static_cast<float>(state[3]), out[49]);

    const float pass[5] = {1, 0, 0, 0, 0};
    float passState[4] = {};
    float sample = 0.25f;
    float result = 0;
    NSSEBiquadFloat(pass, passState, &sample, &result, 1);
    // Near 0.25 neighbouring floats are about 3e-8 apart, so the added term vanishes and the
    // sample comes back unchanged.
    EXPECT_EQ(result, 0.25f + 1e-15f);
}

TEST(SSESignalRoutines, TableReadsInterpolateAndStayInsideTheTable) {
    // A quadratic: Catmull-Rom reproduces it exactly, linear interpolation between the nodes.
    const int last = 20;
    // Holds nodes -1 to last + 2, with node i at index i + 1. The cubic needs one node before and
    // two after its interval, so the routines get a pointer to the second element, which is node
    // 0.
    std::vector<float> floats(static_cast<size_t>(last + 4));
    std::vector<int16_t> shorts(static_cast<size_t>(last + 4));
    auto quadratic = [](double x) { return 0.5 * x * x - 3 * x + 1; };
    for (int i = -1; i <= last + 2; ++i) {
        floats[static_cast<size_t>(i + 1)] = static_cast<float>(quadratic(i));
        // The cast loses nothing: the curve has multiples of 0.5 at the nodes, and the scaled
        // values run from -350 to 17700.
        shorts[static_cast<size_t>(i + 1)] = static_cast<int16_t>(100 * quadratic(i));
    }
    const double start = 2.0;
    const double step = 0.37;
    // The last position is 2 + 39 * 0.37 = 16.43, still inside the table.
    const int n = 40;
    std::vector<float> cubic(n), cubic16(n), linear16(n);
    NSSECubicTableReadFloat(&start, &step, n, floats.data() + 1, cubic.data(), last);
    NSSECubicTableReadInt16(&start, &step, n, shorts.data() + 1, cubic16.data(), last);
    NSSELinearTableReadInt16(&start, &step, n, shorts.data() + 1, linear16.data(), last);
    double position = start;
    for (int k = 0; k < n; ++k, position += step) {
        ASSERT_LT(position, last);
        // Truncation finds the node below because the positions here are positive.
        const int i = static_cast<int>(position);
        const double f = position - i;
        EXPECT_NEAR(cubic[k], quadratic(position), 1e-4) << k;
        EXPECT_NEAR(cubic16[k], 100 * quadratic(position) / 32768, 1e-6) << k;
        // At 2.37 the nodes 2 and 3 hold -3 and -3.5, so the line gives -3.185 where the curve
        // itself is about -3.30. The 16-bit readers also divide by 32768.
        EXPECT_NEAR(linear16[k], 100 * ((1 - f) * quadratic(i) + f * quadratic(i + 1)) / 32768, 1e-6) << k;
    }

    // At a node the cubic gives the table value; positions outside the table read its ends.
    const double node = 7.0;
    const double none = 0.0;
    float value = 0;
    NSSECubicTableReadFloat(&node, &none, 1, floats.data() + 1, &value, last);
    // Index 8 is node 7, because the table starts at node -1.
    EXPECT_EQ(value, floats[8]);
    const double far = -50.0;
    // The two positions are -50 and 50, one beyond each end of the table.
    const double jump = 100.0;
    float outside[2];
    NSSECubicTableReadFloat(&far, &jump, 2, floats.data() + 1, outside, last);
    NSSELinearTableReadInt16(&far, &jump, 2, shorts.data() + 1, outside, last);
    EXPECT_TRUE(std::isfinite(outside[0]) && std::isfinite(outside[1]));
}

TEST(SSESignalRoutines, RampEvaluatorsAdvanceByAddingTheStep) {
    // Coefficients run from the highest power down to the constant, as in the formulas passed to
    // `check`.
    const double cubic[4] = {0.5, -1.0, 2.0, 0.25};
    const double quadratic[3] = {-0.75, 1.5, 3.0};
    const double quartic[5] = {0.1, -0.2, 0.3, -0.4, 0.5};
    const double bezierA[3] = {2.0, -1.0, 0.5};
    const double bezierB[4] = {0.25, 1.0, -0.5, 2.0};
    // 300 steps of 0.013 run from -1.3 to about 2.59, so x takes both signs.
    const double x0 = -1.3;
    const double dx = 0.013;
    const int n = 300;
    std::vector<double> outD(n);
    std::vector<float> outF(n);
    // Reads the shared output buffers, so both the double and the float evaluator must have run
    // for the same curve before each call.
    auto check = [&](const std::function<double(double)>& p) {
        double x = x0;
        // x is advanced by repeated addition, as in the evaluators, so that accumulated rounding
        // is the same on both sides.
        for (int k = 0; k < n; ++k, x += dx) {
            ASSERT_NEAR(outD[k], p(x), 1e-12 * (1 + std::fabs(p(x)))) << k;
            // The float version must equal the double result rounded once at the end. Computing in
            // float would not pass.
            ASSERT_EQ(outF[k], static_cast<float>(outD[k])) << k;
        }
    };
    NEvaluateCubicRampDouble(cubic, outD.data(), &x0, &dx, n);
    NEvaluateCubicRampFloat(cubic, outF.data(), &x0, &dx, n);
    check([&](double x) { return cubic[0] * x * x * x + cubic[1] * x * x + cubic[2] * x + cubic[3]; });
    NEvaluateQuadraticRampDouble(quadratic, outD.data(), &x0, &dx, n);
    NEvaluateQuadraticRampFloat(quadratic, outF.data(), &x0, &dx, n);
    check([&](double x) { return quadratic[0] * x * x + quadratic[1] * x + quadratic[2]; });
    NEvaluateQuarticRampDouble(quartic, outD.data(), &x0, &dx, n);
    NEvaluateQuarticRampFloat(quartic, outF.data(), &x0, &dx, n);
    check([&](double x) {
        return quartic[0] * std::pow(x, 4) + quartic[1] * std::pow(x, 3) + quartic[2] * x * x +
               quartic[3] * x + quartic[4];
    });
    NEvaluateBezierRampDouble(bezierA, bezierB, outD.data(), &x0, &dx, n);
    NEvaluateBezierRampFloat(bezierA, bezierB, outF.data(), &x0, &dx, n);
    check([&](double x) {
        // The term under the root, 1 - 0.5x, turns negative beyond x = 2, within this ramp. It is
        // then held at 0, so u stays 0.25 and the curve stays at 0.375.
        const double u = bezierB[0] + bezierB[3] * std::sqrt(std::fmax(0.0, bezierB[1] + bezierB[2] * x));
        return bezierA[0] * u * u + bezierA[1] * u + bezierA[2];
    });
}

TEST(SSESignalRoutines, FeatureFlagsFollowTheFeatureWords) {
    NDetectProcessorFeatures();
    const uint32_t ecx = NCPUIDFeaturesECX();
    const uint32_t edx = NCPUIDFeaturesEDX();
    EXPECT_TRUE(NProcessorFeatures.sse2);
    // The shift binds tighter than the mask, so this isolates bit 25. The lines below do the same
    // with their own bits.
    EXPECT_EQ(NProcessorFeatures.sse, (edx >> 25 & 1) != 0);
    EXPECT_EQ(NProcessorFeatures.sse3, (ecx & 1) != 0);
    EXPECT_EQ(NProcessorFeatures.ssse3, (ecx >> 9 & 1) != 0);
    EXPECT_EQ(NProcessorFeatures.sse41, (ecx >> 19 & 1) != 0);
    EXPECT_EQ(NProcessorFeatures.sse42, (ecx >> 20 & 1) != 0);
}
