#pragma once

#include "graphics/NColor.h"

#include <cstdint>

class NBitmap;

// Whole-image colour adjustments, as the style applies them to skin bitmaps. Each works on blue, green and
// red and leaves alpha alone. Those that ignore the clip rectangle change an indexed image's 256 colours
// instead of its pixels.

/// Inside the clip rectangle: each channel c becomes ((c - 127) x contrast) / 255 + brightness + 127 (signed,
/// truncated toward zero), limited to 0 .. 255. Contrast 255 and brightness 0 change nothing. Nothing for an
/// indexed image.
void NChangeContrastBrightness(NBitmap& bitmap, int32_t contrast, int32_t brightness) noexcept;

/// Every pixel takes the hue of `color` at its own saturation and value, blended by the colour's alpha: the
/// Color operation over the whole image.
void NColorizeHue(NBitmap& bitmap, NColor color) noexcept;

/// Every pixel takes the hue and saturation of `color` at its own value, blended by the colour's alpha.
void NColorize(NBitmap& bitmap, NColor color) noexcept;

/// Every pixel's saturation S becomes (S x factor, truncated) + offset, limited to 0 .. 255; hue and value
/// stay. Factor 0 and offset 0 turn the image grey.
void NChangeSaturation(NBitmap& bitmap, int32_t offset, float factor) noexcept;

/// Blue, green and red of every pixel become 255 minus themselves; alpha stays. An indexed image inverts
/// its 256 colours.
void NInvertColors(NBitmap& bitmap) noexcept;
