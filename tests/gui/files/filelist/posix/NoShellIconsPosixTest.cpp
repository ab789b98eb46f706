// Where the desktop has no shell icons, only folder pictures give entries a picture.
#include "../FileListTestSupport.h"

TEST(FileIconsPosix, FilesAndFoldersWithoutAPictureGetNone) {
    testsupport::TempFolder folder;
    WritePicture(folder, "pictured", 12);
    folder.WriteFile("pictured/a.txt", "x");
    folder.WriteFile("b.txt", "x");
    std::filesystem::create_directories(folder.Native("bare"));
    // The empty path stands for the temporary folder itself. The file inside "pictured" shows that
    // a folder's picture isn't handed to its files.
    for (const char* relative : {"pictured/a.txt", "b.txt", "bare", ""})
        EXPECT_EQ(PictureSide(folder, relative), 0) << relative;
    // The odd size serves as a marker: a width still 3 after the call shows that the bitmap passed
    // in was left alone.
    NBitmap icon(3, 5);
    NLoadFileIcon(folder.Path("b.txt"), &icon, 16);
    EXPECT_EQ(icon.Width(), 3);
}

TEST_F(FileListFixture, FileListIconsLeaveFilesAndBareFoldersWithoutAPicture) {
    Touch({"a.txt"});
    std::filesystem::create_directories(Native("bare"));
    Build(true, true);
    Fill();
    ASSERT_EQ(Names(), "a.txt|bare");
    EXPECT_TRUE(list_->GetItem(0)->icon.IsEmpty());
    EXPECT_TRUE(list_->GetItem(1)->icon.IsEmpty());
}
