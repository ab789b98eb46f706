// The shell's side of the online preset exchange: the exchange address, the switch in the plug-in
// configuration and the settings window's "Exchange now!".
#include "hosts/shell/NNimbrelAudioEffectPlugin.h"

#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NFormatter.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControl.h"
#include "gui/dialogs/NMessageBoxes.h"
#include "gui/presets/NPresetExchange.h"
#include "hosts/shell/NWebServer.h"

NString NNimbrelAudioEffectPlugin::GetPresetExchangeAddress() {
    return "http://" + NGetWebServer() + "/nonlinepresetexchange.php";
}

void NNimbrelAudioEffectPlugin::ApplyOnlinePresetExchangeSetting() {
    if (GetOnlinePresetExchange())
        GetPresetManager().SetExchangeAddress(GetPresetExchangeAddress());
}

void NNimbrelAudioEffectPlugin::SetOnlinePresetExchange(bool on) {
    NAudioPlugin::SetOnlinePresetExchange(on);
    GetPresetManager().SetExchangeAddress(on ? GetPresetExchangeAddress() : NString());
}

void NNimbrelAudioEffectPlugin::OnExchangeNow(NControl* settingsWindow) {
    const NControlWatch watch = settingsWindow != nullptr ? settingsWindow->Watch() : NControlWatch();
    const std::weak_ptr<const void> life = WatchLife();
    // The exchange's progress window lets messages through: the host may close the settings window or
    // delete the plug-in meanwhile. Then the command ends without a word.
    const auto gone = [&] { return life.expired() || (settingsWindow != nullptr && !watch.IsAlive()); };
    int32_t added = 0;
    try {
        added = NExchangePresetsOnline(GetPresetManager(), GetPresetExchangeAddress(), settingsWindow);
    } catch (const NException& error) {
        if (!gone())
            NShowErrorMessage(NMakeTextContent(error.Message()), settingsWindow);
        return;
    }
    if (gone())
        return;
    if (added != 0) {
        const NString text = NFormatter(NTranslate("{0} presets have been added."))
                                 .Arg(static_cast<long long>(added))
                                 .GetText();
        NShowInformationMessage(NMakeTextContent(text), nullptr);
    } else {
        NShowInformationMessage(
            NMakeTextContent(
                NTranslate("There are no new presets available. Note that presets are managed by our "
                           "administrators and this is done usually once a week.")),
            settingsWindow);
    }
}
