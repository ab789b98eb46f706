#include "graphics/raster/NCopyRect.h"

#include "graphics/NBitmap.h"
#include "graphics/raster/NBitBltRows.h"
#include "vectorkit/dispatch/vkOperations.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace NRaster {

namespace {

/// The row step in bytes of `bitmap`, or 0 when it does not fit the kit's 32-bit steps.
int32_t RowBytes(const NBitmap& bitmap) noexcept {
    const int64_t bytes = int64_t{4} * bitmap.Width();
    return bytes <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(bytes) : 0;
}

} // namespace

void CopyRect(NBitmap& target, NRect destination, const NBitmap& source, NPoint sourcePoint) noexcept {
    const int32_t sourceStep = RowBytes(source);
    const int32_t targetStep = RowBytes(target);
    if (&source != &target && !source.IsIndexed() && sourceStep != 0 && targetStep != 0) {
        // Two ordinary images: one block copy, which picks the processor's fastest variant.
        if (!target.HasPixels() || ClipBlit(target, destination, source, sourcePoint))
            return;
        vkImageCopy4(source.Row(sourcePoint.y) + sourcePoint.x, sourceStep,
                     target.Row(destination.top) + destination.left, targetStep,
                     destination.right - destination.left + 1, destination.bottom - destination.top + 1);
        return;
    }
    BitBltRows::ForEach(target, destination, source, sourcePoint,
                        [](NColor* to, const NColor* from, int32_t count) { std::copy_n(from, count, to); });
}

} // namespace NRaster
