#include "gui/files/NDirectoryTreeControl.h"

#include "data/files/NFileSystem.h"
#include "data/files/NLogicalDrives.h"
#include "data/files/NSystemFolders.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/text/NFormatter.h"
#include "foundation/text/NPathText.h"
#include "graphics/NBitmap.h"
#include "gui/controls/NControlGuards.h"
#include "gui/dialogs/NEditTextDialog.h"
#include "gui/dialogs/NMessageBoxes.h"
#include "gui/files/NFileIcons.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/system/NWindows.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NMenu.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr uint8_t kCaptionTextFormat = 24;
constexpr const char* kHelpName = "Directory tree";

/// Paths as the tree reads them: '\' typed by a user or a system is '/'.
NString WithSlashes(NString path) {
    path.ReplaceCharacter(u'\\', "/");
    return path;
}

/// A name typed for a new or renamed folder, trimmed; empty when it cannot be used: nothing left after
/// trimming, or a "." or ".." step, which would leave the folder it is meant for. With `nested` the name
/// may hold '/' (several levels), else it must be one name.
NString CleanFolderName(NString text, bool nested) {
    text.Trim();
    text = WithSlashes(std::move(text));
    if (text.IsEmpty())
        return NString();
    NStringList pieces;
    text.Split(u'/', pieces);
    if (!nested && pieces.GetCount() != 1)
        return NString();
    for (const NString& piece : pieces) {
        if (piece == "." || piece == "..")
            return NString();
    }
    return text;
}

} // namespace

NDirectoryTreeControl::NDirectoryTreeControl(NControl* parent, NString id, const NString& rootPath,
                                             bool listFiles, bool icons)
    : NTreeControlT<NDirectoryTreeDynamic>(parent, std::move(id)) {
    if (icons)
        SetItemHeight(std::max(GetStoredItemHeight(), kIconItemHeight));
    auto root = std::make_unique<NDirectoryTreeDynamic>(WithSlashes(rootPath), listFiles, icons);
    root->flags |= NItemFlags::kOpen;
    SetRoot(root.release());
    SetRootCaption(MakeDefaultRootCaption());
}

NDirectoryTreeControl::~NDirectoryTreeControl() {
    // The menu borrows the icons: it goes first.
    drivesMenu_.reset();
    driveIcons_.Clear();
}

NContentRef NDirectoryTreeControl::MakeDefaultRootCaption() {
    NContentRef caption = NMakeTextContent(NTranslate("Root"), kCaptionTextFormat);
    caption.MakePrivate().SetFontId(static_cast<int32_t>(NStdFont::Italic));
    return caption;
}

// ---- Root.

void NDirectoryTreeControl::SetRootPath(const NString& path, bool notify) {
    {
        NControlWriteLock lock(*this);
        const NDirectoryTreeDynamic* old = GetRoot();
        const uint8_t options = old != nullptr ? old->options : uint8_t{NDirectoryTreeDynamic::kLoadIcons};
        auto root = std::make_unique<NDirectoryTreeDynamic>(
            WithSlashes(path), (options & NDirectoryTreeDynamic::kListFiles) != 0,
            (options & NDirectoryTreeDynamic::kLoadIcons) != 0);
        root->flags |= NItemFlags::kOpen;
        SetRoot(root.release());
        rootCaption_ = MakeDefaultRootCaption();
        Actualise();
    }
    if (notify) {
        PostChange();
        PostSelectionEvent();
    }
}

NString NDirectoryTreeControl::GetRootPath() const {
    NControlReadLock lock(*this);
    const NDirectoryTreeDynamic* root = GetRoot();
    return root != nullptr ? root->rootPath : NString();
}

NContentRef NDirectoryTreeControl::GetRootCaption() const {
    NControlReadLock lock(*this);
    return rootCaption_;
}

void NDirectoryTreeControl::SetRootCaption(NContentRef caption) {
    NControlWriteLock lock(*this);
    rootCaption_ = std::move(caption);
    if (GetRoot() != nullptr)
        InvalidateItem(GetRoot());
}

// ---- Paths.

NString NDirectoryTreeControl::GetItemPath(const NDirectoryTreeDynamic* item) const {
    NControlReadLock lock(*this);
    if (item != nullptr)
        return item->GetFullPath();
    const NDirectoryTreeDynamic* root = GetRoot();
    return root != nullptr ? root->rootPath : NString();
}

NString NDirectoryTreeControl::GetPath() const {
    NControlReadLock lock(*this);
    return GetItemPath(GetSelectedItem());
}

NString NDirectoryTreeControl::GetItemRelativePath(const NDirectoryTreeDynamic* item) const {
    NControlReadLock lock(*this);
    return item != nullptr ? item->GetRelativePath() : NString();
}

NString NDirectoryTreeControl::GetRelativePath() const {
    NControlReadLock lock(*this);
    return GetItemRelativePath(GetSelectedItem());
}

NDirectoryTreeDynamic* NDirectoryTreeControl::FindItem(const NString& relativePath, bool bestMatch) {
    NControlReadLock lock(*this);
    NDirectoryTreeDynamic* node = GetRoot();
    if (node == nullptr)
        return nullptr;
    const NString path = WithSlashes(relativePath);
    Traits::Fill(*node);
    // Where the whole file system has one root "/" instead of drives, a path from it starts there.
    if (node->rootPath.IsEmpty() && !path.IsEmpty() && path[0] == u'/') {
        for (NDirectoryTreeDynamic* child : node->children) {
            if (child->name == "/") {
                node = child;
                Traits::Fill(*node);
                break;
            }
        }
    }
    NStringList pieces;
    path.Split(u'/', pieces);
    for (const NString& piece : pieces) {
        NDirectoryTreeDynamic* match = nullptr;
        for (NDirectoryTreeDynamic* child : node->children) {
            if (NCompareNoCase(child->name, piece) == 0) {
                match = child;
                break;
            }
        }
        if (match == nullptr)
            return bestMatch ? node : nullptr;
        node = match;
        Traits::Fill(*node);
    }
    return node;
}

NDirectoryTreeDynamic* NDirectoryTreeControl::SelectPath(const NString& relativePath, bool notify) {
    NControlWriteLock lock(*this);
    NDirectoryTreeDynamic* node = FindItem(relativePath, true);
    if (node == nullptr)
        return nullptr;
    SetItemsExpanded(node, true);
    // The rows just opened count before the node is scrolled to and the scroll bar is set.
    Actualise();
    MakeItemVisible(node);
    SetSelectedItem(node, notify);
    return node;
}

NDirectoryTreeDynamic* NDirectoryTreeControl::SelectAbsolutePath(const NString& fullPath, bool notify) {
    return SelectPath(NMakeRelativePath(WithSlashes(fullPath), GetRootPath()), notify);
}

// ---- Commands.

void NDirectoryTreeControl::AddCommandButtons(NLayout* layout, bool noBackground) {
    const NControlType type = noBackground ? NControlType::NoBackground : NControlType::Button;
    const auto addButton = [&](NLayout& row, NString id, const char* text, auto handler) {
        auto& button = AddChild<NButton>(std::move(id), NMakeTextContent(NTranslate(text)), this, handler);
        button.SetControlType(type);
        button.EditState().tabStop = false;
        row.AddControl(button);
    };
    NLayout& commands = layout != nullptr ? *layout : MakeLayout<NLayoutBottom>();
    addButton(commands, "create", "Create", &NDirectoryTreeControl::OnCreateFolder);
    addButton(commands, "rename", "Rename", &NDirectoryTreeControl::OnRenameFolder);
    addButton(commands, "delete", "Delete", &NDirectoryTreeControl::OnDeleteFolder);
    if (!GetRootPath().IsEmpty())
        return;
    NLayout& shortcuts = MakeLayout<NLayoutBottom>();
    for (int32_t index = 0; index < static_cast<int32_t>(std::size(kShortcuts)); ++index)
        addButton(shortcuts, NFormatter("{0}").Arg(static_cast<long long>(index)).GetText(),
                  kShortcuts[index].text, &NDirectoryTreeControl::OnFolderShortcut);
    addButton(shortcuts, "Drives", "Drives", &NDirectoryTreeControl::OnDrivesButton);
}

NDirectoryTreeDynamic* NDirectoryTreeControl::GetChangeableSelection() const {
    NDirectoryTreeDynamic* selected = GetSelectedItem();
    if (selected == nullptr || selected->IsRoot() || selected->IsDrive())
        return nullptr;
    return selected;
}

void NDirectoryTreeControl::PostSelectionEvent() {
    OnSelectionChange.Post(&gEventProcessor, NOnNotifyParams{nullptr, this});
}

void NDirectoryTreeControl::ForgetChildren(NDirectoryTreeDynamic& node) {
    // The top row must not be left inside the children about to go.
    NDirectoryTreeDynamic* top = GetFirstVisibleItem();
    if (top != nullptr && top != &node && IsInBranch(Node(top), Node(&node)))
        SetFirstVisibleItem(&node);
    node.ForgetListing();
}

void NDirectoryTreeControl::CreateFolder() {
    if (GetPath().IsEmpty())
        return; // The whole file system: no folder to create it in.
    const NControlWatch watch = Watch();
    NString text;
    if (!NShowEditTextDialog(NMakeTextContent(NTranslate("Enter new directory name")), text, true, this))
        return;
    if (!watch.IsAlive())
        return;
    const NString name = CleanFolderName(text, true);
    if (name.IsEmpty())
        return;
    NString path;
    std::optional<NString> failure;
    {
        NControlWriteLock lock(*this);
        const NString base = GetPath();
        if (base.IsEmpty())
            return;
        path = NJoinPath(base, name);
        try {
            NCreatePath(path);
        } catch (const NException& exception) {
            failure = exception.Message();
        }
    }
    if (failure) {
        NShowErrorMessage(*failure, this);
        if (!watch.IsAlive())
            return;
    }
    NControlWriteLock lock(*this);
    NDirectoryTreeDynamic* refreshed = GetSelectedItem() != nullptr ? GetSelectedItem() : GetRoot();
    if (refreshed != nullptr)
        ForgetChildren(*refreshed);
    SelectAbsolutePath(path, true);
    Actualise();
}

void NDirectoryTreeControl::RenameFolder() {
    NDirectoryTreeDynamic* node = nullptr;
    NString oldName;
    {
        NControlReadLock lock(*this);
        node = GetChangeableSelection();
        if (node == nullptr)
            return;
        oldName = node->name;
    }
    const NControlWatch watch = Watch();
    NString text = oldName;
    const NString prompt = NFormatter(NTranslate("Rename directory \"{0}\" to")).Arg(oldName).GetText();
    if (!NShowEditTextDialog(NMakeTextContent(prompt), text, true, this))
        return;
    if (!watch.IsAlive())
        return;
    const NString name = CleanFolderName(text, false);
    if (name.IsEmpty() || name == oldName)
        return;
    std::optional<NString> failure;
    {
        NControlWriteLock lock(*this);
        // The dialog ran a message loop: the node may have gone meanwhile.
        if (GetChangeableSelection() != node || !ContainsItem(node))
            return;
        const NString from = node->GetFullPath();
        try {
            NRenameFile(from, NJoinPath(NGetDirectoryFromPath(from), name));
            node->name = name;
            // A node of that name left from an earlier listing names a folder that is no more.
            for (int32_t index = node->parent->children.GetCount() - 1; index >= 0; --index) {
                NDirectoryTreeDynamic* sibling = node->parent->children[index];
                if (sibling != node && sibling->name == name)
                    RemoveItem(sibling, false);
            }
            InvalidateItem(node);
        } catch (const NException& exception) {
            failure = exception.Message();
        }
    }
    if (failure)
        NShowErrorMessage(*failure, this);
    else
        PostSelectionEvent();
}

void NDirectoryTreeControl::DeleteFolder() {
    NDirectoryTreeDynamic* node = nullptr;
    NString question;
    {
        NControlReadLock lock(*this);
        node = GetChangeableSelection();
        if (node == nullptr)
            return;
        question =
            NFormatter(
                NTranslate("Are you sure you want to delete directory \"{0}\" and all subdirectories?"))
                .Arg(node->name)
                .GetText();
    }
    const NControlWatch watch = Watch();
    if (!NShowQuestionMessage(NMakeTextContent(question), this, false))
        return;
    if (!watch.IsAlive())
        return;
    std::optional<NString> failure;
    {
        NControlWriteLock lock(*this);
        if (GetChangeableSelection() != node || !ContainsItem(node))
            return;
        try {
            NDeleteDirectoryTree(node->GetFullPath(), false);
            RemoveItem(node, false);
        } catch (const NException& exception) {
            failure = exception.Message();
            // What was deleted stays deleted: the node shows what is left.
            ForgetChildren(*node);
        }
        Actualise();
    }
    PostSelectionEvent();
    if (failure)
        NShowErrorMessage(*failure, this);
}

void NDirectoryTreeControl::ShowDrivesMenu() {
    auto menu = std::make_unique<NMenu>(this, NString());
    NStringList drives;
    NAppendLogicalDrives(drives);
    NOwnedList<NBitmap> icons;
    for (int32_t index = 0; index < drives.GetCount(); ++index) {
        icons.Add(std::make_unique<NBitmap>());
        NBitmap& icon = *icons[icons.GetCount() - 1];
        NLoadFileIcon(drives[index], &icon, kIconSize);
        menu->AddItem(std::make_unique<NMenuItem>(drives[index], icon, index));
    }
    menu->OnChosen.AddHandler(this, &NDirectoryTreeControl::OnDriveChosen);
    {
        NControlWriteLock lock(*this);
        // The old menu borrows the old icons: both go together, the menu first.
        drivesMenu_ = std::move(menu);
        driveIcons_.Swap(icons);
        drivePaths_ = std::move(drives);
    }
    drivesMenu_->Show(this);
}

// ---- Event handlers.

void NDirectoryTreeControl::OnCreateFolder(NOnClickParams& /*params*/) {
    CreateFolder();
}

void NDirectoryTreeControl::OnRenameFolder(NOnClickParams& /*params*/) {
    RenameFolder();
}

void NDirectoryTreeControl::OnDeleteFolder(NOnClickParams& /*params*/) {
    DeleteFolder();
}

void NDirectoryTreeControl::OnFolderShortcut(NOnClickParams& params) {
    const auto* button = dynamic_cast<const NControl*>(params.sender);
    if (button == nullptr)
        return;
    const NString& id = button->GetID();
    for (int32_t index = 0; index < static_cast<int32_t>(std::size(kShortcuts)); ++index) {
        if (id == NFormatter("{0}").Arg(static_cast<long long>(index)).GetText()) {
            const int32_t kind = kShortcuts[index].kind;
            // A missing system folder throws: the root stays, and the boundary reports it.
            SetRootPath(kind < 0 ? NString() : NGetSystemPath(kind), true);
            return;
        }
    }
}

void NDirectoryTreeControl::OnDrivesButton(NOnClickParams& /*params*/) {
    ShowDrivesMenu();
}

void NDirectoryTreeControl::OnDriveChosen(NOnNotifyParams& params) {
    if (drivesMenu_ == nullptr || params.sender != drivesMenu_.get())
        return;
    const int32_t index = drivesMenu_->GetChosenIndex();
    if (index >= 0 && index < drivePaths_.GetCount())
        SetRootPath(drivePaths_[index], true);
}

void NDirectoryTreeControl::GetHelpText(NXMLItem& item) {
    NControlReadLock lock(*this);
    NTreeControlT<NDirectoryTreeDynamic>::GetHelpText(item);
    item.SetAttribute("controlname", NTranslate(kHelpName));
}
