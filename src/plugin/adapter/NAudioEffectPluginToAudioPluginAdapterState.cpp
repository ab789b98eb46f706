// The plug-in state and the adapter's presets.

#include "plugin/adapter/NAudioEffectPluginToAudioPluginAdapter.h"

#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/text/NBaseLetter.h"
#include "foundation/threads/NSynchronizer.h"
#include "plugin/adapter/NPluginLocks.h"
#include "plugin/adapter/NStateAttributes.h"
#include "presets/NPresetNamePrompt.h"
#include "values/NStoreContext.h"

#include <algorithm>
#include <array>
#include <exception>
#include <limits>
#include <optional>

using namespace NStateAttribute;

namespace {

constexpr Range<int32_t> kAnyInt{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};

/// The channel mode stored under `name` ("Left + Right", "Left", ..., any case); left + right for an
/// empty or unknown name.
NChannelMode ParseChannelMode(const NString& name) {
    for (const NChannelModeInfo& info : kChannelModes) {
        if (NCompareNoCase(name, info.storedName) == 0)
            return info.mode;
    }
    return NChannelMode::LeftRight;
}

} // namespace

/// Everything a load takes over, read aside from the stored item with no lock held. Once committed it holds
/// what it replaced.
struct NAudioEffectPluginToAudioPluginAdapter::PreparedSettings {
    std::unique_ptr<NPluginLoad> effect;
    /// A copy of the live controller set with the stored tables, switches and trigger read over it.
    NMIDIControllerSet controllers;
    /// "CurrentPresetIndex", when the item has it.
    std::optional<int32_t> presetIndex;
    /// Whether the root keys below were read (state loads; presets hold none).
    bool rootKeys = false;
    int32_t version = kStateVersion;
    NChannelMode mode = NChannelMode::LeftRight;
    std::array<bool, kSurroundChannels> surround{};
    bool bypass = false;
    int32_t maxLFOBlockSize = kDefaultMaxLFOBlockSize;
    std::optional<bool> gainCompensation;
};

void NAudioEffectPluginToAudioPluginAdapter::Store(NStoreContext& context) {
    Transfer(context, true, std::nullopt, nullptr, LoadReports::AfterTheLoad);
}

void NAudioEffectPluginToAudioPluginAdapter::StoreSettings(NStoreContext& context) {
    Transfer(context, false, std::nullopt, nullptr, LoadReports::AfterTheLoad);
}

void NAudioEffectPluginToAudioPluginAdapter::LoadState(NStoreContext& context,
                                                       std::optional<bool> gainCompensation) {
    Transfer(context, true, gainCompensation, nullptr, LoadReports::ByTheCaller);
}

void NAudioEffectPluginToAudioPluginAdapter::LoadSettings(NStoreContext& context) {
    Transfer(context, false, std::nullopt, nullptr, LoadReports::ByTheCaller);
}

void NAudioEffectPluginToAudioPluginAdapter::LoadSettingsReplacing(NStoreContext& context,
                                                                   NXMLItem& replaced) {
    Transfer(context, false, std::nullopt, &replaced, LoadReports::ByTheCaller);
}

void NAudioEffectPluginToAudioPluginAdapter::ReportAfterLoad() noexcept {
    NCatchAll("NAudioEffectPluginToAudioPluginAdapter::ReportAfterLoad", [&] {
        switch (reportAfterLoad_.exchange(HostReport::None, std::memory_order_acq_rel)) {
        case HostReport::SetUp:
            FinishInitProcessing();
            break;
        case HostReport::Latency:
            NAudioPlugin::UpdateLatency();
            break;
        case HostReport::None:
            break;
        }
    });
}

void NAudioEffectPluginToAudioPluginAdapter::Transfer(NStoreContext& context, bool rootKeys,
                                                      std::optional<bool> gainCompensation,
                                                      NXMLItem* replaced, LoadReports reports) {
    // Declared before the preset lock, so that the host hears of the load after its release.
    std::optional<AfterLoadReports> reportAfter;
    if (context.IsLoading() && reports == LoadReports::AfterTheLoad)
        reportAfter.emplace(*this);
    // Before the plug-in lock: the preset index does not change under a preset step meanwhile, nor the
    // settings under what a derived class does with its copies of them.
    NSynchronizerLocker presets(presetLoadLock_);
    if (context.IsStoring()) {
        // Storing only reads: processing goes on, and edits wait.
        NSynchronizerLocker lock(GetPluginLock());
        if (rootKeys)
            StoreRootKeys(context);
        StoreSettingsLocked(context);
    } else {
        LoadAllOrNothing(context, rootKeys, gainCompensation, replaced);
        settingsLoads_.fetch_add(1, std::memory_order_acq_rel);
    }
    NAudioPlugin::Store(context);
    if (context.IsLoading())
        ActualiseAfterLoading();
}

void NAudioEffectPluginToAudioPluginAdapter::LoadAllOrNothing(NStoreContext& context, bool rootKeys,
                                                              std::optional<bool> gainCompensation,
                                                              NXMLItem* replaced) {
    // Everything is read aside with no lock held; a state that cannot be read throws here, before anything
    // has changed.
    PreparedSettings prepared;
    if (effect_ != nullptr)
        prepared.effect = effect_->PrepareLoad(context.GetItem());
    {
        NSynchronizerLocker lock(GetPluginLock());
        prepared.controllers = controllers_;
    }
    prepared.controllers.StoreTables(context, *this);
    if (context.GetItem().FindAttribute("CurrentPresetIndex") != nullptr) {
        int32_t index = presetManager_.GetCurrentPreset();
        StoreIntAlways(context, "CurrentPresetIndex", index, 0, kAnyInt);
        prepared.presetIndex = index;
    }
    if (rootKeys)
        ReadRootKeys(context, prepared);
    prepared.gainCompensation = gainCompensation;
    const int32_t previousPreset = presetManager_.GetCurrentPreset();

    std::exception_ptr failure;
    bool setUp = false;
    {
        // Blocks wait only while the prepared settings are exchanged with the live ones; the effect's
        // commit, which may rebuild its filter, is the one step that can fail, and it then changes nothing.
        NSynchronizerLocker lock(GetPluginLock());
        // The effect sees the version of the state it loads.
        const int32_t version = context_.stateVersion;
        if (prepared.rootKeys)
            context_.stateVersion = prepared.version;
        try {
            if (effect_ != nullptr && prepared.effect != nullptr)
                effect_->CommitLoad(*prepared.effect);
        } catch (...) {
            failure = std::current_exception();
            context_.stateVersion = version;
        }
        if (!failure) {
            controllers_.ExchangeSettings(prepared.controllers);
            if (prepared.rootKeys)
                CommitRootKeys(prepared);
            if (prepared.gainCompensation)
                SetGainCompensationRequested(*prepared.gainCompensation);
        }
        RequestInterpolationRestart();
        setUp = NeedsProcessingSetup();
    }
    if (effect_ != nullptr && prepared.effect != nullptr)
        effect_->CompleteLoad();
    // Only a new channel mode, surround selection or gain compensation sets processing up anew (also after
    // a failed load, when the settings from before still ask for it); otherwise the delays follow the
    // latency the loaded settings give. The host hears of either once the caller's locks are released.
    if (setUp) {
        NCatchAll("NAudioEffectPluginToAudioPluginAdapter::InitProcessing", [&] {
            NPluginLocks locks(*this);
            InitProcessing_LockedPart();
        });
        reportAfterLoad_.store(HostReport::SetUp, std::memory_order_release);
    } else {
        bool changed = false;
        NCatchAll("NAudioEffectPluginToAudioPluginAdapter::RefreshLatency",
                  [&] { changed = RefreshDelays(); });
        // A set-up still to be finished reports the latency too.
        HostReport none = HostReport::None;
        if (changed)
            reportAfterLoad_.compare_exchange_strong(none, HostReport::Latency, std::memory_order_acq_rel);
    }
    if (failure)
        std::rethrow_exception(failure);
    if (prepared.presetIndex)
        presetManager_.SetCurrentPreset(*prepared.presetIndex);
    if (replaced != nullptr) {
        // What the load replaced, stored as `StoreSettings` would have stored it before.
        if (effect_ != nullptr && prepared.effect != nullptr)
            effect_->StoreReplaced(*prepared.effect, *replaced);
        NStoreContext store(NStoreContext::Direction::Store, *replaced);
        prepared.controllers.StoreTables(store, *this);
        int32_t index = previousPreset;
        StoreIntAlways(store, "CurrentPresetIndex", index, 0, kAnyInt);
    }
}

void NAudioEffectPluginToAudioPluginAdapter::StoreSettingsLocked(NStoreContext& context) {
    if (effect_ != nullptr)
        effect_->Store(context.GetItem());
    StoreStandardSettings(context);
}

void NAudioEffectPluginToAudioPluginAdapter::StoreStandardSettings(NStoreContext& context) {
    StoreControllers(context);
    int32_t current = presetManager_.GetCurrentPreset();
    if (context.IsStoring() || context.GetItem().FindAttribute("CurrentPresetIndex") != nullptr) {
        StoreIntAlways(context, "CurrentPresetIndex", current, 0, kAnyInt);
        presetManager_.SetCurrentPreset(current);
    }
}

void NAudioEffectPluginToAudioPluginAdapter::StoreControllers(NStoreContext& context) {
    controllers_.StoreTables(context, *this);
}

void NAudioEffectPluginToAudioPluginAdapter::StoreRootKeys(NStoreContext& context) {
    int32_t version = kStateVersion;
    StoreIntAlways(context, "Version", version, kUnversionedStateVersion, kAnyInt);
    StoreChannelMode(context);
    StoreBool(context, "ControllersEnabled", controllers_.controllersEnabled, false);
    StoreBool(context, "NoteControllersEnabled", controllers_.noteControllersEnabled, false);
    {
        NStoreContext trigger(context.GetDirection(),
                              *context.GetItem().GetOrCreateSubItem("PreviousNextPresetController"));
        controllers_.StoreTrigger(trigger);
    }
    bool bypass = IsBypassed();
    StoreBool(context, "Bypass", bypass, false);
    int32_t threshold = GetMaxLFOBlockSize();
    StoreInt(context, "MaxLFOBlockSize", threshold, kDefaultMaxLFOBlockSize, {1, kMaxBlockSizeLimit});
}

void NAudioEffectPluginToAudioPluginAdapter::ReadRootKeys(NStoreContext& context,
                                                          PreparedSettings& prepared) {
    prepared.rootKeys = true;
    prepared.version = kStateVersion;
    StoreIntAlways(context, "Version", prepared.version, kUnversionedStateVersion, kAnyInt);
    ReadChannelMode(context.GetItem(), prepared);
    NMIDIControllerSet& controllers = prepared.controllers;
    StoreBool(context, "ControllersEnabled", controllers.controllersEnabled, false);
    StoreBool(context, "NoteControllersEnabled", controllers.noteControllersEnabled, false);
    {
        NStoreContext trigger(context.GetDirection(),
                              *context.GetItem().GetOrCreateSubItem("PreviousNextPresetController"));
        controllers.StoreTrigger(trigger);
    }
    prepared.bypass = IsBypassed();
    StoreBool(context, "Bypass", prepared.bypass, false);
    prepared.maxLFOBlockSize = GetMaxLFOBlockSize();
    StoreInt(context, "MaxLFOBlockSize", prepared.maxLFOBlockSize, kDefaultMaxLFOBlockSize,
             {1, kMaxBlockSizeLimit});
}

void NAudioEffectPluginToAudioPluginAdapter::CommitRootKeys(const PreparedSettings& prepared) noexcept {
    for (int32_t channel = 0; channel < kSurroundChannels; ++channel)
        SetSurroundChannelEnabled(channel, prepared.surround[channel]);
    if (prepared.mode != GetChannelMode())
        SetChannelMode(prepared.mode);
    SetBypass(prepared.bypass);
    SetMaxLFOBlockSize(prepared.maxLFOBlockSize);
}

void NAudioEffectPluginToAudioPluginAdapter::StoreChannelMode(NStoreContext& context) {
    NXMLItem& item = context.GetItem();
    const NChannelMode mode = GetChannelMode();
    item.SetAttribute("ChannelMode", NGetChannelModeInfo(mode).storedName);
    // An item stored into before keeps no selection or older key that the next load would take.
    item.RemoveAttribute("SurroundChannelsEnable");
    item.RemoveAttribute("EnableSurroundProcessing");
    if (mode == NChannelMode::Surround) {
        NString flags;
        for (int32_t channel = 0; channel < kSurroundChannels; ++channel)
            flags += IsSurroundChannelEnabled(channel) ? "1" : "0";
        item.SetAttribute("SurroundChannelsEnable", flags);
    }
}

void NAudioEffectPluginToAudioPluginAdapter::ReadChannelMode(const NXMLItem& item,
                                                             PreparedSettings& prepared) const {
    NChannelMode mode = GetChannelMode();
    for (int32_t channel = 0; channel < kSurroundChannels; ++channel)
        prepared.surround[channel] = IsSurroundChannelEnabled(channel);
    if (const NAttribute* stored = item.FindAttribute("ChannelMode"))
        mode = ParseChannelMode(stored->value);
    if (const NAttribute* stored = item.FindAttribute("SurroundChannelsEnable")) {
        const NString& flags = stored->value;
        for (int32_t channel = 0; channel < std::min(flags.GetLength(), kSurroundChannels); ++channel)
            prepared.surround[channel] = flags[channel] != u'0';
    }
    // The older form only said whether surround was on.
    if (const NAttribute* older = item.FindAttribute("EnableSurroundProcessing"))
        mode = older->value.ToInteger(10) != 0 ? NChannelMode::Surround : NChannelMode::LeftRight;
    if (mode == NChannelMode::Surround && GetChannelsPerGroup() <= 2)
        mode = NChannelMode::LeftRight;
    prepared.mode = mode;
}

void NAudioEffectPluginToAudioPluginAdapter::ActualiseAfterLoading() {
    NCatchAll("NAudioEffectPluginToAudioPluginAdapter::ActualiseAfterLoading", [&] {
        RefreshEditor();
        PostControllersChanged();
    });
}

NString NAudioEffectPluginToAudioPluginAdapter::GetPresetName(const NXMLItem& item) const {
    return item.GetAttributeOr("name", NString());
}

bool NAudioEffectPluginToAudioPluginAdapter::StoreNewPreset(NXMLItem& item, int32_t presetCount,
                                                            NObject* parent, bool keepName) {
    return NCatchAllResult("NAudioEffectPluginToAudioPluginAdapter::StoreNewPreset", false, [&] {
        if (!NPromptNewPresetName(item, presetCount, parent, keepName))
            return false;
        NStoreContext context(NStoreContext::Direction::Store, item);
        StoreSettings(context);
        return true;
    });
}

bool NAudioEffectPluginToAudioPluginAdapter::LoadPreset(NXMLItem& item, NObject*) {
    return NCatchAllResult("NAudioEffectPluginToAudioPluginAdapter::LoadPreset", false, [&] {
        // The manager holds its preset lock meanwhile: the host hears of the load in `PresetLoaded`.
        NStoreContext context(NStoreContext::Direction::Load, item);
        LoadSettings(context);
        return true;
    });
}

void NAudioEffectPluginToAudioPluginAdapter::PresetDeclined() {
    // The settings are as they were, but undoing the load may have set processing up or moved the latency.
    ReportAfterLoad();
}

void NAudioEffectPluginToAudioPluginAdapter::PresetLoaded() {
    ReportAfterLoad();
    NCatchAll("NAudioEffectPluginToAudioPluginAdapter::PresetLoaded", [&] { SendAllParametersToHost(); });
}
