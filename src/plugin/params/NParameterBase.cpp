#include "plugin/params/NParameterBase.h"

#include "foundation/events/NEventProcessor.h"
#include "plugin/audio/NAudioPluginEditorLink.h"
#include "plugin/effect/NParameterRandomizer.h"
#include "plugin/effect/NPlugin.h"
#include "plugin/params/NParameterPanel.h"

NString ParameterMainBase::GetParameterName(int32_t index) const {
    return index == 0 ? name_ : NString();
}

NString ParameterMainBase::GetParameterGroup(int32_t index) const {
    if (index != 0)
        return NString();
    return NComposeParameterName(NComposeParameterName(GetGroupText(), idQualifier_), groupName_);
}

void ParameterBase::Attach(NPlugin& plugin, NParameterDeclaration& declaration, int32_t declarationIndex,
                           NParameterPanel* const* panel) noexcept {
    plugin_ = &plugin;
    declaration_ = &declaration;
    declarationIndex_ = declarationIndex;
    panel_ = panel;
}

bool ParameterBase::CanRandomize() const {
    return declaration_->HasFlag(NParameterFlag::kRandomizable);
}

void ParameterBase::Randomize(double amount) {
    NRandomizeDeclaration(*declaration_, false, amount);
}

void ParameterBase::UpdateControl() {
    if (NParameterPanel* panel = GetPanel())
        panel->RefreshParameterControl(declarationIndex_);
}

void ParameterBase::NotifyChanged(bool silent) {
    if (silent)
        return;
    if (plugin_ != nullptr) {
        plugin_->OnParameterChanged(declarationIndex_);
        if (declaration_->HasFlag(NParameterFlag::kNeedsUpdate))
            plugin_->GetInfo().MarkParametersChanged();
    }
    if (panel_ != nullptr && GetOwner() != nullptr)
        GetOwner()->NeedUpdateEditor(this);
}

ParameterBaseCustom::~ParameterBaseCustom() = default;

void ParameterBaseCustom::SetContext(std::unique_ptr<NObject> context) noexcept {
    context_ = std::move(context);
}

bool ParameterBaseCustom::CanRandomize() const {
    return declaration_->HasFlag(NParameterFlag::kRandomizable);
}

void ParameterBaseCustom::UpdateControl() {
    const NAudioPluginEditorLink* link = NGetAudioPluginEditorLink();
    if (link != nullptr && link->HasWindowSystem())
        changeEvent_.Post(&gEventProcessor, NOnNotifyParams{nullptr, this});
}

void ParameterBaseCustom::NotifyChanged(bool silent) {
    if (!silent && GetOwner() != nullptr && changeEvent_.GetHandlerCount() > 0)
        GetOwner()->NeedUpdateEditor(this);
    changeCallbacks_.Invoke(NOnNotifyParams{nullptr, this});
}
