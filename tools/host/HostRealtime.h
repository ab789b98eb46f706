#pragma once

#include "HostAudio.h"
#include "HostEffect.h"

#include <atomic>
#include <cstdint>
#include <span>
#include <thread>
#include <vector>

namespace nthost {

/// The left channel of the blocks a `RealtimeFeed` plays while it plays white noise in place of its
/// signal, input and output side by side, for a measurement of the live response. The room is made here,
/// so that the audio thread only writes into it.
class LiveRecording {
public:
    /// Room for `frames` frames, kept after `skipped` frames of the noise have passed (the filter's tail of
    /// the signal before dies away meanwhile).
    LiveRecording(std::size_t frames, std::size_t skipped);

    /// True once every frame is written; the recording then takes nothing more.
    bool Full() const noexcept { return written_.load(std::memory_order_acquire) == input_.size(); }
    /// What was written so far.
    std::span<const float> Input() const noexcept { return {input_.data(), Written()}; }
    std::span<const float> Output() const noexcept { return {output_.data(), Written()}; }

private:
    friend class RealtimeFeed;
    std::size_t Written() const noexcept { return written_.load(std::memory_order_acquire); }
    /// Audio thread: keeps what of one block lies past the skipped frames; allocates nothing.
    void Take(const float* input, const float* output, int frames) noexcept;

    std::vector<float> input_, output_;
    std::size_t skipped_;
    std::atomic<std::size_t> written_{0};
};

/// An audio thread that plays `TestSignal` through a started effect in real time: one stereo block every
/// block / rate seconds on the steady clock, in place of a sound card. The buffers are made before the
/// thread starts; the thread allocates nothing. Stops and joins on destruction.
class RealtimeFeed {
public:
    static constexpr double kRate = 48000.0;
    static constexpr int kBlock = 256;

    /// Starts the effect at the feed's rate and `block` frames, then the thread.
    explicit RealtimeFeed(Effect& effect, int block = kBlock);
    ~RealtimeFeed();
    RealtimeFeed(const RealtimeFeed&) = delete;
    RealtimeFeed& operator=(const RealtimeFeed&) = delete;

    int Block() const noexcept { return block_; }
    /// Blocks processed so far, and those that began later than one block after their time.
    long Blocks() const noexcept { return blocks_.load(); }
    long LateBlocks() const noexcept { return late_.load(); }
    /// Blocks whose process call took longer than the block lasts: the effect kept the audio thread past
    /// its time.
    long OverlongBlocks() const noexcept { return overlong_.load(); }
    /// Blocks whose output was all zeros (the plug-in let nothing through: busy, re-initialising or
    /// failed); the signal never is.
    long SilentBlocks() const noexcept { return silent_.load(); }
    /// The longest process call so far, microseconds; `ResetLongest` starts a new measurement.
    long LongestProcessMicroseconds() const noexcept { return longest_.load(); }
    void ResetLongest() noexcept { longest_ = 0; }

    /// Plays white noise (uniform, -12 dBFS peak, one sequence per channel) in place of the signal from the
    /// next block on, and writes the blocks into `recording` until it is full; the signal then plays
    /// again. The recording must stay until `StopRecording`.
    void Record(LiveRecording& recording) noexcept;
    /// Lets go of the recording: once this returns, the audio thread touches it no more.
    void StopRecording();

private:
    void Run();
    /// The next block of the input: the noise for a recording that is not full, else the signal.
    LiveRecording* NextInput() noexcept;

    Effect& effect_;
    int block_;
    TestSignal signal_{kRate};
    std::vector<float> left_, right_, outLeft_, outRight_;
    std::atomic<bool> stop_{false};
    std::atomic<long> blocks_{0};
    std::atomic<long> late_{0};
    std::atomic<long> overlong_{0};
    std::atomic<long> silent_{0};
    std::atomic<long> longest_{0};
    std::atomic<LiveRecording*> recording_{nullptr};
    uint32_t noise_[2] = {1, 2};
    std::thread thread_;
};

} // namespace nthost
