#include "plugin/adapter/NAudioEffectPluginToAudioPluginAdapter.h"

#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/NReportedFailure.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/text/NFormatter.h"
#include "foundation/threads/NSemaphore.h"
#include "foundation/threads/NSynchronizer.h"
#include "foundation/threads/NThread.h"
#include "plugin/adapter/NAdapterEditorBuilder.h"
#include "plugin/adapter/NAdapterFrameBuilder.h"
#include "plugin/adapter/NPluginLocks.h"
#include "plugin/audio/NAudioPluginEditorLink.h"
#include "plugin/host/NAudioEffectPluginHost.h"
#include "plugin/host/NPluginSystem.h"
#include "plugin/params/NParameterBase.h"
#include "plugin/params/NParameterPanel.h"
#include "values/NStoreContext.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace {

using Adapter = NAudioEffectPluginToAudioPluginAdapter;

/// The tag under which the effect host keeps its plug-in.
constexpr int32_t kAdapterTag = 0;

/// A trigger parameter steps when it rises to this.
constexpr double kTriggerLevel = 2.0 / 3.0;

bool HasWindowSystem() {
    const NAudioPluginEditorLink* link = NGetAudioPluginEditorLink();
    return link != nullptr && link->HasWindowSystem();
}

void RequestExecuteEvents() {
    if (NAudioPluginEditorLink* link = NGetAudioPluginEditorLink())
        link->RequestExecuteEvents();
}

/// The plug-in that an effect host's request is for.
Adapter* FindAdapter(NPluginHost& host) {
    return dynamic_cast<Adapter*>(host.GetTaggedData().FindObject(kAdapterTag));
}

/// The effect host's request handler that runs `action` on its plug-in.
template <void (*Action)(Adapter&)> void HandleRequest(NPluginHost& host) {
    NCatchAll("NAudioEffectPluginToAudioPluginAdapter::HandleRequest", [&] {
        if (Adapter* adapter = FindAdapter(host))
            Action(*adapter);
    });
}

void DropParameters(Adapter& adapter) {
    adapter.DropTemporaryParameters();
}

void RebuildParameters(Adapter& adapter) {
    if (adapter.HasDynamicParameters())
        adapter.RebuildTemporaryAutomationAdapters();
}

/// Also for an effect without dynamic parameters: an effect asks when its editor has appeared, so that the
/// parameters that listen only while an editor exists (a drawn curve's) connect to its edits.
void ReconnectParameters(Adapter& adapter) {
    adapter.ConnectAutomationEvents();
}

void TakeMaxBlockSize(Adapter& adapter) {
    adapter.UpdateMaxBlockSize();
}

void DeclareTrigger(NParameterDeclaration& declaration, const char* name) {
    NDeclareNumberParameter(declaration, name, name, NString(), 0.0, 1.0, 0.0, NString(), nullptr);
    declaration.SetFlag(NParameterFlag::kRandomizable, false);
}

} // namespace

/// Does, off the audio thread, the set-up work that blocks ask for but may not do themselves: a preset step
/// waiting for a block, and the delays and the host's report after the effect's latency changed.
class NAudioEffectPluginToAudioPluginAdapter::Worker : public NThread {
public:
    /// How often the worker looks, in ms: a waiting preset step is applied within this time.
    static constexpr int kPeriodMs = 20;

    explicit Worker(NAudioEffectPluginToAudioPluginAdapter& adapter) : adapter_(adapter) {}
    ~Worker() override {
        RequestStop();
        wakeUp_.Unlock();
        WaitForEnd(-1);
    }

    /// Starts a round now; a wake-up during a round starts the next one at once.
    void Wake() noexcept { wakeUp_.Unlock(); }

protected:
    int Thread() override {
        while (!IsStopRequested()) {
            wakeUp_.Lock(kPeriodMs);
            if (IsStopRequested())
                break;
            adapter_.DoPendingWork();
        }
        return 0;
    }

private:
    NAudioEffectPluginToAudioPluginAdapter& adapter_;
    /// At most one wake-up waits: more would only run empty rounds.
    NSemaphore wakeUp_{0, 1};
};

/// The editor as other threads and the preset manager reach it: a host thread's state load, the worker's
/// preset step and `RefreshEditor` repaint it through here. The GUI thread enters the editor when it builds
/// it and leaves it before deleting it, under the display's own lock, which a repaint holds only while it
/// posts its request or marks the editor's invalidator; so a request never meets an editor that is gone.
/// The lock is the innermost of all: the repaint takes no other lock under it.
class NAudioEffectPluginToAudioPluginAdapter::EditorDisplay final : public NPresetDisplay {
public:
    void Enter(NAudioPluginEditor* editor, NObject* parent) noexcept {
        NSynchronizerLocker lock(lock_);
        editor_ = editor;
        parent_ = parent;
    }
    void Repaint() {
        NSynchronizerLocker lock(lock_);
        if (editor_ != nullptr)
            editor_->Repaint();
    }
    NObject* GetPresetParent() noexcept override {
        NSynchronizerLocker lock(lock_);
        return parent_;
    }
    void RepaintAfterPreset() override { Repaint(); }

private:
    NLock lock_;
    NAudioPluginEditor* editor_ = nullptr;
    NObject* parent_ = nullptr;
};

NAudioEffectPluginToAudioPluginAdapter::NAudioEffectPluginToAudioPluginAdapter()
    : editorDisplay_(std::make_unique<EditorDisplay>()) {
    SetAcceptsMIDIInput(true);
    DeclareTrigger(previousTrigger_.declaration, "Preset trigger - previous");
    DeclareTrigger(nextTrigger_.declaration, "Preset trigger - next");
    context_.stateVersion = kStateVersion;
    context_.editorMode = &editorMode_;
    processingGUIEvent_.AddHandler(this, &NAudioEffectPluginToAudioPluginAdapter::OnProcessingGUI);
    presetStepEvent_.AddHandler(this, &NAudioEffectPluginToAudioPluginAdapter::OnPresetStep);
    sendAllParametersEvent_.AddHandler(this, &NAudioEffectPluginToAudioPluginAdapter::OnSendAllParameters);
    learnedEvent_.AddHandler(this, &NAudioEffectPluginToAudioPluginAdapter::OnLearned);
    presetManager_.SetManagedObject(this);
    // Steps that the editor's preset buttons make change the index under the lock a stored state takes.
    presetManager_.SetPresetLock(&presetLoadLock_);
}

NAudioEffectPluginToAudioPluginAdapter::~NAudioEffectPluginToAudioPluginAdapter() {
    // The update thread reads the effect host's marks: it ends before the host goes.
    StopUpdateThread();
    SetEditorRequests(nullptr);
    NCatchAll("NAudioEffectPluginToAudioPluginAdapter::~NAudioEffectPluginToAudioPluginAdapter", [&] {
        worker_.reset();
        controllerEditor_.reset();
        if (effectHost_ != nullptr)
            DestroyEditor();
        ClearAutomationAdapters();
        // The effect deletes itself with its host, after taking its lock: ours, so it is not held here.
        // What it asks on its way, and what refers to it, no longer reaches this half-destroyed plug-in.
        if (effectHost_ != nullptr)
            DetachEffectHost(*effectHost_);
        effectHost_.reset();
        effect_ = nullptr;
    });
}

void NAudioEffectPluginToAudioPluginAdapter::StopBackgroundWork() noexcept {
    NCatchAll("NAudioEffectPluginToAudioPluginAdapter::StopBackgroundWork", [&] { worker_.reset(); });
    NAudioPlugin::StopBackgroundWork();
}

// Initialisation.

void NAudioEffectPluginToAudioPluginAdapter::Initialize(const NString& productName, const NString& makerName,
                                                        NPluginInterfaceFunction function,
                                                        NEditorSize defaultEditorSize) {
    CreateEffect(function, productName);
    SetDefaultEditorSize(defaultEditorSize);
    SetProductName(productName);
    SetMakerName(makerName);

    SetupBuses(effect_->GetInfo().inputBusCount);
    SetAccumulatingProcessing(false);
    AttachEffectHost(*effectHost_);
    CreateAutomationAdapters();

    // The library's root element is named after the library, and element names hold no blanks.
    presetManager_.SetLibraryName(GetProductKey());
    // Loads repaint the editor while there is one, whatever thread runs them.
    presetManager_.SetDisplay(editorDisplay_.get());
    const bool settingsOnly = context_.settingsOnly;
    if (!settingsOnly)
        NCatchAll("NAudioEffectPluginToAudioPluginAdapter::Initialize",
                  [&] { LoadFactoryPresets(presetManager_.GetPresetFilePath()); });

    RegisterMIDIParameters();
    RebuildParameterIndex();

    editorMode_ = static_cast<int32_t>(GetEditorMode());
    if (!settingsOnly)
        LoadDefaultSettings();
    UpdateMaxBlockSize();

    // Blocks and preset steps, which the worker serves, never reach an instance that only reads settings.
    if (settingsOnly)
        return;
    worker_ = std::make_unique<Worker>(*this);
    worker_->Start();
}

void NAudioEffectPluginToAudioPluginAdapter::CreateEffect(NPluginInterfaceFunction function,
                                                          const NString& name) {
    std::unique_ptr<NAudioEffectPluginHost> host;
    {
        // A host made with a plug-in system counts as the effect's creator and deletes it with itself.
        NPluginSystem system;
        if (NCreateAudioEffectPluginHost(&system, function, name, host) != NPluginHostCreation::kCreated)
            throw NException("Error creating plugin.");
    }
    NAudioEffectPlugin* effect = host->GetEffectObject();
    if (effect == nullptr)
        throw NException("Error creating plugin.");
    effectHost_ = std::move(host);
    effect_ = effect;
    SetEditorRequests(&effectHost_->GetPanelRequests());
}

void NAudioEffectPluginToAudioPluginAdapter::SetupBuses(int32_t inputBusCount) {
    NStringList& inputs = GetInputChannelNames();
    NStringList& outputs = GetOutputChannelNames();
    inputs.Add("In L");
    inputs.Add("In R");
    if (inputBusCount == 2) {
        inputs.Add("Sidechain L");
        inputs.Add("Sidechain R");
    } else {
        for (int32_t bus = 1; bus < inputBusCount; ++bus) {
            inputs.Add(NString("Sidechain L ") + NIntToString(bus));
            inputs.Add(NString("Sidechain R ") + NIntToString(bus));
        }
    }
    outputs.Add("Out L");
    outputs.Add("Out R");
    SetChannelsPerGroup(2);
}

void NAudioEffectPluginToAudioPluginAdapter::AttachEffectHost(NAudioEffectPluginHost& host) {
    host.SetRequestHandler(static_cast<int32_t>(NPluginRequest::DestroyTemporaryParameters),
                           HandleRequest<DropParameters>);
    host.SetRequestHandler(static_cast<int32_t>(NPluginRequest::RebuildParameters),
                           HandleRequest<RebuildParameters>);
    host.SetRequestHandler(static_cast<int32_t>(NPluginRequest::ReconnectParameters),
                           HandleRequest<ReconnectParameters>);
    host.SetRequestHandler(static_cast<int32_t>(NPluginRequest::UpdateMaxBlockSize),
                           HandleRequest<TakeMaxBlockSize>);
    host.GetTaggedData().InsertBorrowed(kAdapterTag, this);
    if (NMIDIProcessor* processor = effect_ != nullptr ? effect_->GetInfo().midiProcessor : nullptr) {
        processor->channelMask = 0xFFFFFFFFu;
        subProcessors.Add(processor);
    }
}

void NAudioEffectPluginToAudioPluginAdapter::DetachEffectHost(NAudioEffectPluginHost& host) noexcept {
    for (const NPluginRequest request :
         {NPluginRequest::DestroyTemporaryParameters, NPluginRequest::RebuildParameters,
          NPluginRequest::ReconnectParameters, NPluginRequest::UpdateMaxBlockSize})
        host.SetRequestHandler(static_cast<int32_t>(request), nullptr);
    host.GetTaggedData().Remove(kAdapterTag);
    if (NMIDIProcessor* processor = effect_ != nullptr ? effect_->GetInfo().midiProcessor : nullptr) {
        for (int32_t i = subProcessors.GetCount() - 1; i >= 0; --i)
            if (subProcessors[i] == processor)
                subProcessors.RemoveAt(i);
    }
}

NParameterBuildTarget NAudioEffectPluginToAudioPluginAdapter::BuildTarget() {
    return NParameterBuildTarget{*this, context_, controlTable_, &mainPanel_, specialFactory_, NString()};
}

void NAudioEffectPluginToAudioPluginAdapter::CreateAutomationAdapters() {
    if (effect_ == nullptr)
        return;
    const NParameterBuildResult result = NBuildParameterWrappers(BuildTarget(), *effect_);
    wantsTransport_ = result.wantsTransport;
    dynamicParameters_ = dynamicParameters_ || result.dynamicParameters;
}

void NAudioEffectPluginToAudioPluginAdapter::AddTemporaryAutomationAdapters() {
    if (effect_ != nullptr)
        NBuildParameterWrappers(BuildTarget(), *effect_, NParameterBuildScope::TemporaryOnly);
}

void NAudioEffectPluginToAudioPluginAdapter::DropTemporaryParameters() noexcept {
    NCatchAll("NAudioEffectPluginToAudioPluginAdapter::DropTemporaryParameters", [&] {
        NSynchronizerLocker lock(GetPluginLock());
        DestroyTemporaryAutomationAdapters();
        // The supplementary declarations follow the effect's own; their wrappers are gone.
        if (effect_ != nullptr)
            controlTable_.RemoveFrom(static_cast<int32_t>(effect_->GetInfo().GetDeclarations().size()));
    });
}

void NAudioEffectPluginToAudioPluginAdapter::OnParameterIndexRebuilt() {
    controllers_.ResolveParameters(*this);
}

void NAudioEffectPluginToAudioPluginAdapter::RegisterControllerParameters() {
    static constexpr const char* kControllerRecords[] = {"Enabled", "Value", "MaxValue", "Range", "Invert"};
    static constexpr const char* kNoteControllerRecords[] = {"Enabled", "Value", "MaxValue"};
    for (int32_t n = 1; n <= NMIDIControllerSet::kEntries; ++n) {
        NMIDIController& entry = controllers_.controllers[n - 1];
        NParameterDeclaration* records[] = {&entry.enabled, &entry.value, &entry.maxValue, &entry.depth,
                                            &entry.invert};
        const NString prefix = NMIDIControllerSet::GetControllerName(n - 1) + " ";
        for (size_t r = 0; r < std::size(records); ++r) {
            records[r]->name = prefix + kControllerRecords[r];
            NCreateCustomParameter(*this, *records[r], "MIDI controllers", kMIDIParameterOrderKey);
        }
    }
    for (int32_t n = 1; n <= NMIDIControllerSet::kEntries; ++n) {
        NNoteController& entry = controllers_.noteControllers[n - 1];
        NParameterDeclaration* records[] = {&entry.enabled, &entry.value, &entry.maxValue};
        const NString prefix = NMIDIControllerSet::GetNoteControllerName(n - 1) + " ";
        for (size_t r = 0; r < std::size(records); ++r) {
            records[r]->name = prefix + kNoteControllerRecords[r];
            NCreateCustomParameter(*this, *records[r], "MIDI note controllers", kMIDIParameterOrderKey);
        }
    }
}

void NAudioEffectPluginToAudioPluginAdapter::RegisterMIDIParameters() {
    RegisterControllerParameters();
    NCreateCustomParameter(*this, previousTrigger_.declaration, NString(), kMIDIParameterOrderKey);
    NCreateCustomParameter(*this, nextTrigger_.declaration, NString(), kMIDIParameterOrderKey);
}

int32_t NAudioEffectPluginToAudioPluginAdapter::UpdateMaxBlockSize() {
    if (effect_ != nullptr)
        maxBlockLength_.store(std::max(1, effect_->GetInfo().maxBlockLength), std::memory_order_relaxed);
    return maxBlockLength_.load(std::memory_order_relaxed);
}

void NAudioEffectPluginToAudioPluginAdapter::ClearAutomationAdapters() noexcept {
    NCatchAll("ClearAutomationAdapters", [&] {
        NSynchronizerLocker lock(GetPluginLock());
        DestroyAutomationAdapters();
    });
}

void NAudioEffectPluginToAudioPluginAdapter::SetMaxLFOBlockSize(int32_t frames) noexcept {
    maxLFOBlockSize_.store(std::clamp(frames, 1, kMaxBlockSizeLimit), std::memory_order_relaxed);
}

// Processing set-up.

void NAudioEffectPluginToAudioPluginAdapter::InitProcessing() {
    NCatchAll("NAudioEffectPluginToAudioPluginAdapter::InitProcessing", [&] {
        {
            NPluginLocks locks(*this);
            InitProcessing_LockedPart();
        }
        FinishInitProcessing();
    });
}

void NAudioEffectPluginToAudioPluginAdapter::FinishInitProcessing() {
    AfterInitProcessing();
    UpdateLatency();
    if (IsEditorInitialised() && HasWindowSystem()) {
        processingGUIEvent_.Post(&gEventProcessor, NOnNotifyParams{nullptr, this});
        RequestExecuteEvents();
    }
}

void NAudioEffectPluginToAudioPluginAdapter::InitProcessing_LockedPart() {
    NAudioPlugin::InitProcessing();
    controllers_.ResetHeldNotes();
    const NChannelMode mode = GetActiveChannelMode();
    context_.midSide =
        mode == NChannelMode::Mid || mode == NChannelMode::Side || mode == NChannelMode::MidSide;
    if (effect_ == nullptr)
        return;
    const int32_t latencyBefore = GetEffectLatency();
    effect_->InitProcessing(GetProcessingEffectOutputChannels(), sampleRate);
    effect_->UpdateFromParameters();
    effect_->SyncParameterValues();
    // The delays of bypassed and passed-through audio follow the latency the effect has after its set-up.
    preparedLatency_ = GetEffectLatency();
    latencyStale_.store(false, std::memory_order_release);
    if (preparedLatency_ != latencyBefore)
        NAudioPlugin::InitProcessing();
}

void NAudioEffectPluginToAudioPluginAdapter::RefreshLatency() {
    NCatchAll("NAudioEffectPluginToAudioPluginAdapter::RefreshLatency", [&] {
        if (RefreshDelays())
            NAudioPlugin::UpdateLatency();
    });
}

bool NAudioEffectPluginToAudioPluginAdapter::RefreshDelays() {
    // The delays have room for the effect's largest latency: resizing them only moves samples, which the
    // plug-in lock covers; blocks go on.
    NSynchronizerLocker lock(GetPluginLock());
    latencyStale_.store(false, std::memory_order_release);
    if (effect_ == nullptr || effect_->GetLatency() == preparedLatency_)
        return false;
    preparedLatency_ = effect_->GetLatency();
    ResizeDelays();
    return true;
}

void NAudioEffectPluginToAudioPluginAdapter::AfterInitProcessing() {}

void NAudioEffectPluginToAudioPluginAdapter::ApplyEditorRequests() {
    if (effectHost_ == nullptr)
        return;
    NParameterPanelRequests& requests = effectHost_->GetPanelRequests();
    if (mainPanel_ != nullptr)
        mainPanel_->ApplyRequests(requests);
    else
        requests.Clear();
}

void NAudioEffectPluginToAudioPluginAdapter::InitProcessingGUI() {
    if (effect_ != nullptr)
        effect_->InitProcessingGUI();
}

void NAudioEffectPluginToAudioPluginAdapter::OnProcessingGUI(NOnNotifyParams&) {
    NCatchAll("NAudioEffectPluginToAudioPluginAdapter::OnProcessingGUI", [&] { InitProcessingGUI(); });
}

// Channel counts.

int32_t NAudioEffectPluginToAudioPluginAdapter::GetEffectInputChannels() const {
    return std::max(1, NAudioPlugin::GetEffectInputChannels());
}

int32_t NAudioEffectPluginToAudioPluginAdapter::GetEffectOutputChannels() const {
    return std::max(1, NAudioPlugin::GetEffectOutputChannels());
}

int32_t NAudioEffectPluginToAudioPluginAdapter::GetPluginInputChannels() const {
    return std::max(1, NAudioPlugin::GetPluginInputChannels());
}

int32_t NAudioEffectPluginToAudioPluginAdapter::GetPluginOutputChannels() const {
    return std::max(1, NAudioPlugin::GetPluginOutputChannels());
}

int32_t NAudioEffectPluginToAudioPluginAdapter::GetInputGroupCount() const {
    const int32_t groups = NAudioPlugin::GetInputGroupCount();
    return effectHost_ != nullptr && effect_ != nullptr
               ? std::min(groups, effect_->GetInfo().maxInputGroupCount)
               : groups;
}

int32_t NAudioEffectPluginToAudioPluginAdapter::GetEffectLatency() const {
    return effect_ != nullptr ? effect_->GetLatency() : 0;
}

int32_t NAudioEffectPluginToAudioPluginAdapter::GetLargestEffectLatency() const {
    return effect_ != nullptr ? std::max(effect_->GetLargestLatency(), effect_->GetLatency()) : 0;
}

int32_t NAudioEffectPluginToAudioPluginAdapter::GetEffectTailSize() const {
    return effect_ != nullptr ? effect_->GetTailSize() : -1;
}

// Processing.

void NAudioEffectPluginToAudioPluginAdapter::SetProcessingLimits(const float* const*, float* const*, int32_t,
                                                                 bool) {
    SetMaximalSubBlockLength(maxBlockLength_.load(std::memory_order_relaxed));
    SetInterpolationThreshold(maxLFOBlockSize_.load(std::memory_order_relaxed));
}

void NAudioEffectPluginToAudioPluginAdapter::PrepareForProcessingOnce(float* const*, float* const*, int32_t) {
    CheckTrigger(previousTrigger_, -1);
    CheckTrigger(nextTrigger_, 1);
}

void NAudioEffectPluginToAudioPluginAdapter::CheckTrigger(PresetTrigger& trigger, int32_t step) noexcept {
    const double value = trigger.declaration.number.value;
    if (trigger.previous < kTriggerLevel && value >= kTriggerLevel)
        StepPresetRequest(step);
    trigger.previous = value;
}

void NAudioEffectPluginToAudioPluginAdapter::DoPendingWork() {
    // A preset load reads the library, allocates and sets processing up anew: nothing for a block, which
    // meanwhile goes on with the settings it has. With a window system the step belongs to the GUI thread,
    // where the editor shows the preset.
    if (const int32_t step = pendingPresetStep_.exchange(0, std::memory_order_relaxed); step != 0) {
        if (HasWindowSystem()) {
            NCatchAll("NAudioEffectPluginToAudioPluginAdapter::DoPendingWork", [&] {
                presetStepEvent_.Post(&gEventProcessor, NOnItemParams<int32_t>{nullptr, this, step});
                RequestExecuteEvents();
            });
        } else {
            StepPreset(step);
        }
    }
    PostLearned();
    NCatchAll("NAudioEffectPluginToAudioPluginAdapter::DoBackgroundWork", [&] { DoBackgroundWork(); });
    if (latencyStale_.load(std::memory_order_acquire))
        RefreshLatency();
}

void NAudioEffectPluginToAudioPluginAdapter::DoBackgroundWork() {}

void NAudioEffectPluginToAudioPluginAdapter::WakeBackgroundWork() noexcept {
    if (worker_ != nullptr)
        worker_->Wake();
}

void NAudioEffectPluginToAudioPluginAdapter::SendAllParametersToHostFromGUI() {
    if (!HasWindowSystem()) {
        SendAllParametersToHost();
        return;
    }
    sendAllParametersEvent_.Post(&gEventProcessor, NOnNotifyParams{nullptr, this});
    RequestExecuteEvents();
}

void NAudioEffectPluginToAudioPluginAdapter::OnSendAllParameters(NOnNotifyParams&) {
    SendAllParametersToHost();
}

void NAudioEffectPluginToAudioPluginAdapter::CopyTransport() noexcept {
    if (!wantsTransport_)
        return;
    effectTransport_.tempo = tempo;
    if (GetTransport().playing) {
        effectTransport_.position = NMIDIState::position;
        effectTransport_.barStart = barStart;
        effectTransport_.timeSignatureNumerator = timeSignatureNumerator;
        effectTransport_.timeSignatureDenominator = timeSignatureDenominator;
    } else {
        effectTransport_.position = -1.0;
        effectTransport_.barStart = -1.0;
        effectTransport_.timeSignatureNumerator = -1;
        effectTransport_.timeSignatureDenominator = -1;
    }
}

void NAudioEffectPluginToAudioPluginAdapter::Process(float* const* inputs, float* const* outputs,
                                                     int32_t frames) {
    if (effect_ == nullptr)
        return;
    CopyTransport();
    if (effect_->GetInfo().TakeParametersChanged()) {
        effect_->UpdateFromParameters();
        // The worker sizes the delays and tells the host; neither may happen here.
        if (effect_->GetLatency() != preparedLatency_)
            latencyStale_.store(true, std::memory_order_release);
    }
    effect_->Process(&effectTransport_, inputs, outputs, frames);
    AfterProcess(outputs, frames);
}

void NAudioEffectPluginToAudioPluginAdapter::AfterProcess(float* const*, int32_t) {}

void NAudioEffectPluginToAudioPluginAdapter::UpdateFromParameters() {
    if (effect_ != nullptr)
        effect_->UpdateFromParameters();
}

void NAudioEffectPluginToAudioPluginAdapter::ProcessUpdate() {
    NCatchAll("NAudioEffectPluginToAudioPluginAdapter::ProcessUpdate", [&] {
        if (!HasEditor())
            return;
        if (frame_ != nullptr)
            frame_->Update();
        if (effect_ != nullptr)
            effect_->ProcessUpdate();
    });
}

bool NAudioEffectPluginToAudioPluginAdapter::FoldGainCorrection(double factor) {
    return NCatchAllResult("NAudioEffectPluginToAudioPluginAdapter::FoldGainCorrection", false, [&] {
        if (effect_ == nullptr)
            return false;
        int32_t folded = -1;
        {
            NSynchronizerLocker lock(GetPluginLock());
            NPluginInfo& info = effect_->GetInfo();
            const std::span<NParameterDeclaration> declarations = info.GetDeclarations();
            for (size_t index = 0; index < declarations.size(); ++index) {
                NParameterDeclaration& declaration = declarations[index];
                if (!declaration.HasFlag(NParameterFlag::kGain))
                    continue;
                declaration.number.value += 20.0 * std::log10(factor);
                declaration.Clamp();
                declaration.number.processingValue = declaration.number.value;
                info.MarkParametersChanged();
                folded = static_cast<int32_t>(index);
                break;
            }
        }
        if (folded < 0)
            return false;
        // The value was written past the parameter, so nothing else brings its control up to date.
        if (mainPanel_ != nullptr)
            mainPanel_->RefreshParameterControl(folded);
        RefreshEditor();
        return true;
    });
}

// Editor.

void NAudioEffectPluginToAudioPluginAdapter::RefreshEditor() {
    NCatchAll("NAudioEffectPluginToAudioPluginAdapter::RefreshEditor", [&] { editorDisplay_->Repaint(); });
}

void NAudioEffectPluginToAudioPluginAdapter::BuildEditor() {
    // A frame that cannot be built fails the editor's creation, which then releases what was built; the
    // failure is reported here, once.
    NRunReportingForeign("NAudioEffectPluginToAudioPluginAdapter::BuildEditor", [this] {
        NAudioPluginEditor* editor = GetEditor();
        if (editor == nullptr)
            return;
        editorDisplay_->Enter(editor, dynamic_cast<NObject*>(editor));
        // The panels are built in the stored editor mode, which the user may have changed since the last.
        const NEditorMode mode = GetEditorMode();
        SetCurrentEditorMode(mode);
        editorMode_ = static_cast<int32_t>(mode);
        NAdapterFrameBuilder* builder = NGetAdapterFrameBuilder();
        if (builder == nullptr)
            return;
        frame_ = builder->BuildFrame(*this, *editor);
        // The special parameters' editors exist now (the effect built its own inside the main panel).
        ConnectAutomationEvents();
    });
}

void NAudioEffectPluginToAudioPluginAdapter::Panic() {
    NCatchAll("NAudioEffectPluginToAudioPluginAdapter::Panic", [&] {
        {
            // The editor is neither made, rebuilt nor destroyed while the effect starts afresh.
            NSynchronizerLocker processing(GetProcessingLock());
            NSynchronizerLocker editor(GetEditorLock());
            NSynchronizerLocker plugin(GetPluginLock());
            InitProcessing_LockedPart();
            RequestInterpolationRestart();
        }
        FinishInitProcessing();
    });
}

void NAudioEffectPluginToAudioPluginAdapter::SetEditorOpen(bool open) {
    NAudioPlugin::SetEditorOpen(open);
    context_.editorOpen.store(open, std::memory_order_relaxed);
    // The host may close the editor from inside one of the window's loops: it is closed here and deleted
    // with the editor's contents or by the next one.
    if (!open && controllerEditor_ != nullptr)
        controllerEditor_->Close();
}

void NAudioEffectPluginToAudioPluginAdapter::ReleaseEditor() {
    // Nothing that outlives the editor's contents may point into them: the main panel (requests 2 and 3,
    // refreshes), the frame's buttons, the preset manager's display, the MIDI settings window.
    if (frame_ != nullptr)
        frame_->Release();
    frame_.reset();
    mainPanel_ = nullptr;
    editorDisplay_->Enter(nullptr, nullptr);
    DeleteControllerEditor();
    NAudioPlugin::ReleaseEditor();
}

// The MIDI settings window.

bool NAudioEffectPluginToAudioPluginAdapter::ShowControllerEditor(NObject* editorControl, int32_t controller,
                                                                  bool learn, NString* failure) {
    NAdapterEditorBuilder* builder = NGetAdapterEditorBuilder();
    if (builder == nullptr || !IsEditorShown())
        return false;
    try {
        // The new window first: one that cannot be built leaves the previous one as it was.
        std::unique_ptr<NAdapterToolWindow> window =
            builder->ShowControllerEditor(*this, editorControl, controller, learn);
        if (window == nullptr)
            return false;
        DeleteControllerEditor();
        controllerEditor_ = std::move(window);
        return true;
    } catch (const NException& exception) {
        if (failure != nullptr)
            *failure = exception.Message();
    } catch (...) {
        NReportSystemException("LFOEditor");
    }
    return false;
}

NAdapterToolWindow* NAudioEffectPluginToAudioPluginAdapter::GetOpenControllerEditor() const noexcept {
    return controllerEditor_ != nullptr && controllerEditor_->IsOpen() ? controllerEditor_.get() : nullptr;
}

void NAudioEffectPluginToAudioPluginAdapter::DeleteControllerEditor() noexcept {
    NCatchAll("NAudioEffectPluginToAudioPluginAdapter::DeleteControllerEditor", [&] {
        if (controllerEditor_ == nullptr)
            return;
        controllerEditor_->Close();
        controllerEditor_.reset();
    });
}

void NAudioEffectPluginToAudioPluginAdapter::SetControllerRecord(NParameterDeclaration& record,
                                                                 double value) {
    ParameterBaseCustom* parameter = record.customParameter;
    if (parameter == nullptr) {
        NSynchronizerLocker lock(GetPluginLock());
        if (record.type == NDeclarationType::Switch)
            record.toggle.value = value >= 0.5;
        else
            record.number.value = std::clamp(value, 0.0, 1.0);
        return;
    }
    // The parameter set takes the plug-in lock; the host then hears of the change without it held.
    SetParameter(parameter->GetFirstIndex(), value, false);
    parameter->SendAutomation(0);
}

void NAudioEffectPluginToAudioPluginAdapter::StoreControllerTables(NXMLItem& item) {
    NMIDIControllerSet copy;
    {
        NSynchronizerLocker lock(GetPluginLock());
        copy = controllers_;
    }
    NStoreContext context(NStoreContext::Direction::Store, item);
    copy.StoreTables(context, *this);
}

void NAudioEffectPluginToAudioPluginAdapter::LoadControllerTables(NXMLItem& item) {
    NMIDIControllerSet prepared;
    {
        NSynchronizerLocker lock(GetPluginLock());
        prepared = controllers_;
    }
    NStoreContext context(NStoreContext::Direction::Load, item);
    prepared.StoreTables(context, *this);
    {
        NSynchronizerLocker lock(GetPluginLock());
        // Only the tables: the switches and the trigger are the live ones, whatever changed them meanwhile.
        prepared.controllersEnabled = controllers_.controllersEnabled;
        prepared.noteControllersEnabled = controllers_.noteControllersEnabled;
        prepared.trigger = controllers_.trigger;
        controllers_.ExchangeSettings(prepared);
    }
    SendAllParametersToHost();
}

void NAudioEffectPluginToAudioPluginAdapter::PostControllersChanged() {
    if (controllersChangedEvent_.GetHandlerCount() == 0 || !HasWindowSystem())
        return;
    controllersChangedEvent_.Post(&gEventProcessor, NOnNotifyParams{nullptr, this});
    RequestExecuteEvents();
}

// Presets.

void NAudioEffectPluginToAudioPluginAdapter::StepPresetRequest(int32_t step) noexcept {
    NCatchAll("NAudioEffectPluginToAudioPluginAdapter::StepPresetRequest", [&] {
        // Steps asked for before the worker comes round add up, so that none is lost.
        pendingPresetStep_.fetch_add(step, std::memory_order_relaxed);
    });
}

void NAudioEffectPluginToAudioPluginAdapter::OnPresetStep(NOnItemParams<int32_t>& params) {
    StepPreset(params.item);
}

int32_t NAudioEffectPluginToAudioPluginAdapter::GetCurrentPreset() const {
    NSynchronizerLocker presets(presetLock_);
    return presetManager_.GetCurrentPreset();
}

void NAudioEffectPluginToAudioPluginAdapter::StepPreset(int32_t step) {
    NCatchAll("NAudioEffectPluginToAudioPluginAdapter::StepPreset", [&] {
        // The manager reads the library with no lock held and holds the settings-copy and the preset lock
        // only while the preset and its index go in; the host hears of the new values after them.
        presetManager_.StepPreset(editorDisplay_->GetPresetParent(), step);
    });
}

// Random settings.

template <class Change>
bool NAudioEffectPluginToAudioPluginAdapter::ChangeSettingsAtRandom(NSynchronizer* presets, Change&& change) {
    bool changed = false;
    {
        // The preset lock, when asked for, before the processing lock, as a load takes them.
        NSynchronizerLocker presetGuard(presets);
        NPluginLocks locks(*this);
        changed = change();
        if (changed) {
            NCatchAll("NAudioEffectPluginToAudioPluginAdapter::InitProcessing",
                      [&] { InitProcessing_LockedPart(); });
            RequestInterpolationRestart();
        }
    }
    if (changed) {
        // The set-up's finish also stands for what a load among the changes left for the host.
        reportAfterLoad_.store(HostReport::None, std::memory_order_release);
        FinishInitProcessing();
        SendAllParametersToHost();
        PostControllersChanged();
    } else {
        ReportAfterLoad();
    }
    return changed;
}

void NAudioEffectPluginToAudioPluginAdapter::GenerateRandomSettings(double amount) {
    NCatchAll("NAudioEffectPluginToAudioPluginAdapter::GenerateRandomSettings", [&] {
        ChangeSettingsAtRandom(nullptr, [&] {
            for (int32_t position = 0; position < GetAutomationAdapterCount(); ++position)
                GetAutomationAdapter(position)->Randomize(amount);
            return true;
        });
    });
}

int32_t NAudioEffectPluginToAudioPluginAdapter::GenerateRandomSettingsSmart() {
    return NCatchAllResult("NAudioEffectPluginToAudioPluginAdapter::GenerateRandomSettingsSmart", 0, [&] {
        // The libraries are read and the presets are mixed before any lock, the effect's own objects'
        // after the plug-in's, as they draw: blocks go on meanwhile. Only the taking in happens under the
        // locks, and the host and the objects' listeners hear of the result once, after them.
        NXMLItem mixture;
        const int32_t presets = presetManager_.MixRandomPreset(mixture);
        if (presets == 0)
            return 0;
        NRandomPresetDraws own;
        if (effect_ != nullptr) {
            effect_->DrawGeneratorPresets(own);
            effect_->DrawParameterPresets(own);
        }
        const bool loaded = ChangeSettingsAtRandom(&presetLoadLock_, [&] {
            if (!presetManager_.ApplyMixedPreset(mixture))
                return false;
            if (effect_ != nullptr) {
                // An object whose preset cannot be read keeps its settings, as do those after it; the
                // mixture stays loaded and is set up and reported as any.
                NCatchAll("NAudioEffectPluginToAudioPluginAdapter::GenerateRandomSettingsSmart",
                          [&] { effect_->TakeRandomPresets(own); });
            }
            return true;
        });
        if (!loaded)
            return 0;
        if (effect_ != nullptr)
            effect_->AnnounceRandomPresets(own);
        presetManager_.AnnounceMixedPreset();
        return presets;
    });
}

// MIDI.

void NAudioEffectPluginToAudioPluginAdapter::SetControlledParameter(int32_t index, double value) {
    SetParameter(index, value, false);
}

double NAudioEffectPluginToAudioPluginAdapter::GetControlledParameter(int32_t index) {
    return GetParameter(index);
}

void NAudioEffectPluginToAudioPluginAdapter::RequestPresetStep(int32_t step) {
    StepPresetRequest(step);
}

int32_t NAudioEffectPluginToAudioPluginAdapter::FindControlledParameter(const NString& identifier) {
    return FindParameterByIdentifierLoose(identifier);
}

namespace {

/// A learned message in one word: bit 31 while it is marked, bit 24 for a note, the channel (1 ... 16) from
/// bit 16, the source or note below.
constexpr uint32_t kLearnedNote = 1u << 24;
/// Set in a mark while its message waits, so that a marked word is never 0.
constexpr uint32_t kLearnedMark = 1u << 31;

uint32_t PackLearned(bool note, int32_t channel, int32_t value) noexcept {
    return (note ? kLearnedNote : 0u) | (static_cast<uint32_t>(channel & 0xFF) << 16) |
           static_cast<uint32_t>(value & 0xFFFF);
}

} // namespace

void NAudioEffectPluginToAudioPluginAdapter::KeepLearned(bool note, int32_t channel, int32_t value) noexcept {
    // One word per kind: a message overwrites the one before that nobody took yet.
    learnMarks_[note ? 1 : 0].store(PackLearned(note, channel, value) | kLearnedMark,
                                    std::memory_order_release);
}

void NAudioEffectPluginToAudioPluginAdapter::PostLearned() {
    const bool marked = learnMarks_[0].load(std::memory_order_relaxed) != 0 ||
                        learnMarks_[1].load(std::memory_order_relaxed) != 0;
    if (!marked || learnPosted_.load(std::memory_order_acquire))
        return;
    const bool listened =
        controllerLearnEvent_.GetHandlerCount() > 0 || noteLearnEvent_.GetHandlerCount() > 0;
    if (!listened || !HasWindowSystem()) {
        // Nobody learns: the marks are forgotten, so that a window opened later learns only what follows.
        for (std::atomic<uint32_t>& mark : learnMarks_)
            mark.store(0, std::memory_order_relaxed);
        return;
    }
    learnPosted_.store(true, std::memory_order_release);
    NCatchAll("NAudioEffectPluginToAudioPluginAdapter::PostLearned", [&] {
        learnedEvent_.Post(&gEventProcessor, NOnNotifyParams{nullptr, this});
        RequestExecuteEvents();
    });
}

void NAudioEffectPluginToAudioPluginAdapter::OnLearned(NOnNotifyParams&) {
    // Cleared first: a message marked from now on gets a notice of its own.
    learnPosted_.store(false, std::memory_order_release);
    for (std::atomic<uint32_t>& mark : learnMarks_) {
        const uint32_t packed = mark.exchange(0, std::memory_order_acquire);
        if (packed == 0)
            continue;
        auto& event = (packed & kLearnedNote) != 0 ? noteLearnEvent_ : controllerLearnEvent_;
        NOnItemParams<NVector2DT<int>> params{
            nullptr, this,
            NVector2DT<int>{static_cast<int>((packed >> 16) & 0xFF), static_cast<int>(packed & 0xFFFF)}};
        NCatchAll("NAudioEffectPluginToAudioPluginAdapter::OnLearned", [&] { event.Call(params); });
    }
}

bool NAudioEffectPluginToAudioPluginAdapter::ProcessMIDIController(int32_t offset, double position,
                                                                   int32_t channel, int32_t controller,
                                                                   double value) {
    return NCatchAllResult("NAudioEffectPluginToAudioPluginAdapter::ProcessMIDIController", false, [&] {
        NSynchronizerLocker lock(GetPluginLock());
        NAudioPlugin::ProcessMIDIController(offset, position, channel, controller, value);
        controllers_.OnController(*this, channel + 1, controller, value);
        KeepLearned(false, channel + 1, controller);
        return true;
    });
}

void NAudioEffectPluginToAudioPluginAdapter::ProcessAftertouch(int32_t offset, double position,
                                                               int32_t channel, int32_t note, double value) {
    NCatchAll("NAudioEffectPluginToAudioPluginAdapter::ProcessAftertouch", [&] {
        NSynchronizerLocker lock(GetPluginLock());
        NAudioPlugin::ProcessAftertouch(offset, position, channel, note, value);
        controllers_.OnController(*this, channel + 1, NMIDISource::kAftertouch, value);
        KeepLearned(false, channel + 1, NMIDISource::kAftertouch);
    });
}

void NAudioEffectPluginToAudioPluginAdapter::ProcessPitchBend(int32_t offset, double position,
                                                              int32_t channel, double value) {
    NCatchAll("NAudioEffectPluginToAudioPluginAdapter::ProcessPitchBend", [&] {
        NSynchronizerLocker lock(GetPluginLock());
        NAudioPlugin::ProcessPitchBend(offset, position, channel, value);
        controllers_.OnPitchBend(*this, channel + 1, value);
        KeepLearned(false, channel + 1, NMIDISource::kPitchBend);
    });
}

void NAudioEffectPluginToAudioPluginAdapter::ProcessNote(NMIDINote* note) {
    NCatchAll("NAudioEffectPluginToAudioPluginAdapter::ProcessNote", [&] {
        NSynchronizerLocker lock(GetPluginLock());
        NAudioPlugin::ProcessNote(note);
        const int32_t channel = note->channel + 1;
        controllers_.OnNote(*this, channel, *note, pitchBend);
        KeepLearned(false, channel, NMIDISource::kVelocityOn);
        KeepLearned(true, channel, note->note);
    });
}
