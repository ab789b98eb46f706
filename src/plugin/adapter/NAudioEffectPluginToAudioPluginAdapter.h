#pragma once

#include "foundation/events/NEvent.h"
#include "foundation/events/NEventParams.h"
#include "foundation/events/NEventTarget.h"
#include "foundation/threads/NFairLock.h"
#include "foundation/threads/NSynchronizer.h"
#include "plugin/adapter/NMIDIControllers.h"
#include "plugin/audio/NAudioPlugin.h"
#include "plugin/effect/NAudioEffectPlugin.h"
#include "plugin/effect/NParameterDeclaration.h"
#include "plugin/params/NParameterBuilder.h"
#include "plugin/special/NSpecialParameterFactory.h"
#include "presets/NPresetManagerT.h"
#include "values/NVector2D.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

class NAdapterEditorFrame;
class NAdapterToolWindow;
class NAudioEffectPluginHost;
class NObject;
class NParameterPanel;
class NStoreContext;
class NXMLItem;

/// Turns an audio effect written against the small effect interface into a complete plug-in that host
/// adapters drive. The effect never sees the host: it is created through its library's plug-in interface
/// function and reached through an effect host. On top of the effect the adapter adds what a host-facing
/// plug-in needs: MIDI controllers and note controllers that move parameters, preset switching by MIDI and
/// by two automatable trigger parameters, the plug-in state that hosts store, its own presets, and random
/// settings. The maker's effect shell derives from it.
///
/// Host parameters: the effect's parameters first, then 160 MIDI controller parameters (five per entry,
/// "Controller 1 Enabled" ...), 96 note controller parameters and the two triggers "Preset trigger -
/// previous" and "Preset trigger - next".
///
/// The plug-in state ("settings" when a host stores it), in store order: "Version", "ChannelMode",
/// "SurroundChannelsEnable" (surround only), "ControllersEnabled", "NoteControllersEnabled", the child
/// "PreviousNextPresetController", "Bypass", "MaxLFOBlockSize", the effect's parameters and custom state,
/// the children "Controllers" and "NoteControllers", and "CurrentPresetIndex". A preset holds the part from
/// the effect's state on. A state or preset that cannot be read leaves the settings as they were.
///
/// What a host reads back. A parameter set (`SetParameter`) writes the effect's value at once, under the
/// plug-in lock; `GetParameter` and a stored state answer that value from then on, whether or not a block
/// was processed since (the effect takes it over into its processing at the next block). After a load,
/// every parameter, the bypass flag, `MaxLFOBlockSize`, the channel mode and the controller tables read
/// back as loaded; the channel mode and the surround selection are in use from the set-up that the load
/// runs for them, the latency (`GetLatency`) is the loaded settings' by the time the load returns.
///
/// Locks, in this order wherever several are held: the settings-copy lock of a derived class that keeps
/// copies of the live settings (`SetSettingsCopyLock`), preset, processing, editor, plug-in. Every thread
/// that takes the preset lock to load, store or step takes the settings-copy lock first, so that what the
/// derived class does under that lock never meets a load half-way. The audio thread
/// only tries the processing lock, and the plug-in lock is the one lock it waits on, which every other
/// thread holds only to copy, to write a value or to move prepared settings in (with the one filter rebuild
/// they bring). What a block asks for beyond that (a preset step, a learned controller or note, a changed
/// latency) it notes in atomics or a fixed ring, and the adapter's worker carries it out or posts it to the
/// GUI thread; the audio thread posts no event for any of it. The preset lock and the plug-in lock are fair
/// (`NFairLock`): a thread waiting for one gets it before the thread that releases it takes it again, so
/// that a load waiting for the preset lock comes in between two of the worker's preset steps, and every
/// thread waiting for the plug-in lock between two blocks, however closely they follow each other.
/// - `ProcessAudio` and the MIDI operations: the audio thread; processing lock tried, plug-in lock. The host
///   entries that deliver MIDI try the processing lock first and keep the events for the next block while
///   it is busy.
/// - Parameter sets and gets: any thread; plug-in lock. `FoldGainCorrection`: the GUI thread (it brings the
///   gain's control up to date); plug-in lock for the value only.
/// - `Store` and `StoreSettings`, storing: any thread; preset lock, then plug-in lock while the settings
///   are written out. Loading: any thread but the audio thread; under the preset lock the state is read
///   into a prepared load with no lock of the plug-in held, then the plug-in lock is taken only to exchange
///   it with the live settings (what they replaced is written out after it, if wanted); the processing lock
///   only when the load asks for a new channel mode, surround selection or gain
///   compensation, which `InitProcessing` sets up.
/// - `LoadPreset`, `StepPresetRequest`'s step and the preset manager: any thread but the audio thread
///   (`StepPresetRequest` itself also the audio thread: it only notes the step). A preset is read from its
///   library with no lock held; the preset lock, then as loading, only while it goes in with its index;
///   the host hears of the new values and of the latency or set-up they give (`PresetLoaded`) after the
///   preset lock is released. No load tells the host anything under the preset lock.
/// - `InitProcessing`, random settings: the host's set-up or GUI thread; processing, editor and plug-in
///   lock, for a genuine reconfiguration. Random presets are read from the library and mixed before any
///   lock, as are those of the effect's own preset-backed objects, and go in under the preset lock taken
///   before those; the host and the objects' listeners hear of them after all locks.
/// - `RefreshLatency`: the adapter's worker or a thread that loads settings or sets processing up; plug-in
///   lock only, then the host's report with no lock held.
///
/// Every public operation that a host or the GUI reaches catches what is thrown: an `NException` quietly,
/// anything else reported with the operation's name.
class NAudioEffectPluginToAudioPluginAdapter : public NEventTarget,
                                               public NAudioPlugin,
                                               private NMIDIControllerTarget {
public:
    using NController = NMIDIController;
    using NNoteController = ::NNoteController;
    using NRangeMode = ::NRangeMode;
    using NNoteControllerMode = ::NNoteControllerMode;
    using PresetManager = NPresetManagerT<NAudioEffectPluginToAudioPluginAdapter>;

    /// The state version written with every state: 7.10.0 as major x 65536 + minor x 256 + patch.
    static constexpr int32_t kStateVersion = 461312;
    /// The version of a state that names none: 5.3.0.
    static constexpr int32_t kUnversionedStateVersion = 328448;
    /// The order key of the MIDI controller and trigger parameters: after the effect's own.
    static constexpr int32_t kMIDIParameterOrderKey = 73;
    /// The interpolation threshold of a new adapter, and the one of a state that stores none.
    static constexpr int32_t kInitialMaxLFOBlockSize = 32;
    static constexpr int32_t kDefaultMaxLFOBlockSize = 256;

    /// Builds the tables and triggers with their initial values; the effect does not exist yet.
    NAudioEffectPluginToAudioPluginAdapter();
    /// Destroys the editor, the automation adapters and then the effect with its host.
    ~NAudioEffectPluginToAudioPluginAdapter() override;
    /// Joins the worker of preset steps and latency reports, then the automation update thread.
    void StopBackgroundWork() noexcept override;

    /// Creates the effect through `function` (named `productName`), names the buses, attaches the effect
    /// host, builds the automation adapters and the MIDI parameters, loads the default settings. The effect
    /// shell calls it once, right after construction. Throws `NException` "Error creating plugin." when the
    /// effect cannot be created. An instance that only reads settings (`NProcessingContext::settingsOnly`,
    /// set before) reads no preset library and no default settings from disk and starts no worker: its
    /// settings are only what its holder loads into it.
    void Initialize(const NString& productName, const NString& makerName, NPluginInterfaceFunction function,
                    NEditorSize defaultEditorSize);

    // Hooks of the effect shell, run by `Initialize`.

    /// Names the host's channels for `inputBusCount` input buses (the main input, then side chains) and
    /// sets the channels per group. Here stereo: "In L", "In R", "Sidechain L", "Sidechain R" (numbered
    /// by bus from the third bus on), "Out L", "Out R"; 2 channels per group.
    virtual void SetupBuses(int32_t inputBusCount);
    /// Lets the effect's requests reach this plug-in: installs the handlers of the effect host's requests
    /// 4 to 7, enters the plug-in under tag 0 of the host's tagged data, and adds the effect's own MIDI
    /// processor, when it names one, as a sub-processor for every channel.
    virtual void AttachEffectHost(NAudioEffectPluginHost& host);
    /// Undoes `AttachEffectHost` before the effect host goes: the requests that the effect sends while it
    /// is destroyed reach no handler, tag 0 is empty, and the effect's MIDI processor is no sub-processor.
    void DetachEffectHost(NAudioEffectPluginHost& host) noexcept;

    // The effect.

    /// Null before `Initialize`.
    NAudioEffectPlugin* GetEffect() const noexcept { return effect_; }
    NAudioEffectPluginHost* GetEffectHost() const noexcept { return effectHost_.get(); }
    /// Shared with the effect.
    NProcessingContext& GetProcessingContext() noexcept { return context_; }
    const NProcessingContext& GetProcessingContext() const noexcept { return context_; }
    /// The host transport as the effect receives it with each block.
    const NEffectTransport& GetEffectTransport() const noexcept { return effectTransport_; }
    /// The effect's declarations by index, for the main parameter panel.
    const NParameterControlTable& GetParameterControlTable() const noexcept { return controlTable_; }
    /// The field in which the editor keeps its main parameter panel while it exists.
    NParameterPanel*& MainParameterPanel() noexcept { return mainPanel_; }
    /// Whether the effect's parameter list can change while it runs.
    bool HasDynamicParameters() const noexcept { return dynamicParameters_; }
    /// Makes the automation adapters of the effect's special declarations (envelopes, signal generators);
    /// `NCreateSpecialParameterWrappers` unless set otherwise; null gives them none. Set before `Initialize`.
    void SetSpecialParameterFactory(NSpecialParameterWrapperFactory factory) noexcept {
        specialFactory_ = factory;
    }

    // Own operations.

    /// Builds the automation adapters of the effect's declarations, both lists.
    virtual void CreateAutomationAdapters();
    /// The set-up that runs under the three locks: the plug-in's own, then the effect's for the channels and
    /// the rate it processes, then the delays for the latency that the effect now has.
    virtual void InitProcessing_LockedPart();
    /// Called after the set-up, with the locks released; nothing here.
    virtual void AfterInitProcessing();
    /// Hands the effect's requests 2 and 3, left in its host's marks, to the main parameter panel; without
    /// one they are dropped.
    void ApplyEditorRequests() override;
    /// The part of the effect's set-up that belongs on the GUI thread.
    virtual void InitProcessingGUI();
    /// Takes the effect's largest block again (at least 1) and returns it.
    virtual int32_t UpdateMaxBlockSize();
    /// Called after every block or sub-block with the outputs; nothing here.
    virtual void AfterProcess(float* const* outputs, int32_t frames);

    /// Stores the settings that presets hold (the effect's state, the controller tables and the current
    /// preset index), or loads them: read aside, moved in under the plug-in lock, processing set up only
    /// when the set-up changed (see the class comment). A load that fails restores the settings as they
    /// were and throws the failure; one that cannot be read changes nothing.
    virtual void StoreSettings(NStoreContext& context);
    /// The controller tables, then "CurrentPresetIndex".
    void StoreStandardSettings(NStoreContext& context);
    /// The children "Controllers" and "NoteControllers".
    void StoreControllers(NStoreContext& context);
    /// Repaints the editor, when there is one.
    void ActualiseAfterLoading();
    /// How many loads have replaced the live settings so far (states, presets, slot switches, pastes): what
    /// a window that keeps settings of its own compares to learn that a load came in meanwhile. Any thread.
    uint32_t GetSettingsLoadCount() const noexcept { return settingsLoads_.load(std::memory_order_acquire); }

    // Presets. The adapter is the managed object of its preset manager.

    /// Not for the audio thread, and only while no preset step can run (set-up, tests): steps change it
    /// under the preset lock.
    PresetManager& GetPresetManager() noexcept { return presetManager_; }
    /// The preset manager's current preset, read under the preset lock; any thread but the audio thread.
    int32_t GetCurrentPreset() const;
    /// The display text of a preset item: its "name".
    virtual NString GetPresetName(const NXMLItem& item) const;
    /// Asks for the new preset's name (unless `keepName`) and stores the settings into `item`; false when
    /// the name was not given or storing failed.
    virtual bool StoreNewPreset(NXMLItem& item, int32_t presetCount, NObject* parent, bool keepName);
    /// Loads the settings from `item`; false, with the settings as they were, when the preset cannot be
    /// read. The preset manager then runs `PresetLoaded`, or `PresetDeclined` after a failure, outside its
    /// preset lock.
    virtual bool LoadPreset(NXMLItem& item, NObject* parent);
    /// After a preset load: sends every parameter's value to the host.
    void PresetLoaded();
    /// After a preset load that failed: tells the host of the set-up or latency that the settings it left
    /// give, when they changed.
    void PresetDeclined();
    /// Keeps the step (+1 or -1) for the adapter's worker, which within about 20 ms applies it itself, or
    /// posts it to the GUI thread when the window system exists; blocks go on meanwhile with the settings
    /// they have. Any thread, the audio thread included: it only adds to an atomic.
    void StepPresetRequest(int32_t step) noexcept;

    // Random settings. Both hold the three locks while they change the settings, set processing up
    // again, restart the parameter glide from the new values and send every value to the host.

    /// Moves every automatable parameter at random by up to `amount` (0 ... 1); 1 draws every value afresh.
    virtual void GenerateRandomSettings(double amount);
    /// Mixes a few random presets of the library into new settings (steered by its folders "Randomizer"
    /// and "Randomizer Multi"), then lets the effect draw its own preset-backed objects. The number of
    /// presets drawn from (squared for "Randomizer Multi"), 0 when nothing was loaded.
    virtual int32_t GenerateRandomSettingsSmart();

    // MIDI control.

    NMIDIControllerSet& GetControllers() noexcept { return controllers_; }
    const NMIDIControllerSet& GetControllers() const noexcept { return controllers_; }
    /// Called on the GUI thread, while the window system exists and the event has handlers, with (channel
    /// 1 ... 16, source 0 ... 131) of the controller, aftertouch, pitch-bend and note messages. A block only
    /// marks the latest message of each kind (one word, nothing posted); the adapter's worker posts one
    /// notice for the marks, and no second one while that waits, and the notice calls the handlers with
    /// what is marked when it arrives. So messages that come faster than the GUI takes them (a controller
    /// swept while learning) are learned as their latest, and the event queue holds at most one notice.
    NEvent<NOnItemParams<NVector2DT<int>>>& GetControllerLearnEvent() noexcept {
        return controllerLearnEvent_;
    }
    /// The same with (channel 1 ... 16, note 0 ... 127) of the notes.
    NEvent<NOnItemParams<NVector2DT<int>>>& GetNoteLearnEvent() noexcept { return noteLearnEvent_; }

    // The editor's frame. GUI thread.

    /// The frame that the installed `NAdapterFrameBuilder` built into the editor, from `BuildEditor` until
    /// `ReleaseEditor`; null otherwise.
    NAdapterEditorFrame* GetEditorFrame() const noexcept { return frame_.get(); }
    /// The panic action ("!"): sets processing up again under the processing, editor and plug-in lock, so
    /// that the filters start afresh, and has the parameter glide start from the current values; the
    /// latency is computed again and reported to the host after the locks are released. Waits for the
    /// block that runs.
    void Panic();

    // The MIDI settings window and what it edits. GUI thread.

    /// Shows the MIDI settings window through the installed `NAdapterEditorBuilder` above `editorControl`,
    /// with controller entry `controller` selected (-1: the first) and learning when `learn`; the window
    /// held before is closed and deleted once the new one is made, and the new one is held until the next,
    /// until the editor's contents go or until the adapter goes. Nothing without a builder, and nothing
    /// while the editor is closed (the window closes with it). Guarded under "LFOEditor": a window that
    /// cannot be built shows nothing, leaves the window held before as it was, and answers false with the
    /// reason in `failure` (when given) for a caller that tells the user; true when a window was made.
    bool ShowControllerEditor(NObject* editorControl, int32_t controller, bool learn,
                              NString* failure = nullptr);
    /// The held MIDI settings window while the user has it open; null otherwise.
    NAdapterToolWindow* GetOpenControllerEditor() const noexcept;
    /// Closes the held window and deletes it; nothing when none is held.
    /// Never from the window's handlers.
    void DeleteControllerEditor() noexcept;
    /// Posted to the GUI thread after a state, a preset or random settings replaced the controller tables,
    /// so that what shows them reads them again; any thread posts it, and only while it has handlers.
    NEvent<NOnNotifyParams>& GetControllersChangedEvent() noexcept { return controllersChangedEvent_; }
    /// Runs `read(const NMIDIControllerSet&)` under the plug-in lock and returns its result: a copy of
    /// what it needs, no more (a host thread loads states and the audio thread reads the tables).
    template <class Read> auto ReadControllers(Read&& read) {
        NSynchronizerLocker lock(GetPluginLock());
        return read(static_cast<const NMIDIControllerSet&>(controllers_));
    }
    /// Runs `edit(NMIDIControllerSet&)` under the plug-in lock: for the settings that are no parameters
    /// (an entry's parameter, range mode, mode, channel, source and note, the master switches, the trigger).
    template <class Edit> void EditControllers(Edit&& edit) {
        NSynchronizerLocker lock(GetPluginLock());
        edit(controllers_);
    }
    /// Sets one of an entry's parameter records ("Enabled", "Value", "MaxValue", "Range", "Invert" of a
    /// controller, the first three of a note controller) to `value` (0 ... 1) as a host would, then sends
    /// it to the host as automation. A record that is not registered is set under the plug-in lock alone.
    void SetControllerRecord(NParameterDeclaration& record, double value);
    /// Writes the two controller tables ("Controllers", "NoteControllers") into `item`, a preset of the
    /// MIDI settings window, from a copy taken under the plug-in lock.
    void StoreControllerTables(NXMLItem& item);
    /// Loads the two tables from such an item: read over a copy with no lock held, then taken over under
    /// the plug-in lock, the master switches and the preset switch trigger staying as they are; then sends
    /// every parameter to the host. An unreadable item throws and changes nothing.
    void LoadControllerTables(NXMLItem& item);
    /// The interpolation threshold handed to the plug-in: while parameters glide, blocks are split into
    /// sub-blocks of at most this many frames. Stored with the state.
    int32_t GetMaxLFOBlockSize() const noexcept { return maxLFOBlockSize_.load(std::memory_order_relaxed); }
    void SetMaxLFOBlockSize(int32_t frames) noexcept;
    /// "Preset trigger - previous" and "Preset trigger - next".
    NParameterDeclaration& GetPreviousPresetTrigger() noexcept { return previousTrigger_.declaration; }
    NParameterDeclaration& GetNextPresetTrigger() noexcept { return nextTrigger_.declaration; }

    /// Removes the temporary automation adapters and their entries in the parameter-control table.
    void DropTemporaryParameters() noexcept;
    /// Removes every automation adapter under the plug-in lock; their pending editor updates are forgotten.
    void ClearAutomationAdapters() noexcept;
    /// When the effect's latency differs from the one processing was set up for (a parameter change made
    /// the effect resize), sizes the delays of bypassed and passed-through audio for it and reports it to
    /// the host. Off the audio thread; the adapter's own worker runs it soon after a block saw the change.
    void RefreshLatency();
    /// `RefreshLatency` without the report: true when the latency changed.
    bool RefreshDelays();

    // Plug-in operations.

    /// "Version" to "MaxLFOBlockSize", then `StoreSettings`. A load that fails leaves every setting as it
    /// was and throws the failure.
    void Store(NStoreContext& context) override;
    /// Sets processing up under the three locks (`InitProcessing_LockedPart`), then reports the latency and
    /// has `InitProcessingGUI` run on the GUI thread once the editor was shown in a host window.
    void InitProcessing() override;
    void UpdateFromParameters() override;
    /// The effect's periodic refresh and the frame's, while the editor exists.
    void ProcessUpdate() override;
    /// Asks the editor for a repaint, when there is one. Any thread: a request that meets no editor, or one
    /// being deleted, paints nothing.
    void RefreshEditor() override;
    /// Closing the editor closes the MIDI settings window too (it is deleted with the editor's contents).
    void SetEditorOpen(bool open) override;
    /// The plug-in's counts, but at least 1.
    int32_t GetEffectInputChannels() const override;
    int32_t GetEffectOutputChannels() const override;
    int32_t GetPluginInputChannels() const override;
    int32_t GetPluginOutputChannels() const override;
    /// The plug-in's count within the effect's largest input group count.
    int32_t GetInputGroupCount() const override;

    /// The `NMIDIProcessor` handling first, then controllers, note controllers and preset switching.
    void ProcessNote(NMIDINote* note) override;
    void ProcessAftertouch(int32_t offset, double position, int32_t channel, int32_t note,
                           double value) override;
    void ProcessPitchBend(int32_t offset, double position, int32_t channel, double value) override;
    bool ProcessMIDIController(int32_t offset, double position, int32_t channel, int32_t controller,
                               double value) override;

protected:
    /// Called by the adapter's worker in each round, after a waiting preset step and before the latency
    /// check; off the audio thread, with no lock held. Nothing here.
    virtual void DoBackgroundWork();
    /// `Store` for loading, with the gain compensation switch when the caller read one: it is set with the
    /// rest under the plug-in lock, only when the load succeeds, so that the set-up that follows applies it.
    /// What it has for the host (a finished set-up, a new latency) waits for `ReportAfterLoad`, which the
    /// caller runs once its own locks are released.
    void LoadState(NStoreContext& context, std::optional<bool> gainCompensation);
    /// `StoreSettings` for loading; what it has for the host waits for `ReportAfterLoad`, as with
    /// `LoadState`.
    void LoadSettings(NStoreContext& context);
    /// `StoreSettings` for loading, which also writes into `replaced` the settings that the load replaced
    /// (as `StoreSettings` would have stored them), after the plug-in lock; a load that fails changes
    /// neither. What it has for the host waits for `ReportAfterLoad`, as with `LoadState`.
    void LoadSettingsReplacing(NStoreContext& context, NXMLItem& replaced);
    /// Tells the host what the loads before left for it: finishes the processing set-up that one made
    /// (`FinishInitProcessing`, which reports the latency), or reports a latency that one changed. With no
    /// lock of the plug-in held, nor one that a host's thread asking for the state may wait for. Nothing
    /// when nothing is left.
    void ReportAfterLoad() noexcept;
    /// Runs `ReportAfterLoad` when it goes: declared before the locks of a scope that loads, it reports
    /// after their release, also when the load throws.
    class AfterLoadReports {
    public:
        explicit AfterLoadReports(NAudioEffectPluginToAudioPluginAdapter& adapter) noexcept
            : adapter_(adapter) {}
        ~AfterLoadReports() { adapter_.ReportAfterLoad(); }
        AfterLoadReports(const AfterLoadReports&) = delete;
        AfterLoadReports& operator=(const AfterLoadReports&) = delete;

    private:
        NAudioEffectPluginToAudioPluginAdapter& adapter_;
    };
    /// A lock under which this derived class keeps copies of the live settings and looks at them (the
    /// shell's preset slots): every load, store, preset step and random preset takes it before the preset
    /// lock, and releases it after; null for none. Re-entrant, never taken under any of the plug-in's
    /// locks. Set before other threads reach the plug-in, and cleared before the lock goes.
    void SetSettingsCopyLock(NSynchronizer* lock) noexcept { presetLoadLock_.SetOuter(lock); }
    /// Has the worker start a round now instead of at its next look; any thread, the audio thread too (it
    /// signals a semaphore). Nothing before `Initialize` or after `StopBackgroundWork`.
    void WakeBackgroundWork() noexcept;
    /// Whether the worker runs, so that a round can be waited for.
    bool HasBackgroundWork() const noexcept { return worker_ != nullptr; }
    /// Tells the host every parameter's value from the GUI thread, where hosts take automation: for the
    /// worker after it changed settings. Posted when a window system runs; at once, on the calling thread,
    /// when there is none to post to.
    void SendAllParametersToHostFromGUI();

    int32_t GetEffectLatency() const override;
    int32_t GetLargestEffectLatency() const override;
    int32_t GetEffectTailSize() const override;
    /// The host transport into the effect's transport record (when the effect wants it), the effect's
    /// update from changed parameters, the effect's processing, then `AfterProcess`.
    void Process(float* const* inputs, float* const* outputs, int32_t frames) override;
    /// The adapter's largest block as the longest sub-block, `MaxLFOBlockSize` as the threshold.
    void SetProcessingLimits(const float* const* inputs, float* const* outputs, int32_t frames,
                             bool replacing) override;
    /// The trigger parameters.
    void PrepareForProcessingOnce(float* const* inputs, float* const* outputs, int32_t frames) override;
    /// Adds the factor in dB to the first effect parameter that declares itself the gain, and shows it in
    /// that parameter's control of the main panel.
    bool FoldGainCorrection(double factor) override;
    /// The effect's supplementary parameters, as temporary adapters.
    void AddTemporaryAutomationAdapters() override;
    /// Every controller entry finds its parameter again.
    void OnParameterIndexRebuilt() override;
    /// The frame of the installed `NAdapterFrameBuilder` (nothing without one), and the editor as the
    /// display of preset loads and repaints. A derived class that builds a header of its own builds it
    /// first and then calls this.
    void BuildEditor() override;
    /// Before the editor's contents go: releases the frame (the main parameter panel leaves the effect
    /// host), forgets the editor for repaints and preset loads, and deletes the MIDI settings window, which
    /// lives above the editor. A derived class forgets its own controls and then calls this.
    void ReleaseEditor() override;

private:
    class Worker;
    class EditorDisplay;

    /// A trigger parameter with the value it had at the previous block.
    struct PresetTrigger {
        NParameterDeclaration declaration;
        double previous = 0.0;
    };

    // What the controllers act on.
    void SetControlledParameter(int32_t index, double value) override;
    double GetControlledParameter(int32_t index) override;
    void RequestPresetStep(int32_t step) override;
    int32_t FindControlledParameter(const NString& identifier) override;

    NParameterBuildTarget BuildTarget();
    void CreateEffect(NPluginInterfaceFunction function, const NString& name);
    void RegisterControllerParameters();
    void RegisterMIDIParameters();
    void CopyTransport() noexcept;
    void CheckTrigger(PresetTrigger& trigger, int32_t step) noexcept;
    /// The worker's round: a waiting preset step, the learned messages, `DoBackgroundWork`, then a changed
    /// latency.
    void DoPendingWork();
    /// Posts the notice of learned messages when some are marked, the window system exists, a learn event
    /// has handlers and no notice waits; otherwise forgets the marks (unless a notice waits for them).
    void PostLearned();
    /// The notice on the GUI thread: calls the learn events with the marked messages, which it takes.
    void OnLearned(NOnNotifyParams& params);
    /// Posts `GetControllersChangedEvent` while it has handlers and the window system exists.
    void PostControllersChanged();
    void StepPreset(int32_t step);
    void OnProcessingGUI(NOnNotifyParams& params);
    void OnPresetStep(NOnItemParams<int32_t>& params);
    void OnSendAllParameters(NOnNotifyParams& params);
    /// Marks a learned message for the worker: audio thread, under the plug-in lock.
    void KeepLearned(bool note, int32_t channel, int32_t value) noexcept;
    struct PreparedSettings;

    /// The root-level keys, "Version" to "MaxLFOBlockSize", into the context's item.
    void StoreRootKeys(NStoreContext& context);
    void StoreChannelMode(NStoreContext& context);
    /// The same keys read from the context's item into `prepared`, over the live values.
    void ReadRootKeys(NStoreContext& context, PreparedSettings& prepared);
    void ReadChannelMode(const NXMLItem& item, PreparedSettings& prepared) const;
    /// Takes the root keys of `prepared` over; under the plug-in lock.
    void CommitRootKeys(const PreparedSettings& prepared) noexcept;
    /// The effect's state, the controller tables and the current preset index into the context's item;
    /// under the plug-in lock.
    void StoreSettingsLocked(NStoreContext& context);
    /// Who tells the host what a load has for it: the load itself, once the preset lock is released, or the
    /// caller, through `ReportAfterLoad` after its own locks.
    enum class LoadReports { AfterTheLoad, ByTheCaller };
    /// Runs the context's direction under the locks of that direction, then repaints after a load.
    /// `replaced`, when given, receives the settings that a load replaced.
    void Transfer(NStoreContext& context, bool rootKeys, std::optional<bool> gainCompensation,
                  NXMLItem* replaced, LoadReports reports);
    /// Reads everything aside with no lock held, then under the plug-in lock exchanges the effect's
    /// settings with the read ones (all or nothing) and moves the adapter's in; nothing else happens under
    /// it. Then sets processing up, only when the load asked for a new set-up, or else refreshes the delays
    /// for the latency, and leaves the host's part of either to `ReportAfterLoad`; a load that fails
    /// changes nothing and throws.
    void LoadAllOrNothing(NStoreContext& context, bool rootKeys, std::optional<bool> gainCompensation,
                          NXMLItem* replaced);
    /// Runs `change` under `presets` (when given), the processing and the plug-in lock and sets processing
    /// up after it, when it answers true; then, with every lock released, reports the latency and tells the
    /// host of every value. Whether `change` answered true.
    template <class Change> bool ChangeSettingsAtRandom(NSynchronizer* presets, Change&& change);
    /// What follows a set-up once the three locks are released: `AfterInitProcessing`, the latency report
    /// to the host and the posted `InitProcessingGUI`. Nothing of it may run under the locks: the host may
    /// call back into the plug-in from its report.
    void FinishInitProcessing();

    NEvent<NOnItemParams<NVector2DT<int>>> controllerLearnEvent_;
    NEvent<NOnItemParams<NVector2DT<int>>> noteLearnEvent_;
    NEvent<NOnNotifyParams> processingGUIEvent_;
    NEvent<NOnItemParams<int32_t>> presetStepEvent_;
    NEvent<NOnNotifyParams> sendAllParametersEvent_;
    NEvent<NOnNotifyParams> learnedEvent_;
    NEvent<NOnNotifyParams> controllersChangedEvent_;
    /// The MIDI settings window last shown, until the next one, the editor's contents or the adapter go.
    std::unique_ptr<NAdapterToolWindow> controllerEditor_;
    /// The editor's frame while the editor exists.
    std::unique_ptr<NAdapterEditorFrame> frame_;

    NParameterPanel* mainPanel_ = nullptr;
    NSpecialParameterWrapperFactory specialFactory_ = &NCreateSpecialParameterWrappers;
    NParameterControlTable controlTable_;
    /// The editor mode at initialisation, which the processing context refers to.
    int32_t editorMode_ = 0;

    NEffectTransport effectTransport_;
    bool wantsTransport_ = false;
    bool dynamicParameters_ = false;
    /// Read by every block, set from other threads.
    std::atomic<int32_t> maxBlockLength_{1};
    std::atomic<int32_t> maxLFOBlockSize_{kInitialMaxLFOBlockSize};
    std::atomic<uint32_t> settingsLoads_{0};

    NMIDIControllerSet controllers_;
    PresetTrigger previousTrigger_;
    PresetTrigger nextTrigger_;
    /// The sum of the steps waiting for the worker; 0 for none.
    std::atomic<int32_t> pendingPresetStep_{0};
    /// The latest learned message of each kind (controller, note), packed by `KeepLearned` with its
    /// marked bit; 0 when none waits. Written by the thread that holds the plug-in lock, taken by the GUI
    /// thread (or forgotten by the worker).
    std::array<std::atomic<uint32_t>, 2> learnMarks_{};
    /// Set while the notice of learned messages waits for the GUI thread.
    std::atomic<bool> learnPosted_{false};
    /// Guards the preset manager (its library and current index); taken before the plug-in's locks, never
    /// by the audio thread.
    mutable NFairLock presetLock_;
    /// The settings-copy lock, when set, then the preset lock: what loads, stores, steps and random presets
    /// hold.
    class PresetLoadLock final : public NSynchronizer {
    public:
        explicit PresetLoadLock(NSynchronizer& presets) noexcept : presets_(presets) {}
        void SetOuter(NSynchronizer* outer) noexcept { outer_ = outer; }
        int Lock(int timeoutMs) override {
            if (outer_ != nullptr && outer_->Lock(timeoutMs) != 0)
                return 1;
            if (presets_.Lock(timeoutMs) == 0)
                return 0;
            if (outer_ != nullptr)
                outer_->Unlock();
            return 1;
        }
        void Unlock() override {
            presets_.Unlock();
            if (outer_ != nullptr)
                outer_->Unlock();
        }

    private:
        NSynchronizer& presets_;
        NSynchronizer* outer_ = nullptr;
    };
    PresetLoadLock presetLoadLock_{presetLock_};

    /// The effect's latency when processing was last set up, and whether a block has seen it change since.
    int32_t preparedLatency_ = 0;
    std::atomic<bool> latencyStale_{false};
    /// What the loads left for `ReportAfterLoad`.
    enum class HostReport : int32_t { None, Latency, SetUp };
    std::atomic<HostReport> reportAfterLoad_{HostReport::None};
    std::unique_ptr<Worker> worker_;

    NProcessingContext context_;
    std::unique_ptr<NAudioEffectPluginHost> effectHost_;
    NAudioEffectPlugin* effect_ = nullptr;
    /// The editor as preset loads and other threads reach it; outlives the preset manager, which shows
    /// its loads there.
    std::unique_ptr<EditorDisplay> editorDisplay_;
    PresetManager presetManager_;
};
