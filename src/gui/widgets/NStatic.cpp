#include "gui/widgets/NStatic.h"

#include "gui/controls/NControlGuards.h"
#include "gui/layout/NLayoutGrid.h"

namespace {

constexpr int32_t kGrows = 100;
constexpr int32_t kKeepsSize = 0;

/// What every passive control of a form starts with: no tab stop, and the cursor of what lies under it.
void MakePassive(NControl& control) {
    NControlState& state = control.EditState();
    state.tabStop = false;
    state.passiveMouse = true;
}

} // namespace

NStatic::NStatic(NControl* parent, NString id, NContentRef content, bool grow)
    : NControlContent(parent, std::move(id), std::move(content)) {
    SetControlType(NControlType::Static);
    MakePassive(*this);
    SetLayoutRatio(grow ? kGrows : kKeepsSize, kGrows);
    ApplyDefaultSize();
}

NStatic::NStatic(NControl* parent, NString id, const NString& text, bool grow)
    : NStatic(parent, std::move(id), NMakeTextContent(text), grow) {}

NStaticMultiLine::NStaticMultiLine(NControl* parent, NString id, const NString& text, uint8_t textFormat)
    : NStatic(parent, std::move(id),
              NMakeTextContent(text, static_cast<uint8_t>(textFormat & ~NContentData::kSingleLineFormat))) {
    EditState().plastic = true;
    SetLayoutRatio(kGrows, kGrows);
}

NPanel::NPanel(NControl* parent, NString id, bool frame) : NControl(parent, std::move(id)) {
    SetControlType(frame ? NControlType::Panel : NControlType::Empty);
    MakePassive(*this);
    EditState().helpGroup = true;
    SetLayoutRatio(kGrows, kGrows);
    ApplyDefaultSize();
}

NSpacer::NSpacer(NControl* parent, NString id, NSize size) : NControl(parent, std::move(id)) {
    SetControlType(NControlType::Empty);
    SetMinimalClientSize(size.width, size.height);
    SetLayoutRatio(kKeepsSize, kKeepsSize);
    // The gap is its whole size: the minimal-size pass sizes it, no default size widens it.
    EditState().takesDefaultSize = false;
}

NContainer::NContainer(NControl* parent, NString id) : NPanel(parent, std::move(id), false) {}

NStatic* NControl::AddLabeledControl(const NString& text, NControl* control) {
    if (control == nullptr)
        return nullptr;
    NControlWriteLock lock(*this);
    // A row needs a grid: a last layout of another kind (a side layout, say) gets a grid after it.
    auto* grid = layouts_.IsEmpty() ? nullptr : dynamic_cast<NLayoutGrid*>(layouts_[layouts_.GetCount() - 1]);
    if (grid == nullptr)
        grid = &MakeLayout<NLayoutGrid>(2);
    auto& label = AddChild<NStatic>(control->GetID() + "Label", text);
    label.SetLayoutRatio(kKeepsSize, kKeepsSize);
    grid->AddControl(label);
    control->SetLayoutRatio(kGrows, control->GetLayoutRatioY());
    // The label starts as the control is, and follows it from now on.
    label.EditState().visible = control->GetState().visible;
    label.EditState().enabled = control->GetState().enabled;
    control->SetAttachedControl(&label);
    grid->AddControl(*control);
    return &label;
}
