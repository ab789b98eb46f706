#pragma once

// The audio side of a VST 3 plug-in: the component with its buses, the audio processor, and the records
// and host interfaces of one processing call (process data, context, parameter changes, events).

#include "hosts/vst3/NVST3Base.h"

namespace vst3 {

using ParamID = uint32_t;
/// A normalised parameter value, 0 to 1.
using ParamValue = double;
/// One bit per speaker.
using SpeakerArrangement = uint64_t;

enum MediaType : int32_t { kAudio = 0, kEvent = 1 };
enum BusDirection : int32_t { kInput = 0, kOutput = 1 };
enum BusType : int32_t { kMain = 0, kAux = 1 };
enum SymbolicSampleSize : int32_t { kSample32 = 0, kSample64 = 1 };
enum ProcessMode : int32_t { kRealtime = 0, kPrefetch = 1, kOffline = 2 };

namespace speaker {
inline constexpr SpeakerArrangement kMono = 1 << 19;
inline constexpr SpeakerArrangement kStereo = 0x3;
/// Left, right, centre, surround left and right, centre surround, side left and side right.
inline constexpr SpeakerArrangement k71Music = 0x737;
} // namespace speaker

struct BusInfo {
    /// `flags`: the bus is active unless the host deactivates it.
    static constexpr uint32_t kDefaultActive = 1;

    int32_t mediaType;
    int32_t direction;
    int32_t channelCount;
    String128 name;
    int32_t busType;
    uint32_t flags;
};

struct RoutingInfo {
    int32_t mediaType;
    int32_t busIndex;
    int32_t channel;
};

struct ProcessSetup {
    int32_t processMode;
    int32_t symbolicSampleSize;
    int32_t maxSamplesPerBlock;
    double sampleRate;
};

struct AudioBusBuffers {
    int32_t numChannels;
    uint64_t silenceFlags;
    union {
        float** channelBuffers32;
        double** channelBuffers64;
    };
};

/// The transport of one block. A field counts only when its bit is set in `state`.
struct ProcessContext {
    static constexpr uint32_t kPlaying = 1 << 1;
    static constexpr uint32_t kCycleActive = 1 << 2;
    static constexpr uint32_t kProjectTimeMusicValid = 1 << 9;
    static constexpr uint32_t kTempoValid = 1 << 10;
    static constexpr uint32_t kBarPositionValid = 1 << 11;
    static constexpr uint32_t kTimeSigValid = 1 << 13;

    struct Chord {
        uint8_t keyNote;
        uint8_t rootNote;
        int16_t chordMask;
    };
    struct FrameRate {
        uint32_t framesPerSecond;
        uint32_t flags;
    };

    uint32_t state;
    double sampleRate;
    int64_t projectTimeSamples;
    int64_t systemTime;
    int64_t continuousTimeSamples;
    /// Quarter notes.
    double projectTimeMusic;
    /// Quarter notes.
    double barPositionMusic;
    double cycleStartMusic;
    double cycleEndMusic;
    /// Beats per minute.
    double tempo;
    int32_t timeSigNumerator;
    int32_t timeSigDenominator;
    Chord chord;
    int32_t smpteOffsetSubframes;
    FrameRate frameRate;
    int32_t samplesToNextClock;
};

/// The values of one parameter within a block, by sample offset.
class IParamValueQueue : public FUnknown {
public:
    static constexpr Uid iid = Uid::FromWords(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);

    virtual ParamID NT_VST3_CALL getParameterId() = 0;
    virtual int32_t NT_VST3_CALL getPointCount() = 0;
    virtual tresult NT_VST3_CALL getPoint(int32_t index, int32_t& sampleOffset, ParamValue& value) = 0;
    virtual tresult NT_VST3_CALL addPoint(int32_t sampleOffset, ParamValue value, int32_t& index) = 0;

protected:
    ~IParamValueQueue() = default;
};

/// The parameter queues of one block.
class IParameterChanges : public FUnknown {
public:
    static constexpr Uid iid = Uid::FromWords(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);

    virtual int32_t NT_VST3_CALL getParameterCount() = 0;
    virtual IParamValueQueue* NT_VST3_CALL getParameterData(int32_t index) = 0;
    virtual IParamValueQueue* NT_VST3_CALL addParameterData(const ParamID& id, int32_t& index) = 0;

protected:
    ~IParameterChanges() = default;
};

struct NoteOnEvent {
    int16_t channel;
    int16_t pitch;
    float tuning;
    /// 0 to 1.
    float velocity;
    int32_t length;
    int32_t noteId;
};

struct NoteOffEvent {
    int16_t channel;
    int16_t pitch;
    /// 0 to 1.
    float velocity;
    int32_t noteId;
    float tuning;
};

struct DataEvent {
    /// `type`: system-exclusive or other raw MIDI bytes.
    static constexpr uint32_t kMidiSysEx = 0;

    uint32_t size;
    uint32_t type;
    const uint8_t* bytes;
};

struct PolyPressureEvent {
    int16_t channel;
    int16_t pitch;
    float pressure;
    int32_t noteId;
};

/// One event: 40 bytes on x86, 48 on x86-64 (the body follows the type, aligned as a pointer).
struct Event {
    enum Type : uint16_t { kNoteOnEvent = 0, kNoteOffEvent = 1, kDataEvent = 2, kPolyPressureEvent = 3 };

    int32_t busIndex;
    int32_t sampleOffset;
    /// Quarter notes.
    double ppqPosition;
    uint16_t flags;
    uint16_t type;
    union {
        NoteOnEvent noteOn;
        NoteOffEvent noteOff;
        DataEvent data;
        PolyPressureEvent polyPressure;
    };
};

/// Room for one event as any host lays it out: hosts copy their whole record into what `getEvent` is
/// given, and read their whole record from what `addEvent` is given, whatever the event's kind.
struct alignas(16) EventSpace {
    Event event;
    uint8_t spare[64 - sizeof(Event)];
};

class IEventList : public FUnknown {
public:
    static constexpr Uid iid = Uid::FromWords(0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44);

    virtual int32_t NT_VST3_CALL getEventCount() = 0;
    virtual tresult NT_VST3_CALL getEvent(int32_t index, Event& event) = 0;
    virtual tresult NT_VST3_CALL addEvent(Event& event) = 0;

protected:
    ~IEventList() = default;
};

/// Everything one processing call hands over.
struct ProcessData {
    int32_t processMode;
    int32_t symbolicSampleSize;
    int32_t numSamples;
    int32_t numInputs;
    int32_t numOutputs;
    AudioBusBuffers* inputs;
    AudioBusBuffers* outputs;
    IParameterChanges* inputParameterChanges;
    IParameterChanges* outputParameterChanges;
    IEventList* inputEvents;
    IEventList* outputEvents;
    ProcessContext* processContext;
};

/// The component: buses, activation and the stored state.
class IComponent : public IPluginBase {
public:
    static constexpr Uid iid = Uid::FromWords(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);

    virtual tresult NT_VST3_CALL getControllerClassId(TUID classId) = 0;
    virtual tresult NT_VST3_CALL setIoMode(int32_t mode) = 0;
    virtual int32_t NT_VST3_CALL getBusCount(int32_t type, int32_t direction) = 0;
    virtual tresult NT_VST3_CALL getBusInfo(int32_t type, int32_t direction, int32_t index, BusInfo& bus) = 0;
    virtual tresult NT_VST3_CALL getRoutingInfo(RoutingInfo& input, RoutingInfo& output) = 0;
    virtual tresult NT_VST3_CALL activateBus(int32_t type, int32_t direction, int32_t index, TBool state) = 0;
    virtual tresult NT_VST3_CALL setActive(TBool state) = 0;
    virtual tresult NT_VST3_CALL setState(IBStream* state) = 0;
    virtual tresult NT_VST3_CALL getState(IBStream* state) = 0;

protected:
    ~IComponent() = default;
};

class IAudioProcessor : public FUnknown {
public:
    static constexpr Uid iid = Uid::FromWords(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);

    virtual tresult NT_VST3_CALL setBusArrangements(SpeakerArrangement* inputs, int32_t inputCount,
                                                    SpeakerArrangement* outputs, int32_t outputCount) = 0;
    virtual tresult NT_VST3_CALL getBusArrangement(int32_t direction, int32_t index,
                                                   SpeakerArrangement& arrangement) = 0;
    virtual tresult NT_VST3_CALL canProcessSampleSize(int32_t symbolicSampleSize) = 0;
    virtual uint32_t NT_VST3_CALL getLatencySamples() = 0;
    virtual tresult NT_VST3_CALL setupProcessing(ProcessSetup& setup) = 0;
    virtual tresult NT_VST3_CALL setProcessing(TBool state) = 0;
    virtual tresult NT_VST3_CALL process(ProcessData& data) = 0;
    virtual uint32_t NT_VST3_CALL getTailSamples() = 0;

protected:
    ~IAudioProcessor() = default;
};

} // namespace vst3
