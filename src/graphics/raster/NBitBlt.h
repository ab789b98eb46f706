#pragma once

#include "graphics/NColorOp.h"

#include <cstdint>

class NBitmap;

namespace NRaster {

// Unscaled copies of a bitmap under a colour operation. Each copies the source area of the destination's size
// whose top-left pixel is (sx, sy) into the inclusive destination rectangle (x0, y0)-(x1, y1), clipped by
// `ClipBlit`. An indexed source is read through its colour table; an indexed or empty target receives
// nothing. `source` may be `target`, the areas overlapping: the result is that of copying from an untouched
// copy of the source. None of them allocates.

/// Blends every source pixel into its destination pixel with `NPixelBlendSource<Op>` at `opacity`, each
/// once. `Copy` is the whole-word copy `BitBltCopy`, which ignores the opacity; `BitBltCopyOpacity` is
/// the copy that weighs it. Instantiated for the operations 1 to 16.
template <NColorOp Op>
void BitBltT(NBitmap& target, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const NBitmap& source,
             int32_t sx, int32_t sy, uint8_t opacity) noexcept;

/// Copies whole pixel words, alpha included (`CopyRect`).
void BitBltCopy(NBitmap& target, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const NBitmap& source,
                int32_t sx, int32_t sy) noexcept;

/// Each destination pixel takes the source's blue, green and red, and as its alpha the source alpha weighed
/// by the opacity, (opacity × (alpha + 1)) >> 8: at opacity 255 an unchanged copy, at 128 half the alpha.
void BitBltCopyOpacity(NBitmap& target, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const NBitmap& source,
                       int32_t sx, int32_t sy, uint8_t opacity) noexcept;

} // namespace NRaster
