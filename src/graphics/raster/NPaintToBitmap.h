#pragma once

#include "graphics/NAlphaMask.h"
#include "graphics/NBitmap.h"
#include "graphics/NColor.h"

namespace NRaster {

/// Makes `target` an image of the mask in one colour: it is (re)created at the mask's size as a system bitmap
/// where the system has them (`NBitmap::Create`, whose failure passes on), and every pixel becomes the
/// colour's blue, green and red with alpha (mask value × (colour alpha + 1)) >> 8, so that an opaque colour
/// carries the mask values over unchanged. An empty mask leaves the target empty. Nothing is blended and the
/// clip rectangle is not consulted: the whole image is new.
void PaintToBitmap(const NAlphaMask& mask, NBitmap& target, NColor color);

} // namespace NRaster
