/*
 * Modulates a one-pixel-thick horizontal or vertical strip and overwrites its alpha. Each entry
 * point tests its fixed coordinate against the clip rectangle and leaves the varying one to
 * ModulateRun, which orders and cuts it.
 */
#include "graphics/raster/NModulateLines.h"

#include "graphics/NBitmap.h"
#include "graphics/NPixelBlend.h"

#include <algorithm>

namespace NRaster {

namespace {

/// The pixels first..last of a line (the ends in either order) that lie in low..high; `at(position)` gives
/// the pixel.
template <class At>
void ModulateRun(int32_t first, int32_t last, int32_t low, int32_t high, NColor color, uint8_t alpha, At at) {
    // The loop only counts upwards. Ends 12 and 3 with limits 5..10 become 3..12 and paint 5..10;
    // a run wholly outside the limits paints nothing.
    if (last < first)
        std::swap(first, last);
    const NPixelBlendColor<NColorOp::Modulate> step{color};
    const int32_t end = std::min(last, high);
    for (int32_t p = std::max(first, low); p <= end; ++p) {
        NColor& pixel = at(p);
        step.Apply(pixel, 255);
        // Written after the blend, so the caller's alpha stands whatever the step left there.
        pixel.alpha = alpha;
    }
}

} // namespace

void HLineModulateSetAlpha(NBitmap& target, int32_t x0, int32_t y, int32_t x1, NColor color,
                           uint8_t alpha) noexcept {
    const NRect& clip = target.ClipRect();
    if (!target.HasPixels() || y < clip.top || y > clip.bottom)
        return;
    // Fetched only once y is known to lie within the clip rows.
    NColor* row = target.Row(y);
    ModulateRun(x0, x1, clip.left, clip.right, color, alpha, [row](int32_t x) -> NColor& { return row[x]; });
}

void VLineModulateSetAlpha(NBitmap& target, int32_t x, int32_t y0, int32_t y1, NColor color,
                           uint8_t alpha) noexcept {
    const NRect& clip = target.ClipRect();
    if (!target.HasPixels() || x < clip.left || x > clip.right)
        return;
    ModulateRun(y0, y1, clip.top, clip.bottom, color, alpha,
                [&target, x](int32_t y) -> NColor& { return target.PixelAt(x, y); });
}

} // namespace NRaster
