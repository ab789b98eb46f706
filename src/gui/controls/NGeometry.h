#pragma once

#include "foundation/NRect.h"

#include <algorithm>
#include <cstdint>

// Geometry shared by controls, layouts, styles and the window system. Rectangles are inclusive (NRect.h);
// {0, 0, -1, -1} is the empty rectangle that members hold when there is nothing.

/// A width and a height in pixels.
struct NSize {
    int32_t width = 0;
    int32_t height = 0;

    friend constexpr bool operator==(const NSize&, const NSize&) noexcept = default;
};

inline constexpr NRect kEmptyRect{0, 0, -1, -1};

constexpr bool NRectIsEmpty(const NRect& r) noexcept {
    return r.right < r.left || r.bottom < r.top;
}
/// The smallest rectangle holding both; an empty one gives the other.
constexpr NRect NRectUnion(const NRect& a, const NRect& b) noexcept {
    if (NRectIsEmpty(a))
        return b;
    if (NRectIsEmpty(b))
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}
constexpr NRect NRectMoved(const NRect& r, int32_t dx, int32_t dy) noexcept {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}
/// (0, 0, width - 1, height - 1).
constexpr NRect NRectOfSize(NSize size) noexcept {
    return {0, 0, size.width - 1, size.height - 1};
}

/// Which extent a plastic computation is given; the other one is computed.
enum class NExtent : int32_t { Width = 0, Height = 1 };

/// The directions in which a control grows usefully (`NControl::GetPlasticDirections`).
enum NPlasticDirections : uint8_t {
    kPlasticWidth = 1,
    kPlasticHeight = 2,
};

/// The edges of a window that a drag moves (`NControl::GetResizeBorders`).
enum NResizeEdges : uint8_t {
    kEdgeLeft = 1,
    kEdgeRight = 2,
    kEdgeTop = 4,
    kEdgeBottom = 8,
};
