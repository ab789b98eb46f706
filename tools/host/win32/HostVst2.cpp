/*
 * Hosts one VST 2.4 effect: requests go out through the dispatcher and function pointers of the
 * effect's record, and the effect's own calls come back through `HostDispatch`, which finds the
 * instance in a registry keyed by that record. The rate and block size stored by `Start` answer
 * its questions, while automation, size requests and latency reports collect in `record_`.
 * Construction opens the effect, `Start` must come before `Process`, and destruction stops a
 * started effect before closing it.
 */
#include "HostEntries.h"
#include "HostVst2Abi.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>

namespace nthost {
namespace {

using namespace vst2;

/// The version this host claims: 2.4.
constexpr intptr_t kClaimedVersion = 2400;
/// Text buffers handed to the effect; larger than any the format defines, so that a text that ignores
/// its limit shows as a long name rather than as damage.
constexpr std::size_t kTextBuffer = 256;

class Vst2Effect;

/// Which instance a callback belongs to. An effect calls the host already while the entry makes it,
/// before its record is known: those calls go to the instance being made on that thread.
class Registry {
public:
    static Registry& Get() {
        static Registry registry;
        return registry;
    }
    void Add(EffectRecord* record, Vst2Effect* effect) {
        std::lock_guard lock(mutex_);
        effects_[record] = effect;
    }
    void Remove(EffectRecord* record) {
        std::lock_guard lock(mutex_);
        effects_.erase(record);
    }
    // A record that is not in the map falls back to `creating`, which is null outside the entry
    // call, so the result can be null.
    Vst2Effect* Find(EffectRecord* record) {
        std::lock_guard lock(mutex_);
        const auto found = effects_.find(record);
        return found != effects_.end() ? found->second : creating;
    }

    // One slot per thread, so that effects made on two threads at once do not receive each other's
    // early calls.
    static thread_local Vst2Effect* creating;

private:
    std::mutex mutex_;
    std::map<EffectRecord*, Vst2Effect*> effects_;
};

thread_local Vst2Effect* Registry::creating = nullptr;

intptr_t __cdecl HostDispatch(EffectRecord* record, int32_t opcode, int32_t index, intptr_t value,
                              void* pointer, float option);

class Vst2Effect final : public Effect {
public:
    explicit Vst2Effect(const Library& library) : Effect(Entry::Vst2) {
        const auto main = library.Require<MainFunction>("VSTPluginMain", "the VST 2.4 entry");
        Registry::creating = this;
        // The effect may call `HostDispatch` before this returns. `effect_` is still null then,
        // but the member initialisers have run, so it is told 44100 and 1024.
        effect_ = main(&HostDispatch);
        Registry::creating = nullptr;
        if (effect_ == nullptr)
            throw std::runtime_error(library.Path() + ": VSTPluginMain made no effect");
        if (effect_->magic != kMagic)
            throw std::runtime_error(library.Path() +
                                     ": the VST 2.4 effect record has the wrong magic number");
        // Comes before the open request: `creating` is null again, so a callback made while
        // opening is found by its record alone.
        Registry::Get().Add(effect_, this);
        Dispatch(kOpen);
    }

    ~Vst2Effect() override {
        if (started_)
            Stop();
        // Callbacks made during the close still find this instance. Afterwards the record is gone,
        // and `Remove` uses the pointer as a map key without reading through it.
        Dispatch(kClose); // the effect deletes itself
        Registry::Get().Remove(effect_);
    }

    std::string Describe() override {
        const int32_t id = effect_->uniqueId;
        // Four characters packed with the first in the highest byte: an id of 0x41424344 prints as
        // ABCD.
        const char code[5] = {char(id >> 24), char(id >> 16), char(id >> 8), char(id), 0};
        const intptr_t version = Dispatch(kGetVstVersion); // 2400 for 2.4
        return Text(kGetEffectName, 0) + " by " + Text(kGetVendorString, 0) + ", VST " +
               std::to_string(version / 1000) + "." + std::to_string(version % 1000 / 100) + " effect \"" +
               code + "\", " + std::to_string(effect_->parameterCount) + " parameters, " +
               std::to_string(effect_->inputCount) + " inputs, " + std::to_string(effect_->outputCount) +
               " outputs";
    }

    int ParameterCount() override { return effect_->parameterCount; }
    double GetParameter(int index) override { return effect_->getParameter(effect_, index); }
    void SetParameter(int index, double value) override {
        effect_->setParameter(effect_, index, float(value));
    }

    std::vector<uint8_t> GetState() override {
        void* data = nullptr;
        // The effect points `data` at memory of its own and answers the size. The bytes are copied
        // out below, so the result does not depend on how long that memory lasts.
        const intptr_t size = Dispatch(kGetChunk, 0, 0, &data);
        if (size <= 0 || data == nullptr)
            throw std::runtime_error("the effect gave no state chunk");
        const auto* bytes = static_cast<const uint8_t*>(data);
        return std::vector<uint8_t>(bytes, bytes + size);
    }

    bool SetState(std::span<const uint8_t> state) override {
        // The chunk is the effect's to read, not to keep: hand it a copy of its own.
        std::vector<uint8_t> copy(state.begin(), state.end());
        return Dispatch(kSetChunk, 0, intptr_t(copy.size()), copy.data()) != 0;
    }

    void SendMidi(const std::array<uint8_t, 3>& message) override {
        // Zeroed, so the message falls on frame 0 and the fourth data byte stays 0. Event and list
        // are locals that are valid just during the dispatch.
        MidiEvent event = {};
        event.type = 1;
        event.size = sizeof event;
        std::copy(message.begin(), message.end(), event.data);
        EventList list = {1, 0, {&event, nullptr}};
        Dispatch(kProcessEvents, 0, 0, &list);
    }

    void Start(double rate, int maxBlock) override {
        // `Process` calls `processReplacing` and has no accumulating fallback, so an effect
        // without the flag is refused before anything is switched on.
        if ((effect_->flags & kFlagCanReplace) == 0)
            throw std::runtime_error("the VST 2.4 effect does not process in replacing mode");
        // Stored before the requests below, so that an effect asking back while it handles them
        // hears the new values.
        rate_ = rate;
        maxBlock_ = maxBlock;
        Dispatch(kSetSampleRate, 0, 0, nullptr, float(rate));
        Dispatch(kSetBlockSize, 0, maxBlock);
        // Switched on once rate and block size are known, so that the effect can prepare for them.
        // `Stop` undoes this step and the next in reverse.
        Dispatch(kMainsChanged, 0, 1);
        Dispatch(kStartProcess);
        started_ = true;
    }

    int Latency() override { return effect_->initialDelay; }

    void Process(float* const* inputs, float* const* outputs, int frames) override {
        effect_->processReplacing(effect_, const_cast<float**>(inputs), const_cast<float**>(outputs), frames);
    }

    void Stop() override {
        Dispatch(kStopProcess);
        Dispatch(kMainsChanged, 0, 0);
        started_ = false;
    }

    bool HasEditor() override { return (effect_->flags & kFlagHasEditor) != 0; }

    EditorSize GetEditorSize() override {
        EditorRect* rect = nullptr;
        if (Dispatch(kEditGetRect, 0, 0, &rect) == 0 || rect == nullptr)
            throw std::runtime_error("the VST 2.4 effect reports no editor rectangle");
        return {rect->right - rect->left, rect->bottom - rect->top};
    }

    bool OpenEditor(void* window) override { return Dispatch(kEditOpen, 0, 0, window) != 0; }

    // With `told` false the effect gets no close request, and this class has no editor state of
    // its own to drop.
    void CloseEditor(bool told) override {
        if (told)
            Dispatch(kEditClose);
    }

    void IdleEditor() override { Dispatch(kEditIdle); }

    bool ForwardKey(bool down, char16_t character, int virtualKey, bool shift) override {
        // The character travels as the index, the virtual key as the value and Shift as a bit in
        // the float option, 1.0 when held.
        return Dispatch(down ? kEditKeyDown : kEditKeyUp, character, virtualKey, nullptr,
                        shift ? float(kModifierShift) : 0.0f) != 0;
    }

    EditorSize ResizeEditor(EditorSize) override {
        throw std::runtime_error("a VST 2.4 host cannot size the editor; the editor asks the host");
    }

    /// The effect's `sizeWindow`.
    bool EditorWantsSize(EditorSize size) {
        // Noted before the answer is known, so refused requests are recorded too. Without a
        // handler the answer is false.
        record_.editorResizes.push_back(size);
        return onEditorResize && onEditorResize(size);
    }

    void RecordAutomation(int32_t index, float value) { record_.automation.emplace_back(index, value); }
    void RecordLatencyReport() { ++record_.latencyReports; }
    double Rate() const noexcept { return rate_; }
    int MaxBlock() const noexcept { return maxBlock_; }

private:
    /// A text that the effect writes into a host buffer.
    std::string Text(int32_t opcode, int32_t index) {
        // Zero-filled, so an effect that writes nothing yields an empty string; `strnlen` stops at
        // 256 characters if no terminator was written.
        char text[kTextBuffer] = {};
        Dispatch(opcode, index, 0, text);
        return std::string(text, strnlen(text, sizeof text));
    }

    intptr_t Dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* pointer = nullptr,
                      float option = 0.0f) {
        return effect_->dispatch(effect_, opcode, index, value, pointer, option);
    }

    EffectRecord* effect_ = nullptr;
    double rate_ = 44100.0;
    int maxBlock_ = 1024;
    bool started_ = false;
};

intptr_t __cdecl HostDispatch(EffectRecord* record, int32_t opcode, int32_t index, intptr_t value,
                              void* pointer, float option) {
    Vst2Effect* effect = Registry::Get().Find(record);
    switch (opcode) {
    case kHostAutomate:
        if (effect != nullptr)
            effect->RecordAutomation(index, option);
        return 0;
    case kHostVersion:
        return kClaimedVersion;
    case kHostIoChanged:
        if (effect != nullptr)
            effect->RecordLatencyReport();
        return 1;
    case kHostGetSampleRate:
        return effect != nullptr ? intptr_t(effect->Rate()) : 44100;
    case kHostGetBlockSize:
        return effect != nullptr ? effect->MaxBlock() : 1024;
    case kHostGetCurrentProcessLevel:
        return 0; // unknown
    case kHostGetVendorString:
    case kHostGetProductString:
        std::strcpy(static_cast<char*>(pointer), opcode == kHostGetVendorString ? "NTessella" : "Test host");
        return 1;
    case kHostGetVendorVersion:
        return 1;
    case kHostSizeWindow:
        // The width arrives as the index and the height as the value; 1 means that the host's
        // handler accepted the size.
        return effect != nullptr && effect->EditorWantsSize({index, int(value)}) ? 1 : 0;
    default:
        // No time information and no events: this host has neither.
        return 0;
    }
}

} // namespace

// The effect keeps no hold on `library` but calls its code until destroyed, so the library must
// outlive it.
std::unique_ptr<Effect> OpenVst2Effect(const Library& library) {
    return std::make_unique<Vst2Effect>(library);
}

} // namespace nthost
