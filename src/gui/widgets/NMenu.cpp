#include "gui/widgets/NMenu.h"

#include "data/xml/NXMLItem.h"
#include "gui/controls/NControlGuards.h"
#include "gui/controls/NDescriptionAttributes.h"
#include "gui/richtext/NSTML.h"
#include "gui/widgets/NMenuTImpl.h"
#include "values/NEnumParsers.h"

#include <cstdint>
#include <memory>
#include <optional>

template class NMenuT<NMenuItemList>;

NMenu::NMenu(NControl* owner, NString id) : NMenuT<NMenuItemList>(owner, std::move(id)) {}

void NMenu::AddSeparator() {
    auto document = std::make_unique<NSTML>();
    // A thin row: the rule with a little room above and below, lower than any text row.
    document->SetText("<hline vspace=3>");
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

void NMenu::LoadFromXml(const NXMLItem& element) {
    LoadMenu(element, 0);
}

void NMenu::LoadMenu(const NXMLItem& element, int32_t level) {
    NMenuT<NMenuItemList>::LoadFromXml(element);
    NControlWriteLock lock(*this);
    NForEachDescriptionElement(element, "item", [this, level](const NXMLItem& described) {
        std::optional<NStdIcon> icon;
        if (const NString* name = NFindDescriptionText(described, "icon"))
            icon = static_cast<NStdIcon>(NParseStdIcon(*name));
        int32_t id = 0;
        NReadDescriptionInteger(described, "id", id, INT32_MIN, INT32_MAX);
        NMenuItem& item = AddItem(described.GetAttributeOr("text", NString()), icon, id);
        if (level < kMaxSubmenuLevels && described.FindSubItem("item") != nullptr) {
            auto submenu = std::make_unique<NMenu>(nullptr, NString());
            submenu->LoadMenu(described, level + 1);
            item.SetSubmenu(std::move(submenu));
        }
    });
}
