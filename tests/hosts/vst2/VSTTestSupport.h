/*
 * Supplies both ends an adapter needs in a test: a plug-in that records what reaches it and a host
 * that answers and records the callbacks. The fixture publishes its host, gives the plug-in to a
 * new adapter and keeps the effect record, through whose function pointers the tests then call.
 * Calls run from the record through the adapter to the plug-in, and back through the static
 * callback into the host. That callback finds its host through one static pointer, so only one
 * fixture may live at a time.
 */
#pragma once

#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "hosts/vst2/NAudioPluginVSTAdapter.h"
#include "hosts/vst2/NVST2Interface.h"
#include "plugin/audio/NAudioPlugin.h"
#include "values/NStoreContext.h"

#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace vst2test {

/// The channel layout and latency of a `TestPlugin`.
struct TestLayout {
    int32_t inputs = 2;
    int32_t outputs = 2;
    int32_t perGroup = 2;
    bool midiIn = false;
    int32_t latency = 0;
};

/// A small plug-in: a gain on every channel, three parameters of its own, a stored "Gain", and a record
/// of what reached it.
class TestPlugin : public NAudioPlugin {
public:
    using Layout = TestLayout;

    static constexpr int32_t kParameters = 3;

    explicit TestPlugin(const Layout& layout = Layout()) : latency_(layout.latency) {
        SetProductName(NString("NTessella"));
        SetMakerName(NString("Nimbrel"));
        // The name lists decide the channel counts: two inputs give "In 0" and "In 1", and a count
        // of 0 leaves the list empty.
        for (int32_t i = 0; i < layout.inputs; ++i)
            GetInputChannelNames().Add(NString::FromNarrow(("In " + std::to_string(i)).c_str()));
        for (int32_t i = 0; i < layout.outputs; ++i)
            GetOutputChannelNames().Add(NString::FromNarrow(("Out " + std::to_string(i)).c_str()));
        SetChannelsPerGroup(layout.perGroup);
        SetAcceptsMIDIInput(layout.midiIn);
        // Raised here and lowered in the destructor, so a test can tell whether the adapter
        // destroyed the plug-in it was given.
        ++alive;
    }
    ~TestPlugin() override { --alive; }

    // Parameters: 0 "Gain" (the output gain, 0 ... 2), 1 a long name, 2 "Quality".
    int32_t GetParameterCount() const override { return kParameters; }
    void SetParameter(int32_t index, double value, bool silent) override {
        (void)silent;
        // Recorded before the range check: a call with index 3 or -1 shows up in `sets` but
        // changes no value.
        sets.push_back({index, value});
        if (index >= 0 && index < kParameters)
            values[index] = value;
    }
    double GetParameter(int32_t index) const override {
        return index >= 0 && index < kParameters ? values[index].load() : 0.0;
    }
    NString GetParameterID(int32_t index) const override {
        // The second name has 42 characters, which makes any cutting to a short host field
        // visible.
        static const char* const ids[] = {"Gain", "Envelope point 12 smoothing X of the curve", "Quality"};
        return index >= 0 && index < kParameters ? NString(ids[index]) : NString();
    }
    NString GetParameterValueName(int32_t index) const override {
        return index == 0 ? NString("a display text far longer than any host buffer for it") : NString("x");
    }
    NString GetParameterUnitsName(int32_t index) const override {
        return index == 0 ? NString("dB") : NString();
    }

    void InitProcessing() override {
        // Counted before the base class runs, so an attempt that throws there is counted too.
        ++initCount;
        NAudioPlugin::InitProcessing();
    }

    bool ProcessMIDIEvent(int32_t offset, const uint8_t message[4]) override {
        // Keeps the offset and the first three bytes; the base class still gets the whole message
        // and gives the answer.
        midiIn.push_back({offset, message[0], message[1], message[2]});
        return NAudioPlugin::ProcessMIDIEvent(offset, message);
    }

    /// Under the plug-in lock, as a plug-in's state is.
    void Store(NStoreContext& context) override {
        NSynchronizerLocker guard(GetPluginLock());
        NXMLItem& item = context.GetItem();
        if (context.IsStoring()) {
            item.SetAttributeDouble(NString("Gain"), values[0]);
            // A nested item beside the attribute, so that a stored state has more than one level
            // to survive the trip.
            item.AddSubItem(NString("graph"))->SetAttribute(NString("Points"), NString("0.5;0.25"));
            return;
        }
        // Checked before anything is assigned: a state with this attribute leaves the gain and
        // `loads` as they were.
        if (item.HasAttribute(NString("Broken")))
            throw NException(NString("The state is broken."));
        // A state without "Gain" loads 0.5, the same value a new plug-in starts with.
        values[0] = item.GetAttributeOr(NString("Gain"), NString("0.5")).ToDouble();
        ++loads;
    }

    /// Messages `Process` sends at the block's start.
    std::vector<std::array<uint8_t, 4>> toSend;
    /// Sends a note with every block, without allocating.
    bool noteEveryBlock = false;

    struct Set {
        int32_t index;
        double value;
    };
    struct Midi {
        int32_t offset;
        uint8_t status, data1, data2;
    };
    std::vector<Set> sets;
    std::vector<Midi> midiIn;
    /// Read by the host from any thread, as a plug-in's values are.
    std::atomic<double> values[kParameters] = {0.5, 0.0, 1.0};
    int32_t initCount = 0;
    int32_t loads = 0;
    static inline int32_t alive = 0;

protected:
    int32_t GetEffectLatency() const override { return latency_; }

    void Process(float* const* inputs, float* const* outputs, int32_t frames) override {
        // The stored 0 ... 1 value is doubled: the initial 0.5 gives a gain of 1 and passes the
        // input unchanged, while 1.0 doubles it.
        const float gain = static_cast<float>(2.0 * values[0]);
        // A channel that is null on either side is skipped and its output left untouched.
        for (int32_t c = 0; c < GetProcessingEffectOutputChannels(); ++c)
            if (inputs[c] != nullptr && outputs[c] != nullptr)
                for (int32_t i = 0; i < frames; ++i)
                    outputs[c][i] = gain * inputs[c][i];
        // The position in the list is the frame offset, so the third message goes out at offset 2.
        // Clearing the list afterwards sends each message with one block only.
        for (size_t i = 0; i < toSend.size(); ++i)
            GenerateMIDIEvent(static_cast<int32_t>(i), toSend[i].data());
        toSend.clear();
        if (noteEveryBlock) {
            const uint8_t note[4] = {0x90, 64, 100, 0};
            GenerateMIDIEvent(0, note);
        }
    }

private:
    int32_t latency_;
};

/// A VST 2.4 host of the tests' own: answers the version and the transport, records automation, events
/// and requests, and may echo automation back as the host sets it.
struct FakeHost {
    intptr_t version = 2400;
    bool giveTime = true;
    nt::vst2::TimeInfo time{};
    int32_t timeRequests = 0;
    int32_t lastTimeMask = 0;
    int32_t ioChanged = 0;
    int32_t wantMidi = 0;
    bool echoAutomation = false;
    struct Automation {
        int32_t index;
        float value;
    };
    std::vector<Automation> automation;
    std::vector<nt::vst2::MidiEvent> midiOut;
    int32_t eventCalls = 0;

    FakeHost() {
        time.tempo = 120.0;
        time.timeSignatureNumerator = 4;
        time.timeSignatureDenominator = 4;
        time.flags = nt::vst2::kTransportPlaying;
    }

    // The callback reaches the host through this pointer without a null check, so it must be set
    // before an adapter can call back.
    static inline FakeHost* current = nullptr;

    static intptr_t Callback(nt::vst2::Effect* effect, int32_t opcode, int32_t index, intptr_t value,
                             void* pointer, float option) {
        FakeHost& host = *current;
        switch (static_cast<nt::vst2::HostOpcode>(opcode)) {
        case nt::vst2::HostOpcode::Version:
            return host.version;
        case nt::vst2::HostOpcode::GetTime:
            ++host.timeRequests;
            // The request's mask arrives in `value`; it is kept so a test can see which time
            // fields were asked for.
            host.lastTimeMask = static_cast<int32_t>(value);
            // With `giveTime` off the answer is 0, a null pointer to the caller, as from a host
            // without a transport.
            return host.giveTime ? reinterpret_cast<intptr_t>(&host.time) : 0;
        case nt::vst2::HostOpcode::Automate:
            host.automation.push_back({index, option});
            // The echo calls the adapter again before the Automate callback has returned, so
            // automation is sent re-entrantly here.
            if (host.echoAutomation)
                effect->setParameter(effect, index, option);
            return 0;
        case nt::vst2::HostOpcode::ProcessEvents: {
            // Counts lists, while `midiOut` counts events: one call with three events adds 1 here
            // and 3 there.
            ++host.eventCalls;
            const auto* list = static_cast<const nt::vst2::EventList*>(pointer);
            // The events are copied by value, so the record does not depend on how long the sender
            // keeps its list.
            for (int32_t i = 0; i < list->count; ++i)
                host.midiOut.push_back(*reinterpret_cast<const nt::vst2::MidiEvent*>(list->events[i]));
            return 1;
        }
        case nt::vst2::HostOpcode::IOChanged:
            ++host.ioChanged;
            return 1;
        case nt::vst2::HostOpcode::WantMidi:
            ++host.wantMidi;
            return 1;
        default:
            return 0;
        }
    }
};

/// One adapter over a `TestPlugin` and a `FakeHost`, closed through the record at the end.
class AdapterFixture {
public:
    explicit AdapterFixture(const TestPlugin::Layout& layout = TestPlugin::Layout(),
                            intptr_t version = 2400) {
        // Comes before the adapter is built, because its constructor already receives the callback
        // and may use it.
        FakeHost::current = &host;
        host.version = version;
        auto owned = std::make_unique<TestPlugin>(layout);
        // Taken before the move: the adapter owns the plug-in from then on, and this pointer only
        // observes it.
        plugin = owned.get();
        adapter = new NAudioPluginVSTAdapter(&FakeHost::Callback, std::move(owned));
        effect = adapter->GetEffect();
    }
    // Close goes out while the host is still current, so callbacks made during closing find it. A
    // test that closes the effect itself has to set `effect` to null, or Close would be sent a
    // second time.
    ~AdapterFixture() {
        if (effect != nullptr)
            Dispatch(nt::vst2::EffectOpcode::Close);
        FakeHost::current = nullptr;
    }
    // A copy would send Close to the same effect twice.
    AdapterFixture(const AdapterFixture&) = delete;
    AdapterFixture& operator=(const AdapterFixture&) = delete;

    intptr_t Dispatch(nt::vst2::EffectOpcode opcode, int32_t index = 0, intptr_t value = 0,
                      void* pointer = nullptr, float option = 0.0f) {
        return effect->dispatcher(effect, static_cast<int32_t>(opcode), index, value, pointer, option);
    }
    std::string Text(nt::vst2::EffectOpcode opcode, int32_t index = 0) {
        char buffer[256];
        // The filling shows what the adapter wrote. A terminated "dB" comes back as "dB"; a call
        // that writes nothing comes back as 256 '#' characters, with `strnlen` keeping the read
        // inside the buffer.
        std::memset(buffer, '#', sizeof buffer);
        Dispatch(opcode, index, 0, buffer);
        return std::string(buffer, strnlen(buffer, sizeof buffer));
    }

    FakeHost host;
    TestPlugin* plugin = nullptr;
    NAudioPluginVSTAdapter* adapter = nullptr;
    nt::vst2::Effect* effect = nullptr;
};

} // namespace vst2test
