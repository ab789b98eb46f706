#pragma once

#include "foundation/NRect.h"

class NBaseBitmap;

namespace NRaster {

/// Clips an unscaled copy of `source` (a bitmap or an alpha mask) into `target`: `destination` (inclusive)
/// receives the source area of the same size whose top-left pixel is `sourcePoint`.
///
/// In this order: a reversed destination leaves nothing; a start left of (above) the target's clip rectangle
/// moves to it and the source point with it; a negative source coordinate moves the destination start by as
/// much and becomes 0; the end is lowered to the clip rectangle, then to the source's last column (row).
/// Only the source's size counts, not its clip rectangle.
///
/// Returns true when nothing is left to draw; otherwise `destination` lies inside the target's clip rectangle
/// and the area at `sourcePoint` inside the source. Any coordinates, however large, are safe.
[[nodiscard]] bool ClipBlit(const NBaseBitmap& target, NRect& destination, const NBaseBitmap& source,
                            NPoint& sourcePoint) noexcept;

} // namespace NRaster
