// The advanced window, the harmonics window with a loaded sample and the step sequencer with its palette,
// painted on the windowless desktop in both built-in styles and written as PNGs for looking at.
#include "SigWindowsTestSupport.h"

#include "dsp/siggen/NSignalGenerator.h"
#include "foundation/NException.h"
#include "graphics/NBitmap.h"
#include "gui/graphs/NSignalGeneratorEditorAdvanced.h"
#include "gui/graphs/NSignalGeneratorEditorHarmonicsGenerator.h"
#include "gui/graphs/NStepSequencerEditor.h"
#include "gui/styles/gallery/GalleryLooks.h"
#include "gui/system/NWindows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Runs once for each built-in look, which the base class takes as the test's parameter.
class SignalGeneratorWindowsShot : public GalleryDesktopTest {
protected:
    SignalGeneratorWindowsShot() : GalleryDesktopTest("signal generator windows shot") {}
    void Shoot(NControl& window, const std::string& name) {
        // Both settings must be in place before the window is shown: it then writes no state file
        // and is not moved to the screen's centre.
        window.EditState().autoSaveState = false;
        window.EditState().moveToScreenCenter = false;
        window.ShowWindow();
        Pump();
        const NBitmap& image = desktop_->GetWindowImage(window);
        // A failed ASSERT leaves only this helper, so the test goes on to its next window.
        ASSERT_TRUE(image.HasPixels());
        // The look's name is added to the file name, which keeps the images of one look from
        // replacing those of another. The returned text is printed for whoever runs the test.
        std::printf("%s\n", SaveScreenshot(image, name + "-" + NameOf(GetParam())).c_str());
    }

    testsupport::TempFolder folder;
};

} // namespace

TEST_P(SignalGeneratorWindowsShot, TheThreeWindows) {
    try {
        // Declared outside the three blocks, so it outlives every window made over it; each
        // block's window is gone before the next one opens.
        NSignalGenerator generator;
        generator.operations.transformEnable = true;
        generator.operations.skew = 0.3;
        generator.operations.harmonicAmplitudes[1] = 0.5;
        {
            NSignalGeneratorEditorAdvanced advanced(generator, nullptr);
            folder.WriteFile("tone.wav", sigtest::MakeWav(sigtest::Sine(9000, 90, 0.6)));
            ASSERT_TRUE(advanced.LoadCustomSampleFile(folder.Path("tone.wav")));
            Shoot(advanced, "sigadvanced");
        }
        {
            std::vector<double> tone = sigtest::Sine(40000, 120, 0.5);
            const std::vector<double> overtone = sigtest::Sine(40000, 40, 0.2);
            // The second tone has a third of the period, 40 samples to 120, so it is the third
            // harmonic. The loudness rises from 0.4 to nearly 1, and the sum stays below 0.7,
            // within what MakeWav can store.
            for (size_t i = 0; i < tone.size(); ++i)
                tone[i] = (tone[i] + overtone[i]) * (0.4 + 0.6 * static_cast<double>(i) / tone.size());
            folder.WriteFile("rich.wav", sigtest::MakeWav(tone));
            NSignalGeneratorEditorHarmonicsGenerator harmonics(generator, nullptr,
                                                               NValueControlKind::Tracker);
            ASSERT_TRUE(harmonics.LoadSampleFile(folder.Path("rich.wav")));
            Shoot(harmonics, "harmonicsgen");
        }
        {
            generator.steps.count = 12;
            // The values run through -0.8, -0.4, 0, 0.4 and 0.8 and start over. The types go 0, 7,
            // 14 and so on, wrapping at 37, which gives the twelve steps twelve different types.
            for (int32_t i = 0; i < 12; ++i) {
                generator.steps.values[static_cast<size_t>(i)] = static_cast<float>((i % 5) - 2) / 2.5F;
                generator.steps.types[static_cast<size_t>(i)] = static_cast<int8_t>((i * 7) % 37);
            }
            // The editor is handed the step values by pointer, another reason for the generator to
            // outlive it.
            NStepSequencerEditor steps("StepSequencerEditor", "Step sequencer", generator.steps.count,
                                       generator.steps.values.data(), &generator, nullptr);
            Shoot(steps, "stepsequencer");
        }
    } catch (const NException& failure) {
        // The exception's own text becomes the failure message. The window of the block that threw
        // has already been destroyed here.
        FAIL() << testsupport::Utf8(failure.Message());
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, SignalGeneratorWindowsShot, testing::ValuesIn(kGalleryLooks), TestNameOf);
