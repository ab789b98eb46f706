// Rendering the picture of a 10-minute stereo sample at 44.1 kHz into a 1000 x 200 plot (one vkMinMax per
// pixel column and channel, the spans and the softening) against vkMinMax over the same samples in one
// call per channel; painting the cached picture against rendering it. The program fails when a paint of
// an unchanged view renders the picture again.

#include "NBench.h"
#include "NGuiBench.h"

#include "audiofiles/NAudioSample.h"
#include "data/module/NModule.h"
#include "graphics/NBitmap.h"
#include "graphics/NDrawerToNBitmap.h"
#include "gui/graphs/NAudioImageGraph.h"
#include "gui/graphs/NGraphEditor.h"
#include "support/NTestStyle.h"
#include "vectorkit/dispatch/vkCpu.h"
#include "vectorkit/dispatch/vkOperations.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr int32_t kPlotWidth = 1000;
constexpr int32_t kPlotHeight = 200;
constexpr int32_t kLength = 10 * 60 * 44100;

/// Two channels of a decaying chord with a little noise, as music looks from afar.
void FillSample(NAudioSample& sample) {
    sample.Allocate(2, kLength);
    uint32_t seed = 12345;
    for (int32_t c = 0; c < 2; ++c) {
        float* data = sample.GetChannelData(c);
        for (int32_t i = 0; i < kLength; ++i) {
            seed = seed * 214013u + 2531011u;
            const double noise = static_cast<double>((seed >> 16) & 0x7FFF) / 32768.0 - 0.5;
            const double envelope = 0.3 + 0.6 * std::fabs(std::sin(i * 1e-5 * (c + 1)));
            data[i] = static_cast<float>(envelope * (0.7 * std::sin(i * 0.031) + 0.2 * noise));
        }
    }
}

} // namespace

int main() {
    // The vector kit's variant for this processor, as the library's entry picks it.
    vkInit();
    NModule module;
    module.SetName("audio image bench");
    NWindowSystemWindowless& desktop =
        nt::bench::MakeDesktop(module, std::make_unique<NTestStyle>(), 1920, 1080);
    int status = 0;
    {
        NAudioSample sample;
        FillSample(sample);
        NAudioImageGraph graph;
        auto window = nt::bench::MakePlainWindow(kPlotWidth + 100, kPlotHeight + 100);
        auto& editor = window->AddChild<NGraphEditor>("graph");
        window->SetLinkedControl(&editor);
        window->ShowWindow();
        nt::bench::Settle(desktop);
        // Grow the window by what the bands and zoomers take, so that the plot is 1000 x 200.
        const NRect& plot = editor.GetPlotRectangle();
        window->SetWindowRectangle({0, 0, kPlotWidth + 100 + kPlotWidth - (plot.right - plot.left + 1) - 1,
                                    kPlotHeight + 100 + kPlotHeight - (plot.bottom - plot.top + 1) - 1});
        nt::bench::Settle(desktop);
        if (plot.right - plot.left + 1 != kPlotWidth || plot.bottom - plot.top + 1 != kPlotHeight) {
            std::fprintf(stderr, "audio_image: the plot is %d x %d\n", plot.right - plot.left + 1,
                         plot.bottom - plot.top + 1);
            status = 1;
        }
        graph.SetSample(&sample);
        editor.AddGraph(graph);

        nt::bench::Compare(
            "audio_image_render", 0.5, [&] { graph.Render(editor); },
            [&] {
                float low = 0.0f;
                float high = 0.0f;
                for (int32_t c = 0; c < 2; ++c) {
                    vkMinMax(sample.GetChannelData(c), kLength, &low, &high);
                    nt::bench::KeepValue(low);
                    nt::bench::KeepValue(high);
                }
            },
            nt::bench::Options{5, 0.2});

        NBitmap target(kPlotWidth + 200, kPlotHeight + 200);
        target.Fill(NColor{40, 40, 40, 255});
        NDrawerToNBitmap drawer(&target);
        // A paint of the unchanged view blits the cache; a render would clear this mark.
        graph.GetImageBitmap().PixelAt(5, 5) = NColor{1, 2, 3, 4};
        graph.Paint(editor, drawer);
        if (!(graph.GetImageBitmap().PixelAt(5, 5) == NColor{1, 2, 3, 4})) {
            std::fputs("audio_image_paint: a paint of an unchanged view rendered the picture\n", stderr);
            status = 1;
        }
        nt::bench::Compare(
            "audio_image_paint", 20.0, [&] { graph.Paint(editor, drawer); }, [&] { graph.Render(editor); },
            nt::bench::Options{5, 0.2});
        editor.RemoveGraph(graph);
    }
    NDestroyWindowManager();
    return status;
}
