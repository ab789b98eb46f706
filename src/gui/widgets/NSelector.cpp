/*
 * Turns a value's steps into a row of equal segments and keeps three things in step: the item
 * list, the selected index and the value's own step. Clicks, arrow keys and loaded state go
 * through `SetSelected`, which limits the index and writes it to the value; `SelectValueStep` goes
 * the other way, from value to index, and never writes the value. Painting and hit tests both take
 * their rectangles from `ComputeItemRects`, so what is drawn and what is clicked agree. The index
 * may be bound to an outside variable that changes on its own, so readers use the limited
 * `GetSelected` instead of the raw number.
 */
#include "gui/widgets/NSelector.h"

#include "data/xml/NXMLItem.h"
#include "graphics/NDrawer.h"
#include "gui/controls/NControlGuards.h"
#include "gui/styles/NDrawerSkin.h"
#include "gui/widgets/NMeasuringDrawer.h"
#include "gui/widgets/NSelectionIndex.h"
#include "values/NValue.h"

#include <algorithm>

namespace {

/// The opacity of the selected item's accent face (flat look), out of 256: light enough for body text.
constexpr int32_t kSelectedShare = 56;

/// The shape colour with its opacity scaled by `share` / 256.
NColor WithAlphaShare(NColor color, int32_t share) noexcept {
    // An opaque colour (alpha 255) with share 56 gives 256 * 56 / 256 = 56. The share has to stay
    // below 256: with 256 an opaque colour would come to 256, which wraps to 0 in a byte.
    color.alpha = static_cast<uint8_t>(((color.alpha + 1) * share) >> 8);
    return color;
}

/// The middle of the gradient: the colour's brightest channel moved by 40 towards the middle grey, the
/// others in proportion.
NColor GradientMiddle(NColor color) noexcept {
    // A brightest channel of 200 has the target 160, so a channel of 100 becomes 80; a brightest
    // of 100 has the target 140, so 50 becomes 70. No channel exceeds the brightest, so no result
    // exceeds the target and all fit a byte. Black has no proportions to keep and would divide by
    // zero, so each of its channels takes the target, 40.
    const int32_t brightest = std::max({color.red, color.green, color.blue});
    const int32_t target = brightest >= 128 ? brightest - 40 : brightest + 40;
    const auto scale = [&](uint8_t channel) {
        return static_cast<uint8_t>(brightest == 0 ? target : channel * target / brightest);
    };
    return NColor{scale(color.blue), scale(color.green), scale(color.red), color.alpha};
}

} // namespace

NSelector::NSelector(NControl* parent, NString id, NValue* value) : NControl(parent, std::move(id)) {
    // This type also keeps `Paint` from drawing separators until another one is set.
    SetControlType(NControlType::NoBackground);
    EditState().showsMouseState = true;
    SetValue(value);
}

NSelector::NSelector(NControl* parent, NString id, NOwnedPointer<NValue> value)
    : NControl(parent, std::move(id)) {
    SetControlType(NControlType::NoBackground);
    EditState().showsMouseState = true;
    SetValue(std::move(value));
}

// Defined here, where `NValue` is a complete type, because the header only declares it and an
// owned value is deleted with the selector.
NSelector::~NSelector() = default;

// ---- Value and items.

void NSelector::SetValue(NOwnedPointer<NValue> value) {
    NControlWriteLock lock(*this);
    // Items added by code go as well, even when the new value is null and nothing replaces them.
    items_.clear();
    if (value.Get() != nullptr && value.Get() == value_.Get()) {
        // The value held already, given again to rebuild the items: it stays, with one owner at most.
        if (value.IsOwned() && !value_.IsOwned())
            value_ = std::move(value);
        else
            value.Release();
    } else {
        // Null always ends up here, since the branch above requires a value.
        value_ = std::move(value);
    }
    RebuildItems();
    Repaint();
}

void NSelector::SetValue(NValue* value) {
    NOwnedPointer<NValue> borrowed;
    borrowed.Borrow(value);
    SetValue(std::move(borrowed));
}

void NSelector::RebuildItems() {
    if (value_.Get() == nullptr)
        return;
    // A value of 1000 steps gets 256 items; if it stands at step 700, item 255 is selected and the
    // value stays at 700.
    const int32_t count = std::min(value_->GetStepCount(), kMaxItems);
    for (int32_t i = 0; i < count; ++i)
        AddItem(NMakeTextContent(value_->GetStepText(i)));
    SelectValueStep();
}

// Needs a value; both callers check for one first. The selection is written only when it differs,
// and no change is posted.
void NSelector::SelectValueStep() {
    const int32_t step = ClampToItems(value_->GetDiscreteIndex());
    if (selected_.Get() != step)
        selected_.Set(step);
}

void NSelector::AddItem(NContentRef content) {
    NControlWriteLock lock(*this);
    content.MakePrivate();
    items_.push_back(std::move(content));
    InvalidateInWindow();
}

// ---- Selection.

int32_t NSelector::ClampToItems(int64_t index) const noexcept {
    // Without items the upper bound would be -1, below the lower one, which `std::clamp` does not
    // allow.
    if (items_.empty())
        return 0;
    return static_cast<int32_t>(std::clamp<int64_t>(index, 0, GetItemCount() - 1));
}

int32_t NSelector::GetSelected() const noexcept {
    return ClampToItems(selected_.Get());
}

void NSelector::SetSelected(const NValueOrReference<int32_t>& value, bool notify) {
    NControlWriteLock lock(*this);
    if (!NChangesBinding(selected_, value))
        return;
    // Both indices compared for the event are limited ones. With 3 items and item 2 selected,
    // setting 7 stores 7, limits it back to 2 and posts nothing, because the selected item is
    // still the same.
    const int32_t before = GetSelected();
    selected_.Apply(value);
    const int32_t selected = GetSelected();
    if (selected_.Get() != selected)
        selected_.Set(selected);
    if (value_.Get() != nullptr)
        value_->SetStep(selected);
    InvalidateInWindow();
    if (notify && selected != before)
        PostChange();
}

void NSelector::SetFillLook(FillLook look) {
    NControlWriteLock lock(*this);
    if (look == fillLook_)
        return;
    fillLook_ = look;
    InvalidateInWindow();
}

void NSelector::Actualise() {
    NControlWriteLock lock(*this);
    InvalidateInWindow();
    // Only reads the value: a step beyond the items selects the last one and leaves the value as it is.
    if (value_.Get() != nullptr)
        SelectValueStep();
}

// ---- Geometry.

std::vector<NRect> NSelector::ComputeItemRects() {
    const NRect area = GetContentRectangle();
    std::vector<NRect> rects;
    rects.reserve(items_.size());
    // Computed in 64 bits so that extreme coordinates cannot overflow; an inverted area counts as
    // no width.
    int64_t remaining = std::max<int64_t>(int64_t{area.right} - area.left + 1, 0);
    int64_t left = area.left;
    const int64_t count = GetItemCount();
    for (int64_t i = 0; i < count; ++i) {
        // Dividing what is left by the items still to place uses up every pixel: 11 pixels for 4
        // items give 11/4 = 2, 9/3 = 3, 6/2 = 3 and 3/1 = 3. With fewer pixels than items the
        // first ones get width 0, their right edge one less than their left.
        const int64_t width = remaining / (count - i);
        rects.push_back(
            {static_cast<int32_t>(left), area.top, static_cast<int32_t>(left + width - 1), area.bottom});
        remaining -= width;
        left += width;
    }
    return rects;
}

NRect NSelector::GetItemRect(int32_t index) {
    NControlReadLock lock(*this);
    if (index < 0 || index >= GetItemCount())
        return kEmptyRect;
    return ComputeItemRects()[static_cast<size_t>(index)];
}

int32_t NSelector::GetItemAt(int32_t x, int32_t y) {
    NControlReadLock lock(*this);
    const std::vector<NRect> rects = ComputeItemRects();
    for (size_t i = 0; i < rects.size(); ++i) {
        if (NRectContainsPoint(rects[i], {x, y}))
            return static_cast<int32_t>(i);
    }
    return -1;
}

void NSelector::GetMinimalContentSize(int32_t& width, int32_t& height) {
    NControlReadLock lock(*this);
    int32_t widest = 0;
    int32_t tallest = 0;
    for (const NContentRef& item : items_) {
        const NMeasuringDrawer drawer(*this);
        // Without a drawer to measure with, the sizes found so far stand.
        if (drawer.Get() == nullptr)
            break;
        int32_t w = 0;
        int32_t h = 0;
        item->GetSize(*drawer.Get(), w, h);
        widest = std::max(widest, w);
        tallest = std::max(tallest, h);
    }
    // Every segment is as wide as the widest item needs, because the items share the width
    // equally. A widest item of 40 pixels makes 3 items ask for 126.
    const int64_t total = (int64_t{widest} + 2) * GetItemCount();
    width = static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
    height = tallest + 2;
}

void NSelector::OnPlacementChanged() {
    Actualise();
    NControl::OnPlacementChanged();
}

// ---- Painting.

void NSelector::Paint(NDrawer& drawer) {
    NControlReadLock lock(*this);
    const NColor shape = GetStyleColor(NStdColor::Shape);
    const NColor accent = GetStyleColor(NStdColor::Highlight);
    if (HasFocus()) {
        const NRect area = GetContentRectangle();
        drawer.FillRectangle(area.left, area.top, area.right, area.bottom, WithAlphaShare(shape, 15),
                             NColorOp::Alphablend);
    }
    const std::vector<NRect> rects = ComputeItemRects();
    const int32_t selected = GetSelected();
    // A selector in a field of its own shows where one item ends and the next begins.
    const bool separated = GetControlType() != NControlType::NoBackground;
    // Each item's face is drawn first, then its separator, then its content on top. The selected
    // item is tested before the hovered one, so it keeps its own face under the pointer.
    for (int32_t i = 0; i < GetItemCount(); ++i) {
        const NRect& rect = rects[static_cast<size_t>(i)];
        const bool inverted = fillLook_ == FillLook::MirroredGradient && i == selected;
        if (inverted) {
            NFillMirroredGradient(drawer, rect, shape, GradientMiddle(shape), NGradientDirection::Vertical,
                                  NColorOp::Alphablend);
        } else if (fillLook_ == FillLook::Flat && i == selected) {
            // The selected item as a switched button shows itself: a soft accent face in an accent frame.
            drawer.FillRectangle(rect.left, rect.top, rect.right, rect.bottom,
                                 WithAlphaShare(accent, kSelectedShare), NColorOp::Alphablend);
            drawer.Rectangle(rect.left, rect.top, rect.right, rect.bottom, accent, NColorOp::Alphablend);
        } else if (fillLook_ == FillLook::Flat && i == hoverIndex_) {
            drawer.FillRectangle(rect.left, rect.top, rect.right, rect.bottom, WithAlphaShare(shape, 30),
                                 NColorOp::Alphablend);
        }
        // The line on an item's left edge belongs to it and its predecessor, so it is left out
        // when either is selected. It spares a quarter of the height at both ends: 5 pixels each
        // for a height of 20.
        if (separated && i > 0 && i != selected && i - 1 != selected) {
            const int32_t inset = (rect.bottom - rect.top + 1) / 4;
            drawer.MoveTo(rect.left, rect.top + inset);
            drawer.LineTo(rect.left, rect.bottom - inset, WithAlphaShare(shape, 110), NColorOp::Alphablend);
        }
        // The flag is on only while this item's content paints. It is cleared on an exception too;
        // otherwise it would stay set on the control after a failed paint.
        EditState().colorInversion = inverted;
        try {
            items_[static_cast<size_t>(i)]->Paint(drawer, rect);
        } catch (...) {
            EditState().colorInversion = false;
            throw;
        }
        EditState().colorInversion = false;
    }
}

// ---- Input.

void NSelector::SetHoverIndex(int32_t index) {
    NControlWriteLock lock(*this);
    // Mouse moves arrive here one after another; only a change of item causes a repaint.
    if (index == hoverIndex_)
        return;
    hoverIndex_ = index;
    InvalidateInWindow();
}

bool NSelector::ProcessKeyboardEvent(const NSystemEvent& event) {
    const int32_t x = event.x - GetWindowX();
    const int32_t y = event.y - GetWindowY();
    switch (event.type) {
    case NSystemEventType::LeftButtonDown: {
        // `SetSelected` may post a change, and the selector may no longer exist afterwards. The
        // watch is therefore asked before the hover index, a member, is touched.
        const NControlWatch self = Watch();
        {
            NControlReadLock lock(*this);
            if (NRectContainsPoint(GetContentRectangle(), {x, y}))
                if (const int32_t index = GetItemAt(x, y); index >= 0)
                    SetSelected(index, true);
        }
        if (self.IsAlive())
            SetHoverIndex(GetItemAt(x, y));
        // The click is consumed even when it hits no item or the one already selected.
        return true;
    }
    case NSystemEventType::MouseMove:
        SetHoverIndex(GetItemAt(x, y));
        return true;
    case NSystemEventType::MouseLeave:
        SetHoverIndex(-1);
        return true;
    case NSystemEventType::KeyDown:
        if (event.key == kKeyLeft || event.key == kKeyRight) {
            NControlReadLock lock(*this);
            // Without items the selected index is 0 and the last index -1, so neither key does
            // anything.
            const int32_t selected = GetSelected();
            if (event.key == kKeyLeft && selected > 0)
                SetSelected(selected - 1, true);
            else if (event.key == kKeyRight && selected < GetItemCount() - 1)
                SetSelected(selected + 1, true);
            return true;
        }
        return NControl::ProcessKeyboardEvent(event);
    case NSystemEventType::KeyUp:
        // The release is consumed like its press, so the base class does not see half a keystroke.
        if (event.key == kKeyLeft || event.key == kKeyRight)
            return true;
        return NControl::ProcessKeyboardEvent(event);
    default:
        return NControl::ProcessKeyboardEvent(event);
    }
}

NStdCursor NSelector::GetCursorAt(int32_t, int32_t, NCursor*&) {
    return NStdCursor::Link;
}

// ---- State.

bool NSelector::SaveState(NXMLItem& item) {
    NControlReadLock lock(*this);
    NControl::SaveState(item);
    // Saves the limited index, so a bound variable out of range is not written as it stands.
    item.SetAttributeInt("selected", GetSelected());
    return true;
}

void NSelector::LoadState(const NXMLItem& item) {
    NControl::LoadState(item);
    NControlWriteLock lock(*this);
    // Starts from the current selection, which therefore stays when the attribute is missing or
    // holds no number.
    int64_t index = GetSelected();
    if (const NAttribute* attribute = item.FindAttribute("selected"))
        NReadSavedIndex(attribute->value, index);
    // Limited while still 64 bits wide, so a huge number picks the last item instead of being cut
    // to 32 bits. The items must exist by now: without them any saved index becomes 0. The value
    // takes the step if the index changes, but no event is posted.
    SetSelected(ClampToItems(index), false);
}
