#include "data/module/NLibraryEntry.h"
#include "editor/equalizer/NEqualizerEditor.h"
#include "editor/framework/NEditorFrame.h"
#include "gui/controls/NPluginEditorWindow.h"
#include "gui/system/NToolkitEditorLink.h"
#include "hosts/entries/NPluginEntries.h"
#include "hosts/shell/NNimbrelAudioEffectPlugin.h"
#include "plugin/adapter/NAdapterFrameBuilder.h"
#include "styles/gallery/GalleryLooks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

/// The whole editor as a host opens it, around the equalizer: the caption with its buttons, the
/// parameters, the curve editor and the bar, in every look at its opening size, and larger with the
/// compensation switched on and another slot current.
class ShellEditorShot : public GalleryDesktopTest {
protected:
    ShellEditorShot() : GalleryDesktopTest("shell editor shot") {}
    void SetUp() override {
        GalleryDesktopTest::SetUp();
        NEnsureModuleInitialized();
        NSetAudioPluginEditorLink(&NGetToolkitEditorLink());
        NSetAdapterFrameBuilder(&NGetEditorFrameBuilder());
        NSetEqualizerEditorBuilder(&NGetEqualizerEditorBuilderOfEditor());
    }
    void TearDown() override {
        GalleryDesktopTest::TearDown();
        NSetEqualizerEditorBuilder(nullptr);
        NSetAdapterFrameBuilder(nullptr);
        NSetAudioPluginEditorLink(nullptr);
        NDestroyModuleInstance();
    }
    void DeleteWindows() override { shell_.reset(); }

    void Save(NControl& editor, const std::string& name) {
        Pump();
        const NBitmap& image = desktop_->GetWindowImage(editor);
        ASSERT_TRUE(image.HasPixels()) << name;
        std::printf("%s (%d x %d)\n", SaveScreenshot(image, name + "-" + NameOf(GetParam())).c_str(),
                    editor.GetWidth(), editor.GetHeight());
    }

    std::unique_ptr<NNimbrelAudioEffectPlugin> shell_;
};

TEST_P(ShellEditorShot, TheWholeEditor) {
    shell_ = std::make_unique<NNimbrelAudioEffectPlugin>();
    shell_->Initialize("NTessella", "Nimbrel", &NPlotShaperAudioEffectPluginInterface, {550, 400});
    shell_->SetSampleRate(48000.0);
    shell_->SetMaxBlockSize(512);
    shell_->InitProcessing();
    ASSERT_TRUE(shell_->CreateEditor());
    shell_->ApplyDefaultSize();
    shell_->SetEditorOpen(true);
    auto& editor = *dynamic_cast<NPluginEditorWindow*>(shell_->GetEditor());
    editor.ShowWindow();
    Save(editor, "editor");
    // Larger, with the compensation on and slot C current: the switched states show.
    shell_->SetGainCompensationRequested(true);
    shell_->SetRequestedPresetIndex(2);
    shell_->OnChangePreset();
    shell_->ProcessUpdate();
    const NEditorSize opening = editor.GetSize();
    editor.SetSize(NEditorSize{opening.width + 450, opening.height + 40});
    Save(editor, "editor-large");
}

INSTANTIATE_TEST_SUITE_P(Looks, ShellEditorShot, testing::ValuesIn(kGalleryLooks), TestNameOf);

} // namespace
