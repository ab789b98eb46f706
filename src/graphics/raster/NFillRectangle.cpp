#include "graphics/raster/NFillRectangle.h"

#include "graphics/NBitmap.h"
#include "graphics/NPixelBlendRows.h"

#include <algorithm>

namespace {

/// The narrowest run that goes through the row fill: below it the run's set-up costs more than its pixels.
constexpr int32_t kLeastRun = 4;
/// Columns walked together by the column fill: 16 pixels are one 64-byte cache line.
constexpr int32_t kColumnStrip = 16;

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

template <NColorOp Op>
void FillColumnsT(NBitmap& target, int32_t left, std::span<const int32_t> tops,
                  std::span<const int32_t> bottoms, NColor color) noexcept {
    if (!target.HasPixels())
        return;
    const NRect& clip = target.ClipRect();
    const NPixelBlendColor<Op> step{color};
    const int64_t count = static_cast<int64_t>(std::min(tops.size(), bottoms.size()));
    // Only the columns inside the clip rectangle; positions in 64 bits, since `left` may lie far off.
    const int64_t first = std::max<int64_t>(0, int64_t{clip.left} - left);
    const int64_t end = std::min<int64_t>(count, int64_t{clip.right} - left + 1);
    for (int64_t strip = first; strip < end; strip += kColumnStrip) {
        const int64_t stripEnd = std::min<int64_t>(end, strip + kColumnStrip);
        int32_t top = clip.bottom + 1;
        int32_t bottom = clip.top - 1;
        for (int64_t i = strip; i < stripEnd; ++i) {
            if (bottoms[i] < tops[i])
                continue;
            top = std::min(top, std::max(tops[i], clip.top));
            bottom = std::max(bottom, std::min(bottoms[i], clip.bottom));
        }
        const auto x = static_cast<int32_t>(left + strip);
        for (int32_t y = top; y <= bottom; ++y) {
            NColor* row = target.Row(y) + x;
            for (int64_t i = strip; i < stripEnd; ++i)
                if (tops[i] <= y && y <= bottoms[i])
                    step.Apply(row[i - strip], 255);
        }
    }
}

#define NT_INSTANTIATE_FILL_RECTANGLE(op)                                                                    \
    template void FillRectangleT<op>(NBitmap&, int32_t, int32_t, int32_t, int32_t, NColor) noexcept;         \
    template void FillColumnsT<op>(NBitmap&, int32_t, std::span<const int32_t>, std::span<const int32_t>,    \
                                   NColor) noexcept;
NT_FOR_EACH_COLOR_OP(NT_INSTANTIATE_FILL_RECTANGLE)
#undef NT_INSTANTIATE_FILL_RECTANGLE

} // namespace NRaster
