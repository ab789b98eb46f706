// The preset window's commands on the windowless desktop, their questions and prompts answered by
// scripted modal loops: folder Add, Rename and Delete, preset Load, Add, Replace and Delete, folder
// Export and Import, with the library file read back after each.
#include "PresetCommandsFixture.h"

#include "data/files/NFileSystem.h"
#include "foundation/text/NPathText.h"
#include "foundation/threads/NFairLock.h"
#include "graphics/NColor.h"
#include "gui/dialogs/NEditTextDialog.h"
#include "gui/dialogs/NMessageDialogWindow.h"
#include "gui/files/NFileDialog.h"
#include "gui/graphs/NValueToColorEditor.h"
#include "gui/presets/NPresetPreviews.h"
#include "gui/presets/NPresetView.h"
#include "gui/presets/NShowPresetWindow.h"
#include "gui/widgets/NColorEditor.h"
#include "presets/NPresetLibrary.h"
#include "support/NTestText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using FolderButton = NPresetWindow::FolderButton;
using PresetButton = NPresetWindow::PresetButton;
using Lines = std::vector<std::string>;

// Compared whole with what the box shows, so the command's wording and this text have to change
// together.
const char* const kImportQuestion =
    "This function will replace remove all presets in selected directory and replace them with presets "
    "loaded from the file. Are you sure you want to continue?";

/// `count` folders, each inside the one before, the innermost holding `inner`.
std::string NestedFolders(int32_t count, const std::string& inner) {
    // Writes all opening tags, then the content, then as many closing tags. A count of 2 gives d
    // inside d with `inner` in the second; 0 gives `inner` alone. As every folder is named "d", a
    // path to one is that name repeated.
    std::string text;
    for (int32_t i = 0; i < count; ++i)
        text += "<Directory Name=\"d\">";
    text += inner;
    for (int32_t i = 0; i < count; ++i)
        text += "</Directory>";
    return text;
}

class PresetCommandsTest : public PresetCommandsFixture {
protected:
    /// Exports the window's selected folder to `file`.
    void Export(NPresetWindow& window, const NString& file) {
        // The answer has to be queued before the command opens its dialog. An empty file name
        // makes it a cancel, and the command then writes nothing.
        AnswerFileDialog(file);
        window.OnFolderExport();
        Pump();
    }
};

} // namespace

// Clicks the button once to cover the way from button to command, then calls the command directly
// for the remaining cases.
TEST_F(PresetCommandsTest, FolderAddAppendsANamedFolderAfterWhatItsParentHoldsAndSelectsIt) {
    WriteLibrary(kLibrary);
    NPresetWindow& window = Open();
    SelectFolder(window, {"A"});

    AnswerPrompt(u"Drums");
    ClickMiddle(window.GetFolderButton(FolderButton::Add));
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].message, "Enter name of the new folder");
    EXPECT_EQ(prompts[0].proposal, "New folder ");
    // Drums follows B and B's preset because it is appended as the last child of A, and the
    // outline runs in document order.
    EXPECT_EQ(OutlineOnDisk(),
              (Lines{"top=t", "A/", "A/a1=1", "A/a2=2", "A/B/", "A/B/b1=3", "A/Drums/", "C/"}));
    EXPECT_EQ(window.GetSelectedFolder(), Folder(window, {"A", "Drums"}));
    EXPECT_TRUE(Rows(window).empty()) << "the list shows the new, empty folder";

    // A cancel changes nothing; an empty name and another folder's name are taken as they are.
    const std::string before = ReadFile(path);
    AnswerPrompt(std::nullopt);
    window.OnFolderAdd();
    // Comparing the whole text also notices a rewrite that changes nothing but the formatting,
    // which an outline would hide.
    EXPECT_EQ(ReadFile(path), before);
    // Drums is still the selected folder, so a folder added in spite of the cancel would turn up
    // inside it.
    EXPECT_TRUE(Folder(window, {"A", "Drums"})->children.IsEmpty());
    SelectFolder(window, {});
    AnswerPrompt(u"");
    window.OnFolderAdd();
    // Each Add selects the folder it made. Without going back to the root, the second "C" would
    // land inside the nameless folder.
    SelectFolder(window, {});
    AnswerPrompt(u"C");
    window.OnFolderAdd();
    const Lines outline = OutlineOnDisk();
    // The nameless folder shows as a bare slash, its empty name followed by the folder mark. Two
    // folders named C stand side by side.
    EXPECT_EQ(Lines(outline.end() - 3, outline.end()), (Lines{"C/", "/", "C/"}));
    // A, C, the nameless folder and the second C. The preset at the top is no node of the tree.
    EXPECT_EQ(window.GetRootNode().children.GetCount(), 4);
}

TEST_F(PresetCommandsTest, FolderCommandsBringTheFolderTheySelectOntoTheTreesPage) {
    // Folders enough to fill more than the tree's page, "A" closed: what a command selects has to be
    // brought onto the page, else the user sees no folder selected and the list of another.
    std::string body;
    for (int32_t i = 0; i < 40; ++i)
        body += "<Directory Name=\"F" + std::to_string(i) + "\"/>";
    WriteLibrary(kLibrary + body);
    NPresetWindow& window = Open();
    NPresetTreeControl& tree = window.GetFolderTree();
    // Rows count from the top of the page: with ten rows to a page, 0 to 9 are on it, while a
    // negative row or 10 and above is not.
    const auto onPage = [&tree](NPresetTree* node) {
        const int32_t row = tree.GetRowOfItem(node);
        return row >= 0 && row < tree.GetRowsPerPage();
    };
    // Both bounds are needed for the test to mean anything: a page without rows could show no
    // folder, and one of 40 rows or more might show them all without scrolling.
    ASSERT_GT(tree.GetRowsPerPage(), 0);
    ASSERT_LT(tree.GetRowsPerPage(), 40);
    constexpr uint8_t kOpen = 0x10;
    SelectFolder(window, {"A"});
    // Toggled only when open, since toggling a closed folder would open it and spoil the case.
    if ((Folder(window, {"A"})->flags & kOpen) != 0)
        tree.ToggleItemOpen(Folder(window, {"A"}));
    ASSERT_EQ(Folder(window, {"A"})->flags & kOpen, 0);

    AnswerPrompt(u"Inside");
    window.OnFolderAdd();
    ASSERT_EQ(window.GetSelectedFolder(), Folder(window, {"A", "Inside"}));
    EXPECT_TRUE(onPage(window.GetSelectedFolder())) << "into a closed folder";

    SelectFolder(window, {});
    AnswerPrompt(u"Last");
    window.OnFolderAdd();
    ASSERT_EQ(window.GetSelectedFolder(), Folder(window, {"Last"}));
    EXPECT_TRUE(onPage(window.GetSelectedFolder())) << "below the page";

    // The parent of a deleted folder whose long branch held the top row.
    SelectFolder(window, {"F39"});
    AnswerPrompt(u"Big");
    window.OnFolderAdd();
    // Big has to be selected anew in each round because Add moves the selection to the new Sub;
    // otherwise the folders would nest instead of lying side by side. Their equal names do no
    // harm.
    for (int32_t i = 0; i < 30; ++i) {
        SelectFolder(window, {"F39", "Big"});
        AnswerPrompt(u"Sub");
        window.OnFolderAdd();
    }
    SelectFolder(window, {"F39", "Big"});
    // Makes sure the branch really pushed F39 off the page, else the check after the delete would
    // prove nothing.
    ASSERT_FALSE(onPage(Folder(window, {"F39"})));
    AnswerQuestion(true);
    window.OnFolderDelete();
    ASSERT_EQ(window.GetSelectedFolder(), Folder(window, {"F39"}));
    EXPECT_TRUE(onPage(window.GetSelectedFolder()));

    // After an import the root is selected, also when the tree was scrolled away from it.
    Export(window, FileIn("f39.npresets"));
    SelectFolder(window, {"F38"});
    // Scrolls down to F38 so that the root leaves the page, which the next line confirms.
    tree.MakeItemVisible(Folder(window, {"F38"}));
    ASSERT_FALSE(onPage(&window.GetRootNode()));
    AnswerFileDialog(FileIn("f39.npresets"));
    AnswerQuestion(true);
    window.OnFolderImport();
    ASSERT_EQ(window.GetSelectedFolder(), &window.GetRootNode());
    EXPECT_TRUE(onPage(&window.GetRootNode()));
}

// Renames a folder with a preset inside, so that the outline also shows the content staying with
// it.
TEST_F(PresetCommandsTest, FolderRenameProposesTheNameAndRenamesFolderAndNode) {
    WriteLibrary(kLibrary);
    NPresetWindow& window = Open();
    SelectFolder(window, {"A", "B"});
    AnswerPrompt(u"Bass");
    window.OnFolderRename();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].message, "Enter new name of the folder");
    EXPECT_EQ(prompts[0].proposal, "B");
    EXPECT_EQ(OutlineOnDisk(), (Lines{"top=t", "A/", "A/a1=1", "A/a2=2", "A/Bass/", "A/Bass/b1=3", "C/"}));
    EXPECT_EQ(window.GetSelectedFolder(), Folder(window, {"A", "Bass"}));

    AnswerPrompt(u"");
    window.OnFolderRename();
    // The fifth line is the renamed folder: "A/" for its parent, an empty name, and the closing
    // slash.
    EXPECT_EQ(OutlineOnDisk()[4], "A//") << "an empty name is taken";

    // The root stands for the library: nothing to rename, nothing asked.
    const std::string before = ReadFile(path);
    SelectFolder(window, {});
    ExpectNoDialog();
    window.OnFolderRename();
    Pump();
    EXPECT_EQ(ReadFile(path), before);
}

TEST_F(PresetCommandsTest, FolderDeleteAsksThenRemovesTheBranchAndSelectsTheParent) {
    WriteLibrary(kLibrary);
    NPresetWindow& window = Open();
    // Presets count from 0: top, a1, a2, b1. Index 3 is b1, which goes with folder B further down.
    manager->SetCurrentPreset(3);
    SelectFolder(window, {"A", "B"});
    AnswerQuestion(false);
    window.OnFolderDelete();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0],
              "Are you sure you want to delete selected folder including all presets and subfolders?");
    // No leaves the branch in the file, so the same selection can be used for the Yes that
    // follows.
    EXPECT_EQ(OutlineOnDisk(), kOutline);

    AnswerQuestion(true);
    window.OnFolderDelete();
    EXPECT_EQ(OutlineOnDisk(), (Lines{"top=t", "A/", "A/a1=1", "A/a2=2", "C/"}));
    EXPECT_EQ(window.GetSelectedFolder(), Folder(window, {"A"}));
    // The rows are the presets lying directly in A; the list does not reach into subfolders.
    EXPECT_EQ(Rows(window), (std::vector<std::string>{"a1", "a2"}));
    EXPECT_TRUE(Folder(window, {"A"})->children.IsEmpty());

    SelectFolder(window, {});
    ExpectNoDialog();
    window.OnFolderDelete();
    Pump();
    EXPECT_EQ(OutlineOnDisk(), (Lines{"top=t", "A/", "A/a1=1", "A/a2=2", "C/"})) << "the root stays";
    // Deleting leaves the current index alone, even though the three presets left take only 0 to
    // 2.
    EXPECT_EQ(manager->GetCurrentPreset(), 3);
}

TEST_F(PresetCommandsTest, LoadAppliesThePresetAndMakesItCurrentInLibraryOrderOnlyWhenItLoaded) {
    // Adds two presets that cannot be applied, one declined by the instrument and one whose
    // compressed text does not expand. Both lie at the top level, behind the folders.
    WriteLibrary(kLibrary + Preset("refused", "declined") +
                 "<preset name=\"broken\" compressed=\"1\">0011ZZ</preset>");
    // Starts without a current preset, so the index checked later can only come from the load.
    manager->SetCurrentPreset(-1);
    NPresetWindow& window = Open();
    const std::string before = ReadFile(path);

    SelectFolder(window, {"A", "B"});
    window.GetPresetList().SetSelected(0, false);
    window.OnPresetLoad();
    EXPECT_EQ(Utf8(instrument.value), "3");
    // A folder's own presets count before those in its subfolders. So refused and broken take 1
    // and 2 although they stand last in the file, which moves b1 from 3 to 5.
    EXPECT_EQ(manager->GetCurrentPreset(), 5) << "top, refused, broken, a1, a2, then b1";
    EXPECT_TRUE(window.IsWindowVisible());

    // A preset its object declines, or one that does not expand, changes neither settings nor current.
    SelectFolder(window, {});
    // The root's rows are top, refused and broken, so row 1 is the preset the instrument declines
    // and row 2 the one that does not expand.
    window.GetPresetList().SetSelected(1, false);
    window.OnPresetLoad();
    EXPECT_EQ(Utf8(instrument.value), "3");
    EXPECT_EQ(manager->GetCurrentPreset(), 5);
    window.GetPresetList().SetSelected(2, false);
    CloseBox();
    window.OnPresetLoad();
    EXPECT_EQ(boxes, (std::vector<std::string>{"The preset could not be read."}));
    EXPECT_EQ(manager->GetCurrentPreset(), 5);
    EXPECT_EQ(ReadFile(path), before) << "loading writes nothing";
}

// As a step of the preset bar: the settings go in under the owner's preset lock together with the index,
// so that a state stored meanwhile has both or neither, and whom the load tells afterwards finds both.
TEST_F(PresetCommandsTest, LoadTakesThePresetInWithItsIndexUnderThePresetLock) {
    WriteLibrary(kLibrary);
    NFairLock presetLock;
    // Has to be set before the load runs, as the manager is what hands the lock to the command.
    manager->SetPresetLock(&presetLock);
    manager->SetCurrentPreset(-1);
    NPresetWindow& window = Open();
    SelectFolder(window, {"A", "B"});
    window.GetPresetList().SetSelected(0, false);
    bool lockedDuringLoad = false;
    // Neither the -1 set before the load nor the 3 expected after it, so a callback that did not
    // run is told apart from one that saw the old index.
    int32_t currentAfterLoad = -2;
    instrument.onLoad = [&] {
        // The attempt is made from a second thread, since what matters is whether others are kept
        // out while the settings go in.
        std::thread other([&] {
            // Getting the lock means that nobody held it. It is given back at once, and the flag
            // stays false.
            if (presetLock.TryLock())
                presetLock.Unlock();
            else
                lockedDuringLoad = true;
        });
        // Joining inside the callback keeps the attempt within the load, and makes the flag ready
        // to read once the command returns.
        other.join();
    };
    instrument.afterLoad = [&] { currentAfterLoad = manager->GetCurrentPreset(); };
    window.OnPresetLoad();
    // The lock is a local of this test while the manager belongs to the fixture, so it is detached
    // before it goes out of scope.
    manager->SetPresetLock(nullptr);
    EXPECT_EQ(Utf8(instrument.value), "3");
    EXPECT_TRUE(lockedDuringLoad);
    EXPECT_EQ(currentAfterLoad, 3) << "top, a1, a2, then b1";
}

TEST_F(PresetCommandsTest, AddStoresANamedPresetLastInTheFolderMakesItCurrentAndCloses) {
    WriteLibrary(kLibrary);
    NPresetWindow& window = Open();
    SelectFolder(window, {"A"});
    // Differs from the instrument's initial value, so the stored preset shows that it took the
    // settings at the time of the command.
    instrument.value = NString("fresh");
    AnswerPrompt(u"Bass");
    window.OnPresetAdd();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].message, "Enter name of the new preset");
    // The proposal is the number of listed presets plus one: two in A give "Preset 3", and the
    // empty folder C further down gives "Preset 1".
    EXPECT_EQ(prompts[0].proposal, "Preset 3") << "two presets listed";
    EXPECT_EQ(OutlineOnDisk(),
              (Lines{"top=t", "A/", "A/a1=1", "A/a2=2", "A/B/", "A/B/b1=3", "A/Bass=fresh", "C/"}));
    NXMLItem library = ReadLibrary();
    // Item 1 of the root is A, behind top. Item 3 of A is Bass, behind a1, a2 and folder B. The
    // mark shows that a new preset is stored compressed.
    EXPECT_NE(library.GetSubItemAt(1)->GetSubItemAt(3)->FindAttribute(NString("compressed")), nullptr);
    // Bass stands behind B in the file but counts before B's preset, so it gets 3 and b1 moves on
    // to 4.
    EXPECT_EQ(manager->GetCurrentPreset(), 3) << "top, a1, a2, Bass";
    EXPECT_FALSE(window.IsWindowVisible());

    // An empty name asks again with an empty field; a cancel then leaves everything as it was.
    NPresetWindow& again = Open();
    SelectFolder(again, {"C"});
    const std::string before = ReadFile(path);
    // Drops the prompt of the first Add, so the count below covers this command alone.
    prompts.clear();
    // Two answers for one command: the empty name makes it prompt a second time, and that prompt
    // needs an answer of its own.
    AnswerPrompt(u"");
    AnswerPrompt(std::nullopt);
    again.OnPresetAdd();
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0].proposal, "Preset 1");
    EXPECT_EQ(prompts[1].proposal, "");
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_TRUE(again.IsWindowVisible());
    // The window's own copy has to match the file too, as a leftover in the copy could be written
    // by a later save.
    EXPECT_EQ(Outline(again.GetLibrary()), OutlineOnDisk());
}

TEST_F(PresetCommandsTest, AddLeavesNoHalfFilledPresetWhenTheStoreFails) {
    WriteLibrary(kLibrary);
    NPresetWindow& window = Open();
    SelectFolder(window, {"C"});
    const std::string before = ReadFile(path);
    // The two failures differ in what the user sees: a store that throws ends in an error box, one
    // that stores nothing ends quietly.
    for (const Instrument::Store failure : {Instrument::Store::Throws, Instrument::Store::Nothing}) {
        instrument.store = failure;
        AnswerPrompt(u"Lost");
        // Queued only where a box is expected. An answer left over would act on the next modal
        // loop, the prompt of the following round.
        if (failure == Instrument::Store::Throws)
            CloseBox();
        window.OnPresetAdd();
        EXPECT_EQ(ReadFile(path), before);
        // The file alone would not show a half-filled element, since it might sit in the copy
        // until something else is saved.
        EXPECT_EQ(Outline(window.GetLibrary()), kOutline) << "the copy holds no part of it";
        EXPECT_TRUE(window.IsWindowVisible());
    }
    // One box for two failures, so it came from the store that threw.
    EXPECT_EQ(boxes, (std::vector<std::string>{"The instrument could not be stored."}));

    // The next save writes only what was added since.
    instrument.store = Instrument::Store::Normally;
    // Uses the same window and copy as the failures. Anything they left behind would be saved
    // along and make the outline longer than one extra line.
    AnswerPrompt(u"Kept");
    window.OnPresetAdd();
    EXPECT_EQ(OutlineOnDisk().back(), "C/Kept=initial");
    EXPECT_EQ(OutlineOnDisk().size(), kOutline.size() + 1);
}

TEST_F(PresetCommandsTest, ClassesWithoutNamePromptStoreAtOnceAndAColourSetEditorWithoutSetStoresNothing) {
    // The colour editor: no prompt, the colour as "value", shown by its picture.
    NColorEditor& colours = owner->AddChild<NColorEditor>("colours", NColorFromHexText(NString("12345678")));
    NPresetManagerBase& colourPresets = colours.GetPresetManager();
    // Clears what an earlier run may have left, so that exactly one stored preset can be expected.
    RemoveFile(colourPresets.GetPresetFilePath());
    NPresetView::Of(colourPresets).ShowByPicture(&NMakeColorPresetPreview);
    ASSERT_TRUE(NShowPresetWindow(colourPresets, owner));
    Pump();
    NPresetWindow& colourWindow = *NPresetView::Of(colourPresets).GetPresetWindow();
    ExpectNoDialog();
    colourWindow.OnPresetAdd();
    Pump();
    NXMLItem stored;
    NLoadPresetLibraryFile(stored, colourPresets.GetPresetFilePath());
    // An assertion rather than an expectation, because the lines below read the first item.
    ASSERT_EQ(stored.GetSubItemCount(), 1);
    EXPECT_EQ(Utf8(stored.GetSubItemAt(0)->GetAttributeOr(NString("value"), NString())), "12345678");
    // The attribute is missing altogether, not present with an empty text.
    EXPECT_EQ(stored.GetSubItemAt(0)->FindAttribute(NString("name")), nullptr);
    EXPECT_FALSE(colourWindow.IsWindowVisible());
    EXPECT_EQ(colourPresets.GetCurrentPreset(), 0);

    // The colour-set editor without a set: "Add" stores nothing and "Replace" leaves the preset.
    NValueToColorEditor& sets = owner->AddChild<NValueToColorEditor>("sets", nullptr);
    NPresetManagerBase& setPresets = sets.GetPresetManager();
    const NString setPath = setPresets.GetPresetFilePath();
    // Gives the library one preset, so that Replace has something to select and the test can see
    // it unharmed.
    WriteFile(setPath, "<NValueToColor5presets><preset Color0=\"FF0000FF\"/></NValueToColor5presets>");
    NPresetView::Of(setPresets).ShowByPicture(&NValueToColorEditor::MakePresetPreview);
    ASSERT_TRUE(NShowPresetWindow(setPresets, owner));
    Pump();
    NPresetWindow& setWindow = *NPresetView::Of(setPresets).GetPresetWindow();
    const std::string before = ReadFile(setPath);
    ExpectNoDialog();
    setWindow.OnPresetAdd();
    Pump();
    EXPECT_EQ(ReadFile(setPath), before);
    // Nothing was stored, so the window stays open; after the successful Add of the colour editor
    // it closed.
    EXPECT_TRUE(setWindow.IsWindowVisible());
    setWindow.GetPresetList().SetSelected(0, false);
    // Replace still asks its question here, as the missing set only shows when the editor is told
    // to store.
    AnswerQuestion(true);
    setWindow.OnPresetReplace();
    EXPECT_EQ(ReadFile(setPath), before);
    // Checks the copy as well as the file, since Replace must not leave an emptied preset in
    // either.
    EXPECT_EQ(Utf8(setWindow.GetLibrary().GetSubItemAt(0)->GetAttributeOr(NString("Color0"), NString())),
              "FF0000FF");
    EXPECT_TRUE(setWindow.IsWindowVisible());
    // Both files belong to the editors' own managers, not to the fixture's, so the test removes
    // them itself.
    RemoveFile(setPath);
    RemoveFile(colourPresets.GetPresetFilePath());
}

TEST_F(PresetCommandsTest, ReplaceAsksThenStoresInThePresetsPlaceKeepingItsNameAndMarks) {
    // a1 carries an attribute besides name and value, so the test can see whether Replace takes
    // over such marks from the old preset.
    WriteLibrary(Preset("top", "t") +
                 "<Directory Name=\"A\"><preset name=\"a1\" value=\"1\" ExchangeIndex=\"5\"/>" +
                 Preset("a2", "2") + "</Directory>");
    NPresetWindow& window = Open();
    SelectFolder(window, {"A"});
    window.GetPresetList().SetSelected(0, false);
    instrument.value = NString("new");
    AnswerQuestion(false);
    window.OnPresetReplace();
    ASSERT_EQ(questions, (std::vector<std::string>{"Are you sure you want to replace selected preset?"}));
    // After No the row is still selected, which is why the second Replace needs no new selection.
    EXPECT_EQ(OutlineOnDisk(), (Lines{"top=t", "A/", "A/a1=1", "A/a2=2"}));

    AnswerQuestion(true);
    window.OnPresetReplace();
    EXPECT_TRUE(prompts.empty()) << "the name is kept, not asked";
    EXPECT_EQ(OutlineOnDisk(), (Lines{"top=t", "A/", "A/a1=new", "A/a2=2"}));
    const NXMLItem library = ReadLibrary();
    const NXMLItem& replaced = *library.GetSubItemAt(1)->GetSubItemAt(0);
    // a1 was written plain, so the mark shows that the element was stored anew and not just
    // edited.
    EXPECT_NE(replaced.FindAttribute(NString("compressed")), nullptr);
    EXPECT_EQ(Utf8(replaced.GetAttributeOr(NString("ExchangeIndex"), NString())), "5");
    // Replacing makes the preset current: top is 0, a1 is 1.
    EXPECT_EQ(manager->GetCurrentPreset(), 1);
    EXPECT_FALSE(window.IsWindowVisible());
}

TEST_F(PresetCommandsTest, ReplaceLeavesThePresetAsItWasWhenTheStoreFails) {
    WriteLibrary(kLibrary);
    NPresetWindow& window = Open();
    SelectFolder(window, {"A"});
    const std::string before = ReadFile(path);
    // A value found nowhere in the library, so any trace of a failed store would show in the
    // outline.
    instrument.value = NString("new");
    for (const Instrument::Store failure : {Instrument::Store::Throws, Instrument::Store::Nothing}) {
        instrument.store = failure;
        // Each round selects a2 itself and does not lean on what the round before left selected.
        window.GetPresetList().SetSelected(1, false);
        AnswerQuestion(true);
        if (failure == Instrument::Store::Throws)
            CloseBox();
        window.OnPresetReplace();
        EXPECT_EQ(ReadFile(path), before);
        // The copy must get the old preset back, settings included, or the next save would lose
        // it.
        EXPECT_EQ(Outline(window.GetLibrary()), kOutline);
        EXPECT_EQ(Rows(window), (std::vector<std::string>{"a1", "a2"}));
        EXPECT_TRUE(window.IsWindowVisible());
    }
    EXPECT_EQ(boxes, (std::vector<std::string>{"The instrument could not be stored."}));
}

TEST_F(PresetCommandsTest, DeleteAsksThenRemovesThePresetAndLeavesTheCurrentOne) {
    WriteLibrary(kLibrary);
    NPresetWindow& window = Open();
    // Index 2 is a2 at this point, with top at 0 and a1 at 1.
    manager->SetCurrentPreset(2);
    SelectFolder(window, {"A"});
    window.GetPresetList().SetSelected(0, false);
    AnswerQuestion(false);
    ClickMiddle(window.GetPresetButton(PresetButton::Delete));
    ASSERT_EQ(questions, (std::vector<std::string>{"Are you sure you want to delete selected preset?"}));
    EXPECT_EQ(OutlineOnDisk(), kOutline);

    // Far enough from the click before to make no double click.
    Desktop().AdvanceClock(1000);
    AnswerQuestion(true);
    ClickMiddle(window.GetPresetButton(PresetButton::Delete));
    EXPECT_EQ(OutlineOnDisk(), (Lines{"top=t", "A/", "A/a2=2", "A/B/", "A/B/b1=3", "C/"}));
    EXPECT_EQ(Rows(window), (std::vector<std::string>{"a2"}));
    // The number stays as it is and is not shifted: with a1 gone, a2 counts as 1 and index 2 is
    // b1.
    EXPECT_EQ(manager->GetCurrentPreset(), 2);
    // Unlike a successful Add or Replace, a delete keeps the window open.
    EXPECT_TRUE(window.IsWindowVisible());
}

TEST_F(PresetCommandsTest, ChangesRunOnWhatTheFileHoldsNowAndDoNothingWhenTheirTargetHasGone) {
    WriteLibrary(kLibrary);
    NPresetWindow& window = Open();
    SelectFolder(window, {"A"});

    // Another writer adds a preset while the prompt is open: both presets are kept.
    Desktop().Post([this] {
        // This version also has no b1 in B. The outline expected below shows B empty, so the
        // command works on the file as it is now and not on the copy taken when the window opened.
        WriteLibrary(Preset("top", "t") + "<Directory Name=\"A\">" + Preset("a1", "1") + Preset("a2", "2") +
                     Preset("theirs", "x") + "<Directory Name=\"B\"/></Directory><Directory Name=\"C\"/>");
    });
    // Queued after the other writer's step, so the file has already changed when the name is
    // confirmed.
    AnswerPrompt(u"Mine");
    window.OnPresetAdd();
    EXPECT_EQ(OutlineOnDisk(),
              (Lines{"top=t", "A/", "A/a1=1", "A/a2=2", "A/theirs=x", "A/B/", "A/Mine=initial", "C/"}));
    EXPECT_EQ(manager->GetCurrentPreset(), 4) << "top, a1, a2, theirs, Mine";

    // The selected preset, or folder, goes while the question is open: Yes then changes nothing.
    NPresetWindow& again = Open();
    SelectFolder(again, {"A"});
    again.GetPresetList().SetSelected(0, false);
    // Without a1, a2 moves up to the first row, the one that was selected. A delete that went by
    // position would take a2, so the command has to notice that its own target is gone.
    const std::string theirs = "<PresetCommandsTestpresets>" + Preset("top", "t") + "<Directory Name=\"A\">" +
                               Preset("a2", "2") + "</Directory></PresetCommandsTestpresets>";
    // Capturing locals by reference works because the step runs inside the command called below,
    // while they still exist.
    Desktop().Post([&] { WriteFile(path, theirs); });
    AnswerQuestion(true);
    again.OnPresetDelete();
    EXPECT_EQ(ReadFile(path), theirs);
    // Though nothing was deleted, the window has taken in the file's new content and no longer
    // lists a1.
    EXPECT_EQ(Rows(again), (std::vector<std::string>{"a2"}));

    const std::string without =
        "<PresetCommandsTestpresets>" + Preset("top", "t") + "</PresetCommandsTestpresets>";
    Desktop().Post([&] { WriteFile(path, without); });
    AnswerQuestion(true);
    again.OnFolderDelete();
    EXPECT_EQ(ReadFile(path), without);
    // With A gone from the file, the selection falls back to the root.
    EXPECT_EQ(again.GetSelectedFolder(), &again.GetRootNode());
}

TEST_F(PresetCommandsTest, NoCommandWritesOverALibraryThatCannotBeRead) {
    // The text breaks off inside folder A, without the closing tags, so it does not read as a
    // document.
    const std::string damaged = "<PresetCommandsTestpresets>" + Preset("cut", "1") + "<Directory Name=\"A\">";
    WriteFile(path, damaged);
    // Queued ahead of Open because opening the window already reports the damaged file.
    CloseBox();
    NPresetWindow& window = Open();
    // The expected message is taken from the window, so the test does not depend on the XML
    // reader's wording.
    const std::string error = Utf8(window.GetLoadError());
    ASSERT_FALSE(error.empty());
    // Forgets the box from opening, so that the count at the end covers the commands alone.
    boxes.clear();
    // The order matters to the loop: the first three are expected to report the error at once, the
    // last is the export, and those between do nothing. A new command has to go into the right
    // group.
    const std::vector<std::function<void()>> commands = {
        [&] { window.OnFolderAdd(); },    [&] { window.OnFolderImport(); }, [&] { window.OnPresetAdd(); },
        [&] { window.OnFolderRename(); }, [&] { window.OnFolderDelete(); }, [&] { window.OnPresetReplace(); },
        [&] { window.OnPresetDelete(); }, [&] { window.OnFolderExport(); }};
    const size_t asking = 3;
    for (size_t i = 0; i < commands.size(); ++i) {
        // The first three meet the error before they ask anything; the others have no target in the
        // root folder that is all the window shows, the export has nothing to write.
        if (i + 1 == commands.size())
            AnswerFileDialog(FileIn("all.npresets"));
        if (i < asking || i + 1 == commands.size())
            CloseBox();
        else
            ExpectNoDialog();
        commands[i]();
        Pump();
        // The index tells which command of the list touched the file.
        EXPECT_EQ(ReadFile(path), damaged) << i;
    }
    // Four boxes, from commands 0, 1, 2 and 7, each with the error already shown on opening.
    EXPECT_EQ(boxes, std::vector<std::string>(asking + 1, error));
    EXPECT_FALSE(NPathExists(FileIn("all.npresets")));
}

TEST_F(PresetCommandsTest, ExportWritesTheFolderAsADocumentOfItsOwnThroughTheSharedFileDialog) {
    // Written as a whole file because the root element needs an attribute, and WriteLibrary takes
    // only what goes inside the root.
    WriteFile(path,
              "<PresetCommandsTestpresets ExchangeIndex=\"4\">" + kLibrary + "</PresetCommandsTestpresets>");
    NPresetWindow& window = Open();
    const std::string library = ReadFile(path);
    SelectFolder(window, {"A"});
    Export(window, FileIn("drums.npresets"));
    ASSERT_EQ(fileDialogs.size(), 1u);
    EXPECT_EQ(fileDialogs[0].id, "ExportPresets");
    EXPECT_EQ(fileDialogs[0].title, "Export preset directory");
    EXPECT_TRUE(fileDialogs[0].save);
    EXPECT_EQ(fileDialogs[0].filter, "Preset directories (npresets)");
    EXPECT_EQ(fileDialogs[0].secondFilter, "") << "one filter";
    EXPECT_EQ(fileDialogs[0].root, "");
    const std::string text = ReadFile(FileIn("drums.npresets"));
    // Searching backwards from position 0 can match only at the very start, so this tests what the
    // text begins with.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u);
    NXMLItem exported;
    NLoadPresetLibraryFile(exported, FileIn("drums.npresets"));
    // The folder's own element becomes the root of the exported document. The outline begins below
    // the root, so its lines lack the "A/" they have in the library.
    EXPECT_EQ(Utf8(exported.Name()), "Directory");
    EXPECT_EQ(Utf8(exported.GetAttributeOr(NString("Name"), NString())), "A");
    EXPECT_EQ(Outline(exported), (Lines{"a1=1", "a2=2", "B/", "B/b1=3"}));
    // The presets were written plain above, yet the exported ones carry the compressed mark. The
    // outline expands presets, so only the raw text shows this.
    EXPECT_NE(text.find("compressed=\"1\""), std::string::npos) << "presets as the library holds them";
    EXPECT_EQ(ReadFile(path), library) << "the library is neither changed nor written";

    // The root folder is the whole library with its root's attributes; a cancel writes nothing.
    SelectFolder(window, {});
    Export(window, FileIn("all.npresets"));
    NLoadPresetLibraryFile(exported, FileIn("all.npresets"));
    EXPECT_EQ(Utf8(exported.Name()), "PresetCommandsTestpresets");
    EXPECT_EQ(Utf8(exported.GetAttributeOr(NString("ExchangeIndex"), NString())), "4");
    EXPECT_EQ(Outline(exported), kOutline);
    Export(window, NString());
    // The third dialog did open, so the cancel was answered there and the command did not end
    // before asking.
    EXPECT_EQ(fileDialogs.size(), 3u);
}

TEST_F(PresetCommandsTest, ImportReplacesWhatTheFolderHoldsAfterTheQuestionAndSelectsTheRoot) {
    WriteLibrary(kLibrary);
    NPresetWindow& window = Open();
    SelectFolder(window, {"A"});
    // The file to import comes from the export itself, so this test also shows that the two fit
    // together.
    Export(window, FileIn("a.npresets"));

    SelectFolder(window, {"C"});
    AnswerFileDialog(FileIn("a.npresets"));
    AnswerQuestion(false);
    window.OnFolderImport();
    EXPECT_EQ(OutlineOnDisk(), kOutline) << "No: read, yet nothing changed";
    // The first of the two dialogs was the export's, hence index 1 for the import.
    ASSERT_EQ(fileDialogs.size(), 2u);
    EXPECT_EQ(fileDialogs[1].id, "ExportPresets");
    EXPECT_EQ(fileDialogs[1].title, "Import preset directory");
    EXPECT_FALSE(fileDialogs[1].save);
    EXPECT_EQ(fileDialogs[1].filter, "Preset directories (npresets)");
    EXPECT_EQ(questions, (std::vector<std::string>{kImportQuestion}));

    AnswerFileDialog(FileIn("a.npresets"));
    AnswerQuestion(true);
    window.OnFolderImport();
    // C now holds copies of everything in A. The exported root is named A, but that name is not
    // taken over.
    EXPECT_EQ(OutlineOnDisk(), (Lines{"top=t", "A/", "A/a1=1", "A/a2=2", "A/B/", "A/B/b1=3", "C/", "C/a1=1",
                                      "C/a2=2", "C/B/", "C/B/b1=3"}))
        << "C keeps its name";
    EXPECT_EQ(window.GetSelectedFolder(), &window.GetRootNode());
    EXPECT_EQ(Rows(window), (std::vector<std::string>{"top"}));
    ASSERT_NE(Folder(window, {"C", "B"}), nullptr);
    // The new node has to point into the window's own copy, below C, and not into the document
    // read from the import file.
    EXPECT_EQ(Folder(window, {"C", "B"})->folder->GetParent(), Folder(window, {"C"})->folder);

    // The whole library into the root of another: its presets and folders go, its root attributes stay.
    SelectFolder(window, {});
    Export(window, FileIn("all.npresets"));
    // The file changes under the open window and even its root element has another name. The
    // import has to fill this newer library and keep its root.
    WriteFile(path,
              "<Otherpresets Own=\"mine\">" + Preset("old", "o") + "<Directory Name=\"Z\"/></Otherpresets>");
    AnswerFileDialog(FileIn("all.npresets"));
    AnswerQuestion(true);
    window.OnFolderImport();
    NXMLItem library = ReadLibrary();
    EXPECT_EQ(Utf8(library.Name()), "Otherpresets");
    EXPECT_EQ(Utf8(library.GetAttributeOr(NString("Own"), NString())), "mine");
    // The exported library has 6 lines up to b1 in A and 5 for C after the first import. Nothing
    // is left of "old" and "Z", which would make it longer.
    EXPECT_EQ(Outline(library).size(), 11u);
    EXPECT_EQ(Outline(library)[0], "top=t");

    // A file whose root holds nothing empties the folder.
    WriteFile(FileIn("empty.npresets"), "<Anything Name=\"X\"/>");
    SelectFolder(window, {"C"});
    AnswerFileDialog(FileIn("empty.npresets"));
    AnswerQuestion(true);
    window.OnFolderImport();
    EXPECT_EQ(Outline(ReadLibrary()).back(), "C/");
}

TEST_F(PresetCommandsTest, ImportRefusesAFileThatCannotGoInBeforeAsking) {
    WriteLibrary(kLibrary);
    NPresetWindow& window = Open();
    const std::string library = ReadFile(path);
    // A null error means that the wording is the XML reader's own; the test then only checks that
    // one box came up.
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> folder;
        const char* error;
    };
    // Depth is counted in levels below the root. In the deep file, 254 folders and the preset take
    // 255 levels, which is still read; put into A, the preset would lie on level 256.
    const Case cases[] = {
        {"text", "just some words", {"C"}, nullptr},
        {"noelement", "<?xml version=\"1.0\"?>", {"C"}, "The XML does not contain any elements."},
        {"cut", "<Directory Name=\"X\">" + Preset("p", "1"), {"C"}, nullptr},
        {"nameless",
         "<Directory Name=\"X\"><Directory>" + Preset("p", "1") + "</Directory></Directory>",
         {"C"},
         "Could not find required attribute (Name)."},
        // The reader's deepest: 254 folders below the root and a preset in the last. Into A, one level
        // down, it would lie deeper than a library is read.
        {"deep",
         "<X>" + NestedFolders(254, Preset("p", "1")) + "</X>",
         {"A"},
         "Preset folders are nested too deeply."},
    };
    for (const Case& c : cases) {
        const NString file = FileIn((std::string(c.name) + ".npresets").c_str());
        WriteFile(file, c.text);
        SelectFolder(window, c.folder);
        boxes.clear();
        AnswerFileDialog(file);
        // No answer to a question is queued. If the import asked one, this answer would meet the
        // wrong kind of window and fail the test.
        CloseBox();
        window.OnFolderImport();
        Pump();
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        if (c.error != nullptr) {
            EXPECT_EQ(boxes[0], c.error) << c.name;
        }
        // The list is not cleared between the cases, so it must still be empty after each of them.
        EXPECT_TRUE(questions.empty()) << c.name;
        EXPECT_EQ(ReadFile(path), library) << c.name;
    }

    // At the root the deep file just fits: the library stays readable with it.
    SelectFolder(window, {});
    AnswerFileDialog(FileIn("deep.npresets"));
    AnswerQuestion(true);
    window.OnFolderImport();
    // The 254 folders and one preset. What the library held before has gone.
    EXPECT_EQ(OutlineOnDisk().size(), 255u);
}

TEST_F(PresetCommandsTest, CommandsNeverNestALibraryDeeperThanItIsRead) {
    // 255 folders below the root: the deepest that is read, with room for nothing inside.
    WriteLibrary(NestedFolders(255, ""));
    NPresetWindow& window = Open();
    // The path to the innermost folder, one "d" for each level.
    const std::vector<std::string> deepest(255, "d");
    SelectFolder(window, deepest);
    const std::string before = ReadFile(path);
    // Two steps for one command: the name is asked first, and the refusal comes only after it is
    // confirmed.
    AnswerPrompt(u"Deeper");
    CloseBox();
    window.OnFolderAdd();
    AnswerPrompt(u"Inside");
    CloseBox();
    window.OnPresetAdd();
    // A folder and a preset each take a level, so both are refused with the same message.
    EXPECT_EQ(boxes, std::vector<std::string>(2, "Preset folders are nested too deeply."));
    EXPECT_EQ(ReadFile(path), before);

    // One level up a preset still fits.
    SelectFolder(window, std::vector<std::string>(254, "d"));
    AnswerPrompt(u"Inside");
    window.OnPresetAdd();
    std::string inside;
    for (int32_t i = 0; i < 254; ++i)
        inside += "d/";
    // The preset is appended behind the 255th folder, its neighbour, and so comes last in the
    // outline.
    EXPECT_EQ(OutlineOnDisk().back(), inside + "Inside=initial");
}

// Runs each command with a window and manager of its own, since the step under test destroys both.
TEST_F(PresetCommandsTest, CommandsStopWithoutTouchingAnythingWhenTheManagerGoesInAModalStep) {
    struct Case {
        const char* name;
        std::vector<std::string> folder;
        // Takes the window as an argument because every round opens another one.
        std::function<void(NPresetWindow&)> run;
    };
    const Case cases[] = {
        {"folder add", {"A"}, [](NPresetWindow& w) { w.OnFolderAdd(); }},
        {"folder rename", {"A"}, [](NPresetWindow& w) { w.OnFolderRename(); }},
        {"folder delete", {"A"}, [](NPresetWindow& w) { w.OnFolderDelete(); }},
        {"export", {"A"}, [](NPresetWindow& w) { w.OnFolderExport(); }},
        {"import", {"A"}, [](NPresetWindow& w) { w.OnFolderImport(); }},
        {"preset add", {"A"}, [](NPresetWindow& w) { w.OnPresetAdd(); }},
        {"preset replace", {"A"}, [](NPresetWindow& w) { w.OnPresetReplace(); }},
        {"preset delete", {"A"}, [](NPresetWindow& w) { w.OnPresetDelete(); }},
    };
    for (const Case& c : cases) {
        WriteLibrary(kLibrary);
        NPresetWindow& window = Open();
        SelectFolder(window, c.folder);
        // Taken while the window exists. Afterwards the reference is no longer usable, and only
        // the watch can tell what became of the window.
        const NControlWatch watch = window.Watch();
        const std::string before = ReadFile(path);
        // The host destroys the plug-in, and with it the manager, its view and the window, meanwhile.
        Desktop().Post([this] { manager.reset(); });
        c.run(window);
        Pump();
        EXPECT_FALSE(watch.IsAlive()) << c.name;
        EXPECT_EQ(ReadFile(path), before) << c.name;
        // Only the owner window may still be visible, so a dialog that outlived its command is
        // named here.
        for (NControl* shown : Manager().GetTopLevelControls())
            EXPECT_FALSE(shown->IsWindowVisible() && shown != owner)
                << c.name << ": " << Utf8(shown->GetID());
        // Sets up the manager again under the same name and with the same instrument, ready for
        // the next round.
        manager = std::make_unique<InstrumentPresets>();
        manager->SetLibraryName(NString("PresetCommandsTest"));
        manager->SetManagedObject(&instrument);
    }
}
