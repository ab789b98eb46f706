#pragma once

#include "foundation/threads/NLock.h"
#include "hosts/common/NHostEditor.h"
#include "hosts/common/NHostEventQueue.h"
#include "hosts/common/NHostParameters.h"
#include "hosts/common/NHostTimeInfo.h"
#include "hosts/common/NHostedPlugin.h"
#include "hosts/vst3/NVST3BusList.h"
#include "hosts/vst3/NVST3ControllerInterfaces.h"
#include "hosts/vst3/NVST3ParameterList.h"
#include "plugin/NMIDIProcessor.h"
#include "plugin/audio/NAudioPluginAdapter.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class NAudioPlugin;

/// One plug-in instance as a VST 3 host sees it: a single object that is the component, the audio
/// processor, the edit controller (with its second interface, units and connection point) and the MIDI
/// controller mapping, with one reference count. It is also the plug-in's way back to the host.
///
/// Parameters: the plug-in's host parameters keep their indices as ids (0 ... N - 1); besides them the
/// controller lists "Bypass" (`kBypassId`) and 130 MIDI controllers (`kFirstControllerId` + 0 ... 129: the
/// controllers 0 ... 127, channel pressure and pitch bend). Values reach the plug-in through `process`; the
/// plug-in's changes go to the host through the component handler's `performEdit`.
///
/// Reading back: the controller answers the value the host set last, by `setParamNormalized` or in a
/// block's parameter changes, until the plug-in changes that value itself (its automation, a preset step,
/// a program change: whatever it reports through `SendAutomation` or `SendBypassAutomation`), a state is
/// loaded (`setState`, `setComponentState`) or a state is stored that holds another value (below); then, and
/// for a parameter the host never set, it answers the plug-in's own value. The MIDI controller parameters
/// always read 0.
///
/// The stored state holds the values the plug-in uses. `getState` first hands the plug-in every value set
/// on the controller that no block has delivered, as a block would, so that the plug-in really uses them.
/// Then the controller forgets each value the host set that the plug-in holds otherwise (by more than
/// `NAudioPlugin::kParameterChangeThreshold`): a stepped parameter, which holds the step that the value
/// selects, and a value that the plug-in does not take, such as a curve point beyond the curve's count.
/// So after `getState` each parameter reads as the plug-in holds it: exactly the value set where the
/// plug-in takes it, the plug-in's own value elsewhere; and after that state is loaded, it reads the same,
/// with one exception: the settings of a MIDI controller or note controller that is off, which the
/// plug-in keeps and answers as set but its state leaves out, read as their defaults after a load.
///
/// Threads: `process` runs on the host's audio thread, everything else on the host's GUI thread, apart from
/// the plug-in's callbacks, which may come from any thread. Every entry runs under the boundary convention:
/// no exception leaves it, an `NException` is dropped quietly, anything else reported with the entry's name.
class NAudioPluginVST3Adapter final : public vst3::IComponent,
                                      public vst3::IAudioProcessor,
                                      public vst3::IEditController,
                                      public vst3::IEditController2,
                                      public vst3::IUnitInfo,
                                      public vst3::IConnectionPoint,
                                      public vst3::IMidiMapping,
                                      public NAudioPluginAdapter {
public:
    static constexpr vst3::ParamID kBypassId = 0x7FFF;
    static constexpr vst3::ParamID kFirstControllerId = 10000;
    /// Controllers 0 ... 127, then channel pressure and pitch bend.
    static constexpr int32_t kControllerCount = 130;
    static constexpr vst3::ParamID kChannelPressureId = kFirstControllerId + 128;
    static constexpr vst3::ParamID kPitchBendId = kFirstControllerId + 129;
    /// Outgoing note events held between two blocks; the queue never grows, and more are dropped.
    static constexpr int32_t kEventQueueCapacity = 1024;

    /// Takes the plug-in over and counts the instance as a user of the module. The object starts with one
    /// reference. Throws `NException` for a null plug-in, and "Out of memory." when the queue cannot be made.
    explicit NAudioPluginVST3Adapter(std::unique_ptr<NAudioPlugin> plugin);
    /// Ends the plug-in's own threads first, then lets go of the host's objects, deletes the plug-in and
    /// leaves the module (the last instance destroys it).
    ~NAudioPluginVST3Adapter();
    NAudioPluginVST3Adapter(const NAudioPluginVST3Adapter&) = delete;
    NAudioPluginVST3Adapter& operator=(const NAudioPluginVST3Adapter&) = delete;

    NAudioPlugin& GetPlugin() const noexcept { return *plugin_; }
    /// The host application's name, read by `initialize`; empty when the host gives none.
    const NString& GetHostName() const noexcept { return hostName_; }
    /// The host's process mode from `setupProcessing`; -1 before.
    int32_t GetProcessMode() const noexcept { return processMode_; }

    class NEditor;

    /// The view whose frame editor resize requests go to, and that frame (null, null when it goes). Neither
    /// is counted: the view counts the adapter, and the host keeps its frame while the view has it.
    void SetEditorFrame(vst3::IPlugView* view, vst3::IPlugFrame* frame) noexcept;

    // FUnknown. `FUnknown` and `IPluginBase` are answered with the component interface.

    vst3::tresult NT_VST3_CALL queryInterface(const vst3::TUID interfaceId, void** object) override;
    uint32_t NT_VST3_CALL addRef() override;
    uint32_t NT_VST3_CALL release() override;

    // IPluginBase, through the component's or the controller's side alike.

    /// Once: reads the host's name, builds the buses and the parameter list and initialises processing at
    /// 44100 Hz in stereo; a second call (through the other side) answers success and does nothing.
    /// `kInternalError` when set-up fails.
    vst3::tresult NT_VST3_CALL initialize(vst3::FUnknown* context) override;
    /// Releases the component handler and the connection; a later `initialize` sets up anew.
    vst3::tresult NT_VST3_CALL terminate() override;

    // IComponent.

    /// No controller class of its own: `kResultFalse`.
    vst3::tresult NT_VST3_CALL getControllerClassId(vst3::TUID classId) override;
    vst3::tresult NT_VST3_CALL setIoMode(int32_t mode) override;
    int32_t NT_VST3_CALL getBusCount(int32_t type, int32_t direction) override;
    vst3::tresult NT_VST3_CALL getBusInfo(int32_t type, int32_t direction, int32_t index,
                                          vst3::BusInfo& bus) override;
    vst3::tresult NT_VST3_CALL getRoutingInfo(vst3::RoutingInfo& input, vst3::RoutingInfo& output) override;
    vst3::tresult NT_VST3_CALL activateBus(int32_t type, int32_t direction, int32_t index,
                                           vst3::TBool state) override;
    /// Initialises processing when activated; latency reports are held back meanwhile.
    vst3::tresult NT_VST3_CALL setActive(vst3::TBool state) override;
    /// Loads a stored state (the component's and the controller's are the same); the controller then
    /// answers the loaded values. An empty stream holds nothing to load and changes nothing. `kResultFalse`
    /// for a state that cannot be read (or a stream that fails), which leaves the settings as they were.
    vst3::tresult NT_VST3_CALL setState(vst3::IBStream* state) override;
    /// Hands the plug-in the values set on the controller that no block has delivered, then writes the
    /// whole state in one write; the controller then answers what the state holds (see the class comment);
    /// `kResultFalse` when the stream takes less, `kInternalError` when the state cannot be made (then
    /// nothing is written).
    vst3::tresult NT_VST3_CALL getState(vst3::IBStream* state) override;

    // IAudioProcessor.

    /// Every bus of a direction gets the first arrangement given for it. Buses of more channels than the
    /// plug-in's group are reduced (to stereo, or to 8 channels for groups of 8), stored so that the host
    /// can read them back, and answered with `kResultFalse`.
    vst3::tresult NT_VST3_CALL setBusArrangements(vst3::SpeakerArrangement* inputs, int32_t inputCount,
                                                  vst3::SpeakerArrangement* outputs,
                                                  int32_t outputCount) override;
    vst3::tresult NT_VST3_CALL getBusArrangement(int32_t direction, int32_t index,
                                                 vst3::SpeakerArrangement& arrangement) override;
    /// 32-bit samples only.
    vst3::tresult NT_VST3_CALL canProcessSampleSize(int32_t symbolicSampleSize) override;
    uint32_t NT_VST3_CALL getLatencySamples() override;
    /// Takes the rate (rounded to whole Hz above 100 Hz) and the longest block, then initialises processing.
    vst3::tresult NT_VST3_CALL setupProcessing(vst3::ProcessSetup& setup) override;
    vst3::tresult NT_VST3_CALL setProcessing(vst3::TBool state) override;
    /// One block: parameter changes (also in a block of no samples, by which hosts flush them), transport,
    /// incoming events, audio and the outgoing notes. Always `kResultOk`.
    vst3::tresult NT_VST3_CALL process(vst3::ProcessData& data) override;
    /// The plug-in's tail in samples; 0 for a plug-in without one.
    uint32_t NT_VST3_CALL getTailSamples() override;

    // IEditController.

    /// The component is this same object and has loaded the state already: the controller answers the
    /// plug-in's values from now on, and the stream is not read again.
    vst3::tresult NT_VST3_CALL setComponentState(vst3::IBStream* state) override;
    int32_t NT_VST3_CALL getParameterCount() override;
    vst3::tresult NT_VST3_CALL getParameterInfo(int32_t index, vst3::ParameterInfo& info) override;
    /// The display text of a value; "On" or "Off" for the bypass, the 7-bit value for a controller.
    /// `kInvalidArgument` for an id not listed or NaN.
    vst3::tresult NT_VST3_CALL getParamStringByValue(vst3::ParamID id, vst3::ParamValue valueNormalized,
                                                     vst3::String128 text) override;
    /// The inverse of `getParamStringByValue`, limited to 0 ... 1; `kInvalidArgument` for an id not listed,
    /// `kResultFalse` for a text that gives no number.
    vst3::tresult NT_VST3_CALL getParamValueByString(vst3::ParamID id, vst3::TChar* text,
                                                     vst3::ParamValue& valueNormalized) override;
    /// Parameters are normalised already: both conversions give the value back.
    vst3::ParamValue NT_VST3_CALL normalizedParamToPlain(vst3::ParamID id,
                                                         vst3::ParamValue valueNormalized) override;
    vst3::ParamValue NT_VST3_CALL plainParamToNormalized(vst3::ParamID id,
                                                         vst3::ParamValue plainValue) override;
    /// The value the host set last, else the plug-in's current value (the bypass state as 0 or 1); 0 for
    /// controllers and unknown ids. See the class comment.
    vst3::ParamValue NT_VST3_CALL getParamNormalized(vst3::ParamID id) override;
    /// Keeps the value (limited to 0 ... 1) for reading back and for the next stored state; the plug-in
    /// receives values through `process`. `kResultFalse` for an id not listed or NaN.
    vst3::tresult NT_VST3_CALL setParamNormalized(vst3::ParamID id, vst3::ParamValue value) override;
    /// Holds a reference to the handler until it is replaced or the object terminates.
    vst3::tresult NT_VST3_CALL setComponentHandler(vst3::IComponentHandler* handler) override;
    /// A new editor view for exactly "editor" (its one reference is the caller's); null for any other name
    /// or none, and while no editor link is installed. The view embeds into "HWND" windows only, so a
    /// host of the native build finds no window type it can offer. Views of one instance share the plug-in's
    /// editor: the one attached last holds it.
    vst3::IPlugView* NT_VST3_CALL createView(vst3::FIDString name) override;

    // IEditController2.

    /// Any of the three knob modes (circular, relative circular, linear) is accepted; there is no editor
    /// whose knobs would follow it.
    vst3::tresult NT_VST3_CALL setKnobMode(int32_t mode) override;
    vst3::tresult NT_VST3_CALL openHelp(vst3::TBool onlyCheck) override;
    vst3::tresult NT_VST3_CALL openAboutBox(vst3::TBool onlyCheck) override;

    // IUnitInfo: one root unit, no program lists.

    int32_t NT_VST3_CALL getUnitCount() override;
    vst3::tresult NT_VST3_CALL getUnitInfo(int32_t index, vst3::UnitInfo& info) override;
    int32_t NT_VST3_CALL getProgramListCount() override;
    vst3::tresult NT_VST3_CALL getProgramListInfo(int32_t index, vst3::ProgramListInfo& info) override;
    vst3::tresult NT_VST3_CALL getProgramName(vst3::ProgramListID list, int32_t program,
                                              vst3::String128 name) override;
    vst3::tresult NT_VST3_CALL getProgramInfo(vst3::ProgramListID list, int32_t program,
                                              const char* attribute, vst3::String128 value) override;
    vst3::tresult NT_VST3_CALL hasProgramPitchNames(vst3::ProgramListID list, int32_t program) override;
    vst3::tresult NT_VST3_CALL getProgramPitchName(vst3::ProgramListID list, int32_t program, int16_t pitch,
                                                   vst3::String128 name) override;
    vst3::UnitID NT_VST3_CALL getSelectedUnit() override;
    vst3::tresult NT_VST3_CALL selectUnit(vst3::UnitID id) override;
    vst3::tresult NT_VST3_CALL getUnitByBus(int32_t type, int32_t direction, int32_t busIndex,
                                            int32_t channel, vst3::UnitID& unit) override;
    vst3::tresult NT_VST3_CALL setUnitProgramData(int32_t listOrUnit, int32_t program,
                                                  vst3::IBStream* data) override;

    // IConnectionPoint: one peer at a time; no messages are exchanged.

    vst3::tresult NT_VST3_CALL connect(vst3::IConnectionPoint* other) override;
    vst3::tresult NT_VST3_CALL disconnect(vst3::IConnectionPoint* other) override;
    vst3::tresult NT_VST3_CALL notify(vst3::IMessage* message) override;

    // IMidiMapping.

    /// Controllers 0 ... 129 map to `kFirstControllerId` + the number, on every bus and channel;
    /// `kResultFalse` for any other number.
    vst3::tresult NT_VST3_CALL getMidiControllerAssignment(int32_t busIndex, int16_t channel,
                                                           vst3::CtrlNumber controller,
                                                           vst3::ParamID& id) override;

    // NAudioPluginAdapter.

    /// `performEdit` of host parameter `index` (0 ... N - 1) with the value limited to 0 ... 1; nothing
    /// without a handler, for another index or for NaN. Any thread, the audio thread included. The
    /// controller drops what the host set for `index` also without a handler: the plug-in's value counts.
    void SendAutomation(int32_t index, double value) override;
    /// `performEdit` of the bypass; the controller drops what the host set for it.
    void SendBypassAutomation(bool bypass) override;
    /// Queues note-on and note-off messages as note events for the next block that has an output event
    /// list; a note-on of velocity 0 is a note-off. Other messages have no event form and are dropped, as
    /// are events beyond `kEventQueueCapacity` between two blocks. Allocates nothing.
    void GenerateMIDIEvent(int32_t offset, const uint8_t message[4]) override;
    /// Asks the host to read the latency again; held back while `setActive` runs.
    void ReportLatency() override;
    /// Asks the host's frame to resize the attached view: true when the host did, and at once while a
    /// resize of the host's is under way (its `onSize` reaches the editor, whose new size comes back here).
    bool ChangeEditorSize(const NEditorSize& size) override;

private:
    /// A parameter change the processing lock could not take at once; applied in a later block, unless a
    /// state was loaded since it came (`loads`, the count of `stateLoads_` when the block brought it).
    struct PendingChange {
        bool waiting = false;
        double value = 0.0;
        uint32_t loads = 0;
    };
    /// An incoming event kept while the processing lock is busy: a note, or a MIDI message.
    struct KeptEvent {
        bool isNote = false;
        NMIDINote note;
        uint8_t message[4] = {};
    };
    /// The events kept for the next block; later ones are dropped. They play at its start.
    static constexpr int32_t kKeptEvents = 256;

    void Initialize(vst3::FUnknown* context);
    void ReadHostName(vst3::FUnknown* context);
    void BuildBuses();
    void BuildParameterList();
    /// Drops every value the host set, so that the controller answers the plug-in's values: what a state
    /// load calls once the plug-in holds the loaded settings. Any thread; allocates nothing.
    void RefreshControllerValues() noexcept;
    /// Hands the plug-in each value set on the controller that no block has delivered, under the plug-in
    /// lock one at a time, then forgets every value the host set that the plug-in holds otherwise: what
    /// storing the state calls first. Not for the audio thread.
    void DeliverControllerValues();
    NVST3BusList* GetBusList(int32_t type, int32_t direction) noexcept;
    vst3::tresult SetBusArrangements(const vst3::SpeakerArrangement* inputs, int32_t inputCount,
                                     const vst3::SpeakerArrangement* outputs, int32_t outputCount);
    vst3::tresult SetState(vst3::IBStream& state);
    vst3::tresult GetState(vst3::IBStream& state);

    void Process(vst3::ProcessData& data);
    void ApplyParameterChanges(vst3::IParameterChanges* changes);
    /// Applies one host value, under the plug-in lock that the caller holds.
    void ApplyParameterChange(vst3::ParamID id, double value);
    void ApplyProcessContext(const vst3::ProcessContext& context);
    /// The kept events, then those of `events` (when given), under the plug-in lock, when the processing
    /// lock is free; otherwise keeps them for the next block, as parameter changes are kept.
    void DeliverEvents(vst3::IEventList* events);
    void DeliverEvent(const KeptEvent& event);
    void ProcessBuses(vst3::ProcessData& data);
    void SendQueuedEvents(vst3::IEventList& events);

    /// Whether `id` is one of the plug-in's host parameters.
    bool IsPluginParameter(vst3::ParamID id) const noexcept;
    /// The current handler with a reference added for the caller, or null.
    vst3::IComponentHandler* AcquireHandler() const noexcept;
    void PerformEdit(vst3::ParamID id, double value);
    /// Drops the connection's peer, releasing it unless it is this object.
    void ReleasePeer() noexcept;
    /// Drops the component handler, releasing it.
    void ReleaseHandler() noexcept;
    /// The host is done with the object: from here on nothing of it calls the host, whose objects it also
    /// gives back, even while its deletion still waits.
    void LeaveHost() noexcept;

    std::atomic<uint32_t> references_{1};
    NHostedPlugin plugin_;
    NString hostName_;
    bool initialized_ = false;
    int32_t processMode_ = -1;
    vst3::SpeakerArrangement inputArrangement_ = vst3::speaker::kStereo;
    vst3::SpeakerArrangement outputArrangement_ = vst3::speaker::kStereo;
    vst3::UnitID selectedUnit_ = vst3::kRootUnitId;

    NVST3BusList audioInputs_;
    NVST3BusList audioOutputs_;
    NVST3BusList eventInputs_;
    NVST3BusList eventOutputs_;

    NVST3ParameterList parameters_;
    /// The plug-in's host parameters when the list was built.
    int32_t pluginParameterCount_ = 0;
    /// One entry per listed parameter, by list position; the audio thread's alone.
    std::vector<PendingChange> pending_;
    bool anyPending_ = false;
    /// Counts the state loads begun, so that a change that waited for the processing lock does not
    /// override a state that was loaded meanwhile.
    std::atomic<uint32_t> stateLoads_{0};
    std::array<KeptEvent, kKeptEvents> keptEvents_{};
    int32_t keptEventCount_ = 0;

    NHostTimeTracker timeTracker_;
    NAutomationEchoGuard echoGuard_;
    NHostEventQueue<vst3::Event> events_{kEventQueueCapacity};

    /// Guards the handler pointer: the plug-in reports from any thread while the host may replace it.
    mutable NLock handlerLock_;
    vst3::IComponentHandler* handler_ = nullptr;
    vst3::IConnectionPoint* peer_ = nullptr;

    std::atomic<bool> activating_{false};
    bool resizing_ = false;
    vst3::IPlugView* view_ = nullptr;
    vst3::IPlugFrame* frame_ = nullptr;
    /// The view that holds the editor in its host window; null while none is attached.
    NEditor* attachedView_ = nullptr;
    /// After the plug-in, so that an editor still embedded leaves the host's window before it goes.
    NHostEditor editor_{plugin_};
};
