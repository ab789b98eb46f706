#include "graphics/raster/NHLine.h"

#include "graphics/NPixelBlend.h"

#include <algorithm>
#include <utility>

namespace NRaster {

template <NColorOp Op>
void HLineT(NBitmap& target, int32_t x0, int32_t y, int32_t x1, NColor color) noexcept {
    const NRect& clip = target.ClipRect();
    if (!target.HasPixels() || y < clip.top || y > clip.bottom)
        return;
    if (x1 < x0)
        std::swap(x0, x1);
    const int32_t from = std::max(x0, clip.left);
    const int32_t to = std::min(x1, clip.right);
    const NPixelBlendColor<Op> blend{color};
    NColor* row = target.Row(y);
    for (int32_t x = from; x <= to; ++x)
        blend.Apply(row[x], 255);
}

template <NColorOp Op>
void VLineT(NBitmap& target, int32_t x, int32_t y0, int32_t y1, NColor color) noexcept {
    const NRect& clip = target.ClipRect();
    if (!target.HasPixels() || x < clip.left || x > clip.right)
        return;
    if (y1 < y0)
        std::swap(y0, y1);
    const int32_t from = std::max(y0, clip.top);
    const int32_t to = std::min(y1, clip.bottom);
    const NPixelBlendColor<Op> blend{color};
    for (int32_t y = from; y <= to; ++y)
        blend.Apply(target.PixelAt(x, y), 255);
}

#define NT_INSTANTIATE_RUNS(op)                                                                              \
    template void HLineT<op>(NBitmap&, int32_t, int32_t, int32_t, NColor) noexcept;                          \
    template void VLineT<op>(NBitmap&, int32_t, int32_t, int32_t, NColor) noexcept;
NT_FOR_EACH_COLOR_OP(NT_INSTANTIATE_RUNS)
#undef NT_INSTANTIATE_RUNS

} // namespace NRaster
