#include "foundation/NException.h"
#include "graphics/NBitmap.h"
#include "graphics/NDrawer.h"
#include "graphics/NDrawerClipGuard.h"
#include "gui/graphs/NAxisRenderer.h"
#include "gui/graphs/NGraph.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/styles/NStyle.h"
#include "gui/styles/gallery/GalleryLooks.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "gui/widgets/NZoomer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>

namespace {

/// A damped sine over the unit ranges, drawn as a line in the graph's colour.
class WaveGraph : public NGraphWithRanges<NGraphUnitRanges> {
public:
    void Paint(NGraphEditor& editor, NDrawer& drawer) override {
        if (!HasUsableMapping())
            return;
        const NColor color = GetColor(editor, drawer);
        NDrawerClipGuard clip(drawer, editor.GetPlotRectangle(), NClipMode::Intersect);
        constexpr int kSteps = 400;
        for (int i = 0; i <= kSteps; ++i) {
            const double x = static_cast<double>(i) / kSteps;
            const double y = 0.5 + 0.4 * std::exp(-2.0 * x) * std::sin(2.0 * std::numbers::pi * 5.0 * x);
            if (i == 0)
                drawer.MoveToF(ValueToPixelX(x), ValueToPixelY(y));
            else
                drawer.LineToF(ValueToPixelX(x), ValueToPixelY(y), color, NColorOp::Alphablend);
        }
    }
};

/// Covers the whole plot with one opaque colour, as a dense analyser trace would under a label.
class FloodGraph : public NGraphWithRanges<NGraphUnitRanges> {
public:
    static constexpr NColor kFlood{30, 60, 230, 255};
    void Paint(NGraphEditor& editor, NDrawer& drawer) override {
        const NRect& plot = editor.GetPlotRectangle();
        drawer.FillRectangle(plot.left, plot.top, plot.right, plot.bottom, kFlood, NColorOp::Copy);
    }
};

/// The bounding rectangle of the pixels of `image` inside `area` that are exactly `color`; empty when none.
NRect BoundsOf(const NBitmap& image, const NRect& area, NColor color) {
    NRect bounds{0, 0, -1, -1};
    bool found = false;
    for (int32_t y = area.top; y <= area.bottom; ++y)
        for (int32_t x = area.left; x <= area.right; ++x) {
            const NColor pixel = image.Row(y)[x];
            if (pixel.red != color.red || pixel.green != color.green || pixel.blue != color.blue)
                continue;
            bounds = found ? NRect{std::min(bounds.left, x), std::min(bounds.top, y),
                                   std::max(bounds.right, x), std::max(bounds.bottom, y)}
                           : NRect{x, y, x, y};
            found = true;
        }
    return bounds;
}

class GraphEditorShot : public GalleryDesktopTest {
protected:
    GraphEditorShot() : GalleryDesktopTest("graph editor shot") {}
    /// A window of `width` x `height` style units holding one graph editor; shown.
    NGraphEditor& MakeEditor(const char* id, int32_t width, int32_t height) {
        window_ = std::make_unique<NWindow>(nullptr, id, "Graph", false);
        NControlState& state = window_->EditState();
        state.autoSaveState = false;
        state.moveToScreenCenter = false;
        const int32_t w = manager_->GetDefaultStyle()->ConvertSizeX(width);
        const int32_t h = manager_->GetDefaultStyle()->ConvertSizeY(height);
        window_->SetWindowRectangle({40, 40, 40 + w - 1, 40 + h - 1});
        auto& editor = window_->AddChild<NGraphEditor>("graph");
        window_->SetLinkedControl(&editor);
        // Shown at its own size first, then widened to the shot's, as a user would drag it.
        window_->ShowWindow();
        Pump();
        window_->SetSize(w, h);
        Pump();
        return editor;
    }
    void Save(const std::string& name) {
        window_->ShowWindow();
        window_->ActivateWindow();
        Pump();
        const NBitmap& image = desktop_->GetWindowImage(*window_);
        ASSERT_TRUE(image.HasPixels());
        std::printf("%s\n", SaveScreenshot(image, name + "-" + NameOf(GetParam())).c_str());
    }

    /// The editor as the window shows it now.
    NBitmap EditorImage(const NGraphEditor& editor) {
        Pump();
        return CutOut(desktop_->GetWindowImage(*window_), editor);
    }
    bool IsDark() const { return std::string(GetParam().tag) == "dark"; }

    WaveGraph wave_;
};

} // namespace

// The default grid and labels with a curve and the hover value beside the pointer.
TEST_P(GraphEditorShot, DefaultGridLabelsAndHoverValue) {
    try {
        NGraphEditor& editor = MakeEditor("defaultgrid", 420, 260);
        editor.AddGraph(wave_);
        editor.SetOption(NGraphEditor::HoverValue, true);
        editor.SetOption(NGraphEditor::RightLabels, true);
        editor.SetY2Range(-1.0, 1.0);
        editor.OnPlacementChanged();
        Pump();
        const NRect& plot = editor.GetPlotRectangle();
        desktop_->MovePointer(40 + editor.GetWindowX() + (plot.left + plot.right) / 2,
                              40 + editor.GetWindowY() + (plot.top + plot.bottom) / 2);
        Save("grapheditor-default");
    } catch (const NException&) {
        FAIL() << "NException";
    }
}

// The hover value stands in an opaque box, so that a trace under it never runs through the text, and
// reads as body text does.
TEST_P(GraphEditorShot, HoverValueBoxIsOpaqueAndReadable) {
    try {
        NGraphEditor& editor = MakeEditor("hoverbox", 420, 260);
        FloodGraph flood;
        editor.AddGraph(flood);
        editor.SetOption(NGraphEditor::HoverValue, true);
        editor.OnPlacementChanged();
        Pump();
        const NRect& plot = editor.GetPlotRectangle();
        desktop_->MovePointer(40 + editor.GetWindowX() + (plot.left + plot.right) / 2,
                              40 + editor.GetWindowY() + (plot.top + plot.bottom) / 2);
        // Only the active window shows the hover value.
        Save("grapheditor-hoverbox");
        const NBitmap image = EditorImage(editor);
        const uint8_t level = IsDark() ? 20 : 255;
        const NRect box = BoundsOf(image, plot, NColor{level, level, level, 255});
        ASSERT_GT(box.right - box.left, 24) << "no box of the solid fill";
        ASSERT_GT(box.bottom - box.top, 8);
        EXPECT_GE(InkContrast(image, box), 7.0);
        editor.RemoveGraph(flood);
        window_.reset();
    } catch (const NException&) {
        FAIL() << "NException";
    }
}

// Frequency and level renderers on the bottom and both side bands, zoomed in a little.
TEST_P(GraphEditorShot, FrequencyAndLevelRenderers) {
    try {
        NGraphEditor& editor = MakeEditor("renderers", 420, 260);
        NAxisRendererFrequencyLog frequencies(std::log10(20.0), std::log10(20000.0));
        NAxisRendererVolumedBValues levels(-24.0, 24.0, 6, true);
        NAxisRendererVolumedBValues bare(-24.0, 24.0, 6, false);
        editor.SetAxisRenderer(NGraphEditor::Axis::X, &frequencies);
        editor.SetAxisRenderer(NGraphEditor::Axis::Y, &levels);
        editor.SetAxisRenderer(NGraphEditor::Axis::Y2, &bare);
        editor.SetOption(NGraphEditor::RightLabels, true);
        editor.AddGraph(wave_);
        editor.OnPlacementChanged();
        editor.GetZoomerX().SetRange(0.0, 1.0, 0.1, 0.7, false);
        editor.ApplyZoomChange();
        Save("grapheditor-renderers");

        // The labels read as body text; the grid above the wave stays quiet.
        const NBitmap image = EditorImage(editor);
        const NRect& plot = editor.GetPlotRectangle();
        const NRect left{0, plot.top, plot.left - 1, plot.bottom};
        const NRect right{plot.right + 1, plot.top, editor.GetWidth() - 1, plot.bottom};
        const NRect below{plot.left, plot.bottom + 1, plot.right, editor.GetHeight() - 1};
        for (const NRect& band : {left, right, below})
            EXPECT_GE(InkContrast(image, band), 7.0) << band.left << "," << band.top;
        const NRect gridOnly{plot.left + 1, plot.top + 1, plot.right - 1,
                             plot.top + (plot.bottom - plot.top) / 12};
        EXPECT_LT(InkContrast(image, gridOnly), 2.0);
        window_.reset();
    } catch (const NException&) {
        FAIL() << "NException";
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, GraphEditorShot, testing::ValuesIn(kGalleryLooks), TestNameOf);
