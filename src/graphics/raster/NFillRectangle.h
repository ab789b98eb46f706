#pragma once

#include "graphics/NColor.h"
#include "graphics/NColorOp.h"

#include <cstdint>
#include <span>

class NBitmap;

namespace NRaster {

/// Blends `color` into every pixel of the inclusive rectangle (x1, y1)-(x2, y2), cut to the target's clip
/// rectangle, with `NPixelBlendColor<Op>` at coverage 255 (so the weight is the colour's own alpha), rows top
/// to bottom. A reversed rectangle (x2 < x1 or y2 < y1) is not reordered: it draws nothing. An indexed or
/// empty target receives nothing. `Copy` writes the colour word unchanged, alpha included; `AddAndOverflow`
/// adds the colour's blue, green and red modulo 256. Instantiated for the operations 1 to 16; allocates
/// nothing.
template <NColorOp Op>
void FillRectangleT(NBitmap& target, int32_t x1, int32_t y1, int32_t x2, int32_t y2, NColor color) noexcept;

/// One column a pixel wide for each x from `left` on: column i runs from row `tops[i]` to row `bottoms[i]`,
/// both included (bottom < top draws nothing), each pixel blended as `FillRectangleT` blends it. The columns
/// do not meet, so the pixels are those of one `FillRectangleT` per column; they are walked a strip of
/// columns at a time, row by row, so that a graph's fill visits each cache line of the image once per strip
/// instead of once per column. Uses the shorter of the two spans; allocates nothing.
template <NColorOp Op>
void FillColumnsT(NBitmap& target, int32_t left, std::span<const int32_t> tops,
                  std::span<const int32_t> bottoms, NColor color) noexcept;

} // namespace NRaster
