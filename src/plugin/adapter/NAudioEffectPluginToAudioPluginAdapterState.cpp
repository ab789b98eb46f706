// The plug-in state and the adapter's presets.

#include "plugin/adapter/NAudioEffectPluginToAudioPluginAdapter.h"

#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/text/NBaseLetter.h"
#include "foundation/threads/NSynchronizer.h"
#include "plugin/adapter/NStateAttributes.h"
#include "presets/NPresetNamePrompt.h"
#include "values/NStoreContext.h"

#include <algorithm>
#include <array>
#include <exception>
#include <limits>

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

void NAudioEffectPluginToAudioPluginAdapter::Store(NStoreContext& context) {
    Transfer(context, [this](NStoreContext& part, NPluginLoad* prepared) {
        StoreRootKeys(part);
        TransferSettings(part, prepared);
    });
}

void NAudioEffectPluginToAudioPluginAdapter::StoreSettings(NStoreContext& context) {
    Transfer(context,
             [this](NStoreContext& part, NPluginLoad* prepared) { TransferSettings(part, prepared); });
}

template <class Part>
void NAudioEffectPluginToAudioPluginAdapter::Transfer(NStoreContext& context, Part&& part) {
    // Before the plug-in lock: the preset index does not change under a preset step meanwhile.
    NSynchronizerLocker presets(presetLock_);
    if (context.IsStoring()) {
        // Storing only reads: processing goes on, and edits wait.
        NSynchronizerLocker lock(GetPluginLock());
        part(context, nullptr);
    } else {
        LoadAllOrNothing(context, part);
    }
    NAudioPlugin::Store(context);
    if (context.IsLoading())
        ActualiseAfterLoading();
}

template <class Load>
void NAudioEffectPluginToAudioPluginAdapter::LoadAllOrNothing(NStoreContext& context, Load&& load) {
    // The effect's parameters and custom state are read aside with no lock held; a state that cannot be
    // read throws here, before anything has changed.
    const std::unique_ptr<NPluginLoad> prepared =
        effect_ != nullptr ? effect_->PrepareLoad(context.GetItem()) : nullptr;
    std::exception_ptr failure;
    bool setUp = false;
    {
        // Blocks wait only while the prepared settings are moved in and the adapter's few values written.
        NSynchronizerLocker lock(GetPluginLock());
        NStoreContext backup(NString("settings"));
        load(backup, nullptr);
        // Outside surround the stored settings leave the surround selection out.
        std::array<bool, kSurroundChannels> surround{};
        for (int32_t channel = 0; channel < kSurroundChannels; ++channel)
            surround[channel] = IsSurroundChannelEnabled(channel);
        try {
            load(context, prepared.get());
        } catch (...) {
            failure = std::current_exception();
            NCatchAll("NAudioEffectPluginToAudioPluginAdapter::LoadAllOrNothing", [&] {
                NStoreContext restore(NStoreContext::Direction::Load, backup.GetItem());
                load(restore, nullptr);
                for (int32_t channel = 0; channel < kSurroundChannels; ++channel)
                    SetSurroundChannelEnabled(channel, surround[channel]);
            });
        }
        RequestInterpolationRestart();
        setUp = NeedsProcessingSetup();
    }
    // Only a new channel mode, surround selection or gain compensation sets processing up anew; otherwise
    // the delays follow the latency the loaded settings give.
    if (setUp)
        InitProcessing();
    else
        RefreshLatency();
    if (failure)
        std::rethrow_exception(failure);
}

void NAudioEffectPluginToAudioPluginAdapter::TransferSettings(NStoreContext& context, NPluginLoad* prepared) {
    if (effect_ != nullptr) {
        if (context.IsStoring())
            effect_->Store(context.GetItem());
        else if (prepared != nullptr)
            effect_->CommitLoad(*prepared);
        else
            effect_->Load(context.GetItem());
    }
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
    if (context.IsLoading())
        context_.stateVersion = version;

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
    SetBypass(bypass);
    int32_t threshold = GetMaxLFOBlockSize();
    StoreInt(context, "MaxLFOBlockSize", threshold, kDefaultMaxLFOBlockSize, {1, kMaxBlockSizeLimit});
    SetMaxLFOBlockSize(threshold);
}

void NAudioEffectPluginToAudioPluginAdapter::StoreChannelMode(NStoreContext& context) {
    NXMLItem& item = context.GetItem();
    NChannelMode mode = GetChannelMode();
    if (context.IsStoring()) {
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
    } else {
        if (const NAttribute* stored = item.FindAttribute("ChannelMode"))
            mode = ParseChannelMode(stored->value);
        if (const NAttribute* stored = item.FindAttribute("SurroundChannelsEnable")) {
            const NString& flags = stored->value;
            for (int32_t channel = 0; channel < std::min(flags.GetLength(), kSurroundChannels); ++channel)
                SetSurroundChannelEnabled(channel, flags[channel] != u'0');
        }
        // The older form only said whether surround was on.
        if (const NAttribute* older = item.FindAttribute("EnableSurroundProcessing"))
            mode = older->value.ToInteger(10) != 0 ? NChannelMode::Surround : NChannelMode::LeftRight;
    }
    if (mode == NChannelMode::Surround && GetChannelsPerGroup() <= 2)
        mode = NChannelMode::LeftRight;
    if (mode != GetChannelMode())
        SetChannelMode(mode);
}

void NAudioEffectPluginToAudioPluginAdapter::ActualiseAfterLoading() {
    NCatchAll("NAudioEffectPluginToAudioPluginAdapter::ActualiseAfterLoading", [&] { RefreshEditor(); });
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
        NStoreContext context(NStoreContext::Direction::Load, item);
        StoreSettings(context);
        SendAllParametersToHost();
        return true;
    });
}
