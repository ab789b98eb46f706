#pragma once

#include "foundation/events/NEventProcessor.h"
#include "foundation/threads/NSynchronizer.h"
#include "graphics/NDrawer.h"
#include "gui/graphs/NAxisRenderer.h"
#include "gui/graphs/NEnvelopeGraph.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/layout/NLayoutSide.h"
#include "support/NGuiFixture.h"

#include <cmath>
#include <initializer_list>
#include <vector>

/// A renderer of fixed grid positions with empty labels, for snapping: every mark is laid out at its
/// pixel along the band.
class GridRenderer : public NAxisRenderer {
public:
    explicit GridRenderer(std::initializer_list<double> positions) {
        for (const double position : positions) {
            NAxisMark mark;
            mark.position = position;
            marks_.push_back(std::move(mark));
        }
    }
    void Layout(NDrawer& /*drawer*/, const NRect& band, NAxisDirection direction, NAxisMarks& out,
                const NAxisLayoutParameters& /*parameters*/, double viewStart, double viewEnd) override {
        for (NAxisMark& mark : marks_) {
            const double v = (mark.position - viewStart) / (viewEnd - viewStart);
            mark.pixelPosition = direction == NAxisDirection::Horizontal
                                     ? band.left + (band.right - band.left) * v
                                     : band.bottom - (band.bottom - band.top) * v;
            mark.labelRect = band;
            out.labels.push_back(&mark);
        }
    }

private:
    std::vector<NAxisMark> marks_;
};

/// A window whose only control is a graph editor (400 x 300 pixels) showing one envelope graph over an
/// envelope of x and y 0 .. 1. Points are placed with `Points`, and the pointer works in values.
class EnvelopeGraphFixture : public NGuiFixture {
protected:
    void SetUp() override {
        window_ = &MakeWindow({400, 300});
        editor_ = &window_->AddChild<NGraphEditor>("graph");
        editor_->SetLayoutRatio(1, 1);
        window_->MakeLayout<NLayoutVertical>().AddControl(*editor_);
        editor_->AddGraph(graph_);
        Show(*window_);
        graph_.Attach(*editor_);
    }
    /// The window goes before the graph, which the editor only points at.
    void TearDown() override {
        editor_->RemoveGraph(graph_);
        DeleteWindow(*window_);
    }

    NEnvelope& Envelope() { return graph_.GetEnvelope(); }
    NEnvelopePoint& Point(int32_t index) { return Envelope().GetPoint(index); }

    /// Replaces the points by (x, y) pairs, each with default flags and type "Mode 2".
    void Points(std::initializer_list<std::pair<double, double>> points) {
        Envelope().ClearPoints();
        for (const auto& [x, y] : points)
            Envelope().AddPoint(x, y, 0.0);
        Refresh();
    }
    /// Repaints after a change made from outside the graph, as owners do; the segment hit test reads the
    /// curve of the last paint.
    void Refresh() {
        editor_->InvalidateInWindow();
        Pump();
    }

    /// The editor pixel of a value pair, rounded.
    NPoint At(double x, double y) const {
        return {static_cast<int32_t>(std::lround(graph_.ValueToPixelX(x))),
                static_cast<int32_t>(std::lround(graph_.ValueToPixelY(y)))};
    }
    /// One pixel in values.
    double PixelX() const { return 1.0 / (graph_.ValueToPixelX(1.0) - graph_.ValueToPixelX(0.0)); }
    double PixelY() const { return 1.0 / (graph_.ValueToPixelY(0.0) - graph_.ValueToPixelY(1.0)); }

    void HoldKeys(uint8_t keys) { Desktop().SetHeldKeys(keys); }
    void Move(NPoint at) {
        MoveTo(*editor_, at.x, at.y);
        Pump();
    }
    void Press(NPoint at, uint8_t button = kModLeftButton) {
        MoveTo(*editor_, at.x, at.y);
        Desktop().PressButton(button);
        Pump();
    }
    void Release(uint8_t button = kModLeftButton) {
        Desktop().ReleaseButton(button);
        Pump();
    }
    /// Press at `from`, moves in `steps` even steps to `to`, release.
    void Drag(NPoint from, NPoint to, uint8_t button = kModLeftButton, int32_t steps = 4) {
        Press(from, button);
        for (int32_t i = 1; i <= steps; ++i)
            Move({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
        Release(button);
    }
    /// An event handed to the graph as the editor would (window coordinates).
    bool Send(NSystemEventType type, NPoint at, uint8_t modifiers = 0, uint32_t key = 0, int32_t wheel = 0) {
        NSystemEvent event;
        event.type = type;
        event.x = at.x + editor_->GetWindowX();
        event.y = at.y + editor_->GetWindowY();
        event.modifiers = modifiers;
        event.key = key;
        event.wheelDelta = wheel;
        return graph_.ProcessEvent(*editor_, event);
    }

    NWindow* window_ = nullptr;
    NGraphEditor* editor_ = nullptr;
    NEnvelopeGraph graph_;
};

/// Counts the notices of an envelope model once the event processor delivered them.
class NoticeCounter : public NEventTarget {
public:
    explicit NoticeCounter(NEnvelopeModel& model) {
        model.OnChange.AddHandler(this, &NoticeCounter::OnChange);
        model.OnParameterChange.AddHandler(this, &NoticeCounter::OnParameter);
    }
    /// Changes and parameter notices delivered since the last call, as a pair.
    std::pair<int, int> Delivered() {
        gEventProcessor.ProcessEvents();
        return {std::exchange(changes_, 0), std::exchange(parameters_, 0)};
    }
    const NObject* lastSender = nullptr;

private:
    void OnChange(NOnNotifyParams& params) {
        ++changes_;
        lastSender = params.sender;
    }
    void OnParameter(NOnNotifyParams& /*params*/) { ++parameters_; }
    int changes_ = 0;
    int parameters_ = 0;
};
