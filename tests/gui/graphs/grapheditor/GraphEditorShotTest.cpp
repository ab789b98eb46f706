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
        window_.reset();
    } catch (const NException&) {
        FAIL() << "NException";
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, GraphEditorShot, testing::ValuesIn(kGalleryLooks), TestNameOf);
