#pragma once

#include "foundation/NObject.h"
#include "foundation/containers/NList.h"
#include "foundation/events/NEvent.h"
#include "foundation/events/NEventParams.h"
#include "foundation/text/NString.h"
#include "foundation/threads/NLock.h"
#include "graphics/NColor.h"
#include "values/NValueUnits.h"

#include <cstdint>
#include <memory>

class NEventProcessor;
class NStoreContext;

/// Named frequency bands ("areas") that the equalizer's curve editor marks under its curve, with the
/// settings of how their rows are laid out. The effect owns one and stores it in its state under "Areas";
/// the areas graph paints it and the area settings window edits it, both on the GUI thread, while the
/// state may be stored or loaded on a host thread.
///
/// Every reader and writer holds `GetLock` (a recursive lock) around the whole operation; `Store` takes it
/// itself, so a load never interleaves with a paint. List order is paint order and storage order.
///
/// Whatever a stored element holds, loading gives values inside the ranges the settings window offers:
/// row height 2 to 64, opacity 0 to 1, row 0 to 16, height 1 to 16, frequencies 20 Hz to 20 kHz; a
/// number that is missing, unreadable or not finite gives the default.
class NFrequencyAreas : public NObject {
    /// First, so that it is destroyed last and guards the object up to its last step.
    NLock lock_;

public:
    /// Check-state bits of an area (the bits list boxes read): the area is shown when they are not 0.
    static constexpr uint8_t kCheckStateMask = 0x03;
    /// The area's row is enabled in the list.
    static constexpr uint8_t kItemEnabled = 0x04;
    /// The area's row shows a check box.
    static constexpr uint8_t kItemHasCheckBox = 0x20;

    static constexpr int32_t kDefaultRowHeight = 20;
    static constexpr int32_t kMinimumRowHeight = 2;
    static constexpr int32_t kMaximumRowHeight = 64;
    static constexpr double kDefaultAlpha = 0.5;
    static constexpr int32_t kMaximumRow = 16;
    static constexpr int32_t kMinimumHeight = 1;
    static constexpr int32_t kMaximumHeight = 16;

    /// One area: a frequency interval over a run of rows.
    class Item : public NObject {
    public:
        /// "Undefined", 100 Hz to 100 Hz (no width until a bound moves), red with alpha 100, row 0, one
        /// row high, shown, enabled, with a check box.
        Item();
        ~Item() override;

        Item(const Item&) = delete;
        Item& operator=(const Item&) = delete;

        /// The item-state byte: check state (`kCheckStateMask`), `kItemEnabled`, `kItemHasCheckBox`.
        uint8_t state = kCheckStateMask | kItemEnabled | kItemHasCheckBox;
        NString name;
        /// log10 of the frequency in Hz, 20 Hz to 20 kHz. The two bounds need not be ordered.
        NValueFrequencyLog minimum;
        NValueFrequencyLog maximum;
        NColor color{0, 0, 255, 100};
        int32_t row = 0;
        /// Rows covered, from `row` upward (downward when the rows start at the top).
        int32_t height = 1;

        bool IsShown() const noexcept { return (state & kCheckStateMask) != 0; }
        /// 0 to 3.
        uint8_t GetCheckState() const noexcept { return state & kCheckStateMask; }
        void SetCheckState(uint8_t check) noexcept;

        /// Writes the area into the context's item, or reads it from there: the sub-items "Min" and "Max"
        /// (the values' own attribute), then "Color" (RRGGBBAA), "Enabled" (the check state), "Row",
        /// "Height" and "Name". Reading leaves a missing "Row", "Height" or "Name" as it is, reads a missing
        /// "Color" as opaque black and a missing "Enabled" as 1.
        void Store(NStoreContext& context);
    };

    using Items = NList<Item, NOwnership::Owned>;

    /// No areas; row height 20, rows from the bottom, not inverted, maximised, opacity 0.5.
    NFrequencyAreas();
    ~NFrequencyAreas() override;

    NFrequencyAreas(const NFrequencyAreas&) = delete;
    NFrequencyAreas& operator=(const NFrequencyAreas&) = delete;

    /// Guards the list and every setting.
    NLock& GetLock() noexcept { return lock_; }

    /// The areas, owned; a list box may show and reorder them in place, under the lock.
    Items& GetItems() noexcept { return items_; }
    const Items& GetItems() const noexcept { return items_; }
    /// Appends a new area (`Item::Item`) and returns it.
    Item& AddItem();
    /// Deletes the area at `index`; "Index out of range." outside 0..count - 1.
    void RemoveItemAt(int32_t index) { items_.RemoveAt(index); }

    // Row layout and opacity.

    /// One row's height in style units, before the style's vertical scaling.
    int32_t rowHeight = kDefaultRowHeight;
    /// Rows count downward from the top instead of upward from the bottom.
    bool fromTop = false;
    /// The row order is mirrored within the rows that the shown areas occupy.
    bool invertRows = false;
    /// The occupied rows are renumbered from 0 and stretched over the whole height.
    bool maximizeRows = true;
    /// Overall opacity, 0 to 1.
    double alpha = kDefaultAlpha;

    /// Writes everything into the context's item, or replaces everything by what it holds, under the lock:
    /// one sub-item "Item" per area in list order, then "RowHeight" (only when not 20), "FromTop",
    /// "InvertRows", "MaximizeRows" (each "1" when set, absent when not) and "Alpha" (only when not 0.5).
    /// Reading: no "Item" gives no areas; a missing flag is false, so an element without "MaximizeRows"
    /// turns maximising off.
    void Store(NStoreContext& context);
    /// Exchanges the areas and the layout with `other`'s, under both locks (this one first); allocates
    /// nothing.
    void Swap(NFrequencyAreas& other) noexcept;

    /// Fired by `NotifyChanged`; the record's sender is this object.
    NEvent<NOnNotifyParams> OnChange;
    /// Posts `OnChange` to `processor`, for the graph to repaint after a state load or an edit.
    void NotifyChanged(NEventProcessor& processor = gEventProcessor);

private:
    void StoreItems(NStoreContext& context);
    void StoreLayout(NStoreContext& context);

    Items items_;
};
