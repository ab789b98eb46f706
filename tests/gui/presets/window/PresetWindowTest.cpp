// The preset window on the windowless desktop.
#include "PresetWindowFixture.h"

#include "foundation/NException.h"
#include "foundation/time/NDateTime.h"
#include "graphics/NBitmap.h"
#include "gui/dialogs/NEditTextDialog.h"
#include "gui/dialogs/NProgressWindow.h"
#include "gui/presets/NPresetPreviews.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NMeasuringDrawer.h"
#include "gui/widgets/NSplitter.h"
#include "presets/NPresetLibrary.h"
#include "presets/NPresetNamePrompt.h"

#include "LoopbackServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::ExchangeService;
using testsupport::LoopbackServer;
using testsupport::Reply;
using testsupport::Request;

using FolderButton = NPresetWindow::FolderButton;
using PresetButton = NPresetWindow::PresetButton;

// Drives the preset window through its manager and the library file on disk, then compares the
// tree, list, buttons and file with what they should hold. A case usually writes the library
// first, opens the window with the fixture's Open and acts on it; opening again replaces a window
// the view owns, so earlier references and node pointers end there. Where a call blocks in a modal
// box or a progress window, the reaction is posted to the desktop beforehand and runs inside that
// call. The exchange cases talk to a loopback server and count its requests.
class PresetWindowTest : public PresetWindowFixture {};

/// A library of folders A (with B inside) and C beside presets at every level.
const std::string kFolders = Preset("top") + "<Directory Name=\"A\">" + Preset("a1") + Preset("a2") +
                             "<Directory Name=\"B\">" + Preset("b1") + "</Directory></Directory>" +
                             "<Directory Name=\"C\"/>";

// The order is that of the window's two button rows, five folder buttons and then four preset
// buttons. The expected lists in the cases are compared by position, so a change here has to be
// made there too.
std::vector<bool> ButtonStates(const NPresetWindow& window) {
    return {window.GetFolderButton(FolderButton::Add).GetState().enabled,
            window.GetFolderButton(FolderButton::Rename).GetState().enabled,
            window.GetFolderButton(FolderButton::Delete).GetState().enabled,
            window.GetFolderButton(FolderButton::Export).GetState().enabled,
            window.GetFolderButton(FolderButton::Import).GetState().enabled,
            window.GetPresetButton(PresetButton::Load).GetState().enabled,
            window.GetPresetButton(PresetButton::Add).GetState().enabled,
            window.GetPresetButton(PresetButton::Replace).GetState().enabled,
            window.GetPresetButton(PresetButton::Delete).GetState().enabled};
}

} // namespace

TEST_F(PresetWindowTest, IsBuiltForItsManagerOwnedByTheControlItWasOpenedFrom) {
    WriteLibrary(kFolders);
    NPresetWindow* window = Open();
    ASSERT_NE(window, nullptr);
    // The ID is the library name with "presets" appended, the same text that names the root
    // element and begins the name of the window-state file.
    EXPECT_EQ(Utf8(window->GetID()), "PresetWindowTestpresets");
    EXPECT_EQ(Utf8(window->GetCaption()), "Presets");
    EXPECT_EQ(window->GetOwner(), owner);
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_EQ(window->GetManager(), manager.get());

    NSplitter& splitter = window->GetSplitter();
    EXPECT_EQ(window->GetLinkedControl(), &splitter);
    EXPECT_EQ(splitter.GetColumnCount(), 2);
    EXPECT_EQ(splitter.GetRowCount(), 1);
    // Cells are addressed by column and then row: with two columns and one row, (1, 0) is the
    // right-hand cell.
    EXPECT_EQ(splitter.GetCellControl(0, 0), &window->GetFolderTree());
    EXPECT_EQ(splitter.GetCellControl(1, 0), &window->GetPresetList());

    const NPresetTreeControl& tree = window->GetFolderTree();
    EXPECT_EQ(Utf8(tree.GetID()), "tree");
    EXPECT_EQ(Utf8(tree.GetCaption()), "Folders");
    EXPECT_EQ(tree.GetCaptionType(), NCaptionType::Small);
    EXPECT_TRUE(tree.HasOption(NTreeControlCore::kShowRoot));
    EXPECT_FALSE(tree.HasOption(NTreeControlCore::kOwnsRoot)) << "the window owns the folder nodes";
    EXPECT_FALSE(tree.HasOption(NTreeControlCore::kItemChecks));
    EXPECT_EQ(tree.GetRoot(), &window->GetRootNode());

    const NPresetListBox& list = window->GetPresetList();
    EXPECT_EQ(Utf8(list.GetID()), "listbox");
    EXPECT_EQ(Utf8(list.GetCaption()), "Presets");
    EXPECT_EQ(list.GetCaptionType(), NCaptionType::Small);
    EXPECT_TRUE(list.IsMeasuredMode());
    EXPECT_TRUE(list.HasOption(NListBoxCore::kComputeColumnCount));
    EXPECT_EQ(list.GetMinimalClientSize(), (NSize{150, 300}));
    EXPECT_TRUE(list.HasFocus());

    // The buttons in their rows, in order, none a tab stop; the two rows share "add" and "delete".
    const char* folderIds[] = {"add", "rename", "delete", "export", "import"};
    // The index is cast to the enum, so the ids must stand in the enum's order. The bound comes
    // from the window: a new button needs its id added here as well.
    for (int32_t i = 0; i < NPresetWindow::kFolderButtonCount; ++i) {
        const NButton& button = window->GetFolderButton(static_cast<FolderButton>(i));
        EXPECT_EQ(Utf8(button.GetID()), folderIds[i]);
        EXPECT_EQ(button.GetParent(), &tree);
        EXPECT_FALSE(button.GetState().tabStop) << folderIds[i];
    }
    const char* presetIds[] = {"load", "add", "replace", "delete"};
    for (int32_t i = 0; i < NPresetWindow::kPresetButtonCount; ++i) {
        const NButton& button = window->GetPresetButton(static_cast<PresetButton>(i));
        EXPECT_EQ(Utf8(button.GetID()), presetIds[i]);
        EXPECT_EQ(button.GetParent(), &list);
        EXPECT_FALSE(button.GetState().tabStop) << presetIds[i];
    }
    ASSERT_NE(window->GetCloseBar().close, nullptr);
    EXPECT_EQ(Utf8(window->GetCloseBar().close->GetID()), "closebutton");
    // The casts give the three pointers one common type, without which the braced list has no
    // element type to deduce.
    for (const NControl* control : {static_cast<const NControl*>(window), static_cast<const NControl*>(&tree),
                                    static_cast<const NControl*>(&list)})
        EXPECT_FALSE(control->GetHelpTextMarkup().IsEmpty()) << Utf8(control->GetID());
}

// Two conditions decide the states: rename and delete need a folder other than the root, while
// load, replace and delete of presets need a selected row. Adding, exporting and importing stay
// possible throughout. Folder C has no presets, so it keeps its folder commands but loses three of
// the four preset commands.
TEST_F(PresetWindowTest, EnablesTheFolderAndPresetCommandsByWhatIsSelected) {
    struct Case {
        const char* name;
        std::vector<std::string> folder;
        std::vector<bool> enabled;
    };
    // add, rename, delete, export, import | load, add, replace, delete
    const Case cases[] = {
        {"root with a preset", {}, {true, false, false, true, true, true, true, true, true}},
        {"folder with presets", {"A"}, {true, true, true, true, true, true, true, true, true}},
        {"empty folder", {"C"}, {true, true, true, true, true, false, true, false, false}},
    };
    WriteLibrary(kFolders);
    NPresetWindow& window = *Open();
    for (const Case& c : cases) {
        SelectFolder(window, Folder(window, c.folder));
        EXPECT_EQ(ButtonStates(window), c.enabled) << c.name;
    }

    // No library at all: the root alone, nothing to load, rename or delete.
    manager.reset();
    RemoveFile(path);
    // The first window went with the old manager, so `window` must not be used from here on.
    manager = std::make_unique<NamedManager>();
    manager->SetLibraryName(NString("PresetWindowTest"));
    NPresetWindow& empty = *Open();
    EXPECT_TRUE(empty.GetRootNode().children.IsEmpty());
    EXPECT_EQ(empty.GetPresetList().GetItemCount(), 0);
    EXPECT_EQ(ButtonStates(empty),
              (std::vector<bool>{true, false, false, true, true, false, true, false, false}));
    // A missing file counts as an empty library, not as a failed load, so no error is kept.
    EXPECT_TRUE(empty.GetLoadError().IsEmpty());
    EXPECT_EQ(Utf8(empty.GetLibrary().GetName()), "PresetWindowTestpresetspresets");
}

TEST_F(PresetWindowTest, ItsTreeShowsTheLibrarysFoldersWithTheRootAsDefault) {
    WriteLibrary(kFolders + "<Directory Name=\"c\"><Directory Name=\"inner\"/></Directory>");
    NPresetWindow& window = *Open();
    NPresetTreeControl& tree = window.GetFolderTree();
    NPresetTree& root = window.GetRootNode();
    EXPECT_EQ(root.folder, &window.GetLibrary());
    ASSERT_EQ(root.children.GetCount(), 3);
    NPresetTree* a = Folder(window, {"A"});
    NPresetTree* b = Folder(window, {"A", "B"});
    ASSERT_NE(b, nullptr);
    // A lies one step below the root and B two.
    EXPECT_EQ(b->depth, 2);
    EXPECT_EQ(Utf8(b->folder->GetRequiredAttribute(NString("Name"))), "B");
    for (const NPresetTree* node : {&root, a, b})
        EXPECT_EQ(node->flags, NPresetTree::kNewNodeFlags) << "open, enabled, with a check box";

    // The root row reads "Default" in italics, the others their names.
    const NContentRef rootContent = NTreeItemTraits<NPresetTree>::GetContent(root, tree, root.flags);
    EXPECT_EQ(Utf8(rootContent->GetText()), "Default");
    EXPECT_EQ(rootContent->GetFontId(), static_cast<int32_t>(NStdFont::Italic));
    EXPECT_EQ(Utf8(NTreeItemTraits<NPresetTree>::GetContent(*b, tree, b->flags)->GetText()), "B");
    EXPECT_EQ(Utf8(NTreeItemTraits<NPresetTree>::GetName(*b)), "B");
    // The rows are the root, A, B, C, c and inner. Closing A further down hides only B, which
    // gives 5.
    EXPECT_EQ(tree.GetRowCount(), 6) << "every folder starts open";

    // A folder may have children exactly when it has one; closing keeps them for the next opening.
    EXPECT_TRUE(NTreeItemTraits<NPresetTree>::MayHaveChildren(*a));
    EXPECT_FALSE(NTreeItemTraits<NPresetTree>::MayHaveChildren(*b));
    tree.ToggleItemOpen(b);
    EXPECT_EQ(b->flags & NItemFlags::kOpen, NItemFlags::kOpen) << "a folder without sub-folders has no cross";
    tree.ToggleItemOpen(a);
    EXPECT_EQ(tree.GetRowCount(), 5);
    tree.ToggleItemOpen(a);
    EXPECT_EQ(tree.GetRowCount(), 6);
    EXPECT_EQ(a->children[0], b);

    // Raises one more bit on A so that the reset has something besides the open flags to clear.
    // The or yields an int, hence the cast back to the flags' width.
    a->flags = static_cast<uint8_t>(a->flags | 1);
    tree.ResetItemStates(&root);
    for (const NPresetTree* node : {&root, a, b})
        EXPECT_EQ(node->flags & (NItemFlags::kOpen | NItemFlags::kCheckState), 0) << Utf8(node->name);

    // "C" and "c" differ only in case: a saved state restores to the first of them.
    NXMLItem state("tree");
    tree.SetItemsExpanded(Folder(window, {"c", "inner"}), true);
    tree.SetSelectedItem(Folder(window, {"c"}), false);
    tree.SaveState(state);
    tree.SetSelectedItem(&root, false);
    tree.LoadState(state);
    // The root was selected between saving and loading, so the selection must come from the state.
    // Names are matched without regard to case, and C stands before c in the file, so the path
    // saved for c leads to C.
    EXPECT_EQ(tree.GetSelectedItem(), Folder(window, {"C"}));
}

TEST_F(PresetWindowTest, ListsTheSelectedFoldersPresetsByNameInColumnsOfTheWidestName) {
    WriteLibrary("<Directory Name=\"F\">" + Preset("short") + "<preset value=\"nameless\"/>" +
                 Preset("a much longer name") + "<preset name=\"\" value=\"empty\"/></Directory>");
    NPresetWindow& window = *Open();
    SelectFolder(window, Folder(window, {"F"}));
    EXPECT_EQ(Rows(window), (std::vector<std::string>{"short", "a much longer name", "Unnamed preset"}))
        << "a preset without name gets no row; an empty name shows as such";
    const NPresetListBox& list = window.GetPresetList();
    // Rows and elements do not share their indices. The folder's element 1 has no name and gets no
    // row, so row 1 stands for element 2.
    EXPECT_EQ(list.GetItem(1)->preset, window.GetLibrary().GetSubItemAt(0)->GetSubItemAt(2));

    // Measures the row's content as the list holds it at the time of the call, so the same helper
    // serves before and after the refresh.
    const auto widthOf = [&](int32_t row) {
        NMeasuringDrawer drawer(window);
        int32_t width = 0;
        int32_t height = 0;
        list.GetItem(row)->content->GetSize(*drawer.Get(), width, height);
        return width;
    };
    const int32_t widest = widthOf(1);
    EXPECT_EQ(list.GetColumnWidth(), widest + NPresetWindow::kColumnGap);

    // Without the widest preset the next refresh narrows the columns.
    NXMLItem* longest = list.GetItem(1)->preset;
    // The rows point at the library's elements without owning them. The list is emptied before the
    // element is deleted, so that no row is left pointing at it; Actualise then builds the rows
    // anew.
    window.GetPresetList().EnsureItemList().Clear();
    longest->Delete();
    window.Actualise();
    EXPECT_EQ(Rows(window), (std::vector<std::string>{"short", "Unnamed preset"}));
    EXPECT_EQ(list.GetColumnWidth(), std::max(widthOf(0), widthOf(1)) + NPresetWindow::kColumnGap);
}

TEST_F(PresetWindowTest, ListsPicturesForManagersShownByPicture) {
    WriteLibrary("<preset value=\"FF000080\"/><preset value=\"00FF00FF\"/><preset/>");
    // Set before the window opens, because opening already fills the list by the view's way of
    // showing presets.
    View().ShowByPicture(&NMakeColorPresetPreview);
    NPresetWindow& window = *Open();
    const NPresetListBox& list = window.GetPresetList();
    ASSERT_EQ(list.GetItemCount(), 3) << "pictures need no name";
    const auto* bitmap = dynamic_cast<const NBitmap*>(list.GetItem(0)->content->GetExtraObject());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), NStyleConvertSizeX(&window, 48));
    EXPECT_EQ(bitmap->Height(), NStyleConvertSizeY(&window, 24));
    EXPECT_EQ(bitmap->Pixels()[0], NColorFromHexText(NString("FF000080")));
    EXPECT_EQ(Utf8(list.GetItem(0)->content->GetText()), "");
    // The width is measured in a lambda called on the spot. One picture is enough, since the three
    // are expected to be equally wide and the column is the widest content plus the gap.
    EXPECT_EQ(list.GetColumnWidth() - NPresetWindow::kColumnGap, [&] {
        NMeasuringDrawer drawer(window);
        int32_t width = 0;
        int32_t height = 0;
        list.GetItem(0)->content->GetSize(*drawer.Get(), width, height);
        return width;
    }());
}

TEST_F(PresetWindowTest, ColourPreviewsFillTheirPictureWithTheValue) {
    struct Case {
        const char* value;
        bool present;
    };
    // An empty value and a missing one are separate cases, yet both must give a picture. Text that
    // is no colour must do so too, with whatever colour the conversion returns for it.
    for (const Case& c : {Case{"12345678", true}, Case{"", true}, Case{"", false}, Case{"nonsense", true}}) {
        NXMLItem preset("preset");
        if (c.present)
            preset.SetAttribute(NString("value"), NString(c.value));
        NContentRef content;
        // The null window shows that a preview can be made without a control to take the style
        // from.
        ASSERT_TRUE(NMakeColorPresetPreview(preset, content, nullptr)) << c.value;
        const auto* bitmap = dynamic_cast<const NBitmap*>(content->GetExtraObject());
        ASSERT_NE(bitmap, nullptr);
        const NColor expected = NColorFromHexText(NString(c.value));
        // The first and the last pixel stand for the whole area; the last index is width times
        // height less one.
        for (const NColor pixel :
             {bitmap->Pixels()[0], bitmap->Pixels()[bitmap->Width() * bitmap->Height() - 1]})
            EXPECT_EQ(pixel, expected) << c.value;
    }
}

TEST_F(PresetWindowTest, TheDefaultNameOfAPresetIsItsNameAttribute) {
    struct Case {
        const char* markup;
        bool shown;
        const char* text;
    };
    const Case cases[] = {
        {"name", true, "Strings"},
        {"empty", true, "Unnamed preset"},
        {"none", false, ""},
    };
    // `markup` is only a key here that picks how the element is built: with a name, with an empty
    // name, or without the attribute.
    for (const Case& c : cases) {
        NXMLItem preset("preset");
        if (std::string(c.markup) == "name")
            preset.SetAttribute(NString("name"), NString("Strings"));
        else if (std::string(c.markup) == "empty")
            preset.SetAttribute(NString("name"), NString());
        NContentRef content;
        // The return value tells whether the preset gets a row at all. An empty name still returns
        // true and gets a substitute text, while a missing attribute returns false and leaves the
        // content null.
        EXPECT_EQ(NMakePresetNameContent(preset, content), c.shown) << c.markup;
        EXPECT_EQ(content ? Utf8(content->GetText()) : std::string(), c.text) << c.markup;
        if (content) {
            EXPECT_EQ(content->GetTextFormat(), NContentData::kBuilderTextFormat);
        }
    }
}

TEST_F(PresetWindowTest, OpensOnTheCurrentPresetFindingItsRowByItsElement) {
    // The current preset, index 4 in library order, sits in B after a preset without name.
    WriteLibrary(kFolders.substr(0, kFolders.find("<Directory Name=\"B\">")) + "<Directory Name=\"B\">" +
                 "<preset value=\"nameless\"/>" + Preset("b1") + Preset("b2") + "</Directory></Directory>");
    // Counted through the folders in file order, top is 0, a1 is 1, a2 is 2, the nameless preset
    // is 3, b1 is 4 and b2 is 5. Presets without a row are counted as well.
    manager->SetCurrentPreset(5);
    NPresetWindow& window = *Open();
    EXPECT_EQ(window.GetSelectedFolder(), Folder(window, {"A", "B"}));
    // b2 is element 2 of its folder but row 1 of the list, so selecting by position would miss it.
    ASSERT_NE(window.GetSelectedEntry(), nullptr);
    EXPECT_EQ(Utf8(window.GetSelectedEntry()->preset->GetAttributeOr(NString("name"), NString())), "b2");

    // A current preset outside the library leaves the selection the window had when it was replaced.
    manager->SetCurrentPreset(99);
    // Opening replaces the first window, whose state is saved as it goes; that saved state
    // supplies the selection here.
    NPresetWindow& other = *Open();
    EXPECT_EQ(other.GetSelectedFolder(), Folder(other, {"A", "B"}));
    ASSERT_NE(other.GetSelectedEntry(), nullptr);
    EXPECT_EQ(Utf8(other.GetSelectedEntry()->GetText()), "b2");

    // Selecting by element: a preset without row selects its folder and no other row.
    NXMLItem* nameless = Folder(other, {"A", "B"})->folder->GetSubItemAt(0);
    other.SelectPreset(nameless);
    EXPECT_EQ(other.GetSelectedFolder(), Folder(other, {"A", "B"}));
    EXPECT_EQ(Rows(other), (std::vector<std::string>{"b1", "b2"}));
}

TEST_F(PresetWindowTest, RestoresItsStateInTwoPassesAndTheCurrentPresetWinsOnce) {
    WriteLibrary(kFolders + "<Directory Name=\"D\">" + Preset("d1") + Preset("d2") + Preset("d3") +
                 "</Directory>");
    // With no current preset nothing competes with the saved state.
    manager->SetCurrentPreset(-1);
    NPresetWindow& window = *Open();
    NPresetTreeControl& tree = window.GetFolderTree();
    tree.ToggleItemOpen(Folder(window, {"A"}));
    SelectFolder(window, Folder(window, {"D"}));
    // The state to be saved now has A closed, D selected and row 2, d3, chosen in the list.
    window.GetPresetList().SetSelected(2, false);
    NXMLItem state("ControlState");
    window.SaveState(state);

    // Without a pending current preset the state alone decides: the folder, its open states and the row
    // against the filled list.
    tree.ToggleItemOpen(Folder(window, {"A"}));
    // A is open again and C selected, so the window differs from the state in each point checked
    // after loading.
    SelectFolder(window, Folder(window, {"C"}));
    window.LoadState(state);
    EXPECT_EQ(window.GetSelectedFolder(), Folder(window, {"D"}));
    EXPECT_EQ(Folder(window, {"A"})->flags & NItemFlags::kOpen, 0);
    ASSERT_NE(window.GetSelectedEntry(), nullptr);
    // The row can be found only after the folder: C's list is empty, and d3 appears when D is
    // selected and the list is filled again. Restoring folder and row in one go against the old
    // list would lose it.
    EXPECT_EQ(Utf8(window.GetSelectedEntry()->GetText()), "d3");

    // A window opened on a current preset selects it over the restored selection, once.
    manager->SetCurrentPreset(1);
    // Built directly and with automatic saving off, so that the only state applied is the one
    // loaded by hand. Index 1 is a1, since top comes first in the library.
    auto& reopened = Adopt(std::make_unique<NPresetWindow>(*manager, owner));
    reopened.EditState().autoSaveState = false;
    Show(reopened);
    reopened.LoadState(state);
    EXPECT_EQ(reopened.GetSelectedFolder(), Folder(reopened, {"A"}));
    EXPECT_EQ(Utf8(reopened.GetSelectedEntry()->GetText()), "a1");
    // The first load used up the pending current preset. The second follows the state alone and so
    // ends on D.
    reopened.LoadState(state);
    EXPECT_EQ(reopened.GetSelectedFolder(), Folder(reopened, {"D"}));
}

TEST_F(PresetWindowTest, IgnoresWindowStatesThatDoNotFit) {
    WriteLibrary(kFolders);
    NPresetWindow& window = *Open();
    // These are well-formed documents whose contents do not fit: negative, overflowing and
    // non-numeric sizes, a column that does not exist, unknown or empty ids, and a path deeper
    // than the tree.
    const char* states[] = {
        "<ControlState windowsizex=\"-5\" windowsizey=\"99999999999\" windowposx=\"x\"/>",
        "<ControlState><splitter columns0=\"nan\" columns1=\"-1\" columns7=\"5\" "
        "row0=\"1e300\"/></ControlState>",
        "<ControlState><splitter><tree><selected><item id=\"nowhere\"/></selected>"
        "<item id=\"A\" open=\"zz\"><item id=\"\" check=\"7\"/></item></tree></splitter></ControlState>",
        "<ControlState><splitter><listbox selected=\"no such preset\"><item id=\"top\" check=\"-3\" "
        "selected=\"2\"/></listbox></splitter></ControlState>",
        "<ControlState><splitter><tree><firstvisible><item id=\"A\"><item id=\"B\"><item "
        "id=\"deeper\"/></item>"
        "</item></firstvisible></tree></splitter></ControlState>",
    };
    for (const char* markup : states) {
        NXMLItem state;
        ASSERT_TRUE(ParseXml(state, markup)) << markup;
        // The states are loaded one after another into the same window, so anything a bad one left
        // behind would carry over to the next.
        window.LoadState(state);
        Pump();
        // After each state the window must still have a selected folder, a positive width and its
        // two top folders, A and C.
        ASSERT_NE(window.GetSelectedFolder(), nullptr) << markup;
        EXPECT_GT(window.GetWidth(), 0) << markup;
        EXPECT_EQ(window.GetRootNode().children.GetCount(), 2) << markup;
    }
}

TEST_F(PresetWindowTest, CloseAndReopenBringBackSizeSplitterFoldersAndTheCurrentPreset) {
    WriteLibrary(kFolders);
    NPresetWindow& window = *Open();
    Desktop().ResizeWindow(window, {700, 500});
    Pump();
    // Read back after the resize, so that the comparison uses the size the window really took.
    const NSize size{window.GetWidth(), window.GetHeight()};
    window.GetFolderTree().ToggleItemOpen(Folder(window, {"A"}));
    SelectFolder(window, Folder(window, {"C"}));
    const int32_t treeWidth = window.GetFolderTree().GetWidth();
    // Index 0 is top, in the root, while C is the selected folder. On reopening, the saved state
    // and the current preset therefore ask for different folders.
    manager->SetCurrentPreset(0);
    window.CloseWindow(kModalCancelled);
    Pump();
    ASSERT_TRUE(NPathExists(statePath)) << "hiding writes the window's state";

    NPresetWindow& reopened = *Open();
    EXPECT_NE(&reopened, nullptr);
    EXPECT_EQ((NSize{reopened.GetWidth(), reopened.GetHeight()}), size);
    EXPECT_EQ(reopened.GetFolderTree().GetWidth(), treeWidth);
    // The current preset overrides only the selection; the folder's closed state still comes from
    // the file.
    EXPECT_EQ(Folder(reopened, {"A"})->flags & NItemFlags::kOpen, 0);
    EXPECT_EQ(reopened.GetSelectedFolder(), &reopened.GetRootNode()) << "the current preset wins";
    EXPECT_EQ(Utf8(reopened.GetSelectedEntry()->GetText()), "top");
}

TEST_F(PresetWindowTest, AnUnreadableLibraryOpensEmptyShowsItsErrorAndIsNeverWrittenOver) {
    // Three ways to be unreadable: cut off inside a folder, no markup at all, and a declaration
    // without a root element.
    const std::string bodies[] = {
        "<PresetWindowTestpresets>" + Preset("cut") + "<Directory Name=\"A\">",
        "not xml at all <<<",
        "<?xml version=\"1.0\"?>",
    };
    for (const std::string& body : bodies) {
        WriteFile(path, body);
        // Has to be posted before opening: the error box runs its modal loop inside Open, which
        // does not return until the box is closed.
        AnswerNextBox();
        NPresetWindow* window = Open();
        ASSERT_NE(window, nullptr) << body;
        EXPECT_TRUE(window->GetRootNode().children.IsEmpty()) << body;
        EXPECT_EQ(window->GetPresetList().GetItemCount(), 0) << body;
        EXPECT_FALSE(window->GetLoadError().IsEmpty()) << body;
        ASSERT_EQ(boxes.size(), 1u) << body;
        EXPECT_EQ(boxes[0], Utf8(window->GetLoadError())) << body;
        // Emptied for the next round, which again expects exactly one box.
        boxes.clear();
        // Preparing a change reads the file again and fails again, and saving refuses outright.
        // Without this, the empty copy in the window would replace a file whose presets may still
        // be recoverable.
        EXPECT_THROW(window->PrepareChange(), NException) << body;
        EXPECT_THROW(window->SaveLibrary(), NException) << body;
        EXPECT_EQ(ReadFile(path), body) << "untouched: " << body;
    }

    // Once the file reads again, the next change works on it.
    WriteLibrary(Preset("back"));
    // This is the window left from the last round, still holding its load error. It recovers
    // without being opened again, and its selected root counts as kept.
    NPresetWindow& window = *View().GetPresetWindow();
    const NPresetWindow::ChangeTarget target = window.PrepareChange();
    EXPECT_TRUE(target.folderKept);
    EXPECT_TRUE(window.GetLoadError().IsEmpty());
    EXPECT_EQ(Rows(window), (std::vector<std::string>{"back"}));
}

TEST_F(PresetWindowTest, AFolderWithoutNameShowsTheErrorAndOpensNothing) {
    WriteLibrary(Preset("p") + "<Directory>" + Preset("q") + "</Directory>");
    AnswerNextBox();
    // Unlike an unreadable file, which opens an empty window, a folder without its Name stops the
    // opening altogether, and the view is left without a window.
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(View().GetPresetWindow(), nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Could not find required attribute (Name).");
}

TEST_F(PresetWindowTest, ConvertsPlainPresetsAtOnceAndRemembersWhatItRead) {
    WriteLibrary(Preset("plain", "1") + "<Directory Name=\"A\">" + Preset("deep", "2") + "</Directory>");
    NPresetWindow& window = *Open();
    // Opening already rewrites the file when it holds plain presets, before any command is given.
    EXPECT_NE(ReadFile(path).find("compressed=\"1\""), std::string::npos) << "written back compressed";
    // The window remembers its own rewrite as the known state of the file. If it did not, the next
    // command would take that write for someone else's change and read everything again.
    const NPresetWindow::ChangeTarget unchanged = window.PrepareChange();
    EXPECT_TRUE(unchanged.folderKept);
    EXPECT_TRUE(unchanged.presetKept);
    EXPECT_EQ(Rows(window), (std::vector<std::string>{"plain"}));
}

TEST_F(PresetWindowTest, ReadsTheFileAgainWhenItChangedKeepingFolderAndPresetByPathAndName) {
    WriteLibrary(kFolders);
    NPresetWindow& window = *Open();
    window.GetFolderTree().ToggleItemOpen(Folder(window, {"A"}));
    SelectFolder(window, Folder(window, {"A"}));
    // Three things must survive the next reading: A is closed, A is selected, and row 1, a2, is
    // the selected preset.
    window.GetPresetList().SetSelected(1, false);

    // Another writer adds a preset before a2 and a folder: the selection follows a2 by its name.
    WriteLibrary(Preset("top") + "<Directory Name=\"A\">" + Preset("a1") + Preset("new") + Preset("a2") +
                 "<Directory Name=\"B\">" + Preset("b1") + "</Directory></Directory><Directory Name=\"C\"/>" +
                 "<Directory Name=\"E\"/>" + Preset("extra"));
    // The file differs from what the window remembers, so it is read again and the tree is
    // rebuilt. Node and element pointers from before are stale; the checks look the folders up
    // afresh for that reason.
    const NPresetWindow::ChangeTarget kept = window.PrepareChange();
    EXPECT_TRUE(kept.folderKept);
    EXPECT_TRUE(kept.presetKept);
    EXPECT_EQ(window.GetSelectedFolder(), Folder(window, {"A"}));
    EXPECT_EQ(Rows(window), (std::vector<std::string>{"a1", "new", "a2"}));
    // a2 has moved from row 1 to row 2. Keeping the row number would have selected "new" instead,
    // and a command would then hit the wrong preset.
    EXPECT_EQ(Utf8(window.GetSelectedEntry()->GetText()), "a2");
    EXPECT_EQ(window.GetRootNode().children.GetCount(), 3);
    EXPECT_EQ(Folder(window, {"A"})->flags & NItemFlags::kOpen, 0) << "open folders kept by path";

    // The preset gone: the folder stays, the preset is not kept.
    WriteLibrary("<Directory Name=\"A\">" + Preset("a1") + "</Directory>");
    // The two answers are independent: a caller may still add to the kept folder, but has no
    // preset left to replace or delete.
    const NPresetWindow::ChangeTarget presetGone = window.PrepareChange();
    EXPECT_TRUE(presetGone.folderKept);
    EXPECT_FALSE(presetGone.presetKept);

    // The folder gone: the root is shown and the target is not kept.
    WriteLibrary(Preset("only"));
    const NPresetWindow::ChangeTarget folderGone = window.PrepareChange();
    // The selection falls back to the root so that the window has something to show. The false
    // result is what tells a caller that this is not the folder the user had chosen.
    EXPECT_FALSE(folderGone.folderKept);
    EXPECT_EQ(window.GetSelectedFolder(), &window.GetRootNode());
    EXPECT_EQ(Rows(window), (std::vector<std::string>{"only"}));

    // A file deleted behind the window reads as the empty library it now is.
    RemoveFile(path);
    window.PrepareChange();
    EXPECT_EQ(window.GetPresetList().GetItemCount(), 0);

    // A save remembers what it wrote: no read follows.
    window.GetLibrary().AddSubItem(NString("preset"))->SetAttribute(NString("name"), NString("saved"));
    // Writes the window's copy and so creates the file anew, as it had been deleted just before.
    window.SaveLibrary();
    // Saving does not refill the list, so the preset added straight to the copy gets its row here.
    window.Actualise();
    EXPECT_TRUE(window.PrepareChange().presetKept);
    EXPECT_EQ(Rows(window), (std::vector<std::string>{"saved"}));
}

/// A receive reply that adds nothing: its only preset has no index, which makes it old for every library.
const char* const kNothingNew = "<presets><preset name=\"Ancient\" value=\"a\"/></presets>";

/// The address of the exchange that `server` runs.
NString ExchangeAddressOf(const LoopbackServer& server) {
    return NString::FromNarrow(("http://" + server.Address() + "/nonlinepresetexchange.php").c_str());
}

/// An attribute's value, "-" when there is none.
std::string AttributeOf(const NXMLItem& item, const char* name) {
    // The dash keeps a missing attribute apart from one that is present but empty, which returns
    // an empty text.
    const NAttribute* attribute = item.FindAttribute(NString(name));
    return attribute != nullptr ? Utf8(attribute->value) : "-";
}

/// The first preset at the top of a library.
const NXMLItem* FirstPreset(const NXMLItem& library) {
    // Looks at direct children only; presets inside folders are not found.
    for (const NXMLItem* item : library.GetSubItems())
        if (Utf8(item->GetName()) == "preset")
            return item;
    return nullptr;
}

/// The progress window on the screen, or null.
NProgressWindow* ShownProgressWindow(const NWindows& windows) {
    // A progress window that exists but is hidden does not count, so null means that none is being
    // shown.
    for (NControl* window : windows.GetTopLevelControls())
        if (auto* progress = dynamic_cast<NProgressWindow*>(window);
            progress != nullptr && progress->IsWindowVisible())
            return progress;
    return nullptr;
}

TEST_F(PresetWindowTest, RunsTheExchangeWhenDueAndShowsWhatTheFileHoldsAfterEveryAttempt) {
    // Static so that the clock function below can read it without a capture. The value is assigned
    // on its own line because a static's initialiser runs only once.
    static NDateTime now;
    now = NDateTime::FromText(NString("2027-03-10 12:00:00"));
    NSetPresetExchangeClock([] { return now; });
    manager->SetExchangeIntervalDays(7);
    // The exchange has nothing new (a preset without index is old for every library): it only sends the
    // user's preset and renews the time stamp.
    ExchangeService service;
    service.QueueReceive(Reply::Zlib(kNothingNew));
    LoopbackServer server(service.GetResponder());
    struct Case {
        const char* last;
        bool runs;
    };
    // An exchange is due when more than the interval has passed, not when it has just been
    // reached: at noon on the 10th, a stamp from noon on the 3rd is exactly 7 days old and waits.
    // A stamp that cannot be read counts as no stamp, so the exchange runs.
    const Case cases[] = {
        {"2027-03-04 12:00:00", false}, // 6 days
        {"2027-03-03 12:00:00", false}, // exactly 7 days
        {"2027-03-03 11:59:59", true},  // one second more
        {"", true},                     // never
        {"yesterday", true},            // not a date and time
        {"2027-13-45 99:99:99", true},  // nonsense fields
    };
    for (const Case& c : cases) {
        const std::string attribute =
            std::string(c.last).empty() ? "" : " LastOnlineExchange=\"" + std::string(c.last) + "\"";
        // The same stamps are tried with and without an address, because an empty address keeps
        // the manager out of the exchange however old the stamp is.
        for (const bool takesPart : {false, true}) {
            WriteFile(path, "<PresetWindowTestpresets" + attribute + ">" + Preset("old") +
                                "</PresetWindowTestpresets>");
            manager->SetExchangeAddress(takesPart ? ExchangeAddressOf(server) : NString());
            // The server keeps its requests across the rounds, so each round looks only at those
            // added since this point.
            const size_t requestsBefore = server.Requests().size();
            NPresetWindow* window = Open();
            ASSERT_NE(window, nullptr) << c.last;
            const bool ran = takesPart && c.runs;
            const std::vector<Request> requests = server.Requests();
            // A complete exchange makes two requests, first receive and then send.
            ASSERT_EQ(requests.size() - requestsBefore, ran ? 2u : 0u) << c.last << " " << takesPart;
            if (ran) {
                EXPECT_EQ(requests[requestsBefore].Field("cmd"), "receive");
                EXPECT_EQ(requests[requestsBefore].Field("id"), "PresetWindowTest");
                EXPECT_EQ(requests[requestsBefore + 1].Field("cmd"), "send");
            }
            // Nothing was added, yet the window's copy holds what the exchange wrote (the time stamp, the
            // root's index, the sent mark), so that its next save keeps them.
            NXMLItem file;
            NLoadPresetLibraryFile(file, path);
            const NXMLItem& copy = window->GetLibrary();
            EXPECT_EQ(Rows(*window), std::vector<std::string>{"old"});
            EXPECT_EQ(AttributeOf(copy, "LastOnlineExchange"), AttributeOf(file, "LastOnlineExchange"));
            // The stamp in the window's copy must differ from the one written exactly when the
            // exchange ran. A row with an empty stamp wrote no attribute at all, so it is compared
            // with the dash.
            EXPECT_EQ(AttributeOf(copy, "LastOnlineExchange") != (c.last[0] != '\0' ? c.last : "-"), ran)
                << c.last << " " << takesPart;
            EXPECT_EQ(AttributeOf(copy, "ExchangeIndex"), AttributeOf(file, "ExchangeIndex"));
            EXPECT_EQ(AttributeOf(copy, "ExchangeIndex") != "-", ran);
            ASSERT_NE(FirstPreset(copy), nullptr);
            // A sent preset is marked with an index, here 0; a preset that was not sent has none.
            EXPECT_EQ(AttributeOf(*FirstPreset(copy), "ExchangeIndex"), ran ? "0" : "-");
        }
    }
    // Four of the six stamps are due, and each of them runs in the one round that takes part.
    EXPECT_EQ(service.SentDocuments().size(), 4u);

    // A failed exchange shows nothing, and the window opens with the file as the attempt left it: the old
    // presets and the time of the attempt.
    WriteLibrary(Preset("old"));
    LoopbackServer refusing({Reply::Status(500, "Internal Server Error", "")});
    manager->SetExchangeAddress(ExchangeAddressOf(refusing));
    NPresetWindow* window = Open();
    ASSERT_NE(window, nullptr);
    // One request only: after the failed receive nothing is sent.
    EXPECT_EQ(refusing.Requests().size(), 1u);
    EXPECT_EQ(Rows(*window), (std::vector<std::string>{"old"}));
    EXPECT_EQ(FindBox(), nullptr);
    NXMLItem file;
    NLoadPresetLibraryFile(file, path);
    // The attempt is stamped although it failed. By the rule above, the next one is then due only
    // after the interval, so a server that is down does not delay every opening.
    EXPECT_NE(AttributeOf(file, "LastOnlineExchange"), "-");
    EXPECT_EQ(AttributeOf(window->GetLibrary(), "LastOnlineExchange"),
              AttributeOf(file, "LastOnlineExchange"));
}

TEST_F(PresetWindowTest, OpensNothingWhileAWindowOfTheManagerIsBeingBuilt) {
    WriteLibrary(Preset("p"));
    ExchangeService service;
    service.QueueReceive(Reply::Zlib(kNothingNew));
    LoopbackServer server(service.GetResponder());
    manager->SetExchangeAddress(ExchangeAddressOf(server));
    // Starts at -1 so that the result tells three outcomes apart: the posted click never ran, it
    // was refused (0), or it opened a window (1).
    int32_t inner = -1;
    NControl* progressOwner = nullptr;
    // The exchange's progress window runs messages: a second click on the presets button arrives there.
    Desktop().Post([&] {
        // The owner is noted while the progress window is visible, which later proves that the
        // click arrived during the exchange and not after it.
        if (NProgressWindow* progress = ShownProgressWindow(Manager()))
            progressOwner = progress->GetOwner();
        inner = NShowPresetWindow(*manager, owner) ? 1 : 0;
    });
    NPresetWindow* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(progressOwner, owner) << "the click did not arrive during the exchange";
    EXPECT_EQ(inner, 0);
    // Exactly one receive and one send: the refused click did not start an exchange of its own.
    EXPECT_EQ(service.Commands(), (std::vector<std::string>{"receive", "send"}));
    EXPECT_FALSE(View().IsBeingBuilt());
    int32_t windows = 0;
    // The second window would be a top-level one too, so counting them shows whether the refused
    // click left one behind.
    for (NControl* control : Manager().GetTopLevelControls())
        windows += dynamic_cast<NPresetWindow*>(control) != nullptr ? 1 : 0;
    EXPECT_EQ(windows, 1);
}

TEST_F(PresetWindowTest, StopsWhenTheManagerOrTheOwnerGoesDuringTheExchange) {
    WriteLibrary(Preset("p"));
    ExchangeService service;
    service.QueueReceive(Reply::Zlib(kNothingNew));
    LoopbackServer server(service.GetResponder());
    manager->SetExchangeAddress(ExchangeAddressOf(server));
    // The host drops the plug-in while the progress window lets messages through.
    Desktop().Post([this] { manager.reset(); });
    // The manager passed by reference is destroyed inside this call. The function must notice that
    // after the exchange and return without touching it.
    EXPECT_FALSE(NShowPresetWindow(*manager, owner));
    EXPECT_EQ(manager, nullptr);
    // Losing the manager does not cut this exchange short; both requests still reach the server.
    EXPECT_EQ(service.Commands(), (std::vector<std::string>{"receive", "send"}));

    WriteLibrary(Preset("p"));
    manager = std::make_unique<NamedManager>();
    manager->SetLibraryName(NString("PresetWindowTest"));
    // The library was written again without a time stamp, so an exchange is due once more for the
    // new manager.
    manager->SetExchangeAddress(ExchangeAddressOf(server));
    NWindow& editor = MakeWindow({200, 100}, {50, 50}, "editor");
    Show(editor);
    // The host closes the editor meanwhile.
    Desktop().Post([&] { DeleteWindow(editor); });
    // Here the manager lives on, but the control that should own the window is deleted during the
    // call. A window built now would have an owner that no longer exists, so none is opened.
    EXPECT_FALSE(NShowPresetWindow(*manager, &editor));
    EXPECT_EQ(View().GetPresetWindow(), nullptr);
    // The cancelled exchange may have connected, but asked the server nothing.
    const std::vector<Request> requests = server.Requests();
    // The first two requests belong to the exchange of the first half. An entry beyond them must
    // have an empty method, which means a connection on which nothing was asked.
    for (size_t i = 2; i < requests.size(); ++i)
        EXPECT_EQ(requests[i].method, "");
}

TEST_F(PresetWindowTest, TheViewOwnsItsWindowsUnlessToldOtherwise) {
    WriteLibrary(Preset("p"));
    NPresetWindow* first = Open();
    // A raw pointer cannot tell that its window is gone, and the next opening destroys this one.
    // The watch can be asked afterwards.
    const NControlWatch firstWatch = first->Watch();
    NPresetWindow* second = Open();
    EXPECT_FALSE(firstWatch.IsAlive()) << "a new window replaces the owned one";
    const NControlWatch secondWatch = second->Watch();

    manager.reset();
    EXPECT_FALSE(secondWatch.IsAlive()) << "the window goes with its manager";

    // A window the view does not own outlives its manager and knows it.
    manager = std::make_unique<NamedManager>();
    manager->SetLibraryName(NString("PresetWindowTest"));
    manager->SetManagedObject(&settings);
    // Switched off before opening, so that the window can be handed to the unique_ptr below. If
    // the view owned it too, it would be deleted twice.
    View().SetOwnsPresetWindow(false);
    std::unique_ptr<NPresetWindow> kept(Open());
    manager.reset();
    ASSERT_NE(kept, nullptr);
    // The manager clears the window's pointer to it when it goes. The calls that follow rely on
    // that null and must simply do nothing.
    EXPECT_EQ(kept->GetManager(), nullptr);
    kept->SetCurrentPreset(nullptr);
    kept->OnPresetLoad();
    kept.reset();
}

TEST_F(PresetWindowTest, DoubleClickAndEnterLoadTheSelectedPreset) {
    WriteLibrary(Preset("one", "1") + Preset("two", "2"));
    NPresetWindow& window = *Open();
    NPresetListBox& list = window.GetPresetList();
    NRect second = list.GetItemRectangle(1);
    // An inverted rectangle would have no middle to click.
    ASSERT_GE(second.right, second.left);
    MoveTo(list, (second.left + second.right) / 2, (second.top + second.bottom) / 2);
    Desktop().DoubleClick(kModLeftButton);
    Pump();
    EXPECT_EQ(Utf8(settings.value), "2");
    EXPECT_EQ(manager->GetCurrentPreset(), 1);

    // Selecting without an event loads nothing, so the value checked below can only come from
    // Enter. The focus is set explicitly because the key goes to the focused control.
    list.SetSelected(0, false);
    list.SetFocus();
    Desktop().KeyDown(kKeyEnter);
    Desktop().KeyUp(kKeyEnter);
    Pump();
    EXPECT_EQ(Utf8(settings.value), "1");
    EXPECT_EQ(manager->GetCurrentPreset(), 0);
    EXPECT_TRUE(window.IsWindowVisible()) << "loading leaves the window open";
}

TEST_F(PresetWindowTest, TheNamePromptIsTheTextDialogOwnedByTheParent) {
    NXMLItem item("preset");
    std::string message;
    std::string proposal;
    // Posted first because the prompt is modal: it returns only when this function, run from its
    // loop, closes the dialog.
    Desktop().Post([&] {
        auto* dialog = dynamic_cast<NEditTextDialog*>(Desktop().GetForegroundControl());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetOwner(), owner);
        EXPECT_EQ(Utf8(dialog->GetCaption()), "");
        EXPECT_NE(dialog->GetCancelButton(), nullptr);
        message = Utf8(dialog->GetInfo()->GetContent()->GetText());
        proposal = Utf8(dialog->GetEditor().GetText());
        dialog->GetEditor().SetText(NString("My preset"));
        dialog->CloseWindow(kModalAccepted);
    });
    // The number proposed is the count plus one, so 3 existing presets give "Preset 4". The text
    // left in the editor at acceptance becomes the item's name.
    EXPECT_TRUE(NPromptNewPresetName(item, 3, owner, false));
    EXPECT_EQ(message, "Enter name of the new preset");
    EXPECT_EQ(proposal, "Preset 4");
    EXPECT_EQ(Utf8(item.GetAttributeOr(NString("name"), NString())), "My preset");

    Desktop().Post([&] { Desktop().GetForegroundControl()->CloseWindow(kModalCancelled); });
    NXMLItem cancelled("preset");
    // Cancelling returns false and leaves the item without a name attribute, so a caller can drop
    // it.
    EXPECT_FALSE(NPromptNewPresetName(cancelled, 0, owner, false));
    EXPECT_EQ(cancelled.FindAttribute(NString("name")), nullptr);
}

TEST_F(PresetWindowTest, RebuildsTheTreeFromItsCopyKeepingTheSelectedAndClosedFolders) {
    WriteLibrary(kFolders);
    NPresetWindow& window = *Open();
    window.GetFolderTree().ToggleItemOpen(Folder(window, {"A"}));
    SelectFolder(window, Folder(window, {"C"}));
    // A command replaced what the root holds but C.
    NXMLItem& library = window.GetLibrary();
    // Sub-item 1 of the root is A, after the preset top. Its tree nodes refer to elements that are
    // now deleted, so the tree must not be used until RebuildTree has run.
    library.GetSubItemAt(1)->Delete();
    NXMLItem* a = library.AddSubItem(NString("Directory"));
    a->SetAttribute(NString("Name"), NString("A"));
    a->AddSubItem(NString("Directory"))->SetAttribute(NString("Name"), NString("Z"));
    window.RebuildTree();
    EXPECT_EQ(window.GetSelectedFolder(), Folder(window, {"C"}));
    ASSERT_NE(Folder(window, {"A", "Z"}), nullptr);
    // The new A is another element with other contents, yet it stays closed: open states are
    // carried over by path, not by element.
    EXPECT_EQ(Folder(window, {"A"})->flags & NItemFlags::kOpen, 0);
    // The rebuild replaces the root node, and the tree control must be given the new one or it
    // would keep a pointer to a deleted node.
    EXPECT_EQ(window.GetFolderTree().GetRoot(), &window.GetRootNode());

    // The selected folder gone from the copy: the root is selected.
    Folder(window, {"C"})->folder->Delete();
    window.RebuildTree();
    EXPECT_EQ(window.GetSelectedFolder(), &window.GetRootNode());
    EXPECT_EQ(Rows(window), (std::vector<std::string>{"top"}));
}

TEST_F(PresetWindowTest, AWindowReplacedOrDestroyedWhileShownSavesItsWholeState) {
    WriteLibrary(kFolders);
    // A current preset would override the restored selection and hide whether the state was saved.
    manager->SetCurrentPreset(-1);
    const auto isOpen = [](NPresetWindow& window) {
        return (Folder(window, {"A"})->flags & NItemFlags::kOpen) != 0;
    };

    // A second click on the presets button replaces the window that is still open.
    NPresetWindow& first = *Open();
    first.GetFolderTree().ToggleItemOpen(Folder(first, {"A"}));
    SelectFolder(first, Folder(first, {"C"}));
    // The first window is never closed by hand; its state has to be written while it is being
    // replaced. `first` is invalid afterwards.
    NPresetWindow& second = *Open();
    EXPECT_FALSE(isOpen(second));
    EXPECT_EQ(second.GetSelectedFolder(), Folder(second, {"C"}));

    // The manager goes (the host drops the plug-in) with its window open.
    second.GetFolderTree().ToggleItemOpen(Folder(second, {"A"}));
    SelectFolder(second, Folder(second, {"A", "B"}));
    // Destroys the shown window along with its manager. The state must be taken while the tree and
    // list still exist, or the folders would be missing from the file.
    manager.reset();
    Pump();
    manager = std::make_unique<NamedManager>();
    manager->SetLibraryName(NString("PresetWindowTest"));
    manager->SetCurrentPreset(-1);
    NPresetWindow& third = *Open();
    EXPECT_TRUE(isOpen(third));
    EXPECT_EQ(third.GetSelectedFolder(), Folder(third, {"A", "B"}));
}

TEST_F(PresetWindowTest, ReadingAgainKeepsTheSelectedOneOfPresetsOfTheSameName) {
    // The presets as the file holds them, the twins told apart by their content.
    const auto write = [this](const std::vector<std::pair<const char*, const char*>>& presets) {
        NXMLItem library("PresetWindowTestpresets");
        for (const auto& [name, value] : presets) {
            NXMLItem* preset = library.AddSubItem(NString("preset"));
            preset->SetAttribute(NString("name"), NString(name));
            preset->SetAttribute(NString("value"), NString(value));
        }
        NSavePresetLibrary(library, path);
    };
    const auto selectedValue = [](const NPresetWindow& window) {
        const NPresetListItem* entry = window.GetSelectedEntry();
        if (entry == nullptr)
            return std::string("(none)");
        NXMLItem plain;
        // The preset may be held compressed, with its value not readable as an attribute, so it is
        // expanded into a plain copy first. The element itself stays unchanged.
        NExpandPresetItem(*entry->preset, plain);
        return Utf8(plain.GetAttributeOr(NString("value"), NString()));
    };
    write({{"twin", "first"}, {"other", "o"}, {"twin", "second"}});
    NPresetWindow& window = *Open();
    // Row 2 is the second twin. A search by name alone would stop at row 0.
    window.GetPresetList().SetSelected(2, false);
    ASSERT_EQ(selectedValue(window), "second");

    // Another writer adds a preset: the selection stays on the same preset, not the first of its name.
    write({{"twin", "first"}, {"other", "o"}, {"twin", "second"}, {"new", "n"}});
    EXPECT_TRUE(window.PrepareChange().presetKept);
    EXPECT_EQ(selectedValue(window), "second");

    // Another writer put a twin before it: found by its content all the same.
    write({{"twin", "third"}, {"twin", "first"}, {"other", "o"}, {"twin", "second"}});
    // The selected preset was the second twin and is now the third. Going by its place among the
    // twins would give "first"; the content has to be compared before the place.
    EXPECT_TRUE(window.PrepareChange().presetKept);
    EXPECT_EQ(selectedValue(window), "second");

    // Its content replaced elsewhere: the twin at the same place among those of its name.
    write({{"twin", "third"}, {"twin", "first"}, {"other", "o"}, {"twin", "changed"}});
    // No twin holds "second" any more, so the place decides: it was the third of three twins, and
    // there are still three.
    EXPECT_TRUE(window.PrepareChange().presetKept);
    EXPECT_EQ(selectedValue(window), "changed");

    // One twin fewer and no copy of it: which one went cannot be told, so nothing is kept.
    write({{"twin", "third"}, {"other", "o"}, {"twin", "first"}});
    // The content "changed" is gone and only two twins remain, so the third place no longer means
    // anything. Picking one anyway could make a command replace or delete the wrong preset.
    EXPECT_FALSE(window.PrepareChange().presetKept);
}

TEST_F(PresetWindowTest, ACurrentPresetRemovedBeforeTheStateArrivesIsNotSelected) {
    WriteLibrary(kFolders);
    // Index 1 is a1 in folder A. The window opens on it and keeps it pending until a state is
    // loaded.
    manager->SetCurrentPreset(1);
    auto& window = Adopt(std::make_unique<NPresetWindow>(*manager, owner));
    window.EditState().autoSaveState = false;
    Show(window);
    SelectFolder(window, Folder(window, {"C"}));
    NXMLItem state("ControlState");
    window.SaveState(state);

    // A command deletes the current preset before the saved state is applied.
    window.GetPresetList().EnsureItemList().Clear();
    // Sub-item 0 of A is a1, the very preset the window still has pending.
    Folder(window, {"A"})->folder->GetSubItemAt(0)->Delete();
    window.Actualise();
    // The pending preset no longer exists, so it must be recognised as gone rather than followed;
    // the state's own folder, C, then stays selected.
    window.LoadState(state);
    EXPECT_EQ(window.GetSelectedFolder(), Folder(window, {"C"}));
}
