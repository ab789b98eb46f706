// Reads arbitrary bytes as a sequence of VST 3 host calls on one complete plug-in instance: bus
// arrangements, set-up, activation, processing blocks with parameter changes, notes and MIDI data of any
// value, stored states, value texts and controller mappings. Whatever the calls carry, the instance must
// neither crash nor put out a sample that is not finite.

#include "../HostCallsFuzz.h"
#include "data/module/NLibraryEntry.h"
#include "hosts/entries/NPluginInstance.h"
#include "hosts/vst3/NAudioPluginVST3Adapter.h"
#include "plugin/audio/NAudioPlugin.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using hostfuzz::Check;
using hostfuzz::Input;
using hostfuzz::Stream;

/// A parameter id: mostly one the controller lists, sometimes any.
vst3::ParamID ReadId(Input& in, int32_t parameters) {
    // The first byte picks one of four id sources with equal odds, and the plain index case takes
    // the modulo of at least 1, so an empty parameter list yields id 0 instead of a division by
    // zero. With 40 parameters, a read of 1001 becomes 1001 % 40 = 1.
    switch (in.Byte() % 4) {
    case 0:
        return static_cast<vst3::ParamID>(in.Read<uint16_t>() % std::max(parameters, 1));
    case 1:
        return NAudioPluginVST3Adapter::kFirstControllerId + in.Byte() % 131;
    case 2:
        return NAudioPluginVST3Adapter::kBypassId;
    // Any 32-bit id, so calls also arrive with ids the controller may never have listed.
    default:
        return in.Read<uint32_t>();
    }
}

/// A value: mostly within 0 ... 1, sometimes any double, NaN and infinities included.
double ReadValue(Input& in) {
    // Three byte values in four give the scaled form, where 0 maps to 0.0 and 65535 to exactly
    // 1.0, so both ends of the range are reachable. The rest reinterpret eight raw bytes as a
    // double.
    return in.Byte() % 4 != 0 ? in.Read<uint16_t>() / 65535.0 : in.Read<double>();
}

// The host's side of one parameter's changes within a block, filled by ProcessBlock before the
// call and read-only to the processor. It lives on the stack or in a vector, so the reference
// count calls do nothing and a pointer to it must not be kept after process() returns.
class Queue final : public vst3::IParamValueQueue {
public:
    vst3::tresult NT_VST3_CALL queryInterface(const vst3::TUID, void** object) override {
        *object = nullptr;
        return vst3::kNoInterface;
    }
    uint32_t NT_VST3_CALL addRef() override { return 1; }
    uint32_t NT_VST3_CALL release() override { return 1; }
    vst3::ParamID NT_VST3_CALL getParameterId() override { return id; }
    int32_t NT_VST3_CALL getPointCount() override { return static_cast<int32_t>(values.size()); }
    vst3::tresult NT_VST3_CALL getPoint(int32_t index, int32_t& offset, vst3::ParamValue& value) override {
        if (index < 0 || index >= getPointCount())
            return vst3::kInvalidArgument;
        // Every point sits at the start of the block, so two points in one queue share the same
        // offset.
        offset = 0;
        value = values[static_cast<size_t>(index)];
        return vst3::kResultOk;
    }
    vst3::tresult NT_VST3_CALL addPoint(int32_t, vst3::ParamValue, int32_t&) override {
        return vst3::kResultFalse;
    }

    vst3::ParamID id = 0;
    std::vector<double> values;
};

// Hands out pointers into its own vector, so queues must not grow once the processor has been
// given this object. Nothing merges equal ids: the same parameter may turn up in several queues of
// one block.
class Changes final : public vst3::IParameterChanges {
public:
    vst3::tresult NT_VST3_CALL queryInterface(const vst3::TUID, void** object) override {
        *object = nullptr;
        return vst3::kNoInterface;
    }
    uint32_t NT_VST3_CALL addRef() override { return 1; }
    uint32_t NT_VST3_CALL release() override { return 1; }
    int32_t NT_VST3_CALL getParameterCount() override { return static_cast<int32_t>(queues.size()); }
    vst3::IParamValueQueue* NT_VST3_CALL getParameterData(int32_t index) override {
        return index >= 0 && index < getParameterCount() ? &queues[static_cast<size_t>(index)] : nullptr;
    }
    vst3::IParamValueQueue* NT_VST3_CALL addParameterData(const vst3::ParamID&, int32_t&) override {
        return nullptr;
    }

    std::vector<Queue> queues;
};

// Serves both directions: as input it plays back the stored events, as output it only checks what
// the plug-in sends and stores nothing.
class Events final : public vst3::IEventList {
public:
    vst3::tresult NT_VST3_CALL queryInterface(const vst3::TUID, void** object) override {
        *object = nullptr;
        return vst3::kNoInterface;
    }
    uint32_t NT_VST3_CALL addRef() override { return 1; }
    uint32_t NT_VST3_CALL release() override { return 1; }
    int32_t NT_VST3_CALL getEventCount() override { return static_cast<int32_t>(events.size()); }
    vst3::tresult NT_VST3_CALL getEvent(int32_t index, vst3::Event& event) override {
        if (index < 0 || index >= getEventCount())
            return vst3::kInvalidArgument;
        event = events[static_cast<size_t>(index)];
        return vst3::kResultOk;
    }
    vst3::tresult NT_VST3_CALL addEvent(vst3::Event& event) override {
        // The plug-in may emit note-on and note-off events only; any other type fails the run.
        Check(event.type == vst3::Event::kNoteOnEvent || event.type == vst3::Event::kNoteOffEvent);
        return vst3::kResultOk;
    }

    std::vector<vst3::Event> events;
};

/// One block with what the input says: its length, parameter changes, events and buses.
void ProcessBlock(Input& in, vst3::IAudioProcessor& processor, int32_t parameters) {
    // 0 to 2999 frames, chosen without regard to the block size last given to setupProcessing, so
    // a block can be empty or longer than announced.
    const int32_t frames = in.Read<uint16_t>() % 3000;
    Changes changes;
    for (int32_t q = in.Byte() % 5; q > 0; --q) {
        Queue queue;
        queue.id = ReadId(in, parameters);
        // Zero points is a valid outcome, giving a queue that names a parameter but carries no
        // value.
        for (int32_t p = in.Byte() % 3; p > 0; --p)
            queue.values.push_back(ReadValue(in));
        changes.queues.push_back(queue);
    }
    Events events;
    // Owns the data bytes the events point to, so it has to outlive process(). Growing the outer
    // vector moves the inner ones, which keeps their heap buffers and thus the pointers already
    // stored in events.
    std::vector<std::vector<uint8_t>> payloads;
    for (int32_t e = in.Byte() % 5; e > 0; --e) {
        vst3::Event event{};
        // The remainder keeps the sign, so offsets run from -4095 to 4095: before the block,
        // inside it or past its end. Events are not sorted by offset either.
        event.sampleOffset = in.Read<int32_t>() % 4096;
        event.type = in.Byte() % 4;
        if (event.type == vst3::Event::kDataEvent) {
            payloads.push_back(in.Bytes(in.Byte() % 6));
            event.data = {static_cast<uint32_t>(payloads.back().size()), vst3::DataEvent::kMidiSysEx,
                          payloads.back().empty() ? nullptr : payloads.back().data()};
        } else {
            // All types other than data are written through the note-on member of the union, with
            // raw 16-bit channel and pitch and a velocity that may be NaN or infinite.
            event.noteOn = {in.Read<int16_t>(), in.Read<int16_t>(), 0.0f, in.Read<float>(), 0, -1};
        }
        events.events.push_back(event);
    }
    vst3::ProcessContext context{};
    // Random flags declare any subset of the fields below valid. Those fields can hold a tempo of
    // 0, a time signature with zero parts or a cycle that ends before it starts.
    context.state = in.Read<uint32_t>();
    context.projectTimeMusic = in.Read<int16_t>() / 16.0;
    context.tempo = in.Read<uint16_t>() / 100.0;
    context.barPositionMusic = in.Read<int16_t>() / 16.0;
    context.timeSigNumerator = in.Byte() % 20;
    context.timeSigDenominator = in.Byte() % 20;
    context.cycleStartMusic = in.Read<int16_t>() / 16.0;
    context.cycleEndMusic = in.Read<int16_t>() / 16.0;

    constexpr int32_t kChannels = 10;
    // At least one sample is allocated, so the channel pointers stay non-null even for a block of
    // 0 frames.
    const size_t length = static_cast<size_t>(std::max(frames, 1));
    std::array<std::vector<float>, kChannels> inputs;
    std::array<std::vector<float>, kChannels> outputs;
    std::array<float*, kChannels> inputPointers{};
    std::array<float*, kChannels> outputPointers{};
    const float level = (in.Byte() - 128) / 128.0f;
    for (int32_t c = 0; c < kChannels; ++c) {
        inputs[c].assign(length, 0.0f);
        // Each channel gets a sine at its own multiple of the base frequency, scaled by a level
        // from -1 to just under 1, so the audio input itself is always finite.
        for (size_t i = 0; i < length; ++i)
            inputs[c][i] = level * std::sin(0.01f * static_cast<float>(i * (c + 1)));
        outputs[c].assign(length, 0.0f);
        inputPointers[c] = inputs[c].data();
        outputPointers[c] = outputs[c].data();
    }
    std::array<vst3::AudioBusBuffers, 2> inputBuses{};
    std::array<vst3::AudioBusBuffers, 2> outputBuses{};
    for (auto* buses : {&inputBuses, &outputBuses}) {
        for (vst3::AudioBusBuffers& bus : *buses) {
            // 0 to 5 channels per bus. Five is the limit because each of the two buses owns half
            // of the ten pointers, the second starting at index 5.
            bus.numChannels = in.Byte() % (kChannels / 2 + 1);
            bus.channelBuffers32 = nullptr;
        }
    }
    inputBuses[0].channelBuffers32 = inputPointers.data();
    inputBuses[1].channelBuffers32 = inputPointers.data() + kChannels / 2;
    outputBuses[0].channelBuffers32 = outputPointers.data();
    outputBuses[1].channelBuffers32 = outputPointers.data() + kChannels / 2;

    vst3::ProcessData data{};
    data.numSamples = frames;
    data.symbolicSampleSize = vst3::kSample32;
    // 0 to 2 buses, never more than the arrays hold, but not tied to the arrangement agreed
    // earlier.
    data.numInputs = in.Byte() % 3;
    data.inputs = inputBuses.data();
    data.numOutputs = in.Byte() % 3;
    data.outputs = outputBuses.data();
    data.inputParameterChanges = &changes;
    data.inputEvents = &events;
    Events out;
    data.outputEvents = in.Byte() % 2 == 0 ? &out : nullptr;
    data.processContext = in.Byte() % 2 == 0 ? &context : nullptr;
    // Must succeed in whatever state the earlier calls left, including before any set-up or while
    // inactive.
    Check(processor.process(data) == vst3::kResultOk);
    // Covers all ten channels, even those not offered in this call; they keep their zeros and
    // pass.
    for (const std::vector<float>& output : outputs)
        for (size_t i = 0; i < static_cast<size_t>(std::max(frames, 0)); ++i)
            Check(std::isfinite(output[i]));
}

void ControllerCall(Input& in, NAudioPluginVST3Adapter& adapter, int32_t parameters) {
    vst3::IEditController& controller = adapter;
    // Read before the call is chosen, even for the calls that ignore it. Moving it would change
    // what the bytes of existing inputs mean.
    const vst3::ParamID id = ReadId(in, parameters);
    switch (in.Byte() % 5) {
    case 0: {
        vst3::String128 text = {};
        controller.getParamStringByValue(id, ReadValue(in), text);
        // The text must still end within its fixed array, whatever the id and value were.
        Check(std::find(std::begin(text), std::end(text), u'\0') != std::end(text));
        break;
    }
    case 1: {
        vst3::String128 text = {};
        // At most 15 characters, so the zeroed remainder of the array terminates the text.
        const std::vector<uint8_t> bytes = in.Bytes(in.Byte() % 16);
        for (size_t i = 0; i < bytes.size(); ++i)
            text[i] = static_cast<char16_t>(bytes[i]);
        vst3::ParamValue value = 0.5;
        // A text may be refused, but a value that is accepted has to be normalized.
        if (controller.getParamValueByString(id, text, value) == vst3::kResultOk)
            Check(value >= 0.0 && value <= 1.0);
        break;
    }
    case 2:
        controller.setParamNormalized(id, ReadValue(in));
        // Holds even after setting NaN or an infinity, and for ids that are not known.
        Check(std::isfinite(controller.getParamNormalized(id)));
        break;
    case 3: {
        vst3::ParameterInfo info{};
        controller.getParameterInfo(in.Read<int16_t>(), info);
        break;
    }
    default: {
        vst3::ParamID mapped = 0;
        adapter.getMidiControllerAssignment(in.Byte(), in.Read<int16_t>(), in.Read<int16_t>(), mapped);
        break;
    }
    }
}

} // namespace

// Each input gets a fresh instance, initialized once and then driven by a loop in which one byte
// picks the next call. Nothing enforces the usual host order, so activation, set-up, processing
// and state calls may come in any sequence or repeat.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Inputs above 16384 bytes are skipped, which bounds the number of calls in one run.
    if (size > 1 << 14)
        return 0;
    NEnsureModuleInitialized();
    std::unique_ptr<NAudioPlugin> plugin;
    try {
        plugin = CreatePluginInstance();
    } catch (...) {
        // Without an instance there is nothing to drive, so a failed creation does not count as a
        // finding.
        return 0;
    }
    // The adapter takes over the plug-in and is itself reference counted, hence the raw pointer
    // that is given up through release() at the end.
    auto* adapter = new NAudioPluginVST3Adapter(std::move(plugin));
    vst3::IComponent& component = *adapter;
    vst3::IAudioProcessor& processor = *adapter;
    Check(component.initialize(nullptr) == vst3::kResultOk);
    const int32_t parameters = adapter->getParameterCount();
    Input in(data, size);
    // Every round consumes at least the selector byte, so the loop ends.
    while (!in.Empty()) {
        switch (in.Byte() % 8) {
        case 0: {
            std::array<vst3::SpeakerArrangement, 2> inputs = {in.Read<uint64_t>(), in.Read<uint64_t>()};
            std::array<vst3::SpeakerArrangement, 2> outputs = {in.Read<uint64_t>(), in.Read<uint64_t>()};
            // The result is ignored because the plug-in may refuse an arrangement; later blocks do
            // not follow it anyway.
            processor.setBusArrangements(inputs.data(), in.Byte() % 3, outputs.data(), in.Byte() % 3);
            break;
        }
        case 1: {
            // Rates from 0 to about 786 kHz, with odd fractions.
            const double rate = in.Read<uint16_t>() * 12.0 + in.Byte() / 256.0;
            // The block size can be zero or negative, from -69999 to 69999.
            vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, in.Read<int32_t>() % 70000, rate};
            processor.setupProcessing(setup);
            break;
        }
        case 2:
            component.setActive(in.Byte() % 2);
            break;
        case 3:
        case 4:
            ProcessBlock(in, processor, parameters);
            break;
        case 5: {
            Stream state;
            // Up to 4095 arbitrary bytes as a stored state. Rejecting them is fine, so the result
            // is not checked.
            state.bytes = in.Bytes(in.Read<uint16_t>() % 4096);
            component.setState(&state);
            break;
        }
        case 6: {
            Stream state;
            component.getState(&state);
            // Writing leaves the position at the end, so it is rewound before reading. Unlike
            // arbitrary bytes, a state the plug-in has just written itself must be accepted.
            state.position = 0;
            Check(component.setState(&state) == vst3::kResultOk);
            break;
        }
        default:
            ControllerCall(in, *adapter, parameters);
            break;
        }
    }
    // Terminates before giving up the reference, as the adapter must still exist for this call.
    component.terminate();
    adapter->release();
    return 0;
}
