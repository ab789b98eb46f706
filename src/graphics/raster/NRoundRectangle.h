#pragma once

#include "graphics/NBitmap.h"
#include "graphics/NColor.h"
#include "graphics/NColorOp.h"

namespace NRaster {

/// Draws the one-pixel outline of the rectangle left..right by top..bottom (all inclusive) with its
/// corners rounded by `radius` pixels into `target`. The straight sides have full coverage; each corner is
/// a quarter of the antialiased circle outline of `CircleT`, centred a radius in from both sides of that
/// corner, so the corners are two pixels wide wherever the rim falls between pixels. Each touched pixel
/// goes once through the `NPixelBlendColor<Op>` step of `color`; AddAndOverflow ignores the coverage.
///
/// The radius is limited to half the smaller of right - left and bottom - top (halves truncated), so a
/// rectangle one or two pixels wide or high is a plain frame; a negative radius counts as 0. Every
/// touched pixel lies inside the rectangle. A reversed rectangle (right < left or bottom < top) draws
/// nothing. Any coordinates are safe: only pixels inside the clip rectangle are touched, and the work is
/// bounded by the clip rectangle's size. An empty or indexed target receives nothing.
template <NColorOp Op>
void RoundRectangleT(NBitmap& target, int left, int top, int right, int bottom, int radius,
                     NColor color) noexcept;

} // namespace NRaster
