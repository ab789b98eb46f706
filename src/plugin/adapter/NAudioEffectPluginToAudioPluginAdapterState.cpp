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
    Transfer(context, [this](NStoreContext& part) {
        StoreRootKeys(part);
        TransferSettings(part);
    });
}

void NAudioEffectPluginToAudioPluginAdapter::StoreSettings(NStoreContext& context) {
    Transfer(context, [this](NStoreContext& part) { TransferSettings(part); });
}

template <class Part>
void NAudioEffectPluginToAudioPluginAdapter::Transfer(NStoreContext& context, Part&& part) {
    if (context.IsStoring()) {
        // Storing only reads: processing goes on, and edits wait.
        NSynchronizerLocker lock(GetPluginLock());
        part(context);
    } else {
        NPluginLocks locks(*this);
        LoadAllOrNothing(context, part);
    }
    NAudioPlugin::Store(context);
    if (context.IsLoading())
        ActualiseAfterLoading();
}

template <class Load>
void NAudioEffectPluginToAudioPluginAdapter::LoadAllOrNothing(NStoreContext& context, Load&& load) {
    NStoreContext backup(NString("settings"));
    load(backup);
    // Outside surround the stored settings leave the surround selection out.
    std::array<bool, kSurroundChannels> surround{};
    for (int32_t channel = 0; channel < kSurroundChannels; ++channel)
        surround[channel] = IsSurroundChannelEnabled(channel);
    try {
        load(context);
    } catch (...) {
        NCatchAll("NAudioEffectPluginToAudioPluginAdapter::LoadAllOrNothing", [&] {
            NStoreContext restore(NStoreContext::Direction::Load, backup.GetItem());
            load(restore);
            for (int32_t channel = 0; channel < kSurroundChannels; ++channel)
                SetSurroundChannelEnabled(channel, surround[channel]);
        });
        RequestInterpolationRestart();
        InitProcessing();
        throw;
    }
    RequestInterpolationRestart();
    InitProcessing();
}

void NAudioEffectPluginToAudioPluginAdapter::TransferSettings(NStoreContext& context) {
    if (effect_ != nullptr) {
        if (context.IsStoring())
            effect_->Store(context.GetItem());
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
