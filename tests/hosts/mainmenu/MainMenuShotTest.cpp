// Pictures of the open main menu in every look, an item under the pointer.
#include "ShellTestSupport.h"
#include "hosts/shell/NShellMainMenu.h"
#include "styles/gallery/GalleryLooks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// The shell and an editor window made by hand, set up anew for each look. The menu is opened over
// that window and pictured by steps queued beforehand.
class MainMenuShot : public GalleryDesktopTest {
protected:
    MainMenuShot() : GalleryDesktopTest("main menu shot") {}
    void SetUp() override {
        GalleryDesktopTest::SetUp();
        shell_ = std::make_unique<NNimbrelAudioEffectPlugin>();
        shell_->Initialize("NTessella", "Nimbrel", &shelltest::GainEffectInterface, {550, 400});
        shell_->SetCurrentEditorMode(NEditorMode::Knobs);
        window_ = std::make_unique<NWindow>(nullptr, "editor", "Editor", false);
        window_->EditState().autoSaveState = false;
        window_->SetWindowRectangle({600, 200, 1200, 600});
        window_->ShowWindow();
        Pump();
        // As the plug-in's editor, which the user resizes.
        window_->EditState().resizableX = true;
        window_->EditState().resizableY = true;
    }
    // The shell goes first, while the window it worked over still exists.
    void DeleteWindows() override {
        shell_.reset();
        window_.reset();
    }

    /// The open main menu; null when there is none.
    NShellMainMenu* OpenMenu() const {
        // The visibility test leaves out a menu that has been closed but not yet deleted.
        for (NControl* top : manager_->GetTopLevelControls())
            if (auto* menu = dynamic_cast<NShellMainMenu*>(top); menu != nullptr && menu->IsWindowVisible())
                return menu;
        return nullptr;
    }

    std::unique_ptr<NNimbrelAudioEffectPlugin> shell_;
};

TEST_P(MainMenuShot, OpenMenu) {
    // Opened where the header's Settings button would be clicked; then the pointer rests on "Knobs".
    desktop_->MovePointer(1150, 210);
    // Both steps are queued before the menu opens and run while it is open: the first moves the
    // pointer, the second takes the picture and closes the menu. A missing menu is reported by the
    // second step alone, so it gives one failure.
    desktop_->Post([this] {
        NShellMainMenu* menu = OpenMenu();
        if (menu == nullptr)
            return;
        for (int32_t i = 0; i < menu->GetItemCount(); ++i)
            if (menu->GetItem(i)->id == static_cast<int32_t>(NShellMenuCommand::Knobs)) {
                const NRect row = menu->GetItemRectangle(i);
                const NRect place = desktop_->GetWindowRect(*menu);
                // The row is measured inside the menu's client area, so the window's place and the
                // client area's offset are added. With a window at 1000, an offset of 4 and a row
                // from 0 to 200, the pointer goes to 1104.
                desktop_->MovePointer(place.left + menu->GetWindowX() + (row.left + row.right) / 2,
                                      place.top + menu->GetWindowY() + (row.top + row.bottom) / 2);
            }
    });
    desktop_->Post([this] {
        NShellMainMenu* menu = OpenMenu();
        if (menu == nullptr) {
            ADD_FAILURE() << "no main menu";
            return;
        }
        // The pointer's move has only marked the row for painting; it must be painted before the
        // image is read.
        desktop_->PaintPending();
        const NBitmap& image = desktop_->GetWindowImage(*menu);
        EXPECT_TRUE(image.HasPixels());
        std::printf("%s (%d x %d)\n", SaveScreenshot(image, "main-menu-" + NameOf(GetParam())).c_str(),
                    menu->GetWidth(), menu->GetHeight());
        // Without this the menu would stay open and the call below would not come back.
        menu->CloseWindow(kModalCancelled);
    });
    NShowShellMainMenu(*shell_, *window_);
    Pump();
}

INSTANTIATE_TEST_SUITE_P(Looks, MainMenuShot, testing::ValuesIn(kGalleryLooks), TestNameOf);

} // namespace
