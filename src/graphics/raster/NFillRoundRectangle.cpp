#include "graphics/raster/NFillRoundRectangle.h"

#include "graphics/raster/NCirclePlotter.h"
#include "graphics/raster/NFillCircle.h"
#include "graphics/raster/NRoundRectangleCorners.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace NRaster {
namespace {

/// The rounding-up constant of the corner rows: 0.99 in single precision, 0.9900000095367432.
constexpr double kRoundUp = 0.99f;

/// The half-width of a corner's row dy rows from its centre row, for squaredRadius = r x r: the quarter
/// disc's half-width at the row's edge nearer the centre, in single-precision steps (|dy| - 0.5, its
/// square and r^2 minus it each rounded; the square root in double, rounded), plus the single-precision
/// 0.99 in double precision and truncated: rounded up unless it lies within 0.0099999905 above a whole
/// pixel (a sum rounded to single precision would round up some half-widths closer than that).
/// 1 to r for every row of a corner; kept there also where single precision rounds past it for radii far
/// beyond any bitmap, so that no corner span reaches into the bands or out of the rectangle.
int64_t CornerHalfWidth(int64_t squaredRadius, int64_t radius, int64_t dy) noexcept {
    const float edge = static_cast<float>(dy < 0 ? -dy : dy) - 0.5f;
    const float squaredEdge = edge * edge;
    const auto squaredHalfWidth =
        static_cast<float>(static_cast<double>(squaredRadius) - static_cast<double>(squaredEdge));
    if (!(squaredHalfWidth > 0.0f)) {
        return 1;
    }
    const auto halfWidth = static_cast<float>(std::sqrt(static_cast<double>(squaredHalfWidth)));
    return std::clamp(static_cast<int64_t>(static_cast<double>(halfWidth) + kRoundUp), int64_t{1}, radius);
}

/// Rows `first` to `last`, columns `left` to `right`, at full coverage.
template <class Plotter>
void FillBand(const Plotter& plotter, int64_t first, int64_t last, int64_t left, int64_t right) noexcept {
    const int64_t to = std::min(last, plotter.Bottom());
    for (int64_t y = std::max(first, plotter.Top()); y <= to; ++y) {
        plotter.Solid(y, left, right);
    }
}

/// Everything but the four corner squares: the upper and lower bands between the corners, then the middle
/// band across the whole width. The left and upper squares stop short of their centre's column and row;
/// the right and lower ones include it.
template <class Plotter>
void FillBands(const Plotter& plotter, const Detail::NRoundRectangleCorners& shape) noexcept {
    FillBand(plotter, shape.top, shape.arcTop - 1, shape.arcLeft, shape.arcRight - 1);
    FillBand(plotter, shape.arcBottom, shape.bottom, shape.arcLeft, shape.arcRight - 1);
    FillBand(plotter, shape.arcTop, shape.arcBottom - 1, shape.left, shape.right);
}

} // namespace

template <NColorOp Op>
void FillRoundRectangleT(NBitmap& target, int left, int top, int right, int bottom, int radius,
                         NColor color) noexcept {
    const Detail::NCirclePlotter<Op> plotter(target, color);
    const auto corners = Detail::NRoundRectangleCorners::Of(left, top, right, bottom, radius);
    if (plotter.IsEmpty() || !corners ||
        !plotter.Meets(corners->left, corners->top, corners->right, corners->bottom)) {
        return;
    }
    const Detail::NRoundRectangleCorners& shape = *corners;
    if (shape.radius == 0) {
        FillBand(plotter, shape.top, shape.bottom, shape.left, shape.right);
        return;
    }
    FillBands(plotter, shape);

    const int64_t r = shape.radius;
    const int64_t squaredRadius = r * r;
    // The top and bottom rows: every pixel of both corner spans weighed.
    const auto endRow = [&](int64_t y, int64_t dy) {
        const int64_t w = CornerHalfWidth(squaredRadius, r, dy);
        plotter.WeighedRun(y, shape.arcLeft - w, shape.arcLeft - 1,
                           [&](int64_t x) { return NDiscCoverage(r, x - shape.arcLeft, dy); });
        plotter.WeighedRun(y, shape.arcRight, shape.arcRight + w,
                           [&](int64_t x) { return NDiscCoverage(r, x - shape.arcRight, dy); });
    };
    // The rows between: only the outermost pixel on each side weighed.
    const auto cornerRow = [&](int64_t y, int64_t dy) {
        const int64_t w = CornerHalfWidth(squaredRadius, r, dy);
        plotter.Plot(shape.arcLeft - w, y, NDiscCoverage(r, -w, dy));
        plotter.Solid(y, shape.arcLeft - w + 1, shape.arcLeft - 1);
        plotter.Solid(y, shape.arcRight, shape.arcRight + w - 1);
        plotter.Plot(shape.arcRight + w, y, NDiscCoverage(r, w, dy));
    };
    // Rows of the corners that lie in the clip rows, counted from the centre row `centre`.
    const auto cornerRows = [&](int64_t centre, int64_t first, int64_t last) {
        const int64_t to = std::min(last, plotter.Bottom() - centre);
        for (int64_t dy = std::max(first, plotter.Top() - centre); dy <= to; ++dy) {
            cornerRow(centre + dy, dy);
        }
    };

    if (plotter.ContainsRow(shape.top)) {
        endRow(shape.top, -r);
    }
    cornerRows(shape.arcTop, -r + 1, -1);
    cornerRows(shape.arcBottom, 0, r - 1);
    if (plotter.ContainsRow(shape.bottom)) {
        endRow(shape.bottom, r);
    }
}

#define NT_INSTANTIATE_FILL_ROUND_RECTANGLE(op)                                                              \
    template void FillRoundRectangleT<op>(NBitmap&, int, int, int, int, int, NColor) noexcept;
NT_FOR_EACH_COLOR_OP(NT_INSTANTIATE_FILL_ROUND_RECTANGLE)
#undef NT_INSTANTIATE_FILL_ROUND_RECTANGLE

} // namespace NRaster
