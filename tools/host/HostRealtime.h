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

    /// Starts the effect at the feed's rate and block, then the thread.
    explicit RealtimeFeed(Effect& effect);
    ~RealtimeFeed();
    RealtimeFeed(const RealtimeFeed&) = delete;
    RealtimeFeed& operator=(const RealtimeFeed&) = delete;

    /// Blocks processed so far, those that began later than one block after their time, and those whose
    /// output was all zeros (the plug-in let nothing through: busy, re-initialising or failed).
    long Blocks() const noexcept { return blocks_.load(); }
    long LateBlocks() const noexcept { return late_.load(); }
    long SilentBlocks() const noexcept { return silent_.load(); }

private:
    void Run();

    Effect& effect_;
    TestSignal signal_{kRate};
    std::vector<float> left_, right_, outLeft_, outRight_;
    std::atomic<bool> stop_{false};
    std::atomic<long> blocks_{0};
    std::atomic<long> late_{0};
    std::atomic<long> silent_{0};
    std::thread thread_;
};

} // namespace nthost
