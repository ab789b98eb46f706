/*
 * Computes sizes and positions for a tree of controls. Minimal sizes are worked out from the
 * children up, combining layouts, linked control, free children and content inside the style's
 * borders; placement then runs from the parent down, where layouts cut their parts off the client
 * rectangle and the linked control gets the rest. Placement also derives window coordinates and
 * visible rectangles, which the hit tests rely on, so a parent must be placed before its children.
 * Plastic controls, whose height depends on their width, go through ComputePlasticSize and, for
 * adaptive ones, a short search for good proportions.
 */
#include "data/streams/NStream.h"
#include "foundation/threads/NERWLock.h"
#include "gui/controls/NControl.h"
#include "gui/layout/NLayout.h"
#include "gui/styles/NRenderer.h"
#include "gui/styles/NStyle.h"
#include "gui/system/NWindowSystem.h"
#include "gui/system/NWindows.h"

#include <algorithm>
#include <cmath>

namespace {

/// Which sizes the minimal-size computation asks of the layouts and the content.
enum class SizeBasis {
    /// The recursive pass: the layouts' minimal sizes and the minimal content size.
    Minimal,
    /// A control's own computation: the layouts' current sizes and the preferred content size.
    Current,
};

// Takes the maximum of each direction separately, so the result can exceed both inputs: 100 x 20
// and 50 x 40 give 100 x 40.
NSize Max(NSize a, NSize b) noexcept {
    return {std::max(a.width, b.width), std::max(a.height, b.height)};
}

/// One direction of placing a control in a slot from `start` to `end` (inclusive): a stretched (or
/// plastic) control fills the slot inside its borders; otherwise it keeps `size` and is aligned to a side
/// inside its border (its last pixel `border` before `end`, as its first lies `border` after `start`), or
/// centred (the border then plays no part; a control wider than the slot starts before it).
int32_t PlaceAlong(bool stretch, int32_t border, int32_t start, int32_t end, bool alignStart, bool alignEnd,
                   int32_t& size) noexcept {
    if (stretch) {
        // Both ends are inclusive, hence the + 1. A slot from 10 to 109 with border 5 gives size
        // 90, from pixel 15 to pixel 104.
        size = end - 2 * border - start + 1;
        return start + border;
    }
    // The start side wins when both alignment flags are set.
    if (alignStart)
        return start + border;
    // With the slot 10 to 109, border 5 and size 30 the start is 75, so the last pixel is 104.
    if (alignEnd)
        return end - size - border + 1;
    // With the slot 10 to 109 and size 30 the start is 45, leaving 35 pixels on either side. Size
    // 120 gives start 0, ten pixels before the slot.
    return start + (end - size - start + 1) / 2;
}

/// The size a linked control that is not plastic asks for. Its placement stretches it over the client
/// area in every direction with a weight, so there its size is what the last placement gave it: the
/// minimal pass counts its minimal size there and its own size only where it keeps it (weight 0), as
/// layouts count their controls. The computation from current sizes takes its size as it is.
NSize FixedLinkedSize(const NControl& linked, SizeBasis basis) {
    const NSize current = linked.GetEffectiveSize();
    if (basis == SizeBasis::Current)
        return current;
    const NSize minimal = linked.GetMinimalSize();
    // Suppose a minimal width of 80 and a current width of 200: with weight 0 the control asks for
    // 200, with a weight only for 80. Counting the stretched 200 would turn the last placement
    // into a new minimum and keep the parent from shrinking again.
    return {linked.GetLayoutRatioX() == 0 ? std::max(minimal.width, current.width) : minimal.width,
            linked.GetLayoutRatioY() == 0 ? std::max(minimal.height, current.height) : minimal.height};
}

/// The linked control's share of the extent. A plastic one is fitted twice, once keeping the height and
/// once keeping the width, and the fit that grows the extent less wins (the width-keeping one on a tie).
NSize LinkedControlExtent(NControl& linked, NSize extent, SizeBasis basis) {
    if (!linked.GetState().plastic)
        return Max(extent, FixedLinkedSize(linked, basis));
    const NSize minimal = linked.GetMinimalSize();
    // Take an extent of 100 x 50 and a smaller minimal size. If height 50 needs width 140,
    // byHeight is 140 x 50 and costs 40; if width 100 needs height 80, byWidth is 100 x 80 and
    // costs 30. The cheaper byWidth is returned.
    const int32_t heightA = std::max(minimal.height, extent.height);
    const NSize byHeight{std::max(linked.GetPlasticExtent(NExtent::Height, heightA), extent.width), heightA};
    const int32_t widthB = std::max(minimal.width, extent.width);
    const NSize byWidth{widthB, std::max(linked.GetPlasticExtent(NExtent::Width, widthB), extent.height)};
    const auto cost = [extent](NSize option) {
        return std::max(0, option.width - extent.width) + std::max(0, option.height - extent.height);
    };
    return cost(byHeight) >= cost(byWidth) ? byWidth : byHeight;
}

/// The outer minimal size of `control` from its layouts, minimal client size, linked control, free
/// children and content, framed by its style.
NSize ComputeMinimalSize(NControl& control, SizeBasis basis) {
    // Two sums are kept apart until the end: the extent is what must fit into the remaining client
    // area, where demands compete by maximum, and the need is what the layouts take around it,
    // which is added on top.
    NLayoutSizes sizes;
    for (NLayout* layout : control.GetLayouts()) {
        if (basis == SizeBasis::Minimal)
            layout->ComputeMinimalSize(control, sizes);
        else
            layout->ComputeCurrentSize(control, sizes);
    }
    NSize extent{sizes.extentWidth, sizes.extentHeight};
    bool clientAreaUsed = false;

    const NSize minimalClient = control.GetMinimalClientSize();
    // Zero means that no minimum is set for that direction. The stored value is in the style's
    // units and is converted before it is compared with pixels.
    if (minimalClient.width != 0)
        extent.width = std::max(extent.width, NStyleConvertSizeX(&control, minimalClient.width));
    if (minimalClient.height != 0)
        extent.height = std::max(extent.height, NStyleConvertSizeY(&control, minimalClient.height));

    NControl* linked = control.GetLinkedControl();
    if (linked && linked->GetState().visible) {
        extent = LinkedControlExtent(*linked, extent, basis);
        // The linked control is placed inside its borders by PlaceInRectangle, so both sides have
        // to be counted here.
        extent.width += 2 * linked->GetLayoutBorderX();
        extent.height += 2 * linked->GetLayoutBorderY();
        clientAreaUsed = true;
    }

    const NControlState& state = control.GetState();
    if (state.absoluteChildrenExtendSize) {
        for (const NControl* child : control.GetChildren()) {
            // Only children that nobody else places count here: laid-out ones are already in the
            // layouts' sizes, and hidden or overlay ones must not enlarge the parent.
            const NControlState& childState = child->GetState();
            if (!childState.visible || childState.laidOut || childState.overlay)
                continue;
            const NSize size = child->GetEffectiveSize();
            // A child's far edge matters, not its size alone: one at x 20 with width 50 needs an
            // extent of 70.
            extent = Max(extent, {child->GetX() + size.width, child->GetY() + size.height});
            clientAreaUsed = true;
        }
    }

    // The fit measures the content itself, which is why the content step further down is skipped
    // for these controls. It starts from the extent reached so far and only raises it.
    if (state.plasticAdaptSize) {
        NSize fitted = extent;
        control.FitPlasticAdaptive(fitted.width, fitted.height);
        extent = Max(extent, fitted);
    }

    NSize need{sizes.needWidth, sizes.needHeight};
    // The gaps separate the layouts from the client area, so they are dropped when no linked or
    // free child uses that area. A needed width of 60 with gaps of 4 and 0 becomes 56. Content and
    // the minimal client size do not set the flag.
    if (!clientAreaUsed) {
        need.width -= sizes.gapLeft + sizes.gapRight;
        need.height -= sizes.gapTop + sizes.gapBottom;
    }

    if (!state.plasticAdaptSize) {
        NSize content;
        if (basis == SizeBasis::Minimal)
            control.GetMinimalContentSize(content.width, content.height);
        else
            control.GetPreferredContentSize(content.width, content.height);
        extent = Max(extent, content);
    }

    need.width += extent.width;
    need.height += extent.height;

    NStyle* style = control.GetStyle();
    // Without a style there are no borders to add, so the client size is returned as the outer
    // size.
    if (!style)
        return need;
    NSize typeMinimum;
    style->GetMinimalClientSize(control, typeMinimum.width, typeMinimum.height);
    // The type's minimum is a client size and must be applied before the conversion adds the
    // borders.
    need = Max(need, typeMinimum);
    NSize minimal;
    style->ClientToOuterSize(control, need.width, need.height, minimal.width, minimal.height);
    // The caption's title and buttons are not children that the layouts count.
    minimal.width = std::max(minimal.width, style->GetCaptionMinimalWidth(control));
    return minimal;
}

/// How far a size is from the proportions `ratio` (width over height): 1 when it matches, more otherwise.
double Deviation(int32_t width, int32_t height, double ratio) noexcept {
    // The result is symmetric: for ratio 1, both 200 x 100 and 100 x 200 give 2. The lower bound
    // of 1 on the width avoids a division by zero.
    const double q = height * ratio / std::max(width, 1);
    return std::max(q, 1.0 / q);
}

/// The style of the control's window, or the default style for no control.
NStyle* StyleOf(const NControl* control) noexcept {
    if (control)
        return control->GetStyle();
    NWindows* windows = NGetWindowManager();
    return windows ? windows->GetDefaultStyle() : nullptr;
}

NWindowSystem* GetWindowSystem() noexcept {
    NWindows* windows = NGetWindowManager();
    return windows ? &windows->GetWindowSystem() : nullptr;
}

} // namespace

// ---- Virtual operations.

void NControl::GetMinimalContentSize(int32_t& width, int32_t& height) {
    width = 0;
    height = 0;
}

void NControl::GetPreferredContentSize(int32_t& width, int32_t& height) {
    width = 0;
    height = 0;
    // Controls that don't distinguish the two sizes get their minimal content size as the
    // preferred one.
    GetMinimalContentSize(width, height);
}

// Collects the directions in which a visible linked control or a layout can still use more room.
// ComputeMinimalSizes asks this of a top-level window to decide whether it may stay larger than
// its minimum.
uint8_t NControl::GetPlasticDirections() {
    uint8_t directions = 0;
    if (linkedControl_ && linkedControl_->GetState().visible) {
        directions = linkedControl_->GetPlasticDirections();
        // Both bits are set already, so asking the layouts could add nothing.
        if (directions == (kPlasticWidth | kPlasticHeight))
            return directions;
    }
    for (NLayout* layout : layouts_)
        directions |= layout->GetPlasticDirections();
    return directions;
}

// Works from the current sizes of the children and only enlarges the control: a width of 120 with
// a computed minimum of 80 stays 120, while 80 is stored as the minimum.
void NControl::ComputeOwnMinimalSize() {
    const NSize minimal = ComputeMinimalSize(*this, SizeBasis::Current);
    SetSize(std::max(width_, minimal.width), std::max(height_, minimal.height));
    StoreMinimalSize(minimal.width, minimal.height);
}

int32_t NControl::ComputePlasticSize(NExtent, int32_t) {
    // Anything that may count as plastic has to override this, because GetPlasticExtent and
    // FitPlasticAdaptive end up here.
    NThrowNotImplemented("compute plastic control size");
}

void NControl::AdjustContentSize(NRect&, NRect&) {}

// Refreshes the style and renderer state, arranges the layouts and then finds the visible part of
// the control. The parent's rectangles are read here, so the parent must have gone through this
// first, as PlaceRecursively ensures.
void NControl::OnPlacementChanged() {
    if (captionType_ != NCaptionType::None && (captionFlags_ & kCaptionHelp) && !state_.useParentHelp)
        UpdateHelpButton();
    if (NStyle* style = GetStyle()) {
        style->UpdateControl(*this);
        if (NRenderer* renderer = style->GetRenderer())
            renderer->OnPlacementChanged(*this);
        state_.styleAttached = true;
    }
    ArrangeLayouts();

    if (!parent_) {
        visibleRectangle_ = NRectOfSize(GetEffectiveSize());
        return;
    }
    NRect visible = GetRectangleInParent();
    // Laid-out children lie in the strips that layouts cut off, so they are clipped by the client
    // rectangle from before the cutting. Free children are clipped by what was left over, and
    // overlays by neither.
    if (!state_.overlay)
        visible = NRectIntersection(visible, state_.laidOut ? parent_->fullClientRectangle_
                                                            : parent_->clientRectangle_);
    visible = NRectIntersection(visible, parent_->visibleRectangle_);
    // The intersection was made in the parent's coordinates and is stored in the control's own: 30
    // to 79 for a child at x 30 becomes 0 to 49.
    visibleRectangle_ = NRectMoved(visible, -GetXInParent(), -GetYInParent());
}

void NControl::OnSizeChanged(NSize, NSize) {}

// ---- Layouts.

void NControl::PlaceInRectangle(const NRect& slot) {
    // Writes the fields directly. SetSize on a laid-out control would make the shown parent place
    // itself again, and this is called from within that very placement.
    const NSize working = GetEffectiveSize();
    int32_t width = working.width;
    x_ = PlaceAlong(layoutRatioX_ != 0 || state_.plastic, layoutBorderX_, slot.left, slot.right,
                    layoutPlacement_ & kAlignLeft, layoutPlacement_ & kAlignRight, width);
    width_ = width;
    int32_t height = working.height;
    y_ = PlaceAlong(layoutRatioY_ != 0 || state_.plastic, layoutBorderY_, slot.top, slot.bottom,
                    layoutPlacement_ & kAlignTop, layoutPlacement_ & kAlignBottom, height);
    // The height of a collapsed control is only the collapsed one, so height_ keeps the value that
    // applies once it is expanded.
    if (!state_.collapsed)
        height_ = height;
    // Must follow the new x_ and y_, from which the position in the parent is computed.
    windowX_ = parent_ ? parent_->windowX_ + GetXInParent() : 0;
    windowY_ = parent_ ? parent_->windowY_ + GetYInParent() : 0;
}

// Translates between outer and content sizes around ComputePlasticSize: borders come off the given
// direction and are added to the other one. With borders of 8 in total, an outer width of 100 asks
// for the height at width 92, and an answer of 40 becomes 48.
int32_t NControl::GetPlasticExtent(NExtent given, int32_t extent) {
    NStyle* style = GetStyle();
    const bool heightGiven = given == NExtent::Height;
    const int32_t content = style ? style->RemoveBorders(*this, heightGiven, extent) : extent;
    const int32_t other = ComputePlasticSize(given, content);
    return style ? style->AddBorders(*this, !heightGiven, other) : other;
}

// Recomputes the client and inner rectangles from the current size, lets the layouts take their
// parts and hands the remainder to the linked control. It must run after the control's own
// position and size are set.
void NControl::ArrangeLayouts() {
    const NSynchronizationObjectLocker lock(GetLock(), NERWLock::kWrite);
    NStyle* style = GetStyle();
    if (style)
        style->ComputeClientRectangles(*this, clientRectangle_, innerRectangle_);
    else
        clientRectangle_ = innerRectangle_ = NRectOfSize(GetEffectiveSize());
    AdjustContentSize(innerRectangle_, clientRectangle_);
    // Saved before the layouts cut pieces off, because laid-out children are clipped against the
    // uncut area.
    fullClientRectangle_ = clientRectangle_;

    windowX_ = parent_ ? parent_->windowX_ + GetXInParent() : 0;
    windowY_ = parent_ ? parent_->windowY_ + GetYInParent() : 0;

    if (style) {
        for (NControl* child : children_) {
            // The collapsed sizes must be fresh before the layouts run, since GetEffectiveSize
            // reports them for collapsed children.
            if (child->state_.collapsed)
                style->GetCollapsedSize(*child, child->collapsedWidth_, child->collapsedHeight_);
        }
    }

    NRect rest = clientRectangle_;
    // Each layout receives only what its predecessors left, so the order of the list decides which
    // one gets the outer strip.
    for (NLayout* layout : layouts_)
        rest = layout->Arrange(*this, rest);
    clientRectangle_ = rest;
    // Keeps the content rectangle out of the strips that the layouts have taken.
    innerRectangle_ = NRectIntersection(innerRectangle_, rest);

    if (linkedControl_)
        linkedControl_->PlaceInRectangle(rest);
}

// ---- Geometry.

NSize NControl::GetEffectiveSize() const noexcept {
    if (!state_.collapsed)
        return {width_, height_};
    // A collapsed extent of 0 means that this direction is not reduced, so the full size applies
    // there.
    return {collapsedWidth_ != 0 ? collapsedWidth_ : width_,
            collapsedHeight_ != 0 ? collapsedHeight_ : height_};
}

void NControl::StorePosition(int32_t x, int32_t y) noexcept {
    x_ = x;
    y_ = y;
}

void NControl::StoreSize(int32_t width, int32_t height) noexcept {
    width_ = width;
    height_ = height;
}

// Stores a new size and triggers what follows from it, depending on the control's place in the
// tree. An unchanged size returns at once, which also stops repeated layout requests.
void NControl::SetSize(int32_t width, int32_t height) {
    const NSynchronizationObjectLocker lock(GetLock(), NERWLock::kWrite);
    if (width == width_ && height == height_)
        return;
    const NSize oldSize{width_, height_};
    width_ = width;
    height_ = height;
    if (!parent_) {
        if (state_.shown)
            Repaint();
        // The window system is told first, then the handler, and only for a window that already
        // has its system window.
        if (state_.hasSystemWindow) {
            if (NWindowSystem* system = GetWindowSystem())
                system->SetWindowSize(*this, {width, height});
            OnSizeChanged(oldSize, {width, height});
        }
        return;
    }
    // Before the window is shown there is nothing to rearrange or repaint; PlaceRecursively would
    // return at once as well.
    if (!window_->state_.shown)
        return;
    if (state_.laidOut) {
        // A laid-out control shares its parent's space with siblings, so a new size can move them
        // too and the whole parent is arranged and repainted. A free control affects only itself.
        parent_->PlaceRecursively();
        parent_->InvalidateInWindow();
    } else {
        InvalidateInWindow();
    }
}

void NControl::StoreMinimalSize(int32_t width, int32_t height) noexcept {
    minimalWidth_ = width;
    minimalHeight_ = height;
}

void NControl::SetMaximalSize(int32_t width, int32_t height) noexcept {
    maximalWidth_ = width;
    maximalHeight_ = height;
}

void NControl::SetMinimalClientSize(int32_t width, int32_t height) noexcept {
    minimalClientWidth_ = width;
    minimalClientHeight_ = height;
}

void NControl::StoreCollapsedSize(int32_t width, int32_t height) noexcept {
    collapsedWidth_ = width;
    collapsedHeight_ = height;
}

void NControl::SetScrollOffset(int32_t x, int32_t y) noexcept {
    scrollOffsetX_ = x;
    scrollOffsetY_ = y;
}

int32_t NControl::GetXInParent() const noexcept {
    // Overlays and laid-out controls that ignore scrolling already hold their final position in
    // the parent.
    if (state_.overlay || (state_.laidOut && state_.ignoresScrollOffset))
        return x_;
    if (state_.laidOut || !parent_)
        return x_ + scrollOffsetX_;
    // Free children are positioned relative to the parent's client area, so its left edge is
    // added: x 10, scroll offset -30 and client left 4 give -16. Laid-out ones, above, are already
    // relative to the parent's corner.
    return x_ + scrollOffsetX_ + parent_->clientRectangle_.left;
}

int32_t NControl::GetYInParent() const noexcept {
    if (state_.overlay || (state_.laidOut && state_.ignoresScrollOffset))
        return y_;
    if (state_.laidOut || !parent_)
        return y_ + scrollOffsetY_;
    return y_ + scrollOffsetY_ + parent_->clientRectangle_.top;
}

NRect NControl::GetRectangleInParent() const noexcept {
    const int32_t x = GetXInParent();
    const int32_t y = GetYInParent();
    const NSize size = GetEffectiveSize();
    return {x, y, x + size.width - 1, y + size.height - 1};
}

void NControl::StoreRectangles(const NRect& inner, const NRect& client) noexcept {
    innerRectangle_ = inner;
    clientRectangle_ = client;
}

NRect NControl::GetContentRectangle() {
    NRect rectangle = innerRectangle_;
    if (NStyle* style = GetStyle())
        style->AdjustClientRectangle(*this, rectangle);
    return rectangle;
}

// A control counts as shown only if it has an area and it and its ancestors are visible. Whether
// the system window itself is on screen is not asked here.
bool NControl::IsShownOnScreen() const noexcept {
    const NSize size = GetEffectiveSize();
    if (size.width <= 0 || size.height <= 0)
        return false;
    for (const NControl* control = this; control; control = control->parent_) {
        if (!control->state_.visible)
            return false;
    }
    return true;
}

// Takes window coordinates and returns the first visible child in list order that contains the
// point, so with overlapping children the earlier one wins.
NControl* NControl::FindChildAt(int32_t x, int32_t y) {
    const NSynchronizationObjectLocker lock(GetLock(), NERWLock::kRead);
    NStyle* style = GetStyle();
    for (NControl* child : children_) {
        if (!child->state_.visible)
            continue;
        const int32_t ownX = x - child->windowX_;
        const int32_t ownY = y - child->windowY_;
        if (style ? style->ContainsPoint(*child, ownX, ownY)
                  : NRectContainsPoint(child->visibleRectangle_, {ownX, ownY}))
            return child;
    }
    return nullptr;
}

// The point needs no conversion on the way down because FindChildAt works in window coordinates at
// every level. The control itself is the answer when no child contains the point.
NControl* NControl::FindDeepestChildAt(int32_t x, int32_t y) {
    const NSynchronizationObjectLocker lock(GetLock(), NERWLock::kRead);
    NControl* found = this;
    while (NControl* child = found->FindChildAt(x, y))
        found = child;
    return found;
}

void NControl::ApplyDefaultSize() {
    if (NStyle* style = GetStyle())
        style->GetDefaultSize(*this, width_, height_);
    // Clears the old minimum, which otherwise would survive the change of size.
    StoreMinimalSize(0, 0);
}

void NControl::ApplyDefaultSizes() {
    const NSynchronizationObjectLocker lock(GetLock(), NERWLock::kWrite);
    if (state_.laidOut && state_.autoSize && state_.takesDefaultSize) {
        if (NStyle* style = GetStyle())
            style->GetDefaultSize(*this, width_, height_);
    }
    for (NControl* child : children_)
        child->ApplyDefaultSizes();
}

// Children come first because the layouts and the linked control read the children's stored
// minimal sizes.
void NControl::ComputeMinimalSizes() {
    const NSynchronizationObjectLocker lock(GetLock(), NERWLock::kWrite);
    for (NControl* child : children_)
        child->ComputeMinimalSizes();
    NSize minimal = ComputeMinimalSize(*this, SizeBasis::Minimal);
    // With keepMinimalSize the stored minimum replaces the computed one for the rest of this
    // method. Without automatic detection the computed value is not stored, yet it still raises
    // the size below.
    if (state_.autoDetectMinimalSize) {
        if (state_.keepMinimalSize)
            minimal = GetMinimalSize();
        else
            StoreMinimalSize(minimal.width, minimal.height);
    }
    // Reads the stored fields, so it has to come after the minimum was saved.
    if (state_.ratioFromMinimalSize)
        SetLayoutRatio(minimalWidth_, minimalHeight_);
    if (!state_.autoSize || state_.overlay)
        return;
    // A child of width 50 with minimum 80 grows to 80, and one of width 120 keeps 120. The
    // exception is the top-level window below, which also shrinks from 120 to 80 if its width is
    // not plastic.
    NSize size = Max({width_, height_}, minimal);
    if (!parent_) {
        // A window is exactly as large as it must be wherever nothing in it grows usefully.
        const uint8_t plastic = GetPlasticDirections();
        if (!(plastic & kPlasticWidth))
            size.width = minimal.width;
        if (!(plastic & kPlasticHeight))
            size.height = minimal.height;
    }
    SetSize(size.width, size.height);
}

// Works upwards from the leaves, so that a control measures children which already have their new
// size.
void NControl::RecomputeAdaptiveSizes() {
    for (NControl* child : children_)
        child->RecomputeAdaptiveSizes();
    if (state_.adaptSize)
        ComputeOwnMinimalSize();
}

// Looks for a width whose matching height comes near the proportions of the work area. It keeps a
// narrow and a wide candidate, replaces the worse one by something in between four times, and
// returns the wide one. The caller's values act as lower bounds.
void NControl::FitPlasticAdaptive(int32_t& width, int32_t& height) {
    const NSynchronizationObjectLocker lock(GetLock(), NERWLock::kWrite);
    // The plastic computations below need the control to count as plastic while they run.
    struct PlasticForFit {
        NControlState& state;
        bool before;
        // The destructor restores the flag also when a computation throws, which the base
        // ComputePlasticSize does.
        ~PlasticForFit() { state.plastic = before; }
    } plasticForFit{state_, state_.plastic};
    state_.plastic = true;

    const auto heightFor = [this](int32_t w) { return ComputePlasticSize(NExtent::Width, w); };
    const auto widthFor = [this](int32_t h) { return ComputePlasticSize(NExtent::Height, h); };

    int32_t narrowWidth = width;
    int32_t narrowHeight = 0;
    GetMinimalContentSize(narrowWidth, narrowHeight);
    // The minimal height is discarded: the narrow candidate needs the height that belongs to its
    // width.
    narrowHeight = heightFor(narrowWidth);

    const NRect workArea = NGetWorkAreaForControl(this);
    const int32_t areaWidth = workArea.right - workArea.left + 1;
    const int32_t areaHeight = workArea.bottom - workArea.top + 1;
    // The target width over height. A work area of 1920 x 1080 with a factor of 1 gives about
    // 1.78.
    const double ratio = static_cast<double>(areaWidth) / std::max(areaHeight, 1) * plasticRatio_;

    NStyle* style = GetStyle();
    // The widest candidate starts from the full work area without borders. Its width is then taken
    // back from the resulting height, so short content does not keep the width of the screen.
    int32_t wideHeight = heightFor(style ? style->RemoveBorders(*this, false, areaWidth) : areaWidth);
    int32_t wideWidth = widthFor(wideHeight);

    for (int step = 0; step < 4; ++step) {
        // Half the target is the width that fits the average of the two heights. For ratio 1.5 and
        // heights 200 and 100 the target is 450, so width 225 is tried.
        const auto target = static_cast<int32_t>(std::floor(ratio * (narrowHeight + wideHeight) + 0.5));
        int32_t middleHeight = heightFor(target / 2);
        int32_t middleWidth = widthFor(middleHeight);
        // A candidate equal to one of the ends would bring no progress, so the middle of the two
        // widths is tried instead.
        if (middleWidth == narrowWidth || middleWidth == wideWidth) {
            middleHeight = heightFor((narrowWidth + wideWidth) / 2);
            middleWidth = widthFor(middleHeight);
        }
        // The end that is further from the wanted proportions gives way to the middle one. On a
        // tie the wide end is replaced.
        if (Deviation(wideWidth, wideHeight, ratio) < Deviation(narrowWidth, narrowHeight, ratio)) {
            narrowWidth = middleWidth;
            narrowHeight = middleHeight;
        } else {
            wideWidth = middleWidth;
            wideHeight = middleHeight;
        }
    }
    width = std::max(width, wideWidth);
    height = std::max(height, wideHeight);
}

// Places the control before its visible children, which read its rectangles and window position.
// It does nothing until the window is shown.
void NControl::PlaceRecursively() {
    const NSynchronizationObjectLocker lock(GetLock(), NERWLock::kWrite);
    if (!window_->state_.shown)
        return;
    OnPlacementChanged();
    for (NControl* child : children_) {
        if (child->state_.visible)
            child->PlaceRecursively();
    }
    state_.placed = true;
}

NSize NControl::GetSizeLimit() const noexcept {
    // A direction that cannot be resized is limited by its minimal size.
    return {state_.resizableX ? maximalWidth_ : minimalWidth_,
            state_.resizableY ? maximalHeight_ : minimalHeight_};
}

int32_t NStyleConvertSizeX(const NControl* control, int32_t value) {
    NStyle* style = StyleOf(control);
    // Without a style the value is returned unchanged.
    return style ? style->ConvertSizeX(value) : value;
}

int32_t NStyleConvertSizeY(const NControl* control, int32_t value) {
    NStyle* style = StyleOf(control);
    return style ? style->ConvertSizeY(value) : value;
}
