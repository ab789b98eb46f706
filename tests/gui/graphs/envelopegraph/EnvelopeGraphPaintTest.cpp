#include "graphs/envelopegraph/EnvelopeGraphTestSupport.h"

#include "graphics/NBitmap.h"
#include "graphics/NDrawerToNBitmap.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace {

using EnvelopeGraphPaint = EnvelopeGraphFixture;

/// Pure red or green, as an opaque blend leaves it (within one step).
bool IsRed(NColor c) {
    return c.red >= 254 && c.green <= 1 && c.blue <= 1;
}
bool IsGreen(NColor c) {
    return c.green >= 254 && c.red <= 1 && c.blue <= 1;
}

NBitmap Image(NWindowSystemWindowless& desktop, const NControl& window) {
    const NBitmap& image = desktop.GetWindowImage(window);
    NBitmap copy(image.Width(), image.Height());
    std::copy(image.Pixels(), image.Pixels() + image.Width() * image.Height(), copy.Pixels());
    return copy;
}

bool SameImage(const NBitmap& a, const NBitmap& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::equal(a.Pixels(), a.Pixels() + a.Width() * a.Height(), b.Pixels());
}

TEST_F(EnvelopeGraphPaint, PointsShowTheirStateAndDrawingModeOrNoPointsHideThem) {
    // A locked point is red, a selected one green even when it is locked too.
    Points({{0.0, 0.2}, {0.3, 0.7}, {0.6, 0.4}, {1.0, 0.2}});
    Point(1).flags |= NEnvelopePoint::kLocked;
    Point(2).flags |= NEnvelopePoint::kLocked | NEnvelopePoint::kSelected;
    Refresh();
    const NPoint locked = At(0.3, 0.7);
    const NPoint selected = At(0.6, 0.4);
    const auto pixel = [&](NPoint at) {
        return PixelAt(*window_, at.x + editor_->GetWindowX(), at.y + editor_->GetWindowY());
    };
    EXPECT_TRUE(IsRed(pixel(locked)));
    EXPECT_TRUE(IsGreen(pixel(selected)));

    Envelope().SetDrawingMode(1);
    Refresh();
    EXPECT_FALSE(IsRed(pixel(locked)));
    EXPECT_FALSE(IsGreen(pixel(selected)));

    // No point paints nothing at all, not even the fill: the editor looks as it does without the graph.
    Points({});
    const NBitmap empty = Image(Desktop(), *window_);
    editor_->RemoveGraph(graph_);
    Refresh();
    EXPECT_TRUE(SameImage(empty, Image(Desktop(), *window_)));
    editor_->AddGraph(graph_);
}

TEST_F(EnvelopeGraphPaint, GridUnitsFrom3To100BecomeTheEditorsOverrideRenderers) {
    struct Case {
        int32_t units;
        bool override;
    };
    for (const Case one :
         {Case{2, false}, Case{3, true}, Case{16, true}, Case{100, true}, Case{101, false}}) {
        Envelope().SetOverrideUnitsX(one.units);
        Envelope().SetOverrideUnitsY(one.units);
        graph_.Attach(*editor_);
        const auto* x =
            dynamic_cast<NAxisRendererList*>(editor_->GetOverrideAxisRenderer(NGraphEditor::Axis::X));
        const auto* y =
            dynamic_cast<NAxisRendererList*>(editor_->GetOverrideAxisRenderer(NGraphEditor::Axis::Y));
        EXPECT_EQ(x != nullptr, one.override) << one.units;
        EXPECT_EQ(y != nullptr, one.override) << one.units;
        if (x != nullptr) {
            EXPECT_EQ(x->GetMarks().size(), static_cast<size_t>(one.units)) << one.units;
        }
    }
    // The graph lends its own lock to an editor that has none.
    EXPECT_NE(editor_->GetDataLock(), nullptr);
}

} // namespace

namespace {

TEST_F(EnvelopeGraphPaint, TheFillIsAVerticalGradientPerColumnFromTheCurveToTheBase) {
    // Away from the curve line, the fill's pixels are those of one gradient fill per column, from the
    // first colour at the column's top to the second at its bottom, rows clamped into the y range.
    Points({{0.0, 0.1}, {0.2, 0.9}, {0.45, 1.0}, {0.7, 0.0}, {1.0, 0.6}});
    Point(2).y = 1.0;
    graph_.ClearFlag(NGraph::Enabled);
    graph_.SetFillBase(0.4);
    const NColor own{200, 100, 50, 255};
    graph_.SetOwnColor(own);
    NBitmap painted(editor_->GetWidth(), editor_->GetHeight());
    NBitmap expected(editor_->GetWidth(), editor_->GetHeight());
    painted.Fill(NColor{255, 255, 255, 255});
    expected.Fill(NColor{255, 255, 255, 255});
    NDrawerToNBitmap drawer(&painted);
    graph_.Paint(*editor_, drawer);

    const NRect plot = editor_->GetPlotRectangle();
    const int32_t n = plot.right - plot.left + 1;
    std::vector<double> samples(static_cast<size_t>(n));
    NEnvelopeComputer computer(Envelope());
    const double first = graph_.PixelToValueX(plot.left);
    computer.FillDouble(samples.data(), first, (graph_.PixelToValueX(plot.right) - first) / n, n);
    const int32_t a = own.alpha;
    NColor nearColor = own;
    nearColor.alpha = static_cast<uint8_t>(((a + 1) * 100) >> 8);
    NColor farColor = nearColor;
    const int32_t m = 200;
    farColor.blue = static_cast<uint8_t>(farColor.blue * (m - 128) / m);
    farColor.green = static_cast<uint8_t>(farColor.green * (m - 128) / m);
    farColor.red = static_cast<uint8_t>(farColor.red * (m - 128) / m);
    NDrawerToNBitmap reference(&expected);
    reference.SetClipRect(plot);
    const auto rowOf = [&](double y) {
        return static_cast<int32_t>(std::floor(graph_.ValueToPixelY(y) + 0.5));
    };
    const int32_t base = rowOf(0.4);
    std::vector<int32_t> rows(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        rows[static_cast<size_t>(i)] = rowOf(std::clamp(samples[static_cast<size_t>(i)], 0.0, 1.0));
        reference.FillRectangleGradient(plot.left + i, std::min(base, rows[i]), plot.left + i,
                                        std::max(base, rows[i]), nearColor, farColor,
                                        NGradientDirection::Vertical, NColorOp::Alphablend);
    }
    int32_t compared = 0;
    for (int32_t i = 1; i + 1 < n; ++i) {
        const int32_t low = std::min({rows[i - 1], rows[i], rows[i + 1]}) - 2;
        const int32_t high = std::max({rows[i - 1], rows[i], rows[i + 1]}) + 2;
        for (int32_t y = plot.top; y <= plot.bottom; ++y) {
            if (y >= low && y <= high)
                continue;
            const int32_t x = plot.left + i;
            ASSERT_EQ(painted.Pixels()[x + y * painted.Width()], expected.Pixels()[x + y * expected.Width()])
                << x << ", " << y;
            ++compared;
        }
    }
    EXPECT_GT(compared, n * 20);
}

} // namespace

namespace {

TEST_F(EnvelopeGraphPaint, AGraphThatPaintedBeforeLooksAsAFreshOneAfterASizeOrColourChange) {
    // The fill is written into a picture the graph keeps between paints. Painting into a larger editor,
    // then a smaller one in another colour, then the larger one again, each paint must show exactly what a
    // graph that never painted shows there.
    Points({{0.0, 0.1}, {0.15, 0.95}, {0.4, 0.3}, {0.55, 1.0}, {0.8, 0.0}, {1.0, 0.7}});
    graph_.SetFillBase(0.5);
    NWindow& large = MakeWindow({700, 520}, {0, 0}, "large");
    auto& largeEditor = large.AddChild<NGraphEditor>("graph");
    largeEditor.SetLayoutRatio(1, 1);
    large.MakeLayout<NLayoutVertical>().AddControl(largeEditor);
    Show(large);

    const auto paint = [](NEnvelopeGraph& graph, NGraphEditor& editor) {
        NBitmap image(editor.GetWidth(), editor.GetHeight());
        image.Fill(NColor{30, 60, 90, 255});
        NDrawerToNBitmap drawer(&image);
        graph.Paint(editor, drawer);
        return image;
    };
    struct Step {
        NGraphEditor* editor;
        NColor color;
    };
    for (const Step step :
         {Step{&largeEditor, NColor{200, 100, 50, 255}}, Step{editor_, NColor{40, 220, 90, 180}},
          Step{&largeEditor, NColor{90, 90, 250, 120}}}) {
        graph_.SetOwnColor(step.color);
        NEnvelopeGraph fresh(graph_.GetModel());
        fresh.SetOwnColor(step.color);
        fresh.SetFillBase(0.5);
        const NBitmap kept = paint(graph_, *step.editor);
        EXPECT_TRUE(SameImage(kept, paint(fresh, *step.editor))) << step.editor->GetWidth();
        graph_.GetModel().SetSender(&graph_);
    }
    DeleteWindow(large);
}

} // namespace

namespace {

TEST_F(EnvelopeGraphPaint, ItsLineCrossesEveryBoxItIsDrawnThroughAndNoneFarFromIt) {
    // What the labels of the graphs behind a curve ask of it: every box that a pixel of the painted line
    // falls in is crossed, and a crossed box lies within two pixels of the line. The curve stops short of
    // the plot's right end, where nothing crosses.
    graph_.SetFlag(NEnvelopeGraph::FillArea, false);
    graph_.SetFlag(NGraph::Enabled, false);
    graph_.SetOwnColor(NColor{250, 250, 250, 255});
    for (const double width : {1.0, 3.0}) {
        SCOPED_TRACE(width);
        graph_.SetLineWidth(width);
        Points({{0.0, 0.2}, {0.35, 0.9}, {0.5, 0.1}, {0.7, 0.5}, {0.85, 0.5}});
        const NColor background{30, 60, 90, 255};
        NBitmap image(editor_->GetWidth(), editor_->GetHeight());
        image.Fill(background);
        NDrawerToNBitmap drawer(&image);
        graph_.Paint(*editor_, drawer);
        const auto drawnIn = [&](const NRect& box) {
            for (int32_t y = std::max(box.top, 0); y <= std::min(box.bottom, image.Height() - 1); ++y)
                for (int32_t x = std::max(box.left, 0); x <= std::min(box.right, image.Width() - 1); ++x)
                    if (!(image.PixelAt(x, y) == background))
                        return true;
            return false;
        };
        const NRect& plot = editor_->GetPlotRectangle();
        int32_t crossed = 0;
        for (int32_t top = plot.top; top + 5 <= plot.bottom; top += 3)
            for (int32_t left = plot.left; left + 5 <= plot.right; left += 3) {
                const NRect box{left, top, left + 5, top + 5};
                const bool crosses = graph_.Crosses(*editor_, box);
                crossed += crosses ? 1 : 0;
                if (drawnIn(box)) {
                    ASSERT_TRUE(crosses) << left << ", " << top;
                }
                if (crosses) {
                    ASSERT_TRUE(drawnIn({box.left - 2, box.top - 2, box.right + 2, box.bottom + 2}))
                        << left << ", " << top;
                }
            }
        EXPECT_GT(crossed, 100);
        const int32_t end = At(0.85, 0.5).x;
        EXPECT_FALSE(graph_.Crosses(*editor_, {end + 3, plot.top, plot.right, plot.bottom}));
        EXPECT_FALSE(graph_.Crosses(*editor_, {plot.left, plot.top, plot.right, plot.top - 1}));
    }
}

} // namespace
