#include "gui/files/NFileListBox.h"

#include "data/files/NDirectoryIterator.h"
#include "data/files/NFileErrors.h"
#include "data/files/NFileSystem.h"
#include "data/files/NPathNames.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NBaseLetter.h"
#include "foundation/text/NFormatter.h"
#include "foundation/text/NPathText.h"
#include "gui/dialogs/NEditTextDialog.h"
#include "gui/dialogs/NMessageBoxes.h"
#include "gui/files/NFileFilters.h"
#include "gui/files/NFileIcons.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/system/NWindows.h"
#include "gui/widgets/NButton.h"

#include <algorithm>
#include <memory>

namespace {

/// Files before folders; then by text and by name without regard to case; names that differ only in case
/// by their characters, so that the order is total and does not depend on the listing's.
int CompareItems(const NFileListBoxItem* a, const NFileListBoxItem* b) noexcept {
    if (a->IsFolder() != b->IsFolder())
        return a->IsFolder() ? 1 : -1;
    if (const int byText = NCompareNoCase(a->text, b->text); byText != 0)
        return byText;
    if (const int byName = NCompareNoCase(a->name, b->name); byName != 0)
        return byName;
    if (a->name == b->name)
        return 0;
    return NCompareBaseLetters(a->name, b->name);
}

/// A name the rename may give: one component of the folder, neither of the two navigation names.
bool IsPlainName(const NString& name) noexcept {
    return name.Find(u'/') < 0 && name.Find(u'\\') < 0 && name != NString(".") && name != NString("..");
}

/// The index of the item named exactly `name`, else of the first one named so without regard to case; -1.
int32_t FindExactName(const NFileListBoxItemList& items, const NString& name) {
    int32_t similar = -1;
    for (int32_t i = 0; i < items.GetCount(); ++i) {
        if (items[i]->name == name)
            return i;
        if (similar < 0 && NCompareNoCase(items[i]->name, name) == 0)
            similar = i;
    }
    return similar;
}

NContentRef MakeMessage(const char* format, const NString& argument) {
    return NMakeTextContent(NFormatter(NTranslate(format)).Arg(argument).GetText());
}

} // namespace

NContentRef NFileListBoxItem::GetContent(NListBoxCore&, uint8_t) {
    NContentRef content = NMakeTextContent(text, NContentData::kBuilderTextFormat);
    if (!icon.IsEmpty()) {
        NContentData& data = content.MakePrivate();
        data.SetBitmap(&icon);
        data.SetAlignment(kAlignLeft);
    } else if (IsFolder()) {
        content.MakePrivate().SetStdIcon(NStdIcon::Directory);
    }
    return content;
}

NFileListBox::NFileListBox(NControl* parent, NString id, bool listFolders, bool icons)
    : NListBoxT<NFileListBoxItemList>(parent, std::move(id)), listFolders_(listFolders), icons_(icons) {
    EnsureItemList();
    // The icons are 16 pixels whatever the style's scale: rows lower than the icon's row grow to it.
    if (icons_ && GetItemHeight() < kIconRowHeight)
        SetItemHeight(kIconRowHeight);
}

NFileListBox::~NFileListBox() = default;

bool NFileListBox::Fill(const NString& folder, const NFileFilterList* filters) {
    bool listed = true;
    {
        const ListGuard guard(*this, true);
        folder_ = folder;
        filters_ = filters;
        NFileListBoxItemList& items = EnsureItemList();
        items.Clear();
        NFileListBoxItemList listing;
        try {
            ListFolder(listing);
            listing.MoveItemsTo(items);
            SortItems();
        } catch (const NException&) {
            listed = false;
        }
        SetFirstVisible(0);
        if (!items.IsEmpty())
            SetSelected(0, false);
    }
    SetEnabled(listed);
    Actualise();
    return listed;
}

void NFileListBox::ListFolder(NFileListBoxItemList& items) const {
    const bool hideExtension = !NGetSoleFilterExtension(filters_).IsEmpty();
    NDirectoryIterator scan(folder_, listFolders_, true, filters_);
    NDirectoryEntry entry;
    while (scan.Next(entry)) {
        auto item = std::make_unique<NFileListBoxItem>();
        item->name = entry.name;
        if (entry.directory) {
            item->kind = NFileListBoxItem::kFolder;
            item->text = entry.name;
        } else {
            item->text = hideExtension ? NGetFileBaseName(entry.name) : entry.name;
        }
        if (entry.directory || icons_)
            NLoadFileIcon(NJoinPath(folder_, entry.name), &item->icon, kIconSize);
        items.Add(std::move(item));
    }
}

void NFileListBox::SortItems() {
    if (NFileListBoxItemList* items = GetItemList())
        items->Sort(CompareItems);
}

NString NFileListBox::GetItemText(const NFileListBoxItem& item) const {
    if (item.IsFolder())
        return item.name;
    return NGetSoleFilterExtension(filters_).IsEmpty() ? item.name : NGetFileBaseName(item.name);
}

NString NFileListBox::GetFolder() const {
    const ListGuard guard(*this, false);
    return folder_;
}

NFileListBoxItem* NFileListBox::GetSelectedItem() const {
    const ListGuard guard(*this, false);
    const int32_t index = GetCurrentIndex();
    return IsValidIndex(index) ? (*GetItemList())[index] : nullptr;
}

NString NFileListBox::GetSelectedFileName() const {
    const ListGuard guard(*this, false);
    const NFileListBoxItem* item = GetSelectedItem();
    return item != nullptr && !item->IsFolder() ? item->name : NString();
}

NString NFileListBox::GetSelectedItemText() const {
    const ListGuard guard(*this, false);
    const NFileListBoxItem* item = GetSelectedItem();
    return item != nullptr ? item->text : NString();
}

NString NFileListBox::GetSelectedFilePath() const {
    const ListGuard guard(*this, false);
    const NString name = GetSelectedFileName();
    return name.IsEmpty() ? NString() : NJoinPath(folder_, name);
}

int32_t NFileListBox::FindItem(const NString& name) const {
    return FindItemByText(name);
}

void NFileListBox::SelectOnly(int32_t index, bool notify) {
    const ListGuard guard(*this, true);
    if (!IsValidIndex(index))
        return;
    if (!HasOption(kMultiSelect)) {
        SetSelected(index, notify);
        return;
    }
    SetSelected(index, false);
    SelectAll(false, false);
    SetMarked(index, true, notify);
    InvalidateItem(index);
}

void NFileListBox::AddCommandButtons(NLayout* layout, bool noBackground) {
    const ListGuard guard(*this, true);
    NLayout& target = layout != nullptr ? *layout : MakeLayout<NLayoutBottom>();
    const NControlType type = noBackground ? NControlType::NoBackground : NControlType::Button;
    auto& rename =
        AddChild<NButton>("rename", NMakeTextContent(NTranslate("Rename")), this, &NFileListBox::OnRename);
    auto& remove =
        AddChild<NButton>("delete", NMakeTextContent(NTranslate("Delete")), this, &NFileListBox::OnDelete);
    for (NButton* button : {&rename, &remove}) {
        button->SetControlType(type);
        button->EditState().tabStop = false;
        target.AddControl(*button);
    }
}

void NFileListBox::OnRename(NOnClickParams&) {
    Rename();
}

void NFileListBox::OnDelete(NOnClickParams&) {
    Delete();
}

bool NFileListBox::TakeSelectedFile(SelectedFile& selected) {
    const ListGuard guard(*this, false);
    selected.name = GetSelectedFileName();
    if (selected.name.IsEmpty())
        return false;
    selected.folder = folder_;
    selected.shown = GetSelectedItemText();
    return true;
}

void NFileListBox::Rename() {
    const NControlWatch watch = Watch();
    SelectedFile selected;
    if (!TakeSelectedFile(selected))
        return;
    const NString& folder = selected.folder;
    const NString& oldName = selected.name;
    const NString& shown = selected.shown;
    const NString oldPath = NJoinPath(folder, oldName);
    const char* prompt = NDirectoryExists(oldPath) ? "Rename directory \"{0}\" to" : "Rename file \"{0}\" to";
    NString typed = shown;
    if (!NShowEditTextDialog(MakeMessage(prompt, shown), typed, true, this, NString(), &NAllFilter) ||
        !watch.IsAlive())
        return;
    typed.Trim();
    if (typed.IsEmpty())
        return;
    NString newName = typed;
    if (const NString extension = NGetSoleFilterExtension(filters_); !extension.IsEmpty())
        newName = newName + "." + extension;
    if (newName == oldName)
        return;
    const NString newPath = NJoinPath(folder, newName);
    try {
        if (!IsPlainName(newName))
            NThrowFileError("Could not rename file \"{0}\" to \"{1}\".", oldPath, nt::platform::Status(),
                            newPath);
        NRenameFile(oldPath, newPath);
    } catch (const NException& failure) {
        ShowError(failure.Message());
        if (watch.IsAlive())
            DropIfGone(folder, oldName);
        return;
    }
    {
        const ListGuard guard(*this, true);
        NFileListBoxItemList* items = GetItemList();
        const int32_t index = folder_ == folder && items != nullptr ? FindExactName(*items, oldName) : -1;
        if (index >= 0) {
            NFileListBoxItem* item = (*items)[index];
            item->name = newName;
            item->text = GetItemText(*item);
            SortItems();
            SelectOnly(IndexOf(item), false);
            MakeItemVisible(GetCurrentIndex());
        }
    }
    Actualise();
}

void NFileListBox::Delete() {
    const NControlWatch watch = Watch();
    SelectedFile selected;
    if (!TakeSelectedFile(selected))
        return;
    const NString& folder = selected.folder;
    const NString& name = selected.name;
    const NString& shown = selected.shown;
    const NString path = NJoinPath(folder, name);
    const char* prompt = NDirectoryExists(path)
                             ? "Are you sure you want to delete directory \"{0}\" and all subdirectories?"
                             : "Are you sure you want to delete file \"{0}\"?";
    if (!NShowQuestionMessage(MakeMessage(prompt, shown), this, false) || !watch.IsAlive())
        return;
    try {
        NDeleteFile(path);
    } catch (const NException& failure) {
        ShowError(failure.Message());
        if (!watch.IsAlive())
            return;
    }
    DropIfGone(folder, name);
}

void NFileListBox::DropIfGone(const NString& folder, const NString& name) {
    {
        const ListGuard guard(*this, true);
        NFileListBoxItemList* items = GetItemList();
        if (folder_ != folder || items == nullptr || NPathExists(NJoinPath(folder, name)))
            return;
        const int32_t index = FindExactName(*items, name);
        if (index < 0)
            return;
        items->RemoveAt(index);
    }
    Actualise();
}

void NFileListBox::ShowError(const NString& message) {
    NShowErrorMessage(message, this);
}
