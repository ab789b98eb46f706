#pragma once

#include "vectorkit/dispatch/vkObjects.h"

#include <cstdint>

/// A real FFT of N = 2^order points over the vector kit, with the work buffer it needs.
///
/// Spectra are packed in place: element 0 holds the DC bin, element 1 the Nyquist bin, then the real and
/// imaginary parts of bins 1 .. N/2 − 1. The forward transform is never scaled. In the scaling mode (the
/// default) the inverse transform divides by N; without it neither direction is scaled. `Inverse` also
/// multiplies by the output scale.
///
/// `SetSize` allocates, and does nothing when neither the size nor the mode changed, so owners call it on
/// every block; `Forward` and `Inverse` allocate nothing and suit the audio thread.
class NRealFFT {
public:
    NRealFFT() noexcept = default;
    /// A copy has the same mode, scale and size, with a specification of its own; throws as `SetSize`.
    NRealFFT(const NRealFFT& other);
    NRealFFT& operator=(const NRealFFT& other);
    NRealFFT(NRealFFT&& other) noexcept;
    NRealFFT& operator=(NRealFFT&& other) noexcept;
    ~NRealFFT();

    /// Prepares the transform of `n` points, a power of two from 1 to 2^27 (a length that is none is
    /// taken down to the power of two below it); 0 or less releases the transform. Rebuilds only when the
    /// size or the normalisation mode changed since the last build. Throws "Out of memory." when the
    /// transform cannot be made, and then leaves the size 0.
    void SetSize(int n);
    /// The transform length N; 0 before the first `SetSize` and after a failed one.
    int Size() const noexcept { return size_; }
    /// log2 N.
    int Order() const noexcept { return order_; }

    /// Chooses whether the inverse transform divides by N; takes effect at the next `SetSize`.
    void SetNormalizing(bool normalizing) noexcept { normalizing_ = normalizing; }
    bool IsNormalizing() const noexcept { return normalizing_; }

    /// The factor by which `Inverse` multiplies its result (1 by default).
    void SetOutputScale(float scale) noexcept { outputScale_ = scale; }
    float OutputScale() const noexcept { return outputScale_; }

    /// N samples into their packed spectrum, in place; nothing while the size is 0.
    void Forward(float* data) const noexcept;
    /// A packed spectrum back into N samples, in place, then times the output scale unless it is 1 within
    /// 1e-20; nothing while the size is 0.
    void Inverse(float* data) const noexcept;

private:
    void Release() noexcept;

    int size_ = 0;
    bool normalizing_ = true;
    float outputScale_ = 1.0f;
    int order_ = 0;
    /// The mode the specification was built with.
    bool builtNormalizing_ = true;
    VkFftSpec* spec_ = nullptr;
    /// From `vkMemAlloc`, of the size the kit asks for; null when it asks for none.
    void* workBuffer_ = nullptr;
};
