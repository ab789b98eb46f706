/*
 * Turns mouse, wheel and key events into changes of one value or of the two limits of an interval.
 * Despite its name, ProcessKeyboardEvent takes pointer events too and sorts them to OnPress,
 * OnRelease, OnMove and OnKey; unused moves and keys go on to NControlValue. These handlers share
 * gesture_: a press begins a drag or a positioning in it, moves feed it, and a release or a loss
 * ends it. A press meant for text entry leaves no trace there, so press and release each ask
 * IsTextEntry, and the dialog opens on the release.
 */
#include "gui/widgets/NTracker.h"

#include "gui/controls/NControlGuards.h"
#include "gui/styles/NStyle.h"
#include "gui/widgets/NUsageHelp.h"
#include "values/NValue.h"

#include <array>

namespace {

constexpr const char* kDescription =
    "Tracker (also known an slider) is an alternative to common knob control. However the tracker is "
    "typically quite small, easy to use and capable of quite high precision and in most cases provides "
    "immediate text or similar representation of value you are editing.";

// The trailing true marks the lines about text entry. The array size must follow the list: a size
// too large leaves an empty line at the end, one too small does not compile.
constexpr std::array<NUsageLine, 6> kSingleValueHelp = {{
    {"<control>Click/drag using left mouse button</control> to change the value."},
    {"<control>Right mouse button</control> selects default value."},
    {"<control>Mouse wheel</control>, <control>arrow keys</control> and vertical drag using <control>middle "
     "mouse button</control> or using <control>left mouse button while holding Ctrl</control> modifies the "
     "value more accurately."},
    {"<control>Home key</control> configures minimal possible value, conversely <control>end key</control> "
     "setups a maximal one."},
    {"<control>Esc or Backspace keys</control> restore the original value when hit during dragging."},
    {"<control>Shift + left mouse button</control> lets you edit the value as text.", true},
}};

constexpr std::array<NUsageLine, 7> kIntervalHelp = {{
    {"<control>Click/drag using left mouse button</control> to change the bottom limit."},
    {"<control>Shift + left mouse button</control> lets you edit the bottom value as text.", true},
    {"<control>Click/drag using right mouse button</control> to change the top limit."},
    {"<control>Shift + right mouse button</control> lets you edit the top value as text.", true},
    {"<control>Mouse wheel</control>, <control>arrow keys</control> and vertical drag using <control>middle "
     "mouse button</control> or using <control>left mouse button while holding Ctrl</control> modifies the "
     "bottom limit more accurately."},
    {"<control>Esc or Backspace keys</control> restore the original value when hit during dragging."},
    {"<control>Home key</control> configures minimal possible value, conversely <control>End key</control> "
     "setups maximal one to the bottom limit. Hold <control>Alt key</control> to apply remarked tasks to the "
     "top limit."},
}};

/// Wheel notches move a tracker by this many fine steps.
constexpr int32_t kWheelFactor = 4;

} // namespace

// The span views a constant with static storage, so callers may keep it. It gives the single-value
// lines even where a tracker edits an interval, and rewording them changes the help of every
// control that uses them.
std::span<const NUsageLine> NTrackerUsageLines() noexcept {
    return kSingleValueHelp;
}

NTracker::NTracker(NControl* parent, NString id, NValue* value, NValue* second)
    : NControlValue(parent, std::move(id), value, second) {
    Initialize();
}

// The holders are moved on into NControlValue; the tracker keeps no pointer of its own and reads
// the values back through GetValue and GetSecondValue.
NTracker::NTracker(NControl* parent, NString id, NOwnedPointer<NValue> value, NOwnedPointer<NValue> second)
    : NControlValue(parent, std::move(id), std::move(value), std::move(second)) {
    Initialize();
}

void NTracker::Initialize() {
    // Adds to the options the base constructor left instead of replacing them.
    SetOptions(GetOptions() | kValueButton);
    EditState().showsMouseState = true;
    NSetUpValueControl(*this, NControlType::Tracker, 100, 0);
}

// Without a second value Alt is ignored, so callers can pass the result on without checking for a
// top limit themselves.
bool NTracker::IsTargetSecond(uint8_t modifiers) const noexcept {
    return GetSecondValue() != nullptr && (modifiers & kModAlt) != 0;
}

bool NTracker::IsTextEntry(uint8_t modifiers, NPoint point) {
    if ((GetOptions() & kTextEntry) == 0)
        return false;
    // Shift counts anywhere on the tracker; the point matters only without it. Without a style,
    // Shift is thus the one way to text entry.
    if ((modifiers & kModShift) != 0)
        return true;
    NStyle* style = GetStyle();
    return style != nullptr && NRectContainsPoint(style->GetTrackerValueButtonRectangle(*this), point);
}

double NTracker::PositionAt(int32_t x) {
    NStyle* style = GetStyle();
    return style != nullptr ? style->TrackerPositionToValue(*this, x) : 0.0;
}

bool NTracker::ProcessKeyboardEvent(const NSystemEvent& event) {
    // A pointer event that ends the gesture here is used up, so it cannot also begin a new one or
    // open the dialog. Other events are still handled below.
    if (gesture_.EndOnLoss(*this, event) && event.IsPointer())
        return true;
    const NPoint point = NEventPointIn(*this, event);
    switch (event.type) {
    case NSystemEventType::LeftButtonDown:
    case NSystemEventType::LeftDoubleClick:
    case NSystemEventType::RightButtonDown:
    case NSystemEventType::MiddleButtonDown:
        return OnPress(event, point);
    case NSystemEventType::LeftButtonUp:
    case NSystemEventType::RightButtonUp:
    case NSystemEventType::MiddleButtonUp:
        return OnRelease(event, point);
    case NSystemEventType::MouseMove:
        return OnMove(event, point);
    case NSystemEventType::MouseWheel:
        // Two notches forward give StepValue 8 fine steps, two back give -8.
        StepValue(kWheelFactor * event.GetWheelSteps(), IsTargetSecond(event.modifiers));
        return true;
    case NSystemEventType::KeyDown:
    case NSystemEventType::KeyUp:
        if (OnKey(event))
            return true;
        break;
    default:
        break;
    }
    return NControlValue::ProcessKeyboardEvent(event);
}

bool NTracker::OnPress(const NSystemEvent& event, NPoint point) {
    // Without a value the press is reported as unhandled and is not offered to the base class.
    if (GetValue() == nullptr)
        return false;
    const uint8_t modifiers = event.modifiers;
    const bool second = IsTargetSecond(modifiers);
    const bool ctrl = (modifiers & kModCtrl) != 0;
    switch (event.type) {
    case NSystemEventType::MiddleButtonDown:
        gesture_.BeginDrag(*this, point, kModMiddleButton, second);
        return true;
    case NSystemEventType::RightButtonDown:
        // Ctrl is tested before text entry, so Ctrl with Shift begins a fine drag, and the release
        // that ends it opens no dialog.
        if (ctrl)
            gesture_.BeginDrag(*this, point, kModRightButton, second);
        else if (IsTextEntry(modifiers, point))
            return true;
        else if (GetSecondValue() == nullptr)
            ResetToDefault();
        else {
            // The gesture has to begin before the value jumps: Escape returns to the value found
            // at the press, which would otherwise already be the new position.
            gesture_.BeginPositioning(*this, kModRightButton, true);
            SetNormalizedValue(PositionAt(point.x), true);
        }
        return true;
    // Only the left press and the left double click get here, so the second click of a pair acts
    // like the first.
    default:
        if (ctrl) {
            gesture_.BeginDrag(*this, point, kModLeftButton, second);
        } else if (!IsTextEntry(modifiers, point)) {
            // The left button always moves the bottom limit, and it is that one which Escape restores.
            gesture_.BeginPositioning(*this, kModLeftButton, false);
            SetNormalizedValue(PositionAt(point.x), false);
        }
        return true;
    }
}

bool NTracker::OnRelease(const NSystemEvent& event, NPoint point) {
    const uint8_t button = event.type == NSystemEventType::LeftButtonUp    ? kModLeftButton
                           : event.type == NSystemEventType::RightButtonUp ? kModRightButton
                                                                           : kModMiddleButton;
    // The second test covers another button let go during a gesture: with the left button
    // positioning, a right release is swallowed and opens no dialog.
    if (gesture_.EndOnRelease(*this, button) || gesture_.IsActive())
        return true;
    // Text entry is judged anew from the modifiers and the point of the release, so letting go of
    // Shift first, away from the value button, cancels the dialog.
    if (GetValue() == nullptr || button == kModMiddleButton || !IsTextEntry(event.modifiers, point))
        return true;
    if (button == kModLeftButton)
        PromptNewValue(false);
    else if (GetSecondValue() != nullptr)
        PromptNewValue(true);
    return true;
}

bool NTracker::OnMove(const NSystemEvent& event, NPoint point) {
    if (gesture_.IsDragging())
        gesture_.Step(*this, point, NValueDragGesture::kFineFactor);
    else if (gesture_.IsPositioning())
        SetNormalizedValue(PositionAt(point.x), gesture_.OnSecond());
    else
        return NControlValue::ProcessKeyboardEvent(event);
    return true;
}

bool NTracker::OnKey(const NSystemEvent& event) {
    // The gesture sees the key first, so a restore key is not taken for a value key. Value keys
    // need a value and follow Alt at the time of the key.
    if (gesture_.HandleRestoreKey(*this, event))
        return true;
    return GetValue() != nullptr && NProcessValueKey(*this, event, IsTargetSecond(event.modifiers));
}

bool NTracker::OnMouseDownMoveResize(const NSystemEvent& event) {
    // The result is dropped on purpose of order: the gesture is brought up to date first, and the
    // base class gets the event either way.
    gesture_.EndOnLoss(*this, event);
    return NControlValue::OnMouseDownMoveResize(event);
}

NStdCursor NTracker::GetCursorAt(int32_t x, int32_t y, NCursor*& cursor) {
    // A running gesture decides first, so the cursor does not turn into a link while the pointer
    // crosses the value button.
    if (gesture_.IsDragging())
        return NStdCursor::Hollow;
    if (gesture_.IsPositioning())
        return NStdCursor::Arrow;
    // No event is at hand here, so the modifiers are those held now; the test is the one OnRelease
    // makes.
    if (GetValue() != nullptr && IsTextEntry(NHeldModifiers(), {x, y}))
        return NStdCursor::Link;
    return NControlValue::GetCursorAt(x, y, cursor);
}

void NTracker::GetHelpText(NXMLItem& item) {
    NControlValue::GetHelpText(item);
    const bool textEntry = (GetOptions() & kTextEntry) != 0;
    // The choice is made at each call, from whether a second value is present then.
    if (GetSecondValue() != nullptr)
        NWriteUsageHelp(item, "Interval tracker", kDescription, kIntervalHelp, textEntry);
    else
        NWriteUsageHelp(item, "Tracker", kDescription, kSingleValueHelp, textEntry);
}

uint8_t NTracker::GetPlasticDirections() {
    return kPlasticWidth;
}

bool NTracker::HasItemHints() {
    return true;
}
