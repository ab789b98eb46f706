#include "gui/presets/NShowPresetWindow.h"

#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControl.h"
#include "gui/dialogs/NMessageBoxes.h"
#include "gui/presets/NPresetExchange.h"
#include "gui/presets/NPresetView.h"
#include "gui/presets/NPresetWindow.h"
#include "presets/NPresetLibrary.h"
#include "presets/NPresetManager.h"

#include <memory>

namespace {

/// The view's being-built mark for a scope, cleared on every way out unless the view (the manager) went
/// meanwhile.
class BuildingMark {
public:
    explicit BuildingMark(NPresetView& view) : view_(view), life_(view.Watch()) { view_.SetBeingBuilt(true); }
    ~BuildingMark() {
        if (!life_.expired())
            view_.SetBeingBuilt(false);
    }
    BuildingMark(const BuildingMark&) = delete;
    BuildingMark& operator=(const BuildingMark&) = delete;

private:
    NPresetView& view_;
    std::weak_ptr<const void> life_;
};

/// Runs the manager's online exchange when it takes part in one and the library's last exchange lies
/// further back than its interval. Failures are not shown: the window opens with what the file holds.
void RunDueExchange(NPresetManagerBase& manager, NControl* parent) {
    const NString address = manager.GetExchangeAddress();
    if (address.IsEmpty())
        return;
    NXMLItem library;
    try {
        NLoadPresetLibraryFile(library, manager.GetPresetFilePath());
    } catch (const NException&) {
        // No library, or none that reads: no time of a last exchange either.
    }
    if (!NIsPresetExchangeDue(library, manager.GetExchangeIntervalDays()))
        return;
    try {
        NExchangePresetsOnline(manager, address, parent);
    } catch (const NException&) {
        // The window opens with the library as the file holds it now.
    }
}

NString MessageOf(const NException& error) {
    return error.Message().IsEmpty() ? NTranslate("The preset library could not be read.") : error.Message();
}

} // namespace

bool NShowPresetWindow(NPresetManagerBase& manager, NControl* parent) {
    NPresetView& view = NPresetView::Of(manager);
    // A second request while the first waits in the exchange's progress window opens nothing.
    if (view.IsBeingBuilt())
        return false;
    const std::weak_ptr<const void> managerLife = view.Watch();
    const NControlWatch parentWatch = parent != nullptr ? parent->Watch() : NControlWatch();
    std::unique_ptr<NPresetWindow> window;
    NString failure;
    {
        const BuildingMark mark(view);
        RunDueExchange(manager, parent);
        // The exchange's windows run messages: the host may have closed the editor or dropped the manager.
        if (managerLife.expired() || (parent != nullptr && !parentWatch.IsAlive()))
            return false;
        try {
            window = std::make_unique<NPresetWindow>(manager, parent);
        } catch (const NException& error) {
            failure = MessageOf(error);
        }
    }
    if (window == nullptr) {
        NShowErrorMessage(NMakeTextContent(failure, NContentData::kBuilderTextFormat), parent);
        return false;
    }
    // The view deletes the window when it owns its windows; otherwise whoever cleared that deletes it.
    NPresetWindow* shown = window.release();
    view.SetPresetWindow(shown);
    shown->Show(parent);
    if (!shown->GetLoadError().IsEmpty())
        NShowErrorMessage(NMakeTextContent(shown->GetLoadError(), NContentData::kBuilderTextFormat), shown);
    return true;
}
