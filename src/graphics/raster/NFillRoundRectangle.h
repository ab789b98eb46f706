#pragma once

#include "graphics/NBitmap.h"
#include "graphics/NColor.h"
#include "graphics/NColorOp.h"

namespace NRaster {

/// Fills the rectangle left..right by top..bottom (all inclusive) with its corners rounded by `radius`
/// pixels in `target`. The straight edges are hard: everything but the four corner squares has full
/// coverage. Each corner is a quarter disc centred a radius in from both sides of its corner, filled row
/// by row over the disc's half-width at the row's edge nearer the centre, rounded up unless it lies within
/// 0.01 above a whole pixel; its outermost pixel on each side is weighed by `NDiscCoverage`, and so is every
/// pixel of the rectangle's top and bottom rows within the corners. Each pixel goes once through the
/// `NPixelBlendColor<Op>` step of `color`; AddAndOverflow ignores the coverage.
///
/// The radius is limited as for `RoundRectangleT`; a negative radius counts as 0, which fills the whole
/// rectangle. Every touched pixel lies inside the rectangle; a reversed rectangle fills nothing. Any
/// coordinates are safe: only pixels inside the clip rectangle are touched, and the work is bounded by the
/// clipped rows and spans. An empty or indexed target receives nothing.
template <NColorOp Op>
void FillRoundRectangleT(NBitmap& target, int left, int top, int right, int bottom, int radius,
                         NColor color) noexcept;

} // namespace NRaster
