#pragma once

#include "graphics/NColorOp.h"

#include <cstdint>

class NBitmap;

namespace NRaster {

/// Scales the source rectangle (sx1, sy1)-(sx2, sy2), in source pixels, onto the inclusive destination
/// rectangle (x1, y1)-(x2, y2) of `target` and blends every sample in with `NPixelBlendSource<Op>` at
/// `opacity`. Instantiated for the operations 1 to 16.
///
/// The mapping runs corner to corner: column x1 samples sx1, column x2 samples sx2, the columns between at
/// the even step (sx2 - sx1) / (x2 - x1) in single precision (0 for one column); rows alike. Every sample is
/// bilinear (`SampleBilinear`), so a pixel taken exactly loses 2 in every byte (down to 0), 1 from a source
/// one pixel wide. Clipping to the target's clip rectangle and to the source keeps the step: the visible part
/// shows the source positions it would show unclipped, and a source rectangle reaching past the source cuts
/// the destination short rather than squeezing the image (`NClipStretchAxis`).
///
/// Nothing is drawn for a reversed rectangle (no mirroring), a coordinate that is not finite, a source
/// rectangle that starts past the source, an indexed or empty target or an empty source. An indexed source is
/// read through its colour table. A source that is the target is sampled from a copy: only then does the call
/// allocate (and may throw `std::bad_alloc`).
template <NColorOp Op>
void StretchBltT(NBitmap& target, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const NBitmap& source,
                 float sx1, float sy1, float sx2, float sy2, uint8_t opacity);

} // namespace NRaster
