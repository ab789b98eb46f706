// A full repaint of a 1200 x 600 graph editor showing a 200-point envelope over a frequency axis and a dB
// axis (fill, labels, grid, curve, points, smoothing bars and curvature circles) against one Alphablend
// copy of a 1200 x 600 bitmap onto another; the time that paint holds the envelope lock against its whole
// time; one pointer move of a dragged point (edit, correction, notices, repaint) against a full repaint.

#include "NBench.h"
#include "NGuiBench.h"

#include "data/module/NModule.h"
#include "foundation/threads/NLock.h"
#include "graphics/raster/NBitBlt.h"
#include "gui/graphs/NAxisRenderer.h"
#include "gui/graphs/NEnvelopeGraph.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/layout/NLayoutSide.h"
#include "support/NTestStyle.h"
#include "vectorkit/dispatch/vkCpu.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr int32_t kWidth = 1200;
constexpr int32_t kHeight = 600;
constexpr int32_t kPoints = 200;

using Clock = std::chrono::steady_clock;

/// The envelope's lock, measuring how long it is held (outermost hold to release).
class TimingLock : public NSynchronizer {
public:
    int Lock(int timeoutMs) override {
        const int result = inner_.Lock(timeoutMs);
        if (result == 0 && depth_++ == 0)
            since_ = Clock::now();
        return result;
    }
    void Unlock() override {
        if (--depth_ == 0)
            held_ += Clock::now() - since_;
        inner_.Unlock();
    }
    double TakeHeldSeconds() {
        const double seconds = std::chrono::duration<double>(held_).count();
        held_ = {};
        return seconds;
    }

private:
    NLock inner_;
    int depth_ = 0;
    Clock::time_point since_;
    Clock::duration held_{};
};

void FillEnvelope(NEnvelope& envelope) {
    envelope.SetRangeX(std::log10(20.0), std::log10(20000.0));
    envelope.SetRangeY(-24.0, 24.0);
    const double minX = envelope.GetMinX();
    const double width = envelope.GetMaxX() - minX;
    for (int32_t i = 0; i < kPoints; ++i) {
        const double x = minX + width * i / (kPoints - 1);
        NEnvelopePoint& point = envelope.AddPoint(x, 18.0 * std::sin(i * 0.21), 0.3 * std::cos(i * 0.7));
        point.type = i % 3 == 0 ? NEnvelopePointType::Mode3 : NEnvelopePointType::Mode2;
        point.smoothX1 = (i % 4) * 0.2;
        if (i % 10 == 0)
            point.flags |= NEnvelopePoint::kSelected;
    }
    envelope.GetPoint(0).flags |= NEnvelopePoint::kFixedX;
    envelope.GetPoint(kPoints - 1).flags |= NEnvelopePoint::kFixedX;
}

} // namespace

int main() {
    // As the library entry does on loading: the vector kit's variant for this processor.
    vkInit();
    NModule module;
    module.SetName("envelope bench");
    NWindowSystemWindowless& desktop =
        nt::bench::MakeDesktop(module, std::make_unique<NTestStyle>(), 1920, 1080);
    int status = 0;
    {
        TimingLock lock;
        NEnvelopeGraph graph;
        graph.GetModel().SetLock(&lock);
        FillEnvelope(graph.GetEnvelope());
        NAxisRendererFrequencyLog frequencies(std::log10(20.0), std::log10(20000.0));
        NAxisRendererVolumedBValues levels(-24.0, 24.0, 6, true);

        auto window = nt::bench::MakePlainWindow(kWidth, kHeight);
        auto& editor = window->AddChild<NGraphEditor>("graph");
        editor.SetLayoutRatio(1, 1);
        window->MakeLayout<NLayoutVertical>().AddControl(editor);
        editor.SetAxisRenderer(NGraphEditor::Axis::X, &frequencies);
        editor.SetAxisRenderer(NGraphEditor::Axis::Y, &levels);
        editor.AddGraph(graph, true);
        window->ShowWindow();
        nt::bench::Settle(desktop);

        const auto repaint = [&] {
            editor.InvalidateInWindow();
            desktop.PaintPending();
        };
        NBitmap source(kWidth, kHeight);
        NBitmap target(kWidth, kHeight);
        source.Fill(NColor{40, 80, 120, 160});
        target.Fill(NColor{200, 200, 200, 255});
        nt::bench::Compare("envelope_paint", 0.2, repaint, [&] {
            NRaster::BitBltT<NColorOp::Alphablend>(target, 0, 0, kWidth - 1, kHeight - 1, source, 0, 0, 255);
            nt::bench::ClobberMemory();
        });

        lock.TakeHeldSeconds();
        const auto start = Clock::now();
        constexpr int kPaints = 40;
        for (int i = 0; i < kPaints; ++i)
            repaint();
        const double whole = std::chrono::duration<double>(Clock::now() - start).count();
        nt::bench::Report("envelope_lock_hold", whole / std::max(lock.TakeHeldSeconds(), 1e-12), 20.0);

        // Drag the middle point up and down by a few pixels: one move, its edit and its repaint.
        const NEnvelopePoint& middle = graph.GetEnvelope().GetPoint(kPoints / 2 + 5);
        const int32_t px = static_cast<int32_t>(std::lround(graph.ValueToPixelX(middle.x)));
        const int32_t py = static_cast<int32_t>(std::lround(graph.ValueToPixelY(middle.y)));
        const NRect place = desktop.GetWindowRect(*window);
        const int32_t sx = place.left + editor.GetWindowX() + px;
        const int32_t sy = place.top + editor.GetWindowY() + py;
        desktop.MovePointer(sx, sy);
        desktop.PressButton(kModLeftButton);
        nt::bench::Settle(desktop);
        if (graph.GetInteraction() != NEnvelopeInteraction::Point) {
            std::fputs("envelope_drag_step: the press did not grab the point\n", stderr);
            status = 1;
        }
        int32_t step = 0;
        nt::bench::Compare(
            "envelope_drag_step", 0.8,
            [&] {
                desktop.MovePointer(sx, sy + (step++ % 2 == 0 ? -3 : 3));
                nt::bench::Settle(desktop);
            },
            repaint);
        desktop.ReleaseButton(kModLeftButton);
        nt::bench::Settle(desktop);
        if (!nt::bench::StaysUnpaintedWhenIdle(desktop, *window)) {
            std::fputs("envelope: an idle envelope graph editor painted\n", stderr);
            status = 1;
        }
        editor.SetAxisRenderer(NGraphEditor::Axis::X, nullptr);
        editor.SetAxisRenderer(NGraphEditor::Axis::Y, nullptr);
        editor.RemoveGraph(graph);
    }
    NDestroyWindowManager();
    return status;
}
