/*
 * Declares the records and abstract interfaces through which a host and an edit controller call
 * each other across the binary boundary. The host lists parameters by index, then addresses each
 * by its ParamID. Values cross as normalized numbers: the host sets them with setParamNormalized,
 * and an edit made in the plug-in's view travels back through IComponentHandler. The editor is a
 * separate object from createView, which meets the host's window through IPlugFrame. Method order,
 * field order and field widths are the contract, so changing one breaks the other side without a
 * compile error.
 */
#pragma once

// The controller side of a VST 3 plug-in: the edit controller with its parameter records, units, MIDI
// mapping and connection point, and the host's component handler, view and frame interfaces.

#include "hosts/vst3/NVST3ProcessorInterfaces.h"

namespace vst3 {

using UnitID = int32_t;
using ProgramListID = int32_t;
using CtrlNumber = int16_t;

inline constexpr UnitID kRootUnitId = 0;
// Ids count from the root's 0, so -1 is free to mark the root, which has no parent.
inline constexpr UnitID kNoParentUnitId = -1;
// Stands in UnitInfo::programListId for a unit without programs.
inline constexpr ProgramListID kNoProgramListId = -1;

// The host may keep id, not the index, as the lasting name of a parameter, so an id must keep its
// meaning between sessions.
struct ParameterInfo {
    // Flags are single bits to be combined: an automatable bypass is 0x1 | 0x10000 = 0x10001.
    static constexpr int32_t kCanAutomate = 1 << 0;
    static constexpr int32_t kIsBypass = 1 << 16;

    ParamID id;
    String128 title;
    String128 shortTitle;
    String128 units;
    /// 0 for a continuous value, else the number of steps.
    int32_t stepCount;
    // In the normalized range 0 ... 1, not in the units shown to the user.
    ParamValue defaultNormalizedValue;
    UnitID unitId;
    int32_t flags;
};

struct UnitInfo {
    UnitID id;
    UnitID parentUnitId;
    String128 name;
    ProgramListID programListId;
};

struct ProgramListInfo {
    ProgramListID id;
    String128 name;
    int32_t programCount;
};

// Holds edges, not a size: left 10 and right 410 make a width of 400.
struct ViewRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

/// The host's side of parameter editing.
class IComponentHandler : public FUnknown {
public:
    static constexpr Uid iid = Uid::FromWords(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);

    /// `restartComponent` flag: the latency changed.
    static constexpr int32_t kLatencyChanged = 1 << 3;

    // Opens a gesture on one parameter: performEdit follows for each new value and endEdit closes
    // it, so the host can record the whole movement as one change.
    virtual tresult NT_VST3_CALL beginEdit(ParamID id) = 0;
    virtual tresult NT_VST3_CALL performEdit(ParamID id, ParamValue valueNormalized) = 0;
    virtual tresult NT_VST3_CALL endEdit(ParamID id) = 0;
    // Takes a bit mask, so several changes can be told in one call.
    virtual tresult NT_VST3_CALL restartComponent(int32_t flags) = 0;

protected:
    // Protected and not virtual: an interface pointer can't be deleted, so its holder ends its use
    // with release, and the table gets no destructor entry.
    ~IComponentHandler() = default;
};

// Needed ahead of its definition because the view and the frame name each other in their methods.
class IPlugFrame;

/// An editor view.
class IPlugView : public FUnknown {
public:
    static constexpr Uid iid = Uid::FromWords(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);

    // Yes is kResultTrue, which is 0, and no is kResultFalse, which is 1: compare the result with
    // kResultTrue, as a plain truth test reads it backwards.
    virtual tresult NT_VST3_CALL isPlatformTypeSupported(FIDString type) = 0;
    // The type text says what kind of native window handle parent is, so the view must check it
    // before casting.
    virtual tresult NT_VST3_CALL attached(void* parent, FIDString type) = 0;
    // Ends what attached began; the parent handle must not be used after it.
    virtual tresult NT_VST3_CALL removed() = 0;
    virtual tresult NT_VST3_CALL onWheel(float distance) = 0;
    virtual tresult NT_VST3_CALL onKeyDown(TChar key, int16_t keyCode, int16_t modifiers) = 0;
    virtual tresult NT_VST3_CALL onKeyUp(TChar key, int16_t keyCode, int16_t modifiers) = 0;
    virtual tresult NT_VST3_CALL getSize(ViewRect* size) = 0;
    virtual tresult NT_VST3_CALL onSize(ViewRect* newSize) = 0;
    virtual tresult NT_VST3_CALL onFocus(TBool state) = 0;
    // The host passes null to take the frame away before it goes.
    virtual tresult NT_VST3_CALL setFrame(IPlugFrame* frame) = 0;
    virtual tresult NT_VST3_CALL canResize() = 0;
    // The rectangle goes both ways: the view changes it in place to the nearest size it accepts.
    virtual tresult NT_VST3_CALL checkSizeConstraint(ViewRect* rect) = 0;

protected:
    ~IPlugView() = default;
};

/// The host's window around a view.
class IPlugFrame : public FUnknown {
public:
    static constexpr Uid iid = Uid::FromWords(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);

    // The view asks here for a new size; the host resizes its window and answers through onSize,
    // possibly before this call returns.
    virtual tresult NT_VST3_CALL resizeView(IPlugView* view, ViewRect* newSize) = 0;

protected:
    ~IPlugFrame() = default;
};

// Its methods follow those of IPluginBase in the table, and the host calls them between initialize
// and terminate.
class IEditController : public IPluginBase {
public:
    static constexpr Uid iid = Uid::FromWords(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);

    // Receives the processor's stored state, so that the controller can show the same values;
    // setState and getState carry only what the controller stores for itself.
    virtual tresult NT_VST3_CALL setComponentState(IBStream* state) = 0;
    virtual tresult NT_VST3_CALL setState(IBStream* state) = 0;
    virtual tresult NT_VST3_CALL getState(IBStream* state) = 0;
    virtual int32_t NT_VST3_CALL getParameterCount() = 0;
    virtual tresult NT_VST3_CALL getParameterInfo(int32_t index, ParameterInfo& info) = 0;
    // An array parameter is just a pointer, so the compiler checks no length: the caller must
    // provide room for 128 units.
    virtual tresult NT_VST3_CALL getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                                       String128 text) = 0;
    virtual tresult NT_VST3_CALL getParamValueByString(ParamID id, TChar* text,
                                                       ParamValue& valueNormalized) = 0;
    // Converts to the parameter's own scale: on a linear range of 20 to 120, 0.5 becomes 70, and
    // plainParamToNormalized turns 70 back into 0.5.
    virtual ParamValue NT_VST3_CALL normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
    virtual ParamValue NT_VST3_CALL plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
    virtual ParamValue NT_VST3_CALL getParamNormalized(ParamID id) = 0;
    virtual tresult NT_VST3_CALL setParamNormalized(ParamID id, ParamValue value) = 0;
    virtual tresult NT_VST3_CALL setComponentHandler(IComponentHandler* handler) = 0;
    // Hands over the view with a reference that the caller must release; null means there is no
    // such view.
    virtual IPlugView* NT_VST3_CALL createView(FIDString name) = 0;

protected:
    ~IEditController() = default;
};

// Derives from FUnknown, not from IEditController, so a host reaches it through queryInterface and
// must not cast one to the other.
class IEditController2 : public FUnknown {
public:
    static constexpr Uid iid = Uid::FromWords(0x7F4EFE59, 0xF3204967, 0xAC27A3AE, 0xAFB63038);

    virtual tresult NT_VST3_CALL setKnobMode(int32_t mode) = 0;
    // With onlyCheck set, the call answers whether help exists and opens nothing.
    virtual tresult NT_VST3_CALL openHelp(TBool onlyCheck) = 0;
    virtual tresult NT_VST3_CALL openAboutBox(TBool onlyCheck) = 0;

protected:
    ~IEditController2() = default;
};

class IUnitInfo : public FUnknown {
public:
    static constexpr Uid iid = Uid::FromWords(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);

    virtual int32_t NT_VST3_CALL getUnitCount() = 0;
    virtual tresult NT_VST3_CALL getUnitInfo(int32_t index, UnitInfo& info) = 0;
    virtual int32_t NT_VST3_CALL getProgramListCount() = 0;
    virtual tresult NT_VST3_CALL getProgramListInfo(int32_t index, ProgramListInfo& info) = 0;
    virtual tresult NT_VST3_CALL getProgramName(ProgramListID list, int32_t program, String128 name) = 0;
    virtual tresult NT_VST3_CALL getProgramInfo(ProgramListID list, int32_t program, const char* attribute,
                                                String128 value) = 0;
    virtual tresult NT_VST3_CALL hasProgramPitchNames(ProgramListID list, int32_t program) = 0;
    virtual tresult NT_VST3_CALL getProgramPitchName(ProgramListID list, int32_t program, int16_t pitch,
                                                     String128 name) = 0;
    virtual UnitID NT_VST3_CALL getSelectedUnit() = 0;
    virtual tresult NT_VST3_CALL selectUnit(UnitID id) = 0;
    virtual tresult NT_VST3_CALL getUnitByBus(int32_t type, int32_t direction, int32_t busIndex,
                                              int32_t channel, UnitID& unit) = 0;
    virtual tresult NT_VST3_CALL setUnitProgramData(int32_t listOrUnit, int32_t program, IBStream* data) = 0;

protected:
    ~IUnitInfo() = default;
};

// Lets the host turn incoming MIDI controllers into parameter changes, as a VST 3 processor gets
// no controller events of its own.
class IMidiMapping : public FUnknown {
public:
    static constexpr Uid iid = Uid::FromWords(0xDF0FF9F7, 0x49B74669, 0xB63AB732, 0x7ADBF5E5);

    // Channels count from 0. The controller number is wider than a MIDI byte because channel
    // pressure and pitch bend have numbers above 127.
    virtual tresult NT_VST3_CALL getMidiControllerAssignment(int32_t busIndex, int16_t channel,
                                                             CtrlNumber controller, ParamID& id) = 0;

protected:
    ~IMidiMapping() = default;
};

/// A message between connected objects; only passed through here.
class IMessage;

// Links component and controller when they are separate objects; the host connects each to the
// other and must disconnect both before they end.
class IConnectionPoint : public FUnknown {
public:
    static constexpr Uid iid = Uid::FromWords(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);

    virtual tresult NT_VST3_CALL connect(IConnectionPoint* other) = 0;
    virtual tresult NT_VST3_CALL disconnect(IConnectionPoint* other) = 0;
    virtual tresult NT_VST3_CALL notify(IMessage* message) = 0;

protected:
    ~IConnectionPoint() = default;
};

} // namespace vst3
