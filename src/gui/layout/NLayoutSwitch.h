#pragma once

#include "gui/layout/NLayout.h"

/// Shows one of its controls at a time in the same place (the GUI description's "overlay"); its area is as
/// large as its largest control, whichever is shown.
class NLayoutSwitch : public NLayout {
public:
    /// Places the first visible control; a fixed direction leaves the rest of the rectangle to the next
    /// layout.
    NRect Arrange(NControl& owner, const NRect& rectangle) override;
    void ComputeSize(NControl& owner, NLayoutSizes& sizes, const SizeComputer& computer) override;
    /// The OR of every control's own directions, visible or not.
    uint8_t GetPlasticDirections() override;

    /// Shows `control` and hides the others (null hides all) without intermediate repaints; with `repaint`
    /// the parent is repainted once.
    void Select(NControl* control, bool repaint);
};
