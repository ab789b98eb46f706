#include "gui/widgets/NRotator.h"

#include "gui/widgets/NTracker.h"
#include "gui/widgets/NUsageHelp.h"
#include "values/NValue.h"

NRotator::NRotator(NControl* parent, NString id, NValue* value)
    : NControlValue(parent, std::move(id), value) {
    NSetUpValueControl(*this, NControlType::Rotator, 0, 0);
}

NRotator::NRotator(NControl* parent, NString id, NOwnedPointer<NValue> value)
    : NControlValue(parent, std::move(id), std::move(value)) {
    NSetUpValueControl(*this, NControlType::Rotator, 0, 0);
}

bool NRotator::IsInTextArea(NPoint) {
    return false;
}

bool NRotator::IsTextEntry(uint8_t modifiers, NPoint point) {
    return (GetOptions() & kTextEntry) != 0 && ((modifiers & kModShift) != 0 || IsInTextArea(point));
}

bool NRotator::ProcessKeyboardEvent(const NSystemEvent& event) {
    if (gesture_.EndOnLoss(*this, event) && event.IsPointer())
        return true;
    const NPoint point = NEventPointIn(*this, event);
    switch (event.type) {
    case NSystemEventType::LeftButtonDown:
    case NSystemEventType::LeftDoubleClick:
        return OnLeftPress(event, point);
    case NSystemEventType::RightButtonDown:
        if (GetValue() == nullptr)
            break;
        ResetToDefault();
        return true;
    case NSystemEventType::LeftButtonUp:
        return OnRelease(event, point, kModLeftButton);
    case NSystemEventType::MouseMove:
        if (!gesture_.IsDragging())
            break;
        gesture_.Step(*this, point, NValueDragGesture::FactorOf(*this, event));
        return true;
    case NSystemEventType::MouseWheel:
        StepValue(event.GetWheelSteps(), false);
        return true;
    case NSystemEventType::KeyDown:
    case NSystemEventType::KeyUp:
        if (gesture_.HandleRestoreKey(*this, event) ||
            (GetValue() != nullptr && NProcessValueKey(*this, event, false)))
            return true;
        break;
    default:
        break;
    }
    return NControlValue::ProcessKeyboardEvent(event);
}

bool NRotator::OnLeftPress(const NSystemEvent& event, NPoint point) {
    if (GetValue() == nullptr)
        return false;
    if (!IsTextEntry(event.modifiers, point))
        gesture_.BeginDrag(*this, point, kModLeftButton, false);
    return true;
}

bool NRotator::OnRelease(const NSystemEvent& event, NPoint point, uint8_t button) {
    if (gesture_.EndOnRelease(*this, button) || gesture_.IsActive())
        return true;
    if (GetValue() != nullptr && IsTextEntry(event.modifiers, point))
        PromptNewValue(false);
    return true;
}

bool NRotator::OnMouseDownMoveResize(const NSystemEvent& event) {
    gesture_.EndOnLoss(*this, event);
    return NControlValue::OnMouseDownMoveResize(event);
}

NStdCursor NRotator::GetCursorAt(int32_t x, int32_t y, NCursor*&) {
    if (gesture_.IsDragging())
        return NStdCursor::Hollow;
    if (GetValue() != nullptr && IsTextEntry(NHeldModifiers(), {x, y}))
        return NStdCursor::Link;
    return NStdCursor::ArrowUD;
}

void NRotator::GetHelpText(NXMLItem& item) {
    NControlValue::GetHelpText(item);
    NWriteUsageHelp(item, "Knob", "Knob is an alternative to trackers, which simulates physical knobs.",
                    NTrackerUsageLines(), (GetOptions() & kTextEntry) != 0);
}

bool NRotator::HasItemHints() {
    return true;
}
