/*
 * Builds an NWindow with no parent and then overwrites its state flags, resize border and caption;
 * everything the window does afterwards is inherited from NWindow.
 */
#include "gui/widgets/NWindowMenu.h"

NWindowMenu::NWindowMenu(NString id) : NWindow(nullptr, std::move(id), NString(), false) {
    NControlState& state = EditState();
    state.moveToScreenCenter = false;
    state.autoSaveState = false;
    state.hoverWhileInactive = true;
    state.closeOnFocusLoss = true;
    state.resizableX = false;
    state.resizableY = false;
    if (NTopLevelWindow* top = GetTopLevel())
        top->resizeBorder = 0;
    SetCaptionFlags(kCaptionClose);
    SetControlType(NControlType::Menu);
    SetCaptionType(NCaptionType::None);
}
