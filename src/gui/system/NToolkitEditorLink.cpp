#include "gui/system/NToolkitEditorLink.h"

#include "data/module/NLibraryEntry.h"
#include "foundation/NException.h"
#include "gui/controls/NPluginEditorWindow.h"
#include "gui/styles/NStyle.h"
#include "gui/system/NWindowSystem.h"
#include "gui/system/NWindows.h"

bool NToolkitEditorLink::HasWindowSystem() const {
    return NGetWindowManager() != nullptr;
}

bool NToolkitEditorLink::InitializeWindowSystem() {
    if (NGetWindowManager() == nullptr)
        NCreateWindowManager(NGetModule());
    return NGetWindowManager() != nullptr;
}

void NToolkitEditorLink::RequestExecuteEvents() {
    if (NWindows* windows = NGetWindowManager())
        windows->RequestExecuteEvents();
}

std::unique_ptr<NAudioPluginEditor> NToolkitEditorLink::CreateEditor(NAudioPlugin& plugin) {
    NWindows* windows = NGetWindowManager();
    if (windows == nullptr)
        throw NException(NString("An editor needs the window system."));
    // The threads stopped with the last instance before this one start again with its editor.
    windows->StartThreads();
    return std::make_unique<NPluginEditorWindow>(plugin);
}

bool NToolkitEditorLink::GetTabletMode() const {
    return tabletMode_.load(std::memory_order_relaxed);
}

void NToolkitEditorLink::SetTabletMode(bool tabletMode) {
    tabletMode_.store(tabletMode, std::memory_order_relaxed);
}

std::optional<int32_t> NToolkitEditorLink::GetWorkAreaWidth() const {
    NWindows* windows = NGetWindowManager();
    if (windows == nullptr)
        return std::nullopt;
    const NRect area = windows->GetWindowSystem().GetWorkArea(nullptr);
    if (area.right < area.left)
        return std::nullopt;
    return area.right - area.left + 1;
}

void NToolkitEditorLink::Shutdown() noexcept {
    if (NWindows* windows = NGetWindowManager())
        windows->StopThreads();
}

NToolkitEditorLink& NGetToolkitEditorLink() noexcept {
    static NToolkitEditorLink link;
    return link;
}
