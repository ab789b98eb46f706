#include "gui/widgets/NTreeControl.h"

#include "data/xml/NXMLItem.h"
#include "gui/controls/NControlGuards.h"
#include "gui/controls/NDescriptionAttributes.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

/// The index of the first sub-element of `element` named "item" at or after `from`; -1 when none is left.
int32_t NextItemElement(const NXMLItem& element, int32_t from) {
    const NString name("item");
    for (int32_t i = from; i < element.GetSubItemCount(); ++i)
        if (NCompareNoCase(element.GetSubItemAt(i)->Name(), name) == 0)
            return i;
    return -1;
}

/// Reads a node's own attributes from its element; whether the element marks it as the one to select.
bool ReadNode(NTreeControlItem& node, const NXMLItem& element) {
    NLoadContentFromXml(node.content, element);
    node.flags = NReadItemFlagsFromXml(element, node.flags, "open", NItemFlags::kOpen);
    bool selected = false;
    NReadDescriptionBool(element, "selected", selected);
    return selected;
}

} // namespace

NTreeControlItem::NTreeControlItem(NContentRef content, uint8_t flags)
    : flags(flags), content(content ? std::move(content) : NMakeEmptyContent()) {}

NTreeControlItem::NTreeControlItem(const NString& text, uint8_t flags)
    : NTreeControlItem(NMakeTextContent(text, NContentData::kBuilderTextFormat), flags) {}

NTreeControlItem::~NTreeControlItem() {
    // Children are taken out and deleted one by one, so that a deep branch cannot exhaust the stack.
    std::vector<NTreeControlItem*> pending(children.begin(), children.end());
    children.Clear(NKeep::Yes);
    while (!pending.empty()) {
        NTreeControlItem* item = pending.back();
        pending.pop_back();
        pending.insert(pending.end(), item->children.begin(), item->children.end());
        item->children.Clear(NKeep::Yes);
        delete item;
    }
}

NString NTreeControlItem::GetText() const {
    return content ? content->GetText() : NString();
}

NContentRef NTreeControlItem::GetContent(NTreeControlCore&, uint8_t) const {
    return content;
}

NTreeControl::NTreeControl(NControl* parent, NString id)
    : NTreeControlT<NTreeControlItem>(parent, std::move(id)) {}

NTreeControlItem* NTreeControl::CreateEmptyRoot() {
    NContentRef content = NMakeEmptyContent();
    NContentData& data = content.MakePrivate();
    data.SetAlignment(kAlignLeft);
    data.SetTextFormat(static_cast<uint8_t>(data.GetTextFormat() | NContentData::kSingleLineFormat));
    auto root = std::make_unique<NTreeControlItem>(
        std::move(content),
        static_cast<uint8_t>(NItemFlags::kEnabled | NItemFlags::kOpen | NItemFlags::kHasCheckBox));
    NTreeControlItem* made = root.get();
    SetRoot(root.release());
    return made;
}

void NTreeControl::LoadFromXml(const NXMLItem& element) {
    NTreeControlT<NTreeControlItem>::LoadFromXml(element);
    NControlWriteLock lock(*this);
    NTreeControlItem* root = CreateEmptyRoot();
    SetOption(kOwnsRoot, true);
    NTreeControlItem* selected = nullptr;
    // Items are linked in as they are read and the rows counted once at the end; a failing item leaves
    // the ones before it, counted as well.
    try {
        if (const NXMLItem* rootElement = element.FindSubItem("item"))
            selected = ReadItems(*root, *rootElement);
    } catch (...) {
        Actualise();
        throw;
    }
    Actualise();
    if (selected != nullptr)
        SetSelectedItem(selected, false);
}

NTreeControlItem* NTreeControl::ReadItems(NTreeControlItem& root, const NXMLItem& rootElement) {
    NTreeControlItem* selected = ReadNode(root, rootElement) ? &root : nullptr;
    // Depth first in document order, without recursion: a description may nest items as deep as it likes.
    struct Level {
        NTreeControlItem* node;
        const NXMLItem* element;
        int32_t next;
    };
    std::vector<Level> levels{{&root, &rootElement, 0}};
    while (!levels.empty()) {
        Level& level = levels.back();
        const int32_t index = NextItemElement(*level.element, level.next);
        if (index < 0) {
            levels.pop_back();
            continue;
        }
        level.next = index + 1;
        const NXMLItem& described = *level.element->GetSubItemAt(index);
        auto child = std::make_unique<NTreeControlItem>(NString());
        const bool marked = ReadNode(*child, described);
        NTreeControlItem* linked = Traits::InsertChild(*level.node, -1, std::move(child));
        if (marked)
            selected = linked;
        levels.push_back({linked, &described, 0});
    }
    return selected;
}
