#pragma once

// The row walk that every unscaled copy shares: clipping, the source's form and a source that is the target.

#include "graphics/NBitmap.h"
#include "graphics/raster/NClipBlit.h"

#include <algorithm>
#include <cstdint>

namespace NRaster::BitBltRows {

/// Source pixels taken at once when they have to be read ahead: indexed ones expanded through the colour
/// table, or ones that the same copy may overwrite.
inline constexpr int32_t kChunk = 256;

/// Copies `count` (at most `kChunk`) source pixels of row `y` from column `x` as colours into `buffer`.
inline void ReadSource(const NBitmap& source, int32_t x, int32_t y, int32_t count, NColor* buffer) noexcept {
    if (source.IsIndexed()) {
        const uint8_t* indices = source.IndexRow(y) + x;
        const NColor* palette = source.Palette().data();
        for (int32_t i = 0; i < count; ++i)
            buffer[i] = palette[indices[i]];
    } else {
        std::copy_n(source.Row(y) + x, count, buffer);
    }
}

/// Clips the copy of `source` at `sourcePoint` into `destination` of `target` (`ClipBlit`) and calls
/// `rowStep(NColor* target, const NColor* source, int32_t count)` for each row that is left, or for pieces of
/// it, with the source as ordinary colours; each target pixel is passed once. Nothing for a target without
/// ordinary pixels. An indexed source is expanded through its colour table, a piece at a time. A source that
/// is the target reads every pixel before the copy writes over it: rows and pieces then run away from the
/// overlap. Allocates nothing.
template <class RowStep>
void ForEach(NBitmap& target, NRect destination, const NBitmap& source, NPoint sourcePoint,
             RowStep&& rowStep) noexcept {
    if (!target.HasPixels() || ClipBlit(target, destination, source, sourcePoint))
        return;
    const int32_t width = destination.right - destination.left + 1;
    const int32_t height = destination.bottom - destination.top + 1;
    const bool aliased = &source == &target;
    if (!aliased && !source.IsIndexed()) {
        for (int32_t j = 0; j < height; ++j)
            rowStep(target.Row(destination.top + j) + destination.left,
                    source.Row(sourcePoint.y + j) + sourcePoint.x, width);
        return;
    }
    const bool upward = aliased && sourcePoint.y < destination.top;
    const bool leftward = aliased && sourcePoint.x < destination.left;
    NColor buffer[kChunk];
    for (int32_t r = 0; r < height; ++r) {
        const int32_t j = upward ? height - 1 - r : r;
        NColor* row = target.Row(destination.top + j) + destination.left;
        for (int32_t done = 0; done < width; done += kChunk) {
            const int32_t count = std::min(kChunk, width - done);
            const int32_t i = leftward ? width - done - count : done;
            ReadSource(source, sourcePoint.x + i, sourcePoint.y + j, count, buffer);
            rowStep(row + i, static_cast<const NColor*>(buffer), count);
        }
    }
}

} // namespace NRaster::BitBltRows
