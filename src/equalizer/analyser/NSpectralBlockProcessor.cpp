#include "equalizer/analyser/NSpectralBlockProcessor.h"

#include "vectorkit/dispatch/vkOperations.h"

#include <algorithm>

namespace {

int32_t BinsOf(int32_t fftSize) noexcept {
    return std::max(fftSize / 2, 0);
}

/// Bins `first` … `first` + `count` − 1 of sums over `frames` frames as their means (ln 1e-10 before the
/// first frame).
void WriteMeans(const std::vector<double>& sums, int64_t frames, int32_t first, int32_t count,
                float* out) noexcept {
    if (frames == 0) {
        vkSet(NSpectralBlockProcessor::kSilence, out, count);
        return;
    }
    const double scale = 1.0 / static_cast<double>(frames);
    const double* sum = sums.data() + first;
    for (int32_t i = 0; i < count; ++i)
        out[i] = static_cast<float>(sum[i] * scale);
}

/// The largest of `count` held values from `first` on.
float LargestHeld(const std::vector<float>& held, int32_t first, int32_t count) noexcept {
    float largest = NSpectralBlockProcessor::kNoMaximum;
    vkMax(held.data() + first, count, &largest);
    return largest;
}

/// The largest mean of `count` sums from `first` on, each over `frames` frames (frames > 0): the scale is
/// positive, so the largest sum gives it.
float LargestMean(const std::vector<double>& sums, int32_t first, int32_t count, double frames) noexcept {
    const auto begin = sums.begin() + first;
    return static_cast<float>(*std::max_element(begin, begin + count) * (1.0 / frames));
}

} // namespace

// Average. The running sum is kept in double precision: it adds one frame and takes one away for every new
// frame, for hours, and in single precision the rounding of those steps would walk away from the true sum.

void NSpectralAverageProcessor::Configure(int32_t frames, int32_t fftSize, double) {
    const int32_t bins = BinsOf(fftSize);
    const int32_t length = std::max(frames, 1);
    if (bins == bins_ && length == ringLength_)
        return;
    bins_ = bins;
    ringLength_ = length;
    sum_.assign(static_cast<size_t>(bins), 0.0);
    ring_.assign(static_cast<size_t>(bins) * static_cast<size_t>(length), 0.0f);
    position_ = 0;
    held_ = 0;
}

void NSpectralAverageProcessor::Reset() noexcept {
    std::fill(sum_.begin(), sum_.end(), 0.0);
    std::fill(ring_.begin(), ring_.end(), 0.0f);
    position_ = 0;
    held_ = 0;
}

void NSpectralAverageProcessor::Process(const float* magnitudes) noexcept {
    if (ringLength_ == 0)
        return;
    float* slot = ring_.data() + static_cast<size_t>(position_) * static_cast<size_t>(bins_);
    for (int32_t i = 0; i < bins_; ++i) {
        sum_[i] += static_cast<double>(magnitudes[i]) - static_cast<double>(slot[i]);
        slot[i] = magnitudes[i];
    }
    position_ = (position_ + 1) % ringLength_;
    held_ = std::min(held_ + 1, ringLength_);
}

void NSpectralAverageProcessor::OutputBins(int32_t first, int32_t count, float* out) const noexcept {
    WriteMeans(sum_, held_, first, count, out);
}

float NSpectralAverageProcessor::ValueAt(int32_t bin) const noexcept {
    return held_ == 0 ? kSilence : static_cast<float>(sum_[static_cast<size_t>(bin)] * (1.0 / held_));
}

float NSpectralAverageProcessor::LargestIn(int32_t first, int32_t count) const noexcept {
    return held_ == 0 ? kSilence : LargestMean(sum_, first, count, held_);
}

// Infinite average: the sum grows without end, so it is a double as well; a float sum would stop taking in
// new frames once it is some ten million times larger than one of them.

void NSpectralAverageInfiniteProcessor::Configure(int32_t, int32_t fftSize, double) {
    const int32_t bins = BinsOf(fftSize);
    if (bins == bins_)
        return;
    bins_ = bins;
    sum_.assign(static_cast<size_t>(bins), 0.0);
    count_ = 0;
}

void NSpectralAverageInfiniteProcessor::Reset() noexcept {
    std::fill(sum_.begin(), sum_.end(), 0.0);
    count_ = 0;
}

void NSpectralAverageInfiniteProcessor::Process(const float* magnitudes) noexcept {
    for (int32_t i = 0; i < bins_; ++i)
        sum_[i] += magnitudes[i];
    ++count_;
}

void NSpectralAverageInfiniteProcessor::OutputBins(int32_t first, int32_t count, float* out) const noexcept {
    WriteMeans(sum_, count_, first, count, out);
}

float NSpectralAverageInfiniteProcessor::ValueAt(int32_t bin) const noexcept {
    if (count_ == 0)
        return kSilence;
    return static_cast<float>(sum_[static_cast<size_t>(bin)] * (1.0 / static_cast<double>(count_)));
}

float NSpectralAverageInfiniteProcessor::LargestIn(int32_t first, int32_t count) const noexcept {
    return count_ == 0 ? kSilence : LargestMean(sum_, first, count, static_cast<double>(count_));
}

// Maximum.

void NSpectralMaximumProcessor::Configure(int32_t, int32_t fftSize, double frameRate) {
    const int32_t bins = BinsOf(fftSize);
    if (bins != bins_) {
        bins_ = bins;
        held_.assign(static_cast<size_t>(bins), kNoMaximum);
    }
    fall_ = frameRate > 0.0 ? static_cast<float>(-1.0 / frameRate) : 0.0f;
}

void NSpectralMaximumProcessor::Reset() noexcept {
    std::fill(held_.begin(), held_.end(), kNoMaximum);
}

void NSpectralMaximumProcessor::Process(const float* magnitudes) noexcept {
    vkAddConstantInPlace(fall_, held_.data(), bins_);
    vkMaxEveryInPlace(magnitudes, held_.data(), bins_);
}

void NSpectralMaximumProcessor::OutputBins(int32_t first, int32_t count, float* out) const noexcept {
    vkCopy(held_.data() + first, out, count);
}

float NSpectralMaximumProcessor::ValueAt(int32_t bin) const noexcept {
    return held_[static_cast<size_t>(bin)];
}

float NSpectralMaximumProcessor::LargestIn(int32_t first, int32_t count) const noexcept {
    return LargestHeld(held_, first, count);
}

// Infinite maximum.

void NSpectralMaximumInfiniteProcessor::Configure(int32_t, int32_t fftSize, double) {
    const int32_t bins = BinsOf(fftSize);
    if (bins == bins_)
        return;
    bins_ = bins;
    held_.assign(static_cast<size_t>(bins), kNoMaximum);
}

void NSpectralMaximumInfiniteProcessor::Reset() noexcept {
    std::fill(held_.begin(), held_.end(), kNoMaximum);
}

void NSpectralMaximumInfiniteProcessor::Process(const float* magnitudes) noexcept {
    vkMaxEveryInPlace(magnitudes, held_.data(), bins_);
}

void NSpectralMaximumInfiniteProcessor::OutputBins(int32_t first, int32_t count, float* out) const noexcept {
    vkCopy(held_.data() + first, out, count);
}

float NSpectralMaximumInfiniteProcessor::ValueAt(int32_t bin) const noexcept {
    return held_[static_cast<size_t>(bin)];
}

float NSpectralMaximumInfiniteProcessor::LargestIn(int32_t first, int32_t count) const noexcept {
    return LargestHeld(held_, first, count);
}

std::unique_ptr<NSpectralBlockProcessor> NCreateSpectralBlockProcessor(NSpectralProcessorKind kind) {
    switch (kind) {
    case NSpectralProcessorKind::Average:
        return std::make_unique<NSpectralAverageProcessor>();
    case NSpectralProcessorKind::AverageInfinite:
        return std::make_unique<NSpectralAverageInfiniteProcessor>();
    case NSpectralProcessorKind::Maximum:
        return std::make_unique<NSpectralMaximumProcessor>();
    case NSpectralProcessorKind::MaximumInfinite:
        return std::make_unique<NSpectralMaximumInfiniteProcessor>();
    }
    return nullptr;
}
