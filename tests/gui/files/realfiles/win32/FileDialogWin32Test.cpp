// The file dialog as system windows over a folder tree made in the prefix, driven through the system's input
// queue: clicks, double clicks, keys and typed text. After each command the disk is checked.
#include "RealWindowTest.h"
#include "styles/gallery/GalleryLooks.h"

#include "data/files/NPathNames.h"
#include "data/files/NSystemFolders.h"
#include "data/files/NSystemPath.h"
#include "data/module/NModule.h"
#include "foundation/events/NEventProcessor.h"
#include "graphics/NBitmap.h"
#include "graphics/NPNGFile.h"
#include "gui/dialogs/NEditTextDialog.h"
#include "gui/dialogs/NMessageDialogWindow.h"
#include "gui/files/NDirectoryTreeControl.h"
#include "gui/files/NFileDialog.h"
#include "gui/files/NFileListBox.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/system/win32/NWindowSystemMSWindows.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NMenu.h"
#include "gui/widgets/NStatic.h"
#include "support/NTestStyle.h"
#include "support/NTestText.h"
#include "support/win32/NProcessResources.h"
#include "support/win32/NWin32TestInput.h"
#include "support/win32/NWin32TestWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int32_t kSampleFiles = 2000;

/// The tree every case works on, made once on the prefix's drive C::
///
///     ntfiles/ Samples/ 2,000 files (.wav, .txt, .htm, .mp3)
///              Projects/2026/Mixes/Final/ Mix.wav
///              Work/ Notes.txt  Take.wav  Überblick.wav  Chœur.txt
///              ノート/ Memo.txt
///              Iconic/ .directoryicon  .dirsettings (bold)  Inner/
fs::path gRoot;

// Starts from an empty folder each time, so files left by a run that was ended early can't change
// the counts that the cases check.
void MakeTree() {
    // On the prefix's own drive, whose volume answers (the host's folders behind Z: do not).
    gRoot = fs::path(u"C:/ntfiles");
    // With an error code, remove_all reports a failure there instead of throwing.
    std::error_code error;
    fs::remove_all(gRoot, error);
    const char* const extensions[] = {"wav", "txt", "htm", "mp3", "wav"};
    fs::create_directories(gRoot / "Samples");
    // "wav" stands twice among the five extensions, so of 2000 files 800 are .wav and 400 each are
    // .txt, .htm and .mp3. The unnamed stream closes its file at the end of the statement, so no
    // more than one is open at a time.
    for (int i = 0; i < kSampleFiles; ++i)
        std::ofstream(gRoot / "Samples" / ("Sample " + std::to_string(i) + "." + extensions[i % 5])) << "x";
    fs::create_directories(gRoot / "Projects" / "2026" / "Mixes" / "Final");
    std::ofstream(gRoot / "Projects" / "2026" / "Mixes" / "Final" / "Mix.wav") << "x";
    fs::create_directories(gRoot / "Work");
    // UTF-16 literals keep these names independent of the compiler's and the system's narrow code
    // page.
    for (const char16_t* name : {u"Notes.txt", u"Take.wav", u"\u00dcberblick.wav", u"Ch\u0153ur.txt"})
        std::ofstream(gRoot / "Work" / name) << "x";
    fs::create_directories(gRoot / u"\u30ce\u30fc\u30c8");
    std::ofstream(gRoot / u"\u30ce\u30fc\u30c8" / "Memo.txt") << "x";
    fs::create_directories(gRoot / "Iconic" / "Inner");
    NBitmap picture(16, 16);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x)
            picture.Row(y)[x] = NColor(0x30, 0x90, 0xE0, 0xFF);
    NSavePNGFile(picture, NFromSystemPath((gRoot / "Iconic" / ".directoryicon").u16string()));
    std::ofstream(gRoot / "Iconic" / ".dirsettings") << "<DirectorySettings font=\"bold\"/>";
}

// Built on each call because gRoot is empty until MakeTree has run. The result uses the library's
// path form, so cases can append parts such as "/Work/Notes.txt" to it.
NString Root() {
    return NMakeAbsolutePath(NFromSystemPath(gRoot.u16string()));
}

// An empty extension list makes a filter that lets every file through; the "All files" rows rely
// on this.
NFileFilter Filter(const char* name, std::initializer_list<const char*> extensions) {
    NFileFilter filter;
    filter.name = NString(name);
    for (const char* extension : extensions)
        filter.extensions.Add(NString(extension));
    filter.extensions.Sort();
    return filter;
}

// Searches depth first, testing each child before its own children, and returns null when no
// control has the id. The script steps dereference the result directly, so the ids they pass must
// exist in the dialog.
NControl* FindChild(const NControl& parent, const char* id) {
    for (NControl* child : parent.GetChildren()) {
        if (child->GetID() == NString(id))
            return child;
        if (NControl* found = FindChild(*child, id))
            return found;
    }
    return nullptr;
}

class FileDialogWin32 : public RealWindowTest {
protected:
    static void SetUpTestSuite() {
        // Each case's lines show as they come, also when a step hangs and the run is ended from outside.
        std::setvbuf(stdout, nullptr, _IONBF, 0);
        // The base class is set up before the tree is made and torn down after the tree is
        // removed. The tree is shared by all cases of the suite, so a case that changes it has to
        // put back what others use.
        RealWindowTest::SetUpTestSuite();
        MakeTree();
    }
    static void TearDownTestSuite() {
        std::error_code error;
        fs::remove_all(gRoot, error);
        RealWindowTest::TearDownTestSuite();
    }

    /// The window manager with a module, so that dialogs keep their state files in its data folder.
    void StartWithModule(std::unique_ptr<NStyle> style) {
        // The module gets its name before the manager is created over it.
        module_.SetName("file dialog real windows");
        manager_ =
            NCreateWindowManager(&module_, std::move(style), std::make_unique<NWindowSystemMSWindows>());
        ASSERT_NE(manager_, nullptr);
    }

    void SetUp() override {
        StartWithModule(std::make_unique<NTestStyle>());
        ShowWindowWith([](NWindow& window) {
            auto& area = window.AddChild<NPanel>("area", false);
            area.SetMinimalClientSize(200, 80);
            window.MakeLayout<NLayoutVertical>().AddControl(area);
        });
        // The cases pick filters by position, so the order matters: 0 is wave files, 1 texts and 2
        // all files.
        filters_.Clear();
        filters_.Add(Filter("Wave files", {"wav"}));
        filters_.Add(Filter("Texts", {"txt"}));
        filters_.Add(Filter("All files", {}));
    }

    // The id also names the saved state: two dialogs made with the same id share path, filter and
    // file name, which the save case below checks. A case that mustn't depend on another needs an
    // id of its own.
    std::unique_ptr<NFileDialog> MakeDialog(const char* id, bool save, const NString& root) {
        return std::make_unique<NFileDialog>(NString(id), save, NString("Choose a file"), &filters_, root,
                                             kFileSelectorDefault);
    }

    // Hidden windows are passed over, so a menu that still exists but was closed counts as gone.
    // Steps use this both to wait for a menu to appear and, with null, for it to close.
    template <class W> W* FindShown() const {
        for (NControl* window : manager_->GetTopLevelControls())
            if (auto* found = dynamic_cast<W*>(window); found != nullptr && found->IsWindowVisible())
                return found;
        return nullptr;
    }

    void ClickMiddle(const NControl& control) const {
        Click(control, {control.GetWidth() / 2, control.GetHeight() / 2});
    }
    // The point lies 12 pixels in from the row's left edge, at half its height. The name must be
    // in the list already, as FindItem gives a negative index for a missing one; callers first
    // wait until the row is there.
    NPoint RowMiddle(NFileListBox& list, const char* name) const {
        const NRect row = list.GetItemRectangle(list.FindItem(NString(name)));
        return {row.left + 12, (row.top + row.bottom) / 2};
    }
    NModule module_;
    NFileFilterList filters_;
    // The texts of the questions answered through AnswerBoxWith, in order. Their number tells how
    // many questions a case really got.
    std::vector<std::string> boxTexts_;
};

TEST_F(FileDialogWin32, FolderAndFileCommandsChangeTheDiskAndTheViewsTogether) {
    const fs::path work = gRoot / "Work";
    auto dialog = MakeDialog("RealCommands", false, Root());
    // All files are shown, so the .wav file is listed whatever the default filter is.
    dialog->SelectFilter(2);
    dialog->SetPath(NString("Work"), true);
    NDirectoryTreeControl& tree = dialog->GetSelector().GetTree();
    NFileListBox& list = dialog->GetSelector().GetList();
    ModalScript script;
    script.WaitFor("the dialog shows", [&] { return dialog->IsWindowVisible(); });
    // The control is looked up when the step runs, not when it is queued. The return type is
    // spelled out because a lambda would otherwise deduce a value and try to copy the control.
    Press(script, "Create", [&]() -> const NControl& { return *FindChild(tree, "create"); });
    AnswerText(script, "the new folder's name", u"Neuer Ordner");
    // Waits for the disk and the dialog together: the folder may exist before the tree has
    // selected it, and the next command works on the selection.
    script.WaitFor("the folder exists and is selected", [&] {
        return fs::is_directory(work / u"Neuer Ordner") && dialog->GetPath() == NString("Work/Neuer Ordner");
    });
    Press(script, "Rename", [&]() -> const NControl& { return *FindChild(tree, "rename"); });
    AnswerText(script, "the folder's new name", u"R\u00e9sum\u00e9");
    script.WaitFor("renamed on disk and in the path field", [&] {
        return !fs::exists(work / u"Neuer Ordner") && fs::is_directory(work / u"R\u00e9sum\u00e9") &&
               dialog->GetPathField().GetText() == NString(u"Work/R\u00e9sum\u00e9");
    });
    Press(script, "Delete", [&]() -> const NControl& { return *FindChild(tree, "delete"); });
    AnswerBoxWith(script, "the delete question", kModalYes, boxTexts_);
    // After the delete the selection must fall back to the parent folder, whose files the
    // following steps use.
    script.WaitFor("deleted, Work selected again", [&] {
        return !fs::exists(work / u"R\u00e9sum\u00e9") && dialog->GetPath() == NString("Work");
    });
    script.WaitFor("Work listed", [&] { return list.FindItem(NString("Take.wav")) >= 0; });
    // The tree may refill the list once more after the delete: the click is repeated until it holds.
    // Two clicks are kept further apart than a double click, which would choose the file.
    script.Then("select Take.wav", [&] {
        // Tested before clicking, so a selection that already holds ends the step without another
        // click.
        if (dialog->GetSelector().GetSelectedFileName() == NString("Take.wav"))
            return true;
        Click(list, RowMiddle(list, "Take.wav"));
        Settle(800);
        return false;
    });
    Press(script, "Rename the file", [&]() -> const NControl& { return *FindChild(list, "rename"); });
    AnswerText(script, "the file's new name", u"Take 2.wav");
    // The list must have selected the file under its new name, since the delete that follows
    // applies to the selected file.
    script.WaitFor("the file renamed", [&] {
        return fs::exists(work / "Take 2.wav") && !fs::exists(work / "Take.wav") &&
               dialog->GetSelector().GetSelectedFileName() == NString("Take 2.wav");
    });
    Press(script, "Delete the file", [&]() -> const NControl& { return *FindChild(list, "delete"); });
    AnswerBoxWith(script, "the file's delete question", kModalNo, boxTexts_);
    // Checked after a No and before the second delete, so a file removed despite the answer is
    // noticed here.
    script.Do("the file stays", [&] { EXPECT_TRUE(fs::exists(work / "Take 2.wav")); });
    Press(script, "Delete the file again", [&]() -> const NControl& { return *FindChild(list, "delete"); });
    AnswerBoxWith(script, "the file's delete question again", kModalYes, boxTexts_);
    script.WaitFor("the file deleted", [&] {
        return !fs::exists(work / "Take 2.wav") && list.FindItem(NString("Take 2.wav")) < 0;
    });
    PressKey(script, "Escape", VK_ESCAPE);
    script.Start();
    // Everything above was only queued; the steps run while ShowModal keeps the dialog's loop
    // going. It returns once Escape has closed the dialog, so the checks below see the final
    // state.
    EXPECT_EQ(dialog->ShowModal(window_.get()), kModalCancelled);
    EXPECT_TRUE(script.IsFinished()) << script.GetFailure();
    // One question for the folder and two for the file. The three name dialogs are answered
    // through AnswerText and don't add to this list.
    EXPECT_EQ(boxTexts_.size(), 3U);
    EXPECT_TRUE(fs::exists(work / u"Ch\u0153ur.txt")) << "no other file was touched";
    // Puts back the file that was renamed and deleted, because the tree is made only once and the
    // screenshot case names Take.wav.
    std::ofstream(work / "Take.wav") << "x";
}

TEST_F(FileDialogWin32, TheFilterMenuAndSavingOverAFileWithItsQuestion) {
    auto dialog = MakeDialog("RealSave", true, Root());
    dialog->SetPath(NString("Work"), true);
    NFileListBox& list = dialog->GetSelector().GetList();
    ModalScript script;
    script.WaitFor("the dialog shows", [&] { return dialog->IsWindowVisible(); });
    Press(script, "open the filter menu", [&]() -> const NControl& { return *dialog->GetFilterButton(); });
    script.WaitFor("the menu shows", [&] { return FindShown<NMenu>() != nullptr; });
    script.Do("choose Texts", [&] {
        NMenu& menu = *FindShown<NMenu>();
        // Row 1 is the second filter, "Texts", as the menu lists the filters in their own order.
        const NRect row = menu.GetItemRectangle(1);
        Click(menu, {(row.left + row.right) / 2, (row.top + row.bottom) / 2});
    });
    // Of the files in Work only Notes.txt and Chœur.txt are texts, hence two rows. Waiting for the
    // count as well as the name makes sure that the old, longer list is gone.
    script.WaitFor("texts listed", [&] {
        return dialog->GetFilterIndex() == 1 && list.GetItemCount() == 2 &&
               list.FindItem(NString("Notes.txt")) >= 0;
    });
    // Keeps the click on the menu row and the next one on the list apart in time.
    script.Pause(600);
    script.Do("click Notes", [&] { Click(list, RowMiddle(list, "Notes.txt")); });
    script.WaitFor("the name taken without its extension",
                   [&] { return dialog->GetFileNameField()->GetText() == NString("Notes"); });
    // The file exists, so Enter must ask before it is overwritten. No leaves the dialog open and
    // Yes, after the second Enter, closes it as accepted.
    PressKey(script, "Enter", VK_RETURN);
    AnswerBoxWith(script, "the rewrite question", kModalNo, boxTexts_);
    script.Do("still open", [&] { EXPECT_TRUE(dialog->IsWindowVisible()); });
    PressKey(script, "Enter again", VK_RETURN);
    AnswerBoxWith(script, "the rewrite question again", kModalYes, boxTexts_);
    script.Start();
    EXPECT_EQ(dialog->ShowModal(window_.get()), kModalAccepted);
    // The last step sees the box gone after the dialog's loop ended.
    Settle(300);
    EXPECT_TRUE(script.IsFinished()) << script.GetFailure();
    ASSERT_EQ(boxTexts_.size(), 2U);
    EXPECT_NE(boxTexts_[0].find("Notes.txt"), std::string::npos) << boxTexts_[0];
    // The name field holds only "Notes"; the extension is back in the resulting path.
    EXPECT_EQ(Utf8(dialog->GetFilePath()), Utf8(Root()) + "/Work/Notes.txt");

    // No path, filter or name is set here, so what this dialog shows can only come from the state
    // saved under the shared id. The first dialog is still alive at this point, which means the
    // state must be stored on closing and not on destruction.
    auto again = MakeDialog("RealSave", true, Root());
    ModalScript check;
    check.WaitFor("the second dialog shows", [&] { return again->IsWindowVisible(); });
    // The fields are read before Escape is sent from the same step, while the dialog is still
    // open.
    check.Do("remembered", [&] {
        EXPECT_EQ(Utf8(again->GetPath()), "Work");
        EXPECT_EQ(again->GetFilterIndex(), 1);
        EXPECT_EQ(Utf8(again->GetFileNameField()->GetText()), "Notes");
        Key(VK_ESCAPE);
    });
    check.Start();
    EXPECT_EQ(again->ShowModal(window_.get()), kModalCancelled);
    EXPECT_TRUE(check.IsFinished()) << check.GetFailure();
}

TEST_F(FileDialogWin32, ATypedPathAndADoubleClickOpenAFile) {
    auto dialog = MakeDialog("RealOpen", false, Root());
    dialog->SelectFilter(0);
    NFileListBox& list = dialog->GetSelector().GetList();
    ModalScript script;
    script.WaitFor("the dialog shows", [&] { return dialog->IsWindowVisible(); });
    script.Do("type a path with backslashes", [&] {
        ClickMiddle(dialog->GetPathField());
        // Control+A selects the whole field, so the typed path replaces the old text instead of
        // being added to it.
        Key('A', {VK_CONTROL});
        // The path is typed with backslashes and with "mixes" in lower case. The final check
        // expects forward slashes and "Mixes", the spelling on disk.
        NTypeTestText(u"Projects\\2026\\mixes\\Final");
        Key(VK_RETURN);
    });
    script.WaitFor("the folder listed", [&] { return list.FindItem(NString("Mix.wav")) >= 0; });
    script.Do("double click Mix", [&] { DoubleClick(list, RowMiddle(list, "Mix.wav")); });
    script.Start();
    EXPECT_EQ(dialog->ShowModal(window_.get()), kModalAccepted);
    EXPECT_TRUE(script.IsFinished()) << script.GetFailure();
    EXPECT_EQ(Utf8(dialog->GetFilePath()), Utf8(Root()) + "/Projects/2026/Mixes/Final/Mix.wav");
    // Opening an existing file must not ask anything.
    EXPECT_TRUE(boxTexts_.empty());
}

TEST_F(FileDialogWin32, ShortcutsAndTheDrivesMenuChangeTheRoot) {
    // An empty root stands for the whole file system, which the last step also waits for after
    // "Root" is pressed.
    auto dialog = MakeDialog("RealDrives", false, NString());
    NDirectoryTreeControl& tree = dialog->GetSelector().GetTree();
    const NString documents = NGetSystemPath(NSystemFolder::UserDocuments);
    ModalScript script;
    script.WaitFor("the dialog shows", [&] { return dialog->IsWindowVisible(); });
    // The tree's shortcut buttons have numbers as ids: "1" leads to the documents folder and "0",
    // further down, back to the whole system.
    Press(script, "Documents", [&]() -> const NControl& { return *FindChild(tree, "1"); });
    script.WaitFor("rooted at the documents", [&] { return tree.GetRootPath() == documents; });
    Press(script, "Drives", [&]() -> const NControl& { return *FindChild(tree, "Drives"); });
    script.WaitFor("the drives menu shows", [&] { return FindShown<NMenu>() != nullptr; });
    script.Do("choose the first drive", [&] {
        NMenu& menu = *FindShown<NMenu>();
        EXPECT_GT(menu.GetItemCount(), 0);
        const NRect row = menu.GetItemRectangle(0);
        Click(menu, {(row.left + row.right) / 2, (row.top + row.bottom) / 2});
    });
    // The drive list is read at each try and its first entry compared, matching the click on row 0
    // of the menu.
    script.WaitFor("rooted at the drive", [&] { return tree.GetRootPath() == tree.GetDrivePaths()[0]; });
    Press(script, "Root", [&]() -> const NControl& { return *FindChild(tree, "0"); });
    script.WaitFor("the whole system again", [&] { return tree.GetRootPath().IsEmpty(); });
    PressKey(script, "Escape", VK_ESCAPE);
    script.Start();
    EXPECT_EQ(dialog->ShowModal(window_.get()), kModalCancelled);
    EXPECT_TRUE(script.IsFinished()) << script.GetFailure();
}

/// Each hide waits for Wine's missing window manager and every file's shell icon is read: the full 200
/// rounds run when NTESSELLA_LEAK_ROUNDS asks for them.
TEST_F(FileDialogWin32, FileDialogsOnTheLargeFolderLeaveNothingBehind) {
    NExpectNoLeaks("file dialogs", 6, 4 * 1024 * 1024, [&](int32_t count) {
        // Even rounds open the dialog for saving and odd ones for opening. Script and dialog are
        // local to the round, and the script, declared later, goes first, so its steps never
        // outlive the dialog they refer to.
        for (int32_t round = 0; round < count; ++round) {
            auto dialog = MakeDialog("RealLeak", round % 2 == 0, Root());
            dialog->SelectFilter(2);
            dialog->SetPath(NString("Samples"), true);
            ModalScript script;
            script.WaitFor("the dialog shows", [&] { return dialog->IsWindowVisible(); });
            PressKey(script, "Escape", VK_ESCAPE);
            script.Start();
            EXPECT_EQ(dialog->ShowModal(window_.get()), kModalCancelled) << "round " << round;
            // Proves that the round really listed the large folder; a dialog that showed nothing
            // would leave nothing behind either.
            EXPECT_EQ(dialog->GetSelector().GetList().GetItemCount(), kSampleFiles);
            // Ends only this lambda, and with it the remaining rounds.
            ASSERT_TRUE(script.IsFinished()) << "round " << round;
        }
    });
}

/// The dialog in open and save mode and the Drives menu, in both built-in styles at sizes 1 and 1.5.
class FileDialogShotWin32 : public FileDialogWin32, public testing::WithParamInterface<GalleryLook> {
protected:
    // Replaces the base SetUp instead of extending it, so the manager is created once, with the
    // style under test. Only two filters exist here, so index 1 means all files.
    void SetUp() override {
        StartWithModule(MakeGalleryStyle(GetParam()));
        ShowWindowWith([](NWindow& window) {
            auto& area = window.AddChild<NPanel>("area", false);
            area.SetMinimalClientSize(200, 80);
            window.MakeLayout<NLayoutVertical>().AddControl(area);
        });
        filters_.Clear();
        filters_.Add(Filter("Wave files", {"wav"}));
        filters_.Add(Filter("All files", {}));
    }
};

TEST_P(FileDialogShotWin32, OpenSaveAndDrives) {
    for (const bool save : {false, true}) {
        // Each mode has its own id, and saving the state is switched off below, so no picture
        // depends on what an earlier one left.
        auto dialog = MakeDialog(save ? "ShotSave" : "ShotOpen", save, NString());
        dialog->EditState().autoSaveState = false;
        NDirectoryTreeControl& tree = dialog->GetSelector().GetTree();
        // The path is absolute because this dialog is rooted at the whole system and not at the
        // test's tree.
        dialog->SetPath(NMakeAbsolutePath(NFromSystemPath((gRoot / "Work").u16string())), true);
        dialog->SetFileName(NString("Take.wav"), true);
        ModalScript script;
        script.WaitFor("the dialog shows", [&] { return dialog->IsWindowVisible(); });
        script.Do("shoot", [&] {
            Settle(200);
            const HWND handle = HandleOf(*dialog);
            // Guards against a dialog that grows beyond the usable screen area, which the larger
            // looks make more likely.
            EXPECT_TRUE(LiesInside(SystemRectOf(handle), WorkAreaOf(handle)))
                << Describe(SystemRectOf(handle));
            SaveScreenshot(NReadWindowPixels(handle),
                           std::string("filedialog-") + (save ? "save-" : "open-") + NameOf(GetParam()));
        });
        // The menu is shot only in open mode, so one run gives three pictures: open, its drives
        // menu, and save.
        if (!save) {
            Press(script, "Drives", [&]() -> const NControl& { return *FindChild(tree, "Drives"); });
            script.WaitFor("the drives menu shows", [&] { return FindShown<NMenu>() != nullptr; });
            script.Do("shoot the menu", [&] {
                Settle(200);
                const HWND menu = HandleOf(*FindShown<NMenu>());
                // The menu is a system window of its own, so the picture is read from the screen,
                // over the smallest area that holds both windows.
                const RECT both = Union(SystemRectOf(menu), SystemRectOf(HandleOf(*dialog)));
                SaveScreenshot(ReadScreenPixels(both), "filedialog-drives-" + NameOf(GetParam()));
                Key(VK_ESCAPE);
            });
            // The first Escape closes only the menu. Waiting until it is gone makes sure that the
            // next one reaches the dialog.
            script.WaitFor("the menu closes", [&] { return FindShown<NMenu>() == nullptr; });
        }
        PressKey(script, "Escape", VK_ESCAPE);
        script.Start();
        EXPECT_EQ(dialog->ShowModal(window_.get()), kModalCancelled);
        EXPECT_TRUE(script.IsFinished()) << script.GetFailure();
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltInStyles, FileDialogShotWin32, testing::ValuesIn(kGalleryLooks), TestNameOf);

} // namespace
