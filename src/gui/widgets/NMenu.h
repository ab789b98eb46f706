#pragma once

#include "data/xml/NXMLItem.h"
#include "gui/widgets/NMenuItem.h"
#include "gui/widgets/NMenuT.h"

/// The general menu, built by code (context menus, option menus, preset menus) or from GUI descriptions:
/// rows of `NMenuItem`. See `NMenuT` for what the user does and `NMenuCore` for the chain and the reports.
///
/// Typical modal use: build it, add items (`AddItem`, `AddSeparator`), `ShowModal(invoker)`, read
/// `GetChosenId` or `GetChosenItem` (or let each item's `OnChoose` act), then delete it.
///
/// GUI description (a menu has no element of its own: code loads one, and so do the items of menus and
/// menu bars): the list box's attributes, then one item for each "item" sub-element, in order, appended
/// after the items there are: the caption "text" (markup; empty when absent), the standard icon "icon" (by
/// name; an unknown name is the first icon; no icon when absent) and the id "id" (integer, 0 when absent).
/// An item element that holds "item" elements of its own gives its item an owned sub-menu without owner,
/// loaded from that element in the same way, down to `kMaxSubmenuLevels` levels.
class NMenu : public NMenuT<NMenuItemList> {
public:
    /// The deepest nesting of sub-menus a description builds; deeper item elements make plain items.
    static constexpr int32_t kMaxSubmenuLevels = NXMLItem::kMaxLevels;

    NMenu(NControl* owner, NString id);

    /// See the class comment.
    void LoadFromXml(const NXMLItem& element) override;

    /// Appends a disabled, never chosen row showing a horizontal line, id 0. (write)
    void AddSeparator();
    /// Appends an item built from its arguments; the item. (write)
    NMenuItem& AddItem(const NString& caption, std::optional<NStdIcon> icon, int32_t id);
    using NMenuT<NMenuItemList>::AddItem;

private:
    /// The reader of a menu `level` sub-menus below the one the description was loaded into.
    void LoadMenu(const NXMLItem& element, int32_t level);
};
