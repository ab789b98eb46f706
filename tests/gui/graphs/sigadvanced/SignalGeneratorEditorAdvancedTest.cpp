// The advanced signal-generator window on the windowless desktop.
#include "SigWindowsTestSupport.h"

#include "dsp/siggen/NSignalGenerator.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/controls/NControlValue.h"
#include "gui/graphs/NEnvelopeEditor.h"
#include "gui/graphs/NSignalGeneratorEditor.h"
#include "gui/graphs/NSignalGeneratorEditorAdvanced.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/widgets/NStatic.h"
#include "support/NPostCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

/// Receives the window's item events once delivered.
class ItemRecorder : public NEventTarget {
public:
    // Both handlers fill the one list, so the order in which level and phase changes arrive is
    // kept across the two events.
    explicit ItemRecorder(NSignalGeneratorEditorAdvanced& window) {
        window.harmonicLevelEvent.AddHandler(this, &ItemRecorder::OnLevel);
        window.harmonicPhaseEvent.AddHandler(this, &ItemRecorder::OnPhase);
    }
    // The first number of a pair tells the event, 0 for a level and 1 for a phase; the second is
    // the item the event carries.
    void OnLevel(NOnItemParams<int32_t>& params) { items.push_back({0, params.item}); }
    void OnPhase(NOnItemParams<int32_t>& params) { items.push_back({1, params.item}); }
    // Item events wait in the queue until they are processed, so the queue is run before the list
    // is read. The exchange leaves the list empty, and the next call returns only what came after
    // this one.
    std::vector<std::pair<int, int>> Take() {
        gEventProcessor.ProcessEvents();
        return std::exchange(items, {});
    }
    std::vector<std::pair<int, int>> items;
};

class AdvancedWindowTest : public sigtest::WindowTest {
protected:
    // Goes through OpenWindow, so the window is deleted before the generator it works on. A null
    // editor opens the window on its own.
    NSignalGeneratorEditorAdvanced& Open(NSignalGenerator& generator,
                                         NSignalGeneratorEditor* editor = nullptr) {
        return OpenWindow(std::make_unique<NSignalGeneratorEditorAdvanced>(generator, editor));
    }
};

TEST_F(AdvancedWindowTest, LoadingAWavFileTakesItsPeriodMarksThePanelAndPostsTheChange) {
    NSignalGenerator& generator = NewGenerator();
    NSignalGeneratorEditorAdvanced& window = Open(generator);
    // Made after the window is open and before the load, so the single change expected at the end
    // is the one of the load.
    NPostCounter changes(window);
    EXPECT_FALSE(window.GetCustomSamplePanel().GetState().active);

    // 4096 frames of a ramp up to 0.5: value i of the table is frame i / 2, scaled to a peak of 1.
    std::vector<double> ramp(4096);
    // Dividing by 4095, the last index, makes the last frame reach exactly 0.5, the peak that the
    // loader scales to 1.
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = 0.5 * static_cast<double>(i) / 4095.0;
    ASSERT_TRUE(window.LoadCustomSampleFile(WriteFile("ramp.wav", sigtest::MakeWav(ramp))));

    EXPECT_TRUE(generator.customSamplePresent);
    EXPECT_NEAR(generator.customSampleTable[0], 0.0F, 1e-4);
    // Index 8190 is frame 4095, 0.5 in the file and 1 after scaling. Index 4096 is frame 2048,
    // 2048 / 4095 = 0.5001, which the tolerance of 1e-3 takes as 0.5 along with the 16-bit
    // rounding.
    EXPECT_NEAR(generator.customSampleTable[8190], 1.0F, 1e-3);
    EXPECT_NEAR(generator.customSampleTable[4096], 0.5F, 1e-3);
    EXPECT_TRUE(window.GetCustomSamplePanel().GetState().active);
    EXPECT_EQ(changes.Delivered(), 1);
}

TEST_F(AdvancedWindowTest, AFileThatFailsShowsTheReadersMessageAndLeavesTheSampleAsItWas) {
    NSignalGenerator& generator = NewGenerator();
    NSignalGeneratorEditorAdvanced& window = Open(generator);
    // A good sample goes in first, so that a failing load has something to spoil: the flag, the
    // sample table, the rendered period and the panel's mark.
    ASSERT_TRUE(
        window.LoadCustomSampleFile(WriteFile("good.wav", sigtest::MakeWav(sigtest::Sine(9000, 100, 0.8)))));
    const auto table = generator.customSampleTable;
    // GetTable returns a pointer, so the values are copied out; comparing through the pointer
    // alone would compare the table with itself.
    const std::vector<float> period(generator.GetTable(),
                                    generator.GetTable() + NSignalGenerator::kTableSize);
    NPostCounter changes(window);
    // Drops a change of the good load that may be waiting in the queue, which would otherwise
    // count against the first failing case.
    changes.Delivered();

    // The header that MakeWav writes is 44 bytes long: 12 for RIFF and WAVE, 24 for the format
    // chunk and 8 for the data chunk's head. Cut there, the file announces 200 bytes of samples
    // and holds none.
    std::string header = sigtest::MakeWav(sigtest::Sine(100, 10, 0.5)).substr(0, 44);
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // A null message asks only for a box with some text, as the wording for a broken WAV file is
    // left to the reader. The file with the foreign extension must bring the given words.
    const Case cases[] = {
        {"empty.wav", "", nullptr},
        {"garbage.wav", "this is not a RIFF file at all, just text", nullptr},
        {"header-only.wav", header, nullptr},
        {"notes.txt", "hello", "Unknown audio format"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        // A new script for each case starts with no box counted and no message, so a case cannot
        // pass on the box of the one before.
        sigtest::ErrorBoxScript box(Desktop(), window);
        box.Expect();
        EXPECT_FALSE(window.LoadCustomSampleFile(WriteFile(item.name, item.bytes)));
        EXPECT_EQ(box.shown, 1);
        EXPECT_FALSE(box.message.empty());
        if (item.message != nullptr) {
            EXPECT_NE(box.message.find(item.message), std::string::npos) << box.message;
        }
        EXPECT_TRUE(generator.customSamplePresent);
        EXPECT_EQ(generator.customSampleTable, table);
        // The rendered period is compared as well as the sample, since a load that failed late
        // could have rebuilt it.
        EXPECT_TRUE(std::equal(period.begin(), period.end(), generator.GetTable()));
        EXPECT_TRUE(window.GetCustomSamplePanel().GetState().active);
        EXPECT_EQ(changes.Delivered(), 0);
    }
}

TEST_F(AdvancedWindowTest, TheEnabledSwitchesSetTheFlagsAndTheMarksAndKeepTheCurves) {
    NSignalGenerator& generator = NewGenerator();
    // The extra point makes the curve differ from a new one, so the count compared at the end
    // would show a switch that resets the curve.
    generator.operations.transform.AddPoint(0.5, 0.25, 0.0);
    const int32_t points = generator.operations.transform.GetPointCount();
    NSignalGeneratorEditorAdvanced& window = Open(generator);
    NPostCounter changes(window);
    EXPECT_FALSE(window.GetShapeTransformEditor().GetState().active);

    struct Step {
        NCaptionButton* button;
        bool on;
        bool transform;
        bool amplitude;
    };
    // The steps build on each other: the flags set by one row are the start of the next. The last
    // row turns the shape curve off and must leave the amplitude curve on.
    const Step steps[] = {
        {&window.GetShapeTransformSwitch(), true, true, false},
        {&window.GetAmplitudeTransformSwitch(), true, true, true},
        {&window.GetShapeTransformSwitch(), false, false, true},
    };
    for (const Step& step : steps) {
        // The state is set first and the click event called by hand, because the handler is run
        // here without a mouse click that would toggle the button.
        step.button->SetSwitched(step.on);
        step.button->clickEvent.Call({nullptr, nullptr, step.button});
        EXPECT_EQ(generator.operations.transformEnable, step.transform);
        EXPECT_EQ(generator.operations.amplitudeTransformEnable, step.amplitude);
        EXPECT_EQ(window.GetShapeTransformEditor().GetState().active, step.transform);
        EXPECT_EQ(window.GetAmplitudeTransformEditor().GetState().active, step.amplitude);
        // Delivered counts from the last time it was asked, so each step must post exactly one
        // change of its own.
        EXPECT_EQ(changes.Delivered(), 1);
    }
    EXPECT_EQ(generator.operations.transform.GetPointCount(), points);
}

TEST_F(AdvancedWindowTest, TheSwitchesFollowFlagsChangedMeanwhileAndAClickSetsOnlyItsOwn) {
    NSignalGenerator& generator = NewGenerator();
    NSignalGeneratorEditorAdvanced& window = Open(generator);
    // A preset or a state load turns the amplitude curve on while the window is open.
    generator.operations.amplitudeTransformEnable = true;
    NCaptionButton& shape = window.GetShapeTransformSwitch();
    shape.SetSwitched(true);
    // The window has not been told of the amplitude flag at this point. A handler that copied both
    // switches into the generator would turn that flag off again.
    shape.clickEvent.Call({nullptr, nullptr, &shape});
    EXPECT_TRUE(generator.operations.transformEnable);
    EXPECT_TRUE(generator.operations.amplitudeTransformEnable);

    generator.operations.transformEnable = false;
    // Actualise carries the values from the generator to the window: here one switch goes off and
    // the other on, each with the mark of its curve.
    window.Actualise();
    EXPECT_FALSE(shape.IsSwitched());
    EXPECT_TRUE(window.GetAmplitudeTransformSwitch().IsSwitched());
    EXPECT_FALSE(window.GetShapeTransformEditor().GetState().active);
    EXPECT_TRUE(window.GetAmplitudeTransformEditor().GetState().active);
}

TEST_F(AdvancedWindowTest, HarmonicTrackersCarryTheirTagsAndPostTheChangeWithTheirItems) {
    NSignalGenerator& generator = NewGenerator();
    NSignalGeneratorEditorAdvanced& window = Open(generator);
    // A tag is twice the index, plus one for a phase: tracker (6, 1) has tag 13 and tracker (1, 0)
    // has tag 2.
    for (int32_t k = 0; k < NSignalGeneratorEditorAdvanced::kAddedHarmonicCount; ++k) {
        EXPECT_EQ(window.GetHarmonicTag(window.GetHarmonicTracker(k, 0)), 2 * k);
        EXPECT_EQ(window.GetHarmonicTag(window.GetHarmonicTracker(k, 1)), 2 * k + 1);
    }
    // Identifiers start at 2 where the index starts at 0, so index 0 gives "2phase" and index 6
    // gives "8".
    EXPECT_EQ(window.GetHarmonicTracker(0, 1)->GetID(), NString("2phase"));
    EXPECT_EQ(window.GetHarmonicTracker(6, 0)->GetID(), NString("8"));
    // A control that is no harmonic tracker gives -1, which cannot be mistaken for a tag, as those
    // start at 0.
    EXPECT_EQ(window.GetHarmonicTag(&window), -1);

    NPostCounter changes(window);
    ItemRecorder items(window);
    window.GetHarmonicTracker(6, 1)->SetNormalizedValue(0.25, false);
    window.GetHarmonicTracker(1, 0)->SetNormalizedValue(1.0, false);
    EXPECT_DOUBLE_EQ(generator.operations.harmonicPhases[6], 0.25);
    EXPECT_DOUBLE_EQ(generator.operations.harmonicAmplitudes[1], 1.0);
    // The item is the tracker's index and not its tag: 6 for the phase with tag 13, 1 for the
    // level with tag 2. The pairs stand in the order of the two changes.
    const std::vector<std::pair<int, int>> expected{{1, 6}, {0, 1}};
    EXPECT_EQ(items.Take(), expected);
    EXPECT_EQ(changes.Delivered(), 2);
}

TEST_F(AdvancedWindowTest, ControlsBoundToTheGeneratorKeepNothingInTheWindowsState) {
    NSignalGenerator& generator = NewGenerator();
    generator.operations.skew = 0.5;
    NSignalGeneratorEditorAdvanced& window = Open(generator);
    NXMLItem state;
    window.SaveState(state);
    // The state was saved at a skew of 0.5. If it held the bound controls, loading it would bring
    // 0.5 back over this value.
    generator.operations.skew = -0.25;
    window.LoadState(state);
    EXPECT_DOUBLE_EQ(generator.operations.skew, -0.25);
}

TEST_F(AdvancedWindowTest, TheWindowOutlivesItsEditor) {
    NSignalGenerator& generator = NewGenerator();
    NWindow& host = MakeWindow({640, 420}, {0, 0}, "host");
    auto& editor = host.AddChild<NSignalGeneratorEditor>("siggen", generator, 0, 0);
    host.MakeLayout<NLayoutVertical>().AddControl(editor);
    Show(host);
    // The window gets the generator itself and the editor only as a second pointer, so it can go
    // on working once the editor is gone.
    NSignalGeneratorEditorAdvanced& window = Open(generator, &editor);
    // The editor is a child of the host and is deleted with it, while the advanced window stays
    // open.
    DeleteWindow(host);
    auto* skew = dynamic_cast<NControlValue*>(FindControl(window, "Skew"));
    ASSERT_NE(skew, nullptr);
    // The change runs after the editor's end, so nothing on its way may reach for the editor. The
    // tracker covers -1 to 1, hence 0.75 * 2 - 1 = 0.5.
    skew->SetNormalizedValue(0.75, false);
    Pump();
    EXPECT_DOUBLE_EQ(generator.operations.skew, 0.5);
}

TEST_F(AdvancedWindowTest, TheActiveMarkPaintsTheCaptionInTheHighlightColour) {
    NSignalGenerator& generator = NewGenerator();
    NSignalGeneratorEditorAdvanced& window = Open(generator);
    NPanel& panel = window.GetCustomSamplePanel();
    // Paints what is pending before it reads, so the pixel shows the panel's present state. The
    // point lies 4 pixels in from the left and 2 below the top border, inside the caption.
    const auto captionPixel = [&] {
        Desktop().PaintPending();
        return PixelAt(window, panel.GetWindowX() + 4, panel.GetWindowY() + NTestStyle::kBorder + 2);
    };
    EXPECT_EQ(captionPixel(), NTestStyle::kCaptionColor);
    ASSERT_TRUE(
        window.LoadCustomSampleFile(WriteFile("s.wav", sigtest::MakeWav(sigtest::Sine(8192, 64, 0.5)))));
    Pump();
    EXPECT_EQ(captionPixel(), NTestStyle::StdColor(NStdColor::Highlight));
}

} // namespace
