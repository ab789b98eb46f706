#include "gui/widgets/NListBox.h"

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
