// Invalidation, the paint pass and the draw state of controls.

#include "foundation/NException.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/controls/NControl.h"
#include "gui/controls/NControlGuards.h"
#include "gui/styles/NRenderer.h"
#include "gui/styles/NStyle.h"
#include "gui/system/NWindowSystem.h"

#include <algorithm>

namespace {

NRenderer* RendererOf(const NControl& control) noexcept {
    NStyle* style = control.GetStyle();
    return style != nullptr ? style->GetRenderer() : nullptr;
}

bool IsWindowShown(const NControl& control) noexcept {
    return control.GetWindow()->GetState().shown;
}

/// Asks the window system to repaint a rectangle of the control's own coordinates, now.
void InvalidateWindowArea(NControl& control, const NRect& rectangle) {
    if (NWindowSystem* system = NControlWindowSystem())
        system->InvalidateWindowRect(*control.GetWindow(),
                                     NRectMoved(rectangle, control.GetWindowX(), control.GetWindowY()), true);
}

} // namespace

bool NControl::MarkDirty(const NRect& rectangle) {
    if (NRectIsEmpty(rectangle))
        return false;
    NRenderer* renderer = RendererOf(*this);
    return renderer != nullptr && renderer->MarkDirty(*this, rectangle);
}

void NControl::InvalidateInWindow() {
    NControlReadLock lock(*this);
    if (IsWindowShown(*this) && IsShownOnScreen() && MarkDirty(visibleRectangle_))
        InvalidateWindowArea(*this, visibleRectangle_);
}

void NControl::InvalidatePart(const NRect& rectangle) {
    if (!IsWindowShown(*this) || !IsShownOnScreen())
        return;
    const NRect part = NRectIntersection(rectangle, visibleRectangle_);
    if (MarkDirty(part))
        InvalidateWindowArea(*this, part);
}

void NControl::InvalidateAll() {
    NControlReadLock lock(*this);
    MarkDirty(NRectOfSize(GetEffectiveSize()));
}

void NControl::UpdateWindowNow() {
    NControlReadLock lock(*this);
    if (!IsWindowShown(*this))
        return;
    if (NWindowSystem* system = NControlWindowSystem())
        system->UpdateWindow(*window_);
}

void NControl::StoreDirty(const NRect& rectangle, bool dirty) noexcept {
    dirtyRectangle_ = rectangle;
    dirty_ = dirty;
}

void NControl::PreparePaint(const NRect* clip) {
    NControlReadLock lock(*this);
    paintPending_ = dirty_;
    paintRectangle_ = dirtyRectangle_;
    if (clip != nullptr) {
        // The parent repaints this area: the control paints its share of it besides its own dirty area.
        paintPending_ = true;
        if (NRectIsEmpty(dirtyRectangle_))
            paintRectangle_ = *clip;
        else if (!NRectIsEmpty(*clip))
            paintRectangle_ = NRectUnion(dirtyRectangle_, *clip);
    }
    for (NControl* child : children_) {
        if (!child->IsShownOnScreen()) {
            child->StoreDirty(kEmptyRect, false);
            child->paintPending_ = false;
            continue;
        }
        const NRect shared =
            paintPending_ ? NRectIntersection(child->GetRectangleInParent(), paintRectangle_) : kEmptyRect;
        if (NRectIsEmpty(shared)) {
            child->PreparePaint(nullptr);
            continue;
        }
        const NRect inChild = NRectMoved(shared, -child->GetXInParent(), -child->GetYInParent());
        child->PreparePaint(&inChild);
    }
    StoreDirty(kEmptyRect, false);
}

void NControl::PaintTree() {
    if (!IsShownOnScreen())
        return;
    if (paintPending_) {
        paintPending_ = false;
        const NRect area = NRectIntersection(paintRectangle_, visibleRectangle_);
        NRenderer* renderer = RendererOf(*this);
        // A control that cannot paint (one too large for a back buffer, a paint that fails) leaves the
        // rest of the window to paint.
        if (!NRectIsEmpty(area) && renderer != nullptr)
            NCatchAll("NControl::PaintTree", [&] { renderer->PaintControl(*this, area); });
    }
    // A painted callback may delete controls: the children are walked by position, a child that is gone
    // leaves its successor at its place, and the walk ends when this control is gone.
    const NControlWatch self = Watch();
    for (int32_t i = 0; i < children_.GetCount();) {
        NControl* child = children_[i];
        child->PaintTree();
        if (!self.IsAlive())
            return;
        if (i < children_.GetCount() && children_[i] == child) {
            ++i;
            continue;
        }
        const auto at = std::find(children_.begin(), children_.end(), child);
        if (at != children_.end())
            i = static_cast<int32_t>(at - children_.begin()) + 1;
    }
    paintedCallbacks.Invoke(NOnNotifyParams{nullptr, this});
}

void NControl::UpdateHelpButton() {
    if (!helpText_.IsEmpty() || HasItemHints())
        return;
    // A group's help is what its parts say, so it keeps the button as long as they say something.
    for (const NCaptionButton* button : captionButtons_)
        if (!button->GetText().IsEmpty())
            return;
    for (const NControl* child : children_)
        if (child->state_.visible && !child->state_.captionPanel &&
            (child->state_.helpGroup || !child->helpText_.IsEmpty()))
            return;
    captionFlags_ &= static_cast<uint8_t>(~kCaptionHelp);
}

NColor NControl::GetStyleColor(NStdColor color) {
    NStyle* style = GetStyle();
    return style != nullptr ? style->GetColor(color, this, GetDrawState()) : NColor{};
}

uint8_t NControl::GetDrawState() {
    uint8_t state = 0;
    if (TakesInput() && !IsDrawnInactive())
        state |= kDrawEnabled;
    {
        NControlReadLock lock(*this);
        if (window_->topLevel_ != nullptr && window_->topLevel_->focusedControl == this)
            state |= kDrawFocused;
    }
    if (state_.hovered && state_.showsMouseState)
        state |= kDrawHovered;
    if (state_.leftPressed && state_.showsPressedState)
        state |= kDrawPressed;
    return state;
}

void NControl::PaintBackground(NDrawer& drawer) {
    if (NStyle* style = GetStyle())
        style->PaintControl(*this, drawer);
}

void NControl::Paint(NDrawer&) {}

bool NControl::PaintCoversBackground(const NRect&) {
    return false;
}

void NControl::Actualise() {
    InvalidateInWindow();
}

void NControl::OnTimer() {
    NControlReadLock lock(*this);
    if (!IsWindowShown(*this))
        return;
    InvalidateInWindow();
    UpdateWindowNow();
}
