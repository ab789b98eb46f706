#pragma once

#include "dsp/fft/NRealFFT.h"

#include <cstdint>
#include <vector>

/// A normalised Gaussian smoothing kernel of radius n (2n + 1 taps) and its ways of smoothing a block:
/// a weighted mean with the ends extended (`ApplyExtended`, also called `Smooth`) or as one period of a
/// periodic signal (`Apply`), a weighted sum (`ApplyTimesTotal`), and a weighted maximum that keeps peaks
/// (`MaxFilter`).
///
/// Above radius 30, where the caller allows it, the smoothing is an FFT convolution whose kernel spectrum
/// is cached per transform length, so repeated smoothing of equally long blocks costs one forward and one
/// inverse transform. Buffers grow on demand and are kept: smoothing allocates only when a block is longer
/// than any before or the radius changed.
class NGaussianKernel {
public:
    /// The largest radius; wider kernels are built at this width.
    static constexpr int32_t kMaxRadius = 65536;

    /// Radius 0: one tap of 1, which smooths nothing.
    NGaussianKernel();

    /// Radius n = ⌈width⌉ (0 for widths of 0 or less or NaN, at most `kMaxRadius`); nothing when the
    /// radius is unchanged. Otherwise the centre tap is 1 and tap ±k is exp(−(2k / width)²) (1 ≤ k ≤ n),
    /// all divided by their sum, the total.
    void Build(double width);

    int32_t Radius() const noexcept { return radius_; }
    /// The 2n + 1 taps, summing to 1.
    const std::vector<float>& Taps() const noexcept { return taps_; }
    /// 1 + 2 × the sum of the side taps before normalisation.
    double Total() const noexcept { return total_; }

    /// Sizes the work buffer for `count` values and returns the working length L: count + 2n, in FFT mode
    /// rounded up to a power of two, where the kernel spectrum is rebuilt when L differs from the last.
    int32_t Prepare(int32_t count, bool fft);

    /// Gaussian weighted mean of `count` values, the ends extended by the end values; by FFT when
    /// `allowFft` and the radius is above 30. `dst` may be `src`.
    void ApplyExtended(float* dst, const float* src, int32_t count, bool allowFft);
    /// `ApplyExtended` under the name the analyser's post-processing uses; `fast` allows the FFT.
    void Smooth(float* dst, const float* src, int32_t count, bool fast) {
        ApplyExtended(dst, src, count, fast);
    }
    /// The weighted mean over `count` values taken as one period of a periodic signal. `dst` may be `src`.
    void Apply(float* dst, const float* src, int32_t count, bool allowFft);
    /// The Gaussian weighted sum, ends extended: the weighted mean by direct convolution times the total,
    /// so that a flat run is raised by the total. `dst` may be `src`.
    void ApplyTimesTotal(float* dst, const float* src, int32_t count);
    /// For each value the largest of its 2n + 1 neighbours (ends extended), each times its tap, then times
    /// the total: a smoothing that keeps peaks and the level of a flat run. `dst` may be `src`.
    void MaxFilter(float* dst, const float* src, int32_t count);

private:
    static bool UsesFft(int32_t radius, bool allowFft) noexcept { return allowFft && radius > 30; }
    /// n copies of src[0], the `count` values, then copies of src[count − 1] up to `length`, into `padded_`.
    void PadExtended(const float* src, int32_t count, int32_t length) noexcept;
    /// The padded input in `padded_`, convolved with the taps; the result lies at 2n .. 2n + count by FFT
    /// and at 0 .. count directly.
    void Convolve(float* dst, int32_t count, int32_t length, bool fft);

    int32_t radius_ = 0;
    std::vector<float> taps_;
    /// The padded input (L values), and in FFT mode its spectrum.
    std::vector<float> padded_;
    /// The products of one tap in `MaxFilter`.
    std::vector<float> products_;
    /// L of `spectrum_`; 0 when there is none.
    int32_t cachedFftLength_ = 0;
    /// Inverse scaled by 1/L.
    NRealFFT fft_;
    /// Packed spectrum of the taps zero-padded to L, plus 1e-15 on every value.
    std::vector<float> spectrum_;
    double total_ = 1.0;
};

/// Sets the smoother's width: `NGaussianKernel::Build`.
inline void NSetGaussianKernelWidth(NGaussianKernel& smoother, double width) {
    smoother.Build(width);
}
