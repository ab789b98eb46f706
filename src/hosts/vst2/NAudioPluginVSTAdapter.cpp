// The adapter object, its set-up and its answers to the host's requests outside processing and state.

#include "hosts/vst2/NAudioPluginVSTAdapter.h"

#include "foundation/NException.h"
#include "hosts/common/NHostText.h"
#include "plugin/audio/NAudioPlugin.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

using namespace nt::vst2;

namespace {

/// Program names: there are no programs, and each has the empty name.
constexpr int32_t kProgramNameSize = 24;

struct CapabilityRow {
    std::string_view text;
    enum class Answer { Yes, No, IfMidiIn, IfMidiOut } answer;
};

constexpr CapabilityRow kCapabilities[] = {
    {"receiveVstEvents", CapabilityRow::Answer::IfMidiIn},
    {"receiveVstEvent", CapabilityRow::Answer::IfMidiIn},
    {"receiveVstMidiEvents", CapabilityRow::Answer::IfMidiIn},
    {"receiveVstMidiEvent", CapabilityRow::Answer::IfMidiIn},
    {"sendVstEvents", CapabilityRow::Answer::IfMidiOut},
    {"sendVstEvent", CapabilityRow::Answer::IfMidiOut},
    {"sendVstMidiEvents", CapabilityRow::Answer::IfMidiOut},
    {"sendVstMidiEvent", CapabilityRow::Answer::IfMidiOut},
    {"plugAsChannelInsert", CapabilityRow::Answer::Yes},
    {"canMono", CapabilityRow::Answer::Yes},
    {"plugAsSend", CapabilityRow::Answer::Yes},
    {"receiveVstTimeInfo", CapabilityRow::Answer::Yes},
    {"bypass", CapabilityRow::Answer::No},
};

} // namespace

NAudioPluginVSTAdapter::NAudioPluginVSTAdapter(HostCallback host, std::unique_ptr<NAudioPlugin> plugin)
    : host_(host, &effect_), plugin_(std::move(plugin)) {
    if (!plugin_)
        throw NException(NString("Error creating Vst plugin object."));
    effect_.magic = kEffectMagic;
    effect_.dispatcher = &DispatchEntry;
    effect_.process = &ProcessEntry;
    effect_.setParameter = &SetParameterEntry;
    effect_.getParameter = &GetParameterEntry;
    effect_.processReplacing = &ProcessReplacingEntry;
    effect_.ioRatio = 1.0f;
    effect_.object = this;
    effect_.programCount = 0;
    effect_.parameterCount = plugin_->GetParameterCount();

    // The outgoing event list is ready for as many events as the queue holds, so that MIDI output
    // allocates nothing on the audio thread.
    OutgoingEventList(NHostEventQueue<MidiEvent>::kDefaultCapacity);

    plugin_->SetHostFormat(NString("VST"));
    plugin_->SetHostAdapter(this);
    try {
        SetUpRecord();
        ReportLatency();
        resume();
        if (NHostOffersEditor() && NGetAudioPluginEditorLink() != nullptr)
            effect_.flags |= kFlagHasEditor;
        else
            effect_.flags &= ~kFlagHasEditor;
        plugin_->InitProcessing();
    } catch (...) {
        // The plug-in goes with the half-built adapter and must not call it on its way.
        plugin_->SetHostAdapter(nullptr);
        throw;
    }
}

NAudioPluginVSTAdapter::~NAudioPluginVSTAdapter() {
    // The plug-in goes first (the last member), while everything it may still call is alive.
    plugin_.CutOffFromHost();
}

NAudioPluginVSTAdapter* NAudioPluginVSTAdapter::FromEffect(Effect* effect) noexcept {
    if (effect == nullptr || effect->magic != kEffectMagic || effect->dispatcher != &DispatchEntry)
        return nullptr;
    return static_cast<NAudioPluginVSTAdapter*>(effect->object);
}

void NAudioPluginVSTAdapter::SetUpRecord() {
    NStringList& inputNames = plugin_->GetInputChannelNames();
    NStringList& outputNames = plugin_->GetOutputChannelNames();
    int32_t inputs = inputNames.GetCount();
    int32_t outputs = outputNames.GetCount();
    if (host_.IsConnected()) {
        const intptr_t answer = host_.GetVersion();
        const intptr_t version = answer != 0 ? answer : 1;
        if (version < kStereoOnlyHostVersion && inputs >= 1) {
            // Such hosts know stereo pins only: the first channel pair of each input group.
            const int32_t perGroup = plugin_->GetChannelsPerGroup();
            inputs = std::min(inputs, inputs / perGroup * 2);
            outputs = std::min(outputs, 2);
            inputNames.Truncate(inputs);
            outputNames.Truncate(outputs);
            plugin_->SetChannelsPerGroup(2);
        }
        if (version < kFirstHostVersion && inputs < 2)
            inputs = 2;
    }
    effect_.inputCount = inputs;
    effect_.outputCount = outputs;
    effect_.flags = kFlagCanReplace | kFlagProgramsAreChunks;
    if (plugin_->AcceptsMIDIInput() && inputNames.GetCount() == 0)
        effect_.flags |= kFlagIsSynth;
    effect_.uniqueId = kUniqueId;
    effect_.version = 1;
}

bool NAudioPluginVSTAdapter::IsHostParameter(int32_t index) const noexcept {
    return index >= 0 && index < plugin_->GetParameterCount();
}

// The record's entries.

intptr_t NAudioPluginVSTAdapter::DispatchEntry(Effect* effect, int32_t opcode, int32_t index, intptr_t value,
                                               void* pointer, float option) {
    NAudioPluginVSTAdapter* adapter = FromEffect(effect);
    return adapter != nullptr ? adapter->Dispatch(opcode, index, value, pointer, option) : 0;
}

void NAudioPluginVSTAdapter::ProcessEntry(Effect* effect, float** inputs, float** outputs, int32_t frames) {
    if (NAudioPluginVSTAdapter* adapter = FromEffect(effect))
        adapter->process(inputs, outputs, frames);
}

void NAudioPluginVSTAdapter::ProcessReplacingEntry(Effect* effect, float** inputs, float** outputs,
                                                   int32_t frames) {
    if (NAudioPluginVSTAdapter* adapter = FromEffect(effect))
        adapter->processReplacing(inputs, outputs, frames);
}

void NAudioPluginVSTAdapter::SetParameterEntry(Effect* effect, int32_t index, float value) {
    if (NAudioPluginVSTAdapter* adapter = FromEffect(effect))
        adapter->setParameter(index, value);
}

float NAudioPluginVSTAdapter::GetParameterEntry(Effect* effect, int32_t index) {
    NAudioPluginVSTAdapter* adapter = FromEffect(effect);
    return adapter != nullptr ? adapter->getParameter(index) : 0.0f;
}

intptr_t NAudioPluginVSTAdapter::Dispatch(int32_t opcode, int32_t index, intptr_t value, void* pointer,
                                          float option) noexcept {
    (void)option;
    char* const text = static_cast<char*>(pointer);
    switch (static_cast<EffectOpcode>(opcode)) {
    case EffectOpcode::Close:
        // The host is done with the instance: even while its deletion waits for a dialog of the editor to
        // unwind its loop, nothing calls the host any more.
        plugin_.CutOffFromHost();
        if (!NCatchAllResult("NAudioPluginVSTAdapter::close", false,
                             [this] { return editor_.DeferDestruction([this] { delete this; }); }))
            delete this;
        return 1;
    case EffectOpcode::GetProgramName:
        NCopyHostText(text, kProgramNameSize, NString());
        return 0;
    case EffectOpcode::GetParameterLabel:
        getParameterLabel(index, text);
        return 0;
    case EffectOpcode::GetParameterDisplay:
        getParameterDisplay(index, text);
        return 0;
    case EffectOpcode::GetParameterName:
        getParameterName(index, text);
        return 0;
    case EffectOpcode::SetSampleRate:
        setSampleRate(option);
        return 0;
    case EffectOpcode::SetBlockSize:
        setBlockSize(static_cast<int32_t>(value));
        return 0;
    case EffectOpcode::MainsChanged:
        if (value != 0)
            resume();
        return 0;
    case EffectOpcode::EditorGetRect:
        return editorGetRect(static_cast<EditorRect**>(pointer)) ? 1 : 0;
    case EffectOpcode::EditorOpen:
        return editorOpen(pointer) ? 1 : 0;
    case EffectOpcode::EditorClose:
        editorClose();
        return 0;
    case EffectOpcode::EditorIdle:
        editorIdle();
        return 0;
    case EffectOpcode::EditorKeyDown:
        return editorKey(true, index, value) ? 1 : 0;
    case EffectOpcode::EditorKeyUp:
        return editorKey(false, index, value) ? 1 : 0;
    case EffectOpcode::Identify:
        return kIdentifyAnswer;
    case EffectOpcode::GetChunk:
        return getChunk(static_cast<void**>(pointer), index != 0);
    case EffectOpcode::SetChunk:
        return setChunk(pointer, static_cast<int32_t>(value), index != 0);
    case EffectOpcode::ProcessEvents:
        return processEvents(static_cast<const EventList*>(pointer));
    case EffectOpcode::CanBeAutomated:
        return IsHostParameter(index) ? 1 : 0;
    case EffectOpcode::GetInputProperties:
        return getInputProperties(index, static_cast<PinProperties*>(pointer)) ? 1 : 0;
    case EffectOpcode::GetOutputProperties:
        return getOutputProperties(index, static_cast<PinProperties*>(pointer)) ? 1 : 0;
    case EffectOpcode::GetPlugCategory:
        return IsSynth() ? kCategorySynth : kCategoryUnknown;
    case EffectOpcode::SetSpeakerArrangement:
        return setSpeakerArrangement(reinterpret_cast<const SpeakerArrangementHead*>(value),
                                     static_cast<const SpeakerArrangementHead*>(pointer))
                   ? 1
                   : 0;
    case EffectOpcode::GetSpeakerArrangement:
        return getSpeakerArrangement(reinterpret_cast<SpeakerArrangementHead**>(value),
                                     static_cast<SpeakerArrangementHead**>(pointer))
                   ? 1
                   : 0;
    case EffectOpcode::GetEffectName:
        return getEffectName(text) ? 1 : 0;
    case EffectOpcode::GetVendorString:
        return getVendorString(text) ? 1 : 0;
    case EffectOpcode::GetProductString:
        return getProductString(text) ? 1 : 0;
    case EffectOpcode::GetVendorVersion:
        return getVendorVersion();
    case EffectOpcode::CanDo:
        return canDo(text);
    case EffectOpcode::GetVstVersion:
        return kInterfaceVersion;
    case EffectOpcode::GetCurrentMidiProgram:
        return -1;
    case EffectOpcode::SetTotalSamplesToProcess:
        return value;
    default:
        // Open, programs, bypass, offline and variable processing, MIDI programs and key names,
        // shell plug-ins, process start and stop, pan law, bank loading, precision, MIDI channel counts and
        // everything unknown.
        return 0;
    }
}

// Requests.

void NAudioPluginVSTAdapter::resume() noexcept {
    NCatchAll("NAudioPluginVSTAdapter::resume", [this] {
        if (IsSynth() || canDo("receiveVstMidiEvent") == kCanDoYes)
            host_.WantMidi();
        plugin_->InitProcessing();
    });
}

void NAudioPluginVSTAdapter::setSampleRate(float rate) noexcept {
    NCatchAll("NAudioPluginVSTAdapter::setSampleRate", [this, rate] {
        if (rate > kLowestSampleRate && std::isfinite(rate)) {
            plugin_->SetSampleRate(static_cast<double>(rate));
            plugin_->InitProcessing();
        }
    });
}

void NAudioPluginVSTAdapter::setBlockSize(int32_t frames) noexcept {
    if (frames > 0)
        plugin_->SetMaxBlockSize(frames);
}

void NAudioPluginVSTAdapter::setParameter(int32_t index, float value) noexcept {
    NCatchAll("NAudioPluginVSTAdapter::setParameter", [this, index, value] {
        if (!IsHostParameter(index) || echoGuard_.IsEcho(index))
            return;
        const std::optional<double> normalized = NHostNormalizedValue(static_cast<double>(value));
        if (!normalized)
            return;
        NSynchronizerLocker guard(plugin_->GetPluginLock());
        plugin_->SetParameter(index, *normalized, false);
    });
}

float NAudioPluginVSTAdapter::getParameter(int32_t index) noexcept {
    return NCatchAllResult("NAudioPluginVSTAdapter::getParameter", 0.0f, [this, index] {
        return IsHostParameter(index) ? static_cast<float>(plugin_->GetParameter(index)) : 0.0f;
    });
}

void NAudioPluginVSTAdapter::getParameterLabel(int32_t index, char* text) noexcept {
    NCopyHostText(text, kParameterTextSize, NString());
    NCatchAll("NAudioPluginVSTAdapter::getParameterLabel", [&] {
        if (IsHostParameter(index))
            NCopyHostText(text, kParameterTextSize, plugin_->GetParameterUnitsName(index));
    });
}

void NAudioPluginVSTAdapter::getParameterDisplay(int32_t index, char* text) noexcept {
    NCopyHostText(text, kParameterTextSize, NString());
    NCatchAll("NAudioPluginVSTAdapter::getParameterDisplay", [&] {
        if (IsHostParameter(index))
            NCopyHostText(text, kParameterTextSize, plugin_->GetParameterValueName(index));
    });
}

void NAudioPluginVSTAdapter::getParameterName(int32_t index, char* text) noexcept {
    NCopyHostText(text, kParameterTextSize, NString());
    NCatchAll("NAudioPluginVSTAdapter::getParameterName", [&] {
        if (IsHostParameter(index))
            NCopyHostText(text, kParameterTextSize, plugin_->GetParameterID(index), kParameterNameCharacters);
    });
}

bool NAudioPluginVSTAdapter::getEffectName(char* name) noexcept {
    return NCatchAllResult("NAudioPluginVSTAdapter::getEffectName", false, [&] {
        NCopyHostText(name, kEffectNameSize, plugin_->GetProductName());
        return true;
    });
}

bool NAudioPluginVSTAdapter::getVendorString(char* text) noexcept {
    return NCatchAllResult("NAudioPluginVSTAdapter::getVendorString", false, [&] {
        NCopyHostText(text, kVendorStringSize, plugin_->GetMakerName());
        return true;
    });
}

bool NAudioPluginVSTAdapter::getProductString(char* text) noexcept {
    return NCatchAllResult("NAudioPluginVSTAdapter::getProductString", false, [&] {
        NCopyHostText(text, kProductStringSize, plugin_->GetProductName());
        return true;
    });
}

intptr_t NAudioPluginVSTAdapter::canDo(const char* text) noexcept {
    if (text == nullptr)
        return kCanDoUnknown;
    const std::string_view asked(text, strnlen(text, 64));
    for (const CapabilityRow& row : kCapabilities) {
        if (row.text != asked)
            continue;
        switch (row.answer) {
        case CapabilityRow::Answer::Yes:
            return kCanDoYes;
        case CapabilityRow::Answer::No:
            return kCanDoNo;
        case CapabilityRow::Answer::IfMidiIn:
            return plugin_->AcceptsMIDIInput() ? kCanDoYes : kCanDoNo;
        case CapabilityRow::Answer::IfMidiOut:
            return plugin_->ProducesMIDIOutput() ? kCanDoYes : kCanDoNo;
        }
    }
    return kCanDoUnknown;
}

bool NAudioPluginVSTAdapter::getPinProperties(bool input, int32_t index, PinProperties* properties) noexcept {
    const char* context =
        input ? "NAudioPluginVSTAdapter::getInputProperties" : "NAudioPluginVSTAdapter::getOutputProperties";
    return NCatchAllResult(context, false, [&] {
        const NStringList& names = input ? plugin_->GetInputChannelNames() : plugin_->GetOutputChannelNames();
        if (properties == nullptr || index < 0 || index >= names.GetCount())
            return false;
        NCopyHostText(properties->label, kPinLabelSize, names[index]);
        switch (plugin_->GetChannelsPerGroup()) {
        case 1:
            properties->flags = kPinIsActive;
            properties->arrangementType = kArrangementMono;
            break;
        case 2:
            properties->flags = kPinIsActive | kPinIsStereo;
            properties->arrangementType = kArrangementStereo;
            break;
        default:
            properties->flags = kPinIsActive | kPinUseSpeaker;
            properties->arrangementType = kArrangement71Cine;
            break;
        }
        return true;
    });
}

bool NAudioPluginVSTAdapter::getInputProperties(int32_t index, PinProperties* properties) noexcept {
    return getPinProperties(true, index, properties);
}

bool NAudioPluginVSTAdapter::getOutputProperties(int32_t index, PinProperties* properties) noexcept {
    return getPinProperties(false, index, properties);
}

bool NAudioPluginVSTAdapter::setSpeakerArrangement(const SpeakerArrangementHead* inputs,
                                                   const SpeakerArrangementHead* outputs) noexcept {
    return NCatchAllResult("NAudioPluginVSTAdapter::setSpeakerArrangement", false, [&] {
        const int32_t inputChannels = plugin_->GetInputChannelNames().GetCount();
        const int32_t outputChannels = plugin_->GetOutputChannelNames().GetCount();
        const auto fits = [](const SpeakerArrangementHead* arrangement, int32_t channels) {
            return arrangement == nullptr ||
                   (arrangement->channelCount >= 0 && arrangement->channelCount <= channels);
        };
        if (!fits(inputs, inputChannels) || !fits(outputs, outputChannels))
            return false;
        const int32_t perGroup = plugin_->GetChannelsPerGroup();
        int32_t inputCount = -1;
        if (inputChannels / perGroup == 0)
            inputCount = 0;
        else if (inputs != nullptr)
            inputCount = std::min(inputs->channelCount, perGroup);
        const int32_t outputCount = outputs != nullptr ? std::clamp(outputs->channelCount, 1, perGroup) : 1;
        plugin_->SetChannelCounts(inputCount, outputCount);
        return true;
    });
}

bool NAudioPluginVSTAdapter::getSpeakerArrangement(SpeakerArrangementHead** inputs,
                                                   SpeakerArrangementHead** outputs) noexcept {
    if (inputs != nullptr)
        *inputs = nullptr;
    if (outputs != nullptr)
        *outputs = nullptr;
    return false;
}

int32_t NAudioPluginVSTAdapter::getAutomationState() noexcept {
    return plugin_->GetParameterCount() > 0 ? kAutomationReadWrite : 0;
}
