/*
 * Fills a directory tree one folder at a time: a node lists its own folder, makes a child of each
 * name found and links it in, leaving the children's own folders unlisted. Full paths are rebuilt
 * on demand by climbing the parent links to the root, so a child still under construction, not yet
 * linked, is handed its parent's path instead. The root holds the picture cache for the whole
 * tree, and a listing brackets its work with the cache's begin and end calls. Load state bits
 * record what is already known of the disk, and `ForgetListing` resets them together with the
 * children.
 */
#include "gui/files/NDirectoryTreeDynamic.h"

#include "data/files/NDirectoryIterator.h"
#include "data/files/NFileSystem.h"
#include "data/files/NListDirectory.h"
#include "data/streams/NStdFileStream.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/containers/NStringList.h"
#include "foundation/text/NPathText.h"
#include "graphics/NBitmap.h"
#include "gui/files/NDirectoryTreeControl.h"
#include "gui/files/NFolderPictures.h"
#include "gui/files/NShellFileIcon.h"
#include "values/NEnumParsers.h"

#include <utility>

namespace {

/// The name of a folder's settings file.
constexpr const char* kSettingsName = ".dirsettings";
/// A settings file holds one short element; anything larger is not one.
constexpr int64_t kMaxSettingsBytes = 64 * 1024;
constexpr uint8_t kRowTextFormat = 24;

/// The "font" of the folder's settings file, or `kNoFont` when it has none or cannot be read. A folder
/// just listed in its parent is known to be there; a drive is asked first whether it can be reached.
int32_t ReadFolderFont(const NString& folder, bool listed) {
    if (!listed && !NDirectoryReachable(folder))
        return NDirectoryTreeDynamic::kNoFont;
    const NString path = NJoinPath(folder, kSettingsName);
    if (!NPathExists(path))
        return NDirectoryTreeDynamic::kNoFont;
    NStdFileStream file(path, NStdFileStream::kRead);
    // Checked before parsing, so that a large file is never read into an `NXMLItem`; 65536 bytes
    // still pass, 65537 do not.
    if (file.GetSize() > kMaxSettingsBytes)
        return NDirectoryTreeDynamic::kNoFont;
    NXMLItem settings;
    if (!settings.LoadFromStream(file) || !settings.HasAttribute("font"))
        return NDirectoryTreeDynamic::kNoFont;
    return NParseStdFont(settings.GetAttribute());
}

/// Lists the folders (or the files) of `path` into `names`; a listing that fails keeps what it found.
void ListNames(const NString& path, bool folders, NStringList& names) {
    NListDirectoryRequest request;
    // Exactly one of the two kinds is asked for, which lets the caller link all folders ahead of
    // the files.
    request.directories = folders;
    request.files = !folders;
    request.path = path;
    request.baseFolder = path;
    request.list = &names;
    NListDirectory(request);
}

} // namespace

// `name` is declared before `rootPath` in the class and so is initialised first: it copies the
// parameter before the next initialiser moves it away. Swapping the two declarations would leave
// `name` with a moved-from string.
NDirectoryTreeDynamic::NDirectoryTreeDynamic(NString rootPath, bool listFiles, bool icons)
    : name(rootPath), rootPath(std::move(rootPath)),
      options(static_cast<uint8_t>((listFiles ? kListFiles : 0) | (icons ? kLoadIcons : 0))),
      pictures(icons ? std::make_shared<NFolderPictures>() : nullptr) {}

NDirectoryTreeDynamic::NDirectoryTreeDynamic(const NString& parentPath, NString childName, bool file,
                                             uint8_t childOptions, NFolderPictures* folderPictures)
    : name(std::move(childName)), isFile(file), options(childOptions) {
    if ((options & kLoadIcons) == 0)
        return;
    // Picture and settings share one guard: an exception while the picture is loaded also skips
    // the settings, and `font` stays `kNoFont`.
    NCatchAll("Load directory settings", [&] {
        const NString full = NJoinPath(parentPath, name);
        if (!isFile && folderPictures != nullptr)
            icon = folderPictures->Find(full);
        // The folder pictures were searched above; only the shell is left to ask.
        if (icon == nullptr) {
            // Loaded into a local bitmap, so that `icon` stays null when the shell has no picture
            // to give.
            auto shellIcon = std::make_shared<NBitmap>();
            if (NLoadShellFileIcon(full, !isFile, *shellIcon, NDirectoryTreeControl::kIconSize))
                icon = std::move(shellIcon);
        }
        // An empty `parentPath` means that this child is a drive, so `listed` is false and the
        // drive is asked whether it can be reached before its settings file is looked for.
        if (!isFile)
            font = ReadFolderFont(full, !parentPath.IsEmpty());
    });
}

NDirectoryTreeDynamic::~NDirectoryTreeDynamic() = default;

NDirectoryTreeDynamic* NDirectoryTreeDynamic::GetRoot() noexcept {
    NDirectoryTreeDynamic* node = this;
    while (node->parent != nullptr)
        node = node->parent;
    return node;
}

NString NDirectoryTreeDynamic::GetRelativePath() const {
    if (parent == nullptr)
        return NString();
    // Names from the root down: collected upwards, joined downwards.
    NList<const NDirectoryTreeDynamic*> chain;
    // The loop stops before adding the root. For c in b in a below the root the chain is c, b, a,
    // and the backward walk gives "a/b/c".
    for (const NDirectoryTreeDynamic* node = this; node->parent != nullptr; node = node->parent)
        chain.Add(node);
    NString path;
    for (int32_t i = chain.GetCount() - 1; i >= 0; --i)
        path = path.IsEmpty() ? chain[i]->name : NJoinPath(path, chain[i]->name);
    return path;
}

NString NDirectoryTreeDynamic::GetFullPath() const {
    const NDirectoryTreeDynamic* root = this;
    while (root->parent != nullptr)
        root = root->parent;
    if (root == this)
        return rootPath;
    const NString relative = GetRelativePath();
    return root->rootPath.IsEmpty() ? relative : NJoinPath(root->rootPath, relative);
}

// Appends without looking at what is already there, so a second call without `DeleteChildren` or
// `ForgetListing` in between would double the children.
void NDirectoryTreeDynamic::LoadSubdirectories() {
    if (isFile)
        return;
    NFolderPictures* folderPictures = GetRoot()->pictures.get();
    // Worked out once and passed to every child, instead of climbing to the root for each name.
    const NString path = GetFullPath();
    if (folderPictures != nullptr)
        folderPictures->BeginListing(path);
    try {
        const auto append = [&](const NStringList& names, bool files) {
            for (const NString& child : names)
                InsertChild(
                    -1, std::make_unique<NDirectoryTreeDynamic>(path, child, files, options, folderPictures));
        };
        NStringList folders;
        ListNames(path, true, folders);
        // The folders are linked before the files are listed, so an exception from the second
        // listing leaves them in place.
        append(folders, false);
        if ((options & kListFiles) != 0 && !path.IsEmpty()) {
            NStringList files;
            ListNames(path, false, files);
            append(files, true);
        }
    } catch (const NException&) {
        // A folder that cannot be read shows what was listed so far.
    }
    if (folderPictures != nullptr)
        folderPictures->EndListing();
}

bool NDirectoryTreeDynamic::HasNoSubdirectories() {
    if (AreChildrenLoaded())
        return children.IsEmpty();
    if ((loadState & kAnswerCached) != 0)
        return (loadState & kHasNoSubdirectories) != 0;
    if (isFile)
        return false;
    bool none = false;
    try {
        NDirectoryIterator scan(GetFullPath(), true, false, nullptr);
        NDirectoryEntry entry;
        none = !scan.Next(entry);
    } catch (const NException&) {
        // A failed scan is remembered like any other answer, so an unreadable folder is not
        // scanned again until `ForgetListing`.
        none = false;
    }
    // The old answer bit is cleared before the new one is set. From 0, a folder without
    // sub-folders ends at 2 | 4 = 6 and one with some at 2; `kChildrenLoaded` is left as it was.
    loadState = static_cast<uint8_t>((loadState | kAnswerCached) & ~kHasNoSubdirectories);
    if (none)
        loadState = static_cast<uint8_t>(loadState | kHasNoSubdirectories);
    return none;
}

void NDirectoryTreeDynamic::DeleteChildren() noexcept {
    children.Clear();
}

void NDirectoryTreeDynamic::ForgetListing() noexcept {
    DeleteChildren();
    // With the loaded bit left set, the emptied list would make `HasNoSubdirectories` answer true
    // without asking the disk.
    loadState = 0;
}

NDirectoryTreeDynamic* NDirectoryTreeDynamic::InsertChild(int32_t index,
                                                          std::unique_ptr<NDirectoryTreeDynamic> child) {
    const int32_t count = children.GetCount();
    index = index < 0 || index > count ? count : index;
    // Taken before the move below, which leaves `child` null.
    NDirectoryTreeDynamic* linked = child.get();
    children.InsertAt(index, std::move(child));
    linked->parent = this;
    // The neighbours are read after the insertion, when the child itself stands at `index`.
    linked->previous = index > 0 ? children[index - 1] : nullptr;
    linked->next = index + 1 < children.GetCount() ? children[index + 1] : nullptr;
    if (linked->previous != nullptr)
        linked->previous->next = linked;
    if (linked->next != nullptr)
        linked->next->previous = linked;
    // Depths of the listed branch, without recursion.
    NList<NDirectoryTreeDynamic*> pending;
    linked->depth = depth + 1;
    pending.Add(linked);
    // The child may arrive with a branch of its own. Each node's depth is set before it is put on
    // the stack, so the order of the visits does not matter: a child linked below depth 2 gets 3,
    // its children 4.
    while (!pending.IsEmpty()) {
        NDirectoryTreeDynamic* node = pending[pending.GetCount() - 1];
        pending.RemoveAt(pending.GetCount() - 1);
        for (NDirectoryTreeDynamic* grandChild : node->children) {
            grandChild->depth = node->depth + 1;
            pending.Add(grandChild);
        }
    }
    return linked;
}

void NDirectoryTreeDynamic::RemoveChild(int32_t index) {
    NDirectoryTreeDynamic* child = children[index];
    // The siblings are joined to each other first, because `RemoveAt` destroys the node whose
    // links are read here.
    if (child->previous != nullptr)
        child->previous->next = child->next;
    if (child->next != nullptr)
        child->next->previous = child->previous;
    children.RemoveAt(index);
}

NContentRef NDirectoryTreeDynamic::GetContent(NTreeControlCore& tree, uint8_t /*state*/) const {
    if (parent == nullptr) {
        if (auto* directories = dynamic_cast<NDirectoryTreeControl*>(&tree))
            return directories->GetRootCaption();
    }
    NContentRef content = NMakeTextContent(name, kRowTextFormat);
    // The cast only meets the parameter type of `SetBitmap`. Other nodes may share this bitmap, so
    // it must not be altered through the content.
    if (icon != nullptr && !icon->IsEmpty())
        content.MakePrivate().SetBitmap(const_cast<NBitmap*>(icon.get()));
    if (font != kNoFont)
        content.MakePrivate().SetFontId(font);
    return content;
}
