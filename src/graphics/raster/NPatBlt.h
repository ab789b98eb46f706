#pragma once

#include "graphics/NColorOp.h"

#include <cstdint>

class NBitmap;

namespace NRaster {

/// Tiles the inclusive rectangle (x1, y1)-(x2, y2) of the target, cut to its clip rectangle, with the
/// inclusive rectangle (sx1, sy1)-(sx2, sy2) of `pattern`, blending each pattern pixel with
/// `NPixelBlendSource<Op>` at `opacity` (a = (opacity x (pattern alpha + 1)) >> 8; `AddAndOverflow` reads no
/// opacity).
///
/// The tiles start at the origin (ox, oy): destination pixel (x, y) shows pattern pixel
/// (sx1 + (x - ox) mod w, sy1 + (y - oy) mod h), w and h the pattern rectangle's size, so clipping never
/// shifts the tiles, and two calls line up only when their origins lie a multiple of the pattern size apart.
/// The drawer passes the unclipped destination corner (x1, y1) as the origin.
///
/// The pattern rectangle is first cut to the pattern bitmap (its clip rectangle plays no part); a reversed or
/// empty result, a reversed destination, an empty pattern or an indexed or empty target draw nothing. An
/// indexed pattern is read through its colour table. `pattern` may be `target`: the tiles then show its
/// pixels as the call has left them so far. Instantiated for the operations 1 to 16; allocates nothing.
template <NColorOp Op>
void PatBltT(NBitmap& target, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const NBitmap& pattern,
             int32_t sx1, int32_t sy1, int32_t sx2, int32_t sy2, uint8_t opacity, int32_t ox,
             int32_t oy) noexcept;

} // namespace NRaster
