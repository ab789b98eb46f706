#include "gui/widgets/NMenu.h"

#include "gui/richtext/NSTML.h"
#include "gui/widgets/NMenuTImpl.h"

template class NMenuT<NMenuItemList>;

NMenu::NMenu(NControl* owner, NString id) : NMenuT<NMenuItemList>(owner, std::move(id)) {}

void NMenu::AddSeparator() {
    auto document = std::make_unique<NSTML>();
    document->SetText("<hline>");
    NContentRef content = NMakeContentFromSTML(std::move(document));
    NContentData& rule = content.MakePrivate();
    rule.SetAlignment(kAlignLeft);
    // The rule keeps only its own space at the ends: with the content borders too it would shrink to a
    // dash in a narrow menu.
    rule.SetBorders(0, 0);
    auto item = std::make_unique<NMenuItem>(std::move(content), 0);
    item->flags &= static_cast<uint8_t>(~NItemFlags::kEnabled);
    AddItem(std::move(item));
}

NMenuItem& NMenu::AddItem(const NString& caption, std::optional<NStdIcon> icon, int32_t id) {
    auto item = std::make_unique<NMenuItem>(caption, icon, id);
    NMenuItem& added = *item;
    AddItem(std::move(item));
    return added;
}
