/*
 * Presents a tree of nodes as a scrolling list of rows and handles its painting, mouse and key
 * input, and saved state. No row list is stored: rows are found by walking the open branches in
 * document order, starting at `firstVisible_`, so positions, hit tests and painting all rest on
 * GetFirstVisibleItem and GetNextVisibleItem. Changes to nodes, flags or options are followed by
 * Actualise, which recounts the rows, fills the page, sets the scroll bar and asks for a repaint.
 * `selected_` and `firstVisible_` are plain pointers into the tree under `root_`, so they are
 * moved or cleared before the nodes they point to go away.
 */
#include "gui/widgets/NTreeControlCore.h"

#include "data/xml/NXMLItem.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/text/NBaseLetter.h"
#include "graphics/NDrawer.h"
#include "gui/controls/NControlGuards.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/styles/NStyle.h"
#include "gui/widgets/NScrollBar.h"
#include "gui/widgets/NSelectionIndex.h"
#include "gui/widgets/NUsageHelp.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kHelpName = "Tree-control";
constexpr const char* kHelpDescription = "";
constexpr NUsageLine kHelpLines[] = {
    {"<control>Left mouse button</control> selects an item. If you click on a check-box, the item will be "
     "checked/unchecked."},
    {"<control>Mouse-wheel</control>, <control>up</control> and <control>down</control> arrow keys, "
     "<control>page-up</control> and <control>page-down</control> move the selection."},
    {"<control>Enter</control> opens/closes selected item."},
    {"<control>Space</control> checks or unchecks selected item."},
    {"<control>Home</control> key selects the topmost item, <control>End</control> selects the last one."},
};

// These five codes run without a gap from 32 to 36, and IsTreeKey tests them as one range; a key
// added here outside that range needs its own test there.
constexpr uint32_t kKeySpace = 32;
constexpr uint32_t kKeyPageUp = 33;
constexpr uint32_t kKeyPageDown = 34;
constexpr uint32_t kKeyEnd = 35;
constexpr uint32_t kKeyHome = 36;

// Must name the same keys that ProcessKeyDown handles, because the release of a key whose press
// was consumed is consumed by this test.
bool IsTreeKey(uint32_t key) noexcept {
    return key == kKeyEnter || (key >= kKeySpace && key <= kKeyHome) || key == kKeyUp || key == kKeyDown;
}

/// A decimal description attribute, saturated at the 64-bit ends (0 when it holds no number); false when
/// the attribute is absent.
bool ReadDescriptionAttribute(const NXMLItem& element, const char* name, int64_t& value) {
    const NAttribute* attribute = element.FindAttribute(name);
    if (attribute == nullptr)
        return false;
    // Cleared first, so that text without a number gives 0 and not whatever the caller's variable
    // held before.
    value = 0;
    NReadSavedIndex(attribute->value, value);
    return true;
}

/// A description number held to 0 .. 32767; false when the attribute is absent.
bool ReadDescriptionNumber(const NXMLItem& element, const char* name, int32_t& value) {
    int64_t read = 0;
    if (!ReadDescriptionAttribute(element, name, read))
        return false;
    // Clamped while still 64 bits wide, since narrowing first could turn a huge number into a
    // small or negative one. For example, -5 becomes 0 and 40000 becomes 32767.
    value = static_cast<int32_t>(std::clamp<int64_t>(read, 0, NTreeControlCore::kMaximalDescriptionNumber));
    return true;
}

/// A description flag: on for any number but 0, negative ones too; false when the attribute is absent.
bool ReadDescriptionFlag(const NXMLItem& element, const char* name, bool& on) {
    int64_t read = 0;
    if (!ReadDescriptionAttribute(element, name, read))
        return false;
    on = read != 0;
    return true;
}

/// Sets a drawer's clip rectangle for a scope.
class ClipGuard {
public:
    explicit ClipGuard(NDrawer& drawer) : drawer_(drawer), saved_(drawer.GetClipRect()) {}
    ~ClipGuard() { drawer_.SetClipRect(saved_); }
    ClipGuard(const ClipGuard&) = delete;
    ClipGuard& operator=(const ClipGuard&) = delete;
    const NRect& Saved() const noexcept { return saved_; }

private:
    NDrawer& drawer_;
    NRect saved_;
};

/// The third state paints as such; 3, which a state file may hold, paints as checked.
NCheckBoxState CheckBoxStateOf(uint8_t flags) noexcept {
    const int32_t state = flags & NItemFlags::kCheckState;
    return state == 2 ? NCheckBoxState::Grayed : state == 0 ? NCheckBoxState::Off : NCheckBoxState::On;
}

/// Up to this many "item" entries of one level are looked up one by one among the children.
constexpr std::ptrdiff_t kEntriesFoundByScan = 8;

// Edges are inclusive, so a rectangle with left equal to right is one pixel wide and not empty; it
// takes right = left - 1 to make it empty.
bool IsEmptyRect(const NRect& rectangle) noexcept {
    return rectangle.right < rectangle.left || rectangle.bottom < rectangle.top;
}

} // namespace

// Starts with the root shown and owned. The check box size comes from the style when there is one
// and otherwise keeps its default. Dragging the scroll bar reaches the tree through
// OnScrollBarChange, while UpdateRows carries changes the other way.
NTreeControlCore::NTreeControlCore(NControl* parent, NString id) : NControl(parent, std::move(id)) {
    SetClassFlags(static_cast<uint16_t>(GetClassFlags() | kShowRoot | kOwnsRoot));
    SetControlType(NControlType::TreeControl);
    EditState().showsPressedState = false;
    if (NStyle* style = GetStyle())
        checkBoxSize_ =
            std::clamp(style->GetMetric(NStdMetric::TreeItemCheckBoxSize), 0, kMaximalDescriptionNumber);
    scrollBar_ = &AddChild<NScrollBar>("VScrollBar", NScrollBar::Direction::Vertical, 0, 100, 0, 10, 1);
    scrollBar_->changeEvent.AddHandler(this, &NTreeControlCore::OnScrollBarChange);
    MakeLayout<NLayoutRight>().AddControl(*scrollBar_);
    ApplyDefaultSize();
}

NTreeControlCore::~NTreeControlCore() = default;

// ---- Options and values.

void NTreeControlCore::SetOption(Option option, bool on) {
    NControlWriteLock lock(*this);
    const auto flags = static_cast<uint16_t>(on ? GetClassFlags() | option : GetClassFlags() & ~option);
    if (flags == GetClassFlags())
        return;
    SetClassFlags(flags);
    // A root that is no longer a row can be neither the top row nor the selection. With null in
    // their place, GetFirstVisibleItem and UpdateRows pick the first child instead.
    if (option == kShowRoot && !on && firstVisible_ == root_)
        firstVisible_ = nullptr;
    if (option == kShowRoot && !on && selected_ == root_)
        selected_ = nullptr;
    // Without a shown window the recount is skipped here; OnPlacementChanged runs UpdateRows by
    // itself later on.
    if (GetWindow()->GetState().shown)
        Actualise();
}

void NTreeControlCore::SetItemHeight(int32_t height) {
    NControlWriteLock lock(*this);
    itemHeight_ = std::clamp(height, 0, kMaximalDescriptionNumber);
    if (GetWindow()->GetState().shown)
        Actualise();
}

// The result is at least 1 on every path, which GetRowsPerPage, GetItemAtY and Paint need because
// they divide by it. An explicit item height is scaled by the style; the sentinel
// `kStyleItemHeight` takes the style's own metric, or 1 without a style.
int32_t NTreeControlCore::GetRowHeight() const {
    if (itemHeight_ != kStyleItemHeight)
        return std::max(1, NStyleConvertSizeY(this, itemHeight_));
    NStyle* style = GetStyle();
    return style != nullptr
               ? std::clamp(style->GetMetric(NStdMetric::DefaultTreeItemHeight), 1, kMaximalDescriptionNumber)
               : 1;
}

void NTreeControlCore::SetMinimalVisibleRows(int32_t rows) {
    minimalVisibleRows_ = std::clamp(rows, 0, kMaximalDescriptionNumber);
}

// The box does not influence the row height, so a repaint is enough and no recount is needed.
void NTreeControlCore::SetCheckBoxSize(int32_t size) {
    NControlWriteLock lock(*this);
    checkBoxSize_ = std::clamp(size, 0, kMaximalDescriptionNumber);
    InvalidateInWindow();
}

// An absent attribute leaves the current value alone. Values go through the public setters, so
// their limits and recounts apply to descriptions as well.
void NTreeControlCore::LoadFromXml(const NXMLItem& element) {
    NControl::LoadFromXml(element);
    NControlWriteLock lock(*this);
    bool on = false;
    if (ReadDescriptionFlag(element, "showroot", on))
        SetOption(kShowRoot, on);
    if (ReadDescriptionFlag(element, "itemchecks", on))
        SetOption(kItemChecks, on);
    int32_t value = 0;
    if (ReadDescriptionNumber(element, "itemheight", value))
        SetItemHeight(value);
    if (ReadDescriptionNumber(element, "minvisiblerows", value))
        SetMinimalVisibleRows(value);
}

void NTreeControlCore::GetMinimalContentSize(int32_t& width, int32_t& height) {
    NControlReadLock lock(*this);
    width = 0;
    // The product is formed in 64 bits and cut at INT32_MAX, because a scaled row height has no
    // upper limit of its own. With rows of 20 pixels and 5 minimal rows the height is 100; the
    // width makes no demand.
    height =
        static_cast<int32_t>(std::min<int64_t>(int64_t{GetRowHeight()} * minimalVisibleRows_, INT32_MAX));
}

uint8_t NTreeControlCore::GetPlasticDirections() {
    return kPlasticWidth | kPlasticHeight;
}

bool NTreeControlCore::HasItemHints() {
    return true;
}

void NTreeControlCore::GetHelpText(NXMLItem& item) {
    NControlReadLock lock(*this);
    NControl::GetHelpText(item);
    NWriteUsageHelp(item, kHelpName, kHelpDescription, kHelpLines, false);
    item.RemoveAttribute("control");
}

// ---- Walking.

bool NTreeControlCore::IsOpenRow(NTreeNode* item) const {
    // A hidden root counts as open whatever its flag says. Its closed state could not be seen or
    // changed by the user, and its children would otherwise vanish.
    return IsHiddenRoot(item) || (ReadFlags(item) & NItemFlags::kOpen) != 0;
}

NTreeNode* NTreeControlCore::GetFirstItem() {
    NControlReadLock lock(*this);
    if (root_ == nullptr)
        return nullptr;
    if (HasOption(kShowRoot))
        return root_;
    // With a hidden root the first row is its first child, and there is no row at all when it has
    // none.
    return CountChildren(root_) > 0 ? ChildAt(root_, 0) : nullptr;
}

NTreeNode* NTreeControlCore::GetFirstVisibleItem() {
    NControlReadLock lock(*this);
    if (root_ == nullptr)
        return nullptr;
    // Null means "not chosen yet". Code that invalidates the top row just clears the pointer, and
    // the next call here settles on the first item.
    if (firstVisible_ == nullptr)
        firstVisible_ = GetFirstItem();
    return firstVisible_;
}

// Steps through the shown rows in pre-order: first into an open item's children, then to the next
// sibling, then to the next sibling of the nearest ancestor that has one. With A open above A1 and
// followed by B, the order is A, A1, B: A1 has no sibling, so the walk climbs to A and finds B.
NTreeNode* NTreeControlCore::GetNextVisibleItem(NTreeNode* item) {
    NControlReadLock lock(*this);
    if (item == nullptr)
        return nullptr;
    if (IsOpenRow(item) && CountChildren(item) > 0)
        return ChildAt(item, 0);
    // The climb ends at `root_`, so a root that is itself linked to siblings does not lead the
    // walk out of this tree.
    for (NTreeNode* walk = item; walk != nullptr && walk != root_; walk = ParentOf(walk)) {
        if (NTreeNode* next = NextSiblingOf(walk))
            return next;
    }
    return nullptr;
}

// Goes down through last children as long as the item is open, which yields the bottom row of its
// branch. A closed or childless item is its own answer.
NTreeNode* NTreeControlCore::LastShownDescendant(NTreeNode* item) {
    while (IsOpenRow(item)) {
        const int32_t count = CountChildren(item);
        if (count <= 0)
            break;
        item = ChildAt(item, count - 1);
    }
    return item;
}

// The reverse of GetNextVisibleItem: the bottom row of the previous sibling's branch, or the
// parent when the item is the first child. A hidden root is no row, so its first child has nothing
// before it.
NTreeNode* NTreeControlCore::GetPreviousVisibleItem(NTreeNode* item) {
    NControlReadLock lock(*this);
    if (item == nullptr || item == root_)
        return nullptr;
    NTreeNode* previous = PreviousSiblingOf(item);
    if (previous == nullptr) {
        NTreeNode* parent = ParentOf(item);
        return IsHiddenRoot(parent) ? nullptr : parent;
    }
    return LastShownDescendant(previous);
}

NTreeNode* NTreeControlCore::GetLastVisibleItem() {
    NControlReadLock lock(*this);
    if (root_ == nullptr)
        return nullptr;
    NTreeNode* last = LastShownDescendant(root_);
    // The descent returns the root itself when that has no children, which is not a row while it
    // is hidden.
    return IsHiddenRoot(last) ? nullptr : last;
}

// Counts from the first item of the whole tree, not from the top row. The cost grows with the
// number of rows in front, and an item inside a closed branch gives -1 because the walk does not
// meet it.
int32_t NTreeControlCore::GetItemIndex(NTreeNode* item) {
    NControlReadLock lock(*this);
    if (item == nullptr)
        return -1;
    int32_t index = 0;
    for (NTreeNode* row = GetFirstItem(); row != nullptr; row = GetNextVisibleItem(row), ++index) {
        if (row == item)
            return index;
    }
    return -1;
}

NTreeNode* NTreeControlCore::GetItemAtIndex(int32_t index) {
    NControlReadLock lock(*this);
    if (index < 0)
        return nullptr;
    NTreeNode* row = GetFirstItem();
    for (; row != nullptr && index > 0; --index)
        row = GetNextVisibleItem(row);
    return row;
}

int32_t NTreeControlCore::GetRowOfItem(NTreeNode* item) {
    NControlReadLock lock(*this);
    if (item == nullptr)
        return -1;
    NTreeNode* row = GetFirstVisibleItem();
    // The limit is inclusive, so one row more than a full page is tried: the row cut off at the
    // bottom edge. With 5 full rows, offsets 0 to 5 can be found, and a click or repaint works on
    // the partial row too.
    for (int32_t k = 0; row != nullptr && k <= rowsPerPage_; ++k, row = GetNextVisibleItem(row)) {
        if (row == item)
            return k;
    }
    return -1;
}

// Compares pointers without reading through `item`, so a pointer whose node may be gone can be
// asked about. Closed branches are searched as well, but children not filled yet are left unread.
bool NTreeControlCore::ContainsItem(const NTreeNode* item) {
    NControlReadLock lock(*this);
    if (item == nullptr || root_ == nullptr)
        return false;
    // Pre-order through the children read so far, with an explicit stack of (parent, next index).
    std::vector<std::pair<NTreeNode*, int32_t>> stack;
    if (root_ == item)
        return true;
    stack.emplace_back(root_, 0);
    while (!stack.empty()) {
        auto& [parent, index] = stack.back();
        if (!AreChildrenFilled(parent) || index >= CountChildren(parent)) {
            stack.pop_back();
            continue;
        }
        // The index is advanced before the push, because `parent` and `index` refer into the
        // vector and adding an element may move its storage. Neither may be used after
        // `emplace_back`.
        NTreeNode* child = ChildAt(parent, index++);
        if (child == item)
            return true;
        stack.emplace_back(child, 0);
    }
    return false;
}

// An item counts as part of its own branch. Null on either side gives false, so callers can pass
// an empty selection or top row without a check.
bool NTreeControlCore::IsInBranch(NTreeNode* item, NTreeNode* ancestor) {
    NControlReadLock lock(*this);
    if (ancestor == nullptr)
        return false;
    for (NTreeNode* walk = item; walk != nullptr; walk = ParentOf(walk)) {
        if (walk == ancestor)
            return true;
    }
    return false;
}

// ---- Geometry.

int32_t NTreeControlCore::GetRowsPerPage() const {
    const NRect& area = GetClientRectangle();
    // The bottom edge is inclusive, hence the + 1. An area from 0 to 99 is 100 pixels high and
    // holds 6 full rows of 16; the remaining 4 pixels show a partial row that is not counted.
    const int64_t height = int64_t{area.bottom} - area.top + 1;
    return height <= 0 ? 0 : static_cast<int32_t>(height / GetRowHeight());
}

// Works for rows on the page and the partial one below it; others give -1 and leave `rectangle`
// untouched. The bottom is inclusive, so the next row starts at bottom + 1.
int32_t NTreeControlCore::GetItemRectangle(NTreeNode* item, NRect& rectangle) {
    NControlReadLock lock(*this);
    const int32_t row = GetRowOfItem(item);
    if (row < 0)
        return -1;
    const NRect& area = GetClientRectangle();
    const int32_t height = GetRowHeight();
    const int32_t top = area.top + row * height;
    rectangle = {area.left, top, area.right, top + height - 1};
    return row;
}

NTreeNode* NTreeControlCore::GetItemAtY(int32_t y) {
    NControlReadLock lock(*this);
    const NRect& area = GetClientRectangle();
    if (y < area.top)
        return nullptr;
    // Divides the distance from the top edge by the row height and walks that many rows. With rows
    // of 20 pixels, 45 pixels down is 45 / 20 = 2, the third row; past the last row the walk ends
    // in null.
    int64_t steps = (int64_t{y} - area.top) / GetRowHeight();
    NTreeNode* row = GetFirstVisibleItem();
    for (; row != nullptr && steps > 0; --steps)
        row = GetNextVisibleItem(row);
    return row;
}

int32_t NTreeControlCore::PixelsX(int32_t size) const {
    return std::clamp(NStyleConvertSizeX(this, size), 0, kMaximalDescriptionNumber);
}

int32_t NTreeControlCore::PixelsY(int32_t size) const {
    return std::clamp(NStyleConvertSizeY(this, size), 0, kMaximalDescriptionNumber);
}

// The left edge of an item's check box or text. Depth alone would put a shown root in column 0,
// with no room for its cross, so everything moves one column right. With a hidden root its
// children, at depth 1, take that same column. For a margin of 4 and an indent of 16 pixels,
// column 1 starts at 20.
int32_t NTreeControlCore::ContentLeft(NTreeNode* item) const {
    const int32_t column = DepthOf(item) + (HasOption(kShowRoot) ? 1 : 0);
    return GetClientRectangle().left + PixelsX(margin_) + column * PixelsX(indent_);
}

NRect NTreeControlCore::GetCheckBoxRectangle(NTreeNode* item, int32_t rowOffset) {
    NControlReadLock lock(*this);
    if (item == nullptr)
        return kEmptyRect;
    const int32_t left = ContentLeft(item);
    const int32_t side = PixelsY(checkBoxSize_);
    // Centres the square in the row. For a row of 20 pixels and a side of 13 the top is 10 - 6 = 4
    // and the bottom 16, both counted from the row's own top.
    const int32_t top = GetClientRectangle().top + rowOffset + GetRowHeight() / 2 - side / 2;
    return {left, top, left + side - 1, top + side - 1};
}

NTreeNode* NTreeControlCore::GetCheckBoxItemAt(NPoint point) {
    NControlReadLock lock(*this);
    if (root_ == nullptr || !HasOption(kItemChecks))
        return nullptr;
    NTreeNode* item = GetItemAtY(point.y);
    if (item == nullptr || (ReadFlags(item) & NItemFlags::kHasCheckBox) == 0)
        return nullptr;
    // Horizontally the test follows the box; vertically the whole height of the row counts, which
    // makes a small box easier to hit.
    const int32_t left = ContentLeft(item);
    return point.x >= left && point.x <= left + PixelsY(checkBoxSize_) ? item : nullptr;
}

NTreeNode* NTreeControlCore::GetCrossItemAt(NPoint point) {
    NControlReadLock lock(*this);
    if (root_ == nullptr)
        return nullptr;
    NTreeNode* item = GetItemAtY(point.y);
    if (item == nullptr || !MayHaveChildren(item))
        return nullptr;
    const int32_t indent = PixelsX(indent_);
    // The cross lives in the column just left of the content, and the entire column reacts. It
    // meets the check box at the content's left edge, where ProcessPress asks for the check box
    // first.
    const int32_t column = ContentLeft(item) - indent;
    return point.x >= column && point.x <= column + indent ? item : nullptr;
}

// ---- Rows and scrolling.

int32_t NTreeControlCore::CountRows() {
    if (root_ == nullptr)
        return 0;
    NTreeNode* top = GetFirstVisibleItem();
    int32_t count = 0;
    int32_t topIndex = -1;
    // One walk over all rows finds both the total and the index of the top row. The top row is
    // compared by pointer, so it is found wherever rows were added or removed in front of it.
    for (NTreeNode* row = GetFirstItem(); row != nullptr; row = GetNextVisibleItem(row)) {
        if (row == top)
            topIndex = count;
        if (count < INT32_MAX)
            ++count;
    }
    if (topIndex < 0) {
        // The top row was hidden by a change its owner made: the view starts again at the first item.
        firstVisible_ = GetFirstItem();
        topIndex = 0;
    }
    firstVisibleIndex_ = topIndex;
    // Full rows in use from the top row down: with 10 rows, the top at index 7 and 6 rows per
    // page, 3 are shown and FillPage has 3 to make up.
    rowsShown_ = std::min(count - topIndex, rowsPerPage_);
    return count;
}

// Moves the top row up to use empty space at the bottom of the page, and tells whether it moved.
// It relies on `rowsShown_` from the CountRows call just before and leaves the index stale, so the
// caller has to count again after true.
bool NTreeControlCore::FillPage() {
    const NRect& area = GetClientRectangle();
    if (area.bottom < area.top || root_ == nullptr || GetFirstVisibleItem() == nullptr)
        return false;
    bool moved = false;
    for (int32_t missing = rowsPerPage_ - rowsShown_; missing > 0; --missing) {
        NTreeNode* previous = GetPreviousVisibleItem(firstVisible_);
        if (previous == nullptr)
            break;
        firstVisible_ = previous;
        moved = true;
    }
    return moved;
}

void NTreeControlCore::UpdateRows() {
    NControlWriteLock lock(*this);
    const NRect& area = GetClientRectangle();
    if (area.bottom < area.top)
        return;
    bool defaulted = false;
    // A tree with rows gets a selection by default, without notice to listeners. Clearing the
    // selection elsewhere therefore lasts until the next update.
    if (selected_ == nullptr) {
        selected_ = GetFirstItem();
        defaulted = selected_ != nullptr;
    }
    rowsPerPage_ = GetRowsPerPage();
    if (rowsPerPage_ == 0)
        return;
    // Each fill moves the top row up, so this ends within the rows above it.
    do
        rowCount_ = CountRows();
    while (FillPage());
    // Bringing the item into view may move the top row, which calls Actualise and so enters this
    // method again. `selected_` is set by then and the item is in view, so the inner call does not
    // move it further.
    if (defaulted || !GetState().placed)
        MakeItemVisible(selected_);
    // Comes last, because the step above may have changed `firstVisibleIndex_`, and the bar's
    // position must match the final top row.
    scrollBar_->SetRange(0, rowCount_ - 1, firstVisibleIndex_, rowsPerPage_, false);
}

void NTreeControlCore::OnPlacementChanged() {
    // The base class call may end this control's life, so the watch is asked before any member is
    // touched again.
    const NControlWatch self = Watch();
    NControl::OnPlacementChanged();
    if (self.IsAlive())
        UpdateRows();
}

void NTreeControlCore::Actualise() {
    NControlWriteLock lock(*this);
    UpdateRows();
    InvalidateInWindow();
}

void NTreeControlCore::SetFirstVisibleItem(NTreeNode* item) {
    {
        NControlWriteLock lock(*this);
        const NRect& area = GetClientRectangle();
        // Returning for the current top row also ends the circle with the scroll bar: a bar
        // position that matches the view causes neither a recount nor a scroll notice.
        if (area.bottom < area.top || item == nullptr || item == GetFirstVisibleItem() || IsHiddenRoot(item))
            return;
        firstVisible_ = item;
        // The ancestors must be open before the recount. CountRows does not find a row inside a
        // closed branch and would reset the view to the first item.
        SetItemsExpanded(item, true);
        Actualise();
    }
    OnScroll.Post(&gEventProcessor, NOnNotifyParams{nullptr, this});
}

void NTreeControlCore::MakeItemVisible(NTreeNode* item) {
    NControlWriteLock lock(*this);
    if (item == nullptr || root_ == nullptr)
        return;
    const int32_t index = GetItemIndex(item);
    // An item in a closed branch has no index and is treated like one above the page. Both become
    // the new top row, and SetFirstVisibleItem opens the way to them.
    const int32_t n = index < 0 ? -1 : index - firstVisibleIndex_;
    if (n < 0) {
        SetFirstVisibleItem(item);
        return;
    }
    if (rowsPerPage_ <= 0 || n < rowsPerPage_)
        return;
    NTreeNode* top = GetFirstVisibleItem();
    // Scrolls down just far enough to make the item the last full row. With 5 rows per page and
    // the item at offset 7, the top moves by 7 - 5 + 1 = 3 and the item ends at offset 4.
    for (int32_t steps = n - rowsPerPage_ + 1; steps > 0; --steps) {
        NTreeNode* next = GetNextVisibleItem(top);
        if (next == nullptr)
            break;
        top = next;
    }
    SetFirstVisibleItem(top);
}

void NTreeControlCore::OnScrollBarChange(NOnNotifyParams&) {
    NControlWriteLock lock(*this);
    // The bar's position is a row index over the whole tree, as set by UpdateRows. An index
    // without a row gives null, which SetFirstVisibleItem ignores.
    SetFirstVisibleItem(GetItemAtIndex(scrollBar_->GetPosition()));
}

// ---- Selection.

void NTreeControlCore::PostSelectionChange() {
    OnSelectionChange.Post(&gEventProcessor, NOnNotifyParams{nullptr, this});
}

// Changes just the selection: it neither scrolls nor opens branches, which is left to
// MakeItemVisible. Null clears it, and choosing the item already selected does nothing and posts
// nothing, even with `notify` set.
void NTreeControlCore::SetSelectedItem(NTreeNode* item, bool notify) {
    {
        NControlWriteLock lock(*this);
        if (item == selected_)
            return;
        // The old row is invalidated while it is still known as the selection; otherwise its
        // highlight would stay on screen.
        InvalidateItem(selected_);
        InvalidateItem(item);
        selected_ = item;
    }
    if (notify)
        PostSelectionChange();
}

void NTreeControlCore::InvalidateItem(NTreeNode* item) {
    NControlWriteLock lock(*this);
    NRect rectangle = kEmptyRect;
    if (item != nullptr && GetItemRectangle(item, rectangle) >= 0)
        InvalidatePart(rectangle);
}

void NTreeControlCore::SelectPageUp() {
    {
        NControlWriteLock lock(*this);
        if (root_ == nullptr || selected_ == nullptr)
            return;
        InvalidateItem(selected_);
        // Moves by as many rows as fit the page and stops early at the first row. Unlike
        // SetSelectedItem, this method posts its notice even when there was no row to move to.
        for (int32_t k = 0; k < rowsPerPage_; ++k) {
            NTreeNode* previous = GetPreviousVisibleItem(selected_);
            if (previous == nullptr)
                break;
            selected_ = previous;
        }
        InvalidateItem(selected_);
        MakeItemVisible(selected_);
    }
    PostSelectionChange();
}

void NTreeControlCore::SelectPageDown() {
    {
        NControlWriteLock lock(*this);
        if (root_ == nullptr || selected_ == nullptr)
            return;
        InvalidateItem(selected_);
        // The mirror of SelectPageUp: with 6 rows per page, index 2 goes to 8, or to the last row
        // if the tree ends before that.
        for (int32_t k = 0; k < rowsPerPage_; ++k) {
            NTreeNode* next = GetNextVisibleItem(selected_);
            if (next == nullptr)
                break;
            selected_ = next;
        }
        InvalidateItem(selected_);
        MakeItemVisible(selected_);
    }
    PostSelectionChange();
}

void NTreeControlCore::SelectAndShow(NTreeNode* item) {
    // The arrow keys and the wheel pass the neighbour of the selection, which is null at either
    // end of the tree; the selection then stays where it is.
    if (item == nullptr)
        return;
    NControlWriteLock lock(*this);
    SetSelectedItem(item, true);
    MakeItemVisible(item);
}

// ---- Opening and checking.

void NTreeControlCore::ToggleItemOpen(NTreeNode* item) {
    bool selectionMoved = false;
    {
        NControlWriteLock lock(*this);
        if (item == nullptr || !MayHaveChildren(item))
            return;
        const uint8_t flags = ReadFlags(item);
        if ((flags & NItemFlags::kOpen) != 0) {
            // A selection inside the closing branch moves up to the item itself. This has to
            // happen before DropChildren, after which the old pointer could no longer be followed.
            if (selected_ != item && IsInBranch(selected_, item)) {
                selected_ = item;
                selectionMoved = true;
            }
            // The top row inside the branch is given up for the same reason, and Actualise then
            // starts the view at the first item.
            if (firstVisible_ != item && IsInBranch(firstVisible_, item))
                firstVisible_ = nullptr;
            WriteFlags(item, static_cast<uint8_t>(flags & ~NItemFlags::kOpen));
            if (DropsChildrenOnClose())
                DropChildren(item);
        } else {
            WriteFlags(item, static_cast<uint8_t>(flags | NItemFlags::kOpen));
            const int32_t count = CountChildren(item);
            if (count > 0) {
                // The last child first, then the item, so that as much of the branch as possible
                // shows while its head stays in view. With 5 rows per page, the item at offset 3
                // and 4 closed children, the view moves by 3 and all fit. With 10 children it
                // moves by 9, and the second call brings the item back as the top row.
                MakeItemVisible(ChildAt(item, count - 1));
                MakeItemVisible(item);
            }
        }
        Actualise();
    }
    if (selectionMoved)
        PostSelectionChange();
    // Sent for closing as well as opening; a listener has to read the item's flags to tell which.
    PostItemOpen(item);
}

void NTreeControlCore::SetItemsExpanded(NTreeNode* item, bool open) {
    NControlWriteLock lock(*this);
    if (item == nullptr)
        return;
    // Just the ancestors change; the item's own open flag stays as it was. Opening them turns the
    // item into a row, closing them hides it.
    for (NTreeNode* ancestor = ParentOf(item); ancestor != nullptr; ancestor = ParentOf(ancestor)) {
        const uint8_t flags = ReadFlags(ancestor);
        WriteFlags(ancestor,
                   static_cast<uint8_t>(open ? flags | NItemFlags::kOpen : flags & ~NItemFlags::kOpen));
        if (!open && DropsChildrenOnClose())
            DropChildren(ancestor);
    }
    InvalidateInWindow();
}

void NTreeControlCore::ToggleItemCheck(NTreeNode* item) {
    {
        NControlWriteLock lock(*this);
        if (item == nullptr)
            return;
        const uint8_t flags = ReadFlags(item);
        if ((flags & NItemFlags::kEnabled) == 0)
            return;
        // States 1, 2 and 3 all go to 0, and 0 goes to 1, so a click does not produce the third
        // state. A disabled item returned above, without change or notice.
        const uint8_t state = (flags & NItemFlags::kCheckState) == 0 ? 1 : 0;
        WriteFlags(item, static_cast<uint8_t>((flags & ~NItemFlags::kCheckState) | state));
        InvalidateItem(item);
    }
    PostItemCheck(item);
}

bool NTreeControlCore::ToggleCheckAt(NPoint point) {
    NTreeNode* item = GetCheckBoxItemAt(point);
    if (item == nullptr)
        return false;
    // A hit counts as handled even if the item is disabled and keeps its state, so the click does
    // not fall through to selecting the row.
    ToggleItemCheck(item);
    return true;
}

bool NTreeControlCore::ToggleOpenAt(NPoint point) {
    NTreeNode* item = GetCrossItemAt(point);
    if (item == nullptr)
        return false;
    ToggleItemOpen(item);
    return true;
}

void NTreeControlCore::ResetItemStates(NTreeNode* item) {
    NControlWriteLock lock(*this);
    if (item == nullptr)
        return;
    // Clears the check state and the open flag throughout the branch and leaves the other flags,
    // such as enabled, in place. An explicit stack keeps deep trees from using up the call stack.
    constexpr auto kStates = static_cast<uint8_t>(NItemFlags::kCheckState | NItemFlags::kOpen);
    std::vector<NTreeNode*> pending{item};
    while (!pending.empty()) {
        NTreeNode* next = pending.back();
        pending.pop_back();
        WriteFlags(next, static_cast<uint8_t>(ReadFlags(next) & ~kStates));
        // A tree that drops children on closing has nothing left below this item to reset, so the
        // descent ends here.
        if (DropsChildrenOnClose()) {
            DropChildren(next);
            continue;
        }
        for (int32_t i = 0, count = CountChildren(next); i < count; ++i)
            pending.push_back(ChildAt(next, i));
    }
}

// ---- Roots and removal.

void NTreeControlCore::SetRootNode(NTreeNode* root) {
    NControlWriteLock lock(*this);
    if (root == root_)
        return;
    NTreeNode* old = root_;
    // The new root is in place and both row pointers are cleared before the old tree is deleted,
    // so code reached from the deletion finds no pointer into it.
    root_ = root;
    selected_ = nullptr;
    firstVisible_ = nullptr;
    if (old != nullptr && HasOption(kOwnsRoot))
        DeleteRoot(old);
    if (GetWindow()->GetState().shown) {
        Actualise();
        InvalidateInWindow();
    }
}

// Hands the root to the caller without deleting it, whatever `kOwnsRoot` says. Rows and scroll bar
// are not recounted here.
NTreeNode* NTreeControlCore::ReleaseRootNode() noexcept {
    selected_ = nullptr;
    firstVisible_ = nullptr;
    return std::exchange(root_, nullptr);
}

// Picks the selection that replaces a removed item: the last node of the previous sibling's
// branch, else the parent. Below a hidden root the first child has no such parent to fall back on,
// so its next sibling is taken, which may be null.
NTreeNode* NTreeControlCore::ItemInFront(NTreeNode* item) {
    NTreeNode* previous = PreviousSiblingOf(item);
    if (previous == nullptr) {
        NTreeNode* parent = ParentOf(item);
        return IsHiddenRoot(parent) ? NextSiblingOf(item) : parent;
    }
    for (;;) {
        // A branch whose children are not filled counts as a leaf here, so looking for a neighbour
        // does not descend into it.
        const int32_t count = AreChildrenFilled(previous) ? CountChildren(previous) : 0;
        if (count <= 0)
            return previous;
        previous = ChildAt(previous, count - 1);
    }
}

bool NTreeControlCore::RemoveNode(NTreeNode* item, bool notify) {
    {
        NControlWriteLock lock(*this);
        if (item == nullptr || root_ == nullptr)
            return false;
        if (item == root_) {
            firstVisible_ = nullptr;
            // The selection is cleared while the root still exists, because SetSelectedItem looks
            // up the old row in order to repaint it.
            SetSelectedItem(nullptr, notify);
            NTreeNode* old = std::exchange(root_, nullptr);
            if (HasOption(kOwnsRoot))
                DeleteRoot(old);
            Actualise();
            return true;
        }
        NTreeNode* parent = ParentOf(item);
        // False means that nothing was removed: the item has no parent, hangs in another tree or
        // is missing from its parent's list. The first two are found by following parent links, so
        // the item must still be a live node.
        if (parent == nullptr || !IsInBranch(parent, root_) || !AreChildrenFilled(parent))
            return false;
        int32_t index = -1;
        for (int32_t i = 0, count = CountChildren(parent); i < count && index < 0; ++i) {
            if (ChildAt(parent, i) == item)
                index = i;
        }
        if (index < 0)
            return false;
        // Selection and top row leave the branch before DeleteChild, since each may be the item or
        // lie anywhere below it. The neighbour has to be chosen now too, while the item's sibling
        // links are intact.
        if (IsInBranch(selected_, item))
            SetSelectedItem(ItemInFront(item), notify);
        if (IsInBranch(firstVisible_, item))
            firstVisible_ = nullptr;
        DeleteChild(parent, index);
        Actualise();
    }
    return true;
}

// ---- Painting.

void NTreeControlCore::Paint(NDrawer& drawer) {
    NControlReadLock lock(*this);
    if (root_ == nullptr)
        return;
    const ClipGuard clipGuard(drawer);
    const NRect& area = GetClientRectangle();
    const NRect clip = NRectIntersection(clipGuard.Saved(), area);
    if (IsEmptyRect(clip))
        return;
    const int32_t height = GetRowHeight();
    // Just the rows touching the clip are painted. With rows of 20 pixels and a clip from 30 to 75
    // below the top edge, these are offsets 1 to 3; the rows in front are still walked, as there
    // is no direct way to the n-th one.
    const int32_t first = (clip.top - area.top) / height;
    const int32_t last = (clip.bottom - area.top) / height;
    NTreeNode* item = GetFirstVisibleItem();
    for (int32_t k = 0; k <= last && item != nullptr; ++k, item = GetNextVisibleItem(item)) {
        if (k < first)
            continue;
        const int32_t top = area.top + k * height;
        const NRect row{area.left, top, area.right, top + height - 1};
        const NRect part = NRectIntersection(row, clip);
        if (IsEmptyRect(part))
            continue;
        // Each row is clipped to itself, so content taller or wider than the row does not run into
        // its neighbours. The guard restores the drawer's own clip rectangle at the end.
        drawer.SetClipRect(part);
        PaintItem(drawer, row.left + 2, row.top, row.right - 2, row.bottom, area, item);
    }
}

void NTreeControlCore::PaintItem(NDrawer& drawer, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                 const NRect& area, NTreeNode* item) {
    NStyle* style = GetStyle();
    if (style == nullptr || item == nullptr)
        return;
    uint8_t flags = ReadFlags(item);
    const bool enabled = (flags & NItemFlags::kEnabled) != 0;
    uint8_t drawState = GetDrawState();
    if (!enabled)
        drawState = static_cast<uint8_t>(drawState & ~kDrawEnabled);
    const NDrawStateScope stateGuard(drawer, drawState);
    const bool isSelected = item == selected_;
    // The mark goes into the local copy of the flags that is passed to the style and the content,
    // not into the item. A disabled item stays unmarked even when selected, though the style still
    // learns of the selection.
    if (enabled && isSelected)
        flags = static_cast<uint8_t>(flags | NItemFlags::kMarked);
    style->PaintListItem(*this, drawer, {left, top, right, bottom}, flags, isSelected);

    const int32_t column = DepthOf(item) + (HasOption(kShowRoot) ? 1 : 0);
    const int32_t indent = PixelsX(indent_);
    // The same sum as in ContentLeft, written out because the indent is needed again below for the
    // lines. The two must stay equal, or clicks would miss the boxes and crosses that are drawn.
    const int32_t x = area.left + PixelsX(margin_) + column * indent;
    const bool withCheckBox = HasOption(kItemChecks) && (flags & NItemFlags::kHasCheckBox) != 0;
    NRect checkBox = kEmptyRect;
    int32_t textLeft = x;
    if (withCheckBox) {
        checkBox = GetCheckBoxRectangle(item, top - area.top);
        textLeft = checkBox.right + PixelsX(checkGap_);
    }
    if (drawLines_) {
        // `u` is the centre line of the cross column, one indent left of the content and shifted
        // by the line offset.
        int32_t u = x - indent + PixelsX(lineOffset_);
        const int32_t middle = (top + bottom) / 2;
        // The vertical line runs to the bottom when a sibling follows and stops in the middle for
        // the last child, forming the corner with the horizontal line.
        style->PaintTreeLines(*this, drawer, u, top, u, NextSiblingOf(item) != nullptr ? bottom : middle);
        style->PaintTreeLines(*this, drawer, u, middle, x - PixelsX(lineGap_), middle);
        if (MayHaveChildren(item)) {
            const int32_t cross = PixelsY(crossSize_);
            const int32_t half = cross / 2;
            style->PaintTreeCross(*this, drawer,
                                  {u - half, middle - half, u - half + cross, middle - half + cross},
                                  (flags & NItemFlags::kOpen) != 0);
        }
        // Each ancestor with a later sibling needs its vertical line carried through this row, one
        // indent further left per level. The walk stops before a hidden root, which has no column
        // of its own.
        NTreeNode* stop = HasOption(kShowRoot) ? nullptr : root_;
        for (NTreeNode* ancestor = ParentOf(item); ancestor != nullptr && ancestor != stop;
             ancestor = ParentOf(ancestor)) {
            u -= indent;
            if (NextSiblingOf(ancestor) != nullptr)
                style->PaintTreeLines(*this, drawer, u, top, u, bottom);
        }
    }
    const NContentRef content = ContentOf(item, flags);
    if (content)
        content->Paint(drawer, {textLeft, top, right, bottom});
    if (withCheckBox)
        style->PaintCheckIcon(*this, drawer, CheckBoxStateOf(flags), checkBox);
}

// ---- Input.

bool NTreeControlCore::ProcessPress(const NSystemEvent& event) {
    const NPoint point{event.x - GetWindowX(), event.y - GetWindowY()};
    if (!NRectContainsPoint(GetClientRectangle(), point))
        return NControl::ProcessKeyboardEvent(event);
    // The check box goes first, then the cross; a hit on either leaves the selection alone.
    // Presses outside the client area go to the base class, and those below the last row are
    // consumed without effect.
    if (ToggleCheckAt(point) || ToggleOpenAt(point))
        return true;
    NTreeNode* item = GetItemAtY(point.y);
    if (item == nullptr)
        return true;
    SetSelectedItem(item, true);
    // The item is selected before it is toggled, so a double click acts on the row that is now
    // selected.
    if (event.type == NSystemEventType::LeftDoubleClick)
        ToggleItemOpen(item);
    return true;
}

bool NTreeControlCore::ProcessKeyDown(uint32_t key) {
    switch (key) {
    case kKeyEnter:
        if (selected_ != nullptr)
            ToggleItemOpen(selected_);
        return true;
    case kKeySpace:
        if (selected_ == nullptr)
            return true;
        // Space checks where there is a box to check and otherwise opens or closes, as Enter does.
        if (HasOption(kItemChecks) && (ReadFlags(selected_) & NItemFlags::kHasCheckBox) != 0)
            ToggleItemCheck(selected_);
        else
            ToggleItemOpen(selected_);
        return true;
    case kKeyPageUp:
        SelectPageUp();
        return true;
    case kKeyPageDown:
        SelectPageDown();
        return true;
    case kKeyEnd:
    case kKeyHome: {
        NTreeNode* item = key == kKeyEnd ? GetLastVisibleItem() : GetFirstItem();
        SetSelectedItem(item, true);
        // For End this puts the last row at the top, and UpdateRows then fills the page upwards,
        // so the tree ends at the bottom edge. With 10 rows and 6 per page the top goes from index
        // 9 back to 4.
        SetFirstVisibleItem(item);
        return true;
    }
    case kKeyUp:
        if (selected_ != nullptr)
            SelectAndShow(GetPreviousVisibleItem(selected_));
        return true;
    case kKeyDown:
        if (selected_ != nullptr)
            SelectAndShow(GetNextVisibleItem(selected_));
        return true;
    default:
        return false;
    }
}

bool NTreeControlCore::ProcessKeyboardEvent(const NSystemEvent& event) {
    if (root_ == nullptr)
        return NControl::ProcessKeyboardEvent(event);
    switch (event.type) {
    case NSystemEventType::LeftButtonDown:
    case NSystemEventType::LeftDoubleClick:
        return ProcessPress(event);
    case NSystemEventType::MouseWheel:
        // The wheel scrolls the view while the bar is on screen. Otherwise it moves the selection
        // by one row per event, however many steps the event reports; negative steps go down.
        if (scrollBar_->IsShownOnScreen()) {
            scrollBar_->ProcessKeyboardEvent(event);
            return true;
        }
        if (selected_ != nullptr) {
            const int32_t steps = event.GetWheelSteps();
            if (steps < 0)
                SelectAndShow(GetNextVisibleItem(selected_));
            else if (steps > 0)
                SelectAndShow(GetPreviousVisibleItem(selected_));
        }
        return true;
    case NSystemEventType::KeyDown:
        return ProcessKeyDown(event.key) || NControl::ProcessKeyboardEvent(event);
    case NSystemEventType::KeyUp:
        return IsTreeKey(event.key) || NControl::ProcessKeyboardEvent(event);
    default:
        return NControl::ProcessKeyboardEvent(event);
    }
}

NStdCursor NTreeControlCore::GetCursorAt(int32_t x, int32_t y, NCursor*& cursor) {
    NControlReadLock lock(*this);
    if (GetCheckBoxItemAt({x, y}) != nullptr || GetCrossItemAt({x, y}) != nullptr)
        return NStdCursor::Link;
    return NControl::GetCursorAt(x, y, cursor);
}

// ---- Saved state.

bool NTreeControlCore::SaveCheckState(NTreeNode* item, NXMLItem& element) {
    // Any state other than 0 is written as 1, so it comes back as checked. Unchecked items write
    // nothing, and LoadItemState takes an absent attribute as 0.
    if (item == nullptr || !HasOption(kItemChecks) || (ReadFlags(item) & NItemFlags::kCheckState) == 0)
        return false;
    element.SetAttribute("check", "1");
    return true;
}

// Writes just what differs from closed and unchecked, and tells whether there was anything. A
// child element without content is dropped; one with content makes its parents count as written,
// so the way down to it is kept.
bool NTreeControlCore::SaveItemState(NTreeNode* item, NXMLItem& element) {
    bool written = SaveCheckState(item, element);
    if ((ReadFlags(item) & NItemFlags::kOpen) != 0) {
        element.SetAttribute("open", "1");
        written = true;
    } else if (!HasOption(kItemChecks)) {
        // Without check boxes nothing below a closed item is saved. With them the walk goes on,
        // since a hidden child may be checked.
        return written;
    }
    for (int32_t i = 0, count = CountChildren(item); i < count; ++i) {
        NTreeNode* child = ChildAt(item, i);
        const NString name = NameOf(child);
        // Children are found again by name on loading, so one without a name could not be matched;
        // it is left out with its whole branch.
        if (name.IsEmpty())
            continue;
        auto childElement = std::make_unique<NXMLItem>(NString("item"));
        // For a child whose children are not filled, just its own check state is saved, so saving
        // does not descend into it.
        const bool childWritten = AreChildrenFilled(child) ? SaveItemState(child, *childElement)
                                                           : SaveCheckState(child, *childElement);
        if (!childWritten)
            continue;
        childElement->SetAttribute("id", name);
        element.AddSubItem(std::move(childElement));
        written = true;
    }
    return written;
}

bool NTreeControlCore::WriteItemPath(NTreeNode* item, NXMLItem& element, const NString& key) {
    NControlReadLock lock(*this);
    if (item == nullptr)
        return false;
    std::vector<NString> names;
    // Names are gathered from the item up and written in reverse, so the path reads from the top
    // down. The root is left out, as ReadItemPath starts from it: for C in B in A the steps are A,
    // B, C.
    for (NTreeNode* walk = item; walk != nullptr && walk != root_ && ParentOf(walk) != nullptr;
         walk = ParentOf(walk)) {
        NString name = NameOf(walk);
        if (!name.IsEmpty())
            names.push_back(std::move(name));
    }
    NXMLItem* path = element.AddSubItem(key);
    for (auto name = names.rbegin(); name != names.rend(); ++name)
        path->AddSubItem("item")->SetAttribute("id", *name);
    return !names.empty();
}

bool NTreeControlCore::SaveState(NXMLItem& item) {
    NControlReadLock lock(*this);
    // The element is emptied before the base class writes to it, so nothing from an earlier save
    // is mixed in.
    item.DeleteAttributes();
    item.SetValue(NString());
    item.DeleteSubItems();
    const bool base = NControl::SaveState(item);
    const bool selection = WriteItemPath(selected_, item, "selected");
    const bool top = WriteItemPath(GetFirstVisibleItem(), item, "firstvisible");
    bool items = false;
    if (root_ != nullptr) {
        // A hidden root shows its children whatever its flag says, but SaveItemState goes by the
        // flag and would stop at once in a tree without check boxes.
        if (!HasOption(kShowRoot))
            WriteFlags(root_, static_cast<uint8_t>(ReadFlags(root_) | NItemFlags::kOpen));
        items = SaveItemState(root_, item);
    }
    return base || selection || top || items;
}

// Ignores case and returns the first match, so later children of the same name cannot be reached
// by name. An empty name matches nothing.
int32_t NTreeControlCore::FindChildByName(NTreeNode* item, const NString& name) {
    NControlReadLock lock(*this);
    if (item == nullptr || name.IsEmpty())
        return -1;
    for (int32_t i = 0, count = CountChildren(item); i < count; ++i) {
        if (NCompareNoCase(NameOf(ChildAt(item, i)), name) == 0)
            return i;
    }
    return -1;
}

void NTreeControlCore::LoadItemState(NTreeNode* item, const NXMLItem& element) {
    uint8_t flags = ReadFlags(item);
    if (HasOption(kItemChecks)) {
        const int64_t check = element.GetAttributeOr("check", "0").ToInteger();
        // Just the two low bits of the number count: 5 gives state 1, 6 gives state 2. Without the
        // check option the current state is kept.
        flags = static_cast<uint8_t>((flags & ~NItemFlags::kCheckState) | (check & NItemFlags::kCheckState));
    }
    const bool open = element.GetAttributeOr("open", "0").ToInteger() != 0;
    flags = static_cast<uint8_t>(open ? flags | NItemFlags::kOpen : flags & ~NItemFlags::kOpen);
    WriteFlags(item, flags);
    if (!open && DropsChildrenOnClose())
        DropChildren(item);
    const NString entryName("item");
    const auto& subItems = element.GetSubItems();
    const auto entries = std::count_if(subItems.begin(), subItems.end(), [&entryName](const NXMLItem* sub) {
        return sub->Name() == entryName;
    });
    // Each lookup scans the children in turn, which is cheap for a few entries; 9 or more entries
    // take the sorted way below. Both must pick the same child for the same name.
    if (entries <= kEntriesFoundByScan) {
        for (const NXMLItem* sub : subItems) {
            if (sub->Name() != entryName)
                continue;
            const int32_t index = FindChildByName(item, sub->GetAttributeOr("id", NString()));
            if (index >= 0)
                LoadItemState(ChildAt(item, index), *sub);
        }
        return;
    }
    // Many entries: the children sorted by name once, so that restoring a wide level stays n log n and
    // the first of equal names still wins (the sort keeps their order).
    std::vector<std::pair<NString, int32_t>> byName;
    // Indexes are kept beside the names because sorting loses the order that ChildAt goes by.
    // Children "b", "A", "a" sort to A (1), a (2), b (0), and the id "a" finds index 1, the same
    // child that FindChildByName returns.
    for (int32_t i = 0, count = CountChildren(item); i < count; ++i)
        byName.emplace_back(NameOf(ChildAt(item, i)), i);
    const auto before = [](const std::pair<NString, int32_t>& a, const std::pair<NString, int32_t>& b) {
        return NCompareNoCase(a.first, b.first) < 0;
    };
    std::stable_sort(byName.begin(), byName.end(), before);
    for (const NXMLItem* sub : subItems) {
        if (sub->Name() != entryName)
            continue;
        const std::pair<NString, int32_t> key{sub->GetAttributeOr("id", NString()), 0};
        const auto found = std::lower_bound(byName.begin(), byName.end(), key, before);
        // The search gives the first name not less than the key, which may be a different one, so
        // equality is tested again. The empty id is refused, as in FindChildByName.
        if (!key.first.IsEmpty() && found != byName.end() && NCompareNoCase(found->first, key.first) == 0)
            LoadItemState(ChildAt(item, found->second), *sub);
    }
}

// Follows the saved names down and returns the deepest node reached. If B is gone from the path A,
// B, C, the result is A; without any path it is the root.
NTreeNode* NTreeControlCore::ReadItemPath(const NXMLItem& element, const NString& key) {
    NControlWriteLock lock(*this);
    if (root_ == nullptr)
        return nullptr;
    NTreeNode* reached = root_;
    const NXMLItem* path = element.FindSubItem(key);
    if (path == nullptr)
        return reached;
    for (const NXMLItem* step : path->GetSubItems()) {
        if (step->Name() != NString("item"))
            continue;
        const int32_t index = FindChildByName(reached, step->GetAttributeOr("id", NString()));
        if (index < 0)
            break;
        reached = ChildAt(reached, index);
    }
    return reached;
}

void NTreeControlCore::LoadState(const NXMLItem& item) {
    NControl::LoadState(item);
    NTreeNode* selection = nullptr;
    {
        NControlWriteLock lock(*this);
        if (root_ == nullptr)
            return;
        selected_ = nullptr;
        firstVisible_ = nullptr;
        // States are cleared throughout the tree first, because the saved state lists just the
        // items that were open or checked. Items it does not mention would otherwise keep their
        // old state.
        ResetItemStates(root_);
        // Must come before the paths are read: it sets the open flags and may drop children, and
        // nodes picked earlier could then be gone or hidden again.
        LoadItemState(root_, item);
        selection = ReadItemPath(item, "selected");
        NTreeNode* top = ReadItemPath(item, "firstvisible");
        if (!IsHiddenRoot(top)) {
            // A top row inside a closed branch would be no row: its ancestors open with it.
            SetItemsExpanded(top, true);
            firstVisible_ = top;
        }
        // A path that leads no further than a hidden root means that there is no selection;
        // Actualise then chooses the first item.
        if (IsHiddenRoot(selection))
            selection = nullptr;
    }
    // `selected_` was cleared above, so any restored item counts as a change and is announced,
    // even if it was selected before loading. Null equals the cleared value and posts nothing.
    SetSelectedItem(selection, true);
    Actualise();
}
