#include "graphics/raster/NRoundRectangle.h"

#include "graphics/raster/NCirclePlotter.h"
#include "graphics/raster/NCircleRim.h"
#include "graphics/raster/NRoundRectangleCorners.h"

#include <algorithm>
#include <cstdint>

namespace NRaster {
namespace {

/// Column `x` from row `first` to row `last`, cut to the clip rectangle.
template <class Plotter>
void PlotColumn(const Plotter& plotter, int64_t x, int64_t first, int64_t last) noexcept {
    if (x < plotter.Left() || plotter.Right() < x) {
        return;
    }
    const int64_t to = std::min(last, plotter.Bottom());
    for (int64_t y = std::max(first, plotter.Top()); y <= to; ++y) {
        plotter.Plot(x, y, 255);
    }
}

/// The plain frame: rows top and bottom, then columns left and right between them; a row or column that
/// coincides with its opposite is drawn once.
template <class Plotter>
void PlotFrame(const Plotter& plotter, const Detail::NRoundRectangleCorners& shape) noexcept {
    plotter.Solid(shape.top, shape.left, shape.right);
    if (shape.bottom != shape.top) {
        plotter.Solid(shape.bottom, shape.left, shape.right);
    }
    PlotColumn(plotter, shape.left, shape.top + 1, shape.bottom - 1);
    if (shape.right != shape.left) {
        PlotColumn(plotter, shape.right, shape.top + 1, shape.bottom - 1);
    }
}

/// The straight sides between the arcs. Each side starts at the end of one arc and stops a pixel short of
/// the next; the four ends it leaves out follow it.
template <class Plotter>
void PlotSides(const Plotter& plotter, const Detail::NRoundRectangleCorners& shape) noexcept {
    plotter.Solid(shape.top, shape.arcLeft, shape.arcRight - 1);
    plotter.Solid(shape.bottom, shape.arcLeft, shape.arcRight - 1);
    PlotColumn(plotter, shape.left, shape.arcTop, shape.arcBottom - 1);
    PlotColumn(plotter, shape.right, shape.arcTop, shape.arcBottom - 1);
    plotter.Plot(shape.arcRight, shape.bottom, 255);
    plotter.Plot(shape.arcRight, shape.top, 255);
    plotter.Plot(shape.right, shape.arcBottom, 255);
    plotter.Plot(shape.left, shape.arcBottom, 255);
}

} // namespace

template <NColorOp Op>
void RoundRectangleT(NBitmap& target, int left, int top, int right, int bottom, int radius,
                     NColor color) noexcept {
    const Detail::NCirclePlotter<Op> plotter(target, color);
    const auto shape = Detail::NRoundRectangleCorners::Of(left, top, right, bottom, radius);
    if (plotter.IsEmpty() || !shape || !plotter.Meets(shape->left, shape->top, shape->right, shape->bottom)) {
        return;
    }
    if (shape->radius == 0) {
        PlotFrame(plotter, *shape);
        return;
    }
    PlotSides(plotter, *shape);
    Detail::PlotCircleRim(plotter, shape->arcLeft, shape->arcTop, shape->arcRight, shape->arcBottom,
                          shape->radius);
}

#define NT_INSTANTIATE_ROUND_RECTANGLE(op)                                                                   \
    template void RoundRectangleT<op>(NBitmap&, int, int, int, int, int, NColor) noexcept;
NT_FOR_EACH_COLOR_OP(NT_INSTANTIATE_ROUND_RECTANGLE)
#undef NT_INSTANTIATE_ROUND_RECTANGLE

} // namespace NRaster
