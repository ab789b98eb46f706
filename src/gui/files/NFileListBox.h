#pragma once

#include "data/files/NDirectoryIterator.h"
#include "foundation/text/NString.h"
#include "graphics/NBitmap.h"
#include "gui/controls/NContentData.h"
#include "gui/widgets/NItemFlags.h"
#include "gui/widgets/NListBoxT.h"

#include <cstdint>

class NLayout;

/// One entry of a file list: a file or a folder of the list's folder, known by its bare name.
///
/// `name` is the entry's name on disk and its key: the saved selection and marks name it, and lookups
/// compare it without regard to case. `text` is what the row shows and what the list sorts by (the name,
/// or the name without its extension, `NFileListBox::GetItemText`). `icon` is the entry's 16 x 16 picture
/// when one was loaded, else empty. A plain record, owned by its list.
struct NFileListBoxItem {
    /// Bits of `kind`.
    static constexpr uint8_t kFolder = 0x01;

    /// The list box's feature byte (`NItemFlags`): enabled, with a check box.
    uint8_t flags = NItemFlags::kDefault;
    NString name;
    NString text;
    uint8_t kind = 0;
    NBitmap icon;

    bool IsFolder() const noexcept { return (kind & kFolder) != 0; }
    NString GetName() const { return name; }
    /// A new content for painting and measuring: the text on one line (format 24), beside the icon when it
    /// has one (aligned left and centred vertically), else beside the standard "directory" icon for a
    /// folder. The icon is shown, not copied: the content must not outlive the item.
    NContentRef GetContent(NListBoxCore& list, uint8_t state);
};

/// The list box reaches file items by their name: it is the text that its saved state and its text
/// lookups use.
template <> struct NListItemTraits<NFileListBoxItem> {
    static constexpr NListItemHeight kHeight = NListItemHeight::Content;
    static constexpr NListCheckOwner kCheckOwner = NListCheckOwner::List;
    static uint8_t GetFlags(const NFileListBoxItem& item) noexcept { return item.flags; }
    static void SetFlags(NFileListBoxItem& item, uint8_t flags) noexcept { item.flags = flags; }
    static NString GetText(const NFileListBoxItem& item) { return item.name; }
    static NContentRef GetContent(NFileListBoxItem& item, NListBoxCore& list, uint8_t state) {
        return item.GetContent(list, state);
    }
};

using NFileListBoxItemList = NList<NFileListBoxItem, NOwnership::Owned>;

/// The list of the files of one folder that pass the current filters, optionally with the folder's
/// sub-folders (after the files) and with each entry's icon. The user selects, scrolls and navigates it as
/// any list box (`NListBoxCore`); with the command buttons (`AddCommandButtons`) he renames or deletes the
/// selected entry after a text dialog or a question.
///
/// Display: a folder shows its name; a file shows its name without its last extension when the filters
/// hold exactly one extension in all (the one the user chose, which is then implied), else its full name.
/// Order: files before folders, each group by its text without regard to case; entries whose texts are
/// equal keep the order of their names.
///
/// The list keeps in step with the disk: a command changes the list only after the disk changed, and a
/// failure shows the data layer's message in an error box owned by the list and leaves the list as the disk
/// is. An entry removed behind the list's back makes its command fail with that message and leaves the
/// list. A folder that cannot be listed leaves the list empty and disabled.
///
/// State: the list box's ("selected" names the current entry, "item" elements its marks), so a restored
/// selection follows the entry by name through a refill. Events: those of `NListBoxCore`; the commands
/// post none beyond them. GUI thread only; every operation takes the window lock, shared to read and
/// exclusive to change. The description element "filelistbox" makes one without folders and with icons.
class NFileListBox : public NListBoxT<NFileListBoxItemList> {
public:
    /// At least this row height (before the style's scaling) when the list shows icons.
    static constexpr int32_t kIconRowHeight = 18;
    /// The side of the icons the list loads.
    static constexpr int32_t kIconSize = 16;

    /// An empty list of no folder. With `icons` the rows are at least `kIconRowHeight` high.
    NFileListBox(NControl* parent, NString id, bool listFolders, bool icons);
    ~NFileListBox() override;

    /// Lists `folder` anew: its files that pass `filters` (null or a filter without extensions: every file;
    /// the filter list is kept, not copied, and must live until the next `Fill` or the list's end, since
    /// the display texts and the rename read it) and, when the list shows folders, its
    /// sub-folders; sorted, with icons when the list shows them, then actualised. False when the folder
    /// could not be listed: the list is then empty and disabled, as for a folder out of reach; a listing
    /// that succeeds enables it. (write)
    bool Fill(const NString& folder, const NFileFilterList* filters);

    /// The text an item shows under the current filters (class comment).
    NString GetItemText(const NFileListBoxItem& item) const;
    using NListBoxCore::GetItemText;

    /// The folder last filled; empty before the first `Fill`.
    NString GetFolder() const;
    const NFileFilterList* GetFilters() const noexcept { return filters_; }
    bool ListsFolders() const noexcept { return listFolders_; }
    bool ShowsIcons() const noexcept { return icons_; }

    /// The current item; null without items. Valid until the list changes. (read)
    NFileListBoxItem* GetSelectedItem() const;
    /// The current item's name; empty without items or for a folder. (read)
    NString GetSelectedFileName() const;
    /// The current item's text; empty without items. (read)
    NString GetSelectedItemText() const;
    /// The folder joined with `GetSelectedFileName`; empty when that is empty. (read)
    NString GetSelectedFilePath() const;
    /// The index of the first item whose name equals `name` without regard to case; -1 for none or an
    /// empty name. (read)
    int32_t FindItem(const NString& name) const;
    /// Makes the valid `index` current and, in multiple selection, the only marked item; posts `OnSelect`
    /// only with `notify`. Nothing for an invalid index. (write)
    void SelectOnly(int32_t index, bool notify);

    /// Adds the buttons "rename" ("Rename") and "delete" ("Delete") as children of the list, placed in
    /// `layout`, or in a new bottom layout of the list when it is null; out of the tab order, of type
    /// "button", or "nobackground" with `noBackground`. Their clicks run `Rename` and `Delete`. (write)
    void AddCommandButtons(NLayout* layout, bool noBackground);

    /// Asks for a new name of the selected entry (the text dialog, starting with its text) and renames it
    /// on disk, then in the list, which selects it again. Nothing without a selected file; a name empty
    /// after trimming, or the entry's own name, ends the command. The sole extension of the filters is added
    /// to the typed name. A name holding a separator, "." or "..", or the name of an existing entry is
    /// refused with the data layer's message.
    void Rename();
    /// Asks whether to delete the selected entry (No is the default) and deletes it on disk, then from the
    /// list. Nothing without a selected file.
    void Delete();

    void OnRename(NOnClickParams& params);
    void OnDelete(NOnClickParams& params);

private:
    /// The selected file as a command finds it before it asks the user anything.
    struct SelectedFile {
        NString folder;
        /// The name on disk.
        NString name;
        /// The name as the list shows it.
        NString shown;
    };
    /// The selected file under the list's lock; false with nothing selected.
    bool TakeSelectedFile(SelectedFile& selected);
    /// Lists the folder into new items, sorted; throws the listing's `NException`.
    void ListFolder(NFileListBoxItemList& items) const;
    /// Sorts by (folder flag, text without regard to case, name).
    void SortItems();
    /// Takes the entry `name` out of the list when the list still shows `folder` and the entry is no longer
    /// on disk, so that a command that failed on a vanished entry leaves list and disk in step.
    void DropIfGone(const NString& folder, const NString& name);
    /// Shows `message` in an error box owned by the list.
    void ShowError(const NString& message);

    NString folder_;
    const NFileFilterList* filters_ = nullptr;
    bool listFolders_ = false;
    bool icons_ = false;
};
