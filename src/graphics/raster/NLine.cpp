#include "graphics/raster/NLine.h"

#include "graphics/NPixelBlend.h"
#include "graphics/raster/NClipLine.h"

#include <cstdlib>

namespace {

int Sign(int64_t v) {
    return (v > 0) - (v < 0);
}

/// The antialiased Bresenham walk from a to b, clipped; `plot(x, y, coverage)` for every touched pixel inside
/// the clip rectangle (coverage 1 .. 255). The major axis is x when the line is longer in x than in y, else y
/// (also for an exact diagonal and a single point).
///
/// `error` is the Bresenham error of the major axis, starting at minus the major extent, and `scaled` =
/// 256 (error + major extent) the same error scaled, so that scaled / (2 × major extent) is the true line's
/// offset from the chosen pixel in 1/256 pixel. Both are 64 bits: 256 times a bitmap's width need not fit 32.
template <class Plot> void WalkLine(const NRect& clip, NPoint a, NPoint b, Plot plot) {
    if (!NClipLineInt(clip, a, b))
        return;
    const auto plotInside = [&](int32_t x, int32_t y, int coverage) {
        if (NRectContainsPoint(clip, NPoint{x, y}))
            plot(x, y, coverage);
    };
    const int64_t dx = int64_t{b.x} - a.x;
    const int64_t dy = int64_t{b.y} - a.y;
    const bool xMajor = std::llabs(dy) < std::llabs(dx);
    const int64_t doubleMajor = 2 * std::llabs(xMajor ? dx : dy);
    const int64_t doubleMinor = 2 * std::llabs(xMajor ? dy : dx);
    const int32_t majorStep = Sign(xMajor ? dx : dy);
    const int32_t minorStep = Sign(xMajor ? dy : dx) == -1 ? -1 : 1;
    // The neighbour of a chosen pixel lies one minor step away, on the true line's side.
    const int32_t neighbourX = xMajor ? 0 : minorStep;
    const int32_t neighbourY = xMajor ? minorStep : 0;

    int32_t x = a.x;
    int32_t y = a.y;
    int32_t& major = xMajor ? x : y;
    int32_t& minor = xMajor ? y : x;
    const int32_t majorEnd = xMajor ? b.x : b.y;
    int64_t error = -doubleMajor / 2;
    int64_t scaled = 0;
    while (major != majorEnd) {
        const auto t = static_cast<int>(scaled / doubleMajor);
        const int m = std::abs(t);
        plotInside(x, y, 255 - m);
        if (t > 0)
            plotInside(x + neighbourX, y + neighbourY, m);
        else if (t < 0)
            plotInside(x - neighbourX, y - neighbourY, m);
        error += doubleMinor;
        scaled += doubleMinor * 256;
        if (error >= 0) {
            error -= doubleMajor;
            scaled -= doubleMajor * 256;
            minor += minorStep;
        }
        major += majorStep;
    }
    plotInside(b.x, b.y, 255);
}

} // namespace

namespace NRaster {

template <NColorOp Op>
void LineT(NBitmap& target, int32_t x0, int32_t y0, int32_t x1, int32_t y1, NColor color) noexcept {
    if (!target.HasPixels())
        return;
    const NPixelBlendColor<Op> blend{color};
    WalkLine(target.ClipRect(), NPoint{x0, y0}, NPoint{x1, y1}, [&](int32_t x, int32_t y, int coverage) {
        blend.Apply(target.PixelAt(x, y), static_cast<uint8_t>(coverage));
    });
}

template <NColorOp Op> void LineToT(NBitmap& target, NPoint point, NColor color) noexcept {
    const NPoint from = target.CurrentPoint();
    if (point == from)
        return;
    LineT<Op>(target, from.x, from.y, point.x, point.y, color);
    target.SetCurrentPoint(point);
}

template <NColorOp Op>
void PolyLineT(NBitmap& target, std::span<const NPoint> points, NColor color) noexcept {
    if (points.empty())
        return;
    target.SetCurrentPoint(points.front());
    for (const NPoint& point : points.subspan(1))
        LineToT<Op>(target, point, color);
}

#define NT_INSTANTIATE_LINES(op)                                                                             \
    template void LineT<op>(NBitmap&, int32_t, int32_t, int32_t, int32_t, NColor) noexcept;                  \
    template void LineToT<op>(NBitmap&, NPoint, NColor) noexcept;                                            \
    template void PolyLineT<op>(NBitmap&, std::span<const NPoint>, NColor) noexcept;
NT_FOR_EACH_COLOR_OP(NT_INSTANTIATE_LINES)
#undef NT_INSTANTIATE_LINES

void LineChecker(NBitmap& target, int32_t x0, int32_t y0, int32_t x1, int32_t y1, NColor color0,
                 NColor color1) noexcept {
    if (!target.HasPixels())
        return;
    const NPixelBlendChecker checker{color0, color1};
    WalkLine(target.ClipRect(), NPoint{x0, y0}, NPoint{x1, y1},
             [&](int32_t x, int32_t y, int) { checker.Apply(target.PixelAt(x, y), x, y); });
}

void LineCopyAlpha(NBitmap& target, int32_t x0, int32_t y0, int32_t x1, int32_t y1, NColor color,
                   uint8_t alpha) noexcept {
    if (!target.HasPixels())
        return;
    WalkLine(target.ClipRect(), NPoint{x0, y0}, NPoint{x1, y1}, [&](int32_t x, int32_t y, int coverage) {
        target.PixelAt(x, y) =
            NColor{color.blue, color.green, color.red, static_cast<uint8_t>(((alpha + 1) * coverage) >> 8)};
    });
}

void LineToCopyAlpha(NBitmap& target, NPoint point, NColor color, uint8_t alpha) noexcept {
    const NPoint from = target.CurrentPoint();
    if (point == from)
        return;
    LineCopyAlpha(target, from.x, from.y, point.x, point.y, color, alpha);
    target.SetCurrentPoint(point);
}

} // namespace NRaster
