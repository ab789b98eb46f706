#pragma once

#include "gui/widgets/NMenuItem.h"
#include "gui/widgets/NMenuT.h"

/// The general menu, built by code (context menus, option menus, preset menus) or from GUI descriptions:
/// rows of `NMenuItem`. See `NMenuT` for what the user does and `NMenuCore` for the chain and the reports.
///
/// Typical modal use: build it, add items (`AddItem`, `AddSeparator`), `ShowModal(invoker)`, read
/// `GetChosenId` or `GetChosenItem` (or let each item's `OnChoose` act), then delete it.
class NMenu : public NMenuT<NMenuItemList> {
public:
    NMenu(NControl* owner, NString id);

    /// Appends a disabled, never chosen row showing a horizontal line, id 0. (write)
    void AddSeparator();
    /// Appends an item built from its arguments; the item. (write)
    NMenuItem& AddItem(const NString& caption, std::optional<NStdIcon> icon, int32_t id);
    using NMenuT<NMenuItemList>::AddItem;
};
