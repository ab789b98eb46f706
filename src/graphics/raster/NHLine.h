#pragma once

#include "graphics/NBitmap.h"
#include "graphics/NColor.h"
#include "graphics/NColorOp.h"

#include <cstdint>

// Solid runs of pixels along one row or one column, the pieces of rectangle outlines. A run's two ends may
// come in either order; it is cut to the target's clip rectangle, and a run that lies wholly outside it
// (also one beside it that would reach it only if its ends were moved onto the edge) draws nothing. An
// indexed or empty target draws nothing.

namespace NRaster {

/// Row y, columns x0 .. x1 (both included), left to right, each pixel blended once with
/// `NPixelBlendColor<Op>` at coverage 255.
template <NColorOp Op> void HLineT(NBitmap& target, int32_t x0, int32_t y, int32_t x1, NColor color) noexcept;

/// Column x, rows y0 .. y1 (both included), top to bottom, as `HLineT`.
template <NColorOp Op> void VLineT(NBitmap& target, int32_t x, int32_t y0, int32_t y1, NColor color) noexcept;

} // namespace NRaster
