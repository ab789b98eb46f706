#pragma once

#include "foundation/containers/NList.h"
#include "foundation/containers/NStringList.h"
#include "foundation/events/NEventParams.h"
#include "foundation/text/NString.h"
#include "gui/controls/NContentData.h"
#include "gui/files/NDirectoryTreeDynamic.h"
#include "gui/widgets/NTreeControlT.h"

#include <cstdint>
#include <memory>

class NBitmap;
class NLayout;
class NMenu;
class NXMLItem;

/// What the tree template reads of a directory node: children are listed on first use and dropped when
/// the node is closed, so that a reopened folder shows the disk as it is now.
template <> struct NTreeItemTraits<NDirectoryTreeDynamic> {
    using Item = NDirectoryTreeDynamic;
    static constexpr bool kDropsChildrenOnClose = true;

    static Item* GetParent(const Item& item) noexcept { return item.parent; }
    static Item* GetNext(const Item& item) noexcept { return item.next; }
    static Item* GetPrevious(const Item& item) noexcept { return item.previous; }
    static int32_t GetDepth(const Item& item) noexcept { return item.depth; }
    static int32_t CountChildren(Item& item) {
        Fill(item);
        return item.children.GetCount();
    }
    static Item* GetChild(Item& item, int32_t index) {
        Fill(item);
        return item.children[index];
    }
    static bool AreChildrenFilled(const Item& item) noexcept { return item.AreChildrenLoaded(); }
    static bool MayHaveChildren(Item& item) { return !item.HasNoSubdirectories(); }
    static void DropChildren(Item& item) noexcept {
        item.DeleteChildren();
        item.loadState = static_cast<uint8_t>(item.loadState & ~Item::kChildrenLoaded);
    }
    static uint8_t GetFlags(const Item& item) noexcept { return static_cast<uint8_t>(item.flags); }
    static void SetFlags(Item& item, uint8_t flags) noexcept { item.flags = (item.flags & ~0xFFu) | flags; }
    static NString GetName(const Item& item) { return item.name; }
    static NContentRef GetContent(Item& item, NTreeControlCore& tree, uint8_t state) {
        return item.GetContent(tree, state);
    }
    /// Links `child` in before the child at `index` (clamped) and gives its listed branch its depths.
    static Item* InsertChild(Item& parent, int32_t index, std::unique_ptr<Item> child) {
        return parent.InsertChild(index, std::move(child));
    }
    /// Unlinks the child at a valid index and deletes it with its branch.
    static void RemoveChild(Item& parent, int32_t index) { parent.RemoveChild(index); }

    /// Lists the children of a node not listed yet and marks it listed.
    static void Fill(Item& item) {
        if (item.AreChildrenLoaded())
            return;
        item.LoadSubdirectories();
        item.loadState = static_cast<uint8_t>(item.loadState | Item::kChildrenLoaded);
    }
};

/// A tree of the folders below a root folder, or below the whole file system (its drives) when the root
/// path is empty. The user browses it as any tree (see `NTreeControlCore`): a folder's sub-folders are
/// read from the disk when it is first opened, and again after it was closed and reopened. The root row
/// shows the root caption (by default the translated "Root" in italics); every other row a folder's name
/// with its picture and its font (see `NDirectoryTreeDynamic`).
///
/// Paths: a node's relative path is the names below the root down to it joined with "/", its full path
/// the root path joined with that. `FindItem` and `SelectPath` take relative paths ('\' is read as '/'),
/// compare names without regard to case and stop at the deepest folder that exists.
///
/// Commands (`AddCommandButtons`): "Create", "Rename" and "Delete" change the disk and keep the tree in
/// step, asking for the name or the confirmation first; every failure shows the data layer's message in
/// an error box owned by the tree. With an empty root path a second row offers the shortcuts "Root",
/// "Documents", "Home" and "Desktop", which make the whole file system or that system folder the root, and
/// "Drives", whose pop-up menu lists the drives with their icons; choosing one makes it the root.
///
/// Events: `OnSelectionChange` (the template's) is posted, with the tree as sender, when the user selects
/// a folder, by `SetRootPath` and `SelectPath` when asked to notify, and after each command, so that a
/// file list beside the tree follows the folder. `changeEvent` is posted when the root changes with
/// notification. State: the template's (open folders, selection, top row) under the tree's id.
///
/// GUI thread only. Path queries take the window lock shared, changes exclusive; the commands run their
/// dialogs before they take it, and stop when the tree was destroyed meanwhile.
class NDirectoryTreeControl : public NTreeControlT<NDirectoryTreeDynamic> {
public:
    /// A folder shortcut of the second command row.
    struct Shortcut {
        /// Shown translated.
        const char* text;
        /// The system folder kind (`NSystemFolder`), or -1 for the whole file system.
        int32_t kind;
    };
    /// The buttons have the ids "0" to "3", their indexes here.
    static constexpr Shortcut kShortcuts[] = {{"Root", -1}, {"Documents", 4}, {"Home", 2}, {"Desktop", 12}};
    /// Rows are at least this high (style units) when the tree shows icons.
    static constexpr int32_t kIconItemHeight = 18;
    /// The side of folder and drive pictures, pixels.
    static constexpr int32_t kIconSize = 16;

    /// The root node of `rootPath` made the open root. `listFiles` lists files below the folders;
    /// `icons` gives every node its picture and directory settings.
    NDirectoryTreeControl(NControl* parent, NString id, const NString& rootPath, bool listFiles, bool icons);
    ~NDirectoryTreeControl() override;

    // ---- Root.

    /// Replaces every node by a new open root for `path` with the same options and a new default root
    /// caption. With `notify`, posts `changeEvent` and `OnSelectionChange` (nothing is selected then).
    /// (write)
    void SetRootPath(const NString& path, bool notify);
    /// (read)
    NString GetRootPath() const;
    /// The content of the root row; a new reference. (read)
    NContentRef GetRootCaption() const;
    /// (write)
    void SetRootCaption(NContentRef caption);

    // ---- Paths.

    /// The node's full path; the root path for null. (read)
    NString GetItemPath(const NDirectoryTreeDynamic* item) const;
    /// The selected node's full path; the root path when none is selected. (read)
    NString GetPath() const;
    /// The node's relative path; empty for null and for the root. (read)
    NString GetItemRelativePath(const NDirectoryTreeDynamic* item) const;
    /// The selected node's relative path. (read)
    NString GetRelativePath() const;
    /// The node of a relative path, listing the folders on the way: the root for an empty path; where a
    /// name matches no child, the deepest node reached with `bestMatch`, else null. (read)
    NDirectoryTreeDynamic* FindItem(const NString& relativePath, bool bestMatch);
    /// Finds the path as `FindItem` with best match; opens the way down to the node, scrolls it into view
    /// and selects it, posting `OnSelectionChange` with `notify`. The node, or null without a root.
    /// (write)
    NDirectoryTreeDynamic* SelectPath(const NString& relativePath, bool notify);
    /// `SelectPath` of a full path made relative to the root path.
    NDirectoryTreeDynamic* SelectAbsolutePath(const NString& fullPath, bool notify);

    // ---- Commands.

    /// Adds "Create", "Rename" and "Delete" to `layout` (null: a new bottom layout of the tree) and, with
    /// an empty root path, a second bottom row of the shortcuts and "Drives". `noBackground` gives the
    /// buttons the control type "nobackground" instead of "button". The buttons take no Tab stop.
    void AddCommandButtons(NLayout* layout, bool noBackground);
    /// Asks for a name and creates that folder (several levels when it holds '/') inside the selected
    /// folder, or the root folder, then selects it.
    void CreateFolder();
    /// Asks for a new name of the selected folder and renames it on the disk and in the tree. Nothing
    /// without a selection, for the root and for drives.
    void RenameFolder();
    /// Asks, then deletes the selected folder with all it holds and removes its node; the node in front of
    /// it is selected. Nothing without a selection, for the root and for drives.
    void DeleteFolder();
    /// Fills the drives menu with one row per drive (its path and icon) and opens it at the cursor; a
    /// choice makes that drive the root.
    void ShowDrivesMenu();

    /// The drives menu of the last `ShowDrivesMenu`, or null.
    NMenu* GetDrivesMenu() const noexcept { return drivesMenu_.get(); }
    /// The drives the menu lists, in its order.
    const NStringList& GetDrivePaths() const noexcept { return drivePaths_; }

    // ---- Event handlers.

    void OnCreateFolder(NOnClickParams& params);
    void OnRenameFolder(NOnClickParams& params);
    void OnDeleteFolder(NOnClickParams& params);
    /// Re-roots the tree at the clicked shortcut button's folder.
    void OnFolderShortcut(NOnClickParams& params);
    void OnDrivesButton(NOnClickParams& params);
    void OnDriveChosen(NOnNotifyParams& params);

    // NControl.
    /// The tree's usage lines, then the folders' commands.
    void GetHelpText(NXMLItem& item) override;

private:
    static NContentRef MakeDefaultRootCaption();
    std::unique_ptr<NDirectoryTreeDynamic> MakeRoot(const NString& path, uint8_t options) const;
    /// The selected node when the folder commands may rename or delete it; null for none, the root and
    /// drives.
    NDirectoryTreeDynamic* GetChangeableSelection() const;
    void PostSelectionEvent();
    /// Drops a node's children and its remembered answer, so that it is read from the disk again; a top
    /// row among the children moves to the node.
    void ForgetChildren(NDirectoryTreeDynamic& node);

    NContentRef rootCaption_;
    std::unique_ptr<NMenu> drivesMenu_;
    NStringList drivePaths_;
    /// Shown by the drives menu, which borrows them: kept until the next menu replaces it.
    NOwnedList<NBitmap> driveIcons_;
};
