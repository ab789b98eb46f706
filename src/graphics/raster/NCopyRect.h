#pragma once

#include "foundation/NRect.h"

class NBitmap;

namespace NRaster {

/// Copies whole pixel words, alpha included, from the area of `source` whose top-left pixel is `sourcePoint`
/// into `destination` (inclusive) of `target`, clipped by `ClipBlit`. An indexed source is expanded through
/// its colour table; an indexed or empty target receives nothing. `source` may be `target`, the two areas
/// overlapping: the result is that of copying from an untouched copy of the source. Allocates nothing.
void CopyRect(NBitmap& target, NRect destination, const NBitmap& source, NPoint sourcePoint) noexcept;

} // namespace NRaster
