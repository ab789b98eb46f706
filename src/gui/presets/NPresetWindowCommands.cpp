// The commands of the preset window's buttons: folder Add, Rename, Delete, Export and Import, preset
// Load, Add, Replace and Delete.
//
// Every command runs in one frame: an `NException` stops it and shows its message in the error box owned
// by the window. Questions default to Yes; prompts accept every character. Across every modal step the
// command watches the window (and with it the manager) and stops without touching anything once either is
// gone. A command that changes the library first brings the window's copy up to date with the file
// (`PrepareChange`), does nothing when its target is gone, brings the tree and the list in line with the
// copy and only then writes the file, so that a failed write leaves no row or node of a destroyed element.

#include "gui/presets/NPresetWindow.h"

#include "data/files/NDirectoryIterator.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/containers/NStringList.h"
#include "foundation/text/NBaseLetter.h"
#include "gui/controls/NContentData.h"
#include "gui/dialogs/NEditTextDialog.h"
#include "gui/dialogs/NMessageBoxes.h"
#include "gui/files/NFileDialog.h"
#include "gui/files/NFileSelector.h"
#include "presets/NPresetLibrary.h"
#include "presets/NPresetManager.h"
#include "presets/NPresetTree.h"

#include <memory>
#include <utility>

namespace {

const NString kPreset("preset");
const NString kDirectory("Directory");
const NString kFolderName("Name");
const NString kCompressed("compressed");
const NString kEncoding("utf-8");
/// The file dialog of export and import, which share its remembered state.
const NString kFolderFileDialog("ExportPresets");

/// Runs a command body in the command frame. `body` gets the window's watch to ask after modal steps.
template <class Body> void RunCommand(NPresetWindow& window, Body body) {
    const NControlWatch watch = window.Watch();
    try {
        body(watch);
    } catch (const NException& error) {
        if (!watch.IsAlive())
            return;
        // A damaged compressed preset throws without a message.
        const NString message =
            error.Message().IsEmpty() ? NTranslate("The preset could not be read.") : error.Message();
        NShowErrorMessage(NMakeTextContent(message, NContentData::kBuilderTextFormat), &window);
    }
}

/// Whether the window and its manager still live after a modal step.
bool StillThere(const NControlWatch& watch, const NPresetWindow& window) {
    return watch.IsAlive() && window.GetManager() != nullptr;
}

bool Ask(NPresetWindow& window, const char* question) {
    return NShowQuestionMessage(NMakeTextContent(NTranslate(question), NContentData::kBuilderTextFormat),
                                &window, true);
}

bool Prompt(NPresetWindow& window, const char* prompt, NString& text) {
    return NShowEditTextDialog(NMakeTextContent(NTranslate(prompt), NContentData::kBuilderTextFormat), text,
                               true, &window, NString(), &NAllFilter, false);
}

/// The one filter of the folder files: "Preset directories" of the extension "npresets".
NFileFilterList MakeFolderFilters() {
    NFileFilterList filters;
    NFileFilter filter;
    filter.name = NTranslate("Preset directories");
    NString("npresets").Split(u';', filter.extensions);
    filter.extensions.Sort();
    filters.Add(std::move(filter));
    return filters;
}

/// The chosen path of the folder file dialog, or empty after a cancel.
NString ChooseFolderFile(NPresetWindow& window, bool save) {
    const NFileFilterList filters = MakeFolderFilters();
    NFileDialog dialog(kFolderFileDialog, save,
                       NTranslate(save ? "Export preset directory" : "Import preset directory"), &filters,
                       NString(), kFileSelectorDefault);
    if (dialog.ShowModal(&window) != kModalAccepted)
        return NString();
    return dialog.GetFilePath();
}

/// Throws the required-attribute error for a folder without "Name" in `incoming`, and the depth error
/// when its folders would nest too deeply below `target`.
void CheckIncomingFolders(const NXMLItem& incoming, const NPresetTree& target) {
    NPresetTree probe;
    probe.depth = target.depth;
    probe.Build(const_cast<NXMLItem&>(incoming));
}

} // namespace

void NPresetWindow::OnFolderAdd() {
    RunCommand(*this, [this](const NControlWatch& watch) {
        if (GetSelectedFolder() == nullptr)
            return;
        NString name = NTranslate("New folder ");
        if (!Prompt(*this, "Enter name of the new folder", name) || !StillThere(watch, *this))
            return;
        if (!PrepareChange().folderKept)
            return;
        NPresetTree* folder = GetSelectedFolder();
        if (folder == nullptr || folder->folder == nullptr)
            return;
        if (folder->depth + 1 >= kMaxPresetFolderLevels)
            throw NException(NString(), NTranslate("Preset folders are nested too deeply."), 0);
        NXMLItem* item = folder->folder->AddSubItem(kDirectory);
        item->SetAttribute(kFolderName, name);
        auto node = std::make_unique<NPresetTree>();
        node->name = name;
        node->folder = item;
        NPresetTree* added = NPresetTreeControl::Traits::InsertChild(*folder, -1, std::move(node));
        GetFolderTree().SetSelectedItem(added, false);
        GetFolderTree().Actualise();
        Actualise();
        SaveLibrary();
    });
}

void NPresetWindow::OnFolderRename() {
    RunCommand(*this, [this](const NControlWatch& watch) {
        NPresetTree* folder = GetSelectedFolder();
        if (folder == nullptr)
            return;
        NString name = folder->name;
        if (!Prompt(*this, "Enter new name of the folder", name) || !StillThere(watch, *this))
            return;
        if (!PrepareChange().folderKept)
            return;
        folder = GetSelectedFolder();
        if (folder == nullptr || folder->folder == nullptr)
            return;
        // The root element's name is the library's: the root keeps it.
        if (folder->parent != nullptr)
            folder->folder->SetAttribute(kFolderName, name);
        folder->name = name;
        GetFolderTree().Actualise();
        Actualise();
        SaveLibrary();
    });
}

void NPresetWindow::OnFolderDelete() {
    RunCommand(*this, [this](const NControlWatch& watch) {
        const NPresetTree* folder = GetSelectedFolder();
        if (folder == nullptr || folder == &GetRootNode())
            return;
        if (!Ask(*this,
                 "Are you sure you want to delete selected folder including all presets and subfolders?") ||
            !StillThere(watch, *this))
            return;
        if (!PrepareChange().folderKept)
            return;
        NPresetTree* doomed = GetSelectedFolder();
        if (doomed == nullptr || doomed->parent == nullptr)
            return;
        NPresetTree* parent = doomed->parent;
        NXMLItem* item = doomed->folder;
        // The tree lets go of the branch first, then the element goes, then the list shows the parent.
        GetFolderTree().SetSelectedItem(parent, false);
        GetFolderTree().RemoveItem(doomed, false);
        if (item != nullptr)
            item->Delete();
        GetFolderTree().Actualise();
        Actualise();
        SaveLibrary();
    });
}

void NPresetWindow::OnFolderExport() {
    RunCommand(*this, [this](const NControlWatch& watch) {
        if (GetSelectedFolder() == nullptr)
            return;
        const NString path = ChooseFolderFile(*this, true);
        if (path.IsEmpty() || !StillThere(watch, *this))
            return;
        // What the file holds now, presets added behind the window included.
        if (!PrepareChange().folderKept)
            return;
        const NPresetTree* folder = GetSelectedFolder();
        if (folder == nullptr || folder->folder == nullptr)
            return;
        folder->folder->SaveToFile(path, false, kEncoding);
    });
}

void NPresetWindow::OnFolderImport() {
    RunCommand(*this, [this](const NControlWatch& watch) {
        if (GetSelectedFolder() == nullptr)
            return;
        const NString path = ChooseFolderFile(*this, false);
        if (path.IsEmpty() || !StillThere(watch, *this))
            return;
        // Read whole and checked before anything is asked or changed.
        NXMLItem incoming;
        NLoadPresetLibraryFile(incoming, path);
        CheckIncomingFolders(incoming, *GetSelectedFolder());
        if (!Ask(*this,
                 "This function will replace remove all presets in selected directory and replace them "
                 "with presets loaded from the file. Are you sure you want to continue?") ||
            !StillThere(watch, *this))
            return;
        if (!PrepareChange().folderKept)
            return;
        NPresetTree* folder = GetSelectedFolder();
        if (folder == nullptr || folder->folder == nullptr)
            return;
        CheckIncomingFolders(incoming, *folder);
        NXMLItem& target = *folder->folder;
        // Nothing shown may point into what goes: the root is selected and the nodes are built anew.
        GetFolderTree().SetSelectedItem(&GetRootNode(), false);
        GetPresetList().EnsureItemList().Clear();
        target.DeleteSubItems();
        target.CopySubItemsFrom(incoming, target.GetParent(), target.GetDepth());
        RebuildTree();
        GetFolderTree().SetSelectedItem(&GetRootNode(), false);
        GetFolderTree().Actualise();
        Actualise();
        SaveLibrary();
    });
}

void NPresetWindow::OnPresetLoad() {
    RunCommand(*this, [this](const NControlWatch& watch) {
        const NPresetListItem* entry = GetSelectedEntry();
        NPresetManagerBase* manager = GetManager();
        if (entry == nullptr || entry->preset == nullptr || manager == nullptr)
            return;
        const NXMLItem* preset = entry->preset;
        manager->LoadPresetItem(*preset, this);
        if (!StillThere(watch, *this))
            return;
        SetCurrentPreset(preset);
    });
}

void NPresetWindow::OnPresetAdd() {
    RunCommand(*this, [this](const NControlWatch& watch) {
        NPresetManagerBase* manager = GetManager();
        if (GetSelectedFolder() == nullptr || manager == nullptr)
            return;
        // The new preset is made beside the library and enters it only when the store succeeded.
        auto item = std::make_unique<NXMLItem>(kPreset);
        const bool stored = manager->StorePresetItem(*item, GetPresetList().GetItemCount(), this, false);
        if (!stored || !StillThere(watch, *this))
            return;
        if (!PrepareChange().folderKept)
            return;
        NPresetTree* folder = GetSelectedFolder();
        if (folder == nullptr || folder->folder == nullptr)
            return;
        NXMLItem* added = folder->folder->AddSubItem(std::move(item));
        Actualise();
        SaveLibrary();
        SetCurrentPreset(added);
        CloseWindow(kModalCancelled);
    });
}

void NPresetWindow::OnPresetReplace() {
    RunCommand(*this, [this](const NControlWatch& watch) {
        if (GetSelectedEntry() == nullptr || GetManager() == nullptr)
            return;
        if (!Ask(*this, "Are you sure you want to replace selected preset?") || !StillThere(watch, *this))
            return;
        if (!PrepareChange().presetKept)
            return;
        const NPresetListItem* entry = GetSelectedEntry();
        if (entry == nullptr || entry->preset == nullptr)
            return;
        NXMLItem* preset = entry->preset;
        // The new content is made beside the old one, keeping its attributes (its name), and takes its
        // place only when the store succeeded.
        NXMLItem replacement(preset->GetName());
        for (const NAttribute* attribute : preset->GetAttributes())
            replacement.SetAttribute(attribute->name, attribute->value);
        replacement.RemoveAttribute(kCompressed);
        const bool stored =
            GetManager()->StorePresetItem(replacement, GetPresetList().GetItemCount(), this, true);
        if (!stored || !StillThere(watch, *this) || GetSelectedEntry() != entry)
            return;
        *preset = replacement;
        Actualise();
        SaveLibrary();
        SetCurrentPreset(preset);
        CloseWindow(kModalCancelled);
    });
}

void NPresetWindow::OnPresetDelete() {
    RunCommand(*this, [this](const NControlWatch& watch) {
        if (GetSelectedFolder() == nullptr || GetSelectedEntry() == nullptr)
            return;
        if (!Ask(*this, "Are you sure you want to delete selected preset?") || !StillThere(watch, *this))
            return;
        if (!PrepareChange().presetKept)
            return;
        const NPresetListItem* entry = GetSelectedEntry();
        if (entry == nullptr || entry->preset == nullptr)
            return;
        NXMLItem* preset = entry->preset;
        // The row goes before the element it points to.
        GetPresetList().DeleteItem(entry);
        preset->Delete();
        Actualise();
        SaveLibrary();
    });
}
