#include "hosts/entries/NPluginInstance.h"

#include "editor/equalizer/NEqualizerEditor.h"
#include "editor/framework/NControllerEditorBuilder.h"
#include "editor/framework/NEditorFrame.h"
#include "gui/system/NToolkitEditorLink.h"
#include "hosts/entries/NPluginEntries.h"
#include "hosts/shell/NNimbrelAudioEffectPlugin.h"
#include "plugin/adapter/NAdapterEditorBuilder.h"
#include "plugin/adapter/NAdapterFrameBuilder.h"

namespace {

/// The editor's size until the user stores another.
constexpr NEditorSize kDefaultEditorSize{550, 400};

} // namespace

std::unique_ptr<NAudioPlugin> CreatePluginInstance() {
    NSetAudioPluginEditorLink(&NGetToolkitEditorLink());
    NSetAdapterEditorBuilder(&NGetControllerEditorBuilder());
    NSetAdapterFrameBuilder(&NGetEditorFrameBuilder());
    NSetEqualizerEditorBuilder(&NGetEqualizerEditorBuilderOfEditor());
    auto shell = std::make_unique<NNimbrelAudioEffectPlugin>();
    // Creates the effect, its parameters and the preset manager (owner the shell, named after the product,
    // no parent window until an editor exists); throws when the effect cannot be made.
    shell->Initialize(NString("NTessella"), NString("Nimbrel"), &NPlotShaperAudioEffectPluginInterface,
                      kDefaultEditorSize);
    return shell;
}
