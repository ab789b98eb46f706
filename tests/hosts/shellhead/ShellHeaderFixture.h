#pragma once

// The effect shell with its real editor (the adapter's frame, the shell's header and bar) open on the
// windowless desktop: the fixture of the header's tests.

#include "../shellwin/ShellWindowsFixture.h"
#include "data/module/NLibraryEntry.h"
#include "editor/framework/NEditorFrame.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/controls/NPluginEditorWindow.h"
#include "gui/system/NToolkitEditorLink.h"
#include "gui/widgets/NSelector.h"
#include "hosts/shell/NShellEditorHeader.h"
#include "plugin/adapter/NAdapterFrameBuilder.h"
#include "support/NTestText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace shellhead {

using Shell = NNimbrelAudioEffectPlugin;

/// The editor's caption buttons: the frame's, then the header's.
inline const std::vector<std::string> kCaptionButtons = {
    "presetbutton", "presetprevious", "presetnext", "Bypass", "Panic", "ChannelMode", "settings"};
/// The bar's controls of a shell whose effect has an output gain.
inline const std::vector<std::string> kBarControls = {"AGC",   "SetAGC", "presets", "AH",
                                                      "Morph", "copy",   "paste"};

/// The ids of a control's children, in order.
inline std::vector<std::string> ChildIds(const NControl& control) {
    std::vector<std::string> ids;
    for (const NControl* child : control.GetChildren())
        ids.push_back(Utf8(child->GetID()));
    return ids;
}

/// The ids of a control's caption buttons, in order.
inline std::vector<std::string> CaptionButtonIds(const NControl& control) {
    std::vector<std::string> ids;
    const NList<NCaptionButton*>& buttons = control.GetCaptionButtons();
    for (int32_t i = 0; i < buttons.GetCount(); ++i)
        ids.push_back(Utf8(buttons[i]->GetID()));
    return ids;
}

/// The shell around the two-parameter effect (gain and tone) unless told otherwise, processing at 48 kHz,
/// with a host that records automation and its editor built, sized and shown.
class ShellHeader : public NGuiFixture {
protected:
    explicit ShellHeader(NPluginInterfaceFunction effect = &shellwin::TwoParameterInterface) {
        // The configuration (editor mode, online exchange) is the module's.
        NEnsureModuleInitialized();
        NSetAudioPluginEditorLink(&NGetToolkitEditorLink());
        NSetAdapterFrameBuilder(&NGetEditorFrameBuilder());
        shell = std::make_unique<Shell>();
        shell->Initialize("NTessella", "Nimbrel", effect, {550, 400});
        shell->SetHostAdapter(&host);
        shell->SetSampleRate(48000.0);
        shell->SetMaxBlockSize(512);
        shell->InitProcessing();
        OpenEditor();
    }
    ~ShellHeader() override {
        shell->SetHostAdapter(nullptr);
        shell.reset();
        NSetAdapterFrameBuilder(nullptr);
        NSetAudioPluginEditorLink(nullptr);
        NDestroyModuleInstance();
    }

    /// Processes `blocks` blocks of 512 frames of a 1 kHz sine at -12 dBFS.
    void Process(int32_t blocks) { shellwin::ProcessSine(*shell, blocks, phase_); }

    /// Creates and shows the editor as a host opens it.
    void OpenEditor() {
        ASSERT_TRUE(shell->CreateEditor());
        shell->ApplyDefaultSize();
        shell->SetEditorOpen(true);
        Show(Editor());
    }
    NPluginEditorWindow& Editor() const { return *dynamic_cast<NPluginEditorWindow*>(shell->GetEditor()); }
    NShellEditorHeader& Header() const { return *shell->GetEditorHeader(); }
    NSelector& Presets() const { return *Header().GetPresetSelector(); }
    NControl& Bar() const { return *Header().GetBar(); }
    NControl& BarControl(const char* id) const { return *FindControl(Bar(), id); }

    /// Clicks the selector's item of `slot`.
    void PickPreset(int32_t slot) {
        const NRect item = Presets().GetItemRect(slot);
        ClickAt(Presets(), (item.left + item.right) / 2, (item.top + item.bottom) / 2);
        Pump();
    }
    /// The editor's tick, as the host's idle runs it.
    void Tick() {
        shell->ProcessUpdate();
        Pump();
    }

    NTestAutomationHost host;
    std::unique_ptr<Shell> shell;

private:
    int64_t phase_ = 0;
};

} // namespace shellhead
