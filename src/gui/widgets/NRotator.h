#pragma once

#include "gui/controls/NControlValue.h"
#include "gui/widgets/NValueDragGesture.h"

/// A rotary control turned by dragging vertically: moving up turns it up, four fine steps a pixel, one
/// with Ctrl or the middle button held, while the pointer stays still and hidden.
///
/// Input: left press or double click starts the drag (with `kTextEntry` and Shift held, the release opens
/// the text dialog instead); right press restores the default; wheel: one fine step a notch; End, Home,
/// the arrows: maximum, minimum, one step; Escape or Backspace during the drag: the value the press found.
/// Cursors: "link" where a release opens text entry, "hollow" while dragging, else "arrowud".
///
/// Changes the user makes post `changeEvent` (sender: the control); drags post `dragBeganEvent` and
/// `dragEndedEvent` around them. State: the value's attribute. The value is held as the constructor's
/// holder says. GUI thread only.
class NRotator : public NControlValue {
public:
    NRotator(NControl* parent, NString id, NValue* value);
    NRotator(NControl* parent, NString id, NOwnedPointer<NValue> value);

    bool ProcessKeyboardEvent(const NSystemEvent& event) override;
    bool OnMouseDownMoveResize(const NSystemEvent& event) override;
    NStdCursor GetCursorAt(int32_t x, int32_t y, NCursor*& cursor) override;
    void GetHelpText(NXMLItem& item) override;
    bool HasItemHints() override;

    const NValueDragGesture& GetGesture() const noexcept { return gesture_; }

protected:
    /// Whether a left click at a point of own coordinates with `modifiers` opens text entry: `kTextEntry`
    /// set and Shift held, or the point on the kind's text area.
    bool IsTextEntry(uint8_t modifiers, NPoint point);
    /// The part of the control a click on which types the value; none here.
    virtual bool IsInTextArea(NPoint point);

private:
    bool OnLeftPress(const NSystemEvent& event, NPoint point);
    bool OnRelease(const NSystemEvent& event, NPoint point, uint8_t button);

    NValueDragGesture gesture_;
};
