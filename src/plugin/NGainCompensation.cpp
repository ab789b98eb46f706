#include "plugin/NGainCompensation.h"

#include "dsp/NFloatArray.h"

#include <algorithm>
#include <cmath>

namespace {

/// Seconds after set-up during which the gain may not exceed 1.
constexpr double kWarmUpSeconds = 2.0;
/// Blocks are measured in pieces of this many samples, so that the buffers are sized once at set-up.
constexpr int32_t kChunk = 1024;
/// Mean square taken as the input loudness of a plug-in without audio input.
constexpr double kFixedInputLevel = 0.05;
/// Output mean square below which the output counts as silent and is left uncorrected.
constexpr double kSilentLevel = 1e-10;
constexpr double kMinGain = 0.01;
constexpr double kMaxGain = 100.0;
/// Hz; a rate outside leaves the record inactive.
constexpr double kMinSampleRate = 1.0;
constexpr double kMaxSampleRate = 1e7;

} // namespace

void NGainCompensation::DesignWeighting(double sampleRate) {
    weighting_.sections[0].Set(NBiquadType::HighShelf, 4.0, 1501.5, sampleRate, 0.7072);
    weighting_.sections[1].Set(NBiquadType::HighPass, 0.0, 38.05, sampleRate, 0.5);
    // The weighting's overall gain of +0.0216 dB, carried by the high-pass's numerator.
    const double lift = std::pow(10.0, 0.00216);
    for (const NBiquadTap tap : {kTapB0, kTapB1, kTapB2})
        weighting_.sections[1].coefficients[tap] *= lift;
    weighting_.count = 2;
}

void NGainCompensation::SetWindowLength(double seconds) noexcept {
    if (seconds > 0.0)
        windowSeconds_.store(std::min(seconds, kMaxWindowSeconds), std::memory_order_relaxed);
}

void NGainCompensation::Setup(double sampleRate, int32_t channels) {
    channels_ = 0;
    windowFrames_.store(0, std::memory_order_relaxed);
    if (!(sampleRate >= kMinSampleRate && sampleRate <= kMaxSampleRate))
        return;
    const int32_t window = static_cast<int32_t>(sampleRate * WindowLength());
    inputLevel_.Resize(window);
    outputLevel_.Resize(window);
    squares_.assign(kChunk, 0.0f);
    work_.assign(kChunk, 0.0f);
    DesignWeighting(sampleRate);
    const int32_t measured = std::clamp<int32_t>(channels, 0, kMaxChannels);
    for (int32_t i = 0; i < measured; ++i) {
        for (ChannelStates* states : {&inputStates_, &outputStates_}) {
            // Made here, with cleared memory, so that the audio thread never makes one.
            NFreeIIRFilterStates((*states)[i]);
            for (int32_t s = 0; s < weighting_.count; ++s)
                (*states)[i][s].Apply(weighting_.sections[s]);
        }
        if (latency_ > 0)
            alignment_[i].SetLength(latency_);
    }
    alignInput_ = latency_ > 0;
    currentGain_.store(0.0, std::memory_order_relaxed);
    warmUp_ = static_cast<int32_t>(sampleRate * kWarmUpSeconds);
    channels_ = measured;
    windowFrames_.store(outputLevel_.Window(), std::memory_order_relaxed);
}

void NGainCompensation::WeighAndSquare(const float* const* channels, int32_t count, int32_t offset,
                                       int32_t frames, ChannelStates& states, bool delayed) noexcept {
    float* const work = work_.data();
    float* const squares = squares_.data();
    std::fill(squares, squares + frames, 0.0f);
    for (int32_t i = 0; i < count; ++i) {
        // A missing channel is silence: it adds nothing but still counts in the average.
        if (channels[i] == nullptr)
            continue;
        const float* source = channels[i] + offset;
        if (delayed) {
            alignment_[i].Process(work, source, frames);
            source = work;
        }
        weighting_.Process(states[i], source, work, frames);
        NFloatArrayMultiply(work, work, work, frames);
        NFloatArrayAddInPlace(squares, work, frames);
    }
    NFloatArrayScale(squares, frames, 1.0f / static_cast<float>(count));
}

void NGainCompensation::Measure(const float* const* channels, int32_t frames, int32_t count,
                                ChannelStates& states, NMovingSum& level, bool delayed) noexcept {
    count = std::min(count, channels_);
    if (count <= 0 || frames <= 0)
        return;
    for (int32_t offset = 0; offset < frames; offset += kChunk) {
        const int32_t piece = std::min(kChunk, frames - offset);
        WeighAndSquare(channels, count, offset, piece, states, delayed);
        level.Feed(squares_.data(), piece);
    }
}

void NGainCompensation::MeasureInput(const float* const* inputs, int32_t frames, int32_t channels) noexcept {
    Measure(inputs, frames, channels, inputStates_, inputLevel_, alignInput_);
}

void NGainCompensation::SetFixedInputLevel() noexcept {
    inputLevel_.Hold(kFixedInputLevel);
}

double NGainCompensation::TargetGain() const noexcept {
    const double in = inputLevel_.Mean();
    const double out = outputLevel_.Mean();
    if (!(out >= kSilentLevel))
        return 1.0;
    const double gain = std::sqrt(in / out);
    // A level that a non-finite sample has spoilt leaves the output uncorrected.
    return std::isfinite(gain) ? std::clamp(gain, kMinGain, kMaxGain) : 1.0;
}

void NGainCompensation::MeasureOutputAndApply(float* const* outputs, int32_t frames,
                                              int32_t channels) noexcept {
    const int32_t count = std::min(channels, channels_);
    if (count <= 0 || frames <= 0)
        return;
    Measure(outputs, frames, count, outputStates_, outputLevel_, false);
    double gain = TargetGain();
    if (warmUp_ > 0) {
        gain = std::min(gain, 1.0);
        warmUp_ -= std::min(warmUp_, frames);
    }
    const double start = CurrentGain();
    const float step = static_cast<float>((gain - start) / frames);
    for (int32_t i = 0; i < count; ++i)
        if (outputs[i] != nullptr)
            NFloatArrayRampGain(outputs[i], outputs[i], frames, static_cast<float>(start), step);
    currentGain_.store(gain, std::memory_order_relaxed);
    // After the gain, so that a reader who sees the frames sees the gain they gave.
    measuredFrames_.fetch_add(frames, std::memory_order_release);
}
