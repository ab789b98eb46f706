/*
 * Checks the harmonics mode of the signal generator against long double references that work from
 * the definitions. A spectrum of 256 magnitudes and phases comes from the analysis of a period,
 * from draws made with the settings and a seed, or from a mix of both, and post-processing can
 * then reshape the magnitudes. The tests set fields of generator.harmonics, run the analysis and
 * read the results from the same object, so values needed later are copied before the next run.
 */
#include "dsp/siggen/NSignalGenerator.h"

#include "SignalGeneratorTestSupport.h"
#include "dsp/siggen/NUnitRange.h"
#include "foundation/NRuntime.h"
#include "foundation/time/NRandom.h"

#include <gtest/gtest.h>

#include <complex>

using namespace siggentest;

namespace {

/// Bin k of the plain DFT of `period`, in long double.
std::complex<Real> Dft(const std::vector<Real>& period, int k) {
    static const std::vector<std::complex<Real>> twiddles = [] {
        std::vector<std::complex<Real>> w(N);
        for (int j = 0; j < N; ++j)
            w[j] = std::polar(1.0L, -kTwoPi * j / N);
        return w;
    }();
    std::complex<Real> sum = 0;
    // The twiddle depends only on i * k modulo N, so one table of N entries serves each bin. The
    // cast comes before the multiplication so that the product is formed in 64 bits. k must not be
    // negative, or the remainder would index before the table.
    for (int i = 0; i < N; ++i)
        sum += period[i] * twiddles[static_cast<int64_t>(i) * k % N];
    return sum;
}

struct Partial {
    int harmonic;
    Real amplitude;
    Real phase; ///< radians
};

} // namespace

TEST(HarmonicsGenerator, PeriodGivesRootMagnitudesAndPhasesThatRebuildIt) {
    const Partial partials[] = {{1, 1.0L, 0.0L}, {3, 0.25L, 0.5L}, {5, 0.1L, kTwoPi / 4}, {40, 0.05L, 2.0L}};
    const std::vector<Real> period = PeriodOf([&](int i) {
        Real sum = 0;
        for (const Partial& p : partials)
            sum += p.amplitude * std::sin(kTwoPi * p.harmonic * i / N + p.phase);
        return sum;
    });
    std::vector<float> samples(period.begin(), period.end());

    // The oracle: square roots of the DFT magnitudes, normalised between their extremes.
    std::vector<Real> roots(256);
    // Index k belongs to bin k + 1; the constant part in bin 0 is left out. Because of the root,
    // amplitude 0.25 beside a fundamental of 1 gives about 0.5.
    for (int k = 0; k < 256; ++k)
        roots[k] = std::sqrt(std::abs(Dft(period, k + 1)));
    const Real low = *std::min_element(roots.begin(), roots.end());
    const Real high = *std::max_element(roots.begin(), roots.end());

    NSignalGenerator generator;
    generator.harmonics.count = 64;
    generator.SetHarmonicsFromPeriod(samples.data());
    EXPECT_EQ(generator.mode, NSignalGeneratorMode::Harmonics);
    EXPECT_EQ(generator.harmonics.count, 64);
    for (int k = 0; k < 256; ++k)
        EXPECT_NEAR(generator.harmonics.magnitudes[k], (roots[k] - low) / (high - low), 2e-3L) << k;
    for (const Partial& p : partials) {
        const std::complex<Real> bin = Dft(period, p.harmonic);
        // A sine with phase p has the angle p minus a quarter turn in its bin. The quarter turn is
        // added back, the full turn keeps the sum positive for fmod, and the division gives turns:
        // 0.5 radians become about 0.0796. Rounding can put phase 0 just below a full turn, which
        // counts as 0.
        Real expected = std::fmod(std::arg(bin) + kTwoPi / 4 + kTwoPi, kTwoPi) / kTwoPi;
        if (expected >= 0.99999L)
            expected = 0;
        EXPECT_NEAR(generator.harmonics.phases[p.harmonic - 1], expected, 1e-5L) << p.harmonic;
        EXPECT_NEAR(expected, p.phase / kTwoPi, 1e-9L);
    }
    // Squared, the roots are the amplitudes again: the table is the normalised period.
    ExpectTable(generator, Normalized(period), 2e-3L);
}

TEST(HarmonicsGenerator, PureSineHasOneHarmonic) {
    std::vector<float> sine(N);
    for (int i = 0; i < N; ++i)
        sine[i] = static_cast<float>(std::sin(kTwoPi * i / N));
    NSignalGenerator generator;
    generator.SetHarmonicsFromPeriod(sine.data());
    EXPECT_EQ(generator.harmonics.magnitudes[0], 1.0f);
    EXPECT_EQ(generator.harmonics.phases[0], 0.0f);
    // The empty bins hold only rounding noise, whose angle means nothing, so their phases are
    // expected to be exactly 0 and not whatever the noise gives.
    for (int k = 1; k < 256; ++k) {
        ASSERT_LT(generator.harmonics.magnitudes[k], 0.001f) << k;
        ASSERT_EQ(generator.harmonics.phases[k], 0.0f) << k;
    }
    // The convert button takes the generator's own table, a sine after construction.
    NSignalGenerator own;
    own.ShapeToHarmonics(own.GetTable());
    EXPECT_EQ(own.harmonics.magnitudes[0], 1.0f);
    for (int k = 1; k < 256; ++k)
        ASSERT_LT(own.harmonics.magnitudes[k], 0.001f) << k;
    ExpectTable(own, std::vector<Real>(sine.begin(), sine.end()), 1e-5L);
}

TEST(HarmonicsGenerator, RandomizeByNothingOnlyAdvancesTheSharedState) {
    NSignalGenerator generator;
    generator.harmonics.postProcess.clean = 0.5;
    const NSignalGenerator::CustomSample before = generator.harmonics;
    NRandomState32& shared = NRuntime::Get().Random32();
    // Peek looks at the state without moving it and Step computes the following one. Even at
    // amount 0 the call makes ten draws, as many as the settings whose ranges the next test
    // checks.
    uint32_t expected = shared.Peek();
    for (int i = 0; i < 10; ++i)
        expected = NRandomState32::Step(expected);
    generator.Randomize(0.0);
    EXPECT_EQ(shared.Peek(), expected);
    EXPECT_EQ(generator.harmonics.harmonicity, before.harmonicity);
    EXPECT_EQ(generator.harmonics.sampleRatio, before.sampleRatio);
    EXPECT_EQ(generator.harmonics.postProcess.clean, 0.5);
    EXPECT_EQ(generator.harmonics.seed, before.seed);
}

TEST(HarmonicsGenerator, RandomizeKeepsEverySettingInItsRange) {
    NSignalGenerator generator;
    // One generator runs through all 200 calls, so each call starts from the settings the last one
    // left. An amount above 1 must not push a setting out of its range.
    for (const double amount : {0.7, 1.0, 0.999, 5.0}) {
        for (int round = 0; round < 50; ++round) {
            generator.Randomize(amount);
            const auto& h = generator.harmonics;
            const auto& p = h.postProcess;
            for (const double v : {h.harmonicity, h.slope, p.sharpen})
                ASSERT_TRUE(v >= -1.0 && v <= 1.0) << amount;
            for (const double v :
                 {h.fullness, h.fundamentalMinimum, p.noise, p.clean, p.compress, p.harmonize, h.sampleRatio})
                ASSERT_TRUE(v >= 0.0 && v <= 1.0) << amount;
        }
    }
}

namespace {

/// The generated spectrum of the settings, written out from their definition in long double: magnitudes
/// before normalisation and the phases it draws.
struct Generated {
    std::vector<Real> magnitudes = std::vector<Real>(256);
    std::vector<Real> phases = std::vector<Real>(256);
};

// The order of the draws is part of the result: one for the fundamental, then for each higher
// harmonic its phase before its level, 511 in all. Reordering or adding a draw changes the values
// after it. The fundamental's phase isn't drawn and stays 0.
Generated GenerateOracle(const NSignalGenerator::CustomSample& h) {
    static const Real consonance[12] = {1.0L,  0.1L, 0.6L,  0.3L, 0.3L,  0.5L,
                                        0.15L, 0.8L, 0.15L, 0.4L, 0.45L, 0.2L};
    const uint64_t seed = static_cast<uint64_t>(h.seed);
    // Unsigned 64-bit arithmetic lets the products wrap around in a defined way. A draw steps the
    // state first and then divides it by 2^64, giving a value from 0 to 1.
    uint64_t w = (seed + 1) * (seed * 0xABCDEF12ull);
    const auto draw = [&] {
        w = w * 214013u + 2531011u;
        return static_cast<Real>(w) / 18446744073709551616.0L;
    };
    Generated g;
    // At fullness 1, x is 0 and a level is simply its draw r. At 0.5, x is 1/1024 and r below
    // about 0.45 gives silence. At 0.1, x is about 0.35, so nearly all levels are 0 or 1, with
    // about 83% at 0.
    const Real x = std::pow(1 - static_cast<Real>(h.fullness), 10);
    const Real e = 10 * static_cast<Real>(h.slope) * h.slope;
    const Real m = h.harmonicity;
    g.magnitudes[0] = h.fundamentalMinimum + draw() * (1 - h.fundamentalMinimum);
    for (int k = 1; k < 256; ++k) {
        g.phases[k] = draw();
        // s is the distance above the fundamental in semitones and n the nearest whole one.
        // Harmonic 3 lies 19.02 up, so n is 19, the entry is 19 % 12 = 7 with 0.8, and the small
        // miss lowers it to about 0.798. Harmonic 11 misses by almost half a semitone and falls to
        // 0.
        const Real s = 12 * std::log2(static_cast<Real>(k + 1));
        const Real n = std::floor(s + 0.5L);
        const Real c = std::max(0.0L, consonance[static_cast<int>(n) % 12] - 4 * (s - n) * (s - n));
        // The branches meet where they join: at 0.5 the weight is c, at 0 it is 1 for each
        // harmonic, at -0.5 it is 1 - c. Further out the exponent grows, to 5 at either end.
        const Real weight = m >= 0.5L   ? std::pow(c, 8 * (m - 0.5L) + 1)
                            : m >= 0    ? 1 - 2 * m + 2 * m * c
                            : m > -0.5L ? 1 + 2 * m * c
                                        : std::pow(1 - c, 8 * (-m - 0.5L) + 1);
        const Real r = draw();
        const Real level = std::clamp((1 - r) * (-1000 * x) + r * (1 + 200 * x), 0.0L, 1.0L);
        // A positive slope favours high harmonics and a negative one low harmonics, while slope 0
        // makes the exponent 0 and the factor 1. At -0.5 the exponent is 2.5, so k = 128 keeps
        // 0.5^2.5, about 0.18.
        const Real t = h.slope >= 0 ? k / 256.0L : 1 - k / 256.0L;
        g.magnitudes[k] = std::pow(t, e) * level * weight;
    }
    return g;
}

void ExpectNormalizedMagnitudes(const NSignalGenerator& generator, const std::vector<Real>& expected,
                                Real tolerance) {
    // Generated levels are divided by their peak only; unlike the analysed roots, the lowest isn't
    // moved to 0.
    const Real peak = *std::max_element(expected.begin(), expected.end());
    for (int k = 0; k < 256; ++k)
        ASSERT_NEAR(generator.harmonics.magnitudes[k], expected[k] / peak, tolerance) << k;
}

} // namespace

TEST(HarmonicsGenerator, WithoutASampleTheSpectrumComesFromTheSettingsAndTheSeed) {
    struct Case {
        double harmonicity, slope, fullness, fundamentalMinimum;
    };
    const Case cases[] = {{0.5, -0.5, 0.5, 0.75},
                          {1.0, 0.3, 1.0, 0.0},
                          {0.2, 0.0, 1.0, 0.5},
                          {-0.3, -1.0, 0.1, 1.0},
                          {-0.9, 0.8, 0.7, 0.25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.harmonicity);
        NSignalGenerator generator;
        auto& h = generator.harmonics;
        h.harmonicity = c.harmonicity;
        h.slope = c.slope;
        h.fullness = c.fullness;
        h.fundamentalMinimum = c.fundamentalMinimum;
        h.seed = 987654321987654321;
        h.phases[0] = 0.4f;
        generator.AnalyseCustomSample();
        EXPECT_EQ(h.status, NString("Sample not loaded or too short."));
        const Generated expected = GenerateOracle(h);
        ExpectNormalizedMagnitudes(generator, expected.magnitudes, 1e-6L);
        EXPECT_EQ(h.phases[0], 0.0f);
        for (int k = 1; k < 256; ++k)
            ASSERT_NEAR(h.phases[k], expected.phases[k], 1e-7L) << k;
        // The same seed gives the same spectrum again.
        const auto magnitudes = h.magnitudes;
        // A second run must start its draws from the seed again, not continue from where the first
        // ended.
        generator.AnalyseCustomSample();
        EXPECT_EQ(h.magnitudes, magnitudes);
    }
}

TEST(HarmonicsGenerator, PostProcessingReshapesTheNormalisedMagnitudes) {
    NSignalGenerator plain;
    plain.harmonics.seed = 42;
    plain.AnalyseCustomSample();
    const auto before = plain.harmonics.magnitudes;
    struct Case {
        const char* name;
        NSignalGenerator::PostProcess post;
        std::function<Real(Real)> map;
    };
    // Sharpen raises a magnitude to the power 4^sharpen, 0.25 and 2 here. Clean at 0.5 silences
    // below 0.45 and climbs back to the unchanged value at 0.5, so 0.475 becomes 0.25. Compress at
    // 1 stretches 0 to 0.001 over 0 to 0.999 and squeezes the rest into what is left, with 1
    // staying 1.
    const Case cases[] = {
        {"sharpen", {.sharpen = -1.0}, [](Real m) { return std::pow(m, 0.25L); }},
        {"sharpen up", {.sharpen = 0.5}, [](Real m) { return m * m; }},
        {"clean", {.clean = 0.5}, [](Real m) { return m < 0.45L  ? 0
                                                      : m < 0.5L ? (m - 0.45L) * 10
                                                                 : m; }},
        {"compress",
         {.compress = 1.0},
         [](Real m) {
             const Real p = static_cast<float>(0.5 - 0.499);
             const Real q = 1 - p;
             return m < p ? m * q / p : q + (m - p) * p / q;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NSignalGenerator generator;
        generator.harmonics.seed = 42;
        generator.harmonics.postProcess = c.post;
        generator.AnalyseCustomSample();
        for (int k = 0; k < 256; ++k)
            ASSERT_NEAR(generator.harmonics.magnitudes[k], std::clamp(c.map(before[k]), 0.0L, 1.0L), 2e-6L)
                << k;
    }

    // Harmonize: every harmonic n feeds 2n, 4n, ... with the level falling by the factor each time.
    NSignalGenerator generator;
    generator.harmonics.seed = 42;
    generator.harmonics.postProcess.harmonize = 0.5;
    generator.AnalyseCustomSample();
    std::vector<Real> expected(before.begin(), before.end());
    // Running downwards, n hasn't yet received anything from n / 2, so v starts from its own
    // level; upwards, harmonic 2 would also pass on what it got from 1. A fundamental of 1 adds
    // 0.5 to harmonic 2 and 0.25 to 4. Above 128 the double lies outside the 256.
    for (int n = 128; n >= 1; --n) {
        Real v = expected[n - 1];
        for (int target = 2 * n; target <= 256 && v >= 0.00001L; target *= 2) {
            v *= 0.5L;
            expected[target - 1] += v;
        }
    }
    for (int k = 0; k < 256; ++k)
        ASSERT_NEAR(generator.harmonics.magnitudes[k], std::min(expected[k], 1.0L), 1e-5L) << k;

    // Noise moves every harmonic but the fundamental, within the noise's reach.
    NSignalGenerator noisy;
    noisy.harmonics.seed = 42;
    noisy.harmonics.postProcess.noise = 0.1;
    noisy.AnalyseCustomSample();
    EXPECT_EQ(noisy.harmonics.magnitudes[0], before[0]);
    int moved = 0;
    for (int k = 1; k < 256; ++k) {
        ASSERT_LE(std::fabs(noisy.harmonics.magnitudes[k] - before[k]), 0.1f + 1e-6f) << k;
        moved += noisy.harmonics.magnitudes[k] != before[k];
    }
    EXPECT_GT(moved, 100);
}

TEST(HarmonicsGenerator, SampleAnalysisCutsOnePeriodAtItsPitch) {
    NSignalGenerator generator;
    auto& h = generator.harmonics;
    h.source.SetFormat(1, 44100.0, 44100, false);
    float* x = h.source.GetChannelData(0);
    // 441 Hz at 44100 samples a second makes a period of 100 samples. The period stored after the
    // analysis has N samples.
    for (int i = 0; i < 44100; ++i)
        x[i] = static_cast<float>(std::sin(kTwoPi * 441 * i / 44100.0L - 0.3L));
    h.seed = 7;
    generator.AnalyseCustomSample();
    // 100 samples and the first of the next period.
    const std::string status(reinterpret_cast<const char*>(h.status.ToNarrow(true).Data()));
    EXPECT_NE(status.find("Sample analyzed successfuly.\nDetected pitch "), std::string::npos) << status;
    EXPECT_NE(status.find("Hz, length of a period 101 samples"), std::string::npos) << status;
    EXPECT_EQ(generator.mode, NSignalGeneratorMode::Harmonics);
    EXPECT_EQ(h.period.GetLength(), N);
    EXPECT_EQ(h.period.GetSampleRate(), 44100.0);
    EXPECT_EQ(h.magnitudes[0], 1.0f);
    const float analysedPhase = h.phases[0];

    // A quarter analysed, three quarters generated.
    h.sampleRatio = 0.25;
    generator.AnalyseCustomSample();
    // Phases mix in proportion: 0.25 of the analysed phase plus 0.75 of the generated one, which
    // is 0 for the fundamental.
    EXPECT_NEAR(h.phases[0], 0.25f * analysedPhase, 1e-6f);

    // A sample that is too short, or without a pitch, leaves the spectrum to the settings.
    NSignalGenerator silent;
    // 20000 samples are enough to be searched for a pitch but hold none; the 8000 further down are
    // too few.
    silent.harmonics.source.SetFormat(1, 44100.0, 20000, true);
    silent.AnalyseCustomSample();
    EXPECT_EQ(silent.harmonics.status, NString("Unable to detect sample pitch."));
    EXPECT_EQ(silent.mode, NSignalGeneratorMode::Normal);
    silent.harmonics.source.SetFormat(1, 44100.0, 8000, true);
    silent.AnalyseCustomSample();
    EXPECT_EQ(silent.harmonics.status, NString("Sample not loaded or too short."));
}

TEST(HarmonicsGenerator, UnitRangeNormalisingSpansTheExtremesAndLeavesAConstantArray) {
    const float ramp[4] = {-2.0f, 0.0f, 1.0f, 6.0f};
    float out[4] = {9, 9, 9, 9};
    NNormalizeToUnitRange(out, ramp, 4);
    const float expected[4] = {0.0f, 0.25f, 0.375f, 1.0f};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
    float constant[3] = {0.5f, 0.5f, 0.5f};
    float untouched[3] = {9, 9, 9};
    // With no span there is nothing to divide by and the output isn't written at all, so it keeps
    // what the caller put there.
    NNormalizeToUnitRange(untouched, constant, 3);
    NNormalizeToUnitRange(constant, constant, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(untouched[i], 9.0f) << i;
        EXPECT_EQ(constant[i], 0.5f) << i;
    }
    float inPlace[2] = {3.0f, 1.0f};
    NNormalizeToUnitRange(inPlace, inPlace, 2);
    EXPECT_EQ(inPlace[0], 1.0f);
    EXPECT_EQ(inPlace[1], 0.0f);
}
