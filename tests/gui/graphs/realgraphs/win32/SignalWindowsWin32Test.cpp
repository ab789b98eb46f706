// The windows that the signal-generator editor opens, in real windows of a built-in style under the
// system's input queue: the advanced settings beside an editor that still takes input, its trackers, and
// its custom sample chosen in the file dialog from a WAV file written here; the harmonics generator
// analysing the same file; the step sequencer's palette and drawn bars; and the custom shape's modal
// window, whose Cancel puts the curve and the table back.
#include "GraphPage.h"
#include "RealWindowTest.h"

#include "gui/graphs/sigadvanced/SigTestFiles.h"
#include "styles/gallery/GalleryLooks.h"

#include "dsp/siggen/NSignalGenerator.h"
#include "foundation/threads/NSynchronizer.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/files/NFileDialog.h"
#include "gui/files/NFileListBox.h"
#include "gui/files/NFileSelector.h"
#include "gui/graphs/NEnvelopeEditor.h"
#include "gui/graphs/NSignalGeneratorEditor.h"
#include "gui/graphs/NSignalGeneratorEditorAdvanced.h"
#include "gui/graphs/NSignalGeneratorEditorHarmonicsGenerator.h"
#include "gui/graphs/NSignalGeneratorViewer.h"
#include "gui/graphs/NStepSequencerEditor.h"
#include "gui/styles/NStyle.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NStatic.h"
#include "support/NTestText.h"
#include "support/win32/NWin32TestInput.h"
#include "support/win32/NWin32TestWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

/// The tone every case loads, on the prefix's own drive (the host's folders behind Z: answer no volume
/// queries): 30,000 samples of a sine of 100 samples' period, long enough for the analysis.
const fs::path kToneFolder(u"C:/ntsignal");
// The same folder as kToneFolder, spelled with a backslash as it is typed into the dialog. The two
// must name the same place, or the dialog will not list the tone.
constexpr const char16_t* kTypedFolder = u"C:\\ntsignal";
// Used both to write the file and to find its row in the dialog's list.
constexpr const char* kToneName = "Tone.wav";

/// The Edit button of the editor's row whose value control is `row`: the "edit" that follows it among
/// its parent's children.
bool IsNear(NColor shown, NColor wanted) {
    // Each channel is judged on its own and the limit is inclusive: for a wanted red of 200, 176
    // to 224 pass, and 225 fails whatever green and blue are.
    constexpr int kTolerance = 24;
    return std::abs(shown.red - wanted.red) <= kTolerance &&
           std::abs(shown.green - wanted.green) <= kTolerance &&
           std::abs(shown.blue - wanted.blue) <= kTolerance;
}

// Fixture for the editor's child windows. The WAV file is written once for the whole suite, while
// the window manager and the page are new for each case. Open comes before OpenWith, which calls
// through editor_.
class SignalWindowsWin32 : public RealWindowTest {
protected:
    static void SetUpTestSuite() {
        RealWindowTest::SetUpTestSuite();
        fs::create_directories(kToneFolder);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a case can open it. 30,000 samples at 100 a period make 300 whole
        // periods.
        std::ofstream(kToneFolder / kToneName, std::ios::binary)
            << sigtest::MakeWav(sigtest::Sine(30000, 100, 0.7));
    }
    static void TearDownTestSuite() {
        std::error_code error;
        // The overload with an error code reports a failed delete instead of throwing, so the base
        // class's tear-down below still runs.
        fs::remove_all(kToneFolder, error);
        RealWindowTest::TearDownTestSuite();
    }
    // A built-in style: caption buttons are controls of its caption panels, and the active mark shows.
    void SetUp() override { StartWindowManager(MakeGalleryStyle(kGalleryLooks[0])); }

    NSignalGeneratorEditor& Open() {
        ShowWindowWith([this](NWindow& window) { editor_ = &page_.Build(window); });
        Settle(200);
        return *editor_;
    }

    /// Clicks `button` and waits until the editor's window that `opened` answers shows; null when it
    /// did not.
    template <class W>
    W* OpenWith(const NControl& button, NControl* (NSignalGeneratorEditor::*opened)() const) {
        Click(button, MiddleOf(button));
        W* window = nullptr;
        // The accessor is asked again on every poll, as the window may not exist right after the
        // click. A null or a window of another type makes the cast null, and the wait goes on. The
        // result of the wait is ignored because the return statement checks again.
        NPumpTestMessagesUntil([&] {
            window = dynamic_cast<W*>((editor_->*opened)());
            return window != nullptr && ::IsWindowVisible(HandleOf(*window));
        });
        Settle(200);
        // Visibility is tested once more because the window could have closed while things
        // settled.
        return window != nullptr && ::IsWindowVisible(HandleOf(*window)) ? window : nullptr;
    }

    /// Steps that answer the audio-file dialog titled `title` as a user does: the tone's folder typed into
    /// the path field, then a double click on the tone. They end once the dialog has closed.
    void ChooseTheTone(ModalScript& script, std::string title) {
        // Looks the dialog up afresh at each use, so no step holds a pointer to a dialog that has
        // since closed. The steps run after this function has returned, which is why they capture
        // this lambda and the title by copy; references to them would dangle.
        const auto dialog = [this] { return FindShownTopLevel<NFileDialog>(*manager_); };
        script.WaitFor("the file dialog shows", [dialog] { return dialog() != nullptr; });
        script.Pause(200);
        script.Do("type the tone's folder", [this, dialog, title] {
            ASSERT_NE(dialog(), nullptr);
            EXPECT_EQ(Utf8(dialog()->GetID()), "AudioFileAnalysis");
            EXPECT_EQ(Utf8(dialog()->GetCaptionContent()->GetText()), title);
            NEdit& path = dialog()->GetPathField();
            Click(path, MiddleOf(path));
            // Selects the path already in the field, so that the typed folder replaces it instead
            // of being added to it.
            Key('A', {VK_CONTROL});
            NTypeTestText(kTypedFolder);
            Key(VK_RETURN);
        });
        script.WaitFor("the tone listed", [dialog] {
            // A negative index means that the tone is not listed yet. The dialog is tested for
            // null first, as this condition is polled and the dialog may be gone.
            return dialog() != nullptr && dialog()->GetSelector().GetList().FindItem(NString(kToneName)) >= 0;
        });
        script.Pause(200);
        script.Do("double click the tone", [this, dialog] {
            ASSERT_NE(dialog(), nullptr);
            NFileListBox& list = dialog()->GetSelector().GetList();
            // The row is located only now, after the wait has seen the tone in the list, so the
            // index is a real one. A row from 40 to 60 is clicked at y 50, 12 pixels in from its
            // left edge.
            const NRect row = list.GetItemRectangle(list.FindItem(NString(kToneName)));
            DoubleClick(list, {row.left + 12, (row.top + row.bottom) / 2});
        });
        script.WaitFor("the file dialog closes", [dialog] { return dialog() == nullptr; });
    }

    /// The pixels of the custom sample panel's caption band, left of its Load button, that show the
    /// style's highlight colour: the title while the panel carries its active mark.
    int32_t HighlightedCaptionPixels(NSignalGeneratorEditorAdvanced& window) const {
        NPanel& panel = window.GetCustomSamplePanel();
        const NControl* load = panel.GetStyle()->GetCaptionButtonControl(window.GetLoadButton());
        if (load == nullptr) {
            // ASSERT macros return without a value and cannot be used in a function that returns a
            // number, so the failure is recorded by hand and 0 is returned.
            ADD_FAILURE() << "the Load button is no control of the caption";
            return 0;
        }
        const NColor highlight = panel.GetStyle()->GetColor(NStdColor::Highlight, &panel, kDrawEnabled);
        const NBitmap image = NReadWindowPixels(HandleOf(window));
        int32_t count = 0;
        // The button gives the band its rows and its right edge, the panel its left edge. With the
        // panel at x 10 and a button at x 180, y 30, 16 high, the scan covers columns 10 to 179
        // and rows 30 to 45. The bitmap is indexed with window coordinates directly, so both must
        // share one origin.
        for (int32_t y = load->GetWindowY(); y < load->GetWindowY() + load->GetHeight(); ++y)
            for (int32_t x = panel.GetWindowX(); x < load->GetWindowX(); ++x)
                count += IsNear(image.Row(y)[x], highlight) ? 1 : 0;
        return count;
    }

    NSignalGeneratorMode Mode() const {
        // Read under the generator's lock and returned by value, so callers hold no lock
        // afterwards.
        NSynchronizerLocker lock(page_.master.GetLock());
        return page_.master.mode;
    }
    std::vector<float> Table() const {
        NSynchronizerLocker lock(page_.master.GetLock());
        const float* table = page_.master.GetTable();
        // The vector is built before the locker is destroyed, so the whole table is copied under
        // the lock.
        return {table, table + NSignalGenerator::kTableSize};
    }

    SignalGeneratorPage page_;
    // Refers into page_, which therefore has to be declared before it.
    NSignalGenerator& generator_ = page_.master;
    NSignalGeneratorEditor* editor_ = nullptr;
};

TEST_F(SignalWindowsWin32, TheAdvancedWindowIsModelessItsTrackersChangeTheViewerAndItLoadsACustomSample) {
    NSignalGeneratorEditor& editor = Open();
    auto* advanced = OpenWith<NSignalGeneratorEditorAdvanced>(*FindControl(editor, "Advanced"),
                                                              &NSignalGeneratorEditor::GetAdvancedWindow);
    ASSERT_NE(advanced, nullptr);
    const HWND handle = HandleOf(*advanced);
    EXPECT_TRUE(LiesInside(SystemRectOf(handle), WorkAreaOf(handle))) << Describe(SystemRectOf(handle));

    // Modeless: the editor takes the user's clicks while the window shows.
    Click(page_.ModeButton(2), MiddleOf(page_.ModeButton(2)));
    EXPECT_EQ(Mode(), NSignalGeneratorMode::Harmonics);
    Click(page_.ModeButton(0), MiddleOf(page_.ModeButton(0)));
    EXPECT_EQ(Mode(), NSignalGeneratorMode::Normal);
    EXPECT_TRUE(::IsWindowVisible(handle));

    // Taken once the mode is back to Normal, so that a later difference comes from the skew and
    // not from the mode clicks.
    const std::vector<uint32_t> viewer = ShownPixelsOf(handle_, editor.GetViewer());
    NControl* skew = FindControl(*advanced, "Skew");
    ASSERT_NE(skew, nullptr);
    const int32_t y = skew->GetHeight() / 2;
    Drag(*skew, {skew->GetWidth() / 2, y}, {skew->GetWidth() * 9 / 10, y});
    Settle(200);
    {
        NSynchronizerLocker lock(generator_.GetLock());
        // Only a lower bound, so the check does not depend on how the tracker maps its last pixel
        // to a value.
        EXPECT_GT(generator_.operations.skew, 0.3);
    }
    EXPECT_NE(ShownPixelsOf(handle_, editor.GetViewer()), viewer) << "the viewer shows the skewed shape";

    // Counted before the load and expected to be 0 further down, which ties the highlighted pixels
    // found afterwards to the load.
    const int32_t plain = HighlightedCaptionPixels(*advanced);
    ModalScript script;
    ChooseTheTone(script, "Load custom sample");
    // The script runs before the click that opens the dialog; its first step waits until the
    // dialog shows.
    script.Start();
    // The load button is drawn by the style as a control of the caption, so the control to click
    // is asked of the style.
    NControl* load = advanced->GetStyle()->GetCaptionButtonControl(advanced->GetLoadButton());
    ASSERT_NE(load, nullptr);
    Click(*load, MiddleOf(*load));
    // Finishing is not taken as success: the failure text must be empty as well, and it is printed
    // if the wait runs out.
    ASSERT_TRUE(NPumpTestMessagesUntil([&] { return script.IsFinished(); }, 15000)) << script.GetFailure();
    EXPECT_EQ(script.GetFailure(), "");
    // Away from the caption, whose buttons light up under the pointer.
    PointAt(editor, {4, 4});
    Settle(200);
    {
        NSynchronizerLocker lock(generator_.GetLock());
        EXPECT_TRUE(generator_.customSamplePresent);
    }
    EXPECT_EQ(plain, 0);
    EXPECT_GT(HighlightedCaptionPixels(*advanced), 10) << "the title shows the active mark";

    // The loaded sample mixes in as its depth rises.
    const std::vector<uint32_t> skewed = ShownPixelsOf(handle_, editor.GetViewer());
    // The search starts at the custom sample panel, so a control of the same name elsewhere in the
    // window is not picked up.
    NControl* depth = FindControl(advanced->GetCustomSamplePanel(), "Depth");
    ASSERT_NE(depth, nullptr);
    // The y is still the one worked out from the Skew tracker, so it has to fall within this
    // tracker's height too.
    Drag(*depth, {depth->GetWidth() / 10, y}, {depth->GetWidth() * 9 / 10, y});
    Settle(200);
    {
        NSynchronizerLocker lock(generator_.GetLock());
        EXPECT_GT(generator_.customDepth, 0.5);
    }
    EXPECT_NE(ShownPixelsOf(handle_, editor.GetViewer()), skewed) << "the viewer shows the sample mixed in";
}

TEST_F(SignalWindowsWin32, TheHarmonicsGeneratorLoadsTheToneAndShowsTheReportAndThePeriod) {
    NSignalGeneratorEditor& editor = Open();
    Click(page_.ModeButton(2), MiddleOf(page_.ModeButton(2)));
    // Stops the case here if the mode click did not bring up the harmonics panel, before the
    // generator's button is used.
    ASSERT_TRUE(editor.GetHarmonicsPanel().IsShownOnScreen());
    auto* window = OpenWith<NSignalGeneratorEditorHarmonicsGenerator>(
        *FindControl(editor, "Generator"), &NSignalGeneratorEditor::GetHarmonicsWindow);
    ASSERT_NE(window, nullptr);
    const HWND handle = HandleOf(*window);
    EXPECT_TRUE(LiesInside(SystemRectOf(handle), WorkAreaOf(handle))) << Describe(SystemRectOf(handle));
    // Three of these pictures come from the generator's own window through handle, the fourth from
    // the editor's window through handle_. All are taken before the load, so each can be compared
    // with its later state.
    const std::vector<uint32_t> sample = ShownPixelsOf(handle, window->GetSampleEditor());
    const std::vector<uint32_t> period = ShownPixelsOf(handle, window->GetPeriodEditor());
    const std::vector<uint32_t> report = ShownPixelsOf(handle, window->GetReport());
    const std::vector<uint32_t> magnitudes = ShownPixelsOf(handle_, editor.GetMagnitudeEditor());

    ModalScript script;
    ChooseTheTone(script, "Analyse audio file");
    script.Start();
    NControl* load = FindControl(*window, "File");
    ASSERT_NE(load, nullptr);
    Click(*load, MiddleOf(*load));
    ASSERT_TRUE(NPumpTestMessagesUntil([&] { return script.IsFinished(); }, 15000)) << script.GetFailure();
    EXPECT_EQ(script.GetFailure(), "");
    PointAt(editor, {4, 4});
    Settle(200);

    {
        NSynchronizerLocker lock(generator_.GetLock());
        // The stored path has forward slashes although the folder was typed with a backslash.
        EXPECT_EQ(Utf8(generator_.harmonics.sampleFilePath), "C:/ntsignal/Tone.wav");
    }
    // Searching backwards from position 0 can match only at the start, so the result is 0 exactly
    // when the report begins with this text. The text is compared letter for letter and must
    // follow the report's own spelling.
    EXPECT_EQ(Utf8(window->GetReport().GetText()).rfind("Sample analyzed successfuly.", 0), 0U)
        << Utf8(window->GetReport().GetText());
    EXPECT_NE(ShownPixelsOf(handle, window->GetReport()), report) << "the report shows";
    EXPECT_NE(ShownPixelsOf(handle, window->GetSampleEditor()), sample) << "the sample shows";
    EXPECT_NE(ShownPixelsOf(handle, window->GetPeriodEditor()), period) << "the period shows";
    EXPECT_NE(ShownPixelsOf(handle_, editor.GetMagnitudeEditor()), magnitudes)
        << "the editor shows the harmonics taken from the tone";
}

TEST_F(SignalWindowsWin32, TheStepSequencersPaletteTypeAndDrawnBarsSetValuesAndTypes) {
    NSignalGeneratorEditor& editor = Open();
    NControl* edit = EditButtonOf(editor, "StepDepth");
    ASSERT_NE(edit, nullptr);
    auto* steps = OpenWith<NStepSequencerEditor>(*edit, &NSignalGeneratorEditor::GetStepSequencerWindow);
    ASSERT_NE(steps, nullptr);
    const HWND handle = HandleOf(*steps);
    EXPECT_TRUE(LiesInside(SystemRectOf(handle), WorkAreaOf(handle))) << Describe(SystemRectOf(handle));
    ASSERT_NE(steps->GetPalette(), nullptr);
    for (int32_t type = 0; type < NStepSequencerEditor::kTypeCount; ++type)
        EXPECT_TRUE(steps->GetTypeButton(type)->IsShownOnScreen()) << "type " << type;

    NButton& sawish = *steps->GetTypeButton(5);
    Click(sawish, MiddleOf(sawish));
    EXPECT_TRUE(sawish.IsSwitched());
    // The selected type is checked before drawing, since the bars drawn below are expected to take
    // it.
    EXPECT_EQ(steps->GetGraph().GetSelectedType(), 5);

    NStepSequence before;
    {
        NSynchronizerLocker lock(generator_.GetLock());
        before = generator_.steps;
    }
    // The positions of the drag below are sixteenths of the plot and hit the intended steps only
    // when there are eight.
    ASSERT_EQ(before.count, 8);
    NGraphEditor& bars = steps->GetGraphEditor();
    const std::vector<uint32_t> shown = ShownPixelsOf(handle, bars);
    // Across steps 2 and 3 of 8 at three quarters of the plot's height: 0.5 of the range -1 .. 1.
    const NRect& plot = bars.GetPlotRectangle();
    const int32_t width = plot.right - plot.left;
    const int32_t height = plot.bottom - plot.top;
    // The y axis grows downwards, so the height is taken off the bottom. With the bottom at 210
    // and a height of 200, y is 60, which stands for -1 + 2 * 0.75 = 0.5.
    const int32_t y = plot.bottom - height * 3 / 4;
    // Runs from the middle of step 2 to the middle of step 3, counted from 0. In a plot 320 wide
    // each step takes 40 pixels, so the drag goes from 100, inside 80 to 119, to 140, inside 120
    // to 159, and touches no other step.
    Drag(bars, {plot.left + width * 5 / 16, y}, {plot.left + width * 7 / 16, y});
    Settle(200);

    NStepSequence after;
    {
        NSynchronizerLocker lock(generator_.GetLock());
        after = generator_.steps;
    }
    // The value that one pixel covers, as the range of 2 is spread over the plot's height. At 200
    // pixels it is 0.01, so the check below allows 0.02 for rounding to whole pixels.
    const double pixel = 2.0 / height;
    for (int32_t step = 0; step < before.count; ++step) {
        const auto i = static_cast<size_t>(step);
        if (step == 2 || step == 3) {
            EXPECT_NEAR(after.values[i], 0.5, 2 * pixel) << "step " << step;
            EXPECT_EQ(after.types[i], 5) << "step " << step;
        } else {
            // Steps outside the drag must be exactly as before, so no tolerance is given.
            EXPECT_EQ(after.values[i], before.values[i]) << "step " << step;
            EXPECT_EQ(after.types[i], before.types[i]) << "step " << step;
        }
    }
    EXPECT_NE(ShownPixelsOf(handle, bars), shown) << "the graph shows the new steps";
}

TEST_F(SignalWindowsWin32, TheCustomShapeWindowIsModalAndItsCancelRestoresTheCurveAndTheTable) {
    NSignalGeneratorEditor& editor = Open();
    {
        NSynchronizerLocker lock(generator_.GetLock());
        // Set before the curve, the table and the picture are recorded, so that they all include
        // this depth and Cancel is measured against it.
        generator_.envelopeDepth = 1.0;
    }
    editor.Actualise();
    Settle(200);
    // Copies the curve into pairs under the lock, which can then be compared with == as a whole,
    // count and coordinates together.
    const auto points = [this] {
        NSynchronizerLocker lock(generator_.GetLock());
        std::vector<std::pair<double, double>> all;
        for (int32_t i = 0; i < generator_.envelope.GetPointCount(); ++i)
            all.emplace_back(generator_.envelope.GetPoint(i).x, generator_.envelope.GetPoint(i).y);
        return all;
    };
    const std::vector<std::pair<double, double>> curve = points();
    const std::vector<float> table = Table();
    const std::vector<uint32_t> viewer = ShownPixelsOf(handle_, editor.GetViewer());

    // Filled in by the first wait and used by the later steps. The steps capture it and the other
    // locals by reference, so they have to run while this function is still active, which the pump
    // at the end sees to.
    NEnvelopeEditor* shape = nullptr;
    ModalScript script;
    script.WaitFor("the shape window shows", [&] {
        shape = FindShownTopLevel<NEnvelopeEditor>(*manager_);
        return shape != nullptr;
    });
    script.Pause(200);
    script.Do("click the editor's harmonics button beside it", [&] {
        EXPECT_TRUE(LiesInside(SystemRectOf(HandleOf(*shape)), WorkAreaOf(HandleOf(*shape))));
        NButton& harmonics = page_.ModeButton(2);
        PointAt(harmonics, MiddleOf(harmonics));
        POINT pointer{};
        ::GetCursorPos(&pointer);
        // Shows that the click is aimed at the editor's window and not at the shape window lying
        // over it. Without this, an unchanged mode would not prove that the editor refuses input.
        EXPECT_EQ(::GetAncestor(::WindowFromPoint(pointer), GA_ROOT), host_)
            << "the editor lies under the pointer";
        Click(harmonics, MiddleOf(harmonics));
    });
    script.Pause(200);
    script.Do("the editor took nothing", [&] {
        // The same click switched the mode in the advanced window's case; here it must stay
        // Normal, because the shape window is modal.
        EXPECT_EQ(Mode(), NSignalGeneratorMode::Normal);
        EXPECT_TRUE(::IsWindowVisible(HandleOf(*shape)));
    });
    script.Do("a point added by a double click", [&] {
        NEnvelopeGraph& graph = shape->GetGraph();
        // The graph's pixel positions are rounded to the nearest whole pixel, 123.6 to 124, where
        // a plain cast would cut it to 123.
        const NPoint at{static_cast<int32_t>(std::lround(graph.ValueToPixelX(0.5))),
                        static_cast<int32_t>(std::lround(graph.ValueToPixelY(0.6)))};
        DoubleClick(shape->GetGraphEditor(), at);
    });
    // Waits for both effects: exactly one more point than before, and a table that differs from
    // the recorded one. This makes sure that Cancel has something to undo.
    script.WaitFor("the curve and the table follow",
                   [&] { return points().size() == curve.size() + 1 && Table() != table; });
    script.Pause(200);
    script.Do("Cancel", [&] {
        NButton& cancel = *shape->GetCancelButton();
        // ClickStep returns a callable, which is called at once. It is made inside the step
        // because shape is still null while the script is being put together.
        ClickStep(HandleOf(*shape), cancel, MiddleOf(cancel))();
    });
    // Searches the window manager again and leaves shape alone, as the window it points to may no
    // longer exist.
    script.WaitFor("the shape window closes",
                   [&] { return FindShownTopLevel<NEnvelopeEditor>(*manager_) == nullptr; });
    // Has to be running before the Edit button is clicked, since its steps are what operate the
    // modal window and close it.
    script.Start();
    NControl* edit = EditButtonOf(editor, "EnvelopeDepth");
    ASSERT_NE(edit, nullptr);
    Click(*edit, MiddleOf(*edit));
    ASSERT_TRUE(NPumpTestMessagesUntil([&] { return script.IsFinished(); }, 15000)) << script.GetFailure();
    EXPECT_EQ(script.GetFailure(), "");
    PointAt(editor, {4, 4});
    Settle(200);

    // Exact comparisons of doubles and floats: Cancel has to bring back the very same values, and
    // a close approximation would fail.
    EXPECT_EQ(points(), curve);
    EXPECT_EQ(Table(), table);
    EXPECT_EQ(ShownPixelsOf(handle_, editor.GetViewer()), viewer) << "the viewer shows the curve as it was";
    EXPECT_EQ(Mode(), NSignalGeneratorMode::Normal);
}

} // namespace
