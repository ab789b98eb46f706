/*
 * Draws one envelope of seven points in each gallery look, saves a screenshot with a rectangle
 * selection still being dragged, and checks what the finished selection holds. The fixture owns
 * the graph, while the window and its editor are built in the test body. The window is shown and
 * pumped before pointer positions are asked for, because they depend on where the editor and its
 * plot have been placed.
 */
#include "graphics/NBitmap.h"
#include "gui/graphs/NAxisRenderer.h"
#include "gui/graphs/NEnvelopeGraph.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/styles/NStyle.h"
#include "gui/styles/gallery/GalleryLooks.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

class EnvelopeShot : public GalleryDesktopTest {
protected:
    EnvelopeShot() : GalleryDesktopTest("envelope shot") {}
    /// The screen point of a value pair of the graph.
    NPoint ScreenAt(const NGraphEditor& editor, double x, double y) const {
        // Three offsets add up: the window's corner on the desktop, the editor's place in the
        // window and the graph's pixel in the editor.
        const NRect place = desktop_->GetWindowRect(*window_);
        return {place.left + editor.GetWindowX() + static_cast<int32_t>(std::lround(graph_.ValueToPixelX(x))),
                place.top + editor.GetWindowY() + static_cast<int32_t>(std::lround(graph_.ValueToPixelY(y)))};
    }

    NEnvelopeGraph graph_;
};

TEST_P(EnvelopeShot, SelectionSmoothingBarsAndCurvatureCircles) {
    NEnvelope& envelope = graph_.GetEnvelope();
    // X values are logarithms of frequency: the range is about 1.301 to 4.301, so the point at 0.3
    // of the width has x = 2.201, about 159 Hz.
    envelope.SetRangeX(std::log10(20.0), std::log10(20000.0));
    envelope.SetRangeY(-24.0, 24.0);
    const double minX = envelope.GetMinX();
    const double width = envelope.GetMaxX() - minX;
    const double xs[] = {0.0, 0.12, 0.3, 0.45, 0.6, 0.78, 1.0};
    const double ys[] = {0.0, 8.0, -6.0, 12.0, 3.0, -14.0, 0.0};
    const NEnvelopePointType types[] = {NEnvelopePointType::Mode2, NEnvelopePointType::Mode3,
                                        NEnvelopePointType::Free1, NEnvelopePointType::Mode2,
                                        NEnvelopePointType::Sines, NEnvelopePointType::Smooth1,
                                        NEnvelopePointType::Mode2};
    for (size_t i = 0; i < std::size(xs); ++i) {
        // The xs rise, so index i stays the place of xs[i], which the edits by index below rely
        // on.
        NEnvelopePoint& point = envelope.AddPoint(minX + width * xs[i], ys[i], 0.0);
        point.type = types[i];
    }
    envelope.GetPoint(0).flags |= NEnvelopePoint::kFixedX;
    envelope.GetPoint(6).flags |= NEnvelopePoint::kFixedX;
    envelope.GetPoint(1).c = 0.6;
    envelope.GetPoint(2).cx = 0.4;
    envelope.GetPoint(2).c = -0.5;
    envelope.GetPoint(3).smoothX1 = 0.7;
    envelope.GetPoint(4).c = 0.45;
    envelope.GetPoint(5).flags |= NEnvelopePoint::kLocked;
    envelope.GetPoint(3).flags |= NEnvelopePoint::kSelected;

    NAxisRendererFrequencyLog frequencies(envelope.GetMinX(), envelope.GetMaxX());
    NAxisRendererVolumedBValues levels(-24.0, 24.0, 6, true);
    window_ = std::make_unique<NWindow>(nullptr, "envelope", "Envelope", false);
    NControlState& state = window_->EditState();
    state.autoSaveState = false;
    state.moveToScreenCenter = false;
    state.autoDetectMinimalSize = false;
    window_->StoreMinimalSize(1, 1);
    const int32_t windowWidth = manager_->GetDefaultStyle()->ConvertSizeX(560);
    const int32_t windowHeight = manager_->GetDefaultStyle()->ConvertSizeY(300);
    window_->SetWindowRectangle({40, 40, 40 + windowWidth - 1, 40 + windowHeight - 1});
    auto& editor = window_->AddChild<NGraphEditor>("graph");
    editor.SetLayoutRatio(1, 1);
    window_->MakeLayout<NLayoutVertical>().AddControl(editor);
    editor.SetAxisRenderer(NGraphEditor::Axis::X, &frequencies);
    editor.SetAxisRenderer(NGraphEditor::Axis::Y, &levels);
    editor.SetXValueToText(&NLog10FrequencyValueToText);
    editor.SetYValueToText(&NDBValueToText);
    editor.AddGraph(graph_, true);
    window_->ShowWindow();
    Pump();

    // A rectangle selection in progress over two points, the third selected before.
    const NPoint from = ScreenAt(editor, minX + width * 0.52, 10.0);
    // The rectangle holds point 4 (0.6, 3) and point 5 (0.78, -14), but not point 3 (0.45, 12).
    // The count of 2 at the end thus expects the locked point 5 to be taken and the earlier
    // selection to be dropped.
    const NPoint to = ScreenAt(editor, minX + width * 0.85, -20.0);
    desktop_->MovePointer(from.x, from.y);
    desktop_->PressButton(kModLeftButton);
    desktop_->MovePointer(to.x, to.y);
    Pump();
    // Read before the button is released, so that the picture shows the drag in progress.
    const NBitmap& image = desktop_->GetWindowImage(*window_);
    ASSERT_TRUE(image.HasPixels());
    std::printf("%s\n", SaveScreenshot(image, std::string("envelope-") + NameOf(GetParam())).c_str());
    desktop_->ReleaseButton(kModLeftButton);
    Pump();
    EXPECT_EQ(envelope.CountSelected(), 2);

    // The renderers are locals of this test and the editor was given their addresses, so they are
    // taken out while both sides still exist.
    editor.SetAxisRenderer(NGraphEditor::Axis::X, nullptr);
    editor.SetAxisRenderer(NGraphEditor::Axis::Y, nullptr);
    editor.RemoveGraph(graph_);
    window_.reset();
}

INSTANTIATE_TEST_SUITE_P(Looks, EnvelopeShot, testing::ValuesIn(kGalleryLooks), TestNameOf);

} // namespace
