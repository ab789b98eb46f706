/*
 * Holds what the adapters for a whole edited object share: their group text, access to the
 * object's editor, cleaning of incoming values and the notice after a change. The editor is read
 * through the stored field address on each call, so that field may be set or cleared during the
 * adapter's life.
 */
#include "plugin/special/NSpecialParameterBase.h"

#include "plugin/effect/NParameterDeclaration.h"
#include "plugin/effect/NPlugin.h"
#include "plugin/special/NSpecialParameterLinks.h"

#include <algorithm>
#include <cmath>

ParameterSpecialMainBase::ParameterSpecialMainBase(const NString& name, NPlugin& plugin,
                                                   NObject** editorReference) noexcept
    : name_(name), plugin_(plugin), editorReference_(editorReference) {}

NString ParameterSpecialMainBase::GetParameterGroup(int32_t index) const {
    (void)index;
    return NComposeParameterName(GetGroupText(), name_);
}

NObject* ParameterSpecialMainBase::GetEditor() const noexcept {
    return editorReference_ != nullptr ? *editorReference_ : nullptr;
}

NSpecialParameterEditor* ParameterSpecialMainBase::GetEditorLink() const noexcept {
    return dynamic_cast<NSpecialParameterEditor*>(GetEditor());
}

bool ParameterSpecialMainBase::NormaliseInput(double& value) noexcept {
    // Tested before the clamp, because comparisons with NaN are false and `std::clamp` would hand
    // it back unchanged.
    if (std::isnan(value))
        return false;
    value = std::clamp(value, 0.0, 1.0);
    return true;
}

double ParameterSpecialMainBase::LeadingNumber(const NString& text) {
    const double t = text.ToDouble();
    return std::isfinite(t) ? t : 0.0;
}

void ParameterSpecialMainBase::NotifyChanged() {
    plugin_.OnParameterChanged(-1);
    if (GetEditor() != nullptr && GetOwner() != nullptr)
        GetOwner()->NeedUpdateEditor(this);
}
