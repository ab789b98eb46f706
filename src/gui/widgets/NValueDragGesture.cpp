#include "gui/widgets/NValueDragGesture.h"

#include "foundation/events/NEventProcessor.h"
#include "gui/controls/NControlGuards.h"
#include "gui/controls/NControlValue.h"
#include "gui/system/NWindowSystem.h"
#include "values/NValue.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kKeyBackspace = 8;
constexpr uint32_t kKeyEnd = 35;
constexpr uint32_t kKeyHome = 36;

void SetPressedFlag(NControlState& state, uint8_t button, bool pressed) noexcept {
    if (button == kModLeftButton)
        state.leftPressed = pressed;
    else if (button == kModMiddleButton)
        state.middlePressed = pressed;
    else if (button == kModRightButton)
        state.rightPressed = pressed;
}

/// The window hears of losing its activation before any of its controls does; a running gesture listens
/// through the window's event hooks for that while it lasts.
void HookWindow(NControl& control, bool hook) {
    NControlWriteLock lock(control);
    NTopLevelWindow* top = control.GetWindow()->GetTopLevel();
    if (top == nullptr)
        return;
    NList<NControl*>& hooks = top->eventHooks;
    int32_t index = hooks.GetCount() - 1;
    while (index >= 0 && hooks[index] != &control)
        --index;
    if (hook && index < 0)
        hooks.Add(&control);
    else if (!hook && index >= 0)
        hooks.RemoveAt(index);
}

bool IsLoss(const NControl& control, const NSystemEvent& event, uint8_t button) noexcept {
    switch (event.type) {
    case NSystemEventType::FocusLost:
    case NSystemEventType::Hiding:
    case NSystemEventType::MouseLeave:
        return true;
    case NSystemEventType::WindowFocus:
        return !event.windowGainedFocus;
    case NSystemEventType::MouseMove:
        return (event.modifiers & button) == 0 || !control.TakesInput();
    default:
        return event.IsPointer() && !control.TakesInput();
    }
}

} // namespace

void NValueDragGesture::BeginDrag(NControlValue& control, NPoint point, uint8_t button, bool second) {
    Begin(control, Mode::Drag, button, second);
    dragPoint_ = point;
}

void NValueDragGesture::BeginPositioning(NControlValue& control, uint8_t button, bool second) {
    Begin(control, Mode::Position, button, second);
}

void NValueDragGesture::Swallow(NControlValue& control, uint8_t button) {
    if (mode_ == Mode::Drag || mode_ == Mode::Position)
        Finish(control);
    mode_ = Mode::Held;
    button_ = button;
    hasSavedPosition_ = false;
    HookWindow(control, true);
}

void NValueDragGesture::Begin(NControlValue& control, Mode mode, uint8_t button, bool second) {
    if (mode_ == Mode::Drag || mode_ == Mode::Position)
        Finish(control);
    NValue* value = second ? control.GetSecondValue() : control.GetValue();
    {
        NControlReadLock lock(control);
        hasSavedPosition_ = value != nullptr;
        savedPosition_ = value != nullptr ? value->GetNormalized() : 0.0;
    }
    mode_ = mode;
    second_ = second && control.GetSecondValue() != nullptr;
    button_ = button;
    HookWindow(control, true);
    control.dragBeganEvent.Post(&gEventProcessor, NOnNotifyParams{nullptr, &control});
}

void NValueDragGesture::Finish(NControlValue& control) {
    const bool announced = mode_ == Mode::Drag || mode_ == Mode::Position;
    mode_ = Mode::None;
    button_ = 0;
    HookWindow(control, false);
    if (announced)
        control.dragEndedEvent.Post(&gEventProcessor, NOnNotifyParams{nullptr, &control});
}

void NValueDragGesture::Step(NControlValue& control, NPoint point, int32_t factor) {
    if (mode_ != Mode::Drag)
        return;
    const int64_t steps = static_cast<int64_t>(factor) * (static_cast<int64_t>(dragPoint_.y) - point.y);
    control.StepValue(static_cast<int32_t>(std::clamp<int64_t>(steps, INT32_MIN, INT32_MAX)), second_);
    if (point.x == dragPoint_.x && point.y == dragPoint_.y)
        return;
    if (!control.SetCursorPosition(dragPoint_.x, dragPoint_.y))
        dragPoint_ = point;
}

int32_t NValueDragGesture::FactorOf(const NControlValue& control, const NSystemEvent& event) noexcept {
    const bool fine =
        (event.modifiers & (kModCtrl | kModMiddleButton)) != 0 || control.GetState().middlePressed;
    return fine ? kFineFactor : kCoarseFactor;
}

bool NValueDragGesture::HandleRestoreKey(NControlValue& control, const NSystemEvent& event) {
    const bool restoreKey = event.key == kKeyEscape || event.key == kKeyBackspace;
    if (event.type == NSystemEventType::KeyUp && restoreKey && event.key == restoreKey_) {
        restoreKey_ = 0;
        return true;
    }
    if (event.type != NSystemEventType::KeyDown || !restoreKey || !hasSavedPosition_ ||
        (mode_ != Mode::Drag && mode_ != Mode::Position))
        return false;
    {
        NControlWriteLock lock(control);
        NValue* value = second_ ? control.GetSecondValue() : control.GetValue();
        if (value != nullptr && value->SetNormalized(savedPosition_)) {
            control.Actualise();
            control.PostChange();
        }
    }
    restoreKey_ = event.key;
    const uint8_t button = button_;
    Finish(control);
    // The press goes on until its release, which then does nothing.
    Swallow(control, button);
    return true;
}

bool NValueDragGesture::EndOnRelease(NControlValue& control, uint8_t button) {
    if (mode_ == Mode::None || button != button_)
        return false;
    Finish(control);
    return true;
}

bool NValueDragGesture::EndOnLoss(NControlValue& control, const NSystemEvent& event) {
    if (mode_ == Mode::None || !IsLoss(control, event, button_))
        return false;
    Abandon(control);
    return true;
}

void NValueDragGesture::Abandon(NControlValue& control) {
    const uint8_t button = button_;
    const NControlWatch self = control.Watch();
    Finish(control);
    {
        NControlWriteLock lock(control);
        SetPressedFlag(control.EditState(), button, false);
    }
    control.ReleaseMouse();
    if (self.IsAlive())
        control.UpdateCursorAtPointer();
}

NPoint NEventPointIn(const NControl& control, const NSystemEvent& event) noexcept {
    return {event.x - control.GetWindowX(), event.y - control.GetWindowY()};
}

bool NProcessValueKey(NControlValue& control, const NSystemEvent& event, bool second) {
    const bool down = event.type == NSystemEventType::KeyDown;
    if (!down && event.type != NSystemEventType::KeyUp)
        return false;
    switch (event.key) {
    case kKeyEnd:
        if (down)
            control.SetNormalizedValue(1.0, second);
        return true;
    case kKeyHome:
        if (down)
            control.SetNormalizedValue(0.0, second);
        return true;
    case kKeyLeft:
    case kKeyDown:
        if (down)
            control.StepValue(-1, second);
        return true;
    case kKeyUp:
    case kKeyRight:
        if (down)
            control.StepValue(1, second);
        return true;
    default:
        return false;
    }
}

uint8_t NHeldModifiers() noexcept {
    NWindowSystem* system = NControlWindowSystem();
    return system != nullptr ? system->GetKeyModifiers() : 0;
}

void NSetUpValueControl(NControl& control, NControlType type, int32_t ratioX, int32_t ratioY) {
    control.SetControlType(type);
    control.SetLayoutRatio(ratioX, ratioY);
    control.ApplyDefaultSize();
}
