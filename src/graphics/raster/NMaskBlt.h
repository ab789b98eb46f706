#pragma once

#include "graphics/NColor.h"
#include "graphics/NColorOp.h"

#include <cstdint>

class NAlphaMask;
class NBitmap;

namespace NRaster {

/// Paints `color` into the inclusive rectangle (x1, y1)-(x2, y2) of the target through `mask`: destination
/// pixel (x, y) takes mask value (mx + x - x1, my + y - y1) as the coverage of `NPixelBlendColor<Op>`. This
/// is how text reaches a bitmap: each glyph's mask is drawn at its place in the text colour.
///
/// The placement is clipped as an unscaled copy with the mask as the source (`ClipBlit`): to the target's
/// clip rectangle, the mask point moving with a cut left or top edge, and to the mask's size. Then:
/// - with `inverted`, every pixel of the rectangle with coverage 255 - mask value;
/// - else, for a mask with a span list, only the pixels of its runs (pixels of value 0 are not visited);
/// - else every pixel of the rectangle, also where the value is 0 (Alphablend then lowers each non-zero
/// colour
///   byte by one, Copy writes the colour with alpha 0).
/// `Copy` writes the colour's blue, green and red with alpha (coverage x (A + 1)) >> 8; `AddAndOverflow` adds
/// the whole colour to every visited pixel whatever the mask holds. An indexed or empty target, or an empty
/// mask, receives nothing. Instantiated for the operations 1 to 16; allocates nothing.
template <NColorOp Op>
void MaskBltT(NBitmap& target, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const NAlphaMask& mask,
              int32_t mx, int32_t my, NColor color, bool inverted = false) noexcept;

} // namespace NRaster
