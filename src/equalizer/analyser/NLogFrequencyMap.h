#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

/// Maps the bins of one FFT onto display points spaced evenly on a logarithmic frequency axis.
///
/// Point i of n stands for the centre of the i-th of n equal cells between fa and fb on the log axis. Low
/// points, closer together than one bin, are read between their two neighbouring bins, interpolated on the
/// level scale; higher points, where a point spans more than one bin, take the loudest bin since the point
/// before. Points at or above the highest usable frequency, fs / 2 − 1 Hz, read 0: the transform knows
/// nothing there. No point reads past the last bin.
///
/// `Build` precomputes every bin position and allocates nothing; `MapToDisplay` allocates nothing.
class NLogFrequencyMap {
public:
    static constexpr int32_t kMaxPoints = 1024;

    /// Sets the range and point count; nothing when they are unchanged (within 1e-50). Keeps fa > 0 and
    /// fb > fa, and n within 1 … kMaxPoints.
    void SetRange(double fa, double fb, int32_t n) noexcept;
    /// `SetRange`, then the bin positions for an FFT of `fftSize` points at `sampleRate` Hz; nothing more
    /// when the size and rate are unchanged since the last build for this range.
    void Build(int32_t fftSize, double sampleRate, double fa, double fb, int32_t n) noexcept;

    /// Writes the `Points()` display values from `values`, the linear magnitudes of fftSize / 2 bins. With
    /// `useMaximum` off, a point that spans several bins takes their mean instead of their maximum.
    void MapToDisplay(const float* values, float* out, bool useMaximum) const noexcept;
    /// The display values of `MapToDisplay` (with the maximum) as natural logarithms, read from a spectrum
    /// of fftSize / 2 natural-log values that `source` holds: `source.ValueAt(k)` gives bin k and
    /// `source.LargestIn(first, count)` the largest of `count` bins. Interpolating on the level scale is
    /// interpolating the logarithms, and the loudest bin has the largest one, so only the bins that a point
    /// reads are read, and a point that gathers many is read without writing them out. Answers how many
    /// points it wrote; the points from there on read 0.
    template <class Source> int32_t MapLogToDisplay(const Source& source, float* out) const noexcept;

    int32_t Points() const noexcept { return n_; }
    /// Hz of point i.
    float Frequency(int32_t i) const noexcept { return freq_[i]; }
    /// The fractional bin of point i.
    float BinPosition(int32_t i) const noexcept { return binpos_[i]; }
    double LowFrequency() const noexcept { return fa_; }
    double HighFrequency() const noexcept { return fb_; }
    double PointsPerDecade() const noexcept { return pointsPerDecade_; }
    int32_t FftSize() const noexcept { return fftSize_; }
    double SampleRate() const noexcept { return sampleRate_; }

private:
    void BuildPositions() noexcept;
    /// Walks the points that hold a value: `interpolate(i, k, t)` for point i read between bins k and
    /// k + 1 at t (0 … 1), `gather(i, lo, hi)` for one that takes bins lo … hi − 1. Answers the first point
    /// that reads 0 (all after it do too).
    template <class Interpolate, class Gather>
    int32_t WalkPoints(const Interpolate& interpolate, const Gather& gather) const noexcept;

    std::array<float, kMaxPoints> freq_{};
    std::array<float, kMaxPoints> binpos_{};
    int32_t n_ = 0;
    double fa_ = 0.0;
    double fb_ = 0.0;
    double pointsPerDecade_ = 0.0;
    /// Points from this one on read 0.
    int32_t firstSilent_ = 0;
    int32_t fftSize_ = 1;
    double sampleRate_ = 0.0;
};

template <class Interpolate, class Gather>
int32_t NLogFrequencyMap::WalkPoints(const Interpolate& interpolate, const Gather& gather) const noexcept {
    const int32_t bins = fftSize_ / 2;
    if (bins < 2)
        return 0;
    int32_t i = 0;
    // Points closer together than a bin: between the two bins around them.
    for (; i < firstSilent_; ++i) {
        if (i > 0 && binpos_[i] - binpos_[i - 1] > 1.0f)
            break;
        const float position = std::max(binpos_[i], 0.0f);
        int32_t k = static_cast<int32_t>(position);
        float t = position - static_cast<float>(k);
        if (k >= bins - 1) {
            k = bins - 2;
            t = 1.0f;
        }
        interpolate(i, k, t);
    }
    // Points wider than a bin: every bin since the point before.
    for (; i < firstSilent_; ++i) {
        const int32_t lo = static_cast<int32_t>(binpos_[i - 1]);
        const int32_t hi = std::min(static_cast<int32_t>(binpos_[i]), bins);
        if (lo >= hi)
            break;
        gather(i, lo, hi);
    }
    return i;
}

template <class Source>
int32_t NLogFrequencyMap::MapLogToDisplay(const Source& source, float* out) const noexcept {
    auto interpolate = [&](int32_t i, int32_t k, float t) {
        out[i] = static_cast<float>((1.0 - t) * source.ValueAt(k) +
                                    static_cast<double>(t) * source.ValueAt(k + 1));
    };
    auto gather = [&](int32_t i, int32_t lo, int32_t hi) { out[i] = source.LargestIn(lo, hi - lo); };
    return WalkPoints(interpolate, gather);
}
