/*
 * Makes the window manager on request, tells the user when that fails, and afterwards looks the
 * manager up through `NGetWindowManager` in each call that needs it. `InitializeWindowSystem` has
 * to succeed before `CreateEditor`, which throws without a manager; the work area queries then
 * give no value and event requests do nothing. Creating an editor starts the manager's threads and
 * `Shutdown` stops them, leaving the manager itself in place.
 */
#include "gui/system/NToolkitEditorLink.h"

#include "data/module/NLibraryEntry.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "gui/controls/NPluginEditorWindow.h"
#include "gui/description/NGuiDescriptionLoader.h"
#include "gui/dialogs/NDialogServices.h"
#include "gui/help/NDocumentationGenerator.h"
#include "gui/help/NHelpViewer.h"
#include "gui/styles/NStyleConfiguration.h"
#include "gui/styles/NTexturedStyle.h"
#include "gui/system/NNativeWindowSystem.h"
#include "gui/system/NWindowSystem.h"
#include "gui/system/NWindows.h"

namespace {

constexpr char kStartFailure[] =
    "Could not load required resources. The software hasn't been installed correctly. Please reinstall the "
    "software and contact our support if it won't help.";

/// A window manager made without a style gets a textured one that loads the built-in default pack.
std::unique_ptr<NStyle> MakeDefaultStyle() {
    return std::make_unique<NTexturedStyle>();
}

/// The style the user chose, read whole; throws when it cannot be.
std::unique_ptr<NStyle> MakeConfiguredStyle(const NModule* module) {
    auto style = std::make_unique<NTexturedStyle>();
    NXMLItem settings;
    NReadStyleConfiguration(module, settings);
    style->LoadSettings(settings);
    return style;
}

/// The dialogs, the help viewer and the documentation generator, on the window manager of every editor.
void InstallServices(NWindows& windows) noexcept {
    NInstallDialogServices(windows);
    NInstallHelpViewer(windows);
    NInstallDocumentationGenerator(windows);
}

} // namespace

bool NToolkitEditorLink::HasWindowSystem() const {
    return NGetWindowManager() != nullptr;
}

bool NToolkitEditorLink::InitializeWindowSystem() {
    // The style factory and the description elements come before the check for an existing
    // manager, so that both paths have them.
    NSetDefaultStyleFactory(&MakeDefaultStyle);
    NRegisterGuiDescriptionElements();
    // A manager that already exists keeps its style and only gets the services installed.
    if (NWindows* windows = NGetWindowManager()) {
        InstallServices(*windows);
        return true;
    }
    try {
        NModule* module = NGetModule();
        // The style is built as an argument, hence before the manager: when it throws, no manager
        // has been created yet.
        NCreateWindowManager(module, MakeConfiguredStyle(module));
    } catch (const NException&) {
        // Loaded once, so that the null test and the call use the same pointer even when
        // `SetStartWarning` runs in between.
        const StartWarning warning = startWarning_.load();
        (warning != nullptr ? warning : &NShowSystemWarning)(NTranslate(NString(kStartFailure)));
        return false;
    }
    NWindows* windows = NGetWindowManager();
    if (windows != nullptr)
        InstallServices(*windows);
    return windows != nullptr;
}

void NToolkitEditorLink::SetStartWarning(StartWarning warning) noexcept {
    startWarning_.store(warning);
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
    // The flag stands alone and publishes no other data, so relaxed order is enough.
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
    // Edges are inclusive, so an empty area has its right edge left of its left edge; equal edges
    // are still one pixel wide.
    if (area.right < area.left)
        return std::nullopt;
    // With left 0 and right 1919 the width is 1919 - 0 + 1 = 1920.
    return area.right - area.left + 1;
}

std::optional<int32_t> NToolkitEditorLink::GetWorkAreaHeight() const {
    NWindows* windows = NGetWindowManager();
    if (windows == nullptr)
        return std::nullopt;
    const NRect area = windows->GetWindowSystem().GetWorkArea(nullptr);
    if (area.bottom < area.top)
        return std::nullopt;
    // Inclusive like the width: top 40 and bottom 1079 give 1040.
    return area.bottom - area.top + 1;
}

void NToolkitEditorLink::Shutdown() noexcept {
    if (NWindows* windows = NGetWindowManager())
        windows->StopThreads();
}

NToolkitEditorLink& NGetToolkitEditorLink() noexcept {
    static NToolkitEditorLink link;
    return link;
}
