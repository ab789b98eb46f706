/*
 * Saves a picture of a filled file list, with icons, command buttons and a selected row, once for
 * each gallery look. Each run fills a temporary folder with files and subfolders, one of which
 * carries its own picture, and opens a list over it in a windowless desktop. Events are pumped
 * after showing the window and again after selecting and focusing, so the image read at the end
 * holds both changes. Beyond checking that the list fills and the image has pixels, the test
 * compares nothing; the result is for the eye.
 */
#include "data/module/NModule.h"
#include "data/support/DataTestSupport.h"
#include "foundation/events/NEventProcessor.h"
#include "graphics/NBitmap.h"
#include "graphics/NPNGFile.h"
#include "gui/files/NFileListBox.h"
#include "gui/styles/NStyle.h"
#include "gui/styles/gallery/GalleryLooks.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

/// A small folder glyph of two tones, as a user's folder picture would be.
void WriteFolderPicture(const testsupport::TempFolder& folder, const std::string& relative) {
    std::filesystem::create_directories(folder.Native(relative));
    NBitmap picture(16, 16);
    picture.Fill(NColorFromValue(0));
    // The glyph covers columns 1 to 14 and rows 3 to 13. Rows 3 and 4 are painted only up to
    // column 6, which forms the tab; rows 3 to 5 take the lighter tone and the rest the darker.
    for (int32_t y = 3; y < 14; ++y) {
        for (int32_t x = 1; x < 15; ++x) {
            const bool tab = y < 5 && x > 6;
            if (!tab)
                picture.Pixels()[x + y * picture.Width()] =
                    y < 6 ? NColorFromValue(0xFF3C96E6) : NColorFromValue(0xFF146EC8);
        }
    }
    NSavePNGFile(picture, folder.Path(relative + "/.directoryicon"));
}

class FileListShot : public GalleryDesktopTest {
protected:
    FileListShot() : GalleryDesktopTest("file list shot") {}
    void Shoot();
};

} // namespace

TEST_P(FileListShot, AFilledListWithIconsAndItsCommandButtons) {
    try {
        // Caught here so that the failure report carries the exception's own message.
        Shoot();
    } catch (const NException& failure) {
        FAIL() << testsupport::Utf8(failure.Message());
    }
}

void FileListShot::Shoot() {
    testsupport::TempFolder folder;
    // The names cover spaces, brackets, an upper-case extension and a name with two dots.
    for (const char* name : {"Drum loop 01.wav", "Bass take 2.wav", "Vocals (dry).WAV", "notes.txt",
                             "mixdown.final.mp3", "readme.md", "Pad layer.wav"})
        folder.WriteFile(name, "x");
    // A name beyond ASCII, made from UTF-8 on every system.
    std::ofstream(folder.Root() / std::filesystem::path(u8"\u00C4rger.mp3")) << "x";
    WriteFolderPicture(folder, "Samples");
    std::filesystem::create_directories(folder.Native("Samples/Kicks"));
    std::filesystem::create_directories(folder.Native("Presets"));

    window_ = std::make_unique<NWindow>(nullptr, "files", "Files", false);
    NControlState& state = window_->EditState();
    state.autoSaveState = false;
    state.moveToScreenCenter = false;
    const int32_t width = manager_->GetDefaultStyle()->ConvertSizeX(300);
    const int32_t height = manager_->GetDefaultStyle()->ConvertSizeY(260);
    // The right and bottom edges belong to the rectangle, hence the - 1: a width of 300 runs from
    // 40 to 339.
    window_->SetWindowRectangle({40, 40, 40 + width - 1, 40 + height - 1});
    auto& list = window_->AddChild<NFileListBox>("list", true, true);
    window_->SetLinkedControl(&list);
    list.AddCommandButtons(nullptr, false);
    ASSERT_TRUE(list.Fill(folder.Path(), nullptr));
    window_->ShowWindow();
    Pump();
    // The row is looked up by name, so the selection doesn't depend on how the list sorts.
    list.SelectOnly(list.FindItem("Pad layer.wav"), false);
    list.SetFocus();
    Pump();
    const NBitmap& image = desktop_->GetWindowImage(*window_);
    ASSERT_TRUE(image.HasPixels());
    std::printf("%s\n", SaveScreenshot(image, std::string("filelist-") + NameOf(GetParam())).c_str());
}

INSTANTIATE_TEST_SUITE_P(Looks, FileListShot, testing::ValuesIn(kGalleryLooks), TestNameOf);
