#include "graphics/raster/NFillRectangle.h"

#include "graphics/NBitmap.h"
#include "graphics/NPixelBlendRows.h"

#include <algorithm>

namespace {

/// The narrowest run that goes through the row fill: below it the run's set-up costs more than its pixels.
constexpr int32_t kLeastRun = 4;

} // namespace

namespace NRaster {

template <NColorOp Op>
void FillRectangleT(NBitmap& target, int32_t x1, int32_t y1, int32_t x2, int32_t y2, NColor color) noexcept {
    if (!target.HasPixels())
        return;
    const NRect& clip = target.ClipRect();
    const int32_t left = std::max(x1, clip.left);
    const int32_t top = std::max(y1, clip.top);
    const int32_t right = std::min(x2, clip.right);
    const int32_t bottom = std::min(y2, clip.bottom);
    if (left > right || top > bottom)
        return;
    const NPixelBlendColor<Op> step{color};
    // Inside the clip rectangle, so the count fits and no row leaves the image.
    const int32_t count = right - left + 1;
    if (count < kLeastRun) {
        // Narrow columns (a graph's fill, one column a pixel): the run's set-up would cost more than the
        // pixels, which take the scalar step as the run's tail would.
        for (int32_t y = top; y <= bottom; ++y) {
            NColor* row = target.Row(y) + left;
            for (int32_t i = 0; i < count; ++i)
                step.Apply(row[i], 255);
        }
        return;
    }
    for (int32_t y = top; y <= bottom; ++y)
        NPixelBlendRows::Fill(target.Row(y) + left, count, step);
}

#define NT_INSTANTIATE_FILL_RECTANGLE(op)                                                                    \
    template void FillRectangleT<op>(NBitmap&, int32_t, int32_t, int32_t, int32_t, NColor) noexcept;
NT_FOR_EACH_COLOR_OP(NT_INSTANTIATE_FILL_RECTANGLE)
#undef NT_INSTANTIATE_FILL_RECTANGLE

} // namespace NRaster
