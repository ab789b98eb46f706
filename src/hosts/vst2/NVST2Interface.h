#pragma once

#include <cstddef>
#include <cstdint>

// The binary interface between a VST 2.4 host and an effect, declared here from its published layout:
// the records the two sides exchange, the request codes in both directions and the flags. Every record is
// laid out as the host lays it out, with the platform's natural alignment (8 bytes on x86-64, 4 on x86);
// the assertions at the end pin each size and offset for both architectures.
//
// Calls in both directions use the C calling convention (cdecl on x86).

namespace nt::vst2 {

struct Effect;

/// The host's one entry for everything the effect asks of it.
using HostCallback = intptr_t (*)(Effect* effect, int32_t opcode, int32_t index, intptr_t value,
                                  void* pointer, float option);
/// The effect's entry for every request of the host but audio and parameter values.
using DispatcherFunction = intptr_t (*)(Effect* effect, int32_t opcode, int32_t index, intptr_t value,
                                        void* pointer, float option);
/// One block of 32-bit audio: `inputs` and `outputs` hold one pointer per channel.
using ProcessFunction = void (*)(Effect* effect, float** inputs, float** outputs, int32_t frames);
using ProcessDoubleFunction = void (*)(Effect* effect, double** inputs, double** outputs, int32_t frames);
using SetParameterFunction = void (*)(Effect* effect, int32_t index, float value);
using GetParameterFunction = float (*)(Effect* effect, int32_t index);

/// The four characters of a 32-bit code, the first in the most significant byte.
constexpr int32_t FourCharacters(char a, char b, char c, char d) noexcept {
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24) |
                                (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16) |
                                (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8) |
                                static_cast<uint32_t>(static_cast<uint8_t>(d)));
}

/// The first field of every effect record.
inline constexpr int32_t kEffectMagic = FourCharacters('V', 's', 't', 'P');
/// The effect's answer to the identify request.
inline constexpr intptr_t kIdentifyAnswer = FourCharacters('N', 'v', 'E', 'f');
/// The interface version an effect of this kind reports.
inline constexpr intptr_t kInterfaceVersion = 2400;

/// The record through which the host sees and drives one effect instance. The effect owns it; the host
/// holds its address from the entry's answer until it closes the effect.
struct Effect {
    int32_t magic;
    DispatcherFunction dispatcher;
    /// The accumulating process call that the interface keeps for old hosts.
    ProcessFunction process;
    SetParameterFunction setParameter;
    GetParameterFunction getParameter;
    int32_t programCount;
    int32_t parameterCount;
    int32_t inputCount;
    int32_t outputCount;
    /// `EffectFlags`.
    int32_t flags;
    intptr_t reserved1;
    intptr_t reserved2;
    /// Latency in samples.
    int32_t initialDelay;
    int32_t realQualities;
    int32_t offlineQualities;
    float ioRatio;
    /// The effect's own object.
    void* object;
    /// The host's.
    void* user;
    int32_t uniqueId;
    int32_t version;
    ProcessFunction processReplacing;
    ProcessDoubleFunction processDoubleReplacing;
    char future[56];
};

/// `Effect::flags`.
enum EffectFlags : int32_t {
    kFlagHasEditor = 1 << 0,
    kFlagCanReplace = 1 << 4,
    kFlagProgramsAreChunks = 1 << 5,
    kFlagIsSynth = 1 << 8,
};

/// The host's requests to the effect (the dispatcher's opcodes).
enum class EffectOpcode : int32_t {
    Open = 0,
    Close = 1,
    SetProgram = 2,
    GetProgram = 3,
    SetProgramName = 4,
    GetProgramName = 5,
    GetParameterLabel = 6,
    GetParameterDisplay = 7,
    GetParameterName = 8,
    SetSampleRate = 10,
    SetBlockSize = 11,
    MainsChanged = 12,
    EditorGetRect = 13,
    EditorOpen = 14,
    EditorClose = 15,
    EditorIdle = 19,
    Identify = 22,
    GetChunk = 23,
    SetChunk = 24,
    ProcessEvents = 25,
    CanBeAutomated = 26,
    StringToParameter = 27,
    GetProgramNameIndexed = 29,
    GetInputProperties = 33,
    GetOutputProperties = 34,
    GetPlugCategory = 35,
    OfflineNotify = 38,
    OfflinePrepare = 39,
    OfflineRun = 40,
    ProcessVariableIO = 41,
    SetSpeakerArrangement = 42,
    SetBypass = 44,
    GetEffectName = 45,
    GetVendorString = 47,
    GetProductString = 48,
    GetVendorVersion = 49,
    VendorSpecific = 50,
    CanDo = 51,
    GetTailSize = 52,
    GetParameterProperties = 56,
    GetVstVersion = 58,
    EditorKeyDown = 59,
    EditorKeyUp = 60,
    GetMidiProgramName = 62,
    GetCurrentMidiProgram = 63,
    GetMidiProgramCategory = 64,
    HasMidiProgramsChanged = 65,
    GetMidiKeyName = 66,
    BeginSetProgram = 67,
    EndSetProgram = 68,
    GetSpeakerArrangement = 69,
    ShellGetNextPlugin = 70,
    StartProcess = 71,
    StopProcess = 72,
    SetTotalSamplesToProcess = 73,
    SetPanLaw = 74,
    BeginLoadBank = 75,
    BeginLoadProgram = 76,
    SetProcessPrecision = 77,
    GetMidiInputChannelCount = 78,
    GetMidiOutputChannelCount = 79,
};

/// The effect's requests to the host (the host callback's opcodes).
enum class HostOpcode : int32_t {
    /// index: parameter, option: its new value.
    Automate = 0,
    /// Answers the host's interface version; 0 from a host that does not know it.
    Version = 1,
    /// The old request to receive MIDI events; value: 1.
    WantMidi = 6,
    /// value: `TimeInfoFlags` wanted; answers a `TimeInfo*` or null.
    GetTime = 7,
    /// pointer: an `EventList*`.
    ProcessEvents = 8,
    /// The latency or the channel counts of the effect record changed.
    IOChanged = 13,
    /// index: width, value: height.
    SizeWindow = 15,
    /// Answers what the host is processing on the calling thread; `kProcessLevelOffline` for a render.
    GetCurrentProcessLevel = 23,
};

/// The answer of `HostOpcode::GetCurrentProcessLevel` of a host that renders offline.
inline constexpr intptr_t kProcessLevelOffline = 4;

/// Sizes of the host's text buffers, the terminating zero included.
inline constexpr int32_t kEffectNameSize = 32;
inline constexpr int32_t kVendorStringSize = 64;
inline constexpr int32_t kProductStringSize = 64;
/// Parameter names, labels and display texts: the size that hosts give beyond the interface's old
/// minimum of 8.
inline constexpr int32_t kParameterTextSize = 32;
inline constexpr int32_t kPinLabelSize = 64;
inline constexpr int32_t kPinShortLabelSize = 8;

/// The host's transport for one block (`HostOpcode::GetTime`).
/// The editor's rectangle: four 16-bit values, top, left, bottom, right, in pixels.
struct EditorRect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};
static_assert(sizeof(EditorRect) == 8);

struct TimeInfo {
    /// Samples since the project start.
    double samplePosition;
    double sampleRate;
    double nanoSeconds;
    /// Quarter notes since the project start.
    double musicalPosition;
    /// Beats per minute.
    double tempo;
    /// Quarter notes at the start of the current bar.
    double barStart;
    /// Quarter notes.
    double cycleStart;
    double cycleEnd;
    int32_t timeSignatureNumerator;
    int32_t timeSignatureDenominator;
    int32_t smpteOffset;
    int32_t smpteFrameRate;
    int32_t samplesToNextClock;
    /// `TimeInfoFlags`.
    int32_t flags;
};

/// `TimeInfo::flags`, and the request's mask of what is wanted.
enum TimeInfoFlags : int32_t {
    kTransportChanged = 1 << 0,
    kTransportPlaying = 1 << 1,
    kTransportCycleActive = 1 << 2,
    kAutomationWriting = 1 << 6,
    kAutomationReading = 1 << 7,
    kMusicalPositionValid = 1 << 9,
    kTempoValid = 1 << 10,
    kBarsValid = 1 << 11,
    kCyclePositionValid = 1 << 12,
    kTimeSignatureValid = 1 << 13,
};

/// The common head of every event.
struct Event {
    /// `EventType`.
    int32_t type;
    /// Bytes of the record after this field and `byteSize`.
    int32_t byteSize;
    /// Frames after the block's start.
    int32_t deltaFrames;
    int32_t flags;
    char data[16];
};

enum EventType : int32_t {
    kEventMidi = 1,
    kEventSysEx = 6,
};

/// A short MIDI message.
struct MidiEvent {
    int32_t type;
    int32_t byteSize;
    int32_t deltaFrames;
    int32_t flags;
    int32_t noteLength;
    int32_t noteOffset;
    uint8_t midiData[4];
    int8_t detune;
    uint8_t noteOffVelocity;
    uint8_t reserved1;
    uint8_t reserved2;
};

/// A list of events. The host's list holds `count` pointers; the array is declared with two, as the layout
/// has it, and a list of more events is a larger block of the same head.
struct EventList {
    int32_t count;
    intptr_t reserved;
    Event* events[2];
};

/// The head of an event list; `EventListSize` gives the block for a number of events.
inline constexpr size_t kEventListHeadSize = offsetof(EventList, events);
constexpr size_t EventListSize(int32_t count) noexcept {
    return kEventListHeadSize + sizeof(Event*) * static_cast<size_t>(count > 2 ? count : 2);
}

/// One input or output channel as the effect describes it.
struct PinProperties {
    char label[kPinLabelSize];
    /// `PinFlags`.
    int32_t flags;
    /// `SpeakerArrangementType`.
    int32_t arrangementType;
    char shortLabel[kPinShortLabelSize];
    char future[48];
};

enum PinFlags : int32_t {
    kPinIsActive = 1 << 0,
    kPinIsStereo = 1 << 1,
    kPinUseSpeaker = 1 << 2,
};

enum SpeakerArrangementType : int32_t {
    kArrangementMono = 0,
    kArrangementStereo = 1,
    /// Eight channels of a surround set-up.
    kArrangement71Cine = 25,
};

/// The head of a speaker arrangement: the speaker descriptions that follow it are not read.
struct SpeakerArrangementHead {
    /// `SpeakerArrangementType`.
    int32_t type;
    int32_t channelCount;
};

/// Answers of the `CanDo` request.
inline constexpr intptr_t kCanDoYes = 1;
inline constexpr intptr_t kCanDoNo = -1;
inline constexpr intptr_t kCanDoUnknown = 0;

/// Answers of the `GetPlugCategory` request.
inline constexpr intptr_t kCategoryUnknown = 0;
inline constexpr intptr_t kCategorySynth = 2;

/// Answer of `getAutomationState`: parameters are read and written.
inline constexpr int32_t kAutomationReadWrite = 4;

// The layout, pinned for both architectures.
#if INTPTR_MAX == INT64_MAX
static_assert(sizeof(Effect) == 192);
static_assert(offsetof(Effect, dispatcher) == 8 && offsetof(Effect, process) == 16);
static_assert(offsetof(Effect, setParameter) == 24 && offsetof(Effect, getParameter) == 32);
static_assert(offsetof(Effect, programCount) == 40 && offsetof(Effect, flags) == 56);
static_assert(offsetof(Effect, reserved1) == 64 && offsetof(Effect, initialDelay) == 80);
static_assert(offsetof(Effect, ioRatio) == 92 && offsetof(Effect, object) == 96 &&
              offsetof(Effect, user) == 104);
static_assert(offsetof(Effect, uniqueId) == 112 && offsetof(Effect, version) == 116);
static_assert(offsetof(Effect, processReplacing) == 120 && offsetof(Effect, processDoubleReplacing) == 128);
static_assert(offsetof(Effect, future) == 136);
static_assert(sizeof(EventList) == 32 && offsetof(EventList, reserved) == 8 &&
              offsetof(EventList, events) == 16);
#elif INTPTR_MAX == INT32_MAX
static_assert(sizeof(Effect) == 144);
static_assert(offsetof(Effect, dispatcher) == 4 && offsetof(Effect, process) == 8);
static_assert(offsetof(Effect, setParameter) == 12 && offsetof(Effect, getParameter) == 16);
static_assert(offsetof(Effect, programCount) == 20 && offsetof(Effect, flags) == 36);
static_assert(offsetof(Effect, reserved1) == 40 && offsetof(Effect, initialDelay) == 48);
static_assert(offsetof(Effect, ioRatio) == 60 && offsetof(Effect, object) == 64 &&
              offsetof(Effect, user) == 68);
static_assert(offsetof(Effect, uniqueId) == 72 && offsetof(Effect, version) == 76);
static_assert(offsetof(Effect, processReplacing) == 80 && offsetof(Effect, processDoubleReplacing) == 84);
static_assert(offsetof(Effect, future) == 88);
static_assert(sizeof(EventList) == 16 && offsetof(EventList, reserved) == 4 &&
              offsetof(EventList, events) == 8);
#else
#error "Only 32-bit and 64-bit targets are supported."
#endif
static_assert(sizeof(TimeInfo) == 88 && offsetof(TimeInfo, musicalPosition) == 24);
static_assert(offsetof(TimeInfo, barStart) == 40 && offsetof(TimeInfo, cycleEnd) == 56);
static_assert(offsetof(TimeInfo, timeSignatureNumerator) == 64 && offsetof(TimeInfo, flags) == 84);
static_assert(sizeof(Event) == 32 && sizeof(MidiEvent) == 32);
static_assert(offsetof(MidiEvent, deltaFrames) == 8 && offsetof(MidiEvent, midiData) == 24);
static_assert(offsetof(MidiEvent, detune) == 28);
static_assert(sizeof(PinProperties) == 128 && offsetof(PinProperties, flags) == 64);
static_assert(offsetof(PinProperties, arrangementType) == 68 && offsetof(PinProperties, shortLabel) == 72);
static_assert(offsetof(SpeakerArrangementHead, channelCount) == 4);

} // namespace nt::vst2
