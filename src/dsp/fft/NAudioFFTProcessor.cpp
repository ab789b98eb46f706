#include "dsp/fft/NAudioFFTProcessor.h"

#include "dsp/NFloatArray.h"
#include "foundation/NNumericConstants.h"
#include "vectorkit/dispatch/vkOperations.h"

#include <algorithm>
#include <bit>
#include <exception>
#include <utility>

namespace {

/// Calls `step(ringIndex, offset, count)` for the one or two pieces in which `length` elements of a ring of
/// `ringSize` elements, starting at `start`, lie in memory; `offset` counts from the span's first element.
template <class Step> void ForEachRingPiece(int ringSize, int start, int length, Step&& step) {
    const int first = std::min(length, ringSize - start);
    step(start, 0, first);
    if (first < length)
        step(0, first, length - first);
}

} // namespace

NAudioFFTProcessor::NAudioFFTProcessor() {
    ApplySize();
}

NAudioFFTProcessor::~NAudioFFTProcessor() = default;

void NAudioFFTProcessor::SetSize(int size) noexcept {
    const int clamped = std::clamp(size, kMinSize, kMaxSize);
    requestedSize_ = static_cast<int>(std::bit_floor(static_cast<unsigned>(clamped)));
}

void NAudioFFTProcessor::SetOverlap(int overlap) noexcept {
    overlap_ = std::clamp(overlap, 1, kMaxSize);
}

void NAudioFFTProcessor::ApplySize() {
    const int n = requestedSize_;
    if (n == size_)
        return;
    // Everything for the new size is made first, so that a failure leaves the processor as it was.
    NSignalWindow window;
    NComputeSignalWindow(window, n, NSignalWindowType::Hann, true);
    NRealFFT fft;
    fft.SetNormalizing(false);
    fft.SetSize(n);
    NAlignedFloats input(n);
    NAlignedFloats output(n);
    NAlignedFloats frame(n);

    window_ = std::move(window);
    fft_ = std::move(fft);
    input_ = std::move(input);
    output_ = std::move(output);
    frame_ = std::move(frame);
    size_ = n;
    Reset();
}

void NAudioFFTProcessor::Reset() noexcept {
    input_.Clear();
    output_.Clear();
    inputWrite_ = 0;
    outputRead_ = 0;
    untilFrame_ = size_;
    frameGap_ = size_;
}

void NAudioFFTProcessor::ProcessSpectrum(int, float*) {}

void NAudioFFTProcessor::Process(float* output, const float* input, int count) {
    // Each piece is read completely before the same number of samples is written, and the output never
    // runs ahead of the input, so `output` may be `input`.
    std::exception_ptr failure;
    while (count > 0) {
        const int n = std::min(count, untilFrame_);
        CollectInput(input, n);
        EmitOutput(output, n);
        input += n;
        output += n;
        count -= n;
        untilFrame_ -= n;
        if (untilFrame_ == 0) {
            // A failed frame must not leave the rest of the host's buffer unwritten.
            try {
                ProcessFrame();
            } catch (...) {
                if (!failure)
                    failure = std::current_exception();
            }
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

void NAudioFFTProcessor::CollectInput(const float* input, int count) noexcept {
    ForEachRingPiece(size_, inputWrite_, count, [&](int index, int offset, int length) {
        NFloatArrayCopy(input_.Data() + index, input + offset, length);
    });
    inputWrite_ = (inputWrite_ + count) & (size_ - 1);
}

void NAudioFFTProcessor::EmitOutput(float* output, int count) noexcept {
    // Every slot read here is final: later frames reach only the slots from the read position on.
    ForEachRingPiece(size_, outputRead_, count, [&](int index, int offset, int length) {
        NFloatArrayCopy(output + offset, output_.Data() + index, length);
    });
    outputRead_ = (outputRead_ + count) & (size_ - 1);
}

void NAudioFFTProcessor::ProcessFrame() {
    // The next frame is scheduled before the callback runs, so that the stream goes on after a callback
    // that throws.
    const int gap = frameGap_;
    untilFrame_ = Hop();
    frameGap_ = untilFrame_;
    float* frame = frame_.Data();
    const float* window = window_.values.data();
    // The oldest sample is the one at the write position.
    ForEachRingPiece(size_, inputWrite_, size_, [&](int index, int offset, int length) {
        NFloatArrayMultiply(frame + offset, input_.Data() + index, window + offset, length);
    });
    fft_.Forward(frame);
    vkAddConstantInPlace(kAntiDenormal, frame, size_);
    try {
        ProcessSpectrum(size_, frame);
    } catch (...) {
        // The frame is lost, but the stream goes on: it contributes silence instead of stale slots.
        vkZero(frame, size_);
        OverlapAdd(gap);
        throw;
    }
    // Unscaled, so an untouched spectrum comes back as N times the windowed frame.
    fft_.Inverse(frame);
    if (synthesisWindow_)
        NFloatArrayMultiply(frame, frame, window, size_);
    OverlapAdd(gap);
}

void NAudioFFTProcessor::OverlapAdd(int gap) noexcept {
    // The frames overlapping a sample add up to overlap × (sum of the window), or of its squares with the
    // synthesis window; the scale brings that back to 1.
    const float windowSum = synthesisWindow_ ? window_.energy : window_.sum;
    const float scale = 1.0f / (static_cast<float>(EffectiveOverlap()) * windowSum);
    // Earlier frames reach the first N − gap slots; the rest hold stale values and are overwritten.
    const int reached = size_ - gap;
    const float* frame = frame_.Data();
    float* ring = output_.Data();
    ForEachRingPiece(size_, outputRead_, reached, [&](int index, int offset, int length) {
        NFloatArrayAddScaled(ring + index, frame + offset, length, scale);
    });
    const int fresh = (outputRead_ + reached) & (size_ - 1);
    ForEachRingPiece(size_, fresh, gap, [&](int index, int offset, int length) {
        NFloatArrayScaleCopy(ring + index, frame + reached + offset, length, scale);
    });
}
