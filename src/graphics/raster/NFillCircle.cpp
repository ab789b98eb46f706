#include "graphics/raster/NFillCircle.h"

#include "graphics/raster/NCirclePlotter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace NRaster {
namespace {

/// W for row dy of a disc with squaredRadius = r x r, or -1 when the row holds no pixel (only for r = 0).
/// Single-precision steps: |dy| as a float; r^2 - (|dy| - 0.5)^2 in double, then rounded; its square
/// root in double, then rounded; that plus 0.5, truncated.
int64_t DiscHalfWidth(int64_t squaredRadius, int64_t dy) noexcept {
    const auto row = static_cast<float>(dy < 0 ? -dy : dy);
    const double edge = static_cast<double>(row) - 0.5;
    const auto squaredHalfWidth = static_cast<float>(static_cast<double>(squaredRadius) - edge * edge);
    if (!(squaredHalfWidth >= 0.0f)) {
        return -1;
    }
    const auto halfWidth = static_cast<float>(std::sqrt(static_cast<double>(squaredHalfWidth)));
    return static_cast<int64_t>(static_cast<double>(halfWidth) + 0.5);
}

} // namespace

template <NColorOp Op> void FillCircleT(NBitmap& target, int x, int y, int radius, NColor color) noexcept {
    const Detail::NCirclePlotter<Op> plotter(target, color);
    if (plotter.IsEmpty() || radius <= 0) {
        return;
    }
    const int64_t cx = x;
    const int64_t cy = y;
    const int64_t r = radius;
    if (!plotter.Meets(cx - r, cy - r, cx + r, cy + r)) {
        return;
    }
    const int64_t squaredRadius = r * r;
    const int64_t firstRow = std::max(-r, plotter.Top() - cy);
    const int64_t lastRow = std::min(r, plotter.Bottom() - cy);

    // Every pixel of the span weighed by its own distance.
    const auto fullRow = [&](int64_t dy) {
        const int64_t w = DiscHalfWidth(squaredRadius, dy);
        plotter.WeighedRun(cy + dy, cx - w, cx + w,
                           [&](int64_t px) { return NDiscCoverage(r, px - cx, dy); });
    };
    // Only the visible span ends weighed; the pixels between take full coverage.
    const auto innerRow = [&](int64_t dy) {
        const int64_t w = DiscHalfWidth(squaredRadius, dy);
        const int64_t first = std::max(-w, plotter.Left() - cx);
        const int64_t last = std::min(w, plotter.Right() - cx);
        if (last < first) {
            return;
        }
        plotter.Plot(cx + first, cy + dy, NDiscCoverage(r, first, dy));
        plotter.Solid(cy + dy, cx + first + 1, cx + last - 1);
        if (first < last) {
            plotter.Plot(cx + last, cy + dy, NDiscCoverage(r, last, dy));
        }
    };

    int64_t dy = firstRow;
    if (dy < 0) {
        fullRow(dy);
        ++dy;
    }
    for (; dy < lastRow; ++dy) {
        innerRow(dy);
    }
    if (dy == lastRow) {
        fullRow(dy);
    }
}

#define NT_INSTANTIATE_FILL_CIRCLE(op)                                                                       \
    template void FillCircleT<op>(NBitmap&, int, int, int, NColor) noexcept;
NT_FOR_EACH_COLOR_OP(NT_INSTANTIATE_FILL_CIRCLE)
#undef NT_INSTANTIATE_FILL_CIRCLE

} // namespace NRaster
