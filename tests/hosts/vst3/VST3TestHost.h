/*
 * AdapterHolder builds a TestPlugin, hands it to the adapter and keeps a raw pointer, so a test
 * can call the adapter through its interfaces and then look at what reached the plug-in.
 * StereoBlock prepares the process data for one call, to which a test can attach ParameterChanges
 * and EventList objects. The plug-in and the host objects mostly record calls in public members
 * that the tests read directly. Host objects count references but don't delete themselves, so they
 * can be locals or members, and must outlive the adapter's use of them.
 */
#pragma once

// A small plug-in of the tests' own and the host's side of the VST 3 interfaces, for driving the adapter as
// a host does.

#include "data/xml/NXMLItem.h"
#include "hosts/vst3/NAudioPluginVST3Adapter.h"
#include "plugin/audio/NAudioPlugin.h"
#include "plugin/audio/NAudioPluginAutomationAdapter.h"
#include "values/NStoreContext.h"

#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vst3test {

/// Five parameters; the third is a switch. Values are kept as given.
class TestParameters final : public NAudioPlugin::AutomationAdapter {
public:
    static constexpr int32_t kCount = 5;
    static constexpr int32_t kSwitch = 2;

    TestParameters() { SetParameterCount(kCount); }

    // An index out of range is ignored. The sets counter goes up even when the value is unchanged,
    // so a test can tell a repeated set from none at all.
    void SetParameter(int32_t index, double value, bool) override {
        if (index >= 0 && index < kCount) {
            values[index] = value;
            ++sets[index];
        }
    }
    double GetParameter(int32_t index) const override {
        return index >= 0 && index < kCount ? values[index] : 0;
    }
    NString GetParameterName(int32_t index) const override {
        return NString::Format("Parameter %d", static_cast<int>(index));
    }
    int32_t GetParameterType(int32_t index) const override {
        return static_cast<int32_t>(index == kSwitch ? NParameterType::Switch : NParameterType::Number);
    }
    // Gives about 0.1 for index 0 up to 0.5 for index 4, the same as the starting values below.
    double GetParameterDefaultValue(int32_t index) const override { return 0.1 * (index + 1); }
    // Puts the index in the text, so a test sees which parameter was asked: index 1 at 0.25 gives
    // "1:0.250".
    NString GetParameterValueNameFrom01(int32_t index, double value) const override {
        return NString::Format("%d:%.3f", static_cast<int>(index), value);
    }
    // Reads the text as a percentage, so "50" gives 0.5. This is not the inverse of
    // GetParameterValueNameFrom01, and a name from there doesn't parse back to its value.
    double ParseParameterValueName(int32_t, const NString& text) const override {
        return text.ToDouble() / 100.0;
    }

    std::array<double, kCount> values{0.1, 0.2, 0.3, 0.4, 0.5};
    std::array<int, kCount> sets{};
};

/// A plug-in that doubles its main inputs and adds the side chain's first channel to both outputs. Its
/// state holds the five values and the bypass.
class TestPlugin : public NAudioPlugin {
public:
    /// Channel names for `inputGroups` and `outputGroups` groups of `perGroup` channels.
    explicit TestPlugin(int32_t inputGroups = 1, int32_t outputGroups = 1, int32_t perGroup = 2) {
        // With two input groups of two channels the names run from "In 0" to "In 3", and the
        // second group acts as the side chain in Process.
        SetChannelsPerGroup(perGroup);
        for (int32_t i = 0; i < inputGroups * perGroup; ++i)
            GetInputChannelNames().Add(NString::Format("In %d", static_cast<int>(i)));
        for (int32_t i = 0; i < outputGroups * perGroup; ++i)
            GetOutputChannelNames().Add(NString::Format("Out %d", static_cast<int>(i)));
        auto owned = std::make_unique<TestParameters>();
        // The raw pointer is taken before the move, since owned is empty afterwards. The plug-in
        // owns the adapter from then on.
        parameters = owned.get();
        AddAutomationAdapter(std::move(owned));
        RebuildParameterIndex();
    }

    // Saves and loads through the same item, with the plug-in lock held throughout. The attributes
    // are p0 to p4 and bypass, and the two branches must keep the same names or a saved state
    // won't load.
    void Store(NStoreContext& context) override {
        NSynchronizerLocker lock(GetPluginLock());
        NXMLItem& item = context.GetItem();
        if (context.IsStoring()) {
            for (int32_t i = 0; i < TestParameters::kCount; ++i)
                item.SetAttributeDouble(NString::Format("p%d", static_cast<int>(i)), parameters->values[i]);
            item.SetAttributeDouble(NString("bypass"), IsBypassed() ? 1.0 : 0.0);
        } else {
            // Writes the values directly and not through SetParameter, so loading a state leaves
            // the sets counters alone.
            for (int32_t i = 0; i < TestParameters::kCount; ++i)
                parameters->values[i] =
                    item.GetRequiredAttribute(NString::Format("p%d", static_cast<int>(i))).ToDouble();
            // Bypass is stored as 1.0 or 0.0, and anything above 0.5 reads as on.
            SetBypass(item.GetRequiredAttribute(NString("bypass")).ToDouble() > 0.5);
        }
        NAudioPlugin::Store(context);
    }

    // Keeps a copy of the note, so the record doesn't depend on the caller's pointer afterwards.
    void ProcessNote(NMIDINote* note) override { notes.push_back(*note); }
    // Notes the controller and value, then lets the base class handle the call as usual. Offset,
    // position and channel are not recorded. The pitch bend and aftertouch overrides work the same
    // way.
    bool ProcessMIDIController(int32_t offset, double position, int32_t channel, int32_t controller,
                               double value) override {
        controllers.push_back({controller, value});
        return NAudioPlugin::ProcessMIDIController(offset, position, channel, controller, value);
    }
    void ProcessPitchBend(int32_t offset, double position, int32_t channel, double value) override {
        bends.push_back(value);
        NAudioPlugin::ProcessPitchBend(offset, position, channel, value);
    }
    void ProcessAftertouch(int32_t offset, double position, int32_t channel, int32_t note,
                           double value) override {
        pressures.push_back({note, value});
        NAudioPlugin::ProcessAftertouch(offset, position, channel, note, value);
    }

    // Latency and tail are read when the getters below run, so a test can change them at any time
    // after construction.
    int32_t latency = 0;
    int32_t tail = -1;
    TestParameters* parameters = nullptr;
    std::vector<NMIDINote> notes;
    std::vector<std::pair<int32_t, double>> controllers;
    std::vector<double> bends;
    std::vector<std::pair<int32_t, double>> pressures;

protected:
    int32_t GetEffectLatency() const override { return latency; }
    int32_t GetEffectTailSize() const override { return tail; }

    // The side chain's first channel sits at index kGroupStride, whatever the number of channels
    // per group. An input sample of 0.25 with a side chain sample of 0.5 gives 2 * 0.25 + 0.5 =
    // 1.0. Two channels are processed in any case, so both pointer arrays need at least two valid
    // entries.
    void Process(float* const* inputs, float* const* outputs, int32_t frames) override {
        const bool side = GetInputGroupCount() > 1;
        for (int32_t c = 0; c < 2; ++c)
            for (int32_t i = 0; i < frames; ++i)
                outputs[c][i] = 2.0f * inputs[c][i] + (side ? inputs[NAudioPlugin::kGroupStride][i] : 0.0f);
    }
};

/// Counts references like a host object; deleting is the test's business.
template <class Interface> class HostObject : public Interface {
public:
    // Answers for FUnknown and the one interface it implements, adding a reference that the caller
    // must release. For other IDs the pointer is cleared.
    vst3::tresult NT_VST3_CALL queryInterface(const vst3::TUID interfaceId, void** object) override {
        if (vst3::FUnknown::iid.Matches(interfaceId) || Interface::iid.Matches(interfaceId)) {
            addRef();
            *object = static_cast<Interface*>(this);
            return vst3::kResultOk;
        }
        *object = nullptr;
        return vst3::kNoInterface;
    }
    uint32_t NT_VST3_CALL addRef() override { return ++references; }
    uint32_t NT_VST3_CALL release() override { return --references; }

    // Starts at 1 for the test's own reference. Once the adapter has dropped what it took, the
    // count is back at 1, which a test can check.
    std::atomic<uint32_t> references{1};
};

/// A stream over a byte vector; `readLimit` bytes at most per read, and `writeLimit` bytes at most taken
/// per write (less than asked is reported).
class MemoryStream final : public HostObject<vst3::IBStream> {
public:
    vst3::tresult NT_VST3_CALL read(void* buffer, int32_t count, int32_t* bytesRead) override {
        // Takes the smallest of the request, the limit and what is left: with 10 bytes, position 8
        // and a request for 4, n is 2. At the end n is 0 and the result is still kResultOk, so the
        // caller must look at bytesRead to notice the end.
        const int32_t n = std::min({count, readLimit, static_cast<int32_t>(bytes.size() - position)});
        if (n > 0)
            std::memcpy(buffer, bytes.data() + position, static_cast<size_t>(n));
        position += static_cast<size_t>(n);
        ++reads;
        if (bytesRead != nullptr)
            *bytesRead = n;
        return vst3::kResultOk;
    }
    // Appends at the end and leaves position alone, so a stream just written can be read from its
    // start without a seek. With writeLimit 4 a request for 10 stores 4 bytes, reports 4 and still
    // returns kResultOk.
    vst3::tresult NT_VST3_CALL write(void* buffer, int32_t count, int32_t* bytesWritten) override {
        const int32_t n = std::min(count, writeLimit);
        const auto* data = static_cast<const uint8_t*>(buffer);
        bytes.insert(bytes.end(), data, data + n);
        ++writes;
        if (bytesWritten != nullptr)
            *bytesWritten = n;
        return vst3::kResultOk;
    }
    vst3::tresult NT_VST3_CALL seek(int64_t, int32_t, int64_t*) override { return vst3::kNotImplemented; }
    vst3::tresult NT_VST3_CALL tell(int64_t*) override { return vst3::kNotImplemented; }

    std::vector<uint8_t> bytes;
    size_t position = 0;
    int32_t readLimit = 1 << 30;
    int32_t writeLimit = 1 << 30;
    int reads = 0;
    int writes = 0;
};

class ComponentHandler final : public HostObject<vst3::IComponentHandler> {
public:
    vst3::tresult NT_VST3_CALL beginEdit(vst3::ParamID) override { return vst3::kResultOk; }
    // The edit is recorded before onEdit runs, so the callback already finds it in edits. An empty
    // onEdit is skipped.
    vst3::tresult NT_VST3_CALL performEdit(vst3::ParamID id, vst3::ParamValue value) override {
        edits.push_back({id, value});
        if (onEdit)
            onEdit(id, value);
        return vst3::kResultOk;
    }
    vst3::tresult NT_VST3_CALL endEdit(vst3::ParamID) override { return vst3::kResultOk; }
    vst3::tresult NT_VST3_CALL restartComponent(int32_t flags) override {
        restarts.push_back(flags);
        return vst3::kResultOk;
    }

    std::vector<std::pair<vst3::ParamID, double>> edits;
    std::vector<int32_t> restarts;
    std::function<void(vst3::ParamID, double)> onEdit;
};

class ParamValueQueue final : public HostObject<vst3::IParamValueQueue> {
public:
    ParamValueQueue(vst3::ParamID id, std::vector<double> values) : id_(id), values_(std::move(values)) {}

    vst3::ParamID NT_VST3_CALL getParameterId() override { return id_; }
    int32_t NT_VST3_CALL getPointCount() override { return static_cast<int32_t>(values_.size()); }
    // The index doubles as the sample offset: values {0.2, 0.7} come out as 0.2 at offset 0 and
    // 0.7 at offset 1.
    vst3::tresult NT_VST3_CALL getPoint(int32_t index, int32_t& offset, vst3::ParamValue& value) override {
        if (index < 0 || index >= getPointCount())
            return vst3::kInvalidArgument;
        offset = index;
        value = values_[static_cast<size_t>(index)];
        return vst3::kResultOk;
    }
    vst3::tresult NT_VST3_CALL addPoint(int32_t, vst3::ParamValue, int32_t&) override {
        return vst3::kResultFalse;
    }

private:
    vst3::ParamID id_;
    std::vector<double> values_;
};

class ParameterChanges final : public HostObject<vst3::IParameterChanges> {
public:
    // Makes a new queue on each call, even for an ID that was added before, so points meant for
    // one queue must be passed together.
    void Add(vst3::ParamID id, std::vector<double> values) {
        queues_.push_back(std::make_unique<ParamValueQueue>(id, std::move(values)));
    }
    int32_t NT_VST3_CALL getParameterCount() override { return static_cast<int32_t>(queues_.size()); }
    // The returned pointer is borrowed: the queue stays owned by this object and no reference is
    // added.
    vst3::IParamValueQueue* NT_VST3_CALL getParameterData(int32_t index) override {
        return index >= 0 && index < getParameterCount() ? queues_[static_cast<size_t>(index)].get()
                                                         : nullptr;
    }
    vst3::IParamValueQueue* NT_VST3_CALL addParameterData(const vst3::ParamID&, int32_t&) override {
        return nullptr;
    }

private:
    // Held by pointer because a queue contains an atomic counter and can't be moved, and so that
    // pointers already handed out stay valid when Add grows the vector.
    std::vector<std::unique_ptr<ParamValueQueue>> queues_;
};

// Serves as input when the test fills events beforehand, and as output when the adapter calls
// addEvent. Events are copied both ways, but whatever an event points to is not.
class EventList final : public HostObject<vst3::IEventList> {
public:
    int32_t NT_VST3_CALL getEventCount() override { return static_cast<int32_t>(events.size()); }
    vst3::tresult NT_VST3_CALL getEvent(int32_t index, vst3::Event& event) override {
        if (index < 0 || index >= getEventCount())
            return vst3::kInvalidArgument;
        event = events[static_cast<size_t>(index)];
        return vst3::kResultOk;
    }
    vst3::tresult NT_VST3_CALL addEvent(vst3::Event& event) override {
        events.push_back(event);
        return vst3::kResultOk;
    }

    std::vector<vst3::Event> events;
};

class HostApplication final : public HostObject<vst3::IHostApplication> {
public:
    vst3::tresult NT_VST3_CALL getName(vst3::String128 name) override {
        const char16_t text[] = u"Test Host";
        // The size includes the terminator: nine characters and the zero make 10 units of two
        // bytes, 20 bytes in all.
        std::memcpy(name, text, sizeof text);
        return vst3::kResultOk;
    }
    vst3::tresult NT_VST3_CALL createInstance(vst3::TUID, vst3::TUID, void** object) override {
        *object = nullptr;
        return vst3::kNotImplemented;
    }
};

/// An adapter over a `TestPlugin`, released at the end of the test.
class AdapterHolder {
public:
    explicit AdapterHolder(std::unique_ptr<TestPlugin> testPlugin = std::make_unique<TestPlugin>())
        : plugin(testPlugin.get()), adapter(new NAudioPluginVST3Adapter(std::move(testPlugin))) {}
    // Drops just the holder's own reference, so references a test took on the adapter must be
    // released by the test.
    ~AdapterHolder() { adapter->release(); }
    // A copy would release the same reference a second time.
    AdapterHolder(const AdapterHolder&) = delete;
    AdapterHolder& operator=(const AdapterHolder&) = delete;

    NAudioPluginVST3Adapter* operator->() const noexcept { return adapter; }
    vst3::IComponent& Component() const noexcept { return *adapter; }
    vst3::IAudioProcessor& Processor() const noexcept { return *adapter; }
    vst3::IEditController& Controller() const noexcept { return *adapter; }

    // Must stay declared before adapter. Members are initialised in declaration order, and
    // testPlugin.get() has to run before the pointer is moved into the adapter. The plug-in
    // belongs to the adapter, so this pointer must not be used after it is gone.
    TestPlugin* plugin;
    NAudioPluginVST3Adapter* adapter;
};

/// One block of stereo audio in and out, with whatever else the test hangs onto `data`.
struct StereoBlock {
    // Inputs start at zero and outputs at -9, so a sample the adapter didn't write stands out from
    // silence.
    explicit StereoBlock(int32_t frames)
        : left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames)),
          outLeft(static_cast<size_t>(frames), -9.0f), outRight(static_cast<size_t>(frames), -9.0f) {
        // These pointers refer to the vectors and members of this very object. Resizing a vector
        // or copying the block would leave data pointing at the old storage, so change samples in
        // place.
        inputPointers = {left.data(), right.data()};
        outputPointers = {outLeft.data(), outRight.data()};
        input.numChannels = 2;
        input.channelBuffers32 = inputPointers.data();
        output.numChannels = 2;
        output.channelBuffers32 = outputPointers.data();
        data.numSamples = frames;
        data.symbolicSampleSize = vst3::kSample32;
        data.numInputs = 1;
        data.inputs = &input;
        data.numOutputs = 1;
        data.outputs = &output;
    }

    std::vector<float> left, right, outLeft, outRight;
    std::array<float*, 2> inputPointers{};
    std::array<float*, 2> outputPointers{};
    vst3::AudioBusBuffers input{};
    vst3::AudioBusBuffers output{};
    vst3::ProcessData data{};
};

} // namespace vst3test
