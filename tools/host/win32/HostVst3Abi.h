/*
 * Describes the binary interface in plain C++: ids, result codes, structs that cross the boundary,
 * and abstract classes whose vtables stand for COM interfaces. A caller starts with
 * GetFactoryFunction, asks the Factory for an object by class id, and reaches the object's other
 * interfaces through queryInterface. Audio, parameter changes and events then travel together in
 * one ProcessData per process call, while state travels through a Stream. Field order, padding and
 * method order are all part of the contract, so the static_asserts pin the struct sizes for both
 * pointer widths.
 */
#pragma once

// The VST 3 binary interface as this host sees it, declared here on purpose and nowhere shared with the
// library, so that a layout or a method order that differs shows as a failing host. Windows form: COM
// interface ids, __stdcall methods, COM result codes; no interface has a virtual destructor.

#include <array>
#include <cstddef>
#include <cstdint>

namespace nthost::vst3 {

using Result = int32_t;
inline constexpr Result kOk = 0;    ///< also "true"
inline constexpr Result kFalse = 1; ///< "false"
// The codes from here on have the top bit set, so the cast makes them negative: 0x80004002 becomes
// -2147467262. kFalse is 1 and not negative, so a COM-style test for "not negative" accepts it as
// well; compare with kOk where "true" is meant.
inline constexpr Result kNoInterface = int32_t(0x80004002);
inline constexpr Result kNotImplemented = int32_t(0x80004001);
inline constexpr Result kInvalidArgument = int32_t(0x80070057);

/// 16 bytes: an interface or class id.
using Id = std::array<uint8_t, 16>;

/// An id from its four words as a COM GUID: the first word little-endian, the second as two little-endian
/// halves (high half first), the last two big-endian.
constexpr Id MakeId(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3) noexcept {
    // Worked on kPluginBaseId: 0x22888DDB gives DB 8D 88 22, 0x156E45AE gives 6E 15 AE 45, and
    // 0x8358B348 stays 83 58 B3 48. The bytes are compared as they lie in memory, so a wrong order
    // here makes every queryInterface by that id fail.
    return {uint8_t(w0),       uint8_t(w0 >> 8),  uint8_t(w0 >> 16), uint8_t(w0 >> 24),
            uint8_t(w1 >> 16), uint8_t(w1 >> 24), uint8_t(w1),       uint8_t(w1 >> 8),
            uint8_t(w2 >> 24), uint8_t(w2 >> 16), uint8_t(w2 >> 8),  uint8_t(w2),
            uint8_t(w3 >> 24), uint8_t(w3 >> 16), uint8_t(w3 >> 8),  uint8_t(w3)};
}

// The id of COM's own IUnknown, {00000000-0000-0000-C000-000000000046}.
inline constexpr Id kUnknownId = MakeId(0x00000000, 0x00000000, 0xC0000000, 0x00000046);
inline constexpr Id kPluginBaseId = MakeId(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);
inline constexpr Id kFactoryId = MakeId(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);
inline constexpr Id kFactory2Id = MakeId(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
inline constexpr Id kStreamId = MakeId(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);
inline constexpr Id kComponentId = MakeId(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
inline constexpr Id kAudioProcessorId = MakeId(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);
inline constexpr Id kEditControllerId = MakeId(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);
inline constexpr Id kComponentHandlerId = MakeId(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);
inline constexpr Id kHostApplicationId = MakeId(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);
inline constexpr Id kParameterChangesId = MakeId(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);
inline constexpr Id kEventListId = MakeId(0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44);
inline constexpr Id kParamValueQueueId = MakeId(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);
inline constexpr Id kPlugViewId = MakeId(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);
inline constexpr Id kPlugFrameId = MakeId(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);

/// UTF-16 text of 128 units, zero-terminated.
using Text128 = char16_t[128];

// The texts take 64 + 256 + 128 = 448 bytes and the flags 4, which gives 452 without padding.
struct FactoryInfo {
    char vendor[64];
    char url[256];
    char email[128];
    int32_t flags;
};
static_assert(sizeof(FactoryInfo) == 452);

struct ClassInfo {
    uint8_t classId[16];
    int32_t cardinality;
    char category[32];
    char name[64];
};
static_assert(sizeof(ClassInfo) == 116);

// Begins with the same 116 bytes as ClassInfo, then adds 4 + 128 + 3 * 64 = 324 bytes, which gives
// 440. It is a separate type, so a buffer for ClassInfo is too small for getClassInfo2.
struct ClassInfo2 {
    uint8_t classId[16];
    int32_t cardinality;
    char category[32];
    char name[64];
    uint32_t classFlags;
    char subCategories[128];
    char vendor[64];
    char version[64];
    char sdkVersion[64];
};
static_assert(sizeof(ClassInfo2) == 440);

// Unscoped with a fixed type, so the values convert by themselves to the int32_t arguments that
// the interface methods take.
enum MediaType : int32_t { kAudio = 0, kEvent = 1 };
enum BusDirection : int32_t { kInput = 0, kOutput = 1 };

// The name is 128 units of 2 bytes, so the size is 12 + 256 + 8 = 276.
struct BusInfo {
    int32_t mediaType;
    int32_t direction;
    int32_t channelCount;
    Text128 name;
    int32_t busType;
    uint32_t flags;
};
static_assert(sizeof(BusInfo) == 276);

struct RoutingInfo {
    int32_t mediaType;
    int32_t busIndex;
    int32_t channel;
};

// The id and three texts take 4 + 3 * 256 = 772 bytes and stepCount ends at 776, a multiple of 8,
// so the double follows without padding. A field added or moved before it would shift everything
// after it.
struct ParameterInfo {
    uint32_t id;
    Text128 title;
    Text128 shortTitle;
    Text128 units;
    int32_t stepCount;
    double defaultNormalizedValue;
    int32_t unitId;
    int32_t flags;
};
static_assert(sizeof(ParameterInfo) == 792 && offsetof(ParameterInfo, defaultNormalizedValue) == 776);

inline constexpr int32_t kParameterCanAutomate = 0x1;
inline constexpr int32_t kParameterIsBypass = 0x10000;

/// Left and right.
inline constexpr uint64_t kStereo = 0x3;
inline constexpr int32_t kRealtime = 0;
inline constexpr int32_t kSample32 = 0;
/// restartComponent flag: the latency changed.
inline constexpr int32_t kLatencyChanged = 0x8;

// Three 32-bit fields end at 12; the compiler adds 4 bytes so that the double starts at 16.
struct ProcessSetup {
    int32_t processMode;
    int32_t symbolicSampleSize;
    int32_t maxSamplesPerBlock;
    double sampleRate;
};
static_assert(sizeof(ProcessSetup) == 24 && offsetof(ProcessSetup, sampleRate) == 16);

// Padding after channelCount puts silenceFlags at 8 and the pointer at 16. With 32-bit pointers, 4
// bytes of tail padding keep the size at 24, so one assert serves both architectures.
struct AudioBusBuffers {
    int32_t channelCount;
    uint64_t silenceFlags;
    float** channels32;
};
static_assert(sizeof(AudioBusBuffers) == 24 && offsetof(AudioBusBuffers, channels32) == 16);

/// An event of the event lists: a header, then the body of its type. This host sends data events (MIDI
/// bytes); the note body gives the union its size.
struct Event {
    int32_t busIndex;
    int32_t sampleOffset;
    double ppqPosition;
    uint16_t flags;
    uint16_t type;
    // The header ends at 20. With 64-bit pointers the bytes pointer aligns the union to 8, so it
    // starts at 24, and the 20-byte note body is rounded up to 24: 48 in all. With 32-bit pointers
    // it starts at 20 and the total is 40.
    union {
        struct {
            int16_t channel;
            int16_t pitch;
            float tuning;
            float velocity;
            int32_t length;
            int32_t noteId;
        } noteOn;
        struct {
            uint32_t size;
            uint32_t type;
            const uint8_t* bytes;
        } data;
    };
};
// Goes into the event's outer type field and tells the reader to use the data body; the type
// inside that body is a different field.
inline constexpr uint16_t kDataEvent = 2;
#if defined(_WIN64)
static_assert(sizeof(Event) == 48 && offsetof(Event, noteOn) == 24);
#else
static_assert(sizeof(Event) == 40 && offsetof(Event, noteOn) == 20);
#endif

// Declared early because ProcessData holds pointers to both before their definitions.
class ParameterChanges;
class EventList;

// Five 32-bit fields take 20 bytes and seven pointers follow. On 64-bit, 4 bytes of padding bring
// the pointers to 24 and the size to 24 + 56 = 80; on 32-bit it is 20 + 28 = 48.
struct ProcessData {
    int32_t processMode;
    int32_t symbolicSampleSize;
    int32_t sampleCount;
    int32_t inputCount;
    int32_t outputCount;
    AudioBusBuffers* inputs;
    AudioBusBuffers* outputs;
    ParameterChanges* inputParameterChanges;
    ParameterChanges* outputParameterChanges;
    EventList* inputEvents;
    EventList* outputEvents;
    // Untyped, so the layout of the context is no part of this header.
    void* processContext;
};
#if defined(_WIN64)
static_assert(sizeof(ProcessData) == 80 && offsetof(ProcessData, inputs) == 24);
#else
static_assert(sizeof(ProcessData) == 48 && offsetof(ProcessData, inputs) == 20);
#endif

// Its three methods fill slots 0 to 2 of every interface table below. A virtual destructor would
// add a slot and shift the methods after it, so objects end through release and not through
// delete.
class Unknown {
public:
    // Takes the address of 16 id bytes, as from Id::data(). By the COM rule, a successful call
    // hands over a reference that the caller must release.
    virtual Result __stdcall queryInterface(const uint8_t* id, void** object) = 0;
    virtual uint32_t __stdcall addRef() = 0;
    virtual uint32_t __stdcall release() = 0;
};

class Stream : public Unknown {
public:
    virtual Result __stdcall read(void* buffer, int32_t count, int32_t* done) = 0;
    virtual Result __stdcall write(void* buffer, int32_t count, int32_t* done) = 0;
    virtual Result __stdcall seek(int64_t position, int32_t mode, int64_t* result) = 0;
    virtual Result __stdcall tell(int64_t* position) = 0;
};

// Adds slots 3 and 4, so the first method of a derived interface is slot 5. Component and
// EditController both build on it.
class PluginBase : public Unknown {
public:
    virtual Result __stdcall initialize(Unknown* context) = 0;
    virtual Result __stdcall terminate() = 0;
};

class Factory : public Unknown {
public:
    virtual Result __stdcall getFactoryInfo(FactoryInfo* info) = 0;
    virtual int32_t __stdcall countClasses() = 0;
    virtual Result __stdcall getClassInfo(int32_t index, ClassInfo* info) = 0;
    // The ids are char pointers but hold 16 raw bytes, not text. They may contain zeros, as
    // kFactory2Id does in its fourth byte (50 B6 07 00), so string functions would cut them short.
    virtual Result __stdcall createInstance(const char* classId, const char* interfaceId, void** object) = 0;
};

// Single inheritance puts getClassInfo2 in slot 7, after the three methods of Unknown and the four
// of Factory, so the same pointer also works as a Factory.
class Factory2 : public Factory {
public:
    virtual Result __stdcall getClassInfo2(int32_t index, ClassInfo2* info) = 0;
};

class Component : public PluginBase {
public:
    virtual Result __stdcall getControllerClassId(uint8_t* classId) = 0;
    virtual Result __stdcall setIoMode(int32_t mode) = 0;
    virtual int32_t __stdcall getBusCount(int32_t type, int32_t direction) = 0;
    // The reference is passed as an address, the same as a pointer in this calling convention.
    virtual Result __stdcall getBusInfo(int32_t type, int32_t direction, int32_t index, BusInfo& bus) = 0;
    virtual Result __stdcall getRoutingInfo(RoutingInfo& input, RoutingInfo& output) = 0;
    virtual Result __stdcall activateBus(int32_t type, int32_t direction, int32_t index, uint8_t state) = 0;
    virtual Result __stdcall setActive(uint8_t state) = 0;
    virtual Result __stdcall setState(Stream* state) = 0;
    virtual Result __stdcall getState(Stream* state) = 0;
};

// Derives from Unknown and not from Component, so its table is a separate one. Ask the component
// for it with queryInterface; a cast between the two pointers would call the wrong slots.
class AudioProcessor : public Unknown {
public:
    // Each array element is one bus's speaker set with one bit per speaker, so kStereo (0x3) has
    // two bits set and stands for two channels.
    virtual Result __stdcall setBusArrangements(uint64_t* inputs, int32_t inputCount, uint64_t* outputs,
                                                int32_t outputCount) = 0;
    virtual Result __stdcall getBusArrangement(int32_t direction, int32_t index, uint64_t& arrangement) = 0;
    virtual Result __stdcall canProcessSampleSize(int32_t size) = 0;
    virtual uint32_t __stdcall getLatencySamples() = 0;
    virtual Result __stdcall setupProcessing(ProcessSetup& setup) = 0;
    virtual Result __stdcall setProcessing(uint8_t state) = 0;
    virtual Result __stdcall process(ProcessData& data) = 0;
    virtual uint32_t __stdcall getTailSamples() = 0;
};

class ComponentHandler : public Unknown {
public:
    virtual Result __stdcall beginEdit(uint32_t id) = 0;
    virtual Result __stdcall performEdit(uint32_t id, double value) = 0;
    virtual Result __stdcall endEdit(uint32_t id) = 0;
    virtual Result __stdcall restartComponent(int32_t flags) = 0;
};

// Its setState and getState are slots 6 and 7, after setComponentState in slot 5; in Component the
// methods of the same names come last. Calls must therefore go through the right interface type.
class EditController : public PluginBase {
public:
    virtual Result __stdcall setComponentState(Stream* state) = 0;
    virtual Result __stdcall setState(Stream* state) = 0;
    virtual Result __stdcall getState(Stream* state) = 0;
    virtual int32_t __stdcall getParameterCount() = 0;
    virtual Result __stdcall getParameterInfo(int32_t index, ParameterInfo& info) = 0;
    // The pointer carries no length; the caller passes a Text128, which decays to it.
    virtual Result __stdcall getParamStringByValue(uint32_t id, double value, char16_t* text) = 0;
    virtual Result __stdcall getParamValueByString(uint32_t id, char16_t* text, double& value) = 0;
    virtual double __stdcall normalizedParamToPlain(uint32_t id, double value) = 0;
    virtual double __stdcall plainParamToNormalized(uint32_t id, double plain) = 0;
    virtual double __stdcall getParamNormalized(uint32_t id) = 0;
    virtual Result __stdcall setParamNormalized(uint32_t id, double value) = 0;
    virtual Result __stdcall setComponentHandler(ComponentHandler* handler) = 0;
    // Returns an untyped pointer, which the caller has to treat as a PlugView, or null when there
    // is no view.
    virtual void* __stdcall createView(const char* name) = 0;
};

class HostApplication : public Unknown {
public:
    virtual Result __stdcall getName(char16_t* name) = 0;
    virtual Result __stdcall createInstance(uint8_t* classId, uint8_t* interfaceId, void** object) = 0;
};

class ParamValueQueue : public Unknown {
public:
    virtual uint32_t __stdcall getParameterId() = 0;
    virtual int32_t __stdcall getPointCount() = 0;
    virtual Result __stdcall getPoint(int32_t index, int32_t& sampleOffset, double& value) = 0;
    virtual Result __stdcall addPoint(int32_t sampleOffset, double value, int32_t& index) = 0;
};

// One queue per parameter, each holding that parameter's points within the block. addParameterData
// takes the id by reference, so an address is passed and not the value.
class ParameterChanges : public Unknown {
public:
    virtual int32_t __stdcall getParameterCount() = 0;
    virtual ParamValueQueue* __stdcall getParameterData(int32_t index) = 0;
    virtual ParamValueQueue* __stdcall addParameterData(const uint32_t& id, int32_t& index) = 0;
};

class EventList : public Unknown {
public:
    virtual int32_t __stdcall getEventCount() = 0;
    virtual Result __stdcall getEvent(int32_t index, Event& event) = 0;
    virtual Result __stdcall addEvent(Event& event) = 0;
};

/// A view's rectangle in pixels: four 32-bit values on both architectures.
struct ViewRect {
    int32_t left, top, right, bottom;
};
static_assert(sizeof(ViewRect) == 16 && offsetof(ViewRect, right) == 8);

// PlugView and PlugFrame name each other in their methods, so one of them must be declared ahead.
class PlugFrame;

class PlugView : public Unknown {
public:
    virtual Result __stdcall isPlatformTypeSupported(const char* type) = 0;
    // On Windows the parent is an HWND passed as void*, and the type is the text that
    // isPlatformTypeSupported was asked about.
    virtual Result __stdcall attached(void* parent, const char* type) = 0;
    virtual Result __stdcall removed() = 0;
    virtual Result __stdcall onWheel(float distance) = 0;
    virtual Result __stdcall onKeyDown(char16_t key, int16_t keyCode, int16_t modifiers) = 0;
    virtual Result __stdcall onKeyUp(char16_t key, int16_t keyCode, int16_t modifiers) = 0;
    virtual Result __stdcall getSize(ViewRect* size) = 0;
    virtual Result __stdcall onSize(ViewRect* size) = 0;
    virtual Result __stdcall onFocus(uint8_t state) = 0;
    virtual Result __stdcall setFrame(PlugFrame* frame) = 0;
    virtual Result __stdcall canResize() = 0;
    virtual Result __stdcall checkSizeConstraint(ViewRect* rect) = 0;
};

class PlugFrame : public Unknown {
public:
    // The call from the view to its host; by the VST 3 protocol the host resizes its window and
    // then calls the view's onSize.
    virtual Result __stdcall resizeView(PlugView* view, ViewRect* size) = 0;
};

/// The interfaces are tables of pointers; their methods' order is what the two sides must share.
static_assert(sizeof(PlugView) == sizeof(void*) && sizeof(PlugFrame) == sizeof(void*));

/// The library's entry: the factory, with one reference for the caller.
using GetFactoryFunction = Factory*(__stdcall*)();

} // namespace nthost::vst3
