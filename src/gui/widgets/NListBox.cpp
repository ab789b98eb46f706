#include "gui/widgets/NListBox.h"

#include "data/xml/NXMLItem.h"
#include "gui/controls/NControlGuards.h"
#include "gui/controls/NDescriptionAttributes.h"

#include <memory>

NListBoxItem::NListBoxItem(NContentRef content, uint8_t flags) : flags(flags), content(std::move(content)) {}

NString NListBoxItem::GetText() const {
    return content ? content->GetText() : NString();
}

NContentRef NListBoxItem::GetContent(NListBoxCore&, uint8_t) const {
    return content;
}

NStringListBoxItem::NStringListBoxItem(NString text, uint8_t flags) : flags(flags), text(std::move(text)) {}

NContentRef NStringListBoxItem::GetContent(NListBoxCore&, uint8_t) const {
    return NMakeTextContent(text, NContentData::kBuilderTextFormat);
}

NListBox::NListBox(NControl* parent, NString id) : NListBoxT<NListBoxItemList>(parent, std::move(id)) {}

void NListBox::LoadFromXml(const NXMLItem& element) {
    NListBoxT<NListBoxItemList>::LoadFromXml(element);
    NControlWriteLock lock(*this);
    // Filled in place and actualised once, so that a long list costs one pass over its items; a failing
    // item leaves the ones before it, actualised as well.
    try {
        const ListGuard guard(*this, true);
        NListBoxItemList& items = EnsureItemList();
        NForEachDescriptionElement(element, "item", [&items](const NXMLItem& described) {
            auto item = std::make_unique<NListBoxItem>(NMakeTextContent(NString()));
            NLoadContentFromXml(item->content, described);
            item->flags = NReadItemFlagsFromXml(described, item->flags, "selected", NItemFlags::kMarked);
            items.Add(std::move(item));
        });
    } catch (...) {
        Actualise();
        throw;
    }
    Actualise();
    // Once more, now that the index may name one of the items just added.
    int32_t selected = 0;
    if (NReadDescriptionInteger(element, "selected", selected, 0, kMaximalDescriptionNumber))
        SetSelected(selected, false);
}
