// Showing, hiding and closing windows, modally or not; the preparation of a window before its first
// showing; visibility and collapsing of any control.
#include "foundation/NTranslate.h"
#include "graphics/NAlphaMask.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControl.h"
#include "gui/controls/NControlGuards.h"
#include "gui/controls/NModalLoops.h"
#include "gui/styles/NRenderer.h"
#include "gui/styles/NStyle.h"
#include "gui/system/NSystemEvent.h"
#include "gui/system/NWindowSystem.h"
#include "gui/system/NWindows.h"

#include <algorithm>
#include <vector>

namespace {

/// Whether a window is still there after code that may delete it (a handler, a host closing the editor).
/// A window already on its way out when asked first (its destructor hides it) counts as there: its
/// destructor has not ended yet.
class NStillThere {
public:
    explicit NStillThere(const NControl& control) : watch_(control.Watch()), dying_(!watch_.IsAlive()) {}
    bool operator()() const noexcept { return dying_ || watch_.IsAlive(); }

private:
    NControlWatch watch_;
    bool dying_;
};

/// Watches of the windows `window` owns, taken before code that may close or delete some of them.
std::vector<NControlWatch> WatchOwnedWindows(const NControl& window) {
    std::vector<NControlWatch> watches;
    for (NControl* owned : window.GetTopLevel()->ownedWindows)
        watches.push_back(owned->Watch());
    return watches;
}

/// True when `candidate` is `window` or a window that `window` owns, directly or through others.
bool IsOwnedBy(const NControl* candidate, const NControl& window) noexcept {
    for (; candidate != nullptr; candidate = candidate->GetOwner())
        if (candidate == &window)
            return true;
    return false;
}

/// The steps `Show` and `ShowModal` share: the owner, the dialog marks and a fresh result, then the window
/// shows and takes the focus. A dialog that closes on focus loss does not close while it activates.
void BeginShowing(NControl& window, NWindowOwner owner, bool modeless) {
    bool closeOnFocusLoss = false;
    {
        NControlWriteLock lock(window);
        if (!owner.KeepsOwner())
            window.SetOwner(owner.GetControl());
        NControlState& state = window.EditState();
        state.dialog = true;
        state.modeless = modeless;
        closeOnFocusLoss = state.closeOnFocusLoss;
        state.closeOnFocusLoss = false;
        window.GetTopLevel()->modalResult = kModalNone;
    }
    const NStillThere present(window);
    window.ShowWindow();
    if (present())
        window.ActivateWindow();
    if (present() && closeOnFocusLoss) {
        NControlWriteLock lock(window);
        window.EditState().closeOnFocusLoss = true;
    }
}

} // namespace

void NControl::SetOwner(NControl* control) {
    NControlWriteLock lock(*this);
    NControl* owner = control != nullptr ? control->GetWindow() : nullptr;
    NTopLevelWindow& top = *window_->topLevel_;
    // A window never owns itself, directly or through the windows it owns: the dialog searches walk the
    // ownership both ways.
    if (owner == top.owner || IsOwnedBy(owner, *window_))
        return;
    if (top.owner != nullptr) {
        NList<NControl*>& siblings = top.owner->topLevel_->ownedWindows;
        for (int32_t i = siblings.GetCount() - 1; i >= 0; --i)
            if (siblings[i] == window_)
                siblings.RemoveAt(i);
    }
    top.owner = owner;
    if (owner != nullptr) {
        owner->topLevel_->ownedWindows.Add(window_);
        window_->UseStyleOf(owner);
    }
    // The system window follows, so that it stays above its owner and goes with it; an embedded window's
    // system window is the host's child and keeps that parent.
    if (NWindowSystem* system = NControlWindowSystem(); system != nullptr && !window_->state_.embedded)
        system->SetParentWindow(*window_, owner, true);
}

int32_t NControl::ShowModal(NWindowOwner owner) {
    NControl& window = *window_;
    const NStillThere present(window);
    BeginShowing(window, owner, false);
    // The loop runs without the window lock, so that handlers and posted work go on meanwhile. A host may
    // close the editor or delete the plug-in in between: then the window is gone and nothing of it is
    // touched again.
    if (NWindowSystem* system = NControlWindowSystem(); system != nullptr && present()) {
        const NModalLoopScope loop(window);
        system->RunModalLoop(window);
    }
    if (!present())
        return kModalCancelled;
    {
        NControlWriteLock lock(window);
        window.state_.dialog = false;
        window.state_.openWithOwner = false;
    }
    int32_t result = window.topLevel_->modalResult;
    window.HideWindow();
    if (!present())
        return result;
    result = window.topLevel_->modalResult;
    if (NControl* ownerWindow = window.GetOwner()) {
        // An owner in a modal loop of its own keeps a result it got meanwhile: its loop ends on it.
        const NControlState& ownerState = ownerWindow->state_;
        if (!(ownerState.dialog && !ownerState.modeless))
            ownerWindow->topLevel_->modalResult = kModalNone;
        ownerWindow->ActivateWindow();
    }
    return result;
}

void NControl::Show(NWindowOwner owner) {
    BeginShowing(*window_, owner, true);
}

void NControl::ShowAsToolWindow(NControl* owner) {
    NControl& window = *window_;
    {
        NControlWriteLock lock(window);
        window.SetOwner(owner);
        // No dialog: the owner's searches for a blocking window pass a tool window by.
        NControlState& state = window.EditState();
        state.dialog = false;
        state.modeless = false;
        state.closeOnFocusLoss = false;
        window.GetTopLevel()->modalResult = kModalNone;
    }
    const NStillThere present(window);
    window.ShowWindow();
    if (present())
        window.ActivateWindow();
}

void NControl::CloseWindow(int32_t result) {
    NControl& window = *window_;
    if (!window.state_.dialog) {
        window.HideWithOwnedWindows();
    } else if (window.state_.modeless) {
        {
            NControlWriteLock lock(window);
            window.topLevel_->modalResult = result;
        }
        window.HideWithOwnedWindows();
    } else if (NWindowSystem* system = NControlWindowSystem()) {
        system->EndModal(window, result);
    }
}

void NControl::RequestClose() {
    NControl& window = *window_;
    const NStillThere present(window);
    for (const NControlWatch& owned : WatchOwnedWindows(window))
        if (NControl* ownedWindow = owned.Get())
            ownedWindow->RequestClose();
    if (!present())
        return;
    if (window.state_.dialog)
        window.CloseWindow(kModalCancelled);
    else
        window.HideWithOwnedWindows();
}

void NControl::HideWithOwnedWindows() {
    NControl& window = *window_;
    const NStillThere present(window);
    for (const NControlWatch& owned : WatchOwnedWindows(window))
        if (NControl* ownedWindow = owned.Get())
            ownedWindow->HideWithOwnedWindows();
    if (!present() || !window.state_.visible)
        return;
    window.HideWindow();
    if (!present())
        return;
    {
        NControlWriteLock lock(window);
        window.state_.openWithOwner = false;
    }
    if (NControl* owner = window.GetOwner())
        owner->ActivateWindow();
    if (present())
        window.CallClose();
}

void NControl::HideWindow() {
    NControl& window = *window_;
    const NStillThere present(window);
    {
        NControlWriteLock lock(window);
        window.state_.dialog = false;
        // A window that was never prepared has read no state yet: writing now would replace what the user
        // left last time with the window as built.
        const int32_t result = window.topLevel_->modalResult;
        if (window.state_.autoSaveState && window.state_.stateLoaded &&
            !(window.state_.saveOnlyOnOk && result != kModalNone && result != kModalAccepted))
            window.SaveStateFile();
    }
    for (const NControlWatch& owned : WatchOwnedWindows(window))
        if (NControl* ownedWindow = owned.Get())
            ownedWindow->HideWindow();
    if (!present())
        return;
    window.ReleaseMouse();
    if (NWindowSystem* system = NControlWindowSystem())
        system->HideWindow(window);
    {
        NControlWriteLock lock(window);
        window.state_.visible = false;
    }
    window.NotifyHiding();
}

void NControl::NotifyHiding() {
    const NStillThere present(*this);
    if (NStyle* style = GetStyle())
        if (NRenderer* renderer = style->GetRenderer())
            renderer->ReleaseControl(*this);
    NSystemEvent event;
    event.type = NSystemEventType::Hiding;
    RouteSystemEvent(event);
    if (!present())
        return;
    std::vector<NControlWatch> children;
    for (NControl* child : children_)
        children.push_back(child->Watch());
    for (const NControlWatch& child : children)
        if (NControl* control = child.Get(); control != nullptr && control->state_.visible)
            control->NotifyHiding();
}

void NControl::ShowWindow() {
    NControl& window = *window_;
    const NStillThere present(window);
    {
        NControlWriteLock lock(window);
        window.state_.openWithOwner = true;
        window.state_.visible = true;
        const bool shown = window.state_.shown;
        window.state_.shown = false;
        window.UpdateRectFromSystemWindow(true);
        window.state_.shown = shown;
        if (shown)
            window.Repaint();
        else
            window.RepaintWindow();
        if (window.topLevel_->focusedControl == nullptr && window.previousInTabRing_ != nullptr)
            window.previousInTabRing_->FocusNext();
    }
    if (!present())
        return;
    if (NWindowSystem* system = NControlWindowSystem())
        system->ShowWindow(window);
    for (const NControlWatch& owned : WatchOwnedWindows(window))
        if (NControl* ownedWindow = owned.Get(); ownedWindow != nullptr && ownedWindow->state_.openWithOwner)
            ownedWindow->ShowWindow();
}

void NControl::SetVisible(bool visible) {
    NControlWriteLock lock(*this);
    if (state_.visible == visible)
        return;
    const bool wasOnScreen = IsShownOnScreen();
    state_.visible = visible;
    if (!visible && wasOnScreen)
        NotifyHiding();
    if (attachedControl_ != nullptr)
        attachedControl_->SetVisible(visible);
    if (!window_->state_.shown)
        return;
    if (!visible && IsOnFocusChain())
        FocusNext();
    if (parent_ != nullptr) {
        if (!parent_->IsShownOnScreen())
            return;
        if (state_.laidOut)
            parent_->Repaint();
        else
            parent_->InvalidatePart(GetRectangleInParent());
    } else {
        InvalidateInWindow();
    }
}

void NControl::SetCollapsed(bool collapsed) {
    NControlWriteLock lock(*this);
    if (state_.collapsed == collapsed)
        return;
    state_.collapsed = collapsed;
    // The handlers told below may delete the control.
    const NStillThere present(*this);
    OnCollapsedChanged();
    // Each member hands the value on to the next; the ring ends at the first member that already has it.
    if (present() && collapseRingNext_ != nullptr)
        collapseRingNext_->SetCollapsed(collapsed);
    if (!present() || !window_->state_.shown)
        return;
    NSystemEvent event;
    event.type = NSystemEventType::CollapsedChanged;
    RouteSystemEvent(event);
    if (!present())
        return;
    if (parent_ != nullptr) {
        parent_->PlaceRecursively();
        parent_->InvalidateInWindow();
        return;
    }
    Repaint();
    if (!state_.hasSystemWindow)
        return;
    const NSize size = GetEffectiveSize();
    if (NWindowSystem* system = NControlWindowSystem())
        system->SetWindowSize(*this, size);
    OnSizeChanged(size, size);
}

void NControl::Repaint() {
    NControlWriteLock lock(*this);
    if (!window_->state_.shown)
        return;
    if (parent_ == nullptr) {
        RepaintWindow();
    } else if (state_.visible) {
        InvalidateInWindow();
        PlaceRecursively();
    }
}

void NControl::RepaintWindow() {
    if (parent_ != nullptr) {
        window_->RepaintWindow();
        return;
    }
    NControlWriteLock lock(*this);
    state_.shown = false;
    bool stateReadNow = false;
    if (state_.autoSaveState && !state_.stateLoaded) {
        // Marked first: applying the state may repaint the window, which must not read the file again.
        state_.stateLoaded = true;
        stateReadNow = LoadStateFile();
    }
    NStyle* style = GetStyle();
    NWindowSystem* system = NControlWindowSystem();
    if (state_.collapsed && style != nullptr) {
        style->GetCollapsedSize(*this, collapsedWidth_, collapsedHeight_);
        // A window collapsed before it was first shown (by its description or its state file) still has a
        // system window of its full size.
        if (system != nullptr && state_.hasSystemWindow) {
            const NSize size = GetEffectiveSize();
            const NRect place = system->GetWindowRect(*this);
            if (place.right - place.left + 1 != size.width || place.bottom - place.top + 1 != size.height)
                system->SetWindowSize(*this, size);
        }
    }
    BuildTabRing();
    if (!state_.adaptiveSizesComputed) {
        RecomputeAdaptiveSizes();
        state_.adaptiveSizesComputed = true;
    }
    if (state_.autoDetectMinimalSize && !state_.minimalSizeDetected) {
        // The resizable flags come first: they decide whether the caption shows a Maximize button, which
        // the caption's minimal width counts.
        const uint8_t directions = GetPlasticDirections();
        state_.resizableX = (directions & kPlasticWidth) != 0;
        state_.resizableY = (directions & kPlasticHeight) != 0;
        ApplyDefaultSizes();
        ComputeMinimalSizes();
        state_.minimalSizeDetected = true;
    }
    state_.shown = true;
    if (style != nullptr && system != nullptr) {
        NAlphaMask shape;
        style->GetWindowShape(*this, shape);
        if (shape.Width() > 0 && shape.Height() > 0)
            system->SetWindowRegion(*this, shape);
    }
    PlaceRecursively();
    if (state_.moveToScreenCenter) {
        if (!(stateReadNow && state_.positionRestored))
            CenterWindow();
        state_.moveToScreenCenter = false;
    }
    if (system != nullptr)
        system->OnWindowRepainted(*this);
    InvalidateInWindow();
    UpdateCursorAtPointer();
}

void NControl::UpdateRectFromSystemWindow(bool withSize) {
    NControl& window = *window_;
    NControlWriteLock lock(window);
    NWindowSystem* system = NControlWindowSystem();
    if (system == nullptr || !window.state_.hasSystemWindow)
        return;
    const NRect place = system->GetWindowRect(window);
    if (NRectIsEmpty(place))
        return;
    window.StorePosition(place.left, place.top);
    if (!withSize)
        return;
    const int32_t width = place.right - place.left + 1;
    const int32_t height = place.bottom - place.top + 1;
    if (window.state_.collapsed) {
        if (width == window.collapsedWidth_ && height == window.collapsedHeight_)
            return;
        window.collapsedWidth_ = width;
        window.collapsedHeight_ = height;
    } else {
        const int32_t newWidth = std::max(width, window.minimalWidth_);
        const int32_t newHeight = std::max(height, window.minimalHeight_);
        if (newWidth == window.width_ && newHeight == window.height_)
            return;
        window.width_ = newWidth;
        window.height_ = newHeight;
    }
    window.Repaint();
}

bool NControl::QueryClose() {
    if (!state_.confirmClose)
        return true;
    NWindows* windows = NGetWindowManager();
    return windows != nullptr &&
           windows->AskQuestion(
               NMakeTextContent(NTranslate("Are you sure you want to close the application?")), this, 0,
               NString());
}

void NControl::OnCloseButton() {
    if (QueryClose())
        RequestClose();
}

void NControl::OnCollapseButton() {
    SetCollapsed(!state_.collapsed);
}
