#include "dsp/siggen/NSignalGenerator.h"

#include "SignalGeneratorTestSupport.h"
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
    for (int k = 1; k < 256; ++k) {
        ASSERT_LT(generator.harmonics.magnitudes[k], 0.001f) << k;
        ASSERT_EQ(generator.harmonics.phases[k], 0.0f) << k;
    }
}

TEST(HarmonicsGenerator, RandomizeByNothingOnlyAdvancesTheSharedState) {
    NSignalGenerator generator;
    generator.harmonics.postProcess.clean = 0.5;
    const NSignalGenerator::CustomSample before = generator.harmonics;
    NRandomState32& shared = NRuntime::Get().Random32();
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
