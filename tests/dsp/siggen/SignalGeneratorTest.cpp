/*
 * Checks NSignalGenerator by setting its public fields, calling UpdateTable and comparing the
 * resulting table with a period worked out separately in long double. Expected periods are built
 * with PeriodOf from formulas or from the shared shape tables, passed through Normalized where the
 * raw sum need not peak at 1, and handed to ExpectTable, which also checks the guard sample after
 * the period. A changed field has no effect on the table until UpdateTable runs, and UpdateTable
 * may also write corrected values back into the fields. Each test builds its own generators, so
 * their settings do not carry over between tests.
 */
#include "dsp/siggen/NSignalGenerator.h"

#include "SignalGeneratorTestSupport.h"
#include "dsp/siggen/NStepSequence.h"
#include "foundation/NException.h"

#include <gtest/gtest.h>

#include <limits>

using namespace siggentest;

namespace {

Real SineAt(int i) {
    return std::sin(kTwoPi * i / N);
}

// Renders in float, as the generator's table is, and widens afterwards, so the single-precision
// rounding of the step layer is part of the expected values. The depth goes into the rendering
// itself, so a layer rendered for 0.5 cannot be had by scaling one rendered for 1.
std::vector<Real> StepLayer(const NStepSequence& steps, double depth) {
    std::vector<float> rendered(N);
    NRenderStepSequence(steps, rendered.data(), depth);
    return std::vector<Real>(rendered.begin(), rendered.end());
}

// Reads shape index + 1 even when fraction is 0, so index must stay below the last shape. The last
// shape on its own is reached as index 14 with fraction 1.
std::vector<Real> ShapeMorph(int index, Real fraction) {
    const NSignalGeneratorTables& tables = NInitSignalGeneratorTables();
    return PeriodOf([&](int i) {
        return tables.shapes[index][i] * (1 - fraction) + tables.shapes[index + 1][i] * fraction;
    });
}

} // namespace

TEST(SignalGenerator, NewGeneratorHoldsANormalisedSineAndStandsForItself) {
    NSignalGenerator generator;
    ExpectTable(generator, PeriodOf(SineAt), 2e-7L);
    EXPECT_EQ(generator.GetMaster(), &generator);
    EXPECT_FALSE(generator.GetCopyFlag());
    EXPECT_EQ(generator.GetCurrentPresetIndex(), -1);
    EXPECT_EQ(generator.shapePosition, 5.0);
    EXPECT_EQ(generator.steps.count, 8);
    EXPECT_EQ(generator.harmonics.count, 32);
    EXPECT_EQ(generator.GetTableStep(), 8192.0);
    EXPECT_EQ(generator.GetPeriodRatio(), 1.0);
    EXPECT_NE(generator.GetLock(), nullptr);
    // Near the end of the period the lookup interpolates towards the guard sample.
    const float* table = generator.GetTable();
    // 0.99999 * 8192 is about 8191.918, so the value lies 0.918 of the way from the last sample to
    // the guard sample, which equals table[0].
    const double p = 0.99999 * N;
    const float t = static_cast<float>(p - 8191);
    EXPECT_FLOAT_EQ(generator.GetValue(0.99999), table[8191] * (1 - t) + t * table[0]);
    // A quarter period is sample 2048 exactly, the crest of the sine, so no interpolation takes
    // part.
    EXPECT_FLOAT_EQ(generator.GetValue(0.25), 1.0f);
    // A negative phase reads the period it falls in, between the two samples around it.
    EXPECT_FLOAT_EQ(generator.GetValue(-0.25), table[6144]);
    // 0.7 * 8192 is 5734.4, so samples 5734 and 5735 are mixed with weights 0.6 and 0.4.
    // Truncating the negative phase towards zero instead of rounding down would pick the wrong
    // pair.
    const double q = 0.7 * N; // -0.3 is 0.7 of a period
    const float f = static_cast<float>(q - 5734);
    EXPECT_FLOAT_EQ(generator.GetValue(-0.3), table[5734] * (1 - f) + f * table[5735]);
}

// Each field is moved off its default first, so that a field Reset skipped would show. The table
// is compared without a call to UpdateTable, which means Reset has to recompute it as well. Shape
// 11 has to come through: the expected table is that shape and not the sine of a new generator.
TEST(SignalGenerator, ResetDrawsANewSeedAndKeepsTheShape) {
    NSignalGenerator generator;
    generator.shapePosition = 11.0;
    generator.envelopeDepth = 0.5;
    generator.operations.phase = 0.3;
    generator.steps.baseLowest = false;
    const int64_t seed = generator.harmonics.seed;
    generator.Reset();
    EXPECT_NE(generator.harmonics.seed, seed);
    EXPECT_EQ(generator.shapePosition, 11.0);
    EXPECT_EQ(generator.envelopeDepth, 0.0);
    EXPECT_EQ(generator.operations.phase, 0.0);
    EXPECT_TRUE(generator.steps.baseLowest);
    ExpectTable(generator, Normalized(ShapeMorph(11, 0)), 1e-6L);
}

TEST(SignalGenerator, LayersBlendByTheirDepths) {
    NSignalGeneratorTables const& tables = NInitSignalGeneratorTables();
    const std::vector<Real> envelope = PeriodOf([](int i) { return DefaultEnvelopeAt(i / Real(N)); });
    const std::vector<Real> morph = ShapeMorph(2, 0.25L);
    std::vector<Real> custom = PeriodOf([&](int i) { return tables.shapes[13][i]; });
    NStepSequence steps;
    steps.count = 3;
    steps.values = {0.5f, -1.0f, 0.25f};
    steps.types = {0, 1, 0};

    // The letters are the depths of the drawn curve (e), the steps (s) and the custom sample (d).
    // The function gives the blend before normalisation.
    struct Case {
        const char* name;
        double e, s, d;
        bool customPresent;
        std::function<Real(int)> expected;
    };
    // The returned function keeps a reference to the vector, so it must be given a named vector
    // that outlives the cases. A temporary would leave it dangling.
    const auto layer = [](const std::vector<Real>& v) { return [&v](int i) { return v[i]; }; };
    const std::vector<Real> halfSteps = StepLayer(steps, 0.5);
    const std::vector<Real> fullSteps = StepLayer(steps, 1.0);
    // The layers stack in order: morph and curve mix by e, the steps go over that by s, the custom
    // sample over the result by d. With e 0.9 and s 0.5 this is half of (0.1 morph + 0.9 curve)
    // plus half of the steps, which were already rendered for depth 0.5. With e at 1 the rendered
    // steps count in full instead, so the two cases do not follow one formula.
    const Case cases[] = {
        {"morph alone", 0, 0, 0, false, layer(morph)},
        {"custom depth without a custom sample", 0, 0, 1, false, layer(morph)},
        {"drawn curve alone", 1, 0, 0, false, layer(envelope)},
        {"steps alone", 0, 1, 0, false, layer(fullSteps)},
        {"custom sample alone", 0.5, 0.5, 1, true, layer(custom)},
        {"full curve under half steps", 1, 0.5, 0, false,
         [&](int i) { return halfSteps[i] + 0.5L * envelope[i]; }},
        {"curve, steps and morph", 0.9, 0.5, 0, false,
         [&](int i) { return 0.5L * (0.1L * morph[i] + 0.9L * envelope[i]) + 0.5L * halfSteps[i]; }},
        {"full steps under a custom sample", 0, 1, 0.5, true,
         [&](int i) { return 0.5L * fullSteps[i] + 0.5L * custom[i]; }},
        {"full curve under a custom sample", 1, 0, 0.25, true,
         [&](int i) { return 0.75L * envelope[i] + 0.25L * custom[i]; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NSignalGenerator generator;
        // Position 2.25 is shape 2 mixed with a quarter of shape 3, the same blend as morph above.
        generator.shapePosition = 2.25;
        generator.envelopeDepth = c.e;
        generator.steps = steps;
        generator.steps.depth = c.s;
        generator.customDepth = c.d;
        if (c.customPresent) {
            std::copy(tables.shapes[13].begin(), tables.shapes[13].end(),
                      generator.customSampleTable.begin());
            generator.customSamplePresent = true;
        }
        // Whatever an earlier computation left in the work areas plays no part.
        generator.UpdateTable();
        generator.UpdateTable();
        ExpectTable(generator, Normalized(PeriodOf(c.expected)), 2e-6L);
        // Without a sample, UpdateTable writes 0 back into customDepth, so the depth of 1 in the
        // second case is gone afterwards. A caller has to mark the sample present before updating,
        // or set the depth again.
        if (!c.customPresent) {
            EXPECT_EQ(generator.customDepth, 0.0);
        }
    }
}

// At depth 0.5 half of the sine remains, and normalising brings it back to a full sine. At depth 1
// nothing but the silent layer is left, and the result must be exact zeros, not the NaN that
// dividing by a peak of 0 would give.
TEST(SignalGenerator, NoStepsMakeASilentStepLayer) {
    NSignalGenerator generator;
    generator.steps.depth = 0.5;
    generator.UpdateTable(); // The step layer of 8 steps in the work area.
    generator.steps.count = 0;
    generator.UpdateTable();
    ExpectTable(generator, Normalized(PeriodOf([](int i) { return 0.5L * SineAt(i); })), 2e-7L);
    generator.steps.depth = 1.0;
    generator.UpdateTable();
    ExpectTable(generator, std::vector<Real>(N, 0.0L), 0);
}

// The position is limited to 0..15 and the limited value is stored back. 7.5 splits into shape 7
// and fraction 0.5. At the upper end 15 becomes index 14 with fraction 1 rather than index 15 with
// fraction 0, because the blend also reads the shape after the index.
TEST(SignalGenerator, ShapePositionIsClampedAndSplitIntoNeighbours) {
    struct Case {
        double position;
        int index;
        Real fraction;
        double stored;
    };
    const Case cases[] = {{-3.0, 0, 0, 0.0}, {15.0, 14, 1, 15.0}, {40.0, 14, 1, 15.0}, {7.5, 7, 0.5L, 7.5}};
    for (const Case& c : cases) {
        NSignalGenerator generator;
        generator.shapePosition = c.position;
        generator.UpdateTable();
        EXPECT_EQ(generator.shapePosition, c.stored);
        EXPECT_EQ(generator.GetBlendFraction(), c.fraction);
        ExpectTable(generator, Normalized(ShapeMorph(c.index, c.fraction)), 1e-6L);
    }
}

TEST(SignalGenerator, PhaseRotatesByWholeSamples) {
    const NSignalGeneratorTables& tables = NInitSignalGeneratorTables();
    const auto& saw = tables.shapes[12];
    struct Case {
        double phase;
        int shift;
    };
    // The shift is phase * 8192 rounded to a whole sample: 0.25 gives 2048, and -0.25 gives 6144
    // after wrapping. Half a sample rounds up to 1, while 0.49 of a sample rounds to 0. A phase of
    // 3.5 is expected to act like 1.0, a full turn, and not like its fraction 0.5, which would
    // shift by 4096.
    const Case cases[] = {{0.25, 2048}, {-0.25, 6144}, {1.0, 0},     {-1.0, 0},
                          {3.5, 0},     {0.5 / N, 1},  {0.49 / N, 0}};
    for (const Case& c : cases) {
        NSignalGenerator generator;
        generator.shapePosition = 12;
        generator.operations.phase = c.phase;
        generator.UpdateTable();
        const float* table = generator.GetTable();
        // The comparison is exact, since moving whole samples involves no interpolation. A
        // positive phase delays the waveform: with a shift of 2048, table[2048] holds saw[0].
        // Adding N keeps the index from going negative.
        for (int k = 0; k < N; ++k)
            ASSERT_EQ(table[k], saw[(k - c.shift + N) % N]) << c.phase << " at " << k;
    }
}

TEST(SignalGenerator, WarpsReadThePeriodAtTheirCurve) {
    const NSignalGeneratorTables& tables = NInitSignalGeneratorTables();
    const auto& sine = tables.shapes[5];
    // Periodic: a position before the start reads the end of the period.
    const auto lookup = [&](Real q) {
        // Rounding down and not towards zero keeps the fraction in 0..1 for negative positions.
        // For q = -0.5, m is -1 and t is 0.5, so the last and the first sample are averaged. The
        // remainder of a negative int is negative in C++, hence the added N before the second
        // remainder.
        const Real m = std::floor(q);
        const Real t = q - m;
        const int i = static_cast<int>(m);
        return sine[((i % N) + N) % N] * (1 - t) + sine[(((i + 1) % N) + N) % N] * t;
    };
    struct Case {
        const char* name;
        double skew, fullSkew;
        std::function<Real(Real)> y;
    };
    // The cubic passes through (0, 0) and (1, 1) for any skew, since its coefficients add up to 1.
    // In between it may leave that range: skew 3 gives k = 27, and x = 0.25 maps to about 2.69, so
    // the lookup must wrap over several periods. The result is rounded to float before it is
    // scaled to a sample position.
    const auto cubic = [](Real skew) {
        return [skew](Real x) {
            const Real k = std::pow(3.0L, skew);
            return static_cast<float>((2 * k - 2) * x * x * x + (3 - 3 * k) * x * x + k * x);
        };
    };
    // For the full skew the exponent is 10^0.3, about 2. Upwards x = 0.5 maps to about 0.25, and
    // downwards to about 0.75, because the negative direction is the same curve mirrored through
    // the centre.
    const Case cases[] = {
        {"skew", 0.5, 0, cubic(0.5L)},
        {"skew whose cubic leaves 0..1", 3.0, 0, cubic(3.0L)},
        {"full skew up", 0, 0.3, [](Real x) { return std::pow(x, std::pow(10.0L, 0.3L)); }},
        {"full skew down", 0, -0.3, [](Real x) { return 1 - std::pow(1 - x, std::pow(10.0L, 0.3L)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NSignalGenerator generator;
        generator.operations.skew = c.skew;
        generator.operations.fullSkew = c.fullSkew;
        generator.UpdateTable();
        // Dividing by 8191 makes the last sample x = 1, where each curve gives 1 and reads sample
        // 8191, so the warp keeps both ends of the period.
        ExpectTable(generator, Normalized(PeriodOf([&](int i) { return lookup(c.y(i / 8191.0L) * 8191); })),
                    2e-6L);
    }
}

TEST(SignalGenerator, HalveMovesTheBoundaryBetweenTheHalfPeriods) {
    const NSignalGeneratorTables& tables = NInitSignalGeneratorTables();
    const auto& saw = tables.shapes[13];
    // Linear resampling keeps the ends of each half.
    const auto resampled = [&](int from, int n, int m, int i) {
        // A single output sample has no spacing to compute, and m - 1 would divide by zero.
        if (m == 1)
            return Real(saw[from]);
        const Real p = i * Real(n - 1) / (m - 1);
        // At the last output sample p is n - 1. Holding k at n - 2 makes the fraction 1 there, so
        // the final sample of the half is returned without reading one past it.
        const int k = std::min(static_cast<int>(p), n - 2);
        const Real f = p - k;
        return saw[from + k] * (1 - f) + saw[from + k + 1] * f;
    };
    for (const double halve : {1.0, -1.0, 0.5, 1e9}) {
        SCOPED_TRACE(halve);
        NSignalGenerator generator;
        generator.shapePosition = 13;
        generator.operations.halve = halve;
        generator.UpdateTable();
        // The first half grows or shrinks from 4096 by up to 4094 samples: 1 gives 8190, -1 gives
        // 2, and 0.5 gives 6143. Both halves therefore keep at least two samples, their ends. The
        // minimum mirrors the limit the generator must apply to 1e9.
        const int m = 4096 - static_cast<int>(-4094.0 * std::min(halve, 1.0));
        ExpectTable(generator, PeriodOf([&](int i) {
                        return i < m ? resampled(0, 4096, m, i) : resampled(4096, 4096, N - m, i - m);
                    }),
                    2e-6L);
    }
}

// Entry j of the amplitudes belongs to harmonic j + 2. Both additions must read the untouched
// sine: if the third harmonic read a waveform that already held the second, it would bring in a
// sixth as well.
TEST(SignalGenerator, AddedHarmonicsReadTheWaveformBeforeAnyWasAdded) {
    NSignalGenerator generator;
    generator.operations.harmonicAmplitudes[0] = 0.5;   // 2nd
    generator.operations.harmonicAmplitudes[1] = -0.25; // 3rd
    generator.operations.harmonicPhases[1] = 0.25;
    generator.UpdateTable();
    // On the sine table a whole-sample phase of a quarter is a cosine of the third harmonic.
    ExpectTable(generator, Normalized(PeriodOf([](int i) {
                    // The phase of 0.25 is 2048 table samples, added after the index is multiplied
                    // by 3, so it is a quarter turn of the harmonic itself and not of the
                    // fundamental.
                    return SineAt(i) + 0.5L * SineAt(2 * i) - 0.25L * std::sin(kTwoPi * (3 * i + 2048) / N);
                })),
                1e-6L);
}

TEST(SignalGenerator, IdentityTransformsLeaveThePeriod) {
    NSignalGenerator generator;
    // The curves stay as a new generator has them, so enabling both must leave the amplitudes
    // alone and move the samples by no more than the phase curve's spacing does.
    generator.operations.transformEnable = true;
    generator.operations.amplitudeTransformEnable = true;
    generator.UpdateTable();
    // The phase curve is sampled at i / 8191 and read at 8192 times its value: the last sample wraps to the
    // first.
    ExpectTable(generator, PeriodOf([](int i) { return i == N - 1 ? 0 : std::sin(kTwoPi * i / 8191); }),
                2e-6L);
    generator.operations.transformEnable = false;
    // A curve that folds the amplitude: |v|.
    NEnvelope& curve = generator.operations.amplitudeTransform;
    // The existing points have to go first, or they would stay on the curve beside the new ones.
    // With the three points below, -0.5 maps to 0.5 and positive values stay as they are.
    curve.ClearPoints();
    curve.AddPoint(-1, 1, 0);
    curve.AddPoint(0, 0, 0);
    curve.AddPoint(1, 1, 0);
    generator.UpdateTable();
    ExpectTable(generator, PeriodOf([](int i) { return std::fabs(SineAt(i)); }), 2e-6L);
}

TEST(SignalGenerator, DamagedOperationValuesGiveAFiniteTable) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // 1e300 is finite, so a test for NaN and infinity alone lets it through, although it exceeds
    // the range of float and of the integer types used for sample indices.
    for (const double bad : {nan, inf, -inf, 1e300, -1e300}) {
        NSignalGenerator generator;
        generator.shapePosition = bad;
        generator.operations.phase = bad;
        generator.operations.skew = bad;
        generator.operations.fullSkew = bad;
        generator.operations.halve = bad;
        generator.operations.harmonicAmplitudes.fill(bad);
        generator.operations.harmonicPhases.fill(bad);
        generator.smoothness = bad;
        generator.steps.count = 1 << 30;
        generator.steps.types.fill(-7);
        generator.UpdateTable();
        // The pointer is fetched once and read again after the second UpdateTable, which relies on
        // the generator recomputing its table in place.
        const float* table = generator.GetTable();
        for (int i = 0; i <= N; ++i)
            ASSERT_TRUE(std::isfinite(table[i])) << bad << " at " << i;
        EXPECT_TRUE(std::isfinite(generator.GetValue(bad)));
        generator.mode = NSignalGeneratorMode::Harmonics;
        generator.harmonics.magnitudes.fill(static_cast<float>(bad));
        generator.UpdateTable();
        for (int i = 0; i <= N; ++i)
            ASSERT_TRUE(std::isfinite(table[i])) << bad << " at " << i;
    }
}

TEST(SignalGenerator, HarmonicsModeSumsSinesOfTheGivenMagnitudesAndPhases) {
    NSignalGenerator generator;
    generator.mode = NSignalGeneratorMode::Harmonics;
    generator.harmonics.count = 1;
    generator.UpdateTable();
    ExpectTable(generator, PeriodOf(SineAt), 1e-6L);

    auto& h = generator.harmonics;
    h.count = 40;
    for (int k = 0; k < 256; ++k) {
        // The magnitudes fall in a cycle of seven, 1 down to 1/7. The 0.9 beyond the count is
        // large enough to spoil the result if the sum ran past 40.
        h.magnitudes[k] = k < 40 ? 1.0f / (1 + k % 7) : 0.9f; // Beyond the count: left out.
        h.phases[k] = static_cast<float>((k * 37 % 100) / 100.0);
    }
    generator.UpdateTable();
    ExpectTable(generator,
                Normalized(PeriodOf([&](int i) {
                               Real sum = 0;
                               for (int k = 0; k < 40; ++k) {
                                   const Real m = h.magnitudes[k];
                                   // The magnitude enters squared: a stored 0.5 contributes an
                                   // amplitude of 0.25. Phases are in periods, so 0.25 is a
                                   // quarter turn of that harmonic.
                                   sum += m * m * std::sin(kTwoPi * (k + 1) * i / N + kTwoPi * h.phases[k]);
                               }
                               return sum;
                           }),
                           0),
                2e-5L);

    // Zero and negative counts both mean an empty sum, and the zero tolerance demands exact
    // silence.
    for (const int32_t count : {0, -4}) {
        h.count = count;
        generator.UpdateTable();
        ExpectTable(generator, std::vector<Real>(N, 0.0L), 0);
    }
    h.count = 100000; // Taken as 256.
    generator.UpdateTable();
    EXPECT_TRUE(std::isfinite(generator.GetTable()[100]));
}

// Assignment takes over the settings, the table and the lock, while the copy stays its own master
// and starts with no preset selected, although the source had preset 4.
TEST(SignalGenerator, CopiesShareTheLockButNotTheLinks) {
    NSignalGenerator source;
    source.shapePosition = 8.5;
    source.steps.values[3] = 0.125f;
    source.operations.skew = 0.2;
    source.harmonics.magnitudes[5] = 0.5f;
    source.changeFlags = {1, 2};
    source.SetCurrentPresetIndex(4);
    source.UpdateTable();

    NSignalGenerator copy;
    copy = source;
    EXPECT_EQ(copy.GetLock(), source.GetLock());
    EXPECT_EQ(copy.GetMaster(), &copy);
    EXPECT_EQ(copy.GetCurrentPresetIndex(), -1);
    EXPECT_EQ(copy.shapePosition, 8.5);
    EXPECT_EQ(copy.steps.values[3], 0.125f);
    EXPECT_EQ(copy.harmonics.magnitudes[5], 0.5f);
    EXPECT_EQ(copy.changeFlags[1], 2);
    EXPECT_TRUE(std::equal(copy.GetTable(), copy.GetTable() + N + 1, source.GetTable()));
    // Recomputing from the copied settings must give the same samples bit for bit, which shows
    // that no input of the computation was left behind in the source.
    copy.UpdateTable();
    EXPECT_TRUE(std::equal(copy.GetTable(), copy.GetTable() + N + 1, source.GetTable()));
}

TEST(SignalGenerator, SmoothnessConvolvesThePeriodCircularly) {
    const NSignalGeneratorTables& tables = NInitSignalGeneratorTables();
    const auto& saw = tables.shapes[13];
    // Radius 13 by direct convolution, radius 128 by FFT.
    for (const double smoothness : {0.05, 0.5}) {
        SCOPED_TRACE(smoothness);
        // The kernel is a Gaussian reaching 256 * smoothness samples to either side, rounded up:
        // 0.05 gives 12.8 and radius 13, 0.5 gives 128. At k = width / 2 a tap is exp(-1), at the
        // edge about exp(-4).
        const Real width = 256.0L * smoothness;
        const int radius = static_cast<int>(std::ceil(width));
        std::vector<Real> taps(2 * radius + 1);
        Real total = 0;
        for (int k = -radius; k <= radius; ++k)
            total += taps[k + radius] = std::exp(-(2 * k / width) * (2 * k / width));
        NSignalGenerator generator;
        generator.shapePosition = 13;
        generator.smoothness = smoothness;
        generator.UpdateTable();
        ExpectTable(generator, Normalized(PeriodOf([&](int i) {
                        Real sum = 0;
                        for (int k = -radius; k <= radius; ++k)
                            sum += taps[k + radius] * saw[(i + k + N) % N];
                        // Dividing by the sum of the taps gives the kernel unit gain, so a
                        // constant stretch of the waveform keeps its level.
                        return sum / total;
                    })),
                    2e-5L);
    }
}

TEST(SignalGenerator, CustomSampleTableComesFromASampleAndAnEmptyOneChangesNothing) {
    NSignalGenerator generator;
    NAudioSample empty;
    EXPECT_THROW(generator.SetCustomSampleTable(empty), NException);
    EXPECT_FALSE(generator.customSamplePresent);

    NAudioSample sample;
    // The format has to be set first: it gives the one channel its four samples, which are then
    // filled in.
    sample.SetFormat(1, 48000.0, 4, false);
    const float values[] = {0.5f, -0.25f, 0.125f, 0.0f};
    std::copy(values, values + 4, sample.GetChannelData(0));
    generator.SetCustomSampleTable(sample);
    EXPECT_TRUE(generator.customSamplePresent);
    // Four values repeated over the period, scaled to a peak of 1.
    for (int k = 0; k < N; ++k)
        ASSERT_EQ(generator.customSampleTable[k], values[k * 4 / N] * 2.0f) << k;
    generator.customDepth = 1.0;
    generator.UpdateTable();
    // Integer division picks the value, so samples 0 to 2047 hold the first one and sample 2048
    // starts the second. The peak of 0.5 doubles them to 1 and -0.5, and these powers of two are
    // exact in float.
    EXPECT_EQ(generator.GetTable()[0], 1.0f);
    EXPECT_EQ(generator.GetTable()[N / 4], -0.5f);
}
