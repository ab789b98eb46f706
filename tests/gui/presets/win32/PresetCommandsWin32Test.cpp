// The preset window's commands in real windows, driven through the system's input queue while their
// modal loops run: "Add" with the name typed into the real prompt, "Replace" and "Delete" answered by
// clicks, a damaged preset's error box, folder "Add", "Rename" and "Delete", "Export" through the file
// dialog into the prefix and "Import" of that file into another folder; the library file on disk is read
// back after each command.
#include "PresetRealWindowTest.h"
#include "commands/PresetCommandsFixture.h"

#include "data/files/NFileSystem.h"
#include "data/streams/NStdFileStream.h"
#include "data/xml/NXMLItem.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/text/NBaseLetter.h"
#include "foundation/text/NPathText.h"
#include "gui/dialogs/NEditTextDialog.h"
#include "gui/dialogs/NMessageDialogWindow.h"
#include "gui/files/NFileDialog.h"
#include "gui/files/NFileListBox.h"
#include "gui/presets/NPresetWindow.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NEdit.h"
#include "presets/NPresetLibrary.h"
#include "support/NTestText.h"
#include "support/win32/NWin32TestInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using FolderButton = NPresetWindow::FolderButton;
using PresetButton = NPresetWindow::PresetButton;
using Lines = std::vector<std::string>;

/// Folders three deep, named presets, one without name and one whose compressed text is damaged.
const char* const kLibraryText =
    "<PresetCommandsRealpresets>"
    "<preset name=\"Init\" value=\"0\"/><preset value=\"nameless\"/>"
    "<preset name=\"Broken\" compressed=\"1\">789C00FF</preset>"
    "<Directory Name=\"A\"><preset name=\"a1\" value=\"1\"/><preset name=\"a2\" value=\"2\"/>"
    "<Directory Name=\"B\"><preset name=\"b1\" value=\"3\"/>"
    "<Directory Name=\"Deep\"><preset name=\"d1\" value=\"4\"/></Directory></Directory></Directory>"
    "<Directory Name=\"C\"><preset name=\"c1\" value=\"5\"/></Directory>"
    "</PresetCommandsRealpresets>";

// Each test starts from a freshly written kLibraryText and checks the commands by what they leave
// in the file at path_. Commands that open a modal dialog are played as a ModalScript, because the
// dialog's own loop holds the thread and the answers have to come from steps that run inside it.
class PresetCommandsWin32 : public PresetRealWindowTest {
protected:
    void SetUp() override {
        // A fatal failure inside StartEditor returns only from StartEditor; the wrapper ends SetUp
        // as well, before the lines below build on it.
        ASSERT_NO_FATAL_FAILURE(StartEditor("preset commands real"));
        presets_ = std::make_unique<InstrumentPresets>();
        presets_->SetLibraryName(NString("PresetCommandsReal"));
        presets_->SetManagedObject(&instrument_);
        path_ = presets_->GetPresetFilePath();
        NCreatePath(NGetDirectoryFromPath(path_));
        // Written before any preset window is opened, so the first Open already shows this text.
        WriteText(path_, kLibraryText);
        files_ = NJoinPath(NGetDirectoryFromPath(path_), NString("PresetCommandsRealFiles"));
        // An exported "Folder A.npresets" left by an earlier run would make the export test's
        // check for the written file prove nothing.
        if (NPathExists(files_))
            NDeleteDirectoryTree(files_, false);
        NCreatePath(files_);
        // State files left by an earlier run are removed too, so no run depends on the one before
        // it.
        for (const char* state : {"PresetCommandsRealpresets.winstate", "ExportPresets.winstate"})
            if (const NString file = NJoinPath(module_.GetOwnDataPath(), NString(state)); NPathExists(file))
                NDeleteFile(file);
    }
    void TearDown() override {
        // The presets go first and the events still queued are worked off, while the window
        // manager still exists; the base class takes down the rest last.
        presets_.reset();
        gEventProcessor.ProcessEvents();
        NDeleteFile(path_);
        NDeleteDirectoryTree(files_, false);
        RealWindowTest::TearDown();
    }

    static void WriteText(const NString& file, const std::string& text) {
        NStdFileStream stream(file, NStdFileStream::kCreateForWriting);
        stream.Write(text.data(), static_cast<int32_t>(text.size()));
        stream.Close();
    }

    NPresetWindow* Open() { return OpenPresetWindow(*presets_); }
    // Reads the file anew on every call, so the result shows what a command wrote and not what the
    // manager holds in memory. The outline has one line per entry: folder A gives "A/", its preset
    // a1 gives "A/a1=1".
    Lines OnDisk() const {
        NXMLItem library;
        NLoadPresetLibraryFile(library, path_);
        return PresetOutline(library);
    }
    // Compares whole lines: "A/B/" is found only if the folder itself is listed, not because
    // "A/B/b1=3" begins with it. Script conditions call this, so each check of such a condition
    // reads the file again.
    bool OnDiskHas(const char* line) const {
        const Lines lines = OnDisk();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // Returns the first visible top-level window of type W, or null. Hidden windows are passed
    // over, so a null result serves as "the dialog has closed" even if its object still exists.
    template <class W> W* FindShown() const {
        for (NControl* window : manager_->GetTopLevelControls())
            if (auto* found = dynamic_cast<W*>(window); found != nullptr && found->IsWindowVisible())
                return found;
        return nullptr;
    }
    void ClickFolder(NPresetWindow& window, NPresetTree* folder) {
        // PresetFolderAt's result is passed in directly, so a folder that was not found is stopped
        // here, before the tree is asked for its row.
        ASSERT_NE(folder, nullptr);
        NRect row{};
        ASSERT_GE(window.GetFolderTree().GetItemRectangle(folder, row), 0);
        Click(window.GetFolderTree(), MiddleOf(row));
        // The click travels through the system's input queue; this confirms that it arrived and
        // hit the intended row before a command relies on the selection.
        ASSERT_EQ(window.GetSelectedFolder(), folder);
    }
    // Looks the row up by its text in the list, so callers must have the preset's folder selected
    // first, by ClickFolder or by the window opening on it.
    void ClickRow(NPresetWindow& window, const char* name) {
        NPresetListBox& list = window.GetPresetList();
        const int32_t index = list.FindItemByText(NString::FromNarrow(name));
        ASSERT_GE(index, 0) << name;
        Click(list, MiddleOf(list.GetItemRectangle(index)));
        ASSERT_EQ(list.GetCurrentIndex(), index) << name;
    }

    // ---- Script steps.

    /// Types the folder of the files into the file dialog's path field, then Enter.
    void GoToFiles(ModalScript& script) {
        // The later steps dereference FindShown without a check; this wait is what makes that
        // valid.
        script.WaitFor("the file dialog shows", [this] { return FindShown<NFileDialog>() != nullptr; });
        script.Pause(400);
        script.Do("type the folder", [this] {
            NFileDialog& dialog = *FindShown<NFileDialog>();
            Click(dialog.GetPathField(),
                  {dialog.GetPathField().GetWidth() / 2, dialog.GetPathField().GetHeight() / 2});
            // Selects the path already in the field, so that the typed one replaces it instead of
            // being added to it.
            Key('A', {VK_CONTROL});
            const NString folder = files_;
            std::u16string typed;
            for (int32_t i = 0; i < folder.GetLength(); ++i)
                typed += folder[i];
            NTypeTestText(typed);
            Key(VK_RETURN);
        });
        // Holds back the following steps until the dialog really is in the folder; otherwise the
        // file name could be used in the folder shown before. Case is ignored in the comparison.
        script.WaitFor("in the folder", [this] {
            NFileDialog* dialog = FindShown<NFileDialog>();
            return dialog != nullptr && NCompareNoCase(dialog->GetSelector().GetPath(), files_) == 0;
        });
    }
    /// Runs the script while the messages are worked off, as the preset window's own loop would.
    void Play(ModalScript& script, int32_t milliseconds = 60000) {
        script.Start();
        // Ends as soon as the script finishes or reports a failure, so a failed step does not use
        // up the whole time limit.
        NPumpTestMessagesUntil([&] { return script.IsFinished() || !script.GetFailure().empty(); },
                               milliseconds);
        // Reached with an unfinished script after a failure or a timeout. The assertion leaves
        // only Play; the test goes on with its own checks.
        ASSERT_TRUE(script.IsFinished()) << script.GetFailure();
        Settle(200);
    }

    // Declared before presets_, which is given its address: members are destroyed in reverse
    // order, so the instrument outlives the manager.
    Instrument instrument_;
    std::unique_ptr<InstrumentPresets> presets_;
    NString path_;
    NString files_;
    // Texts the prompts offered before anything was typed, in order of appearance. Like boxes_ for
    // the message boxes, it grows over the whole test, so expectations list everything since the
    // test began.
    std::vector<std::string> prompts_;
    std::vector<std::string> boxes_;
};

} // namespace

TEST_F(PresetCommandsWin32, AddTypedIntoThePromptReplaceAndDeleteAnsweredByClicks) {
    NPresetWindow* window = Open();
    ASSERT_NE(window, nullptr);
    ClickFolder(*window, PresetFolderAt(*window, {"A"}));

    // "Add": the name typed into the real prompt; the window closes, the preset is on disk and current.
    instrument_.value = NString("typed");
    {
        // The steps capture local variables by reference, so each script is played before its
        // block ends.
        ModalScript script;
        Press(script, "Add", [&]() -> const NControl& { return window->GetPresetButton(PresetButton::Add); });
        // The name has a letter outside ASCII to follow it from keyboard to file: the single unit
        // 00FC typed here is expected as the two UTF-8 bytes C3 BC in the outline.
        AnswerText(script, "the preset's name", u"Bass \u00fc", &prompts_);
        script.WaitFor("the window closes", [&] { return !window->IsWindowVisible(); });
        Play(script);
    }
    // Folder A holds two presets, a1 and a2, so the third is offered as "Preset 3".
    EXPECT_EQ(prompts_, (Lines{"Preset 3"}));
    EXPECT_TRUE(OnDiskHas("A/Bass \xC3\xBC=typed"));
    // A folder's own presets count before those of its subfolders. In the file the new preset
    // stands after folder B, where plain file order would give it 7, behind b1 and d1; the library
    // index is 5.
    EXPECT_EQ(presets_->GetCurrentPreset(), 5) << "Init, nameless, Broken, a1, a2, then the new one";

    // "Replace", Yes clicked: a1 holds the instrument's settings now, under its name and at its place.
    window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetSelectedFolder(), PresetFolderAt(*window, {"A"})) << "opened on the current preset";
    ClickRow(*window, "a1");
    // Changed only now, with the window already open, so "replaced" can reach the file through
    // this command alone.
    instrument_.value = NString("replaced");
    {
        ModalScript script;
        Press(script, "Replace",
              [&]() -> const NControl& { return window->GetPresetButton(PresetButton::Replace); });
        AnswerBoxWith(script, "the replace question", kModalYes, boxes_);
        script.WaitFor("the window closes", [&] { return !window->IsWindowVisible(); });
        Play(script);
    }
    // The whole outline is compared, so an unwanted change to any other entry shows as well: the
    // damaged preset has to survive the rewriting, and the added one stands last in A, behind
    // subfolder B.
    Lines expected = {"Init=0",
                      "(unnamed)=nameless",
                      "Broken=(damaged)",
                      "A/",
                      "A/a1=replaced",
                      "A/a2=2",
                      "A/B/",
                      "A/B/b1=3",
                      "A/B/Deep/",
                      "A/B/Deep/d1=4",
                      "A/Bass \xC3\xBC=typed",
                      "C/",
                      "C/c1=5"};
    EXPECT_EQ(OnDisk(), expected);

    // "Delete": No keeps the preset, Yes deletes it; the window stays open.
    window = Open();
    ASSERT_NE(window, nullptr);
    // No folder is clicked first: the window opens on the current preset's folder, which is A.
    ClickRow(*window, "a2");
    {
        ModalScript script;
        Press(script, "Delete",
              [&]() -> const NControl& { return window->GetPresetButton(PresetButton::Delete); });
        AnswerBoxWith(script, "the delete question, No", kModalNo, boxes_);
        Play(script);
    }
    EXPECT_EQ(OnDisk(), expected);
    {
        // The row is not clicked again: after No, a2 must still be the selected preset for this
        // Delete to reach it.
        ModalScript script;
        Press(script, "Delete",
              [&]() -> const NControl& { return window->GetPresetButton(PresetButton::Delete); });
        AnswerBoxWith(script, "the delete question, Yes", kModalYes, boxes_);
        Play(script);
    }
    expected.erase(std::find(expected.begin(), expected.end(), "A/a2=2"));
    EXPECT_EQ(OnDisk(), expected);
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_EQ(boxes_, (Lines{"Are you sure you want to replace selected preset?",
                             "Are you sure you want to delete selected preset?",
                             "Are you sure you want to delete selected preset?"}));

    // The damaged preset: its load shows the error box, which a click closes; nothing is written.
    ClickFolder(*window, &window->GetRootNode());
    ClickRow(*window, "Broken");
    {
        ModalScript script;
        Press(script, "Load",
              [&]() -> const NControl& { return window->GetPresetButton(PresetButton::Load); });
        AnswerBoxWith(script, "the error box", 0, boxes_);
        Play(script);
    }
    EXPECT_EQ(boxes_.back(), "The preset could not be read.");
    // "Broken=(damaged)" is still among the expected lines: a failed load neither removes nor
    // repairs the preset.
    EXPECT_EQ(OnDisk(), expected);
}

TEST_F(PresetCommandsWin32, FolderCommandsAndExportIntoThePrefixImportedIntoAnotherFolder) {
    NPresetWindow* window = Open();
    ASSERT_NE(window, nullptr);
    ClickFolder(*window, PresetFolderAt(*window, {"A", "B"}));
    {
        ModalScript script;
        Press(script, "folder Add",
              [&]() -> const NControl& { return window->GetFolderButton(FolderButton::Add); });
        AnswerText(script, "the folder's name", u"Strings", &prompts_);
        // Waits for the file before going on. No folder is clicked between the three commands, so
        // Rename and Delete also show that the new folder is selected after Add and stays so after
        // its renaming.
        script.WaitFor("Strings on disk", [&] { return OnDiskHas("A/B/Strings/"); });
        Press(script, "Rename",
              [&]() -> const NControl& { return window->GetFolderButton(FolderButton::Rename); });
        AnswerText(script, "the folder's new name", u"Pads", &prompts_);
        // Both halves are needed: the new name alone would also be there if the folder had been
        // copied.
        script.WaitFor("renamed on disk",
                       [&] { return OnDiskHas("A/B/Pads/") && !OnDiskHas("A/B/Strings/"); });
        Press(script, "folder Delete",
              [&]() -> const NControl& { return window->GetFolderButton(FolderButton::Delete); });
        AnswerBoxWith(script, "the folder delete question", kModalYes, boxes_);
        script.WaitFor("deleted on disk", [&] { return !OnDiskHas("A/B/Pads/"); });
        Play(script);
    }
    // Add offers "New folder " with its trailing space; Rename offers the name the folder has.
    // Delete asks through a box and adds nothing here.
    EXPECT_EQ(prompts_, (Lines{"New folder ", "Strings"}));
    // Deleting the folder moves the selection to its parent.
    EXPECT_EQ(window->GetSelectedFolder(), PresetFolderAt(*window, {"A", "B"}));
    // Baseline for the export, which must not change it, and for the import, whose expected
    // outline is built from it.
    const Lines before = OnDisk();

    // Export of A through the file dialog: the folder typed into its path field, the name into its name.
    ClickFolder(*window, PresetFolderAt(*window, {"A"}));
    // Only "Folder A" is typed below, so finding this file also shows that the extension was
    // added.
    const NString exported = NJoinPath(files_, NString("Folder A.npresets"));
    {
        ModalScript script;
        Press(script, "Export",
              [&]() -> const NControl& { return window->GetFolderButton(FolderButton::Export); });
        GoToFiles(script);
        script.Do("type the name", [&] {
            NFileDialog& dialog = *FindShown<NFileDialog>();
            EXPECT_EQ(Utf8(dialog.GetCaption()), "Export preset directory");
            NEdit& name = *dialog.GetFileNameField();
            Click(name, {name.GetWidth() / 2, name.GetHeight() / 2});
            Key('A', {VK_CONTROL});
            NTypeTestText(u"Folder A");
        });
        PressKey(script, "Enter", VK_RETURN);
        // Waits for the dialog to be gone as well as for the file, so the next command starts from
        // the preset window.
        script.WaitFor("the file written",
                       [&] { return FindShown<NFileDialog>() == nullptr && NPathExists(exported); });
        Play(script);
    }
    NXMLItem file;
    NLoadPresetLibraryFile(file, exported);
    // The exported folder becomes the root of the file: its name is kept as an attribute, and the
    // paths below start at its contents, "a1=1" and not "A/a1=1".
    EXPECT_EQ(Utf8(file.GetAttributeOr(NString("Name"), NString())), "A");
    EXPECT_EQ(PresetOutline(file), (Lines{"a1=1", "a2=2", "B/", "B/b1=3", "B/Deep/", "B/Deep/d1=4"}));
    EXPECT_EQ(OnDisk(), before) << "the export writes no library";

    // Import of that file into C: chosen by a double click in the file dialog, Yes clicked.
    ClickFolder(*window, PresetFolderAt(*window, {"C"}));
    {
        ModalScript script;
        Press(script, "Import",
              [&]() -> const NControl& { return window->GetFolderButton(FolderButton::Import); });
        GoToFiles(script);
        script.Do("double click the file", [&] {
            NFileDialog& dialog = *FindShown<NFileDialog>();
            EXPECT_EQ(Utf8(dialog.GetCaption()), "Import preset directory");
            NFileListBox& list = dialog.GetSelector().GetList();
            const int32_t index = list.FindItem(NString("Folder A.npresets"));
            EXPECT_GE(index, 0);
            const NRect row = list.GetItemRectangle(index);
            // Aims near the row's left end at half its height: a row from 20 to 36 is hit at 28.
            DoubleClick(list, {row.left + 12, (row.top + row.bottom) / 2});
        });
        AnswerBoxWith(script, "the import question", kModalYes, boxes_);
        // d1 is the last entry of the exported folder, so its line stands for the whole import.
        script.WaitFor("imported on disk", [&] { return OnDiskHas("C/B/Deep/d1=4"); });
        Play(script);
    }
    Lines expected = before;
    // The import replaces the contents of C: c1 goes, and A's contents come in directly, without a
    // folder "A" between. C is the last folder of the outline, so the new lines can simply be
    // appended: 12 lines less 1 plus 6 make 17.
    expected.erase(std::find(expected.begin(), expected.end(), "C/c1=5"));
    for (const char* line : {"C/a1=1", "C/a2=2", "C/B/", "C/B/b1=3", "C/B/Deep/", "C/B/Deep/d1=4"})
        expected.push_back(line);
    EXPECT_EQ(OnDisk(), expected);
    // After an import the root is selected, not the folder imported into.
    EXPECT_EQ(window->GetSelectedFolder(), &window->GetRootNode());
    // The open window's tree has to show the imported folders too, not just the file.
    EXPECT_NE(PresetFolderAt(*window, {"C", "B", "Deep"}), nullptr);
}
