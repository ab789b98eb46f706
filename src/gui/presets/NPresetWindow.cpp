#include "gui/presets/NPresetWindow.h"

#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NBaseLetter.h"
#include "graphics/NDrawer.h"
#include "gui/controls/NControlGuards.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/presets/NPresetView.h"
#include "gui/widgets/NMeasuringDrawer.h"
#include "gui/widgets/NSplitter.h"
#include "presets/NPresetLibrary.h"
#include "presets/NPresetManager.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <utility>
#include <vector>

namespace {

const NString kPreset("preset");
const NString kDirectory("Directory");
const NString kName("name");
const NString kLastExchange("LastOnlineExchange");

constexpr int64_t kSecondsPerDay = 86400;
/// Between a preview picture and the edge of its row, where the selection shows; in style units.
constexpr int32_t kPictureMargin = 4;

std::atomic<NDateTime (*)()> gExchangeClock{nullptr};

bool IsPreset(const NXMLItem& item) {
    return NCompareNoCase(item.Name(), kPreset) == 0;
}

bool IsFolder(const NXMLItem& item) {
    return NCompareNoCase(item.Name(), kDirectory) == 0;
}

/// Restores a control's `enableSaveState` at the end of a scope, also when loading a state throws.
class SaveStateSwitch {
public:
    explicit SaveStateSwitch(NControl& control) : control_(control) {
        control_.EditState().enableSaveState = false;
    }
    ~SaveStateSwitch() { control_.EditState().enableSaveState = true; }
    SaveStateSwitch(const SaveStateSwitch&) = delete;
    SaveStateSwitch& operator=(const SaveStateSwitch&) = delete;

private:
    NControl& control_;
};

/// The value of the preset's "name", or null for a preset without one.
const NString* NameOf(const NXMLItem& preset) {
    const NAttribute* name = preset.FindAttribute(kName);
    return name != nullptr ? &name->value : nullptr;
}

/// Whether `preset` bears exactly `name` (none: no "name" at all). Names that differ only in case or
/// accents name different presets.
bool BearsName(const NXMLItem& preset, const std::optional<NString>& name) {
    const NString* own = NameOf(preset);
    return own == nullptr ? !name.has_value() : name.has_value() && *own == *name;
}

/// Whether two elements hold the same: name, text, attributes and sub-items alike, at every depth.
bool SameContent(const NXMLItem& a, const NXMLItem& b) {
    std::vector<std::pair<const NXMLItem*, const NXMLItem*>> pending{{&a, &b}};
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        const NXMLItem::Attributes& xs = x->GetAttributes();
        const NXMLItem::Attributes& ys = y->GetAttributes();
        if (x->Name() != y->Name() || x->Text() != y->Text() || xs.GetCount() != ys.GetCount() ||
            x->GetSubItemCount() != y->GetSubItemCount())
            return false;
        for (int32_t i = 0; i < xs.GetCount(); ++i)
            if (xs[i]->name != ys[i]->name || xs[i]->value != ys[i]->value)
                return false;
        for (int32_t i = 0; i < x->GetSubItemCount(); ++i)
            pending.emplace_back(x->GetSubItemAt(i), y->GetSubItemAt(i));
    }
    return true;
}

/// What finds a preset again in its folder once the library was read anew: its name (or that it has
/// none), its place among the folder's presets of that name, and a copy of it. Names need not be unique,
/// so the name alone would take the first of several.
struct PresetKey {
    explicit PresetKey(const NXMLItem& preset) : copy(preset) {
        if (const NString* own = NameOf(preset))
            name = *own;
        for (const NXMLItem* item : preset.GetParent()->GetSubItems()) {
            if (item == &preset)
                break;
            if (IsPreset(*item) && BearsName(*item, name))
                ++place;
        }
    }

    std::optional<NString> name;
    int32_t place = 0;
    NXMLItem copy;
};

/// The preset of `folder` that `key` stands for: of the presets of its name, one that holds what it
/// held (the one at its place when several do), else the one at its place (changed meanwhile); null
/// when it has fewer presets of that name and none holds the same, since which one went cannot be told.
NXMLItem* FindPreset(NXMLItem& folder, const PresetKey& key) {
    NXMLItem* same = nullptr;
    NXMLItem* atPlace = nullptr;
    int32_t index = 0;
    for (NXMLItem* item : folder.GetSubItems()) {
        if (!IsPreset(*item) || !BearsName(*item, key.name))
            continue;
        const bool isAtPlace = index++ == key.place;
        if (isAtPlace)
            atPlace = item;
        if (SameContent(*item, key.copy) && (same == nullptr || isAtPlace))
            same = item;
    }
    return same != nullptr ? same : atPlace;
}

/// Whether every field of a time read from text lies in its range.
bool IsValidTime(const NDateTime& time) noexcept {
    return time.date.year >= 1 && time.date.month >= 1 && time.date.month <= 12 && time.date.day >= 1 &&
           time.date.day <= 31 && time.hour < 24 && time.minute < 60 && time.second < 60;
}

/// The folder names from below the root down to `node`.
std::vector<NString> PathOf(const NPresetTree* node) {
    std::vector<NString> path;
    for (; node != nullptr && node->parent != nullptr; node = node->parent)
        path.insert(path.begin(), node->name);
    return path;
}

/// The folder at exactly `path` below `root`, names compared without regard to case, the first of equal
/// names taken (as the tree's saved state takes them); null when a step is missing.
NPresetTree* FindPath(NPresetTree& root, const std::vector<NString>& path) {
    NPresetTree* node = &root;
    for (const NString& name : path) {
        NPresetTree* next = nullptr;
        for (NPresetTree* child : node->children) {
            if (NCompareNoCase(child->name, name) == 0) {
                next = child;
                break;
            }
        }
        if (next == nullptr)
            return nullptr;
        node = next;
    }
    return node;
}

} // namespace

NPresetWindow::NPresetWindow(NPresetManagerBase& manager, NControl* parent)
    : NWindow(parent, manager.GetLibraryName() + NString("presets"), NTranslate("Presets"), true) {
    manager_ = &manager;
    managerLife_ = NPresetView::Of(manager).Watch();
    libraryPath_ = manager.GetPresetFilePath();
    ReadLibrary();
    SetHelpText(NTranslate("<name>Preset management window</name> provides management for your presets."));
    root_ = std::make_unique<NPresetTree>();
    root_->Build(*library_);
    BuildControls();
    NPresetItemList presets;
    NCollectPresetItems(*library_, presets);
    const int32_t current = manager.GetCurrentPreset();
    if (current >= 0 && current < presets.GetCount()) {
        pendingPreset_ = presets[current];
        SelectPreset(pendingPreset_);
    }
    closeBar_ = NMakeCloseButtonBar(*this);
}

NPresetWindow::~NPresetWindow() {
    // A window replaced or dropped with its manager while open is hidden while it is whole: hiding writes
    // its state, which holds the splitter, the open folders and the list's selection.
    NCatchAll("NPresetWindow::~NPresetWindow", [this] {
        if (IsWindowVisible())
            HideWithOwnedWindows();
    });
    // Then the controls: the tree and the list show nodes and elements owned here.
    DeleteChildren();
    root_.reset();
}

NFileStamp NPresetWindow::ReadFileStamp() const {
    return NGetFileStamp(libraryPath_);
}

void NPresetWindow::ReadLibrary() {
    library_->SetName(GetID() + NString("presets"));
    // The stamp is taken before the read: a change during the read makes the next command read again.
    fileStamp_ = ReadFileStamp();
    if (!fileStamp_.exists)
        return;
    auto read = std::make_unique<NXMLItem>();
    try {
        NLoadPresetLibraryFile(*read, libraryPath_);
    } catch (const NException& error) {
        // Never shown as an empty library that a command would write over every preset.
        loadError_ =
            error.Message().IsEmpty() ? NTranslate("The preset library could not be read.") : error.Message();
        return;
    }
    library_ = std::move(read);
    try {
        if (NCompressPresetItems(*library_) > 0) {
            NSavePresetLibrary(*library_, libraryPath_);
            fileStamp_ = ReadFileStamp();
        }
    } catch (const NException&) {
        // The copy is compressed while the file is not; the next save writes it.
    }
}

NButton& NPresetWindow::AddButton(NControl& parent, NLayout& row, const char* id, const char* caption,
                                  NStdIcon icon) {
    auto& button = parent.AddChild<NButton>(
        NString(id), NMakeTextIconContent(NTranslate(caption), icon, NContentLayout::ImageLeft));
    button.clickEvent.AddHandler(this, &NPresetWindow::OnButtonClick);
    button.EditState().tabStop = false;
    row.AddControl(button);
    return button;
}

void NPresetWindow::BuildControls() {
    splitter_ = &AddChild<NSplitter>("splitter", false);
    splitter_->SetGridSize(2, 1);
    SetLinkedControl(splitter_);

    tree_ = &splitter_->AddChild<NPresetTreeControl>("tree");
    tree_->SetCaption(NTranslate("Folders"), NCaptionType::Small);
    tree_->OnSelectionChange.AddHandler(this, &NPresetWindow::OnTreeSelection);
    // The window owns the nodes: the tree only shows them.
    tree_->SetOption(NTreeControlCore::kOwnsRoot, false);
    tree_->SetRoot(root_.get());
    tree_->SetOption(NTreeControlCore::kShowRoot, true);
    tree_->SetHelpText(
        NTranslate("<name>Folders tree</name> lets you organize your presets into any number of "
                   "folders. Use the buttons in the bottom to create, rename or delete subfolders."));
    auto& folderRow = tree_->MakeLayout<NLayoutBottom>();
    folderButtons_ = {&AddButton(*tree_, folderRow, "add", "Add", NStdIcon::Add),
                      &AddButton(*tree_, folderRow, "rename", "Rename", NStdIcon::Process),
                      &AddButton(*tree_, folderRow, "delete", "Delete", NStdIcon::Delete),
                      &AddButton(*tree_, folderRow, "export", "Export", NStdIcon::Save),
                      &AddButton(*tree_, folderRow, "import", "Import", NStdIcon::Load)};

    list_ = &splitter_->AddChild<NPresetListBox>("listbox");
    list_->SetCaption(NTranslate("Presets"), NCaptionType::Small);
    list_->SetItemHeight(0);
    list_->EnsureItemList();
    list_->SetMinimalClientSize(kMinimalListWidth, kMinimalListHeight);
    list_->doubleClickEvent.AddHandler(this, &NPresetWindow::OnListDoubleClick);
    list_->OnEnter.AddHandler(this, &NPresetWindow::OnListEnter);
    list_->SetFocus();
    list_->SetHelpText(
        NTranslate("<name>Presets list</name> contains all presets available in selected folder. "
                   "<control>Double-click</control> or a preset or use <control>Load</control> "
                   "button to load a preset. Use buttons in the bottom of the list to perform "
                   "additional changes."));
    auto& presetRow = list_->MakeLayout<NLayoutBottom>();
    presetButtons_ = {&AddButton(*list_, presetRow, "load", "Load", NStdIcon::Load),
                      &AddButton(*list_, presetRow, "add", "Add", NStdIcon::Add),
                      &AddButton(*list_, presetRow, "replace", "Replace", NStdIcon::Process),
                      &AddButton(*list_, presetRow, "delete", "Delete", NStdIcon::Delete)};

    splitter_->SetCellControl(0, 0, tree_);
    splitter_->SetCellControl(1, 0, list_);
}

// ---- NControl.

void NPresetWindow::OnPlacementChanged() {
    NWindow::OnPlacementChanged();
    if (list_ != nullptr)
        FillList(FolderToShow(), false);
}

void NPresetWindow::Actualise() {
    if (list_ == nullptr) {
        // Still being built.
        NWindow::Actualise();
        return;
    }
    // The list and the buttons repaint what changes in them: the rest of the window stays as it is.
    FillList(FolderToShow(), true);
}

void NPresetWindow::LoadState(const NXMLItem& state) {
    NControlWriteLock lock(*this);
    {
        // First the window, the splitter and the tree, so that the list shows the restored folder...
        const SaveStateSwitch listOff(*list_);
        NWindow::LoadState(state);
    }
    Actualise();
    {
        // ... then the list against its rows.
        const SaveStateSwitch treeOff(*tree_);
        NWindow::LoadState(state);
    }
    if (pendingPreset_ != nullptr) {
        // Only while the preset is still in the copy: a command may have deleted it since.
        NXMLItem* preset = std::exchange(pendingPreset_, nullptr);
        NPresetItemList presets;
        NCollectPresetItems(*library_, presets);
        for (NXMLItem* item : presets)
            if (item == preset) {
                SelectPreset(preset);
                break;
            }
    }
}

// ---- Selection.

NPresetTree& NPresetWindow::FolderToShow() {
    NPresetTree* folder = tree_->GetSelectedItem();
    if (folder == nullptr) {
        folder = root_.get();
        tree_->SetSelectedItem(folder, false);
    }
    return *folder;
}

void NPresetWindow::SelectPreset(const NXMLItem* preset) {
    if (preset == nullptr)
        return;
    const NXMLItem* folder = preset;
    while (folder->GetParent() != nullptr && !IsFolder(*folder))
        folder = folder->GetParent();
    NPresetTree* node = FindByItem(root_.get(), folder);
    tree_->SetSelectedItem(node, false);
    tree_->MakeItemVisible(node);
    Actualise();
    // The row whose element is the preset: presets without a row are no rows to count.
    const NPresetListItems* rows = list_->GetItemList();
    for (int32_t index = 0; rows != nullptr && index < rows->GetCount(); ++index) {
        if ((*rows)[index]->preset == preset) {
            list_->SetSelected(index, false);
            break;
        }
    }
}

NPresetTree* NPresetWindow::FindByItem(NPresetTree* node, const NXMLItem* folder) noexcept {
    // Pre-order, without recursion.
    NPresetTree* top = node;
    while (node != nullptr) {
        if (node->folder == folder)
            return node;
        if (!node->children.IsEmpty()) {
            node = node->children[0];
            continue;
        }
        while (node != top && node->next == nullptr)
            node = node->parent;
        node = node == top ? nullptr : node->next;
    }
    return nullptr;
}

NPresetTree* NPresetWindow::GetSelectedFolder() const noexcept {
    return tree_->GetSelectedItem();
}

NPresetListItem* NPresetWindow::GetSelectedEntry() const {
    const int32_t index = list_->GetCurrentIndex();
    return list_->IsValidIndex(index) ? list_->GetItem(index) : nullptr;
}

// ---- The list.

bool NPresetWindow::RowsMatch(const NPresetTree& folder) const {
    if (shownFolder_ != &folder || folder.folder == nullptr)
        return false;
    size_t index = 0;
    for (const NXMLItem* item : folder.folder->GetSubItems()) {
        if (!IsPreset(*item))
            continue;
        if (index >= shownPresets_.size() || shownPresets_[index] != item)
            return false;
        ++index;
    }
    return index == shownPresets_.size();
}

void NPresetWindow::MakeRows(NPresetTree& folder) {
    NPresetView* view = nullptr;
    if (NPresetManagerBase* manager = GetManager())
        view = NPresetView::Find(*manager);
    shownFolder_ = &folder;
    shownPresets_.clear();
    widestRow_ = 0;
    const bool byPicture = view != nullptr && view->IsShownByPicture();
    const auto marginX = static_cast<int16_t>(NStyleConvertSizeX(this, kPictureMargin));
    const auto marginY = static_cast<int16_t>(NStyleConvertSizeY(this, kPictureMargin));
    // The displays are made outside the window lock: a preview takes its owner's lock.
    std::vector<std::unique_ptr<NPresetListItem>> made;
    if (folder.folder != nullptr) {
        NMeasuringDrawer drawer(*this);
        for (NXMLItem* item : folder.folder->GetSubItems()) {
            if (!IsPreset(*item))
                continue;
            shownPresets_.push_back(item);
            NContentRef content;
            bool shown = false;
            try {
                shown = view != nullptr ? view->MakeDisplay(*item, content, this)
                                        : NMakePresetNameContent(*item, content);
            } catch (const NException&) {
                // A display that cannot be made is no row; the preset stays in the library.
                shown = false;
            }
            if (!shown || !content)
                continue;
            // A picture fills its content: a margin lets the selection show around it.
            if (byPicture)
                content.MakePrivate().SetBorders(marginX, marginY);
            if (drawer.Get() != nullptr) {
                int32_t width = 0;
                int32_t height = 0;
                content->GetSize(*drawer.Get(), width, height);
                widestRow_ = std::max(widestRow_, width);
            }
            made.push_back(std::make_unique<NPresetListItem>(std::move(content), item));
        }
    }
    NControlWriteLock lock(*this);
    NPresetListItems& rows = list_->EnsureItemList();
    rows.Clear();
    for (std::unique_ptr<NPresetListItem>& row : made)
        rows.Add(std::move(row));
}

void NPresetWindow::FillList(NPresetTree& folder, bool rebuild) {
    const int32_t selected = list_->GetCurrentIndex();
    if (rebuild || !RowsMatch(folder))
        MakeRows(folder);
    {
        NControlWriteLock lock(*this);
        if (list_->GetColumnWidth() != widestRow_ + kColumnGap)
            list_->SetColumnWidth(widestRow_ + kColumnGap);
    }
    list_->SetComputeColumnCount(true);
    list_->SetSelected(selected, false);
    list_->Actualise();
    UpdateButtonStates();
}

void NPresetWindow::UpdateButtonStates() {
    const bool folderChangeable =
        tree_->GetSelectedItem() != nullptr && tree_->GetSelectedItem() != root_.get();
    GetFolderButton(FolderButton::Rename).SetEnabled(folderChangeable);
    GetFolderButton(FolderButton::Delete).SetEnabled(folderChangeable);
    const bool hasRows = list_->GetItemCount() > 0;
    GetPresetButton(PresetButton::Load).SetEnabled(hasRows);
    GetPresetButton(PresetButton::Replace).SetEnabled(hasRows);
    GetPresetButton(PresetButton::Delete).SetEnabled(hasRows);
}

NButton& NPresetWindow::GetFolderButton(FolderButton button) const noexcept {
    return *folderButtons_[static_cast<size_t>(button)];
}

NButton& NPresetWindow::GetPresetButton(PresetButton button) const noexcept {
    return *presetButtons_[static_cast<size_t>(button)];
}

// ---- What the commands work on.

NPresetManagerBase* NPresetWindow::GetManager() const noexcept {
    return managerLife_.expired() ? nullptr : manager_;
}

NPresetWindow::ChangeTarget NPresetWindow::PrepareChange() {
    if (loadError_.IsEmpty() && ReadFileStamp() == fileStamp_)
        return {true, GetSelectedEntry() != nullptr};
    return Reload();
}

NPresetWindow::ChangeTarget NPresetWindow::Reload() {
    // What is selected now, by path and by what tells the preset apart.
    const std::vector<NString> folderPath = PathOf(tree_->GetSelectedItem());
    const NPresetListItem* entry = GetSelectedEntry();
    const std::optional<PresetKey> key =
        entry != nullptr ? std::optional<PresetKey>(std::in_place, *entry->preset) : std::nullopt;
    NXMLItem treeState;
    tree_->SaveState(treeState);

    const NFileStamp stamp = ReadFileStamp();
    auto library = std::make_unique<NXMLItem>(GetID() + NString("presets"));
    auto root = std::make_unique<NPresetTree>();
    try {
        if (stamp.exists)
            NLoadPresetLibraryFile(*library, libraryPath_);
        root->Build(*library);
    } catch (const NException& error) {
        // The window keeps what it shows; nothing is written over a library that does not read.
        if (loadError_.IsEmpty())
            loadError_ = error.Message().IsEmpty() ? NTranslate("The preset library could not be read.")
                                                   : error.Message();
        throw NException(NString(), loadError_, 0);
    }
    loadError_ = NString();
    fileStamp_ = stamp;
    InstallLibrary(std::move(library), std::move(root));
    // The open folders and the top row come back by their paths; the selection by its exact path.
    tree_->LoadState(treeState);
    NPresetTree* folder = FindPath(*root_, folderPath);
    tree_->SetSelectedItem(folder != nullptr ? folder : root_.get(), false);
    tree_->Actualise();
    Actualise();

    ChangeTarget target;
    target.folderKept = folder != nullptr;
    if (folder != nullptr && key.has_value() && folder->folder != nullptr) {
        if (NXMLItem* found = FindPreset(*folder->folder, *key)) {
            SelectPreset(found);
            target.presetKept = true;
        }
    }
    return target;
}

void NPresetWindow::InstallLibrary(std::unique_ptr<NXMLItem> library, std::unique_ptr<NPresetTree> root) {
    NControlWriteLock lock(*this);
    ReplaceTreeLocked(std::move(root));
    library_ = std::move(library);
}

void NPresetWindow::ReplaceTreeLocked(std::unique_ptr<NPresetTree> root) {
    // Nothing may point into the old nodes or the copy they show once they go: the rows, the pending
    // preset, the tree's nodes.
    list_->EnsureItemList().Clear();
    shownFolder_ = nullptr;
    shownPresets_.clear();
    pendingPreset_ = nullptr;
    tree_->SetRoot(root.get());
    root_ = std::move(root);
}

void NPresetWindow::SaveLibrary() {
    // The copy of a library that does not read is no library to write over it.
    if (!loadError_.IsEmpty())
        throw NException(NString(), loadError_, 0);
    NSavePresetLibrary(*library_, libraryPath_);
    fileStamp_ = ReadFileStamp();
}

int32_t NPresetWindow::IndexOf(const NXMLItem* preset) const {
    NPresetItemList presets;
    NCollectPresetItems(*library_, presets);
    for (int32_t i = 0; i < presets.GetCount(); ++i)
        if (presets[i] == preset)
            return i;
    return -1;
}

void NPresetWindow::SetCurrentPreset(const NXMLItem* preset) {
    if (NPresetManagerBase* manager = GetManager())
        manager->SetCurrentPreset(IndexOf(preset));
}

void NPresetWindow::RebuildTree() {
    const std::vector<NString> folderPath = PathOf(tree_->GetSelectedItem());
    NXMLItem treeState;
    tree_->SaveState(treeState);
    auto root = std::make_unique<NPresetTree>();
    try {
        root->Build(*library_);
    } catch (const NException&) {
        // What came in was checked before it changed the copy; should the copy still hold a folder that
        // cannot be shown, the root alone is shown.
        root = std::make_unique<NPresetTree>();
        root->folder = library_.get();
    }
    {
        NControlWriteLock lock(*this);
        ReplaceTreeLocked(std::move(root));
    }
    tree_->LoadState(treeState);
    NPresetTree* folder = FindPath(*root_, folderPath);
    tree_->SetSelectedItem(folder != nullptr ? folder : root_.get(), false);
    tree_->Actualise();
    Actualise();
}

// ---- Events.

void NPresetWindow::OnTreeSelection(NOnNotifyParams&) {
    Actualise();
}

void NPresetWindow::OnButtonClick(NOnClickParams& params) {
    using Command = void (NPresetWindow::*)();
    static constexpr std::array<Command, kFolderButtonCount> kFolderCommands = {
        &NPresetWindow::OnFolderAdd, &NPresetWindow::OnFolderRename, &NPresetWindow::OnFolderDelete,
        &NPresetWindow::OnFolderExport, &NPresetWindow::OnFolderImport};
    static constexpr std::array<Command, kPresetButtonCount> kPresetCommands = {
        &NPresetWindow::OnPresetLoad, &NPresetWindow::OnPresetAdd, &NPresetWindow::OnPresetReplace,
        &NPresetWindow::OnPresetDelete};
    Command command = nullptr;
    for (size_t i = 0; i < folderButtons_.size() && command == nullptr; ++i)
        if (params.sender == folderButtons_[i])
            command = kFolderCommands[i];
    for (size_t i = 0; i < presetButtons_.size() && command == nullptr; ++i)
        if (params.sender == presetButtons_[i])
            command = kPresetCommands[i];
    if (command != nullptr)
        (this->*command)();
}

void NPresetWindow::OnListDoubleClick(NOnClickParams&) {
    OnPresetLoad();
}

void NPresetWindow::OnListEnter(NOnNotifyParams&) {
    OnPresetLoad();
}

// ---- The due test of the online exchange.

NDateTime NPresetExchangeNow() {
    NDateTime (*clock)() = gExchangeClock.load();
    return clock != nullptr ? clock() : NDateTime::LocalNow();
}

void NSetPresetExchangeClock(NDateTime (*clock)()) noexcept {
    gExchangeClock.store(clock);
}

bool NIsPresetExchangeDue(const NXMLItem& library, int32_t intervalDays) {
    const NAttribute* last = library.FindAttribute(kLastExchange);
    if (last == nullptr)
        return true;
    NDateTime when;
    try {
        when = NDateTime::FromText(last->value);
    } catch (const NException&) {
        // Not a date and time: as if there had been no exchange, so that the window still opens.
        return true;
    }
    if (!IsValidTime(when))
        return true;
    const int64_t elapsed = NPresetExchangeNow().ToSeconds() - when.ToSeconds();
    return elapsed > int64_t{intervalDays} * kSecondsPerDay;
}
