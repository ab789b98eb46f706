#pragma once

#include "gui/controls/NControlValue.h"
#include "gui/widgets/NValueDragGesture.h"

/// A small button showing the value, filled up to the value's position. It is dragged vertically (four
/// fine steps a pixel, one with Ctrl or the middle button, the pointer held still), or, for a value of 1
/// to 19 steps, opens the step menu on a click (`kStepMenuOnClick`, set by construction), or, while an
/// owner sets `kCycleSteps`, moves to the next step on a click and the previous one on a right click.
///
/// Input: left press drags unless a click has another use or Shift asks for text entry; middle press
/// drags; right press restores the default (with cycling and without Ctrl: the previous step); left
/// release: the next step while cycling, else the step menu, else with Shift (and `kTextEntry`) the text
/// dialog; a double click opens the text dialog (with `kTextEntry`); wheel: one fine step a notch; End,
/// Home, the arrows: maximum, minimum, one step. No restoring by Escape.
/// Cursors: "link" where a click has a use (menu, cycling, text entry with Shift), "hollow" while
/// dragging, else "arrowud".
///
/// Changes the user makes post `changeEvent` (sender: the button); drags post `dragBeganEvent` and
/// `dragEndedEvent` around them. State: the value's attribute. The value is held as the constructor's
/// holder says. GUI thread only.
class NValueButton : public NControlValue {
public:
    /// The bar behind the value's text.
    static constexpr uint8_t kValueBarOpacity = 50;
    /// Values with up to this many steps open their menu on a click.
    static constexpr int32_t kMaxStepsForMenuOnClick = 19;

    NValueButton(NControl* parent, NString id, NValue* value);
    NValueButton(NControl* parent, NString id, NOwnedPointer<NValue> value);

    /// The base reader; a value read from the description decides anew whether a click opens the menu.
    void LoadFromXml(const NXMLItem& element) override;
    bool ProcessKeyboardEvent(const NSystemEvent& event) override;
    bool OnMouseDownMoveResize(const NSystemEvent& event) override;
    NStdCursor GetCursorAt(int32_t x, int32_t y, NCursor*& cursor) override;
    void GetHelpText(NXMLItem& item) override;
    uint8_t GetPlasticDirections() override;
    bool HasItemHints() override;

    const NValueDragGesture& GetGesture() const noexcept { return gesture_; }

private:
    void Initialize();
    /// `kStepMenuOnClick` by the value's step count.
    void UpdateMenuOnClick();
    bool IsCycling(uint8_t modifiers) const noexcept;
    bool IsTextEntry(uint8_t modifiers) const noexcept;
    bool OnPress(const NSystemEvent& event, NPoint point);
    bool OnRelease(const NSystemEvent& event, uint8_t button);

    NValueDragGesture gesture_;
};
