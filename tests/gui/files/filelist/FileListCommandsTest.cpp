/*
 * Runs the list's Rename() and Delete() against real files, with the dialogs answered by a script.
 * Expect() has to set up the answer before the command runs, because the command opens its dialog
 * and waits for it. Afterwards the tests compare the folder on disk, the rows of the list and the
 * recorded error messages, which must agree on whether anything happened.
 */
#include "FileListTestSupport.h"

#include "gui/widgets/NButton.h"

namespace {

// The last field of an answer, left empty in these helpers, is a callback that runs while the
// dialog is open.
Answer Typed(const std::string& text) {
    return Answer{Answer::Kind::Text, U8(text), {}};
}
Answer Yes() {
    return Answer{Answer::Kind::Yes, NString(), {}};
}
Answer No() {
    return Answer{Answer::Kind::No, NString(), {}};
}
Answer Cancelled() {
    return Answer{Answer::Kind::Cancel, NString(), {}};
}

// Looks at direct children and stops at the first with this id. Null means that there is none or
// that it is not a button.
NButton* ChildButton(NControl& parent, const char* id) {
    for (NControl* child : parent.GetChildren()) {
        if (child->GetID() == NString(id))
            return dynamic_cast<NButton*>(child);
    }
    return nullptr;
}

// A text shorter than the prefix compares as unequal, so it gives false without a length check.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

TEST_F(FileListFixture, FileListRenameWithOneExtensionAddsItTrimsAndSelectsTheRenamedFile) {
    Touch({"song.wav", "b.wav", "m.wav", "other.mp3"});
    Build();
    const NFileFilterList filters = MakeFilters({{"Wave", {"wav"}}});
    Fill(&filters);
    Select("song.wav");
    // "  ä take  " is trimmed to "ä take", and as wav is the one extension the filters allow, the
    // file becomes "ä take.wav".
    Expect(Typed("  \xC3\xA4 take  "));
    list_->Rename();
    Pump();
    EXPECT_EQ(Disk(), "b.wav|m.wav|other.mp3|\xC3\xA4 take.wav");
    // The list sorts ä before b, while Disk() orders by bytes and has it last.
    EXPECT_EQ(Texts(), "\xC3\xA4 take|b|m");
    EXPECT_EQ(testsupport::Utf8(list_->GetSelectedFileName()), "\xC3\xA4 take.wav");
    ASSERT_EQ(Prompts().size(), 1u);
    EXPECT_EQ(Prompts()[0], "Rename file \"song\" to");
    EXPECT_EQ(StartTexts()[0], "song");
    EXPECT_TRUE(errors_.messages.empty());
}

TEST_F(FileListFixture, FileListRenameWithSeveralExtensionsUsesTheTypedName) {
    Touch({"song.wav", "z.mp3"});
    Build();
    const NFileFilterList filters = MakeFilters({{"Audio", {"mp3", "wav"}}});
    Fill(&filters);
    Select("song.wav");
    // With two extensions allowed none is implied, so the typed name is used whole and may change
    // the extension.
    Expect(Typed("take.mp3"));
    list_->Rename();
    EXPECT_EQ(Disk(), "take.mp3|z.mp3");
    EXPECT_EQ(Names(), "take.mp3|z.mp3");
    EXPECT_EQ(list_->GetCurrentIndex(), 0);
}

// Blank input is dropped silently, while a path, a dot name or a name already taken brings one
// error. In each of these cases file and row stay as they were.
TEST_F(FileListFixture, FileListRenameRefusesWhatCannotBeAName) {
    struct Row {
        const char* typed;
        bool error;
    };
    const Row rows[] = {
        {"", false},  {"   ", false}, {"sub/new", true},   {"back\\slash", true},
        {"..", true}, {".", true},    {"other.wav", true}, {"OTHER.wav", false},
    };
    Touch({"song.wav", "other.wav"});
    // With sub in place, "sub/new" would be a working target for a plain move, so the refusal must
    // come from the check of the name.
    std::filesystem::create_directories(folder_.Native("sub"));
    Build();
    Fill();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        errors_.messages.clear();
        errors_.owners.clear();
        Select("song.wav");
        Expect(Typed(row.typed));
        list_->Rename();
        Pump();
        // This row comes last because it may really rename song.wav, which the other rows need to
        // select. Its error value is not read.
        if (row.typed == std::string("OTHER.wav")) {
            // Names differ in case only: one file system takes it as a new name, another refuses it.
            EXPECT_EQ(errors_.messages.empty(), Disk() == "OTHER.wav|other.wav|sub") << Disk();
            continue;
        }
        EXPECT_EQ(Disk(), "other.wav|song.wav|sub");
        EXPECT_EQ(Names(), "other.wav|song.wav");
        ASSERT_EQ(errors_.messages.size(), row.error ? 1u : 0u);
        if (row.error) {
            EXPECT_TRUE(StartsWith(errors_.messages[0], "Could not rename file \"")) << errors_.messages[0];
            EXPECT_EQ(errors_.owners[0], list_);
        }
    }
}

TEST_F(FileListFixture, FileListRenameCancelledChangesNothing) {
    Touch({"a.txt"});
    Build();
    Fill();
    Expect(Cancelled());
    list_->Rename();
    EXPECT_EQ(Disk(), "a.txt");
    EXPECT_EQ(Names(), "a.txt");
    EXPECT_TRUE(errors_.messages.empty());
}

TEST_F(FileListFixture, FileListDeleteAsksWithNoAsDefaultAndDeletesAfterYes) {
    Touch({"a.txt", "b.txt", "c.txt"});
    Build();
    Fill();
    Select("b.txt");
    Expect(No());
    list_->Delete();
    EXPECT_EQ(Disk(), "a.txt|b.txt|c.txt");
    Expect(Yes());
    list_->Delete();
    Pump();
    EXPECT_EQ(Disk(), "a.txt|c.txt");
    EXPECT_EQ(Names(), "a.txt|c.txt");
    ASSERT_EQ(Prompts().size(), 2u);
    EXPECT_EQ(Prompts()[1], "Are you sure you want to delete file \"b.txt\"?");
    EXPECT_TRUE(errors_.messages.empty());
}

TEST_F(FileListFixture, FileListCommandsOnAnEntryGoneBehindTheListShowTheErrorAndDropIt) {
    Touch({"a.txt", "b.txt", "c.txt"});
    Build();
    Fill();
    // Removed after Fill(), so both rows are still there when the commands run. A failed command
    // drops the row of a file that is gone.
    std::filesystem::remove(folder_.Native("b.txt"));
    std::filesystem::remove(folder_.Native("c.txt"));
    Select("b.txt");
    Expect(Typed("new.txt"));
    list_->Rename();
    Select("c.txt");
    Expect(Yes());
    list_->Delete();
    Pump();
    EXPECT_EQ(Disk(), "a.txt");
    EXPECT_EQ(Names(), "a.txt");
    ASSERT_EQ(errors_.messages.size(), 2u);
    EXPECT_TRUE(StartsWith(errors_.messages[0], "Could not rename file \"")) << errors_.messages[0];
    EXPECT_TRUE(StartsWith(errors_.messages[1], "Could not delete file \"")) << errors_.messages[1];
}

// Covers two ways to have no file selected: the current row is a folder, then the list is empty.
TEST_F(FileListFixture, FileListCommandsWithoutASelectedFileAskNothing) {
    std::filesystem::create_directories(folder_.Native("only folder"));
    Build(true);
    Fill();
    ASSERT_EQ(list_->GetItemCount(), 1);
    ExpectNoDialog([this] { list_->Rename(); });
    ExpectNoDialog([this] { list_->Delete(); });
    list_->Fill(folder_.Path("only folder"), nullptr);
    ExpectNoDialog([this] { list_->Rename(); });
    ExpectNoDialog([this] { list_->Delete(); });
    EXPECT_TRUE(errors_.messages.empty());
}

TEST_F(FileListFixture, FileListCommandsStopWhenTheHostClosesTheEditorDuringTheirDialog) {
    Touch({"a.txt"});
    Build();
    Fill();
    Answer rename = Typed("b.txt");
    // The window goes away together with the list while Rename() waits for its answer. The command
    // must notice this on return and touch neither the list nor the file, even though the answer
    // is a valid name.
    rename.during = [this] { DeleteWindow(*window_); };
    Expect(rename);
    list_->Rename();
    EXPECT_EQ(Disk(), "a.txt");

    // list_ went with the window, so a new one is needed before the second command.
    Build();
    Fill();
    Answer remove = Yes();
    remove.during = [this] { DeleteWindow(*window_); };
    Expect(remove);
    list_->Delete();
    EXPECT_EQ(Disk(), "a.txt");
}

TEST_F(FileListFixture, FileListCommandButtonsRenameAndDeleteTheSelectedFile) {
    Touch({"a.txt", "b.txt"});
    Build();
    list_->AddCommandButtons(nullptr, false);
    // The buttons came after Build(), so a new layout is requested, and the Pump() below lets it
    // happen before they are clicked.
    list_->InvalidateLayout();
    Fill();
    Pump();
    auto* rename = ChildButton(*list_, "rename");
    auto* remove = ChildButton(*list_, "delete");
    ASSERT_NE(rename, nullptr);
    ASSERT_NE(remove, nullptr);
    EXPECT_FALSE(rename->GetState().tabStop);
    EXPECT_EQ(rename->GetControlType(), NControlType::Button);
    Select("b.txt");
    Expect(Typed("c.txt"));
    ClickLater(*rename);
    EXPECT_EQ(Disk(), "a.txt|c.txt");
    // No new selection is made: the renamed c.txt is still the selected file, and so it is the one
    // deleted.
    Expect(Yes());
    ClickLater(*remove);
    EXPECT_EQ(Disk(), "a.txt");
    EXPECT_EQ(Names(), "a.txt");
}
