#include "graphics/raster/NClipBlit.h"

#include "graphics/NBaseBitmap.h"

#include <algorithm>
#include <cstdint>

namespace NRaster {

namespace {

/// One axis of the clipping, in 64 bits so that no difference of two 32-bit coordinates overflows. False
/// when nothing is left.
bool ClipAxis(int64_t& first, int64_t& last, int64_t& sourceFirst, int64_t clipFirst, int64_t clipLast,
              int64_t sourceSize) noexcept {
    if (first > last)
        return false;
    if (first < clipFirst) {
        sourceFirst += clipFirst - first;
        first = clipFirst;
    }
    if (sourceFirst < 0) {
        first -= sourceFirst;
        sourceFirst = 0;
    }
    last = std::min(last, clipLast);
    if (last - first + sourceFirst >= sourceSize)
        last = sourceSize - sourceFirst + first - 1;
    return first <= last;
}

} // namespace

bool ClipBlit(const NBaseBitmap& target, NRect& destination, const NBaseBitmap& source,
              NPoint& sourcePoint) noexcept {
    const NRect& clip = target.ClipRect();
    int64_t left = destination.left;
    int64_t right = destination.right;
    int64_t sourceX = sourcePoint.x;
    int64_t top = destination.top;
    int64_t bottom = destination.bottom;
    int64_t sourceY = sourcePoint.y;
    if (!ClipAxis(left, right, sourceX, clip.left, clip.right, source.Width()) ||
        !ClipAxis(top, bottom, sourceY, clip.top, clip.bottom, source.Height()))
        return true;
    // Inside the clip rectangle and the source: every value fits 32 bits again.
    destination = NRect{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                        static_cast<int32_t>(bottom)};
    sourcePoint = NPoint{static_cast<int32_t>(sourceX), static_cast<int32_t>(sourceY)};
    return false;
}

} // namespace NRaster
