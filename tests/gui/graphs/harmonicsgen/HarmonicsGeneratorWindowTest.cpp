// The harmonics generator window on the windowless desktop.
#include "../sigadvanced/SigWindowsTestSupport.h"

#include "dsp/siggen/NSignalGenerator.h"
#include "gui/controls/NControlValue.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/graphs/NSignalGeneratorEditor.h"
#include "gui/graphs/NSignalGeneratorEditorHarmonicsGenerator.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NEdit.h"
#include "support/NPostCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kNotLoaded = "Sample not loaded or too short.";
constexpr const char* kAnalyzed = "Sample analyzed successfuly.";

class HarmonicsWindowTest : public sigtest::WindowTest {
protected:
    NSignalGeneratorEditorHarmonicsGenerator& Open(NSignalGenerator& generator,
                                                   NSignalGeneratorEditor* editor = nullptr) {
        return OpenWindow(std::make_unique<NSignalGeneratorEditorHarmonicsGenerator>(
            generator, editor, NValueControlKind::Tracker));
    }
    /// Long enough to analyse: a sine of 100 samples' period.
    NString WriteTone(const std::string& name) {
        return WriteFile(name, sigtest::MakeWav(sigtest::Sine(30000, 100, 0.7)));
    }
    static std::string Report(NSignalGeneratorEditorHarmonicsGenerator& window) {
        return testsupport::Utf8(window.GetReport().GetText());
    }
};

TEST_F(HarmonicsWindowTest, EveryValueControlRegeneratesTheHarmonicsAndTheReport) {
    NSignalGenerator& generator = NewGenerator();
    generator.harmonics.harmonicity = 2.0;
    NSignalGeneratorEditorHarmonicsGenerator& window = Open(generator);
    // Binding clamps what was stored.
    EXPECT_DOUBLE_EQ(generator.harmonics.harmonicity, 1.0);
    EXPECT_EQ(window.GetSampleImage().GetSample(), nullptr);
    EXPECT_EQ(window.GetPeriodImage().GetSample(), nullptr);

    for (int32_t index = 0; index < NSignalGeneratorEditorHarmonicsGenerator::kValueCount; ++index) {
        NControlValue* control = window.GetValueControl(index);
        ASSERT_NE(control, nullptr);
        SCOPED_TRACE(testsupport::Utf8(control->GetID()));
        const auto before = generator.harmonics.magnitudes;
        window.GetReport().SetText(NString());
        control->SetNormalizedValue(index % 2 == 0 ? 0.1 : 0.9, false);
        Pump();
        EXPECT_EQ(Report(window), kNotLoaded);
        // The sample ratio of a generator without a sample changes nothing to hear.
        if (index != 9) {
            EXPECT_NE(generator.harmonics.magnitudes, before);
        }
    }
}

TEST_F(HarmonicsWindowTest, RandomSeedStoresANewSeedEachTime) {
    NSignalGenerator& generator = NewGenerator();
    NSignalGeneratorEditorHarmonicsGenerator& window = Open(generator);
    auto& button = *dynamic_cast<NButton*>(FindControl(window, "NewSeed"));
    std::vector<int64_t> seeds{generator.harmonics.seed};
    for (int i = 0; i < 2; ++i) {
        const auto before = generator.harmonics.magnitudes;
        ClickAt(button, 3, 3);
        Pump();
        seeds.push_back(generator.harmonics.seed);
        EXPECT_NE(seeds[seeds.size() - 1], seeds[seeds.size() - 2]);
        EXPECT_NE(generator.harmonics.magnitudes, before);
    }
}

TEST_F(HarmonicsWindowTest, ALoadedSampleIsAnalysedAndPictured) {
    NSignalGenerator& generator = NewGenerator();
    NSignalGeneratorEditorHarmonicsGenerator& window = Open(generator);
    const NString path = WriteTone("tone.wav");
    ASSERT_TRUE(window.LoadSampleFile(path));
    EXPECT_EQ(generator.harmonics.sampleFilePath, path);
    EXPECT_EQ(generator.harmonics.source.GetLength(), 30000);
    EXPECT_EQ(window.GetSampleImage().GetSample(), &generator.harmonics.source);
    // The picture shows the window's copy of the analysed period, which the host's thread cannot replace.
    const NAudioSample* period = window.GetPeriodImage().GetSample();
    ASSERT_NE(period, nullptr);
    EXPECT_NE(period, &generator.harmonics.period);
    EXPECT_EQ(period->GetLength(), generator.harmonics.period.GetLength());
    EXPECT_GT(period->GetLength(), 0);
    EXPECT_EQ(Report(window).rfind(kAnalyzed, 0), 0U) << Report(window);

    // Dragging the position line analyses elsewhere.
    NLineGraphVertical& line = window.GetPositionLine();
    *line.GetValue() = 0.6;
    line.changeEvent.Call({nullptr, &line});
    EXPECT_DOUBLE_EQ(generator.harmonics.samplePosition, 0.6);
}

TEST_F(HarmonicsWindowTest, AFileThatFailsLeavesSamplePathAndPicturesAsTheyWere) {
    NSignalGenerator& generator = NewGenerator();
    NSignalGeneratorEditorHarmonicsGenerator& window = Open(generator);
    const NString path = WriteTone("tone.wav");
    ASSERT_TRUE(window.LoadSampleFile(path));
    const std::vector<std::pair<const char*, std::string>> files{
        {"empty.wav", ""}, {"broken.wav", std::string("RIFF\x10\0\0\0WAVEjunk", 16)}, {"text.doc", "words"}};
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        sigtest::ErrorBoxScript box(Desktop(), window);
        box.Expect();
        EXPECT_FALSE(window.LoadSampleFile(WriteFile(name, bytes)));
        EXPECT_EQ(box.shown, 1);
        EXPECT_FALSE(box.message.empty());
        EXPECT_EQ(generator.harmonics.sampleFilePath, path);
        EXPECT_EQ(generator.harmonics.source.GetLength(), 30000);
        EXPECT_EQ(window.GetSampleImage().GetSample(), &generator.harmonics.source);
    }
}

TEST_F(HarmonicsWindowTest, OpeningReloadsTheStoredSampleAndIgnoresOneThatIsGone) {
    NSignalGenerator& generator = NewGenerator();
    generator.harmonics.sampleFilePath = folder.Path("missing.wav");
    {
        NSignalGeneratorEditorHarmonicsGenerator& window = Open(generator);
        EXPECT_EQ(window.GetSampleImage().GetSample(), nullptr);
        EXPECT_EQ(generator.harmonics.source.GetLength(), 0);
        DeleteWindow(window);
    }
    generator.harmonics.sampleFilePath = WriteTone("stored.wav");
    NSignalGeneratorEditorHarmonicsGenerator& window = Open(generator);
    EXPECT_EQ(generator.harmonics.source.GetLength(), 30000);
    EXPECT_EQ(window.GetSampleImage().GetSample(), &generator.harmonics.source);
}

TEST_F(HarmonicsWindowTest, ChangesTellTheEditorWhileItLives) {
    NSignalGenerator& generator = NewGenerator();
    NWindow& host = MakeWindow({640, 420}, {0, 0}, "host");
    auto& editor = host.AddChild<NSignalGeneratorEditor>("siggen", generator, 0, 0);
    host.MakeLayout<NLayoutVertical>().AddControl(editor);
    Show(host);
    NSignalGeneratorEditorHarmonicsGenerator& window = Open(generator, &editor);
    NPostCounter changes(editor);
    window.GetValueControl(1)->SetNormalizedValue(0.8, false);
    Pump();
    EXPECT_EQ(changes.Delivered(), 1);
    DeleteWindow(host);
    window.GetValueControl(1)->SetNormalizedValue(0.2, false);
    Pump();
    EXPECT_EQ(Report(window), kNotLoaded);
}

} // namespace
