#pragma once

// The VST 2.4 binary interface as this host sees it, declared here on purpose and nowhere shared with the
// library: a record or opcode that the library lays out differently shows as a failing host, not as two
// copies of one mistake. Layouts are checked for both Windows architectures below.

#include <cstddef>
#include <cstdint>

namespace nthost::vst2 {

struct EffectRecord;

using HostCallback = intptr_t(__cdecl*)(EffectRecord* effect, int32_t opcode, int32_t index, intptr_t value,
                                        void* pointer, float option);
using DispatchFunction = intptr_t(__cdecl*)(EffectRecord* effect, int32_t opcode, int32_t index,
                                            intptr_t value, void* pointer, float option);
using ProcessFunction = void(__cdecl*)(EffectRecord* effect, float** inputs, float** outputs, int32_t frames);
using ProcessDoubleFunction = void(__cdecl*)(EffectRecord* effect, double** inputs, double** outputs,
                                             int32_t frames);
using SetParameterFunction = void(__cdecl*)(EffectRecord* effect, int32_t index, float value);
using GetParameterFunction = float(__cdecl*)(EffectRecord* effect, int32_t index);
/// The library's entry: takes the host's callback, gives the new effect's record or null.
using MainFunction = EffectRecord*(__cdecl*)(HostCallback host);

/// The effect record that the entry returns and the host calls through.
struct EffectRecord {
    int32_t magic;
    DispatchFunction dispatch;
    ProcessFunction processAccumulating;
    SetParameterFunction setParameter;
    GetParameterFunction getParameter;
    int32_t programCount;
    int32_t parameterCount;
    int32_t inputCount;
    int32_t outputCount;
    int32_t flags;
    intptr_t reserved1;
    intptr_t reserved2;
    int32_t initialDelay;
    int32_t realQualities;
    int32_t offQualities;
    float ioRatio;
    void* object;
    void* user;
    int32_t uniqueId;
    int32_t version;
    ProcessFunction processReplacing;
    ProcessDoubleFunction processDoubleReplacing;
    char future[56];
};

#if defined(_WIN64)
static_assert(sizeof(EffectRecord) == 192 && offsetof(EffectRecord, flags) == 56 &&
              offsetof(EffectRecord, initialDelay) == 80 && offsetof(EffectRecord, uniqueId) == 112 &&
              offsetof(EffectRecord, processReplacing) == 120);
#else
static_assert(sizeof(EffectRecord) == 144 && offsetof(EffectRecord, flags) == 36 &&
              offsetof(EffectRecord, initialDelay) == 48 && offsetof(EffectRecord, uniqueId) == 72 &&
              offsetof(EffectRecord, processReplacing) == 80);
#endif

/// One MIDI event as the host hands it with `kProcessEvents`.
struct MidiEvent {
    int32_t type; ///< 1: MIDI
    int32_t size; ///< of this record: 32
    int32_t deltaFrames;
    int32_t flags;
    int32_t noteLength;
    int32_t noteOffset;
    uint8_t data[4];
    int8_t detune;
    uint8_t noteOffVelocity;
    uint8_t reserved[2];
};
static_assert(sizeof(MidiEvent) == 32);

/// The list handed with `kProcessEvents`; `events` holds `count` pointers (this host sends one at a time).
struct EventList {
    int32_t count;
    intptr_t reserved;
    MidiEvent* events[2];
};
#if defined(_WIN64)
static_assert(sizeof(EventList) == 32 && offsetof(EventList, events) == 16);
#else
static_assert(sizeof(EventList) == 16 && offsetof(EventList, events) == 8);
#endif

/// 'VstP', the first character in the most significant byte.
inline constexpr int32_t kMagic = 0x56737450;

/// Flags of the record.
inline constexpr int32_t kFlagHasEditor = 0x1;
inline constexpr int32_t kFlagCanReplace = 0x10;
inline constexpr int32_t kFlagProgramChunks = 0x20;
inline constexpr int32_t kFlagIsSynth = 0x100;

/// The editor's rectangle as the effect reports it: four 16-bit values on both architectures.
struct EditorRect {
    int16_t top, left, bottom, right;
};
static_assert(sizeof(EditorRect) == 8 && offsetof(EditorRect, bottom) == 4);

/// The virtual keys of the key requests that the tests forward.
inline constexpr intptr_t kKeyLeft = 11;
inline constexpr intptr_t kKeySpace = 7;
/// The modifier bit of Shift in the key requests' option.
inline constexpr int32_t kModifierShift = 1;

/// What the host asks of the effect.
enum Opcode : int32_t {
    kOpen = 0,
    kClose = 1,
    kGetParameterLabel = 6,
    kGetParameterDisplay = 7,
    kGetParameterName = 8,
    kSetSampleRate = 10,
    kSetBlockSize = 11,
    kMainsChanged = 12,
    kEditGetRect = 13,
    kEditOpen = 14,
    kEditClose = 15,
    kEditIdle = 19,
    kGetChunk = 23,
    kSetChunk = 24,
    kProcessEvents = 25,
    kGetEffectName = 45,
    kGetVendorString = 47,
    kGetProductString = 48,
    kCanDo = 51,
    kGetVstVersion = 58,
    kEditKeyDown = 59,
    kEditKeyUp = 60,
    kStartProcess = 71,
    kStopProcess = 72,
};

/// What the effect asks of the host.
enum HostOpcode : int32_t {
    kHostAutomate = 0,
    kHostVersion = 1,
    kHostCurrentId = 2,
    kHostIdle = 3,
    kHostWantMidi = 6,
    kHostGetTime = 7,
    kHostProcessEvents = 8,
    kHostIoChanged = 13,
    kHostSizeWindow = 15,
    kHostGetSampleRate = 16,
    kHostGetBlockSize = 17,
    kHostGetCurrentProcessLevel = 23,
    kHostGetVendorString = 32,
    kHostGetProductString = 33,
    kHostGetVendorVersion = 34,
    kHostCanDo = 37,
    kHostBeginEdit = 43,
    kHostEndEdit = 44,
};

} // namespace nthost::vst2
