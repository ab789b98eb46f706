#pragma once

#include "dsp/fft/NAlignedFloats.h"
#include "dsp/fft/NRealFFT.h"
#include "dsp/windows/NSignalWindow.h"
#include "foundation/NObject.h"

/// Collects a mono stream into overlapping, Hann-windowed frames of N samples and hands the spectrum of
/// each to `ProcessSpectrum`; it writes no output. Consecutive frames share K samples, so a frame completes
/// every H = N − K samples once the first N have arrived.
///
/// `SetSize` and `ApplySize` allocate; `Process` allocates nothing. No lock: the owner serialises calls.
class NAudioFFTReader : public NObject {
public:
    static constexpr int kMinSize = 4;
    static constexpr int kMaxSize = 32768;
    static constexpr int kDefaultSize = 4096;

    /// Size 4096 and no overlap (until `ApplySize` adopts another fraction); frames up to `maxSize` (a
    /// power of two from `kMinSize` to `kMaxSize`) may be requested.
    explicit NAudioFFTReader(int maxSize = kMaxSize);
    ~NAudioFFTReader() override;
    NAudioFFTReader(const NAudioFFTReader&) = delete;
    NAudioFFTReader& operator=(const NAudioFFTReader&) = delete;

    /// Requests the frame size N, taken at the next `ApplySize`: a power of two from `kMinSize` to the
    /// largest size of this reader (others are taken to the power of two below, within those limits).
    void SetSize(int size) noexcept;
    /// The requested size.
    int Size() const noexcept { return requestedSize_; }
    /// The size in use.
    int AppliedSize() const noexcept { return size_; }

    /// Requests the share of a frame that the next frame keeps, from 0 up to below 1; taken at the next
    /// `ApplySize`.
    void SetOverlapFraction(double fraction) noexcept { overlapFraction_ = fraction; }
    double OverlapFraction() const noexcept { return overlapFraction_; }
    /// K / N, the share actually kept.
    double ActualOverlapFraction() const noexcept { return actualOverlapFraction_; }
    /// K, the samples that consecutive frames share.
    int OverlapSamples() const noexcept { return overlapSamples_; }
    /// H = N − K, the samples between frames.
    int Hop() const noexcept { return size_ - overlapSamples_; }

    /// Adopts the requested size and overlap fraction: K = trunc(N × fraction), limited to 0 .. N − 1. A new
    /// size rebuilds the window and the transform and keeps the samples collected so far, up to N of them.
    /// Throws "Out of memory." when they cannot be made, and then keeps the previous size.
    virtual void ApplySize();

    /// Consumes `count` samples; calls `ProcessSpectrum` for every frame they complete. Allocates nothing;
    /// throws only what `ProcessSpectrum` throws, and then leaves the samples after that frame unread.
    void Process(const float* input, int count);

protected:
    /// Receives each frame's packed, unscaled spectrum of `size` values (DC, Nyquist, then re and im of
    /// bins 1 .. size/2 − 1), plus 1e-15 on every value. It must not keep the pointer nor call `Process`
    /// or `ApplySize`. The base class ignores it.
    virtual void ProcessSpectrum(int size, float* spectrum);

private:
    void Resize(int size);
    void ProcessFrame();

    int maxSize_;
    int requestedSize_ = kDefaultSize;
    int size_ = 0;
    double overlapFraction_ = 0.0;
    double actualOverlapFraction_ = 0.0;
    int overlapSamples_ = 0;
    NSignalWindow window_;
    NRealFFT fft_;
    /// The samples of the frame being collected, oldest first; `fill_` of them are valid.
    NAlignedFloats input_;
    int fill_ = 0;
    NAlignedFloats frame_;
};
