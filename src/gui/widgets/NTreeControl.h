#pragma once

#include "foundation/NObject.h"
#include "foundation/containers/NList.h"
#include "foundation/containers/NOwnedPointer.h"
#include "foundation/text/NString.h"
#include "gui/controls/NContentData.h"
#include "gui/widgets/NTreeControlT.h"

#include <cstdint>
#include <memory>

/// A tree row that shows a shared content block (text, icon, rich text) and owns its children. Link items
/// with `NTreeControlT::AppendChild` and `InsertChild`, or keep parent, siblings, depth and children
/// consistent by hand. What the item's user hangs on it (`attached`) is deleted with the item only when it
/// was handed over (`NOwnedPointer::Own`).
struct NTreeControlItem {
    /// Enabled, with a check box, closed and unchecked unless `flags` say otherwise.
    explicit NTreeControlItem(NContentRef content, uint8_t flags = NItemFlags::kDefault);
    /// A single-line text row (text format 24).
    explicit NTreeControlItem(const NString& text, uint8_t flags = NItemFlags::kDefault);
    /// Deletes the children with their branches.
    ~NTreeControlItem();
    NTreeControlItem(const NTreeControlItem&) = delete;
    NTreeControlItem& operator=(const NTreeControlItem&) = delete;

    /// The text of the content block: the item's name in saved state.
    NString GetText() const;
    /// One more reference to the content block.
    NContentRef GetContent(NTreeControlCore& tree, uint8_t state) const;

    NTreeControlItem* parent = nullptr;
    NTreeControlItem* next = nullptr;
    NTreeControlItem* previous = nullptr;
    /// 0 for the root, the parent's depth + 1 otherwise.
    int32_t depth = 0;
    NOwnedList<NTreeControlItem> children;
    uint8_t flags = NItemFlags::kDefault;
    NContentRef content;
    NOwnedPointer<NObject> attached;
};

/// The tree control of GUI descriptions and of the chooser with tree: rows of `NTreeControlItem`. See
/// `NTreeControlCore` for its input, events, attributes and state.
///
/// GUI description: the tree's attributes, then its items. The tree takes a new empty root
/// (`CreateEmptyRoot`; an owned root before it is deleted) and owns its items from then on; the first
/// "item" sub-element describes the root, and each "item" inside an item element a child, in order, at any
/// depth. An item reads its content attributes, "check" (the two low bits of the integer),
/// "hascheckbox", "enabled", "open" and "selected" (boolean, default 0). The last item in document order
/// that is selected becomes the selected item, without notice.
class NTreeControl : public NTreeControlT<NTreeControlItem> {
public:
    NTreeControl(NControl* parent, NString id);

    /// Installs a new root: enabled, open, with a check box, and an empty single-line, left-aligned
    /// content. The root.
    NTreeControlItem* CreateEmptyRoot();

    /// See the class comment.
    void LoadFromXml(const NXMLItem& element) override;

private:
    /// Reads `root` from `rootElement` and links in the items below it; the item to select, or null.
    NTreeControlItem* ReadItems(NTreeControlItem& root, const NXMLItem& rootElement);
};
