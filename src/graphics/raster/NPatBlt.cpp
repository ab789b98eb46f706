#include "graphics/raster/NPatBlt.h"

#include "graphics/NBitmap.h"
#include "graphics/NPixelBlendRows.h"
#include "graphics/raster/NBitBltRows.h"

#include <algorithm>

namespace NRaster {

namespace {

/// Pixels read into a buffer at once where a pattern row cannot be blended from in place.
constexpr int32_t kChunk = BitBltRows::kChunk;

/// (value mod size) in 0 .. size - 1 for any value; `size` > 0.
int32_t FloorMod(int64_t value, int32_t size) noexcept {
    const int64_t remainder = value % size;
    return static_cast<int32_t>(remainder < 0 ? remainder + size : remainder);
}

/// The part of the work that stays the same for every row, after clipping.
struct Tiling {
    NRect destination;   ///< inside the target's clip rectangle
    NRect source;        ///< inside the pattern bitmap
    int32_t firstColumn; ///< the pattern column of the destination's left column
    int32_t firstRow;    ///< the pattern row of the destination's top row
};

/// Calls `run(done, column, count)` for the pieces of one destination row of `width` pixels, from pattern
/// column `first`, `done` pixels into the row, each piece ending at the pattern rectangle's right edge or at
/// the row's end.
template <class Run>
void ForEachPiece(const NRect& source, int32_t first, int32_t width, Run&& run) noexcept {
    for (int32_t done = 0, column = first; done < width; column = source.left) {
        const int32_t count = std::min(width - done, source.right - column + 1);
        run(done, column, count);
        done += count;
    }
}

template <NColorOp Op>
void Draw(NBitmap& target, const NBitmap& pattern, const Tiling& tiling,
          NPixelBlendSource<Op> step) noexcept {
    const NRect& to = tiling.destination;
    const NRect& from = tiling.source;
    const int32_t width = to.right - to.left + 1;
    const int32_t patternWidth = from.right - from.left + 1;
    // In place only from an ordinary pattern that is not being drawn into, and only for tiles wide enough
    // to make the pieces worth their call.
    const bool inPlace = !pattern.IsIndexed() && &pattern != &target && patternWidth >= 32;
    NColor buffer[kChunk];
    int32_t row = tiling.firstRow;
    for (int32_t y = to.top; y <= to.bottom; ++y, ++row) {
        if (row > from.bottom)
            row = from.top;
        NColor* out = target.Row(y) + to.left;
        if (inPlace) {
            const NColor* in = pattern.Row(row);
            ForEachPiece(from, tiling.firstColumn, width, [&](int32_t done, int32_t column, int32_t count) {
                NPixelBlendRows::Blend(out + done, in + column, count, step);
            });
        } else if (patternWidth <= kChunk / 2) {
            // Whole tiles of the row, from the destination's first column on, side by side in the buffer.
            const int32_t period = kChunk / patternWidth * patternWidth;
            ForEachPiece(from, tiling.firstColumn, period, [&](int32_t done, int32_t column, int32_t count) {
                BitBltRows::ReadSource(pattern, column, row, count, buffer + done);
            });
            for (int32_t done = 0; done < width; done += period)
                NPixelBlendRows::Blend(out + done, buffer, std::min(period, width - done), step);
        } else {
            ForEachPiece(from, tiling.firstColumn, width, [&](int32_t done, int32_t column, int32_t count) {
                for (int32_t part = 0; part < count; part += kChunk) {
                    const int32_t n = std::min(kChunk, count - part);
                    BitBltRows::ReadSource(pattern, column + part, row, n, buffer);
                    NPixelBlendRows::Blend(out + done + part, buffer, n, step);
                }
            });
        }
    }
}

/// False when nothing is to be drawn.
bool Clip(const NBitmap& target, const NBitmap& pattern, NRect destination, NRect source, NPoint origin,
          Tiling& tiling) noexcept {
    if (!target.HasPixels() || pattern.IsEmpty())
        return false;
    source = NRectIntersection(source, NRect{0, 0, pattern.Width() - 1, pattern.Height() - 1});
    destination = NRectIntersection(destination, target.ClipRect());
    if (source.left > source.right || source.top > source.bottom || destination.left > destination.right ||
        destination.top > destination.bottom)
        return false;
    const int32_t patternWidth = source.right - source.left + 1;
    const int32_t patternHeight = source.bottom - source.top + 1;
    // In 64 bits: the origin may lie anywhere, and the tiles still start at it.
    tiling = Tiling{destination, source,
                    source.left + FloorMod(int64_t{destination.left} - origin.x, patternWidth),
                    source.top + FloorMod(int64_t{destination.top} - origin.y, patternHeight)};
    return true;
}

} // namespace

template <NColorOp Op>
void PatBltT(NBitmap& target, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const NBitmap& pattern,
             int32_t sx1, int32_t sy1, int32_t sx2, int32_t sy2, uint8_t opacity, int32_t ox,
             int32_t oy) noexcept {
    Tiling tiling{};
    if (Clip(target, pattern, NRect{x1, y1, x2, y2}, NRect{sx1, sy1, sx2, sy2}, NPoint{ox, oy}, tiling))
        Draw(target, pattern, tiling, NPixelBlendSource<Op>{opacity});
}

#define NT_INSTANTIATE_PAT_BLT(op)                                                                           \
    template void PatBltT<op>(NBitmap&, int32_t, int32_t, int32_t, int32_t, const NBitmap&, int32_t,         \
                              int32_t, int32_t, int32_t, uint8_t, int32_t, int32_t) noexcept;
NT_FOR_EACH_COLOR_OP(NT_INSTANTIATE_PAT_BLT)
#undef NT_INSTANTIATE_PAT_BLT

} // namespace NRaster
