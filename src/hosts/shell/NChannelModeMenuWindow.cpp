/*
 * Builds the menu's rows from the model once, at construction, and hands the chosen id back after
 * the show.
 */
#include "hosts/shell/NChannelModeMenuWindow.h"

#include "gui/richtext/NSTML.h"
#include "gui/widgets/NItemFlags.h"

#include <memory>
#include <utility>

NChannelModeMenuWindow::NChannelModeMenuWindow(NControl* owner, NChannelModeMenu& model)
    : NMenu(owner, NChannelModeMenu::kId), model_(model) {
    for (const NChannelModeMenuItem& entry : model_.GetItems()) {
        auto document = std::make_unique<NSTML>();
        document->SetText(entry.content);
        auto item = std::make_unique<NMenuItem>(NMakeContentFromSTML(std::move(document)), entry.id);
        if (!entry.enabled)
            item->flags = static_cast<uint8_t>(item->flags & ~NItemFlags::kEnabled);
        // The flags are settled before this line, since the move gives the row away.
        AddItem(std::move(item));
    }
}

bool NChannelModeMenuWindow::TakeChoice() {
    const int32_t chosen = GetChosenId();
    // A negative id means no choice and never reaches the model.
    return chosen >= 0 && model_.Choose(chosen);
}
