/*
 * Clips the rectangle once, then stores the colour over it in one library call, or row by row
 * where the byte step between rows exceeds 32 bits.
 */
#include "graphics/raster/NFillRectSolid.h"

#include "foundation/NRect.h"
#include "graphics/NBitmap.h"
#include "vectorkit/dispatch/vkOperations.h"

#include <algorithm>
#include <limits>

namespace NRaster {

void FillRectSolid(NBitmap& target, int32_t x0, int32_t y0, int32_t x1, int32_t y1, NColor color) noexcept {
    if (!target.HasPixels())
        return;
    const NRect area = NRectIntersection(NRect{x0, y0, x1, y1}, target.ClipRect());
    // Edges are inclusive, so left 3 and right 3 still leave one column to fill.
    if (area.right < area.left || area.bottom < area.top)
        return;
    const int32_t width = area.right - area.left + 1;
    const int32_t height = area.bottom - area.top + 1;
    // Widened before multiplying: 536,870,912 pixels take 2,147,483,648 bytes, one more than
    // int32_t holds.
    const int64_t rowBytes = int64_t{4} * target.Width();
    if (rowBytes <= std::numeric_limits<int32_t>::max()) {
        vkImageSet4(&color, target.Row(area.top) + area.left, static_cast<int32_t>(rowBytes), width, height);
        return;
    }
    // Rows too long for the kit's 32-bit steps: one row at a time.
    for (int32_t y = area.top; y <= area.bottom; ++y)
        std::fill_n(target.Row(y) + area.left, width, color);
}

} // namespace NRaster
