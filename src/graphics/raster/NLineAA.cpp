#include "graphics/raster/NLineAA.h"

#include "foundation/NNumericConstants.h"
#include "graphics/NPixelBlend.h"
#include "graphics/raster/NClipLine.h"

#include <cmath>

namespace {

/// The walk's end bound lies this far beyond the far coordinate (the single-precision 1.2e-38 widened), so
/// that a far coordinate of exactly 0 is reached.
constexpr double kEndSlack = static_cast<double>(1.2e-38f);

/// Directions closer to vertical than this (about 0.06 degrees) are walked along y.
constexpr double kSteepLimit = 0.001;

/// Spreads the sample (x, y), which lies inside the clip rectangle up to rounding, over its four pixels.
template <class Blend>
void SpreadSample(NBitmap& target, const NRect& clip, const Blend& blend, double x, double y) {
    const auto ix = static_cast<int32_t>(x);
    const auto iy = static_cast<int32_t>(y);
    const int fx = static_cast<int>((x - ix) * 255);
    const int fy = static_cast<int>((y - iy) * 255);
    const auto touch = [&](int32_t px, int32_t py, int coverage) {
        if (coverage != 0 && NRectContainsPoint(clip, NPoint{px, py}))
            blend.Apply(target.PixelAt(px, py), static_cast<uint8_t>(coverage));
    };
    touch(ix + 1, iy + 1, ((fx + 1) * fy) >> 8);
    touch(ix + 1, iy, ((fx + 1) * (255 - fy)) >> 8);
    touch(ix, iy + 1, ((256 - fx) * fy) >> 8);
    touch(ix, iy, ((256 - fx) * (255 - fy)) >> 8);
}

} // namespace

namespace NRaster {

template <NColorOp Op>
void LineAAT(NBitmap& target, double x0, double y0, double x1, double y1, NColor color) noexcept {
    if (!target.HasPixels())
        return;
    NPrecisePoint a{x0, y0};
    NPrecisePoint b{x1, y1};
    if (!ClipLineDouble(target, a, b))
        return;
    // The clipped ends lie inside the clip rectangle, which lies inside the bitmap: no sample is negative
    // beyond rounding, and every integer part fits.
    const NRect& clip = target.ClipRect();
    const NPixelBlendColor<Op> blend{color};
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double ux = length == 0 ? 1 : dx / length;
    const double uy = length == 0 ? dy : dy / length;

    if (std::fabs(ux) < kSteepLimit) {
        // From the upper end down; uy is then positive and about 1.
        const bool upward = b.y < a.y;
        double x = upward ? b.x : a.x;
        double y = upward ? b.y : a.y;
        const double stepX = upward ? -ux : ux;
        const double stepY = upward ? -uy : uy;
        const double end = (upward ? a.y : b.y) + kEndSlack;
        for (; y <= end; x += stepX, y += stepY)
            SpreadSample(target, clip, blend, x, y);
    } else {
        const double end = b.x + kEndSlack;
        for (double x = a.x, y = a.y; x <= end; x += ux, y += uy)
            SpreadSample(target, clip, blend, x, y);
    }
}

template <NColorOp Op> void LineToAAT(NBitmap& target, NPrecisePoint point, NColor color) noexcept {
    const NPrecisePoint from = target.PreciseCurrentPoint();
    if (std::fabs(from.x - point.x) < kNegligible && std::fabs(from.y - point.y) < kNegligible)
        return;
    LineAAT<Op>(target, from.x, from.y, point.x, point.y, color);
    target.SetPreciseCurrentPoint(point);
}

#define NT_INSTANTIATE_PRECISE_LINES(op)                                                                     \
    template void LineAAT<op>(NBitmap&, double, double, double, double, NColor) noexcept;                    \
    template void LineToAAT<op>(NBitmap&, NPrecisePoint, NColor) noexcept;
NT_FOR_EACH_COLOR_OP(NT_INSTANTIATE_PRECISE_LINES)
#undef NT_INSTANTIATE_PRECISE_LINES

} // namespace NRaster
