#include "graphics/raster/NCircle.h"

#include "graphics/raster/NCirclePlotter.h"
#include "graphics/raster/NCircleRim.h"

#include <cstdint>

namespace NRaster {

template <NColorOp Op> void CircleT(NBitmap& target, int x, int y, int radius, NColor color) noexcept {
    const Detail::NCirclePlotter<Op> plotter(target, color);
    if (plotter.IsEmpty() || radius < 0) {
        return;
    }
    const int64_t cx = x;
    const int64_t cy = y;
    const int64_t r = radius;
    if (!plotter.Meets(cx - r, cy - r, cx + r, cy + r)) {
        return;
    }
    if (r == 0) {
        // The four axis points are the centre: stepped once, so that a translucent or inverting colour
        // shows as it would on any other pixel of an outline.
        plotter.Plot(cx, cy, 255);
        return;
    }
    plotter.Plot(cx, cy + r, 255);
    plotter.Plot(cx, cy - r, 255);
    plotter.Plot(cx + r, cy, 255);
    plotter.Plot(cx - r, cy, 255);
    Detail::PlotCircleRim(plotter, cx, cy, cx, cy, r);
}

#define NT_INSTANTIATE_CIRCLE(op) template void CircleT<op>(NBitmap&, int, int, int, NColor) noexcept;
NT_FOR_EACH_COLOR_OP(NT_INSTANTIATE_CIRCLE)
#undef NT_INSTANTIATE_CIRCLE

} // namespace NRaster
