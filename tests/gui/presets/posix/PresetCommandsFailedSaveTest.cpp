// The preset window's commands when the library cannot be written: the tree and the list show the
// window's library copy before the error box, and the next save that succeeds writes the copy.
#include "DiskFull.h"
#include "commands/PresetCommandsFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

class PresetCommandsFailedSave : public PresetCommandsFixture {
protected:
    /// The disk is full from the next modal step on until the error box that follows it is closed.
    void FillDiskAtTheNextStep() {
        Desktop().Post([this] { full.emplace(); });
    }
    void CloseBoxAndFreeTheDisk() {
        Desktop().Post([this] { full.reset(); });
        CloseBox();
    }

    std::optional<DiskFull> full;
};

} // namespace

TEST_F(PresetCommandsFailedSave, TreeAndListShowTheCopyBeforeTheErrorAndTheNextSaveWritesIt) {
    WriteLibrary(kLibrary);
    NPresetWindow& window = Open();
    const std::string before = ReadFile(path);

    SelectFolder(window, {"A", "B"});
    FillDiskAtTheNextStep();
    AnswerQuestion(true);
    CloseBoxAndFreeTheDisk();
    window.OnFolderDelete();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Error writing to file", 0), 0u) << boxes[0];
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(Folder(window, {"A", "B"}), nullptr);
    EXPECT_EQ(window.GetSelectedFolder(), Folder(window, {"A"}));
    ExpectInLine(window);

    window.GetPresetList().SetSelected(0, false);
    FillDiskAtTheNextStep();
    AnswerQuestion(true);
    CloseBoxAndFreeTheDisk();
    window.OnPresetDelete();
    EXPECT_EQ(Rows(window), (std::vector<std::string>{"a2"}));
    ExpectInLine(window);

    WriteFile(FileIn("x.npresets"), "<Directory Name=\"X\"><Directory Name=\"Y\">" + Preset("y1", "9") +
                                        "</Directory></Directory>");
    SelectFolder(window, {"C"});
    AnswerFileDialog(FileIn("x.npresets"));
    FillDiskAtTheNextStep();
    AnswerQuestion(true);
    CloseBoxAndFreeTheDisk();
    window.OnFolderImport();
    EXPECT_EQ(window.GetSelectedFolder(), &window.GetRootNode());
    EXPECT_NE(Folder(window, {"C", "Y"}), nullptr);
    ExpectInLine(window);
    EXPECT_EQ(boxes.size(), 3u);
    EXPECT_EQ(ReadFile(path), before);

    // With room on the disk again the next change writes all of the copy.
    AnswerPrompt(u"Z");
    window.OnFolderAdd();
    EXPECT_EQ(OutlineOnDisk(),
              (std::vector<std::string>{"top=t", "A/", "A/a2=2", "C/", "C/Y/", "C/Y/y1=9", "Z/"}));
}
