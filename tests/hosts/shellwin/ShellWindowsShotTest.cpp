#include "ShellWindowsFixture.h"
#include "data/module/NLibraryEntry.h"
#include "gui/controls/NControlState.h"
#include "gui/dialogs/NMessageBoxes.h"
#include "gui/dialogs/NMessageDialogWindow.h"
#include "gui/styles/NStyle.h"
#include "gui/widgets/NMeasuringDrawer.h"
#include "gui/widgets/NStatic.h"
#include "hosts/shell/NABCDEditor.h"
#include "hosts/shell/NAGCMeasurement.h"
#include "hosts/shell/NChannelModeMenuWindow.h"
#include "hosts/shell/NSurroundSettingsWindow.h"
#include "styles/gallery/GalleryLooks.h"
#include "support/NControlSearch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace shellwin;

/// Pictures of the shell's windows in every look: the settings window with surround off and on, the
/// surround window, the morph window and its question, the AGC progress window and the channel-mode menu.
class ShellWindowsShot : public GalleryDesktopTest {
protected:
    ShellWindowsShot() : GalleryDesktopTest("shell windows shot") {}
    void SetUp() override {
        GalleryDesktopTest::SetUp();
        shell_ = std::make_unique<Shell>();
        shell_->Initialize("Shell Shot", "Maker", &TwoParameterInterface, {550, 400});
        shell_->SetSampleRate(48000.0);
        shell_->SetMaxBlockSize(512);
        shell_->InitProcessing();
        window_ = std::make_unique<NWindow>(nullptr, "editor", "Editor", false);
        window_->EditState().autoSaveState = false;
        window_->SetWindowRectangle({600, 300, 1200, 700});
        window_->ShowWindow();
        Pump();
    }
    void DeleteWindows() override {
        shown_.reset();
        if (shell_ != nullptr)
            shell_->SetSurround(false);
        shell_.reset();
        window_.reset();
    }

    /// Sizes the window from its contents, shows it and saves its picture.
    void Save(NControl& window, const std::string& name) {
        window.EditState().autoSaveState = false;
        window.EditState().moveToScreenCenter = false;
        window.EditState().autoDetectMinimalSize = true;
        window.SetWindowRectangle({0, 0, 0, 0});
        window.ShowWindow();
        Pump();
        Picture(window, name);
    }
    void Picture(NControl& window, const std::string& name) {
        const NBitmap& image = desktop_->GetWindowImage(window);
        ASSERT_TRUE(image.HasPixels()) << name;
        std::printf("%s (%d x %d)\n", SaveScreenshot(image, name + "-" + NameOf(GetParam())).c_str(),
                    window.GetWidth(), window.GetHeight());
    }
    /// Runs `modal`, which opens a modal window over the editor, and saves that window's picture first.
    /// A message box shows every wrapped line of its message.
    static void ExpectWholeMessage(NMessageDialogWindow& box) {
        NStatic& info = box.GetInfo();
        NMeasuringDrawer measuring(info);
        ASSERT_NE(measuring.Get(), nullptr);
        const NRect& client = info.GetClientRectangle();
        EXPECT_LE(info.GetContent()->GetSizeForWidth(*measuring.Get(), client.right - client.left + 1),
                  client.bottom - client.top + 1);
    }

    template <class Modal> void SaveModal(const std::string& name, Modal&& modal) {
        desktop_->Post([this, name] {
            desktop_->PaintPending();
            for (NControl* top : manager_->GetTopLevelControls())
                if (top != window_.get() && top->IsWindowVisible()) {
                    if (auto* box = dynamic_cast<NMessageDialogWindow*>(top))
                        ExpectWholeMessage(*box);
                    Picture(*top, name);
                    top->CloseWindow(kModalCancelled);
                    return;
                }
            ADD_FAILURE() << name << ": no window";
        });
        modal();
        Pump();
    }

    /// The library's module, whose data folder holds the configuration that activates surround.
    const NModuleUser module_;
    std::unique_ptr<Shell> shell_;
    std::unique_ptr<NControl> shown_;
};

TEST_P(ShellWindowsShot, EveryWindow) {
    for (const bool surround : {false, true}) {
        ASSERT_TRUE(shell_->SetSurround(surround));
        shown_ = std::make_unique<Shell::SettingsWindow>(*shell_);
        Save(*shown_, surround ? "settings-surround" : "settings");
        // It fits the work area of a 1024 x 768 screen at size 1.0 and of a 1920 x 1080 one at 1.5, with
        // room for a task bar.
        const bool large = std::string(GetParam().factor) == "1.5";
        EXPECT_LE(shown_->GetWidth(), large ? 1920 : 1024);
        EXPECT_LE(shown_->GetHeight(), large ? 1080 - 48 : 768 - 48);
        // "Exchange now!" belongs to the box above it: it starts under the box's text, right of its mark.
        const NControl* exchangeNow = FindControl(*shown_, "onlinepresetexchangenow");
        const NControl* exchange = FindControl(*shown_, "enableonlinepresetexchange");
        ASSERT_NE(exchangeNow, nullptr);
        ASSERT_NE(exchange, nullptr);
        EXPECT_GE(exchangeNow->GetWindowX(),
                  exchange->GetWindowX() + shown_->GetStyle()->GetMetric(NStdMetric::CheckBoxIconSize));
    }
    shown_ = std::make_unique<Shell::SettingsWindow::SurroundSettingsWindow>(*shell_);
    Save(*shown_, "surround");
    // Every row, the last one too, keeps a margin from the window's edges.
    {
        auto& surround = static_cast<Shell::SettingsWindow::SurroundSettingsWindow&>(*shown_);
        const int32_t margin = NStyleConvertSizeY(shown_.get(), 4);
        for (int32_t channel = 0; channel < Shell::kSurroundChannels; ++channel) {
            const NControl& box = surround.GetChannelBox(channel);
            EXPECT_TRUE(box.IsShownOnScreen()) << channel;
            EXPECT_GE(box.GetWindowX(), margin) << channel;
            EXPECT_LE(box.GetWindowY() + box.GetHeight() - 1 + margin, shown_->GetHeight() - 1) << channel;
        }
    }
    shown_ = std::make_unique<Shell::ABCDEditor>(window_.get(), *shell_);
    shown_->SetSize(NStyleConvertSizeX(shown_.get(), 300), NStyleConvertSizeY(shown_.get(), 300));
    shown_->EditState().autoSaveState = false;
    shown_->ShowWindow();
    Pump();
    Picture(*shown_, "morph");
    static_cast<Shell::ABCDEditor&>(*shown_).MoveHandle(0.7, 0.3);
    Pump();
    Picture(*shown_, "morph-moved");
    shown_.reset();
    // The question that an accepted morph asks with slot A current.
    desktop_->Post([this] {
        for (NControl* top : manager_->GetTopLevelControls())
            if (dynamic_cast<Shell::ABCDEditor*>(top) != nullptr)
                top->CloseWindow(kModalAccepted);
    });
    SaveModal("morph-question", [this] { shell_->OnPresetMorph(*window_); });
    shown_ = std::make_unique<NAGCMeasurementWindow>(window_.get(), Shell::kAGCSteps, Shell::kAGCStepMs);
    Save(*shown_, "agc");
    shown_.reset();
    SaveModal("channel-mode-menu", [this] { shell_->ShowChannelModeMenu(*window_); });
}

INSTANTIATE_TEST_SUITE_P(Looks, ShellWindowsShot, testing::ValuesIn(kGalleryLooks), TestNameOf);

} // namespace
