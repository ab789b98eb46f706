/*
 * Smooths blocks with a normalised Gaussian. Build makes the taps; each smoothing call then sizes
 * the work buffer with Prepare, copies the padded input into it and combines it with the taps into
 * dst. The input is fully copied before dst is written, which is why the two may be the same
 * array. The work buffers and cached spectrum belong to the instance, so concurrent calls on one
 * kernel would overwrite each other's data.
 */
#include "dsp/windows/NGaussianKernel.h"

#include "dsp/NFloatArray.h"
#include "foundation/NNumericConstants.h"
#include "vectorkit/VectorKit.h"

#include <algorithm>
#include <bit>
#include <cmath>

NGaussianKernel::NGaussianKernel() : taps_(1, 1.0f) {}

void NGaussianKernel::Build(double width) {
    // Limiting the width first keeps the conversion to int32_t in range.
    width = std::min(width, static_cast<double>(kMaxRadius));
    const int32_t n = width > 0.0 ? static_cast<int32_t>(std::ceil(width)) : 0;
    // The rounded radius is compared, not the width: after a build at 2.5, a width of 3.0 keeps
    // the existing taps.
    if (n == radius_)
        return;
    radius_ = n;
    taps_.assign(2 * n + 1, 1.0f);
    double total = 1.0;
    for (int32_t k = 1; k <= n; ++k) {
        // For width 2 the side taps start as exp(-1) ≈ 0.368 and exp(-4) ≈ 0.018, giving a total
        // of about 1.772.
        const double u = 2.0 * k / width;
        const auto tap = static_cast<float>(std::exp(-u * u));
        taps_[n - k] = tap;
        taps_[n + k] = tap;
        total += 2.0 * tap;
    }
    total_ = total;
    NFloatArrayScale(taps_.data(), 2 * n + 1, static_cast<float>(1.0 / total));
    // The next transform may have the same length, so the length alone would not reveal that the
    // spectrum belongs to the old taps.
    cachedFftLength_ = 0;
}

int32_t NGaussianKernel::Prepare(int32_t count, bool fft) {
    int32_t length = count + 2 * radius_;
    if (fft) {
        length = static_cast<int32_t>(std::bit_ceil(static_cast<uint32_t>(length)));
        if (length != cachedFftLength_) {
            // No cached spectrum until the new one is complete: a failed transform set-up must not leave
            // an old length matching a spectrum that is not there.
            cachedFftLength_ = 0;
            spectrum_.assign(length, 0.0f);
            std::copy(taps_.begin(), taps_.end(), spectrum_.begin());
            fft_.SetSize(length);
            fft_.Forward(spectrum_.data());
            vkAddConstantInPlace(kAntiDenormal, spectrum_.data(), length);
            cachedFftLength_ = length;
        }
    }
    if (static_cast<int32_t>(padded_.size()) < length)
        padded_.resize(length);
    return length;
}

void NGaussianKernel::Convolve(float* dst, int32_t count, int32_t length, bool fft) {
    float* p = padded_.data();
    if (fft) {
        fft_.Forward(p);
        vkAddConstantInPlace(kAntiDenormal, p, length);
        // The first two floats are separate real terms, not a complex pair, so they are multiplied
        // on their own.
        p[0] *= spectrum_[0];
        p[1] *= spectrum_[1];
        auto* bins = reinterpret_cast<VkComplex32*>(p + 2);
        vkMulComplex(bins, reinterpret_cast<const VkComplex32*>(spectrum_.data() + 2), bins, length / 2 - 1);
        fft_.Inverse(p);
        // Padding and the kernel's centre each shift the result by n, so value i lies at i + 2n;
        // circular wrap-around reaches only the skipped first 2n values.
        NFloatArrayCopy(dst, p + 2 * radius_, count);
        return;
    }
    // Output i sums p[i] to p[i + 2n], centred on source value i; the taps are symmetric, so they
    // need no reversal.
    NFloatArrayScaleCopy(dst, p, count, taps_[0]);
    for (int32_t k = 1; k <= 2 * radius_; ++k)
        NFloatArrayAddScaled(dst, p + k, count, taps_[k]);
}

// Needs a count of at least 1, because both end values are read.
void NGaussianKernel::PadExtended(const float* src, int32_t count, int32_t length) noexcept {
    float* p = padded_.data();
    const int32_t n = radius_;
    std::fill(p, p + n, src[0]);
    std::copy(src, src + count, p + n);
    std::fill(p + n + count, p + length, src[count - 1]);
}

void NGaussianKernel::ApplyExtended(float* dst, const float* src, int32_t count, bool allowFft) {
    if (count <= 0)
        return;
    const bool fft = UsesFft(radius_, allowFft);
    const int32_t length = Prepare(count, fft);
    PadExtended(src, count, length);
    Convolve(dst, count, length, fft);
}

void NGaussianKernel::ApplyTimesTotal(float* dst, const float* src, int32_t count) {
    ApplyExtended(dst, src, count, false);
    if (count > 0)
        NFloatArrayScale(dst, count, static_cast<float>(total_));
}

void NGaussianKernel::Apply(float* dst, const float* src, int32_t count, bool allowFft) {
    if (count <= 0)
        return;
    const bool fft = UsesFft(radius_, allowFft);
    const int32_t length = Prepare(count, fft);
    float* p = padded_.data();
    // p[j] = src[(j − n) mod count]: the radius may exceed the block, which then wraps more than once.
    int32_t from = (count - radius_ % count) % count;
    // For count 5 and radius 7, copying starts at src[3], so p[7] holds src[0].
    for (int32_t j = 0; j < length;) {
        const int32_t run = std::min(count - from, length - j);
        std::copy(src + from, src + from + run, p + j);
        j += run;
        from = 0;
    }
    Convolve(dst, count, length, fft);
}

void NGaussianKernel::MaxFilter(float* dst, const float* src, int32_t count) {
    if (count <= 0)
        return;
    const int32_t length = Prepare(count, false);
    if (static_cast<int32_t>(products_.size()) < count)
        products_.resize(count);
    PadExtended(src, count, length);
    const float* p = padded_.data();
    // Starting from real products instead of 0 keeps the maximum correct for negative input.
    NFloatArrayScaleCopy(dst, p, count, taps_[0]);
    for (int32_t k = 1; k <= 2 * radius_; ++k) {
        NFloatArrayScaleCopy(products_.data(), p + k, count, taps_[k]);
        vkMaxEveryInPlace(products_.data(), dst, count);
    }
    // In a flat run of 0.5 the centre tap wins with 0.5 / total, which this brings back to 0.5.
    NFloatArrayScale(dst, count, static_cast<float>(total_));
}
