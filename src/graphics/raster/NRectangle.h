#pragma once

#include "graphics/NBitmap.h"
#include "graphics/NColor.h"
#include "graphics/NColorOp.h"

#include <cstdint>

namespace NRaster {

/// The one-pixel outline of the rectangle with corners (x0, y0) and (x1, y1), both included, drawn with
/// `HLineT` and `VLineT` so that every outline pixel is blended exactly once: the rows y0 and y1 whole (the
/// corners belong to them), then the columns x0 and x1 over the rows strictly between. The corners may be
/// given in any order; a rectangle one pixel high is one run, one pixel wide is one column, and a 1 x 1
/// rectangle is one pixel. Clipped to the target's clip rectangle.
template <NColorOp Op>
void RectangleT(NBitmap& target, int32_t x0, int32_t y0, int32_t x1, int32_t y1, NColor color) noexcept;

} // namespace NRaster
