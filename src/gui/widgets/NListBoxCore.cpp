/*
 * Holds the list's current item, anchor, marks, checks and options and changes them in one
 * pattern. A setter takes a write ListGuard, returns early when the index or option does not fit,
 * stores the change and invalidates; the guard usually sits in an inner block, so that Actualise
 * or the posting of an event follows after its release. Items are reached through the virtual
 * access operations, which need the guard and a valid index. Guards nest, since these methods call
 * one another while holding one. Item events take a detour through itemRelay_, where OnItemRelay
 * checks at delivery that the item is still listed.
 */
#include "gui/widgets/NListBoxCore.h"

#include "foundation/text/NBaseLetter.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/styles/NStyle.h"
#include "gui/widgets/NScrollBar.h"

#include <algorithm>

// Construction, item access, selection, marks, checks and options. Geometry, scrolling and painting are
// in NListBoxLayout.cpp, input in NListBoxInput.cpp, attributes, state and help in NListBoxState.cpp.

NListBoxCore::NListBoxCore(NControl* parent, NString id) : NControl(parent, std::move(id)) {
    SetClassFlags(kOwnsItems);
    if (NStyle* style = GetStyle(); style != nullptr)
        itemHeight_ =
            std::clamp(style->GetMetric(NStdMetric::DefaultListBoxItemHeight), 1, kMaximalDescriptionNumber);
    else
        itemHeight_ = 1;
    SetControlType(NControlType::ListBox);
    EditState().showsPressedState = false;
    // PostItemEvent posts to this relay instead of to the typed event, so without this handler no
    // item event would reach its receivers.
    itemRelay_.AddHandler(this, &NListBoxCore::OnItemRelay);
    scrollBar_ = &AddChild<NScrollBar>("VScrollBar", NScrollBar::Direction::Vertical, 0, 100, 0, 10, 1);
    scrollBar_->changeEvent.AddHandler(this, &NListBoxCore::OnScrollBarChange);
    MakeLayout<NLayoutRight>().AddControl(*scrollBar_);
    ApplyDefaultSize();
}

// The derived part is already destroyed when this runs, and the item access operations with it, so
// code added here must not touch items.
NListBoxCore::~NListBoxCore() = default;

// ---- Items.

int32_t NListBoxCore::MeasureOwnItem(int32_t, int32_t) {
    // Fallback for item types without a measure of their own; 1 keeps to the rule that a measured
    // height is never 0.
    return 1;
}

bool NListBoxCore::HasItemList() const {
    return HasItems();
}

int32_t NListBoxCore::GetItemCount() const {
    const ListGuard guard(*this, false);
    // CountItems is asked only once a list is known to exist; the other methods rely on this 0 to
    // skip their loops.
    return HasItems() ? CountItems() : 0;
}

bool NListBoxCore::IsValidIndex(int32_t index) const {
    const ListGuard guard(*this, false);
    return HasItems() && index >= 0 && index < CountItems();
}

uint8_t NListBoxCore::ReadFlags(int32_t index) const {
    const ListGuard guard(*this, false);
    return IsValidIndex(index) ? ReadItemFlags(index) : 0;
}

uint8_t NListBoxCore::GetItemFlags(int32_t index) const {
    return ReadFlags(index);
}

NString NListBoxCore::GetItemText(int32_t index) const {
    const ListGuard guard(*this, false);
    return IsValidIndex(index) ? ReadItemText(index) : NString();
}

// With duplicate texts the lowest index wins, so later items of the same text cannot be found this
// way.
int32_t NListBoxCore::FindItemByText(const NString& text) const {
    const ListGuard guard(*this, false);
    if (text.IsEmpty())
        return -1;
    const int32_t count = GetItemCount();
    for (int32_t i = 0; i < count; ++i) {
        if (NCompareNoCase(ReadItemText(i), text) == 0)
            return i;
    }
    return -1;
}

void NListBoxCore::MoveItem(int32_t from, int32_t to) {
    {
        const ListGuard guard(*this, true);
        const int32_t count = GetItemCount();
        // An empty list has to leave before the clamp, whose upper bound would be -1, below its
        // lower one. With 5 items, a move from 7 to -2 becomes one from 4 to 0.
        if (count == 0)
            return;
        MoveItemInList(std::clamp(from, 0, count - 1), std::clamp(to, 0, count - 1));
    }
    Actualise();
}

// Compares addresses without reading through them, so the pointer may belong to an item that has
// been deleted.
int32_t NListBoxCore::FindItemIdentity(const void* item) const {
    const ListGuard guard(*this, false);
    const int32_t count = GetItemCount();
    for (int32_t i = 0; i < count; ++i) {
        if (GetItemIdentity(i) == item)
            return i;
    }
    return -1;
}

bool NListBoxCore::HoldsItem(const void* item, int32_t index) const {
    const ListGuard guard(*this, false);
    // The index is just a hint from the time of posting. If items were inserted or moved since,
    // the first test fails and the whole list is searched.
    return GetItemIdentity(index) == item || FindItemIdentity(item) >= 0;
}

void NListBoxCore::OnItemRelay(ItemRelayParams& params) {
    // Null is turned away first because GetItemIdentity gives null for an index outside the list,
    // which HoldsItem would take for a match.
    if (params.item == nullptr || !HoldsItem(params.item, params.index))
        return;
    params.deliver();
}

// ---- Selection and marks.

void NListBoxCore::SetSelected(int32_t index, bool notify) {
    {
        const ListGuard guard(*this, true);
        // Choosing the current item again ends here, so it posts nothing even with notify and
        // leaves the anchor where it was.
        if (!IsValidIndex(index) || index == currentIndex_)
            return;
        if (IsMeasuredMode()) {
            InvalidateInWindow();
        } else {
            // Both rows are invalidated before MakeItemVisible may scroll, while their rectangles
            // still match what is on the screen.
            InvalidateItem(currentIndex_);
            InvalidateItem(index);
        }
        currentIndex_ = index;
        anchorIndex_ = index;
        MakeItemVisible(index);
    }
    if (notify)
        OnSelect.Post(&gEventProcessor, NOnNotifyParams{nullptr, this});
}

void NListBoxCore::SetMarked(int32_t index, bool marked, bool notify) {
    {
        const ListGuard guard(*this, true);
        if (!HasOption(kMultiSelect) || !IsValidIndex(index))
            return;
        const uint8_t flags = ReadItemFlags(index);
        // A mark that is already as asked causes neither a repaint nor an event.
        if (((flags & NItemFlags::kMarked) != 0) == marked)
            return;
        WriteItemFlagsButCheck(
            index, static_cast<uint8_t>(marked ? flags | NItemFlags::kMarked : flags & ~NItemFlags::kMarked));
        InvalidateItem(index);
    }
    if (notify)
        OnSelect.Post(&gEventProcessor, NOnNotifyParams{nullptr, this});
}

// Disabled items are marked too. With notify, OnSelect is posted once for the whole list, even
// when no mark changed, unlike in SetMarked.
void NListBoxCore::SelectAll(bool marked, bool notify) {
    {
        const ListGuard guard(*this, true);
        if (!HasOption(kMultiSelect) || !HasItems())
            return;
        const int32_t count = CountItems();
        for (int32_t i = 0; i < count; ++i) {
            const uint8_t flags = ReadItemFlags(i);
            const auto changed =
                static_cast<uint8_t>(marked ? flags | NItemFlags::kMarked : flags & ~NItemFlags::kMarked);
            if (changed != flags)
                WriteItemFlagsButCheck(i, changed);
        }
        InvalidateInWindow();
    }
    if (notify)
        OnSelect.Post(&gEventProcessor, NOnNotifyParams{nullptr, this});
}

int32_t NListBoxCore::GetFirstMarked() const {
    const ListGuard guard(*this, false);
    const int32_t count = GetItemCount();
    for (int32_t i = 0; i < count; ++i) {
        if ((ReadItemFlags(i) & NItemFlags::kMarked) != 0)
            return i;
    }
    return -1;
}

// Works without kMultiSelect as well and posts no event; the current item and the anchor stay as
// they are.
void NListBoxCore::ClearMarks() {
    const ListGuard guard(*this, true);
    const int32_t count = GetItemCount();
    // A model's check states are the model's settings, which a window never resets.
    const bool model = GetCheckOwner() == NListCheckOwner::Model;
    const uint8_t cleared =
        model ? NItemFlags::kMarked : static_cast<uint8_t>(NItemFlags::kMarked | NItemFlags::kCheckState);
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t flags = ReadItemFlags(i);
        if ((flags & cleared) == 0)
            continue;
        // The two writers are not interchangeable: WriteItemFlagsButCheck would leave the check
        // states of a list that owns them uncleared.
        if (model)
            WriteItemFlagsButCheck(i, static_cast<uint8_t>(flags & ~cleared));
        else
            WriteItemFlags(i, static_cast<uint8_t>(flags & ~cleared));
    }
    InvalidateInWindow();
}

// ---- Checks.

void NListBoxCore::SetItemCheck(int32_t index, uint8_t state, bool notify) {
    // Carries the item's address out of the guarded block, so that the event is posted after the
    // guard has been released.
    const void* item = nullptr;
    {
        const ListGuard guard(*this, true);
        if (!IsValidIndex(index))
            return;
        // Drops bits outside the check state, which would otherwise be merged into the item's
        // other flags below.
        state &= NItemFlags::kCheckState;
        const uint8_t flags = ReadItemFlags(index);
        if ((flags & NItemFlags::kCheckState) == state)
            return;
        WriteItemFlags(index, static_cast<uint8_t>((flags & ~NItemFlags::kCheckState) | state));
        // A model may store less than was asked (a controller's switch keeps 1 for a third state).
        if ((ReadItemFlags(index) & NItemFlags::kCheckState) == (flags & NItemFlags::kCheckState))
            return;
        InvalidateItem(index);
        item = GetItemIdentity(index);
    }
    if (notify && item != nullptr)
        PostItemCheck(item, index);
}

void NListBoxCore::ToggleItemCheck(int32_t index, bool notify) {
    const ListGuard guard(*this, true);
    if (!IsValidIndex(index))
        return;
    const uint8_t flags = ReadItemFlags(index);
    // Every state other than 0 goes to 0, a third state included. The clicked item decides for all
    // marked ones: with checks 0, 1, 0, toggling the first sets all three to 1, toggling the
    // second sets them to 0.
    const uint8_t state = (flags & NItemFlags::kCheckState) == 0 ? 1 : 0;
    // The marked case comes first and does not ask whether this item is enabled: a disabled marked
    // item still toggles the enabled ones marked with it.
    if (HasOption(kMultiSelect) && (flags & NItemFlags::kMarked) != 0)
        SetCheckOfMarked(state, notify);
    else if ((flags & NItemFlags::kEnabled) != 0)
        SetItemCheck(index, state, notify);
}

void NListBoxCore::SetCheckOfMarked(uint8_t state, bool notify) {
    const ListGuard guard(*this, true);
    if (!HasOption(kMultiSelect) || !HasItems())
        return;
    // The count is read anew on each pass, so the loop stays within the list should a check write
    // shorten it. SetItemCheck posts one event for each item that really changed.
    for (int32_t i = 0; i < CountItems(); ++i) {
        const uint8_t flags = ReadItemFlags(i);
        if ((flags & NItemFlags::kMarked) != 0 && (flags & NItemFlags::kEnabled) != 0)
            SetItemCheck(i, state, notify);
    }
    InvalidateInWindow();
}

// ---- Options and geometry values.

namespace {

// Tells the setters below whether to actualise at once. While the window is hidden or there is
// none, they just store the value, so a series of settings costs no layout work.
bool WindowShown(const NControl& control) {
    const NControl* window = control.GetWindow();
    return window != nullptr && window->GetState().shown;
}

} // namespace

void NListBoxCore::SetOption(Option option, bool on) {
    {
        const ListGuard guard(*this, true);
        const auto flags = static_cast<uint16_t>(on ? GetClassFlags() | option : GetClassFlags() & ~option);
        // Compares the whole flag word, so setting an option that is already on skips the layout
        // pass.
        if (flags == GetClassFlags())
            return;
        SetClassFlags(flags);
        if (!WindowShown(*this))
            return;
    }
    Actualise();
}

void NListBoxCore::SetItemHeight(int32_t height) {
    {
        const ListGuard guard(*this, true);
        // 0 passes through unchanged and switches the list to measured mode, while a negative
        // height becomes 1 and keeps it uniform.
        height = height < 0 ? 1 : std::min(height, kMaximalDescriptionNumber);
        if (height == itemHeight_)
            return;
        itemHeight_ = height;
        if (!WindowShown(*this))
            return;
    }
    Actualise();
}

int32_t NListBoxCore::GetItemHeight() const {
    if (IsMeasuredMode())
        return 0;
    const int32_t height = HasOption(kHeightUnscaled) ? itemHeight_ : NStyleConvertSizeY(this, itemHeight_);
    // Scaling can round a small height down to 0, which callers would read as measured mode or
    // divide by; the floor of 1 prevents both.
    return std::max(height, 1);
}

void NListBoxCore::SetColumnCount(int32_t count) {
    {
        const ListGuard guard(*this, true);
        // Held to at least 1 because the column count serves as a divisor in the layout.
        count = std::clamp(count, 1, kMaximalDescriptionNumber);
        if (count == columnCount_)
            return;
        columnCount_ = count;
        if (!WindowShown(*this))
            return;
    }
    Actualise();
}

void NListBoxCore::SetComputeColumnCount(bool on) {
    SetOption(kComputeColumnCount, on);
}

void NListBoxCore::SetColumnWidth(int32_t width) {
    const ListGuard guard(*this, true);
    // The lower bound is 1 because computing the column count divides by this width. A new width
    // moves nothing until the next Actualise.
    columnWidth_ = std::clamp(width, 1, kMaximalDescriptionNumber);
}

void NListBoxCore::SetMinimalVisibleRows(int32_t rows) {
    const ListGuard guard(*this, true);
    // Unlike the column values, 0 is allowed here, as this number is a factor of the minimal
    // height and not a divisor.
    minimalVisibleRows_ = std::clamp(rows, 0, kMaximalDescriptionNumber);
}

void NListBoxCore::SetCheckBoxMargin(int32_t margin) {
    const ListGuard guard(*this, true);
    checkBoxMargin_ = std::clamp(margin, 0, kMaximalDescriptionNumber);
}
