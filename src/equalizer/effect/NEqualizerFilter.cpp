#include "equalizer/effect/NEqualizerFilter.h"

#include "dsp/NFloatArray.h"
#include "dsp/envelope/NEnvelopeComputer.h"
#include "foundation/NNumericConstants.h"
#include "vectorkit/vmath/vkMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr std::array<NEqualizerFraming, kEqualizerQualityCount> kFramings{{
    {2048, 2},  // Low
    {4096, 2},  // Medium
    {8192, 2},  // High
    {8192, 8},  // Very high
    {8192, 32}, // Extreme
}};

} // namespace

NEqualizerFraming NEqualizerFramingFor(int32_t quality) noexcept {
    return kFramings[static_cast<size_t>(std::clamp(quality, 0, kEqualizerQualityCount - 1))];
}

NEqualizerFilter::NEqualizerFilter() noexcept {
    gains_.fill(1.0f);
}

void NEqualizerFilter::Rebuild(NEnvelopeComputer& curve, double sampleRate, int32_t size, double rangeDb,
                               double phase) {
    if (!(sampleRate > 0.0) || size < 2)
        return;
    UpdateLogFrequencies(sampleRate, std::min(size, kMaxSize));
    BuildGains(curve, rangeDb);
    BuildRotation(curve, rangeDb, phase);
}

void NEqualizerFilter::UpdateLogFrequencies(double sampleRate, int32_t size) noexcept {
    if (size == size_ && sampleRate == sampleRate_)
        return;
    size_ = size;
    sampleRate_ = sampleRate;
    const double elementHz = sampleRate / (2.0 * size);
    first_ = -1;
    for (int32_t i = 0; i < size; ++i) {
        const double hz = i * elementHz;
        if (first_ < 0 && hz >= kLowestFilteredHz)
            first_ = i & ~1;
        logFrequencies_[static_cast<size_t>(i)] = std::log10(std::max(hz, 1.0));
    }
    if (first_ < 0)
        first_ = 0;
}

void NEqualizerFilter::BuildGains(NEnvelopeComputer& curve, double rangeDb) {
    std::fill(gains_.begin(), gains_.begin() + first_, 1.0f);
    if (first_ >= size_)
        return;
    // 10^(R v / 20) = e^(R v ln 10 / 20): the exponents first, then one vector exponential over them.
    const double scale = 0.05 * rangeDb * std::numbers::ln10;
    curve.SetPosition(0.0);
    for (int32_t i = first_; i < size_; i += 2) {
        // Within the curve's y range −1 ... +1 whatever its segments do, so every gain stays finite.
        const double v = std::clamp(curve.GetValue(logFrequencies_[static_cast<size_t>(i)]), -1.0, 1.0);
        const auto exponent = static_cast<float>(scale * v);
        gains_[static_cast<size_t>(i)] = exponent;
        gains_[static_cast<size_t>(i) + 1] = exponent;
    }
    vkExp(gains_.data() + first_, gains_.data() + first_, size_ - first_);
}

void NEqualizerFilter::BuildRotation(NEnvelopeComputer& curve, double rangeDb, double phase) {
    rotation_ = !(std::fabs(phase) < kNegligible);
    if (!rotation_)
        return;
    const double c = -0.1 * phase * rangeDb;
    curve.SetPosition(0.0);
    for (int32_t i = first_; i < size_; i += 2) {
        const double slope = curve.GetDerivative(logFrequencies_[static_cast<size_t>(i)]);
        double a = c * slope;
        // A NaN slope (a vertical step evaluated exactly on it) rotates by nothing.
        a = std::isnan(a) ? 0.0 : std::clamp(a, -kMaxRotation, kMaxRotation);
        const auto cosA = static_cast<float>(std::cos(a));
        const auto sinA = static_cast<float>(std::sin(a));
        float* m = &rotations_[2 * static_cast<size_t>(i)];
        m[0] = cosA;
        m[1] = -sinA;
        m[2] = sinA;
        m[3] = cosA;
    }
}

void NEqualizerFilter::Apply(int32_t end, float* spectrum) const noexcept {
    end = std::min(end, size_);
    if (end <= first_)
        return;
    NFloatArrayMultiply(spectrum + first_, spectrum + first_, gains_.data() + first_, end - first_);
    if (!rotation_)
        return;
    for (int32_t i = first_; i + 1 < end; i += 2) {
        const float re = spectrum[i];
        const float im = spectrum[i + 1];
        const float* m = &rotations_[2 * static_cast<size_t>(i)];
        spectrum[i] = m[0] * re + m[1] * im;
        spectrum[i + 1] = m[2] * re + m[3] * im;
    }
}

std::array<float, 4> NEqualizerFilter::GetRotation(int32_t i) const noexcept {
    const float* m = &rotations_[2 * static_cast<size_t>(i)];
    return {m[0], m[1], m[2], m[3]};
}
