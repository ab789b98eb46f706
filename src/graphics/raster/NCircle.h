#pragma once

#include "graphics/NBitmap.h"
#include "graphics/NColor.h"
#include "graphics/NColorOp.h"

namespace NRaster {

/// Draws the antialiased outline of the circle of `radius` pixels around pixel (x, y) into `target`, with
/// the weight of a one-pixel line: the four points on the axes get full coverage, and along every octant
/// the two pixels that straddle the exact rim share it, the outer one floor(255 x the rim's fractional
/// position), the inner one the rest (`NCircleRimAt`). Each touched pixel goes once through the
/// `NPixelBlendColor<Op>` step of `color` with its coverage; AddAndOverflow ignores the coverage, so both
/// pixels of every pair get the whole colour.
///
/// Radius 0 is the centre pixel at full coverage; a negative radius draws nothing. Any centre and radius are
/// safe: only pixels inside the clip rectangle are touched, and the work is bounded by the clip rectangle's
/// size. An empty or indexed target receives nothing.
template <NColorOp Op> void CircleT(NBitmap& target, int x, int y, int radius, NColor color) noexcept;

} // namespace NRaster
