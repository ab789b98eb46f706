/*
 * Runs a hundred blocks with moving transport, one MIDI event in and one out, and expects no
 * allocation at all, not even in the first block. Buffers, the event list and the capacity of the
 * test's records are set up before the counter starts, so they do not count. The sizes of the two
 * records at the end prove that events went both ways.
 */
#include "VSTTestSupport.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace vst2test;
using nt::vst2::EffectOpcode;

TEST(VSTAdapterAllocation, SteadyBlocksWithTransportAndMidiBothWaysAllocateNothing) {
    TestPlugin::Layout layout;
    layout.midiIn = true;
    AdapterFixture f(layout);
    f.plugin->noteEveryBlock = true;
    f.host.midiOut.reserve(1000);
    f.plugin->midiIn.reserve(1000); // the test's own records
    std::vector<float> in(256, 0.25f), left(256), right(256);
    float* inputs[2] = {in.data(), in.data()};
    float* outputs[2] = {left.data(), right.data()};
    nt::vst2::MidiEvent event{};
    event.type = nt::vst2::kEventMidi;
    event.byteSize = sizeof event;
    event.midiData[0] = 0xB0;
    event.midiData[1] = 1;
    alignas(nt::vst2::EventList) unsigned char block[nt::vst2::EventListSize(1)];
    auto* events = reinterpret_cast<nt::vst2::EventList*>(block);
    events->count = 1;
    events->events[0] = reinterpret_cast<nt::vst2::Event*>(&event);
    const auto run = [&](int blocks) {
        for (int b = 0; b < blocks; ++b) {
            f.host.time.musicalPosition += 0.1;
            // The list keeps pointing at this one event, so changing its data byte is enough to
            // send a new value.
            event.midiData[2] = static_cast<uint8_t>(b & 0x7F);
            f.Dispatch(EffectOpcode::ProcessEvents, 0, 0, events);
            f.effect->processReplacing(f.effect, inputs, outputs, 256);
        }
    };
    // From the first block on.
    ffttest::AllocationCounter counter;
    run(100);
    EXPECT_EQ(counter.Count(), 0);
    EXPECT_EQ(f.host.midiOut.size(), 100u);
    EXPECT_EQ(f.plugin->midiIn.size(), 100u);
}

} // namespace
