#pragma once

#include "foundation/containers/NOwnedPointer.h"
#include "gui/controls/NControlContent.h"

#include <memory>
#include <utility>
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
    /// Wide enough for the widest text the value's format gives anywhere in its range, not only for the
    /// text shown now, so that the box neither clips nor grows as the value changes.
    void GetMinimalContentSize(int32_t& width, int32_t& height) override;
    /// The value bar (when its opacity is not 0 and there is a value), then the content.
    void Paint(NDrawer& drawer) override;
    /// Shows the value's text, or "<low> .. <high>" for a range, exchanging the ends when they crossed.
    void Actualise() override;
    bool SaveState(NXMLItem& item) override;
    /// Loads the value, then calls `stateLoadedCallbacks`.
    void LoadState(const NXMLItem& item) override;

    NValue* GetValue() const noexcept { return value_.Get(); }
    /// Replaces the value (the range's upper end stays): lets go of the one held before, deleting it when
    /// owned, takes `value` as its holder says (empty: the control shows and edits nothing), then
    /// actualises. (write)
    void SetValue(NOwnedPointer<NValue> value);
    /// The same with a borrowed value, which must outlive the control or the next replacement; null for
    /// none.
    void SetValue(NValue* value);
    NValue* GetSecondValue() const noexcept { return second_.Get(); }
    uint8_t GetOptions() const noexcept { return options_; }
    /// The width in pixels of the widest text the value's format gives, as the last minimal-size
    /// computation measured it; 0 before the first. Painters size a value box within the control by it.
    int32_t GetWidestTextWidth() const noexcept { return widestTextWidth_; }
    /// Values whose texts the value box is measured for besides the control's own, so that the boxes of
    /// controls shown one above the other take one width; borrowed, each must outlive the control or the
    /// next call. Read at the next minimal-size computation.
    void SetMeasuredWith(std::vector<const NValue*> values) { measuredWith_ = std::move(values); }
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
    /// The most steps a step menu lists. A value of more steps (a wide integer range) gets no menu: a list
    /// that long offers no choice, and making its texts and items would take time and memory without
    /// bound.
    static constexpr int32_t kMaxMenuSteps = 1000;

    /// Pops up the menu of the steps of a discrete value at the pointer when `kStepMenu` is set; nothing
    /// for any other value, nor for one of more than `kMaxMenuSteps` steps. A value of 20 or more steps of
    /// which five in a row begin with the same word (letters, compared without regard to case) gets a grid of
    /// step buttons, one column per run of such steps, that runs modally and has set the chosen step when
    /// this returns. Any other value gets a modeless menu of its steps, kept as the control's step menu until
    /// the next opening replaces it; its choice reaches `OnStepMenuItem` when it closes. Either way a choice
    /// posts the change (when it is another step) and a cancel changes nothing. Defined with the menus
    /// (gui/widgets).
    void OpenValueMenu();
    /// Opens the text-entry dialog for the value (or the upper end), owned by the control.
    void PromptNewValue(bool second);

    // Handlers.
    void OnValueTextEntered(NOnStringParams& params);
    void OnSecondValueTextEntered(NOnStringParams& params);
    /// Sets the chosen step; -1 (the menu closed without a choice) and ids past the last step do nothing.
    void OnStepMenuItem(NOnItemParams<int32_t>& params);
    /// The step menu closed: its chosen id goes to `OnStepMenuItem`. A close of any other window is
    /// ignored. Defined with the menus (gui/widgets).
    void OnValueMenuClosed(NOnNotifyParams& params);

    /// A drag or positioning gesture began and ended: posted with the control as sender around the changes
    /// it posts, so that a host can group them into one edit.
    NNotifyEvent dragBeganEvent;
    NNotifyEvent dragEndedEvent;

    /// The last ordinary step menu (an `NMenu`), open or closed; null before the first.
    NControl* GetStepMenu() const noexcept { return stepMenu_.get(); }

protected:
    /// The step menu (a menu window) while one exists; deleted with the control or by the next one.
    void SetStepMenu(std::unique_ptr<NControl> menu);

private:
    /// The texts of the steps of a discrete value of at most `kMaxMenuSteps` steps, in order; empty for any
    /// other. (read)
    std::vector<NString> GetStepTexts() const;
    /// The widest of the texts `value` shows at its ends, at tenths of its range and at its steps.
    NString WidestText(const NValue& value);
    /// The wider of two texts in the value's text format.
    NString Wider(NString first, NString second);
    /// The value's step index; 0 without a value. (read)
    int32_t GetCurrentStep() const;
    /// The modal grid of step buttons for `texts` grouped by `keys` (one per step); sets the chosen step.
    void RunGroupedValueMenu(const std::vector<NString>& texts, const std::vector<NString>& keys);
    /// The modeless menu of `texts` with step `current` as its current item, kept as the step menu.
    void ShowListValueMenu(const std::vector<NString>& texts, int32_t current);

    NOwnedPointer<NValue> value_;
    NOwnedPointer<NValue> second_;
    std::unique_ptr<NControl> stepMenu_;
    uint8_t valueBarOpacity_ = 0;
    int32_t widestTextWidth_ = 0;
    std::vector<const NValue*> measuredWith_;
    /// The open text-entry dialog; replaced by the next prompt once that one is open.
    std::unique_ptr<NControl> editDialog_;
    uint8_t options_ = kStepMenu | kTextEntry;
};
