#include "gui/graphs/NFunctionGraph.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <tuple>
#include <utility>

namespace {

/// A curve height limited to 0..1; 0 for one that is not a number.
double LimitHeight(double height) noexcept {
    return std::isnan(height) ? 0.0 : std::clamp(height, 0.0, 1.0);
}

/// A pixel position handed to the fractional lines, kept within the graphs' pixel limit.
double LimitPixel(double pixel) noexcept {
    const double limit = kGraphPixelLimit;
    return std::clamp(pixel, -limit, limit);
}

/// Columns whose fill is gathered before their segments are drawn: the fill of a stretch at once, then
/// its segments, keeps the pixels of the column-by-column order.
constexpr int32_t kFillStretch = 512;

/// The curve's pixel row at column `x`, within the graphs' pixel limit.
double CurveRow(const NGraphMapping& mapping, double (*curve)(const void*, double), const void* source,
                int64_t x) {
    const double v = (static_cast<double>(x) - mapping.originX) * mapping.invScaleX - mapping.offsetX;
    const double h = LimitHeight(curve(source, v));
    return LimitPixel((h + mapping.offsetY) * mapping.scaleY + mapping.originY);
}

/// How far the strokes ending at column x reach: a thin segment joins columns x - 1 and x; a thick curve's
/// four strokes cover columns x - 2 to x + 1. The curve is followed this far beyond the clip on either side,
/// so that a paint of some columns draws in them what a paint of all would.
struct StrokeReach {
    int32_t left;
    int32_t right;
};
constexpr StrokeReach kThinReach{1, 0};
constexpr StrokeReach kThickReach{2, 1};

} // namespace

void NPaintFunctionCurve(NDrawer& drawer, const NGraphMapping& mapping, const NRect& clip,
                         const NFunctionCurveLook& look, NColor color,
                         double (*curve)(const void* source, double x), const void* source) {
    const std::optional<int32_t> baseline =
        NGraphPixelRounded((look.baseline + mapping.offsetY) * mapping.scaleY + mapping.originY);
    if (!baseline || clip.right < clip.left)
        return;
    // The strokes from beyond the clip's edges are cut off at them.
    const NDrawerClipGuard clipGuard(drawer, clip, NClipMode::Intersect);
    NColor fill = color;
    fill.alpha = static_cast<uint8_t>(((look.fillAlpha & 0xFF) * (color.alpha + 1)) >> 8);
    const auto fillRange = [&](double y) {
        const int32_t rounded = NGraphPixelRounded(y).value_or(*baseline);
        return std::pair{std::min(*baseline, rounded), std::max(*baseline, rounded)};
    };
    // A thick curve is four strokes a column, one of which reaches into the next column: each column's
    // strokes are drawn once that column's fill lies beneath them, so the line lies over every fill.
    const auto thickStrokes = [&](double x, double fromY, double toY) {
        drawer.MoveToF(x - 1, fromY);
        drawer.LineToF(x, toY, color, NColorOp::Alphablend);
        drawer.MoveToF(x - 1, fromY + 1);
        drawer.LineToF(x, toY + 1, color, NColorOp::Alphablend);
        drawer.MoveToF(x - 2, fromY + 1);
        drawer.LineToF(x - 1, toY + 1, color, NColorOp::Alphablend);
        drawer.MoveToF(x, fromY + 1);
        drawer.LineToF(x + 1, toY + 1, color, NColorOp::Alphablend);
    };
    const StrokeReach reach = look.thickCurve ? kThickReach : kThinReach;
    // Columns whose strokes are drawn: every one that reaches into the clip.
    const int64_t firstStroke = int64_t{clip.left} - reach.right;
    const int64_t lastStroke = int64_t{clip.right} + reach.left;
    struct Pending {
        bool held = false;
        int64_t x = 0;
        double fromY = 0.0;
        double toY = 0.0;
    };
    Pending pending;
    double previousY = 0.0;
    std::array<double, kFillStretch> rows;
    std::array<int32_t, kFillStretch> tops;
    std::array<int32_t, kFillStretch> bottoms;
    // The curve is read from the column before the first stroke's start on.
    for (int64_t first = firstStroke - 1; first <= lastStroke; first += kFillStretch) {
        const auto count = static_cast<int32_t>(std::min<int64_t>(kFillStretch, lastStroke - first + 1));
        for (int32_t i = 0; i < count; ++i)
            rows[i] = CurveRow(mapping, curve, source, first + i);
        // The fill covers the clip's columns only.
        const int64_t fillFirst = std::max<int64_t>(first, clip.left);
        const int64_t fillLast = std::min<int64_t>(first + count - 1, clip.right);
        if (look.drawFill && fillFirst <= fillLast) {
            const auto offset = static_cast<int32_t>(fillFirst - first);
            const auto columns = static_cast<int32_t>(fillLast - fillFirst + 1);
            for (int32_t i = 0; i < columns; ++i)
                std::tie(tops[i], bottoms[i]) = fillRange(rows[offset + i]);
            drawer.FillColumns(static_cast<int32_t>(fillFirst), std::span(tops).first(columns),
                               std::span(bottoms).first(columns), fill, NColorOp::Alphablend);
        }
        if (pending.held) {
            thickStrokes(static_cast<double>(pending.x), pending.fromY, pending.toY);
            pending.held = false;
        }
        for (int32_t i = 0; i < count && look.drawCurve; ++i) {
            const int64_t x = first + i;
            if (x >= firstStroke) {
                const auto column = static_cast<double>(x);
                if (!look.thickCurve) {
                    // A thin segment touches only the two columns it joins, whose fills are drawn already.
                    drawer.MoveToF(column - 1, previousY);
                    drawer.LineToF(column, rows[i], color, NColorOp::Alphablend);
                } else if (i + 1 < count) {
                    thickStrokes(column, previousY, rows[i]);
                } else {
                    pending = Pending{true, x, previousY, rows[i]};
                }
            }
            previousY = rows[i];
        }
    }
    if (pending.held)
        thickStrokes(static_cast<double>(pending.x), pending.fromY, pending.toY);
}

double NConstantCurveSource::CurveAt(double x) const noexcept {
    if (values_ == nullptr || std::isnan(x))
        return 0.0;
    const double position = std::clamp(x, 0.0, 1.0) * (kValueCount - 1);
    const int32_t index = std::min(static_cast<int32_t>(position), kValueCount - 2);
    const double fraction = position - index;
    return values_[index] + (values_[index + 1] - values_[index]) * fraction;
}

void NConstantCurveSource::FillData(std::span<float, kValueCount> destination) const noexcept {
    if (values_ == nullptr)
        std::fill(destination.begin(), destination.end(), 0.0f);
    else
        std::copy_n(values_, kValueCount, destination.begin());
}
