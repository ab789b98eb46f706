#pragma once

#include "foundation/containers/NList.h"
#include "foundation/text/NString.h"
#include "gui/controls/NContentData.h"
#include "gui/widgets/NItemFlags.h"

#include <cstdint>
#include <memory>

class NBitmap;
class NFolderPictures;
class NTreeControlCore;

/// One folder (or, in a tree that lists files, one file) of a directory tree. Nodes are made lazily: a
/// folder's children are listed the first time a walk of the tree needs them (`LoadSubdirectories`), and
/// whether a folder that was never listed has sub-folders at all is asked of the disk once and remembered
/// (`HasNoSubdirectories`), so that painting a page of closed folders lists none of them.
///
/// The root node holds the root path (the empty path: the whole file system, its children the drives);
/// every other node holds only its name, so that renaming a node moves its whole branch. A node's full path
/// is the root path joined with the names from below the root down to the node.
///
/// In a tree with icons each new child gets its picture (its folder's ".directoryicon" or the nearest
/// parent's, else the shell's icon; nodes whose picture comes from one ".directoryicon" share one decoded
/// copy) and its font from its folder's ".dirsettings" (the root element's "font" attribute, a standard
/// font name). Pictures and settings that cannot be read are ignored.
///
/// The fields are public because the tree template walks them (`NTreeItemTraits`); code other than the
/// tree and its control reads them only.
///
/// GUI thread only: listing runs inside the tree's locked walks.
class NDirectoryTreeDynamic {
public:
    /// Option bits, inherited by every child.
    enum Option : uint8_t {
        /// Files are listed after the folders, as nodes without children.
        kListFiles = 0x01,
        /// New children get their picture and their directory settings.
        kLoadIcons = 0x02,
    };
    /// Load state bits.
    enum LoadState : uint8_t {
        kChildrenLoaded = 0x01,
        /// `kHasNoSubdirectories` holds the answer of the disk.
        kAnswerCached = 0x02,
        kHasNoSubdirectories = 0x04,
    };
    /// `font` of a node whose folder sets none: the tree's own font.
    static constexpr int32_t kNoFont = -1;
    /// Enabled, with a check box, closed.
    static constexpr uint32_t kInitialFlags = NItemFlags::kDefault;

    /// The root node of `rootPath`; nothing is read from the disk.
    NDirectoryTreeDynamic(NString rootPath, bool listFiles, bool icons);
    /// A child named `name` inside the folder `parentPath` with the parent's options; with `kLoadIcons`
    /// its picture (through `pictures`, which may be null) and its directory settings are read. Links and
    /// depth are the caller's.
    NDirectoryTreeDynamic(const NString& parentPath, NString childName, bool file, uint8_t childOptions,
                          NFolderPictures* pictures);
    /// Deletes the children with their branches.
    ~NDirectoryTreeDynamic();
    NDirectoryTreeDynamic(const NDirectoryTreeDynamic&) = delete;
    NDirectoryTreeDynamic& operator=(const NDirectoryTreeDynamic&) = delete;

    /// The name: the id in saved state.
    NString GetName() const { return name; }
    NString GetText() const { return name; }
    /// The root path joined with the relative path; the root path for the root.
    NString GetFullPath() const;
    /// The names from below the root down to this node joined with "/"; empty for the root.
    NString GetRelativePath() const;
    NDirectoryTreeDynamic* GetRoot() noexcept;
    bool IsRoot() const noexcept { return parent == nullptr; }
    /// A child of a root with the empty path: a drive (or the file system's root where there are none).
    bool IsDrive() const noexcept {
        return parent != nullptr && parent->parent == nullptr && parent->rootPath.IsEmpty();
    }

    /// Appends the folders of the full path (then the files, with `kListFiles`) as children, sorted
    /// without regard to case. Nothing for a file. A listing that fails keeps the children added so far;
    /// the caller sets `kChildrenLoaded` either way.
    void LoadSubdirectories();
    /// Whether the folder has no sub-folders: from the children once listed, else from the remembered
    /// answer, else by looking for a first sub-folder on the disk (a folder that cannot be read counts as
    /// having some). False for a file.
    bool HasNoSubdirectories();
    /// Deletes the children and empties the list; the load bits are the caller's.
    void DeleteChildren() noexcept;
    /// Deletes the children and clears the loaded bit and the remembered answer, so that the folder is
    /// read again from the disk when next needed.
    void ForgetListing() noexcept;
    bool AreChildrenLoaded() const noexcept { return (loadState & kChildrenLoaded) != 0; }
    /// Links `child` in before the child at `index` (clamped; -1 appends): parent, siblings and the depths
    /// of its listed branch. The child.
    NDirectoryTreeDynamic* InsertChild(int32_t index, std::unique_ptr<NDirectoryTreeDynamic> child);
    /// Unlinks the child at a valid index and deletes it with its branch.
    void RemoveChild(int32_t index);

    /// The row: for the root the tree's root caption, else the name with the picture and the font.
    NContentRef GetContent(NTreeControlCore& tree, uint8_t state) const;

    NString name;
    bool isFile = false;
    uint32_t flags = kInitialFlags;
    NDirectoryTreeDynamic* parent = nullptr;
    NDirectoryTreeDynamic* next = nullptr;
    NDirectoryTreeDynamic* previous = nullptr;
    int32_t depth = 0;
    uint8_t loadState = 0;
    NOwnedList<NDirectoryTreeDynamic> children;
    /// Held by the root only.
    NString rootPath;
    uint8_t options = 0;
    /// Empty (null or 0 x 0) when the node shows no picture; shared by the nodes of one ".directoryicon".
    std::shared_ptr<const NBitmap> icon;
    int32_t font = kNoFont;
    /// Held by the root only: the decoded ".directoryicon" pictures its nodes share.
    std::shared_ptr<NFolderPictures> pictures;
};
