#pragma once

#include "gui/widgets/NRotator.h"

/// A rotary control with a label: the style draws the knob image in the square at the left, and the
/// control shows its label over the value's text. It turns as `NRotator` does; a click on the label area
/// (the client area right of that square, x > height) types the value instead, as Shift with a click
/// does, and shows the "link" cursor.
///
/// The label is painted in the bold font while the knob's own font is "normal", else in the knob's font;
/// the minimal size holds both the label and the value's text, each in its own half. Events and state as
/// `NRotator`. GUI thread only.
class NKnob : public NRotator {
public:
    NKnob(NControl* parent, NString id, NValue* value);
    NKnob(NControl* parent, NString id, NOwnedPointer<NValue> value);
    ~NKnob() override;

    /// Shows `label` (a private copy, single-line and centred) above the value. (write, then the content
    /// lock)
    void SetLabel(NContentRef label);
    NContentRef GetLabel();

    /// The larger width of the value's text and the label, and twice the larger height: each has a half.
    void GetMinimalContentSize(int32_t& width, int32_t& height) override;
    /// The label in the upper half of the content rectangle, the value's text in the lower half.
    void Paint(NDrawer& drawer) override;
    uint8_t GetPlasticDirections() override;

protected:
    bool IsInTextArea(NPoint point) override;

private:
    /// The label's font: "bold" for a knob in the "normal" font, else the knob's.
    NStdFont GetLabelFont() const noexcept;
    /// Gives the label its font id for measuring and painting. (content lock held)
    void ApplyLabelFont();
    /// Widens and heightens a size to the label's, measured in the label font.
    void FitLabel(int32_t& width, int32_t& height);

    NContentRef label_;
    /// The label takes the knob's (label) font rather than one of its own.
    bool labelFollowsFont_ = true;
};
