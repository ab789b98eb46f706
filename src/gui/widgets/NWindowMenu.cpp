#include "gui/widgets/NWindowMenu.h"

NWindowMenu::NWindowMenu(NString id) : NWindow(nullptr, std::move(id), NString(), false) {
    NControlState& state = EditState();
    state.moveToScreenCenter = false;
    state.autoSaveState = false;
    state.hoverWhileInactive = true;
    state.closeOnFocusLoss = true;
    SetCaptionFlags(kCaptionClose);
    SetControlType(NControlType::Menu);
    SetCaptionType(NCaptionType::None);
}
