/*
 * Renders the directory tree control in each gallery look on the windowless desktop, saves
 * screenshots and checks that rows are tall enough for their text. Shoot builds a temporary folder
 * tree, shows it with pictures and command buttons, then opens the drives menu. It ends by handing
 * the same folders to ShootPlain, which has to run while the temporary folder still exists. The
 * row test needs no folders: it compares measured contents with the height the tree reports.
 */
#include "data/module/NModule.h"
#include "data/support/DataTestSupport.h"
#include "foundation/events/NEventProcessor.h"
#include "graphics/NBitmap.h"
#include "graphics/NPNGFile.h"
#include "gui/files/NDirectoryTreeControl.h"
#include "gui/styles/NStyle.h"
#include "gui/styles/gallery/GalleryLooks.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "gui/widgets/NMeasuringDrawer.h"
#include "gui/widgets/NMenu.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

/// A small two-tone folder glyph, as a user's folder picture would be.
void WriteFolderPicture(const testsupport::TempFolder& folder, const std::string& relative, uint32_t light,
                        uint32_t dark) {
    // The folder is created here when it is missing, so callers may write the picture before they
    // make anything below it.
    std::filesystem::create_directories(folder.Native(relative));
    NBitmap picture(16, 16);
    // The loop writes just the glyph's own pixels, so the ones around it keep this value.
    picture.Fill(NColorFromValue(0));
    // The glyph covers x 1 to 14 and y 3 to 13. Rows 3 and 4 stop at x 6, which leaves a tab on
    // top of the body. Pixel (7, 4) is skipped, (7, 5) is light and (7, 6) is dark.
    for (int32_t y = 3; y < 14; ++y) {
        for (int32_t x = 1; x < 15; ++x) {
            if (!(y < 5 && x > 6))
                picture.Pixels()[x + y * picture.Width()] = NColorFromValue(y < 6 ? light : dark);
        }
    }
    NSavePNGFile(picture, folder.Path(relative + "/.directoryicon"));
}

class DirectoryTreeShot : public GalleryDesktopTest {
protected:
    DirectoryTreeShot() : GalleryDesktopTest("directory tree shot") {}
    void Shoot();
    /// The same folders in a tree without pictures, so that the rows show at the style's own height.
    void ShootPlain(const NString& root);
};

} // namespace

TEST_P(DirectoryTreeShot, FoldersWithPicturesAndFontsTheCommandRowsAndTheDrivesMenu) {
    try {
        // Shoot throws through to here, so a library exception becomes a test failure that shows
        // its message.
        Shoot();
    } catch (const NException& failure) {
        FAIL() << testsupport::Utf8(failure.Message());
    }
}

void DirectoryTreeShot::Shoot() {
    testsupport::TempFolder folder;
    WriteFolderPicture(folder, "Samples", 0xFF3C96E6, 0xFF146EC8);
    for (const char* below : {"Samples/Kicks", "Samples/Snares", "Samples/Loops/Slow", "Presets/Factory",
                              "Presets/Mine", "Projects"})
        std::filesystem::create_directories(folder.Native(below));
    // Made from UTF-16, which every system's file names take as it stands.
    std::filesystem::create_directories(folder.Root() / std::filesystem::path(u"\u00C4ltere Mischungen"));
    WriteFolderPicture(folder, "Samples/Loops", 0xFFF0B43C, 0xFFC88214);
    folder.WriteFile("Presets/Factory/.dirsettings", "<dirsettings font=\"bold\"/>");
    folder.WriteFile("Projects/.dirsettings", "<dirsettings font=\"italic\"/>");

    window_ = std::make_unique<NWindow>(nullptr, "folders", "Folders", false);
    NControlState& state = window_->EditState();
    // With saving and centring off, the window stays at the rectangle set below.
    state.autoSaveState = false;
    state.moveToScreenCenter = false;
    const int32_t width = manager_->GetDefaultStyle()->ConvertSizeX(300);
    const int32_t height = manager_->GetDefaultStyle()->ConvertSizeY(280);
    // Right and bottom are inclusive, hence the minus one: a width of 300 from 40 ends at 339.
    window_->SetWindowRectangle({40, 40, 40 + width - 1, 40 + height - 1});
    // Made over the whole file system, so that the shortcuts and "Drives" are there; then moved to the
    // folder, the rows staying.
    auto& tree = window_->AddChild<NDirectoryTreeControl>("tree", NString(), false, true);
    window_->SetLinkedControl(&tree);
    tree.AddCommandButtons(nullptr, false);
    tree.SetRootPath(folder.Path(), false);
    window_->ShowWindow();
    Pump();
    tree.SelectPath("Samples/Loops/Slow", false);
    tree.SelectPath("Presets/Factory", false);
    tree.SetFocus();
    Pump();
    const NBitmap& image = desktop_->GetWindowImage(*window_);
    ASSERT_TRUE(image.HasPixels());
    std::printf("%s\n", SaveScreenshot(image, std::string("dirtree-") + NameOf(GetParam())).c_str());

    // The tree was already photographed above, so the open menu does not show up in that picture.
    tree.ShowDrivesMenu();
    Pump();
    NMenu* menu = tree.GetDrivesMenu();
    // A failed assertion returns from Shoot, so the plain picture is then not taken either.
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->IsWindowVisible());
    const NBitmap& menuImage = desktop_->GetWindowImage(*menu);
    ASSERT_TRUE(menuImage.HasPixels());
    std::printf("%s\n",
                SaveScreenshot(menuImage, std::string("dirtree-drives-") + NameOf(GetParam())).c_str());
    // The menu is closed and its messages are handled before ShootPlain replaces the window that
    // holds the tree.
    menu->Cancel();
    Pump();
    ShootPlain(folder.Path());
}

void DirectoryTreeShot::ShootPlain(const NString& root) {
    // The new window is built before the assignment destroys the old one, so both exist for a
    // moment, under different identifiers.
    window_ = std::make_unique<NWindow>(nullptr, "plainfolders", "Folders", false);
    NControlState& state = window_->EditState();
    state.autoSaveState = false;
    state.moveToScreenCenter = false;
    const int32_t width = manager_->GetDefaultStyle()->ConvertSizeX(220);
    const int32_t height = manager_->GetDefaultStyle()->ConvertSizeY(200);
    window_->SetWindowRectangle({40, 40, 40 + width - 1, 40 + height - 1});
    // The root is given at construction here, since this tree shows no command rows and needs no
    // later move.
    auto& tree = window_->AddChild<NDirectoryTreeControl>("tree", root, false, false);
    window_->SetLinkedControl(&tree);
    window_->ShowWindow();
    Pump();
    tree.SelectPath("Presets/Factory", false);
    tree.SetFocus();
    Pump();
    const NBitmap& image = desktop_->GetWindowImage(*window_);
    ASSERT_TRUE(image.HasPixels());
    std::printf("%s\n", SaveScreenshot(image, std::string("dirtree-plain-") + NameOf(GetParam())).c_str());
}

// A row's text with its descenders and the content's borders, beside a picture or not, fits the row the
// tree gives it, with and without pictures, in every look.
TEST_P(DirectoryTreeShot, RowsHoldTheirTextWithTheContentBorders) {
    window_ = std::make_unique<NWindow>(nullptr, "rows", "Rows", false);
    window_->EditState().autoSaveState = false;
    // The rows get the address of this bitmap, so it is declared outside the loops and outlives
    // them.
    NBitmap picture(NDirectoryTreeControl::kIconSize, NDirectoryTreeControl::kIconSize);
    // Both trees stay children of the same window, hence the two identifiers.
    for (const bool icons : {true, false}) {
        auto& tree =
            window_->AddChild<NDirectoryTreeControl>(icons ? "pictures" : "plain", NString(), false, icons);
        NMeasuringDrawer measuring(tree);
        ASSERT_NE(measuring.Get(), nullptr);
        for (const int32_t font : {NDirectoryTreeDynamic::kNoFont, static_cast<int32_t>(NStdFont::Bold)}) {
            NContentRef row = NMakeTextContent("Factory gyjp", 24);
            if (font != NDirectoryTreeDynamic::kNoFont)
                row.MakePrivate().SetFontId(font);
            if (icons)
                row.MakePrivate().SetBitmap(&picture);
            int32_t width = 0;
            int32_t height = 0;
            row->GetSize(*measuring.Get(), width, height);
            // The row may be taller than its content but not lower, or the text or its borders
            // would be cut off.
            EXPECT_GE(tree.GetRowHeight(), height)
                << (icons ? "with pictures, font " : "plain, font ") << font;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, DirectoryTreeShot, testing::ValuesIn(kGalleryLooks), TestNameOf);
