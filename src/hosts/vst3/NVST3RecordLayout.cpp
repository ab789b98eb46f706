// The records that cross the VST 3 interface, checked against the layout hosts use, in every build: x86
// (4-byte pointers, 8-byte aligned doubles and 64-bit integers) and x86-64.

#include "hosts/vst3/NVST3ControllerInterfaces.h"
#include "hosts/vst3/NVST3FactoryInterfaces.h"

#include <cstddef>

namespace vst3 {
namespace {

// Selects the expected value where pointer size changes a record's layout; a check without it must
// hold on x86 and x86-64 alike.
constexpr bool k64 = sizeof(void*) == 8;

static_assert(sizeof(Uid) == 16);

// 64 + 256 + 128 bytes of text, then four of flags. Offsets are checked beside the size because
// swapping two equally long fields would leave the total unchanged.
static_assert(sizeof(PFactoryInfo) == 452);
static_assert(offsetof(PFactoryInfo, url) == 64 && offsetof(PFactoryInfo, email) == 320);
static_assert(offsetof(PFactoryInfo, flags) == 448);

static_assert(sizeof(PClassInfo) == 116);
static_assert(offsetof(PClassInfo, cardinality) == 16 && offsetof(PClassInfo, category) == 20);
static_assert(offsetof(PClassInfo, name) == 52);

static_assert(sizeof(PClassInfo2) == 440);
static_assert(offsetof(PClassInfo2, classFlags) == 116 && offsetof(PClassInfo2, subCategories) == 120);
static_assert(offsetof(PClassInfo2, vendor) == 248 && offsetof(PClassInfo2, version) == 312);
static_assert(offsetof(PClassInfo2, sdkVersion) == 376);

// The name takes 128 bytes here instead of 64, which moves classFlags from 116 to 180;
// subCategories keeps its 128 bytes (184 to 312).
static_assert(sizeof(PClassInfoW) == 696);
static_assert(offsetof(PClassInfoW, name) == 52 && offsetof(PClassInfoW, classFlags) == 180);
static_assert(offsetof(PClassInfoW, subCategories) == 184 && offsetof(PClassInfoW, vendor) == 312);
static_assert(offsetof(PClassInfoW, version) == 440 && offsetof(PClassInfoW, sdkVersion) == 568);

static_assert(sizeof(BusInfo) == 276);
static_assert(offsetof(BusInfo, channelCount) == 8 && offsetof(BusInfo, name) == 12);
static_assert(offsetof(BusInfo, busType) == 268 && offsetof(BusInfo, flags) == 272);
static_assert(sizeof(RoutingInfo) == 12);

// Three integers end at 12 and padding moves the double to 16. A build that aligned doubles to
// four bytes would get 12 and a size of 20, and stop here.
static_assert(sizeof(ProcessSetup) == 24 && offsetof(ProcessSetup, sampleRate) == 16);

// Needs no k64: on x86 the pointer ends at 20, and the 8-byte alignment of silenceFlags pads the
// record to 24.
static_assert(sizeof(AudioBusBuffers) == 24);
static_assert(offsetof(AudioBusBuffers, silenceFlags) == 8 &&
              offsetof(AudioBusBuffers, channelBuffers32) == 16);

static_assert(sizeof(ProcessContext) == 112);
static_assert(offsetof(ProcessContext, sampleRate) == 8 && offsetof(ProcessContext, projectTimeMusic) == 40);
static_assert(offsetof(ProcessContext, barPositionMusic) == 48);
static_assert(offsetof(ProcessContext, cycleStartMusic) == 56 &&
              offsetof(ProcessContext, cycleEndMusic) == 64);
static_assert(offsetof(ProcessContext, tempo) == 72 && offsetof(ProcessContext, timeSigNumerator) == 80);
static_assert(offsetof(ProcessContext, timeSigDenominator) == 84 && offsetof(ProcessContext, chord) == 88);
static_assert(offsetof(ProcessContext, frameRate) == 96 &&
              offsetof(ProcessContext, samplesToNextClock) == 104);

// Five integers end at 20. On x86-64 the seven pointers start at 24 (24 + 56 = 80); on x86 they
// follow directly (20 + 28 = 48).
static_assert(sizeof(ProcessData) == (k64 ? 80 : 48));
static_assert(offsetof(ProcessData, numSamples) == 8 && offsetof(ProcessData, numOutputs) == 16);
static_assert(offsetof(ProcessData, inputs) == (k64 ? 24 : 20));
static_assert(offsetof(ProcessData, inputParameterChanges) == (k64 ? 40 : 28));
static_assert(offsetof(ProcessData, inputEvents) == (k64 ? 56 : 36));
static_assert(offsetof(ProcessData, outputEvents) == (k64 ? 64 : 40));
static_assert(offsetof(ProcessData, processContext) == (k64 ? 72 : 44));

static_assert(sizeof(NoteOnEvent) == 20 && offsetof(NoteOnEvent, velocity) == 8);
static_assert(offsetof(NoteOnEvent, noteId) == 16);
// The field order differs from note-on: tuning comes last here, but before velocity there.
static_assert(sizeof(NoteOffEvent) == 16 && offsetof(NoteOffEvent, velocity) == 4);
static_assert(offsetof(NoteOffEvent, tuning) == 12);
static_assert(sizeof(DataEvent) == (k64 ? 16 : 12) && offsetof(DataEvent, bytes) == 8);
// The fields before the union end at 20. On x86-64 the pointer in DataEvent aligns the union to 24
// and rounds its size from 20 to 24, giving 48; on x86 it is 20 + 20.
static_assert(sizeof(Event) == (k64 ? 48 : 40));
static_assert(offsetof(Event, ppqPosition) == 8 && offsetof(Event, flags) == 16 &&
              offsetof(Event, type) == 18);
static_assert(offsetof(Event, noteOn) == (k64 ? 24 : 20));
// The x86-64 size is the minimum on x86 too, where Event itself takes only 40.
static_assert(sizeof(EventSpace) >= 48);

static_assert(sizeof(ParameterInfo) == 792);
static_assert(offsetof(ParameterInfo, title) == 4 && offsetof(ParameterInfo, shortTitle) == 260);
static_assert(offsetof(ParameterInfo, units) == 516 && offsetof(ParameterInfo, stepCount) == 772);
// 776 is already a multiple of eight, so no padding precedes the double.
static_assert(offsetof(ParameterInfo, defaultNormalizedValue) == 776);
static_assert(offsetof(ParameterInfo, unitId) == 784 && offsetof(ParameterInfo, flags) == 788);

static_assert(sizeof(UnitInfo) == 268 && offsetof(UnitInfo, programListId) == 264);
static_assert(sizeof(ProgramListInfo) == 264 && offsetof(ProgramListInfo, programCount) == 260);
static_assert(sizeof(ViewRect) == 16);

} // namespace
} // namespace vst3
