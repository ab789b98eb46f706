#pragma once

#include "graphics/NBitmap.h"
#include "graphics/NColor.h"
#include "graphics/NColorOp.h"

// Antialiased lines between points with fractional coordinates, for curves made of many short segments.
//
// The line is sampled, not scan-converted: the walk steps along the segment by exactly one pixel length,
// from one end until it passes the other, and spreads every sample bilinearly over the four pixels around it.
// Coordinates are in pixels with no half-pixel offset: an integer coordinate k lies on pixel k, and a
// fraction f gives 1 - f to pixel k and f to pixel k + 1 on each axis. A sample (X, Y) with ix, iy its
// integer parts and fx = trunc(255 (X - ix)), fy = trunc(255 (Y - iy)) hands these coverages, in this order:
//   (ix + 1, iy + 1)  ((fx + 1) × fy) >> 8
//   (ix + 1, iy)      ((fx + 1) × (255 - fy)) >> 8
//   (ix, iy + 1)      ((256 - fx) × fy) >> 8
//   (ix, iy)          ((256 - fx) × (255 - fy)) >> 8
// so a sample on a pixel gives it 255 and its neighbours nothing. Consecutive samples overlap, and a pixel
// touched by several of them is blended by each: there is no coverage buffer. A segment of length L gives
// about L + 1 samples; one whose direction is within about 0.06 degrees of vertical is walked along y from
// its upper end, every other along x from its left end.
//
// The segment is first clipped to the target's clip rectangle taken as doubles (`NRaster::ClipLineDouble`),
// which rejects a clip rectangle one pixel wide or high; pixels of zero coverage or outside the clip
// rectangle are skipped, so the column right + 1 and the row bottom + 1 are never touched. Coordinates that
// are not finite draw nothing. An indexed or empty target draws nothing.

namespace NRaster {

/// Blends the touched pixels with `NPixelBlendColor<Op>` at their coverage. With `Copy` they become the
/// colour with alpha (coverage × (alpha + 1)) >> 8; with `AddAndOverflow` every pixel of non-zero coverage
/// gets the whole colour added, once per sample.
template <NColorOp Op>
void LineAAT(NBitmap& target, double x0, double y0, double x1, double y1, NColor color) noexcept;

/// `LineAAT` from the target's precise current point to `point`, which becomes the precise current point as
/// passed, also when nothing of the segment is visible. Nothing at all, the current point unchanged, when
/// both coordinates differ from it by less than 1e-50.
template <NColorOp Op> void LineToAAT(NBitmap& target, NPrecisePoint point, NColor color) noexcept;

} // namespace NRaster
