/*
 * Builds the MIDI settings window and the parameter selector over a test effect, shows each at its
 * least size and saves a picture of it per gallery look. One parameterised case does both: it
 * fills the adapter's tables, shows and measures the window, then fills and shows the selector
 * from the same adapter. Both windows draw on the adapter, so it is made first and released last.
 */
#include "MIDITestEffect.h"
#include "editor/framework/NControllerEditor.h"
#include "editor/framework/NParameterSelector.h"
#include "gui/controls/NControlState.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NStringListBoxWithTree.h"
#include "gui/widgets/NSwitcher.h"
#include "gui/widgets/NTracker.h"
#include "styles/gallery/GalleryLooks.h"
#include "support/NTestText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

/// The MIDI settings window with a table switched on and an entry learning, and the parameter selector,
/// kept as pictures in every look.
class ControllerEditorShot : public GalleryDesktopTest {
protected:
    ControllerEditorShot() : GalleryDesktopTest("midi settings shot") {}
    void DeleteWindows() override {
        // The adapter goes last because the settings window was constructed with a reference to
        // it.
        selector_.reset();
        window_.reset();
        adapter_.reset();
    }

    void Save(NControl& window, const std::string& name) {
        // The empty rectangle leaves the size to the window's own minimum, which the checks after
        // the first call measure.
        window.EditState().autoDetectMinimalSize = true;
        window.SetWindowRectangle({0, 0, 0, 0});
        window.ShowWindow();
        Pump();
        const NBitmap& image = desktop_->GetWindowImage(window);
        // A fatal assertion in a helper returns from the helper alone: without pixels no picture
        // is written, but the case goes on.
        ASSERT_TRUE(image.HasPixels());
        std::printf("%s\n", SaveScreenshot(image, name + "-" + NameOf(GetParam())).c_str());
    }

    std::unique_ptr<NAudioEffectPluginToAudioPluginAdapter> adapter_;
    std::unique_ptr<NStringListBoxWithTreeWindow> selector_;
};

TEST_P(ControllerEditorShot, WindowAndSelector) {
    adapter_ = std::make_unique<NAudioEffectPluginToAudioPluginAdapter>();
    adapter_->Initialize("MIDI Shot", "Maker", NTestEffectFunction<MIDITestEffect>, {550, 400});
    NMIDIControllerSet& set = adapter_->GetControllers();
    set.controllersEnabled = true;
    set.controllers[0].enabled.toggle.value = true;
    set.controllers[0].source = 74;
    set.controllers[0].value.number.value = 0.25;
    set.controllers[0].maxValue.number.value = 0.75;
    auto window = std::make_unique<NControllerEditor>(*adapter_, 0, true);
    // Moving the unique_ptr hands over ownership and leaves the object where it is, so this
    // reference stays valid afterwards.
    NControl& shown = *window;
    window_ = std::move(window);
    shown.EditState().autoSaveState = false;
    shown.EditState().moveToScreenCenter = false;
    Save(shown, "midi-settings");
    // In every look the window is as tall as its rows: none below the bottom of its panel.
    const auto& midi = static_cast<const NControllerEditor&>(shown);
    // The casts give the braced list one element type, which the loop needs to deduce it.
    for (const NControl* control : {static_cast<const NControl*>(&midi.GetControllerInvert()),
                                    static_cast<const NControl*>(&midi.GetNoteMaxValue()),
                                    static_cast<const NControl*>(midi.GetControllerInvert().GetParent()),
                                    static_cast<const NControl*>(&midi.GetTriggerSource())}) {
        EXPECT_LE(control->GetY() + control->GetHeight(), control->GetParent()->GetHeight())
            << Utf8(control->GetID());
    }
    EXPECT_EQ(midi.GetControllerList().GetHeight(), midi.GetNoteControllerList().GetHeight());
    // Its least width, in style units, is converted to pixels once: the window is no wider than that and
    // its frame, whatever the factor.
    const int32_t least = NStyleConvertSizeX(&shown, NControllerEditor::kMinimalWidth);
    EXPECT_GE(shown.GetWidth(), least);
    // Converting twice would break this bound: at a factor of 2, a width of k units gives 4k
    // pixels against a limit of 2k + 60.
    EXPECT_LE(shown.GetWidth(), least + NStyleConvertSizeX(&shown, 30));

    selector_ =
        std::make_unique<NStringListBoxWithTreeWindow>("ParameterSelector", "Select parameter", "Global");
    selector_->EditState().autoSaveState = false;
    selector_->EditState().moveToScreenCenter = false;
    NFillParameterSelector(*selector_, *adapter_);
    selector_->SetMinimalClientSize(420, 320);
    selector_->Actualise();
    // Ids are parameter indices, so the entries must be filled in before one is selected.
    selector_->SetSelectedId(1);
    Save(*selector_, "parameter-selector");
}

INSTANTIATE_TEST_SUITE_P(Looks, ControllerEditorShot, testing::ValuesIn(kGalleryLooks), TestNameOf);

} // namespace
