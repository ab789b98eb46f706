/*
 * Turns the channel-mode table into help texts and menu items, then accepts a choice by looking
 * its id up among those items.
 */
#include "hosts/shell/NChannelModeMenu.h"

#include "foundation/NTranslate.h"

NString NChannelModeHelpText(int32_t index) {
    // Checked while still signed: -1 cast to `size_t` would become a huge index.
    if (index < 0 || index >= kChannelModeCount)
        return NString();
    const NChannelModeInfo& info = kChannelModes[static_cast<size_t>(index)];
    return NString("<p><b>") + NString(info.menuName) + NString("</b><p>") + NTranslate(NString(info.help));
}

NChannelModeMenu::NChannelModeMenu(bool surroundActivated) {
    for (const NChannelModeInfo& info : kChannelModes) {
        if (info.effectChannelLimit < 1 || info.effectChannelLimit > 8)
            continue;
        // The mode's value also serves as its table index for the help text, so the table must
        // stay in the order of the enum's values.
        const auto id = static_cast<int32_t>(info.mode);
        items_.push_back({id, NChannelModeHelpText(id), true});
    }
    // The surround item is the last one the table gives.
    if (!surroundActivated && !items_.empty())
        items_.back().enabled = false;
}

const NChannelModeMenuItem* NChannelModeMenu::FindItem(int32_t id) const noexcept {
    for (const NChannelModeMenuItem& item : items_)
        if (item.id == id)
            return &item;
    return nullptr;
}

bool NChannelModeMenu::Choose(int32_t id) noexcept {
    const NChannelModeMenuItem* item = FindItem(id);
    if (item == nullptr || !item->enabled)
        return false;
    chosenId_ = id;
    return true;
}
