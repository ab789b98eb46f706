#pragma once

#include "foundation/containers/NOwnedPointer.h"
#include "gui/controls/NControlContent.h"

#include <memory>
#include <vector>

class NValue;

/// Makes the value that a value element of a GUI description describes ("value" and "maxvalue" below a
/// value control's element); null when its "type" names no value type. The GUI description loader installs
/// it; without one, value controls read only their common and content attributes.
using NValueElementLoader = std::unique_ptr<NValue> (*)(const NXMLItem& element);
/// Installs the loader (null removes it). Done once at start-up, before any description is loaded.
void NSetValueElementLoader(NValueElementLoader loader) noexcept;

/// The base of the controls that show and edit a value (knobs, rotators, trackers, switchers, value
/// buttons), or two values forming a range. Its content follows the value; changes end with
/// `Actualise` and a posted change, so that the value's owner hears of them on the GUI thread.
///
/// Each value is either borrowed, and must then outlive the control, or owned, and deleted with the
/// control or when a description replaces it; the holder of each says which. The options are behaviour
/// only.
class NControlValue : public NControlContent {
public:
    /// The behaviour options of `GetOptions`.
    enum Options : uint8_t {
        /// A discrete value offers a menu of its steps.
        kStepMenu = 4,
        /// The user may type a value.
        kTextEntry = 8,
        /// A tracker shows a value button where its style draws one.
        kValueButton = 16,
        /// A value button's click moves to the next step, its right click to the previous one.
        kCycleSteps = 32,
        /// A value button's click opens the step menu (values of 1 to 19 steps).
        kStepMenuOnClick = 64,
    };

    /// One entry of the step menu: the step's index as its id, its text, and whether it is the value's
    /// current step.
    struct StepMenuItem {
        int32_t id = 0;
        NString caption;
        bool current = false;
    };

    /// Borrows `value` and `second`, the upper end of a range or null.
    NControlValue(NControl* parent, NString id, NValue* value, NValue* second = nullptr);
    /// Holds `value` and `second` (the upper end of a range, or empty) as their holders say: owned or
    /// borrowed.
    NControlValue(NControl* parent, NString id, NOwnedPointer<NValue> value,
                  NOwnedPointer<NValue> second = {});
    ~NControlValue() override;

    /// The common and content attributes, then the values of the "value" and "maxvalue" sub-elements, which
    /// the control owns from then on (a missing sub-element keeps the value as it is). (write)
    void LoadFromXml(const NXMLItem& element) override;
    void OnPlacementChanged() override;
    /// The value bar (when its opacity is not 0 and there is a value), then the content.
    void Paint(NDrawer& drawer) override;
    /// Shows the value's text, or "<low> .. <high>" for a range, exchanging the ends when they crossed.
    void Actualise() override;
    bool SaveState(NXMLItem& item) override;
    /// Loads the value, then calls `stateLoadedCallbacks`.
    void LoadState(const NXMLItem& item) override;

    NValue* GetValue() const noexcept { return value_.Get(); }
    NValue* GetSecondValue() const noexcept { return second_.Get(); }
    uint8_t GetOptions() const noexcept { return options_; }
    void SetOptions(uint8_t options) noexcept { options_ = options; }
    /// 0 draws no bar; 1 to 255 its opacity.
    void SetValueBarOpacity(uint8_t opacity) noexcept { valueBarOpacity_ = opacity; }

    /// Moves the value (or the range's upper end) by fine steps.
    void StepValue(int32_t steps, bool second);
    void ResetToDefault();
    /// `position` is clamped into 0 to 1.
    void SetNormalizedValue(double position, bool second);
    /// A value with steps and no range.
    bool IsDiscrete() const;
    /// The next or previous step, wrapping at both ends.
    void StepDiscrete(int32_t delta);
    /// One item per step of a discrete value; none for any other. (read)
    std::vector<StepMenuItem> GetStepMenuItems() const;
    /// Pops up the step menu of a discrete value when `kStepMenu` is set; its choice reaches
    /// `OnStepMenuItem`. False when there is nothing to offer.
    bool OpenStepMenu();
    /// Opens the text-entry dialog for the value (or the upper end), owned by the control.
    void PromptNewValue(bool second);

    // Handlers.
    void OnValueTextEntered(NOnStringParams& params);
    void OnSecondValueTextEntered(NOnStringParams& params);
    /// Sets the chosen step; -1 (the menu closed without a choice) and ids past the last step do nothing.
    void OnStepMenuItem(NOnItemParams<int32_t>& params);

    /// A drag or positioning gesture began and ended: posted with the control as sender around the changes
    /// it posts, so that a host can group them into one edit.
    NNotifyEvent dragBeganEvent;
    NNotifyEvent dragEndedEvent;

protected:
    /// The step menu (a menu window) while one exists, for widgets that build and show it; deleted with the
    /// control or by the next one.
    void SetStepMenu(std::unique_ptr<NControl> menu);
    /// Shows the step menu with `items` at the pointer. The pop-up comes with the menus; until then the
    /// request ends here.
    virtual void ShowStepMenu(std::vector<StepMenuItem> items);

private:
    NOwnedPointer<NValue> value_;
    NOwnedPointer<NValue> second_;
    std::unique_ptr<NControl> stepMenu_;
    uint8_t valueBarOpacity_ = 0;
    /// The open text-entry dialog; replaced by the next prompt once that one is open.
    std::unique_ptr<NControl> editDialog_;
    uint8_t options_ = kStepMenu | kTextEntry;
};
