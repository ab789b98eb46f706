#include "GraphTestSupport.h"

#include "dsp/siggen/NSignalGenerator.h"
#include "gui/graphs/NBarGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using Type = NSystemEventType;

class BarGraph : public GraphFixture {
protected:
    /// The x of the middle of bar `index` of `count` in the unzoomed plot.
    int32_t BarMiddle(int32_t index, int32_t count) const {
        const double width = (Plot().right - Plot().left + 1.0) / count;
        return Plot().left + static_cast<int32_t>((index + 0.5) * width);
    }
    /// The y at which a value of 0 .. 1 shows in the unzoomed plot.
    int32_t LevelY(double value) const {
        return Plot().bottom - static_cast<int32_t>(std::lround(value * (Plot().bottom - Plot().top + 1)));
    }
    /// The height of the plot in pixels, the precision of a value set with the mouse.
    double Pixel() const { return 1.0 / (Plot().bottom - Plot().top + 1); }
};

} // namespace

TEST_F(BarGraph, DraggingTheLeftButtonAcrossBarsPaintsTheirHeightsAndTheRightButtonResetsThem) {
    NGraphEditor& editor = MakeEditor();
    std::array<float, NBarGraph::kCapacity> values{};
    int32_t count = 8;
    NBarGraph graph(values.data(), &count);
    editor.AddGraph(graph);
    ItemRecorder items(graph.itemEvent);

    EXPECT_TRUE(Send(graph, Type::LeftButtonDown, BarMiddle(1, 8), LevelY(0.25), kModLeftButton));
    EXPECT_NEAR(values[1], 0.25, Pixel());
    EXPECT_TRUE(Send(graph, Type::MouseMove, BarMiddle(2, 8), LevelY(0.5), kModLeftButton));
    // Above the plot the value clamps to the maximum.
    EXPECT_TRUE(Send(graph, Type::MouseMove, BarMiddle(3, 8), Plot().top - 40, kModLeftButton));
    EXPECT_NEAR(values[2], 0.5, Pixel());
    EXPECT_EQ(values[3], 1.0F);
    EXPECT_EQ(items.Delivered(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(items.LastSender(), &graph);

    // A move without a button is not the graph's; the release neither.
    EXPECT_FALSE(Send(graph, Type::MouseMove, BarMiddle(4, 8), LevelY(0.5)));
    EXPECT_FALSE(Send(graph, Type::LeftButtonUp, BarMiddle(4, 8), LevelY(0.5)));
    EXPECT_EQ(values[4], 0.0F);

    graph.SetResetValue(0.125);
    EXPECT_TRUE(Send(graph, Type::RightButtonDown, BarMiddle(2, 8), LevelY(0.9), kModRightButton));
    EXPECT_TRUE(Send(graph, Type::MouseMove, BarMiddle(3, 8), LevelY(0.9), kModRightButton));
    EXPECT_EQ(values[2], 0.125F);
    EXPECT_EQ(values[3], 0.125F);
    EXPECT_NEAR(values[1], 0.25, Pixel());
    EXPECT_EQ(items.Delivered(), (std::vector<int32_t>{2, 3}));

    // A bar's width and more left of the plot (index -1) and right of its end: handled, nothing changes.
    const int32_t barWidth = (Plot().right - Plot().left + 1) / 8;
    const std::array<float, NBarGraph::kCapacity> before = values;
    EXPECT_TRUE(Send(graph, Type::LeftButtonDown, Plot().left - barWidth - 1, LevelY(0.5), kModLeftButton));
    EXPECT_TRUE(Send(graph, Type::LeftButtonDown, Plot().right + 1, LevelY(0.5), kModLeftButton));
    EXPECT_EQ(values, before);
    EXPECT_TRUE(items.Delivered().empty());
    // Less than a bar's width left of the plot the index truncates to bar 0.
    EXPECT_TRUE(Send(graph, Type::MouseMove, Plot().left - barWidth / 2, LevelY(0.5), kModLeftButton));
    EXPECT_NEAR(values[0], 0.5, Pixel());
    EXPECT_EQ(items.Delivered(), (std::vector<int32_t>{0}));
    editor.RemoveGraph(graph);
}

TEST_F(BarGraph, BarsNarrowerThanTwoPixelsNeitherPaintNorTakeTheMouseUntilZoomedIn) {
    NGraphEditor& editor = MakeEditor({346, 222}, true);
    const int32_t width = Plot().right - Plot().left + 1;
    std::array<float, NBarGraph::kCapacity> values{};
    values.fill(0.5F);
    // 1.5 to 2 pixels a bar.
    int32_t count = width * 2 / 3;
    ASSERT_LE(count, NBarGraph::kCapacity);
    ASSERT_LT(static_cast<double>(width) / count, 2.0);
    NBarGraph graph(values.data(), &count);
    editor.AddGraph(graph);

    EXPECT_EQ(CountPainted(PaintAlone(graph)), 0);
    EXPECT_FALSE(Send(graph, Type::LeftButtonDown, BarMiddle(3, count), LevelY(0.9), kModLeftButton));
    EXPECT_EQ(values[3], 0.5F);

    editor.SetZoomRatio(0.5);
    Pump();
    ASSERT_NEAR(editor.GetViewXEnd() - editor.GetViewXStart(), 0.5, 1e-9);
    EXPECT_GT(CountPainted(PaintAlone(graph)), 0);
    // The view's left edge now shows the bar at a quarter of the axis.
    const int32_t first = static_cast<int32_t>(editor.GetViewXStart() * count + 1e-9);
    EXPECT_TRUE(Send(graph, Type::LeftButtonDown, Plot().left, Plot().top, kModLeftButton));
    // The top row shows the top of the zoomed y view.
    EXPECT_NEAR(values[static_cast<size_t>(first)], editor.GetViewYEnd(), Pixel());
    editor.RemoveGraph(graph);
}

TEST_F(BarGraph, BarsStandOnTheResetValueEvenAndOddFillsDifferAndOnlyEnabledBarsHaveOutlines) {
    NGraphEditor& editor = MakeEditor();
    std::array<float, NBarGraph::kCapacity> values{};
    values[0] = 0.25F;
    values[1] = 0.75F;
    int32_t count = 4;
    NBarGraph graph(values.data(), &count);
    graph.SetResetValue(0.5);
    editor.AddGraph(graph);
    const int32_t middle = LevelY(0.5);

    NBitmap image = PaintAlone(graph);
    const int32_t x0 = BarMiddle(0, 4);
    const int32_t x1 = BarMiddle(1, 4);
    // Bar 0 hangs down from the baseline, bar 1 rises from it.
    EXPECT_NE(At(image, x0, middle + 5), kBackground);
    EXPECT_EQ(At(image, x0, middle - 5), kBackground);
    EXPECT_EQ(At(image, x0, LevelY(0.25) + 3), kBackground);
    EXPECT_NE(At(image, x1, middle - 5), kBackground);
    EXPECT_EQ(At(image, x1, middle + 5), kBackground);
    EXPECT_EQ(At(image, x1, LevelY(0.75) - 3), kBackground);
    // Bars at the baseline itself fill one row.
    EXPECT_EQ(At(image, BarMiddle(2, 4), middle - 2), kBackground);
    // Even and odd bars differ in their fill.
    EXPECT_NE(At(image, x0, middle + 5), At(image, x1, middle - 5));
    // The outline runs along the bar's left edge, in the graph's full colour.
    const int32_t edge = Plot().left;
    EXPECT_NE(At(image, edge, middle + 5), At(image, x0, middle + 5));

    graph.ClearFlag(NGraph::Enabled);
    image = PaintAlone(graph);
    EXPECT_EQ(At(image, edge, middle + 5), At(image, x0, middle + 5));
    editor.RemoveGraph(graph);
}

TEST_F(BarGraph, ClickOnTheTopOfABarInAZoomedViewSetsTheValueItShows) {
    NGraphEditor& editor = MakeEditor({346, 222}, true);
    std::array<float, NBarGraph::kCapacity> values{};
    values[1] = 0.625F;
    int32_t count = 2;
    NBarGraph graph(values.data(), &count);
    editor.AddGraph(graph);
    editor.SetZoomRatio(0.25);
    Pump();
    const NBitmap image = PaintAlone(graph);
    // The top edge of the bar under the plot's middle column.
    const int32_t x = (Plot().left + Plot().right) / 2;
    int32_t top = Plot().top;
    while (top <= Plot().bottom && At(image, x, top) == kBackground)
        ++top;
    ASSERT_LE(top, Plot().bottom) << "the zoomed view shows bar 1's top";
    const double pixel = 0.25 / (Plot().bottom - Plot().top + 1);
    EXPECT_TRUE(Send(graph, Type::LeftButtonDown, x, top, kModLeftButton));
    EXPECT_NEAR(values[1], 0.625, pixel);
    editor.RemoveGraph(graph);
}

TEST_F(BarGraph, NoCountWalksPastTheArray) {
    // Wide enough for 256 bars of 2 pixels.
    NGraphEditor& editor = MakeEditor({620, 222});
    ASSERT_GE(Plot().right - Plot().left + 1, 2 * NBarGraph::kCapacity);
    // Heap arrays of exactly their capacity, so that a step past them is caught.
    auto levels = std::make_unique<float[]>(NBarGraph::kCapacity);
    auto steps = std::make_unique<float[]>(NStepSequencerGraph::kCapacity);
    for (const int32_t stored : {1000, 40, -5}) {
        SCOPED_TRACE(stored);
        int32_t count = stored;
        NBarGraph bars(levels.get(), &count);
        NStepSequencerGraph sequence(steps.get(), &count);
        EXPECT_EQ(bars.GetBarCount(), std::clamp(stored, 0, NBarGraph::kCapacity));
        EXPECT_EQ(sequence.GetBarCount(), std::clamp(stored, 0, NStepSequencerGraph::kCapacity));
        for (NBarGraphBase* graph :
             {static_cast<NBarGraphBase*>(&bars), static_cast<NBarGraphBase*>(&sequence)}) {
            editor.AddGraph(*graph);
            PaintAlone(*graph);
            Send(*graph, Type::LeftButtonDown, Plot().right, Plot().top - 10, kModLeftButton);
            graph->SetBar(stored, 1.0F);
            editor.RemoveGraph(*graph);
        }
    }
    EXPECT_EQ(levels[NBarGraph::kCapacity - 1], 1.0F);
    EXPECT_EQ(steps[NStepSequencerGraph::kCapacity - 1], 1.0F);
}

TEST_F(BarGraph, StepSequencerBarsGiveTheirStepsTheSelectedType) {
    NGraphEditor& editor = MakeEditor();
    auto generator = std::make_unique<NSignalGenerator>();
    NStepSequence& steps = generator->steps;
    steps.count = 6;
    steps.values.fill(0.0F);
    steps.types.fill(0);
    NStepSequencerGraph graph(steps.values.data(), &steps.count);
    graph.SetGenerator(generator.get());
    graph.SetRange(-1.0, 1.0);
    NEvent<NOnItemParams<int32_t>> stepTypes;
    graph.SetStepTypesEvent(&stepTypes);
    ItemRecorder typeItems(stepTypes);
    ItemRecorder valueItems(graph.itemEvent);
    editor.AddGraph(graph);

    graph.SetSelectedType(5);
    EXPECT_TRUE(Send(graph, Type::LeftButtonDown, BarMiddle(2, 6), LevelY(0.75), kModLeftButton));
    EXPECT_TRUE(Send(graph, Type::MouseMove, BarMiddle(3, 6), LevelY(0.75), kModLeftButton));
    EXPECT_NEAR(steps.values[2], 0.5, 2 * Pixel());
    EXPECT_EQ(steps.types[2], 5);
    EXPECT_EQ(steps.types[3], 5);
    EXPECT_EQ(typeItems.Delivered(), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(typeItems.LastSender(), &graph);
    EXPECT_EQ(valueItems.Delivered(), (std::vector<int32_t>{2, 3}));

    // No type selected, or one past the shapes: only the values change.
    for (const int32_t type : {-1, NStepSequencerGraph::kStepTypes}) {
        graph.SetSelectedType(type);
        EXPECT_TRUE(Send(graph, Type::LeftButtonDown, BarMiddle(4, 6), LevelY(0.25), kModLeftButton));
        EXPECT_NEAR(steps.values[4], -0.5, 2 * Pixel());
        EXPECT_EQ(steps.types[4], 0);
        steps.values[4] = 0.0F;
    }
    EXPECT_TRUE(typeItems.Delivered().empty());
    EXPECT_EQ(valueItems.Delivered(), (std::vector<int32_t>{4, 4}));

    // Without a generator the same graph edits values alone.
    graph.SetGenerator(nullptr);
    graph.SetSelectedType(7);
    graph.SetBar(0, 0.5F);
    EXPECT_EQ(steps.values[0], 0.5F);
    EXPECT_EQ(steps.types[0], 0);
    editor.RemoveGraph(graph);
}
