#include "editor/framework/NMainParameterPanel.h"

#include "foundation/NException.h"
#include "plugin/adapter/NAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/params/NParameterBase.h"
#include "plugin/params/NParameterBuilder.h"

NMainParameterPanel::NMainParameterPanel(NControl* parent, NAudioEffectPluginToAudioPluginAdapter& adapter)
    : NPluginParameters(parent, "MainPluginParameters", false, false), adapter_(adapter) {
    SetPlugin(adapter.GetEffectHost(), false);
    adapter_.MainParameterPanel() = this;
}

NMainParameterPanel::~NMainParameterPanel() {
    if (adapter_.MainParameterPanel() == this)
        adapter_.MainParameterPanel() = nullptr;
    NCatchAll("NMainParameterPanel::~NMainParameterPanel", [this] { DetachPlugin(); });
}

void NMainParameterPanel::OnParameterValueChanged(int32_t declarationIndex) {
    if (ParameterBase* wrapper = adapter_.GetParameterControlTable().Find(declarationIndex))
        wrapper->SendAllAutomation();
}

NMainParameterPanel& NBuildMainParameterPanel(NAudioEffectPluginToAudioPluginAdapter& adapter,
                                              NControl& container) {
    // It fills the container, so that an effect's own editor inside it grows with the window.
    auto& panel = container.AddChild<NMainParameterPanel>(adapter);
    container.SetLinkedControl(&panel);
    return panel;
}
