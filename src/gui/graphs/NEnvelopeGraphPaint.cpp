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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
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
    /// C at the graph's fill opacity (about 39 % unless set): the fill at the curve.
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

EnvelopeColors DeriveColors(NColor c, int32_t fillOpacity) noexcept {
    EnvelopeColors colors;
    const int32_t a = c.alpha;
    colors.line = WithAlpha(c, ((a + 1) * 200) >> 8);
    colors.fillNear = WithAlpha(c, ((a + 1) * fillOpacity) >> 8);
    colors.fillFar = colors.fillNear;
    const int32_t m = std::max({c.blue, c.green, c.red});
    const int32_t l = m >= 128 ? m - 128 : 0;
    const auto darken = [&](uint8_t channel) { return static_cast<uint8_t>(m == 0 ? 0 : channel * l / m); };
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

/// One channel of the fill's gradient: (near (255 - t) + far t) >> 8.
inline uint32_t MixChannel(uint32_t near, uint32_t far, uint32_t t) noexcept {
    return (near * (255 - t) + far * t) >> 8;
}

/// `value` of the range `from` .. `to` moved to the same place of `toFrom` .. `toTo`; `inverseRange` is
/// 1 / (to - from). Equal ranges give the value itself.
double MapRange(double value, double from, double to, double inverseRange, double toFrom,
                double toTo) noexcept {
    if (from == toFrom && to == toTo)
        return value;
    return toFrom + (value - from) * inverseRange * (toTo - toFrom);
}

/// A point of the graph in the editor's values, which its texts expect: the graph's ranges and the
/// editor's both span the plot (the equalizer's curve is -1 ... +1 under an axis of ±Range dB).
NGraphPoint ToEditorValues(const NGraphMapping& m, const NGraphEditor& editor, double x, double y) noexcept {
    return {MapRange(x, m.minX, m.maxX, m.invRangeX, editor.GetMinX(), editor.GetMaxX()),
            MapRange(y, m.minY, m.maxY, m.invRangeY, editor.GetMinY(), editor.GetMaxY())};
}

} // namespace

void NEnvelopeGraph::FillColumns::Resize(size_t count) {
    for (Lane* lane : {&top, &bottom, &steps, &step, &remainder, &quotientStep, &remainderStep})
        lane->resize(count);
}

void NEnvelopeGraph::FillColumns::SetOutside(size_t i) noexcept {
    top[i] = 1;
    bottom[i] = 0;
    steps[i] = 1;
    step[i] = remainder[i] = quotientStep[i] = remainderStep[i] = 0;
}

void NEnvelopeGraph::WriteFillRow(NColor* line, int32_t row, FillColumns& lanes, size_t count, NColor near,
                                  NColor far) noexcept {
    size_t i = 0;
#if defined(__SSE2__)
    // Four columns at a time, in the same integer steps as the scalar loop below.
    const __m128i rows = _mm_set1_epi32(row);
    const __m128i ones = _mm_set1_epi32(-1);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i nearLanes = _mm_setr_epi16(near.blue, near.green, near.red, near.alpha, near.blue,
                                             near.green, near.red, near.alpha);
    const __m128i farLanes =
        _mm_setr_epi16(far.blue, far.green, far.red, far.alpha, far.blue, far.green, far.red, far.alpha);
    const auto load = [](const int32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    const auto store = [](int32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); };
    const auto mix = [&](__m128i t) {
        return _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(nearLanes, _mm_sub_epi16(full, t)), _mm_mullo_epi16(farLanes, t)),
            8);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i outside = _mm_or_si128(_mm_cmpgt_epi32(load(&lanes.top[i]), rows),
                                             _mm_cmpgt_epi32(rows, load(&lanes.bottom[i])));
        const __m128i inside = _mm_andnot_si128(outside, ones);
        const __m128i t = load(&lanes.step[i]);
        // Each step spread over the four channels of its pixel, two pixels to a register.
        const __m128i t16 = _mm_packs_epi32(t, t);
        const __m128i pairs = _mm_unpacklo_epi16(t16, t16);
        const __m128i pixels =
            _mm_packus_epi16(mix(_mm_unpacklo_epi32(pairs, pairs)), mix(_mm_unpackhi_epi32(pairs, pairs)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(line + i), _mm_and_si128(pixels, inside));
        const __m128i steps = load(&lanes.steps[i]);
        const __m128i remainder = load(&lanes.remainder[i]);
        __m128i next = _mm_add_epi32(remainder, load(&lanes.remainderStep[i]));
        const __m128i carry = _mm_cmpgt_epi32(next, _mm_sub_epi32(steps, _mm_set1_epi32(1)));
        next = _mm_sub_epi32(next, _mm_and_si128(steps, carry));
        const __m128i grown = _mm_sub_epi32(_mm_add_epi32(t, load(&lanes.quotientStep[i])), carry);
        store(&lanes.step[i], _mm_or_si128(_mm_and_si128(inside, grown), _mm_andnot_si128(inside, t)));
        store(&lanes.remainder[i],
              _mm_or_si128(_mm_and_si128(inside, next), _mm_andnot_si128(inside, remainder)));
    }
#endif
    for (; i < count; ++i) {
        if (row < lanes.top[i] || row > lanes.bottom[i]) {
            line[i] = NColor{};
            continue;
        }
        const auto t = static_cast<uint32_t>(lanes.step[i]);
        line[i] = NColor{static_cast<uint8_t>(MixChannel(near.blue, far.blue, t)),
                         static_cast<uint8_t>(MixChannel(near.green, far.green, t)),
                         static_cast<uint8_t>(MixChannel(near.red, far.red, t)),
                         static_cast<uint8_t>(MixChannel(near.alpha, far.alpha, t))};
        lanes.step[i] += lanes.quotientStep[i];
        lanes.remainder[i] += lanes.remainderStep[i];
        if (lanes.remainder[i] >= lanes.steps[i]) {
            lanes.remainder[i] -= lanes.steps[i];
            ++lanes.step[i];
        }
    }
}

/// What the steps of one paint share: the copy of the envelope, the columns and their samples.
struct NEnvelopeGraph::PaintState {
    NEnvelope& envelope;
    EnvelopeColors colors;
    /// The plot columns inside the clip; empty when right < left.
    NRect columns;
    /// The paint's own clip rectangle, before the graph narrowed it.
    NRect clip;
    /// The plot's right edge: a segment that starts there or further right has no column to show.
    int32_t plotRight;
    /// The envelope is in drawing mode: no point is shown but those under the pointer.
    bool drawing = false;
    /// The pointer over the plot, while points under it are shown.
    std::optional<NPoint> pointer;
};

void NEnvelopeGraph::ReleaseImages() noexcept {
    fill_.FreeImage();
}

int64_t NEnvelopeGraph::GetImageBytes() const noexcept {
    return fill_.HasPixels() ? int64_t{fill_.Width()} * fill_.Height() * static_cast<int64_t>(sizeof(NColor))
                             : 0;
}

bool NEnvelopeGraph::PrepareCurve(NGraphEditor& editor) {
    // The lock is held for the copy alone; everything after reads the copy.
    GetModel().TakeSnapshot(snapshot_);
    NEnvelope& envelope = snapshot_;
    if (envelope.IsEmpty())
        return false;
    mapping_ = NComputeGraphMapping(editor, envelope.GetMinX(), envelope.GetMaxX(), envelope.GetMinY(),
                                    envelope.GetMaxY());
    if (!IsUsable())
        return false;
    if (!IsOrdered(envelope))
        envelope.SortPoints();
    try {
        evaluator_.Build(envelope);
    } catch (const NException&) {
        // A point type outside the table: there is no curve to show.
        return false;
    }
    return true;
}

bool NEnvelopeGraph::Crosses(NGraphEditor& editor, const NRect& box) {
    if (lineSerial_ != editor.GetPaintSerial()) {
        lineSerial_ = editor.GetPaintSerial();
        lineRows_.clear();
        if (PrepareCurve(editor) && snapshot_.GetPointCount() >= 2) {
            // The line runs from the first point's column to the last's, within the plot.
            const NRect& plot = editor.GetPlotRectangle();
            const std::optional<int32_t> from = NGraphPixelRounded(ValueToPixelX(snapshot_.GetPoint(0).x));
            const std::optional<int32_t> to =
                NGraphPixelRounded(ValueToPixelX(snapshot_.GetPoint(snapshot_.GetPointCount() - 1).x));
            if (from && to) {
                lineLeft_ = std::max(*from, plot.left);
                SampleColumnRange(lineLeft_, std::min(*to, plot.right), lineRows_);
                for (double& row : lineRows_)
                    row = LimitedPixel(ValueToPixelY(row));
            }
        }
    }
    if (lineRows_.empty() || box.right < box.left || box.bottom < box.top)
        return false;
    const auto count = static_cast<int64_t>(lineRows_.size());
    const auto rowAt = [&](int64_t i) {
        return lineRows_[static_cast<size_t>(std::clamp<int64_t>(i, 0, count - 1))];
    };
    // Each column's run as the painter lays it (`PaintWideCurve`): from halfway in to halfway out, widened
    // so that the line is `lineWidth_` across its direction, and the antialiased pixel around it, which a
    // thin line's samples also spread into the next column.
    const int64_t first = std::max<int64_t>(int64_t{box.left} - 1 - lineLeft_, 0);
    const int64_t last = std::min<int64_t>(int64_t{box.right} + 1 - lineLeft_, count - 1);
    for (int64_t i = first; i <= last; ++i) {
        const double centre = rowAt(i);
        const double in = (rowAt(i - 1) + centre) / 2.0;
        const double out = (centre + rowAt(i + 1)) / 2.0;
        const double slope = out - in;
        const double half = (lineWidth_ * std::sqrt(1.0 + slope * slope) - std::abs(slope)) / 2.0;
        const double top = std::min({in, centre, out}) - half - 1.0;
        const double bottom = std::max({in, centre, out}) + half + 1.0;
        if (bottom >= box.top && top <= box.bottom)
            return true;
    }
    return false;
}

void NEnvelopeGraph::Paint(NGraphEditor& editor, NDrawer& drawer) {
    if (!PrepareCurve(editor))
        return;
    NEnvelope& envelope = snapshot_;

    const NDrawerClipGuard frameClip(drawer, editor.GetFrameRectangle(), NClipMode::Intersect);
    PaintState state{envelope,
                     DeriveColors(GetColor(editor, drawer), fillOpacity_),
                     NRectIntersection(editor.GetPlotRectangle(), drawer.GetClipRect()),
                     frameClip.SavedClipRect(),
                     editor.GetPlotRectangle().right,
                     false,
                     std::nullopt};
    state.drawing = envelope.GetDrawingMode() != 0;
    if (GetFlag(PointsUnderPointer) && GetFlag(Enabled)) {
        const NPoint cursor = editor.GetCursorPositionInControl();
        if (NRectContainsPoint(editor.GetPlotRectangle(), cursor))
            state.pointer = cursor;
    }
    SampleColumns(state);
    if (GetFlag(FillArea))
        PaintFill(drawer, state);
    if (lineWidth_ > 1.0)
        PaintWideCurve(drawer, state);
    else
        PaintCurve(drawer, state);
    if (!GetFlag(Enabled) || (state.drawing && !state.pointer))
        return;
    {
        const NDrawerClipGuard overlayClip(drawer,
                                           NRectIntersection(editor.GetOverlayRectangle(), state.clip));
        PaintPoints(drawer, state);
    }
    if (state.drawing)
        return;
    PaintCurvatureCircles(drawer, state);
    PaintHint(editor, drawer);
}

void NEnvelopeGraph::SampleColumns(PaintState& state) {
    SampleColumnRange(state.columns.left, state.columns.right, samples_);
}

void NEnvelopeGraph::SampleColumnRange(int32_t left, int32_t right, std::vector<double>& samples) {
    if (right < left) {
        samples.clear();
        return;
    }
    const auto n = static_cast<int32_t>(std::min<int64_t>(int64_t{right} - left + 1, kGraphPixelLimit));
    const double first = PixelToValueX(left);
    const double last = PixelToValueX(right);
    samples.resize(static_cast<size_t>(n));
    evaluator_.SetPosition(first);
    evaluator_.FillDouble(samples.data(), first, (last - first) / n, n);
}

void NEnvelopeGraph::PaintFill(NDrawer& drawer, const PaintState& state) {
    // Each column runs from the fill's first colour at its top to the second at its bottom, as a vertical
    // gradient fill of that column would. Bands of columns are written into a kept bitmap, each over the
    // rows its columns reach, and blended in one blit each, which gives the same pixels as blending the
    // columns one by one.
    const NRect& columns = state.columns;
    const std::optional<int32_t> baseRow = NGraphPixelRounded(ValueToPixelY(fillBase_));
    if (samples_.empty() || !baseRow || columns.bottom < columns.top)
        return;
    const double minY = state.envelope.GetMinY();
    const double maxY = state.envelope.GetMaxY();
    const auto count = static_cast<int32_t>(samples_.size());
    spans_.resize(samples_.size());
    for (int32_t i = 0; i < count; ++i) {
        Span& span = spans_[static_cast<size_t>(i)];
        const std::optional<int32_t> row =
            NGraphPixelRounded(ValueToPixelY(std::clamp(samples_[i], minY, maxY)));
        span.top = row ? std::min(*baseRow, *row) : 1;
        span.bottom = row ? std::max(*baseRow, *row) : 0;
    }
    const int32_t plotHeight = columns.bottom - columns.top + 1;
    if (fill_.Width() < kFillBand || fill_.Height() < plotHeight)
        fill_.Create(kFillBand, std::max(plotHeight, fill_.Height()));
    fillColumns_.Resize(kFillBand);
    const NDrawerClipGuard fillClip(drawer, columns, NClipMode::Intersect);
    for (int32_t first = 0; first < count; first += kFillBand) {
        const int32_t width = std::min(kFillBand, count - first);
        int32_t firstRow = columns.bottom + 1;
        int32_t lastRow = columns.top - 1;
        for (int32_t i = first; i < first + width; ++i) {
            const Span& span = spans_[static_cast<size_t>(i)];
            if (span.top > span.bottom)
                continue;
            firstRow = std::min(firstRow, std::max(span.top, columns.top));
            lastRow = std::max(lastRow, std::min(span.bottom, columns.bottom));
        }
        if (lastRow < firstRow)
            continue;
        PrepareFillColumns(first, width, firstRow);
        // The system blends from a premultiplied copy of the band, made at its first blit: the band's new
        // pixels need a new copy.
        fill_.ReleaseAlphaSystemBitmap();
        const auto lanes = static_cast<size_t>((width + 3) & ~3);
        for (int32_t row = firstRow; row <= lastRow; ++row)
            WriteFillRow(fill_.Pixels() + static_cast<ptrdiff_t>(row - firstRow) * kFillBand, row,
                         fillColumns_, lanes, state.colors.fillNear, state.colors.fillFar);
        BlendFillBand(drawer, columns.left + first, width, firstRow, lastRow);
    }
}

void NEnvelopeGraph::BlendFillBand(NDrawer& drawer, int32_t left, int32_t width, int32_t firstRow,
                                   int32_t lastRow) {
    // Only the pixels inside the columns' spans are blended (a blend of a clear pixel is not quite a no-op).
    // Between two rows where some column's span begins or ends, the columns inside form the same runs, and
    // each run of such a stretch of rows goes in one blit.
    const FillColumns& lanes = fillColumns_;
    std::array<int32_t, 2 * kFillBand + 2> edges{};
    size_t edgeCount = 0;
    edges[edgeCount++] = firstRow;
    edges[edgeCount++] = lastRow + 1;
    for (int32_t lane = 0; lane < width; ++lane) {
        const auto i = static_cast<size_t>(lane);
        if (lanes.top[i] > lanes.bottom[i])
            continue;
        edges[edgeCount++] = std::clamp(lanes.top[i], firstRow, lastRow + 1);
        edges[edgeCount++] = std::clamp(lanes.bottom[i] + 1, firstRow, lastRow + 1);
    }
    std::sort(edges.begin(), edges.begin() + static_cast<ptrdiff_t>(edgeCount));
    const auto* last = std::unique(edges.begin(), edges.begin() + static_cast<ptrdiff_t>(edgeCount));
    for (const auto* edge = edges.begin(); edge + 1 < last; ++edge) {
        const int32_t top = edge[0];
        const int32_t bottom = edge[1] - 1;
        const auto inside = [&](int32_t lane) {
            const auto i = static_cast<size_t>(lane);
            return lanes.top[i] <= top && top <= lanes.bottom[i];
        };
        for (int32_t lane = 0; lane < width;) {
            if (!inside(lane)) {
                ++lane;
                continue;
            }
            const int32_t from = lane;
            while (lane < width && inside(lane))
                ++lane;
            drawer.BitBlt(left + from, top, left + lane - 1, bottom, &fill_, from, top - firstRow, 255,
                          NColorOp::Alphablend);
        }
    }
}

void NEnvelopeGraph::PrepareFillColumns(int32_t first, int32_t width, int32_t firstRow) {
    // For every column the gradient step of its first written row, 255 (row - top) / (bottom - top), and
    // its growth from row to row as quotient and remainder, so that every row's step is exact.
    FillColumns& lanes = fillColumns_;
    for (int32_t lane = 0; lane < kFillBand; ++lane) {
        const auto i = static_cast<size_t>(lane);
        if (lane >= width) {
            lanes.SetOutside(i);
            continue;
        }
        const Span& span = spans_[static_cast<size_t>(first + lane)];
        const int64_t steps = std::max<int64_t>(1, int64_t{span.bottom} - span.top);
        const int64_t start = 255 * std::max<int64_t>(0, int64_t{firstRow} - span.top);
        lanes.top[i] = span.top;
        lanes.bottom[i] = span.bottom;
        lanes.steps[i] = static_cast<int32_t>(std::min<int64_t>(steps, INT32_MAX));
        lanes.step[i] = static_cast<int32_t>(std::min<int64_t>(start / steps, 255));
        lanes.remainder[i] = static_cast<int32_t>(start % steps);
        lanes.quotientStep[i] = static_cast<int32_t>(255 / steps);
        lanes.remainderStep[i] = static_cast<int32_t>(255 % steps);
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
        if (!from || !to || *to < 0 || *from >= state.plotRight)
            continue;
        const int32_t p0 = std::clamp(*from, columns.left, columns.right);
        const int32_t p1 = std::clamp(*to, columns.left, columns.right);
        drawer.MoveToF(p0, exactEnds ? LimitedPixel(ValueToPixelY(p.y)) : sampleRow(p0));
        for (int32_t column = p0 + 1; column <= p1; ++column)
            drawer.LineToF(column, sampleRow(column), state.colors.line, NColorOp::Alphablend);
        if (exactEnds)
            drawer.LineToF(LimitedPixel(ValueToPixelX(q.x)), LimitedPixel(ValueToPixelY(q.y)),
                           state.colors.line, NColorOp::Alphablend);
    }
}

void NEnvelopeGraph::PaintWideCurve(NDrawer& drawer, const PaintState& state) {
    const NEnvelope& envelope = state.envelope;
    const NRect& columns = state.columns;
    if (samples_.empty() || envelope.GetPointCount() < 2 || columns.bottom < columns.top)
        return;
    const std::optional<int32_t> from = NGraphPixelRounded(ValueToPixelX(envelope.GetPoint(0).x));
    const std::optional<int32_t> to =
        NGraphPixelRounded(ValueToPixelX(envelope.GetPoint(envelope.GetPointCount() - 1).x));
    if (!from || !to || *to < columns.left || *from > columns.right)
        return;
    const int32_t first = std::max(*from, columns.left);
    const int32_t last =
        std::min({*to, columns.right, columns.left + static_cast<int32_t>(samples_.size()) - 1});
    // Rows further outside the plot than the line is wide never show.
    const double lowest = columns.top - lineWidth_ - 1.0;
    const double highest = columns.bottom + lineWidth_ + 1.0;
    const auto row = [&](int32_t column) {
        return std::clamp(ValueToPixelY(samples_[static_cast<size_t>(column - columns.left)]), lowest,
                          highest);
    };
    const NColor color = state.colors.line;
    const auto blend = [&](int32_t column, int32_t top, int32_t bottom, double coverage) {
        const auto alpha = static_cast<int32_t>(std::lround(coverage * color.alpha));
        if (alpha > 0)
            drawer.FillRectangle(column, top, column, bottom, WithAlpha(color, alpha), NColorOp::Alphablend);
    };
    double left = row(first);
    double centre = left;
    for (int32_t column = first; column <= last; ++column) {
        // The curve crosses the column from its left edge to its right edge; `half` widens that run so
        // that the line is `lineWidth_` across its direction, which for a run of slope s is
        // (w sqrt(1 + s²) - |s|) / 2 above and below it (w/2 when flat, about (w - 1)|s| / 2 when steep).
        const double right = column < last ? (centre + row(column + 1)) / 2.0 : centre;
        const double slope = right - left;
        const double half = (lineWidth_ * std::sqrt(1.0 + slope * slope) - std::abs(slope)) / 2.0;
        const double top = std::min({left, centre, right}) - half;
        const double bottom = std::max({left, centre, right}) + half;
        // Pixel k covers the rows k - 0.5 ... k + 0.5: edge pixels get their share, the inside full cover.
        const auto topPixel = static_cast<int32_t>(std::floor(top + 0.5));
        const auto bottomPixel = static_cast<int32_t>(std::floor(bottom + 0.5));
        if (topPixel == bottomPixel) {
            blend(column, topPixel, topPixel, bottom - top);
        } else {
            blend(column, topPixel, topPixel, topPixel + 0.5 - top);
            if (bottomPixel - topPixel > 1)
                blend(column, topPixel + 1, bottomPixel - 1, 1.0);
            blend(column, bottomPixel, bottomPixel, bottom - (bottomPixel - 0.5));
        }
        left = right;
        if (column < last)
            centre = row(column + 1);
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
    const auto pixelOf = [&](const NEnvelopePoint& point) -> std::optional<NPoint> {
        const std::optional<int32_t> px = NGraphPixelRounded(ValueToPixelX(point.x));
        const std::optional<int32_t> py = NGraphPixelRounded(ValueToPixelY(point.y));
        if (!px || !py)
            return std::nullopt;
        return NPoint{*px, *py};
    };
    // The distance (the larger of both directions) from the pointer; beyond the hover radius when none.
    const auto distance = [&](NPoint p) {
        if (!state.pointer)
            return int64_t{INT32_MAX};
        return std::max(std::abs(int64_t{p.x} - state.pointer->x), std::abs(int64_t{p.y} - state.pointer->y));
    };
    int32_t nearest = -1;
    int64_t nearestDistance = kHoverPointRadius;
    for (int32_t i = 0; i < count; ++i)
        if (const std::optional<NPoint> p = pixelOf(envelope.GetPoint(i));
            p && distance(*p) <= nearestDistance) {
            nearest = i;
            nearestDistance = distance(*p);
        }
    for (int32_t i = 0; i < count; ++i) {
        const NEnvelopePoint& point = envelope.GetPoint(i);
        const std::optional<NPoint> pixel = pixelOf(point);
        if (!pixel || (state.drawing && distance(*pixel) > kHoverPointRadius))
            continue;
        const std::optional<int32_t> px = pixel->x;
        const std::optional<int32_t> py = pixel->y;
        if (count > 1 && !state.drawing) {
            const NEnvelopeSpan span = envelope.GetSmoothingRange(i);
            const int32_t barLeft = std::min(NGraphPixelRounded(ValueToPixelX(span.left)).value_or(*px),
                                             *px - kBarMinimumHalfWidth);
            const int32_t barRight = std::max(NGraphPixelRounded(ValueToPixelX(span.right)).value_or(*px),
                                              *px + kBarMinimumHalfWidth);
            drawer.FillRectangle(barLeft, *py - kBarHalfHeight, barRight, *py + kBarHalfHeight, line,
                                 NColorOp::Alphablend);
            for (const int32_t end : {barLeft, barRight})
                drawer.FillRectangle(end - 1, *py - kBarMarkHalfHeight, end + 1, *py + kBarMarkHalfHeight,
                                     line, NColorOp::Alphablend);
        }
        NColor color = line;
        if (point.IsSelected() || (selecting && NEnvelopePointInRect(left, bottom, right, top, point)))
            color = kSelectedColor;
        else if ((point.flags & NEnvelopePoint::kLocked) != 0)
            color = kLockedColor;
        // The point the pointer is nearest stands out; in drawing mode it is the one a click would grab.
        const int32_t radius = i == nearest ? kPointRadius + 2 : kPointRadius + (state.drawing ? 1 : 0);
        drawer.FillCircle(*px, *py, radius, color, NColorOp::Alphablend);
    }
}

void NEnvelopeGraph::PaintCurvatureCircles(NDrawer& drawer, const PaintState& state) {
    const NEnvelope& envelope = state.envelope;
    for (int32_t i = 0; i + 1 < envelope.GetPointCount(); ++i) {
        const NEnvelopePoint& p = envelope.GetPoint(i);
        if (!NEnvelopeTypeHasCurvatureCircle(p.type))
            continue;
        const NEnvelopeComputer::Vertex handle =
            NComputeCurvatureHandle(p, envelope.GetPoint(i + 1), evaluator_);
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
    if (hint.IsEmpty())
        return;
    // In the shape colour, as the editor's own hover values: a hint in the inverted colour would sit on a
    // box of nearly its own brightness once the box's translucent fill meets the plot.
    editor.SetHoverText(hint);
    editor.SetHoverColor(drawer.GetStyleColor(static_cast<int32_t>(NStdColor::Shape)));
}

NString NEnvelopeGraph::PointText(NGraphEditor& editor, const NEnvelopePoint& point) {
    if (pointToText_ != nullptr)
        return pointToText_(*this, point);
    return editor.FormatPoint(ToEditorValues(GetMapping(), editor, point.x, point.y));
}

NString NEnvelopeGraph::MakeHint(NGraphEditor& editor) {
    if (mode_ == NEnvelopeInteraction::Rectangle) {
        const NGraphPoint first = ToEditorValues(GetMapping(), editor, x1_, y1_);
        const NGraphPoint second = ToEditorValues(GetMapping(), editor, x2_, y2_);
        return NFormatter("{0}, {1}\n{2}, {3}")
            .Arg(editor.FormatX(first.x))
            .Arg(editor.FormatY(first.y))
            .Arg(editor.FormatX(second.x))
            .Arg(editor.FormatY(second.y))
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
        return NFormatter("A = {0}\nB = {1}")
            .Arg(PointText(editor, grabbed))
            .Arg(PointText(editor, endB))
            .GetText();
    case NEnvelopeInteraction::LeftSmoothing:
        return NPercentsToText(grabbed.smoothX1);
    case NEnvelopeInteraction::RightSmoothing:
        return NPercentsToText(grabbed.smoothX2);
    case NEnvelopeInteraction::Rectangle:
        break;
    }
    return NString();
}
