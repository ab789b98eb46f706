/*
 * Keeps the list of controls a layout holds and, in step with it, each control's owner pointer and
 * laidOut flag. Insert and Extract are where both sides change, and the other adding and removing
 * methods go through them. Sizes come from one ComputeSize, which is handed either the current or
 * the minimal size computer; here it adds nothing, and Arrange returns its rectangle unchanged.
 */
#include "gui/layout/NLayout.h"

#include "foundation/containers/NListStorage.h"
#include "gui/controls/NControl.h"
#include "gui/layout/NLayoutAttributes.h"
#include "gui/styles/NStyle.h"

#include <algorithm>

// A plastic control counts with its minimal width, another with its effective one; the border is
// added on both sides, so 80 with a border of 3 gives 86.
int32_t NLayout::CurrentSizeComputer::GetWidth(const NControl& control) const {
    const int32_t width =
        control.GetState().plastic ? control.GetMinimalSize().width : control.GetEffectiveSize().width;
    return width + 2 * control.GetLayoutBorderX();
}

int32_t NLayout::CurrentSizeComputer::GetHeight(const NControl& control) const {
    const int32_t height =
        control.GetState().plastic ? control.GetMinimalSize().height : control.GetEffectiveSize().height;
    return height + 2 * control.GetLayoutBorderY();
}

int32_t NLayout::MinimalSizeComputer::GetWidth(const NControl& control) const {
    int32_t width = control.GetMinimalSize().width;
    // A control with ratio 0 that is not plastic may not go below its present width: minimal 50,
    // effective 80 and border 5 give 90, but 60 with another ratio.
    if (control.GetLayoutRatioX() == 0 && !control.GetState().plastic)
        width = std::max(width, control.GetEffectiveSize().width);
    return width + 2 * control.GetLayoutBorderX();
}

int32_t NLayout::MinimalSizeComputer::GetHeight(const NControl& control) const {
    // A collapsed control takes no height at all, not even its borders.
    if (control.GetState().collapsed)
        return 0;
    int32_t height = control.GetMinimalSize().height;
    if (control.GetLayoutRatioY() == 0 && !control.GetState().plastic)
        height = std::max(height, control.GetHeight());
    return height + 2 * control.GetLayoutBorderY();
}

NLayout::~NLayout() {
    // Each pass takes out the first entry, so the loop ends; the controls are released, not
    // deleted, and keep no pointer to this layout.
    while (!controls_.IsEmpty())
        NLayout::Extract(*controls_[0]);
}

void NLayout::LoadFromXml(const NXMLItem& element) {
    NReadLayoutAttribute(element, "layoutspace", space_);
    NReadLayoutAttribute(element, "deflayoutborderx", defaultBorderX_);
    NReadLayoutAttribute(element, "deflayoutbordery", defaultBorderY_);
}

void NLayout::LoadControlPlacement(NControl&, const NXMLItem&) {}

void NLayout::Insert(NControl& control) {
    // A control is held by one layout: the one it leaves would otherwise keep it after its destruction.
    NLayout* former = control.GetOwnerLayout();
    // This must come before the new owner is set, because Extract clears laidOut and the owner
    // pointer. The search is needed because Extract throws for a control that is not in the list.
    if (former && former != this) {
        const NList<NControl*>& held = former->GetControls();
        if (std::find(held.begin(), held.end(), &control) != held.end())
            former->RemoveControl(control);
    }
    control.EditState().laidOut = true;
    // A negative default keeps the control's own border on that axis: defaults 4 and -1 over
    // borders 2 and 2 give 4 and 2.
    control.SetLayoutBorder(defaultBorderX_ >= 0 ? defaultBorderX_ : control.GetLayoutBorderX(),
                            defaultBorderY_ >= 0 ? defaultBorderY_ : control.GetLayoutBorderY());
    control.SetOwnerLayout(this);
    controls_.Add(&control);
}

void NLayout::Extract(NControl& control) {
    const auto found = std::find(controls_.begin(), controls_.end(), &control);
    if (found == controls_.end())
        NThrowIndexOutOfRange();
    controls_.RemoveAt(static_cast<int32_t>(found - controls_.begin()));
    control.EditState().laidOut = false;
    control.SetOwnerLayout(nullptr);
}

void NLayout::AddControl(NControl& control) {
    Insert(control);
    control.SetLayoutSpace(0);
    control.SetSpans(0, 0);
}

void NLayout::RemoveControl(NControl& control) {
    Extract(control);
}

NRect NLayout::Arrange(NControl&, const NRect& rectangle) {
    return rectangle;
}

void NLayout::ComputeSize(NControl&, NLayoutSizes&, const SizeComputer&) {}

void NLayout::ComputeMinimalSize(NControl& owner, NLayoutSizes& sizes) {
    ComputeSize(owner, sizes, MinimalSizeComputer());
}

void NLayout::ComputeCurrentSize(NControl& owner, NLayoutSizes& sizes) {
    ComputeSize(owner, sizes, CurrentSizeComputer());
}

uint8_t NLayout::GetPlasticDirections() {
    return 0;
}

void NLayout::SetDefaultBorders(int32_t x, int32_t y) noexcept {
    defaultBorderX_ = x;
    defaultBorderY_ = y;
}

int32_t NLayout::GetSpacing() const {
    // The style is taken from the first control, so an empty layout has no spacing; without a
    // style only space_ counts.
    if (controls_.IsEmpty())
        return 0;
    NStyle* style = controls_[0]->GetStyle();
    return (style ? style->GetMetric(NStdMetric::DefLayoutSpace) : 0) + space_;
}
