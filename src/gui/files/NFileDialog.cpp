/*
 * Runs a window in which the user picks an existing file or, in save mode, names one to write. The
 * selector holds the current folder and selection; its events update the path and file name
 * fields, while entered and remembered folders pass through `GoToPath`, which checks them before
 * the selector moves. The OK button goes through `OnOK` to `Finish`, which may ask about
 * overwriting before it closes the window. `fileNameField_` is made only in save mode and
 * `filterButton_` only when there are filters, so code that uses them has to establish that first.
 * Saved state restores the filter before the folder and the folder before the file name.
 */
#include "gui/files/NFileDialog.h"

#include "data/files/NFileSystem.h"
#include "data/files/NPathNames.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/containers/NStringList.h"
#include "foundation/text/NBaseLetter.h"
#include "foundation/text/NFormatter.h"
#include "foundation/text/NPathText.h"
#include "gui/controls/NControlGuards.h"
#include "gui/dialogs/NMessageBoxes.h"
#include "gui/files/NDirectoryTreeControl.h"
#include "gui/files/NFileListBox.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NMenu.h"
#include "gui/widgets/NStatic.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int32_t kVisibleRows = 16;
/// What the tree and the list keep when the screen is too small for `kVisibleRows`.
constexpr int32_t kFewestVisibleRows = 4;
constexpr int32_t kFieldBorder = 4;

const char* const kDialogHelp =
    "<p><name>File selection window</name> serves to select a file to save data to or load from. You can see "
    "a file selector in the middle of the window. File selector contains a directory tree you use to move "
    "across the file system. In many cases the range is limited to a subtree to maintain better "
    "organisation. "
    "Next to the tree you can see list of files present in selected directory. There is a splitter between "
    "both of them you can use to change size of both of the lists.</p>";
const char* const kPathHelp =
    "<name>Path</name> contains current path. Write a different one and press enter to get into it.";
const char* const kFileNameHelp =
    "<name>Filename</name> contains current filename to save data to. It is modified automatically when you "
    "select an existing file or you can modify it manually.";
const char* const kFilterHelp =
    "<name>Filter button</name> changes current filter, which modifies files shown in the file list. It may "
    "also define resulting file extension.";
const char* const kNotAccessible = "Sorry, this directory is not accessible.";
const char* const kSelectFile = "You have to select a file.";
const char* const kRewrite = "Are you sure you want to rewrite file \"{0}\"?";

// Compares whole pieces between separators: "a/../b" holds a parent step, while "a..b" and "..."
// do not.
bool HoldsParentStep(const NString& path) {
    NStringList pieces;
    path.Split(u'/', pieces);
    for (const NString& piece : pieces)
        if (piece == NString(".."))
            return true;
    return false;
}

/// A folder typed or remembered, made relative to `root` in the form the tree finds: '/' separators; a
/// full path inside the root loses the root. False for a text that leads out of the root (a parent step).
bool NormalizeFolder(const NString& text, const NString& root, NString& folder) {
    NString path = text.Trimmed();
    // Done before any check, because `HoldsParentStep` splits at '/' only; "a\..\b" would
    // otherwise pass as one piece.
    path.ReplaceCharacter(u'\\', NString("/"));
    if (!root.IsEmpty()) {
        // A changed result is the sign that the text was a full path below the root: with the root
        // "/data", "/data/a" becomes "a", while a typed "a" stays as it is. A result that climbs
        // out with ".." is not taken over.
        const NString relative = NMakeRelativePath(path, root);
        if (relative != path && !HoldsParentStep(relative))
            path = relative;
    }
    // `folder` is written only on success, so the caller must not use it after a false.
    if (HoldsParentStep(path))
        return false;
    folder = path;
    return true;
}

/// A name typed in save mode names a file of the folder shown, not one elsewhere.
bool IsPlainFileName(const NString& name) {
    // Both separators are refused on every platform, so a name with a backslash is turned down
    // even where the file system would allow it.
    return name.Find(u'/', 0) < 0 && name.Find(u'\\', 0) < 0;
}

/// Holds the window manager's forced cursor off while a modal dialog runs and puts it back on every way out.
class NForcedCursorRelease {
public:
    NForcedCursorRelease() : windows_(NGetWindowManager()) {
        // There may be no window manager, in which case both ends do nothing. The forced cursor
        // has to be read before it is released, or there would be nothing to put back.
        if (windows_ != nullptr) {
            saved_ = windows_->GetForcedCursor();
            windows_->RestoreMouseState(-1);
        }
    }
    ~NForcedCursorRelease() {
        // The manager is fetched again because it may have gone or been replaced while the dialog
        // ran; the kept pointer is used only if it is still the current one.
        if (windows_ != nullptr && NGetWindowManager() == windows_)
            windows_->RestoreMouseState(saved_);
    }
    // A copy would put the cursor back a second time, and at the wrong moment.
    NForcedCursorRelease(const NForcedCursorRelease&) = delete;
    NForcedCursorRelease& operator=(const NForcedCursorRelease&) = delete;

private:
    NWindows* windows_ = nullptr;
    int32_t saved_ = -1;
};

} // namespace

// Keeps the pointer to `filters` and does not copy the list, so the list must outlive the dialog.
// Null is allowed and means no filters.
NFileDialog::NFileDialog(const NString& identifier, bool saveMode, const NString& caption,
                         const NFileFilterList* filters, const NString& rootPath, uint16_t selectorOptions)
    : NControl(nullptr, identifier), filters_(filters), initialRoot_(rootPath), saveMode_(saveMode) {
    // The edges of the area are inclusive, hence the + 1: a width from 0 to 1919 is 1920 pixels
    // and gives a first width of 640.
    const NRect area = NGetWorkAreaForControl(this);
    CreateTopLevelWindow(nullptr, caption, true, {0, 0},
                         {(area.right - area.left + 1) / 3, (area.bottom - area.top + 1) / 3});
    NControlWriteLock lock(*this);
    // `SaveState` and `LoadState` pass the selector and the custom container their own items by
    // hand.
    EditState().saveSubcontrolState = false;
    SetCaptionFlags(GetCaptionFlags() & ~kCaptionHelp);
    SetHelpText(NTranslate(kDialogHelp));

    pathField_ = &AddChild<NEdit>("path", NString(), true);
    AddLabeledControl(NTranslate("Path"), pathField_);
    pathField_->SetLayoutBorder(pathField_->GetLayoutBorderX(), kFieldBorder);
    pathField_->enterEvent.AddHandler(this, &NFileDialog::OnPathEntered);
    pathField_->SetHelpText(NTranslate(kPathHelp));
    // Hidden and not left out, because the folder and state methods use `pathField_` without a
    // null test.
    if ((selectorOptions & kFileSelectorNoTree) != 0)
        pathField_->SetVisible(false);

    selector_ = &AddChild<NFileSelector>("fileselector", rootPath, filters, selectorOptions);
    selector_->SetMinVisibleRows(kVisibleRows);
    SetLinkedControl(selector_);
    // Connected before the filter or the first refresh below can change anything. The folder
    // handler touches only the path field and the selector, and both exist by now.
    selector_->FolderChanged.AddHandler(this, &NFileDialog::OnFolderChanged);
    selector_->FileClicked.AddHandler(this, &NFileDialog::OnFileClicked);
    selector_->FileActivated.AddHandler(this, &NFileDialog::OnFileActivated);

    NStatic* fileNameLabel = nullptr;
    if (saveMode_) {
        fileNameLabel = &AddChild<NStatic>("filenamelabel", NMakeTextContent(NTranslate("Filename")));
        fileNameLabel->SetLayoutRatio(0, fileNameLabel->GetLayoutRatioY());
        fileNameField_ = &AddChild<NEdit>("filename", NString(), true);
        fileNameField_->SetLayoutBorder(kFieldBorder, kFieldBorder);
        fileNameField_->SetHelpText(NTranslate(kFileNameHelp));
    }

    NStatic* filterLabel = nullptr;
    if (GetFilterCount() > 0) {
        filterLabel = &AddChild<NStatic>("filterlabel", NMakeTextContent(NTranslate("Filter")));
        filterLabel->SetLayoutRatio(0, filterLabel->GetLayoutRatioY());
        filterButton_ = &AddChild<NButton>("filter", NMakeTextContent(NTranslate("Filter")), this,
                                           &NFileDialog::OnFilterClick);
        // A single filter is shown on the button but leaves nothing to choose; `ShowFilterMenu`
        // likewise does nothing below two.
        filterButton_->SetEnabled(GetFilterCount() > 1);
        filterButton_->SetHelpText(NTranslate(kFilterHelp));
        filterButton_->SetAttachedControl(filterLabel);
        ApplyFilter();
    } else {
        selector_->Refresh(NString());
    }

    custom_ = &AddChild<NContainer>("custom");

    const NOkCancelButtonBar bar = NMakeOkCancelButtonBar(*this, true);
    // The button must not end the modal run by its own value: `OnOKClick` checks the choice first,
    // and `Finish` closes the window.
    bar.ok->SetModalValue(kModalNone);
    bar.ok->clickEvent.AddHandler(this, &NFileDialog::OnOKClick);
    MakeLayout<NLayoutBottom>().AddControl(*custom_);
    if (filterButton_ != nullptr) {
        auto& row = MakeLayout<NLayoutBottom>();
        row.AddControl(*filterLabel);
        row.AddControl(*filterButton_);
        filterButton_->SetLayoutBorder(kFieldBorder, kFieldBorder);
    }
    if (saveMode_) {
        auto& row = MakeLayout<NLayoutBottom>();
        row.AddControl(*fileNameLabel);
        row.AddControl(*fileNameField_);
        fileNameField_->SetFocus();
    } else {
        selector_->GetList().SetFocus();
    }
    unreachablePathEvent_.AddHandler(this, &NFileDialog::OnUnreachablePathPosted);
}

NFileDialog::~NFileDialog() {
    currentFilters_.Clear();
    filterMenu_.reset();
}

int32_t NFileDialog::ShowModal(NWindowOwner owner) {
    // Held until this method returns, so the cursor comes back on the cancelled path below as well
    // as on the normal one.
    const NForcedCursorRelease cursor;
    if (!owner.KeepsOwner())
        SetOwner(owner.GetControl());
    // Has to follow `SetOwner`, since the owner decides which work area is measured.
    FitRowsIntoWorkArea();
    NControl* ownerControl = owner.KeepsOwner() ? GetOwner() : owner.GetControl();
    // Taken before the modal run, during which the owner may be destroyed; afterwards the raw
    // pointer is only compared with null. Without an owner the result is passed on unchanged.
    const NControlWatch ownerWatch = ownerControl != nullptr ? ownerControl->Watch() : NControlWatch();
    const int32_t result = NControl::ShowModal(owner);
    // The host may have closed the owner's editor meanwhile: then nothing was chosen.
    if (ownerControl != nullptr && !ownerWatch.IsAlive())
        return kModalCancelled;
    return result;
}

void NFileDialog::FitRowsIntoWorkArea() {
    NControlWriteLock lock(*this);
    // Leaves alone a dialog whose minimal size is not automatic or has already been worked out, so
    // a later call does not measure again.
    if (!GetState().autoDetectMinimalSize || GetState().minimalSizeDetected)
        return;
    NControl* owner = GetOwner();
    const NRect area = NGetWorkAreaForControl(owner != nullptr ? owner : this);
    const int32_t available = area.bottom - area.top + 1;
    // Measured with the fewest rows (sizes only grow), in the owner's style; each further row costs the
    // taller of the two rows, up to the rows wanted.
    selector_->SetMinVisibleRows(kFewestVisibleRows);
    ApplyDefaultSizes();
    ComputeMinimalSizes();
    // The 1 keeps the division below from dividing by zero when both controls report a height of
    // 0.
    const int32_t rowHeight =
        std::max({selector_->GetTree().GetRowHeight(), selector_->GetList().GetItemHeight(), 1});
    const int32_t spare = available - GetMinimalSize().height;
    // With 1000 pixels available, 800 needed for 4 rows and rows of 20, 200 are spare and give 10
    // more rows, 14 in all. A spare of 400 would give 20 but is held to 12, so 16 rows; a negative
    // spare leaves 4.
    const int32_t rows =
        kFewestVisibleRows + std::clamp(spare / rowHeight, 0, kVisibleRows - kFewestVisibleRows);
    selector_->SetMinVisibleRows(rows);
}

// ---- Filters.

int32_t NFileDialog::GetFilterCount() const noexcept {
    return filters_ != nullptr ? filters_->GetCount() : 0;
}

const NFileFilter* NFileDialog::GetSelectedFilter() const noexcept {
    // Without filters the count is 0, so every index ends here and the result is null. Otherwise
    // the pointer leads into the caller's list.
    if (filterIndex_ < 0 || filterIndex_ >= GetFilterCount())
        return nullptr;
    return &(*filters_)[filterIndex_];
}

// The extension that a saved name gets without being typed. A filter for "png" alone gives "png";
// one for "jpg" and "jpeg", or for "*", gives an empty string, and the name is then taken as
// typed.
NString NFileDialog::GetSingleExtension() const {
    const NFileFilter* filter = GetSelectedFilter();
    if (filter == nullptr || filter->extensions.GetCount() != 1)
        return NString();
    const NString& extension = filter->extensions[0];
    return extension == NString("*") ? NString() : extension;
}

NString NFileDialog::GetFilterLabel(int32_t index) const {
    if (index < 0 || index >= GetFilterCount())
        return NString();
    const NFileFilter& filter = (*filters_)[index];
    const NString extensions = filter.extensions.Join(NString(";"));
    // A filter named Images for jpg and jpeg reads "Images (jpg;jpeg)"; without extensions the
    // empty brackets are left out.
    if (extensions.IsEmpty())
        return NFormatter("{0}").Arg(filter.name).GetText();
    return NFormatter("{0} ({1})").Arg(filter.name).Arg(extensions).GetText();
}

void NFileDialog::SelectFilter(int32_t index) {
    NControlWriteLock lock(*this);
    if (index < 0 || index >= GetFilterCount())
        return;
    filterIndex_ = index;
    ApplyFilter();
}

void NFileDialog::ApplyFilter() {
    NControlWriteLock lock(*this);
    const NFileFilter* filter = GetSelectedFilter();
    if (filter == nullptr) {
        selector_->SetFilters(nullptr);
        if (filterButton_ != nullptr)
            filterButton_->SetVisible(false);
        return;
    }
    // The selector is given the address of this list, so it has to be a member and not a local. It
    // holds just the chosen filter, copied from the caller's list.
    currentFilters_.Clear();
    currentFilters_.Add(*filter);
    selector_->SetFilters(&currentFilters_);
    // Needs no null test: a selected filter means a count above 0, and the constructor then makes
    // the button before it first calls this method.
    filterButton_->SetVisible(true);
    filterButton_->SetContent(NMakeTextContent(GetFilterLabel(filterIndex_)));
}

void NFileDialog::ShowFilterMenu() {
    if (GetFilterCount() < 2)
        return;
    auto menu = std::make_unique<NMenu>(this, "FilterMenu");
    // The filter's index serves as the item's id, so `OnFilterChosen` can pass the chosen id
    // straight to `SelectFilter`.
    for (int32_t i = 0; i < GetFilterCount(); ++i)
        menu->AddItem(GetFilterLabel(i), std::nullopt, i);
    menu->OnChosen.AddHandler(this, &NFileDialog::OnFilterChosen);
    // Kept in a member so that the menu outlives this call and `OnFilterChosen` can still read it.
    // The assignment deletes the menu of the previous click.
    filterMenu_ = std::move(menu);
    filterMenu_->Show(this);
}

void NFileDialog::OnFilterClick(NOnClickParams&) {
    ShowFilterMenu();
}

void NFileDialog::OnFilterChosen(NOnNotifyParams& params) {
    // Ignores an event whose sender is not the menu held now, such as one replaced by a later
    // click.
    if (filterMenu_ == nullptr || params.sender != static_cast<NObject*>(filterMenu_.get()))
        return;
    const int32_t chosen = filterMenu_->GetChosenId();
    if (chosen >= 0)
        SelectFilter(chosen);
}

// ---- Folder and file.

NString NFileDialog::GetRootPath() const {
    return selector_->GetRootPath();
}

NString NFileDialog::GetPath() const {
    return selector_->GetRelativePath();
}

NString NFileDialog::GetFileName() const {
    NControlReadLock lock(*this);
    if (!saveMode_)
        return selector_->GetSelectedFileName();
    const NString name = fileNameField_->GetText().Trimmed();
    const NString extension = GetSingleExtension();
    // An empty name stays empty and does not become a bare ".txt", so that `OnOK` can refuse it.
    // With the filter "txt", "notes" gives "notes.txt"; `PutFileName` takes the same ending off
    // again for display.
    if (name.IsEmpty() || extension.IsEmpty())
        return name;
    return name + NString(".") + extension;
}

NString NFileDialog::GetFilePath() const {
    // One lock spans both reads, so the folder and the name belong to the same moment.
    NControlReadLock lock(*this);
    return NJoinPath(selector_->GetPath(), GetFileName());
}

void NFileDialog::SetPath(const NString& path, bool keep) {
    GoToPath(path, keep, true);
}

bool NFileDialog::GoToPath(const NString& path, bool keep, bool report) {
    NString folder;
    bool reachable = NormalizeFolder(path, GetRootPath(), folder);
    if (reachable) {
        try {
            // Joined with the selector's present root, which can differ from `initialRoot_`.
            reachable = NDirectoryReachable(NJoinPath(GetRootPath(), folder));
        } catch (const NException&) {
            reachable = false;
        }
    }
    if (!reachable) {
        if (report)
            NShowErrorMessage(NMakeTextContent(NTranslate(kNotAccessible)), this);
        return false;
    }
    // Locked only now, so that neither the disk query nor the message box above runs under the
    // write lock taken here.
    NControlWriteLock lock(*this);
    selector_->SetPath(folder, NString());
    // Replaces what was typed with the selector's own form of the path.
    UpdatePathField();
    // With `keep` the field's flag goes off, and `LoadState` takes that as the sign to leave this
    // folder alone. Any later move without `keep`, such as one by the user, turns it on again.
    pathField_->EditState().enableSaveState = !keep;
    return true;
}

void NFileDialog::SetFileName(const NString& name, bool keep) {
    NControlWriteLock lock(*this);
    selector_->SelectFile(name);
    // The flag on the selector guards the name: while it is off, `LoadState` skips both the
    // selector's state and the remembered file name.
    selector_->EditState().enableSaveState = !keep;
    if (saveMode_)
        PutFileName(name);
}

// For save mode only, since `fileNameField_` is null otherwise; both callers test the mode first.
void NFileDialog::PutFileName(const NString& name) {
    NString shown = name;
    const NString extension = GetSingleExtension();
    // With the extension "txt", "notes.TXT" has 9 characters and is cut to 9 - 3 - 1 = 5, "notes".
    // The length test keeps ".txt" whole, which would otherwise leave an empty field.
    if (!extension.IsEmpty() && NCompareNoCase(NGetFileExtension(shown), extension) == 0 &&
        shown.GetLength() > extension.GetLength() + 1)
        shown = shown.Mid(0, shown.GetLength() - extension.GetLength() - 1);
    fileNameField_->SetText(shown);
    // The whole name is selected, so that typing replaces it.
    fileNameField_->SetSelection(0, shown.GetLength());
}

void NFileDialog::UpdatePathField() {
    NControlWriteLock lock(*this);
    pathField_->SetText(GetPath());
}

void NFileDialog::TakeSelectedFileName() {
    if (!saveMode_)
        return;
    NControlWriteLock lock(*this);
    const NString name = selector_->GetSelectedFileName();
    // Without a selected file the name already typed is left as it is.
    if (!name.IsEmpty())
        PutFileName(name);
}

void NFileDialog::OnPathEntered(NOnNotifyParams&) {
    SetPath(pathField_->GetText(), false);
}

void NFileDialog::OnFolderChanged(NOnNotifyParams&) {
    UpdatePathField();
}

void NFileDialog::OnFileClicked(NOnNotifyParams&) {
    TakeSelectedFileName();
}

void NFileDialog::OnFileActivated(NOnNotifyParams&) {
    const NFileListBoxItem* item = selector_->GetList().GetSelectedItem();
    if (item == nullptr)
        return;
    // Activating a folder opens it and keeps the dialog open; only a file goes on to `Finish`.
    if (item->IsFolder()) {
        SetPath(NJoinPath(GetPath(), item->name), false);
        return;
    }
    // Has to come before `Finish`, which in save mode builds the path for its overwrite question
    // from the file name field.
    TakeSelectedFileName();
    Finish(kModalAccepted);
}

// ---- Closing.

void NFileDialog::OnOKClick(NOnClickParams&) {
    OnOK();
}

void NFileDialog::OnOK() {
    const NString folder = selector_->GetPath();
    const NString name = GetFileName();
    bool usable = !folder.IsEmpty() && !name.IsEmpty() && IsPlainFileName(name);
    if (usable) {
        const NString path = NJoinPath(folder, name);
        try {
            // When saving, the target may be missing but must not be a folder; when opening, it
            // must exist and not be a folder. A query that throws counts as not usable, and the
            // dialog stays open.
            usable = saveMode_ ? !NDirectoryExists(path) : NPathExists(path) && !NDirectoryExists(path);
        } catch (const NException&) {
            usable = false;
        }
    }
    if (!usable) {
        NShowInformationMessage(NMakeTextContent(NTranslate(kSelectFile)), this);
        return;
    }
    Finish(kModalAccepted);
}

void NFileDialog::Finish(int32_t result) {
    // Only an accepted save with the confirmation switched on can be held back here; any other
    // result closes the window at once.
    if (result == kModalAccepted && saveMode_ && confirmOverwrite_) {
        const NString path = GetFilePath();
        bool exists = false;
        try {
            exists = NPathExists(path);
        } catch (const NException&) {
        }
        if (exists) {
            const NControlWatch self = Watch();
            const bool rewrite = NShowQuestionMessage(
                NMakeTextContent(NFormatter(NTranslate(kRewrite)).Arg(path).GetText()), this, false);
            // The dialog may be destroyed while the question is open, so the watch is tested
            // before anything of this object is touched again. Answering no leaves the dialog open
            // for another name.
            if (!self.IsAlive() || !rewrite)
                return;
        }
    }
    CloseWindow(result);
}

// ---- State.

bool NFileDialog::SaveState(NXMLItem& item) {
    NControlReadLock lock(*this);
    NControl::SaveState(item);
    NXMLItem& selectorState = *item.GetOrCreateSubItem("Selector");
    selectorState.Clear();
    // Set again after `Clear`, because `LoadState` finds the item by this name.
    selectorState.SetName("Selector");
    selector_->SaveState(selectorState);
    NXMLItem& customState = *item.GetOrCreateSubItem("Custom");
    customState.Clear();
    customState.SetName("Custom");
    custom_->SaveState(customState);
    if (GetFilterCount() > 1)
        item.SetAttributeInt("filterindex", filterIndex_);
    // Relative to the root the dialog was built with: the shortcuts and drives change the tree's root.
    const NString full = selector_->GetPath();
    const NString folder = NMakeRelativePath(full, initialRoot_);
    // An unchanged path means a folder outside the root. With the root "/data", "/data/a" gives
    // "a" and is remembered, "/other" stays the same and is not. An empty result is the root
    // itself. With an empty root any folder counts.
    const bool insideRoot = initialRoot_.IsEmpty() ? !full.IsEmpty() : folder != full || folder.IsEmpty();
    NString remembered;
    // With an empty root this only trims, unifies the separators and refuses parent steps, so a
    // folder reached through ".." is not remembered.
    if (insideRoot && NormalizeFolder(folder, NString(), remembered))
        item.SetAttribute("Path", remembered);
    else
        item.RemoveAttribute("Path");
    item.SetAttribute("FileName", GetFileName());
    return true;
}

void NFileDialog::LoadState(const NXMLItem& item) {
    NControlWriteLock lock(*this);
    NControl::LoadState(item);
    if (selector_->GetState().enableSaveState)
        if (const NXMLItem* selectorState = item.FindSubItem("Selector")) {
            // A folder the caller keeps is not left for the remembered one, nor is that folder's list
            // state applied to it; the splitter still takes its place.
            const bool folderKept = !pathField_->GetState().enableSaveState;
            NControl& tree = selector_->GetTree();
            NControl& list = selector_->GetList();
            if (folderKept) {
                tree.EditState().enableSaveState = false;
                list.EditState().enableSaveState = false;
            }
            selector_->LoadState(*selectorState);
            // Both flags are put back to true in either case, so they are off only during the
            // selector's load.
            tree.EditState().enableSaveState = true;
            list.EditState().enableSaveState = true;
        }
    if (const NXMLItem* customState = item.FindSubItem("Custom"))
        custom_->LoadState(*customState);
    // Has to come before the file name: a remembered "scan.png" is shown as "scan" only once the
    // filter for "png" is selected, since `PutFileName` asks for its extension.
    if (GetFilterCount() > 1)
        if (const NAttribute* index = item.FindAttribute("filterindex")) {
            int32_t used = 0;
            const int64_t value = index->value.Trimmed().ToInteger(10, &used);
            // `used` is 0 when the text holds no number, which would otherwise select filter 0.
            // The range is tested on the 64-bit value, before the cast could cut it down.
            if (used > 0 && value >= 0 && value < GetFilterCount())
                SelectFilter(static_cast<int32_t>(value));
        }
    if (saveMode_)
        selector_->SelectFile(GetFileName());
    // Follows the selector's state, so the folder in "Path" is the one that finally stands.
    if (pathField_->GetState().enableSaveState)
        if (const NAttribute* path = item.FindAttribute("Path"))
            if (!GoToPath(path->value, false, false)) {
                // No box from inside a state load: it opens once the first paint is done.
                unreachablePathEvent_.Post(&gEventProcessor, NOnNotifyParams{nullptr, this});
            }
    // Comes last, so that the file is looked for in the folder just opened.
    if (selector_->GetState().enableSaveState)
        if (const NAttribute* name = item.FindAttribute("FileName"))
            SetFileName(name->value, true);
}

void NFileDialog::OnUnreachablePathPosted(NOnNotifyParams&) {
    // The event arrives later, when the dialog may already be hidden again; then no box is opened.
    if (IsWindowVisible())
        NShowErrorMessage(NMakeTextContent(NTranslate(kNotAccessible)), this);
}
