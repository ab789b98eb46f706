#pragma once

// The large-size complex transforms of the vector indices 1 to 5, forward and inverse (the inverse is the
// forward driver with the conjugating passes). A transform of n = 2^c points, natural order in and out,
// runs in three phases, none of whose butterfly passes spans more than the plan's leaf limit:
//
//   1. the bit reversal of the whole array into dst: below the plan's tiled order by the permutation table;
//      from it, with the array seen as 64 rows of n/64 points, by 64 x 64 tiles that are gathered into the
//      work buffer, reversed over 12 bits by the in-tile swap table and scattered to their partner tile
//      (the tile list gives its first column);
//   2. the 2^p sub-blocks of B = 2^(c - p) points (p the plan's outer order of c), each holding one residue
//      class in bit-reversed order, by the radix-4 passes into the 4-wide split layout and scaled when the
//      specification asks; a sub-block above the leaf limit is itself such a level, one depth further in;
//   3. the column phase: column strips of w = 2^(t - p) points (t the plan's tile order) of all sub-blocks
//      gathered into a tile, the remaining p levels as radix-4 passes and, for odd p, one radix-2 pass, and
//      the tile scattered back, interleaved at depth 0 and split inside. The twiddles of `levelTwiddles`
//      of the level's depth are read front to back, tile after tile.
//
// Every point is scaled once, right after its sub-block's passes. Out of place, the driver copies the
// source into dst first (the byte copy) or permutes from it straight away, by order and index.

#include "vectorkit/basic/vkFill.h"
#include "vectorkit/convert/vkSubtractScale.h"
#include "vectorkit/fft/vkFftBitReverse.h"
#include "vectorkit/fft/vkFftFamilies.h"
#include "vectorkit/fft/vkFftRadix4.h"
#include "vectorkit/fft/vkFftTile.h"

#include <cstdint>

/// The plan a vector index's large-size drivers follow: the index's own.
template <class T> struct VkFftIndexPlan { static constexpr VkFftPlan kPlan = vkFftPlans[T::kIndex]; };

template <class T, class P = VkFftIndexPlan<T>> struct VkFftLarge {
    static constexpr VkFftPlan kPlan = P::kPlan;
    /// Out of place below the tiled order: the permuting copy below this order, else the byte copy and the
    /// permutation in place.
    static constexpr int32_t kPermutingCopyBelow = T::kIndex >= vkIndexSsse3 ? 18 : 16;
    /// Out of place from the tiled order: tiles gathered straight from the source below this order, else
    /// the byte copy and the tiles in place.
    static constexpr int32_t kGatheringCopyBelow =
        T::kIndex >= vkIndexSsse3 ? 21 : (T::kIndex == vkIndexSse3 ? kPlan.tiledOrder : 19);
    /// Tiles of the bit reversal: 64 x 64 points; the second one 32 KiB into the work buffer.
    static constexpr int32_t kTileSide = 64;
    static constexpr int64_t kTileFloats = 2 * kTileSide * kTileSide;

    using Tile = VkFftTile<T>;
    using Reversal = VkFftBitReversal<T, 8>;

    /// Gathers the tile whose first column is `column`, reverses it in `tile`.
    static void LoadTile(const float* array, int64_t column, int32_t stride, const int32_t* swap,
                         float* tile) noexcept {
        Tile::Gather(array + 2 * column, tile, stride, kTileSide, kTileSide);
        Reversal::SwapInPlace(tile, kTileSide * kTileSide, swap);
    }
    static void StoreTile(float* array, int64_t column, int32_t stride, const float* tile) noexcept {
        Tile::Scatter(array + 2 * column, tile, stride, kTileSide, kTileSide, 0);
    }

    static void ReverseByTiles(const float* src, float* dst, int32_t c, const int32_t* table,
                               float* work) noexcept {
        const int64_t n = int64_t{1} << c;
        const int32_t stride = static_cast<int32_t>(n / kTileSide);
        const int64_t tiles = n / (kTileSide * kTileSide);
        const int32_t* swap = table + tiles;
        float* first = work;
        float* second = work + kTileFloats;
        if (src != dst && c < kGatheringCopyBelow) {
            for (int64_t i = 0; i < tiles; ++i) {
                LoadTile(src, table[i], stride, swap, first);
                StoreTile(dst, kTileSide * i, stride, first);
            }
            return;
        }
        if (src != dst)
            Tile::CopyBytes(src, dst, static_cast<int32_t>(8 * n));
        for (int64_t i = 0; i < tiles; ++i) {
            const int64_t column = kTileSide * i;
            const int64_t partner = table[i];
            if (column > partner)
                continue;
            LoadTile(dst, column, stride, swap, first);
            if (column == partner) {
                StoreTile(dst, column, stride, first);
                continue;
            }
            LoadTile(dst, partner, stride, swap, second);
            StoreTile(dst, partner, stride, first);
            StoreTile(dst, column, stride, second);
        }
    }

    static void Reverse(const float* src, float* dst, int32_t c, const int32_t* table, float* work) noexcept {
        const int32_t n = 1 << c;
        if (c >= kPlan.tiledOrder) {
            ReverseByTiles(src, dst, c, table, work);
        } else if (src == dst) {
            Reversal::InPlace(dst, n, table);
        } else if (c < kPermutingCopyBelow) {
            Reversal::Copy(src, dst, n, table);
        } else {
            Tile::CopyBytes(src, dst, 8 * n);
            Reversal::InPlace(dst, n, table);
        }
    }

    template <VkFftDirection D>
    static void SubBlockPasses(const VkFftSpec* spec, float* block, int32_t points, void* work) noexcept {
        if constexpr (D == VkFftDirection::Forward)
            vkFftForwardRadix4Passes<T>(block, points, spec->radix4Twiddles, work, 0);
        else
            vkFftInverseRadix4Passes<T>(block, points, spec->radix4Twiddles, work, 0);
        if ((D == VkFftDirection::Forward ? spec->scaleForward : spec->scaleInverse) != 0)
            vkMulConstantInPlaceVariant<T>(spec->scale, block, 2 * points);
    }

    /// One level of order c at `depth` on data in place: its sub-blocks, then its column phase.
    template <VkFftDirection D>
    static void Level(const VkFftSpec* spec, float* data, int32_t c, int32_t depth, float* work) noexcept {
        const int32_t p = kPlan.outerOrder[c];
        const int32_t inner = c - p;
        const int32_t points = 1 << inner;
        const int32_t rows = 1 << p;
        const int32_t width = 1 << (kPlan.tileOrder[c] - p);
        for (int32_t b = 0; b < rows; ++b) {
            float* block = data + 2 * static_cast<int64_t>(b) * points;
            if (inner <= kPlan.leafLimit)
                SubBlockPasses<D>(spec, block, points, work);
            else
                Level<D>(spec, block, inner, depth + 1, work);
        }
        const float* twiddles = spec->levelTwiddles[depth];
        const int32_t interleave = depth == 0 ? 1 : 0;
        for (int32_t column = 0; column < points; column += width) {
            Tile::Gather(data + 2 * column, work, points, rows, width);
            int32_t span = width;
            int32_t groups = rows;
            for (int32_t s = 0; s < p / 2; ++s) {
                groups /= 4;
                Tile::template Radix4Pass<D>(work, work, span, groups, twiddles);
                twiddles += 6 * span;
                span *= 4;
            }
            if (p % 2 != 0) {
                Tile::template Radix2Pass<D>(work, work, span, 1, twiddles);
                twiddles += 2 * span;
            }
            Tile::Scatter(data + 2 * column, work, points, rows, width, interleave);
        }
    }

    template <VkFftDirection D>
    static void Transform(const VkFftSpec* spec, const float* src, float* dst, int32_t c,
                          void* work) noexcept {
        float* scratch = static_cast<float*>(work);
        Reverse(src, dst, c, spec->bitReverse, scratch);
        Level<D>(spec, dst, c, 0, scratch);
    }
};

template <class T>
void vkFftForwardLarge(const VkFftSpec* spec, const float* src, float* dst, int32_t m, void* work) noexcept {
    VkFftLarge<T>::template Transform<VkFftDirection::Forward>(spec, src, dst, m, work);
}

template <class T>
void vkFftInverseLarge(const VkFftSpec* spec, const float* src, float* dst, int32_t m, void* work) noexcept {
    VkFftLarge<T>::template Transform<VkFftDirection::Inverse>(spec, src, dst, m, work);
}

/// Both drivers of every vector index, for tests and callers that pick an index at run time; index 0's
/// entry is null (its drivers are its own, vkFftPlainLarge.cpp).
struct VkFftLargeRow {
    void (*forward)(const VkFftSpec* spec, const float* src, float* dst, int32_t m, void* work) noexcept;
    void (*inverse)(const VkFftSpec* spec, const float* src, float* dst, int32_t m, void* work) noexcept;
};

template <class T> struct VkFftLargeKernels { static const VkFftLargeRow row; };

template <class T>
const VkFftLargeRow VkFftLargeKernels<T>::row{&vkFftForwardLarge<T>, &vkFftInverseLarge<T>};

VK_VARIANTS_IN_INDEX_UNITS(VkFftLargeKernels);

extern const VkTable<VkFftLargeRow> vkFftLargeTable;
