// The commands of the preset window's buttons: folder Add, Rename and Delete, preset Load, Add, Replace
// and Delete (folder Export and Import are in NPresetFolderExport.cpp), in the frame of
// NPresetWindowCommands.h.
//
// A command that changes the library brings the window's copy up to date with the file (`PrepareChange`)
// before it asks anything and again after every modal step, and does nothing when its target has gone
// meanwhile. It changes the copy, brings the tree and the list in line with it, and only then writes the
// file: a failed write leaves no node or row of a destroyed element, and the change reaches the file with
// the next successful save. A preset enters the library only once its object stored it.

#include "gui/presets/NPresetWindowCommands.h"

#include "data/xml/NXMLItem.h"
#include "foundation/text/NBaseLetter.h"
#include "gui/dialogs/NEditTextDialog.h"
#include "presets/NPresetManager.h"
#include "presets/NPresetTree.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

const NString kPreset("preset");
const NString kDirectory("Directory");
const NString kFolderName("Name");
const NString kCompressed("compressed");

/// The deepest element below `item`, counted in levels below it; 0 without sub-items.
int32_t LevelsBelow(const NXMLItem& item) {
    struct Level {
        const NXMLItem* item;
        int32_t level;
    };
    std::vector<Level> open{{&item, 0}};
    int32_t deepest = 0;
    while (!open.empty()) {
        const Level at = open.back();
        open.pop_back();
        deepest = std::max(deepest, at.level);
        for (const NXMLItem* sub : at.item->GetSubItems())
            open.push_back({sub, at.level + 1});
    }
    return deepest;
}

/// A copy of `preset`'s attributes but "compressed", without its content: what a replacement is stored
/// into, so that the preset keeps its name and the marks it carries.
NXMLItem MakeReplacement(const NXMLItem& preset) {
    NXMLItem replacement(preset.GetName());
    for (const NAttribute* attribute : preset.GetAttributes())
        replacement.SetAttribute(attribute->name, attribute->value);
    replacement.RemoveAttribute(kCompressed);
    return replacement;
}

} // namespace

// ---- The frame.

bool NPresetCommandMayGoOn(const NControlWatch& watch, const NPresetWindow& window) noexcept {
    return watch.IsAlive() && window.GetManager() != nullptr;
}

NPresetTree* NPresetFolderToChange(NPresetWindow& window) {
    return window.PrepareChange().folderKept ? window.GetSelectedFolder() : nullptr;
}

const NPresetListItem* NPresetEntryToChange(NPresetWindow& window) {
    return window.PrepareChange().presetKept ? window.GetSelectedEntry() : nullptr;
}

bool NAskPresetQuestion(NPresetWindow& window, const char* question) {
    return NShowQuestionMessage(NMakeTextContent(NTranslate(question), NContentData::kBuilderTextFormat),
                                &window, true);
}

bool NPromptPresetText(NPresetWindow& window, const char* prompt, NString& text) {
    return NShowEditTextDialog(NMakeTextContent(NTranslate(prompt), NContentData::kBuilderTextFormat), text,
                               true, &window, NString(), &NAllFilter, false);
}

void NCheckPresetNesting(const NXMLItem& content, int32_t depth) {
    // The reader takes the root element and this many levels below it.
    constexpr int32_t kDeepestReadable = NXMLItem::kMaxLevels - 1;
    if (depth > kDeepestReadable || LevelsBelow(content) > kDeepestReadable - depth)
        throw NException(NTranslate("Preset folders are nested too deeply."));
}

// ---- Folders.

void NPresetWindow::OnFolderAdd() {
    NRunPresetCommand(*this, [this](const NControlWatch& watch) {
        if (GetSelectedFolder() == nullptr || NPresetFolderToChange(*this) == nullptr)
            return;
        NString name = NTranslate("New folder ");
        if (!NPromptPresetText(*this, "Enter name of the new folder", name) ||
            !NPresetCommandMayGoOn(watch, *this))
            return;
        NPresetTree* folder = NPresetFolderToChange(*this);
        if (folder == nullptr)
            return;
        // The name as confirmed: it may be empty or another folder's.
        auto item = std::make_unique<NXMLItem>(kDirectory);
        item->SetAttribute(kFolderName, name);
        NCheckPresetNesting(*item, folder->folder->GetDepth() + 1);
        auto node = std::make_unique<NPresetTree>();
        node->name = name;
        node->folder = folder->folder->AddSubItem(std::move(item));
        NPresetTree* added = NPresetTreeControl::Traits::InsertChild(*folder, -1, std::move(node));
        // Shown where the user looks: its folder opened and the tree scrolled to it.
        GetFolderTree().SetSelectedItem(added, false);
        GetFolderTree().Actualise();
        GetFolderTree().MakeItemVisible(added);
        Actualise();
        SaveLibrary();
    });
}

void NPresetWindow::OnFolderRename() {
    NRunPresetCommand(*this, [this](const NControlWatch& watch) {
        // The root stands for the library, whose element keeps its own name: there is nothing to rename.
        const NPresetTree* selected = GetSelectedFolder();
        if (selected == nullptr || selected->parent == nullptr)
            return;
        selected = NPresetFolderToChange(*this);
        if (selected == nullptr)
            return;
        NString name = selected->name;
        if (!NPromptPresetText(*this, "Enter new name of the folder", name) ||
            !NPresetCommandMayGoOn(watch, *this))
            return;
        NPresetTree* folder = NPresetFolderToChange(*this);
        if (folder == nullptr || folder->parent == nullptr)
            return;
        folder->folder->SetAttribute(kFolderName, name);
        folder->name = name;
        GetFolderTree().Actualise();
        Actualise();
        SaveLibrary();
    });
}

void NPresetWindow::OnFolderDelete() {
    NRunPresetCommand(*this, [this](const NControlWatch& watch) {
        const NPresetTree* selected = GetSelectedFolder();
        if (selected == nullptr || selected->parent == nullptr || NPresetFolderToChange(*this) == nullptr)
            return;
        if (!NAskPresetQuestion(
                *this,
                "Are you sure you want to delete selected folder including all presets and subfolders?") ||
            !NPresetCommandMayGoOn(watch, *this))
            return;
        NPresetTree* doomed = NPresetFolderToChange(*this);
        if (doomed == nullptr || doomed->parent == nullptr)
            return;
        NPresetTree* parent = doomed->parent;
        NXMLItem* item = doomed->folder;
        // The tree lets go of the branch before its elements go; the list then shows the parent.
        GetFolderTree().SetSelectedItem(parent, false);
        GetFolderTree().RemoveItem(doomed, false);
        item->Delete();
        GetFolderTree().Actualise();
        GetFolderTree().MakeItemVisible(parent);
        Actualise();
        SaveLibrary();
    });
}

// ---- Presets.

void NPresetWindow::OnPresetLoad() {
    NRunPresetCommand(*this, [this](const NControlWatch&) {
        const NPresetListItem* entry = GetSelectedEntry();
        NPresetManagerBase* manager = GetManager();
        if (entry == nullptr || manager == nullptr)
            return;
        // The settings and the index go in together, as a step of the preset bar takes them. A preset its
        // object declined is not made current: storing the current preset would write the settings of the
        // preset before over it.
        manager->LoadPresetAsCurrent(*entry->preset, IndexOf(entry->preset), this);
    });
}

void NPresetWindow::OnPresetAdd() {
    NRunPresetCommand(*this, [this](const NControlWatch& watch) {
        if (GetSelectedFolder() == nullptr || GetManager() == nullptr ||
            NPresetFolderToChange(*this) == nullptr)
            return;
        // Stored beside the library, the new preset enters it only once complete: a cancelled prompt, or a
        // store that throws or stores nothing, leaves no half-filled preset to be saved.
        auto item = std::make_unique<NXMLItem>(kPreset);
        if (!GetManager()->StorePresetItem(*item, GetPresetList().GetItemCount(), this, false) ||
            !NPresetCommandMayGoOn(watch, *this))
            return;
        NPresetTree* folder = NPresetFolderToChange(*this);
        if (folder == nullptr)
            return;
        NCheckPresetNesting(*item, folder->folder->GetDepth() + 1);
        NXMLItem* added = folder->folder->AddSubItem(std::move(item));
        Actualise();
        SaveLibrary();
        SetCurrentPreset(added);
        CloseWindow(kModalCancelled);
    });
}

void NPresetWindow::OnPresetReplace() {
    NRunPresetCommand(*this, [this](const NControlWatch& watch) {
        if (GetSelectedEntry() == nullptr || GetManager() == nullptr ||
            NPresetEntryToChange(*this) == nullptr)
            return;
        if (!NAskPresetQuestion(*this, "Are you sure you want to replace selected preset?") ||
            !NPresetCommandMayGoOn(watch, *this))
            return;
        const NPresetListItem* entry = NPresetEntryToChange(*this);
        if (entry == nullptr)
            return;
        // The new content is made beside the preset and takes its place only when the store succeeded: a
        // store that throws or stores nothing leaves the preset as it was.
        NXMLItem replacement = MakeReplacement(*entry->preset);
        if (!GetManager()->StorePresetItem(replacement, GetPresetList().GetItemCount(), this, true) ||
            !NPresetCommandMayGoOn(watch, *this) || GetSelectedEntry() != entry)
            return;
        NXMLItem& preset = *entry->preset;
        NCheckPresetNesting(replacement, preset.GetDepth());
        preset = replacement;
        Actualise();
        SaveLibrary();
        SetCurrentPreset(&preset);
        CloseWindow(kModalCancelled);
    });
}

void NPresetWindow::OnPresetDelete() {
    NRunPresetCommand(*this, [this](const NControlWatch& watch) {
        if (GetSelectedEntry() == nullptr || NPresetEntryToChange(*this) == nullptr)
            return;
        if (!NAskPresetQuestion(*this, "Are you sure you want to delete selected preset?") ||
            !NPresetCommandMayGoOn(watch, *this))
            return;
        const NPresetListItem* entry = NPresetEntryToChange(*this);
        if (entry == nullptr)
            return;
        NXMLItem* preset = entry->preset;
        // The row goes before the element it points to. The manager's current preset stays as it is.
        GetPresetList().DeleteItem(entry);
        preset->Delete();
        Actualise();
        SaveLibrary();
    });
}
