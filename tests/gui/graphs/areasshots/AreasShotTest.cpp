/*
 * Renders the areas plot, the area settings window and the colour-set editor on a windowless
 * desktop, once for each gallery look, and saves the pictures for viewing. Each case builds its
 * window, shows it, pumps so that it is painted, and then saves its image under a name ending in
 * the look. Nothing is compared with a reference picture: a case checks only that an image with
 * pixels exists. The graph, axis renderers, areas and colour sets are handed to the windows by
 * reference or pointer, so they must stay alive as long as a window uses them.
 */
#include "equalizer/NFrequencyAreas.h"
#include "equalizer/NValueToColor.h"
#include "foundation/threads/NSynchronizer.h"
#include "graphics/NBitmap.h"
#include "gui/graphs/NAreasEditor.h"
#include "gui/graphs/NAreasGraph.h"
#include "gui/graphs/NAxisRenderer.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/graphs/NValueToColorEditor.h"
#include "gui/styles/NStyle.h"
#include "gui/styles/gallery/GalleryLooks.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace {

/// Three areas as a user marks them: low end, vocals over two rows, a hidden one and the air band.
void AddSampleAreas(NFrequencyAreas& areas) {
    struct Sample {
        const char* name;
        double from;
        double to;
        NColor color;
        int32_t row;
        int32_t height;
    };
    // Colours are blue, green, red, alpha, so Kick is mostly red and partly transparent. Vocals
    // starts at row 1 with height 2 and so fills rows 1 and 2; Kick and Air share row 0 without
    // overlapping in frequency.
    const Sample samples[] = {
        {"Kick", 40.0, 120.0, NColor{40, 60, 230, 140}, 0, 1},
        {"Vocals", 300.0, 3000.0, NColor{220, 160, 40, 120}, 1, 2},
        {"Air", 8000.0, 16000.0, NColor{60, 200, 90, 140}, 0, 1},
    };
    NSynchronizerLocker lock(areas.GetLock());
    for (const Sample& sample : samples) {
        NFrequencyAreas::Item& area = areas.AddItem();
        area.name = sample.name;
        // Limits are stored as the log10 of the frequency, the unit of the plot's X range: 40 Hz
        // becomes about 1.60 and 120 Hz about 2.08.
        area.minimum.Set(std::log10(sample.from));
        area.maximum.Set(std::log10(sample.to));
        area.color = sample.color;
        area.row = sample.row;
        area.height = sample.height;
    }
}

class AreasShot : public GalleryDesktopTest {
protected:
    // Each test gets a fixture of its own, so a case may change the areas or their options without
    // affecting the next.
    AreasShot() : GalleryDesktopTest("areas shot") { AddSampleAreas(areas_); }
    void Place(NControl& window, int32_t width, int32_t height) {
        NControlState& state = window.EditState();
        state.autoSaveState = false;
        state.moveToScreenCenter = false;
        NStyle& style = *manager_->GetDefaultStyle();
        // Width and height are scaled by the style. Right and bottom are inclusive, hence the - 1:
        // a scaled width of 480 spans 40 to 519.
        window.SetWindowRectangle(
            {40, 40, 40 + style.ConvertSizeX(width) - 1, 40 + style.ConvertSizeY(height) - 1});
    }
    void Save(NControl& window, const std::string& name) {
        const NBitmap& image = desktop_->GetWindowImage(window);
        // Returns from Save alone; the calling case carries on with its clean-up.
        ASSERT_TRUE(image.HasPixels());
        std::printf("%s\n", SaveScreenshot(image, name + "-" + NameOf(GetParam())).c_str());
    }

    NFrequencyAreas areas_;
};

TEST_P(AreasShot, AreasUnderACurvelessPlot) {
    auto window = std::make_unique<NWindow>(nullptr, "areasplot", "Areas", false);
    NAreasGraph graph(areas_);
    auto& editor = window->AddChild<NGraphEditor>("graph");
    window->SetLinkedControl(&editor);
    editor.SetXRange(std::log10(20.0), std::log10(20000.0));
    editor.SetYRange(-24.0, 24.0);
    NAxisRendererFrequencyLog frequencies(std::log10(20.0), std::log10(20000.0));
    NAxisRendererVolumedBValues levels(-24.0, 24.0, 6, true);
    editor.SetAxisRenderer(NGraphEditor::Axis::X, &frequencies);
    editor.SetAxisRenderer(NGraphEditor::Axis::Y, &levels);
    editor.AddGraph(graph);
    window->ShowWindow();
    Place(*window, 480, 260);
    Pump();
    Save(*window, "areas-plot");
    {
        // The options are changed under the areas' lock, and the block releases it before the
        // repaint is pumped.
        NSynchronizerLocker lock(areas_.GetLock());
        areas_.maximizeRows = false;
        areas_.fromTop = true;
    }
    // The options are plain fields written directly, so the repaint is requested by hand.
    editor.InvalidateInWindow();
    Pump();
    Save(*window, "areas-plot-rows-from-top");
    // The graph and both renderers are declared after the window and would be destroyed before it,
    // so they are detached and the window is closed first.
    editor.RemoveGraph(graph);
    editor.SetAxisRenderer(NGraphEditor::Axis::X, nullptr);
    editor.SetAxisRenderer(NGraphEditor::Axis::Y, nullptr);
    window.reset();
}

TEST_P(AreasShot, TheAreaSettingsWindow) {
    auto window = std::make_unique<NAreasEditor>(nullptr, "NAreasShotEditor", areas_);
    NAreasEditor& editor = *window;
    window->ComputeMinimalSizes();
    const NSize minimal = window->GetMinimalSize();
    window->EditState().autoSaveState = false;
    window->EditState().moveToScreenCenter = false;
    // Minimal height, but 40 wider than the minimum: with a minimal width of 300 it spans 40 to
    // 379.
    window->SetWindowRectangle({40, 40, 40 + minimal.width + 40 - 1, 40 + minimal.height - 1});
    window->ShowWindow();
    Pump();
    editor.GetList().SetSelected(1, true);
    Pump();
    // The move leaves the local pointer empty, so the picture is saved through window_.
    window_ = std::move(window);
    Save(*window_, "areas-settings");
}

TEST_P(AreasShot, TheAreaSettingsWindowWithoutAreas) {
    NFrequencyAreas empty;
    auto window = std::make_unique<NAreasEditor>(nullptr, "NAreasShotEditor", empty);
    window->ComputeMinimalSizes();
    const NSize minimal = window->GetMinimalSize();
    window->EditState().autoSaveState = false;
    window->EditState().moveToScreenCenter = false;
    window->SetWindowRectangle({40, 40, 40 + minimal.width + 40 - 1, 40 + minimal.height - 1});
    window->ShowWindow();
    Pump();
    Save(*window, "areas-settings-empty");
    // Closed and pumped while the local empty set it was built on still exists.
    window.reset();
    Pump();
}

TEST_P(AreasShot, TheColourSetEditor) {
    NValueToColor<5> colors;
    NInitRainbowColors5(colors);
    // Makes the middle colour about half transparent, so that the picture also shows how the
    // editor draws alpha.
    colors.colors[2].alpha = 128;
    auto window = std::make_unique<NWindow>(nullptr, "colorset", "Colours", false);
    auto& editor = window->AddChild<NValueToColorEditor>("Colors", &colors);
    window->SetLinkedControl(&editor);
    window->ShowWindow();
    Place(*window, 260, 80);
    Pump();
    Save(*window, "colorset");
    window.reset();
    Pump();
}

INSTANTIATE_TEST_SUITE_P(Looks, AreasShot, testing::ValuesIn(kGalleryLooks), TestNameOf);

} // namespace
