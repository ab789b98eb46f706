#pragma once

#include "dsp/filters/NBiquadCascade.h"
#include "dsp/filters/NDelay.h"
#include "plugin/NMovingSum.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

/// Automatic gain compensation: measures the loudness of a plug-in's input and of its output and corrects
/// the output by a smoothly changing gain so that both match.
///
/// Loudness is the mean square, over a moving window (0.4 s unless set), of the channel average of the
/// squared signal after a loudness weighting: a +4 dB high shelf at 1501.5 Hz (Q 0.7072) followed by a 38.05
/// Hz high-pass (Q 0.5) raised by 0.0216 dB. The correcting gain is √(input ÷ output), limited to 0.01 .. 100
/// (±40 dB); it glides linearly across each block from the gain of the previous block, starts at 0 after
/// `Setup` (the first block fades in) and stays at or below 1 for the first two seconds, while the windows
/// fill.
///
/// Up to `kMaxChannels` channels are measured. `Setup` allocates; the measuring calls run on the audio
/// thread and allocate nothing, whatever the block size.
class NGainCompensation {
public:
    static constexpr int32_t kMaxChannels = 8;
    /// The window length after construction, in seconds.
    static constexpr double kDefaultWindowSeconds = 0.4;
    /// The longest window, in seconds: its two moving sums are sized at `Setup`.
    static constexpr double kMaxWindowSeconds = 10.0;

    NGainCompensation() = default;
    NGainCompensation(const NGainCompensation&) = delete;
    NGainCompensation& operator=(const NGainCompensation&) = delete;

    /// The plug-in's latency in samples at the host rate, by which the input measurement is delayed so that
    /// it lines up with the output. Takes effect at the next `Setup`.
    void SetLatency(int32_t samples) noexcept { latency_ = samples > 0 ? samples : 0; }
    int32_t Latency() const noexcept { return latency_; }

    /// The length of the loudness window in seconds (0.4 unless set): longer windows measure steadier and
    /// follow changes more slowly. A length that is not a positive number is ignored; one beyond
    /// `kMaxWindowSeconds` is held to it. Takes effect at the next `Setup`. Any thread.
    void SetWindowLength(double seconds) noexcept;
    double WindowLength() const noexcept { return windowSeconds_.load(std::memory_order_relaxed); }

    /// Prepares for `sampleRate` (Hz) and `channels` channels (at most `kMaxChannels` are measured): empties
    /// both windows, designs the weighting, clears the filters, sets the alignment delays to the latency,
    /// and restarts the gain at 0 with two seconds of warm-up. Allocates; throws "Out of memory." when a
    /// filter cannot be made. After a throw, or for a rate that is not a number from 1 Hz to 10 MHz, the
    /// measuring calls do nothing until a `Setup` succeeds.
    void Setup(double sampleRate, int32_t channels);

    /// Measures an input block of `frames` samples in each of `channels` channels (a null pointer counts
    /// as silence), delayed by the latency. Nothing before `Setup`.
    void MeasureInput(const float* const* inputs, int32_t frames, int32_t channels) noexcept;

    /// Fixes the input loudness at a mean square of 0.05, the reference for a plug-in without audio input,
    /// until the next `Setup`.
    void SetFixedInputLevel() noexcept;

    /// Measures an output block and multiplies its channels, in place, by the gain that glides from the
    /// current gain to the newly computed one. A null pointer counts as silence and is skipped. Nothing
    /// before `Setup`.
    void MeasureOutputAndApply(float* const* outputs, int32_t frames, int32_t channels) noexcept;

    /// The gain applied at the end of the last block. Safe to read on any thread; may be a block old.
    double CurrentGain() const noexcept { return currentGain_.load(std::memory_order_relaxed); }
    /// Output samples per channel measured since construction: a count that only grows, by which a
    /// caller tells how much audio a `CurrentGain` it reads rests on. Any thread.
    int64_t MeasuredFrames() const noexcept { return measuredFrames_.load(std::memory_order_acquire); }
    /// The loudness window in samples of the last `Setup` that succeeded; 0 before one. Any thread.
    int32_t WindowFrames() const noexcept { return windowFrames_.load(std::memory_order_relaxed); }
    /// Mean square of the weighted input over the window.
    double InputLevel() const noexcept { return inputLevel_.Mean(); }
    /// Mean square of the weighted output over the window.
    double OutputLevel() const noexcept { return outputLevel_.Mean(); }

private:
    using Weighting = NIIRCascade<2>;
    using ChannelStates = std::array<Weighting::States, kMaxChannels>;

    void DesignWeighting(double sampleRate);
    /// Weights the channels' next `frames` samples (at most one chunk) from `offset` on and leaves the
    /// channel average of their squares in `squares_`.
    void WeighAndSquare(const float* const* channels, int32_t count, int32_t offset, int32_t frames,
                        ChannelStates& states, bool delayed) noexcept;
    void Measure(const float* const* channels, int32_t frames, int32_t count, ChannelStates& states,
                 NMovingSum& level, bool delayed) noexcept;
    double TargetGain() const noexcept;

    NMovingSum inputLevel_;
    NMovingSum outputLevel_;
    Weighting weighting_;
    ChannelStates inputStates_;
    ChannelStates outputStates_;
    /// Per-sample channel average of the squared weighted signal, one chunk long.
    std::vector<float> squares_;
    /// One channel's delayed and weighted signal, one chunk long.
    std::vector<float> work_;
    std::array<NAudioFilters::Delay<float>, kMaxChannels> alignment_;
    /// Samples during which the gain may not exceed 1.
    int32_t warmUp_ = 0;
    /// Channels measured: 0 until a `Setup` succeeds.
    int32_t channels_ = 0;
    std::atomic<double> currentGain_{0.0};
    std::atomic<int64_t> measuredFrames_{0};
    std::atomic<int32_t> windowFrames_{0};
    int32_t latency_ = 0;
    std::atomic<double> windowSeconds_{kDefaultWindowSeconds};
    /// Whether the input passes the alignment delays: the latency at the last `Setup` was above 0.
    bool alignInput_ = false;
};
