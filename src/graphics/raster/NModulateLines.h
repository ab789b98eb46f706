#pragma once

#include "graphics/NColor.h"

#include <cstdint>

class NBitmap;

namespace NRaster {

// The bars of the audio image graph: solid lines that modulate the pixels by a colour and give them a fixed
// alpha. Clipped and ordered as the other solid lines: nothing outside the clip rectangle's rows (columns),
// the ends in either order. Nothing for an indexed or empty target.

/// Pixels (x0..x1, y): `Modulate` with `color` at coverage 255, then alpha `alpha`.
void HLineModulateSetAlpha(NBitmap& target, int32_t x0, int32_t y, int32_t x1, NColor color,
                           uint8_t alpha) noexcept;

/// Pixels (x, y0..y1): `Modulate` with `color` at coverage 255, then alpha `alpha`.
void VLineModulateSetAlpha(NBitmap& target, int32_t x, int32_t y0, int32_t y1, NColor color,
                           uint8_t alpha) noexcept;

} // namespace NRaster
