/*
 * Opens the plug-in through its VST 2.4 or VST 3 entry and puts either one behind the
 * HostedInstance interface. The VST 2.4 side passes parameter values straight to the effect
 * record; the VST 3 side gathers them into the next block's parameter changes, and values from
 * other threads first wait in atomic slots that Block empties. Constructors do the whole set-up up
 * to switching on, and destructors switch off before they let go. Every block feeds the same
 * stored noise and then looks for non-finite output. Preset writing works apart from this, on a
 * plug-in object of its own.
 */
#include "RealtimeHosts.h"

#include "VST3TestHost.h"

#include "data/files/NFileSystem.h"
#include "data/module/NLibraryEntry.h"
#include "hosts/entries/NPluginEntries.h"
#include "hosts/entries/NPluginInstance.h"
#include "hosts/vst2/NAudioPluginVSTAdapter.h"
#include "hosts/vst2/NVST2Interface.h"
#include "hosts/vst3/NAudioPluginVST3Factory.h"
#include "plugin/adapter/NAudioEffectPluginToAudioPluginAdapter.h"
#include "presets/NPresetNamePrompt.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace rttest {

namespace {

using nt::vst2::EffectOpcode;

// Common to both hosts.

std::string Narrow(const char16_t* text) {
    // Units outside ASCII become '?', one for each UTF-16 unit, so a surrogate pair gives two.
    std::string narrow;
    for (; *text != 0; ++text)
        narrow += *text < 128 ? static_cast<char>(*text) : '?';
    return narrow;
}

// VST 2.4.

/// What the host answers the plug-in: its version, and nothing else, from any thread.
intptr_t AnswerPlugin(nt::vst2::Effect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == static_cast<int32_t>(nt::vst2::HostOpcode::Version) ? nt::vst2::kInterfaceVersion : 0;
}

/// The same from a host that renders offline.
intptr_t AnswerPluginOffline(nt::vst2::Effect* effect, int32_t opcode, int32_t index, intptr_t value,
                             void* pointer, float option) {
    if (opcode == static_cast<int32_t>(nt::vst2::HostOpcode::GetCurrentProcessLevel))
        return nt::vst2::kProcessLevelOffline;
    return AnswerPlugin(effect, opcode, index, value, pointer, option);
}

intptr_t Dispatch(nt::vst2::Effect* effect, EffectOpcode opcode, int32_t index = 0, intptr_t value = 0,
                  void* pointer = nullptr, float option = 0.0f) {
    return effect->dispatcher(effect, static_cast<int32_t>(opcode), index, value, pointer, option);
}

// Works the plug-in through the function pointers of its effect record. The record is not deleted
// here: Close, at the end of the destructor, is the last call made on it.
class VST2Instance final : public HostedInstance {
public:
    explicit VST2Instance(nt::vst2::Effect* effect) : effect_(effect) {
        // As a host does, one pointer for every channel the record announces: the first two carry the
        // signal, the others a silent input and a spare output (a configuration that activated surround
        // announces more).
        spareInput_.assign(kFrames, 0.0f);
        spareOutput_.assign(kFrames, 0.0f);
        // At least two pointers, whatever the record announces, because the loop below writes
        // slots 0 and 1. With an inputCount of 6, slots 0 and 1 get the noise and slots 2 to 5 all
        // share the one silent buffer.
        inputs_.assign(static_cast<size_t>(std::max(effect_->inputCount, 2)), spareInput_.data());
        outputs_.assign(static_cast<size_t>(std::max(effect_->outputCount, 2)), spareOutput_.data());
        for (int c = 0; c < 2; ++c) {
            inputs_[static_cast<size_t>(c)] = input_[c].data();
            outputs_[static_cast<size_t>(c)] = output_[c].data();
        }
        // Open comes before every other call, and the rate and block size are given while the
        // plug-in is still switched off; MainsChanged with 1 and StartProcess follow once all is
        // set.
        Dispatch(effect_, EffectOpcode::Open);
        Dispatch(effect_, EffectOpcode::SetSampleRate, 0, 0, nullptr, static_cast<float>(kSampleRate));
        Dispatch(effect_, EffectOpcode::SetBlockSize, 0, kFrames);
        for (int32_t i = 0; i < effect_->parameterCount; ++i) {
            // One zeroed byte more than the text size, so a name that fills all of it still ends
            // in a terminator.
            char text[nt::vst2::kParameterTextSize + 1] = {};
            Dispatch(effect_, EffectOpcode::GetParameterName, i, 0, text);
            // A name's position is its parameter's index, which Find and ParameterCount rely on;
            // an empty name is therefore kept too.
            names_.emplace_back(text);
        }
        Dispatch(effect_, EffectOpcode::MainsChanged, 0, 1);
        Dispatch(effect_, EffectOpcode::StartProcess);
    }

    ~VST2Instance() override {
        Dispatch(effect_, EffectOpcode::StopProcess);
        Dispatch(effect_, EffectOpcode::MainsChanged, 0, 0);
        Dispatch(effect_, EffectOpcode::Close);
    }

    void Automate(int32_t index, float value) noexcept override {
        effect_->setParameter(effect_, index, value);
    }

    bool Block() noexcept override {
        effect_->processReplacing(effect_, inputs_.data(), outputs_.data(), kFrames);
        return OutputIsFinite();
    }

    void Set(int32_t index, float value) override { effect_->setParameter(effect_, index, value); }

    std::vector<uint8_t> SaveState() override {
        void* data = nullptr;
        // Index 0 asks for the whole bank, not a single program. The plug-in answers with a
        // pointer to memory it keeps itself, so the bytes are copied out before returning.
        const intptr_t size = Dispatch(effect_, EffectOpcode::GetChunk, 0, 0, &data);
        if (size <= 0 || data == nullptr)
            return {};
        const auto* bytes = static_cast<const uint8_t*>(data);
        return std::vector<uint8_t>(bytes, bytes + size);
    }

    bool LoadState(const std::vector<uint8_t>& state) override {
        // Index 0 again, to match SaveState. The cast only fits the dispatcher's untyped pointer,
        // and no answer but 1 counts as loaded.
        return Dispatch(effect_, EffectOpcode::SetChunk, 0, static_cast<intptr_t>(state.size()),
                        const_cast<uint8_t*>(state.data())) == 1;
    }

    bool TakesProgramChanges() const noexcept override { return true; }

    void ChangeProgram(int32_t program) override {
        nt::vst2::MidiEvent change{};
        change.type = nt::vst2::kEventMidi;
        change.byteSize = sizeof change;
        // 0xC0 is a program change on the first MIDI channel. The data byte has seven bits, so the
        // mask turns program 130 into 2.
        change.midiData[0] = 0xC0;
        change.midiData[1] = static_cast<uint8_t>(program & 0x7F);
        nt::vst2::EventList list{};
        list.count = 1;
        list.events[0] = reinterpret_cast<nt::vst2::Event*>(&change);
        // The event and its list live on this stack frame, so the pointers are good only until the
        // dispatcher returns.
        Dispatch(effect_, EffectOpcode::ProcessEvents, 0, 0, &list);
    }

private:
    nt::vst2::Effect* effect_;
    std::vector<float> spareInput_;
    std::vector<float> spareOutput_;
    std::vector<float*> inputs_;
    std::vector<float*> outputs_;
};

// VST 3.

/// One point for one parameter, at the block's start.
class SinglePointQueue final : public vst3test::HostObject<vst3::IParamValueQueue> {
public:
    vst3::ParamID NT_VST3_CALL getParameterId() override { return id; }
    int32_t NT_VST3_CALL getPointCount() override { return 1; }
    vst3::tresult NT_VST3_CALL getPoint(int32_t index, int32_t& offset, vst3::ParamValue& point) override {
        if (index != 0)
            return vst3::kInvalidArgument;
        offset = 0;
        point = value;
        return vst3::kResultOk;
    }
    vst3::tresult NT_VST3_CALL addPoint(int32_t, vst3::ParamValue, int32_t&) override {
        return vst3::kResultFalse;
    }

    vst3::ParamID id = 0;
    double value = 0.0;
};

/// A block's parameter changes in room made at set-up: at most one queue for each parameter.
class BlockChanges final : public vst3test::HostObject<vst3::IParameterChanges> {
public:
    // Both vectors get their final size here. Add and Clear then allocate nothing on the audio
    // thread, and the queue pointers given to the plug-in stay valid.
    explicit BlockChanges(int32_t parameters)
        : queues_(static_cast<size_t>(parameters)), queued_(static_cast<size_t>(parameters), false) {}

    void Clear() noexcept {
        // Only the flags of parameters queued in this block are reset, found through the ids in
        // the used queues, so the cost follows the number of changes. The count has to be zeroed
        // after the loop that reads it.
        for (int32_t i = 0; i < count_; ++i)
            queued_[queues_[static_cast<size_t>(i)].id] = false;
        count_ = 0;
    }
    /// The first value given a parameter in a block stands.
    void Add(int32_t index, double value) noexcept {
        if (queued_[static_cast<size_t>(index)] || count_ >= static_cast<int32_t>(queues_.size()))
            return;
        queued_[static_cast<size_t>(index)] = true;
        // Queues fill in order of arrival while the flags go by parameter: Add(7, 0.2) and then
        // Add(3, 0.5) put id 7 in queue 0 and id 3 in queue 1. A further Add(7, 0.9) has already
        // returned above, so 0.2 stands.
        SinglePointQueue& queue = queues_[static_cast<size_t>(count_++)];
        queue.id = static_cast<vst3::ParamID>(index);
        queue.value = value;
    }

    int32_t NT_VST3_CALL getParameterCount() override { return count_; }
    vst3::IParamValueQueue* NT_VST3_CALL getParameterData(int32_t index) override {
        return index >= 0 && index < count_ ? &queues_[static_cast<size_t>(index)] : nullptr;
    }
    vst3::IParamValueQueue* NT_VST3_CALL addParameterData(const vst3::ParamID&, int32_t&) override {
        // Null refuses the plug-in a queue: these are input changes, which only the host fills.
        return nullptr;
    }

private:
    std::vector<SinglePointQueue> queues_;
    std::vector<bool> queued_;
    int32_t count_ = 0;
};

/// Takes the plug-in's own changes (preset loads, state loads) from whichever thread makes them.
class CountingHandler final : public vst3test::HostObject<vst3::IComponentHandler> {
public:
    vst3::tresult NT_VST3_CALL beginEdit(vst3::ParamID) override { return vst3::kResultOk; }
    vst3::tresult NT_VST3_CALL performEdit(vst3::ParamID, vst3::ParamValue) override {
        edits.fetch_add(1, std::memory_order_relaxed);
        return vst3::kResultOk;
    }
    vst3::tresult NT_VST3_CALL endEdit(vst3::ParamID) override { return vst3::kResultOk; }
    vst3::tresult NT_VST3_CALL restartComponent(int32_t) override { return vst3::kResultOk; }

    std::atomic<long> edits{0};
};

// Holds three references to the plug-in: the component's, handed over by the caller, and one from
// each successful queryInterface. Set-up returns early when an interface is lacking, and ready_
// then stays false, so the caller must ask IsReady before using the instance.
class VST3Instance final : public HostedInstance {
public:
    /// Takes over the component's reference.
    explicit VST3Instance(vst3::IComponent* component) : component_(component), block_(kFrames) {
        void* object = nullptr;
        component_->queryInterface(vst3::IAudioProcessor::iid.Data(), &object);
        processor_ = static_cast<vst3::IAudioProcessor*>(object);
        // Cleared between the queries, so that a failed second one cannot leave the processor's
        // pointer to be taken for the controller.
        object = nullptr;
        component_->queryInterface(vst3::IEditController::iid.Data(), &object);
        controller_ = static_cast<vst3::IEditController*>(object);
        if (processor_ == nullptr || controller_ == nullptr)
            return;
        component_->initialize(&application_);
        controller_->setComponentHandler(&handler_);
        for (int32_t i = 0; i < controller_->getParameterCount(); ++i) {
            vst3::ParameterInfo info{};
            controller_->getParameterInfo(i, info);
            // The plug-in's parameters come first, their indices as ids; the adapter's own follow.
            if (info.id != static_cast<vst3::ParamID>(i))
                break;
            names_.push_back(Narrow(info.title));
        }
        // ParameterCount is the number of names gathered above, so this must follow the loop. The
        // changes and the edits are both indexed by parameter id, from 0 up to that count.
        changes_ = std::make_unique<BlockChanges>(ParameterCount());
        // An Edit holds atomics and can be neither copied nor moved, so the vector is built at its
        // full size and moved in whole; a resize would not compile.
        edits_ = std::vector<Edit>(static_cast<size_t>(ParameterCount()));
        vst3::SpeakerArrangement stereo[] = {vst3::speaker::kStereo};
        vst3::SpeakerArrangement stereoOut[] = {vst3::speaker::kStereo};
        // Bus arrangement and process set-up belong to the inactive state, so they come before
        // setActive, and setProcessing comes after it.
        processor_->setBusArrangements(stereo, 1, stereoOut, 1);
        vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, kFrames, kSampleRate};
        processor_->setupProcessing(setup);
        component_->setActive(true);
        processor_->setProcessing(true);
        // The pointers are set once for all blocks, which holds because the base constructor sizes
        // these buffers and nothing resizes them later.
        block_.inputPointers = {input_[0].data(), input_[1].data()};
        block_.outputPointers = {output_[0].data(), output_[1].data()};
        block_.data.inputParameterChanges = changes_.get();
        ready_ = true;
    }

    ~VST3Instance() override {
        if (ready_) {
            processor_->setProcessing(false);
            component_->setActive(false);
        }
        if (controller_ != nullptr) {
            // The handler is a member of this object, so the controller must drop its pointer
            // before the members are destroyed.
            controller_->setComponentHandler(nullptr);
            controller_->release();
        }
        if (processor_ != nullptr)
            processor_->release();
        component_->terminate();
        component_->release();
    }

    bool IsReady() const noexcept { return ready_; }

    // No lock is needed: after set-up only Automate and Block touch the changes, and both belong
    // to the audio thread. Other threads must go through Set.
    void Automate(int32_t index, float value) noexcept override { changes_->Add(index, value); }

    bool Block() noexcept override {
        // Taking the flag with acquire makes the value stored before it visible. Automated values
        // were added earlier and the first one stands: after Automate(4, 0.2) and Set(4, 0.9) the
        // block carries 0.2, and the waiting 0.9 is used up without reaching the process call.
        for (size_t i = 0; i < edits_.size(); ++i)
            if (edits_[i].waiting.exchange(false, std::memory_order_acquire))
                changes_->Add(static_cast<int32_t>(i), edits_[i].value.load(std::memory_order_relaxed));
        processor_->process(block_.data);
        // Cleared only after the process call, which reads the queues in place; the next block
        // then starts with none.
        changes_->Clear();
        return OutputIsFinite();
    }

    void Set(int32_t index, float value) override {
        {
            // The lock covers the controller call alone. The hand-over to the audio thread below
            // uses atomics, so Block never waits for a host thread.
            const std::lock_guard<std::mutex> hostThread(hostThread_);
            controller_->setParamNormalized(static_cast<vst3::ParamID>(index), value);
        }
        Edit& edit = edits_[static_cast<size_t>(index)];
        // The value goes in before the flag, whose release store publishes it. Two calls before
        // one block, with 0.3 and then 0.6, leave only 0.6 waiting.
        edit.value.store(value, std::memory_order_relaxed);
        edit.waiting.store(true, std::memory_order_release);
    }

    std::vector<uint8_t> SaveState() override {
        const std::lock_guard<std::mutex> hostThread(hostThread_);
        vst3test::MemoryStream stream;
        if (component_->getState(&stream) != vst3::kResultOk)
            return {};
        return stream.bytes;
    }

    bool LoadState(const std::vector<uint8_t>& state) override {
        // As hosts do: the component's state, then the same to the controller.
        const std::lock_guard<std::mutex> hostThread(hostThread_);
        vst3test::MemoryStream component;
        component.bytes = state;
        const bool loaded = component_->setState(&component) == vst3::kResultOk;
        // The controller gets a stream of its own, since the component may have read the first one
        // to its end. Only the component's answer decides the result.
        vst3test::MemoryStream controller;
        controller.bytes = state;
        controller_->setComponentState(&controller);
        return loaded;
    }

private:
    /// A value from another thread, waiting for the next block.
    struct Edit {
        std::atomic<float> value{0.0f};
        std::atomic<bool> waiting{false};
    };

    /// A VST 3 host calls everything but `process` from its one GUI thread: the test's other threads take
    /// turns as that thread.
    std::mutex hostThread_;
    vst3::IComponent* component_;
    vst3::IAudioProcessor* processor_ = nullptr;
    vst3::IEditController* controller_ = nullptr;
    // The plug-in is given the addresses of this object and the handler. As members they outlive
    // the destructor's body, where the plug-in is terminated and released.
    vst3test::HostApplication application_;
    CountingHandler handler_;
    std::unique_ptr<BlockChanges> changes_;
    std::vector<Edit> edits_;
    vst3test::StereoBlock block_;
    bool ready_ = false;
};

// Presets.

bool NamePreset(const NString&, NString& text, NObject*) {
    // The number runs on for the life of the process: if a first library takes Preset 1 to Preset
    // 3, the next one starts at Preset 4.
    static int made = 0;
    text = NString::Format("Preset %d", ++made);
    return true;
}

/// The index of the plug-in's first parameter whose identifier starts with `prefix`; -1 for none.
int32_t FindPluginParameter(const NAudioPlugin& plugin, const char* prefix) {
    const NString wanted(prefix);
    for (int32_t i = 0; i < plugin.GetParameterCount(); ++i)
        if (plugin.GetParameterID(i).Mid(0, wanted.GetLength()) == wanted)
            return i;
    return -1;
}

} // namespace

HostedInstance::HostedInstance() {
    // A white noise of about -12 dBFS, the same every time.
    uint32_t state = 12345u;
    // The generator's state carries over from the first channel to the second, so the two channels
    // differ. The buffers get their size here, before a derived constructor takes pointers to
    // them.
    for (int c = 0; c < 2; ++c) {
        input_[c].resize(kFrames);
        output_[c].resize(kFrames);
        for (float& sample : input_[c]) {
            // Unsigned arithmetic wraps modulo 2^32, so the sequence is the same on every
            // platform.
            state = state * 1664525u + 1013904223u;
            // The upper 24 bits, which a float holds exactly, are scaled to the range from -0.5 up
            // to but not including 0.5: 0 gives -0.5, 8388608 gives 0 and 12582912 gives 0.25.
            sample = 0.5f * (static_cast<float>(state >> 8) / 8388608.0f - 1.0f);
        }
    }
}

int32_t HostedInstance::Find(std::string_view prefix) const {
    // A name shorter than the prefix is compared whole and does not match. The lowest index wins
    // when several names share the prefix.
    for (size_t i = 0; i < names_.size(); ++i)
        if (std::string_view(names_[i]).substr(0, prefix.size()) == prefix)
            return static_cast<int32_t>(i);
    return -1;
}

bool HostedInstance::OutputIsFinite() const noexcept {
    // Runs inside Block on the audio thread, so it only reads the buffers and allocates nothing;
    // the first NaN or infinity ends the search.
    for (const std::vector<float>& channel : output_)
        for (const float sample : channel)
            if (!std::isfinite(sample))
                return false;
    return true;
}

std::unique_ptr<HostedInstance> OpenThroughVST2() {
    nt::vst2::Effect* effect = VSTPluginMain(&AnswerPlugin);
    if (effect == nullptr)
        return nullptr;
    return std::make_unique<VST2Instance>(effect);
}

std::unique_ptr<HostedInstance> OpenThroughVST2Offline() {
    nt::vst2::Effect* effect = VSTPluginMain(&AnswerPluginOffline);
    if (effect == nullptr)
        return nullptr;
    return std::make_unique<VST2Instance>(effect);
}

std::unique_ptr<HostedInstance> OpenThroughVST2(NAudioPlugin*& plugin) {
    // As CreateVSTAdapterInstance makes it.
    const NModuleUser building;
    std::unique_ptr<NAudioPlugin> owned = CreatePluginInstance();
    // Taken before the move below empties the owner. The adapter owns the plug-in from then on, so
    // the caller's pointer is only borrowed and must not be used once the instance is gone.
    plugin = owned.get();
    auto* adapter = new NAudioPluginVSTAdapter(&AnswerPlugin, std::move(owned));
    return std::make_unique<VST2Instance>(adapter->GetEffect());
}

std::unique_ptr<HostedInstance> OpenThroughVST3() {
    vst3::IPluginFactory* factory = GetPluginFactory();
    if (factory == nullptr)
        return nullptr;
    void* object = nullptr;
    const vst3::tresult made =
        factory->createInstance(kNTessellaVST3ClassId.Data(), vst3::IComponent::iid.Data(), &object);
    // The factory is no longer needed after this one call, whatever its result; the component
    // carries its own reference.
    factory->release();
    if (made != vst3::kResultOk || object == nullptr)
        return nullptr;
    // The instance takes over the component's reference, so on the early return below its
    // destructor gives that back.
    auto instance = std::make_unique<VST3Instance>(static_cast<vst3::IComponent*>(object));
    if (!instance->IsReady())
        return nullptr;
    return instance;
}

void WritePresetLibrary(int32_t count) {
    // An instance through the entry keeps the module up while the presets are made on a plug-in of the
    // same build as the entries make it.
    const std::unique_ptr<HostedInstance> keeper = OpenThroughVST2();
    std::unique_ptr<NAudioPlugin> plugin = CreatePluginInstance();
    // A cast to a reference throws std::bad_cast if the plug-in is of another type, so there is no
    // null to test for.
    auto& adapter = dynamic_cast<NAudioEffectPluginToAudioPluginAdapter&>(*plugin);
    NAudioEffectPluginToAudioPluginAdapter::PresetManager& presets = adapter.GetPresetManager();
    const NString path = presets.GetPresetFilePath();
    // An earlier library is deleted first, so that the new presets are not added to it. With a
    // count of 0 this still happens, and no preset follows.
    if (NPathExists(path))
        NDeleteFile(path);
    const int32_t gain = FindPluginParameter(*plugin, "Gain");
    const int32_t first = FindPluginParameter(*plugin, "Shape - Point 1 Y");
    const int32_t second = FindPluginParameter(*plugin, "Shape - Point 2 Y");
    // NamePreset supplies the names while the presets are added; the hook is taken out again after
    // the loop.
    NSetPresetNameDialog(&NamePreset);
    for (int32_t i = 0; i < count; ++i) {
        // Lies strictly between 0 and 1, in even steps, so no two presets of a library are alike.
        // A count of 3 gives 0.25, 0.5 and 0.75: the Gain goes 0.4, 0.5, 0.6, the first point
        // 0.35, 0.5, 0.65 and the second 0.65, 0.5, 0.35.
        const double t = (i + 1.0) / (count + 1.0);
        plugin->SetParameter(gain, 0.3 + 0.4 * t, false);
        plugin->SetParameter(first, 0.2 + 0.6 * t, false);
        plugin->SetParameter(second, 0.8 - 0.6 * t, false);
        presets.AddPreset();
    }
    NSetPresetNameDialog(nullptr);
}

} // namespace rttest
