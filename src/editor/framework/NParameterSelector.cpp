#include "editor/framework/NParameterSelector.h"

#include "foundation/NTranslate.h"
#include "foundation/containers/NStringList.h"
#include "foundation/text/NFormatter.h"
#include "gui/controls/NControl.h"
#include "gui/controls/NControlGuards.h"
#include "gui/controls/NModalLoops.h"
#include "gui/controls/NTopLevelWindow.h"
#include "gui/widgets/NStringListBoxWithTree.h"
#include "plugin/audio/NAudioPlugin.h"

#include <memory>

namespace {

/// Between the group names of a parameter identifier.
constexpr const char* kIdentifierSeparator = " - ";

/// The least client size of the chooser, in style units: room for the tree beside the list.
constexpr int32_t kSelectorWidth = 420;
constexpr int32_t kSelectorHeight = 320;

} // namespace

void NFillParameterSelector(NStringListBoxWithTreeWindow& selector, NAudioPlugin& plugin) {
    const int32_t count = plugin.GetParameterCount();
    for (int32_t index = 0; index < count; ++index) {
        NStringList path;
        plugin.GetParameterID(index).SplitNoCase(NString(kIdentifierSeparator), path);
        if (path.GetCount() == 0)
            path.Add(NString("#") + NIntToString(index + 1));
        selector.AddItem(path, index);
    }
}

int32_t NSelectParameter(NControl& anchor, NAudioPlugin& plugin, int32_t current, NControlWatch* shown) {
    auto selector = std::make_unique<NStringListBoxWithTreeWindow>(
        NString("ParameterSelector"), NTranslate("Select parameter"), NTranslate("Global"));
    NFillParameterSelector(*selector, plugin);
    selector->SetMinimalClientSize(kSelectorWidth, kSelectorHeight);
    selector->Actualise();
    if (current >= 0 && current < selector->GetEntryCount())
        selector->SetSelectedId(current);
    const NControlWatch anchorWatch = anchor.Watch();
    NControl* owner = anchor.GetWindow();
    {
        // Beside the anchor: just below it, kept inside the work area.
        const NPoint position = anchor.GetScreenPosition();
        selector->MoveWithinWorkArea({position.x, position.y + anchor.GetHeight()});
    }
    if (shown != nullptr)
        *shown = selector->Watch();
    // `shown` may lie in a window that the loop deleted: it is the caller's to clear once it knows.
    const int32_t result = NRunModal(*selector, owner);
    int32_t chosen = -1;
    if (result != kModalAccepted || !anchorWatch.IsAlive() || !selector->GetChosenId(chosen))
        return -1;
    return chosen;
}
