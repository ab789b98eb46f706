// NControl's value-control builders: here because they need the value control kinds.

#include "gui/controls/NControlGuards.h"
#include "gui/layout/NLayoutGrid.h"
#include "gui/widgets/NKnob.h"
#include "gui/widgets/NTracker.h"
#include "gui/widgets/NValueButton.h"
#include "values/NValue.h"

namespace {

/// The container's last layout when it is a grid, else a new two-column grid appended to it.
NLayoutGrid& LastGridOf(NControl& container) {
    const NList<NLayout*>& layouts = container.GetLayouts();
    if (layouts.GetCount() > 0)
        if (auto* grid = dynamic_cast<NLayoutGrid*>(layouts[layouts.GetCount() - 1]))
            return *grid;
    return container.MakeLayout<NLayoutGrid>(2);
}

} // namespace

NControlValue* NControl::AddValueControl(NValueControlKind kind, const NString& label, NString id,
                                         NOwnedPointer<NValue> value) {
    if (kind != NValueControlKind::Knob)
        return AddValueControlInRow(kind, label, std::move(id), std::move(value));
    NControlWriteLock lock(*this);
    auto& knob = AddChild<NKnob>(std::move(id), std::move(value));
    knob.SetLabel(NMakeTextContent(label));
    NLayoutGrid& grid = LastGridOf(*this);
    // The knob takes a whole row: one begun by other controls is left as it stands.
    if (grid.GetCursorColumn() != 0)
        grid.Append(grid.GetColumnCount() - grid.GetCursorColumn());
    grid.AddControl(knob);
    // The knob spans the row; the cell it covers is skipped.
    knob.SetSpans(2, 1);
    grid.Append(1);
    return &knob;
}

NControlValue* NControl::AddValueControlInRow(NValueControlKind kind, const NString& label, NString id,
                                              NOwnedPointer<NValue> value) {
    NControlWriteLock lock(*this);
    NControlValue* control = nullptr;
    switch (kind) {
    case NValueControlKind::Tracker:
    case NValueControlKind::Knob:
        control = &AddChild<NTracker>(std::move(id), std::move(value));
        break;
    case NValueControlKind::ValueButton:
        control = &AddChild<NValueButton>(std::move(id), std::move(value));
        break;
    default:
        return nullptr;
    }
    AddLabeledControl(label, control);
    return control;
}
