/*
 * Renders one graph editor with a logarithmic frequency axis, decibel axes on both sides, 24 bars
 * and a marker line, and saves a picture of it in three states for each gallery look. The states
 * build on one another: the window is narrowed, then that narrow view is zoomed, so their order
 * matters. The one assertion is that the window image has pixels.
 */
#include "graphics/NBitmap.h"
#include "gui/graphs/NAxisRenderer.h"
#include "gui/graphs/NBarGraph.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/graphs/NLineGraphVertical.h"
#include "gui/styles/NStyle.h"
#include "gui/styles/gallery/GalleryLooks.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

class AxesShot : public GalleryDesktopTest {
protected:
    AxesShot() : GalleryDesktopTest("axes shot") {}
    NWindow& MakeWindow(const char* id) {
        window_ = std::make_unique<NWindow>(nullptr, id, "Graph", false);
        NControlState& state = window_->EditState();
        state.autoSaveState = false;
        state.moveToScreenCenter = false;
        return *window_;
    }
    /// A shown window takes the size it is given (style-scaled).
    void Resize(int32_t width, int32_t height) {
        NStyle& style = *manager_->GetDefaultStyle();
        // Rectangles include both edges, hence the - 1: unscaled, a width of 520 runs from 40 to
        // 559.
        window_->SetWindowRectangle(
            {40, 40, 40 + style.ConvertSizeX(width) - 1, 40 + style.ConvertSizeY(height) - 1});
    }
    void Save(const std::string& name) {
        Pump();
        const NBitmap& image = desktop_->GetWindowImage(*window_);
        // A fatal assertion leaves Save, not the test, which then goes on to its next state.
        ASSERT_TRUE(image.HasPixels());
        std::printf("%s\n", SaveScreenshot(image, name + "-" + NameOf(GetParam())).c_str());
    }
};

} // namespace

// A spectrum-like editor: frequencies below, levels in dB beside, harmonic-like bars and a marker line.
TEST_P(AxesShot, DecibelAndFrequencyAxesWithBarsAndALine) {
    // The limits are exponents: about 1.30 for 20 and 4.30 for 20000, three decades.
    NAxisRendererFrequencyLog frequencies(std::log10(20.0), std::log10(20000.0));
    NAxisRendererVolumedBValues levels(-24, 24, 6, true);
    std::array<float, NBarGraph::kCapacity> values{};
    int32_t count = 24;
    // A fading sine around 0.5 that stays between 0.1 and 0.9: bar 0 is exactly 0.5, bar 3 about
    // 0.85.
    for (int32_t index = 0; index < count; ++index)
        values[static_cast<size_t>(index)] =
            static_cast<float>(0.5 + 0.4 * std::sin(index * 0.55) * std::exp(-index * 0.04));
    NBarGraph bars(values.data(), &count);
    bars.SetResetValue(0.5);
    double marker = 0.62;
    NLineGraphVertical line(&marker);
    line.SetWide(true);
    line.SetColorIndex(NStdColor::Highlight);

    NWindow& window = MakeWindow("axes");
    auto& editor = window.AddChild<NGraphEditor>("graph");
    window.SetLinkedControl(&editor);
    editor.SetAxisRenderer(NGraphEditor::Axis::X, &frequencies);
    editor.SetAxisRenderer(NGraphEditor::Axis::Y, &levels);
    editor.SetAxisRenderer(NGraphEditor::Axis::Y2, &levels);
    editor.SetOption(NGraphEditor::RightLabels, true);
    editor.AddGraph(bars);
    editor.AddGraph(line);
    window.ShowWindow();
    Resize(520, 300);
    Save("axes-wide");

    // Narrow: the frequency labels crowd and give way to the grid.
    Resize(260, 200);
    Save("axes-narrow");

    // Zoomed into the middle of both axes.
    editor.SetZoomRatio(0.5);
    Save("axes-zoomed");
    // The graphs and renderers are locals, while the fixture holds the window, so the editor lets
    // go of them before the window is destroyed.
    editor.RemoveGraph(line);
    editor.RemoveGraph(bars);
    editor.SetAxisRenderer(NGraphEditor::Axis::X, nullptr);
    editor.SetAxisRenderer(NGraphEditor::Axis::Y, nullptr);
    editor.SetAxisRenderer(NGraphEditor::Axis::Y2, nullptr);
    window_.reset();
}

INSTANTIATE_TEST_SUITE_P(Looks, AxesShot, testing::ValuesIn(kGalleryLooks), TestNameOf);
