#pragma once

#include "graphics/NColorOp.h"

#include <cstdint>

class NBitmap;

namespace NRaster {

// Scaled copies in strips: the source rectangle is scaled along one axis to the destination rectangle's
// extent, as `StretchBltT` scales, and repeated along the other, one source extent after another from the
// destination's unclipped start (so that clipping never shifts the pattern), the last repetition cut. Along
// the repeated axis the samples fall exactly on source rows (columns). The repeated source range is limited
// to the source; nothing is drawn when nothing of it is left, for a reversed rectangle, a coordinate that is
// not finite, an indexed or empty target or an empty source. Instantiated for the operations 1 to 16; each
// blends with `NPixelBlendSource<Op>` at `opacity`. An indexed source is read through its colour table. Like
// `StretchBltT`, they allocate (and may throw `std::bad_alloc`) only for a source that is the target.

/// Source columns sx1..sx2 (single precision) scaled to x1..x2; source rows sy1..sy2 repeated downwards from
/// y1: destination row y shows source row sy1 + (y - y1) mod (sy2 - sy1 + 1).
template <NColorOp Op>
void StretchBltHT(NBitmap& target, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const NBitmap& source,
                  float sx1, int32_t sy1, float sx2, int32_t sy2, uint8_t opacity);

/// Source rows sy1..sy2 (single precision) scaled to y1..y2; source columns sx1..sx2 repeated to the right
/// from x1: destination column x shows source column sx1 + (x - x1) mod (sx2 - sx1 + 1).
template <NColorOp Op>
void StretchBltVT(NBitmap& target, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const NBitmap& source,
                  int32_t sx1, float sy1, int32_t sx2, float sy2, uint8_t opacity);

} // namespace NRaster
