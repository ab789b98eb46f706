#pragma once

#include "graphics/NBitmap.h"
#include "graphics/NColor.h"
#include "graphics/NColorOp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace NRaster {

/// The coverage of pixel (dx, dy), counted from the centre pixel, in the soft-edged disc of `radius`
/// pixels: 255 up to distance r, falling linearly to 0 at distance r + 1, so floor(255 x (r + 1 - d)) in
/// between (half coverage at r + 0.5). The distance is taken in double precision and rounded to single
/// precision, and so is r - d, so that every build gives the same bytes.
inline uint8_t NDiscCoverage(int64_t radius, int64_t dx, int64_t dy) noexcept {
    // In double: exact while dx^2 + dy^2 < 2^53, far beyond the shapes that fit a bitmap, and never
    // overflowing.
    const auto fx = static_cast<double>(dx);
    const auto fy = static_cast<double>(dy);
    const auto distance = static_cast<float>(std::sqrt(fx * fx + fy * fy));
    const float inside = static_cast<float>(radius) - distance;
    const double share = std::clamp(static_cast<double>(inside) + 1.0, 0.0, 1.0);
    return static_cast<uint8_t>(share * 255.0);
}

/// Fills the disc of `radius` pixels around pixel (x, y) in `target`, with a soft edge. Row dy of the disc
/// spans the columns -W to W around the centre, W = sqrt(r^2 - (|dy| - 0.5)^2) rounded half up: the
/// disc's half-width at the row's edge nearer the centre. Pixels of a span get `NDiscCoverage`; on rows
/// that the disc's top and bottom cut, and on the first visible row above the centre and the last visible
/// row, every pixel is weighed; on the rows between, only the two span ends, the pixels between them
/// taking full coverage. Each pixel goes once through the `NPixelBlendColor<Op>` step of `color`;
/// AddAndOverflow ignores the coverage.
///
/// Radius 0 and a negative radius fill nothing. Any centre and radius are safe: only pixels inside the
/// clip rectangle are touched, and the work is bounded by the clipped rows and spans. An empty or indexed
/// target receives nothing.
template <NColorOp Op> void FillCircleT(NBitmap& target, int x, int y, int radius, NColor color) noexcept;

} // namespace NRaster
