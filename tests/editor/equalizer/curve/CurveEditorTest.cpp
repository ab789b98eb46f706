#include "../EqualizerTestSupport.h"

#include "data/files/NFileSystem.h"
#include "data/xml/NXMLItem.h"
#include "dsp/envelope/NEnvelope.h"
#include "editor/equalizer/NSpectralAnalyzerSettingsWindow.h"
#include "foundation/NException.h"
#include "foundation/text/NPathText.h"
#include "foundation/threads/NSynchronizer.h"
#include "gui/controls/NModalLoops.h"
#include "gui/graphs/NAreasEditor.h"
#include "gui/graphs/NEnvelopeGraphMenu.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NMenu.h"
#include "gui/widgets/NStatic.h"
#include "gui/widgets/NZoomer.h"
#include "plugin/adapter/NAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/audio/NAudioPluginAdapter.h"
#include "plugin/audio/NAudioPluginAutomationAdapter.h"
#include "plugin/host/NAudioEffectPluginHost.h"
#include "presets/NPresetLibrary.h"
#include "support/NControlSearch.h"
#include "support/NGuiFixture.h"
#include "support/NTestEffect.h"
#include "support/NTestText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using eqtest::Effect;

/// The equalizer inside its adapter, prepared at 48 kHz, with its editor built into a 720 x 460 window by
/// command 5, as the parameter panel's host sends it.
class CurveEditorTest : public NGuiFixture {
protected:
    void SetUp() override {
        plugin_.SetHostAdapter(&host_);
        plugin_.SetSampleRate(eqtest::kRate);
        plugin_.InitProcessing();
        effect_ = equalizer_.effect;
        ASSERT_NE(effect_, nullptr);
        window_ = &MakeWindow({720, 460});
        equalizer_.OpenEditorIn(*window_);
        Show(*window_);
    }
    void TearDown() override {
        equalizer_.CloseEditor();
        if (window_ != nullptr)
            DeleteWindow(*window_);
        plugin_.SetHostAdapter(nullptr);
    }

    NEqualizerEditor& Editor() const {
        NEqualizerEditor* editor = eqtest::FindEditor(*effect_);
        EXPECT_NE(editor, nullptr);
        return *editor;
    }
    NGraphEditor& Graphs() const { return Editor().GetGraphEditor(); }
    /// The curve editor's pixel of a frequency (log10 Hz) and a curve value (−1 ... +1).
    NPoint At(double x, double y) const {
        NEqualizerCurveGraph& curve = Editor().GetCurveGraph();
        return {static_cast<int32_t>(curve.ValueToPixelX(x)), static_cast<int32_t>(curve.ValueToPixelY(y))};
    }
    /// The global index of the curve's first parameter ("Point 1 X").
    int32_t FirstCurveIndex() const {
        for (int32_t i = 0; i < plugin_.GetAutomationAdapterCount(); ++i)
            if (plugin_.GetAutomationAdapter(i)->GetParameterName(0) == NString("Point 1 X"))
                return plugin_.GetAutomationAdapter(i)->GetFirstIndex();
        return -1;
    }
    std::vector<std::pair<double, double>> Points() const {
        NSynchronizerLocker lock(&effect_->GetLock());
        std::vector<std::pair<double, double>> points;
        const NEnvelope& envelope = effect_->GetShapeEnvelope();
        for (int32_t i = 0; i < envelope.GetPointCount(); ++i)
            points.emplace_back(envelope.GetPoint(i).x, envelope.GetPoint(i).y);
        return points;
    }

    NTestAutomationHost host_;
    eqtest::EqualizerInstance equalizer_{"Curve Editor Test"};
    NAudioEffectPluginToAudioPluginAdapter& plugin_ = equalizer_.adapter;
    Effect* effect_ = nullptr;
    NWindow* window_ = nullptr;
};

TEST_F(CurveEditorTest, OpensPublishedWithTheDbAxisOfRange) {
    NGraphEditor& graphs = Graphs();
    EXPECT_EQ(effect_->GraphEditor(), static_cast<NObject*>(&graphs));
    // The first analyser graph gave the editor its ranges; the dB axis is ±Range from the start.
    EXPECT_DOUBLE_EQ(graphs.GetMinY(), -24.0);
    EXPECT_DOUBLE_EQ(graphs.GetMaxY(), 24.0);
    EXPECT_EQ(graphs.GetAxisRenderer(NGraphEditor::Axis::Y), &Editor().GetCurveGraph().GetGainAxis());
    EXPECT_DOUBLE_EQ(graphs.GetMinX(), Effect::kMinX);
    EXPECT_DOUBLE_EQ(graphs.GetMaxX(), Effect::kMaxX);
    // The whole band and ±Range always: no zoomer takes room from the plot.
    EXPECT_FALSE(graphs.GetZoomerX().IsShownOnScreen());
    EXPECT_FALSE(graphs.GetZoomerY().IsShownOnScreen());

    // Range set by the host: the axis follows at the next paint.
    plugin_.SetParameter(NPlotShaperAudioEffectPlugin::kRange, 12.0 / 64.0, false);
    graphs.InvalidateInWindow();
    Pump();
    EXPECT_DOUBLE_EQ(graphs.GetMaxY(), 12.0);
    // At a Range of 0 dB every curve point means 0 dB: the axis keeps its one label in the middle.
    plugin_.SetParameter(NPlotShaperAudioEffectPlugin::kRange, 0.0, false);
    graphs.InvalidateInWindow();
    Pump();
    const std::vector<NAxisMark>& marks = Editor().GetCurveGraph().GetGainAxis().GetMarks();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(Utf8(marks[0].label->GetText()), "0 dB");
    EXPECT_DOUBLE_EQ(marks[0].position, 0.5);
    plugin_.SetParameter(NPlotShaperAudioEffectPlugin::kRange, 12.0 / 64.0, false);
    graphs.InvalidateInWindow();
    Pump();

    // The hover text: the pointer's frequency and its gain, half the axis up being +Range / 2.
    const std::string hover = Utf8(graphs.FormatPoint({3.0, 6.0}));
    EXPECT_NE(hover.find("1000 Hz"), std::string::npos) << hover;
    EXPECT_NE(hover.find("Gain : 6.0"), std::string::npos) << hover;
}

/// The number after `label` in `text`; NaN when `label` is missing.
double NumberAfter(const std::string& text, const std::string& label) {
    const size_t at = text.find(label);
    return at == std::string::npos ? std::nan("") : std::strtod(text.c_str() + at + label.size(), nullptr);
}

TEST_F(CurveEditorTest, HoverDragAndSelectionHintsShowTheGainInDb) {
    {
        NSynchronizerLocker lock(&effect_->GetLock());
        effect_->GetShapeEnvelope().SetDrawingMode(0);
    }
    Editor().OnResetShape();
    {
        NSynchronizerLocker lock(&effect_->GetLock());
        NEnvelopePoint raised;
        raised.Set(3.0, 0.5, 0.0);
        effect_->GetShapeEnvelope().InsertPoint(1, raised);
    }
    Desktop().ActivateWindow(*window_);
    // Range in dB; the point sits at half the curve's height, so at +Range / 2.
    for (const double range : {24.0, 12.0, 48.0, 6.0}) {
        SCOPED_TRACE(range);
        plugin_.SetParameter(NPlotShaperAudioEffectPlugin::kRange, range / 64.0, false);
        Graphs().InvalidateInWindow();
        Pump();
        ASSERT_DOUBLE_EQ(Graphs().GetMaxY(), range);

        const std::string hover = Utf8(Graphs().FormatPoint({3.0, range / 2.0}));
        EXPECT_DOUBLE_EQ(NumberAfter(hover, "Gain : "), range / 2.0) << hover;

        // Grabbing the point shows its own text as the drag's hint.
        const NPoint point = At(3.0, 0.5);
        MoveTo(Graphs(), point.x, point.y);
        Desktop().PressButton(kModLeftButton);
        Graphs().InvalidateInWindow();
        Pump();
        const std::string dragged = Utf8(Graphs().GetHoverText());
        Desktop().ReleaseButton(kModLeftButton);
        Pump();
        EXPECT_NE(dragged.find("1000 Hz"), std::string::npos) << dragged;
        EXPECT_DOUBLE_EQ(NumberAfter(dragged, "Gain : "), range / 2.0) << dragged;

        // A selection rectangle from +Range / 2 down to -Range / 4 names its corners in dB, to within the
        // pixel the pointer sits on.
        const NPoint from = At(2.0, 0.5);
        const NPoint to = At(2.5, -0.25);
        MoveTo(Graphs(), from.x, from.y);
        Desktop().PressButton(kModLeftButton);
        Pump();
        MoveTo(Graphs(), to.x, to.y);
        Graphs().InvalidateInWindow();
        Pump();
        const std::string selection = Utf8(Graphs().GetHoverText());
        Desktop().ReleaseButton(kModLeftButton);
        Pump();
        const size_t lineBreak = selection.find('\n');
        ASSERT_NE(lineBreak, std::string::npos) << selection;
        const double pixel =
            2.0 * range / (Graphs().GetPlotRectangle().bottom - Graphs().GetPlotRectangle().top);
        EXPECT_NEAR(NumberAfter(selection.substr(0, lineBreak), ", "), range / 2.0, pixel) << selection;
        EXPECT_NEAR(NumberAfter(selection.substr(lineBreak), ", "), -range / 4.0, pixel) << selection;
    }
}

TEST_F(CurveEditorTest, WhileRangeMovesTheHoverReadsTheGainTheAxisShows) {
    // Range interpolating from 24 dB toward 12: the axis and the filter already use 12.
    {
        NSynchronizerLocker lock(&effect_->GetLock());
        NParameterDeclaration& range = effect_->GetDeclaration(NPlotShaperAudioEffectPlugin::kRange);
        range.number.value = 24.0;
        range.number.interpolationValue = 12.0;
        range.SetFlag(NParameterFlag::kInterpolating, true);
    }
    effect_->OnParameterChanged(NPlotShaperAudioEffectPlugin::kRange);
    Graphs().InvalidateInWindow();
    Pump();
    ASSERT_DOUBLE_EQ(Graphs().GetMaxY(), 12.0);
    for (const double gain : {12.0, 6.0, -9.0}) {
        const std::string hover = Utf8(Graphs().FormatPoint({3.0, gain}));
        EXPECT_DOUBLE_EQ(NumberAfter(hover, "Gain : "), gain) << hover;
    }
}

TEST_F(CurveEditorTest, CurveAndAreasAreInFrontOfTheAnalyser) {
    const NList<NGraph*>& graphs = Graphs().GetGraphs();
    ASSERT_GE(graphs.GetCount(), 3);
    int32_t foreground = 0;
    for (int32_t i = 0; i < graphs.GetCount(); ++i)
        foreground += graphs[i]->GetFlag(NGraph::Foreground) ? 1 : 0;
    EXPECT_EQ(foreground, 2);
    EXPECT_TRUE(Editor().GetCurveGraph().GetFlag(NGraph::Foreground));
    EXPECT_TRUE(Editor().GetAreasGraph().GetFlag(NGraph::Foreground));
    // Later graphs are painted under earlier ones: the curve was added before the areas.
    int32_t curve = -1;
    int32_t areas = -1;
    for (int32_t i = 0; i < graphs.GetCount(); ++i) {
        if (graphs[i] == &Editor().GetCurveGraph())
            curve = i;
        if (graphs[i] == &Editor().GetAreasGraph())
            areas = i;
    }
    EXPECT_LT(curve, areas);
}

TEST_F(CurveEditorTest, DrawnStrokeReachesTheCurveAndSendsItsAutomation) {
    const int32_t first = FirstCurveIndex();
    ASSERT_GE(first, 0);
    host_.automation.clear();
    const NPoint from = At(2.0, 0.5);
    const NPoint to = At(3.5, 0.5);
    MoveTo(Graphs(), from.x, from.y);
    Desktop().PressButton(kModLeftButton);
    Pump();
    for (int32_t step = 1; step <= 8; ++step) {
        MoveTo(Graphs(), from.x + (to.x - from.x) * step / 8, from.y);
        Pump();
    }
    Desktop().ReleaseButton(kModLeftButton);
    Pump();

    const auto points = Points();
    ASSERT_GT(points.size(), 2u);
    int32_t raised = 0;
    for (const auto& [x, y] : points)
        raised += x > 1.95 && x < 3.55 && y > 0.45 && y < 0.55 ? 1 : 0;
    std::string drawn;
    for (const auto& [x, y] : points)
        drawn += std::to_string(x) + "," + std::to_string(y) + " ";
    EXPECT_EQ(raised, 2) << "a straight stroke at +12 dB from 100 Hz to 3 kHz keeps its two ends: " << drawn;
    bool sentCurve = false;
    for (const auto& [index, value] : host_.automation)
        sentCurve = sentCurve || (index >= first && index < first + 20);
    EXPECT_TRUE(sentCurve) << "the drawn edit went to the host as automation of the curve's parameters";
}

TEST_F(CurveEditorTest, HostAutomationOfAPointMovesAndRepaintsTheCurve) {
    const int32_t first = FirstCurveIndex();
    ASSERT_GE(first, 0);
    Pump();
    const int32_t paints = Desktop().GetPaintCount(*window_);
    // "Point 1 Y" to 75 %: +12 dB at 20 Hz.
    plugin_.SetParameter(first + 1, 0.75, false);
    EXPECT_DOUBLE_EQ(Points().front().second, 0.5);
    const int32_t position = plugin_.FindAutomationAdapter(first);
    ASSERT_GE(position, 0);
    plugin_.GetAutomationAdapter(position)->UpdateControl();
    NGetControlInvalidatorThread().ProcessAll();
    Pump();
    EXPECT_GT(Desktop().GetPaintCount(*window_), paints);
}

TEST_F(CurveEditorTest, ResetMakesTheCurveFlatAndTellsTheHostItsPoints) {
    const int32_t first = FirstCurveIndex();
    ASSERT_GE(first, 0);
    // "Point 1 Y" raised by the host to +12 dB, then a point added in the middle.
    plugin_.SetParameter(first + 1, 0.75, false);
    {
        NSynchronizerLocker lock(&effect_->GetLock());
        NEnvelopePoint raised;
        raised.Set(3.0, 0.7, 0.0);
        effect_->GetShapeEnvelope().InsertPoint(1, raised);
    }
    Pump();
    host_.automation.clear();
    ClickMiddle(Editor().GetResetButton());
    const auto points = Points();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_DOUBLE_EQ(points[0].second, 0.0);
    EXPECT_DOUBLE_EQ(points[1].second, 0.0);
    EXPECT_DOUBLE_EQ(points[0].first, Effect::kMinX);
    EXPECT_DOUBLE_EQ(points[1].first, Effect::kMaxX);
    // As after a drawn edit, the host learns the new values, so that its next automation pass does not
    // write the old curve back: "Point 1 Y" is 0 dB again.
    double firstY = -1.0;
    for (const auto& [index, value] : host_.automation)
        if (index == first + 1)
            firstY = value;
    EXPECT_DOUBLE_EQ(firstY, 0.5);
    EXPECT_FLOAT_EQ(effect_->GetFilter().GetGain(effect_->GetFilter().GetFirstFilteredElement()), 1.0f);
}

TEST_F(CurveEditorTest, TheCurvesParametersSendOnlyWhileAnEditorExistsAndOnce) {
    const int32_t first = FirstCurveIndex();
    ASSERT_GE(first, 0);
    // A reset of the curve posts its parameter notice whether or not an editor shows it.
    const auto sendsOfFirstY = [&] {
        host_.automation.clear();
        effect_->OnResetShape();
        Pump();
        int32_t sends = 0;
        for (const auto& [index, value] : host_.automation)
            sends += index == first + 1 ? 1 : 0;
        return sends;
    };
    EXPECT_EQ(sendsOfFirstY(), 1);
    equalizer_.CloseEditor();
    EXPECT_EQ(sendsOfFirstY(), 0) << "no editor: nothing goes to the host";
    equalizer_.User().DeleteChildren();
    equalizer_.User().DeleteLayouts();
    equalizer_.OpenEditor();
    ASSERT_NE(effect_->GraphEditor(), nullptr);
    EXPECT_EQ(sendsOfFirstY(), 1) << "a new editor connects the parameters again, once";
    // Its controls going first disconnects them as well.
    DeleteWindow(*window_);
    window_ = nullptr;
    equalizer_.ForgetEditor();
    EXPECT_EQ(sendsOfFirstY(), 0);
}

/// The menus the window manager shows.
int32_t VisibleMenus(NWindows& manager) {
    int32_t menus = 0;
    for (NControl* window : manager.GetTopLevelControls())
        if (auto* menu = dynamic_cast<NMenu*>(window); menu != nullptr && menu->IsWindowVisible())
            ++menus;
    return menus;
}

TEST_F(CurveEditorTest, AreasButtonShowsTheAreaWindowModallyAndRepaintsAfterItCloses) {
    // The window's preset library holds a preset: the button shows no quick menu of it all the same.
    NString library;
    {
        NFrequencyAreas scratch;
        NAreasEditor probe(nullptr, NString("NBandsmithAreasEditor"), scratch);
        library = probe.GetPresetManager().GetPresetFilePath();
    }
    NCreatePath(NGetDirectoryFromPath(library));
    NXMLItem root("NBandsmithAreasEditorpresets");
    root.AddSubItem(NString("preset"))->SetAttribute(NString("name"), NString("Bands"));
    NSavePresetLibrary(root, library);
    // Closed with a change and closed without one: the editor repaints either way.
    for (const bool change : {true, false}) {
        SCOPED_TRACE(change);
        Pump();
        const int32_t paints = Desktop().GetPaintCount(*window_);
        bool shown = false;
        int32_t menus = -1;
        Desktop().Post([&] {
            NAreasEditor* window = Editor().GetOpenAreasEditor();
            ASSERT_NE(window, nullptr);
            shown = window->IsWindowVisible() && !window->GetState().modeless;
            menus = VisibleMenus(Manager());
            if (change)
                window->AddArea();
            window->CloseWindow(kModalAccepted);
        });
        // Apart from the last click, so that this is no double click.
        Desktop().AdvanceClock(1000);
        ClickMiddle(Editor().GetAreasButton());
        EXPECT_TRUE(shown) << "the window itself, at once";
        EXPECT_EQ(menus, 0) << "no preset menu comes first";
        EXPECT_EQ(Editor().GetOpenAreasEditor(), nullptr) << "the window goes after its loop";
        EXPECT_EQ(effect_->GetAreas().GetItems().GetCount(), 1);
        NGetControlInvalidatorThread().ProcessAll();
        Pump();
        EXPECT_GT(Desktop().GetPaintCount(*window_), paints);
    }
    NDeleteFile(library);
}

TEST_F(CurveEditorTest, AnAreasWindowThatCannotBeShownLeavesTheButtonWorking) {
    // The first showing fails (a system window that cannot be made); the next click shows the window.
    bool failed = false;
    NSetModalRunner(*window_, [&failed](NControl& window, NWindowOwner owner) -> int32_t {
        if (!std::exchange(failed, true))
            throw NException(NString("The window could not be shown."));
        return window.ShowModal(owner);
    });
    Desktop().AdvanceClock(1000);
    ClickMiddle(Editor().GetAreasButton());
    ASSERT_TRUE(failed);
    ASSERT_EQ(Editor().GetOpenAreasEditor(), nullptr) << "the window went with its failed loop";

    bool shown = false;
    Desktop().Post([&] {
        NAreasEditor* window = Editor().GetOpenAreasEditor();
        ASSERT_NE(window, nullptr);
        shown = window->IsWindowVisible();
        window->CloseWindow(kModalCancelled);
    });
    // Apart from the last click, so that this is no double click.
    Desktop().AdvanceClock(1000);
    ClickMiddle(Editor().GetAreasButton());
    EXPECT_TRUE(shown);
    EXPECT_EQ(Editor().GetOpenAreasEditor(), nullptr);
    NSetModalRunner(*window_, nullptr);
}

TEST_F(CurveEditorTest, ItsModalWindowsRunThroughTheModalRunnerOfItsRoot) {
    // The keeper of the root's loops (the plug-in, which ends them all when the host closes the editor)
    // runs each modal window of the editor.
    std::vector<const NControl*> run;
    NSetModalRunner(*window_, [&run](NControl& window, NWindowOwner owner) {
        run.push_back(&window);
        return window.ShowModal(owner);
    });
    struct Case {
        const char* name;
        std::function<void()> open;
        bool (*isIt)(const NControl*);
    };
    const Case cases[] = {
        {"the Areas window", [&] { ClickMiddle(Editor().GetAreasButton()); },
         [](const NControl* w) { return dynamic_cast<const NAreasEditor*>(w) != nullptr; }},
        {"the curve's menu",
         [&] {
             const NPoint at = At(2.65, 0.5);
             ClickAt(Graphs(), at.x, at.y, kModRightButton);
             Pump();
         },
         [](const NControl* w) { return dynamic_cast<const NEnvelopeGraphMenu*>(w) != nullptr; }},
        {"the analyser's settings",
         [&] {
             NControl* settings = FindControl(Editor(), "Settings");
             ASSERT_NE(settings, nullptr);
             ClickMiddle(*settings);
         },
         [](const NControl* w) {
             return dynamic_cast<const NSpectralAnalyzerSettingsWindow*>(w) != nullptr;
         }},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        run.clear();
        bool ranThrough = false;
        Desktop().Post([&] {
            NControl* shown = window_->FindShownDialog();
            ASSERT_NE(shown, nullptr);
            ranThrough = one.isIt(shown) && run.size() == 1 && run[0] == shown;
            shown->CloseWindow(kModalCancelled);
        });
        // Apart from the last click, so that this is no double click.
        Desktop().AdvanceClock(1000);
        one.open();
        EXPECT_TRUE(ranThrough);
        EXPECT_EQ(window_->FindShownDialog(), nullptr);
    }
    NSetModalRunner(*window_, nullptr);
}

TEST_F(CurveEditorTest, TheEffectForgetsTheEditorWhicheverGoesFirst) {
    equalizer_.CloseEditor();
    EXPECT_EQ(effect_->GraphEditor(), nullptr);
    equalizer_.User().DeleteChildren();
    equalizer_.User().DeleteLayouts();

    equalizer_.OpenEditor();
    ASSERT_NE(effect_->GraphEditor(), nullptr);
    // The controls go without DestroyEditor: the pointer goes with them.
    DeleteWindow(*window_);
    window_ = nullptr;
    EXPECT_EQ(effect_->GraphEditor(), nullptr);
    plugin_.SetParameter(NPlotShaperAudioEffectPlugin::kRange, 0.5, false);
    plugin_.SetParameter(FirstCurveIndex() + 1, 0.25, false);
    equalizer_.ForgetEditor();
}

TEST_F(CurveEditorTest, TheCurveIsAboutTwoPixelsWideAndItsPointShowsUnderThePointer) {
    Editor().OnResetShape();
    const NPoint middle = At(2.65, 0.0);
    // Off every grid line, and far from the points at both ends.
    const int32_t column = Graphs().GetWindowX() + middle.x;
    const auto ink = [&](int32_t row) {
        const NColor c = PixelAt(*window_, column, Graphs().GetWindowY() + row);
        const NColor far = PixelAt(*window_, column, Graphs().GetWindowY() + middle.y - 8);
        return std::abs(int32_t{c.red} - far.red) + std::abs(int32_t{c.green} - far.green) +
               std::abs(int32_t{c.blue} - far.blue);
    };
    Graphs().InvalidateInWindow();
    Pump();
    int32_t total = 0;
    int32_t strongest = 0;
    for (int32_t row = middle.y - 4; row <= middle.y + 4; ++row) {
        total += ink(row);
        strongest = std::max(strongest, ink(row));
    }
    ASSERT_GT(strongest, 0) << "the flat curve crosses the column at 0 dB";
    EXPECT_GT(total, strongest * 17 / 10) << "at least 1.7 rows' worth of line";
    EXPECT_LT(total, strongest * 27 / 10) << "at most 2.7 rows' worth";

    // Drawing mode shows no point until the pointer comes near one (the one at 20 Hz).
    const NPoint end = At(Effect::kMinX, 0.0);
    const NPoint above{Graphs().GetWindowX() + end.x + 1, Graphs().GetWindowY() + end.y - 3};
    // Hover reaches an active window (the user clicked into the editor).
    Desktop().ActivateWindow(*window_);
    MoveTo(Graphs(), middle.x, middle.y + 40);
    Pump();
    const NColor without = PixelAt(*window_, above.x, above.y);
    MoveTo(Graphs(), end.x + 6, end.y + 6);
    Pump();
    const NColor with = PixelAt(*window_, above.x, above.y);
    EXPECT_NE(with, without) << "the point near the pointer is drawn";
}

TEST_F(CurveEditorTest, AudioRunsWhileTheGuiDrawsAndTheHostAutomatesPoints) {
    const int32_t first = FirstCurveIndex();
    ASSERT_GE(first, 0);
    plugin_.SetChannelCounts(2, 2);
    plugin_.InitProcessing();
    std::atomic<bool> stop{false};
    std::atomic<int64_t> blocks{0};
    std::atomic<int64_t> automated{0};
    std::thread audio([&] {
        std::vector<float> left(64), right(64), outLeft(64), outRight(64);
        for (int32_t i = 0; i < 64; ++i)
            left[i] = right[i] = 0.25f * static_cast<float>((i * 37) % 64 - 32) / 32.0f;
        const float* inputs[NAudioPlugin::kGroupStride] = {left.data(), right.data()};
        float* outputs[NAudioPlugin::kGroupStride] = {outLeft.data(), outRight.data()};
        while (!stop.load()) {
            plugin_.ProcessAudio(inputs, outputs, 64, true);
            blocks.fetch_add(1);
        }
    });
    // The host moves the y of the first four points, as automation lanes played back do.
    std::thread host([&] {
        for (int64_t n = 0; !stop.load(); ++n) {
            plugin_.SetParameter(first + 1 + 2 * static_cast<int32_t>(n % 4),
                                 0.5 + 0.4 * ((n % 7) / 7.0 - 0.5), false);
            automated.fetch_add(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    // Strokes up and down across the band, each with its repaints.
    for (int32_t stroke = 0; stroke < 4; ++stroke) {
        const double y = stroke % 2 == 0 ? 0.5 : -0.5;
        const NPoint from = At(1.5, y);
        const NPoint to = At(4.0, -y);
        MoveTo(Graphs(), from.x, from.y);
        Desktop().PressButton(kModLeftButton);
        Pump();
        for (int32_t step = 1; step <= 12; ++step) {
            MoveTo(Graphs(), from.x + (to.x - from.x) * step / 12, from.y + (to.y - from.y) * step / 12);
            Pump();
        }
        Desktop().ReleaseButton(kModLeftButton);
        NGetControlInvalidatorThread().ProcessAll();
        Pump();
    }
    stop.store(true);
    audio.join();
    host.join();
    EXPECT_GT(blocks.load(), 0);
    EXPECT_GT(automated.load(), 0);
    const auto points = Points();
    EXPECT_GE(points.size(), 2u);
    for (const auto& [x, y] : points) {
        EXPECT_TRUE(x >= Effect::kMinX && x <= Effect::kMaxX) << x;
        EXPECT_TRUE(y >= -1.0 && y <= 1.0) << y;
    }
}

} // namespace
