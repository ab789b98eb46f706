#pragma once

#include "foundation/NObject.h"
#include "foundation/containers/NList.h"
#include "foundation/containers/NOwnedPointer.h"
#include "foundation/events/NEvent.h"
#include "foundation/events/NEventParams.h"
#include "foundation/text/NString.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControl.h"
#include "gui/styles/NStyleTypes.h"
#include "gui/widgets/NListBoxT.h"

#include <cstdint>
#include <memory>
#include <optional>

class NBitmap;
class NListBoxCore;
class NMenu;

/// One row of a menu: what it shows (a shared content block, normally a rich-text row of an icon column
/// and a caption), the id the menu reports when the user chooses it, and optionally the sub-menu that
/// opens beside it.
///
/// A new item is enabled, with a check box (shown only while its menu shows item checks), unchecked.
/// A disabled item (a separator) is never chosen. The sub-menu is either owned (deleted with the item) or
/// lent (watched: a lent sub-menu that is destroyed first leaves the item without sub-menu, and an item
/// destroyed first leaves the lent menu untouched). What the item's user hangs on it (`attached`) is
/// deleted with it only when it was handed over.
///
/// Event: `OnChoose`, posted with the item as sender when the user chooses it, before its menu closes; its
/// handlers run after the menu has closed.
///
/// GUI thread only.
class NMenuItem : public NObject {
public:
    /// Shows `content` (one more reference to it).
    NMenuItem(NContentRef content, int32_t id);
    /// The row of a title in bold above a description, after the icon column (`icon` none: an empty
    /// column), both inserted as markup. A long description wraps at about 320 style units.
    NMenuItem(const NString& title, const NString& description, std::optional<NStdIcon> icon, int32_t id);
    /// The row of a caption after the icon column; the caption is markup.
    NMenuItem(const NString& caption, std::optional<NStdIcon> icon, int32_t id);
    /// The row of a caption after `bitmap` in the icon column. The bitmap is not copied: it must outlive
    /// the item.
    NMenuItem(const NString& caption, NBitmap& bitmap, int32_t id);
    ~NMenuItem() override;
    NMenuItem(const NMenuItem&) = delete;
    NMenuItem& operator=(const NMenuItem&) = delete;

    /// What a caller finds the item by: the caption (the title of a title row) as it was given, else the
    /// text of the content block.
    NString GetText() const;
    /// One more reference to the content block; the arguments are not used.
    NContentRef GetContent(NListBoxCore& list, uint8_t state) const;
    /// The pixels a row has beyond its content's height.
    static constexpr int32_t kRowGap = 2;

    /// The content's height for a row `width` pixels wide, at least 1, and the row's gap.
    int32_t GetHeight(NListBoxCore& list, int32_t width) const;

    /// The sub-menu, owned or lent; null for none or once a lent one was destroyed.
    NMenu* GetSubmenu() const noexcept;
    /// Takes `menu` over (null: no sub-menu); a previous owned one is deleted.
    void SetSubmenu(std::unique_ptr<NMenu> menu);
    /// Opens `menu`, which its owner keeps, as the sub-menu; a previous owned one is deleted.
    void LendSubmenu(NMenu& menu);
    bool OwnsSubmenu() const noexcept { return ownedSubmenu_ != nullptr; }
    bool IsEnabled() const noexcept { return (flags & NItemFlags::kEnabled) != 0; }

    /// `NItemFlags`.
    uint8_t flags = NItemFlags::kDefault;
    int32_t id = 0;
    NContentRef content;
    NOwnedPointer<NObject> attached;
    NNotifyEvent OnChoose;

private:
    /// The caption or title the row was built from; empty for an item made from a content block.
    NString text_;
    std::unique_ptr<NMenu> ownedSubmenu_;
    /// Watches the owned or the lent sub-menu.
    NControlWatch submenu_;
};

/// Menu items measure their own height (the menu stores the tallest as its row height).
template <> struct NListItemTraits<NMenuItem> {
    static constexpr NListItemHeight kHeight = NListItemHeight::Own;
    static constexpr NListCheckOwner kCheckOwner = NListCheckOwner::List;
    static uint8_t GetFlags(const NMenuItem& item) noexcept { return item.flags; }
    static void SetFlags(NMenuItem& item, uint8_t flags) noexcept { item.flags = flags; }
    static NString GetText(const NMenuItem& item) { return item.GetText(); }
    static NContentRef GetContent(NMenuItem& item, NListBoxCore& list, uint8_t state) {
        return item.GetContent(list, state);
    }
    static int32_t GetHeight(NMenuItem& item, NListBoxCore& list, int32_t width) {
        return item.GetHeight(list, width);
    }
};

using NMenuItemList = NList<NMenuItem, NOwnership::Owned>;
