#pragma once

#include "graphics/NColor.h"
#include "graphics/NColorOp.h"

#include <cstdint>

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

} // namespace NRaster
