/*
 * Joins a text edit with a drop-down menu of fixed texts. SetItems or LoadFromXml fills the menu,
 * the button or an arrow key opens it through ShowMenu, and its close event brings control back to
 * OnMenuClosed, which copies a chosen text into the edit and posts the change. The handler is
 * attached in the constructor and has to be removed before the menu member is destroyed.
 */
#include "gui/widgets/NComboEdit.h"

#include "data/xml/NXMLItem.h"
#include "foundation/NTranslate.h"
#include "foundation/containers/NStringList.h"
#include "gui/controls/NControlGuards.h"
#include "gui/controls/NDescriptionAttributes.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NMenuTImpl.h"

#include <memory>

// The one instantiation that the extern template declaration in NComboEditMenu.h relies on;
// without it the menu's members would be missing at link time.
template class NMenuT<NComboEditItemList>;

// The content is built once here, and GetContent hands out the same one at each call.
NComboEditItem::NComboEditItem(const NString& text) : text_(text), content_(NMakeTextContent(text)) {}

NContentRef NComboEditItem::GetContent(NListBoxCore& /*list*/, uint8_t /*state*/) const {
    return content_;
}

NComboEdit::NComboEdit(NControl* parent, NString id, const NString& text)
    : NEdit(parent, std::move(id), text, true), dropDown_(nullptr, NString()) {
    EditState().helpGroup = true;
    auto& button =
        AddChild<NButton>("Menu", NMakeStdIconContent(NStdIcon::Down), this, &NComboEdit::OnMenuButton);
    // Help asked for on the button shows the combo edit's own, as the two act as one control.
    button.EditState().useParentHelp = true;
    button.EditState().tabStop = false;
    // Sized to its icon now; a window's minimal-size pass sizes it again in its own style.
    button.ComputeOwnMinimalSize();
    MakeLayout<NLayoutRight>().AddControl(button);
    menuButton_ = &button;
    dropDown_.closeEvent.AddHandler(this, &NComboEdit::OnMenuClosed);
}

NComboEdit::~NComboEdit() {
    // A list that is down closes as it goes, and that close is no choice to take.
    dropDown_.closeEvent.RemoveTarget(this);
}

// The old items are destroyed first, so pointers to them end here. An empty list of texts leaves
// an empty menu and returns 0.
int32_t NComboEdit::SetItems(const NStringList& texts) {
    NComboEditItemList& items = dropDown_.EnsureItemList();
    items.Clear();
    for (const NString& text : texts)
        items.Add(std::make_unique<NComboEditItem>(text));
    return items.GetCount();
}

void NComboEdit::LoadFromXml(const NXMLItem& element) {
    NEdit::LoadFromXml(element);
    // Every text is read before the list changes: an item without one fails with the list as it was.
    NStringList texts;
    if (const NXMLItem* items = element.FindSubItem("items"))
        NForEachDescriptionElement(
            *items, "item", [&texts](const NXMLItem& item) { texts.Add(item.GetRequiredAttribute("text")); });
    SetItems(texts);
}

void NComboEdit::ShowMenu() {
    dropDown_.Show(this);
}

void NComboEdit::OnMenuClosed(NOnNotifyParams& /*params*/) {
    const NComboEditItem* item = dropDown_.GetChosenItem();
    // NMenuItemTraits gives each item the id 0, so a negative id cannot come from an item and
    // means that nothing was chosen.
    if (dropDown_.GetChosenId() < 0 || item == nullptr)
        return;
    const NString chosen = item->GetText();
    {
        // Comparing and replacing happen under one lock, which ends before the change is posted.
        // Choosing the text already shown returns early and posts nothing.
        NControlWriteLock lock(*this);
        if (chosen == GetText())
            return;
        SetText(chosen);
    }
    // The user changed the text.
    PostChange();
}

void NComboEdit::OnMenuButton(NOnClickParams& /*params*/) {
    ShowMenu();
}

void NComboEdit::GetHelpText(NXMLItem& item) {
    NEdit::GetHelpText(item);
    item.SetAttribute("controlname", NTranslate("Combo-edit"));
    item.SetAttribute("control",
                      NTranslate("Combo-edit control is editable like normal editor, however you can use "
                                 "button located on the right side to show a menu containing "
                                 "predefined values "));
    item.AddSubItem(
        "controlitem",
        NTranslate("<control>Up, Down or Space key</control> or a click on the button shows the menu."));
}

bool NComboEdit::ProcessKeyboardEvent(const NSystemEvent& event) {
    const bool listKey = event.key == kKeyUp || event.key == kKeyDown;
    if (listKey && event.type == NSystemEventType::KeyDown) {
        ShowMenu();
        return true;
    }
    // The press opened the menu and never reached the edit, so its release is kept from the edit
    // too.
    if (listKey && event.type == NSystemEventType::KeyUp)
        return true;
    return NEdit::ProcessKeyboardEvent(event);
}
