// The preset window in a real window under the system's input queue: opened from an editor's control
// with `NShowPresetWindow`, folders chosen by click and keys, presets loaded by double click and Enter,
// closed and opened again with its size, splitter, open folders and current preset back; and preset
// windows opened and closed again and again on a library of 10,000 presets, leaving the process's system
// objects, handles, threads and memory where they were.
#include "PresetRealWindowTest.h"

#include "data/files/NFileSystem.h"
#include "data/xml/NXMLItem.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/text/NFormatter.h"
#include "foundation/text/NPathText.h"
#include "gui/presets/NPresetWindow.h"
#include "gui/widgets/NSplitter.h"
#include "presets/NPresetLibrary.h"
#include "presets/NPresetManagerT.h"
#include "support/NTestPresetLibrary.h"
#include "support/NTestText.h"
#include "support/win32/NProcessResources.h"
#include "support/win32/NWin32TestInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

/// Under Wine every hide of a top-level window waits for a window manager that never answers: the loop
/// runs its full count only when NTESSELLA_LEAK_ROUNDS asks for it.
constexpr int32_t kUsualRounds = 6;

struct Settings {
    NString value = NString("initial");
    bool LoadPreset(NXMLItem& item, NObject*) {
        value = item.GetAttributeOr(NString("value"), NString());
        return true;
    }
    bool StoreNewPreset(NXMLItem&, int32_t, NObject*, bool) { return false; }
};

class PresetWindowWin32 : public PresetRealWindowTest {
protected:
    void SetUp() override { StartEditor("preset window real"); }
    void TearDown() override {
        presets_.reset();
        gEventProcessor.ProcessEvents();
        if (!statePath_.IsEmpty() && NPathExists(statePath_))
            NDeleteFile(statePath_);
        RealWindowTest::TearDown();
    }

    /// A manager of `library` whose file holds `root`.
    void MakeLibrary(const char* library, NXMLItem& root) {
        presets_ = std::make_unique<NPresetManagerT<Settings>>();
        presets_->SetLibraryName(NString(library));
        presets_->SetManagedObject(&settings_);
        const NString path = presets_->GetPresetFilePath();
        NCreatePath(NGetDirectoryFromPath(path));
        NSavePresetLibrary(root, path);
        statePath_ = NJoinPath(module_.GetOwnDataPath(), NString(library) + NString("presets.winstate"));
        if (NPathExists(statePath_))
            NDeleteFile(statePath_);
    }
    NPresetWindow* Open() { return OpenPresetWindow(*presets_); }
    /// The folder of that name anywhere in the window's tree.
    static NPresetTree* Find(NPresetTree& node, const NString& name) {
        if (node.name == name)
            return &node;
        for (NPresetTree* child : node.children)
            if (NPresetTree* found = Find(*child, name))
                return found;
        return nullptr;
    }
    static NPresetTree* Folder(NPresetWindow& window, const char* name) {
        return Find(window.GetRootNode(), NString(name));
    }
    NPoint RowOf(NPresetWindow& window, NPresetTree* folder) {
        NRect rectangle{};
        EXPECT_GE(window.GetFolderTree().GetItemRectangle(folder, rectangle), 0);
        return MiddleOf(rectangle);
    }

    Settings settings_;
    std::unique_ptr<NPresetManagerT<Settings>> presets_;
    NString statePath_;
};

TEST_F(PresetWindowWin32, FoldersByClickAndKeysPresetsByDoubleClickAndEnterAndTheWindowComesBackAsItWas) {
    NXMLItem root("PresetRealpresets");
    NAddTestPreset(root, "Init", "0");
    NAddTestPreset(root, nullptr, "nameless");
    NXMLItem* a = NAddTestFolder(root, "A");
    NAddTestPreset(*a, "a1", "1");
    NAddTestPreset(*a, "a2", "2");
    NXMLItem* b = NAddTestFolder(*a, "B");
    NAddTestPreset(*b, "b1", "3");
    NAddTestPreset(*NAddTestFolder(*b, "Deep"), "d1", "4");
    NXMLItem* c = NAddTestFolder(root, "C");
    NAddTestPreset(*c, "c1", "5");
    NAddTestPreset(*c, "c2", "6");
    MakeLibrary("PresetReal", root);
    presets_->SetCurrentPreset(-1);

    NPresetWindow* window = Open();
    ASSERT_NE(window, nullptr);
    const HWND handle = HandleOf(*window);
    ASSERT_TRUE(::IsWindowVisible(handle));
    ASSERT_FALSE(window->GetWindowStatePath().IsEmpty());
    NPresetTreeControl& tree = window->GetFolderTree();

    // A click on a folder's row shows its presets; Down and Up move through the folders.
    Click(tree, RowOf(*window, Folder(*window, "A")));
    EXPECT_EQ(window->GetSelectedFolder(), Folder(*window, "A"));
    EXPECT_EQ(window->GetPresetList().GetItemCount(), 2);
    Key(VK_DOWN);
    EXPECT_EQ(window->GetSelectedFolder(), Folder(*window, "B"));
    EXPECT_EQ(window->GetPresetList().GetItemCount(), 1);
    Key(VK_UP);
    EXPECT_EQ(window->GetSelectedFolder(), Folder(*window, "A"));

    // A double click on a row loads it; Enter loads the selected row.
    NPresetListBox& list = window->GetPresetList();
    DoubleClick(list, MiddleOf(list.GetItemRectangle(1)));
    EXPECT_EQ(Utf8(settings_.value), "2");
    EXPECT_EQ(presets_->GetCurrentPreset(), 3) << "library order: Init, nameless, a1, a2";
    Click(list, MiddleOf(list.GetItemRectangle(0)));
    Key(VK_RETURN);
    EXPECT_EQ(Utf8(settings_.value), "1");
    EXPECT_TRUE(::IsWindowVisible(handle)) << "loading leaves the window open";

    // Size, splitter, a closed folder and a preset of C made current; then Close.
    ::SetWindowPos(handle, nullptr, 0, 0, 720, 520, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Settle(300);
    const int32_t separator = tree.GetXInParent() + tree.GetWidth() + 1;
    Drag(window->GetSplitter(), {separator, window->GetSplitter().GetHeight() / 2},
         {separator + 70, window->GetSplitter().GetHeight() / 2});
    Settle(200);
    const int32_t treeWidth = tree.GetWidth();
    Click(tree, RowOf(*window, Folder(*window, "A")));
    Key(VK_RETURN);
    ASSERT_EQ(Folder(*window, "A")->flags & NItemFlags::kOpen, 0) << "Enter closes the folder";
    Click(tree, RowOf(*window, Folder(*window, "C")));
    DoubleClick(list, MiddleOf(list.GetItemRectangle(1)));
    EXPECT_EQ(Utf8(settings_.value), "6");
    const RECT place = SystemRectOf(handle);
    Click(*window->GetCloseBar().close, {4, 4});
    Settle(300);
    EXPECT_FALSE(::IsWindowVisible(handle));

    NPresetWindow* reopened = Open();
    ASSERT_NE(reopened, nullptr);
    const RECT again = SystemRectOf(HandleOf(*reopened));
    EXPECT_EQ(again.right - again.left, place.right - place.left);
    EXPECT_EQ(again.bottom - again.top, place.bottom - place.top);
    EXPECT_NEAR(reopened->GetFolderTree().GetWidth(), treeWidth, 1);
    EXPECT_EQ(Folder(*reopened, "A")->flags & NItemFlags::kOpen, 0);
    EXPECT_EQ(reopened->GetSelectedFolder(), Folder(*reopened, "C"));
    ASSERT_NE(reopened->GetSelectedEntry(), nullptr);
    EXPECT_EQ(Utf8(reopened->GetSelectedEntry()->GetText()), "c2");
}

TEST_F(PresetWindowWin32, PresetWindowsOnTenThousandPresetsLeaveNothingBehind) {
    NXMLItem root("PresetLeakpresets");
    for (int32_t f = 0; f < 100; ++f) {
        NXMLItem* folder = NAddTestFolder(root, "Folder");
        folder->SetAttribute(NString("Name"), NString("Folder ") + NIntegerToString(f));
        for (int32_t p = 0; p < 100; ++p)
            NAddTestPreset(*folder, "Preset", "1");
    }
    int32_t index = 0;
    NXMLItem::RecursiveIterator walk(&root);
    while (NXMLItem* item = walk.Next())
        if (item->Name() == NString("preset"))
            item->SetAttribute(NString("name"), NString("Preset ") + NIntegerToString(index++));
    MakeLibrary("PresetLeak", root);
    presets_->SetCurrentPreset(5050);
    // 300 for the full count.
    NExpectNoLeaks("preset windows", kUsualRounds, 8 * 1024 * 1024, [&](int32_t rounds) {
        for (int32_t round = 0; round < rounds; ++round) {
            NPresetWindow* window = Open();
            ASSERT_NE(window, nullptr);
            ASSERT_EQ(window->GetPresetList().GetItemCount(), 100);
            window->CloseWindow(kModalCancelled);
            Settle(40);
        }
    });
}

} // namespace
