#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

namespace NRaster::Detail {

/// The geometry that the rounded rectangle's outline and fill share: the rectangle (inclusive), the
/// radius after its limit, and the centres of the four corner arcs, a radius in from both sides of their
/// corner. 64-bit, so that any 32-bit rectangle and radius give exact values.
struct NRoundRectangleCorners {
    int64_t left;
    int64_t top;
    int64_t right;
    int64_t bottom;
    /// 0 to half the smaller of right - left and bottom - top (halves truncated).
    int64_t radius;
    /// Corner centres: the left arcs are centred on column arcLeft, the right ones on arcRight, the upper
    /// ones on row arcTop, the lower ones on arcBottom; arcLeft <= arcRight and arcTop <= arcBottom.
    int64_t arcLeft;
    int64_t arcTop;
    int64_t arcRight;
    int64_t arcBottom;

    /// Nothing for a reversed rectangle. The radius is limited so that the arcs meet at most in the
    /// middle: a rectangle one or two pixels wide or high gets radius 0. A negative radius counts as 0.
    static std::optional<NRoundRectangleCorners> Of(int left, int top, int right, int bottom,
                                                    int radius) noexcept {
        if (right < left || bottom < top) {
            return std::nullopt;
        }
        const int64_t halfWidth = (int64_t{right} - left) / 2;
        const int64_t halfHeight = (int64_t{bottom} - top) / 2;
        const int64_t r = std::clamp<int64_t>(radius, 0, std::min(halfWidth, halfHeight));
        return NRoundRectangleCorners{left, top, right, bottom, r, left + r, top + r, right - r, bottom - r};
    }
};

} // namespace NRaster::Detail
