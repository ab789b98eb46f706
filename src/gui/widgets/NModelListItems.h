#pragma once

#include "equalizer/NFrequencyAreas.h"
#include "foundation/containers/NList.h"
#include "foundation/text/NString.h"
#include "gui/controls/NContentData.h"
#include "gui/widgets/NListBoxT.h"

#include <cstdint>

class NAudioEffectPluginToAudioPluginAdapter;
struct NParameterDeclaration;

// List rows over data that a model owns: the MIDI controller entries of a plug-in adapter and the frequency
// areas of the equalizer. Their check states are the model's, so a window state never saves or restores
// them (`NListCheckOwner::Model`). The controller lists keep no window state at all, a restore clears
// their marks; the areas list keeps its current item and marks.

/// Which of the adapter's two controller tables a controller row shows.
enum class NControllerTable : uint8_t { Controllers, NoteControllers };

/// One row of the MIDI settings window: entry `index` of one of the adapter's controller tables, shown by
/// its number and the identifier of the parameter it controls ("3. Gain"), or by the entry's name
/// ("Controller 3") while it names none (read under the adapter's plug-in lock). The row keeps only its
/// enabled, mark and check-box bits; its check state is the entry's "Enabled" switch, an automatable
/// parameter: reading takes the adapter's plug-in lock, and a change goes through the adapter's parameter set
/// for that parameter and is then sent to the host as automation, so that host, audio thread and editor hear
/// of it as of any other parameter change. Only 1 (any state but 0) and 0 can be stored.
///
/// The adapter must outlive the row. An index outside the table shows an empty name, reads unchecked and
/// ignores check changes. GUI thread.
template <NControllerTable Table> struct NControllerListBoxItemT {
    NControllerListBoxItemT(NAudioEffectPluginToAudioPluginAdapter& owner, int32_t entry,
                            uint8_t itemFlags = NItemFlags::kDefault) noexcept
        : flags(static_cast<uint8_t>(itemFlags & ~NItemFlags::kCheckState)), adapter(&owner), index(entry) {}

    /// 1 when the entry is enabled, else 0.
    uint8_t GetCheckState() const;
    /// Enables the entry for a state other than 0, else disables it; nothing when it already is so.
    void SetCheckState(uint8_t state) const;
    /// "3. Gain", or the entry's name while it names no parameter; empty for an index outside the table.
    NString GetText() const;
    /// A text content of the name.
    NContentRef GetContent() const;

    /// `NItemFlags` without the check state.
    uint8_t flags;
    /// Borrowed.
    NAudioEffectPluginToAudioPluginAdapter* adapter;
    /// The entry's position in its table, 0 ... `NMIDIControllerSet::kEntries` - 1.
    int32_t index;

private:
    /// The entry's "Enabled" declaration; null for an index outside the table.
    NParameterDeclaration* FindEnabled() const noexcept;
};

using NControllerListBoxItem = NControllerListBoxItemT<NControllerTable::Controllers>;
using NNoteControllerListBoxItem = NControllerListBoxItemT<NControllerTable::NoteControllers>;

extern template struct NControllerListBoxItemT<NControllerTable::Controllers>;
extern template struct NControllerListBoxItemT<NControllerTable::NoteControllers>;

template <NControllerTable Table> struct NListItemTraits<NControllerListBoxItemT<Table>> {
    using Item = NControllerListBoxItemT<Table>;
    static constexpr NListItemHeight kHeight = NListItemHeight::Content;
    static constexpr NListCheckOwner kCheckOwner = NListCheckOwner::Model;
    static constexpr NListWindowState kWindowState = NListWindowState::None;
    static uint8_t GetFlags(const Item& item) {
        return static_cast<uint8_t>((item.flags & ~NItemFlags::kCheckState) | item.GetCheckState());
    }
    static void SetFlags(Item& item, uint8_t flags) {
        SetFlagsButCheck(item, flags);
        item.SetCheckState(flags & NItemFlags::kCheckState);
    }
    /// Marks and the enabled bit stay in the row; the entry's switch is not written.
    static void SetFlagsButCheck(Item& item, uint8_t flags) noexcept {
        item.flags = static_cast<uint8_t>(flags & ~NItemFlags::kCheckState);
    }
    static NString GetText(const Item& item) { return item.GetText(); }
    static NContentRef GetContent(Item& item, NListBoxCore&, uint8_t) { return item.GetContent(); }
};

using NControllerListBox = NListBoxT<NList<NControllerListBoxItem, NOwnership::Owned>>;
using NNoteControllerListBox = NListBoxT<NList<NNoteControllerListBoxItem, NOwnership::Owned>>;

/// An area's row: its `state` byte is the row's flags (check state = shown), `name` its text, shown as a
/// text content; every row is the style's default list row high, nothing is measured. The areas editor
/// lends the areas' own list with `NFrequencyAreas::GetLock`, which the list box then holds around every
/// read and change, since a host thread stores and loads the areas under it.
template <> struct NListItemTraits<NFrequencyAreas::Item> {
    using Item = NFrequencyAreas::Item;
    static constexpr NListItemHeight kHeight = NListItemHeight::StyleMetric;
    static constexpr NListCheckOwner kCheckOwner = NListCheckOwner::Model;
    static uint8_t GetFlags(const Item& item) noexcept { return item.state; }
    static void SetFlags(Item& item, uint8_t flags) noexcept { item.state = flags; }
    static NString GetText(const Item& item) { return item.name; }
    static NContentRef GetContent(Item& item, NListBoxCore&, uint8_t) { return NMakeTextContent(item.name); }
};

/// The list of the areas editor: lend it `NFrequencyAreas::GetItems` with `NFrequencyAreas::GetLock`.
using NAreasListBox = NListBoxT<NFrequencyAreas::Items>;
