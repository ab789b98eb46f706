#include "graphs/envelopegraph/EnvelopeGraphTestSupport.h"

#include "graphics/NBitmap.h"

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
    const auto pixel = [&](NPoint at) { return PixelAt(*window_, at.x + editor_->GetWindowX(), at.y + editor_->GetWindowY()); };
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
    for (const Case one : {Case{2, false}, Case{3, true}, Case{16, true}, Case{100, true}, Case{101, false}}) {
        Envelope().SetOverrideUnitsX(one.units);
        Envelope().SetOverrideUnitsY(one.units);
        graph_.Attach(*editor_);
        const auto* x = dynamic_cast<NAxisRendererList*>(editor_->GetOverrideAxisRenderer(NGraphEditor::Axis::X));
        const auto* y = dynamic_cast<NAxisRendererList*>(editor_->GetOverrideAxisRenderer(NGraphEditor::Axis::Y));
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
