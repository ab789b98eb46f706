#pragma once

#include "dsp/fft/NAlignedFloats.h"
#include "dsp/fft/NRealFFT.h"
#include "dsp/windows/NSignalWindow.h"
#include "foundation/NObject.h"

/// Filters a mono stream through overlapping FFT frames.
///
/// The stream is cut into frames of N samples that start every H = N / overlap samples. Each frame is
/// multiplied by a Hann window, transformed, handed to `ProcessSpectrum` (which may rewrite the spectrum),
/// transformed back and overlap-added into the output. The window is built with complementary halves, so
/// with the base class's empty callback and any power-of-two overlap from 2 up the output is the input
/// delayed by exactly N samples, within float rounding. The first N − H samples after a reset fade in, as
/// no frame before the first one exists.
///
/// The output depends only on the stream, never on how it is cut into blocks. The latency is N samples:
/// output sample t is processed input sample t − N, and the first N samples after a reset are zeros.
///
/// Only `ApplySize` allocates, and only for a new size; it belongs to the owner's preparation, with `Reset`.
/// `Process` allocates nothing. The processor takes no lock: the owner serialises set-up and processing.
class NAudioFFTProcessor : public NObject {
public:
    static constexpr int kMinSize = 4;
    static constexpr int kMaxSize = 32768;
    static constexpr int kDefaultSize = 1024;
    static constexpr int kDefaultOverlap = 8;

    /// Size 1024, overlap 8, no synthesis window; the window and the transform are made at once.
    NAudioFFTProcessor();
    ~NAudioFFTProcessor() override;
    NAudioFFTProcessor(const NAudioFFTProcessor&) = delete;
    NAudioFFTProcessor& operator=(const NAudioFFTProcessor&) = delete;

    /// Requests the frame size N, taken at the next `ApplySize`: a power of two from `kMinSize` to
    /// `kMaxSize` (others are taken to the power of two below, within those limits).
    void SetSize(int size) noexcept;
    /// The requested size.
    int Size() const noexcept { return requestedSize_; }
    /// The size in use, which is also the latency in samples.
    int AppliedSize() const noexcept { return size_; }

    /// Adopts the requested size: when it differs from the size in use, builds the window, the transform
    /// and the buffers for it and resets. Throws "Out of memory." when they cannot be made, and then keeps
    /// the previous size and everything that belongs to it.
    virtual void ApplySize();
    /// Clears the buffered signal: the next output starts with N zeros.
    virtual void Reset() noexcept;

    /// The number of frames that overlap each sample; it should divide N. Takes effect at the next frame,
    /// without a reset; what is already overlap-added keeps its scaling. At least 1; more than N counts
    /// as N.
    void SetOverlap(int overlap) noexcept;
    int Overlap() const noexcept { return overlap_; }

    /// When set, every frame is multiplied by the window a second time after the inverse transform; the
    /// gain is then 1 only approximately.
    void SetSynthesisWindow(bool on) noexcept { synthesisWindow_ = on; }
    bool HasSynthesisWindow() const noexcept { return synthesisWindow_; }

    /// Consumes `count` input samples and writes `count` output samples. `output` may be `input`; otherwise
    /// the arrays must not overlap. A count of 0 or less does nothing. Allocates nothing. When
    /// `ProcessSpectrum` throws, that frame contributes silence and the block is still completed; the first
    /// such exception is then rethrown.
    void Process(float* output, const float* input, int count);

protected:
    /// Receives each frame's packed spectrum of `size` values (DC, Nyquist, then re and im of bins
    /// 1 .. size/2 − 1; bin k lies at k × sample rate / size), on the thread that runs `Process`, and may
    /// change any of them in place; what is left is transformed back. The spectrum is unscaled: an
    /// untouched one returns `size` times the windowed frame. It must not keep the pointer, nor call
    /// `Process`, `ApplySize` or `Reset`. The base class leaves the spectrum as it is.
    virtual void ProcessSpectrum(int size, float* spectrum);

private:
    int EffectiveOverlap() const noexcept { return overlap_ < size_ ? overlap_ : size_; }
    int Hop() const noexcept { return size_ / EffectiveOverlap(); }
    void CollectInput(const float* input, int count) noexcept;
    void EmitOutput(float* output, int count) noexcept;
    void ProcessFrame();
    void OverlapAdd(int gap) noexcept;

    int requestedSize_ = kDefaultSize;
    /// N, a power of two; the window, the transform and the three buffers all have this length.
    int size_ = 0;
    int overlap_ = kDefaultOverlap;
    bool synthesisWindow_ = false;
    NSignalWindow window_;
    NRealFFT fft_;
    /// The last N input samples as a ring; `inputWrite_` is the oldest, to be overwritten next.
    NAlignedFloats input_;
    int inputWrite_ = 0;
    /// The output still to come as a ring, starting at `outputRead_` with the next sample to emit. The
    /// slots that no frame has reached yet hold stale values, which the next frame overwrites.
    NAlignedFloats output_;
    int outputRead_ = 0;
    /// The frame being transformed.
    NAlignedFloats frame_;
    /// Input samples still needed before the next frame.
    int untilFrame_ = 0;
    /// Input samples between the previous frame (or the reset) and the next one: the next frame's samples
    /// from N − `frameGap_` on are the first to reach their output slots.
    int frameGap_ = 0;
};
