/*
 * Runs RealtimeFeed against small effects that stand in for a plug-in and checks its pace, its
 * counts of silent and overlong blocks, and its recording. The feed starts the effect when it is
 * constructed, calls Process from a thread of its own, and has stopped the effect by the time it
 * is destroyed. The tests therefore poll atomics while a feed lives, and touch an effect's plain
 * fields only before or after that thread uses them. Each effect is declared before its feed, so
 * that it outlives the thread.
 */
#include "HostRealtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>

namespace {

/// An effect that only counts what the feed hands it.
class CountingEffect : public nthost::Effect {
public:
    CountingEffect() : Effect(nthost::Entry::Interface) {}
    std::string Describe() override { return "counting"; }
    int ParameterCount() override { return 0; }
    double GetParameter(int) override { return 0.0; }
    void SetParameter(int, double) override {}
    std::vector<uint8_t> GetState() override { return {}; }
    bool SetState(std::span<const uint8_t>) override { return false; }
    void SendMidi(const std::array<uint8_t, 3>&) override {}
    void Start(double rate, int maxBlock) override {
        startedRate = rate;
        startedBlock = maxBlock;
    }
    int Latency() override { return 0; }
    void Process(float* const* inputs, float* const* outputs, int frames) override {
        frameCount += frames;
        // `passes` is a plain bool read on the feed's thread, so a test sets it before it
        // constructs the feed.
        if (passes)
            for (int channel = 0; channel < 2; ++channel)
                std::copy(inputs[channel], inputs[channel] + frames, outputs[channel]);
        // Looks only at the first and last sample of the left channel, which is enough to notice a
        // signal but needs a block of at least one frame.
        if (inputs[0][0] != 0.0f || inputs[0][frames - 1] != 0.0f)
            heard = true;
    }
    void Stop() override { stopped = true; }
    bool HasEditor() override { return false; }
    nthost::EditorSize GetEditorSize() override { throw std::runtime_error("none"); }
    bool OpenEditor(void*) override { return false; }
    void CloseEditor(bool) override {}
    void IdleEditor() override {}
    bool ForwardKey(bool, char16_t, int, bool) override { return false; }
    nthost::EditorSize ResizeEditor(nthost::EditorSize) override { throw std::runtime_error("none"); }

    double startedRate = 0.0;
    int startedBlock = 0;
    std::atomic<long> frameCount{0};
    std::atomic<bool> heard{false};
    // Needs no atomic: it is read only after the feed is gone.
    bool stopped = false;
    /// Copies its input to its output; otherwise writes nothing, and every block comes out silent.
    bool passes = false;
};

TEST(RealtimeFeed, PlaysTheSignalAtTheRateOfTheClock) {
    CountingEffect effect;
    // Taken before the feed exists, while the end is read after it is destroyed, so `seconds`
    // covers more than the feed's run and the upper limit stays valid on a slow machine.
    const auto start = std::chrono::steady_clock::now();
    long frames = 0;
    {
        nthost::RealtimeFeed feed(effect);
        EXPECT_EQ(effect.startedRate, 48000.0);
        EXPECT_EQ(effect.startedBlock, 256);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        frames = effect.frameCount.load();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(effect.stopped);
    EXPECT_TRUE(effect.heard);
    // Neither faster than real time nor far behind it (sanitizers and loaded machines allowed for).
    EXPECT_LE(frames, long(48000 * seconds) + 256);
    // At least 16800 frames, 70 percent of the 24000 that half a second holds.
    EXPECT_GE(frames, long(48000 * 0.5 * 0.7));
}

TEST(RealtimeFeed, CountsTheBlocksThatCameOutSilent) {
    for (const bool passes : {false, true}) {
        CountingEffect effect;
        effect.passes = passes;
        long blocks = 0;
        long silent = 0;
        {
            nthost::RealtimeFeed feed(effect);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            silent = feed.SilentBlocks();
            blocks = feed.Blocks();
        }
        EXPECT_GT(blocks, 0);
        // The thread runs on between the two reads: one block apart at most.
        EXPECT_NEAR(double(silent), passes ? 0.0 : double(blocks), 1.0) << passes;
    }
}

/// Passes the signal through, but silences blocks 5 and 6 and takes 10 ms over block 3.
class UnevenEffect : public CountingEffect {
public:
    // Replaces the base's Process altogether, so `frameCount` and `heard` stay untouched here.
    void Process(float* const* inputs, float* const* outputs, int frames) override {
        // Counts at the start of the call and from 0, so block 3 is the fourth call.
        const long block = blocks++;
        if (block == 3)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        for (int channel = 0; channel < 2; ++channel)
            for (int n = 0; n < frames; ++n)
                outputs[channel][n] = block == 5 || block == 6 ? 0.0f : inputs[channel][n];
    }
    std::atomic<long> blocks{0};
};

TEST(RealtimeFeed, CountsSilentAndOverlongBlocksAndTheLongestCall) {
    UnevenEffect effect;
    nthost::RealtimeFeed feed(effect, 64);
    EXPECT_EQ(effect.startedBlock, 64);
    // Once 20 calls have begun, blocks 0 to 18 are finished, which includes the slow one and both
    // silent ones.
    while (effect.blocks.load() < 20)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(feed.SilentBlocks(), 2);
    // A block of 64 frames at 48 kHz lasts about 1.3 ms, so the 10 ms sleep overruns it. Other
    // blocks may run late on a busy machine, hence a lower limit and not an exact count.
    EXPECT_GE(feed.OverlongBlocks(), 1);
    EXPECT_GE(feed.LongestProcessMicroseconds(), 10000);
    feed.ResetLongest();
    EXPECT_LT(feed.LongestProcessMicroseconds(), 10000);
}

/// Halves what it passes, one sample later: a response the recording must show.
class HalvingEffect : public CountingEffect {
public:
    // `last` carries over from one block to the next, so the one-sample delay also holds across
    // block borders. The output is written before `last` is replaced: inputs 0.2 then 0.1 give 0
    // then 0.1 from a fresh effect.
    void Process(float* const* inputs, float* const* outputs, int frames) override {
        for (int channel = 0; channel < 2; ++channel)
            for (int n = 0; n < frames; ++n) {
                outputs[channel][n] = 0.5f * last[channel];
                last[channel] = inputs[channel][n];
            }
    }
    float last[2] = {};
};

TEST(RealtimeFeed, RecordsItsBlocksOfWhiteNoiseUntilFullThenPlaysTheSignalAgain) {
    HalvingEffect effect;
    nthost::RealtimeFeed feed(effect, 64);
    // Room for 4800 samples is 75 blocks of 64, a tenth of a second at 48 kHz; the 10 s deadline
    // below only keeps a stalled feed from hanging the test.
    nthost::LiveRecording recording(4800, 1000);
    EXPECT_TRUE(recording.Input().empty());
    feed.Record(recording);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!recording.Full() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(recording.Full());
    feed.StopRecording();
    const auto input = recording.Input();
    const auto output = recording.Output();
    ASSERT_EQ(input.size(), 4800u);
    ASSERT_EQ(output.size(), 4800u);
    double power = 0.0;
    double peak = 0.0;
    // Starts at 1 because output[0] comes from the sample before the recording began, which
    // `input` does not hold.
    for (std::size_t n = 1; n < input.size(); ++n) {
        ASSERT_EQ(output[n], 0.5f * input[n - 1]) << n; // input and output of the same blocks, in order
        power += double(input[n]) * input[n];
        peak = std::max(peak, std::fabs(double(input[n])));
    }
    // Uniform noise of peak 0.25: its power is 0.25^2 / 3, and none of the signal's tones.
    EXPECT_NEAR(power / double(input.size() - 1), 0.25 * 0.25 / 3.0, 0.002);
    EXPECT_LE(peak, 0.25);
    // The signal plays again, and the recording keeps what it holds.
    const long blocks = feed.Blocks();
    while (feed.Blocks() < blocks + 4)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(recording.Input().size(), 4800u);
    EXPECT_EQ(recording.Input()[0], input[0]);
}

} // namespace
