// The step sequencer window on the windowless desktop.
#include "data/xml/NXMLItem.h"
#include "dsp/siggen/NSignalGenerator.h"
#include "foundation/NRuntime.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/text/NFormatter.h"
#include "foundation/time/NRandom.h"
#include "graphics/NBitmap.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/controls/NControlValue.h"
#include "gui/graphs/NAxisRenderer.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/graphs/NStepSequencerEditor.h"
#include "gui/layout/NLayoutGrid.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NStatic.h"
#include "support/NGuiFixture.h"
#include "support/NPostCounter.h"
#include "support/NTestText.h"

#include <gtest/gtest.h>

#include <list>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the step sequencer window against a bare count and value array or against a generator whose
// steps it edits in place. Open hands the window to the fixture, notes it in opened_ and shows it.
// The tests then act through drawn bars, buttons, the count control or presets, and read the
// result from the caller's storage, the axis labels or the pixels. Generators made by NewGenerator
// live in the fixture, and its destructor deletes the windows before them.
class StepSequencerTest : public NGuiFixture {
protected:
    /// The windows go before the generators they show, which the tests make here.
    ~StepSequencerTest() override {
        // Members are destroyed after this body and the base class after the members, so windows
        // left to NGuiFixture would outlive generators_.
        for (NControl* window : opened_)
            if (window != nullptr)
                DeleteWindow(*window);
    }
    // A std::list keeps its elements in place, so references returned earlier, and the pointers
    // held by open windows, stay valid when another generator is added.
    NSignalGenerator& NewGenerator() { return generators_.emplace_back(); }
    // The window works directly on the caller's count and values, which is why tests can read the
    // results there without asking the window.
    NStepSequencerEditor& Open(int32_t& count, float* values, NSignalGenerator* generator) {
        auto& window = Adopt(std::make_unique<NStepSequencerEditor>(
            "StepSequencerEditor", NString("Step sequencer"), count, values, generator, nullptr));
        window.EditState().autoSaveState = false;
        opened_.push_back(&window);
        Show(window);
        return window;
    }
    // Passes the generator's own count and values along with it, so edits by the window land in
    // generator.steps.
    NStepSequencerEditor& Open(NSignalGenerator& generator) {
        return Open(generator.steps.count, generator.steps.values.data(), &generator);
    }
    static std::vector<std::string> Labels(const NAxisRendererList& axis) {
        std::vector<std::string> texts;
        for (const NAxisMark& mark : axis.GetMarks())
            texts.push_back(Utf8(mark.label->GetText()));
        return texts;
    }
    /// A left drag across the graph at a height given as a fraction of the plot, from step `first` to
    /// step `last`.
    void DrawBars(NStepSequencerEditor& window, int32_t first, int32_t last, double height) {
        NGraphEditor& editor = window.GetGraphEditor();
        const NRect plot = editor.GetPlotRectangle();
        const double width = plot.right - plot.left + 1;
        const int32_t n = window.GetCount();
        const auto xOf = [&](int32_t step) {
            // The middle of the step's column: with a plot 200 pixels wide and 8 steps, step 2
            // lies 2.5 * 200 / 8 = 62 pixels from the left edge.
            return plot.left + static_cast<int32_t>((step + 0.5) * width / n);
        };
        // Heights count upwards from the bottom while rows count downwards. A height h stands for
        // the value 2h - 1, so 0.75 draws 0.5 and 0.25 draws -0.5.
        const int32_t y = plot.bottom - static_cast<int32_t>(height * (plot.bottom - plot.top));
        MoveTo(editor, xOf(first), y);
        Desktop().PressButton(kModLeftButton);
        // Stops in each column in turn, so no step depends on the graph filling in columns that
        // the pointer jumped over.
        for (int32_t step = first; step <= last; ++step)
            MoveTo(editor, xOf(step), y);
        Desktop().ReleaseButton(kModLeftButton);
        Pump();
    }
    std::list<NSignalGenerator> generators_;
    // Not owned: Adopt gives the windows to the fixture. The destructor uses this list for the
    // order of deletion.
    std::vector<NControl*> opened_;
};

TEST_F(StepSequencerTest, WithoutAGeneratorOnlyCountAndValues) {
    int32_t count = 40;
    std::array<float, 32> values{};
    NStepSequencerEditor& window = Open(count, values.data(), nullptr);
    // The array has 32 entries, so opening the window cuts the caller's 40 down to 32.
    EXPECT_EQ(count, 32);
    // Palette, base switch and random buttons belong to a generator, so without one the getters
    // return null.
    EXPECT_EQ(window.GetPalette(), nullptr);
    EXPECT_EQ(window.GetBaseSwitch(), nullptr);
    EXPECT_EQ(window.GetRandomValuesButton(), nullptr);
    // The caption holds the preset bar alone.
    std::vector<std::string> captionIds;
    for (const NCaptionButton* button : window.GetCaptionButtons())
        captionIds.push_back(Utf8(button->GetID()));
    EXPECT_EQ(captionIds,
              (std::vector<std::string>{"Random", "presetbutton", "presetprevious", "presetnext"}));
    EXPECT_FALSE(window.GetGraphEditor().GetOption(NGraphEditor::ZoomX));
    EXPECT_FALSE(window.GetGraphEditor().GetOption(NGraphEditor::ZoomY));

    window.GetCountControl().SetNormalizedValue(0.0, false);
    Pump();
    // The low end of the control is 2 steps, not 0 or 1.
    EXPECT_EQ(count, 2);
    // The marks stand at the borders of the steps, so there is one more than there are steps.
    const std::vector<std::string> expected{"0", "1", "2"};
    EXPECT_EQ(Labels(window.GetStepAxis()), expected);
    DrawBars(window, 0, 1, 0.75);
    // The bar's height comes from whole pixels, hence the tolerance.
    EXPECT_NEAR(values[0], 0.5F, 0.05F);
    EXPECT_NEAR(values[1], 0.5F, 0.05F);
    // The third value lies beyond the count and must stay untouched.
    EXPECT_EQ(values[2], 0.0F);
}

TEST_F(StepSequencerTest, ThePaletteHoldsTheThirtySevenTypesAndAPickedTypeGoesToTheDrawnSteps) {
    NSignalGenerator& generator = NewGenerator();
    generator.steps.count = 8;
    NStepSequencerEditor& window = Open(generator);
    ASSERT_NE(window.GetPalette(), nullptr);
    for (int32_t type = 0; type < NStepSequencerEditor::kTypeCount; ++type) {
        NButton* button = window.GetTypeButton(type);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetID(), "Type" + NIntegerToString(type));
        const NBitmap* thumbnail = window.GetThumbnail(type);
        ASSERT_NE(thumbnail, nullptr);
        EXPECT_EQ(thumbnail->Width(), 32);
        EXPECT_EQ(thumbnail->Height(), 32);
    }
    // "Type0" above the grid of the others.
    EXPECT_LT(window.GetTypeButton(0)->GetYInParent() + window.GetTypeButton(0)->GetHeight(),
              window.GetTypeButton(1)->GetYInParent() + 1);
    // Types 1 and 4 share a row and 5 starts the next, so the grid is four buttons wide.
    EXPECT_EQ(window.GetTypeButton(1)->GetYInParent(), window.GetTypeButton(4)->GetYInParent());
    EXPECT_LT(window.GetTypeButton(4)->GetYInParent(), window.GetTypeButton(5)->GetYInParent());

    // Nothing picked: only the values change.
    DrawBars(window, 2, 3, 0.9);
    EXPECT_EQ(generator.steps.types[2], 0);
    ClickAt(*window.GetTypeButton(5), 3, 3);
    Pump();
    EXPECT_TRUE(window.GetTypeButton(5)->IsSwitched());
    EXPECT_EQ(window.GetGraph().GetSelectedType(), 5);
    // With a type picked the same drag writes both the value and the type of each step it crosses;
    // step 4 is outside the drag and keeps type 0.
    DrawBars(window, 2, 3, 0.25);
    EXPECT_EQ(generator.steps.types[2], 5);
    EXPECT_EQ(generator.steps.types[3], 5);
    EXPECT_EQ(generator.steps.types[4], 0);
    EXPECT_NEAR(generator.steps.values[2], -0.5F, 0.05F);

    // A second click switches the type off again.
    ClickAt(*window.GetTypeButton(5), 3, 3);
    Pump();
    // -1 means that no type is picked, as 0 is a type of its own.
    EXPECT_EQ(window.GetGraph().GetSelectedType(), -1);
}

TEST_F(StepSequencerTest, RandomValuesAndShapesChangeOnlyTheCountSteps) {
    NSignalGenerator& generator = NewGenerator();
    generator.steps.count = 4;
    // A value that is easy to recognise shows below that the steps beyond the count were left
    // alone.
    generator.steps.values.fill(0.125F);
    NStepSequencerEditor& window = Open(generator);
    NPostCounter changes(window);

    // Both draw from the shared 32-bit state: values from bits 16 to 30, types from all upper 16 bits.
    NRandomState32& shared = NRuntime::Get().Random32();
    // Peek reads the state without advancing it. The test steps its own copy in parallel, so the
    // window must draw exactly once per step and in step order.
    uint32_t x = shared.Peek();
    NOnClickParams click{};
    window.OnRandomValues(click);
    for (size_t i = 0; i < 4; ++i) {
        x = NRandomState32::Step(x);
        // Fifteen bits less 16383 give -16383 to 16384, and the division maps these to about
        // -0.99994 to 1.0.
        EXPECT_EQ(generator.steps.values[i],
                  static_cast<float>((static_cast<int32_t>((x >> 16) & 0x7FFF) - 16383) / 16384.0));
    }
    for (size_t i = 4; i < 32; ++i)
        EXPECT_EQ(generator.steps.values[i], 0.125F);
    window.OnRandomShapes(click);
    for (size_t i = 0; i < 4; ++i) {
        // x carries on from the first handler. The types match only if that handler drew four
        // numbers, one per counted step, and not 32.
        x = NRandomState32::Step(x);
        // The remainder keeps the type within 0 to 36.
        EXPECT_EQ(generator.steps.types[i], static_cast<int8_t>((x >> 16) % 37));
    }
    for (size_t i = 4; i < 32; ++i)
        EXPECT_EQ(generator.steps.types[i], 0);
    // Each handler announces its change once, not once per step.
    EXPECT_EQ(changes.Delivered(), 2);
}

TEST_F(StepSequencerTest, CancelRestoresCountValuesAndTypes) {
    NSignalGenerator& generator = NewGenerator();
    generator.steps.count = 6;
    // A copy, taken before the window can change anything.
    const auto values = generator.steps.values;
    NStepSequencerEditor& window = Open(generator);
    window.GetCountControl().SetNormalizedValue(1.0, false);
    Pump();
    NOnClickParams click{};
    window.OnRandomValues(click);
    window.OnRandomShapes(click);
    // Makes sure that the count really changed, so that Cancel has something to restore.
    ASSERT_EQ(generator.steps.count, 32);
    ClickAt(*window.GetButtonBar().cancel, 3, 3);
    Pump();
    EXPECT_EQ(generator.steps.count, 6);
    EXPECT_EQ(generator.steps.values, values);
    EXPECT_EQ(generator.steps.types, decltype(generator.steps.types){});
    // Six steps have seven borders: the axis has to follow the restored count as well.
    EXPECT_EQ(window.GetStepAxis().GetMarks().size(), 7U);
}

TEST_F(StepSequencerTest, BaseOnZeroPercentMovesTheBaselineAndTheAxis) {
    NSignalGenerator& generator = NewGenerator();
    generator.steps.baseLowest = false;
    NStepSequencerEditor& window = Open(generator);
    NCaptionButton* base = window.GetBaseSwitch();
    ASSERT_NE(base, nullptr);
    // Each entry pairs the switch state with the first and last label expected on the percent
    // axis. Switching on and then off covers both directions.
    const std::vector<std::pair<bool, std::pair<std::string, std::string>>> steps{{true, {"0%", "100%"}},
                                                                                  {false, {"-100%", "100%"}}};
    for (const auto& [on, ends] : steps) {
        // The state is set first and the click is raised by hand, so that the handler finds the
        // new state.
        base->SetSwitched(on);
        base->clickEvent.Call({nullptr, nullptr, base});
        EXPECT_EQ(generator.steps.baseLowest, on);
        // Two scales meet here: the reset value is in stored units, where -1 is the lowest, while
        // the lower end of the axis is 0 for 0% or -1 for -100%.
        EXPECT_EQ(window.GetGraph().GetResetValue(), on ? -1.0 : 0.0);
        EXPECT_EQ(window.GetGraphEditor().GetMinY(), on ? 0.0 : -1.0);
        const std::vector<std::string> labels = Labels(window.GetPercentAxis());
        ASSERT_FALSE(labels.empty());
        EXPECT_EQ(labels.front(), ends.first);
        EXPECT_EQ(labels.back(), ends.second);
    }
}

TEST_F(StepSequencerTest, PresetsLoadWithinTheirRangesWhateverTheyHold) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> attributes;
        /// -1: any count within 2 .. 32.
        int32_t count;
        float item0;
        int32_t type0;
        // Compared when the loaded count exceeds 5; with a count of 2 the check below is skipped.
        int32_t type5;
    };
    // Numbers out of range go to the nearest limit: a count of 40 becomes 32 and -5 becomes 2,
    // type 99 becomes 36 and -3 becomes 0. A count that is missing or not a number leaves the 8
    // set below, and an unreadable type gives 0.
    const Case cases[] = {
        {"plain", {{"Count", "6"}, {"Item0", "0.5"}, {"Types0", "3"}}, 6, 0.5F, 3, 0},
        {"count too large", {{"Count", "40"}, {"Types5", "7"}}, 32, 0.0F, 0, 7},
        {"count negative", {{"Count", "-5"}, {"Types0", "99"}}, 2, 0.0F, 36, 9},
        {"count text", {{"Count", "many"}, {"Types0", "-3"}}, 8, 0.0F, 0, 0},
        {"no count", {{"Item0", "nan"}, {"Types0", "x"}}, 8, 0.0F, 0, 0},
        {"huge values",
         {{"Count", "99999999999999999999"}, {"Item0", "1e30"}, {"Item1", "-inf"}},
         -1,
         1.0F,
         0,
         0},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        NSignalGenerator& generator = NewGenerator();
        generator.steps.count = 8;
        // Step 5 starts with a type so that "plain" can show that a step without a "Types" entry
        // goes back to 0.
        generator.steps.types[5] = 9;
        NStepSequencerEditor& window = Open(generator);
        NXMLItem preset("preset");
        for (const auto& [name, value] : item.attributes)
            preset.SetAttribute(name, value);
        EXPECT_TRUE(window.LoadPreset(preset, nullptr));
        // For a count too large for an integer just the range is fixed, not which value within it
        // comes out.
        if (item.count >= 0) {
            EXPECT_EQ(generator.steps.count, item.count);
        }
        EXPECT_GE(generator.steps.count, 2);
        EXPECT_LE(generator.steps.count, 32);
        // "0.5" is taken as it is, "1e30" is limited to 1 and "nan" gives 0.
        EXPECT_EQ(generator.steps.values[0], item.item0);
        // This also covers "-inf", which gives 0 and not the lower limit of -1.
        EXPECT_EQ(generator.steps.values[1], 0.0F);
        if (generator.steps.count > 5) {
            EXPECT_EQ(generator.steps.types[5], item.type5);
        }
        EXPECT_EQ(generator.steps.types[0], item.type0);
        // The axis must be rebuilt for the count that was accepted, not for the one in the preset.
        EXPECT_EQ(window.GetStepAxis().GetMarks().size(), static_cast<size_t>(generator.steps.count + 1));
        Pump();
        DeleteWindow(window);
    }
}

TEST_F(StepSequencerTest, APresetThatFailsHalfWayLeavesCountValuesAndTypesAsTheyWere) {
    // "Count" and the first entries read well; a sub-item without its "value" throws afterwards.
    struct Case {
        const char* name;
        const char* broken;
    };
    // One entry breaks among the values and one among the types, so a failure in either part must
    // leave all three untouched.
    const Case cases[] = {{"a value", "Item20"}, {"a type", "Types1"}};
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        NSignalGenerator& generator = NewGenerator();
        generator.steps.count = 8;
        generator.steps.values[0] = 0.25F;
        generator.steps.types[0] = 4;
        NStepSequencerEditor& window = Open(generator);
        NXMLItem preset("preset");
        preset.SetAttribute("Count", "3");
        preset.SetAttribute("Item0", "-0.5");
        preset.SetAttribute("Types0", "9");
        // A sub-item of this name stands in for the attribute, but without the "value" that the
        // loader needs.
        preset.AddSubItem(item.broken);
        EXPECT_ANY_THROW(window.LoadPreset(preset, nullptr));
        // The valid "3", "-0.5" and "9" must not show: nothing may reach the generator until the
        // whole preset has been read.
        EXPECT_EQ(generator.steps.count, 8);
        EXPECT_EQ(generator.steps.values[0], 0.25F);
        EXPECT_EQ(generator.steps.types[0], 4);
        // Still 8 + 1 marks; an axis already rebuilt for three steps would have 4.
        EXPECT_EQ(window.GetStepAxis().GetMarks().size(), 9U);
        DeleteWindow(window);
    }
}

TEST_F(StepSequencerTest, StoredPresetsLeaveTypeZeroOutAndLoadBack) {
    NSignalGenerator& generator = NewGenerator();
    generator.steps.count = 4;
    generator.steps.values[1] = -0.25F;
    generator.steps.types[2] = 11;
    NStepSequencerEditor& window = Open(generator);
    NXMLItem preset("preset");
    ASSERT_TRUE(window.StoreNewPreset(preset, 0, nullptr, true));
    EXPECT_EQ(Utf8(preset.GetAttributeOr("Count", "")), "4");
    // Values beyond the count of 4 are stored too, so raising the count after loading brings them
    // back.
    EXPECT_TRUE(preset.HasAttribute("Item31"));
    // A missing type loads as 0, so leaving it out loses nothing.
    EXPECT_FALSE(preset.HasAttribute("Types0"));
    EXPECT_EQ(Utf8(preset.GetAttributeOr("Types2", "")), "11");

    // A fresh generator, so the -0.25 and the 11 below can have come from the preset alone.
    NSignalGenerator& other = NewGenerator();
    NStepSequencerEditor& loader = Open(other);
    ASSERT_TRUE(loader.LoadPreset(preset, nullptr));
    EXPECT_EQ(other.steps.count, 4);
    EXPECT_EQ(other.steps.values[1], -0.25F);
    EXPECT_EQ(other.steps.types[2], 11);
}

TEST_F(StepSequencerTest, TheGraphFillsFromTheBottomUpToTheRenderedSequence) {
    NSignalGenerator& generator = NewGenerator();
    generator.steps.count = 2;
    generator.steps.baseLowest = false;
    generator.steps.values.fill(-1.0F);
    NStepSequencerEditor& window = Open(generator);
    NGraphEditor& editor = window.GetGraphEditor();
    const NRect plot = editor.GetPlotRectangle();
    // The plot has to be high enough for the samples at a quarter and three quarters to lie well
    // apart from the middle.
    ASSERT_GT(plot.bottom - plot.top, 20);
    // A pixel in the middle column at a height given as a fraction of the plot.
    const auto pixel = [&](double height) {
        // The test changes the values behind the window's back, so it has to ask for a repaint and
        // pump before it reads a pixel.
        editor.InvalidateInWindow();
        Pump();
        return PixelAt(window, editor.GetWindowX() + (plot.left + plot.right) / 2,
                       editor.GetWindowY() + plot.bottom -
                           static_cast<int32_t>(height * (plot.bottom - plot.top)));
    };
    // All values are -1 here, so no bar has any height and both samples give the empty background.
    const NColor emptyLow = pixel(0.25);
    const NColor emptyHigh = pixel(0.75);
    // -1 renders at the bottom (0 %), 0 in the middle, 1 at the top.
    generator.steps.values.fill(0.0F);
    // A value of 0 fills the lower half: the sample at a quarter changes, the one at three
    // quarters does not.
    EXPECT_NE(pixel(0.25), emptyLow);
    EXPECT_EQ(pixel(0.75), emptyHigh);
    // At 1 the fill reaches the top and covers the upper sample too.
    generator.steps.values.fill(1.0F);
    EXPECT_NE(pixel(0.75), emptyHigh);
}

} // namespace
