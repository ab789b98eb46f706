#include "gui/widgets/NComboEdit.h"

#include "data/xml/NXMLItem.h"
#include "foundation/NTranslate.h"
#include "foundation/containers/NStringList.h"
#include "gui/controls/NControlGuards.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/widgets/NButton.h"

NComboEdit::MenuItem::MenuItem(const NString& text) : text_(text), content_(NMakeTextContent(text)) {}

NComboEdit::NComboEdit(NControl* parent, NString id, const NString& text)
    : NEdit(parent, std::move(id), text, true) {
    EditState().helpGroup = true;
    auto& button =
        AddChild<NButton>("Menu", NMakeStdIconContent(NStdIcon::Down), this, &NComboEdit::OnMenuButton);
    button.EditState().useParentHelp = true;
    button.EditState().tabStop = false;
    // Sized to its icon now; a window's minimal-size pass sizes it again in its own style.
    button.ComputeOwnMinimalSize();
    MakeLayout<NLayoutRight>().AddControl(button);
    menuButton_ = &button;
}

NComboEdit::~NComboEdit() = default;

int32_t NComboEdit::SetItems(const NStringList& texts) {
    NControlWriteLock lock(*this);
    items_.clear();
    items_.reserve(static_cast<size_t>(texts.GetCount()));
    for (const NString& text : texts)
        items_.emplace_back(text);
    return static_cast<int32_t>(items_.size());
}

void NComboEdit::ShowMenu() {
    NControlWriteLock lock(*this);
    menuOpen_ = true;
}

void NComboEdit::OnMenuClosed(int32_t index) {
    NString chosen;
    {
        NControlWriteLock lock(*this);
        menuOpen_ = false;
        if (index < 0 || index >= static_cast<int32_t>(items_.size()))
            return;
        chosen = items_[static_cast<size_t>(index)].GetText();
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
    if (listKey && event.type == NSystemEventType::KeyUp)
        return true;
    return NEdit::ProcessKeyboardEvent(event);
}
