#pragma once

#include <cstdint>

class NXMLItem;

/// The feature byte that list items, tree items, menu items and file items share. Lists and trees read and
/// write the check state, the enabled bit and the mark; trees also the open bit; the other bits belong to
/// the item type.
struct NItemFlags {
    /// 0 unchecked, 1 checked, 2 a third state (3 paints as checked).
    static constexpr uint8_t kCheckState = 0x03;
    /// A disabled item paints disabled, cannot be checked by toggling and is skipped where asked.
    static constexpr uint8_t kEnabled = 0x04;
    /// The mark of multiple selection; a tree sets it only in the copy it paints, for the selected item.
    static constexpr uint8_t kMarked = 0x08;
    /// A tree item whose children are shown.
    static constexpr uint8_t kOpen = 0x10;
    /// The item shows and handles a check box while the list's item checks are on.
    static constexpr uint8_t kHasCheckBox = 0x20;
    /// What list boxes make by default: enabled, with a check box.
    static constexpr uint8_t kDefault = kEnabled | kHasCheckBox;
};

/// The feature byte `flags` with the item attributes of a GUI description element that list-box and tree
/// items share: "check" (integer, its two low bits the check state), "hascheckbox" and "enabled"
/// (booleans), then `kindName`, the boolean of the item's kind, into `kindBit` ("selected" and the mark
/// for a list-box item, "open" and the open bit for a tree item). An absent attribute leaves its bits.
uint8_t NReadItemFlagsFromXml(const NXMLItem& element, uint8_t flags, const char* kindName, uint8_t kindBit);
