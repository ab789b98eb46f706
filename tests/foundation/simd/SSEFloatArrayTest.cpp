/*
 * Checks float array routines against plain double-precision loops. Two tables hold the cases,
 * each pairing a lambda that calls one routine with a lambda that computes the expected result
 * from the original values. Two tests walk these tables over sets of offsets and lengths, with a
 * new seed for each run, so a further routine needs only a further table entry. The remaining
 * tests call routines directly with empty input, a long signal and not-a-number values.
 */
#include "SSETestArrays.h"

#include "foundation/simd/NSSEFloatArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

/// An element-wise routine: `arrays` arrays, of which the first `outputs` are written.
struct ElementwiseCase {
    const char* name;
    // At most 4, the size of the `in` buffer in the element-wise test. Enlarge that buffer before
    // adding a case with more arrays.
    int arrays;
    // At most 2, the size of the `out` buffer in the test. Arrays from this index up to `arrays`
    // are inputs and must come back unchanged, so a routine's outputs have to be p[0] and, if
    // there are two, p[1].
    int outputs;
    // Calls the routine on arrays p[0] onwards. An array that is updated in place, such as the
    // first one of Add, counts as an output, and its old values are still available to `expect` as
    // in[0].
    std::function<void(TestArrays& p, int n)> run;
    /// Expected outputs at one index from the original values of all arrays there.
    std::function<void(const double* in, double* out)> expect;
};

// Exactly representable in binary, so the double-precision expectations use the very same factor
// as the float routines and differ from them only by the routines' rounding.
constexpr float kC = 0.75f;

const std::vector<ElementwiseCase>& ElementwiseCases() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<ElementwiseCase> cases = {
        {"AddConstant", 1, 1, [](TestArrays& p, int n) { NSSEFloatArrayAddConstant(p[0], n, kC); },
         [](const double* in, double* out) { out[0] = in[0] + kC; }},
        {"Add", 2, 1, [](TestArrays& p, int n) { NSSEFloatArrayAdd(p[0], p[1], n); },
         [](const double* in, double* out) { out[0] = in[0] + in[1]; }},
        {"Subtract", 2, 1, [](TestArrays& p, int n) { NSSEFloatArraySubtract(p[0], p[1], n); },
         [](const double* in, double* out) { out[0] = in[0] - in[1]; }},
        {"Clip", 1, 1, [](TestArrays& p, int n) { NSSEFloatArrayClip(p[0], n, -0.5f, 1.25f); },
         [](const double* in, double* out) { out[0] = std::min(std::max(in[0], -0.5), 1.25); }},
        {"Scale", 1, 1, [](TestArrays& p, int n) { NSSEFloatArrayScale(p[0], n, kC); },
         [](const double* in, double* out) { out[0] = in[0] * kC; }},
        {"ScaleCopy", 2, 1, [](TestArrays& p, int n) { NSSEFloatArrayScaleCopy(p[0], p[1], n, kC); },
         [](const double* in, double* out) { out[0] = in[1] * kC; }},
        {"ScaleCopy2", 3, 2, [](TestArrays& p, int n) { NSSEFloatArrayScaleCopy2(p[0], p[1], p[2], n, kC); },
         [](const double* in, double* out) { out[0] = out[1] = in[2] * kC; }},
        {"MultiplyAdd", 2, 1, [](TestArrays& p, int n) { NSSEFloatArrayMultiplyAdd(p[0], p[1], n, kC); },
         [](const double* in, double* out) { out[0] = in[0] + in[1] * kC; }},
        {"AddScaled", 2, 1, [](TestArrays& p, int n) { NSSEFloatArrayAddScaled(p[0], p[1], n, kC); },
         [](const double* in, double* out) { out[0] = in[0] + in[1] * kC; }},
        {"MultiplyAdd2", 3, 2,
         [](TestArrays& p, int n) { NSSEFloatArrayMultiplyAdd2(p[0], p[1], p[2], n, kC); },
         [](const double* in, double* out) {
             // Both outputs accumulate the same scaled third array, each onto its own old value.
             // With 1 and 2 in the outputs and 4 in the input, the results are 4 and 5.
             out[0] = in[0] + in[2] * kC;
             out[1] = in[1] + in[2] * kC;
         }},
        {"Multiply", 3, 1, [](TestArrays& p, int n) { NSSEFloatArrayMultiply(p[0], p[1], p[2], n); },
         [](const double* in, double* out) { out[0] = in[1] * in[2]; }},
        {"MultiplyScale", 3, 1,
         [](TestArrays& p, int n) { NSSEFloatArrayMultiplyScale(p[0], p[1], p[2], n, kC); },
         [](const double* in, double* out) { out[0] = in[1] * in[2] * kC; }},
        {"MultiplyScale2", 4, 2,
         [](TestArrays& p, int n) { NSSEFloatArrayMultiplyScale2(p[0], p[1], p[2], p[3], n, kC); },
         [](const double* in, double* out) { out[0] = out[1] = in[2] * in[3] * kC; }},
        {"Mix2", 3, 1, [](TestArrays& p, int n) { NSSEFloatArrayMix2(p[0], p[1], kC, p[2], -1.5f, n); },
         [](const double* in, double* out) { out[0] = in[1] * kC + in[2] * -1.5; }},
        {"LinearCombination", 3, 1,
         [](TestArrays& p, int n) { NSSEFloatArrayLinearCombination(p[0], p[1], kC, p[2], -1.5f, n); },
         [](const double* in, double* out) { out[0] = in[1] * kC + in[2] * -1.5; }},
        {"MultiplyAccumulate", 3, 1,
         [](TestArrays& p, int n) { NSSEFloatArrayMultiplyAccumulate(p[0], p[1], p[2], n); },
         [](const double* in, double* out) { out[0] = in[0] + in[1] * in[2]; }},
        {"MultiplyScaleAccumulate", 3, 1,
         [](TestArrays& p, int n) { NSSEFloatArrayMultiplyScaleAccumulate(p[0], p[1], p[2], n, kC); },
         [](const double* in, double* out) { out[0] = in[0] + in[1] * in[2] * kC; }},
        {"MultiplyScaleAccumulate2", 4, 2,
         [](TestArrays& p, int n) { NSSEFloatArrayMultiplyScaleAccumulate2(p[0], p[1], p[2], p[3], n, kC); },
         [](const double* in, double* out) {
             // The product of the two inputs is scaled once and added to each output's old value.
             out[0] = in[0] + in[2] * in[3] * kC;
             out[1] = in[1] + in[2] * in[3] * kC;
         }},
        {"PeakDecay", 2, 1,
         [](TestArrays& p, int n) { NSSEFloatArrayPeakDecay(p[0], p[1], n, 0.9f, -0.05f); },
         [](const double* in, double* out) { out[0] = std::max(in[0] * 0.9 - 0.05, in[1]); }},
    };
    return cases;
}

/// A reduction: its results from one array (two for the dot product) and the same in double.
struct ReductionCase {
    const char* name;
    int arrays;
    // 1 for the extrema, whose expected loops start from a huge value that would be returned as it
    // is for n = 0. Their empty input is covered by EmptyArraysGiveZero instead. Sums can start at
    // 0, since their loop then gives the right empty result.
    int minimumLength;
    /// Whether float rounding applies (sums) or the result is exact (extrema).
    bool rounded;
    // Returns a vector because MinMax has two results. `expect` must return as many values in the
    // same order, since the test compares them index by index.
    std::function<std::vector<float>(TestArrays& p, int n)> run;
    std::function<std::vector<double>(const TestArrays& p, int n)> expect;
};

// Feeds the indices 0 to n - 1 through `step`, carrying the running value along. With n = 0 it
// returns `start` itself.
std::vector<double> Fold(int n, double start, const std::function<double(double, int)>& step) {
    double value = start;
    for (int i = 0; i < n; ++i)
        value = step(value, i);
    // The braces make a vector with one element that holds the value, to match the shape of
    // `run`'s result.
    return {value};
}

const std::vector<ReductionCase>& ReductionCases() {
    static const std::vector<ReductionCase> cases = {
        {"Max", 1, 1, false,
         [](TestArrays& p, int n) {
             float out = 0;
             NSSEFloatArrayMax(p[0], n, &out);
             return std::vector<float>{out};
         },
         [](const TestArrays& p, int n) {
             // The start must lie below every sample, or it would win the comparison and hide the
             // real maximum.
             return Fold(n, -1e30, [&](double v, int i) { return std::max(v, p.Original(0, i)); });
         }},
        {"Min", 1, 1, false,
         [](TestArrays& p, int n) {
             float out = 0;
             NSSEFloatArrayMin(p[0], n, &out);
             return std::vector<float>{out};
         },
         [](const TestArrays& p, int n) {
             return Fold(n, 1e30, [&](double v, int i) { return std::min(v, p.Original(0, i)); });
         }},
        {"MinMax", 1, 1, false,
         [](TestArrays& p, int n) {
             float low = 0;
             float high = 0;
             NSSEFloatArrayMinMax(p[0], n, &low, &high);
             return std::vector<float>{low, high};
         },
         [](const TestArrays& p, int n) {
             double low = 1e30;
             double high = -1e30;
             for (int i = 0; i < n; ++i) {
                 // Kept in double throughout. The extremes are copies of float samples, so
                 // converting them back to float for the comparison loses nothing.
                 low = std::min(low, p.Original(0, i));
                 high = std::max(high, p.Original(0, i));
             }
             return std::vector<double>{low, high};
         }},
        {"MaxAbs", 1, 1, false,
         [](TestArrays& p, int n) {
             float out = 0;
             NSSEFloatArrayMaxAbs(p[0], n, &out);
             return std::vector<float>{out};
         },
         [](const TestArrays& p, int n) {
             // 0 is a sufficient start here, unlike for Max, because no magnitude is below it.
             return Fold(n, 0, [&](double v, int i) { return std::max(v, std::fabs(p.Original(0, i))); });
         }},
        {"Sum", 1, 0, true,
         [](TestArrays& p, int n) {
             // A value other than the expected 0 for an empty array, so a routine that returned
             // without writing its result would fail.
             float out = -1;
             NSSEFloatArraySum(p[0], n, &out);
             return std::vector<float>{out};
         },
         [](const TestArrays& p, int n) {
             return Fold(n, 0, [&](double v, int i) { return v + p.Original(0, i); });
         }},
        {"SumAbs", 1, 0, true,
         [](TestArrays& p, int n) {
             // No sum of magnitudes can be negative, so a leftover -1 is recognisable at any
             // length.
             float out = -1;
             NSSEFloatArraySumAbs(p[0], n, &out);
             return std::vector<float>{out};
         },
         [](const TestArrays& p, int n) {
             return Fold(n, 0, [&](double v, int i) { return v + std::fabs(p.Original(0, i)); });
         }},
        {"SumSquares", 1, 0, true,
         [](TestArrays& p, int n) {
             float out = -1;
             NSSEFloatArraySumSquares(p[0], n, &out);
             return std::vector<float>{out};
         },
         [](const TestArrays& p, int n) {
             return Fold(n, 0, [&](double v, int i) { return v + p.Original(0, i) * p.Original(0, i); });
         }},
        {"Dot", 2, 0, true,
         [](TestArrays& p, int n) {
             float out = -1;
             NSSEFloatArrayDot(p[0], p[1], n, &out);
             return std::vector<float>{out};
         },
         [](const TestArrays& p, int n) {
             return Fold(n, 0, [&](double v, int i) { return v + p.Original(0, i) * p.Original(1, i); });
         }},
    };
    return cases;
}

} // namespace

TEST(SSEFloatArray, ElementwiseRoutinesMatchAPlainLoopAtEveryLengthAndOffset) {
    // Raised for every array set, so no two runs share a seed, yet the data are the same on each
    // execution and a failure can be repeated.
    uint32_t seed = 1;
    for (const ElementwiseCase& c : ElementwiseCases()) {
        SCOPED_TRACE(c.name);
        for (const std::vector<int>& offsets : TestOffsets(c.arrays)) {
            for (int n : TestLengths()) {
                TestArrays p(c.arrays, n, offsets, seed++);
                c.run(p, n);
                for (int i = 0; i < n; ++i) {
                    // Sized for the widest cases in the table: four arrays, of which two are
                    // outputs.
                    double in[4];
                    double out[2];
                    for (int j = 0; j < c.arrays; ++j)
                        in[j] = p.Original(j, i);
                    // Works on the values from before the call, because the routine may already
                    // have overwritten p[0] and p[1].
                    c.expect(in, out);
                    // The tolerance is absolute near zero and relative for large results: an
                    // expected 3 allows an error of 4e-6.
                    for (int j = 0; j < c.outputs; ++j)
                        ASSERT_NEAR(p[j][i], out[j], 1e-6 * (1 + std::fabs(out[j])))
                            << "n " << n << " i " << i;
                }
                // Inputs are compared for equality, not within a tolerance, since a routine has no
                // reason to touch them.
                for (int j = c.outputs; j < c.arrays; ++j) {
                    for (int i = 0; i < n; ++i)
                        ASSERT_EQ(p[j][i], p.Original(j, i)) << "input changed";
                }
                // The guards of the inputs are checked as well as those of the outputs, so a stray
                // write beside any array is noticed.
                for (int j = 0; j < c.arrays; ++j)
                    ASSERT_TRUE(p.GuardsIntact(j)) << "n " << n << " array " << j;
            }
        }
    }
}

TEST(SSEFloatArray, ReductionsMatchAPlainLoopAtEveryLengthAndOffset) {
    uint32_t seed = 1000;
    for (const ReductionCase& c : ReductionCases()) {
        SCOPED_TRACE(c.name);
        for (const std::vector<int>& offsets : TestOffsets(c.arrays)) {
            for (int n : TestLengths()) {
                // Skips lengths for which the case has no meaningful expected value.
                if (n < c.minimumLength)
                    continue;
                TestArrays p(c.arrays, n, offsets, seed++);
                const std::vector<float> actual = c.run(p, n);
                const std::vector<double> expected = c.expect(p, n);
                for (size_t k = 0; k < actual.size(); ++k) {
                    // Rounding errors add up over a sum, so its tolerance grows with the length: n
                    // = 99 allows 2e-4. An extremum is one of the samples, perhaps without its
                    // sign, and must match exactly.
                    if (c.rounded)
                        ASSERT_NEAR(actual[k], expected[k], 2e-6 * (n + 1)) << "n " << n;
                    else
                        ASSERT_EQ(actual[k], static_cast<float>(expected[k])) << "n " << n;
                }
            }
        }
    }
}

TEST(SSEFloatArray, EmptyArraysGiveZero) {
    float x = 1;
    float low = 1;
    float high = 1;
    // The list works because the five routines have the same signature, which lets the loop
    // variable be one function pointer type. Each result starts at 7, so the routine has to write
    // the 0 itself.
    for (auto sum : {NSSEFloatArraySum, NSSEFloatArraySumAbs, NSSEFloatArraySumSquares, NSSEFloatArrayMax,
                     NSSEFloatArrayMaxAbs}) {
        float out = 7;
        sum(&x, 0, &out);
        EXPECT_EQ(out, 0.0f);
    }
    // The results start at 1, the same as x, so reading the element despite the zero count would
    // also be caught.
    NSSEFloatArrayMinMax(&x, 0, &low, &high);
    EXPECT_EQ(low, 0.0f);
    EXPECT_EQ(high, 0.0f);
}

TEST(SSEFloatArray, PeakOfASignalIsItsLargestMagnitude) {
    std::vector<float> signal(8192, 0.0f);
    // The largest magnitude belongs to a negative sample: a plain maximum would give 2, not 3.
    signal[0] = -3;
    signal[1] = 1;
    signal[2] = 2;
    signal[3] = 0.5f;
    float peak = 0;
    NSSEFloatArrayMaxAbs(signal.data(), static_cast<int>(signal.size()), &peak);
    EXPECT_EQ(peak, 3.0f);
    signal[8191] = -4.5f;
    // Starts after the -3 and ends with the last element, so 4.5 is found only if the final sample
    // is visited. This start and the previous one are four bytes apart, so at most one of them is
    // on a 16-byte boundary.
    NSSEFloatArrayMaxAbs(signal.data() + 1, 8191, &peak);
    EXPECT_EQ(peak, 4.5f);
}

TEST(SSEFloatArray, ClipTurnsNotANumberIntoTheLowerBound) {
    std::vector<float> x(21, std::numeric_limits<float>::quiet_NaN());
    // Leaves x[0] out, which is why the check starts at 1. An ordinary comparison with a
    // not-a-number value is false, so the order of operands in the clipping decides which bound
    // comes out. Callers get the lower one, never a value that is still not a number.
    NSSEFloatArrayClip(x.data() + 1, 20, -1.0f, 1.0f);
    for (int i = 1; i < 21; ++i)
        EXPECT_EQ(x[i], -1.0f) << i;
}
