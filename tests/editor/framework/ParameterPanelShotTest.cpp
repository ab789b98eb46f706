/*
 * Renders the test effect's parameter panel to pictures for each gallery look and checks that
 * painting still works while the panel is being taken apart. Each test builds an adapter, points
 * its processing context at the fixture's editor mode, builds the panel in a window and pumps
 * events until there is an image. The picture test repeats this for three modes, the other hooks
 * into the closing of the effect's editor.
 */
#include "PanelTestEffect.h"
#include "editor/framework/NMainParameterPanel.h"
#include "gui/controls/NControlState.h"
#include "plugin/adapter/NAudioEffectPluginToAudioPluginAdapter.h"
#include "styles/gallery/GalleryLooks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Indexed by the editor mode and used in the picture names, so the order must follow the mode
// numbers.
const char* const kModeNames[] = {"sliders", "knobs", "buttons"};

/// The test effect's main panel in each editor mode, and its advanced window, kept as pictures in every look.
class ParameterPanelShot : public GalleryDesktopTest {
protected:
    ParameterPanelShot() : GalleryDesktopTest("parameter panel shot") {}
    // The window goes first because the panel inside it was built on the adapter.
    void DeleteWindows() override {
        window_.reset();
        adapter_.reset();
    }

    std::unique_ptr<NAudioEffectPluginToAudioPluginAdapter> adapter_;
    // The processing context holds the address of this member, so writing it changes the mode a
    // later build sees.
    int32_t editorMode_ = 0;
};

TEST_P(ParameterPanelShot, EveryEditorMode) {
    for (int32_t mode = 0; mode < 3; ++mode) {
        // Assigning a new adapter destroys the previous one, so the window whose panel uses it
        // must be gone by then.
        window_.reset();
        adapter_ = std::make_unique<NAudioEffectPluginToAudioPluginAdapter>();
        adapter_->Initialize("Panel Test", "Maker", paneltest::PanelTestEffectFunction, {550, 400});
        editorMode_ = mode;
        adapter_->GetProcessingContext().editorMode = &editorMode_;
        // The caption switch in both of its looks: off in the sliders mode, on in the others.
        paneltest::PanelTestEffect::latest->declarations[paneltest::PanelTestEffect::kCaptionSwitch]
            .toggle.value = mode != 0;
        window_ = std::make_unique<NWindow>(nullptr, "parameters", "Parameters", false);
        NControlState& state = window_->EditState();
        state.autoSaveState = false;
        state.moveToScreenCenter = false;
        state.autoDetectMinimalSize = true;
        NMainParameterPanel& panel = NBuildMainParameterPanel(*adapter_, *window_);
        // The empty rectangle gives no size; autoDetectMinimalSize leaves that to the contents,
        // and the pixel check below fails if the window stays empty.
        window_->SetWindowRectangle({0, 0, 0, 0});
        window_->ShowWindow();
        Pump();
        const NBitmap& image = desktop_->GetWindowImage(*window_);
        ASSERT_TRUE(image.HasPixels());
        const std::string look = NameOf(GetParam());
        std::printf("%s\n",
                    SaveScreenshot(image, std::string("panel-") + kModeNames[mode] + "-" + look).c_str());
        // The advanced window is pictured once per look, with the sliders mode.
        if (mode == 0) {
            NPluginParameters* advanced = panel.GetAdvancedPanel();
            ASSERT_NE(advanced, nullptr);
            advanced->EditState().autoDetectMinimalSize = true;
            advanced->ShowWindow();
            Pump();
            const NBitmap& extra = desktop_->GetWindowImage(*advanced);
            ASSERT_TRUE(extra.HasPixels());
            std::printf("%s\n", SaveScreenshot(extra, "panel-advanced-" + look).c_str());
        }
    }
}

// The caption buttons of a style bind to the switch states the panel holds for them.
TEST_P(ParameterPanelShot, AWindowPaintedWhileTheEffectsEditorClosesFindsTheCaptionSwitchesStates) {
    adapter_ = std::make_unique<NAudioEffectPluginToAudioPluginAdapter>();
    adapter_->Initialize("Panel Test", "Maker", paneltest::PanelTestEffectFunction, {550, 400});
    adapter_->GetProcessingContext().editorMode = &editorMode_;
    window_ = std::make_unique<NWindow>(nullptr, "parameters", "Parameters", false);
    window_->EditState().autoSaveState = false;
    window_->EditState().autoDetectMinimalSize = true;
    NMainParameterPanel& panel = NBuildMainParameterPanel(*adapter_, *window_);
    window_->SetWindowRectangle({0, 0, 0, 0});
    window_->ShowWindow();
    Pump();
    int32_t paints = 0;
    // The hook is static and captures locals by reference, so it must be cleared before this test
    // returns.
    paneltest::PanelTestEffect::onDestroyEditor = [&] {
        const int32_t before = desktop_->GetPaintCount(*window_);
        window_->InvalidateInWindow();
        // Paints at once, inside the closing of the editor, instead of leaving the request to a
        // later pump when the panel is already empty.
        window_->UpdateWindowNow();
        paints += desktop_->GetPaintCount(*window_) - before;
    };
    // Detaching the plug-in closes the effect's editor, which runs the hook while the caption
    // still has its buttons.
    panel.SetPlugin(nullptr, false);
    paneltest::PanelTestEffect::onDestroyEditor = nullptr;
    // Exactly one paint shows both that the hook ran and that the window could still paint at that
    // moment.
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(panel.GetCaptionSwitch(paneltest::PanelTestEffect::kCaptionSwitch), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Looks, ParameterPanelShot, testing::ValuesIn(kGalleryLooks), TestNameOf);

} // namespace
