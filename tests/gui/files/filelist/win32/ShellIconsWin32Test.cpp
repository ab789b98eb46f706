// The shell's icons of files, folders and drives, as Windows hands them out, and every handle given back.
#include "../FileListTestSupport.h"

#include "graphics/NBitmap.h"
#include "graphics/NPNGFile.h"
#include "gui/files/NFileIcons.h"

#include <windows.h>

#include <cstdio>

namespace {

NBitmap IconOf(const NString& path, int32_t size) {
    NBitmap icon;
    NLoadFileIcon(path, &icon, size);
    return icon;
}

/// The process's GDI and user objects, which every icon handle counts in.
DWORD SystemObjects() {
    // GetCurrentProcess returns a pseudo handle, which needs no closing and so doesn't disturb the
    // count.
    HANDLE process = ::GetCurrentProcess();
    return ::GetGuiResources(process, GR_GDIOBJECTS) + ::GetGuiResources(process, GR_USEROBJECTS);
}

// Looks for one pixel with an alpha other than 0, since an icon of the right size could still be
// wholly transparent. An empty bitmap gives false.
bool HasOpaquePixels(const NBitmap& icon) {
    for (int32_t i = 0; i < icon.Width() * icon.Height(); ++i) {
        if (icon.Pixels()[i].alpha != 0)
            return true;
    }
    return false;
}

} // namespace

TEST(FileIconsWin32, FilesFoldersAndDrivesGetTheShellsSmallOrLargeIcon) {
    testsupport::TempFolder folder;
    folder.WriteFile("notes.txt", "x");
    folder.WriteFile("take.wav", "x");
    std::filesystem::create_directories(folder.Native("folder"));
    // `size` is what is asked for and `side` what must come back: the shell's icons are 16 or 32
    // pixels here and aren't scaled. A request for 24 still gets 16, while 25 already gets 32.
    const struct {
        NString path;
        int32_t size;
        int32_t side;
    } rows[] = {
        {folder.Path("notes.txt"), 16, 16}, {folder.Path("take.wav"), 16, 16},
        {folder.Path("folder"), 16, 16},    {"C:", 16, 16},
        {folder.Path("notes.txt"), 24, 16}, {folder.Path("notes.txt"), 25, 32},
        {folder.Path("notes.txt"), 32, 32},
    };
    for (const auto& row : rows) {
        const NBitmap icon = IconOf(row.path, row.size);
        EXPECT_EQ(icon.Width(), row.side) << testsupport::Utf8(row.path) << " at " << row.size;
        EXPECT_EQ(icon.Height(), row.side) << testsupport::Utf8(row.path) << " at " << row.size;
        EXPECT_TRUE(icon.HasPixels() && HasOpaquePixels(icon)) << testsupport::Utf8(row.path);
    }
}

TEST(FileIconsWin32, AFolderPictureStillComesBeforeTheShellsIcon) {
    testsupport::TempFolder folder;
    std::filesystem::create_directories(folder.Native("pictured/below"));
    // The side of 12 is one that the shell's icons don't have in these tests, so the width alone
    // tells which source was used. The picture lies in the parent, "pictured", and is expected for
    // the folder below it.
    NBitmap picture(12, 12);
    picture.Fill(NColorFromValue(0xFF102030));
    NSavePNGFile(picture, folder.Path("pictured/.directoryicon"));
    EXPECT_EQ(IconOf(folder.Path("pictured/below"), 16).Width(), 12);
    // A file in that folder takes the shell's icon.
    folder.WriteFile("pictured/a.txt", "x");
    EXPECT_EQ(IconOf(folder.Path("pictured/a.txt"), 16).Width(), 16);
}

TEST(FileIconsWin32, EveryIconHandleIsGivenBack) {
    testsupport::TempFolder folder;
    folder.WriteFile("notes.txt", "x");
    // These loads come before the first count, so that objects the process creates once and keeps
    // aren't taken for lost handles.
    for (int i = 0; i < 20; ++i)
        IconOf(folder.Path("notes.txt"), 16);
    const DWORD before = SystemObjects();
    for (int i = 0; i < 2000; ++i) {
        // Even rounds ask for the small icon and odd ones for the large, and each round also loads
        // a folder's icon: 2000 rounds make 4000 loads.
        IconOf(folder.Path("notes.txt"), i % 2 == 0 ? 16 : 32);
        IconOf(folder.Path(), 16);
    }
    EXPECT_EQ(SystemObjects(), before);
    std::printf("GDI and user objects before and after 4000 icons: %lu, %lu\n",
                static_cast<unsigned long>(before), static_cast<unsigned long>(SystemObjects()));
}

TEST_F(FileListFixture, FileListIconsOnWindowsGiveEveryFileTheShellsIcon) {
    Touch({"a.txt", "b.wav"});
    Build(false, true);
    Fill();
    // An assertion that ends the test, because the loop below reads items 0 and 1 without checking
    // that they exist.
    ASSERT_EQ(list_->GetItemCount(), 2);
    for (int32_t i = 0; i < 2; ++i)
        EXPECT_EQ(list_->GetItem(i)->icon.Width(), 16);
}
