/*
 * Checks which picture the icon search finds for a path, and that the file list shows it. Folder
 * pictures are PNG files named .directoryicon, written into a temporary folder with a different
 * side length for each, so the width of the result tells which folder it came from.
 */
#include "FileListTestSupport.h"

#include "graphics/NBitmap.h"
#include "graphics/NPNGFile.h"
#include "gui/files/NFileIcons.h"

namespace {

/// Writes a PNG of side x side pixels as the folder picture of `relative`.
void WritePicture(const testsupport::TempFolder& folder, const std::string& relative, int32_t side) {
    // The folder has to exist before the PNG can be saved into it; missing parents are made as
    // well.
    std::filesystem::create_directories(folder.Native(relative));
    NBitmap picture(side, side);
    picture.Fill(NColorFromValue(0xFF336699));
    NSavePNGFile(picture, folder.Path(relative + "/.directoryicon"));
}

/// The side of the picture that the icon search gives `relative`; 0 for none.
int32_t PictureSide(const testsupport::TempFolder& folder, const std::string& relative) {
    // Starts empty, so a search that finds nothing leaves the width at 0.
    NBitmap icon;
    NLoadFileIcon(folder.Path(relative), &icon, 16);
    EXPECT_EQ(icon.Width(), icon.Height());
    return icon.Width();
}

} // namespace

// The nearest usable picture wins: top/own/below has none, its parent has one of side 10, so it
// gets 10 and not the 12 of top. A side of 256 is accepted, 257 is passed over like a damaged
// file. A folder that does not exist inherits nothing.
TEST(FileIcons, FolderPicturesAreInheritedUnlessAFolderHasAReadableOneOfItsOwn) {
    testsupport::TempFolder folder;
    WritePicture(folder, "top", 12);
    std::filesystem::create_directories(folder.Native("top/plain/deeper"));
    WritePicture(folder, "top/own", 10);
    std::filesystem::create_directories(folder.Native("top/own/below"));
    WritePicture(folder, "top/huge", 257);
    WritePicture(folder, "top/largest", 256);
    // A header that promises an 8 x 8 image, and nothing after it.
    folder.WriteFile("top/damaged/.directoryicon",
                     std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x08\0\0\0\x08 broken", 31));
    folder.WriteFile("top/text/.directoryicon", "not a picture at all");
    folder.WriteFile("top/empty/.directoryicon", "");
    folder.WriteFile("top/file.txt", "x");
    const struct {
        const char* relative;
        int32_t side;
    } rows[] = {
        {"top", 12},
        {"top/plain", 12},
        {"top/plain/deeper", 12},
        {"top/own", 10},
        {"top/own/below", 10},
        {"top/huge", 12},
        {"top/largest", 256},
        {"top/damaged", 12},
        {"top/text", 12},
        {"top/empty", 12},
        {"top/missing", 0},
        // Files take the shell's icon, of which this system has none.
        {"top/file.txt", 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(PictureSide(folder, row.relative), row.side) << row.relative;
}

TEST(FileIcons, ABitmapStaysAsItWasWhenThereIsNoPicture) {
    testsupport::TempFolder folder;
    folder.WriteFile("a.txt", "x");
    // Unequal sides, neither of them 16, so that any write to the bitmap would show.
    NBitmap icon(3, 5);
    for (const NString& path : {folder.Path("a.txt"), folder.Path("gone"), NString(), folder.Path()})
        NLoadFileIcon(path, &icon, 16);
    EXPECT_EQ(icon.Width(), 3);
    EXPECT_EQ(icon.Height(), 5);
    // A null bitmap must be tolerated; returning is all that is asked here.
    NLoadFileIcon(folder.Path(), nullptr, 16);
}

TEST_F(FileListFixture, FileListIconsGiveFoldersTheirPicturesAndRowsRoomForThem) {
    WritePicture(folder_, "pictured", 16);
    std::filesystem::create_directories(folder_.Native("pictured/inner"));
    std::filesystem::create_directories(folder_.Native("bare"));
    Touch({"a.txt"});
    Build(true, true);
    EXPECT_GE(list_->GetItemHeight(), NFileListBox::kIconRowHeight);
    // Inside the folder the picture file is listed like any other file, which puts inner at index
    // 1. It has no picture and inherits the one of side 16.
    Fill(nullptr, "pictured");
    ASSERT_EQ(Names(), ".directoryicon|inner");
    EXPECT_EQ(list_->GetItem(1)->icon.Width(), 16);
    Fill();
    ASSERT_EQ(Names(), "a.txt|bare|pictured");
    EXPECT_TRUE(list_->GetItem(0)->icon.IsEmpty());
    // Neither bare nor the folder above it has a picture, so the item's own icon stays empty.
    EXPECT_TRUE(list_->GetItem(1)->icon.IsEmpty());
    EXPECT_EQ(list_->GetItem(2)->icon.Width(), 16);
}
