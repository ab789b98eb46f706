#pragma once

#include "dsp/fft/NRealFFT.h"
#include "dsp/queues/NQueuePairWithBlock.h"
#include "dsp/windows/NSignalWindow.h"

#include <cstdint>
#include <vector>

/// A linear-phase low-pass of kBlock + 1 taps (a Kaiser-windowed sinc), run as block convolution by FFT
/// of size 2 × kBlock with overlap-add: the interpolation filter of an oversampler.
///
/// One stage serves several signals, each with a `State` of its own. A signal passes with a latency of
/// `kLatency` samples: the block the output queue starts with, and half the kernel.
template <int32_t kBlock> class NOversamplerFIRStage {
public:
    using State = NQueuePairWithBlock<kBlock>;
    static constexpr int32_t kTaps = kBlock + 1;
    static constexpr int32_t kFftSize = 2 * kBlock;
    static constexpr int32_t kLatency = kBlock + kBlock / 2;

    NOversamplerFIRStage();

    /// The kernel for a cutoff of `cutoff` Hz at `sampleRate` Hz and its spectrum; allocates. The Kaiser
    /// window (170 dB) is computed once. Throws "Out of memory." when the transform cannot be made, and
    /// then leaves the stage undesigned.
    void Design(double cutoff, double sampleRate);
    /// Starts a signal afresh.
    void Reset(State& state) const { state.Reset(); }
    /// Filters `n` samples of a signal; `out` may be `in`. Allocates only while the state's queues grow.
    /// Before the first `Design` it copies.
    void Filter(State& state, const float* in, float* out, int32_t n);

    /// The kTaps taps, centred on tap kBlock / 2.
    const std::vector<float>& Kernel() const noexcept { return kernel_; }

private:
    std::vector<float> kernel_;
    /// Packed spectrum of the kernel zero-padded to kFftSize, plus 1e-15 on every value.
    std::vector<float> spectrum_;
    /// One block zero-padded to kFftSize, then its spectrum.
    std::vector<float> work_;
    NRealFFT fft_;
    NSignalWindow window_;
};

using NShortFIRStage = NOversamplerFIRStage<512>;
using NLongFIRStage = NOversamplerFIRStage<2048>;

extern template class NOversamplerFIRStage<512>;
extern template class NOversamplerFIRStage<2048>;
