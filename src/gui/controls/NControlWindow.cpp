// Top-level windows: creation, the place on the screen, the dialogs that block a window, activation, the
// interactive move and resize, and the thin wrappers over the window system.
#include "foundation/threads/NERWLock.h"
#include "gui/controls/NControl.h"
#include "gui/controls/NControlGuards.h"
#include "gui/styles/NStyle.h"
#include "gui/system/NWindowSystem.h"
#include "gui/system/NWindows.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

// Saturates instead of wrapping: 2147483647 + 10, added in 64 bits, comes back as 2147483647.
// Callers have to widen an operand before adding, or the overflow happens before this is reached.
int32_t Narrow(int64_t value) noexcept {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

/// The middle of an inclusive range, computed without overflow.
int32_t Middle(int32_t first, int32_t last) noexcept {
    // The division drops the fraction towards zero: 0 and 1919 give 959, -3 and 0 give -1.
    return static_cast<int32_t>((int64_t{first} + last) / 2);
}

/// One direction of an interactive resize: the new start and extent of the window for the pointer at
/// `mouse` (window coordinates), dragging the start edge, the end edge or neither. The extent stays
/// within the minimal one and `limit`; dragging the start edge keeps the end edge where it is.
struct Span {
    // Both fields stay 64-bit until ComputeMoveResizeRectangle narrows them, as their sums may
    // leave the 32-bit range.
    int64_t start;
    int64_t extent;
};
// `grab` is the pointer's distance from the dragged edge when the gesture began, which keeps the
// edge from jumping to the pointer. Dragging the start edge with start 100, extent 300, mouse 20
// and grab 5 gives extent 285 and start 115, so the end stays at 400. Dragging the end edge with
// mouse 340 and grab 5 gives extent 345.
Span ResizeSpan(int32_t start, int32_t extent, int32_t mouse, int32_t grab, bool startEdge, bool endEdge,
                int32_t minimal, int32_t limit) {
    // The minimal extent is applied last and wins when the two conflict: minimal 200 with limit
    // 150 gives 200.
    const auto held = [minimal, limit](int64_t wanted) {
        return std::max<int64_t>(std::min<int64_t>(limit, wanted), minimal);
    };
    if (startEdge) {
        const int64_t wanted = held(int64_t{extent} - mouse + grab);
        return {int64_t{start} + extent - wanted, wanted};
    }
    // With neither edge dragged the old extent is kept, but still brought within the bounds.
    return {start, held(endEdge ? int64_t{mouse} + grab : extent)};
}

/// Applies the rectangle of a running resize: an embedded window only changes its size, any other window
/// moves and resizes.
void ApplyResizeRectangle(NControl& window) {
    // In a resize, `right` and `bottom` of this rectangle hold the width and height, not
    // coordinates. SetWindowRectangle takes inclusive edges, hence the - 1: left 100 with width
    // 300 ends at 399.
    const NRect& place = window.GetTopLevel()->moveResizeRectangle;
    if (window.GetState().embedded)
        window.SetSize(place.right, place.bottom);
    else
        window.SetWindowRectangle({place.left, place.top, Narrow(int64_t{place.left} + place.right - 1),
                                   Narrow(int64_t{place.top} + place.bottom - 1)});
}

// Without a window system this says yes, so the callers take the path that draws no frame.
bool ResizesLive(NWindowSystem* system) {
    return system == nullptr || (system->GetCapabilities() & kLiveResize) != 0;
}

/// Maximises or restores a window that may change its size: the mouse is let go first, and a move or
/// resize in progress ends.
void ChangeSizeState(NControl& window, void (NWindowSystem::*change)(NControl&)) {
    NControlWriteLock lock(window);
    NControlState& state = window.EditState();
    // One resizable direction is enough; only a window fixed in both is left alone.
    if (!state.resizableX && !state.resizableY)
        return;
    if (NWindowSystem* system = NControlWindowSystem()) {
        system->SetMouseCapture(window, false);
        (system->*change)(window);
    }
    // With both fields cleared, OnMoveResizeMouseMove and EndMoveResize no longer take the mouse
    // for a gesture.
    window.GetTopLevel()->moveResizeEdges = 0;
    state.moving = false;
}

} // namespace

NWindow::NWindow(NControl* owner, NString id, const NString& caption, bool inTaskBar)
    : NControl(nullptr, std::move(id)) {
    CreateTopLevelWindow(owner, caption, inTaskBar, {0, 0}, {1, 1});
}

NRect NGetWorkAreaForControl(const NControl* control) {
    NWindowSystem* system = NControlWindowSystem();
    if (system == nullptr)
        return kEmptyRect;
    if (control == nullptr)
        return system->GetWorkArea(nullptr);
    // Where the control lies on the screen: a child's rectangle in its parent says nothing of that.
    const NPoint origin = control->GetScreenPosition();
    const NSize size = control->GetEffectiveSize();
    // The middle point picks the work area, so a control lying across two of them gets the one
    // that holds its centre: x 1900 with width 200 covers 1900 to 2099 and asks for 1999.
    const NPoint centre{Middle(origin.x, Narrow(int64_t{origin.x} + size.width - 1)),
                        Middle(origin.y, Narrow(int64_t{origin.y} + size.height - 1))};
    return system->GetWorkArea(&centre);
}

void NControl::CreateTopLevelWindow(NControl* owner, const NString& caption, bool inTaskBar, NPoint position,
                                    NSize size) {
    NTopLevelWindow& top = *topLevel_;
    // `topLevel_` has to exist already. The window gets its lock here, ahead of the write lock
    // taken further down.
    top.lock = std::make_unique<NERWLock>();
    // The owner may be any control; the window it lies in becomes the owner. Its style is set
    // before the sizes are converted below, since that conversion is given this control.
    NControl* ownerWindow = owner != nullptr ? owner->GetWindow() : nullptr;
    if (ownerWindow != nullptr && ownerWindow->topLevel_->style != nullptr)
        SetStyle(ownerWindow->topLevel_->style);
    state_.movable = true;
    state_.resizableX = true;
    state_.resizableY = true;
    // A window's help is what its parts say.
    state_.helpGroup = true;
    // Only the general types turn into a window; a more specific type set before this call is
    // kept, as is a caption type other than None.
    if (controlType_ == NControlType::Empty || controlType_ == NControlType::NoBackground ||
        controlType_ == NControlType::Control)
        controlType_ = NControlType::Window;
    if (captionType_ == NCaptionType::None)
        captionType_ = NCaptionType::Large;
    x_ = position.x;
    y_ = position.y;
    // Converted sizes are raised to at least 1, so the system window is not created with an empty
    // extent.
    width_ = std::max(1, NStyleConvertSizeX(this, size.width));
    height_ = std::max(1, NStyleConvertSizeY(this, size.height));
    NWindows* windows = NGetWindowManager();
    {
        NControlWriteLock lock(*this);
        state_.tabStop = false;
        state_.dialog = false;
        caption_ = caption;
        captionContent_.Reset();
        if (windows != nullptr)
            windows->GetWindowSystem().CreateSystemWindow(*this, caption, inTaskBar, position,
                                                          {width_, height_});
        // The owner is set once the system window has been created, starting from none.
        top.owner = nullptr;
        SetOwner(ownerWindow);
        // Without a window manager the control is set up all the same, but the flag stays false,
        // so HasLostSystemWindow does not take it for a window that died.
        state_.hasSystemWindow = windows != nullptr;
    }
    // The write lock has been let go before the window is made known to the manager.
    if (windows != nullptr)
        windows->AddTopLevelControl(*this);
    AddEventHook();
}

void NControl::AttachToHostWindow(void* hostWindow) {
    NControlWriteLock lock(*this);
    if (NWindowSystem* system = NControlWindowSystem())
        system->SetHostWindow(*window_, hostWindow);
    // A null host ends the embedding. The flag is kept on the window, where it stops moving by
    // mouse and minimising and limits a resize to the size.
    window_->state_.embedded = hostWindow != nullptr;
}

bool NControl::HasLostSystemWindow() const {
    NWindowSystem* system = NControlWindowSystem();
    // Lost means that a system window was once created but has no handle any more; a control that
    // had none is not lost.
    return system != nullptr && IsWindow() && state_.hasSystemWindow &&
           system->GetWindowHandle(*this) == nullptr;
}

void NControl::RenewLostSystemWindow() {
    if (!HasLostSystemWindow())
        return;
    NWindowSystem& system = *NControlWindowSystem();
    NControlWriteLock lock(*this);
    // The descriptor of the dead window goes first; the new window starts hidden and free.
    system.DestroySystemWindow(*this);
    // The new window is neither shown nor attached to its former host; both are left to the
    // caller. The position is reset to match the {0, 0} passed below, while the size carries over.
    state_.embedded = false;
    state_.visible = false;
    x_ = 0;
    y_ = 0;
    system.CreateSystemWindow(*this, caption_, false, {0, 0}, {std::max(1, width_), std::max(1, height_)});
}

void NControl::CenterWindow() {
    NControlReadLock lock(*this);
    const NControl* owner = GetOwner();
    const NRect area = NGetWorkAreaForControl(owner);
    if (NRectIsEmpty(area))
        return;
    // The window is centred in the work area that holds the owner, not over the owner itself: an
    // area from 0 to 1919 and a width of 800 give 959 - 400 = 559.
    const NSize size = GetEffectiveSize();
    SetWindowPosition({Narrow(int64_t{Middle(area.left, area.right)} - size.width / 2),
                       Narrow(int64_t{Middle(area.top, area.bottom)} - size.height / 2)});
}

void NControl::MoveWithinWorkArea(NPoint point) {
    NControlWriteLock lock(*this);
    NWindowSystem* system = NControlWindowSystem();
    if (system == nullptr)
        return;
    const NRect area = system->GetWorkArea(&point);
    const NSize size = GetEffectiveSize();
    // The right side is limited first and the left side last, so a window wider than the area
    // keeps its left edge visible. In an area from 0 to 1919, a width of 300 asked to stand at
    // 1800 goes to 1919 - 300 + 1 = 1620; a width of 2500 goes to 0. The vertical direction works
    // the same way.
    const int64_t x =
        std::max<int64_t>(std::min<int64_t>(point.x, int64_t{area.right} - size.width + 1), area.left);
    const int64_t y =
        std::max<int64_t>(std::min<int64_t>(point.y, int64_t{area.bottom} - size.height + 1), area.top);
    SetWindowPosition({Narrow(x), Narrow(y)});
}

// Called on a child, this moves the whole window it lies in, as it passes `window_` on.
void NControl::SetWindowPosition(NPoint point) {
    NControlReadLock lock(*this);
    if (NWindowSystem* system = NControlWindowSystem())
        system->SetWindowPosition(*window_, point);
}

void NControl::SetWindowRectangle(const NRect& rectangle) {
    NControlReadLock lock(*this);
    if (NWindowSystem* system = NControlWindowSystem())
        system->SetWindowRectangle(*window_, rectangle);
}

bool NControl::IsWindowVisible() const {
    NControlReadLock lock(*this);
    NWindowSystem* system = NControlWindowSystem();
    return system != nullptr && system->IsWindowVisible(*window_);
}

bool NControl::IsMaximized() const {
    NControlReadLock lock(*this);
    NWindowSystem* system = NControlWindowSystem();
    return system != nullptr && system->IsMaximized(*window_);
}

bool NControl::CanMoveByMouse() const {
    const NControlState& state = window_->state_;
    return state.movable && !state.embedded;
}

bool NControl::IsCaptionPoint(int32_t x, int32_t y) {
    NControlReadLock lock(*this);
    NStyle* style = GetStyle();
    return style != nullptr && style->IsInCaption(*this, x, y);
}

bool NControl::IsFreeWindow() const {
    // Climbs from a dialog through its owners and stops at the first window that is not a dialog.
    // A dialog whose main window is embedded is therefore not free, although it is not embedded
    // itself.
    for (const NControl* window = window_; window != nullptr; window = window->topLevel_->owner) {
        if (window->state_.embedded)
            return false;
        if (!window->state_.dialog)
            break;
    }
    return true;
}

bool NControl::CanMinimize() const {
    // Unlike IsFreeWindow this follows the whole chain of owners, past windows that are not
    // dialogs.
    for (const NControl* window = window_; window != nullptr; window = window->topLevel_->owner)
        if (window->state_.noMinimize)
            return false;
    return true;
}

void NControl::MaximizeWindow() {
    ChangeSizeState(*window_, &NWindowSystem::MaximizeWindow);
}

void NControl::RestoreWindow() {
    ChangeSizeState(*window_, &NWindowSystem::RestoreWindow);
}

void NControl::MinimizeWindow() {
    NControlWriteLock lock(*this);
    if (!IsFreeWindow())
        return;
    if (NWindowSystem* system = NControlWindowSystem()) {
        // A dialog takes its owners down with it, up to and including the first window that is not
        // a dialog, the same stretch that IsFreeWindow has just checked.
        for (NControl* window = window_; window != nullptr; window = window->topLevel_->owner) {
            system->SetMouseCapture(*window, false);
            system->MinimizeWindow(*window);
            if (!window->state_.dialog)
                break;
        }
    }
    window_->topLevel_->moveResizeEdges = 0;
    window_->state_.moving = false;
}

void NControl::OnMaximizeButton() {
    if (IsMaximized())
        RestoreWindow();
    else
        MaximizeWindow();
}

void NControl::OnMinimizeButton() {
    MinimizeWindow();
}

NControl* NControl::GetOwner() const noexcept {
    return window_->topLevel_->owner;
}

NControl* NControl::FindShownDialog() const {
    NControlReadLock lock(*this);
    // Searches depth first. A window that is hidden or is no dialog does not end the search; the
    // windows it owns are looked through as well.
    for (NControl* owned : window_->topLevel_->ownedWindows) {
        if (owned->state_.dialog && owned->IsShownOnScreen())
            return owned;
        if (NControl* dialog = owned->FindShownDialog())
            return dialog;
    }
    return nullptr;
}

NControl* NControl::FindTopDialog() const {
    NControl* top = nullptr;
    // Each round starts from the dialog just found, so a dialog opened by a dialog wins; the
    // result is the last one on that path, or null when none is shown.
    for (NControl* dialog = FindShownDialog(); dialog != nullptr; dialog = dialog->FindShownDialog())
        top = dialog;
    return top;
}

NControl* NControl::FindBlockingWindow() const {
    const NControl* window = window_;
    // Starts at the nearest dialog or, failing that, at the window without an owner. If a main
    // window owns a tool window and a shown dialog, the tool window climbs to the main window and
    // finds itself blocked. The dialog does not climb, so only dialogs below it can block it.
    while (!window->state_.dialog && window->topLevel_->owner != nullptr)
        window = window->topLevel_->owner;
    return window->FindTopDialog();
}

bool NControl::IsInputAllowed() const {
    return FindBlockingWindow() == nullptr;
}

void NControl::ActivateWindow() {
    NWindowSystem* system = NControlWindowSystem();
    if (system == nullptr)
        return;
    NControl* target = nullptr;
    {
        NControlReadLock lock(*this);
        // Activating a blocked window brings its blocking dialog forward instead.
        NControl* blocking = FindBlockingWindow();
        target = blocking != nullptr ? blocking : window_;
    }
    // Unlocked: the windows that lose the focus run their handlers, which may close and delete this one.
    system->ActivateWindow(*target);
}

void NControl::ShowAndActivate() {
    Show(NWindowOwner::Keep());
    ActivateWindow();
    UpdateWindowNow();
}

void NControl::ComputeMoveResizeRectangle(int32_t mouseX, int32_t mouseY) {
    NControlWriteLock lock(*this);
    NControl& window = *window_;
    NTopLevelWindow& top = *window.topLevel_;
    const uint8_t edges = top.moveResizeEdges;
    const NControlState& state = window.state_;
    // Each call starts from the window's present place and size, not from the previous result. A
    // direction that may not be resized gets its minimal extent as the limit too, which pins it to
    // that extent.
    const Span across = ResizeSpan(window.x_, window.width_, mouseX, top.moveResizeGrab.x,
                                   (edges & kEdgeLeft) != 0, (edges & kEdgeRight) != 0, window.minimalWidth_,
                                   state.resizableX ? window.maximalWidth_ : window.minimalWidth_);
    const Span down = ResizeSpan(window.y_, window.height_, mouseY, top.moveResizeGrab.y,
                                 (edges & kEdgeTop) != 0, (edges & kEdgeBottom) != 0, window.minimalHeight_,
                                 state.resizableY ? window.maximalHeight_ : window.minimalHeight_);
    top.moveResizeRectangle = {Narrow(across.start), Narrow(down.start), Narrow(across.extent),
                               Narrow(down.extent)};
}

bool NControl::OnMoveResizeMouseMove(int32_t mouseX, int32_t mouseY) {
    NControl& window = *window_;
    NTopLevelWindow& top = *window.topLevel_;
    if (window.state_.moving) {
        NPoint target;
        {
            NControlReadLock lock(*this);
            // During a move, `left` and `top` hold the point of the window that is to stay under
            // the pointer: with the window at 300, that point at 40 and the mouse at 55, the
            // window goes to 315. The read lock ends with this block, before the write lock is
            // taken.
            target = {Narrow(int64_t{mouseX} + window.x_ - top.moveResizeRectangle.left),
                      Narrow(int64_t{mouseY} + window.y_ - top.moveResizeRectangle.top)};
        }
        NControlWriteLock lock(*this);
        window.SetWindowPosition(target);
        return true;
    }
    if (top.moveResizeEdges == 0)
        return false;
    NControlWriteLock lock(*this);
    if (!ResizesLive(NControlWindowSystem())) {
        // The first call draws over the frame at the old rectangle to take it away, the second
        // shows it at the new one; this relies on a repeated drawing removing the frame. The
        // rectangle must not change between a frame's two drawings.
        window.DrawMoveFrame();
        window.ComputeMoveResizeRectangle(mouseX, mouseY);
        window.DrawMoveFrame();
        return true;
    }
    window.ComputeMoveResizeRectangle(mouseX, mouseY);
    ApplyResizeRectangle(window);
    return true;
}

bool NControl::EndMoveResize(int32_t mouseX, int32_t mouseY) {
    NControlWriteLock lock(*this);
    NControl& window = *window_;
    NTopLevelWindow& top = *window.topLevel_;
    if (window.state_.moving) {
        // The window already stands where the last mouse move put it, so ending a move only clears
        // the flags and releases the mouse.
        window.state_.moving = false;
        window.state_.moveResizeTracking = false;
        window.ReleaseMouse();
        return true;
    }
    if (top.moveResizeEdges == 0)
        return false;
    // Takes away the last frame, which has to happen before the computation below overwrites the
    // rectangle it was drawn from.
    if (!ResizesLive(NControlWindowSystem()))
        window.DrawMoveFrame();
    window.ComputeMoveResizeRectangle(mouseX, mouseY);
    ApplyResizeRectangle(window);
    window.InvalidateInWindow();
    window.UpdateWindowNow();
    // Cleared only now because ComputeMoveResizeRectangle reads the edges, and ahead of
    // ReleaseMouse so that the gesture is over by the time the mouse goes free.
    top.moveResizeEdges = 0;
    window.state_.moveResizeTracking = false;
    window.ReleaseMouse();
    return true;
}

void NControl::DrawMoveFrame() {
    NControlReadLock lock(*this);
    NWindowSystem* system = NControlWindowSystem();
    if (system == nullptr)
        return;
    const NRect& place = window_->topLevel_->moveResizeRectangle;
    system->DrawMoveFrame(*window_, {place.left, place.top, Narrow(int64_t{place.left} + place.right - 1),
                                     Narrow(int64_t{place.top} + place.bottom - 1)});
}

int32_t NControl::RunMessageLoop() {
    NControlReadLock lock(*this);
    NWindowSystem* system = NControlWindowSystem();
    // Makes one call to ProcessPendingMessages and hands back its result; there is no loop here,
    // and without a window system the answer is 0.
    return system != nullptr ? system->ProcessPendingMessages() : 0;
}

int32_t NControl::GetModalResult() const noexcept {
    return window_->topLevel_->modalResult;
}
