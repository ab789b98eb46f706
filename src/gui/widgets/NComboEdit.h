#pragma once

#include "gui/widgets/NComboEditMenu.h"
#include "gui/widgets/NEdit.h"

#include <cstdint>

class NButton;
class NStringList;

/// An edit that also offers a list of predefined texts. The button on its right ("Menu", the down icon),
/// or Up or Down, drops the list down; choosing a text replaces the edit's text, which stays freely
/// editable, also on a read-only combo edit. Space types a blank, as in any edit. Every combo edit has
/// the on-screen keyboard's "Key" button.
///
/// The drop-down is a menu of the texts (`NComboEditMenu`), owned by the combo edit, that opens at the
/// pointer (`ShowMenu`) and reports through `OnMenuClosed`. A choice posts `changeEvent` when it changed
/// the text; a choice that differs from the text only in letter case replaces it exactly. Cancelling
/// (Escape, a click elsewhere) changes nothing. Setters post nothing.
///
/// State: the edit's; nothing of the drop-down is saved.
///
/// GUI description: the edit's attributes, then the texts of the drop-down: the required "text" of each
/// "item" below the sub-element "items", in order, replace the whole list (no "items": an empty list). An
/// item without "text" fails with "Could not find required attribute ({0})." and leaves the list as it was.
///
/// GUI thread only; the items change while the list is closed.
class NComboEdit : public NEdit {
public:
    /// One predefined text, as the drop-down shows it.
    using MenuItem = NComboEditItem;

    NComboEdit(NControl* parent, NString id, const NString& text);
    ~NComboEdit() override;

    /// Replaces the items by one for each text, in order; the number of items. The next opening measures
    /// them.
    int32_t SetItems(const NStringList& texts);
    NComboEditMenu& GetDropDown() noexcept { return dropDown_; }

    /// Drops the list down at the pointer, in the combo edit's style.
    void ShowMenu();
    /// The drop-down's close: a chosen text replaces the edit's text, the cursor kept within it and the
    /// selection removed; a cancel does nothing.
    void OnMenuClosed(NOnNotifyParams& params);

    NButton& GetMenuButton() const noexcept { return *menuButton_; }

    // NControl.
    /// See the class comment.
    void LoadFromXml(const NXMLItem& element) override;
    /// The edit's help, then how the list is opened.
    void GetHelpText(NXMLItem& item) override;
    /// Up and Down open the list; everything else is the edit's.
    bool ProcessKeyboardEvent(const NSystemEvent& event) override;

private:
    void OnMenuButton(NOnClickParams& params);

    NComboEditMenu dropDown_;
    NButton* menuButton_ = nullptr;
};
