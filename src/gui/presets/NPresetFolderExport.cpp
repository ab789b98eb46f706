// The preset window's folder commands "Export" and "Import", in the frame of NPresetWindowCommands.h.

#include "gui/presets/NPresetFolderExport.h"

#include "data/files/NDirectoryIterator.h"
#include "data/xml/NXMLItem.h"
#include "foundation/containers/NStringList.h"
#include "foundation/text/NBaseLetter.h"
#include "gui/controls/NModalLoops.h"
#include "gui/files/NFileDialog.h"
#include "gui/files/NFileSelector.h"
#include "gui/presets/NPresetWindowCommands.h"
#include "presets/NPresetLibrary.h"
#include "presets/NPresetTree.h"

#include <utility>
#include <vector>

namespace {

const NString kDirectory("Directory");
const NString kFolderName("Name");
const NString kEncoding("utf-8");
/// The file dialog of export and import, which share its remembered state.
const NString kFolderFileDialog("ExportPresets");

/// The one filter of folder files: "Preset directories" of the extensions "npresets".
NFileFilterList MakeFolderFilters() {
    NFileFilterList filters;
    NFileFilter filter;
    filter.name = NTranslate("Preset directories");
    NString("npresets").Split(u';', filter.extensions);
    filter.extensions.Sort();
    filters.Add(std::move(filter));
    return filters;
}

/// The file the user chose in the folder file dialog owned by the window; empty after a cancel.
NString ChooseFolderFile(NPresetWindow& window, bool save) {
    const NFileFilterList filters = MakeFolderFilters();
    NFileDialog dialog(kFolderFileDialog, save,
                       NTranslate(save ? "Export preset directory" : "Import preset directory"), &filters,
                       NString(), kFileSelectorDefault);
    if (NRunModal(dialog, &window) != kModalAccepted)
        return NString();
    return dialog.GetFilePath();
}

/// Throws the required-attribute error for the first folder below `folder` without "Name"; folders are
/// the "Directory" elements reached through folders, as the tree finds them.
void CheckFolderNames(const NXMLItem& folder) {
    std::vector<const NXMLItem*> open{&folder};
    while (!open.empty()) {
        const NXMLItem* item = open.back();
        open.pop_back();
        for (const NXMLItem* sub : item->GetSubItems()) {
            if (NCompareNoCase(sub->Name(), kDirectory) != 0)
                continue;
            sub->GetRequiredAttribute(kFolderName);
            open.push_back(sub);
        }
    }
}

} // namespace

void NExportPresetFolder(const NXMLItem& folder, const NString& path) {
    folder.SaveToFile(path, false, kEncoding);
}

void NCheckPresetFolderImport(const NXMLItem& document, const NXMLItem& folder) {
    CheckFolderNames(document);
    // The document's root stands in for the folder: what it holds lands one level below it.
    NCheckPresetNesting(document, folder.GetDepth());
}

void NImportPresetFolder(NPresetWindow& window, const NXMLItem& document) {
    NPresetTree* target = NPresetFolderToChange(window);
    if (target == nullptr)
        return;
    NXMLItem& folder = *target->folder;
    NCheckPresetFolderImport(document, folder);
    // Nothing shown may point into what goes: the root is selected and the rows go first; the folder
    // nodes are then built anew from the library copy.
    window.GetFolderTree().SetSelectedItem(&window.GetRootNode(), false);
    window.GetPresetList().DeleteAllItems();
    folder.DeleteSubItems();
    folder.CopySubItemsFrom(document, folder.GetParent(), folder.GetDepth());
    window.RebuildTree();
    window.GetFolderTree().SetSelectedItem(&window.GetRootNode(), false);
    window.GetFolderTree().Actualise();
    window.GetFolderTree().MakeItemVisible(&window.GetRootNode());
    window.Actualise();
    window.SaveLibrary();
}

void NPresetWindow::OnFolderExport() {
    NRunPresetCommand(*this, [this](const NControlWatch& watch) {
        if (GetSelectedFolder() == nullptr)
            return;
        const NString path = ChooseFolderFile(*this, true);
        if (path.IsEmpty() || !NPresetCommandMayGoOn(watch, *this))
            return;
        // What the file holds now is written, presets added behind the window included.
        const NPresetTree* folder = NPresetFolderToChange(*this);
        if (folder != nullptr)
            NExportPresetFolder(*folder->folder, path);
    });
}

void NPresetWindow::OnFolderImport() {
    NRunPresetCommand(*this, [this](const NControlWatch& watch) {
        if (GetSelectedFolder() == nullptr || NPresetFolderToChange(*this) == nullptr)
            return;
        const NString path = ChooseFolderFile(*this, false);
        if (path.IsEmpty() || !NPresetCommandMayGoOn(watch, *this))
            return;
        const NPresetTree* folder = GetSelectedFolder();
        if (folder == nullptr)
            return;
        // Read whole and checked before the question: a file that cannot go in changes nothing.
        NXMLItem document;
        NLoadPresetLibraryFile(document, path);
        NCheckPresetFolderImport(document, *folder->folder);
        if (!NAskPresetQuestion(*this,
                                "This function will replace remove all presets in selected directory and "
                                "replace them with presets loaded from the file. Are you sure you want to "
                                "continue?") ||
            !NPresetCommandMayGoOn(watch, *this))
            return;
        NImportPresetFolder(*this, document);
    });
}
