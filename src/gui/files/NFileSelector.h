#pragma once

#include "data/files/NDirectoryIterator.h"
#include "gui/controls/NControl.h"
#include "gui/widgets/NStatic.h"

#include <cstdint>

class NDirectoryTreeControl;
class NFileListBox;
class NSplitter;

/// The options of `NFileSelector` (and of `NFileDialog`, which hands them on), combined as bits.
enum NFileSelectorOptions : uint16_t {
    /// The tree is captioned "Directory tree", the list "Available files" (small captions).
    kFileSelectorCaptions = 0x01,
    /// Create, Rename and Delete under the tree and, for a tree over the whole file system, the folder
    /// shortcuts and Drives.
    kFileSelectorFolderCommands = 0x02,
    /// Rename and Delete under the file list.
    kFileSelectorFileCommands = 0x04,
    kFileSelectorTreeIcons = 0x10,
    kFileSelectorListIcons = 0x20,
    /// With `kFileSelectorListIcons`: no list icons when the filters hold exactly one extension in all
    /// (every file would show the same picture). Decided once, from the filters given at construction.
    kFileSelectorNoIconsForOneExtension = 0x40,
    /// No tree and no splitter: the list fills the selector; the tree exists hidden and still holds the
    /// folder.
    kFileSelectorNoTree = 0x80,
    /// What the file dialogs of the library use.
    kFileSelectorDefault = 0x76,
};

/// A folder tree beside a file list, in a splitter the user drags to share the width between them.
///
/// The user picks a folder in the tree (click, keys, the tree's commands), which refills the list with the
/// files of that folder that pass the filters; a click on a file selects it, a double click on a file
/// activates it, a double click on a folder item goes into that folder. The tree and the list are
/// "DirectoryTree" and "FileList", the splitter "splitter".
///
/// Events, all posted to the global event processor with the selector as sender: `FolderChanged` (the tree
/// selected another folder, or was given a new root), `FileClicked` (a left click in the list),
/// `FileActivated` (a double click on a file). `changeEvent` follows both the tree's and the list's
/// selection. Code that sets the folder or the file posts nothing.
///
/// The filters are the caller's and must outlive the selector, or be replaced first (`SetFilters`); null
/// lists every file.
///
/// State: the children's (splitter ratios, tree, list), restored tree first, so that the list's saved
/// selection and scroll position apply to the folder the tree restored. A folder that is gone leaves the
/// list empty and disabled.
///
/// GUI thread only; every operation takes the window lock (write to change, read to ask).
class NFileSelector : public NPanel {
public:
    /// `rootPath` limits the tree to that folder, which is created when missing; empty: the whole file
    /// system. `options`: `NFileSelectorOptions`.
    NFileSelector(NControl* parent, NString id, const NString& rootPath, const NFileFilterList* filters,
                  uint16_t options);
    ~NFileSelector() override;

    /// The full path of the folder selected in the tree, or the root path when none is.
    NString GetPath() const;
    NString GetRootPath() const;
    /// The selected folder relative to the root; empty when none is selected.
    NString GetRelativePath() const;
    /// The name of the selected list item when it is a file, else empty.
    NString GetSelectedFileName() const;
    /// Selects the folder `relativePath` (or the deepest existing folder on its way) without notice and
    /// refills the list, selecting `fileName` when it is listed.
    void SetPath(const NString& relativePath, const NString& fileName);
    /// Lists with other filters, keeping the selected file when it is still listed.
    void SetFilters(const NFileFilterList* filters);
    const NFileFilterList* GetFilters() const noexcept { return filters_; }
    /// Makes the file of that name (without regard to case) the only selection, without notice; nothing
    /// when it is not listed.
    void SelectFile(const NString& name);
    /// Refills the list from the selected folder and selects `fileName` when it is listed. A folder that
    /// cannot be reached or read leaves the list empty and disabled.
    void Refresh(const NString& fileName);
    /// The rows that the tree and the list each ask room for.
    void SetMinVisibleRows(int32_t rows);

    NDirectoryTreeControl& GetTree() const noexcept { return *tree_; }
    NFileListBox& GetList() const noexcept { return *list_; }
    /// Null with `kFileSelectorNoTree`.
    NSplitter* GetSplitter() const noexcept { return splitter_; }

    void GetHelpText(NXMLItem& item) override;
    bool HasItemHints() override;
    void LoadState(const NXMLItem& item) override;

    NNotifyEvent FolderChanged;
    NNotifyEvent FileClicked;
    NNotifyEvent FileActivated;

private:
    void OnFolderSelected(NOnNotifyParams& params);
    void OnListDoubleClick(NOnClickParams& params);
    void OnListClick(NOnClickParams& params);
    void OnRestoreSettled(NOnNotifyParams& params);

    const NFileFilterList* filters_ = nullptr;
    NSplitter* splitter_ = nullptr;
    NDirectoryTreeControl* tree_ = nullptr;
    NFileListBox* list_ = nullptr;
    /// From a state load until the events it caused are delivered.
    bool restoring_ = false;
    NNotifyEvent restoreSettled_;
};
