// analyser_paint: a repaint of a 1200 x 600 analyser graph editor at the analyser's defaults (the average
// with fill, peak labels and colour strip, fed with pink noise and three tones) against one Alphablend copy
// of a bitmap of the plot's size. sonogram_paint: a paint that brings three new frames into a 600-row
// sonogram of a 1600-pixel-wide plot, against the same copy of a bitmap of that plot's size.

#include "NBench.h"
#include "NGuiBench.h"

#include "data/module/NModule.h"
#include "editor/equalizer/NSpectralAnalyzerView.h"
#include "foundation/threads/NLock.h"
#include "graphics/raster/NBitBlt.h"
#include "gui/layout/NLayoutSide.h"
#include "support/NTestStyle.h"
#include "vectorkit/dispatch/vkCpu.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr double kRate = 48000.0;

/// Pink noise and three tones, in blocks.
void FeedSignal(NSpectralAnalyzerAdvanced& analyzer, double seconds) {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> white(-1.0f, 1.0f);
    std::vector<float> block(512);
    const float* channels[1] = {block.data()};
    float b0 = 0.0f;
    float b1 = 0.0f;
    float b2 = 0.0f;
    int64_t n = 0;
    for (int64_t done = 0; done < static_cast<int64_t>(seconds * kRate); done += 512) {
        for (float& sample : block) {
            const float w = white(random);
            b0 = 0.99765f * b0 + w * 0.0990460f;
            b1 = 0.96300f * b1 + w * 0.2965164f;
            b2 = 0.57000f * b2 + w * 1.0526913f;
            const double t = static_cast<double>(n++) / kRate;
            sample = 0.02f * (b0 + b1 + b2 + w * 0.1848f) +
                     static_cast<float>(0.3 * std::sin(691.15 * t) + 0.2 * std::sin(6283.19 * t) +
                                        0.1 * std::sin(37699.1 * t));
        }
        analyzer.FeedTap(NSpectralAnalyzerTap::Output, channels, 512, 1, true);
    }
}

/// The time of one Alphablend copy of a bitmap of `plot`'s size onto another.
auto BlitOf(const NRect& plot) {
    const int32_t width = plot.right - plot.left + 1;
    const int32_t height = plot.bottom - plot.top + 1;
    auto source = std::make_shared<NBitmap>(width, height);
    auto target = std::make_shared<NBitmap>(width, height);
    source->Fill(NColor{40, 80, 120, 160});
    target->Fill(NColor{200, 200, 200, 255});
    return [source, target, width, height] {
        NRaster::BitBltT<NColorOp::Alphablend>(*target, 0, 0, width - 1, height - 1, *source, 0, 0, 255);
        nt::bench::ClobberMemory();
    };
}

struct Rig {
    NLock lock;
    NSpectralAnalyzerAdvanced analyzer;
    std::unique_ptr<NSpectralAnalyzerView> view;
    std::unique_ptr<NWindow> window;
    NSpectralAnalyzerCustomGraphEditor* editor = nullptr;
    /// The gain axis that the curve editor gives the primary range.
    NAxisRendererVolumedBValues gains{-24.0, 24.0, 6, true};

    Rig(NWindowSystemWindowless& desktop, int32_t width, int32_t height, bool sonogram) {
        analyzer.SetLock(&lock);
        // As the equalizer sets its analyser up.
        analyzer.Settings().alpha = 0.5;
        analyzer.Settings().processors[0].overrideColor = true;
        analyzer.Settings().enabled = !sonogram;
        analyzer.Settings().sonogramEnabled = sonogram;
        analyzer.Configure(kRate, true);
        view = std::make_unique<NSpectralAnalyzerView>(analyzer);
        window = nt::bench::MakePlainWindow(width, height);
        editor = &view->CreateGraphEditor(window.get());
        editor->SetAxisRenderer(NGraphEditor::Axis::Y, &gains);
        editor->SetLayoutRatio(1, 1);
        window->MakeLayout<NLayoutVertical>().AddControl(*editor);
        window->ShowWindow();
        nt::bench::Settle(desktop);
    }
    ~Rig() {
        window.reset();
        view.reset();
    }
};

} // namespace

int main() {
    vkInit();
    NModule module;
    module.SetName("analyser bench");
    NWindowSystemWindowless& desktop =
        nt::bench::MakeDesktop(module, std::make_unique<NTestStyle>(), 1920, 1080);
    int status = 0;
    {
        Rig rig(desktop, 1200, 600, false);
        FeedSignal(rig.analyzer, 1.0);
        const auto repaint = [&] {
            rig.editor->InvalidateInWindow();
            desktop.PaintPending();
        };
        repaint();
        nt::bench::Compare("analyser_paint", 0.2, repaint, BlitOf(rig.editor->GetPlotRectangle()));
        std::printf("static layer paints %lld\n", static_cast<long long>(rig.editor->GetStaticLayerPaints()));
        if (!nt::bench::StaysUnpaintedWhenIdle(desktop, *rig.window)) {
            std::printf("analyser: an idle editor painted\n");
            status = 1;
        }
    }
    {
        // A plot 1600 pixels wide and 600 high.
        Rig rig(desktop, 1690, 630, true);
        const NRect plot = rig.editor->GetPlotRectangle();
        std::printf("sonogram plot %d x %d\n", plot.right - plot.left + 1, plot.bottom - plot.top + 1);
        FeedSignal(rig.analyzer, 0.5);
        rig.editor->InvalidateInWindow();
        desktop.PaintPending();
        NSpectralAnalyzerGraphs::SonogramGraph& sonogram = rig.view->GetSonogramGraph();
        NSpectralAnalysisChain& chain = rig.analyzer.GetChain(NSpectralAnalyzer::kChainA);
        const auto paintThreeFrames = [&] {
            {
                NSynchronizerLocker locker(&rig.lock);
                for (int i = 0; i < 3; ++i)
                    sonogram.OnFrame(chain);
            }
            rig.editor->InvalidateInWindow();
            desktop.PaintPending();
        };
        nt::bench::Compare("sonogram_paint", 0.5, paintThreeFrames, BlitOf(plot));
    }
    NDestroyWindowManager();
    return status;
}
