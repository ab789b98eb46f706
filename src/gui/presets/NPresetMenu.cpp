#include "gui/presets/NPresetMenu.h"

#include "data/files/NFileSystem.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControl.h"
#include "gui/controls/NModalLoops.h"
#include "gui/dialogs/NMessageBoxes.h"
#include "gui/presets/NPresetView.h"
#include "gui/widgets/NMenu.h"
#include "presets/NPresetLibrary.h"
#include "presets/NPresetManager.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

const NString kPreset("preset");

/// What a modal step may take away: the manager (with its view) and the control the menu belongs to.
struct MenuWatches {
    std::weak_ptr<const void> manager;
    NControlWatch control;

    bool Alive() const noexcept { return !manager.expired() && control.IsAlive(); }
};

/// One menu row per top-level preset, at most `kMaxPresetMenuEntries`; `entries` maps the ids back.
void AddPresetEntries(NMenu& menu, const NPresetView& view, NXMLItem& library, NControl& control,
                      std::vector<const NXMLItem*>& entries) {
    for (const NXMLItem* item : library.GetSubItems()) {
        if (NCompareNoCase(item->Name(), kPreset) != 0)
            continue;
        if (entries.size() >= static_cast<size_t>(kMaxPresetMenuEntries))
            break;
        NContentRef content = NMakeEmptyContent();
        try {
            view.MakeDisplay(*item, content, &control);
        } catch (const NException&) {
            // A display that cannot be made leaves the row empty; the preset can still be chosen.
        }
        menu.AddItem(std::make_unique<NMenuItem>(std::move(content), static_cast<int32_t>(entries.size())));
        entries.push_back(item);
    }
}

/// "Add": the object's present state as a new preset at the top level of the library as the file holds it
/// after the name prompt. The preset enters the library only once stored; the library is read only after
/// the prompt, so that nothing written meanwhile is lost. A missing library starts empty; one that cannot
/// be read throws and stays as it is.
void AddPreset(NPresetManagerBase& manager, const MenuWatches& watches) {
    auto preset = std::make_unique<NXMLItem>(kPreset);
    if (!manager.StorePresetItem(*preset, 0, nullptr, false) || !watches.Alive())
        return;
    const NString path = manager.GetPresetFilePath();
    NXMLItem library(manager.GetLibraryName() + NString("presets"));
    if (NPathExists(path)) {
        NLoadPresetLibraryFile(library, path);
        NCheckPresetFolderDepth(library);
    }
    library.AddSubItem(std::move(preset));
    NSavePresetLibrary(library, path);
}

} // namespace

bool NShowPresetMenu(NPresetManagerBase& manager, NControl& control, const NString& editHelp,
                     const NString& closeHelp) {
    NXMLItem library;
    try {
        NLoadPresetLibraryFile(library, manager.GetPresetFilePath());
    } catch (const NException&) {
        // The preset window can make the library, or shows why it cannot be read.
        return true;
    }
    const NPresetView& view = NPresetView::Of(manager);
    const MenuWatches watches{view.Watch(), control.Watch()};

    NMenu menu(&control, NString());
    std::vector<const NXMLItem*> entries;
    AddPresetEntries(menu, view, library, control, entries);
    // The captions stand untranslated; the help texts come translated.
    menu.AddItem(std::make_unique<NMenuItem>(NString("Add"), editHelp, NStdIcon::Add, kPresetMenuAdd));
    menu.AddItem(std::make_unique<NMenuItem>(NString("Edit"), editHelp, NStdIcon::Process, kPresetMenuEdit));
    menu.AddItem(std::make_unique<NMenuItem>(NString("Close"), closeHelp, NStdIcon::Close, kPresetMenuClose));
    // Through the loops' keeper of the control's root: a host closing the editor ends it, cancelled.
    NRunModal(menu, &control);
    if (!watches.Alive())
        return false;

    const int32_t chosen = menu.GetChosenId();
    if (chosen == kPresetMenuEdit)
        return true;
    try {
        if (chosen >= 0 && static_cast<size_t>(chosen) < entries.size())
            manager.LoadPresetItem(*entries[static_cast<size_t>(chosen)], &control);
        else if (chosen == kPresetMenuAdd)
            AddPreset(manager, watches);
    } catch (const NException& error) {
        if (watches.control.IsAlive())
            NShowPresetFailure(error, &control);
    }
    return false;
}

void NShowPresetFailure(const NException& error, NControl* owner) {
    const NString message =
        error.Message().IsEmpty() ? NTranslate("The preset could not be read.") : error.Message();
    NShowErrorMessage(NMakeTextContent(message, NContentData::kBuilderTextFormat), owner);
}
