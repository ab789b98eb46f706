/*
 * Checks a function graph inside a real editor: which clip its source paints under, how its curve
 * follows the zoom, and which colours reach the window. Each test opens the window first, then
 * makes the graph and wraps it in a guard that adds it to the editor. Locals go in reverse order,
 * so the guard takes the graph out before the graph is destroyed, and the fixture deletes the
 * window last.
 */
#include "foundation/NException.h"
#include "graphics/NBitmap.h"
#include "graphics/NDrawerToNBitmap.h"
#include "gui/graphs/NFunctionGraph.h"
#include "gui/graphs/NGraphEditor.h"
#include "support/NGuiFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

/// A flat curve that records the clip rectangle it paints under, and throws when asked to.
class ProbeSource {
public:
    double CurveAt(double) const {
        if (throwing)
            throw NException("curve failed");
        return height;
    }
    void PaintBeforeCurve(NGraphEditor&, NDrawer& drawer) { clipSeen = drawer.GetClipRect(); }

    double height = 0.5;
    bool throwing = false;
    NRect clipSeen = kEmptyRect;
};

/// Takes a graph out of its editor before the graph goes.
class Shown {
public:
    Shown(NGraphEditor& editor, NGraph& graph) : editor_(editor), graph_(graph) { editor.AddGraph(graph); }
    ~Shown() { editor_.RemoveGraph(graph_); }

private:
    NGraphEditor& editor_;
    NGraph& graph_;
};

class FunctionGraphTest : public NGuiFixture {
protected:
    ~FunctionGraphTest() override {
        // Null when a test never called Open; then there is no window to delete.
        if (window_ != nullptr)
            DeleteWindow(*window_);
    }
    void Open() {
        window_ = &MakeWindow({300, 200});
        editor_ = &window_->AddChild<NGraphEditor>("graph");
        window_->SetLinkedControl(editor_);
        Show(*window_);
    }

    NWindow* window_ = nullptr;
    NGraphEditor* editor_ = nullptr;
};

} // namespace

TEST_F(FunctionGraphTest, SourcePaintsFirstInsideThePlotAndTheClipIsRestoredAlsoAfterAnException) {
    Open();
    NFunctionGraph<ProbeSource> graph;
    const Shown shown(*editor_, graph);
    const NRect& plot = editor_->GetPlotRectangle();
    NBitmap target(editor_->GetWidth() + 40, editor_->GetHeight() + 40);
    NDrawerToNBitmap drawer(&target);
    const NRect wide{-10, 3, editor_->GetWidth() + 30, editor_->GetHeight() + 30};
    drawer.SetClipRect(wide);
    // Read back from the drawer, so the comparisons below hold even if it cuts the rectangle to
    // the bitmap.
    const NRect before = drawer.GetClipRect();

    graph.Paint(*editor_, drawer);
    EXPECT_EQ(graph.GetSource().clipSeen, (NRect{plot.left, std::max(plot.top, 3), plot.right, plot.bottom}));
    EXPECT_EQ(drawer.GetClipRect(), before);

    // The exception now leaves from CurveAt, in the middle of the paint, so the clip can only be
    // restored by unwinding.
    graph.GetSource().throwing = true;
    EXPECT_THROW(graph.Paint(*editor_, drawer), NException);
    EXPECT_EQ(drawer.GetClipRect(), before);
}

TEST_F(FunctionGraphTest, CurveFollowsTheZoomWithTheRangesFixedAtZeroToOne) {
    Open();
    editor_->SetXRange(20.0, 20000.0);
    editor_->SetYRange(-24.0, 24.0);
    std::array<float, NConstantCurveSource::kValueCount> values{};
    values.fill(0.75f);
    NFunctionGraph<NConstantCurveSource> graph(values.data());
    graph.EditLook().drawFill = false;
    const Shown shown(*editor_, graph);
    const NRect& plot = editor_->GetPlotRectangle();
    // The editor's own ranges play no part: 0.75 lies three quarters up the unzoomed plot.
    EXPECT_DOUBLE_EQ(graph.ValueToPixelY(0.75), plot.bottom + 0.75 * (plot.top - plot.bottom));
    EXPECT_DOUBLE_EQ(graph.GetMapping().minX, 0.0);
    EXPECT_DOUBLE_EQ(graph.GetMapping().maxY, 1.0);

    // The view shrinks from 0..1 to 0.25..0.75 on both axes, which puts 0.75 at its upper end.
    editor_->SetZoomRatio(0.5);
    Pump();
    // Half of each axis about the middle: 0.75 is now at the top edge.
    EXPECT_NEAR(graph.ValueToPixelY(0.75), plot.top, 1e-9);
}

TEST_F(FunctionGraphTest, PaintsTheFillAndTheLineInTheGraphsColour) {
    Open();
    std::array<float, NConstantCurveSource::kValueCount> values{};
    values.fill(0.5f);
    NFunctionGraph<NConstantCurveSource> graph(values.data());
    // The third value is the red channel: the fill's red is expected to move towards 200 and its
    // green towards 0.
    graph.SetOwnColor(NColor{0, 0, 200, 255});
    const Shown shown(*editor_, graph);
    editor_->Repaint();
    Pump();
    const NRect& plot = editor_->GetPlotRectangle();
    const int32_t x = editor_->GetX() + (plot.left + plot.right) / 2;
    const int32_t curveY = editor_->GetY() + (plot.top + plot.bottom) / 2;
    // Below the line the background shows through the fill at alpha 100; the line is the colour itself.
    const NColor background = PixelAt(*window_, x, editor_->GetY() + plot.top + 3);
    // Three pixels above the plot's bottom, well under the curve at half height. With a background
    // red of 50 the expected value is 50 + 150 * 100 / 255 = 108, and a green of 100 becomes 60;
    // the tolerance of 2 leaves room for rounding in the blend.
    const NColor fill = PixelAt(*window_, x, editor_->GetY() + plot.bottom - 3);
    EXPECT_NEAR(fill.red, background.red + (200 - background.red) * 100 / 255, 2);
    EXPECT_NEAR(fill.green, background.green * 155 / 255, 2);
    // The graph's green is 0, so more cover means less green. Only the order is checked, since the
    // exact value depends on how the line falls across the pixel rows.
    const NColor line = PixelAt(*window_, x, curveY);
    EXPECT_LT(line.green, fill.green);
}
