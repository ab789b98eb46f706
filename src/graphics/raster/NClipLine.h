#pragma once

#include "foundation/NRect.h"
#include "graphics/NBitmap.h"

// Clipping of line segments to a rectangle before they are rasterised (Cohen-Sutherland): first against the
// left and right sides, then against the top and bottom, each end moved at most once per side. Both forms
// return the ends ordered left to right (a.x <= b.x), so a caller's two points may come back exchanged. A
// segment that is rejected leaves both points as they were.

/// Double-precision rectangle, inclusive like `NRect`: (left, top, right, bottom).
struct NPreciseRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

/// Clips the segment a-b to the inclusive rectangle `clip`. False, points unchanged, when the rectangle is
/// empty (right < left or bottom < top) or no part of the segment lies inside. Moved ends are computed in
/// integers with the quotient truncated toward zero, exact for every pair of 32-bit points, and land inside
/// `clip`.
bool NClipLineInt(const NRect& clip, NPoint& a, NPoint& b) noexcept;

/// The same in doubles. Also false when the rectangle is not wider and not higher than 1e-50 (so one that is
/// a single pixel wide or high, left == right, rejects every segment) and when a coordinate is not finite.
/// Ends far outside (beyond what a product of two differences can hold in a double) are moved in extended
/// precision, so they too land inside `clip`.
bool NClipLineDouble(const NPreciseRect& clip, NPrecisePoint& a, NPrecisePoint& b) noexcept;

namespace NRaster {

/// `NClipLineDouble` against the bitmap's clip rectangle taken as doubles as it stands: the right and bottom
/// pixel positions, not one beyond.
bool ClipLineDouble(const NBitmap& bitmap, NPrecisePoint& a, NPrecisePoint& b) noexcept;

} // namespace NRaster
