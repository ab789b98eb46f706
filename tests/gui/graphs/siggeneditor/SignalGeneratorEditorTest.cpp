// The signal-generator editor on the windowless desktop.
#include "data/files/NFileSystem.h"
#include "data/xml/NXMLItem.h"
#include "dsp/siggen/NSignalGenerator.h"
#include "dsp/siggen/NSignalGeneratorTables.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/threads/NSynchronizer.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/controls/NControlValue.h"
#include "gui/graphs/NAxisRenderer.h"
#include "gui/graphs/NEnvelopeEditor.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/graphs/NSignalGeneratorEditor.h"
#include "gui/graphs/NSignalGeneratorEditorAdvanced.h"
#include "gui/graphs/NSignalGeneratorViewer.h"
#include "gui/graphs/NStepSequencerEditor.h"
#include "gui/layout/NLayoutGrid.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NMeasuringDrawer.h"
#include "gui/widgets/NMenu.h"
#include "gui/widgets/NStatic.h"
#include "presets/NPresetNamePrompt.h"
#include "support/NGuiFixture.h"
#include "support/NPostCounter.h"
#include "support/NTestText.h"
#include "values/NUnitTexts.h"
#include "values/NValue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

/// Records the numbered changes of an editor once delivered.
class EditorEvents : public NEventTarget {
public:
    // Subscribes to the numbered change event alone; the plain change is counted apart, by
    // NPostCounter.
    explicit EditorEvents(NSignalGeneratorEditor& editor) {
        editor.GetChangeEvent().AddHandler(this, &EditorEvents::OnChange);
    }
    // Stored as plain ints, event number first and item second, so that a failed comparison prints
    // readable pairs.
    void OnChange(NOnSpecialEditorChangeParams& params) {
        events.push_back({static_cast<int>(params.event), params.item});
    }
    // Runs the queue first, because the events are posted and not called at once, then hands over
    // the list and empties it. Each call thus reports only the changes since the last one.
    std::vector<std::pair<int, int>> Take() {
        gEventProcessor.ProcessEvents();
        return std::exchange(events, {});
    }
    std::vector<std::pair<int, int>> events;
};

class SignalGeneratorEditorTest : public NGuiFixture {
protected:
    // Every call makes a window of its own, so a test may show several editors side by side. The
    // window is activated and the queue run before the editor is returned, which readies it for
    // mouse input.
    NSignalGeneratorEditor& ShowEditor(NSignalGenerator& generator, int32_t kind = 0, int32_t wide = 0) {
        NWindow& window = MakeWindow({640, 420});
        auto& editor = window.AddChild<NSignalGeneratorEditor>("siggen", generator, kind, wide);
        window.MakeLayout<NLayoutVertical>().AddControl(editor);
        Show(window);
        window.ActivateWindow();
        Pump();
        window_ = &window;
        return editor;
    }
    // The identifier must belong to a value control below the editor: the result of the cast is
    // used without a check.
    NControlValue& Row(NSignalGeneratorEditor& editor, const char* id) {
        return *dynamic_cast<NControlValue*>(FindControl(editor, id));
    }
    // Index 0 is the shape button, 1 the convert button and 2 the harmonics button.
    NButton& Button(NSignalGeneratorEditor& editor, int index) {
        // The three buttons of the mode column share their identifier; they are the first children.
        return *dynamic_cast<NButton*>(editor.GetChildren()[index]);
    }

    // The window of the latest ShowEditor call, null before the first.
    NWindow* window_ = nullptr;
};

TEST_F(SignalGeneratorEditorTest, ALinkWorksOnItsMasterAStandaloneGeneratorOnTheEditorsOwn) {
    NSignalGenerator master;
    NSignalGenerator link;
    link.SetMaster(&master);
    auto& linked = ShowEditor(link);
    EXPECT_EQ(&linked.GetWorkingGenerator(), &master);
    EXPECT_FALSE(linked.OwnsWorkingGenerator());
    EXPECT_EQ(&linked.GetViewer().GetDisplayedGenerator(), &master);
    EXPECT_EQ(linked.GetPresetManager().GetManagedObject(), &master);
    // The viewer edits the phase in place, so its value must be the master's own field and not one
    // of the link.
    EXPECT_EQ(linked.GetViewer().GetEditableValue(), &master.operations.phase);

    // As the description loader does: a temporary standalone generator, gone right after the editor.
    auto temporary = std::make_unique<NSignalGenerator>();
    temporary->shapePosition = 9.0;
    auto& fresh = ShowEditor(*temporary);
    // Ended before anything is checked, so all that follows shows an editor that keeps no hold on
    // the generator it was given.
    temporary.reset();
    EXPECT_TRUE(fresh.OwnsWorkingGenerator());
    EXPECT_EQ(fresh.GetWorkingGenerator().shapePosition, 5.0) << "a clear copy flag: the defaults, a sine";
    EXPECT_EQ(&fresh.GetViewer().GetDisplayedGenerator(), &fresh.GetWorkingGenerator());
    EXPECT_EQ(fresh.GetPresetManager().GetManagedObject(), &fresh.GetWorkingGenerator());
    MoveTo(fresh.GetViewer(), 30, 30);
    // One wheel step over the viewer moves the phase by 0.01. It must arrive in the editor's own
    // generator, as the temporary one is gone.
    Desktop().TurnWheel(120);
    EXPECT_NEAR(fresh.GetWorkingGenerator().operations.phase, 0.01, 1e-12);

    auto copied = std::make_unique<NSignalGenerator>();
    copied->shapePosition = 9.0;
    // The flag decides what the editor's own generator starts with: set, it takes over the values,
    // here shape 9, and the flag itself; clear, it starts from the defaults.
    copied->SetCopyFlag(true);
    auto& copy = ShowEditor(*copied);
    copied.reset();
    EXPECT_EQ(copy.GetWorkingGenerator().shapePosition, 9.0);
    EXPECT_TRUE(copy.GetWorkingGenerator().GetCopyFlag());
    copy.GetWorkingGenerator().UpdateTable(); // guarded by its own lock, not the copied one's
}

TEST_F(SignalGeneratorEditorTest, TheModeButtonsSwitchPanelsAndTheGeneratorsMode) {
    NSignalGenerator master;
    NSignalGenerator link;
    link.SetMaster(&master);
    auto& editor = ShowEditor(link);
    // The three buttons are taken once and used throughout: switching the mode shows and hides
    // panels but makes no new buttons.
    NButton& shapeButton = Button(editor, 0);
    NButton& convert = Button(editor, 1);
    NButton& harmonicsButton = Button(editor, 2);
    EXPECT_TRUE(shapeButton.IsSwitched());
    EXPECT_FALSE(harmonicsButton.IsSwitched());
    EXPECT_TRUE(editor.GetShapePanel().GetState().visible);
    EXPECT_FALSE(editor.GetHarmonicsPanel().GetState().visible);
    // Converting goes from shape to harmonics, so the button is enabled in the normal mode alone.
    EXPECT_TRUE(convert.GetState().enabled);

    NPostCounter changes(editor);
    ClickAt(harmonicsButton, 4, 4);
    Pump();
    EXPECT_EQ(master.mode, NSignalGeneratorMode::Harmonics);
    EXPECT_TRUE(harmonicsButton.IsSwitched());
    EXPECT_FALSE(shapeButton.IsSwitched());
    EXPECT_TRUE(editor.GetHarmonicsPanel().GetState().visible);
    EXPECT_FALSE(editor.GetShapePanel().GetState().visible);
    EXPECT_FALSE(convert.GetState().enabled);
    // At least one change, as the test does not fix how many a mode switch may post.
    EXPECT_GE(changes.Delivered(), 1);

    // A mode that is neither shows no panel.
    master.mode = static_cast<NSignalGeneratorMode>(7);
    // The mode was written behind the editor's back, and the buttons and panels follow only when
    // the editor is told to read the generator again.
    editor.Actualise();
    EXPECT_FALSE(shapeButton.IsSwitched());
    EXPECT_FALSE(harmonicsButton.IsSwitched());
    EXPECT_FALSE(editor.GetShapePanel().GetState().visible);
    EXPECT_FALSE(editor.GetHarmonicsPanel().GetState().visible);
    EXPECT_FALSE(convert.GetState().enabled);

    // The convert button takes the shape's harmonics and switches to harmonics mode.
    master.mode = NSignalGeneratorMode::Normal;
    master.shapePosition = 12.0; // a saw: many harmonics
    // Needed before the click: the convert button is disabled from the unknown mode above and
    // would not take the click until the editor has seen the normal mode.
    editor.Actualise();
    ClickAt(convert, 4, 4);
    Pump();
    EXPECT_EQ(master.mode, NSignalGeneratorMode::Harmonics);
    // Conversion must fill in more than the first magnitude, which shows that the saw was
    // analysed.
    EXPECT_GT(master.harmonics.magnitudes[1], 0.1f);
    EXPECT_TRUE(editor.GetHarmonicsPanel().GetState().visible);
}

TEST_F(SignalGeneratorEditorTest, RowsAreFourRowsOfThreeOrTwoRowsOfFive) {
    struct Case {
        int32_t kind;
        int32_t wide;
        int32_t columns;
        // The value controls in the grid, cell by cell, row by row ("" for a skipped or other cell).
        std::vector<std::vector<const char*>> cells;
    };
    // The first two numbers go to the editor's constructor, the third is the expected column
    // count. Kind 2 turns wide at 0 where kind 0 does not, and the rows of the wide grid hold two
    // settings each.
    const Case cases[] = {
        {0,
         0,
         3,
         {{"ShapeLabel", "Shape", ""},
          {"EnvelopeDepthLabel", "EnvelopeDepth", "edit"},
          {"StepDepthLabel", "StepDepth", "edit"},
          {"SmoothnessLabel", "Smoothness", ""}}},
        {1,
         5,
         5,
         {{"ShapeLabel", "Shape", "EnvelopeDepthLabel", "EnvelopeDepth", "edit"},
          {"SmoothnessLabel", "Smoothness", "StepDepthLabel", "StepDepth", "edit"}}},
        // Value buttons are wide unless the flag is negative; other kinds take a negative flag as 0.
        {2,
         0,
         5,
         {{"ShapeLabel", "Shape", "EnvelopeDepthLabel", "EnvelopeDepth", "edit"},
          {"SmoothnessLabel", "Smoothness", "StepDepthLabel", "StepDepth", "edit"}}},
        {2,
         -1,
         3,
         {{"ShapeLabel", "Shape", ""},
          {"EnvelopeDepthLabel", "EnvelopeDepth", "edit"},
          {"StepDepthLabel", "StepDepth", "edit"},
          {"SmoothnessLabel", "Smoothness", ""}}},
        {0,
         -3,
         3,
         {{"ShapeLabel", "Shape", ""},
          {"EnvelopeDepthLabel", "EnvelopeDepth", "edit"},
          {"StepDepthLabel", "StepDepth", "edit"},
          {"SmoothnessLabel", "Smoothness", ""}}},
    };
    for (const Case& c : cases) {
        // Ends with each pass while its window stays open. That is possible because an editor of a
        // generator without a master works on one of its own.
        NSignalGenerator generator;
        auto& editor = ShowEditor(generator, c.kind, c.wide);
        NControl& trackers = *FindControl(editor, "Trackers");
        // The grid is the last of the layouts that the "Trackers" control holds.
        auto* grid = dynamic_cast<NLayoutGrid*>(trackers.GetLayouts()[trackers.GetLayouts().GetCount() - 1]);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetColumnCount(), c.columns) << c.kind << " " << c.wide;
        EXPECT_EQ(editor.IsWide(), c.columns == 5);
        for (size_t row = 0; row < c.cells.size(); ++row)
            for (size_t column = 0; column < c.cells[row].size(); ++column) {
                // GetCell takes the column first and the row second, the other way round from the
                // table of expected cells.
                NControl* cell = grid->GetCell(static_cast<int32_t>(column), static_cast<int32_t>(row));
                const std::string expected = c.cells[row][column];
                // A blank entry means that the cell is not looked at; it does not claim that the
                // cell is empty.
                if (expected.empty())
                    continue;
                ASSERT_NE(cell, nullptr) << c.kind << " " << c.wide << " " << row << "," << column;
                EXPECT_EQ(Utf8(cell->GetID()), expected) << c.kind << " " << c.wide;
            }
        // The main shape row takes no typed text, and a tracker shows no value button.
        const uint8_t options = Row(editor, "Shape").GetOptions();
        EXPECT_EQ(options & NControlValue::kTextEntry, 0);
        // Kind 2 is the one made of value buttons, so the check would not hold for it.
        if (c.kind != 2) {
            EXPECT_EQ(options & NControlValue::kValueButton, 0);
        }
        // In one cell it asks for room for its text, two shapes' names with their shares.
        if (c.columns != 5)
            continue;
        NControlValue& shape = Row(editor, "Shape");
        // The minimal size is computed on request, so this has to run before it is read below.
        shape.ComputeMinimalSizes();
        const NMeasuringDrawer drawer(shape);
        ASSERT_NE(drawer.Get(), nullptr);
        // Positions between two whole numbers are mixes: 2.5 lies halfway between shapes 2 and 3,
        // so its text names both with their shares and needs more room than a single name.
        for (const double position : {2.5, 9.5, 12.5}) {
            const NString text = NSignalGeneratorShapeToText(position, NStandardShapeNames());
            // Measured with the control's own drawer, so text and control are compared under the
            // same font and style.
            EXPECT_GE(shape.GetMinimalSize().width, NMakeTextContent(text)->GetNeededWidth(*drawer.Get()))
                << Utf8(text) << " " << c.kind << " " << c.wide;
        }
    }
}

TEST_F(SignalGeneratorEditorTest, UserChangesPostTheirNumberedEvents) {
    NSignalGenerator master;
    NSignalGenerator link;
    link.SetMaster(&master);
    auto& editor = ShowEditor(link);
    // Made once the editor is shown, so the lists below start with the first change of the test.
    EditorEvents events(editor);
    NPostCounter changes(editor);

    NControlValue& smoothness = Row(editor, "Smoothness");
    smoothness.SetNormalizedValue(0.5, false);
    Pump();
    EXPECT_EQ(master.smoothness, 0.5);
    // Exactly one numbered event: 1 stands for a changed row, with item 0. The plain change below
    // comes as well, but its number is left open.
    EXPECT_EQ(events.Take(), (std::vector<std::pair<int, int>>{{1, 0}}));
    EXPECT_GE(changes.Delivered(), 1);

    MoveTo(editor.GetViewer(), 30, 30);
    Desktop().TurnWheel(120);
    Pump();
    // Event 2 is the phase moved in the viewer. Had the smoothness change left something behind,
    // it would appear in this list too.
    EXPECT_EQ(events.Take(), (std::vector<std::pair<int, int>>{{2, 0}}));

    master.mode = NSignalGeneratorMode::Harmonics;
    // The "Random" button sits among the harmonics, so that panel has to be visible before the
    // click can reach it.
    editor.Actualise();
    Pump();
    ClickAt(*FindControl(editor, "Random"), 4, 4);
    Pump();
    EXPECT_EQ(events.Take(), (std::vector<std::pair<int, int>>{{5, 0}}));

    // A bar drawn at the left end of the magnitudes: bar 0.
    NGraphEditor& magnitudes = editor.GetMagnitudeEditor();
    // The plot is smaller than the editor around it, so the point is taken from the plot's own
    // corner: 1 pixel from the left falls on bar 0, and 2 from the top gives nearly the full
    // height.
    const NRect plot = magnitudes.GetPlotRectangle();
    MoveTo(magnitudes, plot.left + 1, plot.top + 2);
    Desktop().PressButton(kModLeftButton);
    Desktop().ReleaseButton(kModLeftButton);
    Pump();
    const auto drawn = events.Take();
    // One press and release may post more than one event. The list must hold something before its
    // front is read, and only the first entry is compared.
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front(), (std::pair<int, int>{10, 0}));
    // Drawn 2 pixels below the top, the bar comes out just under 1, hence a bound of 0.9 and no
    // exact value.
    EXPECT_GT(master.harmonics.magnitudes[0], 0.9f);
}

TEST_F(SignalGeneratorEditorTest, TheHarmonicsAxisLabelsTheCount) {
    NSignalGenerator master;
    NSignalGenerator link;
    link.SetMaster(&master);
    // Set before the editor is made, so the first labels come from the editor's own start and not
    // from an update.
    master.harmonics.count = 1;
    master.mode = NSignalGeneratorMode::Harmonics;
    auto& editor = ShowEditor(link);
    auto* labels =
        dynamic_cast<NAxisRendererList*>(editor.GetMagnitudeEditor().GetAxisRenderer(NGraphEditor::Axis::X));
    ASSERT_NE(labels, nullptr);
    // A count of n has n + 1 marks, from 0 to n: here just the two ends.
    ASSERT_EQ(labels->GetMarks().size(), 2u);
    EXPECT_EQ(labels->GetMarks()[0].position, 0.0);
    EXPECT_EQ(labels->GetMarks()[1].position, 1.0);
    // Both graphs use one and the same label list, so a change of the count cannot leave them with
    // different labels.
    EXPECT_EQ(editor.GetPhaseEditor().GetAxisRenderer(NGraphEditor::Axis::X), labels);
    EXPECT_FALSE(editor.GetMagnitudeEditor().GetOption(NGraphEditor::ZoomX));
    EXPECT_FALSE(editor.GetMagnitudeEditor().GetOption(NGraphEditor::BottomLabels));

    // Count 4 through its tracker: labels 0 .. 4.
    NControlValue& count = Row(editor, "Count");
    // Setting the text changes the value, and PostChange then reports it as an edit would.
    count.GetValue()->SetText(NString("4"));
    count.PostChange();
    Pump();
    EXPECT_EQ(master.harmonics.count, 4);
    // Read through the pointer taken at the start: the editor refills its list for a new count,
    // and the graphs keep the same renderer.
    EXPECT_EQ(labels->GetMarks().size(), 5u);
}

TEST_F(SignalGeneratorEditorTest, TheSignalTypeMenuSetsAShapeAndRendersItsPreviewsOnce) {
    NSignalGenerator master;
    NSignalGenerator link;
    link.SetMaster(&master);
    // A mix of two shapes, so that choosing any whole shape in the menu is a visible change.
    master.shapePosition = 2.5;
    auto& editor = ShowEditor(link);
    EditorEvents events(editor);
    NControl& viewer = editor.GetViewer();
    ClickAt(viewer, 30, 30, kModRightButton);
    Pump();
    // Asked for only after the right click, which is what opens the menu.
    NMenu* menu = editor.GetSignalTypeMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetColumnCount(), 2);
    EXPECT_EQ(menu->GetItemList()->GetCount(), 16 + 2 + 2);
    // The pointer is kept to be compared with the one after the second opening; the preview
    // belongs to the editor.
    const NBitmap* sine = editor.GetPreview(5);
    ASSERT_NE(sine, nullptr);
    EXPECT_EQ(sine->Width(), 54);
    EXPECT_EQ(sine->Height(), 25);
    // Menu item 5 is the shape with number 5, the sine, so the same index serves for preview, row
    // and expected value.
    const NRect sineRow = menu->GetItemRectangle(5);
    ClickAt(*menu, sineRow.left + 4, sineRow.top + 2);
    Pump();
    EXPECT_EQ(master.shapePosition, 5.0);
    EXPECT_EQ(Utf8(Row(editor, "Shape").GetValue()->GetText()), "Sine");
    EXPECT_EQ(events.Take().size(), 0u) << "a menu choice posts the plain change only";

    ClickAt(viewer, 30, 30, kModRightButton);
    Pump();
    // The same address as before means the bitmap was kept; a new drawing would have replaced it.
    EXPECT_EQ(editor.GetPreview(5), sine) << "the second opening draws no new previews";
    // Closes the menu without a choice, after which the shape must be as it was.
    editor.GetSignalTypeMenu()->Cancel();
    Pump();
    EXPECT_EQ(master.shapePosition, 5.0);
}

// Takes the place of the dialog that asks for a preset's name: it fills in the text and returns
// true, as if the user had accepted.
bool NameItMine(const NString&, NString& text, NObject*) {
    text = NString("Mine");
    return true;
}

TEST_F(SignalGeneratorEditorTest, PresetsGoThroughTheWorkingGeneratorsManager) {
    NSignalGenerator master;
    NSignalGenerator link;
    link.SetMaster(&master);
    auto& editor = ShowEditor(link);
    auto& manager = editor.GetPresetManager();
    EXPECT_EQ(Utf8(manager.GetLibraryName()), "NSignalGenerator");
    // A file left by an earlier run would put other presets ahead of this one, and the index 0
    // checked below would belong to one of them.
    if (NPathExists(manager.GetPresetFilePath()))
        NDeleteFile(manager.GetPresetFilePath());
    // This is the value the preset stores. It is changed to 0.75 after the preset is added, so
    // that 0.25 can only come back from the preset.
    master.smoothness = 0.25;
    NSetPresetNameDialog(NameItMine);
    ASSERT_TRUE(manager.AddPreset());
    // The name prompt is shared by the whole program, so it is taken out again as soon as the
    // preset has its name.
    NSetPresetNameDialog(nullptr);
    master.smoothness = 0.75;
    // With no preset current, a step of +1 goes from -1 to index 0, the only preset in the file.
    master.SetCurrentPresetIndex(-1);
    NPostCounter changes(editor);
    // The step is run through the editor and not on the manager directly, so that the rows, the
    // index and the posted change follow from it.
    EXPECT_TRUE(editor.RunPresetOperation([](auto& presets) { return presets.StepPreset(nullptr, 1); }));
    Pump();
    EXPECT_EQ(master.smoothness, 0.25);
    EXPECT_EQ(Row(editor, "Smoothness").GetValue()->GetNormalized(), 0.25) << "the rows follow at once";
    EXPECT_EQ(master.GetCurrentPresetIndex(), 0) << "the index comes back to the generator";
    EXPECT_GE(changes.Delivered(), 1);
    // Removes the file again, so the next run and other tests find no preset of this one.
    NDeleteFile(manager.GetPresetFilePath());
}

TEST_F(SignalGeneratorEditorTest, TheWindowStateKeepsOnlyAGeneratorOfTheEditorsOwn) {
    NSignalGenerator master;
    NSignalGenerator link;
    link.SetMaster(&master);
    auto& linked = ShowEditor(link);
    master.smoothness = 0.5;
    NXMLItem state(NString("state"));
    linked.SaveState(state);
    // A linked editor writes no "value" entry: the settings belong to the host, which keeps them
    // itself.
    EXPECT_EQ(state.FindSubItem(NString("value")), nullptr);
    NXMLItem foreign(NString("state"));
    // Built by hand, as a linked editor never writes such an entry. Loading must pass over it even
    // when it is there.
    foreign.AddSubItem(NString("value"))->SetAttribute(NString("Smoothness"), NString("0.9"));
    linked.LoadState(foreign);
    EXPECT_EQ(master.smoothness, 0.5) << "the host's generator is not the window state's";

    NSignalGenerator temporary;
    auto& own = ShowEditor(temporary);
    // Set on the editor's own generator; the temporary one given to the constructor plays no
    // further part.
    own.GetWorkingGenerator().smoothness = 0.5;
    NXMLItem saved(NString("state"));
    own.SaveState(saved);
    ASSERT_NE(saved.FindSubItem(NString("value")), nullptr);
    // Moved away from the saved value, so the 0.5 below can come only from the loaded state.
    own.GetWorkingGenerator().smoothness = 0.0;
    own.LoadState(saved);
    EXPECT_EQ(own.GetWorkingGenerator().smoothness, 0.5);
    // The row is read as well, since a load that changed the generator alone would leave the
    // control showing the old value.
    EXPECT_EQ(Row(own, "Smoothness").GetValue()->GetNormalized(), 0.5);
}

TEST_F(SignalGeneratorEditorTest, SettingsAreWrittenUnderTheGeneratorsLock) {
    NSignalGenerator master;
    NSignalGenerator link;
    link.SetMaster(&master);
    auto& editor = ShowEditor(link);
    // Each GUI write must wait while the host's thread holds the lock; none may land meanwhile.
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"row",
         [&] {
             // A change of the row writes into the generator as part of the call, so this is where
             // the GUI thread has to wait.
             Row(editor, "Smoothness").SetNormalizedValue(0.5, false);
             Pump();
         }},
        {"phase",
         [&] {
             MoveTo(editor.GetViewer(), 30, 30);
             Desktop().TurnWheel(120);
         }},
        {"count", [&] { Row(editor, "Count").GetValue()->SetNormalized(1.0); }},
    };
    // Each kind of write gets its own host thread and its own start values, as the write before it
    // has changed the generator.
    for (const auto& [what, write] : writes) {
        const double smoothness = master.smoothness;
        const double phase = master.operations.phase;
        const int32_t count = master.harmonics.count;
        // Shared between the two threads, hence atomic. The first tells the GUI thread that the
        // lock is taken, the second carries the host's finding back.
        std::atomic<bool> held{false};
        std::atomic<bool> changedWhileHeld{false};
        std::thread host([&] {
            master.GetLock()->Lock(NSynchronizer::kWaitForever);
            held = true;
            // Holds the lock for at least 100 ms, 20 rounds of 5, and looks after each one. That
            // gives a write that ignored the lock ample time to show.
            for (int i = 0; i < 20; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                // The three settings may be read here without a race as long as the GUI writes
                // them under this same lock.
                if (master.smoothness != smoothness || master.operations.phase != phase ||
                    master.harmonics.count != count)
                    changedWhileHeld = true;
            }
            master.GetLock()->Unlock();
        });
        // The write must not start before the host holds the lock; otherwise it could land
        // unhindered and the check would mean nothing.
        while (!held)
            std::this_thread::yield();
        // Returns only after the host has let go of the lock, and the join then makes sure that
        // its last look is over before the result is read.
        write();
        host.join();
        EXPECT_FALSE(changedWhileHeld) << what;
    }
    // The writes have to arrive in the end: a write that was dropped while the lock was held would
    // pass the loop above. The normalized 1 of the count gives its top value, 256.
    EXPECT_EQ(master.smoothness, 0.5);
    EXPECT_EQ(master.harmonics.count, 256);
}

TEST_F(SignalGeneratorEditorTest, CancellingTheCustomShapeRestoresTheCurveAndTheTableAndTellsEveryone) {
    NSignalGenerator master;
    NSignalGenerator link;
    link.SetMaster(&master);
    // With the depth at full, the custom curve shapes the whole table. At zero, neither the edit
    // nor its undoing would be seen there.
    master.envelopeDepth = 1.0;
    auto& editor = ShowEditor(link);
    // Brings the table up to date with the new depth before it is copied as the state to return
    // to.
    master.UpdateTable();
    const std::vector<float> before(master.GetTable(), master.GetTable() + NSignalGenerator::kTableSize);
    const int32_t points = master.envelope.GetPointCount();
    // The step below edits the first and the last point, which must be two different ones.
    ASSERT_GT(points, 1);
    EditorEvents events(editor);
    NPostCounter changes(editor);

    // Both ways out are tried one after the other on the same editor, so the second pass also
    // depends on the first having restored everything.
    for (const bool byButton : {true, false}) {
        // The Edit button's handler opens the modal window, whose loop runs the step below.
        Desktop().Post([&] {
            // The window opens inside the handler's call, so it cannot be handed over and is
            // picked up as the foreground control once the modal loop runs.
            auto* window = dynamic_cast<NEnvelopeEditor*>(Desktop().GetForegroundControl());
            ASSERT_NE(window, nullptr);
            // An edit as the graph makes it: the curve under the lock, then the table.
            {
                // The lock is released at the end of this block, before UpdateTable is called,
                // which does its own locking.
                const NSynchronizerLocker locker(master.GetLock());
                master.envelope.GetPoint(0).y = 0.9;
                master.envelope.GetPoint(points - 1).y = 0.9;
            }
            master.UpdateTable();
            if (byButton)
                ClickAt(*window->GetCancelButton(), 4, 4);
            else
                window->CloseWindow(kModalCancelled);
        });
        NOnClickParams click{nullptr, FindControl(editor, "edit")};
        // Does not return until the modal window has closed, so the step that closes it has to be
        // queued beforehand.
        editor.OnCustomShapeEdit(click);
        Pump();
        // The whole table is compared value for value: putting back the curve without rendering it
        // again would fail here.
        EXPECT_EQ(std::vector<float>(master.GetTable(), master.GetTable() + NSignalGenerator::kTableSize),
                  before)
            << (byButton ? "Cancel" : "closed");
        // The restoring counts as one edit of the custom shape, whichever way the window closed.
        EXPECT_EQ(events.Take(), (std::vector<std::pair<int, int>>{{4, 0}}))
            << (byButton ? "Cancel" : "closed");
        // The step writes to the master directly and posts nothing, so the one change counted here
        // is that of the restoring.
        EXPECT_EQ(changes.Delivered(), 1) << (byButton ? "Cancel" : "closed");
    }
}

TEST_F(SignalGeneratorEditorTest, ItsToolWindowsBlockNothingAndGoWithTheEditor) {
    NSignalGenerator master;
    NSignalGenerator link;
    link.SetMaster(&master);
    auto& editor = ShowEditor(link);
    // The handlers are called directly with one click record, which is reused for all the tool
    // windows.
    NOnClickParams click{nullptr, &editor};
    editor.OnAdvanced(click);
    Pump();
    NControl* first = editor.GetAdvancedWindow();
    ASSERT_NE(first, nullptr);
    // A watch can be asked about its control after that control is deleted, which the plain
    // pointer cannot.
    const NControlWatch firstWatch = first->Watch();
    EXPECT_TRUE(first->IsWindowVisible());
    // The tool window is owned by the editor's window and is not modal, so the owner goes on
    // taking input.
    EXPECT_EQ(first->GetOwner(), window_);
    EXPECT_TRUE(window_->IsInputAllowed()) << "the editor still takes input";

    // A second opening replaces the first.
    editor.OnAdvanced(click);
    Pump();
    EXPECT_FALSE(firstWatch.IsAlive());
    // Asked for again, because the first pointer is no longer valid.
    NControl* second = editor.GetAdvancedWindow();
    ASSERT_NE(second, nullptr);
    editor.OnEditStepSequencer(click);
    editor.OnHarmonicsGenerator(click);
    Pump();
    ASSERT_NE(editor.GetStepSequencerWindow(), nullptr);
    ASSERT_NE(editor.GetHarmonicsWindow(), nullptr);
    EXPECT_TRUE(window_->IsInputAllowed());

    // While they are open the editor's own controls still work.
    Row(editor, "Smoothness").SetNormalizedValue(0.5, false);
    Pump();
    EXPECT_EQ(master.smoothness, 0.5);

    // A preset or state load (the editor's Actualise) reaches the open windows' switches.
    master.operations.amplitudeTransformEnable = true;
    master.steps.baseLowest = true;
    editor.Actualise();
    // The cast needs no check, as OnAdvanced opens this type of window and no other.
    auto& advanced = static_cast<NSignalGeneratorEditorAdvanced&>(*second);
    EXPECT_TRUE(advanced.GetAmplitudeTransformSwitch().IsSwitched());
    EXPECT_TRUE(advanced.GetAmplitudeTransformEditor().GetState().active);
    auto& steps = static_cast<NStepSequencerEditor&>(*editor.GetStepSequencerWindow());
    EXPECT_TRUE(steps.GetBaseSwitch()->IsSwitched());
    // With the lowest value as base, a step is reset to -1. The graph has to follow the flag along
    // with the switch.
    EXPECT_EQ(steps.GetGraph().GetResetValue(), -1.0);

    // A host closing the editor takes its windows along.
    const std::vector<NControlWatch> windows = {second->Watch(), editor.GetStepSequencerWindow()->Watch(),
                                                editor.GetHarmonicsWindow()->Watch()};
    // Stands for the host closing the window. The editor goes with it as its child, and neither
    // may be used from here on.
    DeleteWindow(*window_);
    Pump();
    for (const NControlWatch& window : windows)
        EXPECT_FALSE(window.IsAlive());
}

TEST_F(SignalGeneratorEditorTest, UsageHelpNamesTheEditor) {
    NSignalGenerator generator;
    auto& editor = ShowEditor(generator);
    NXMLItem help(NString("help"));
    // Writes the texts as attributes into the item it is given, from which they are read below.
    editor.GetHelpText(help);
    EXPECT_EQ(Utf8(help.GetAttributeOr(NString("controlname"), NString())), "Signal-generator editor");
    const std::string usage = Utf8(help.GetAttributeOr(NString("control"), NString()));
    // A search from the end that may begin only at position 0 is a test for the start of the text,
    // so the rest of the usage text may change freely.
    EXPECT_EQ(usage.rfind("Signal-generator is an incredible way to select a custom shape.", 0), 0u);
    EXPECT_TRUE(editor.HasItemHints());
}

} // namespace
