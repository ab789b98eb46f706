#pragma once

#include "data/module/NLibraryEntry.h"
#include "editor/equalizer/NEqualizerEditor.h"
#include "editor/framework/NEditorFrame.h"
#include "gui/system/NToolkitEditorLink.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "hosts/entries/NPluginEntries.h"
#include "hosts/shell/NNimbrelAudioEffectPlugin.h"
#include "plugin/adapter/NAdapterFrameBuilder.h"

#include <memory>

/// What the library's entries install for the shell's editor, for as long as this object lives: the
/// module, the toolkit's editor link, a frame builder (the editor layer's unless given) and the
/// equalizer's editor. The desktop stands in for hosts that have windows.
class ShellEditorInstalled {
public:
    explicit ShellEditorInstalled(NWindowSystemWindowless& desktop,
                                  NAdapterFrameBuilder& frames = NGetEditorFrameBuilder()) {
        NEnsureModuleInitialized();
        NSetAudioPluginEditorLink(&NGetToolkitEditorLink());
        desktop.SetOffersHostWindows(true);
        NSetAdapterFrameBuilder(&frames);
        NSetEqualizerEditorBuilder(&NGetEqualizerEditorBuilderOfEditor());
    }
    ~ShellEditorInstalled() {
        NSetEqualizerEditorBuilder(nullptr);
        NSetAdapterFrameBuilder(nullptr);
        NSetAudioPluginEditorLink(nullptr);
        NDestroyModuleInstance();
    }
    ShellEditorInstalled(const ShellEditorInstalled&) = delete;
    ShellEditorInstalled& operator=(const ShellEditorInstalled&) = delete;
};

/// The shell around the equalizer, as the entries make it.
inline std::unique_ptr<NNimbrelAudioEffectPlugin> MakeEqualizerShell() {
    auto shell = std::make_unique<NNimbrelAudioEffectPlugin>();
    shell->Initialize("NTessella", "Nimbrel", &NPlotShaperAudioEffectPluginInterface, {550, 400});
    return shell;
}
