/*
 * Runs single audio blocks through the VST 3 adapter around a test plug-in and checks what reaches
 * the plug-in and what the host gets back. The fixture brings the adapter to its active state; a
 * test then fills a block with parameter changes, events, transport or bus pointers, processes it,
 * and reads what the plug-in recorded. Adapter and plug-in keep their state between the blocks of
 * one test, so several tests depend on block order: what had to wait for a lock or an event list
 * must come out in a later block. LockHolder creates the contention by holding the processing lock
 * on a second thread.
 */
#include "VST3TestHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>

namespace {

using namespace vst3test;

class VST3Processing : public ::testing::Test {
protected:
    // The default argument serves the plain fixture, which GoogleTest constructs without
    // arguments; a derived fixture passes a plug-in with other buses.
    explicit VST3Processing(std::unique_ptr<TestPlugin> plugin = std::make_unique<TestPlugin>())
        : adapter(std::move(plugin)) {}

    // The order is that of a VST 3 host: the processing setup has to be given while the component
    // is still inactive. A failed ASSERT here keeps GoogleTest from running the test body, so the
    // tests can rely on an active adapter.
    void SetUp() override {
        ASSERT_EQ(adapter.Component().initialize(nullptr), vst3::kResultOk);
        // Blocks may hold up to 64 samples, which the tests here stay within. The 48000 Hz rate
        // enters the note position that the transport test expects.
        vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, 64, 48000.0};
        ASSERT_EQ(adapter.Processor().setupProcessing(setup), vst3::kResultOk);
        ASSERT_EQ(adapter.Component().setActive(true), vst3::kResultOk);
    }

    vst3::tresult Run(vst3::ProcessData& data) { return adapter.Processor().process(data); }

    /// A block of `frames` that carries only `changes`.
    vst3::tresult RunChanges(ParameterChanges& changes, int32_t frames = 16) {
        StereoBlock block(frames);
        block.data.inputParameterChanges = &changes;
        return Run(block.data);
    }

    AdapterHolder adapter;
};

// Parameters 1, 3, 4 and 0 each cover one rule: of several points only the last is set, and set
// once; an empty queue and a NaN leave the value alone; 1.7 is clamped to 1.0. Parameter 2 gets no
// queue and must keep its 0.3, which shows that the unlisted ids did not spill onto a neighbour.
TEST_F(VST3Processing, TakesTheLastPointOfEachQueueAndOnlyFiniteValuesOfListedParameters) {
    auto& values = adapter.plugin->parameters->values;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ParameterChanges changes;
    changes.Add(1, {0.1, 0.5, 0.9});
    changes.Add(3, {});
    changes.Add(4, {nan});
    changes.Add(0, {1.7});
    changes.Add(TestParameters::kCount, {0.3}); // beyond the plug-in's parameters
    changes.Add(9999, {0.3});
    changes.Add(0x7FFE, {1.0});
    EXPECT_EQ(RunChanges(changes), vst3::kResultOk);
    EXPECT_EQ(values[1], 0.9);
    EXPECT_EQ(adapter.plugin->parameters->sets[1], 1);
    EXPECT_EQ(values[3], 0.4);
    EXPECT_EQ(values[4], 0.5);
    EXPECT_EQ(values[0], 1.0);
    EXPECT_EQ(values[2], 0.3);
}

TEST_F(VST3Processing, ABlockOfNoSamplesAppliesItsChangesAndNothingElse) {
    ParameterChanges changes;
    changes.Add(2, {0.75});
    vst3::ProcessContext context{};
    context.state = vst3::ProcessContext::kTempoValid;
    context.tempo = 99.0;
    // With no samples the parameter change still has to arrive, but the valid tempo in the context
    // must not: the plug-in's tempo stays other than 99 and its transport reports no update.
    StereoBlock block(0);
    block.data.inputParameterChanges = &changes;
    block.data.processContext = &context;
    EXPECT_EQ(Run(block.data), vst3::kResultOk);
    EXPECT_EQ(adapter.plugin->parameters->values[2], 0.75);
    EXPECT_NE(adapter.plugin->tempo, 99.0);
    EXPECT_FALSE(adapter.plugin->GetTransport().tempoUpdated);
}

/// Holds `lock` on a thread of its own from construction until destruction, as another thread that swaps
/// settings in does.
class LockHolder {
public:
    // The constructor returns only once the thread has the lock, so a block run afterwards is
    // certain to find it taken. The same thread that locks also unlocks.
    explicit LockHolder(NSynchronizer& lock)
        : thread_([this, &lock] {
              lock.Lock(NSynchronizer::kWaitForever);
              std::unique_lock<std::mutex> guard(mutex_);
              held_ = true;
              changed_.notify_all();
              changed_.wait(guard, [this] { return done_; });
              lock.Unlock();
          }) {
        std::unique_lock<std::mutex> guard(mutex_);
        changed_.wait(guard, [this] { return held_; });
    }
    ~LockHolder() {
        {
            // The mutex has to be free again before the join below: the thread needs it to return
            // from its wait, so joining with it held would deadlock.
            std::lock_guard<std::mutex> guard(mutex_);
            done_ = true;
        }
        changed_.notify_all();
        // After the join the lock has been released, so a block that follows the holder's scope no
        // longer meets this holder.
        thread_.join();
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool done_ = false;
    // Declared last because members are initialised in declaration order: the thread uses the
    // mutex, the condition and both flags as soon as it starts, so they must exist by then.
    std::thread thread_;
};

TEST_F(VST3Processing, ABusyProcessingLockKeepsChangesForTheNextBlockAndStillWritesTheOutput) {
    {
        LockHolder busyLock(adapter.plugin->GetProcessingLock());
        ParameterChanges changes;
        changes.Add(1, {0.8});
        StereoBlock busy(16);
        // A non-zero input makes the silence check meaningful: input that leaked through would
        // show in the output.
        std::fill(busy.left.begin(), busy.left.end(), 0.5f);
        busy.data.inputParameterChanges = &changes;
        EXPECT_EQ(Run(busy.data), vst3::kResultOk);
        EXPECT_EQ(adapter.plugin->parameters->values[1], 0.2);
        EXPECT_EQ(busy.outLeft, std::vector<float>(16, 0.0f)) << "a block that cannot be processed is silent";
    }
    // This block carries no changes of its own, so 0.8 can only come from the adapter having kept
    // it from the busy block.
    StereoBlock next(16);
    EXPECT_EQ(Run(next.data), vst3::kResultOk);
    EXPECT_EQ(adapter.plugin->parameters->values[1], 0.8);
}

TEST_F(VST3Processing, AChangeThatWaitedForTheProcessingLockLosesToAStateLoadedMeanwhile) {
    auto& values = adapter.plugin->parameters->values;
    // Stored while parameter 1 is at its initial 0.2 and bypass is off, the values that the load
    // must bring back.
    MemoryStream stored;
    ASSERT_EQ(adapter.Component().getState(&stored), vst3::kResultOk);
    {
        LockHolder busyLock(adapter.plugin->GetProcessingLock());
        ParameterChanges changes;
        changes.Add(1, {0.8});
        changes.Add(NAudioPluginVST3Adapter::kBypassId, {1.0});
        // The changes to 0.8 and to bypass are left waiting here, since the lock is held for the
        // whole block.
        RunChanges(changes);
    }
    values[1] = 0.6; // so that the load shows
    MemoryStream state;
    state.bytes = stored.bytes;
    ASSERT_EQ(adapter.Component().setState(&state), vst3::kResultOk);
    // An empty change list gives the adapter a chance to deliver what waited. Had the load not
    // discarded it, parameter 1 would become 0.8 and bypass would turn on.
    ParameterChanges none;
    RunChanges(none);
    EXPECT_EQ(values[1], 0.2);
    EXPECT_FALSE(adapter.plugin->IsBypassed());
    EXPECT_EQ(adapter.Controller().getParamNormalized(1), 0.2);

    // What comes after the load, also when it too must wait, counts.
    {
        LockHolder busyLock(adapter.plugin->GetProcessingLock());
        ParameterChanges later;
        later.Add(1, {0.7});
        RunChanges(later);
    }
    RunChanges(none);
    EXPECT_EQ(values[1], 0.7);
}

// Bypass is on only above one half: 0.51 sets it and 0.5 clears it. Pitch bend is mapped from 0
// ... 1 to -1 ... 1, so 0.75 becomes 2 x 0.75 - 1 = 0.5. A controller's number is its id's
// distance from the first controller id, here 7, and its value passes unscaled.
TEST_F(VST3Processing, BypassAndMidiControllerIdsReachThePlugin) {
    ParameterChanges first;
    first.Add(NAudioPluginVST3Adapter::kBypassId, {0.51});
    first.Add(NAudioPluginVST3Adapter::kPitchBendId, {0.75});
    first.Add(NAudioPluginVST3Adapter::kFirstControllerId + 7, {1.0});
    first.Add(NAudioPluginVST3Adapter::kChannelPressureId, {0.25});
    RunChanges(first);
    EXPECT_TRUE(adapter.plugin->IsBypassed());
    ASSERT_EQ(adapter.plugin->bends.size(), 1u);
    EXPECT_EQ(adapter.plugin->bends[0], 0.5);
    ASSERT_EQ(adapter.plugin->controllers.size(), 1u);
    EXPECT_EQ(adapter.plugin->controllers[0], (std::pair<int32_t, double>(7, 1.0)));
    ASSERT_EQ(adapter.plugin->pressures.size(), 1u);
    EXPECT_EQ(adapter.plugin->pressures[0], (std::pair<int32_t, double>(-1, 0.25)));

    ParameterChanges second;
    second.Add(NAudioPluginVST3Adapter::kBypassId, {0.5});
    RunChanges(second);
    EXPECT_FALSE(adapter.plugin->IsBypassed());
}

TEST_F(VST3Processing, DropsOnlyTheEchoOfTheParameterBeingReported) {
    ComponentHandler handler;
    ASSERT_EQ(adapter.Controller().setComponentHandler(&handler), vst3::kResultTrue);
    // A host that plays the reported value back at once, on the reporting thread, with another change.
    handler.onEdit = [&](vst3::ParamID id, double) {
        ParameterChanges changes;
        changes.Add(id, {0.0});
        changes.Add(4, {0.0});
        RunChanges(changes);
    };
    adapter->SendAutomation(1, 0.6);
    ASSERT_EQ(handler.edits.size(), 1u);
    // Still the initial value: neither the echoed 0.0 nor the reported 0.6 is written to the
    // parameter.
    EXPECT_EQ(adapter.plugin->parameters->values[1], 0.2);
    EXPECT_EQ(adapter.plugin->parameters->values[4], 0.0);

    handler.onEdit = nullptr;
    ParameterChanges later;
    later.Add(1, {0.0});
    RunChanges(later);
    EXPECT_EQ(adapter.plugin->parameters->values[1], 0.0) << "after the report, the same parameter passes";
    // The handler is local to the test while the adapter belongs to the fixture and outlives it,
    // so it has to be detached before it goes out of scope.
    adapter.Controller().setComponentHandler(nullptr);
}

TEST_F(VST3Processing, CopiesTheTransportAndTimesNotesInQuarterNotes) {
    vst3::ProcessContext context{};
    using C = vst3::ProcessContext;
    context.state = C::kPlaying | C::kProjectTimeMusicValid | C::kTempoValid | C::kTimeSigValid;
    context.projectTimeMusic = 8.0;
    context.tempo = 120.0;
    context.timeSigNumerator = 3;
    context.timeSigDenominator = 4;
    context.cycleStartMusic = 4.0;
    context.cycleEndMusic = 12.0; // without the cycle-active flag: no loop
    EventList events;
    vst3::Event on{};
    // Far beyond the 32 samples of the block, so the expected position also shows that the offset
    // is not cut to the block's length. At 120 beats per minute it is exactly one quarter note.
    on.sampleOffset = 24000;
    on.type = vst3::Event::kNoteOnEvent;
    on.noteOn = {3, 60, 0.0f, 0.5f, 0, -1};
    events.events.push_back(on);

    StereoBlock block(32);
    block.data.processContext = &context;
    block.data.inputEvents = &events;
    ASSERT_EQ(Run(block.data), vst3::kResultOk);
    TestPlugin& plugin = *adapter.plugin;
    EXPECT_EQ(plugin.tempo, 120.0);
    EXPECT_EQ(plugin.timeSignatureNumerator, 3);
    EXPECT_EQ(plugin.cycleStart, -1.0);
    EXPECT_EQ(plugin.cycleEnd, -1.0);
    // From 0 to 8 quarter notes at once: a jump, so not yet playing.
    EXPECT_TRUE(plugin.GetTransport().repositioned);
    EXPECT_FALSE(plugin.GetTransport().playing);
    ASSERT_EQ(plugin.notes.size(), 1u);
    EXPECT_EQ(plugin.notes[0].position, 9.0); // 8 + 24000 x 120 / (48000 x 60)
    EXPECT_EQ(plugin.notes[0].channel, 3);
    EXPECT_EQ(plugin.notes[0].note, 60);
    EXPECT_EQ(plugin.notes[0].velocity, 0.5);
    EXPECT_TRUE(plugin.notes[0].on);

    // The second block repeats position 8. The first block's 32 samples last only about 0.0013
    // quarter notes, so this is no jump and the transport now counts as playing; the active flag
    // lets the cycle bounds through.
    context.state |= C::kCycleActive;
    ASSERT_EQ(Run(block.data), vst3::kResultOk);
    EXPECT_TRUE(plugin.GetTransport().playing);
    EXPECT_TRUE(plugin.GetTransport().playingChanged);
    EXPECT_EQ(plugin.cycleStart, 4.0);
    EXPECT_EQ(plugin.cycleEnd, 12.0);
}

// Valid channels are 0 to 15 and valid pitches 0 to 127. The first four notes each break one of
// these bounds, and the fifth sits on both upper limits and must arrive.
TEST_F(VST3Processing, SkipsNotesOutsideTheTablesAndReadsDataEventsWithinTheirSize) {
    EventList events;
    auto note = [&](bool on, int16_t channel, int16_t pitch) {
        vst3::Event event{};
        event.type = on ? vst3::Event::kNoteOnEvent : vst3::Event::kNoteOffEvent;
        if (on)
            event.noteOn = {channel, pitch, 0.0f, 1.0f, 0, -1};
        else
            event.noteOff = {channel, pitch, 1.0f, -1, 0.0f};
        events.events.push_back(event);
    };
    note(true, 16, 60);
    note(true, -1, 60);
    note(true, 0, 128);
    note(false, 0, -5);
    note(true, 15, 127);
    // A one-byte message in a buffer of exactly one byte: nothing beyond it may be read.
    auto single = std::make_unique<uint8_t[]>(1);
    single[0] = 0x90;
    // Only the first three bytes form the message, controller 7 at 127, which arrives as 1.0. The
    // bytes after them must not produce anything more.
    const uint8_t controller[] = {0xB0, 7, 127, 0x55, 0x66, 0x77};
    for (const auto& [bytes, size] :
         {std::pair<const uint8_t*, uint32_t>{single.get(), 1}, {controller, sizeof controller}}) {
        vst3::Event data{};
        data.type = vst3::Event::kDataEvent;
        data.data = {size, vst3::DataEvent::kMidiSysEx, bytes};
        events.events.push_back(data);
    }
    StereoBlock block(16);
    block.data.inputEvents = &events;
    ASSERT_EQ(Run(block.data), vst3::kResultOk);
    ASSERT_EQ(adapter.plugin->notes.size(), 1u);
    EXPECT_EQ(adapter.plugin->notes[0].channel, 15);
    EXPECT_EQ(adapter.plugin->notes[0].note, 127);
    ASSERT_EQ(adapter.plugin->controllers.size(), 1u);
    EXPECT_EQ(adapter.plugin->controllers[0], (std::pair<int32_t, double>(7, 1.0)));
}

TEST_F(VST3Processing, LeavesRoomForAHostsLargerEventRecord) {
    // A host whose event record is larger than ours copies all of it, whatever the event's kind.
    class WideEvents final : public HostObject<vst3::IEventList> {
    public:
        int32_t NT_VST3_CALL getEventCount() override { return 1; }
        vst3::tresult NT_VST3_CALL getEvent(int32_t, vst3::Event& event) override {
            unsigned char record[64] = {};
            vst3::Event note{};
            note.type = vst3::Event::kNoteOnEvent;
            note.noteOn = {2, 64, 0.0f, 0.5f, 0, -1};
            std::memcpy(record, &note, sizeof note);
            // Writes 64 bytes through the reference, so the caller must pass an event that lies in
            // at least that much storage; with a bare event the copy would overwrite whatever
            // follows it.
            std::memcpy(&event, record, sizeof record);
            return vst3::kResultOk;
        }
        vst3::tresult NT_VST3_CALL addEvent(vst3::Event&) override { return vst3::kResultOk; }
    } events;
    StereoBlock block(16);
    block.data.inputEvents = &events;
    ASSERT_EQ(Run(block.data), vst3::kResultOk);
    ASSERT_EQ(adapter.plugin->notes.size(), 1u);
    EXPECT_EQ(adapter.plugin->notes[0].note, 64);
}

// The plug-in's output is twice its input, which makes the expected values 0.5 x i on the left and
// -1.0 on the right.
TEST_F(VST3Processing, HandsStereoBusesToThePlugin) {
    StereoBlock block(16);
    for (int i = 0; i < 16; ++i) {
        block.left[i] = 0.25f * i;
        block.right[i] = -0.5f;
    }
    ASSERT_EQ(Run(block.data), vst3::kResultOk);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(block.outLeft[i], 0.5f * i, 1e-6f);
        EXPECT_NEAR(block.outRight[i], -1.0f, 1e-6f);
    }
    // A host bus wider than a group gives only the group's channels.
    std::vector<float> extra(16 * 6, 3.0f);
    // Channels 2 to 7 each point at their own 16 samples of 3.0, a value that would clearly
    // disturb the output if a surplus channel were mixed in.
    std::array<float*, 8> wide = {block.left.data(), block.right.data()};
    for (int c = 0; c < 6; ++c)
        wide[2 + c] = extra.data() + 16 * c;
    block.input.numChannels = 8;
    block.input.channelBuffers32 = wide.data();
    ASSERT_EQ(Run(block.data), vst3::kResultOk);
    EXPECT_NEAR(block.outRight[3], -1.0f, 1e-6f);

    block.data.numInputs = 0;
    block.data.numOutputs = 0;
    // The marker value shows whether the output buffer was touched: with no buses, even clearing
    // it would be wrong.
    std::fill(block.outLeft.begin(), block.outLeft.end(), -9.0f);
    EXPECT_EQ(Run(block.data), vst3::kResultOk);
    EXPECT_EQ(block.outLeft[0], -9.0f) << "no buses, no processing";
}

class VST3SideChain : public VST3Processing {
protected:
    VST3SideChain() : VST3Processing(std::make_unique<TestPlugin>(2, 1)) {}
};

// The main input counts twice and the side-chain once, and the mono side-chain reaches both
// outputs: 2 x 1.0 + 0.125 = 2.125 on the left, 2 x 2.0 + 0.125 = 4.125 on the right.
TEST_F(VST3SideChain, MapsEachBusToItsOwnGroupWithoutRepeatingChannels) {
    StereoBlock block(8);
    std::fill(block.left.begin(), block.left.end(), 1.0f);
    std::fill(block.right.begin(), block.right.end(), 2.0f);
    std::vector<float> side(8, 0.125f);
    float* sidePointers[] = {side.data()};
    vst3::AudioBusBuffers buses[2] = {block.input, {}};
    buses[1].numChannels = 1;
    buses[1].channelBuffers32 = sidePointers;
    block.data.inputs = buses;
    block.data.numInputs = 2;
    ASSERT_EQ(Run(block.data), vst3::kResultOk);
    EXPECT_NEAR(block.outLeft[5], 2.125f, 1e-6f);
    EXPECT_NEAR(block.outRight[5], 4.125f, 1e-6f);

    // Without the side-chain bus, its group is silent, also when the main bus has more channels than a
    // group of pointers holds.
    std::vector<float> extra(8, 0.5f);
    // Channels 2 to 9 share one buffer of 0.5. If they ran over into the side-chain's group, the
    // outputs would move away from 2.0 and 4.0.
    std::vector<float*> wide(10, extra.data());
    wide[0] = block.left.data();
    wide[1] = block.right.data();
    block.input.numChannels = 10;
    block.input.channelBuffers32 = wide.data();
    block.data.numInputs = 1;
    block.data.inputs = &block.input;
    ASSERT_EQ(Run(block.data), vst3::kResultOk);
    EXPECT_NEAR(block.outLeft[5], 2.0f, 1e-6f);
    EXPECT_NEAR(block.outRight[5], 4.0f, 1e-6f);
}

// Of five messages three become events: the controller and the message whose first byte is no
// status byte are left out. The low half of the status byte is the channel, so 0x91 means channel
// 1, and velocities are divided by 127.
TEST_F(VST3Processing, SendsQueuedNotesInTheFirstBlockThatHasAnEventList) {
    const uint8_t noteOn[4] = {0x91, 60, 100, 0};
    adapter->GenerateMIDIEvent(5, noteOn);
    const uint8_t silentOn[4] = {0x92, 61, 0, 0};
    const uint8_t controller[4] = {0xB0, 7, 100, 0};
    const uint8_t dataByte[4] = {0x45, 1, 2, 0};
    adapter->GenerateMIDIEvent(6, silentOn);
    adapter->GenerateMIDIEvent(7, controller);
    adapter->GenerateMIDIEvent(8, dataByte);
    const uint8_t off[4] = {0x81, 60, 64, 0};
    adapter->GenerateMIDIEvent(9, off);

    // Without an event list the queued notes have nowhere to go, so this block must leave them
    // queued, with their sample offsets unchanged.
    StereoBlock without(16);
    ASSERT_EQ(Run(without.data), vst3::kResultOk);
    EventList out;
    StereoBlock with(16);
    with.data.outputEvents = &out;
    ASSERT_EQ(Run(with.data), vst3::kResultOk);
    ASSERT_EQ(out.events.size(), 3u);

    const vst3::Event& on = out.events[0];
    EXPECT_EQ(on.type, vst3::Event::kNoteOnEvent);
    EXPECT_EQ(on.sampleOffset, 5);
    EXPECT_EQ(on.noteOn.channel, 1);
    EXPECT_EQ(on.noteOn.pitch, 60);
    EXPECT_FLOAT_EQ(on.noteOn.velocity, 100 / 127.0f);
    EXPECT_EQ(on.noteOn.noteId, -1);
    EXPECT_EQ(out.events[1].type, vst3::Event::kNoteOffEvent) << "a note-on of velocity 0 ends the note";
    EXPECT_EQ(out.events[1].noteOff.pitch, 61);
    EXPECT_EQ(out.events[2].type, vst3::Event::kNoteOffEvent);
    EXPECT_EQ(out.events[2].noteOff.channel, 1);
    EXPECT_FLOAT_EQ(out.events[2].noteOff.velocity, 64 / 127.0f);

    // A fresh list for a third block shows that sending empties the queue, so no note is sent
    // twice.
    EventList again;
    with.data.outputEvents = &again;
    ASSERT_EQ(Run(with.data), vst3::kResultOk);
    EXPECT_TRUE(again.events.empty());
}

} // namespace
