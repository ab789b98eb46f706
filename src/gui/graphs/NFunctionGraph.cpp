#include "gui/graphs/NFunctionGraph.h"

#include <algorithm>
#include <cmath>
#include <optional>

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
    double previousY = 0.0;
    for (int32_t x = clip.left; x <= clip.right; ++x) {
        const double v = (x - mapping.originX) * mapping.invScaleX - mapping.offsetX;
        const double h = LimitHeight(curve(source, v));
        const double y = LimitPixel((h + mapping.offsetY) * mapping.scaleY + mapping.originY);
        if (look.drawFill) {
            const int32_t rounded = NGraphPixelRounded(y).value_or(*baseline);
            drawer.FillRectangle(x, std::min(*baseline, rounded), x, std::max(*baseline, rounded), fill,
                                 NColorOp::Alphablend);
        }
        if (look.drawCurve && x > clip.left) {
            drawer.MoveToF(x - 1, previousY);
            drawer.LineToF(x, y, color, NColorOp::Alphablend);
            if (look.thickCurve) {
                drawer.MoveToF(x - 1, previousY + 1);
                drawer.LineToF(x, y + 1, color, NColorOp::Alphablend);
                drawer.MoveToF(x - 2, previousY + 1);
                drawer.LineToF(x - 1, y + 1, color, NColorOp::Alphablend);
                drawer.MoveToF(x, previousY + 1);
                drawer.LineToF(x + 1, y + 1, color, NColorOp::Alphablend);
            }
        }
        previousY = y;
    }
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
