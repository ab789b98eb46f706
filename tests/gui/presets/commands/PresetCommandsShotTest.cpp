// Screenshots of the preset window's commands in every gallery look: the folder name prompt and the
// import's question over the window, as the commands show them.
#include "data/files/NFileSystem.h"
#include "data/streams/NStdFileStream.h"
#include "data/xml/NXMLItem.h"
#include "foundation/text/NPathText.h"
#include "graphics/NBitmap.h"
#include "gui/dialogs/NDialogServices.h"
#include "gui/dialogs/NEditTextDialog.h"
#include "gui/dialogs/NMessageDialogWindow.h"
#include "gui/files/NFileDialog.h"
#include "gui/presets/NPresetWindow.h"
#include "gui/styles/NStyle.h"
#include "gui/styles/gallery/GalleryLooks.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NKeyboardControl.h"
#include "presets/NPresetLibrary.h"
#include "presets/NPresetManagerT.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Only gives the manager template a type to manage. The load accepts without reading the item and
// the store reports nothing stored, which is enough because these shots neither load nor add a
// preset.
struct Unused {
    bool LoadPreset(NXMLItem&, NObject*) { return true; }
    bool StoreNewPreset(NXMLItem&, int32_t, NObject*, bool) { return false; }
};

// Takes the first top-level window that is both of type W and visible, so a hidden dialog of the
// same type is passed over. The result is null when none is shown, which the callers assert on
// before use.
template <class W> W* FindShown(const NWindows& manager) {
    for (NControl* window : manager.GetTopLevelControls())
        if (auto* found = dynamic_cast<W*>(window); found != nullptr && found->IsWindowVisible())
            return found;
    return nullptr;
}

// Each look gets a fresh library file, a folder file to import and an open preset window. A test
// queues a step that photographs and closes a dialog, then runs the command that opens it.
class PresetCommandsShot : public GalleryDesktopTest {
protected:
    PresetCommandsShot() : GalleryDesktopTest("preset commands shot") {}
    void SetUp() override {
        GalleryDesktopTest::SetUp();
        NInstallDialogServices(*manager_);
        // Each look's dialogs size themselves afresh.
        for (const char* state : {"EditDialog.winstate", "ExportPresets.winstate"})
            if (const NString file = NJoinPath(module_.GetOwnDataPath(), NString(state)); NPathExists(file))
                NDeleteFile(file);
        presets_ = std::make_unique<NPresetManagerT<Unused>>();
        presets_->SetLibraryName(NString("PresetCommandsShot"));
        // The file has to be complete before the window is built further down, as the pictures
        // show the folders and presets written here.
        path_ = presets_->GetPresetFilePath();
        NCreatePath(NGetDirectoryFromPath(path_));
        Write(path_,
              "<PresetCommandsShotpresets><preset name=\"Init\"/><preset name=\"Warm Master\"/>"
              "<Directory Name=\"Mixing\"><preset name=\"Vocal Presence\"/><preset name=\"Kick Tighten\"/>"
              "<Directory Name=\"Vocals\"/></Directory><Directory Name=\"Mastering\"/>"
              "</PresetCommandsShotpresets>");
        folderFile_ = NJoinPath(NGetDirectoryFromPath(path_), NString("PresetCommandsShot.npresets"));
        Write(folderFile_, "<Directory Name=\"Drums\"><preset name=\"Kick\"/></Directory>");
        auto window = std::make_unique<NPresetWindow>(*presets_, nullptr);
        // Saved state and centring are both switched off so that the rectangle set below decides
        // size and place, the same on every run.
        window->EditState().autoSaveState = false;
        window->EditState().moveToScreenCenter = false;
        NStyle& style = *manager_->GetDefaultStyle();
        // Right and bottom are inclusive, hence the minus one: if 560 converts to 560, the window
        // spans 30 to 589, which is 560 pixels.
        window->SetWindowRectangle(
            {30, 30, 30 + style.ConvertSizeX(560) - 1, 30 + style.ConvertSizeY(360) - 1});
        window_ = std::move(window);
        window_->ShowWindow();
        Pump();
    }
    void DeleteWindows() override {
        // The window was built on a reference to the manager, so it has to go first; the files
        // follow once neither is left.
        window_.reset();
        presets_.reset();
        NDeleteFile(path_);
        NDeleteFile(folderFile_);
    }

    static void Write(const NString& file, const std::string& text) {
        // Writes the text as it stands, without a byte order mark or line end, and closes the
        // stream before anyone reads the file.
        NStdFileStream stream(file, NStdFileStream::kCreateForWriting);
        stream.Write(text.data(), static_cast<int32_t>(text.size()));
        stream.Close();
    }
    // The cast holds because SetUp puts an NPresetWindow into window_.
    NPresetWindow& Window() { return static_cast<NPresetWindow&>(*window_); }

    /// The preset window with `dialog` over it, as the desktop shows them, saved under `name`.
    void Shoot(const NControl& dialog, const std::string& name) {
        // Lets pending work run first, so that the places and images read below are up to date.
        Pump();
        const NRect below = desktop_->GetWindowRect(*window_);
        const NRect above = desktop_->GetWindowRect(dialog);
        // The smallest rectangle around both windows. With the window at 30 to 589 and a dialog at
        // 200 to 700, it runs from 30 to 700 and the picture is 671 wide.
        const NRect all{std::min(below.left, above.left), std::min(below.top, above.top),
                        std::max(below.right, above.right), std::max(below.bottom, above.bottom)};
        NBitmap shot(all.right - all.left + 1, all.bottom - all.top + 1);
        // An opaque grey for the corners that neither window covers when the dialog reaches past
        // the window.
        shot.Fill(NColor(0x50, 0x50, 0x50, 0xFF));
        // The order is the stacking: the dialog is copied second and so overwrites the window's
        // pixels where they overlap.
        for (const auto& [control, place] : {std::pair<const NControl*, NRect>{window_.get(), below},
                                             std::pair<const NControl*, NRect>{&dialog, above}}) {
            const NBitmap& image = desktop_->GetWindowImage(*control);
            // The second condition clips an image larger than its rectangle. No lower bound is
            // needed, since the shared rectangle starts at the smaller left and top.
            for (int32_t y = 0; y < image.Height() && place.top - all.top + y < shot.Height(); ++y)
                for (int32_t x = 0; x < image.Width() && place.left - all.left + x < shot.Width(); ++x)
                    shot.Row(place.top - all.top + y)[place.left - all.left + x] = image.Row(y)[x];
        }
        // The look's name is part of the file name, so one look's picture does not replace
        // another's.
        std::printf("%s\n",
                    SaveScreenshot(shot, "presetcommands-" + name + "-" + NameOf(GetParam())).c_str());
    }

    std::unique_ptr<NPresetManagerT<Unused>> presets_;
    NString path_;
    NString folderFile_;
};

} // namespace

TEST_P(PresetCommandsShot, FolderPromptAndImportQuestion) {
    NPresetWindow& window = Window();
    // The root's children are folders only, so the first one is "Mixing" although two presets
    // precede it in the file.
    window.GetFolderTree().SetSelectedItem(window.GetRootNode().children[0], true);
    Pump();
    // A failed assertion inside the posted step leaves just that step. The flag shows that the
    // step ran and found its dialog.
    bool prompted = false;
    // Posted before the command is called, because the command does not return until its dialog
    // has closed.
    desktop_->Post([&] {
        auto* prompt = FindShown<NEditTextDialog>(*manager_);
        ASSERT_NE(prompt, nullptr);
        prompted = true;
        Shoot(*prompt, "folderprompt");
        // The keyboard keeps the edit field's distance from the window's sides.
        const NControl& field = prompt->GetEditor();
        const NControl& keys = prompt->GetKeyboard();
        EXPECT_EQ(keys.GetWindowX(), field.GetWindowX());
        EXPECT_EQ(keys.GetWindowX() + keys.GetWidth(), field.GetWindowX() + field.GetWidth());
        // Cancelling ends the prompt without adding a folder, so the second picture shows the
        // library as it was written.
        prompt->GetCancelButton()->Click(0, 0);
    });
    window.OnFolderAdd();
    EXPECT_TRUE(prompted);

    bool asked = false;
    desktop_->Post([&] {
        NFileDialog* dialog = FindShown<NFileDialog>(*manager_);
        ASSERT_NE(dialog, nullptr);
        dialog->SetPath(NGetDirectoryFromPath(folderFile_), true);
        dialog->SetFileName(NString("PresetCommandsShot.npresets"), true);
        dialog->OnOK();
    });
    // Queued second because the question follows the confirmed file dialog. Run any earlier, it
    // would find no box and fail.
    desktop_->Post([&] {
        auto* box = FindShown<NMessageDialogWindow>(*manager_);
        ASSERT_NE(box, nullptr);
        asked = true;
        Shoot(*box, "importquestion");
        // No ends the import without replacing what "Mixing" holds.
        box->CloseWindow(kModalNo);
    });
    window.OnFolderImport();
    EXPECT_TRUE(asked);
}

INSTANTIATE_TEST_SUITE_P(Looks, PresetCommandsShot, testing::ValuesIn(kGalleryLooks), TestNameOf);
