#pragma once

#include "foundation/NRect.h"
#include "graphics/NBitmap.h"
#include "graphics/NColor.h"
#include "graphics/NColorOp.h"

#include <cstdint>
#include <span>

// Antialiased lines between pixel positions given as integers.
//
// The walk is Bresenham's: the major axis steps one pixel at a time and the minor coordinate follows the true
// line rounded half up. At every step it also knows how far the true line passes from the chosen pixel, t in
// 1/256 pixel (-128 .. 127), and splits the coverage: 255 - |t| to the chosen pixel and |t| to its neighbour
// on the line's side, so each step's two coverages add up to 255. Both end pixels are drawn at full
// coverage. Horizontal, vertical and 45-degree lines come out one pixel wide and solid.
//
// The segment is first clipped to the target's clip rectangle (`NClipLineInt`) and then walked left to
// right, so a segment and its reverse draw the same pixels with the same coverages. Every pixel is also
// tested against the clip rectangle: a neighbour outside it is skipped while its partner inside is drawn.
// Any coordinates are safe, and the walk is never longer than the clip rectangle. An indexed or empty target
// draws nothing.

namespace NRaster {

/// Blends every touched pixel with `NPixelBlendColor<Op>` at its coverage. With `Copy` the pixels become the
/// colour with alpha (coverage × (alpha + 1)) >> 8; with `AddAndOverflow` every touched pixel, neighbours
/// included, gets the whole colour added.
template <NColorOp Op>
void LineT(NBitmap& target, int32_t x0, int32_t y0, int32_t x1, int32_t y1, NColor color) noexcept;

/// `LineT` from the target's current point to `point`, which becomes the current point; nothing at all when
/// `point` is the current point.
template <NColorOp Op> void LineToT(NBitmap& target, NPoint point, NColor color) noexcept;

/// A path: the current point becomes the first point, then `LineToT` to each further point in order. A joint
/// is drawn by both of its segments, so a translucent colour blends it twice. An empty list draws nothing and
/// leaves the current point.
template <NColorOp Op> void PolyLineT(NBitmap& target, std::span<const NPoint> points, NColor color) noexcept;

/// The same walk with a two-colour checkerboard in place of a colour operation (`NPixelBlendChecker`): pixels
/// whose x + y is even get `color0`, odd ones `color1`, each blended at its own alpha whatever the coverage.
/// The line is one pixel wide where it passes exactly through its pixels and two pixels wide elsewhere.
void LineChecker(NBitmap& target, int32_t x0, int32_t y0, int32_t x1, int32_t y1, NColor color0,
                 NColor color1) noexcept;

/// The same walk writing every touched pixel instead of blending it: blue, green and red of `color` with
/// alpha ((alpha + 1) × coverage) >> 8, so `alpha` itself at full coverage; the colour's own alpha is not
/// read.
void LineCopyAlpha(NBitmap& target, int32_t x0, int32_t y0, int32_t x1, int32_t y1, NColor color,
                   uint8_t alpha) noexcept;

/// `LineCopyAlpha` from the target's current point to `point`, which becomes the current point; nothing at
/// all when `point` is the current point.
void LineToCopyAlpha(NBitmap& target, NPoint point, NColor color, uint8_t alpha) noexcept;

} // namespace NRaster
