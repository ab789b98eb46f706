/*
 * Designs a windowed-sinc low-pass and applies it by overlap-add convolution in blocks of kBlock
 * samples. Design leaves the kernel's spectrum behind, and Filter multiplies each input block by
 * it. Queues in the caller's State turn arbitrary call sizes into whole blocks. The work buffer
 * belongs to the stage and is shared by all its signals, so calls on one stage must not overlap.
 */
#include "dsp/filters/NOversamplerFIRStage.h"

#include "dsp/NFloatArray.h"
#include "foundation/NNumericConstants.h"
#include "vectorkit/VectorKit.h"

#include <cmath>
#include <numbers>
#include <utility>

template <int32_t kBlock> NOversamplerFIRStage<kBlock>::NOversamplerFIRStage() {
    window_.kaiserAttenuation = 170.0;
}

template <int32_t kBlock> void NOversamplerFIRStage<kBlock>::Design(double cutoff, double sampleRate) {
    const int32_t c = (kTaps - 1) / 2;
    const double w = 2.0 * cutoff / sampleRate;
    kernel_.assign(kTaps, 0.0f);
    // The limit of sin(x w) / x at x = 0, which the loop cannot compute.
    kernel_[c] = static_cast<float>(w);
    for (int32_t j = 1; j <= c; ++j) {
        const double x = j * std::numbers::pi;
        const auto tap = static_cast<float>(std::sin(x * w) / x);
        kernel_[c - j] = tap;
        kernel_[c + j] = tap;
    }
    // The window does not depend on the cutoff, so later designs reuse it.
    if (window_.length != kTaps)
        NComputeSignalWindow(window_, kTaps, NSignalWindowType::Kaiser, false);
    NFloatArrayMultiply(kernel_.data(), kernel_.data(), window_.values.data(), kTaps);

    // Undesigned (copying) until the spectrum is complete, so that a transform or buffer that cannot be
    // had leaves no half-made stage behind.
    spectrum_.clear();
    std::vector<float> spectrum(kFftSize, 0.0f);
    NFloatArrayCopy(spectrum.data(), kernel_.data(), kTaps);
    fft_.SetSize(kFftSize);
    work_.assign(kFftSize, 0.0f);
    fft_.Forward(spectrum.data());
    vkAddConstantInPlace(kAntiDenormal, spectrum.data(), kFftSize);
    spectrum_ = std::move(spectrum);
}

template <int32_t kBlock>
void NOversamplerFIRStage<kBlock>::Filter(State& state, const float* in, float* out, int32_t n) {
    if (n <= 0)
        return;
    if (spectrum_.empty()) {
        if (out != in)
            NFloatArrayCopy(out, in, n);
        return;
    }
    state.input.Compact();
    state.input.Append(in, n);
    float* p = work_.data();
    while (state.input.Count() >= kBlock) {
        state.input.Read(p, kBlock);
        // A block of kBlock samples and kBlock + 1 taps convolve to exactly 2 × kBlock values, so
        // with this padding nothing wraps around.
        vkZero(p + kBlock, kBlock);
        fft_.Forward(p);
        vkAddConstantInPlace(kAntiDenormal, p, kFftSize);
        // The first two values are the real DC and Nyquist bins; the other kBlock − 1 bins are
        // complex pairs.
        p[0] *= spectrum_[0];
        p[1] *= spectrum_[1];
        auto* bins = reinterpret_cast<VkComplex32*>(p + 2);
        vkMulComplex(bins, reinterpret_cast<const VkComplex32*>(spectrum_.data() + 2), bins, kBlock - 1);
        fft_.Inverse(p);
        NFloatArrayAddInPlace(p, state.overlap.data(), kBlock);
        state.output.Append(p, kBlock);
        NFloatArrayCopy(state.overlap.data(), p + kBlock, kBlock);
    }
    // Input and output queues together hold kBlock values after each call, so this read always
    // finds n. With kBlock = 512, a first call of 600 leaves 88 and 424.
    state.output.Read(out, n);
}

template class NOversamplerFIRStage<512>;
template class NOversamplerFIRStage<2048>;
