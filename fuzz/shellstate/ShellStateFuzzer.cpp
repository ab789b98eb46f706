// Reads arbitrary bytes as the XML of a plug-in state and loads it into the effect shell around the
// equalizer: whatever they hold, a load is all or nothing, the current slot stays one of the eight, blocks
// come out finite, a switch to the next slot and back leaves a working plug-in, and the state stored then
// loads again into the same slot.

#include "../PluginFuzz.h"
#include "../XmlSettingsFuzz.h"
#include "data/module/NLibraryEntry.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "hosts/entries/NPluginEntries.h"
#include "hosts/shell/NNimbrelAudioEffectPlugin.h"
#include "values/NStoreContext.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

/// One shell for the whole run, as a host would keep it: making the equalizer costs more than a load. The
/// shell and its share in the module stay to the end of the process, as in a host that never unloads the
/// library; the library's statics, some made on first use, can then go in any order.
NNimbrelAudioEffectPlugin& Shell() {
    static NModuleUser* const module = new NModuleUser;
    static NNimbrelAudioEffectPlugin* const shell = [] {
        auto* made = new NNimbrelAudioEffectPlugin;
        made->Initialize("NTessella", "Nimbrel", &NPlotShaperAudioEffectPluginInterface, {550, 400});
        made->SetMaxBlockSize(256);
        made->InitProcessing();
        return made;
    }();
    (void)module;
    return *shell;
}

bool Load(NNimbrelAudioEffectPlugin& shell, NXMLItem& state) {
    try {
        NStoreContext context(NStoreContext::Direction::Load, state);
        shell.Store(context);
        return true;
    } catch (const NException&) {
        return false;
    }
}

void Switch(NNimbrelAudioEffectPlugin& shell, int32_t slot) {
    shell.SetRequestedPresetIndex(slot);
    shell.OnChangePreset();
    NFuzzCheckBlock(shell);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NNimbrelAudioEffectPlugin& shell = Shell();
    NXMLItem state;
    if (!NFuzzReadSettingsXml(data, size, state))
        return 0;
    const std::string before = NFuzzStoredSettings(shell);
    if (!Load(shell, state))
        Check(NFuzzStoredSettings(shell) == before);
    const int32_t current = shell.GetCurrentPresetIndex();
    Check(current >= 0 && current < NNimbrelAudioEffectPlugin::kPresetSlotCount);
    Check(shell.GetRequestedPresetIndex() == current);
    NFuzzCheckBlock(shell);

    Switch(shell, (current + 1) % NNimbrelAudioEffectPlugin::kPresetSlotCount);
    Switch(shell, current);

    NXMLItem stored("settings");
    {
        NStoreContext context(NStoreContext::Direction::Store, stored);
        shell.Store(context);
    }
    Check(Load(shell, stored));
    Check(shell.GetCurrentPresetIndex() == current);
    return 0;
}
