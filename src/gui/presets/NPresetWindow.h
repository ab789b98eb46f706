#pragma once

#include "data/files/NFileSystem.h"
#include "data/xml/NXMLItem.h"
#include "foundation/events/NEventParams.h"
#include "foundation/text/NString.h"
#include "foundation/time/NDateTime.h"
#include "gui/controls/NControl.h"
#include "gui/presets/NPresetListBox.h"
#include "gui/presets/NPresetTreeControl.h"
#include "gui/widgets/NButton.h"
#include "presets/NPresetTree.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class NLayout;
class NPresetManagerBase;
class NSplitter;

/// The preset window of one preset manager: the folders of the manager's library as a tree on the left
/// ("tree", captioned "Folders", the root row "Default"), the presets of the selected folder on the right
/// ("listbox", captioned "Presets", by name or by picture as the manager's view shows them, in as many
/// columns as the width holds), a row of buttons under each, and the Close button.
///
/// The user selects a folder by click or keys; double click, Enter or "Load" loads the selected preset
/// into the managed object. The folder buttons "add", "rename", "delete", "export" and "import" and the
/// preset buttons "load", "add", "replace" and "delete" run the window's commands; "Add" and "Replace"
/// of a preset close the window. The buttons take no tab stop. "rename" and "delete" of the folders are
/// enabled while a folder other than the root is selected; "load", "replace" and "delete" of the presets
/// while the list has entries.
///
/// The window works on its own copy of the library file, read when it is built (`NLoadPresetLibraryFile`;
/// converted presets are compressed and written back at once). A missing file gives an empty library
/// named `libraryName` + "presets" twice. A file that exists but cannot be read (locked, damaged, cut
/// short) gives the root folder only and the load error (`GetLoadError`), and no command writes over it
/// while it stays unreadable. Before a command changes the library it calls `PrepareChange`: when the file
/// differs from what the window read or wrote last (size and last-write time), the window reads it again
/// and rebuilds the tree and the list keeping the selected folder and preset by path and name, so that
/// presets added meanwhile (the preset menu, the manager's "Add", the exchange, another window) survive.
///
/// Ids: the window `libraryName` + "presets" (which keys its window-state file), "splitter", "tree",
/// "listbox"; the window state keeps the position, size, splitter, open and selected folders and the
/// selected preset. When the window opens, the manager's current preset is selected, also after the saved
/// state was applied (two passes: the tree and the window first, then the list against its filled rows).
///
/// Lifetimes: the manager's view owns the window by default and deletes it with the manager. A window
/// that outlives its manager (the view not owning it) sees `GetManager` answer null and its commands do
/// nothing. Commands hold watches of the window across every modal step (question, prompt, file dialog,
/// message box) and stop without touching anything once it is gone.
///
/// GUI thread only.
class NPresetWindow : public NWindow {
public:
    /// The folder buttons, in the order of their row.
    enum class FolderButton : int32_t { Add = 0, Rename, Delete, Export, Import };
    /// The preset buttons, in the order of their row.
    enum class PresetButton : int32_t { Load = 0, Add, Replace, Delete };

    static constexpr int32_t kFolderButtonCount = 5;
    static constexpr int32_t kPresetButtonCount = 4;
    /// The list's least client size, in style units.
    static constexpr int32_t kMinimalListWidth = 150;
    static constexpr int32_t kMinimalListHeight = 300;
    /// Added to the widest entry for the column width, in pixels.
    static constexpr int32_t kColumnGap = 10;

    /// Reads the library of `manager` and builds the window, owned by `parent`'s window (null: none);
    /// does not show it. The online exchange is not run here (`NShowPresetWindow` runs it when due). A
    /// folder without "Name" or folders nested too deeply throw their `NException`: no window is made.
    NPresetWindow(NPresetManagerBase& manager, NControl* parent);
    /// Hides the window when it is shown (which writes its state), then destroys the controls, the folder
    /// nodes and the library copy.
    ~NPresetWindow() override;

    // ---- NControl.

    /// The base, then the list's columns and the buttons' states; the entries are made again only when
    /// the folder's presets changed.
    void OnPlacementChanged() override;
    /// Rebuilds the list from the selected folder (the root when none is selected) keeping its selected
    /// index, sets the column width to the widest entry + `kColumnGap`, and the buttons' enabled states.
    void Actualise() override;
    /// Applies a saved window state in two passes (see the class comment); unknown paths, indexes out of
    /// range and nonsense values are ignored. Then selects the current preset found at construction, once
    /// per window.
    void LoadState(const NXMLItem& state) override;

    // ---- Selection.

    /// Selects the folder of `preset` (an element of the library copy) in the tree, scrolls it into view,
    /// shows its presets and selects the row of `preset`; no row when it has none (a preset without name).
    void SelectPreset(const NXMLItem* preset);
    /// The node at or below `node` that stands for `folder`, or null.
    static NPresetTree* FindByItem(NPresetTree* node, const NXMLItem* folder) noexcept;
    /// The tree's selected folder; null only while nothing is selected.
    NPresetTree* GetSelectedFolder() const noexcept;
    /// The list's row at its selected index; null when that index is no row.
    NPresetListItem* GetSelectedEntry() const;
    /// The folder whose presets the list shows (the folder of the last `Actualise`).
    NPresetTree* GetShownFolder() const noexcept { return shownFolder_; }

    // ---- What the commands work on.

    /// The owning manager; null once it is gone.
    NPresetManagerBase* GetManager() const noexcept;
    /// The window's copy of the library: its root element.
    NXMLItem& GetLibrary() noexcept { return *library_; }
    const NString& GetLibraryPath() const noexcept { return libraryPath_; }
    /// The root folder; the window owns it with every node below it.
    NPresetTree& GetRootNode() const noexcept { return *root_; }
    NPresetTreeControl& GetFolderTree() const noexcept { return *tree_; }
    NPresetListBox& GetPresetList() const noexcept { return *list_; }
    NSplitter& GetSplitter() const noexcept { return *splitter_; }
    NButton& GetFolderButton(FolderButton button) const noexcept;
    NButton& GetPresetButton(PresetButton button) const noexcept;
    const NCloseButtonBar& GetCloseBar() const noexcept { return closeBar_; }
    /// The message of the failure to read an existing library; empty when it was read or did not exist.
    const NString& GetLoadError() const noexcept { return loadError_; }

    /// What `PrepareChange` kept of the selection.
    struct ChangeTarget {
        /// The selected folder is still there (by its path of names).
        bool folderKept = true;
        /// The selected preset is still there: among the folder's presets of its name (or without name),
        /// the one that holds the same, else the one at its place among them; false also when no preset
        /// was selected.
        bool presetKept = false;
    };
    /// Before a command changes the library: reads the library file again when it differs from what the
    /// window read or wrote last, rebuilding the tree and the list keeping the selected folder and preset;
    /// a file that has gone reads as the empty library it now is. Throws the load error when the library
    /// cannot be read, now or since the window opened, so that nothing is written over it. A command whose
    /// target was not kept does nothing.
    ChangeTarget PrepareChange();
    /// Writes the library copy to its file (`NSavePresetLibrary`: compressed, by temporary file and
    /// replacement) and remembers the file's size and time. Throws the file's `NException`, and the load
    /// error, writing nothing, while the file does not read.
    void SaveLibrary();
    /// `preset`'s index in library order, -1 when it is not in the library copy.
    int32_t IndexOf(const NXMLItem* preset) const;
    /// Makes `preset` the manager's current preset (`IndexOf`).
    void SetCurrentPreset(const NXMLItem* preset);
    /// Builds the folder nodes again from the library copy, keeping the selected folder, the top row and
    /// the open folders by their paths (the root when the selected folder is gone), then actualises the
    /// tree and the window. For commands that replaced folders and after a failed save.
    void RebuildTree();

    // ---- Commands, one per button (defined with the commands). Each follows the command frame: an
    // `NException` stops it and shows its message in the error box owned by the window.

    void OnFolderAdd();
    void OnFolderRename();
    void OnFolderDelete();
    void OnFolderExport();
    void OnFolderImport();
    /// Also double click and Enter in the list.
    void OnPresetLoad();
    void OnPresetAdd();
    void OnPresetReplace();
    void OnPresetDelete();

private:
    /// The library file as it is now.
    NFileStamp ReadFileStamp() const;
    /// The first read: a missing file gives the empty library, an unreadable one the load error.
    void ReadLibrary();
    void BuildControls();
    NButton& AddButton(NControl& parent, NLayout& row, const char* id, const char* caption, NStdIcon icon);
    /// The folder whose presets the list shows: the tree's selected folder, else the root, selected.
    NPresetTree& FolderToShow();
    /// Makes the list's rows for `folder` when `rebuild`, when it shows another folder or when the
    /// folder's presets changed; then the column width, the selection and the buttons' states.
    void FillList(NPresetTree& folder, bool rebuild);
    void MakeRows(NPresetTree& folder);
    bool RowsMatch(const NPresetTree& folder) const;
    void UpdateButtonStates();
    /// Reads the library again, keeping the selection; throws the load error.
    ChangeTarget Reload();
    /// Installs a library read anew with its folder nodes, keeping the tree's open and selected folders.
    void InstallLibrary(std::unique_ptr<NXMLItem> library, std::unique_ptr<NPresetTree> root);
    /// Shows `root` in the tree in place of the nodes it shows; under the window's write lock.
    void ReplaceTreeLocked(std::unique_ptr<NPresetTree> root);

    void OnTreeSelection(NOnNotifyParams& params);
    void OnButtonClick(NOnClickParams& params);
    void OnListDoubleClick(NOnClickParams& params);
    void OnListEnter(NOnNotifyParams& params);

    std::unique_ptr<NXMLItem> library_ = std::make_unique<NXMLItem>();
    NString libraryPath_;
    NString loadError_;
    /// What the window knows of the library file when it read or wrote it.
    NFileStamp fileStamp_;
    std::unique_ptr<NPresetTree> root_;
    /// Expires with the manager's view, that is with the manager.
    std::weak_ptr<const void> managerLife_;
    NPresetManagerBase* manager_ = nullptr;
    /// The current preset found at construction, selected again after the saved state; null once used.
    NXMLItem* pendingPreset_ = nullptr;
    NSplitter* splitter_ = nullptr;
    NPresetTreeControl* tree_ = nullptr;
    NPresetListBox* list_ = nullptr;
    std::array<NButton*, kFolderButtonCount> folderButtons_{};
    std::array<NButton*, kPresetButtonCount> presetButtons_{};
    NCloseButtonBar closeBar_;
    /// The folder the list rows were made for, every preset element of it (with or without a row) in
    /// order, and the widest row.
    NPresetTree* shownFolder_ = nullptr;
    std::vector<const NXMLItem*> shownPresets_;
    int32_t widestRow_ = 0;
};

/// The time the due test of the online exchange compares with: the local time, unless a test replaced
/// the clock (null restores it).
NDateTime NPresetExchangeNow();
void NSetPresetExchangeClock(NDateTime (*clock)()) noexcept;

/// Whether a library's online exchange is due: without a readable "LastOnlineExchange" (missing, or no
/// date and time), or when more than `intervalDays` whole days have passed since it.
bool NIsPresetExchangeDue(const NXMLItem& library, int32_t intervalDays);
