/*
 * Cuts an incoming stream into windowed, optionally overlapping frames and hands each one's
 * spectrum to a virtual callback; no audio is produced. Input gathers in a buffer, and whenever it
 * is full a frame is transformed and the tail is kept as the start of the next. Requested size and
 * overlap take effect in ApplySize.
 */
#include "dsp/fft/NAudioFFTReader.h"

#include "dsp/NFloatArray.h"
#include "foundation/NNumericConstants.h"
#include "vectorkit/dispatch/vkOperations.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace {

// Clamps first, then rounds down to a power of two: 1000 becomes 512 when the limits allow it.
int PowerOfTwoIn(int size, int low, int high) noexcept {
    return static_cast<int>(std::bit_floor(static_cast<unsigned>(std::clamp(size, low, high))));
}

} // namespace

NAudioFFTReader::NAudioFFTReader(int maxSize) : maxSize_(PowerOfTwoIn(maxSize, kMinSize, kMaxSize)) {
    requestedSize_ = std::min(kDefaultSize, maxSize_);
    Resize(requestedSize_);
}

NAudioFFTReader::~NAudioFFTReader() = default;

void NAudioFFTReader::SetSize(int size) noexcept {
    requestedSize_ = PowerOfTwoIn(size, kMinSize, maxSize_);
}

void NAudioFFTReader::ApplySize() {
    if (requestedSize_ != size_)
        Resize(requestedSize_);
    // Computed after the resize, as it depends on the size in use: size 1024 with fraction 0.75
    // keeps 768 samples, so each later frame needs 256 new ones. The cap at size - 1 ensures that
    // every frame frees at least one slot, without which the loop in Process would not advance.
    const double wanted = std::trunc(static_cast<double>(size_) * overlapFraction_);
    // A NaN fraction keeps nothing.
    overlapSamples_ = wanted > 0.0 ? static_cast<int>(std::min(wanted, static_cast<double>(size_ - 1))) : 0;
    actualOverlapFraction_ = static_cast<double>(overlapSamples_) / size_;
}

void NAudioFFTReader::Resize(int size) {
    NSignalWindow window;
    NComputeSignalWindow(window, size, NSignalWindowType::Hann, false);
    NRealFFT fft;
    fft.SetSize(size);
    NAlignedFloats input(size);
    NAlignedFloats frame(size);
    // Samples already gathered survive a resize; a smaller buffer keeps the oldest of them.
    const int kept = std::min(fill_, size);
    NFloatArrayCopy(input.Data(), input_.Data(), kept);

    window_ = std::move(window);
    fft_ = std::move(fft);
    input_ = std::move(input);
    frame_ = std::move(frame);
    fill_ = kept;
    size_ = size;
}

void NAudioFFTReader::ProcessSpectrum(int, float*) {}

void NAudioFFTReader::Process(const float* input, int count) {
    while (count > 0) {
        // This is 0 when a resize left the buffer full; the frame is then processed before more
        // input is taken.
        const int n = std::min(count, size_ - fill_);
        NFloatArrayCopy(input_.Data() + fill_, input, n);
        input += n;
        count -= n;
        fill_ += n;
        if (fill_ == size_)
            ProcessFrame();
    }
}

void NAudioFFTReader::ProcessFrame() {
    float* frame = frame_.Data();
    NFloatArrayMultiply(frame, input_.Data(), window_.values.data(), size_);
    // The kept samples move to the front first, so that a callback that throws loses this frame only.
    const int kept = overlapSamples_;
    // Source and target overlap when more than half the frame is kept.
    if (kept > 0)
        vkMove(input_.Data() + size_ - kept, input_.Data(), kept);
    fill_ = kept;
    fft_.Forward(frame);
    vkAddConstantInPlace(kAntiDenormal, frame, size_);
    ProcessSpectrum(size_, frame);
}
