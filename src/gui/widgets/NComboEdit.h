#pragma once

#include "gui/controls/NContentData.h"
#include "gui/widgets/NEdit.h"

#include <cstdint>
#include <vector>

class NButton;
class NStringList;

/// An edit that also offers a list of predefined texts. The button on its right ("Menu", the down icon),
/// or Up or Down, drops the list down; choosing a text replaces the edit's text, which stays freely
/// editable, also on a read-only combo edit. Space types a blank, as in any edit. Every combo edit has
/// the on-screen keyboard's "Key" button.
///
/// The drop-down opens through `ShowMenu` and reports through `OnMenuClosed` with the index of the chosen
/// item (negative: cancelled). A choice posts `changeEvent` when it changed the text; a choice equal to the
/// text, also one that differs only in letter case from it, replaces it exactly. Setters post nothing.
///
/// State: the edit's; the items are not saved.
///
/// GUI thread only; the items change while the list is closed.
class NComboEdit : public NEdit {
public:
    /// One predefined text, as the drop-down shows it: a plain text content of it.
    class MenuItem {
    public:
        explicit MenuItem(const NString& text);
        NString GetText() const { return text_; }
        const NContentRef& GetContent() const noexcept { return content_; }

    private:
        NString text_;
        NContentRef content_;
    };

    NComboEdit(NControl* parent, NString id, const NString& text);
    ~NComboEdit() override;

    /// Replaces the items by one for each text, in order; the number of items. (write)
    int32_t SetItems(const NStringList& texts);
    const std::vector<MenuItem>& GetItems() const noexcept { return items_; }

    /// Drops the list down under the pointer.
    void ShowMenu();
    /// Whether the list is down.
    bool IsMenuOpen() const noexcept { return menuOpen_; }
    /// The list closed with the item `index` chosen, or cancelled with a negative one: a chosen text
    /// replaces the edit's text, the cursor kept within it and the selection removed.
    void OnMenuClosed(int32_t index);

    NButton& GetMenuButton() const noexcept { return *menuButton_; }

    // NControl.
    /// The edit's help, then how the list is opened.
    void GetHelpText(NXMLItem& item) override;
    /// Up and Down open the list; everything else is the edit's.
    bool ProcessKeyboardEvent(const NSystemEvent& event) override;

private:
    void OnMenuButton(NOnClickParams& params);

    std::vector<MenuItem> items_;
    NButton* menuButton_ = nullptr;
    bool menuOpen_ = false;
};
