#pragma once

#include "data/files/NDirectoryIterator.h"
#include "gui/controls/NControl.h"
#include "gui/files/NFileSelector.h"

#include <cstdint>
#include <memory>

class NButton;
class NContainer;
class NEdit;
class NMenu;

/// The library's window for choosing a file to load, or a name to save to. It is the only way the library
/// asks for a file.
///
/// Above: the path field ("path"), in which the user types a folder (relative to the root; '\' or '/')
/// and presses Enter. In the middle: the file selector ("fileselector", a folder tree beside the file
/// list). Below: in save mode the name field ("filename", which has the focus), the filter button
/// ("filter", a menu of the filters when there are two or more), the caller's own area ("custom") and the
/// OK and Cancel buttons; Enter anywhere presses OK.
///
/// A single click on a file puts its name into the name field (save mode); a double click on a file
/// chooses it at once (open mode) or takes its name and presses OK (save mode, with the overwrite question);
/// a double click on a folder item goes into it.
///
/// Filters: each a name and its extensions without dot, kept sorted. Only the selected filter reaches the
/// list. When it has exactly one extension, names are listed without it and the name typed in save mode
/// gets it appended (never to an empty name). The filter list is the caller's and must outlive the
/// dialog; null or empty means every file.
///
/// Use: build it on the stack, optionally `SetPath` and `SetFileName`, then `ShowModal`; 1 (`kModalAccepted`)
/// means OK and `GetFilePath` holds the file; any other result is a cancel. When the host closes the
/// owner's editor meanwhile, the loop ends with a cancel result and the dialog touches no owner.
///
/// State, in "<identifier>.winstate": the window's place and size, the selector's ("Selector") and the
/// custom area's ("Custom") states, "filterindex" (with two or more filters), "Path" (the folder relative to
/// the root the dialog was built with) and "FileName". It is read at the first paint and written when the
/// window hides (OK and Cancel alike). Values that no longer fit (a shorter filter list, a folder that is
/// gone) are ignored; a remembered folder that cannot be reached is reported after the first paint.
///
/// GUI thread only. `SaveState` holds the window lock shared, `LoadState` exclusive; the selector locks for
/// its own operations.
class NFileDialog : public NControl {
public:
    /// `identifier` is the control id and names the state file. `caption` is shown as it is (callers
    /// translate it). `rootPath` limits the choice to a folder (empty: the whole file system).
    /// `selectorOptions`: `NFileSelectorOptions`; the dialog itself reads `kFileSelectorNoTree`, which hides
    /// the path field too.
    NFileDialog(const NString& identifier, bool saveMode, const NString& caption,
                const NFileFilterList* filters, const NString& rootPath,
                uint16_t selectorOptions = kFileSelectorDefault);
    ~NFileDialog() override;

    /// The chosen file: the selector's folder joined with `GetFileName`.
    NString GetFilePath() const;
    /// Open mode: the selected file's name (empty when none). Save mode: the typed name, followed by "." and
    /// the selected filter's extension when that filter has exactly one; an empty name stays empty.
    NString GetFileName() const;
    NString GetRootPath() const;
    /// The selected folder relative to the current root; empty when the root or nothing is selected.
    NString GetPath() const;
    /// Goes to the folder `path` (relative to the root; '\' allowed). With `keep` false it is only a default
    /// that the remembered folder replaces at the first paint; with `keep` true the remembered one is
    /// ignored. A folder that cannot be reached shows "Sorry, this directory is not accessible." and
    /// changes nothing.
    void SetPath(const NString& path, bool keep);
    /// Selects the file `name` in the list and, in save mode, puts it into the name field (without the
    /// selected filter's single extension), all of it selected. With `keep` false the remembered selection
    /// and name replace it at the first paint; with `keep` true they are ignored.
    void SetFileName(const NString& name, bool keep);
    /// "<name> (<ext>;<ext>)", or the name alone for a filter without extensions; empty without filters
    /// or for an index outside the list.
    NString GetFilterLabel(int32_t index) const;
    /// The selected filter's position in the caller's list (0 at construction).
    int32_t GetFilterIndex() const noexcept { return filterIndex_; }
    /// Selects another filter (as the filter menu does); an index outside the list is ignored.
    void SelectFilter(int32_t index);
    bool IsSaveMode() const noexcept { return saveMode_; }

    NFileSelector& GetSelector() const noexcept { return *selector_; }
    /// The area below the selector for the caller's controls; its state is kept with the dialog's.
    NContainer& GetCustomArea() const noexcept { return *custom_; }
    NEdit& GetPathField() const noexcept { return *pathField_; }
    /// Null in open mode.
    NEdit* GetFileNameField() const noexcept { return fileNameField_; }
    /// Null without filters.
    NButton* GetFilterButton() const noexcept { return filterButton_; }
    /// The filter menu last opened, or null.
    NMenu* GetFilterMenu() const noexcept { return filterMenu_.get(); }

    /// The base's modal loop with the forced cursor released meanwhile; a cancel when the owner was
    /// destroyed during the loop.
    int32_t ShowModal(NWindowOwner owner) override;
    bool SaveState(NXMLItem& item) override;
    void LoadState(const NXMLItem& item) override;

    /// The filter button's handler: opens the menu of the filters (two or more) over the dialog.
    void ShowFilterMenu();
    /// OK: checks the choice and closes with `kModalAccepted`, or says what is missing.
    void OnOK();

private:
    int32_t GetFilterCount() const noexcept;
    const NFileFilter* GetSelectedFilter() const noexcept;
    /// The selected filter's only extension, or empty.
    NString GetSingleExtension() const;
    void ApplyFilter();
    /// Fewer rows for the tree and the list when the window would not fit its screen's work area.
    void FitRowsIntoWorkArea();
    void UpdatePathField();
    void TakeSelectedFileName();
    void PutFileName(const NString& name);
    /// Goes to `path`; false, with the error box shown when `report`, when it cannot be reached.
    bool GoToPath(const NString& path, bool keep, bool report);
    void Finish(int32_t result);

    void OnFilterClick(NOnClickParams& params);
    void OnFilterChosen(NOnNotifyParams& params);
    void OnOKClick(NOnClickParams& params);
    void OnPathEntered(NOnNotifyParams& params);
    void OnFolderChanged(NOnNotifyParams& params);
    void OnFileClicked(NOnNotifyParams& params);
    void OnFileActivated(NOnNotifyParams& params);
    void OnUnreachablePathPosted(NOnNotifyParams& params);

    NEdit* pathField_ = nullptr;
    NFileSelector* selector_ = nullptr;
    NEdit* fileNameField_ = nullptr;
    NButton* filterButton_ = nullptr;
    NContainer* custom_ = nullptr;
    std::unique_ptr<NMenu> filterMenu_;
    const NFileFilterList* filters_ = nullptr;
    int32_t filterIndex_ = 0;
    /// A copy of the selected filter alone: what the selector lists with.
    NFileFilterList currentFilters_;
    /// The root the dialog was built with; "Path" is remembered relative to it.
    NString initialRoot_;
    /// Posted by a state load that found the remembered folder out of reach.
    NNotifyEvent unreachablePathEvent_;
    bool saveMode_ = false;
    bool confirmOverwrite_ = true;
};
