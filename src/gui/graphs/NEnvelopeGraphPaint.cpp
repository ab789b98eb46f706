#include "foundation/NException.h"
#include "foundation/text/NFormatter.h"
#include "foundation/threads/NSynchronizer.h"
#include "graphics/NDrawer.h"
#include "graphics/NDrawerClipGuard.h"
#include "gui/graphs/NEnvelopeGraph.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/styles/NDrawerSkin.h"
#include "values/NUnitTexts.h"

#include <algorithm>
#include <cmath>

namespace {

/// A point's smoothing bar reaches at least this far on each side of it, so that it can be grabbed.
constexpr int32_t kBarMinimumHalfWidth = 8;
/// Half the height of the bar and of its end marks.
constexpr int32_t kBarHalfHeight = 1;
constexpr int32_t kBarMarkHalfHeight = 5;
constexpr int32_t kPointRadius = 2;
constexpr int32_t kCircleRadius = 3;

constexpr NColor kSelectedColor{0, 255, 0, 255};
constexpr NColor kLockedColor{0, 0, 255, 255};

/// The colours of one paint, derived from the graph colour C.
struct EnvelopeColors {
    /// C at about 78 % of its alpha: curve, points and smoothing bars.
    NColor line;
    /// C at about 39 %: the fill at the curve.
    NColor fillNear;
    /// The same, darkened by 128 of its strongest channel: the fill at the base.
    NColor fillFar;
    /// `line` with its value inverted: the inside of the curvature circles.
    NColor circleInside;
};

NColor WithAlpha(NColor color, int32_t alpha) noexcept {
    color.alpha = static_cast<uint8_t>(alpha);
    return color;
}

EnvelopeColors DeriveColors(NColor c) noexcept {
    EnvelopeColors colors;
    const int32_t a = c.alpha;
    colors.line = WithAlpha(c, ((a + 1) * 200) >> 8);
    colors.fillNear = WithAlpha(c, ((a + 1) * 100) >> 8);
    colors.fillFar = colors.fillNear;
    const int32_t m = std::max({c.blue, c.green, c.red});
    const int32_t l = m >= 128 ? m - 128 : 0;
    const auto darken = [&](uint8_t channel) {
        return static_cast<uint8_t>(m == 0 ? 0 : channel * l / m);
    };
    colors.fillFar.blue = darken(colors.fillFar.blue);
    colors.fillFar.green = darken(colors.fillFar.green);
    colors.fillFar.red = darken(colors.fillFar.red);
    NColorHSV hsv = NColorToHSV(colors.line);
    hsv.value = static_cast<uint8_t>(255 - hsv.value);
    colors.circleInside = colors.line;
    NColorFromHSV(colors.circleInside, hsv);
    colors.circleInside.alpha = colors.line.alpha;
    return colors;
}

/// A fractional pixel coordinate for the line drawing, kept within the drawable range.
double LimitedPixel(double value) noexcept {
    return std::clamp(value, -static_cast<double>(kGraphPixelLimit), static_cast<double>(kGraphPixelLimit));
}

bool IsOrdered(const NEnvelope& envelope) {
    for (int32_t i = 1; i < envelope.GetPointCount(); ++i)
        if (envelope.GetPoint(i).x < envelope.GetPoint(i - 1).x)
            return false;
    return true;
}

} // namespace

/// What the steps of one paint share: the copy of the envelope, the columns and their samples.
struct NEnvelopeGraph::PaintState {
    NEnvelope& envelope;
    EnvelopeColors colors;
    /// The plot columns inside the clip; empty when right < left.
    NRect columns;
    /// The paint's own clip rectangle, before the graph narrowed it.
    NRect clip;
};

void NEnvelopeGraph::Paint(NGraphEditor& editor, NDrawer& drawer) {
    // The lock is held for the copy alone; everything below reads the copy.
    NEnvelope envelope = GetModel().TakeSnapshot();
    if (envelope.IsEmpty())
        return;
    mapping_ = NComputeGraphMapping(editor, envelope.GetMinX(), envelope.GetMaxX(), envelope.GetMinY(),
                                    envelope.GetMaxY());
    if (!IsUsable())
        return;
    if (!IsOrdered(envelope))
        envelope.SortPoints();
    try {
        evaluator_.Build(envelope);
    } catch (const NException&) {
        // A point type outside the table: there is no curve to show.
        return;
    }

    const NDrawerClipGuard frameClip(drawer, editor.GetFrameRectangle(), NClipMode::Intersect);
    PaintState state{envelope, DeriveColors(GetColor(editor, drawer)),
                     NRectIntersection(editor.GetPlotRectangle(), drawer.GetClipRect()), frameClip.SavedClipRect()};
    SampleColumns(state);
    if (GetFlag(FillArea))
        PaintFill(drawer, state);
    PaintCurve(drawer, state);
    if (!GetFlag(Enabled) || envelope.GetDrawingMode() != 0)
        return;
    {
        const NDrawerClipGuard overlayClip(drawer, NRectIntersection(editor.GetOverlayRectangle(), state.clip));
        PaintPoints(drawer, state);
    }
    PaintCurvatureCircles(drawer, state);
    PaintHint(editor, drawer);
}

void NEnvelopeGraph::SampleColumns(PaintState& state) {
    const NRect& columns = state.columns;
    if (columns.right < columns.left) {
        samples_.clear();
        return;
    }
    const auto n = static_cast<int32_t>(std::min<int64_t>(int64_t{columns.right} - columns.left + 1, kGraphPixelLimit));
    const double first = PixelToValueX(columns.left);
    const double last = PixelToValueX(columns.right);
    samples_.resize(static_cast<size_t>(n));
    evaluator_.SetPosition(first);
    evaluator_.FillDouble(samples_.data(), first, (last - first) / n, n);
}

void NEnvelopeGraph::PaintFill(NDrawer& drawer, const PaintState& state) {
    const NRect& columns = state.columns;
    const std::optional<int32_t> baseRow = NGraphPixelRounded(ValueToPixelY(fillBase_));
    if (samples_.empty() || !baseRow)
        return;
    const NRect area{columns.left, std::max(columns.top, state.clip.top), columns.right,
                     std::min(columns.bottom, state.clip.bottom)};
    const NDrawerClipGuard fillClip(drawer, area, NClipMode::Intersect);
    const double minY = state.envelope.GetMinY();
    const double maxY = state.envelope.GetMaxY();
    for (size_t i = 0; i < samples_.size(); ++i) {
        const std::optional<int32_t> row = NGraphPixelRounded(ValueToPixelY(std::clamp(samples_[i], minY, maxY)));
        if (!row)
            continue;
        const int32_t column = columns.left + static_cast<int32_t>(i);
        drawer.FillRectangleGradient(column, std::min(*baseRow, *row), column, std::max(*baseRow, *row),
                                     state.colors.fillNear, state.colors.fillFar, NGradientDirection::Vertical,
                                     NColorOp::Alphablend);
    }
}

void NEnvelopeGraph::PaintCurve(NDrawer& drawer, const PaintState& state) {
    const NEnvelope& envelope = state.envelope;
    const NRect& columns = state.columns;
    if (samples_.empty())
        return;
    const bool exactEnds = GetFlag(Enabled);
    const auto sampleRow = [&](int32_t column) {
        return LimitedPixel(ValueToPixelY(samples_[static_cast<size_t>(column - columns.left)]));
    };
    for (int32_t i = 0; i + 1 < envelope.GetPointCount(); ++i) {
        const NEnvelopePoint& p = envelope.GetPoint(i);
        const NEnvelopePoint& q = envelope.GetPoint(i + 1);
        const std::optional<int32_t> from = NGraphPixelRounded(ValueToPixelX(p.x));
        const std::optional<int32_t> to = NGraphPixelRounded(ValueToPixelX(q.x));
        if (!from || !to || *to < 0 || *from >= columns.right)
            continue;
        const int32_t p0 = std::clamp(*from, columns.left, columns.right);
        const int32_t p1 = std::clamp(*to, columns.left, columns.right);
        drawer.MoveToF(p0, exactEnds ? LimitedPixel(ValueToPixelY(p.y)) : sampleRow(p0));
        for (int32_t column = p0 + 1; column <= p1; ++column)
            drawer.LineToF(column, sampleRow(column), state.colors.line, NColorOp::Alphablend);
        if (exactEnds)
            drawer.LineToF(LimitedPixel(ValueToPixelX(q.x)), LimitedPixel(ValueToPixelY(q.y)), state.colors.line,
                           NColorOp::Alphablend);
    }
}

void NEnvelopeGraph::PaintPoints(NDrawer& drawer, const PaintState& state) {
    const NEnvelope& envelope = state.envelope;
    const bool selecting = GetFlag(Interacting) && mode_ == NEnvelopeInteraction::Rectangle;
    const double left = std::min(x1_, x2_);
    const double right = std::max(x1_, x2_);
    const double bottom = std::min(y1_, y2_);
    const double top = std::max(y1_, y2_);
    const NColor line = state.colors.line;
    const int32_t count = envelope.GetPointCount();
    for (int32_t i = 0; i < count; ++i) {
        const NEnvelopePoint& point = envelope.GetPoint(i);
        const std::optional<int32_t> px = NGraphPixelRounded(ValueToPixelX(point.x));
        const std::optional<int32_t> py = NGraphPixelRounded(ValueToPixelY(point.y));
        if (!px || !py)
            continue;
        if (count > 1) {
            const NEnvelopeSpan span = envelope.GetSmoothingRange(i);
            const int32_t barLeft = std::min(NGraphPixelRounded(ValueToPixelX(span.left)).value_or(*px), *px - kBarMinimumHalfWidth);
            const int32_t barRight = std::max(NGraphPixelRounded(ValueToPixelX(span.right)).value_or(*px), *px + kBarMinimumHalfWidth);
            drawer.FillRectangle(barLeft, *py - kBarHalfHeight, barRight, *py + kBarHalfHeight, line, NColorOp::Alphablend);
            for (const int32_t end : {barLeft, barRight})
                drawer.FillRectangle(end - 1, *py - kBarMarkHalfHeight, end + 1, *py + kBarMarkHalfHeight, line,
                                     NColorOp::Alphablend);
        }
        NColor color = line;
        if (point.IsSelected() || (selecting && NEnvelopePointInRect(left, bottom, right, top, point)))
            color = kSelectedColor;
        else if ((point.flags & NEnvelopePoint::kLocked) != 0)
            color = kLockedColor;
        drawer.FillCircle(*px, *py, kPointRadius, color, NColorOp::Alphablend);
    }
}

void NEnvelopeGraph::PaintCurvatureCircles(NDrawer& drawer, const PaintState& state) {
    const NEnvelope& envelope = state.envelope;
    for (int32_t i = 0; i + 1 < envelope.GetPointCount(); ++i) {
        const NEnvelopePoint& p = envelope.GetPoint(i);
        if (!NEnvelopeTypeHasCurvatureCircle(p.type))
            continue;
        const NEnvelopeComputer::Vertex handle = NComputeCurvatureHandle(p, envelope.GetPoint(i + 1), evaluator_);
        const std::optional<int32_t> hx = ValueToPixelXInt(handle.x);
        const std::optional<int32_t> hy = ValueToPixelYInt(handle.y);
        if (!hx || !hy)
            continue;
        drawer.FillCircle(*hx, *hy, kCircleRadius, state.colors.circleInside, NColorOp::Alphablend);
        drawer.Circle(*hx, *hy, kCircleRadius, state.colors.line, NColorOp::Alphablend);
    }
}

void NEnvelopeGraph::PaintHint(NGraphEditor& editor, NDrawer& drawer) {
    if (!GetFlag(Interacting))
        return;
    if (mode_ == NEnvelopeInteraction::Rectangle) {
        const std::optional<int32_t> left = ValueToPixelXInt(x1_);
        const std::optional<int32_t> top = ValueToPixelYInt(y1_);
        const std::optional<int32_t> right = ValueToPixelXInt(x2_);
        const std::optional<int32_t> bottom = ValueToPixelYInt(y2_);
        if (left && top && right && bottom)
            NDrawSelectionRectangle(drawer, *left, *top, *right, *bottom, NStdColor::Green);
    }
    const NString hint = MakeHint(editor);
    if (!hint.IsEmpty())
        editor.SetHoverText(hint);
}

NString NEnvelopeGraph::PointText(NGraphEditor& editor, const NEnvelopePoint& point) {
    if (pointToText_ != nullptr)
        return pointToText_(*this, point);
    return editor.FormatPoint(NGraphPoint{point.x, point.y});
}

NString NEnvelopeGraph::MakeHint(NGraphEditor& editor) {
    if (mode_ == NEnvelopeInteraction::Rectangle) {
        return NFormatter("{0}, {1}\n{2}, {3}")
            .Arg(editor.FormatX(x1_))
            .Arg(editor.FormatY(y1_))
            .Arg(editor.FormatX(x2_))
            .Arg(editor.FormatY(y2_))
            .GetText();
    }
    // The points the drag holds, found again and copied under the lock; the texts are made without it.
    NEnvelopePoint grabbed;
    NEnvelopePoint endB;
    {
        NSynchronizerLocker locker(GetEnvelopeLock());
        if (!RefindGrabbed())
            return NString();
        const NEnvelope& envelope = GetEnvelope();
        grabbed = envelope.GetPoint(index_);
        if (mode_ == NEnvelopeInteraction::Segment)
            endB = envelope.GetPoint(NEnvelopeIndexOf(envelope, segmentB_));
    }
    switch (mode_) {
    case NEnvelopeInteraction::Point:
    case NEnvelopeInteraction::Selection:
        return PointText(editor, grabbed);
    case NEnvelopeInteraction::Curvature:
        return NEnvelopeCurvatureText(grabbed);
    case NEnvelopeInteraction::Segment:
        return NFormatter("A = {0}\nB = {1}").Arg(PointText(editor, grabbed)).Arg(PointText(editor, endB)).GetText();
    case NEnvelopeInteraction::LeftSmoothing:
        return NPercentsToText(grabbed.smoothX1);
    case NEnvelopeInteraction::RightSmoothing:
        return NPercentsToText(grabbed.smoothX2);
    case NEnvelopeInteraction::Rectangle:
        break;
    }
    return NString();
}
