// The graph editor page of the real-window programs: an envelope over a frequency axis (20 Hz to 20 kHz)
// and a level axis (-24 to 24 dB in steps of 6, with the right band), areas under it, a vertical line and
// an overlay curve, as the equalizer's editor shows them.
#pragma once

#include "dsp/envelope/NEnvelope.h"
#include "equalizer/NFrequencyAreas.h"
#include "foundation/threads/NLock.h"
#include "foundation/threads/NSynchronizer.h"
#include "gui/graphs/NAreasGraph.h"
#include "gui/graphs/NAxisRenderer.h"
#include "gui/graphs/NEnvelopeGraph.h"
#include "gui/graphs/NFunctionGraph.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/graphs/NLineGraphVertical.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/system/NWindows.h"

#include <cmath>
#include <cstdint>

/// A gentle ripple across the plot, drawn by the overlay painter.
struct RippleCurve {
    double CurveAt(double x) const noexcept { return 0.5 + 0.2 * std::sin(x * 12.0); }
};

/// The graphs and renderers of the page; they outlive the window that shows them.
class GraphPage {
public:
    static constexpr double kMinDb = -24.0;
    static constexpr double kMaxDb = 24.0;

    GraphPage()
        : frequencies_(std::log10(20.0), std::log10(20000.0)), levels_(kMinDb, kMaxDb, 6, true),
          rightLevels_(kMinDb, kMaxDb, 6, true) {
        NEnvelope& envelope = envelopeGraph.GetEnvelope();
        envelope.SetRangeX(std::log10(20.0), std::log10(20000.0));
        envelope.SetRangeY(kMinDb, kMaxDb);
        overlay.SetFlag(NGraph::Overlay);
        overlay.EditLook().drawFill = false;
        NSynchronizerLocker lock(areas.GetLock());
        const struct {
            const char* name;
            double from;
            double to;
            int32_t row;
        } bands[] = {{"Bass", 40.0, 250.0, 0}, {"Voice", 300.0, 3000.0, 1}, {"Air", 8000.0, 18000.0, 0}};
        for (const auto& band : bands) {
            NFrequencyAreas::Item& area = areas.AddItem();
            area.name = band.name;
            area.minimum.Set(std::log10(band.from));
            area.maximum.Set(std::log10(band.to));
            area.row = band.row;
        }
    }

    /// Fills `window` with the editor of every graph, its plot at least `width` x `height` pixels.
    NGraphEditor& Build(NWindow& window, int32_t width, int32_t height) {
        editor_ = &window.AddChild<NGraphEditor>("graph");
        NGraphEditor& editor = *editor_;
        editor.SetLayoutRatio(1, 1);
        editor.SetMinimalClientSize(width, height);
        window.MakeLayout<NLayoutVertical>().AddControl(editor);
        editor.SetOption(NGraphEditor::RightLabels, true);
        editor.SetAxisRenderer(NGraphEditor::Axis::X, &frequencies_);
        editor.SetAxisRenderer(NGraphEditor::Axis::Y, &levels_);
        editor.SetAxisRenderer(NGraphEditor::Axis::Y2, &rightLevels_);
        editor.SetXValueToText(&NLog10FrequencyValueToText);
        editor.SetYValueToText(&NDBValueToText);
        editor.SetY2ValueToText(&NDBValueToText);
        editor.AddGraph(envelopeGraph, true);
        editor.SetY2Range(kMinDb, kMaxDb);
        editor.AddGraph(lineGraph);
        editor.AddGraph(areasGraph);
        editor.AddGraph(overlay);
        return editor;
    }

    NEnvelope& Envelope() { return envelopeGraph.GetEnvelope(); }

    /// Replaces the points by (fraction of the x range, dB) pairs.
    void SetPoints(std::initializer_list<std::pair<double, double>> points) {
        NSynchronizerLocker lock(envelopeGraph.GetEnvelopeLock());
        NEnvelope& envelope = Envelope();
        envelope.ClearPoints();
        const double minX = envelope.GetMinX();
        const double width = envelope.GetMaxX() - minX;
        for (const auto& [x, y] : points)
            envelope.AddPoint(minX + width * x, y, 0.0);
        if (editor_ != nullptr)
            editor_->InvalidateInWindow();
    }

    NEnvelopeGraph envelopeGraph;
    NFrequencyAreas areas;
    NAreasGraph areasGraph{areas};
    double line = 0.7;
    NLineGraphVertical lineGraph{&line};
    NFunctionGraph<RippleCurve> overlay;

private:
    NAxisRendererFrequencyLog frequencies_;
    NAxisRendererVolumedBValues levels_;
    NAxisRendererVolumedBValues rightLevels_;
    NGraphEditor* editor_ = nullptr;
};
