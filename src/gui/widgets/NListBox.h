#pragma once

#include "foundation/NObject.h"
#include "foundation/containers/NOwnedPointer.h"
#include "foundation/text/NString.h"
#include "gui/controls/NContentData.h"
#include "gui/widgets/NListBoxT.h"

#include <cstdint>
#include <memory>

/// A list row that shows a shared content block (text, icon, rich text). Items of GUI descriptions and of
/// the preset windows start enabled with a check box. What the item's user hangs on it (`attached`) is
/// deleted with the item only when it was handed over (`NOwnedPointer::Own`); the preset windows borrow
/// the preset's XML element there.
struct NListBoxItem {
    explicit NListBoxItem(NContentRef content, uint8_t flags = NItemFlags::kDefault);

    /// The text of the content block.
    NString GetText() const;
    /// One more reference to the content block.
    NContentRef GetContent(NListBoxCore& list, uint8_t state) const;

    uint8_t flags = NItemFlags::kDefault;
    NContentRef content;
    NOwnedPointer<NObject> attached;
};

/// A list row that shows a text; the content is made from it (text format 24) whenever it is painted or
/// measured. `attached` as for `NListBoxItem`.
struct NStringListBoxItem {
    explicit NStringListBoxItem(NString text, uint8_t flags = NItemFlags::kDefault);

    NString GetText() const { return text; }
    NContentRef GetContent(NListBoxCore& list, uint8_t state) const;

    uint8_t flags = NItemFlags::kDefault;
    NString text;
    NOwnedPointer<NObject> attached;
};

using NListBoxItemList = NList<NListBoxItem, NOwnership::Owned>;
using NStringListBoxItemList = NList<NStringListBoxItem, NOwnership::Owned>;

/// The list box of GUI descriptions and of the preset windows: rows of `NListBoxItem`. See `NListBoxCore`
/// for its input, events, attributes and state.
///
/// GUI description: the list box's attributes, then one item for each "item" sub-element, in order,
/// appended after the items there are: its content attributes, "check" (the two low bits of the
/// integer), "hascheckbox", "enabled" and "selected" (the mark of multiple selection); then "selected" of
/// the list once more, so that it may name an item just added.
class NListBox : public NListBoxT<NListBoxItemList> {
public:
    NListBox(NControl* parent, NString id);

    /// See the class comment.
    void LoadFromXml(const NXMLItem& element) override;
};

/// The list box of text rows: the chooser with tree and the style configuration window.
using NStringListBox = NListBoxT<NStringListBoxItemList>;
