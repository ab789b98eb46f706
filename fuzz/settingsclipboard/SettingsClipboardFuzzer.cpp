// Puts arbitrary bytes on the clipboard under "NAudioPluginSettings" and pastes them into the effect shell
// around the equalizer, whose editor is open in a window (built once, as a host keeps an editor open).
// Whatever they hold, a paste is all or nothing: refused, it leaves the live settings and the other slots as
// they were and tells the host nothing; taken, the settings copied again and pasted back are the same.
// Then a block comes out finite, the state stores, and the editor paints.

#include "../GuiFuzz.h"
#include "../PluginFuzz.h"
#include "data/module/NLibraryEntry.h"
#include "data/streams/NMemoryStream.h"
#include "data/xml/NXMLItem.h"
#include "editor/equalizer/NEqualizerEditor.h"
#include "editor/framework/NEditorFrame.h"
#include "gui/controls/NPluginEditorWindow.h"
#include "gui/system/NClipboard.h"
#include "gui/system/NToolkitEditorLink.h"
#include "hosts/entries/NPluginEntries.h"
#include "hosts/shell/NNimbrelAudioEffectPlugin.h"
#include "plugin/adapter/NAdapterFrameBuilder.h"
#include "plugin/audio/NAudioPluginAdapter.h"
#include "values/NStoreContext.h"
#include "vectorkit/dispatch/vkCpu.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using guifuzz::Check;

/// Counts what the shell tells its host.
class CountingHost final : public NAudioPluginAdapter {
public:
    void SendAutomation(int32_t, double) override { ++automation; }
    void GenerateMIDIEvent(int32_t, const uint8_t[4]) override {}
    void ReportLatency() override {}
    int32_t automation = 0;
};

std::string Text(NXMLItem item) {
    NMemoryStream stream;
    item.WriteDocument(stream, true, "utf-8");
    const NSharedBytes bytes = stream.GetData();
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(stream.GetSize()));
}

/// The live settings, as a preset holds them.
std::string LiveSettings(NNimbrelAudioEffectPlugin& shell) {
    NXMLItem settings("NAudioPluginSettings");
    NStoreContext context(NStoreContext::Direction::Store, settings);
    shell.StoreSettings(context);
    return Text(settings);
}

/// The slots that are not current, which a paste never touches.
std::string OtherSlots(NNimbrelAudioEffectPlugin& shell) {
    std::string all;
    for (int32_t i = 0; i < NNimbrelAudioEffectPlugin::kPresetSlotCount; ++i)
        if (i != shell.GetCurrentPresetIndex()) {
            NXMLItem slot = shell.GetPresetSlot(i);
            slot.SetName("slot");
            all += Text(slot);
        }
    return all;
}

/// The shell with its editor shown, made once for the process and kept to its end, as a host that never
/// unloads the library keeps it; the library's statics then go in any order.
struct Instance : guifuzz::FuzzDesktop {
    Instance() : guifuzz::FuzzDesktop("settingsclipboard fuzz") {
        // The image routines of this processor: the portable ones make every paint many times slower.
        vkInit();
        NSetAudioPluginEditorLink(&NGetToolkitEditorLink());
        NSetAdapterFrameBuilder(&NGetEditorFrameBuilder());
        NSetEqualizerEditorBuilder(&NGetEqualizerEditorBuilderOfEditor());
        shell = new NNimbrelAudioEffectPlugin;
        shell->Initialize("NTessella", "Nimbrel", &NPlotShaperAudioEffectPluginInterface, {550, 400});
        shell->SetHostAdapter(&host);
        shell->SetSampleRate(48000.0);
        shell->SetMaxBlockSize(256);
        shell->InitProcessing();
        Check(shell->CreateEditor());
        shell->ApplyDefaultSize();
        shell->SetEditorOpen(true);
        editor = dynamic_cast<NPluginEditorWindow*>(shell->GetEditor());
        Check(editor != nullptr);
        editor->ShowWindow();
        Pump();
        format = NRegisterClipboardFormat(NNimbrelAudioEffectPlugin::kSettingsClipboardFormat);
        NXMLItem initial("NAudioPluginSettings");
        NStoreContext context(NStoreContext::Direction::Store, initial);
        shell->StoreSettings(context);
        initialSettings = initial;
    }

    /// Back to the settings the shell started with, so that every input meets the same instance.
    void Reset() {
        NXMLItem settings = initialSettings;
        NStoreContext context(NStoreContext::Direction::Load, settings);
        shell->StoreSettings(context);
    }

    NModuleUser module;
    CountingHost host;
    NNimbrelAudioEffectPlugin* shell = nullptr;
    NPluginEditorWindow* editor = nullptr;
    uint32_t format = 0;
    NXMLItem initialSettings;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Instance* const instance = new Instance;
    NNimbrelAudioEffectPlugin& shell = *instance->shell;
    instance->Reset();
    const std::string before = LiveSettings(shell);
    const std::string others = OtherSlots(shell);
    instance->host.automation = 0;

    // Every input meets a clipboard without the format: a block of another format replaces whatever the
    // last input and its copy left, and an empty input leaves it so (an empty block puts nothing there).
    NSetClipboardText(NString());
    NSetClipboardData(instance->format, std::vector<uint8_t>(data, data + size));
    if (size == 0)
        Check(!shell.PasteSettings() && LiveSettings(shell) == before);
    if (shell.PasteSettings()) {
        Check(instance->host.automation == shell.GetParameterCount());
        const std::string pasted = LiveSettings(shell);
        Check(shell.CopySettings());
        Check(shell.PasteSettings());
        Check(LiveSettings(shell) == pasted);
    } else {
        Check(LiveSettings(shell) == before);
        Check(instance->host.automation == 0);
    }
    Check(OtherSlots(shell) == others);
    NFuzzCheckBlock(shell);

    NXMLItem state("settings");
    NStoreContext context(NStoreContext::Direction::Store, state);
    shell.Store(context);

    instance->editor->Repaint();
    shell.ProcessUpdate();
    instance->Pump();
    return 0;
}
