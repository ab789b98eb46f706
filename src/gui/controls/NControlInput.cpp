/*
 * Routes system events through the control tree and keeps the focus, hover and capture links that
 * the routing follows. Pointer events descend by position or along the capture chain, key events
 * along the focus chain, and other events go to the addressed control alone. At a control the
 * style is asked first, then the control's early handler; its ordinary handler runs if nothing
 * further down took the event, and a window offers the remainder to its hooks. The second half
 * covers cursor shapes, moving and resizing a window, and dropped files. Since handlers may delete
 * controls, a true result also means that the caller must stop.
 */
#include "gui/controls/NControl.h"

#include "foundation/events/NEventProcessor.h"
#include "gui/controls/NControlGuards.h"
#include "gui/styles/NStyle.h"
#include "gui/system/NWindowSystem.h"
#include "gui/system/NWindows.h"
#include "plugin/audio/NAudioPluginEditorLink.h"

#include <algorithm>
#include <vector>

// Input runs on the GUI thread. A control's own handler may delete controls of its tree (a list that
// rebuilds its rows, a panel that replaces its page), so every step that calls out to a handler or to the
// style is followed by a look at the control's watch, and nothing of a deleted control is touched again.
// The window lock nests, so handlers may run while a step holds it; the window itself outlives its input.

namespace {

constexpr bool IsButtonUp(NSystemEventType type) noexcept {
    return type == NSystemEventType::LeftButtonUp || type == NSystemEventType::RightButtonUp ||
           type == NSystemEventType::MiddleButtonUp;
}

constexpr bool IsDoubleClick(NSystemEventType type) noexcept {
    // Relies on the double-click types standing next to each other, from left to middle.
    return type >= NSystemEventType::LeftDoubleClick && type <= NSystemEventType::MiddleDoubleClick;
}

/// The button of a press, release or double click: 0 left, 1 right, 2 middle (the order of the types).
constexpr int ButtonOf(NSystemEventType type) noexcept {
    // Holds only while the button types come in groups of three that begin at a multiple of 3. A
    // type with the value 4, for instance, gives 1, the right button.
    return static_cast<int>(type) % 3;
}

bool IsPressed(const NControlState& state, int button) noexcept {
    return button == 0 ? state.leftPressed : button == 1 ? state.rightPressed : state.middlePressed;
}

void SetPressed(NControlState& state, int button, bool pressed) noexcept {
    if (button == 0)
        state.leftPressed = pressed;
    else if (button == 1)
        state.rightPressed = pressed;
    else
        state.middlePressed = pressed;
}

/// Presses and the hover repaint a control that shows the mouse state, unless it is passive.
void InvalidateMouseState(NControl& control) {
    const NControlState& state = control.GetState();
    if (state.showsMouseState && !state.passiveMouse)
        control.InvalidateInWindow();
}

bool IsKeyOfFocusWalk(uint32_t key) noexcept {
    return key == kKeyTab || key == kKeyLeft || key == kKeyUp || key == kKeyRight || key == kKeyDown;
}

NSystemEvent MakeHoverEvent(const NControl& control, NSystemEventType type) {
    NSystemEvent event;
    event.type = type;
    // Entering and leaving have no position of their own, so the current pointer position in
    // window coordinates is used.
    const NPoint point = control.GetCursorPosition();
    event.x = point.x;
    event.y = point.y;
    event.modifiers = NGetMouseKeyState();
    return event;
}

/// Offers an event that the routing left unhandled to the window's event hooks, in order, until one takes
/// it. A hook deleted by an earlier one is skipped.
bool OfferToEventHooks(NControl& window, const NSystemEvent& event) {
    // The hooks are copied as watches under the lock and called after it is released. A hook may
    // therefore change the list or delete another hook while the loop runs.
    std::vector<NControlWatch> hooks;
    {
        NControlReadLock lock(window);
        const NList<NControl*>& list = window.GetTopLevel()->eventHooks;
        hooks.reserve(static_cast<size_t>(list.GetCount()));
        for (NControl* hook : list)
            hooks.push_back(hook->Watch());
    }
    for (const NControlWatch& hook : hooks)
        if (NControl* control = hook.Get(); control != nullptr && control->OnMouseDownMoveResize(event))
            return true;
    return false;
}

/// Walks the tab ring by `step` from the neighbour of `from` to the first control that can take the focus,
/// or back to `from`; null when the ring is not built.
template <class Step> NControl* FindFocusableInRing(const NControl& from, Step step) {
    NControl* control = step(from);
    if (control == nullptr)
        return nullptr;
    // Passes over controls that cannot take the focus. In a ring A, B, C with B disabled, starting
    // at A ends at C. If none qualifies, the walk comes back to A, which is returned without being
    // tested.
    while (control != &from && control != nullptr && !control->CanTakeFocus())
        control = step(*control);
    return control != nullptr ? control : const_cast<NControl*>(&from);
}

} // namespace

// ---- Focus.

bool NControl::HasFocus() const {
    NControlReadLock lock(*this);
    return window_->topLevel_->focusedControl == this;
}

// Checks that the focus links lead from the window down to this control. The focused control may
// be this one or one of its descendants.
bool NControl::IsOnFocusChain() const {
    NControlReadLock lock(*this);
    if (window_->topLevel_->focusedControl == nullptr)
        return false;
    for (const NControl* control = this; control->parent_ != nullptr; control = control->parent_)
        if (control->parent_->focusChild_ != control)
            return false;
    return true;
}

// The control and its ancestors must be enabled, and each link between them must be open from one
// side: either the child takes input through its parent or the parent passes input to its
// children. The walk fails at the first closed link.
bool NControl::TakesInput() const {
    NControlReadLock lock(*this);
    for (const NControl* control = this; control->state_.enabled; control = control->parent_) {
        const NControl* parent = control->parent_;
        if (parent == nullptr)
            return true;
        if (!control->state_.inputThroughParent && !parent->state_.passesInputToChildren)
            return false;
    }
    return false;
}

bool NControl::CanTakeFocus() const {
    NControlReadLock lock(*this);
    if (!state_.tabStop || !state_.focusable || !TakesInput())
        return false;
    if (IsShownOnScreen())
        return true;
    NWindowSystem* system = NControlWindowSystem();
    // Being hidden only rules the focus out while the window is really on screen. Before that, a
    // control may be given the focus in advance.
    return system == nullptr || !window_->state_.hasSystemWindow || !system->IsWindowVisible(*window_);
}

NControl* NControl::NextFocusable() const {
    NControlReadLock lock(*this);
    return FindFocusableInRing(*this, [](const NControl& control) { return control.GetNextInTabRing(); });
}

NControl* NControl::PreviousFocusable() const {
    NControlReadLock lock(*this);
    return FindFocusableInRing(*this, [](const NControl& control) { return control.GetPreviousInTabRing(); });
}

// Moves the focus in two stages: the links are changed under the lock, then the old and the new
// control are notified. Handlers of the two notices therefore already see the new state. The
// watches are needed because activating the window or either notice may delete controls.
void NControl::SetFocus() {
    const NControlWatch self = Watch();
    if (IsWindow()) {
        ActivateWindow();
        if (!self.IsAlive())
            return;
    }
    NControlWatch previous;
    {
        NControlWriteLock lock(*this);
        NTopLevelWindow& top = *window_->topLevel_;
        // Checked under the lock and after the activation, which may itself have moved the focus.
        if (top.focusedControl == this || !CanTakeFocus())
            return;
        if (top.focusedControl != nullptr)
            previous = top.focusedControl->Watch();
        top.focusedControl = this;
        // Ends the chain at this control, so key events coming down from the window stop here and
        // do not follow an older link to a child.
        focusChild_ = nullptr;
        for (NControl* control = this; control->parent_ != nullptr; control = control->parent_)
            control->parent_->focusChild_ = control;
    }
    NSystemEvent event;
    // The old control hears of its loss before the new one hears of its gain. It is reached
    // through the watch because it may be gone by now.
    if (NControl* old = previous.Get()) {
        event.type = NSystemEventType::FocusLost;
        old->RouteSystemEvent(event);
    }
    if (self.IsAlive()) {
        event.type = NSystemEventType::FocusGained;
        RouteSystemEvent(event);
    }
}

NControl* NControl::FindInitialFocus() {
    NControl* found = nullptr;
    {
        NControlReadLock lock(*this);
        const auto search = [&found](auto& self, NControl& control) -> void {
            // Searches depth first in child order and descends only into children that cannot take
            // the focus themselves, so a focusable container is preferred to its contents.
            for (NControl* child : control.children_) {
                if (found != nullptr)
                    return;
                if (child->CanTakeFocus())
                    found = child;
                else
                    self(self, *child);
            }
        };
        search(search, *window_);
        // An existing focus is not disturbed: the candidate is reported, but only a window without
        // a focused control has it set.
        if (found == nullptr || window_->topLevel_->focusedControl != nullptr)
            return found;
    }
    found->SetFocus();
    return found;
}

void NControl::FocusNext() {
    if (NControl* next = NextFocusable())
        next->SetFocus();
}

void NControl::FocusPrevious() {
    if (NControl* previous = PreviousFocusable())
        previous->SetFocus();
}

// ---- Hover and capture.

void NControl::SetHoverChild(NControl* child) {
    NControlWriteLock lock(*this);
    if (child == hoverChild_)
        return;
    // OnMouseLeave calls handlers that may delete this control or the new child. The new link is
    // therefore read from the watch afterwards and becomes null if the child is gone.
    const NControlWatch self = Watch();
    const NControlWatch next = child != nullptr ? child->Watch() : NControlWatch();
    if (NControl* old = hoverChild_)
        old->OnMouseLeave();
    if (self.IsAlive())
        hoverChild_ = next.Get();
}

// Builds the capture chain from the inside out: each ancestor records which child leads to the
// holder, and the top-level window finally asks the window system for the mouse. RoutePointerEvent
// follows these links down again.
void NControl::CaptureMouseFor(NControl* child) {
    NControlWriteLock lock(*this);
    const NControlWatch self = Watch();
    captureChild_ = child;
    // The hover goes along with the capture, so a child that was hovered before receives its leave
    // notice.
    if (hoverChild_ != child) {
        SetHoverChild(child);
        if (!self.IsAlive())
            return;
    }
    if (parent_ != nullptr) {
        parent_->CaptureMouseFor(this);
    } else if (NWindowSystem* system = NControlWindowSystem()) {
        system->SetMouseCapture(*this, true);
    }
}

void NControl::CaptureMouse() {
    NControlWriteLock lock(*this);
    // An empty link marks this control as the end of the chain, which is what HoldsParentCapture
    // tests.
    captureChild_ = nullptr;
    if (parent_ != nullptr) {
        parent_->CaptureMouseFor(this);
    } else if (NWindowSystem* system = NControlWindowSystem()) {
        system->SetMouseCapture(*this, true);
    }
}

void NControl::ReleaseMouseChain() {
    NControlWriteLock lock(*this);
    // Clears the links from here up to the window, since a leftover one would keep steering
    // pointer events to its child.
    for (NControl* control = this; control != nullptr; control = control->parent_)
        control->captureChild_ = nullptr;
    if (NWindowSystem* system = NControlWindowSystem())
        system->SetMouseCapture(*window_, false);
}

void NControl::ReleaseMouse() {
    // Starting at the parent is enough after CaptureMouse, which emptied the holder's own link.
    if (parent_ != nullptr)
        parent_->ReleaseMouseChain();
    else
        ReleaseMouseChain();
}

bool NControl::HoldsParentCapture() const {
    NControlReadLock lock(*this);
    return parent_ != nullptr && parent_->captureChild_ == this && captureChild_ == nullptr;
}

void NControl::UpdateHover(int32_t x, int32_t y, NControl* child) {
    const NControlWatch self = Watch();
    {
        NControlReadLock lock(*this);
        // The hover is frozen while the mouse is captured at or below this control, or the window
        // is being moved or resized. Otherwise dragging across other controls would highlight
        // them.
        if (captureChild_ != nullptr || window_->state_.moveResizeTracking || HoldsParentCapture())
            return;
    }
    // A caller that already knows the child passes it to save the search. Null means that it is
    // looked up here.
    SetHoverChild(child != nullptr ? child : FindChildAt(x, y));
    if (!self.IsAlive())
        return;
    NWindowSystem* system = NControlWindowSystem();
    // If the system reports the pointer leaving, any event reaching this point proves that it is
    // over the control, and leaving is not derived here. Without that report both changes are read
    // from the visible rectangle.
    const bool tracksLeave = system != nullptr && (system->GetCapabilities() & kTracksMouseLeave) != 0;
    const bool inside = NRectContainsPoint(visibleRectangle_, {x - windowX_, y - windowY_});
    if (!state_.hovered && (tracksLeave || inside))
        OnMouseEnter();
    else if (state_.hovered && !tracksLeave && !inside)
        OnMouseLeave();
}

// Sets the flag before calling anyone, so an UpdateHover made from a handler does not enter the
// control a second time.
void NControl::OnMouseEnter() {
    const NControlWatch self = Watch();
    {
        NControlWriteLock lock(*this);
        state_.hovered = true;
    }
    if (parent_ != nullptr) {
        // The parent first sends the previously hovered sibling its leave notice, so that notice
        // comes before this control's enter event.
        parent_->SetHoverChild(this);
        if (!self.IsAlive())
            return;
    }
    RouteSystemEvent(MakeHoverEvent(*this, NSystemEventType::MouseEnter));
    if (self.IsAlive() && IsWindow())
        if (NWindowSystem* system = NControlWindowSystem())
            system->TrackMouseLeave(*this, true);
}

// Notifies from the inside out: the hovered child leaves first, then this control's links are
// cleared and its own event is sent.
void NControl::OnMouseLeave() {
    const NControlWatch self = Watch();
    if (IsWindow())
        if (NWindowSystem* system = NControlWindowSystem())
            system->TrackMouseLeave(*this, false);
    SetHoverChild(nullptr);
    if (!self.IsAlive())
        return;
    {
        NControlWriteLock lock(*this);
        state_.hovered = false;
        captureChild_ = nullptr;
        // The parent's link is cleared only if it still points here. It may already name another
        // child.
        if (parent_ != nullptr && parent_->hoverChild_ == this)
            parent_->hoverChild_ = nullptr;
    }
    RouteSystemEvent(MakeHoverEvent(*this, NSystemEventType::MouseLeave));
}

// Drops hover and capture at once and then finds the hover again from the pointer. A captured
// child is cleared first by the same method. The controls on the remaining hover chain only lose
// their flags and links, and the leave event goes to this control.
void NControl::ClearMouseHover() {
    const NControlWatch self = Watch();
    if (NControl* captured = captureChild_) {
        captured->ClearMouseHover();
        if (!self.IsAlive())
            return;
    }
    {
        NControlWriteLock lock(*this);
        state_.hovered = false;
        captureChild_ = nullptr;
        NControl* link = hoverChild_;
        hoverChild_ = nullptr;
        while (link != nullptr) {
            link->state_.hovered = false;
            // Read before the link is emptied, or the walk would end after one step.
            NControl* next = link->hoverChild_;
            link->hoverChild_ = nullptr;
            link = next;
        }
    }
    RouteSystemEvent(MakeHoverEvent(*this, NSystemEventType::MouseLeave));
    if (!self.IsAlive())
        return;
    const NPoint point = GetCursorPosition();
    UpdateHover(point.x, point.y, nullptr);
}

// Recomputes the hover without a pointer event, for example after controls have moved under a
// resting pointer. It does nothing when the pointer is outside the window.
void NControl::UpdateHoverAtCursor() {
    NControl* window = window_;
    const NPoint point = window->GetCursorPosition();
    if (!NRectContainsPoint(NRectOfSize(window->GetEffectiveSize()), point))
        return;
    const NControlWatch windowWatch = window->Watch();
    NControl* control = window;
    while (control != nullptr) {
        NControl* child = control->FindChildAt(point.x, point.y);
        // Watched because the hover handlers may delete the child before the loop steps down to
        // it. The walk then simply ends.
        const NControlWatch childWatch = child != nullptr ? child->Watch() : NControlWatch();
        control->UpdateHover(point.x, point.y, child);
        control = childWatch.Get();
    }
    if (windowWatch.IsAlive())
        window->UpdateCursorAtPointer();
}

// ---- Cursor.

NStdCursor NControl::GetCursorAt(int32_t x, int32_t y, NCursor*& cursor) {
    // For the window itself the shape tells which edges a press would drag. A corner, where both
    // directions apply, has its own shape.
    if (IsWindow()) {
        const uint8_t edges = GetResizeBorders(x, y);
        const bool across = (edges & (kEdgeLeft | kEdgeRight)) != 0;
        const bool down = (edges & (kEdgeTop | kEdgeBottom)) != 0;
        if (across && down)
            return NStdCursor::Size;
        if (across)
            return NStdCursor::ArrowLR;
        if (down)
            return NStdCursor::ArrowUD;
        return NStdCursor::Arrow;
    }
    // A control that is passive to the mouse shows what its parent would show at that place. Own
    // coordinates become the parent's: x 5 in a control at 20 is x 25.
    if (state_.passiveMouse && parent_ != nullptr)
        return parent_->GetCursorAt(x + GetXInParent(), y + GetYInParent(), cursor);
    return NStdCursor::Arrow;
}

void NControl::UpdateCursor(int32_t x, int32_t y) {
    NWindows* windows = NGetWindowManager();
    if (windows == nullptr)
        return;
    NCursor* cursor = nullptr;
    NStdCursor kind = NStdCursor::Arrow;
    // A forced cursor overrides the controls. Otherwise an inactive window shows the arrow without
    // asking them.
    if (const int32_t forced = windows->GetForcedCursor(); forced >= 0)
        kind = static_cast<NStdCursor>(forced);
    else if (window_->state_.windowActive)
        kind = GetCursorAt(x, y, cursor);
    // A cursor object returned by GetCursorAt wins. Only without one is the standard kind turned
    // into the style's cursor.
    if (cursor == nullptr)
        if (NStyle* style = GetStyle())
            cursor = style->GetStdCursor(kind, this, GetDrawState());
    if (cursor != nullptr)
        windows->GetWindowSystem().SetCursor(*cursor);
}

void NControl::UpdateCursorAtPointer() {
    NControl* window = window_;
    const NPoint point = window->GetCursorPosition();
    if (!NRectContainsPoint(NRectOfSize(window->GetEffectiveSize()), point))
        return;
    NControl* control = window->FindDeepestChildAt(point.x, point.y);
    if (control == nullptr)
        control = window;
    // UpdateCursor takes coordinates relative to the control, while the pointer position is
    // relative to the window.
    control->UpdateCursor(point.x - control->windowX_, point.y - control->windowY_);
}

// ---- The steps of routing, on the public face of a control.

namespace {

bool OfferToStyle(NControl& control, const NSystemEvent& event) {
    NStyle* style = control.GetStyle();
    return style != nullptr && style->ProcessSystemEvent(control, event);
}

bool IsInside(const NControl& control, const NSystemEvent& event) noexcept {
    // Event positions are window coordinates and the visible rectangle is in the control's own, so
    // the control's position is subtracted first.
    return NRectContainsPoint(control.GetVisibleRectangle(),
                              {event.x - control.GetWindowX(), event.y - control.GetWindowY()});
}

/// Before the control's own handler: presses take the focus and the mouse, the window's activity follows
/// its system window, and what shows the mouse or focus state repaints.
void PrepareOwnEvent(NControl& control, const NSystemEvent& event) {
    const NControlWatch self = control.Watch();
    const NSystemEventType type = event.type;
    // Relies on the three presses being the first event types. A double click also captures the
    // mouse and counts as a press, so that the release after it is let through, but it does not
    // request the focus.
    if (type <= NSystemEventType::MiddleButtonDown || IsDoubleClick(type)) {
        if (type <= NSystemEventType::MiddleButtonDown) {
            control.SetFocus();
            if (!self.IsAlive())
                return;
        }
        // With the capture the release arrives here even if the pointer has left the control by
        // then.
        control.CaptureMouse();
        if (!self.IsAlive())
            return;
        NControlWriteLock lock(control);
        SetPressed(control.EditState(), ButtonOf(type), true);
        InvalidateMouseState(control);
        return;
    }
    switch (type) {
    case NSystemEventType::WindowFocus: {
        NControlWriteLock lock(control);
        // The braces end the write lock before the cursor is updated, and the update reads the
        // flag set here.
        control.EditState().windowActive = event.windowGainedFocus;
    }
        if (event.windowGainedFocus)
            control.UpdateCursorAtPointer();
        break;
    case NSystemEventType::MouseEnter:
        InvalidateMouseState(control);
        break;
    case NSystemEventType::FocusGained:
    case NSystemEventType::FocusLost:
        if (!control.GetState().passiveMouse)
            control.InvalidateInWindow();
        break;
    default:
        break;
    }
}

/// After the control's own handler: releases end the press and the capture and post a click when they
/// happen over the control; leaving drops every press. True when a click went to a listener.
bool FinishOwnEvent(NControl& control, const NSystemEvent& event) {
    const NSystemEventType type = event.type;
    const NOnClickParams click{nullptr, &control, event.x, event.y};
    if (IsButtonUp(type)) {
        const int button = ButtonOf(type);
        {
            // The press and the capture end before the click is posted, so a listener finds the
            // control at rest and may capture the mouse itself.
            NControlWriteLock lock(control);
            SetPressed(control.EditState(), button, false);
        }
        const NControlWatch self = control.Watch();
        control.ReleaseMouse();
        // True for a deleted control stops the callers from touching it again.
        if (!self.IsAlive())
            return true;
        InvalidateMouseState(control);
        // Dragging off the control before letting go gives no click.
        if (!IsInside(control, event))
            return false;
        NClickEvent& clicked = button == 0   ? control.clickEvent
                               : button == 1 ? control.rightClickEvent
                                             : control.middleClickEvent;
        return clicked.Post(&gEventProcessor, click);
    }
    // The double click is posted on its second press, not on the release. Press, release, double
    // click, release over the control therefore posts a click, a double click and another click.
    if (IsDoubleClick(type)) {
        if (!IsInside(control, event))
            return false;
        const int button = ButtonOf(type);
        NClickEvent& clicked = button == 0   ? control.doubleClickEvent
                               : button == 1 ? control.rightDoubleClickEvent
                                             : control.middleDoubleClickEvent;
        return clicked.Post(&gEventProcessor, click);
    }
    if (type == NSystemEventType::MouseLeave) {
        {
            NControlWriteLock lock(control);
            NControlState& state = control.EditState();
            // The buttons may now be released elsewhere, and a press still marked would let a
            // stray release count as a click.
            state.leftPressed = false;
            state.rightPressed = false;
            state.middlePressed = false;
        }
        InvalidateMouseState(control);
    }
    return false;
}

/// The control's own handling of an event: the step before, its handler, the step after.
bool HandleOwnEvent(NControl& control, const NSystemEvent& event) {
    const NControlWatch self = control.Watch();
    PrepareOwnEvent(control, event);
    if (!self.IsAlive())
        return true;
    const bool handled = control.ProcessKeyboardEvent(event);
    if (!self.IsAlive())
        return true;
    // FinishOwnEvent stands first so that it runs whatever the handler returned. In the other
    // order a handler that took a release would leave the mouse captured.
    return FinishOwnEvent(control, event) || handled;
}

/// Pointer events go down by their point, or along the capture chain while one exists.
bool RoutePointerEvent(NControl& control, const NSystemEvent& event) {
    // Handles a pointer event at one level: update the hover, ask the style and the early handler,
    // then pass it to the captured child or the child under the pointer, and handle it here if the
    // child did not. RouteSystemEvent repeats this one level down.
    const NControlWatch self = control.Watch();
    const NSystemEventType type = event.type;
    // Entering and leaving concern the control alone, held capture or not; its children hear of the hover
    // through their own.
    const bool hoverNotice = type == NSystemEventType::MouseEnter || type == NSystemEventType::MouseLeave;
    NControl* target = hoverNotice ? nullptr : control.FindChildAt(event.x, event.y);
    // Judged before any handler runs, so a target that handlers enable only during this event does
    // not receive it. Whether it still exists and is shown is asked again later.
    const bool eligible = target != nullptr && target->TakesInput() && target->GetState().focusable;
    const NControlWatch targetWatch = target != nullptr ? target->Watch() : NControlWatch();
    if (!hoverNotice) {
        control.UpdateHover(event.x, event.y, target);
        if (!self.IsAlive())
            return true;
    }
    if (OfferToStyle(control, event) || !self.IsAlive())
        return true;
    bool handled = false;
    const bool stopped = control.ProcessSystemEvent(targetWatch.Get(), event);
    if (!self.IsAlive())
        return true;
    if (!stopped) {
        // Read only after the early handler, which may have started or ended a capture.
        NControl* captured = hoverNotice ? nullptr : control.GetCaptureChild();
        if (captured != nullptr) {
            handled = captured->RouteSystemEvent(event);
        } else {
            bool passed = false;
            target = targetWatch.Get();
            // While this control itself holds the capture, events stay with it even when the
            // pointer is over one of its children.
            if (eligible && target != nullptr && target->IsShownOnScreen() && !control.HoldsParentCapture()) {
                passed = true;
                if (target->RouteSystemEvent(event) || !self.IsAlive())
                    return true;
            }
            // A release reaches the control only when the same button went down on it.
            if (!IsButtonUp(type) || IsPressed(control.GetState(), ButtonOf(type))) {
                handled = HandleOwnEvent(control, event);
                if (!self.IsAlive())
                    return true;
            }
            // A child that was passed the event has chosen the cursor in its own routing, and
            // setting it here would override that choice.
            if (!passed)
                control.UpdateCursor(event.x - control.GetWindowX(), event.y - control.GetWindowY());
        }
        if (handled || !self.IsAlive())
            return true;
    }
    if (control.IsWindow()) {
        // Only a window has the hooks. They come last, so moving or resizing starts only from a
        // press that no control took.
        handled = OfferToEventHooks(control, event);
        if (!self.IsAlive())
            return true;
    }
    // A press that nothing took on a window that moves only by its caption is consumed here.
    if (type <= NSystemEventType::MiddleButtonDown && !control.GetState().inputThroughParent &&
        control.GetWindow()->GetState().moveByCaptionOnly)
        return true;
    return handled;
}

/// Keyboard events go down the focus chain; what nobody took goes to the ordinary shortcuts and the event
/// hooks.
bool RouteKeyboardEvent(NControl& control, const NSystemEvent& event) {
    // Asks in a fixed order: the style, the early handler with its priority shortcuts, the focus
    // chain or the own handler, the ordinary shortcuts, and at the window the hooks and the help
    // key.
    const NControlWatch self = control.Watch();
    if (OfferToStyle(control, event) || !self.IsAlive())
        return true;
    if (control.ProcessSystemEvent(control.GetFocusChild(), event) || !self.IsAlive())
        return true;
    // Read again after the early handler, which may have moved the focus.
    NControl* focusChild = control.GetFocusChild();
    // Without a focused control a leftover child link is ignored and the control handles the key
    // itself.
    bool handled = control.GetWindow()->GetTopLevel()->focusedControl != nullptr && focusChild != nullptr
                       ? focusChild->RouteSystemEvent(event)
                       : HandleOwnEvent(control, event);
    if (handled || !self.IsAlive())
        return true;
    const int32_t key = static_cast<int32_t>(event.key);
    // The focused descendant has already tried its own shortcuts when the call returns here, so
    // the innermost match wins. A release posts nothing but is reported as taken when a shortcut
    // exists for it, like the press before it.
    if (event.type == NSystemEventType::KeyDown)
        handled = control.keyboardShortcuts.PostKey(&gEventProcessor, &control, 0, key, event.modifiers,
                                                    event.x, event.y);
    else if (event.type == NSystemEventType::KeyUp)
        handled = control.keyboardShortcuts.HasOrdinaryShortcut(key, event.modifiers);
    if (!control.IsWindow())
        return handled;
    if (!handled) {
        handled = OfferToEventHooks(control, event);
        if (!self.IsAlive())
            return true;
    }
    // Help follows the pointer, not the focus.
    if (control.GetState().f1Help && event.type == NSystemEventType::KeyDown && event.key == kKeyF1) {
        NControl* pointed = control.FindDeepestChildAt(event.x, event.y);
        if (pointed == nullptr)
            pointed = &control;
        pointed->ShowHelp(0, pointed);
    }
    return handled;
}

/// Direct events reach only the control they are sent to (and, unhandled at a window, its hooks).
bool RouteDirectEvent(NControl& control, const NSystemEvent& event) {
    const NControlWatch self = control.Watch();
    if (OfferToStyle(control, event) || !self.IsAlive())
        return true;
    const bool handled = HandleOwnEvent(control, event);
    if (handled || !self.IsAlive())
        return true;
    return control.IsWindow() && OfferToEventHooks(control, event);
}

} // namespace

// ---- Routing.

bool NControl::RouteSystemEvent(const NSystemEvent& event) {
    if (event.IsPointer())
        return RoutePointerEvent(*this, event);
    if (event.IsKeyboard())
        return RouteKeyboardEvent(*this, event);
    return RouteDirectEvent(*this, event);
}

bool NControl::PassSystemEventTo(NControl* target, const NSystemEvent& event) {
    if (target == nullptr)
        return false;
    NSystemEvent copy = event;
    if (event.IsPointer()) {
        // Window coordinates of this tree, through the screen, into those of the target's tree.
        const NControl& from = *window_;
        const NControl& to = *target->window_;
        // Both trees measure from their own window's corner, so the difference of the window
        // positions is added. With windows at 100 and 300, x 250 becomes 50, which is screen
        // position 350 in either case.
        copy.x += from.x_ - to.x_;
        copy.y += from.y_ - to.y_;
    }
    return target->RouteSystemEvent(copy);
}

// ---- The base handlers.

bool NControl::ProcessSystemEvent(NControl* /*child*/, const NSystemEvent& event) {
    // Runs on the way down, before a child receives the event. That lets a window being moved or
    // resized take moves and releases ahead of its controls, and gives priority shortcuts
    // precedence over the focused control.
    switch (event.type) {
    case NSystemEventType::LeftButtonUp:
        if (IsWindow() && state_.moveResizeTracking) {
            EndMoveResize(event.x, event.y);
            return true;
        }
        return false;
    case NSystemEventType::MouseMove:
        if (IsWindow() && state_.moveResizeTracking) {
            OnMoveResizeMouseMove(event.x, event.y);
            return true;
        }
        return false;
    case NSystemEventType::KeyDown: {
        const NControlWatch self = Watch();
        UpdateCursorAtPointer();
        // Updating the cursor asks controls and the style, so the watch is checked before the
        // shortcuts are touched.
        if (!self.IsAlive())
            return true;
        return keyboardShortcuts.PostKey(&gEventProcessor, this, 1, static_cast<int32_t>(event.key),
                                         event.modifiers, event.x, event.y);
    }
    case NSystemEventType::KeyUp: {
        const NControlWatch self = Watch();
        UpdateCursorAtPointer();
        if (!self.IsAlive())
            return true;
        return keyboardShortcuts.HasPriorityShortcut(static_cast<int32_t>(event.key), event.modifiers);
    }
    default:
        return false;
    }
}

// Despite its name this receives the other kinds of event too, because HandleOwnEvent passes
// everything here. The base walks the focus with Tab and the arrow keys, so a widget that uses
// these keys itself must take them in its override.
bool NControl::ProcessKeyboardEvent(const NSystemEvent& event) {
    NControl& window = *window_;
    switch (event.type) {
    case NSystemEventType::KeyDown:
        switch (event.key) {
        case kKeyTab:
            if ((event.modifiers & kModShift) != 0)
                FocusPrevious();
            else
                FocusNext();
            return true;
        case kKeyLeft:
        case kKeyUp:
            FocusPrevious();
            return true;
        case kKeyRight:
        case kKeyDown:
            FocusNext();
            return true;
        case kKeyEscape: {
            if (!window.state_.closeOnEscape)
                return false;
            const NControlWatch watch = window.Watch();
            // QueryClose may refuse or may already have deleted the window. The key counts as
            // taken in either case.
            if (window.QueryClose() && watch.IsAlive())
                window.RequestClose();
            return true;
        }
        default:
            return false;
        }
    case NSystemEventType::KeyUp:
        // A release is taken when its press was, so that the two halves do not go to different
        // places.
        if (IsKeyOfFocusWalk(event.key))
            return true;
        return event.key == kKeyEscape && window.state_.closeOnEscape;
    case NSystemEventType::WindowFocus:
        // A dialog that closes when it loses the focus stays open while FindShownDialog finds one,
        // because that dialog may be what took the focus.
        if (IsWindow() && !event.windowGainedFocus && state_.closeOnFocusLoss && state_.dialog &&
            FindShownDialog() == nullptr)
            CloseWindow(kModalCancelled);
        return false;
    default:
        return false;
    }
}

// Windows serve as event hooks through this method. Resizing is tried before moving, so an edge of
// a window that can be moved anywhere still resizes it.
bool NControl::OnMouseDownMoveResize(const NSystemEvent& event) {
    if (event.type != NSystemEventType::LeftButtonDown || !IsWindow())
        return false;
    if (!state_.collapsed && (state_.resizableX || state_.resizableY)) {
        if (const uint8_t edges = GetResizeBorders(event.x, event.y); edges != 0) {
            // The press has captured the mouse on its way through the controls. The links are
            // cleared so that the following moves reach the window, which captures the mouse anew.
            ReleaseMouseChain();
            BeginResize(event.x, event.y, edges);
            return true;
        }
    }
    if (CanMoveByMouse() && (!state_.moveByCaptionOnly || IsCaptionPoint(event.x, event.y))) {
        // As for resizing, the links left by the press must go before the window takes the mouse.
        ReleaseMouseChain();
        BeginMove(event.x, event.y);
        return true;
    }
    return false;
}

// ---- Moving and resizing a window.

uint8_t NControl::GetResizeBorders(int32_t x, int32_t y) {
    NControl& window = *window_;
    const NControlState& state = window.state_;
    if (state.collapsed || (!state.resizableX && !state.resizableY) || window.IsMaximized())
        return 0;
    const int64_t width = window.width_;
    const int64_t height = window.height_;
    // The distance to the nearer edge in each direction. The 64-bit type keeps the subtraction and
    // the multiplied border below from overflowing.
    const int64_t dx = std::min<int64_t>(x, width - x);
    const int64_t dy = std::min<int64_t>(y, height - y);
    const int64_t border = window.topLevel_->resizeBorder;
    // Near a corner the band is four times as wide, which makes corners easier to hit. With border
    // 4 in a 400 x 300 window, (10, 12) is within 16 of both edges and gives left and top, while
    // (10, 100) keeps the band of 4 and gives nothing.
    const int64_t band = dx <= 4 * border && dy <= 4 * border ? 4 * border : border;
    uint8_t edges = 0;
    if (state.resizableX) {
        // Right and bottom are tested first, so they win in a window narrower than its bands. An
        // embedded window is never dragged by its left or top edge.
        if (x > width - band)
            edges |= kEdgeRight;
        else if (x < band && !state.embedded)
            edges |= kEdgeLeft;
    }
    if (state.resizableY) {
        if (y > height - band)
            edges |= kEdgeBottom;
        else if (y < band && !state.embedded)
            edges |= kEdgeTop;
    }
    // A child lying over the edge keeps its presses.
    if (edges != 0 && window.FindChildAt(x, y) != nullptr)
        return 0;
    return edges;
}

void NControl::BeginResize(int32_t x, int32_t y, uint8_t edges) {
    NControl& window = *window_;
    NControlWriteLock lock(window);
    if (window.IsMaximized())
        return;
    // The stored rectangle must match the real window first, because the grab distances and the
    // new rectangle are computed from it.
    window.UpdateRectFromSystemWindow(false);
    window.topLevel_->moveResizeEdges = edges;
    // The press lies a little inside the dragged edges, which keep that distance to the pointer.
    const auto inside = [](int32_t extent, int32_t press, bool startEdge, bool endEdge) {
        return startEdge ? press : endEdge ? extent - press : 0;
    };
    // For a window 400 wide, a press at 397 on the right edge gives 3 and a press at 2 on the left
    // edge gives 2. A direction that is not dragged gets 0.
    window.topLevel_->moveResizeGrab = {
        inside(window.width_, x, (edges & kEdgeLeft) != 0, (edges & kEdgeRight) != 0),
        inside(window.height_, y, (edges & kEdgeTop) != 0, (edges & kEdgeBottom) != 0)};
    window.ComputeMoveResizeRectangle(x, y);
    NWindowSystem* system = NControlWindowSystem();
    // Where the system cannot resize live, a frame stands for the new size. It is drawn from the
    // rectangle computed just before.
    if (system != nullptr && (system->GetCapabilities() & kLiveResize) == 0)
        window.DrawMoveFrame();
    window.state_.moveResizeTracking = true;
    if (system != nullptr)
        system->SetMouseCapture(window, true);
}

void NControl::BeginMove(int32_t x, int32_t y) {
    NControl& window = *window_;
    NControlWriteLock lock(window);
    if (window.IsMaximized())
        return;
    window.UpdateRectFromSystemWindow(false);
    // For a move only the first two values are used, to remember the press point. The rectangle is
    // not a window position here.
    window.topLevel_->moveResizeRectangle = {x, y, 0, 0};
    window.state_.moving = true;
    window.state_.moveResizeTracking = true;
    if (NWindowSystem* system = NControlWindowSystem())
        system->SetMouseCapture(window, true);
}

void NControl::RequestSize(int32_t width, int32_t height) {
    NControlWriteLock lock(*this);
    if (width == width_ && height == height_)
        return;
    // A collapsed window keeps its stored size and is merely repainted.
    if (!state_.collapsed) {
        // Nothing repaints while the size changes; the window repaints once afterwards.
        const bool shown = state_.shown;
        state_.shown = false;
        // A request below the minimum is raised to it: 50 with a minimum of 80 gives 80. SetSize
        // repaints a shown window itself, so the flag is cleared around the call.
        SetSize(std::max(width, minimalWidth_), std::max(height, minimalHeight_));
        state_.shown = shown;
    }
    if (state_.shown)
        Repaint();
}

// ---- Dropped files and the pointer.

bool NControl::DeliverDroppedFiles(const NStringList& paths) {
    NControl& window = *window_;
    if (!window.IsInputAllowed())
        return false;
    const NPoint point = window.GetCursorPosition();
    NControl* control = window.FindDeepestChildAt(point.x, point.y);
    // Starts at the deepest control under the pointer and climbs to the first one that accepts
    // files. Its answer is final, even if it is false.
    for (control = control != nullptr ? control : &window; control != nullptr; control = control->parent_)
        if (control->state_.acceptsDroppedFiles)
            return control->OnFilesDropped(paths);
    return false;
}

bool NControl::OnFilesDropped(const NStringList& paths) {
    // The base handler passes the files on to the parent, and at the window they are refused.
    return parent_ != nullptr && parent_->OnFilesDropped(paths);
}

NPoint NControl::GetCursorPosition() const {
    NControlReadLock lock(*this);
    NWindowSystem* system = NControlWindowSystem();
    // Without a system window the position is reported as 0, 0.
    if (system == nullptr || !window_->state_.hasSystemWindow)
        return {};
    return system->GetClientCursorPos(*window_);
}

NPoint NControl::GetScreenPosition() const {
    NControlReadLock lock(*this);
    NPoint origin{window_->x_, window_->y_};
    // The system window is asked where it is now: an embedded window keeps its position relative to the
    // host's window, which the host moves at will.
    if (NWindowSystem* system = NControlWindowSystem();
        system != nullptr && window_->state_.hasSystemWindow) {
        const NRect place = system->GetWindowRect(*window_);
        // An empty rectangle means that the system gave no usable place, so the stored position
        // remains.
        if (!NRectIsEmpty(place))
            origin = {place.left, place.top};
    }
    // The sum is formed in 64 bits and clamped, since adding two large 32-bit values would
    // overflow.
    return {static_cast<int32_t>(std::clamp<int64_t>(int64_t{origin.x} + windowX_, INT32_MIN, INT32_MAX)),
            static_cast<int32_t>(std::clamp<int64_t>(int64_t{origin.y} + windowY_, INT32_MIN, INT32_MAX))};
}

bool NControl::SetCursorPosition(int32_t x, int32_t y) {
    NControlReadLock lock(*this);
    // The editor link the host glue installed knows whether the user works with a pen.
    if (const NAudioPluginEditorLink* link = NGetAudioPluginEditorLink();
        link != nullptr && link->GetTabletMode())
        return false;
    NWindowSystem* system = NControlWindowSystem();
    // The arguments are relative to this control and are shifted into window coordinates.
    return system != nullptr && system->SetCursorPos(*window_, x + windowX_, y + windowY_);
}
