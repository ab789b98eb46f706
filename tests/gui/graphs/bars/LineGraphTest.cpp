/*
 * Tests a vertical line bound to a double in 0 .. 1: where it can be grabbed, how a drag writes
 * the value and posts changes, and which columns it paints. Mouse events go straight to the graph
 * and painting goes to a separate bitmap, so the results are compared with pixels worked out from
 * the plot rectangle.
 */
#include "GraphTestSupport.h"

#include "gui/graphs/NLineGraphVertical.h"
#include "support/NPostCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

using Type = NSystemEventType;

class LineGraph : public GraphFixture {
protected:
    /// The pixel at which a value of 0 .. 1 stands in the unzoomed plot, rounded half up as it is drawn.
    int32_t PixelOf(double value) const {
        // The span is right - left, not the pixel count, so that 1.0 falls on the right edge
        // itself. With a plot from 40 to 240, 0.75 gives floor(190.5) = 190.
        return static_cast<int32_t>(std::floor(Plot().left + (Plot().right - Plot().left) * value + 0.5));
    }
    std::optional<NStdCursor> CursorAt(NLineGraphVertical& graph, int32_t x) {
        NCursor* cursor = nullptr;
        return graph.GetCursorAt(Editor(), x, (Plot().top + Plot().bottom) / 2, cursor);
    }
};

} // namespace

TEST_F(LineGraph, TheLineIsGrabbedWithinThreePixelsOnEitherSide) {
    NGraphEditor& editor = MakeEditor();
    double value = 0.5;
    NLineGraphVertical graph(&value);
    editor.AddGraph(graph);
    // This truncates where PixelOf rounds. They differ when the span is odd: 10 + 11 * 0.5 = 15.5
    // gives 15 here and 16 there.
    const int32_t line = static_cast<int32_t>(Plot().left + (Plot().right - Plot().left) * 0.5);
    for (const int32_t offset : {-4, -3, 0, 3, 4}) {
        SCOPED_TRACE(offset);
        // The expectation follows kHitWidth, so the offsets must still lie on both sides of that
        // limit if the constant changes.
        const bool near = std::abs(offset) <= NLineGraphVertical::kHitWidth;
        EXPECT_EQ(graph.HitTest(editor, line + offset), near);
        EXPECT_EQ(CursorAt(graph, line + offset), near ? std::optional(NStdCursor::ArrowLR) : std::nullopt);
        EXPECT_EQ(Send(graph, Type::LeftButtonDown, line + offset, Plot().top + 5, kModLeftButton), near);
        EXPECT_EQ(graph.IsDragging(), near);
        // The release has to come before the next offset, because a graph being dragged shows its
        // cursor at any x.
        Send(graph, Type::LeftButtonUp, line + offset, Plot().top + 5);
        EXPECT_FALSE(graph.IsDragging());
    }
    editor.RemoveGraph(graph);
}

TEST_F(LineGraph, DraggingMovesTheValueClampsItAndShowsItBesideThePointer) {
    NGraphEditor& editor = MakeEditor();
    double value = 0.25;
    NLineGraphVertical graph(&value);
    editor.AddGraph(graph);
    NPostCounter changes(graph.changeEvent);
    const int32_t y = Plot().top + 10;

    // Two pixels beside the line is still a hit. The press posts no change: the one delivered
    // below belongs to the move.
    ASSERT_TRUE(Send(graph, Type::LeftButtonDown, PixelOf(0.25) + 2, y, kModLeftButton));
    ASSERT_TRUE(Send(graph, Type::MouseMove, PixelOf(0.75), y, kModLeftButton));
    EXPECT_NEAR(value, 0.75, 1.0 / (Plot().right - Plot().left));
    EXPECT_EQ(changes.Delivered(), 1);
    // Far outside the plot the value stays inside 0 .. 1, and the cursor stays while dragging.
    ASSERT_TRUE(Send(graph, Type::MouseMove, Plot().right + 500, y, kModLeftButton));
    EXPECT_EQ(value, 1.0);
    EXPECT_EQ(CursorAt(graph, Plot().left), NStdCursor::ArrowLR);
    ASSERT_TRUE(Send(graph, Type::MouseMove, Plot().left - 500, y, kModLeftButton));
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(changes.Delivered(), 2);

    // Painting is what writes the hover text during a drag. Clearing it first proves that this
    // paint wrote it.
    editor.SetHoverText(NString());
    PaintAlone(graph);
    EXPECT_EQ(Utf8(editor.GetHoverText()), Utf8(editor.FormatX(0.0)));
    EXPECT_EQ(editor.GetHoverColor(), NColor{});

    EXPECT_TRUE(Send(graph, Type::LeftButtonUp, Plot().left, y));
    // The modifier still reports the left button, yet the move is refused: the drag state decides,
    // not the button.
    EXPECT_FALSE(Send(graph, Type::MouseMove, PixelOf(0.5), y, kModLeftButton));
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(changes.Delivered(), 0);
    editor.SetHoverText(NString());
    PaintAlone(graph);
    EXPECT_TRUE(editor.GetHoverText().IsEmpty());
    editor.RemoveGraph(graph);
}

TEST_F(LineGraph, PaintsOneColumnOrThreeWhenWideAndNothingWithoutAValue) {
    NGraphEditor& editor = MakeEditor();
    double value = 0.5;
    NLineGraphVertical graph(&value);
    editor.AddGraph(graph);
    const int32_t x = PixelOf(0.5);
    const int32_t y = (Plot().top + Plot().bottom) / 2;

    NBitmap image = PaintAlone(graph);
    EXPECT_NE(At(image, x, y), kBackground);
    EXPECT_NE(At(image, x, Plot().top), kBackground);
    EXPECT_NE(At(image, x, Plot().bottom), kBackground);
    EXPECT_EQ(At(image, x - 1, y), kBackground);
    EXPECT_EQ(At(image, x + 1, y), kBackground);
    EXPECT_EQ(At(image, x, Plot().bottom + 2), kBackground);
    const NColor middle = At(image, x, y);

    graph.SetWide(true);
    image = PaintAlone(graph);
    // The outer lines at half the alpha: lighter than the middle one over white.
    EXPECT_NE(At(image, x - 1, y), kBackground);
    EXPECT_NE(At(image, x + 1, y), kBackground);
    // Over white a lower alpha leaves more of the background, so the sum of the channels is
    // larger.
    EXPECT_GT(At(image, x - 1, y).red + At(image, x - 1, y).green + At(image, x - 1, y).blue,
              middle.red + middle.green + middle.blue);
    EXPECT_EQ(At(image, x - 2, y), kBackground);

    graph.SetValue(nullptr);
    EXPECT_EQ(CountPainted(PaintAlone(graph)), 0);
    EXPECT_FALSE(Send(graph, Type::LeftButtonDown, x, y, kModLeftButton));
    EXPECT_EQ(CursorAt(graph, x), std::nullopt);
    editor.RemoveGraph(graph);
}
