/*
 * Drives a gain-and-delay test plug-in through ProcessAudio the way a host would, and checks the
 * output sample by sample against a simple model: the input some frames earlier, times a gain
 * factor of twice the parameter value. A test typically configures the plug-in, runs a set-up
 * call, hands over channel pointers and then reads the output buffers and the plug-in's own
 * records of sub-blocks, glides and calls. Set-up has to come after the settings it depends on,
 * such as delay, channel mode or oversampling. Bypass, latency, failures, parameter glides,
 * surround, allocation and oversampling are each checked on this same path.
 */
#include "GainDelayPlugin.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

using audiotest::GainDelayPlugin;
using audiotest::HostPointers;
using audiotest::Noise;

namespace {

// One round of the block sizes below is 1275 frames, so 2400 frames take a full round, then 300,
// 1, 77 and 512, and end with a 256 cut down to 235. Runs therefore also cover a repeated cycle
// and a shortened last block.
constexpr int32_t kFrames = 2400;
/// Host block sizes, taken in turn: the odd ones show state carried across blocks.
constexpr int32_t kBlocks[] = {300, 1, 77, 512, 256, 129};

// Both sides must hold kFrames samples when passed to RunBlocks, which indexes them up to that
// length without checking.
struct Stereo {
    std::vector<float> left;
    std::vector<float> right;
};

/// How the host hands its buffers over.
enum class Layout {
    Separate,
    /// The outputs are the input buffers.
    InPlace,
    /// One buffer, the left input, stands for both input channels.
    SharedInput,
};

/// Runs `input` through `plugin` in the blocks above, replacing or adding to `initial` (zeros when empty).
Stereo RunBlocks(GainDelayPlugin& plugin, const Stereo& input, Layout layout, bool replacing = true,
                 const Stereo& initial = {}) {
    // The host buffers are local copies, so the caller's input stays intact as the reference for
    // the expected values, even when the plug-in overwrites its input.
    const bool inPlace = layout == Layout::InPlace;
    Stereo in = input;
    Stereo out =
        initial.left.empty() ? Stereo{std::vector<float>(kFrames), std::vector<float>(kFrames)} : initial;
    // In place, the output starts as the input, so `initial` has no effect for this layout.
    if (inPlace)
        out = in;
    for (int32_t done = 0, b = 0; done < kFrames; ++b) {
        // The last block is cut to the frames that are left, which keeps every pointer range
        // inside the buffers and ends the loop exactly at kFrames.
        const int32_t n = std::min(kBlocks[b % std::size(kBlocks)], kFrames - done);
        HostPointers p;
        p.inputs[0] = (inPlace ? out.left.data() : in.left.data()) + done;
        // With a shared input both channel pointers are equal and input.right is never handed
        // over, so callers must build their expected right channel from the left input.
        p.inputs[1] = (inPlace                         ? out.right.data()
                       : layout == Layout::SharedInput ? in.left.data()
                                                       : in.right.data()) +
                      done;
        p.outputs[0] = out.left.data() + done;
        p.outputs[1] = out.right.data() + done;
        plugin.ProcessAudio(p.inputs.data(), p.outputs.data(), n, replacing);
        done += n;
    }
    // In place the plug-in is meant to overwrite its input, and `in` was never handed to it, so
    // the comparison says something only for the other layouts.
    if (!inPlace) {
        EXPECT_EQ(in.left, input.left) << "the host's input buffers are only read";
        EXPECT_EQ(in.right, input.right);
    }
    return out;
}

Stereo TestSignal() {
    return {Noise(kFrames, 1), Noise(kFrames, 2)};
}

/// The input sample `delay` frames earlier, 0 before the start.
double Delayed(const std::vector<float>& x, int32_t i, int32_t delay) {
    // With a delay of 37, frame 36 still gives 0 and frame 37 gives x[0]. The test on i also keeps
    // the index from going negative.
    return i >= delay ? x[i - delay] : 0.0;
}

// The fatal assertions leave only this helper, not the calling test, so the caller still goes on
// to its next check. The size check comes first because the loop indexes both vectors by the
// length of `actual`.
void ExpectNear(const std::vector<float>& actual, const std::vector<double>& expected, const char* what) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        ASSERT_NEAR(actual[i], expected[i], 1e-5) << what << " at " << i;
}

// One channel mode with a closed formula for each output. The lambdas in the table capture
// nothing, which is what lets them convert to these plain function pointers.
struct ModeCase {
    NChannelMode mode;
    /// The outputs from the delayed inputs l, r and the gain g.
    double (*left)(double l, double r, double g);
    double (*right)(double l, double r, double g);
};

// Mid and Side scale one half of the sum and difference split and leave the other. For l = 1, r =
// 0 and g = 0.6, Mid gives 0.8 and -0.2, Side gives 0.8 and 0.2. MidSide scales both halves alike,
// so they recombine to g times l and g times r, the same result as LeftRight.
const ModeCase kModeCases[] = {
    {NChannelMode::LeftRight, [](double l, double, double g) { return g * l; },
     [](double, double r, double g) { return g * r; }},
    {NChannelMode::Left, [](double l, double, double g) { return g * l; },
     [](double, double r, double) { return r; }},
    {NChannelMode::Right, [](double l, double, double) { return l; },
     [](double, double r, double g) { return g * r; }},
    {NChannelMode::Mid, [](double l, double r, double g) { return g * (l + r) / 2 + (l - r) / 2; },
     [](double l, double r, double g) { return g * (l + r) / 2 - (l - r) / 2; }},
    {NChannelMode::Side, [](double l, double r, double g) { return (l + r) / 2 + g * (l - r) / 2; },
     [](double l, double r, double g) { return (l + r) / 2 - g * (l - r) / 2; }},
    {NChannelMode::MidSide, [](double l, double, double g) { return g * l; },
     [](double, double r, double g) { return g * r; }},
    {NChannelMode::LeftRightInverted, [](double l, double, double g) { return g * l; },
     [](double, double r, double g) { return -g * r; }},
};

} // namespace

// Both formulas get delayed samples, including for a channel the mode leaves alone. A passed
// channel that came out without the 37 frames of delay would fail here, as would a Mid or Side sum
// built from channels that are out of step.
TEST(AudioPluginProcessing, ChannelModesKeepProcessedAndPassedChannelsAligned) {
    const Stereo input = TestSignal();
    for (const ModeCase& mode : kModeCases) {
        for (const Layout layout : {Layout::Separate, Layout::InPlace, Layout::SharedInput}) {
            SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(mode.mode) << ", layout "
                                            << static_cast<int>(layout));
            GainDelayPlugin plugin(37);
            // The parameter is set before set-up, so the run starts at this value and no glide
            // appears in the output. The factor is twice the value, hence the 0.6 passed to the
            // formulas below.
            plugin.gain->value = 0.3;
            plugin.SetChannelMode(mode.mode);
            plugin.SetUpStereo();
            const Stereo out = RunBlocks(plugin, input, layout);
            // The right input the plug-in really saw: with the shared layout that is the left
            // signal.
            const std::vector<float>& rightIn = layout == Layout::SharedInput ? input.left : input.right;
            std::vector<double> left(kFrames), right(kFrames);
            for (int32_t i = 0; i < kFrames; ++i) {
                const double l = Delayed(input.left, i, 37), r = Delayed(rightIn, i, 37);
                left[i] = mode.left(l, r, 0.6);
                right[i] = mode.right(l, r, 0.6);
            }
            ExpectNear(out.left, left, "left");
            ExpectNear(out.right, right, "right");
            EXPECT_FALSE(plugin.sawNullPointer);
        }
    }
}

// A plug-in with default settings passes audio at unity gain and without delay, so the mono input
// can be compared directly with both outputs.
TEST(AudioPluginProcessing, MonoInputFeedsBothChannelsAndMissingInputsReadSilence) {
    const std::vector<float> mono = Noise(512, 3);
    {
        GainDelayPlugin plugin;
        plugin.SetUpChannels(1, 2);
        std::vector<float> left(512), right(512);
        HostPointers p;
        // Only the first input pointer is filled in, as the host has one channel; the right output
        // must still carry the signal.
        p.inputs[0] = mono.data();
        p.outputs[0] = left.data();
        p.outputs[1] = right.data();
        plugin.ProcessAudio(p.inputs.data(), p.outputs.data(), 512, true);
        for (int32_t i = 0; i < 512; ++i) {
            ASSERT_FLOAT_EQ(left[i], mono[i]);
            ASSERT_FLOAT_EQ(right[i], mono[i]);
        }
    }
    {
        // No host inputs at all: the processing gets silent channels, never null ones.
        GainDelayPlugin plugin;
        plugin.SetUpChannels(0, 2);
        // The buffers start at 9 so that silence has to be written: an output left untouched would
        // fail the check.
        std::vector<float> left(512, 9.0f), right(512, 9.0f);
        HostPointers p;
        p.outputs[0] = left.data();
        p.outputs[1] = right.data();
        plugin.ProcessAudio(nullptr, p.outputs.data(), 512, true);
        EXPECT_FALSE(plugin.sawNullPointer);
        for (int32_t i = 0; i < 512; ++i)
            ASSERT_NEAR(left[i], 0.0f, 1e-12) << i;
    }
}

// The bypass path has its own delay, which has to take in audio while the effect is processing
// too. Only then can bypass start in the middle of a stream without a gap or old samples.
TEST(AudioPluginProcessing, BypassDelaysByTheLatencyAndContinuesFromTheLatestAudio) {
    const Stereo input = TestSignal();
    for (const int32_t latency : {0, 100}) {
        SCOPED_TRACE(latency);
        GainDelayPlugin plugin(latency);
        plugin.gain->value = 0.25;
        plugin.SetUpStereo();
        // A processed stretch first: switching bypass on must continue with the audio just before, not
        // with what a previous bypass left.
        plugin.SetBypass(true);
        // These 700 bypassed frames leave input[600] to input[699] in a bypass delay of 100. If
        // processing did not refresh that delay, the later bypassed run would open with them
        // instead of input[2300] to input[2399].
        Stereo first{std::vector<float>(input.left.begin(), input.left.begin() + 700),
                     std::vector<float>(input.right.begin(), input.right.begin() + 700)};
        Stereo out = first;
        HostPointers p;
        p.inputs[0] = first.left.data();
        p.inputs[1] = first.right.data();
        p.outputs[0] = out.left.data();
        p.outputs[1] = out.right.data();
        plugin.ProcessAudio(p.inputs.data(), p.outputs.data(), 700, true);
        plugin.SetBypass(false);
        const Stereo processed = RunBlocks(plugin, input, Layout::Separate);
        plugin.SetBypass(true);
        const Stereo bypassed = RunBlocks(plugin, input, Layout::Separate);
        for (int32_t i = 0; i < kFrames; ++i) {
            // The first `latency` samples come from the end of the processed run.
            const float expected = i >= latency ? input.left[i - latency] : input.left[kFrames - latency + i];
            // Bypassed audio is compared for exact equality, since a pure delay does no arithmetic
            // on the samples; the processed run needs a tolerance.
            ASSERT_EQ(bypassed.left[i], expected) << i;
            // The effect's own delay starts empty: it did not run while bypassed.
            ASSERT_NEAR(processed.left[i], 0.5 * Delayed(input.left, i, latency), 1e-6) << i;
        }
        EXPECT_EQ(plugin.GetBypassDelayLength(), latency);
    }
}

// In an adding call the result must be what the host held plus the block, whether the plug-in's
// own processing replaces or accumulates, and in bypass as well.
TEST(AudioPluginProcessing, AccumulatingCallsAddTheBlockWithoutTouchingWhatTheHostHeld) {
    const Stereo input = TestSignal();
    const Stereo held{Noise(kFrames, 7), Noise(kFrames, 8)};
    for (const bool bypass : {false, true}) {
        for (const bool pluginAccumulates : {false, true}) {
            SCOPED_TRACE(testing::Message() << (bypass ? "bypassed" : "processed")
                                            << (pluginAccumulates ? ", accumulating plug-in" : ""));
            GainDelayPlugin plugin(5);
            plugin.gain->value = 0.75;
            plugin.SetAccumulatingProcessing(pluginAccumulates);
            plugin.SetBypass(bypass);
            plugin.SetUpStereo();
            const Stereo out = RunBlocks(plugin, input, Layout::Separate, false, held);
            std::vector<double> expected(kFrames);
            // The held signal enters undelayed and unscaled. Only the block is delayed by 5 frames
            // and multiplied, by 1.5 for a parameter of 0.75 or by 1 in bypass.
            for (int32_t i = 0; i < kFrames; ++i)
                expected[i] = held.left[i] + (bypass ? 1.0 : 1.5) * Delayed(input.left, i, 5);
            ExpectNear(out.left, expected, "left");
        }
    }
    {
        // A replacing call to an accumulating plug-in gives the block alone.
        GainDelayPlugin plugin;
        plugin.SetAccumulatingProcessing(true);
        plugin.SetUpStereo();
        // The outputs start with the held noise, so anything the accumulating plug-in added to it
        // instead of replacing it would show up in the comparison.
        const Stereo out = RunBlocks(plugin, input, Layout::Separate, true, held);
        for (int32_t i = 0; i < kFrames; ++i)
            ASSERT_NEAR(out.left[i], input.left[i], 1e-6);
    }
}

TEST(AudioPluginProcessing, GainCompensationOfAnAccumulatingCallScalesOnlyTheBlock) {
    GainDelayPlugin plugin;
    plugin.SetGainCompensationRequested(true);
    plugin.SetUpStereo();
    // Fatal, because without active compensation the check on the first sample would say nothing
    // about the fade.
    ASSERT_TRUE(plugin.IsGainCompensationActive());
    const std::vector<float> in = Noise(256, 4);
    std::vector<float> out(256, 0.25f);
    HostPointers p;
    p.inputs[0] = p.inputs[1] = in.data();
    // Both outputs share one buffer, so each channel adds to it. The first sample stays
    // predictable because both add zero there. Had the fade scaled the whole output instead of the
    // block, it would read 0, not 0.25.
    p.outputs[0] = out.data();
    p.outputs[1] = out.data();
    plugin.ProcessAudio(p.inputs.data(), p.outputs.data(), 256, false);
    // The correcting gain fades in from 0, so the first sample adds nothing to what the host held.
    EXPECT_FLOAT_EQ(out[0], 0.25f);
}

// Whatever the reason a block fails, the host must get a defined result: zeros for a replacing
// call, and its own 0.5 unchanged for an adding one. Buffers filled with 0.5 tell the two apart,
// and also show a partly written block.
TEST(AudioPluginProcessing, BlocksThatCannotBeProcessedAreSilentOrAddNothing) {
    enum class Failure { Throws, LockBusy, NoChannelNames };
    const std::vector<float> in = Noise(128, 5);
    for (const bool replacing : {true, false}) {
        for (const Failure failure : {Failure::Throws, Failure::LockBusy, Failure::NoChannelNames}) {
            SCOPED_TRACE(testing::Message() << (replacing ? "replacing" : "adding") << ", failure "
                                            << static_cast<int>(failure));
            GainDelayPlugin plugin;
            // This case sets only the sample rate and the channel counts in place of the full
            // SetUpStereo call.
            if (failure == Failure::NoChannelNames) {
                plugin.SetSampleRate(48000.0);
                plugin.SetChannelCounts(2, 2);
            } else {
                plugin.SetUpStereo();
            }
            plugin.throwInProcess = failure == Failure::Throws;
            std::vector<float> left(128, 0.5f), right(128, 0.5f);
            HostPointers p;
            p.inputs[0] = p.inputs[1] = in.data();
            p.outputs[0] = left.data();
            p.outputs[1] = right.data();
            if (failure == Failure::LockBusy) {
                // The two flags make the order certain: the holder owns the lock before `held`
                // turns true, and keeps it until ProcessAudio has returned. ProcessAudio must
                // therefore not wait for the lock, or neither thread would ever go on.
                std::atomic<bool> held{false}, release{false};
                std::thread holder([&] {
                    NSynchronizerLocker lock(plugin.GetProcessingLock());
                    held = true;
                    while (!release)
                        std::this_thread::yield();
                });
                while (!held)
                    std::this_thread::yield();
                plugin.ProcessAudio(p.inputs.data(), p.outputs.data(), 128, replacing);
                release = true;
                // The thread uses `held` and `release` by reference, so it has to be joined before
                // they go out of scope.
                holder.join();
                // A busy lock is counted as one missed block, and the effect's processing is not
                // entered.
                EXPECT_EQ(plugin.GetBusyBlockCount(), 1);
                EXPECT_EQ(plugin.processCalls, 0);
            } else {
                plugin.ProcessAudio(p.inputs.data(), p.outputs.data(), 128, replacing);
            }
            for (int32_t i = 0; i < 128; ++i) {
                ASSERT_EQ(left[i], replacing ? 0.0f : 0.5f) << i;
                ASSERT_EQ(right[i], replacing ? 0.0f : 0.5f) << i;
            }
        }
    }
    {
        // Without a first output the block is not processed, and the other outputs keep what they held.
        GainDelayPlugin plugin;
        plugin.SetUpStereo();
        std::vector<float> right(128, 0.5f);
        HostPointers p;
        p.inputs[0] = p.inputs[1] = in.data();
        // Only the second output pointer is set, so the block has a place to write but no first
        // channel. Even this replacing call must leave the 0.5 in place.
        p.outputs[1] = right.data();
        plugin.ProcessAudio(p.inputs.data(), p.outputs.data(), 128, true);
        EXPECT_EQ(plugin.processCalls, 0);
        EXPECT_EQ(right, std::vector<float>(128, 0.5f));
    }
}

// A changed parameter moves over the length of the next long block, in steps of 256 frames, with
// the gain constant inside each sub-block.
TEST(AudioPluginProcessing, ChangedParametersGlideAcrossSubBlocks) {
    GainDelayPlugin plugin;
    plugin.gain->value = 0.25;
    plugin.SetUpStereo();
    const std::vector<float> in = Noise(1000, 6);
    std::vector<float> left(1000), right(1000);
    HostPointers p;
    p.inputs[0] = p.inputs[1] = in.data();
    p.outputs[0] = left.data();
    p.outputs[1] = right.data();
    // This block runs at 0.25 and fixes the value the next glide starts from; the records are then
    // cleared so that only the gliding call is counted.
    plugin.ProcessAudio(p.inputs.data(), p.outputs.data(), 1000, true);
    plugin.ForgetRecords();

    plugin.SetParameter(0, 0.5, false);
    plugin.ProcessAudio(p.inputs.data(), p.outputs.data(), 1000, true);
    EXPECT_EQ(plugin.subBlocks, (std::vector<int32_t>{256, 256, 256, 232}));
    // The parameter moves by 0.00025 a frame, and each sub-block uses the value at its first
    // frame. The factors are thus 0.5, 0.628, 0.756 and 0.884; the target factor of 1 is not
    // reached within the block, only by the value left at its end.
    const double step = (0.5 - 0.25) / 1000;
    for (int32_t k = 0; k < 4; ++k) {
        const double g = 2.0 * (0.25 + k * 256 * step);
        EXPECT_NEAR(plugin.subBlockGains[k], g, 1e-12) << k;
        for (int32_t i = k * 256; i < std::min(1000, (k + 1) * 256); ++i)
            ASSERT_NEAR(left[i], g * in[i], 1e-6) << i;
    }
    // The glide ends with the parameter exactly at the host's value, and is told so only then.
    EXPECT_EQ(plugin.gain->value, 0.5);
    EXPECT_EQ(plugin.gain->glideStarts, 1);
    EXPECT_EQ(plugin.gain->glideEnds, 1);
    EXPECT_EQ(plugin.gain->valueAtGlideEnd, 0.5);

    // A short block takes a change at once and becomes the next glide's start: no glide back and forth.
    plugin.SetParameter(0, 0.1, false);
    plugin.ProcessAudio(p.inputs.data(), p.outputs.data(), 100, true);
    plugin.ForgetRecords();
    plugin.ProcessAudio(p.inputs.data(), p.outputs.data(), 1000, true);
    // One undivided sub-block shows that no glide ran: splitting at 256 frames happens while a
    // parameter is moving.
    EXPECT_EQ(plugin.subBlocks, (std::vector<int32_t>{1000}));
    EXPECT_NEAR(plugin.subBlockGains[0], 0.2, 1e-12);
}

TEST(AudioPluginProcessing, LongHostBlocksArePiecesOfThePreparedSize) {
    GainDelayPlugin plugin(10);
    plugin.gain->value = 0.5;
    // The plug-in is prepared for 64 frames but gets all 2400 in one call, so it takes at least 38
    // pieces. The delay of 10 frames has to carry over from piece to piece.
    plugin.SetUpStereo(64);
    const Stereo input = TestSignal();
    Stereo out{std::vector<float>(kFrames), std::vector<float>(kFrames)};
    HostPointers p;
    p.inputs[0] = input.left.data();
    p.inputs[1] = input.right.data();
    p.outputs[0] = out.left.data();
    p.outputs[1] = out.right.data();
    plugin.ProcessAudio(p.inputs.data(), p.outputs.data(), kFrames, true);
    EXPECT_LE(*std::max_element(plugin.subBlocks.begin(), plugin.subBlocks.end()), 64);
    for (int32_t i = 0; i < kFrames; ++i)
        ASSERT_NEAR(out.right[i], Delayed(input.right, i, 10), 1e-6) << i;
}

TEST(AudioPluginProcessing, SurroundProcessesTheSelectedChannelsAndPassesTheRestAligned) {
    constexpr int32_t kChannels = 8;
    constexpr int32_t kLength = 900;
    // The output buffers are shared by all cases. The calls are replacing ones, so nothing from an
    // earlier case remains in the channels a later case checks.
    std::vector<std::vector<float>> in, out(kChannels, std::vector<float>(kLength));
    for (int32_t c = 0; c < kChannels; ++c)
        in.push_back(Noise(kLength, 10 + c));
    struct Case {
        const char* name;
        int32_t hostChannels;
        std::array<bool, 8> enabled;
    };
    const Case cases[] = {
        {"two of eight", 8, {true, false, true, false, false, false, false, false}},
        {"none", 8, {false, false, false, false, false, false, false, false}},
        // Only flags of channels that exist count: with none of them, everything passes through.
        {"beyond the channels", 2, {false, false, false, false, false, true, true, true}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        GainDelayPlugin plugin(21);
        plugin.gain->value = 1.0;
        plugin.SetChannelsPerGroup(8);
        plugin.SetChannelMode(NChannelMode::Surround);
        // Flags are set for all eight channels even when the host has two, which is what puts the
        // enabled flags of the last case out of reach.
        for (int32_t c = 0; c < kChannels; ++c)
            plugin.SetSurroundChannelEnabled(c, test.enabled[c]);
        plugin.SetUpChannels(test.hostChannels, test.hostChannels);
        HostPointers p;
        for (int32_t c = 0; c < test.hostChannels; ++c) {
            p.inputs[c] = in[c].data();
            p.outputs[c] = out[c].data();
        }
        for (int32_t done = 0; done < kLength; done += 300) {
            // Each block works on a copy of the pointers, moved on by `done`, so `p` keeps
            // pointing at the start of the channels.
            HostPointers block = p;
            for (int32_t c = 0; c < test.hostChannels; ++c) {
                block.inputs[c] += done;
                block.outputs[c] += done;
            }
            plugin.ProcessAudio(block.inputs.data(), block.outputs.data(), 300, true);
        }
        int32_t processed = 0;
        for (int32_t c = 0; c < test.hostChannels; ++c) {
            // An enabled channel is doubled and the others keep their level, but both are expected
            // 21 frames late.
            const double g = c < test.hostChannels && test.enabled[c] ? 2.0 : 1.0;
            processed += test.enabled[c] ? 1 : 0;
            for (int32_t i = 0; i < kLength; ++i)
                ASSERT_NEAR(out[c][i], g * Delayed(in[c], i, 21), 1e-6) << "channel " << c << " at " << i;
        }
        EXPECT_EQ(plugin.GetActiveSurroundCount(), processed);
        // When no existing channel is selected, the effect is not called at all, yet the audio
        // must still come out delayed.
        EXPECT_EQ(plugin.processCalls > 0, processed > 0);
    }
}

TEST(AudioPluginProcessing, SteadyProcessingAllocatesNothing) {
    GainDelayPlugin plugin(64);
    plugin.SetChannelMode(NChannelMode::Mid);
    plugin.SetGainCompensationRequested(true);
    plugin.SetUpStereo(512);
    const Stereo input = TestSignal();
    Stereo out{std::vector<float>(kFrames), std::vector<float>(kFrames)};
    HostPointers p;
    p.inputs[0] = input.left.data();
    p.inputs[1] = input.right.data();
    p.outputs[0] = out.left.data();
    p.outputs[1] = out.right.data();
    // One block runs before counting starts, so anything allocated on the first call is left out
    // and only steady running is measured.
    plugin.ProcessAudio(p.inputs.data(), p.outputs.data(), 512, true);
    plugin.ForgetRecords();
    ffttest::AllocationCounter counter;
    for (int32_t block = 0; block < 40; ++block) {
        // A moving gain glides in every block; bypass and accumulating calls come in between.
        plugin.SetParameter(0, (block % 10) / 10.0, false);
        plugin.SetBypass(block % 7 == 3);
        // The different periods make the conditions overlap: block 0 is long and adding, block 3
        // long and bypassed, block 10 bypassed and adding. The 2000-frame calls exceed the
        // prepared 512 and so also cover splitting, while still fitting the 2400-frame buffers.
        plugin.ProcessAudio(p.inputs.data(), p.outputs.data(), block % 3 == 0 ? 2000 : 512, block % 5 != 0);
    }
    EXPECT_EQ(counter.Count(), 0);
}

TEST(AudioPluginProcessing, OutputGroupsWithoutInputsAreSilentWhenBypassed) {
    GainDelayPlugin plugin(10);
    plugin.SetBypass(true);
    plugin.SetUpChannels(2, 4);
    ASSERT_EQ(plugin.GetOutputGroupCount(), 2);
    const std::vector<float> in = Noise(256, 9);
    std::vector<std::vector<float>> out(4, std::vector<float>(256, 0.7f));
    HostPointers p;
    p.inputs[0] = p.inputs[1] = in.data();
    p.outputs[0] = out[0].data();
    p.outputs[1] = out[1].data();
    // The second output group has its pointers from index 8 on, not right after the two channels
    // of the first group.
    p.outputs[8] = out[2].data();
    p.outputs[9] = out[3].data();
    plugin.ProcessAudio(p.inputs.data(), p.outputs.data(), 256, true);
    for (int32_t i = 0; i < 256; ++i) {
        ASSERT_EQ(out[0][i], i >= 10 ? in[i - 10] : 0.0f) << i;
        // The buffers held 0.7, so the group without inputs must be cleared even in bypass, not
        // skipped.
        ASSERT_EQ(out[2][i], 0.0f) << i;
        ASSERT_EQ(out[3][i], 0.0f) << i;
    }
}

TEST(AudioPluginProcessing, BypassDelayFollowsTheLatencyOfTheEffectsOwnSetUpAndKeepsTheNewestAudio) {
    const std::vector<float> x = Noise(2000, 11), y = Noise(1000, 12);
    GainDelayPlugin plugin(300);
    plugin.SetBypass(true);
    plugin.SetUpStereo(1000);
    std::vector<float> out(2000), unused(1000);
    HostPointers p;
    for (int32_t done = 0; done < 2000; done += 1000) {
        p.inputs[0] = p.inputs[1] = x.data() + done;
        p.outputs[0] = out.data() + done;
        p.outputs[1] = unused.data();
        plugin.ProcessAudio(p.inputs.data(), p.outputs.data(), 1000, true);
    }
    for (int32_t i = 0; i < 2000; ++i)
        ASSERT_EQ(out[i], i >= 300 ? x[i - 300] : 0.0f) << i;

    // The effect's set-up lowers its latency: the queues follow it, keeping their newest samples.
    plugin.delayAfterSetUp = 100;
    plugin.InitProcessing();
    EXPECT_EQ(plugin.GetBypassDelayLength(), 100);
    std::vector<float> left(1000), right(1000);
    p.inputs[0] = p.inputs[1] = y.data();
    p.outputs[0] = left.data();
    p.outputs[1] = right.data();
    plugin.ProcessAudio(p.inputs.data(), p.outputs.data(), 1000, true);
    for (int32_t i = 0; i < 1000; ++i) {
        // The kept samples come out first, so frame 99 gives x[1999] and frame 100 gives y[0],
        // with no gap between the old and the new audio.
        const float expected = i >= 100 ? y[i - 100] : x[1900 + i];
        ASSERT_EQ(left[i], expected) << i;
        ASSERT_EQ(right[i], expected) << i;
    }
}

// Set-up gives the delays room for the largest latency, so that a latency change later only moves
// samples, with nothing allocated: the newest audio stays, and the new length is filled with silence.
TEST(AudioPluginProcessing, DelaysResizeWithinTheLargestLatencyWithoutAllocating) {
    const std::vector<float> x = Noise(1000, 13), y = Noise(1000, 14);
    GainDelayPlugin plugin(100);
    // Must be set before set-up, which reserves the room by it. The delay in use at that time is
    // only 100.
    plugin.largestDelay = 400;
    plugin.SetBypass(true);
    plugin.SetUpStereo(1000);
    std::vector<float> left(1000), right(1000);
    HostPointers p;
    p.inputs[0] = p.inputs[1] = x.data();
    p.outputs[0] = left.data();
    p.outputs[1] = right.data();
    plugin.ProcessAudio(p.inputs.data(), p.outputs.data(), 1000, true);

    plugin.delay = 400;
    // The count is copied out so that the counter is gone before the test's own checks run. The
    // starting value of -1 cannot be mistaken for a count of zero.
    long allocations = -1;
    {
        ffttest::AllocationCounter counter;
        plugin.ResizeDelays();
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(plugin.GetBypassDelayLength(), 400);
    p.inputs[0] = p.inputs[1] = y.data();
    plugin.ProcessAudio(p.inputs.data(), p.outputs.data(), 1000, true);
    for (int32_t i = 0; i < 1000; ++i) {
        // Going from 100 to 400 frames puts the 300 new zeros behind the kept audio: x[900] to
        // x[999] play first, then silence for frames 100 to 399, then y[0] at frame 400.
        const float expected = i < 100 ? x[900 + i] : i < 400 ? 0.0f : y[i - 400];
        ASSERT_EQ(left[i], expected) << i;
        ASSERT_EQ(right[i], expected) << i;
    }
}

TEST(AudioPluginProcessing, BypassOfAMonoHostIsDelayedOnBothChannels) {
    GainDelayPlugin plugin(10);
    plugin.SetBypass(true);
    plugin.SetUpChannels(1, 2);
    const std::vector<float> in = Noise(256, 13);
    std::vector<float> left(256), right(256);
    HostPointers p;
    // The host supplies one input only, so the right output has to take its delayed audio from the
    // same channel.
    p.inputs[0] = in.data();
    p.outputs[0] = left.data();
    p.outputs[1] = right.data();
    plugin.ProcessAudio(p.inputs.data(), p.outputs.data(), 256, true);
    for (int32_t i = 0; i < 256; ++i) {
        ASSERT_EQ(left[i], i >= 10 ? in[i - 10] : 0.0f) << i;
        ASSERT_EQ(right[i], left[i]) << i;
    }
}

TEST(AudioPluginProcessing, ParametersKeepTheHostsValueWhenAGlideIsCutShortOrBypassed) {
    // Three ways in which a block with a pending change does not finish its glide: processing
    // throws, the parameter update throws, or the block is bypassed.
    enum class Interruption { BlockFails, UpdateFails, Bypassed };
    for (const Interruption interruption :
         {Interruption::BlockFails, Interruption::UpdateFails, Interruption::Bypassed}) {
        SCOPED_TRACE(static_cast<int>(interruption));
        GainDelayPlugin plugin;
        plugin.gain->value = 0.25;
        plugin.SetUpStereo();
        const std::vector<float> in = Noise(1000, 14);
        std::vector<float> left(1000), right(1000);
        HostPointers p;
        p.inputs[0] = p.inputs[1] = in.data();
        p.outputs[0] = left.data();
        p.outputs[1] = right.data();
        plugin.ProcessAudio(p.inputs.data(), p.outputs.data(), 1000, true);

        plugin.SetParameter(0, 0.5, false);
        plugin.throwInProcess = interruption == Interruption::BlockFails;
        // The glide has begun when the update that completes its start fails.
        plugin.throwInUpdate = interruption == Interruption::UpdateFails;
        plugin.SetBypass(interruption == Interruption::Bypassed);
        plugin.ProcessAudio(p.inputs.data(), p.outputs.data(), 1000, true);
        // The parameter must not stay at a value from the middle of the glide or from before it:
        // the host has set 0.5, and that has to hold after the interrupted block too.
        EXPECT_EQ(plugin.gain->value, 0.5);
        // Each start that was reported must be matched by an end, whichever way the block stopped;
        // the counts are compared with each other, so a case without any glide passes as well.
        EXPECT_EQ(plugin.gain->glideStarts, plugin.gain->glideEnds);

        // The next block starts from the host's value: no glide from the value before.
        plugin.throwInProcess = false;
        plugin.throwInUpdate = false;
        plugin.SetBypass(false);
        plugin.ForgetRecords();
        plugin.ProcessAudio(p.inputs.data(), p.outputs.data(), 1000, true);
        EXPECT_EQ(plugin.subBlocks, (std::vector<int32_t>{1000}));
        EXPECT_EQ(plugin.gain->value, 0.5);
        for (int32_t i = 0; i < 1000; ++i)
            ASSERT_NEAR(left[i], in[i], 1e-6) << i;
    }
}

TEST(AudioPluginProcessing, OversamplingLatencyAndTailFollowTheFactorAndTheRate) {
    struct Case {
        // The effect's latency is given in samples at the raised processing rate, while the
        // expected latency is in host samples. Hence the division by the factor, with 101 samples
        // at factor 2 counting as 50.
        int32_t factor;
        bool linearPhase;
        double rate;
        int32_t effectLatency;
        int32_t latency;
        int32_t tail;
    };
    // Each FIR pass delays by its block and half its kernel: 512 + 256 below a processing rate of 200 kHz,
    // 2048 + 1024 above; the IIR filters add nothing.
    const Case cases[] = {
        {1, true, 44100.0, 100, 100, -1},
        {4, true, 44100.0, 0, 2 * 768 / 4, 16383},
        {4, true, 48000.0, 0, 2 * 768 / 4, 16383},
        {4, true, 88200.0, 0, 2 * 3072 / 4, 16383},
        {2, true, 48000.0, 101, 50 + 2 * 768 / 2, 16383},
        {2, false, 48000.0, 100, 50, 16383},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message()
                     << test.factor << (test.linearPhase ? " linear" : " IIR") << " at " << test.rate);
        GainDelayPlugin plugin(test.effectLatency);
        plugin.SetOversampling(test.factor, test.linearPhase);
        plugin.SetUpStereo(256);
        plugin.SetSampleRate(test.rate);
        // The rate changes after set-up, so the processing is initialised again; the latency, the
        // bypass delay and the effect's own rate are then read for the new rate.
        plugin.InitProcessing();
        EXPECT_EQ(plugin.GetLatency(), test.latency);
        EXPECT_EQ(plugin.GetBypassDelayLength(), test.latency);
        EXPECT_EQ(plugin.GetHostTailSize(), test.tail);
        EXPECT_EQ(plugin.sampleRate, test.rate * test.factor);
    }
}

TEST(AudioPluginProcessing, OversampledProcessingRunsAtTheHigherRateAndPassesTheBandDelayed) {
    constexpr int32_t kLength = 8192;
    constexpr int32_t kBlock = 512;
    constexpr double kPi = 3.14159265358979323846;
    // The phase is computed from the frame index at the host rate of 48000, so the expected output
    // is the same formula at an index moved back by the latency.
    const auto sine = [](double hz, int32_t i) { return 0.5 * std::sin(2.0 * kPi * hz * i / 48000.0); };
    for (const bool linearPhase : {true, false}) {
        SCOPED_TRACE(linearPhase ? "linear phase" : "IIR");
        // In linear phase the left channel alone is processed, 20 samples late at the processing rate; the
        // right one passes through aligned with it.
        GainDelayPlugin plugin(linearPhase ? 20 : 0);
        if (linearPhase)
            plugin.SetChannelMode(NChannelMode::Left);
        plugin.SetOversampling(2, linearPhase);
        plugin.SetUpStereo(kBlock);
        std::vector<float> in(kLength), left(kLength), right(kLength);
        for (int32_t i = 0; i < kLength; ++i)
            in[i] = static_cast<float>(sine(1000.0, i));
        // Counting starts before the first block here, so even the first call after set-up may not
        // allocate. The buffers are created above for that reason.
        ffttest::AllocationCounter counter;
        for (int32_t done = 0; done < kLength; done += kBlock) {
            HostPointers p;
            p.inputs[0] = p.inputs[1] = in.data() + done;
            p.outputs[0] = left.data() + done;
            p.outputs[1] = right.data() + done;
            plugin.ProcessAudio(p.inputs.data(), p.outputs.data(), kBlock, true);
        }
        EXPECT_EQ(counter.Count(), 0);
        EXPECT_EQ(plugin.subBlocks.front(), 2 * kBlock);
        const int32_t latency = plugin.GetLatency();
        // The effect's 20 samples at twice the rate are 10 host samples, and the two filter passes
        // add 2 * 768 / 2 = 768, which makes 778.
        EXPECT_EQ(latency, linearPhase ? 10 + 768 : 0);
        if (linearPhase) {
            // The first 2048 frames are skipped: they include the 778 frames of latency and the
            // filters' response to the sine's start.
            for (int32_t i = 2048; i < kLength; ++i)
                ASSERT_NEAR(left[i], sine(1000.0, i - latency), 1e-3) << i;
        } else {
            // The IIR filters shift the phase but keep the level of the band.
            double power = 0.0;
            // The level is measured over 6144 frames, which at 48 frames a period are 128 whole
            // periods. The mean square is therefore free of a part period, and the root should be
            // 0.5 / sqrt(2), about 0.354.
            for (int32_t i = 2048; i < kLength; ++i)
                power += double(left[i]) * left[i];
            EXPECT_NEAR(std::sqrt(power / (kLength - 2048)), 0.5 / std::sqrt(2.0), 2e-3);
        }
        // Exact equality: in linear phase the processed left and the passed right channel must
        // agree to the last bit, not just in timing.
        EXPECT_EQ(left, right);
    }
}

TEST(AudioPluginProcessing, OversampledOutputIsClippedToTheClipLevel) {
    GainDelayPlugin plugin;
    plugin.gain->value = 1.0; // doubles
    // The doubled sine would reach about 1.0, well above this level, so the limit has to act in
    // each period.
    plugin.clipLevel = 0.6;
    plugin.SetOversampling(2, true);
    plugin.SetUpStereo(512);
    std::vector<float> in(4096), out(4096);
    for (int32_t i = 0; i < 4096; ++i)
        in[i] = static_cast<float>(0.5 * std::sin(i * 0.05));
    for (int32_t done = 0; done < 4096; done += 512) {
        HostPointers p;
        p.inputs[0] = p.inputs[1] = in.data() + done;
        p.outputs[0] = p.outputs[1] = out.data() + done;
        plugin.ProcessAudio(p.inputs.data(), p.outputs.data(), 512, true);
    }
    float peak = 0.0f;
    for (const float sample : out)
        peak = std::max(peak, std::fabs(sample));
    // Equality checks both directions: no sample goes beyond the level and at least one reaches
    // it. Filtering after the limit could push peaks off the exact value, so this depends on the
    // limit applying to the samples the host receives.
    EXPECT_EQ(peak, 0.6f);
}
