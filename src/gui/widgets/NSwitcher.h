#pragma once

#include "gui/controls/NControlValue.h"

class NRepeaterButton;
struct NOnClickParams;

/// A value with two small repeat buttons at its right ("Up" and "Down") and a menu of all its steps.
///
/// Input: a click in the client area of a discrete value (steps, no range) opens the step menu, as Return
/// does; the buttons, held, and the Up and Down keys step the value by the accelerated step, the wheel by
/// fine steps. Left and Right are not taken, so they move the focus. No drag, no restoring. Cursor: "link"
/// over a discrete value, else the base cursor.
///
/// Changes the user makes post `changeEvent` (sender: the switcher). State: the value's attribute. The
/// value is held as the constructor's holder says. The buttons are children of the switcher. GUI thread
/// only.
class NSwitcher : public NControlValue {
public:
    NSwitcher(NControl* parent, NString id, NValue* value);
    NSwitcher(NControl* parent, NString id, NOwnedPointer<NValue> value);

    bool ProcessKeyboardEvent(const NSystemEvent& event) override;
    NStdCursor GetCursorAt(int32_t x, int32_t y, NCursor*& cursor) override;
    void GetHelpText(NXMLItem& item) override;
    uint8_t GetPlasticDirections() override;
    bool HasItemHints() override;

    NRepeaterButton& GetUpButton() const noexcept { return *up_; }
    NRepeaterButton& GetDownButton() const noexcept { return *down_; }

    // Handlers of the buttons' clicks. (read)
    void OnUpClick(NOnClickParams& params);
    void OnDownClick(NOnClickParams& params);

private:
    void Initialize();
    /// The accelerated step by `direction`; Actualise and a posted change when the value moved.
    void StepAccelerated(int32_t direction);

    NRepeaterButton* up_ = nullptr;
    NRepeaterButton* down_ = nullptr;
};
