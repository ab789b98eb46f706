#include "dsp/NFloatArray.h"
#include "dsp/siggen/NSignalGenerator.h"
#include "dsp/siggen/NUnitRange.h"
#include "foundation/NNumericConstants.h"
#include "foundation/time/NRandom.h"
#include "vectorkit/dispatch/vkOperations.h"
#include "vectorkit/vmath/vkMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// The harmonics generator: magnitudes and phases of up to 256 harmonics, from one period's spectrum, from
// a pseudo-random spectrum drawn from a few musical settings, or a blend of both, reshaped by five
// post-processing steps.

namespace {

constexpr double kStepOn = 0.00001;

/// Consonance of a harmonic by its semitone class above the fundamental (0 = unison or octave).
constexpr double kConsonance[12] = {1.0, 0.1, 0.6, 0.3, 0.3, 0.5, 0.15, 0.8, 0.15, 0.4, 0.45, 0.2};

/// The spectrum's own random state, started from the seed by the rule of the shared 64-bit generator.
uint64_t StartState(int64_t seed) noexcept {
    const uint64_t s = static_cast<uint64_t>(seed);
    return (s + 1) * (s * 0xABCDEF12u);
}

/// Steps the state; r = w / 2^64, 0 <= r < 1.
double Uniform(uint64_t& w) noexcept {
    w = NRandomState64::Step(w);
    return static_cast<double>(w) / 18446744073709551616.0;
}

/// How much of a harmonic of consonance c the harmonicity M lets through: M = 0 weighs all alike, M = 1
/// raises c and M = -1 raises 1 - c to the fifth power.
double HarmonicityWeight(double c, double m) noexcept {
    if (m >= 0.5)
        return std::pow(c, 8.0 * (m - 0.5) + 1.0);
    if (m >= 0.0)
        return 1.0 - 2.0 * m + 2.0 * m * c;
    if (m > -0.5)
        return 1.0 + 2.0 * m * c;
    return std::pow(1.0 - c, 8.0 * (-m - 0.5) + 1.0);
}

double RoundHalfUp(double x) noexcept {
    return std::floor(x + 0.5);
}

} // namespace

void NSignalGenerator::SetHarmonicsFromPeriod(const float* period) {
    NSynchronizerLocker locker(lockLink_);
    float* spectrum = area_->a.data();
    float* magnitudes = area_->b.data();
    float* angles = area_->c.data();
    NFloatArrayCopy(spectrum, period, kTableSize);
    harmonics.transform.SetSize(kTableSize);
    harmonics.transform.Forward(spectrum);
    vkAddConstantInPlace(kAntiDenormal, spectrum, kTableSize);
    // Bins 1 to 256 are the complex pairs from element 2 on.
    const auto* bins = reinterpret_cast<const VkComplex32*>(spectrum + 2);
    vkMagnitude(bins, magnitudes, kHarmonicCount);
    vkPhase(bins, angles, kHarmonicCount);
    vkSqrt(magnitudes, magnitudes, kHarmonicCount);
    NNormalizeToUnitRange(magnitudes, magnitudes, kHarmonicCount);
    constexpr double twoPi = 2.0 * std::numbers::pi;
    for (int32_t k = 0; k < kHarmonicCount; ++k) {
        const float m = magnitudes[k];
        harmonics.magnitudes[k] = m;
        float phase = 0.0f;
        if (m > 0.001f) {
            phase = static_cast<float>(std::fmod(angles[k] + std::numbers::pi / 2 + twoPi, twoPi) / twoPi);
            if (phase >= 0.99999f)
                phase = 0.0f;
        }
        harmonics.phases[k] = phase;
    }
    mode = NSignalGeneratorMode::Harmonics;
    UpdateTable();
}

void NSignalGenerator::GenerateHarmonics(double weight) {
    CustomSample& h = harmonics;
    uint64_t random = StartState(h.seed);
    const double u = weight;
    if (std::fabs(u) >= kNegligible) {
        std::array<float, kHarmonicCount> generated{};
        const double x = std::pow(1.0 - h.fullness, 10.0);
        const double low = -1000.0 * x;
        const double high = 1.0 + 200.0 * x;
        const double e = 10.0 * h.slope * h.slope;
        generated[0] =
            static_cast<float>(h.fundamentalMinimum + Uniform(random) * (1.0 - h.fundamentalMinimum));
        h.phases[0] = static_cast<float>((1.0 - u) * h.phases[0]);
        for (int32_t k = 1; k < kHarmonicCount; ++k) {
            h.phases[k] = static_cast<float>(u * Uniform(random) + (1.0 - u) * h.phases[k]);
            // Distance from the fundamental in semitones, and how far it lies from the nearest.
            const double s = 12.0 * std::log2(k + 1.0);
            const double n = RoundHalfUp(s);
            const double d = s - n;
            const double c = std::max(0.0, kConsonance[static_cast<int32_t>(n) % 12] - (2.0 * d) * (2.0 * d));
            const double weightOfHarmonic = HarmonicityWeight(c, h.harmonicity);
            const double r = Uniform(random);
            const double level = std::clamp((1.0 - r) * low + r * high, 0.0, 1.0);
            const double t = h.slope >= 0.0 ? k / 256.0 : 1.0 - k / 256.0;
            generated[k] = static_cast<float>(std::pow(t, e) * level * weightOfHarmonic);
        }
        if (std::fabs(u - 1.0) < kNegligible) {
            h.magnitudes = generated;
        } else {
            NFloatArrayScale(h.magnitudes.data(), kHarmonicCount, static_cast<float>(1.0 - u));
            NFloatArrayAddScaled(h.magnitudes.data(), generated.data(), kHarmonicCount,
                                 static_cast<float>(u));
        }
    }
    float peak = 0.0f;
    vkMax(h.magnitudes.data(), kHarmonicCount, &peak);
    if (peak > 1e-10f)
        NFloatArrayScale(h.magnitudes.data(), kHarmonicCount, static_cast<float>(1.0 / peak));
    PostProcessMagnitudes(random);
}

void NSignalGenerator::PostProcessMagnitudes(uint64_t& random) {
    const PostProcess& post = harmonics.postProcess;
    float* m = harmonics.magnitudes.data();
    bool processed = false;
    if (std::fabs(post.sharpen) >= kNegligible) {
        vkPowConstant(m, static_cast<float>(std::pow(4.0, post.sharpen)), m, kHarmonicCount);
        processed = true;
    }
    if (post.noise > kStepOn) {
        // The fundamental keeps its level.
        for (int32_t k = 1; k < kHarmonicCount; ++k) {
            // v = w / 2^63, 0 <= v < 2.
            const double v = 2.0 * Uniform(random);
            m[k] = std::clamp(static_cast<float>(post.noise * (v - 1.0) + m[k]), 0.0f, 1.0f);
        }
        processed = true;
    }
    if (post.clean > kStepOn) {
        const float c = static_cast<float>(post.clean);
        const float c0 = static_cast<float>(0.9 * c);
        const float g = static_cast<float>(c / (c - c0));
        for (int32_t k = 0; k < kHarmonicCount; ++k) {
            if (m[k] < c0)
                m[k] = 0.0f;
            else if (m[k] < c)
                m[k] = (m[k] - c0) * g;
        }
        processed = true;
    }
    if (post.compress > kStepOn) {
        // Through (p, q) and (1, 1).
        const float p = static_cast<float>(0.5 - 0.499 * post.compress);
        const float q = 1.0f - p;
        const float below = static_cast<float>(q / p);
        const float above = static_cast<float>(p / q);
        for (int32_t k = 0; k < kHarmonicCount; ++k)
            m[k] = m[k] < p ? m[k] * below : q + (m[k] - p) * above;
        processed = true;
    }
    const bool harmonize = post.harmonize > kStepOn;
    if (harmonize) {
        // Each harmonic n feeds its octaves 2n, 4n, ... with a level that falls by the factor each time.
        for (int32_t n = kHarmonicCount / 2; n >= 1; --n) {
            double v = m[n - 1];
            for (int32_t target = 2 * n; target <= kHarmonicCount && v >= kStepOn; target *= 2) {
                v *= post.harmonize;
                m[target - 1] = static_cast<float>(m[target - 1] + v);
            }
        }
    }
    if (harmonize || processed)
        NFloatArrayClip(m, kHarmonicCount, 0.0f, 1.0f);
}

void NSignalGenerator::Randomize(double amount) {
    CustomSample& h = harmonics;
    PostProcess& post = h.postProcess;
    const auto draw = [] { return NRandomValue(NRandom32()); };
    if (amount < 1.0) {
        struct Setting {
            double* value;
            double low;
        };
        const Setting settings[] = {
            {&h.harmonicity, -1.0}, {&h.slope, -1.0},     {&h.fullness, 0.0}, {&h.fundamentalMinimum, 0.0},
            {&post.sharpen, -1.0},  {&post.noise, 0.0},   {&post.clean, 0.0}, {&post.compress, 0.0},
            {&post.harmonize, 0.0}, {&h.sampleRatio, 0.0}};
        for (const Setting& setting : settings) {
            const double moved = *setting.value + (draw() - 16383) / 16384.0 * amount;
            *setting.value = std::clamp(moved, setting.low, 1.0);
        }
        return;
    }
    const auto uniform = [&] { return draw() / 32767.0; };
    h.harmonicity = 2.0 * std::sqrt(uniform()) - 1.0;
    const double r = uniform();
    h.slope = 2.0 * r * r - 1.0;
    h.fullness = uniform();
    h.fundamentalMinimum = std::sqrt(uniform());
    h.seed = static_cast<int64_t>(NRandom64());
    // Each post-processing value is on with even odds, then at a random level.
    const auto maybe = [&](double& value, bool bipolar) {
        if (uniform() <= 0.5) {
            const double level = uniform();
            value = bipolar ? 2.0 * level - 1.0 : level;
        } else {
            value = bipolar ? -1.0 : 0.0;
        }
    };
    maybe(post.sharpen, true);
    maybe(post.noise, false);
    maybe(post.clean, false);
    maybe(post.compress, false);
    maybe(post.harmonize, false);
    maybe(h.sampleRatio, false);
}
