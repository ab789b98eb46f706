/*
 * Saves pictures of the whole editor frame in three editor modes for each gallery look, and one
 * more with bypass on. Each mode gets a new adapter, which is given its mode, builds and shows its
 * editor, and is pumped before the image is read. The test checks only that the image has pixels
 * and prints what SaveScreenshot returns, so judging the look is left to the viewer.
 */
#include "PanelTestEffect.h"
#include "editor/framework/NEditorFrame.h"
#include "gui/controls/NPluginEditorWindow.h"
#include "gui/system/NToolkitEditorLink.h"
#include "plugin/adapter/NAdapterFrameBuilder.h"
#include "plugin/adapter/NAudioEffectPluginToAudioPluginAdapter.h"
#include "styles/gallery/GalleryLooks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

const char* const kModeNames[] = {"sliders", "knobs", "buttons"};

/// The adapter's editor frame around the test effect's main panel, as a host opens it, in each editor
/// mode and every look.
class EditorFrameShot : public GalleryDesktopTest {
protected:
    EditorFrameShot() : GalleryDesktopTest("editor frame shot") {}
    void SetUp() override {
        GalleryDesktopTest::SetUp();
        NSetAudioPluginEditorLink(&NGetToolkitEditorLink());
        NSetAdapterFrameBuilder(&NGetEditorFrameBuilder());
    }
    void TearDown() override {
        // The base's tear-down runs while the link and the frame builder are still installed; they
        // are taken out afterwards.
        GalleryDesktopTest::TearDown();
        NSetAdapterFrameBuilder(nullptr);
        NSetAudioPluginEditorLink(nullptr);
    }
    // The editor belongs to the adapter, so dropping the adapter is what deletes the window.
    void DeleteWindows() override { adapter_.reset(); }

    std::unique_ptr<NAudioEffectPluginToAudioPluginAdapter> adapter_;
    int32_t editorMode_ = 0;
};

TEST_P(EditorFrameShot, EveryEditorMode) {
    for (int32_t mode = 0; mode < 3; ++mode) {
        adapter_ = std::make_unique<NAudioEffectPluginToAudioPluginAdapter>();
        adapter_->Initialize("Frame Test", "Maker", paneltest::PanelTestEffectFunction, {550, 400});
        editorMode_ = mode;
        // The mode is handed over by pointer, hence the member variable, and before CreateEditor
        // so that the editor is built in it.
        adapter_->GetProcessingContext().editorMode = &editorMode_;
        ASSERT_TRUE(adapter_->CreateEditor());
        adapter_->ApplyDefaultSize();
        auto* root = dynamic_cast<NPluginEditorWindow*>(adapter_->GetEditor());
        ASSERT_NE(root, nullptr);
        root->ShowWindow();
        Pump();
        const NBitmap& image = desktop_->GetWindowImage(*root);
        ASSERT_TRUE(image.HasPixels());
        std::printf("%s\n",
                    SaveScreenshot(image, std::string("frame-") + kModeNames[mode] + "-" + NameOf(GetParam()))
                        .c_str());
    }
    // Bypassed by the host: its button shows switched at the next tick.
    adapter_->SetBypass(true);
    // Still the adapter of the last mode, "buttons".
    adapter_->ProcessUpdate();
    Pump();
    const NBitmap& image = desktop_->GetWindowImage(*dynamic_cast<NControl*>(adapter_->GetEditor()));
    std::printf("%s\n", SaveScreenshot(image, "frame-bypassed-" + NameOf(GetParam())).c_str());
}

INSTANTIATE_TEST_SUITE_P(Looks, EditorFrameShot, testing::ValuesIn(kGalleryLooks), TestNameOf);

} // namespace
