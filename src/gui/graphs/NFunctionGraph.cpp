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
                int32_t x) {
    const double v = (x - mapping.originX) * mapping.invScaleX - mapping.offsetX;
    const double h = LimitHeight(curve(source, v));
    return LimitPixel((h + mapping.offsetY) * mapping.scaleY + mapping.originY);
}

} // namespace

void NPaintFunctionCurve(NDrawer& drawer, const NGraphMapping& mapping, const NRect& clip,
                         const NFunctionCurveLook& look, NColor color,
                         double (*curve)(const void* source, double x), const void* source) {
    const std::optional<int32_t> baseline =
        NGraphPixelRounded((look.baseline + mapping.offsetY) * mapping.scaleY + mapping.originY);
    if (!baseline || clip.right < clip.left)
        return;
    NColor fill = color;
    fill.alpha = static_cast<uint8_t>(((look.fillAlpha & 0xFF) * (color.alpha + 1)) >> 8);
    const auto fillRange = [&](double y) {
        const int32_t rounded = NGraphPixelRounded(y).value_or(*baseline);
        return std::pair{std::min(*baseline, rounded), std::max(*baseline, rounded)};
    };
    // A thick curve is four strokes a column, one of which reaches into the next column: each column's
    // strokes are drawn once that column's fill lies beneath them, so the line lies over every fill.
    const auto thickStrokes = [&](int32_t x, double fromY, double toY) {
        drawer.MoveToF(x - 1, fromY);
        drawer.LineToF(x, toY, color, NColorOp::Alphablend);
        drawer.MoveToF(x - 1, fromY + 1);
        drawer.LineToF(x, toY + 1, color, NColorOp::Alphablend);
        drawer.MoveToF(x - 2, fromY + 1);
        drawer.LineToF(x - 1, toY + 1, color, NColorOp::Alphablend);
        drawer.MoveToF(x, fromY + 1);
        drawer.LineToF(x + 1, toY + 1, color, NColorOp::Alphablend);
    };
    struct Pending {
        int32_t x;
        double fromY;
        double toY;
    };
    std::optional<Pending> pending;
    double previousY = 0.0;
    std::array<double, kFillStretch> rows;
    std::array<int32_t, kFillStretch> tops;
    std::array<int32_t, kFillStretch> bottoms;
    for (int64_t stretch = clip.left; stretch <= clip.right; stretch += kFillStretch) {
        const auto first = static_cast<int32_t>(stretch);
        const auto count =
            static_cast<int32_t>(std::min<int64_t>(kFillStretch, int64_t{clip.right} - first + 1));
        for (int32_t i = 0; i < count; ++i) {
            rows[i] = CurveRow(mapping, curve, source, first + i);
            std::tie(tops[i], bottoms[i]) = fillRange(rows[i]);
        }
        if (look.drawFill)
            drawer.FillColumns(first, std::span(tops).first(count), std::span(bottoms).first(count), fill,
                               NColorOp::Alphablend);
        if (pending) {
            thickStrokes(pending->x, pending->fromY, pending->toY);
            pending.reset();
        }
        for (int32_t i = 0; i < count && look.drawCurve; ++i) {
            const int32_t x = first + i;
            if (x > clip.left) {
                if (!look.thickCurve) {
                    // A thin segment touches only the two columns it joins, whose fills are drawn already.
                    drawer.MoveToF(x - 1, previousY);
                    drawer.LineToF(x, rows[i], color, NColorOp::Alphablend);
                } else if (i + 1 < count) {
                    thickStrokes(x, previousY, rows[i]);
                } else {
                    pending = Pending{x, previousY, rows[i]};
                }
            }
            previousY = rows[i];
        }
    }
    if (pending)
        thickStrokes(pending->x, pending->fromY, pending->toY);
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
