#pragma once

#include "foundation/NRect.h"

#include <algorithm>
#include <cstdint>

/// Calls `visit(tile)` for every tile of `tileWidth` x `tileHeight` pixels that covers `area` from its
/// top-left corner, row of tiles by row of tiles, the last column and row cut at the area's right and bottom.
/// Tiles that lie wholly outside `clip` would draw nothing and are skipped, so the walk is never longer than
/// the clip rectangle holds tiles, whatever the area's coordinates.
template <class Visit>
void NForEachTile(const NRect& area, const NRect& clip, int64_t tileWidth, int64_t tileHeight,
                  Visit&& visit) {
    // A reversed area holds no tile, and tiles of no size would never advance.
    if (area.right < area.left || area.bottom < area.top || tileWidth < 1 || tileHeight < 1)
        return;
    // The first tile that reaches `from`, counted from the area's edge `start`.
    const auto firstReaching = [](int64_t start, int64_t from, int64_t size) {
        return from <= start ? start : start + (from - start) / size * size;
    };
    const int64_t lastRow = std::min(area.bottom, clip.bottom);
    const int64_t lastColumn = std::min(area.right, clip.right);
    for (int64_t y = firstReaching(area.top, clip.top, tileHeight); y <= lastRow; y += tileHeight) {
        const int64_t bottom = std::min<int64_t>(y + tileHeight - 1, area.bottom);
        for (int64_t x = firstReaching(area.left, clip.left, tileWidth); x <= lastColumn; x += tileWidth) {
            const int64_t right = std::min<int64_t>(x + tileWidth - 1, area.right);
            // Inside the area, so inside the 32-bit range.
            visit(NRect{static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(right),
                        static_cast<int32_t>(bottom)});
        }
    }
}

/// The width (height) of an inclusive rectangle, 64-bit so that no span overflows.
constexpr int64_t NRectWidth64(const NRect& rect) noexcept {
    return int64_t{rect.right} - rect.left + 1;
}
constexpr int64_t NRectHeight64(const NRect& rect) noexcept {
    return int64_t{rect.bottom} - rect.top + 1;
}
