#include "graphics/raster/NHLine.h"

#include "graphics/NPixelBlend.h"

#include <algorithm>
#include <utility>

namespace {

/// The pixels first .. last of a run, or none when last < first.
struct Span {
    int32_t first;
    int32_t last;
};

/// The part of the run from `a` to `b` (either order) that lies inside the clip rectangle, on a row or
/// column `line` that must lie within lineFirst .. lineLast; the run's own axis is cut to first .. last.
Span ClipRun(int32_t line, int32_t lineFirst, int32_t lineLast, int32_t a, int32_t b, int32_t first,
             int32_t last) noexcept {
    if (line < lineFirst || line > lineLast)
        return Span{0, -1};
    if (b < a)
        std::swap(a, b);
    return Span{std::max(a, first), std::min(b, last)};
}

/// Blends the pixels of a span at full coverage, `stride` pixels apart, from `start` on.
template <NColorOp Op> void BlendRun(NColor* start, size_t stride, Span span, NColor color) noexcept {
    const NPixelBlendColor<Op> blend{color};
    const auto count = static_cast<size_t>(int64_t{span.last} - span.first + 1);
    for (size_t k = 0; k < count; ++k)
        blend.Apply(start[k * stride], 255);
}

} // namespace

namespace NRaster {

template <NColorOp Op>
void HLineT(NBitmap& target, int32_t x0, int32_t y, int32_t x1, NColor color) noexcept {
    const NRect& clip = target.ClipRect();
    const Span span = ClipRun(y, clip.top, clip.bottom, x0, x1, clip.left, clip.right);
    if (target.HasPixels() && span.first <= span.last)
        BlendRun<Op>(&target.PixelAt(span.first, y), 1, span, color);
}

template <NColorOp Op>
void VLineT(NBitmap& target, int32_t x, int32_t y0, int32_t y1, NColor color) noexcept {
    const NRect& clip = target.ClipRect();
    const Span span = ClipRun(x, clip.left, clip.right, y0, y1, clip.top, clip.bottom);
    if (target.HasPixels() && span.first <= span.last)
        BlendRun<Op>(&target.PixelAt(x, span.first), static_cast<size_t>(target.Width()), span, color);
}

#define NT_INSTANTIATE_RUNS(op)                                                                              \
    template void HLineT<op>(NBitmap&, int32_t, int32_t, int32_t, NColor) noexcept;                          \
    template void VLineT<op>(NBitmap&, int32_t, int32_t, int32_t, NColor) noexcept;
NT_FOR_EACH_COLOR_OP(NT_INSTANTIATE_RUNS)
#undef NT_INSTANTIATE_RUNS

} // namespace NRaster
