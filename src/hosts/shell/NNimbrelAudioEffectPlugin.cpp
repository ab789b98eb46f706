#include "hosts/shell/NNimbrelAudioEffectPlugin.h"

#include "foundation/NException.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/text/NBaseLetter.h"
#include "foundation/text/NFormatter.h"
#include "gui/controls/NModalLoops.h"
#include "hosts/shell/NChannelModeMenuWindow.h"
#include "hosts/shell/NShellEditorHeader.h"
#include "hosts/shell/NShellSettingsWindow.h"
#include "plugin/special/NSpecialParameterFactory.h"
#include "values/NStoreContext.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <optional>

namespace {

/// The state key of slot `index`.
NString PresetKey(int32_t index) {
    return NString("Preset") + NIntToString(index);
}

bool IsSlot(int64_t index) noexcept {
    return index >= 0 && index < NNimbrelAudioEffectPlugin::kPresetSlotCount;
}

} // namespace

NNimbrelAudioEffectPlugin::NNimbrelAudioEffectPlugin() {
    // The curve and other object-backed settings of the effect become host parameters too.
    SetSpecialParameterFactory(&NCreateSpecialParameterWrappers);
    // A preset step or random preset never comes in between what is done under the slot lock: a switch,
    // the A/B/C/D window's looks at the live settings.
    SetSettingsCopyLock(&slotLock_);
    SetNeedsTransport(false);
    SetDefaultEditorMode(NEditorMode::Knobs);
}

NNimbrelAudioEffectPlugin::~NNimbrelAudioEffectPlugin() {
    // The worker switches slots through this class: it stops before the slots go.
    StopBackgroundWork();
    SetSettingsCopyLock(nullptr);
    // The settings window refers to the shell; it goes before the editor it stands over, and so does the
    // last main menu (unless its loop still runs: then it goes after the loop).
    settingsWindow_.reset();
    mainMenu_.reset();
    // The editor outlives the shell's part (the base deletes it), its header, buttons and the runner of
    // its modal windows do not.
    if (auto* editor = dynamic_cast<NControl*>(GetEditor()))
        NSetModalRunner(*editor, nullptr);
    SetChannelModeButton(nullptr);
    header_.reset();
}

void NNimbrelAudioEffectPlugin::Initialize(const NString& productName, const NString& makerName,
                                           NPluginInterfaceFunction function, NEditorSize defaultEditorSize) {
    NAudioEffectPluginToAudioPluginAdapter::Initialize(productName, makerName, function, defaultEditorSize);
    effectFunction_ = function;
    effectEditorSize_ = defaultEditorSize;
    NSynchronizerLocker lock(slotLock_);
    currentPreset_ = 0;
    requestedPreset_ = 0;
    previousPreset_ = -1;
    NStoreContext store(NStoreContext::Direction::Store, slots_[0]);
    StoreSettings(store);
    for (int32_t i = 1; i < kPresetSlotCount; ++i)
        slots_[static_cast<size_t>(i)] = slots_[0];
}

void NNimbrelAudioEffectPlugin::SetupBuses(int32_t inputBusCount) {
    // Stereo buses are named as every adapted effect names them.
    if (!GetSurround()) {
        NAudioEffectPluginToAudioPluginAdapter::SetupBuses(inputBusCount);
        return;
    }
    NStringList& inputs = GetInputChannelNames();
    NStringList& outputs = GetOutputChannelNames();
    for (int32_t i = 0; i < kSurroundChannels; ++i) {
        inputs.Add(NString("In ") + NIntToString(i));
        outputs.Add(NString("Out ") + NIntToString(i));
    }
    if (inputBusCount == 2) {
        for (int32_t i = 0; i < kSurroundChannels; ++i)
            inputs.Add(NString("Sidechain ") + NIntToString(i));
    } else {
        for (int32_t bus = 1; bus < inputBusCount; ++bus)
            for (int32_t i = 0; i < kSurroundChannels; ++i)
                inputs.Add(NString("Sidechain ") + NIntToString(bus) + " " + NIntToString(i));
    }
    SetChannelsPerGroup(kSurroundChannels);
}

// Preset slots.

NString NNimbrelAudioEffectPlugin::GetPresetSlotName(int32_t index) {
    if (!IsSlot(index))
        return NString();
    const char16_t letter[2] = {static_cast<char16_t>(u'A' + index), 0};
    return NString(letter);
}

int32_t NNimbrelAudioEffectPlugin::GetCurrentPresetIndex() const {
    return currentPreset_;
}

int32_t NNimbrelAudioEffectPlugin::GetRequestedPresetIndex() const {
    return requestedPreset_;
}

void NNimbrelAudioEffectPlugin::SetRequestedPresetIndex(int32_t index) {
    if (IsSlot(index))
        requestedPreset_ = index;
}

int32_t NNimbrelAudioEffectPlugin::GetPreviousPresetIndex() const {
    return previousPreset_;
}

NXMLItem NNimbrelAudioEffectPlugin::GetPresetSlot(int32_t index) const {
    if (!IsSlot(index))
        return NXMLItem();
    NSynchronizerLocker lock(slotLock_);
    return slots_[static_cast<size_t>(index)];
}

void NNimbrelAudioEffectPlugin::OnChangePreset() {
    NCatchAll("OnChangePreset", [&] {
        {
            // A host's latency call may wait for a thread of its own that asks for the state, which reads
            // the slots: declared before the slot lock, this reports after it.
            AfterLoadReports reports(*this);
            NSynchronizerLocker lock(slotLock_);
            const int32_t target = requestedPreset_;
            if (target == currentPreset_)
                return;
            SwitchPresetLocked(target);
        }
        // A host's automation call may wait for a thread of its own that asks for the state, which reads
        // the slots.
        SendAllParametersToHost();
    });
}

void NNimbrelAudioEffectPlugin::SwitchPresetLocked(int32_t target) {
    // The slot that is left keeps the settings that the load replaced, written after the plug-in lock; a
    // load that fails changes nothing, and then nothing has switched.
    // While the A/B/C/D window morphs them, the replaced settings are not the slot's own.
    const bool morphed = morphOrigin_.has_value() && morphOrigin_->loads == GetSettingsLoadCount();
    NXMLItem live;
    try {
        NStoreContext load(NStoreContext::Direction::Load, slots_[static_cast<size_t>(target)]);
        LoadSettingsReplacing(load, live);
    } catch (...) {
        requestedPreset_ = currentPreset_.load();
        throw;
    }
    if (morphed) {
        live = std::move(morphOrigin_->settings);
        // The settings just loaded are unmorphed until the window takes them at its next move.
        morphOrigin_.reset();
    }
    slots_[static_cast<size_t>(currentPreset_.load())] = live;
    previousPreset_ = currentPreset_.load();
    currentPreset_ = target;
    requestedPreset_ = target;
}

void NNimbrelAudioEffectPlugin::ProcessProgramChange(int32_t offset, double position, int32_t channel,
                                                     int32_t program) {
    NAudioEffectPluginToAudioPluginAdapter::ProcessProgramChange(offset, position, channel, program);
    const int32_t slot = static_cast<int8_t>(program & 0xFF) % kPresetSlotCount;
    if (slot >= 0)
        pendingProgramSlot_.store(slot, std::memory_order_relaxed);
}

void NNimbrelAudioEffectPlugin::DoBackgroundWork() {
    NAudioEffectPluginToAudioPluginAdapter::DoBackgroundWork();
    ApplyPendingProgram();
}

void NNimbrelAudioEffectPlugin::AfterProcessing(const float* const* inputs, float* const* outputs,
                                                int32_t frames, bool replacing) {
    NAudioEffectPluginToAudioPluginAdapter::AfterProcessing(inputs, outputs, frames, replacing);
    if (IsRenderingOffline() && pendingProgramSlot_.load(std::memory_order_relaxed) >= 0)
        offlineSwitchDue_ = true;
}

void NNimbrelAudioEffectPlugin::BeforeProcessing() noexcept {
    if (!offlineSwitchDue_)
        return;
    offlineSwitchDue_ = false;
    if (!IsRenderingOffline() || pendingProgramSlot_.load(std::memory_order_relaxed) < 0 ||
        !HasBackgroundWork())
        return;
    // An offline render is not real time: the block waits here, holding no lock, so that the worker can
    // make the switch with every lock it needs and tell the host.
    const uint32_t made = offlineSwitchesMade_.load(std::memory_order_acquire);
    offlineSwitchWanted_.store(true, std::memory_order_release);
    WakeBackgroundWork();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kOfflineSwitchWaitMs);
    while (offlineSwitchesMade_.load(std::memory_order_acquire) == made) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count();
        if (left <= 0)
            return; // still wanted: the worker switches when it can
        offlineSwitchMade_.Lock(static_cast<int>(left) + 1);
    }
}

void NNimbrelAudioEffectPlugin::ApplyPendingProgram() noexcept {
    if (pendingProgramSlot_.load(std::memory_order_relaxed) < 0)
        return;
    // Offline a switch lands only where a block waits for it, so that the render repeats.
    const bool waited = offlineSwitchWanted_.exchange(false, std::memory_order_acq_rel);
    if (IsRenderingOffline() && !waited)
        return;
    NCatchAll("OnChangePreset", [&] {
        int32_t target = -1;
        {
            // The host hears of the new slot with the slots let go, as with a switch from the editor.
            AfterLoadReports reports(*this);
            NSynchronizerLocker lock(slotLock_);
            target = pendingProgramSlot_.exchange(-1, std::memory_order_relaxed);
            if (target < 0 || target == currentPreset_)
                return;
            requestedPreset_ = target;
            SwitchPresetLocked(target);
        }
        SendAllParametersToHostFromGUI();
        presetSelectionEvent_.Post(&gEventProcessor, {nullptr, this, target});
    });
    if (waited) {
        offlineSwitchesMade_.fetch_add(1, std::memory_order_acq_rel);
        offlineSwitchMade_.Unlock();
    }
}

// Channel mode.

NChannelModeMenu& NNimbrelAudioEffectPlugin::MakeChannelModeMenu() {
    channelModeMenu_ = std::make_unique<NChannelModeMenu>(GetSurround());
    return *channelModeMenu_;
}

int32_t NNimbrelAudioEffectPlugin::ShowChannelModeMenu(NControl& editor) {
    int32_t result = kModalCancelled;
    NCatchAll("ShowChannelModeMenu", [&] {
        const std::weak_ptr<const void> life = WatchLife();
        NChannelModeMenuWindow window(&editor, MakeChannelModeMenu());
        result = RunModal(window, &editor);
        // A host that deleted the plug-in during the loop left the menu's model gone with it.
        if (life.expired() || !window.TakeChoice())
            return;
        OnChannelModeMenu();
    });
    return result;
}

void NNimbrelAudioEffectPlugin::OnChannelModeMenu() {
    if (channelModeMenu_ == nullptr || channelModeMenu_->GetChosenId() < 0)
        return;
    SetChannelMode(static_cast<NChannelMode>(channelModeMenu_->GetChosenId()));
    InitProcessing();
    UpdateChannelModeButton();
}

void NNimbrelAudioEffectPlugin::UpdateChannelModeButton() {
    if (channelModeButton_ == nullptr)
        return;
    const NString shortName(NGetChannelModeInfo(GetChannelMode()).shortName);
    if (NCompareNoCase(channelModeButton_->GetCaption(), shortName) == 0)
        return;
    channelModeButton_->SetCaption(shortName);
    RefreshEditor();
}

// The shell's windows.

int32_t NNimbrelAudioEffectPlugin::RunModal(NControl& window, NWindowOwner owner) {
    const std::weak_ptr<const void> life = WatchLife();
    const NControl* const running = &window;
    modalWindows_.push_back(window.Watch());
    const int32_t result = window.ShowModal(owner);
    // A host that deleted the plug-in during the loop left nothing to take off.
    if (!life.expired()) {
        const auto entry =
            std::find_if(modalWindows_.rbegin(), modalWindows_.rend(),
                         [running](const NControlWatch& watch) { return watch.Get() == running; });
        if (entry != modalWindows_.rend())
            modalWindows_.erase(std::next(entry).base());
        // Windows gone meanwhile are taken off as well.
        std::erase_if(modalWindows_, [](const NControlWatch& watch) { return !watch.IsAlive(); });
    }
    return result;
}

void NNimbrelAudioEffectPlugin::EndModalLoops() {
    // Innermost first: each loop ends when its window does, and its handler unwinds on its own into the
    // loop outside, which has ended already.
    const std::vector<NControlWatch> running = modalWindows_;
    for (auto entry = running.rbegin(); entry != running.rend(); ++entry)
        if (NControl* modal = entry->Get())
            modal->CloseWindow(kModalCancelled);
}

void NNimbrelAudioEffectPlugin::SetEditorOpen(bool open) {
    NAudioEffectPluginToAudioPluginAdapter::SetEditorOpen(open);
    if (open)
        return;
    EndModalLoops();
    if (settingsWindow_ != nullptr && settingsWindow_->IsWindowVisible())
        settingsWindow_->RequestClose();
}

// State.

void NNimbrelAudioEffectPlugin::Store(NStoreContext& context) {
    // What a load has for the host comes after the slot lock, which a host's thread storing the state
    // meanwhile waits for.
    std::optional<AfterLoadReports> reports;
    if (context.IsLoading())
        reports.emplace(*this);
    NSynchronizerLocker lock(slotLock_);
    NXMLItem& item = context.GetItem();
    if (context.IsStoring()) {
        item.SetAttributeInt("AGC", IsGainCompensationRequested() ? 1 : 0);
        item.SetAttributeInt("PresetIndex", currentPreset_.load());
        requestedPreset_ = currentPreset_.load();
        for (int32_t i = 0; i < kPresetSlotCount; ++i) {
            if (i == currentPreset_)
                continue;
            const NString key = PresetKey(i);
            NXMLItem* slot = item.GetOrCreateSubItem(key);
            *slot = slots_[static_cast<size_t>(i)];
            slot->SetName(key);
        }
        NAudioEffectPluginToAudioPluginAdapter::Store(context);
        return;
    }

    // Loading: everything is read first and taken over only when the adapter's settings have loaded. The
    // gain compensation switch goes in with them, so that their set-up of processing applies it, and a load
    // that fails leaves it as it was.
    int32_t current = currentPreset_;
    if (item.FindAttribute("PresetIndex") != nullptr) {
        // Only a whole decimal number of a slot names one; anything else keeps the current slot.
        const NString text = item.GetAttributeOr("PresetIndex", "");
        int32_t used = 0;
        const int64_t stored = text.ToInteger(10, &used);
        if (used > 0 && used == text.GetLength() && IsSlot(stored))
            current = static_cast<int32_t>(stored);
    }
    std::array<NXMLItem, kPresetSlotCount> slots = slots_;
    for (int32_t i = 0; i < kPresetSlotCount; ++i) {
        if (i == current)
            continue;
        if (const NXMLItem* stored = item.FindSubItem(PresetKey(i)))
            slots[static_cast<size_t>(i)] = *stored;
    }
    std::optional<bool> agc;
    if (item.FindAttribute("AGC") != nullptr)
        agc = static_cast<uint8_t>(item.GetAttributeOr("AGC", "0").ToInteger()) != 0;
    LoadState(context, agc);
    if (agc)
        agcLoads_.fetch_add(1, std::memory_order_acq_rel);
    currentPreset_ = current;
    requestedPreset_ = current;
    slots_ = slots;
}
