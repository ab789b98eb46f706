#include "gui/widgets/NValueButton.h"

#include "gui/controls/NControlGuards.h"
#include "gui/widgets/NTracker.h"
#include "gui/widgets/NUsageHelp.h"
#include "values/NValue.h"

#include <array>

namespace {

constexpr const char* kDescription =
    "Value button is an alternative to the tracker and its main advantage is that it is very small. In "
    "some cases the button simply serves as a clickable item and a menu is shown when clicked. However "
    "mouse wheel and other controls still do work.";

constexpr NUsageLine kTextEntryLine = {
    "<control>Shift + left mouse button</control> or <control>double-click using left mouse "
    "button</control> lets you edit the value as text.",
    true};

} // namespace

NValueButton::NValueButton(NControl* parent, NString id, NValue* value)
    : NControlValue(parent, std::move(id), value) {
    Initialize();
}

NValueButton::NValueButton(NControl* parent, NString id, NOwnedPointer<NValue> value)
    : NControlValue(parent, std::move(id), std::move(value)) {
    Initialize();
}

void NValueButton::Initialize() {
    UpdateMenuOnClick();
    EditState().showsMouseState = true;
    SetValueBarOpacity(kValueBarOpacity);
    NSetUpValueControl(*this, NControlType::Edit, 100, 0);
}

void NValueButton::UpdateMenuOnClick() {
    const NValue* value = GetValue();
    const int count = value != nullptr ? value->GetStepCount() : 0;
    const bool menu = count >= 1 && count <= kMaxStepsForMenuOnClick;
    SetOptions(menu ? GetOptions() | kStepMenuOnClick : GetOptions() & ~kStepMenuOnClick);
}

void NValueButton::LoadFromXml(const NXMLItem& element) {
    NControlValue::LoadFromXml(element);
    NControlWriteLock lock(*this);
    UpdateMenuOnClick();
}

bool NValueButton::IsCycling(uint8_t modifiers) const noexcept {
    return (GetOptions() & kCycleSteps) != 0 && (modifiers & kModCtrl) == 0;
}

bool NValueButton::IsTextEntry(uint8_t modifiers) const noexcept {
    return (GetOptions() & kTextEntry) != 0 && (modifiers & kModShift) != 0;
}

bool NValueButton::ProcessKeyboardEvent(const NSystemEvent& event) {
    if (gesture_.EndOnLoss(*this, event) && event.IsPointer())
        return true;
    const NPoint point = NEventPointIn(*this, event);
    switch (event.type) {
    case NSystemEventType::LeftButtonDown:
    case NSystemEventType::MiddleButtonDown:
    case NSystemEventType::RightButtonDown:
        if (GetValue() == nullptr)
            break;
        return OnPress(event, point);
    case NSystemEventType::LeftDoubleClick:
        if (GetValue() == nullptr || (GetOptions() & kTextEntry) == 0)
            break;
        // The release that follows belongs to the double click.
        gesture_.Swallow(*this, kModLeftButton);
        PromptNewValue(false);
        return true;
    case NSystemEventType::LeftButtonUp:
        return OnRelease(event, kModLeftButton);
    case NSystemEventType::MiddleButtonUp:
        return OnRelease(event, kModMiddleButton);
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
        if (GetValue() != nullptr && NProcessValueKey(*this, event, false))
            return true;
        break;
    default:
        break;
    }
    return NControlValue::ProcessKeyboardEvent(event);
}

bool NValueButton::OnPress(const NSystemEvent& event, NPoint point) {
    const uint8_t modifiers = event.modifiers;
    switch (event.type) {
    case NSystemEventType::MiddleButtonDown:
        gesture_.BeginDrag(*this, point, kModMiddleButton, false);
        return true;
    case NSystemEventType::RightButtonDown:
        if (IsCycling(modifiers))
            StepDiscrete(-1);
        else
            ResetToDefault();
        return true;
    default:
        if ((GetOptions() & (kStepMenuOnClick | kCycleSteps)) == 0 && !IsTextEntry(modifiers))
            gesture_.BeginDrag(*this, point, kModLeftButton, false);
        return true;
    }
}

bool NValueButton::OnRelease(const NSystemEvent& event, uint8_t button) {
    if (gesture_.EndOnRelease(*this, button) || gesture_.IsActive() || button != kModLeftButton ||
        GetValue() == nullptr)
        return true;
    if (IsCycling(event.modifiers))
        StepDiscrete(1);
    else if ((GetOptions() & kStepMenuOnClick) != 0)
        OpenValueMenu();
    else if (IsTextEntry(event.modifiers))
        PromptNewValue(false);
    return true;
}

bool NValueButton::OnMouseDownMoveResize(const NSystemEvent& event) {
    gesture_.EndOnLoss(*this, event);
    return NControlValue::OnMouseDownMoveResize(event);
}

NStdCursor NValueButton::GetCursorAt(int32_t, int32_t, NCursor*&) {
    if (gesture_.IsDragging())
        return NStdCursor::Hollow;
    if (GetValue() != nullptr &&
        ((GetOptions() & (kStepMenuOnClick | kCycleSteps)) != 0 || IsTextEntry(NHeldModifiers())))
        return NStdCursor::Link;
    return NStdCursor::ArrowUD;
}

void NValueButton::GetHelpText(NXMLItem& item) {
    NControlValue::GetHelpText(item);
    const std::span<const NUsageLine> shared = NTrackerUsageLines().first(4);
    std::array<NUsageLine, 5> lines{};
    std::copy(shared.begin(), shared.end(), lines.begin());
    lines[4] = kTextEntryLine;
    NWriteUsageHelp(item, "Value button", kDescription, lines, (GetOptions() & kTextEntry) != 0);
}

uint8_t NValueButton::GetPlasticDirections() {
    return kPlasticWidth;
}

bool NValueButton::HasItemHints() {
    return true;
}
