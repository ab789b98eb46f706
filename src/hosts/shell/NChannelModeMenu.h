#pragma once

#include "foundation/text/NString.h"
#include "plugin/audio/NChannelMode.h"

#include <cstdint>
#include <vector>

/// The help text of the channel mode with index `index` (0 ... 7), as STML: "<p><b>", the mode's name,
/// "</b><p>", then its description through the translation table (the name itself is not translated).
/// Empty for an index outside the table. The menu items and the settings window's check boxes show it.
NString NChannelModeHelpText(int32_t index);

/// One item of the channel-mode menu.
struct NChannelModeMenuItem {
    /// The item id: the mode's index.
    int32_t id = 0;
    /// STML: the mode's help text.
    NString content;
    /// A disabled item cannot be chosen.
    bool enabled = true;
};

/// What the channel-mode menu ("ChannelModeMenu") lists and which item the user chose, apart from the
/// window that shows it: every mode whose input count is 1 to 8, in table order, the current one without
/// a mark; surround can be chosen only while surround is activated in the plug-in configuration.
class NChannelModeMenu {
public:
    /// The menu's id.
    static constexpr const char* kId = "ChannelModeMenu";

    explicit NChannelModeMenu(bool surroundActivated);

    const std::vector<NChannelModeMenuItem>& GetItems() const noexcept { return items_; }
    /// The item with that id, or null.
    const NChannelModeMenuItem* FindItem(int32_t id) const noexcept;

    /// Records the user's choice; false, with the choice unchanged, for an id that is not an enabled item.
    bool Choose(int32_t id) noexcept;
    /// The chosen item's id; negative while nothing is chosen (a menu closed without a choice).
    int32_t GetChosenId() const noexcept { return chosenId_; }

private:
    std::vector<NChannelModeMenuItem> items_;
    int32_t chosenId_ = -1;
};
