#include "editor/framework/NMainParameterPanel.h"

#include "foundation/NException.h"
#include "foundation/threads/NSynchronizer.h"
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
    // The effect's requests drop and rebuild wrappers under the plug-in lock: the table is read under it,
    // and only the wrapper's indices leave it. The host is told after the lock is released.
    int32_t first = 0;
    int32_t count = 0;
    {
        NSynchronizerLocker lock(adapter_.GetPluginLock());
        if (const ParameterBase* wrapper = adapter_.GetParameterControlTable().Find(declarationIndex)) {
            first = wrapper->GetFirstIndex();
            count = wrapper->GetParameterCount();
        }
    }
    for (int32_t index = first; index < first + count; ++index)
        adapter_.SendAutomationToHost(index, adapter_.GetParameter(index));
}

NMainParameterPanel& NBuildMainParameterPanel(NAudioEffectPluginToAudioPluginAdapter& adapter,
                                              NControl& container) {
    // It fills the container, so that an effect's own editor inside it grows with the window.
    auto& panel = container.AddChild<NMainParameterPanel>(adapter);
    container.SetLinkedControl(&panel);
    return panel;
}
