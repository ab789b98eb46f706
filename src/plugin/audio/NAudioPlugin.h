#pragma once

#include "data/xml/NXMLItem.h"
#include "dsp/queues/NArrayQueue.h"
#include "foundation/containers/NList.h"
#include "foundation/containers/NStringList.h"
#include "foundation/threads/NFairLock.h"
#include "foundation/threads/NLock.h"
#include "plugin/NAudioPluginConfiguration.h"
#include "plugin/NGainCompensation.h"
#include "plugin/NMIDIProcessor.h"
#include "plugin/NParameterIdentifierLookup.h"
#include "plugin/audio/NAudioPluginAdapter.h"
#include "plugin/audio/NAudioPluginAutomation.h"
#include "plugin/audio/NAudioPluginEditorLink.h"
#include "plugin/audio/NChannelMode.h"
#include "plugin/params/NParameterPanelRequests.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class NStoreContext;

/// What the host's transport says beyond the musical state (tempo, position, bar, signature and cycle
/// live in `NMIDIState`). The host adapters write it before each block.
struct NHostTransport {
    bool playing = false;
    /// The position jumped while playing.
    bool repositioned = false;
    /// `playing` differs from the previous block's.
    bool playingChanged = false;
    /// Set by the adapters whenever they have read the host's position, and its tempo, for the block.
    bool positionUpdated = false;
    bool tempoUpdated = false;
};

/// The object on which the host adapters and the plug-in implementations meet.
///
/// A host adapter wraps one plug-in and feeds it the sample rate, the channel layout, audio blocks,
/// parameter changes, MIDI and transport; it asks for latency and tail and opens the editor. The plug-in
/// talks back only through `NAudioPluginAdapter`. A derived class does the actual processing (`Process`)
/// and holds the parameters in automation adapters.
///
/// Channels. Host channel pointers arrive in arrays of groups of `kGroupStride` entries: the first pointer
/// of group g is at g x 8, whatever the channels per group (2, or 8 for surround); group 0 is the main bus,
/// group 1 a side chain. Every per-channel array here has `kChannelSlots` slots, g x 8 + channel. The
/// host's input and output channel counts are the lengths of the two channel-name lists.
///
/// Processing (`ProcessAudio`) never writes the host's input buffers: inputs are copied, with the
/// anti-denormal offset, into buffers of the plug-in, where the channel modes are applied. A block takes
/// the processing lock without waiting (a block that finds it busy comes out silent) and then the plug-in
/// lock. Bypassed audio and channels that a mode passes through are delayed by the latency, so that
/// switching keeps the audio aligned. Long blocks are split into sub-blocks over which interpolated
/// parameters glide. Buffers are sized by `InitProcessing` for the largest block announced with
/// `SetMaxBlockSize`; a longer host block is processed in pieces of that size, so the audio thread never
/// allocates.
///
/// Locks: processing, editor and plug-in lock, always taken in that order where several are held. The
/// plug-in lock guards processing, parameter changes, MIDI handling, the automation adapter list and
/// `InitProcessing`; the editor lock guards the editor's creation, rebuilding, sizing and destruction,
/// which take it for a whole build, so that no set-up or other work under the processing lock waits for
/// it (the audio thread would wait as long).
/// The plug-in lock is fair (`NFairLock`): the audio thread, which holds it for every block, cannot take it
/// again ahead of another thread that waits for it, even while blocks follow each other without a pause.
///
/// No exception leaves a host-facing operation: an `NException` is swallowed, any other is reported as
/// "SYSTEM EXCEPTION! " with the operation's name, and the operation returns its neutral result.
class NAudioPlugin : public NAudioPluginAutomation<NMIDIProcessor>,
                     public NPluginState,
                     private NParameterIdentifiers {
public:
    class AutomationAdapter;

    static constexpr int32_t kGroupStride = 8;
    static constexpr int32_t kMaxGroups = 16;
    static constexpr int32_t kChannelSlots = kGroupStride * kMaxGroups;
    static constexpr int32_t kSurroundChannels = 8;
    /// Frames per block prepared until a host announces its own (`SetMaxBlockSize`).
    static constexpr int32_t kDefaultMaxBlockSize = 4096;
    /// The largest block prepared for; longer host blocks are processed in pieces.
    static constexpr int32_t kMaxBlockSizeLimit = 65536;
    /// Blocks longer than this are split for gliding parameters, by default.
    static constexpr int32_t kDefaultInterpolationThreshold = 256;

    NAudioPlugin();
    /// Deletes the editor, stops the automation update thread and deletes the owned automation adapters
    /// that are still listed.
    ~NAudioPlugin() override;

    NAudioPlugin(const NAudioPlugin&) = delete;
    NAudioPlugin& operator=(const NAudioPlugin&) = delete;

    // Identity.

    const NString& GetProductName() const noexcept { return productName_; }
    void SetProductName(const NString& name) { productName_ = name; }
    const NString& GetMakerName() const noexcept { return makerName_; }
    void SetMakerName(const NString& name) { makerName_ = name; }
    /// The product name without characters of code 32 or less: the key of per-product configuration.
    NString GetProductKey() const;
    /// "VST" or "VST3": set by the host adapter.
    const NString& GetHostFormat() const noexcept { return hostFormat_; }
    void SetHostFormat(const NString& format) { hostFormat_ = format; }

    // The host adapter.

    /// Set by the host adapter when it wraps the plug-in, and cleared when it goes; not owned. Read also on
    /// the plug-in's own threads (latency reports).
    void SetHostAdapter(NAudioPluginAdapter* adapter) noexcept { hostAdapter_.store(adapter); }
    NAudioPluginAdapter* GetHostAdapter() const noexcept { return hostAdapter_.load(); }
    /// Ends and joins the plug-in's own threads (here the automation update thread), which call the host
    /// adapter, for good, so that its owner can then delete it while nothing runs in it. A derived plug-in
    /// with threads of its own ends them and calls this body.
    virtual void StopBackgroundWork() noexcept;

    // Channel layout.

    /// One name per host input channel (main bus first, then the side chain); filled before
    /// `InitProcessing`. Its length is the host's input channel count.
    NStringList& GetInputChannelNames() noexcept { return inputChannelNames_; }
    const NStringList& GetInputChannelNames() const noexcept { return inputChannelNames_; }
    NStringList& GetOutputChannelNames() noexcept { return outputChannelNames_; }
    const NStringList& GetOutputChannelNames() const noexcept { return outputChannelNames_; }
    /// Channels of one bus as the plug-in sees it: 2, or 8 for surround; limited to 1 ... 8.
    int32_t GetChannelsPerGroup() const noexcept { return channelsPerGroup_; }
    void SetChannelsPerGroup(int32_t channels) noexcept;

    /// The channels per group that the host offers (0 = none); an input count of -1 keeps the input count.
    /// When the larger of the two differs from the processing channel count, stores it and runs
    /// `InitProcessing`.
    void SetChannelCounts(int32_t inputs, int32_t outputs);
    /// -1 before the first `SetChannelCounts`.
    int32_t GetHostInputChannels() const noexcept { return hostInputChannels_; }
    int32_t GetHostOutputChannels() const noexcept { return hostOutputChannels_; }
    /// The larger of the host's two channel counts; -1 before the first `SetChannelCounts`.
    int32_t GetProcessingChannelCount() const noexcept { return processingChannelCount_; }

    /// Host input channels in groups of `GetChannelsPerGroup`; a partly filled group counts.
    virtual int32_t GetInputGroupCount() const;
    virtual int32_t GetOutputGroupCount() const;
    /// Channels per group that the effect processes: 0 without host inputs, else the processing channel
    /// count within the effect channel limit of the mode.
    virtual int32_t GetEffectInputChannels() const;
    /// In mid, side, mid + side and inverted-right mode with two plug-in input channels, the mode's effect
    /// channel limit; with fewer, these modes do not apply and all channels are processed.
    virtual int32_t GetEffectOutputChannels() const;
    /// Channels per group that the plug-in handles (processed or passed through): 0 without host inputs,
    /// else the processing channel count within the plug-in channel limit of the mode.
    virtual int32_t GetPluginInputChannels() const;
    virtual int32_t GetPluginOutputChannels() const;
    /// The four counts as the last `InitProcessing` kept them.
    int32_t GetProcessingInputChannels() const noexcept { return pluginInputs_; }
    int32_t GetProcessingOutputChannels() const noexcept { return pluginOutputs_; }
    int32_t GetProcessingEffectInputChannels() const noexcept { return effectInputs_; }
    int32_t GetProcessingEffectOutputChannels() const noexcept { return effectOutputs_; }

    // Capabilities and transport.

    bool AcceptsMIDIInput() const noexcept { return acceptsMIDIInput_; }
    void SetAcceptsMIDIInput(bool accepts) noexcept { acceptsMIDIInput_ = accepts; }
    bool ProducesMIDIOutput() const noexcept { return producesMIDIOutput_; }
    void SetProducesMIDIOutput(bool produces) noexcept { producesMIDIOutput_ = produces; }
    /// Whether the host adapters read the host's transport for each block (true by default); sub-blocks
    /// then advance the position.
    bool NeedsTransport() const noexcept { return needsTransport_; }
    void SetNeedsTransport(bool needs) noexcept { needsTransport_ = needs; }
    NHostTransport& GetTransport() noexcept { return transport_; }
    const NHostTransport& GetTransport() const noexcept { return transport_; }

    // Rates and block sizes.

    /// The highest host rate taken, in Hz: far above any audio device's, and low enough that every
    /// length that processing derives from the rate stays a valid sample count.
    static constexpr double kMaxSampleRate = 1e7;
    /// Hz; the processing rate (`NMIDIState::sampleRate`) is this times the oversampling factor. A rate
    /// that is not above 0 and at most `kMaxSampleRate` is ignored. Does not re-initialise.
    void SetSampleRate(double rate) noexcept;
    double GetHostSampleRate() const noexcept { return hostSampleRate_; }
    /// The longest block the host will send, for the next `InitProcessing` (limited to 1 ...
    /// `kMaxBlockSizeLimit`).
    void SetMaxBlockSize(int32_t frames) noexcept;
    int32_t GetMaxBlockSize() const noexcept { return maxBlockSize_; }

    /// Oversampling: processing at `factor` times the host rate (limited to 1 ... `kMaxOversamplingFactor`;
    /// 1 is none), with linear-phase FIR or, with `linearPhase` false, IIR interpolation filters, which add
    /// no latency. Takes effect at the next `InitProcessing`.
    void SetOversampling(int32_t factor, bool linearPhase) noexcept;
    int32_t GetOversamplingFactor() const noexcept { return oversamplingFactor_; }
    bool IsLinearPhaseOversampling() const noexcept { return linearPhaseOversampling_; }
    static constexpr int32_t kMaxOversamplingFactor = 8;

    // Processing.

    /// (Re)initialises processing for the current rate, channel layout, channel mode, surround selection
    /// and block size; safe to call repeatedly. Takes the editor and the plug-in lock. Derived classes
    /// that override it call this body after their own set-up, so that the delays follow the latency
    /// that set-up gives.
    void InitProcessing() override;

    /// Processes one block. `inputs` and `outputs` hold `kGroupStride` pointers per group (null for absent
    /// channels or buses; `inputs` may be null). With `replacing` false the result is added to what the
    /// outputs hold. The host's input buffers are only read; they may be the output buffers. Never throws:
    /// a block that cannot be processed puts out silence (replacing) or adds nothing. Audio thread: it only
    /// tries the processing lock (a block that finds it busy is silent, see `GetBusyBlockCount`), waits on
    /// no lock but the plug-in lock, allocates nothing and throws nothing. While the host renders offline,
    /// it may first wait, holding no lock, for work that an earlier block asked for (`BeforeProcessing`).
    void ProcessAudio(const float* const* inputs, float* const* outputs, int32_t frames,
                      bool replacing) noexcept;
    /// The start of a host's processing call, with none of the plug-in's locks held: while the host renders
    /// offline, work that an earlier block asked for may be waited for here, so that it lands between the
    /// same two blocks in every render. Host adapters call it before they hand the block's parameter
    /// changes and events over, `ProcessAudio` once more (which then finds nothing left). Nothing here.
    virtual void BeforeProcessing() noexcept;
    /// Blocks that found the processing lock busy and came out silent, since construction; any thread.
    int64_t GetBusyBlockCount() const noexcept { return busyBlocks_.load(std::memory_order_relaxed); }

    /// Whether the host renders offline, faster than real time, with the block it is processing (a host
    /// adapter sets it before each block). Work that waits for another thread in real time may then be
    /// done between two blocks instead, so that the render comes out the same every time.
    bool IsRenderingOffline() const noexcept { return offline_.load(std::memory_order_relaxed); }
    void SetRenderingOffline(bool offline) noexcept { offline_.store(offline, std::memory_order_relaxed); }

    bool IsBypassed() const noexcept { return bypass_.load(std::memory_order_relaxed); }
    /// Bypassed audio is the input delayed by the latency.
    void SetBypass(bool bypass) noexcept { bypass_.store(bypass, std::memory_order_relaxed); }
    /// Whether `Process` adds its result into the outputs instead of writing them; the outputs are then
    /// cleared before it runs.
    bool IsAccumulatingProcessing() const noexcept { return accumulatingProcessing_; }
    void SetAccumulatingProcessing(bool accumulating) noexcept { accumulatingProcessing_ = accumulating; }

    /// The mode chosen by the user; takes effect at the next `InitProcessing`. Stored in the plug-in state.
    NChannelMode GetChannelMode() const noexcept { return requestedMode_.load(std::memory_order_relaxed); }
    void SetChannelMode(NChannelMode mode) noexcept;
    /// The mode that processing applies.
    NChannelMode GetActiveChannelMode() const noexcept { return activeMode_; }
    /// Which of the 8 surround channels are processed (0 ... 7; others read false and are ignored); the
    /// rest pass through delayed. Takes effect at the next `InitProcessing`.
    bool IsSurroundChannelEnabled(int32_t channel) const noexcept;
    void SetSurroundChannelEnabled(int32_t channel, bool enabled) noexcept;
    /// Enabled surround channels among the processed ones, as the last `InitProcessing` counted them.
    int32_t GetActiveSurroundCount() const noexcept { return activeSurroundCount_; }

    /// Automatic gain compensation, wanted from the next `InitProcessing` on.
    bool IsGainCompensationRequested() const noexcept {
        return gainCompensationRequested_.load(std::memory_order_relaxed);
    }
    void SetGainCompensationRequested(bool requested) noexcept {
        gainCompensationRequested_.store(requested, std::memory_order_relaxed);
    }
    bool IsGainCompensationActive() const noexcept { return gainCompensationActive_; }
    const NGainCompensation& GetGainCompensation() const noexcept { return gainCompensation_; }
    /// The gain compensation's loudness window in seconds (`NGainCompensation::SetWindowLength`); takes
    /// effect at the next `InitProcessing`. Any thread.
    double GetGainCompensationWindow() const noexcept { return gainCompensation_.WindowLength(); }
    void SetGainCompensationWindow(double seconds) noexcept { gainCompensation_.SetWindowLength(seconds); }
    /// Folds a gain `factor` (linear) into the plug-in's output gain parameter. False, with nothing
    /// changed, for a factor that is not positive and finite, or when the plug-in has no such parameter.
    /// GUI thread.
    bool ApplyGainCorrection(double factor);

    /// The longest piece `Process` is given (at least 1; 0 or less reads as 256).
    int32_t GetMaximalSubBlockLength() const noexcept { return maximalSubBlockLength_; }
    void SetMaximalSubBlockLength(int32_t frames) noexcept { maximalSubBlockLength_ = frames; }
    /// Blocks longer than this are split into sub-blocks of this length over which changed interpolated
    /// parameters glide.
    int32_t GetInterpolationThreshold() const noexcept { return interpolationThreshold_; }
    void SetInterpolationThreshold(int32_t frames) noexcept { interpolationThreshold_ = frames; }
    /// The next block takes the current parameter values as its starting values, without gliding.
    void RequestInterpolationRestart() noexcept { rereadInterpolationStart_ = true; }

    /// Whether the channel mode, the surround selection or the gain compensation asked for differ from
    /// what processing was set up with, so that only `InitProcessing` brings them in. Under the plug-in lock.
    bool NeedsProcessingSetup() const noexcept;
    /// Brings the delays of bypassed and passed-through audio to the latency the processing has now, under
    /// the plug-in lock alone: set-up sized them for the largest latency (`GetLargestEffectLatency`), so
    /// this only moves samples. Off the audio thread; the caller then reports the latency (`UpdateLatency`).
    void ResizeDelays();

    /// Latency in samples at the host rate: the effect's, and the interpolation filters' when oversampling.
    int32_t GetLatency() const;
    /// Tells the host adapter when the latency differs from the one last reported. Any thread but the audio
    /// thread: a loading thread and the adapter's worker may report at once, so reports are taken one at a
    /// time, under a lock of their own, and the host hears each new latency once.
    virtual void UpdateLatency();
    int32_t GetReportedLatency() const noexcept { return reportedLatency_.load(std::memory_order_relaxed); }
    /// The delay of bypassed audio, set by `InitProcessing`: the latency.
    int32_t GetBypassDelayLength() const noexcept { return bypassDelayLength_; }
    /// The tail for hosts at the host rate, negative for none; oversampling adds 16384 samples for the
    /// filters.
    int32_t GetHostTailSize() const;

    // Plug-in state.

    /// Stores the state into the context's item or loads it; the base repaints the editor after a load
    /// (unless the editor lock is busy). Derived classes write and read the state and call this body.
    void Store(NStoreContext& context) override;

    // Parameters, by global index. Parameter sets take the plug-in lock; an index outside
    // 0 ... total - 1 answers the neutral result and sets nothing.

    /// The parameters shown to the host.
    int32_t GetParameterCount() const override { return hostParameterCount_; }
    /// Every parameter, the supplementary (temporary) ones included.
    int32_t GetTotalParameterCount() const override { return totalParameterCount_; }
    void SetParameter(int32_t index, double value, bool silent) override;
    /// Host values (0 ... 1) closer than this to the current one are no change for `SetParameterIfChanged`.
    static constexpr double kParameterChangeThreshold = 1e-7;
    /// Sets only when `value` differs from the current value by more than `kParameterChangeThreshold`.
    void SetParameterIfChanged(int32_t index, double value, bool silent) override;
    double GetParameter(int32_t index) const override;
    NString GetParameterName(int32_t index) const override;
    /// The adapter's prefix, the group and the name, joined by " - " where not empty.
    NString GetParameterID(int32_t index) const override;
    NString GetParameterValueName(int32_t index) const override;
    NString GetParameterValueNameFrom01(int32_t index, double value) const override;
    double ParseParameterValueName(int32_t index, const NString& text) const override;
    NString GetParameterUnitsName(int32_t index) const override;
    int32_t GetParameterType(int32_t index) const override;
    double GetParameterDefaultValue(int32_t index) const override;

    /// Passes (index, value) to the host adapter's `SendAutomation` when one is set.
    virtual void SendAutomationToHost(int32_t index, double value);
    /// Sends every host parameter's current value to the host: the values as they were together, read
    /// in one hold of the plug-in lock and sent after it. Allocates, so not for the audio thread.
    void SendAllParametersToHost();

    // Automation adapters.

    /// Appends an adapter that the plug-in owns; `RebuildParameterIndex` then gives it its indices.
    void AddAutomationAdapter(std::unique_ptr<AutomationAdapter> adapter);
    /// Appends an adapter that stays its caller's; it must outlive its place in the list.
    void AddAutomationAdapter(AutomationAdapter& adapter);
    int32_t GetAutomationAdapterCount() const noexcept { return adapters_.GetCount(); }
    /// The adapter at `position` in index order; null outside the list.
    AutomationAdapter* GetAutomationAdapter(int32_t position) const noexcept;
    /// The position of the adapter that covers global `index`, -1 when none does.
    int32_t FindAutomationAdapter(int32_t index) const noexcept;
    /// Sorts the adapters by order key (stably), gives each its first index, counts all and the host's
    /// parameters, and prepares the interpolation of the interpolated ones. Under the plug-in lock.
    void RebuildParameterIndex();
    /// Removes the temporary adapters (deleting the owned ones), forgets the pending editor updates and
    /// the identifier tables, and empties the interpolation table. Under the plug-in lock; the caller
    /// rebuilds the index afterwards.
    void DestroyTemporaryAutomationAdapters() noexcept;
    /// Removes every adapter, deleting the owned ones. For derived destructors.
    void DestroyAutomationAdapters() noexcept;
    /// Replaces the temporary adapters by new ones: under the plug-in lock, removes them, has
    /// `AddTemporaryAutomationAdapters` add new ones, rebuilds the index, runs `OnParameterIndexRebuilt`,
    /// then connects every adapter's events.
    void RebuildTemporaryAutomationAdapters();
    /// `ConnectEvents` on every adapter, in list order.
    void ConnectAutomationEvents();
    /// Queues `adapter` for a refresh of its controls on the GUI thread (once, however often it changes).
    void NeedUpdateEditor(AutomationAdapter* adapter) noexcept;

    /// The global index of a stored identifier (`NParameterIdentifierLookup::Find`); -1 when none.
    int32_t FindParameterByIdentifier(const NString& identifier);
    /// The tolerant lookup (`NParameterIdentifierLookup::FindLoose`).
    int32_t FindParameterByIdentifierLoose(const NString& identifier, NString* matched = nullptr);

    // MIDI. The host entries take the plug-in lock; derived classes that override them call these bodies.

    bool ProcessMIDIEvent(int32_t offset, const uint8_t message[4]) override;
    bool ProcessMIDIController(int32_t offset, double position, int32_t channel, int32_t controller,
                               double value) override;
    void ProcessPitchBend(int32_t offset, double position, int32_t channel, double value) override;
    void ProcessAftertouch(int32_t offset, double position, int32_t channel, int32_t note,
                           double value) override;
    void ProcessProgramChange(int32_t offset, double position, int32_t channel, int32_t program) override;
    /// `NMIDIProcessor::ProcessNotePerform` under the plug-in lock.
    void ProcessNotePerform(NMIDINote* note);
    /// Passes the message to the host adapter when one is set.
    void GenerateMIDIEvent(int32_t offset, const uint8_t message[4]) override;

    // Editor. Every editor operation runs on the GUI thread.

    /// Makes the window system when there is none (through the editor link); false without a link.
    virtual bool InitializeNWindows();
    /// Creates, builds and starts the editor when there is none: false when it exists already, when there
    /// is no editor link or window system, or when creation fails. Takes the editor lock.
    virtual bool CreateEditor();
    /// Builds the editor's contents anew (or creates it when there is none) and sizes it again. Called from
    /// a handler of the editor, the old contents go (and the new ones come) once that handler has
    /// returned. True when the editor exists or was made.
    bool RebuildEditor();
    /// Sizes a new editor for its host window: its stored default size, never below what its contents
    /// need; marks the editor initialised. Nothing without an editor.
    void ApplyDefaultSize();
    /// Releases and deletes the editor; nothing when there is none. Takes the editor lock.
    void DestroyEditor() noexcept;
    /// Asks the host for `size` and applies it when granted.
    virtual bool ResizeEditor(NEditorSize size);
    virtual void SetEditorOpen(bool open);
    bool IsEditorOpen() const noexcept { return editorOpen_.load(std::memory_order_relaxed); }
    bool HasEditor() const noexcept { return editor_ != nullptr; }
    /// The editor exists and the host shows it: what a window opened over the editor asks first, since a
    /// host may close the editor inside any modal loop and a window over a hidden editor helps nobody.
    bool IsEditorShown() const noexcept { return HasEditor() && IsEditorOpen(); }
    /// The editor while it exists; null otherwise.
    NAudioPluginEditor* GetEditor() const noexcept { return editor_.get(); }
    /// Set by the first `ApplyDefaultSize`, for the rest of the plug-in's life.
    bool IsEditorInitialised() const noexcept { return editorInitialised_.load(); }
    /// The least size of the editor and its size when none is stored (550 x 400 for the shell).
    NEditorSize GetDefaultEditorSize() const noexcept { return defaultEditorSize_; }
    void SetDefaultEditorSize(NEditorSize size) noexcept { defaultEditorSize_ = size; }
    /// Invalidates the editor; nothing in the base.
    virtual void RefreshEditor();
    /// The periodic refresh on the GUI thread (the editor's timer, the host's idle); nothing in the base.
    virtual void ProcessUpdate();
    /// Whether the editor has requests of the effect waiting (the marks handed to `SetEditorRequests`); the
    /// automation update thread asks every cycle and then has the GUI thread run `ApplyEditorRequests`. Any
    /// thread; false while no marks are set up. Not virtual: the thread asks while a derived plug-in may
    /// be in its destructor.
    bool HasEditorRequests() const noexcept {
        const NParameterPanelRequests* requests = editorRequests_.load(std::memory_order_acquire);
        return requests != nullptr && requests->HasPending();
    }
    /// Applies them on the GUI thread; nothing in the base.
    virtual void ApplyEditorRequests() {}

    // User configuration (through `NAudioPluginConfiguration`). The getters answer their defaults when the
    // files cannot be read; the setters report failures by returning false, and those that take `failure`
    // put the data layer's message there (a read-only or locked file), for the error box of the command.

    /// The stored editor mode, or the default editor mode.
    NEditorMode GetEditorMode() const;
    bool SetEditorMode(NEditorMode mode, NString* failure = nullptr);
    NEditorMode GetDefaultEditorMode() const noexcept { return defaultEditorMode_; }
    void SetDefaultEditorMode(NEditorMode mode) noexcept { defaultEditorMode_ = mode; }
    /// The mode the editor's panels are built in; whoever builds the editor stores `GetEditorMode` here.
    NEditorMode GetCurrentEditorMode() const noexcept { return currentEditorMode_; }
    void SetCurrentEditorMode(NEditorMode mode) noexcept { currentEditorMode_ = mode; }
    bool GetSurround() const;
    bool SetSurround(bool surround, NString* failure = nullptr);
    bool GetConfirmationEnabled() const;
    bool SetConfirmationEnabled(bool enabled, NString* failure = nullptr);
    /// Whether the online preset exchange of the plug-in's own library is switched on
    /// (`NAudioPluginConfiguration::GetOnlinePresetExchange`); false when the file cannot be read.
    static bool GetOnlinePresetExchange();
    /// Writes the switch; unlike the other settings, throws the file's error for the caller to show.
    static void SetOnlinePresetExchange(bool on);
    /// Takes the stored tablet mode into the controls' flag (nothing without editor link or stored mode).
    void LoadTabletMode();
    /// False without editor link (`failure` stays as it is).
    bool SaveTabletMode(NString* failure = nullptr);
    /// The plug-in configuration file into `item`; an empty "Configuration" when it cannot be read. False
    /// when the file exists but cannot be opened (`NAudioPluginConfiguration::LoadPluginConfiguration`).
    bool LoadConfiguration(NXMLItem& item) const;
    /// Stores the editor's current size as the default editor size; false without editor.
    bool SaveDefaultEditorSize(NString* failure = nullptr);
    bool ResetDefaultEditorSize(NString* failure = nullptr);
    /// Keeps the current state as the default settings.
    bool SetDefaultSettingsToCurrent(NString* failure = nullptr);
    /// Loads the default settings; false when there are none or they cannot be loaded.
    bool LoadDefaultSettings();

    // Factory presets.

    /// Reads the file at `path` as the factory preset document when it exists; keeps the former one when
    /// it cannot be read.
    void LoadFactoryPresets(const NString& path);
    /// The "preset" items of the factory preset document, in document order.
    const NList<const NXMLItem*>& GetFactoryPresets() const noexcept { return factoryPresets_; }

    // Locks.

    NLock& GetProcessingLock() noexcept { return processingLock_; }
    NFairLock& GetPluginLock() noexcept { return pluginLock_; }
    NLock& GetEditorLock() noexcept { return editorLock_; }

protected:
    /// The marks `HasEditorRequests` reads; null for none. They must outlive the update thread or be taken
    /// back (null) before they go: a derived plug-in that goes first calls `StopUpdateThread`.
    void SetEditorRequests(const NParameterPanelRequests* requests) noexcept {
        editorRequests_.store(requests, std::memory_order_release);
    }
    /// Stops the automation update thread for good; a derived plug-in calls it first in its destructor when
    /// the thread reads something of its own.
    void StopUpdateThread() noexcept;

    /// Latency of the processing in samples; 0 in the base.
    virtual int32_t GetEffectLatency() const;
    /// The largest latency the processing can come to have without a new set-up; the effect latency in the
    /// base. Set-up gives the delay queues room for it.
    virtual int32_t GetLargestEffectLatency() const;
    /// Tail of the processing in samples, negative for none; -1 in the base.
    virtual int32_t GetEffectTailSize() const;
    /// While oversampling, a level of 0 or more clips every output sample to ± that level; -1 in the base.
    virtual double GetOutputClipLevel() const;

    /// Processes one (sub-)block: `inputs` and `outputs` hold `kGroupStride` pointers per group, for the
    /// processing's groups and channels. Audio thread, under both processing locks.
    virtual void Process(float* const* inputs, float* const* outputs, int32_t frames);
    /// Called on the channel that a one-channel mode passes through unprocessed, after its delay.
    virtual void ProcessPassThroughChannel(float* buffer, int32_t frames, bool delayed);
    /// Called before each block, so that a derived class can set the sub-block length and the threshold.
    virtual void SetProcessingLimits(const float* const* inputs, float* const* outputs, int32_t frames,
                                     bool replacing);
    /// Called after each block.
    virtual void AfterProcessing(const float* const* inputs, float* const* outputs, int32_t frames,
                                 bool replacing);

    /// Called once per block before it is split.
    virtual void PrepareForProcessingOnce(float* const* inputs, float* const* outputs, int32_t frames);

    /// Folds a positive, finite gain factor into the output gain parameter; false when there is none.
    virtual bool FoldGainCorrection(double factor);

    /// Makes the editor root; the base asks the editor link. Throws `NException` on failure.
    virtual std::unique_ptr<NAudioPluginEditor> CreateEditorWindow();
    /// Fills the editor with its controls; nothing in the base.
    virtual void BuildEditor();
    /// Called before the editor's controls are removed; nothing in the base.
    virtual void ReleaseEditor();

    /// Adds the temporary adapters anew during `RebuildTemporaryAutomationAdapters`; nothing in the base.
    virtual void AddTemporaryAutomationAdapters();
    /// Called after the parameter index was rebuilt at run time, so that stored identifiers can be looked
    /// up again; nothing in the base.
    virtual void OnParameterIndexRebuilt();

private:
    class UpdateThread;
    struct InterpolationRecord;
    struct Processing;

    NAudioPluginConfiguration Configuration() const;
    /// Releases, clears, builds and sizes the editor's contents now; nothing without an editor.
    void RebuildEditorContents();
    void InitProcessingLocked();
    void PrepareOversamplers(int32_t chunk);
    void PrepareQueues(int32_t effectLatency, int32_t hostLatency, bool reserve);
    void ProcessOversampled(int32_t frames, float* const* targets);
    void ProcessPiece(const float* const* inputs, float* const* outputs, int32_t offset, int32_t frames,
                      bool replacing);
    void ProcessBypassed(int32_t frames, bool replacing);
    void ProcessBlock(int32_t frames);
    bool ApplyChannelMode(int32_t frames);
    void CompleteChannelMode(int32_t frames);
    void SelectSurroundChannels(int32_t frames);
    void ResolveChannels(const float* const* inputs, float* const* outputs, int32_t offset) noexcept;
    void ProcessSubBlocks(float* const* inputs, float* const* outputs, int32_t frames, bool runEffect);
    bool InterpolationPrepare(int32_t frames);
    void InterpolationProcess(int32_t frames);
    void InterpolationFinish();
    void InterpolationKeepStart();
    void SilenceOutputs(float* const* outputs, int32_t frames) const noexcept;
    /// The adapter covering global `index` and the local index there; null outside every adapter.
    AutomationAdapter* FindAdapter(int32_t index, int32_t& local) const noexcept;
    void RemoveAdapterAt(int32_t position) noexcept;
    void ForgetPendingUpdates();
    void StartUpdateThread();
    void LoadFactoryPresetResource();
    void SetFactoryPresetDocument(std::unique_ptr<NXMLItem> document);

    NString productName_;
    NString makerName_;
    NString hostFormat_;
    std::atomic<NAudioPluginAdapter*> hostAdapter_{nullptr};

    NStringList inputChannelNames_;
    NStringList outputChannelNames_;
    int32_t processingChannelCount_ = -1;
    int32_t hostInputChannels_ = -1;
    int32_t hostOutputChannels_ = -1;
    int32_t channelsPerGroup_ = 2;

    bool acceptsMIDIInput_ = false;
    bool producesMIDIOutput_ = false;
    bool accumulatingProcessing_ = false;
    bool needsTransport_ = true;
    NHostTransport transport_;
    std::atomic<bool> bypass_{false};
    std::atomic<bool> offline_{false};

    double hostSampleRate_ = 44100.0;
    int32_t maxBlockSize_ = kDefaultMaxBlockSize;
    int32_t oversamplingFactor_ = 1;
    bool linearPhaseOversampling_ = true;

    /// The settings windows write the requested channels on the GUI thread; host threads read them to store
    /// them and to set processing up.
    std::atomic<NChannelMode> requestedMode_{NChannelMode::LeftRight};
    NChannelMode activeMode_ = NChannelMode::LeftRight;
    std::array<std::atomic<bool>, kSurroundChannels> requestedSurround_;
    std::array<bool, kSurroundChannels> activeSurround_;
    int32_t activeSurroundCount_ = 0;
    int32_t effectChannelLimit_ = 0;
    int32_t pluginChannelLimit_ = 0;
    int32_t effectInputs_ = 0;
    int32_t effectOutputs_ = 0;
    int32_t pluginInputs_ = 0;
    int32_t pluginOutputs_ = 0;

    /// Written by a loading thread without the plug-in lock; read by the set-up under it.
    std::atomic<bool> gainCompensationRequested_{false};
    bool gainCompensationActive_ = false;
    NGainCompensation gainCompensation_;

    int32_t maximalSubBlockLength_ = 2147483647;
    int32_t interpolationThreshold_ = kDefaultInterpolationThreshold;
    bool rereadInterpolationStart_ = true;
    int32_t bypassDelayLength_ = 0;
    int32_t modeDelayLength_ = 0;
    std::atomic<int32_t> reportedLatency_{0};
    /// Held while a latency is compared with the last report and reported.
    NLock latencyReportLock_;
    /// Buffers, queues and pointer arrays of the audio thread.
    std::unique_ptr<Processing> processing_;
    /// Output groups that a failed block silences; read without the locks, which the block may not have.
    std::atomic<int32_t> silencedGroups_{1};
    std::atomic<int64_t> busyBlocks_{0};

    int32_t totalParameterCount_ = 0;
    int32_t hostParameterCount_ = 0;
    /// In index order after `RebuildParameterIndex`; owned adapters are deleted when removed.
    NList<AutomationAdapter*> adapters_;
    std::vector<InterpolationRecord> interpolation_;
    /// Global indices of the interpolated parameters, in index order.
    std::vector<int32_t> interpolated_;
    NParameterIdentifierLookup identifierLookup_;

    NLock pendingUpdateLock_;
    /// Adapters whose controls wait for a refresh, each at most once; room for every adapter is reserved
    /// when the index is built, so that queueing allocates nothing.
    std::vector<AutomationAdapter*> pendingUpdates_;
    /// The list's length, for the update thread's look without the lock.
    std::atomic<int32_t> pendingCount_{0};
    std::atomic<const NParameterPanelRequests*> editorRequests_{nullptr};
    /// The room the list needs: one entry per adapter.
    std::atomic<int32_t> pendingRoom_{0};
    /// Set by a queueing that found the list's lock taken (the audio thread only tries it): the next
    /// refresh covers every adapter.
    std::atomic<bool> pendingAll_{false};
    std::unique_ptr<UpdateThread> updateThread_;
    bool updateThreadStarted_ = false;

    std::unique_ptr<NAudioPluginEditor> editor_;
    /// Set on the GUI thread once the editor has its size; read by processing set-ups on host threads.
    std::atomic<bool> editorInitialised_{false};
    std::atomic<bool> editorOpen_{false};
    NEditorSize defaultEditorSize_;
    NEditorMode defaultEditorMode_ = NEditorMode::Sliders;
    NEditorMode currentEditorMode_ = NEditorMode::Sliders;

    std::unique_ptr<NXMLItem> factoryPresetDocument_;
    NList<const NXMLItem*> factoryPresets_;

    // The locks go last, so that they guard everything above up to its destruction.
    NLock editorLock_;
    mutable NFairLock pluginLock_;
    NLock processingLock_;
};
