/*
 * Checks how a plug-in numbers its parameters across adapters, passes values between host and
 * adapters, and sets up its channels and sample rate. Adapters are added first and
 * RebuildParameterIndex then gives them consecutive global indices, which the set and get calls
 * translate into an adapter and a local index. ValueAdapter, AdapterPlugin and RecordingHost keep
 * counts and lists that the tests compare. The last tests use the plug-in from two threads, where
 * changes must wait for the running block and rebuilds must not disturb the audio.
 */
#include "../PluginTestSupport.h"
#include "GainDelayPlugin.h"

#include "foundation/NRuntime.h"
#include "plugin/audio/NAudioPluginAutomationAdapter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

using audiotest::GainDelayPlugin;
using audiotest::HostPointers;

namespace {

/// `count` plain values, all 0.5 to begin with; records every set.
class ValueAdapter : public NAudioPlugin::AutomationAdapter {
public:
    explicit ValueAdapter(int32_t count, NString name = "Value", int32_t orderKey = 0) : name_(name) {
        SetParameterCount(count);
        SetOrderKey(orderKey);
        values.assign(static_cast<size_t>(count), 0.5);
    }
    // Answers a bad index with -1.0, which no parameter holds, so a wrong local index shows up in
    // a comparison.
    double GetParameter(int32_t index) const override {
        return index >= 0 && index < GetParameterCount() ? values[index] : -1.0;
    }
    // Records the call before checking the index, so a set that was routed wrongly is noticed even
    // though it changes no value.
    void SetParameter(int32_t index, double value, bool) override {
        sets.push_back({index, value});
        if (index >= 0 && index < GetParameterCount())
            values[index] = value;
    }
    NString GetParameterName(int32_t) const override { return name_; }
    void ConnectEvents() override { ++connects; }
    void UpdateControl() override { ++updates; }

    std::vector<double> values;
    std::vector<std::pair<int32_t, double>> sets;
    int32_t connects = 0;
    std::atomic<int32_t> updates{0};

private:
    NString name_;
};

/// A plug-in with adapters of the given counts, owned by it; a list of temporary ones is added anew on
/// every rebuild.
class AdapterPlugin : public NAudioPlugin {
public:
    // Hands the adapter to the plug-in and returns a reference that stays valid until the plug-in
    // drops the adapter. For a temporary one that is the next rebuild.
    ValueAdapter& Add(int32_t count, NString name = "Value", int32_t orderKey = 0, bool temporary = false) {
        auto adapter = std::make_unique<ValueAdapter>(count, name, orderKey);
        ValueAdapter& added = *adapter;
        adapter->SetTemporary(temporary);
        adapter->SetOwner(this);
        AddAutomationAdapter(std::move(adapter));
        return added;
    }

    int32_t temporaryCount = 4;
    int32_t rebuilt = 0;
    int32_t folds = 0;

protected:
    // Called by the plug-in during a rebuild, after the old temporary adapters are dropped. The
    // order key 10 puts the new ones behind those with lower keys.
    void AddTemporaryAutomationAdapters() override { Add(temporaryCount, "Extra", 10, true); }
    void OnParameterIndexRebuilt() override { ++rebuilt; }
    // Returns true, so that ApplyGainCorrection can succeed and its result depends on the factor
    // alone.
    bool FoldGainCorrection(double) override {
        ++folds;
        return true;
    }
};

class RecordingHost : public NAudioPluginAdapter {
public:
    void SendAutomation(int32_t index, double value) override { sent.push_back({index, value}); }
    // Keeps the offset and the status byte; the data bytes are not recorded.
    void GenerateMIDIEvent(int32_t offset, const uint8_t message[4]) override {
        midi.push_back({offset, message[0]});
    }
    std::vector<std::pair<int32_t, double>> sent;
    std::vector<std::pair<int32_t, int32_t>> midi;
};

} // namespace

TEST(AudioPluginParameters, GlobalIndicesReachTheCoveringAdapterAndNothingOutsideThem) {
    AdapterPlugin plugin;
    ValueAdapter& first = plugin.Add(3);
    // An adapter without parameters covers no index but still has a first index. The counts 3, 0,
    // 1, 2 give the first indices 0, 3, 3 and 4, so a search by first index alone could stop at
    // this one for index 3.
    ValueAdapter& empty = plugin.Add(0);
    ValueAdapter& second = plugin.Add(1);
    ValueAdapter& third = plugin.Add(2);
    plugin.RebuildParameterIndex();
    ASSERT_EQ(plugin.GetParameterCount(), 6);

    plugin.SetParameter(3, 0.9, false);
    // Global 5 is local 1 of the third adapter, which begins at 4.
    plugin.SetParameter(5, 0.1, false);
    EXPECT_EQ(second.values[0], 0.9);
    EXPECT_EQ(third.values[1], 0.1);
    EXPECT_EQ(empty.GetFirstIndex(), 3);
    EXPECT_EQ(plugin.GetParameter(3), 0.9);

    // Includes the indices just outside both ends and the smallest int32_t, for which subtracting
    // a first index would overflow.
    for (const int32_t outside : {-1, 6, 1000, std::numeric_limits<int32_t>::min()}) {
        SCOPED_TRACE(outside);
        plugin.SetParameter(outside, 0.3, false);
        plugin.SetParameterIfChanged(outside, 0.3, false);
        EXPECT_EQ(plugin.GetParameter(outside), 0.0);
        EXPECT_EQ(plugin.GetParameterDefaultValue(outside), 0.5);
        EXPECT_EQ(plugin.GetParameterType(outside), 1);
        EXPECT_TRUE(plugin.GetParameterName(outside).IsEmpty());
        EXPECT_EQ(plugin.FindAutomationAdapter(outside), -1);
    }
    // Only the two sets with valid indices arrived; the eight outside reached no adapter.
    EXPECT_EQ(first.sets.size() + empty.sets.size() + second.sets.size() + third.sets.size(), 2u);
}

TEST(AudioPluginParameters, SetIfChangedIgnoresDifferencesUpTo1e7) {
    AdapterPlugin plugin;
    ValueAdapter& adapter = plugin.Add(1);
    plugin.RebuildParameterIndex();
    plugin.SetParameterIfChanged(0, 0.5 + 5e-8, false);
    // A NaN is no change either. Comparisons with NaN are false, so the outcome depends on which
    // way round the difference is tested.
    plugin.SetParameterIfChanged(0, std::numeric_limits<double>::quiet_NaN(), false);
    EXPECT_TRUE(adapter.sets.empty());
    // 2e-7 is above the limit of 1e-7 and gets through, where the 5e-8 before did not.
    plugin.SetParameterIfChanged(0, 0.5 + 2e-7, false);
    EXPECT_EQ(adapter.sets.size(), 1u);
}

TEST(AudioPluginParameters, IdentifiersJoinPrefixGroupAndName) {
    struct Case {
        const char* prefix;
        const char* group;
        const char* expected;
    };
    const Case cases[] = {
        {"", "", "Gain"},
        {"Band 1", "Shape", "Band 1 - Shape - Gain"},
        {"Band 1", "", "Band 1 - Gain"},
        {"", "Shape", "Shape - Gain"},
    };
    for (const Case& test : cases) {
        // A new plug-in for each case, so the adapter under test is at index 0.
        AdapterPlugin plugin;
        ValueAdapter& adapter = plugin.Add(1, "Gain");
        adapter.SetIDPrefix(test.prefix);
        adapter.SetGroupText(test.group);
        plugin.RebuildParameterIndex();
        EXPECT_EQ(testsupport::Utf8(plugin.GetParameterID(0)), test.expected);
    }
}

TEST(AudioPluginParameters, TemporaryAdaptersAreHiddenAndRebuiltWithoutDuplicatingTheOthers) {
    AdapterPlugin plugin;
    ValueAdapter& gain = plugin.Add(10, "Gain", 0);
    // Four temporary parameters count in the total of 14 but not in the 10 that GetParameterCount
    // reports.
    plugin.Add(plugin.temporaryCount, "Extra", 10, true);
    plugin.RebuildParameterIndex();
    EXPECT_EQ(plugin.GetParameterCount(), 10);
    EXPECT_EQ(plugin.GetTotalParameterCount(), 14);

    // Two rounds, because leftovers would add up: if the old temporary adapter survived, the first
    // round would already give 3 adapters and 18 parameters.
    for (int32_t round = 1; round <= 2; ++round) {
        plugin.RebuildTemporaryAutomationAdapters();
        EXPECT_EQ(plugin.GetAutomationAdapterCount(), 2);
        EXPECT_EQ(plugin.GetParameterCount(), 10);
        EXPECT_EQ(plugin.GetTotalParameterCount(), 14);
        EXPECT_EQ(plugin.rebuilt, round);
        // One connection per rebuild of the temporary adapters. The plain RebuildParameterIndex
        // before the loop added to neither this counter nor rebuilt.
        EXPECT_EQ(gain.connects, round);
    }
    // Hidden parameters can be found by identifier. Four of them share this name, and the first,
    // right behind the ten visible ones, is returned.
    EXPECT_EQ(plugin.FindParameterByIdentifier("Extra"), 10);
    plugin.DestroyTemporaryAutomationAdapters();
    EXPECT_EQ(plugin.GetAutomationAdapterCount(), 1);
}

// A and B have equal keys and were added in that order, so the sort must be stable: keys 0, 1, 1,
// 2 read D, A, B, C.
TEST(AudioPluginParameters, RebuildingSortsByOrderKeyAndKeepsTheOrderOfEqualKeys) {
    AdapterPlugin plugin;
    plugin.Add(1, "C", 2);
    plugin.Add(1, "A", 1);
    plugin.Add(1, "B", 1);
    plugin.Add(1, "D", 0);
    plugin.RebuildParameterIndex();
    NString names;
    for (int32_t i = 0; i < plugin.GetParameterCount(); ++i)
        names += plugin.GetParameterName(i);
    EXPECT_EQ(testsupport::Utf8(names), "DABC");
}

TEST(AudioPluginParameters, DroppingTemporaryAdaptersEndsTheirInterpolation) {
    GainDelayPlugin plugin;
    auto extra = std::make_unique<audiotest::GainAdapter>();
    extra->SetTemporary(true);
    plugin.AddAutomationAdapter(std::move(extra));
    plugin.RebuildParameterIndex();
    plugin.SetUpStereo();
    std::vector<float> in(1000, 0.25f), out(1000);
    HostPointers p;
    p.inputs[0] = p.inputs[1] = in.data();
    p.outputs[0] = p.outputs[1] = out.data();
    // Runs a block while the temporary adapter is still there, so dropping it happens after
    // processing has begun.
    plugin.ProcessAudio(p.inputs.data(), p.outputs.data(), 1000, true);
    plugin.DestroyTemporaryAutomationAdapters();
    // Clears the sub-block list, so that the check at the end sees the second block alone.
    plugin.ForgetRecords();
    // A changed value would normally make the next block glide, which splits it into sub-blocks.
    plugin.SetParameter(0, 0.9, false);
    // The table that named the dropped adapter is gone: the block runs whole, without a glide.
    plugin.ProcessAudio(p.inputs.data(), p.outputs.data(), 1000, true);
    EXPECT_EQ(plugin.subBlocks, (std::vector<int32_t>{1000}));
}

TEST(AudioPluginParameters, AutomationAndMIDIReachTheHostAdapter) {
    AdapterPlugin plugin;
    RecordingHost host;
    plugin.SetHostAdapter(&host);
    ValueAdapter& visible = plugin.Add(3, "Visible");
    // Temporary, hence hidden from the host: its two parameters must be missing from what is sent.
    plugin.Add(2, "Hidden", 1, true);
    plugin.RebuildParameterIndex();
    visible.values = {0.1, 0.2, 0.3};
    plugin.SendAllParametersToHost();
    EXPECT_EQ(host.sent, (std::vector<std::pair<int32_t, double>>{{0, 0.1}, {1, 0.2}, {2, 0.3}}));

    host.sent.clear();
    struct Case {
        double value;
        double nudged;
    };
    // The value is sent twice, first moved by 1e-10 and then as it is, so the host sees a change
    // even if it already had that value. The move goes up, except at 1.0, where it would leave the
    // range and goes down instead.
    for (const Case test : {Case{0.0, 1e-10}, Case{1.0, 1.0 - 1e-10}, Case{1e-10, 2e-10}}) {
        visible.SendAutomationValueWithChange(1, test.value);
        EXPECT_EQ(host.sent, (std::vector<std::pair<int32_t, double>>{{1, test.nudged}, {1, test.value}}));
        host.sent.clear();
    }

    // A note-on on the first channel: key 60, velocity 100. The host adapter takes four bytes, so
    // the last is filled with 0.
    const uint8_t message[4] = {0x90, 60, 100, 0};
    plugin.GenerateMIDIEvent(12, message);
    EXPECT_EQ(host.midi, (std::vector<std::pair<int32_t, int32_t>>{{12, 0x90}}));
}

TEST(AudioPluginParameters, RandomizationStaysWithinTheRange) {
    ValueAdapter adapter(50);
    adapter.values.assign(50, 0.9);
    // An amount of 0 still sets all 50 values, each to what it was.
    adapter.Randomize(0.0);
    for (const double value : adapter.values)
        EXPECT_EQ(value, 0.9);
    EXPECT_EQ(adapter.sets.size(), 50u);
    // 0.9 may move by 0.5 either way, so 0.4 is the lowest result and anything above 1.0 is cut
    // off.
    adapter.Randomize(0.5);
    for (const double value : adapter.values) {
        EXPECT_GE(value, 0.4);
        EXPECT_LE(value, 1.0);
    }
    // Comparisons with NaN fail, so the checks below would also catch a NaN amount that got into
    // the values.
    for (const double amount : {1.0, std::numeric_limits<double>::quiet_NaN()}) {
        adapter.Randomize(amount);
        for (const double value : adapter.values) {
            EXPECT_GE(value, 0.0);
            EXPECT_LE(value, 1.0);
        }
    }
}

TEST(AudioPluginParameters, RandomizationDrawsFromTheSharedSequence) {
    uint32_t x = 12345;
    // Repeats the shared generator: multiply and add modulo 2^32, then take bits 16 to 30 and
    // scale them to 0 ... 1. From 12345 the state becomes 2644521496, which gives 7584 / 32767,
    // about 0.2315.
    const auto next = [&x] {
        x = x * 214013u + 2531011u;
        return ((x >> 16) & 0x7FFF) / 32767.0;
    };
    // Seeds with x before next() has run, so both sequences start from the same state.
    NRuntime::Get().Random32().Seed(x);
    ValueAdapter first(2), second(2);
    first.values.assign(2, 0.9);
    second.values.assign(2, 0.9);
    // Fresh values, the second adapter continuing the sequence where the first left it.
    first.Randomize(1.0);
    second.Randomize(1.0);
    // Must visit the adapters in the order they were randomised, as each call of next() moves the
    // expected sequence on.
    for (const ValueAdapter* adapter : {&first, &second})
        for (const double value : adapter->values)
            EXPECT_EQ(value, next());
    // A partial amount moves each value by (r / 32767 - 0.5) x 2 x amount, within 0 ... 1.
    first.values.assign(2, 0.9);
    // With amount 0.5 the factors come to 1, so a value moves by -0.5 ... 0.5. A draw of 0.2315
    // would take 0.9 to 0.6315, and one of 1 would give 1.4, limited to 1.0.
    first.Randomize(0.5);
    for (const double value : first.values)
        EXPECT_EQ(value, std::clamp(0.9 + (next() - 0.5) * 2.0 * 0.5, 0.0, 1.0));
}

TEST(AudioPluginSetUp, ChannelCountsReinitialiseOnlyWhenTheirMaximumChanges) {
    GainDelayPlugin plugin;
    plugin.SetChannelCounts(2, 2);
    EXPECT_EQ(plugin.initCount, 1);
    plugin.SetChannelCounts(2, 2);
    // One input and two outputs still have a maximum of 2, so the buffers need no new set-up, but
    // the input count is taken over. The -1 in the next call then leaves it at 1.
    plugin.SetChannelCounts(1, 2);
    plugin.SetChannelCounts(-1, 2);
    EXPECT_EQ(plugin.initCount, 1);
    EXPECT_EQ(plugin.GetHostInputChannels(), 1);

    for (int32_t i = 0; i < 6; ++i)
        plugin.GetInputChannelNames().Add("In");
    // Six channels in groups of two, the grouping in force before it is changed below.
    EXPECT_EQ(plugin.GetInputGroupCount(), 3);
    plugin.SetChannelsPerGroup(8);
    // A partly filled group is a group: a stereo host of a surround plug-in still has its bus.
    EXPECT_EQ(plugin.GetInputGroupCount(), 1);
}

TEST(AudioPluginSetUp, EffectChannelsFollowTheMode) {
    GainDelayPlugin plugin;
    // Set before the channels, since the number of effect channels is derived from the mode: the
    // middle of a stereo pair is one channel.
    plugin.SetChannelMode(NChannelMode::Mid);
    plugin.SetUpStereo();
    EXPECT_EQ(plugin.GetProcessingEffectOutputChannels(), 1);
    plugin.SetUpChannels(1, 1);
    EXPECT_EQ(plugin.GetProcessingEffectOutputChannels(), 1);
    EXPECT_EQ(plugin.GetLatency(), 0);
    EXPECT_EQ(plugin.GetHostTailSize(), -1);
}

TEST(AudioPluginSetUp, GainCorrectionOnlyForAPositiveFiniteFactor) {
    AdapterPlugin plugin;
    // NaN and infinity are listed apart because a test for being above 0 alone would let infinity
    // through.
    for (const double factor :
         {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(plugin.ApplyGainCorrection(factor)) << factor;
    }
    EXPECT_EQ(plugin.folds, 0);
    // A factor of 1 is folded in like any other, although it changes no level.
    EXPECT_TRUE(plugin.ApplyGainCorrection(1.0));
    EXPECT_TRUE(plugin.ApplyGainCorrection(0.01));
    EXPECT_EQ(plugin.folds, 2);
}

TEST(AudioPluginSetUp, ProductKeyLeavesOutBlanks) {
    NAudioPlugin plugin;
    plugin.SetProductName(u"Plot \tShaper X");
    EXPECT_EQ(testsupport::Utf8(plugin.GetProductKey()), "PlotShaperX");
}

TEST(AudioPluginSetUp, SampleRatesOutsideTheUsableRangeAreIgnored) {
    NAudioPlugin plugin;
    // Sets a valid rate first, so that a refused one can be recognised by the old rate still being
    // there.
    plugin.SetSampleRate(48000.0);
    // 2e10 Hz made the analyser's frame counts overflow an int.
    for (const double rate : {0.0, -44100.0, std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(), 1.5e7, 2e10}) {
        plugin.SetSampleRate(rate);
        EXPECT_EQ(plugin.GetHostSampleRate(), 48000.0) << rate;
        // Both the host's rate and the one used for processing must be kept, or the two would
        // disagree.
        EXPECT_EQ(plugin.sampleRate, 48000.0) << rate;
    }
}

TEST(AudioPluginParameters, HostParameterChangesAndMIDIWaitForTheBlockInProgress) {
    AdapterPlugin plugin;
    ValueAdapter& adapter = plugin.Add(1);
    plugin.RebuildParameterIndex();
    std::atomic<bool> done{false};
    std::thread host;
    {
        // What a block holds while it runs.
        NSynchronizerLocker block(plugin.GetPluginLock());
        // Starts while this thread holds the lock, so both calls have to wait. Controller 7 at 127
        // is full volume and gives 1.0.
        host = std::thread([&] {
            plugin.SetParameter(0, 0.9, false);
            const uint8_t volume[4] = {0xB0, 7, 127, 0};
            plugin.ProcessMIDIEvent(0, volume);
            done = true;
        });
        // Gives the thread time to reach the lock. A slow start cannot make the test fail, it only
        // makes the checks below easier to pass.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(done);
        EXPECT_EQ(adapter.values[0], 0.5);
    }
    // Must come after the scope that holds the lock; joining inside it would wait for a thread
    // that waits for this one.
    host.join();
    EXPECT_EQ(adapter.values[0], 0.9);
    EXPECT_EQ(plugin.volume, 1.0);
}

TEST(AudioPluginParameters, TemporaryAdaptersCanBeRebuiltWhileAudioRuns) {
    /// Its temporary adapter glides too, so that blocks use the interpolation table that rebuilds replace.
    class RebuildingPlugin : public GainDelayPlugin {
    protected:
        void AddTemporaryAutomationAdapters() override {
            auto extra = std::make_unique<audiotest::GainAdapter>();
            extra->SetTemporary(true);
            AddAutomationAdapter(std::move(extra));
        }
    };
    RebuildingPlugin plugin;
    plugin.RebuildTemporaryAutomationAdapters();
    plugin.SetUpStereo();
    std::atomic<bool> stop{false};
    // Processes blocks without pause, so that the rebuilds below fall before, into and after
    // blocks in varying ways.
    std::thread audio([&] {
        std::vector<float> in(1000, 0.25f), out(1000);
        HostPointers p;
        p.inputs[0] = p.inputs[1] = in.data();
        p.outputs[0] = p.outputs[1] = out.data();
        while (!stop)
            plugin.ProcessAudio(p.inputs.data(), p.outputs.data(), 1000, true);
    });
    // Changes the values in every round, with periods of 7 and 5, so there is something to glide
    // to. Parameter 1 belongs to the temporary adapter, which is replaced right afterwards and
    // gets the next value as a new object.
    for (int32_t round = 0; round < 200; ++round) {
        plugin.SetParameter(0, (round % 7) / 7.0, false);
        plugin.SetParameter(1, (round % 5) / 5.0, false);
        plugin.RebuildTemporaryAutomationAdapters();
    }
    stop = true;
    // The thread uses the plug-in and stop, both local here, so it has to end before they go.
    audio.join();
    // After 200 rebuilds there is still one lasting adapter and one temporary one, the latter
    // counted only in the total.
    EXPECT_EQ(plugin.GetAutomationAdapterCount(), 2);
    EXPECT_EQ(plugin.GetTotalParameterCount(), 2);
    EXPECT_EQ(plugin.GetParameterCount(), 1);
}
