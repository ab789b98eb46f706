/*
 * Shows the files of the folder selected in a directory tree and keeps the list in step with it. A
 * selection in the tree arrives in OnFolderSelected, which calls Refresh; Refresh asks the tree
 * for the path, fills the list through the current filters and selects a file by name if one is
 * given. SetPath and SetFilters end in the same Refresh, so the folder is held by the tree alone.
 * LoadState restores in two passes and sets restoring_, so that a late notice from the tree does
 * not wipe what the list has restored.
 */
#include "gui/files/NFileSelector.h"

#include "data/files/NFileSystem.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NPathText.h"
#include "gui/controls/NControlGuards.h"
#include "gui/files/NDirectoryTreeControl.h"
#include "gui/files/NFileFilters.h"
#include "gui/files/NFileListBox.h"
#include "gui/widgets/NSplitter.h"

namespace {

constexpr int32_t kDefaultVisibleRows = 4;

const char* const kControlName = "File selector";
const char* const kControlHelp =
    "File selector contains a directory tree you use to move across the file system. In many cases the range "
    "is limited to a subtree to maintain better organisation. Next to the tree you can see list of files "
    "present in selected directory. There is a splitter between both of them you can use to change size of "
    "both of the lists.";

/// Every file would show the same picture: the filters admit a single extension.
bool ListShowsIcons(uint16_t options, const NFileFilterList* filters) {
    if ((options & kFileSelectorListIcons) == 0)
        return false;
    // kFileSelectorDefault is 0x76, which holds both 0x20 and 0x40: null filters or two extensions
    // give icons, a single extension gives none. Null has to be tested before the extensions are
    // counted.
    return (options & kFileSelectorNoIconsForOneExtension) == 0 || filters == nullptr ||
           NCountFilterExtensions(filters) != 1;
}

/// A missing root folder is made; a root that cannot be made leaves the tree empty below it.
void CreateRootFolder(const NString& rootPath) {
    try {
        // An NException is dropped silently, anything else is reported, and construction goes on
        // in both cases; Refresh then finds out whether the folder can be used.
        NCreatePath(rootPath);
    } catch (const NException&) {
    } catch (...) {
        NReportError(NString("SYSTEM EXCEPTION! NFileSelector::NFileSelector create root path ") + rootPath);
    }
}

/// Switches a control's "enablesavestate" off for a scope and back to what it was.
class NSaveStateSuspension {
public:
    explicit NSaveStateSuspension(NControl& control)
        : control_(control), saved_(control.GetState().enableSaveState) {
        // The old value was saved first, so a control that was already off stays off afterwards.
        // The destructor also runs when LoadState throws. The control must outlive this object,
        // which holds only a reference.
        control_.EditState().enableSaveState = false;
    }
    ~NSaveStateSuspension() { control_.EditState().enableSaveState = saved_; }
    NSaveStateSuspension(const NSaveStateSuspension&) = delete;
    NSaveStateSuspension& operator=(const NSaveStateSuspension&) = delete;

private:
    NControl& control_;
    bool saved_;
};

} // namespace

NFileSelector::NFileSelector(NControl* parent, NString id, const NString& rootPath,
                             const NFileFilterList* filters, uint16_t options)
    : NPanel(parent, std::move(id), false), filters_(filters) {
    EditState().helpGroup = true;
    const bool withTree = (options & kFileSelectorNoTree) == 0;
    NControl* cellParent = this;
    if (withTree) {
        splitter_ = &AddChild<NSplitter>("splitter", false);
        splitter_->SetGridSize(2, 1);
        splitter_->EditState().useParentHelp = true;
        SetLinkedControl(splitter_);
        cellParent = splitter_;
    }

    // Made even when it will be hidden, because GetPath, GetRelativePath and Refresh ask the tree
    // for the folder with or without a splitter.
    tree_ = &cellParent->AddChild<NDirectoryTreeControl>("DirectoryTree", rootPath, false,
                                                         (options & kFileSelectorTreeIcons) != 0);
    if ((options & kFileSelectorCaptions) != 0)
        tree_->SetCaption(NTranslate("Directory tree"), NCaptionType::Small);
    tree_->EditState().useParentHelp = true;
    tree_->SetMinimalVisibleRows(kDefaultVisibleRows);
    tree_->OnSelectionChange.AddHandler(this, &NFileSelector::OnFolderSelected);
    if ((options & kFileSelectorFolderCommands) != 0)
        tree_->AddCommandButtons(nullptr, false);
    tree_->OnSelectionChange.AddHandler(&changeEvent, &NNotifyEvent::Relay);

    list_ = &cellParent->AddChild<NFileListBox>("FileList", false, ListShowsIcons(options, filters));
    if ((options & kFileSelectorCaptions) != 0)
        list_->SetCaption(NTranslate("Available files"), NCaptionType::Small);
    list_->EditState().useParentHelp = true;
    list_->SetMinimalVisibleRows(kDefaultVisibleRows);
    list_->doubleClickEvent.AddHandler(this, &NFileSelector::OnListDoubleClick);
    if ((options & kFileSelectorFileCommands) != 0)
        list_->AddCommandButtons(nullptr, false);
    list_->OnSelect.AddHandler(&changeEvent, &NNotifyEvent::Relay);
    list_->clickEvent.AddHandler(this, &NFileSelector::OnListClick);

    if (withTree) {
        splitter_->SetCellControl(0, 0, tree_);
        splitter_->SetCellControl(1, 0, list_);
    } else {
        tree_->SetVisible(false);
        SetLinkedControl(list_);
    }
    // Must precede the first Refresh, which would otherwise find a missing root unreachable and
    // disable the list.
    CreateRootFolder(rootPath);
    restoreSettled_.AddHandler(this, &NFileSelector::OnRestoreSettled);
    Refresh(NString());
}

NFileSelector::~NFileSelector() = default;

NString NFileSelector::GetPath() const {
    NControlReadLock lock(*this);
    return tree_->GetPath();
}

NString NFileSelector::GetRootPath() const {
    NControlReadLock lock(*this);
    return tree_->GetRootPath();
}

NString NFileSelector::GetRelativePath() const {
    NControlReadLock lock(*this);
    return tree_->GetRelativePath();
}

NString NFileSelector::GetSelectedFileName() const {
    NControlReadLock lock(*this);
    return list_->GetSelectedFileName();
}

void NFileSelector::SetPath(const NString& relativePath, const NString& fileName) {
    NControlWriteLock lock(*this);
    tree_->SelectPath(relativePath, false);
    Refresh(fileName);
}

void NFileSelector::SetFilters(const NFileFilterList* filters) {
    NControlWriteLock lock(*this);
    // Read before the refill, which replaces the items and with them the selection. The getter
    // takes the read lock while this method holds the write lock, so the guards have to nest on
    // one thread.
    const NString selected = GetSelectedFileName();
    filters_ = filters;
    Refresh(selected);
}

void NFileSelector::SelectFile(const NString& name) {
    NControlWriteLock lock(*this);
    const int32_t index = list_->FindItem(name);
    if (index >= 0)
        list_->SelectOnly(index, false);
}

void NFileSelector::Refresh(const NString& fileName) {
    NControlWriteLock lock(*this);
    const NString folder = GetPath();
    // The empty path is the computer: it holds drives, not files.
    bool reachable = false;
    try {
        reachable = !folder.IsEmpty() && NDirectoryReachable(folder);
    } catch (const NException&) {
    }
    if (!reachable) {
        // The disabled state is more than looks: OnFolderSelected reads it to tell a filled list
        // from one that was merely emptied.
        list_->SetEnabled(false);
        list_->DeleteAllItems();
        return;
    }
    list_->SetEnabled(true);
    if (list_->Fill(folder, filters_) && !fileName.IsEmpty())
        SelectFile(fileName);
}

void NFileSelector::SetMinVisibleRows(int32_t rows) {
    NControlWriteLock lock(*this);
    tree_->SetMinimalVisibleRows(rows);
    list_->SetMinimalVisibleRows(rows);
}

void NFileSelector::GetHelpText(NXMLItem& item) {
    NControlReadLock lock(*this);
    NPanel::GetHelpText(item);
    item.SetAttribute("controlname", NTranslate(kControlName));
    item.SetAttribute("control", NTranslate(kControlHelp));
}

bool NFileSelector::HasItemHints() {
    return true;
}

void NFileSelector::LoadState(const NXMLItem& item) {
    NControlWriteLock lock(*this);
    {
        // The tree first: it restores the folder the list is then filled from.
        const NSaveStateSuspension listWaits(*list_);
        NPanel::LoadState(item);
    }
    Refresh(NString());
    {
        // The second pass is for the list, now filled from the restored folder; the tree is left
        // out so that it does not restore its folder once more after the list was filled.
        const NSaveStateSuspension treeWaits(*tree_);
        NPanel::LoadState(item);
    }
    // The tree announces its restored folder by a posted event, which arrives after the list took its
    // own state. The marker posted behind it ends the time in which that announcement is not a reason
    // to refill the list.
    restoring_ = true;
    restoreSettled_.Post(&gEventProcessor, NOnNotifyParams{nullptr, this});
}

void NFileSelector::OnRestoreSettled(NOnNotifyParams&) {
    restoring_ = false;
}

void NFileSelector::OnFolderSelected(NOnNotifyParams&) {
    bool listed = false;
    {
        NControlReadLock lock(*this);
        // A restored folder that the list already shows needs no refill, which would lose the
        // restored selection. If the user picks another folder before the marker arrives,
        // GetFolder differs from GetPath and the list is refilled after all. Once restoring_ is
        // false, each notice refills, even for the same folder.
        listed = restoring_ && list_->GetState().enabled && list_->GetFolder() == GetPath();
    }
    if (!listed)
        Refresh(NString());
    FolderChanged.Post(&gEventProcessor, NOnNotifyParams{nullptr, this});
}

void NFileSelector::OnListDoubleClick(NOnClickParams&) {
    NString folderName;
    {
        NControlReadLock lock(*this);
        const NFileListBoxItem* item = list_->GetSelectedItem();
        if (item == nullptr)
            return;
        if (!item->IsFolder()) {
            FileActivated.Post(&gEventProcessor, NOnNotifyParams{nullptr, this});
            return;
        }
        // Copied while the lock is held: SetPath refills the list, and the item pointer must not
        // be used after that.
        folderName = item->name;
    }
    // With Music selected and a double click on Live, the tree is sent to Music/Live.
    SetPath(NJoinPath(GetRelativePath(), folderName), NString());
}

void NFileSelector::OnListClick(NOnClickParams&) {
    // Posted without looking at the selection, so a receiver must be ready for an empty
    // GetSelectedFileName.
    FileClicked.Post(&gEventProcessor, NOnNotifyParams{nullptr, this});
}
