#pragma once

#include "HostAudio.h"
#include "HostEffect.h"

#include <atomic>
#include <thread>
#include <vector>

namespace nthost {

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

private:
    void Run();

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
    std::thread thread_;
};

} // namespace nthost
