// Screenshots of the signal-generator editor: both modes, narrow and wide, the viewer, the menu of shapes
// with its previews and the mode buttons, in every gallery look.
#include "dsp/siggen/NSignalGenerator.h"
#include "graphics/NBitmap.h"
#include "gui/graphs/NSignalGeneratorEditor.h"
#include "gui/graphs/NSignalGeneratorViewer.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/styles/NStyle.h"
#include "gui/styles/gallery/GalleryLooks.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "gui/widgets/NMenu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Opens the signal-generator editor and viewer in windows of the gallery desktop and saves their
// images, once per gallery look. The controls are built on link_, whose master is master_, so a
// test picks a mode by setting it on master_ before it opens the window. ShowEditor puts a new
// window into window_ and pumps; Save then reads that window's image. The checks cover pixels, the
// menu and the preview being there, while the look of the pictures is left to the eye.
class SignalGeneratorShot : public GalleryDesktopTest {
protected:
    SignalGeneratorShot() : GalleryDesktopTest("signal generator shot") {
        // A shape with some character: a blend towards the saw, a little smoothing, a few harmonics.
        master_.shapePosition = 11.4;
        master_.smoothness = 0.15;
        master_.harmonics.count = 24;
        for (int32_t k = 0; k < 24; ++k) {
            // The magnitudes fall slowly: 1 for k = 0, about 0.74 for k = 1 and about 0.11 for k =
            // 23.
            master_.harmonics.magnitudes[k] = static_cast<float>(1.0 / (1.0 + 0.35 * k));
            // fmod keeps the phase below one turn: k = 3 gives 1.11, stored as 0.11.
            master_.harmonics.phases[k] = static_cast<float>(std::fmod(0.37 * k, 1.0));
        }
        link_.SetMaster(&master_);
    }
    // Takes the size in the style's unscaled units. Assigning window_ destroys the previous window
    // with its editor, so a reference from an earlier call must not be used after the next one.
    NSignalGeneratorEditor& ShowEditor(int32_t kind, int32_t wide, NSize size) {
        window_ = std::make_unique<NWindow>(nullptr, "siggen", "Signal generator", false);
        window_->EditState().autoSaveState = false;
        window_->EditState().moveToScreenCenter = false;
        const int32_t width = manager_->GetDefaultStyle()->ConvertSizeX(size.width);
        const int32_t height = manager_->GetDefaultStyle()->ConvertSizeY(size.height);
        // Right and bottom are inclusive, hence the -1: a converted width of 480 spans columns 40
        // to 519.
        window_->SetWindowRectangle({40, 40, 40 + width - 1, 40 + height - 1});
        auto& editor = window_->AddChild<NSignalGeneratorEditor>("editor", link_, kind, wide);
        window_->SetLinkedControl(&editor);
        window_->ShowWindow();
        Pump();
        return editor;
    }
    // The look's name in the file name keeps the looks apart. A failed ASSERT_TRUE leaves this
    // function alone; the calling test goes on.
    void Save(const NControl& window, const std::string& name) {
        const NBitmap& image = desktop_->GetWindowImage(window);
        ASSERT_TRUE(image.HasPixels());
        std::printf("%s\n", SaveScreenshot(image, name + "-" + NameOf(GetParam())).c_str());
    }

    NSignalGenerator master_;
    NSignalGenerator link_;
};

} // namespace

TEST_P(SignalGeneratorShot, BothModesNarrowAndWide) {
    for (const int32_t wide : {0, 1}) {
        const char* layout = wide != 0 ? "wide" : "narrow";
        const NSize size = wide != 0 ? NSize{620, 260} : NSize{480, 300};
        master_.mode = NSignalGeneratorMode::Normal;
        NSignalGeneratorEditor& editor = ShowEditor(0, wide, size);
        Save(*window_, std::string("siggen-shape-") + layout);
        // The buttons are cut out once, from the narrow layout, and before the second ShowEditor
        // below destroys the editor they belong to.
        if (wide == 0) {
            // The mode column alone: both pictures on their buttons.
            NControl& shape = *editor.GetChildren()[0];
            // The indices 0 and 2 rest on the order in which the editor adds its children; a
            // change there has to be followed here.
            NControl& harmonics = *editor.GetChildren()[2];
            const NBitmap& image = desktop_->GetWindowImage(*window_);
            std::printf("%s\n",
                        SaveScreenshot(CutOut(image, shape), "siggen-modebutton-shape-" + NameOf(GetParam()))
                            .c_str());
            std::printf("%s\n", SaveScreenshot(CutOut(image, harmonics),
                                               "siggen-modebutton-harmonics-" + NameOf(GetParam()))
                                    .c_str());
        }
        master_.mode = NSignalGeneratorMode::Harmonics;
        ShowEditor(0, wide, size);
        Save(*window_, std::string("siggen-harmonics-") + layout);
    }
    // Value buttons instead of trackers.
    master_.mode = NSignalGeneratorMode::Normal;
    ShowEditor(2, 0, {620, 240});
    Save(*window_, "siggen-shape-valuebuttons");
}

TEST_P(SignalGeneratorShot, TheViewerAndTheMenuOfShapes) {
    master_.mode = NSignalGeneratorMode::Normal;
    NSignalGeneratorEditor& editor = ShowEditor(0, 0, {420, 300});
    NSignalGeneratorViewer& viewer = editor.GetViewer();
    const NPoint at = viewer.GetScreenPosition();
    // The right click has to land on the viewer, so the pointer goes 20 pixels in from its corner.
    desktop_->MovePointer(at.x + 20, at.y + 20);
    desktop_->Click(kModRightButton);
    Pump();
    // Asked for after the pump, since the click is what brings the menu up.
    NMenu* menu = editor.GetSignalTypeMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->IsWindowVisible());
    Save(*menu, "siggen-menu");
    ASSERT_NE(editor.GetPreview(5), nullptr);
    std::printf("%s\n",
                SaveScreenshot(*editor.GetPreview(5), "siggen-preview-sine-" + NameOf(GetParam())).c_str());
    // The menu is closed and the events are pumped before window_ is replaced, which destroys the
    // editor.
    menu->Cancel();
    Pump();

    window_ = std::make_unique<NWindow>(nullptr, "viewer", "Viewer", false);
    window_->EditState().autoSaveState = false;
    window_->EditState().moveToScreenCenter = false;
    window_->SetWindowRectangle({40, 40, 40 + manager_->GetDefaultStyle()->ConvertSizeX(260) - 1,
                                 40 + manager_->GetDefaultStyle()->ConvertSizeY(120) - 1});
    auto& alone = window_->AddChild<NSignalGeneratorViewer>("Viewer", link_);
    window_->SetLinkedControl(&alone);
    window_->ShowWindow();
    Pump();
    Save(*window_, "siggen-viewer");
}

// Each entry of kGalleryLooks runs both tests, with TestNameOf naming the instances.
INSTANTIATE_TEST_SUITE_P(Looks, SignalGeneratorShot, testing::ValuesIn(kGalleryLooks), TestNameOf);
