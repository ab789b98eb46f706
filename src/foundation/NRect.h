#pragma once

#include <algorithm>
#include <cstdint>

/// An integer rectangle in pixels. Right and bottom are inclusive edges: {0, 0, 9, 9} covers 10 x 10
/// pixels. Nothing keeps left <= right or top <= bottom; a rectangle with right < left or bottom < top is
/// empty.
struct NRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    friend constexpr bool operator==(const NRect&, const NRect&) noexcept = default;
};

struct NPoint {
    int32_t x = 0;
    int32_t y = 0;

    friend constexpr bool operator==(const NPoint&, const NPoint&) noexcept = default;
};

/// {max of the lefts, max of the tops, min of the rights, min of the bottoms}. Not normalised: disjoint
/// rectangles give right < left or bottom < top.
constexpr NRect NRectIntersection(const NRect& a, const NRect& b) noexcept {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

/// True when left <= x <= right and top <= y <= bottom: the edges belong to the rectangle.
constexpr bool NRectContainsPoint(const NRect& rectangle, const NPoint& point) noexcept {
    return rectangle.left <= point.x && point.x <= rectangle.right && rectangle.top <= point.y &&
           point.y <= rectangle.bottom;
}
