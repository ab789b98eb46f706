/*
 * Turns the list box's settings and selection into XML and back, and supplies its help lines.
 * Description attributes set options and sizes, and give the selection as an index. Saved window
 * state instead names items by their text, so it can still be matched after items were reordered.
 * Saving and loading must therefore agree on the attribute names, on leaving out zero values and
 * on who owns the check states. Each pass calls the base control first, then works under one list
 * guard.
 */
#include "data/xml/NXMLItem.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NBaseLetter.h"
#include "gui/widgets/NListBoxCore.h"
#include "gui/widgets/NSelectionIndex.h"

#include <algorithm>
#include <string>
#include <unordered_map>

// Description attributes, window state and usage help of the list box core.

namespace {

/// The usage lines, each with the option it needs (0: always).
struct HelpLine {
    uint16_t option;
    const char* text;
};

constexpr HelpLine kHelpLines[] = {
    {0, "<control>Left mouse button</control> selects an item. If you click on a check-box, the item will be "
        "checked/unchecked."},
    {NListBoxCore::kItemsMovable,
     "<control>Left mouse button drag</control> changes the order of items by moving selected item(s)."},
    {0, "<control>Mouse-wheel</control> scrolls the view."},
    {0, "<control>Arrow keys</control>, <control>page-up</control> and <control>page-down</control> move the "
        "selection."},
    {0, "<control>Space</control> checks or unchecks selected item(s)."},
    {0, "<control>Home</control> key selects the first item, <control>End</control> selects the last one."},
    {NListBoxCore::kMultiSelect, "<control>Click with Ctrl</control> switches items selection state."},
    {NListBoxCore::kMultiSelect,
     "<control>Click with Shift</control> selects all items from the clicked one to the selected one."},
};

/// A decimal attribute, saturated at the 64-bit ends; `fallback` when missing or not a number.
int64_t ReadNumber(const NXMLItem& element, const char* name, int64_t fallback = 0) {
    // The value starts as the fallback, so a missing attribute and an unreadable one give the same
    // result.
    int64_t value = fallback;
    if (const NAttribute* attribute = element.FindAttribute(name))
        NReadSavedIndex(attribute->value, value);
    return value;
}

// Clamps while the value is still 64 bits wide; casting first would wrap, so that 4294967297
// became 1 instead of the maximum. Negative input gives 0.
int32_t HoldToDescriptionRange(int64_t value) noexcept {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, NListBoxCore::kMaximalDescriptionNumber));
}

/// The text as `NCompareNoCase` sees it: base letters, A-Z lowered, up to the first zero character; equal
/// keys are equal texts for it.
std::u16string FoldedKey(const NString& text) {
    std::u16string key;
    key.reserve(static_cast<size_t>(text.GetLength()));
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        char16_t character = text[i];
        if (character == 0)
            break;
        // Reduced to the base letter before lowering, so that an accented capital which becomes a
        // plain A-Z letter is lowered too. "Bass" and "BASS" both give "bass".
        character = NBaseLetter(character);
        if (character >= u'A' && character <= u'Z')
            character = static_cast<char16_t>(character - u'A' + u'a');
        key.push_back(character);
    }
    return key;
}

} // namespace

void NListBoxCore::LoadFromXml(const NXMLItem& element) {
    NControl::LoadFromXml(element);
    const ListGuard guard(*this, true);
    constexpr std::pair<const char*, Option> kFlagAttributes[] = {
        {"multiselect", kMultiSelect},
        {"selectonmove", kSelectOnMove},
        {"itemchecks", kItemChecks},
        {"itemmovable", kItemsMovable},
    };
    // Read after the base call, so bits it may have changed are kept. The loop edits this copy and
    // the flags are stored once.
    uint16_t flags = GetClassFlags();
    for (const auto& [name, option] : kFlagAttributes) {
        // An absent attribute leaves its option as it was; a present one sets the bit for any
        // nonzero number and clears it for 0 or for text that is not a number.
        if (element.FindAttribute(name) != nullptr)
            flags = static_cast<uint16_t>(ReadNumber(element, name) != 0 ? flags | option : flags & ~option);
    }
    SetClassFlags(flags);
    if (element.FindAttribute("itemheight") != nullptr) {
        // 0 keeps measured mode; a negative height is the least row.
        const int64_t height = ReadNumber(element, "itemheight");
        itemHeight_ = height < 0 ? 1 : HoldToDescriptionRange(height);
    }
    // The outer maximum keeps at least one column: "-4" is clamped to 0 and then raised to 1. The
    // column width below follows the same rule.
    if (element.FindAttribute("columncount") != nullptr)
        columnCount_ = std::max(HoldToDescriptionRange(ReadNumber(element, "columncount")), 1);
    if (element.FindAttribute("columnwidth") != nullptr)
        columnWidth_ = std::max(HoldToDescriptionRange(ReadNumber(element, "columnwidth")), 1);
    if (element.FindAttribute("computecolumncount") != nullptr)
        SetComputeColumnCount(ReadNumber(element, "computecolumncount") != 0);
    if (element.FindAttribute("minvisiblerows") != nullptr)
        minimalVisibleRows_ = HoldToDescriptionRange(ReadNumber(element, "minvisiblerows"));
    // Here "selected" is an index, while in the window state the attribute of the same name holds
    // an item's text.
    if (element.FindAttribute("selected") != nullptr)
        SetSelected(HoldToDescriptionRange(ReadNumber(element, "selected")), false);
}

// Returns true when the base control or this list wrote something. The current item goes into an
// attribute, checks and marks into one "item" entry per affected row.
bool NListBoxCore::SaveState(NXMLItem& item) {
    bool saved = NControl::SaveState(item);
    if (GetWindowStateKind() == NListWindowState::None)
        return saved;
    const ListGuard guard(*this, false);
    if (IsValidIndex(currentIndex_)) {
        // An item with empty text is not saved, since the text is the only key by which loading
        // finds it again.
        const NString text = ReadItemText(currentIndex_);
        if (!text.IsEmpty()) {
            item.SetAttribute("selected", text);
            saved = true;
        }
    }
    // Check states that belong to a model outside the list are not written here; LoadState applies
    // the same test before restoring them.
    const bool checks = HasOption(kItemChecks) && GetCheckOwner() == NListCheckOwner::List;
    const bool marks = HasOption(kMultiSelect);
    if (!checks && !marks)
        return saved;
    const int32_t count = GetItemCount();
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t flags = ReadItemFlags(i);
        const int32_t check = checks ? flags & NItemFlags::kCheckState : 0;
        const bool marked = marks && (flags & NItemFlags::kMarked) != 0;
        // Rows with nothing to restore get no entry. A marked but unchecked row writes only its id
        // and "selected" as 1; the missing "check" reads back as 0.
        if (check == 0 && !marked)
            continue;
        const NString text = ReadItemText(i);
        if (text.IsEmpty())
            continue;
        saved = true;
        NXMLItem* entry = item.AddSubItem("item");
        entry->SetAttribute("id", text);
        if (check != 0)
            entry->SetAttributeInt("check", check);
        if (marked)
            entry->SetAttributeInt("selected", 1);
    }
    return saved;
}

void NListBoxCore::LoadState(const NXMLItem& item) {
    NControl::LoadState(item);
    const ListGuard guard(*this, true);
    // Comes before the early return, so it also runs when there is no item list or the list keeps
    // no window state.
    ClearMarks();
    if (!HasItems() || GetWindowStateKind() == NListWindowState::None)
        return;
    if (const NAttribute* selected = item.FindAttribute("selected")) {
        const int32_t index = FindItemByText(selected->value);
        // A saved text that matches no item leaves the selection alone.
        if (index >= 0)
            SetSelected(index, true);
    }
    const bool checks = HasOption(kItemChecks) && GetCheckOwner() == NListCheckOwner::List;
    if (!HasOption(kItemChecks) && !HasOption(kMultiSelect))
        return;
    // One map from text to the first item that has it, so that restoring is linear in the entries.
    std::unordered_map<std::u16string, int32_t> indexOfText;
    const int32_t count = CountItems();
    indexOfText.reserve(static_cast<size_t>(count));
    // Emplace ignores a key already present, so the lowest index wins: with equal texts at rows 2
    // and 5, entries for that text go to row 2.
    for (int32_t i = 0; i < count; ++i)
        indexOfText.emplace(FoldedKey(ReadItemText(i)), i);
    for (int32_t n = 0; n < item.GetSubItemCount(); ++n) {
        const NXMLItem& entry = *item.GetSubItemAt(n);
        if (entry.Name() != NString("item"))
            continue;
        const NAttribute* id = entry.FindAttribute("id");
        if (id == nullptr || id->value.IsEmpty())
            continue;
        // The id must be folded just as the map's keys were, or a text differing only in case
        // would be missed. Entries for items no longer present are skipped.
        const auto found = indexOfText.find(FoldedKey(id->value));
        if (found == indexOfText.end())
            continue;
        const int32_t index = found->second;
        // Only items that have a check box now take the saved check, and the mask drops bits of
        // the stored number that are not check state.
        if (checks && (ReadItemFlags(index) & NItemFlags::kHasCheckBox) != 0)
            SetItemCheck(index, static_cast<uint8_t>(ReadNumber(entry, "check") & NItemFlags::kCheckState),
                         true);
        SetMarked(index, ReadNumber(entry, "selected") != 0, true);
    }
}

void NListBoxCore::GetHelpText(NXMLItem& item) {
    NControl::GetHelpText(item);
    const ListGuard guard(*this, false);
    item.SetAttribute("controlname",
                      NTranslate(HasOption(kMultiSelect) ? "Multi-selection listbox" : "Listbox"));
    // The test for 0 is needed because masking with 0 never matches. A multi-select list without
    // movable items gets seven of the eight lines: the five general ones and the two about
    // clicking with Ctrl or Shift.
    for (const HelpLine& line : kHelpLines) {
        if (line.option == 0 || (GetClassFlags() & line.option) != 0)
            item.AddSubItem("controlitem", NTranslate(line.text));
    }
}

bool NListBoxCore::HasItemHints() {
    return true;
}
