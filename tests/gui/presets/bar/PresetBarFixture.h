#pragma once

// What the preset bar's and the preset menu's cases share: the preset window's test bed with a captioned
// panel in the owner window, clicks on caption buttons as the caption panel passes them on, and scripted
// choices in the menu and the name prompt.

#include "window/PresetWindowFixture.h"

#include "gui/controls/NCaptionButton.h"
#include "gui/dialogs/NEditTextDialog.h"
#include "gui/presets/NPresetMenu.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NMenu.h"
#include "gui/widgets/NStatic.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

inline NCaptionButton* FindButton(const NControl& control, const char* id) {
    for (NCaptionButton* button : control.GetCaptionButtons())
        if (Utf8(button->GetID()) == id)
            return button;
    return nullptr;
}

inline std::vector<std::string> ButtonIds(const NControl& control) {
    std::vector<std::string> ids;
    for (const NCaptionButton* button : control.GetCaptionButtons())
        ids.push_back(Utf8(button->GetID()));
    return ids;
}

class PresetBarFixture : public PresetWindowFixture {
protected:
    PresetBarFixture() {
        panel = &owner->AddChild<NStatic>("panel", NMakeTextContent(NString("Editor")));
        panel->SetCaption(NString("Editor"), NCaptionType::Normal);
    }
    ~PresetBarFixture() override { Desktop().SetHeldKeys(0); }

    /// A click on `control`'s caption button, as the caption panel passes it on.
    void ClickOn(NControl& control, const char* id, uint8_t held = 0) {
        NCaptionButton* button = FindButton(control, id);
        ASSERT_NE(button, nullptr) << id;
        Desktop().SetHeldKeys(held);
        button->clickEvent.Call(NOnItemParams<NCaptionButton*>{nullptr, &control, button});
        Desktop().SetHeldKeys(0);
        Pump();
    }
    void Click(const char* id, uint8_t held = 0) { ClickOn(*panel, id, held); }

    /// The open preset menu, or null.
    NMenu* FindMenu() const {
        for (NControl* window : Manager().GetTopLevelControls())
            if (auto* menu = dynamic_cast<NMenu*>(window); menu != nullptr && menu->IsWindowVisible())
                return menu;
        return nullptr;
    }
    /// Has the next modal loop note the open menu's rows and then choose the row of `id` by a click (none:
    /// a click outside the menu).
    void ChooseInNextMenu(std::optional<int32_t> id) {
        Desktop().Post([this, id] {
            // The click block after the last window hid has passed.
            Desktop().AdvanceClock(1000);
            NMenu* menu = FindMenu();
            ASSERT_NE(menu, nullptr);
            menuRows.clear();
            menuIds.clear();
            for (int32_t i = 0; i < menu->GetItemCount(); ++i) {
                const NMenuItem& item = *menu->GetItem(i);
                menuRows.push_back(Utf8(item.GetText()));
                menuIds.push_back(item.id);
            }
            if (!id.has_value()) {
                MoveTo(*owner, owner->GetWidth() - 2, owner->GetHeight() - 2);
                Desktop().Click(kModLeftButton);
                return;
            }
            for (int32_t i = 0; i < menu->GetItemCount(); ++i)
                if (menu->GetItem(i)->id == *id) {
                    const NRect row = menu->GetItemRectangle(i);
                    ClickAt(*menu, (row.left + row.right) / 2, (row.top + row.bottom) / 2);
                    return;
                }
            ADD_FAILURE() << "no row of id " << *id;
        });
    }
    /// Has the next modal loop answer the name prompt with `name` (none: Cancel).
    void AnswerNextPrompt(std::optional<std::string> name) {
        Desktop().Post([this, name] {
            auto* dialog = dynamic_cast<NEditTextDialog*>(Desktop().GetForegroundControl());
            ASSERT_NE(dialog, nullptr);
            if (!name.has_value()) {
                dialog->CloseWindow(kModalCancelled);
                return;
            }
            dialog->GetEditor().SetText(NString::FromNarrow(name->c_str()));
            dialog->CloseWindow(kModalAccepted);
        });
    }
    bool ShowMenu() { return NShowPresetMenu(*manager, *panel, NString("edit help"), NString("close help")); }

    NStatic* panel = nullptr;
    std::vector<std::string> menuRows;
    std::vector<int32_t> menuIds;
};
