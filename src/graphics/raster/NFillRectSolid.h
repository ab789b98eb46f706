#pragma once

#include "graphics/NColor.h"

#include <cstdint>

class NBitmap;

namespace NRaster {

/// Writes `color`, alpha included and unblended, into every pixel of the inclusive rectangle from (x0, y0) to
/// (x1, y1) clipped to the target's clip rectangle. The drawer's fill for `Copy`, and for `Alphablend` with
/// an opaque colour, which is thus exact rather than the blend's 254. Nothing for a reversed rectangle or an
/// indexed or empty target. Allocates nothing.
void FillRectSolid(NBitmap& target, int32_t x0, int32_t y0, int32_t x1, int32_t y1, NColor color) noexcept;

} // namespace NRaster
