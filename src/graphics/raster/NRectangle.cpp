#include "graphics/raster/NRectangle.h"

#include "graphics/raster/NHLine.h"

#include <algorithm>

namespace NRaster {

template <NColorOp Op>
void RectangleT(NBitmap& target, int32_t x0, int32_t y0, int32_t x1, int32_t y1, NColor color) noexcept {
    HLineT<Op>(target, x0, y0, x1, color);
    if (y1 != y0)
        HLineT<Op>(target, x0, y1, x1, color);
    // 64 bits, so that the rows strictly between exist also for the widest rectangles.
    const int64_t firstSideRow = int64_t{std::min(y0, y1)} + 1;
    const int64_t lastSideRow = int64_t{std::max(y0, y1)} - 1;
    if (firstSideRow > lastSideRow)
        return;
    const auto first = static_cast<int32_t>(firstSideRow);
    const auto last = static_cast<int32_t>(lastSideRow);
    VLineT<Op>(target, x0, first, last, color);
    if (x1 != x0)
        VLineT<Op>(target, x1, first, last, color);
}

#define NT_INSTANTIATE_RECTANGLE(op)                                                                         \
    template void RectangleT<op>(NBitmap&, int32_t, int32_t, int32_t, int32_t, NColor) noexcept;
NT_FOR_EACH_COLOR_OP(NT_INSTANTIATE_RECTANGLE)
#undef NT_INSTANTIATE_RECTANGLE

} // namespace NRaster
