#pragma once

#include "foundation/containers/NList.h"
#include "foundation/text/NString.h"
#include "gui/controls/NContentData.h"
#include "gui/widgets/NListBoxCore.h"
#include "gui/widgets/NMenuT.h"

#include <cstdint>

/// One predefined text of a combo edit's drop-down: a plain text content of it. Enabled, with a check box
/// (the drop-down shows no checks), never with a sub-menu; its id is 0.
class NComboEditItem {
public:
    explicit NComboEditItem(const NString& text);

    NString GetText() const { return text_; }
    /// One more reference to the content; the arguments are not used.
    NContentRef GetContent(NListBoxCore& list, uint8_t state) const;

    /// `NItemFlags`.
    uint8_t flags = NItemFlags::kDefault;

private:
    NString text_;
    NContentRef content_;
};

/// The drop-down's items have no sub-menu and no choose event; the drop-down reports through its close.
template <> struct NMenuItemTraits<NComboEditItem> {
    static NMenuCore* GetSubmenu(const NComboEditItem&) noexcept { return nullptr; }
    static int32_t GetId(const NComboEditItem&, int32_t /*index*/) noexcept { return 0; }
    static void PostChosen(NComboEditItem&) noexcept {}
};

using NComboEditItemList = NList<NComboEditItem, NOwnership::Owned>;

/// The drop-down list of a combo edit: a menu of its predefined texts (see `NMenuT`), opened at the
/// pointer. The combo edit fills it while it is closed and reads the chosen item when it closes.
using NComboEditMenu = NMenuT<NComboEditItemList>;
extern template class NMenuT<NComboEditItemList>;
