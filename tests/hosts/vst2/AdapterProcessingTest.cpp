/*
 * Drives the adapter's audio path as a host would, through the effect record's function pointers
 * and the event request. The first test covers the regrouping of host channels alone; the others
 * use an AdapterFixture, whose fake host and test plug-in record what reached them. Block supplies
 * stereo buffers and HostEvents an event list, both made of pointers into their own storage.
 * Several tests run block after block on one fixture, since transport and pending MIDI depend on
 * what came before.
 */
#include "VSTTestSupport.h"

#include "hosts/vst2/NVST2ChannelGroups.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>

namespace {

using namespace vst2test;
using nt::vst2::EffectOpcode;

TEST(VSTChannelGroups, HostChannelsAreRegroupedIntoGroupsOfEight) {
    float buffers[6][1];
    float* b[6] = {buffers[0], buffers[1], buffers[2], buffers[3], buffers[4], buffers[5]};
    float* grouped[kGroupedChannelSlots];
    // Copies the eight slots of group g, so group 1 is slots 8 to 15, and a whole group can be
    // compared at once.
    const auto group = [&](int32_t g) { return std::vector<float*>(grouped + g * 8, grouped + g * 8 + 8); };
    const std::vector<float*> none(8, nullptr);

    // Two stereo groups, the host's third pointer null: the side chain is absent.
    float* host[4] = {b[0], b[1], nullptr, b[3]};
    NGroupHostChannels(host, 4, 2, grouped);
    // The group has two channels, so the second one fills slots 2 to 7 as well.
    EXPECT_EQ(group(0), (std::vector<float*>{b[0], b[1], b[1], b[1], b[1], b[1], b[1], b[1]}));
    // The group starts at the null third pointer, and the valid fourth one does not rescue it: all
    // eight slots become null.
    EXPECT_EQ(group(1), none);
    EXPECT_EQ(group(2), none);

    // A last group the host fills in part takes what there is; nothing past the host's pointers is read.
    float* three[3] = {b[0], b[1], b[2]};
    // Three channels in pairs leave b[2] alone in the second group, where it takes the place of
    // the missing partner too.
    NGroupHostChannels(three, 3, 2, grouped);
    EXPECT_EQ(group(1), (std::vector<float*>{b[2], b[2], b[2], b[2], b[2], b[2], b[2], b[2]}));

    // Mono groups.
    float* mono[2] = {b[4], b[5]};
    NGroupHostChannels(mono, 2, 1, grouped);
    EXPECT_EQ(group(0), std::vector<float*>(8, b[4]));
    EXPECT_EQ(group(1), std::vector<float*>(8, b[5]));

    // Without an array or without channels the slots must still be written as null, because they
    // hold the pointers of the call before.
    NGroupHostChannels(nullptr, 4, 2, grouped);
    EXPECT_EQ(group(0), none);
    NGroupHostChannels(host, 0, 2, grouped);
    EXPECT_EQ(group(0), none);
}

/// Stereo blocks through the record's functions.
struct Block {
    // Outputs start at 1.0, a value that tells an untouched sample from a silenced, replaced or
    // added one.
    explicit Block(int32_t frames, float value = 0.25f)
        : in(2, std::vector<float>(frames, value)), out(2, std::vector<float>(frames, 1.0f)) {
        inputs[0] = in[0].data();
        inputs[1] = in[1].data();
        outputs[0] = out[0].data();
        outputs[1] = out[1].data();
    }
    std::vector<std::vector<float>> in, out;
    // These point into the object's own vectors, so a copied Block would still refer to the
    // samples of the original.
    float* inputs[2];
    float* outputs[2];
};

TEST(VSTAdapterProcessing, ReplacingWritesAndAccumulatingAddsTheProcessedBlock) {
    AdapterFixture f;
    f.plugin->values[0] = 1.0; // gain 2
    Block replacing(64);
    f.effect->processReplacing(f.effect, replacing.inputs, replacing.outputs, 64);
    Block adding(64);
    f.effect->process(f.effect, adding.inputs, adding.outputs, 64);
    // With gain 2 the input 0.25 becomes 0.5; replacing leaves just that, while accumulating adds
    // it to the 1.0 already there and gives 1.5.
    for (int c = 0; c < 2; ++c) {
        EXPECT_FLOAT_EQ(replacing.out[c][10], 0.5f) << c;
        EXPECT_FLOAT_EQ(adding.out[c][10], 1.5f) << c;
        EXPECT_FLOAT_EQ(replacing.in[c][10], 0.25f) << "inputs are only read";
    }
}

TEST(VSTAdapterProcessing, GroupsOfEightReachThePlugInWithEveryChannel) {
    // Eight channels a group, the main bus and a side chain: the host's arrays already have the layout.
    TestPlugin::Layout layout;
    layout.inputs = 16;
    layout.outputs = 8;
    layout.perGroup = 8;
    AdapterFixture f(layout);
    f.plugin->values[0] = 1.0; // gain 2
    std::vector<std::vector<float>> in(16, std::vector<float>(32, 0.25f)),
        out(8, std::vector<float>(32, 1.0f));
    // The record takes arrays of channel pointers, 16 for the inputs and 8 for the outputs, which
    // matches the layout's counts.
    std::vector<float*> inputs, outputs;
    for (auto& channel : in)
        inputs.push_back(channel.data());
    for (auto& channel : out)
        outputs.push_back(channel.data());
    f.effect->processReplacing(f.effect, inputs.data(), outputs.data(), 32);
    EXPECT_FLOAT_EQ(out[0][5], 0.5f) << "processed";
    EXPECT_FLOAT_EQ(out[1][31], 0.5f) << "processed";
    // The value of the further channels is left open; it only must differ from the initial 1.0,
    // which shows that the channel was written.
    for (int c = 2; c < 8; ++c)
        EXPECT_NE(out[c][31], 1.0f) << c << ": every channel of the host's bus is written";
}

TEST(VSTAdapterProcessing, ABlockThePlugInCannotProcessIsSilentWithinTheHostsArrays) {
    // The host's arrays hold exactly its two channels (on the heap, so that the address sanitizer sees a
    // read past them); the plug-in, busy with its state on another thread, silences its outputs.
    AdapterFixture f;
    Block block(64);
    // Vectors of exactly two pointers replace the arrays inside Block, where a read past the
    // inputs would land in the outputs unnoticed.
    const std::vector<float*> inputs(block.inputs, block.inputs + 2);
    const std::vector<float*> outputs(block.outputs, block.outputs + 2);
    // Two promises fix the order: the block starts only once the other thread holds the lock, and
    // that thread lets go only after the block has returned. Without the first, the block could
    // win the lock and be processed normally.
    std::promise<void> locked, done;
    std::thread state([&] {
        NSynchronizerLocker guard(f.plugin->GetProcessingLock());
        locked.set_value();
        done.get_future().wait();
    });
    locked.get_future().wait();
    f.effect->processReplacing(f.effect, const_cast<float**>(inputs.data()),
                               const_cast<float**>(outputs.data()), 64);
    // Must come before the join, since the thread waits for it with the lock held.
    done.set_value();
    state.join();
    // Zero, not the initial 1.0: a block that cannot be processed is written as silence and not
    // left as it was. The first and the last sample of the 64 stand for the whole range.
    EXPECT_EQ(block.out[0][0], 0.0f);
    EXPECT_EQ(block.out[1][63], 0.0f);
}

TEST(VSTAdapterProcessing, AnEmptyBlockOrMissingOutputsDoNothing) {
    AdapterFixture f;
    // An event waits to be sent, so that the zero event calls below show the early return and not
    // merely a lack of events.
    f.plugin->toSend.push_back({0x90, 60, 100, 0});
    Block block(16);
    f.effect->processReplacing(f.effect, block.inputs, block.outputs, 0);
    f.effect->processReplacing(f.effect, block.inputs, nullptr, 16);
    // A negative length counts as empty as well.
    f.effect->processReplacing(f.effect, block.inputs, block.outputs, -5);
    EXPECT_EQ(f.host.timeRequests, 0);
    EXPECT_EQ(f.host.eventCalls, 0);
    EXPECT_EQ(block.out[0][0], 1.0f);
}

TEST(VSTAdapterProcessing, TransportFollowsTheHostFromBlockToBlock) {
    AdapterFixture f;
    f.host.time.timeSignatureNumerator = 6;
    f.host.time.timeSignatureDenominator = 8;
    f.host.time.barStart = 10.4;
    f.host.time.cycleStart = 8.0;
    // The cycle starts and ends at 8.0, so it has no length; the plug-in is told -1 for both ends.
    f.host.time.cycleEnd = 8.0;
    f.host.time.musicalPosition = 4.0;
    f.host.time.tempo = 93.0;
    Block block(32);
    const auto run = [&] { f.effect->processReplacing(f.effect, block.inputs, block.outputs, 32); };

    run(); // from the last position 0 to 4: a jump
    EXPECT_EQ(f.host.lastTimeMask, 0x3EC7);
    // Held as a reference, so that the checks below see the state after each further block.
    const NHostTransport& transport = f.plugin->GetTransport();
    // The host's 10.4 arrives as 10.5, the nearest whole number of eighths in a 6/8 bar.
    EXPECT_DOUBLE_EQ(f.plugin->barStart, 10.5);
    EXPECT_EQ(f.plugin->timeSignatureNumerator, 6);
    EXPECT_DOUBLE_EQ(f.plugin->tempo, 93.0);
    EXPECT_EQ(f.plugin->cycleStart, -1.0);
    EXPECT_EQ(f.plugin->cycleEnd, -1.0);
    EXPECT_TRUE(transport.positionUpdated && transport.tempoUpdated);

    // Half a quarter further is a plain advance and no jump, so now the playing flag is taken over
    // from the host.
    f.host.time.musicalPosition = 4.5;
    run();
    EXPECT_TRUE(transport.playing);
    EXPECT_TRUE(transport.playingChanged);

    // From 4.5 to 16.0 is a jump again. The cycle now runs from 8.0 to 16.0, so its end is passed
    // on.
    f.host.time.musicalPosition = 16.0;
    f.host.time.cycleEnd = 16.0;
    run();
    EXPECT_TRUE(transport.repositioned);
    EXPECT_TRUE(transport.playing) << "a jump keeps the playing flag as it was";
    EXPECT_FALSE(transport.playingChanged);
    EXPECT_DOUBLE_EQ(f.plugin->position, 16.0);
    EXPECT_DOUBLE_EQ(f.plugin->cycleEnd, 16.0) << "the cycle-active flag is not consulted";

    // A small step from the new position ends the repositioned state, which therefore lasts for
    // the one block.
    f.host.time.musicalPosition = 16.25;
    run();
    EXPECT_FALSE(transport.repositioned);
    EXPECT_TRUE(transport.playing);

    f.host.time.flags = 0;
    run();
    EXPECT_FALSE(transport.playing);
    EXPECT_TRUE(transport.playingChanged);

    // Values that cannot be right leave the plug-in's as they were.
    f.host.time.tempo = 0.0;
    f.host.time.timeSignatureDenominator = 0;
    f.host.time.musicalPosition = std::numeric_limits<double>::quiet_NaN();
    run();
    EXPECT_DOUBLE_EQ(f.plugin->tempo, 93.0);
    EXPECT_EQ(f.plugin->timeSignatureDenominator, 8);
    // The NaN is dropped and the position stays at 16.25, the last good one. Tempo 0 and
    // denominator 0 are ignored in the same way.
    EXPECT_DOUBLE_EQ(f.plugin->position, 16.25);
}

TEST(VSTAdapterProcessing, APlugInWithoutTransportIsNotAskedForIt) {
    AdapterFixture f;
    f.plugin->SetNeedsTransport(false);
    Block block(8);
    f.effect->processReplacing(f.effect, block.inputs, block.outputs, 8);
    EXPECT_EQ(f.host.timeRequests, 0);
    // The flag is set although the host was not asked once.
    EXPECT_TRUE(f.plugin->GetTransport().positionUpdated);
}

/// A host's event list of up to eight events.
struct HostEvents {
    nt::vst2::MidiEvent midi[8]{};
    alignas(nt::vst2::EventList) unsigned char block[nt::vst2::EventListSize(8)];
    // Refers to the block of this same object, as the entries do to midi, so a HostEvents must
    // stay where it was built.
    nt::vst2::EventList* list = reinterpret_cast<nt::vst2::EventList*>(block);

    // Room is for eight events. The entry and its event share the index count, which goes up only
    // after both are filled.
    void Add(int32_t type, int32_t delta, uint8_t status, uint8_t data1, uint8_t data2) {
        nt::vst2::MidiEvent& event = midi[list->count];
        event.type = type;
        event.byteSize = sizeof event;
        event.deltaFrames = delta;
        event.midiData[0] = status;
        event.midiData[1] = data1;
        event.midiData[2] = data2;
        list->events[list->count++] = reinterpret_cast<nt::vst2::Event*>(&event);
    }
    // The block is raw memory, so the count has to be set before the first Add.
    HostEvents() { list->count = 0; }
};

TEST(VSTAdapterProcessing, IncomingMidiEventsAreDeliveredAtOnceInOrder) {
    AdapterFixture f;
    HostEvents events;
    EXPECT_EQ(f.Dispatch(EffectOpcode::ProcessEvents, 0, 0, events.list), 1);
    EXPECT_EQ(f.host.timeRequests, 0) << "an empty list reads no transport";

    events.Add(nt::vst2::kEventMidi, 5, 0x90, 60, 100);
    events.Add(nt::vst2::kEventSysEx, 7, 0xF0, 1, 2); // skipped
    events.Add(nt::vst2::kEventMidi, -3, 0x80, 60, 0);
    f.host.time.musicalPosition = 7.0;
    f.host.time.barStart = 4.0;
    EXPECT_EQ(f.Dispatch(EffectOpcode::ProcessEvents, 0, 0, events.list), 1);
    // All bits of this mask are also in the 0x3EC7 that a processed block asks for: an event list
    // needs less of the transport.
    EXPECT_EQ(f.host.lastTimeMask, 0x2E00);
    EXPECT_DOUBLE_EQ(f.plugin->position, 7.0);
    EXPECT_FALSE(f.plugin->GetTransport().playing) << "the flags stay as they were";
    // Three events were listed and two arrive, in the order of the list and not sorted by offset:
    // first 5, then the -3 raised to 0.
    ASSERT_EQ(f.plugin->midiIn.size(), 2u);
    EXPECT_EQ(f.plugin->midiIn[0].offset, 5);
    EXPECT_EQ(f.plugin->midiIn[0].status, 0x90);
    EXPECT_EQ(f.plugin->midiIn[1].offset, 0) << "a negative offset counts from the block's start";
    EXPECT_EQ(f.plugin->midiIn[1].status, 0x80);
    EXPECT_EQ(f.Dispatch(EffectOpcode::ProcessEvents), 1) << "no list";
}

TEST(VSTAdapterProcessing, MidiThePlugInProducesReachesTheHostAfterTheBlock) {
    AdapterFixture f;
    Block block(32);
    f.effect->processReplacing(f.effect, block.inputs, block.outputs, 32);
    EXPECT_EQ(f.host.eventCalls, 0) << "no events, no list";

    for (uint8_t note = 0; note < 40; ++note) // more than the list's two declared slots
        f.plugin->toSend.push_back({0x90, note, 64, 0});
    f.effect->processReplacing(f.effect, block.inputs, block.outputs, 32);
    ASSERT_EQ(f.host.eventCalls, 1);
    ASSERT_EQ(f.host.midiOut.size(), 40u);
    for (size_t i = 0; i < 40; ++i) {
        const nt::vst2::MidiEvent& event = f.host.midiOut[i];
        EXPECT_EQ(event.type, 1);
        EXPECT_EQ(event.byteSize, 32);
        // Offsets go up with the notes from 0 to 39, so the last eight lie beyond the 32 frames of
        // the block and still arrive unchanged.
        EXPECT_EQ(event.deltaFrames, static_cast<int32_t>(i));
        EXPECT_EQ(event.midiData[1], i);
        // The combined value is zero only if each of the five fields is, so this catches fields
        // left unset in a reused list.
        EXPECT_EQ(event.flags | event.noteLength | event.noteOffset | event.detune | event.noteOffVelocity,
                  0);
    }
    f.effect->processReplacing(f.effect, block.inputs, block.outputs, 32);
    EXPECT_EQ(f.host.eventCalls, 1) << "each event goes once";
}

} // namespace
