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
#include <array>
#include <climits>
#include <cstddef>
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
    // Each column runs from the fill's first colour at its top to the second at its bottom, as a vertical
    // gradient fill of that column would; the columns are written into a kept bitmap and blended in one
    // blit, which gives the same pixels as blending them one by one.
    const NRect& columns = state.columns;
    const std::optional<int32_t> baseRow = NGraphPixelRounded(ValueToPixelY(fillBase_));
    if (samples_.empty() || !baseRow || columns.bottom < columns.top)
        return;
    const double minY = state.envelope.GetMinY();
    const double maxY = state.envelope.GetMaxY();
    const auto count = static_cast<int32_t>(samples_.size());
    spans_.resize(samples_.size());
    int32_t firstRow = columns.bottom + 1;
    int32_t lastRow = columns.top - 1;
    for (int32_t i = 0; i < count; ++i) {
        Span& span = spans_[static_cast<size_t>(i)];
        const std::optional<int32_t> row = NGraphPixelRounded(ValueToPixelY(std::clamp(samples_[i], minY, maxY)));
        span.top = row ? std::min(*baseRow, *row) : 1;
        span.bottom = row ? std::max(*baseRow, *row) : 0;
        firstRow = std::min(firstRow, std::max(span.top, columns.top));
        lastRow = std::max(lastRow, std::min(span.bottom, columns.bottom));
    }
    if (lastRow < firstRow)
        return;
    const int32_t height = lastRow - firstRow + 1;
    if (fill_.Width() < count || fill_.Height() < height)
        fill_.Create(std::max(count, fill_.Width()), std::max(height, fill_.Height()));
    // The gradient's 256 steps, and for every column the step of its first written row and how it grows
    // from row to row: 255 (row - top) / (bottom - top), kept as quotient and remainder.
    std::array<NColor, 256> palette;
    const NColor near = state.colors.fillNear;
    const NColor far = state.colors.fillFar;
    for (int t = 0; t < 256; ++t) {
        const auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * (255 - t) + b * t) >> 8); };
        palette[static_cast<size_t>(t)] =
            NColor{mix(near.blue, far.blue), mix(near.green, far.green), mix(near.red, far.red), mix(near.alpha, far.alpha)};
    }
    for (Span& span : spans_) {
        const int64_t steps = std::max<int64_t>(1, int64_t{span.bottom} - span.top);
        const int64_t start = 255 * (std::max<int64_t>(span.top, firstRow) - span.top);
        span.steps = static_cast<int32_t>(std::min<int64_t>(steps, INT32_MAX));
        span.step = static_cast<int32_t>(start / steps);
        span.remainder = static_cast<int32_t>(start % steps);
        span.stepQuotient = static_cast<int32_t>(255 / steps);
        span.stepRemainder = static_cast<int32_t>(255 % steps);
    }
    // In bands of columns whose running state stays in the cache while their rows are written.
    constexpr int32_t kBand = 64;
    const int32_t stride = fill_.Width();
    for (int32_t first = 0; first < count; first += kBand) {
        const int32_t last = std::min(first + kBand, count);
        for (int32_t row = firstRow; row <= lastRow; ++row) {
            NColor* line = fill_.Pixels() + static_cast<ptrdiff_t>(row - firstRow) * stride;
            for (int32_t i = first; i < last; ++i) {
                Span& span = spans_[static_cast<size_t>(i)];
                if (row < span.top || row > span.bottom) {
                    line[i] = NColor{};
                    continue;
                }
                // At the bottom row the step is 255 exactly; it never grows past it inside the span.
                line[i] = palette[static_cast<size_t>(span.step)];
                span.step += span.stepQuotient;
                span.remainder += span.stepRemainder;
                if (span.remainder >= span.steps) {
                    span.remainder -= span.steps;
                    ++span.step;
                }
            }
        }
    }
    const NDrawerClipGuard fillClip(drawer, columns, NClipMode::Intersect);
    drawer.BitBlt(columns.left, firstRow, columns.right, lastRow, &fill_, 0, 0, 255, NColorOp::Alphablend);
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
