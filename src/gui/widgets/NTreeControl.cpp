#include "gui/widgets/NTreeControl.h"

#include <utility>
#include <vector>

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
