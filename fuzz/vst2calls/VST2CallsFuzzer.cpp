// Reads arbitrary bytes as a sequence of VST 2.4 host calls on one complete plug-in instance, made for each
// input through the VST 2.4 entry and closed at its end: dispatcher requests with any index, value and
// option, each request that takes a pointer given a block of the size a host passes (text buffers, pin and
// parameter records, speaker arrangements, MIDI event lists with any bytes); parameter values of any bits
// at any index; blocks of 0 to many thousand frames, replacing and accumulating, in place and not; rate,
// block size, suspend and resume; and the host's side of the calls back (its version, its transport with
// any values, automation echoed into the plug-in or not). Whatever the calls carry, the instance must
// neither crash nor put out a sample that is not finite, and its answers must stay within their bounds.
//
// The instance's own saved states go back into it (a host restoring a project), but the bytes of a state
// are never fuzzed here: the state fuzzer covers those.
//
// Input: the first byte chooses the host (its version, whether it echoes automation); then each operation
// is one byte and what it reads. Reads past the end give zeros.

#include "../HostCallsFuzz.h"
#include "data/module/NLibraryEntry.h"
#include "hosts/entries/NPluginEntries.h"
#include "hosts/vst2/NVST2Interface.h"
#include "platform/NPlatformLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

using hostfuzz::Check;
using hostfuzz::Input;
using nt::vst2::EffectOpcode;
using nt::vst2::HostOpcode;

constexpr size_t kMaxInput = 1 << 13;
/// The longest block, and the most frames of one input, so that every input runs in well under a second.
constexpr int32_t kMaxFrames = 16384;
constexpr int64_t kMaxFramesPerInput = 1 << 17;

/// A float as a host may send it: mostly within 0 ... 1, else a value just outside, an odd one, or any bits
/// (NaN and infinities included).
float ReadFloat(Input& in) {
    static constexpr float kOdd[] = {0.0f,
                                     1.0f,
                                     -0.0f,
                                     -1.0f,
                                     2.0f,
                                     1.0000001f,
                                     -1e-45f,
                                     1e-38f,
                                     1e38f,
                                     std::numeric_limits<float>::quiet_NaN(),
                                     -std::numeric_limits<float>::quiet_NaN(),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity(),
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::lowest(),
                                     std::numeric_limits<float>::denorm_min()};
    switch (in.Byte() % 4) {
    case 0:
    case 1:
        return in.Read<uint16_t>() / 65535.0f;
    case 2:
        return in.Choose(kOdd);
    default:
        return in.Read<float>();
    }
}

/// A double in the host's transport: a plausible value in `scale` steps, or any bits.
double ReadDouble(Input& in, double scale) {
    return in.Byte() % 8 != 0 ? in.Read<int16_t>() * scale : in.Read<double>();
}

/// An index or count: small, near the edges of `count`, or any.
int32_t ReadIndex(Input& in, int32_t count) {
    switch (in.Byte() % 4) {
    case 0:
    case 1:
        return static_cast<int32_t>(in.Read<uint16_t>() % std::max(count, 1));
    case 2:
        return count + static_cast<int8_t>(in.Byte()) % 3;
    default:
        return in.Read<int32_t>();
    }
}

/// A block of `size` bytes on the heap, zeroed, so that a write or read past a host's buffer shows.
std::unique_ptr<uint8_t[]> Block(size_t size) {
    return std::make_unique<uint8_t[]>(size);
}

/// A zero-terminated text of up to `size` - 1 fuzzed bytes in a buffer of exactly `size`.
std::unique_ptr<char[]> Text(Input& in, size_t size) {
    auto text = std::make_unique<char[]>(size);
    const size_t length = in.Byte() % size;
    for (size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>(in.Byte());
    text[length] = '\0';
    return text;
}

bool IsTerminated(const char* text, size_t size) {
    return std::memchr(text, '\0', size) != nullptr;
}

// Records that the host passes and the interface declarations leave out, as hosts lay them out. The
// effect only receives them, so only their sizes matter.

/// One speaker of an arrangement.
struct SpeakerProperties {
    float azimuth, elevation, radius, reserved;
    char name[64];
    int32_t type;
    char future[28];
};
static_assert(sizeof(SpeakerProperties) == 112);
constexpr size_t kArrangementSpeakers = 8;

struct SysExEvent {
    int32_t type, byteSize, deltaFrames, flags, dumpBytes;
    intptr_t reserved1;
    char* dump;
    intptr_t reserved2;
};

constexpr size_t kParameterPropertiesSize = 152;
constexpr size_t kMidiProgramNameSize = 80;
constexpr size_t kMidiProgramCategorySize = 76;
constexpr size_t kMidiKeyNameSize = 80;
constexpr size_t kPatchChunkInfoSize = 64;
constexpr size_t kVariableIOSize = 8 * sizeof(void*);
constexpr size_t kProgramNameSize = 24;
constexpr size_t kShellNameSize = 64;

/// The host: its answers to the effect, and the checks on what the effect asks of it.
struct Host {
    intptr_t version = nt::vst2::kInterfaceVersion;
    bool echoesAutomation = false;
    bool givesTime = false;
    nt::vst2::TimeInfo time{};
    int32_t parameters = 0;
};

Host* host = nullptr;

intptr_t HostCallback(nt::vst2::Effect* effect, int32_t opcode, int32_t index, intptr_t value, void* pointer,
                      float option) {
    (void)value;
    Check(host != nullptr);
    switch (static_cast<HostOpcode>(opcode)) {
    case HostOpcode::Version:
        return host->version;
    case HostOpcode::Automate:
        // The effect reports its own parameters only, with values it could be set to.
        Check(index >= 0 && index < host->parameters && option >= 0.0f && option <= 1.0f);
        // As a host's automation does, the value comes straight back.
        if (host->echoesAutomation)
            effect->setParameter(effect, index, option);
        return 0;
    case HostOpcode::GetTime:
        return host->givesTime ? reinterpret_cast<intptr_t>(&host->time) : 0;
    case HostOpcode::ProcessEvents: {
        const auto* list = static_cast<const nt::vst2::EventList*>(pointer);
        Check(list != nullptr && list->count > 0);
        nt::vst2::Event* const* slots = list->events;
        for (int32_t i = 0; i < list->count; ++i) {
            const auto* event = reinterpret_cast<const nt::vst2::MidiEvent*>(slots[i]);
            Check(event != nullptr && event->type == nt::vst2::kEventMidi &&
                  event->byteSize == static_cast<int32_t>(sizeof(nt::vst2::MidiEvent)) &&
                  event->deltaFrames >= 0);
            volatile uint8_t status = event->midiData[0];
            (void)status;
        }
        return 1;
    }
    case HostOpcode::IOChanged:
        Check(effect->initialDelay >= 0);
        return 1;
    default:
        return 0;
    }
}

/// The host's transport for the next call: none, or typed fields of any value.
void ReadTime(Input& in) {
    host->givesTime = in.Byte() % 4 != 0;
    if (!host->givesTime)
        return;
    nt::vst2::TimeInfo& time = host->time;
    time.samplePosition = ReadDouble(in, 512.0);
    time.sampleRate = ReadDouble(in, 12.0);
    time.nanoSeconds = ReadDouble(in, 1e6);
    time.musicalPosition = ReadDouble(in, 1.0 / 16);
    time.tempo = ReadDouble(in, 0.01);
    time.barStart = ReadDouble(in, 1.0 / 16);
    time.cycleStart = ReadDouble(in, 1.0 / 16);
    time.cycleEnd = ReadDouble(in, 1.0 / 16);
    time.timeSignatureNumerator = static_cast<int8_t>(in.Byte());
    time.timeSignatureDenominator = static_cast<int8_t>(in.Byte());
    time.smpteOffset = in.Read<int16_t>();
    time.smpteFrameRate = in.Byte() % 16;
    time.samplesToNextClock = in.Read<int16_t>();
    time.flags = in.Read<int16_t>();
}

/// One instance as a host drives it.
class Session {
public:
    explicit Session(nt::vst2::Effect* effect) : effect_(effect) {}

    intptr_t Dispatch(EffectOpcode opcode, int32_t index = 0, intptr_t value = 0, void* pointer = nullptr,
                      float option = 0.0f) {
        return effect_->dispatcher(effect_, static_cast<int32_t>(opcode), index, value, pointer, option);
    }

    /// A request that takes no pointer, or one of any code, with fuzzed index, value and option.
    void PlainRequest(Input& in) {
        static constexpr EffectOpcode kPlain[] = {EffectOpcode::Open,
                                                  EffectOpcode::SetProgram,
                                                  EffectOpcode::GetProgram,
                                                  EffectOpcode::EditorClose,
                                                  EffectOpcode::EditorIdle,
                                                  EffectOpcode::Identify,
                                                  EffectOpcode::CanBeAutomated,
                                                  EffectOpcode::GetPlugCategory,
                                                  EffectOpcode::SetBypass,
                                                  EffectOpcode::GetVendorVersion,
                                                  EffectOpcode::GetTailSize,
                                                  EffectOpcode::GetVstVersion,
                                                  EffectOpcode::EditorKeyDown,
                                                  EffectOpcode::EditorKeyUp,
                                                  EffectOpcode::GetCurrentMidiProgram,
                                                  EffectOpcode::HasMidiProgramsChanged,
                                                  EffectOpcode::BeginSetProgram,
                                                  EffectOpcode::EndSetProgram,
                                                  EffectOpcode::StartProcess,
                                                  EffectOpcode::StopProcess,
                                                  EffectOpcode::SetTotalSamplesToProcess,
                                                  EffectOpcode::SetPanLaw,
                                                  EffectOpcode::SetProcessPrecision,
                                                  EffectOpcode::GetMidiInputChannelCount,
                                                  EffectOpcode::GetMidiOutputChannelCount,
                                                  EffectOpcode::OfflineNotify,
                                                  EffectOpcode::OfflinePrepare,
                                                  EffectOpcode::OfflineRun};
        // Beyond the known codes: a host of a later interface, or one that sends what it should not.
        int32_t opcode = in.Byte() % 8 != 0 ? static_cast<int32_t>(in.Choose(kPlain)) : in.Read<int32_t>();
        if (IsPointerRequest(opcode) || opcode == static_cast<int32_t>(EffectOpcode::Close) ||
            opcode == static_cast<int32_t>(EffectOpcode::EditorOpen))
            opcode = static_cast<int32_t>(EffectOpcode::Identify);
        const int32_t index = ReadIndex(in, parameters());
        const intptr_t value = in.Byte() % 2 == 0 ? in.Read<int16_t>() : in.Read<intptr_t>();
        const float option = ReadFloat(in);
        const intptr_t answer = effect_->dispatcher(effect_, opcode, index, value, nullptr, option);
        if (opcode == static_cast<int32_t>(EffectOpcode::CanBeAutomated))
            Check(answer == (index >= 0 && index < parameters() ? 1 : 0));
        if (opcode == static_cast<int32_t>(EffectOpcode::Identify))
            Check(answer == nt::vst2::kIdentifyAnswer);
    }

    /// The three parameter texts at any index, each in a buffer of the host's size.
    void ParameterTexts(Input& in) {
        static constexpr EffectOpcode kTexts[] = {EffectOpcode::GetParameterLabel,
                                                  EffectOpcode::GetParameterDisplay,
                                                  EffectOpcode::GetParameterName};
        const EffectOpcode opcode = in.Choose(kTexts);
        const int32_t index = ReadIndex(in, parameters());
        auto text = Block(nt::vst2::kParameterTextSize);
        std::memset(text.get(), 'x', nt::vst2::kParameterTextSize);
        Dispatch(opcode, index, 0, text.get());
        Check(IsTerminated(reinterpret_cast<char*>(text.get()), nt::vst2::kParameterTextSize));
    }

    /// A request that takes a pointer, with a block of the size a host gives for it.
    void PointerRequest(Input& in) {
        switch (in.Byte() % 16) {
        case 0:
            FixedText(EffectOpcode::GetProgramName, 0, kProgramNameSize);
            break;
        case 1: {
            auto name = Text(in, kProgramNameSize);
            Dispatch(EffectOpcode::SetProgramName, 0, 0, name.get());
            break;
        }
        case 2:
            FixedText(EffectOpcode::GetProgramNameIndexed, ReadIndex(in, 4), kProgramNameSize);
            break;
        case 3:
            Check(FixedText(EffectOpcode::GetEffectName, 0, nt::vst2::kEffectNameSize) == 1);
            break;
        case 4:
            Check(FixedText(EffectOpcode::GetVendorString, 0, nt::vst2::kVendorStringSize) == 1);
            break;
        case 5:
            Check(FixedText(EffectOpcode::GetProductString, 0, nt::vst2::kProductStringSize) == 1);
            break;
        case 6:
            CanDo(in);
            break;
        case 7:
        case 8: {
            const bool input = in.Byte() % 2 == 0;
            const int32_t index = ReadIndex(in, input ? effect_->inputCount : effect_->outputCount);
            auto block = Block(sizeof(nt::vst2::PinProperties));
            auto* pin = reinterpret_cast<nt::vst2::PinProperties*>(block.get());
            const intptr_t answer = Dispatch(
                input ? EffectOpcode::GetInputProperties : EffectOpcode::GetOutputProperties, index, 0, pin);
            if (answer != 0)
                Check(IsTerminated(pin->label, sizeof(pin->label)) &&
                      IsTerminated(pin->shortLabel, sizeof(pin->shortLabel)));
            break;
        }
        case 9: {
            auto block = Block(kParameterPropertiesSize);
            Dispatch(EffectOpcode::GetParameterProperties, ReadIndex(in, parameters()), 0, block.get());
            break;
        }
        case 10: {
            static constexpr EffectOpcode kMidiRecords[] = {
                EffectOpcode::GetMidiProgramName, EffectOpcode::GetCurrentMidiProgram,
                EffectOpcode::GetMidiProgramCategory, EffectOpcode::GetMidiKeyName};
            static constexpr size_t kSizes[] = {kMidiProgramNameSize, kMidiProgramNameSize,
                                                kMidiProgramCategorySize, kMidiKeyNameSize};
            const size_t which = in.Byte() % 4;
            auto block = Block(kSizes[which]);
            const int32_t channel = in.Byte() % 16;
            block[0] = in.Byte();
            Dispatch(kMidiRecords[which], channel, 0, block.get());
            break;
        }
        case 11: {
            // Both answers are pointers to arrangements the effect owns, or null.
            auto inputs = std::make_unique<void*>(reinterpret_cast<void*>(1));
            auto outputs = std::make_unique<void*>(reinterpret_cast<void*>(1));
            if (Dispatch(EffectOpcode::GetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(inputs.get()),
                         outputs.get()) == 0)
                Check(*inputs == nullptr && *outputs == nullptr);
            break;
        }
        case 12: {
            auto name = Block(kShellNameSize);
            Dispatch(EffectOpcode::ShellGetNextPlugin, 0, 0, name.get());
            break;
        }
        case 13: {
            auto info = Block(kPatchChunkInfoSize);
            for (size_t i = 0; i < 16; ++i)
                info[i] = in.Byte();
            Dispatch(in.Byte() % 2 == 0 ? EffectOpcode::BeginLoadBank : EffectOpcode::BeginLoadProgram, 0, 0,
                     info.get());
            break;
        }
        case 14: {
            auto text = Text(in, 64);
            Dispatch(EffectOpcode::StringToParameter, ReadIndex(in, parameters()), 0, text.get());
            break;
        }
        default: {
            // The editor's rectangle comes with a positive answer, null with none: the request works wherever
            // an editor can be made, also where the record offers none. Vendor requests and variable
            // processing get a zeroed record.
            auto rectangle = std::make_unique<void*>(reinterpret_cast<void*>(1));
            const intptr_t answer = Dispatch(EffectOpcode::EditorGetRect, 0, 0, rectangle.get());
            if (answer == 0) {
                Check(*rectangle == nullptr);
            } else {
                const auto* rect = static_cast<const nt::vst2::EditorRect*>(*rectangle);
                Check(answer == 1 && rect != nullptr && rect->right >= rect->left &&
                      rect->bottom >= rect->top);
            }
            auto record = Block(kVariableIOSize);
            Dispatch(EffectOpcode::ProcessVariableIO, 0, 0, record.get());
            Dispatch(EffectOpcode::VendorSpecific, in.Read<int32_t>(), in.Read<int16_t>(), record.get(),
                     ReadFloat(in));
            break;
        }
        }
    }

    void CanDo(Input& in) {
        static constexpr const char* kKnown[] = {"receiveVstEvents",
                                                 "receiveVstMidiEvent",
                                                 "sendVstEvents",
                                                 "sendVstMidiEvent",
                                                 "bypass",
                                                 "plugAsChannelInsert",
                                                 "canMono",
                                                 "plugAsSend",
                                                 "receiveVstTimeInfo",
                                                 "offline",
                                                 "midiProgramNames",
                                                 "Bypass",
                                                 ""};
        std::unique_ptr<char[]> text;
        if (in.Byte() % 2 == 0) {
            const char* known = in.Choose(kKnown);
            text = std::make_unique<char[]>(std::strlen(known) + 1);
            std::strcpy(text.get(), known);
        } else {
            text = Text(in, 1 + in.Byte() % 96);
        }
        const intptr_t answer = Dispatch(EffectOpcode::CanDo, 0, 0, text.get());
        Check(answer == nt::vst2::kCanDoYes || answer == nt::vst2::kCanDoNo ||
              answer == nt::vst2::kCanDoUnknown);
    }

    /// The host offers channel counts for either side: 0 to 8 channels, sometimes any count.
    void SetSpeakerArrangement(Input& in) {
        std::array<std::unique_ptr<uint8_t[]>, 2> blocks;
        std::array<nt::vst2::SpeakerArrangementHead*, 2> heads{};
        for (size_t side = 0; side < 2; ++side) {
            if (in.Byte() % 4 == 0)
                continue;
            const int32_t channels = in.Byte() % 4 != 0 ? in.Byte() % 9 : in.Read<int32_t>();
            const size_t speakers = std::clamp<int64_t>(channels, kArrangementSpeakers, 64);
            blocks[side] =
                Block(sizeof(nt::vst2::SpeakerArrangementHead) + speakers * sizeof(SpeakerProperties));
            heads[side] = reinterpret_cast<nt::vst2::SpeakerArrangementHead*>(blocks[side].get());
            heads[side]->type = in.Byte() % 2 == 0 ? static_cast<int8_t>(in.Byte()) : in.Read<int32_t>();
            heads[side]->channelCount = channels;
        }
        if (Dispatch(EffectOpcode::SetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(heads[0]),
                     heads[1]) != 0)
            activeOutputs_ =
                heads[1] != nullptr ? std::clamp(heads[1]->channelCount, 1, effect_->outputCount) : 1;
    }

    void SetParameter(Input& in) {
        const int32_t index = ReadIndex(in, parameters());
        effect_->setParameter(effect_, index, ReadFloat(in));
        CheckParameter(index);
    }

    void CheckParameter(int32_t index) {
        const float value = effect_->getParameter(effect_, index);
        if (index >= 0 && index < parameters())
            Check(value >= 0.0f && value <= 1.0f);
        else
            Check(value == 0.0f);
    }

    /// A list of up to 12 events: MIDI messages of any bytes, system exclusive dumps and unknown types.
    void ProcessEvents(Input& in) {
        ReadTime(in);
        const int32_t count = in.Byte() % 13;
        auto list = Block(nt::vst2::EventListSize(count));
        auto* events = reinterpret_cast<nt::vst2::EventList*>(list.get());
        events->count = count;
        // The list's pointers run past the two that the record declares.
        nt::vst2::Event** slots = events->events;
        std::vector<nt::vst2::MidiEvent> midi(static_cast<size_t>(count));
        std::vector<SysExEvent> sysEx(static_cast<size_t>(count));
        std::vector<std::vector<char>> dumps(static_cast<size_t>(count));
        const int32_t frames = std::max(blockSize_, 1);
        for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
            const int32_t delta = in.Byte() % 8 != 0 ? in.Read<uint16_t>() % frames : in.Read<int32_t>();
            switch (in.Byte() % 8) {
            case 0: {
                dumps[i].resize(in.Byte() % 24 + 1);
                for (char& byte : dumps[i])
                    byte = static_cast<char>(in.Byte());
                sysEx[i] = {nt::vst2::kEventSysEx,
                            static_cast<int32_t>(sizeof(SysExEvent) - 2 * sizeof(int32_t)),
                            delta,
                            0,
                            static_cast<int32_t>(dumps[i].size()),
                            0,
                            dumps[i].data(),
                            0};
                slots[i] = reinterpret_cast<nt::vst2::Event*>(&sysEx[i]);
                continue;
            }
            case 1:
                // A type this interface does not know, in a record the size of a MIDI event.
                midi[i].type = in.Read<int32_t>();
                break;
            default:
                midi[i].type = nt::vst2::kEventMidi;
                break;
            }
            midi[i].byteSize = sizeof(nt::vst2::MidiEvent) - 2 * sizeof(int32_t);
            midi[i].deltaFrames = delta;
            midi[i].flags = in.Byte() % 2;
            midi[i].noteLength = in.Read<int16_t>();
            midi[i].noteOffset = in.Read<int16_t>();
            // A status of the channel messages most of the time, any byte else; the data bytes are any.
            midi[i].midiData[0] = in.Byte() % 4 != 0 ? static_cast<uint8_t>(0x80 | in.Byte()) : in.Byte();
            for (size_t b = 1; b < 4; ++b)
                midi[i].midiData[b] = in.Byte();
            midi[i].detune = static_cast<int8_t>(in.Byte());
            midi[i].noteOffVelocity = in.Byte();
            slots[i] = reinterpret_cast<nt::vst2::Event*>(&midi[i]);
        }
        Check(Dispatch(EffectOpcode::ProcessEvents, 0, 0, events) == 1);
    }

    /// One block, replacing or accumulating, with the host's channels as it lays them out.
    void ProcessBlock(Input& in, bool replacing) {
        ReadTime(in);
        int32_t frames = 0;
        switch (in.Byte() % 4) {
        case 0:
            frames = in.Byte() % 17;
            break;
        case 1:
            // The announced largest block, or a little beyond it.
            frames = blockSize_ + in.Byte() % 3 * in.Byte();
            break;
        default:
            frames = in.Read<uint16_t>() % 4097;
            break;
        }
        frames = std::clamp(frames, 0, kMaxFrames);
        if (framesProcessed_ + frames > kMaxFramesPerInput)
            return;
        framesProcessed_ += frames;

        enum class Layout { Separate, InPlace, SharedInput, NoInputs };
        static constexpr Layout kLayouts[] = {Layout::Separate, Layout::Separate,    Layout::InPlace,
                                              Layout::InPlace,  Layout::SharedInput, Layout::NoInputs};
        const Layout layout = in.Choose(kLayouts);
        const uint8_t signal = in.Byte();
        const float level = in.Byte() / 32.0f;
        const float held = (in.Byte() - 128) / 128.0f;

        // Exactly the frames of the block (at least one, so that no pointer is null), one buffer per channel.
        const size_t length = static_cast<size_t>(std::max(frames, 1));
        const size_t inputCount = static_cast<size_t>(std::max(effect_->inputCount, 0));
        const size_t outputCount = static_cast<size_t>(std::max(effect_->outputCount, 0));
        std::vector<std::vector<float>> inputs(inputCount, std::vector<float>(length));
        std::vector<std::vector<float>> outputs(outputCount, std::vector<float>(length));
        for (size_t c = 0; c < inputCount; ++c)
            Fill(inputs[c], signal, level, c);
        // Replacing must write every sample of the outputs in use: what it leaves shows as NaN. Accumulating
        // adds to what is there.
        for (size_t c = 0; c < outputCount; ++c) {
            const bool inUse = c < static_cast<size_t>(activeOutputs_);
            const float before = !replacing ? held : inUse ? std::numeric_limits<float>::quiet_NaN() : 0.0f;
            std::fill(outputs[c].begin(), outputs[c].end(), before);
        }

        std::vector<float*> inputPointers(std::max<size_t>(inputCount, 1), nullptr);
        std::vector<float*> outputPointers(std::max<size_t>(outputCount, 1), nullptr);
        for (size_t c = 0; c < inputCount; ++c)
            inputPointers[c] = inputs[layout == Layout::SharedInput ? 0 : c].data();
        for (size_t c = 0; c < outputCount; ++c) {
            outputPointers[c] = outputs[c].data();
            // In place, an accumulating block adds to the input it reads.
            if (layout == Layout::InPlace && c < inputCount)
                outputPointers[c] = inputs[c].data();
        }
        float** inputArray = layout == Layout::NoInputs ? nullptr : inputPointers.data();
        (replacing ? effect_->processReplacing : effect_->process)(effect_, inputArray, outputPointers.data(),
                                                                   frames);
        for (size_t c = 0; c < outputCount; ++c)
            for (int32_t i = 0; i < frames; ++i)
                Check(std::isfinite(outputPointers[c][i]));
    }

    /// Rates beyond any host's, in Hz, are out of this target's scope: the analyser's window sizes overflow.
    static constexpr float kHighestRate = 4e6f;

    void SetSampleRate(Input& in) {
        static constexpr float kRates[] = {8000.0f,   22050.0f,  44100.0f,  48000.0f, 88200.0f, 96000.0f,
                                           176400.0f, 192000.0f, 384000.0f, 100.0f,   100.1f};
        float rate = 0.0f;
        switch (in.Byte() % 4) {
        case 0:
        case 1:
            rate = in.Choose(kRates);
            break;
        case 2:
            rate = in.Read<uint16_t>() * 12.0f + in.Byte() / 256.0f;
            break;
        default:
            // NaN, infinities, 0, negative and denormal rates, and finite ones up to some megahertz.
            rate = ReadFloat(in);
            if (std::isfinite(rate))
                rate = std::clamp(rate * 1e6f, -kHighestRate, kHighestRate);
            break;
        }
        Dispatch(EffectOpcode::SetSampleRate, 0, 0, nullptr, rate);
    }

    void SetBlockSize(Input& in) {
        static constexpr int32_t kSizes[] = {0, 1, 32, 64, 441, 512, 1024, 4096, 8192, kMaxFrames};
        intptr_t frames = 0;
        switch (in.Byte() % 4) {
        case 0:
        case 1:
            frames = in.Choose(kSizes);
            break;
        case 2:
            frames = in.Read<uint16_t>() % (kMaxFrames + 1);
            break;
        default:
            frames = in.Read<int16_t>();
            break;
        }
        Dispatch(EffectOpcode::SetBlockSize, 0, frames);
        if (frames > 0)
            blockSize_ = static_cast<int32_t>(frames);
    }

    void Mains(Input& in) {
        const uint8_t how = in.Byte();
        if (how % 4 == 0)
            Dispatch(EffectOpcode::StopProcess);
        Dispatch(EffectOpcode::MainsChanged, 0, how & 1);
        if (how % 4 == 1)
            Dispatch(EffectOpcode::StartProcess);
    }

    /// The host saves the state; the plug-in must be able to take it back.
    void GetChunk(Input& in) {
        void* data = nullptr;
        const intptr_t size = Dispatch(EffectOpcode::GetChunk, in.Byte() % 2, 0, &data);
        Check(size > 0 && data != nullptr);
        const auto* bytes = static_cast<const uint8_t*>(data);
        saved_.assign(bytes, bytes + size);
    }

    void SetChunk(Input& in) {
        if (saved_.empty())
            return;
        // A host's copy: the plug-in may not keep or write the block it is given.
        std::vector<uint8_t> copy = saved_;
        Check(Dispatch(EffectOpcode::SetChunk, in.Byte() % 2, static_cast<intptr_t>(copy.size()),
                       copy.data()) == 1);
    }

    void Close() { Dispatch(EffectOpcode::Close); }

private:
    int32_t parameters() const noexcept { return effect_->parameterCount; }

    intptr_t FixedText(EffectOpcode opcode, int32_t index, size_t size) {
        auto text = Block(size);
        std::memset(text.get(), 'x', size);
        const intptr_t answer = Dispatch(opcode, index, 0, text.get());
        // Requests that answer 0 may leave the buffer as it was.
        if (answer != 0 || opcode == EffectOpcode::GetProgramName)
            Check(IsTerminated(reinterpret_cast<char*>(text.get()), size));
        return answer;
    }

    static bool IsPointerRequest(int32_t opcode) {
        static constexpr EffectOpcode kPointers[] = {EffectOpcode::SetProgramName,
                                                     EffectOpcode::GetProgramName,
                                                     EffectOpcode::GetParameterLabel,
                                                     EffectOpcode::GetParameterDisplay,
                                                     EffectOpcode::GetParameterName,
                                                     EffectOpcode::EditorGetRect,
                                                     EffectOpcode::GetChunk,
                                                     EffectOpcode::SetChunk,
                                                     EffectOpcode::ProcessEvents,
                                                     EffectOpcode::StringToParameter,
                                                     EffectOpcode::GetProgramNameIndexed,
                                                     EffectOpcode::GetInputProperties,
                                                     EffectOpcode::GetOutputProperties,
                                                     EffectOpcode::ProcessVariableIO,
                                                     EffectOpcode::SetSpeakerArrangement,
                                                     EffectOpcode::GetEffectName,
                                                     EffectOpcode::GetVendorString,
                                                     EffectOpcode::GetProductString,
                                                     EffectOpcode::VendorSpecific,
                                                     EffectOpcode::CanDo,
                                                     EffectOpcode::GetParameterProperties,
                                                     EffectOpcode::GetMidiProgramName,
                                                     EffectOpcode::GetCurrentMidiProgram,
                                                     EffectOpcode::GetMidiProgramCategory,
                                                     EffectOpcode::GetMidiKeyName,
                                                     EffectOpcode::GetSpeakerArrangement,
                                                     EffectOpcode::ShellGetNextPlugin,
                                                     EffectOpcode::BeginLoadBank,
                                                     EffectOpcode::BeginLoadProgram};
        return std::find(std::begin(kPointers), std::end(kPointers), static_cast<EffectOpcode>(opcode)) !=
               std::end(kPointers);
    }

    /// Channel `c` of a test signal: a sine, noise, a held value, denormal noise, an impulse or silence.
    static void Fill(std::vector<float>& channel, uint8_t signal, float level, size_t c) {
        uint32_t noise = 0x9E3779B9u * static_cast<uint32_t>(c + 1) + signal;
        for (size_t i = 0; i < channel.size(); ++i) {
            noise = noise * 1664525u + 1013904223u;
            const float white = static_cast<int32_t>(noise) / 2147483648.0f;
            switch (signal % 6) {
            case 0:
                channel[i] = level * std::sin(0.013f * static_cast<float>(i * (c + 1)));
                break;
            case 1:
                channel[i] = level * white;
                break;
            case 2:
                channel[i] = level;
                break;
            case 3:
                channel[i] = 1e-40f * white;
                break;
            case 4:
                channel[i] = i == 0 ? level : 0.0f;
                break;
            default:
                channel[i] = 0.0f;
                break;
            }
        }
    }

    nt::vst2::Effect* effect_;
    /// The last largest block the host announced; the adapter starts without one.
    int32_t blockSize_ = 0;
    int64_t framesProcessed_ = 0;
    /// The outputs the host uses: all until it offers an arrangement with fewer.
    int32_t activeOutputs_ = std::numeric_limits<int32_t>::max();
    std::vector<uint8_t> saved_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > kMaxInput)
        return 0;
    static const bool attached = NLibraryProcessAttach(nt::platform::MainModule());
    Check(attached);

    Input in(data, size);
    static constexpr intptr_t kVersions[] = {2400, 2400, 2400, 2300, 2200, 1000, 99, 1, 0};
    Host hostState;
    const uint8_t choice = in.Byte();
    hostState.version = kVersions[choice % std::size(kVersions)];
    hostState.echoesAutomation = (choice & 0x80) != 0;
    host = &hostState;

    nt::vst2::Effect* effect = VSTPluginMain(&HostCallback);
    // A host that does not tell its version gets nothing; every other gets an instance.
    Check((effect == nullptr) == (hostState.version == 0));
    if (effect == nullptr) {
        host = nullptr;
        return 0;
    }
    Check(effect->magic == nt::vst2::kEffectMagic && effect->processReplacing != nullptr &&
          effect->process != nullptr && effect->parameterCount > 0);
    hostState.parameters = effect->parameterCount;

    Session session(effect);
    session.Dispatch(EffectOpcode::Open);
    while (!in.Empty()) {
        switch (in.Byte() % 16) {
        case 0:
        case 1:
            session.PlainRequest(in);
            break;
        case 2:
            session.ParameterTexts(in);
            break;
        case 3:
            session.PointerRequest(in);
            break;
        case 4:
            session.SetSpeakerArrangement(in);
            break;
        case 5:
        case 6:
            session.SetParameter(in);
            break;
        case 7:
            session.ProcessEvents(in);
            break;
        case 8:
        case 9:
            session.ProcessBlock(in, true);
            break;
        case 10:
            session.ProcessBlock(in, false);
            break;
        case 11:
            session.SetSampleRate(in);
            break;
        case 12:
            session.SetBlockSize(in);
            break;
        case 13:
            session.Mains(in);
            break;
        case 14:
            session.GetChunk(in);
            break;
        default:
            session.SetChunk(in);
            break;
        }
    }
    session.Close();
    host = nullptr;
    return 0;
}
