/*
 * Shows a strip of tabs and keeps the page of the selected tab visible while hiding the others.
 * Changes to tabs, pages, selection or placement lead to `Actualise`, which switches the pages,
 * shows or hides the scroll buttons and scrolls the selected tab into view. Painting, hit tests
 * and scrolling all take their geometry from `ComputeTabRects`, in which a strip either fills the
 * area or is shifted by `scrollOffset_`. Pages are watched rather than owned, and hiding one can
 * run code that deletes the tab set, so a watch on itself is checked after such calls before
 * members are touched again.
 */
#include "gui/widgets/NTabSet.h"

#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/events/NEventProcessor.h"
#include "graphics/NDrawer.h"
#include "graphics/NDrawerClipGuard.h"
#include "gui/controls/NControlGuards.h"
#include "gui/controls/NDescriptionAttributes.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/styles/NStyle.h"
#include "gui/widgets/NMeasuringDrawer.h"
#include "gui/widgets/NMenu.h"
#include "gui/widgets/NSelectionIndex.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace {

/// The usage help: the kind's title, its description and one line per input.
constexpr const char* kHelpName = "Tab-set";
constexpr const char* kHelpDescription =
    "Tab-set is typically used whereever there is too much to edit, but not enough space to fit. It can be "
    "also used to switch between possible alternatives.";
constexpr const char* kHelpLines[] = {
    "<control>Left mouse button</control> selects a tab.",
    "<control>Right mouse button</control> shows a menu containing all of the tabs. This can be useful when "
    "there are too many of them and cannot fit in the control.",
    "<control>Left and right arrows</control> select neighboring tab.",
    "Click on one of the buttons on the border to scroll in the control and show currently invisible tabs.",
};

// Saturates instead of wrapping: 3000000000 becomes 2147483647. Strip positions are summed in 64
// bits and pass through here before they are stored.
int32_t ClampToInt32(int64_t value) noexcept {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Compares only left and right, since a tab always takes its top and bottom from the area.
// Touching edges count as inside.
bool RectHolds(const NRect& outer, const NRect& inner) noexcept {
    return inner.left >= outer.left && inner.right <= outer.right;
}

/// A scroll button of the strip: repeats while held, no tab stop, its help that of the tab set; as wide as
/// its arrow needs, not a push button's default width, so that the strip keeps room for its tabs.
NRepeaterButton& MakeScrollButton(NControl& owner, const char* id, NStdIcon icon) {
    auto& button = owner.AddChild<NRepeaterButton>(id, NMakeStdIconContent(icon));
    NControlState& state = button.EditState();
    state.useParentHelp = true;
    state.tabStop = false;
    state.takesDefaultSize = false;
    // The size computation grows it to its minimal size.
    button.StoreSize(1, 1);
    return button;
}

} // namespace

NTabSet::NTabSet(NControl* parent, NString id, bool fitAllTabs) : NControl(parent, std::move(id)) {
    fitAllTabs_ = fitAllTabs;
    SetControlType(NControlType::TabSet);
    EditState().showsMouseState = true;
    // A help group of its own, which its scroll buttons join.
    EditState().helpGroup = true;
    ApplyDefaultSize();

    leftButton_ = &MakeScrollButton(*this, "Down", NStdIcon::Left);
    leftButton_->clickEvent.AddHandler(this, &NTabSet::OnScrollLeft);
    MakeLayout<NLayoutLeft>().AddControl(*leftButton_);
    rightButton_ = &MakeScrollButton(*this, "Up", NStdIcon::Right);
    rightButton_->clickEvent.AddHandler(this, &NTabSet::OnScrollRight);
    MakeLayout<NLayoutRight>().AddControl(*rightButton_);
    // Reaches through both button pointers, so it can run only once both are made. With no tabs
    // yet, it hides them.
    UpdateScrollButtons();
}

NTabSet::~NTabSet() = default;

// ---- Tabs and selection.

void NTabSet::LoadFromXml(const NXMLItem& element) {
    NControl::LoadFromXml(element);
    NControlWriteLock lock(*this);
    // Without the attribute, the mode given to the constructor stays.
    bool fit = false;
    if (NReadDescriptionBool(element, "fitallbuttons", fit))
        SetOptionFlag(fit);
    const NXMLItem* items = element.FindSubItem("items");
    if (items == nullptr)
        return;
    NForEachDescriptionElement(*items, "item", [this](const NXMLItem& item) {
        // An item that describes no content still becomes a tab, with an empty text.
        NContentRef content = NMakeTextContent(NString());
        NLoadContentFromXml(content, item);
        // A missing size stays 0, which makes `AddTab` measure the content. Tabs loaded here have
        // no page until `SetPage` gives them one.
        int32_t width = 0;
        NReadDescriptionInteger(item, "size", width, 0, kLargestDescriptionNumber);
        AddTab(std::move(content), nullptr, width);
    });
}

// `width` is that of the content alone; the style's side decorations are added when rectangles are
// computed. A width of 0 or less is replaced by the measured one, or stays 0 when there is no
// drawer to measure with.
int32_t NTabSet::AddTab(NContentRef content, NControl* page, int32_t width) {
    NControlWriteLock lock(*this);
    if (!content)
        content = NMakeEmptyContent();
    if (width <= 0) {
        width = 0;
        const NMeasuringDrawer drawer(*this);
        if (drawer.Get() != nullptr) {
            int32_t height = 0;
            content->GetSize(*drawer.Get(), width, height);
        }
    }
    tabs_.push_back(Tab{page != nullptr ? page->Watch() : NControlWatch(), std::move(content), width});
    const int32_t index = GetTabCount() - 1;
    // The first tab becomes the selected one, so its page has to be shown at once. Later tabs
    // added before the window is shown skip this work, which `OnPlacementChanged` does for all of
    // them together.
    if (tabs_.size() == 1 || GetWindow()->GetState().shown)
        Actualise();
    return index;
}

// Null stands for a bad index, a tab without a page and a page that no longer exists, so callers
// need just one check.
NControl* NTabSet::GetPage(int32_t index) const noexcept {
    if (index < 0 || index >= GetTabCount())
        return nullptr;
    return tabs_[static_cast<size_t>(index)].page.Get();
}

// Null detaches the page and an index outside the tabs is ignored. The replaced page keeps the
// visibility it had, since `Actualise` looks only at pages that tabs still hold.
void NTabSet::SetPage(int32_t index, NControl* page) {
    NControlWriteLock lock(*this);
    if (index < 0 || index >= GetTabCount())
        return;
    tabs_[static_cast<size_t>(index)].page = page != nullptr ? page->Watch() : NControlWatch();
    Actualise();
}

// Takes 64 bits so that a saved index or an index plus one cannot overflow first. With three tabs,
// 7 gives 2 and -1 gives 0; with none the result is 0, which is then not a valid tab.
int32_t NTabSet::ClampToTabs(int64_t index) const noexcept {
    if (tabs_.empty())
        return 0;
    return static_cast<int32_t>(std::clamp<int64_t>(index, 0, GetTabCount() - 1));
}

// Limits the value only for the reader; the bound value itself may lie outside the tabs until
// `LimitSelection` writes it back.
int32_t NTabSet::GetSelected() const noexcept {
    return ClampToTabs(selected_.Get());
}

int32_t NTabSet::LimitSelection() {
    const int32_t limited = GetSelected();
    // Written only when it differs, so that a binding is not set needlessly.
    if (selected_.Get() != limited)
        selected_.Set(limited);
    return limited;
}

void NTabSet::SetSelected(const NValueOrReference<int32_t>& value, bool notify) {
    const NControlWatch self = Watch();
    bool changed = false;
    {
        NControlWriteLock lock(*this);
        if (!NChangesBinding(selected_, value))
            return;
        // Compares the limited indexes: with three tabs and the last one selected, setting 9 ends
        // on 2 again and counts as no change, so no event is posted.
        const int32_t before = GetSelected();
        selected_.Apply(value);
        changed = LimitSelection() != before;
        Actualise();
        if (!self.IsAlive())
            return;
        GetWindow()->Repaint();
    }
    // Posted after the lock's scope has ended.
    if (notify && changed && self.IsAlive())
        PostChange();
}

void NTabSet::SetOptionFlag(bool fit) {
    NControlWriteLock lock(*this);
    if (fitAllTabs_ == fit)
        return;
    fitAllTabs_ = fit;
    // Fit mode ignores the offset and `ScrollToTab` leaves it alone there, so it is cleared here;
    // a later switch back then starts at the first tab.
    if (fit)
        scrollOffset_ = 0;
    if (GetWindow()->GetState().shown) {
        const NControlWatch self = Watch();
        Actualise();
        if (self.IsAlive())
            InvalidateInWindow();
    } else {
        UpdateScrollButtons();
    }
}

void NTabSet::Actualise() {
    // Showing or hiding pages and buttons can lead back here; the nested call returns at once and
    // the running one finishes the work.
    if (actualiseDepth_ > 0)
        return;
    // Hiding a page tells it so, and what it does then may delete the tab set.
    const NControlWatch self = Watch();
    ++actualiseDepth_;
    NCatchAll("NTabSet::Actualise", [this, &self] {
        NControlWriteLock lock(*this);
        if (tabs_.empty()) {
            UpdateScrollButtons();
            return;
        }
        ShowSelectedPage();
        if (!self.IsAlive())
            return;
        // Showing or hiding the buttons changes the area, in which the selected tab is then kept.
        UpdateScrollButtons();
        if (!self.IsAlive())
            return;
        ScrollToTab(GetSelected());
        // The enabled states depend on the final offset, which the scroll may just have changed.
        if (self.IsAlive())
            UpdateScrollButtons();
    });
    // Stands outside the lambda so that its early returns reach it too. In a deleted tab set the
    // counter is gone as well.
    if (self.IsAlive())
        --actualiseDepth_;
}

// Hides the other pages before showing the selected one, so that two are not on show together.
void NTabSet::ShowSelectedPage() {
    const int32_t selected = LimitSelection();
    const NControlWatch self = Watch();
    for (int32_t i = 0; self.IsAlive() && i < GetTabCount(); ++i) {
        NControl* page = tabs_[static_cast<size_t>(i)].page.Get();
        // Several tabs may share a page, so one that also belongs to the selected tab is not
        // hidden. Both pages are looked up afresh in each round, because hiding a page can change
        // the tabs.
        if (i != selected && page != nullptr && page != GetPage(selected))
            page->SetVisible(false);
    }
    if (!self.IsAlive())
        return;
    if (NControl* page = GetPage(selected))
        page->SetVisible(true);
}

// ---- Geometry.

NTabSet::Decoration NTabSet::GetDecoration() const {
    // Without a style the tabs have no sides and no overlap. The overlap may be negative, which
    // spreads the tabs apart.
    NStyle* style = GetStyle();
    if (style == nullptr)
        return {};
    return {std::max(0, style->GetMetric(NStdMetric::TabSetLeftSize)),
            std::max(0, style->GetMetric(NStdMetric::TabSetRightSize)),
            style->GetMetric(NStdMetric::TabSetOverlapSize)};
}

NRect NTabSet::GetTabArea() {
    NControlReadLock lock(*this);
    return GetContentRectangle();
}

// Tabs are laid out with inclusive edges. Scrolling example: area 0 to 199, sides of 5 and 5,
// overlap 2, widths 40 and 60, offset 0. `advance` is 8, the first tab spans 0 to 49 and the
// second 48 to 117, sharing two columns.
std::vector<NRect> NTabSet::ComputeTabRects() {
    NControlReadLock lock(*this);
    const NRect area = GetTabArea();
    const int64_t count = GetTabCount();
    const Decoration decoration = GetDecoration();
    const int64_t sides = int64_t{decoration.left} + decoration.right;
    const int64_t advance = sides - decoration.overlap;
    // Fit mode shares out the free width; neighbours overlap by O and the last tab ends at the area's edge.
    const int64_t free = int64_t{area.right} - area.left + 1 - (count - 1) * advance - sides;
    std::vector<NRect> rects;
    rects.reserve(tabs_.size());
    int64_t left = int64_t{area.left} - scrollOffset_;
    for (int64_t i = 0; i < count; ++i) {
        int64_t right = 0;
        if (fitAllTabs_) {
            // The shares are cut from the running total, not added up from a rounded share, so no
            // pixel is lost: 100 free pixels for three tabs split at 33, 66 and 100. If `free` is
            // negative the tabs overlap more, and the last still ends at the area's edge.
            left = area.left + i * advance + i * free / count;
            right = area.left + i * advance + (i + 1) * free / count + sides - 1;
        } else {
            right = left + sides + tabs_[static_cast<size_t>(i)].width - 1;
        }
        rects.push_back({ClampToInt32(left), area.top, ClampToInt32(right), area.bottom});
        if (!fitAllTabs_)
            left += tabs_[static_cast<size_t>(i)].width + advance;
    }
    return rects;
}

NRect NTabSet::GetTabRect(int32_t index) {
    NControlReadLock lock(*this);
    // Limiting the index is not enough without tabs, as there is no rectangle to return.
    if (tabs_.empty())
        return GetTabArea();
    return ComputeTabRects()[static_cast<size_t>(ClampToTabs(index))];
}

NRect NTabSet::GetTabContentRect(const NRect& tab) {
    const Decoration decoration = GetDecoration();
    return {tab.left + decoration.left, tab.top, tab.right - decoration.right, tab.bottom};
}

// Scrolled tabs have rectangles that reach beyond the area, below the scroll buttons, so the area
// is tested first.
int32_t NTabSet::GetShownTabAt(int32_t x, int32_t y) {
    NControlReadLock lock(*this);
    return NRectContainsPoint(GetTabArea(), {x, y}) ? GetTabAt(x, y) : -1;
}

// Also finds parts of tabs that are scrolled out of view. Where two tabs overlap, the one with the
// lower index wins.
int32_t NTabSet::GetTabAt(int32_t x, int32_t y) {
    NControlReadLock lock(*this);
    const std::vector<NRect> rects = ComputeTabRects();
    for (size_t i = 0; i < rects.size(); ++i) {
        if (NRectContainsPoint(rects[i], {x, y}))
            return static_cast<int32_t>(i);
    }
    return -1;
}

// Moves the strip by the least needed to bring a tab into the area, after closing a gap behind the
// last tab.
void NTabSet::ScrollToTab(int32_t index) {
    NControlWriteLock lock(*this);
    if (GetTabCount() < 2) {
        scrollOffset_ = 0;
        return;
    }
    if (fitAllTabs_)
        return;
    const NRect area = GetTabArea();
    const int32_t old = scrollOffset_;
    int64_t offset = scrollOffset_;
    // No gap right of the last tab.
    const NRect last = GetTabRect(GetTabCount() - 1);
    // With the area ending at 199 and the last tab at 179, an offset of 100 drops to 80. A strip
    // shorter than the area ends at offset 0.
    if (last.right < area.right)
        offset += int64_t{last.right} - area.right;
    // Stored before the next step because `GetTabRect` reads it; `offset` is then reloaded so that
    // the correction is added to the very value the rectangle was computed with.
    scrollOffset_ = ClampToInt32(std::max<int64_t>(offset, 0));
    offset = scrollOffset_;
    const NRect tab = GetTabRect(index);
    if (!RectHolds(area, tab)) {
        const int64_t tabWidth = int64_t{tab.right} - tab.left + 1;
        const int64_t areaWidth = int64_t{area.right} - area.left + 1;
        // A tab cut off on the right is aligned to the right edge: in an area 0 to 199, a tab at
        // 180 to 239 adds 40 and lands on 140 to 199. One cut off on the left, or as wide as the
        // area or wider, is aligned to the left edge so that its start shows.
        if (tabWidth < areaWidth && tab.left >= area.left)
            offset += int64_t{tab.right} - area.right;
        else
            offset += int64_t{tab.left} - area.left;
    }
    scrollOffset_ = ClampToInt32(std::max<int64_t>(offset, 0));
    if (scrollOffset_ == old)
        return;
    InvalidateInWindow();
    if (hoverIndex_ >= 0) {
        // The strip moved under a pointer that stayed: another tab lies under it now.
        const NPoint pointer = GetCursorPosition();
        SetHoverIndex(GetShownTabAt(pointer.x - GetWindowX(), pointer.y - GetWindowY()));
    }
    UpdateScrollButtons();
}

void NTabSet::UpdateScrollButtons() {
    NControlWriteLock lock(*this);
    const NControlWatch self = Watch();
    // The buttons are shown in scroll mode even when all tabs fit; they are then merely disabled,
    // so the area does not change with the tabs' widths.
    const bool shown = !fitAllTabs_ && !tabs_.empty();
    leftButton_->SetVisible(shown);
    if (self.IsAlive())
        rightButton_->SetVisible(shown);
    if (!shown || !self.IsAlive())
        return;
    // Each button is enabled exactly while part of the strip lies hidden on its side.
    const bool rightHidden = GetTabRect(GetTabCount() - 1).right > GetTabArea().right;
    leftButton_->SetEnabled(scrollOffset_ > 0);
    if (self.IsAlive())
        rightButton_->SetEnabled(rightHidden);
}

void NTabSet::OnScrollLeft(NOnClickParams&) {
    NControlWriteLock lock(*this);
    if (scrollOffset_ <= 0)
        return;
    const NRect area = GetTabArea();
    // Scrolls to the tab before the one at the left edge. When no tab lies there, -1 becomes -2
    // and is raised to 0, the first tab.
    ScrollToTab(std::max(GetTabAt(area.left, area.top) - 1, 0));
}

void NTabSet::OnScrollRight(NOnClickParams&) {
    NControlWriteLock lock(*this);
    if (tabs_.empty())
        return;
    const NRect area = GetTabArea();
    // Scrolls to the tab after the one at the right edge, limited to the last tab.
    ScrollToTab(ClampToTabs(int64_t{GetTabAt(area.right, area.bottom)} + 1));
}

// ---- Sizes and placement.

void NTabSet::GetMinimalContentSize(int32_t& width, int32_t& height) {
    NControlReadLock lock(*this);
    width = 0;
    if (tabs_.empty()) {
        height = 0;
        return;
    }
    const NMeasuringDrawer drawer(*this);
    if (drawer.Get() == nullptr)
        return;
    const int32_t offered = height;
    int32_t tallest = offered;
    int32_t widest = 0;
    for (const Tab& tab : tabs_) {
        int32_t w = 0;
        int32_t h = 0;
        tab.content->GetSize(*drawer.Get(), w, h);
        // A multi-line content lower than the tallest so far may be able to trade height for
        // width. It is reflowed to the offered height, and the result is used only if it is
        // narrower.
        if (h < tallest && tab.content->IsMultiLine()) {
            const int32_t reflowed = tab.content->GetWidthForHeight(*drawer.Get(), offered);
            if (reflowed < w) {
                w = reflowed;
                h = offered;
            }
        }
        widest = std::max(widest, w);
        tallest = std::max(tallest, h);
    }
    height = tallest;
    const Decoration decoration = GetDecoration();
    const int64_t tabWidth = int64_t{widest} + decoration.left + decoration.right;
    const int64_t count = GetTabCount();
    // Fit mode needs room for every tab at the widest one's size: three tabs of 60 with sides of 5
    // and 5 and an overlap of 2 need 3 * 70 - 2 * 2 = 206. A scrolling strip needs room for just
    // one.
    width = ClampToInt32(fitAllTabs_ ? count * tabWidth - (count - 1) * decoration.overlap : tabWidth);
}

uint8_t NTabSet::GetPlasticDirections() {
    return fitAllTabs_ ? 0 : kPlasticWidth | kPlasticHeight;
}

void NTabSet::OnPlacementChanged() {
    const NControlWatch self = Watch();
    NControl::OnPlacementChanged();
    if (self.IsAlive())
        Actualise();
    // `Actualise` does nothing when the placement changes inside a running one, so the buttons are
    // brought up to date here as well.
    if (self.IsAlive())
        UpdateScrollButtons();
}

// ---- Painting.

void NTabSet::Paint(NDrawer& drawer) {
    NControlReadLock lock(*this);
    if (tabs_.empty())
        return;
    const NRect clip = drawer.GetClipRect();
    const NRect area = GetTabArea();
    const int32_t selected = GetSelected();
    // The hover state belongs to the whole control; it is taken out here and given back only to
    // the tab under the pointer.
    const uint8_t state = static_cast<uint8_t>(GetDrawState() & ~kDrawHovered);
    const int32_t bottom = GetEffectiveSize().height - 1;
    const bool tabKind = GetControlType() == NControlType::TabSet;
    NStyle* style = GetStyle();
    const NColor shape = GetStyleColor(NStdColor::Shape);
    if (!tabKind) {
        NColor faint = shape;
        // Scales the alpha by 30/256: 255 becomes 30, and 127 becomes 15.
        faint.alpha = static_cast<uint8_t>(((shape.alpha + 1) * 30) >> 8);
        drawer.FillRectangle(clip.left, clip.top, clip.right, clip.bottom, faint, NColorOp::Alphablend);
    }
    const std::vector<NRect> rects = ComputeTabRects();
    const auto paintOne = [&](int32_t i) {
        const NRect& tab = rects[static_cast<size_t>(i)];
        const NRect visible{std::max({tab.left, area.left, clip.left}), std::max(clip.top, 0),
                            std::min({tab.right, area.right, clip.right}), std::min(clip.bottom, bottom)};
        if (NRectIsEmpty(visible))
            return;
        const NDrawerClipGuard clipGuard(drawer, visible);
        // The background keeps the tab's full extent, so its shape is not squeezed when partly
        // hidden; the clip guard cuts off what lies outside.
        const NRect background{tab.left, 0, tab.right, bottom};
        const bool isSelected = i == selected;
        if (tabKind) {
            if (style != nullptr)
                style->PaintTab(*this, drawer, background, isSelected);
        } else if (isSelected) {
            drawer.FillRectangle(background.left, background.top, background.right, background.bottom, shape,
                                 NColorOp::Alphablend);
            // Lasts only while this tab's content is painted, hence the reset on the exception
            // path as well as the normal one.
            EditState().colorInversion = true;
        }
        const uint8_t tabState = static_cast<uint8_t>(i == hoverIndex_ ? state | kDrawHovered : state);
        try {
            PaintTab(drawer, i, GetTabContentRect(tab), tabState);
        } catch (...) {
            EditState().colorInversion = false;
            throw;
        }
        EditState().colorInversion = false;
    };
    for (int32_t i = 0; i < GetTabCount(); ++i) {
        if (i != selected)
            paintOne(i);
    }
    // Painted last so that the selected tab covers its neighbours where they overlap.
    paintOne(selected);
}

// The draw state applies only to this content; the scope object ends it on return.
void NTabSet::PaintTab(NDrawer& drawer, int32_t index, const NRect& rectangle, uint8_t drawState) {
    if (index < 0 || index >= GetTabCount())
        return;
    const NDrawStateScope stateGuard(drawer, drawState);
    tabs_[static_cast<size_t>(index)].content->Paint(drawer, rectangle);
}

// ---- Input.

void NTabSet::SetHoverIndex(int32_t index) {
    NControlWriteLock lock(*this);
    if (index == hoverIndex_)
        return;
    hoverIndex_ = index;
    InvalidateInWindow();
}

// Offers keys that the base did not take to the selected page's shortcuts, so they work while the
// focus is on the strip. If the base call deleted the tab set, the event counts as handled.
bool NTabSet::ProcessSystemEvent(NControl* child, const NSystemEvent& event) {
    const NControlWatch self = Watch();
    if (NControl::ProcessSystemEvent(child, event) || !self.IsAlive())
        return true;
    if (event.type != NSystemEventType::KeyDown && event.type != NSystemEventType::KeyUp)
        return false;
    NControl* page = nullptr;
    {
        NControlReadLock lock(*this);
        // The raw value is used here: a bound index outside the tabs offers the key to no page
        // instead of to the nearest tab's.
        const int32_t selected = selected_.Get();
        if (selected < 0 || selected >= GetTabCount())
            return false;
        page = GetPage(selected);
    }
    if (page == nullptr)
        return false;
    const auto key = static_cast<int32_t>(event.key);
    NOnKeyboardShortcut& shortcuts = page->keyboardShortcuts;
    // The second call runs only if the first posted nothing, so one press triggers at most one of
    // the two kinds.
    if (event.type == NSystemEventType::KeyDown)
        return shortcuts.PostKey(&gEventProcessor, this, 1, key, event.modifiers, event.x, event.y) ||
               shortcuts.PostKey(&gEventProcessor, this, 0, key, event.modifiers, event.x, event.y);
    // A release posts nothing but is taken if the page has a shortcut for the key, matching its
    // press.
    return shortcuts.HasPriorityShortcut(key, event.modifiers) ||
           shortcuts.HasOrdinaryShortcut(key, event.modifiers);
}

bool NTabSet::ProcessKeyboardEvent(const NSystemEvent& event) {
    const int32_t x = event.x - GetWindowX();
    const int32_t y = event.y - GetWindowY();
    switch (event.type) {
    case NSystemEventType::LeftButtonDown: {
        const NControlWatch self = Watch();
        const int32_t index = GetShownTabAt(x, y);
        if (index >= 0)
            SetSelected(index, true);
        // Looked up again because selecting a partly hidden tab scrolls the strip, which can put
        // another tab under the pointer.
        if (self.IsAlive())
            SetHoverIndex(GetShownTabAt(x, y));
        return true;
    }
    case NSystemEventType::MouseMove:
        SetHoverIndex(GetShownTabAt(x, y));
        return true;
    case NSystemEventType::MouseLeave:
        SetHoverIndex(-1);
        return NControl::ProcessKeyboardEvent(event);
    case NSystemEventType::RightButtonDown:
        return true;
    case NSystemEventType::RightButtonUp:
        // In fit mode no menu appears, yet the click is still taken.
        if (!fitAllTabs_)
            ShowTabMenu();
        return true;
    case NSystemEventType::KeyDown:
        if (event.key == kKeyLeft || event.key == kKeyRight) {
            const int32_t selected = GetSelected();
            // Selection stops at both ends without wrapping round; the key is taken even there, so
            // it does not go on to the base.
            if (event.key == kKeyLeft && selected > 0)
                SetSelected(selected - 1, true);
            else if (event.key == kKeyRight && selected < GetTabCount() - 1)
                SetSelected(selected + 1, true);
            return true;
        }
        return NControl::ProcessKeyboardEvent(event);
    case NSystemEventType::KeyUp:
        if (event.key == kKeyLeft || event.key == kKeyRight)
            return true;
        return NControl::ProcessKeyboardEvent(event);
    default:
        return NControl::ProcessKeyboardEvent(event);
    }
}

NStdCursor NTabSet::GetCursorAt(int32_t x, int32_t y, NCursor*& cursor) {
    if (GetShownTabAt(x, y) >= 0)
        return NStdCursor::Link;
    return NControl::GetCursorAt(x, y, cursor);
}

// ---- Tab menu.

void NTabSet::ShowTabMenu() {
    auto menu = std::make_unique<NMenu>(nullptr, "NTabSetContextMenu");
    {
        NControlReadLock lock(*this);
        // Each menu item's id is the tab's index, which `OnMenuItemSelected` uses to select it.
        for (int32_t i = 0; i < GetTabCount(); ++i)
            menu->AddItem(std::make_unique<NMenuItem>(tabs_[static_cast<size_t>(i)].content, i));
    }
    menu->OnChosen.AddHandler(this, &NTabSet::OnMenuItemSelected);
    // The previous menu goes with its handlers.
    tabMenu_ = std::move(menu);
    tabMenu_->Show(this);
}

void NTabSet::OnMenuItemSelected(NOnNotifyParams& params) {
    // An event from a menu that has since been replaced is ignored.
    if (tabMenu_ == nullptr || params.sender != tabMenu_.get())
        return;
    const int32_t id = tabMenu_->GetChosenId();
    // The tabs may have changed while the menu was open, so the id is checked against the present
    // count.
    if (id < 0 || id >= GetTabCount())
        return;
    SetSelected(id, true);
}

// ---- Help and state.

void NTabSet::GetHelpText(NXMLItem& item) {
    NControlReadLock lock(*this);
    NControl::GetHelpText(item);
    // Set after the base has filled the item, so these texts are the ones that stand.
    item.SetAttribute("controlname", NTranslate(kHelpName));
    item.SetAttribute("control", NTranslate(kHelpDescription));
    for (const char* line : kHelpLines)
        item.AddSubItem("controlitem", NTranslate(line));
}

bool NTabSet::SaveState(NXMLItem& item) {
    NControlReadLock lock(*this);
    NControl::SaveState(item);
    // Saves the limited index, so a bound value outside the tabs is not carried into the state.
    item.SetAttributeInt("selected", GetSelected());
    return true;
}

void NTabSet::LoadState(const NXMLItem& item) {
    NControl::LoadState(item);
    NControlWriteLock lock(*this);
    // Starts from the present selection, which therefore stays when the attribute is missing. A
    // saved index beyond the present tabs selects the last one, and restoring posts no change.
    int64_t index = GetSelected();
    if (const NAttribute* attribute = item.FindAttribute("selected"))
        NReadSavedIndex(attribute->value, index);
    SetSelected(ClampToTabs(index), false);
}
