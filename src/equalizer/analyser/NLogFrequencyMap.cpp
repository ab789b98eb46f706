/*
 * Computes the point frequencies and their bin positions, then resamples a linear spectrum onto
 * them. `SetRange` drops the positions when the range changes, and `Build` renews them only when
 * range, size or rate differ, so repeated calls cost little. `MapToDisplay` needs a `Build` first
 * and supplies the two ways of reading a point to `WalkPoints`.
 */
#include "equalizer/analyser/NLogFrequencyMap.h"

#include "foundation/NNumericConstants.h"
#include "vectorkit/dispatch/vkOperations.h"

#include <algorithm>
#include <cmath>

namespace {

bool Same(double a, double b) noexcept {
    return std::fabs(a - b) < kNegligible;
}

} // namespace

void NLogFrequencyMap::SetRange(double fa, double fb, int32_t n) noexcept {
    n = std::clamp(n, int32_t{1}, kMaxPoints);
    // The negated comparisons also catch a NaN, which fails every comparison, before it can reach
    // the logarithms.
    if (!(fa > 0.0))
        fa = 1.0;
    if (!(fb > fa))
        fb = fa * 2.0;
    if (Same(fa, fa_) && Same(fb, fb_) && n == n_)
        return;
    fa_ = fa;
    fb_ = fb;
    n_ = n;
    const double lo = std::log10(fa);
    const double hi = std::log10(fb);
    pointsPerDecade_ = n / (hi - lo);
    const double step = (hi - lo) / n;
    for (int32_t i = 0; i < n; ++i)
        freq_[i] = static_cast<float>(std::pow(10.0, lo + (i + 0.5) * step));
    // The positions belong to the old points.
    fftSize_ = 1;
    sampleRate_ = 0.0;
}

void NLogFrequencyMap::Build(int32_t fftSize, double sampleRate, double fa, double fb, int32_t n) noexcept {
    SetRange(fa, fb, n);
    if (fftSize == fftSize_ && Same(sampleRate, sampleRate_))
        return;
    fftSize_ = std::max(fftSize, 1);
    sampleRate_ = sampleRate;
    BuildPositions();
}

void NLogFrequencyMap::BuildPositions() noexcept {
    // The highest frequency a bin is read at stays 1 Hz below Nyquist; points above it read 0.
    const double binsPerHz = sampleRate_ > 0.0 ? fftSize_ / sampleRate_ : 0.0;
    const double ceiling = sampleRate_ * 0.5 - 1.0;
    firstSilent_ = n_;
    for (int32_t i = 0; i < n_; ++i) {
        // The frequencies rise with i, so the first point above the ceiling marks the start of the
        // silent rest.
        if (freq_[i] > ceiling && firstSilent_ == n_)
            firstSilent_ = i;
        binpos_[i] = static_cast<float>(binsPerHz * std::min<double>(ceiling, freq_[i]));
    }
}

void NLogFrequencyMap::MapToDisplay(const float* values, float* out, bool useMaximum) const noexcept {
    // Between two bins on the level scale; or every bin since the point before.
    auto interpolate = [&](int32_t i, int32_t k, float t) {
        // A geometric mean: magnitudes 1 and 0.01 at t = 0.5 give 0.1, halfway in decibels.
        out[i] = static_cast<float>(std::pow(static_cast<double>(values[k]), 1.0 - t) *
                                    std::pow(static_cast<double>(values[k + 1]), static_cast<double>(t)));
    };
    auto gather = [&](int32_t i, int32_t lo, int32_t hi) {
        if (useMaximum) {
            vkMax(values + lo, hi - lo, &out[i]);
            return;
        }
        double sum = 0.0;
        for (int32_t k = lo; k < hi; ++k)
            sum += values[k];
        // `WalkPoints` calls this only with lo < hi, so the division is never by zero.
        out[i] = static_cast<float>(sum / (hi - lo));
    };
    const int32_t valued = WalkPoints(interpolate, gather);
    std::fill(out + valued, out + n_, 0.0f);
}
