#pragma once

// The real-FFT specification and the plan of every processor index. A specification is one block from
// vkMemAlloc: the record below, then its tables, each on a 32-byte boundary. It is written once, by
// vkFftCreate, and only read afterwards; any number of transforms may share it, each with its own work
// buffer. The indices build the same values in three families of layouts (VkFftTableFormat), and a
// specification is read only by the index that built it.
//
// Notation: N = 2^order real points, F = order - 1, n = 2^F complex points of the half-length transform.

#include "vectorkit/dispatch/vkObjects.h"

#include <array>
#include <cstddef>
#include <cstdint>

/// Depths of the large-size decomposition that creation reaches: the whole transform and one level inside.
inline constexpr int32_t vkFftLevelDepths = 2;

struct VkFftSpec {
    VkObjectHeader header; ///< vkKindFftSpec; `owned` when vkFftCreate allocated the block
    int32_t order;
    int32_t scaleForward;   ///< 1: the forward result is multiplied by `scale`
    int32_t scaleInverse;   ///< 1: the inverse result is multiplied by `scale`
    float scale;            ///< 1/N (flags 1 and 2), 1/sqrt(N) (flag 4), 0 (flag 8)
    int32_t hint;           ///< the caller's value, stored and never read
    int32_t workBufferSize; ///< bytes of work buffer a transform needs; 0: none
    /// Complex orders from 6: the permutation table. Vector indices: entries 2·rev, or from the tiled order
    /// the tile list and the in-tile swap-pair table; plain index: the swap-pair table.
    const int32_t* bitReverse;
    /// The twiddles of the complex transform, or of the innermost transform of a large order.
    const float* radix4Twiddles;
    /// Plain index: the quarter-wave table of the combine passes that merge 1024-point blocks.
    const float* combineTwiddles;
    /// Real orders from the first above the small-order limit: the split-pass tables.
    const float* forwardSplit;
    const float* inverseSplit;
    /// Plain index: the twiddle records of each level's column transforms, by depth.
    std::array<const float*, vkFftLevelDepths> outerTwiddles;
    /// Large orders: each level's column twiddles, by depth (0 the whole transform).
    std::array<const float*, vkFftLevelDepths> levelTwiddles;
};

/// The three families of table layouts.
enum class VkFftTableFormat : int32_t {
    Plain,  ///< index 0: swap-pair permutation, three-factor records, natural split tables, combine form
    Sse2,   ///< index 1: the vector layouts, with radix-4 sections from span 8 for odd complex orders
    Vector, ///< indices 2 to 5
};

/// Complex orders that the plans describe: up to 29 for real order 30, which creation refuses.
inline constexpr int32_t vkFftComplexOrders = 30;

/// How one processor index computes a real FFT of each order.
struct VkFftPlan {
    VkFftTableFormat format;
    /// Real orders up to this go straight to one fixed kernel of the kernel table.
    int32_t smallOrderLimit;
    /// Complex orders 6 up to this run the complete transform (index 0: bit reversal and passes).
    int32_t completeLimit;
    /// Complex orders from this run the large-size driver. Two above the complete limit: the order between
    /// runs the bit reversal and then the passes with the work buffer.
    int32_t firstLargeOrder;
    /// Large complex orders from this permute by 64 x 64 tiles (vector indices; never at index 0).
    int32_t tiledOrder;
    /// The largest order of a sub-block that the large-size drivers transform by the passes.
    int32_t leafLimit;
    /// Large orders, by complex order: the outer order (index 0: the bits of the column index, 0 for the
    /// combine form) and the log2 of the column tile (vector indices).
    std::array<int8_t, vkFftComplexOrders> outerOrder;
    std::array<int8_t, vkFftComplexOrders> tileOrder;

    constexpr bool HasTwoStepOrder() const noexcept { return firstLargeOrder == completeLimit + 2; }
};

/// A table by complex order: `values` from complex order `first` on, the last value repeated to 29.
template <size_t K>
constexpr std::array<int8_t, vkFftComplexOrders> vkFftByOrder(int32_t first, const int8_t (&values)[K]) {
    std::array<int8_t, vkFftComplexOrders> table{};
    for (int32_t c = first; c < vkFftComplexOrders; ++c)
        table[c] = values[c - first < static_cast<int32_t>(K) ? c - first : K - 1];
    return table;
}

/// The plans of the six indices.
inline constexpr std::array<VkFftPlan, 6> vkFftPlans{{
    {VkFftTableFormat::Plain, 5, 10, 11, vkFftComplexOrders, 10,
     vkFftByOrder(11, {0, 0, 6, 6, 7, 8, 8, 8, 10}), vkFftByOrder(11, {0})},
    {VkFftTableFormat::Sse2, 4, 14, 16, 17, 15, vkFftByOrder(16, {4, 4, 4, 5, 6, 6, 8}),
     vkFftByOrder(16, {9, 10, 10, 13, 13, 13, 14})},
    {VkFftTableFormat::Vector, 4, 15, 17, 18, 16, vkFftByOrder(17, {3, 4, 4, 4, 5, 8}),
     vkFftByOrder(17, {9, 10, 10, 10, 13, 15})},
    {VkFftTableFormat::Vector, 4, 16, 18, 19, 17, vkFftByOrder(18, {4, 4, 4, 5, 8}),
     vkFftByOrder(18, {10, 10, 10, 13, 15})},
    {VkFftTableFormat::Vector, 4, 16, 18, 19, 17, vkFftByOrder(18, {4, 4, 4, 5, 8, 7, 8}),
     vkFftByOrder(18, {10, 10, 10, 12, 14})},
    {VkFftTableFormat::Vector, 4, 16, 18, 19, 17, vkFftByOrder(18, {4, 4, 4, 5, 8, 7, 8}),
     vkFftByOrder(18, {10, 10, 10, 12, 14})},
}};

/// The bytes of a specification's block and of the scratch that only its creation uses (the work buffer's
/// size is the specification's own field).
struct VkFftSizes {
    int32_t specBytes;
    int32_t setupBytes;
};

/// The layout routine: the sizes of a specification of `order` (0 to 27) for processor index `index`.
VkFftSizes vkFftSizesOf(int32_t index, int32_t order) noexcept;

/// Builds a specification of a checked order (0 to 27) and flag (1, 2, 4, 8) for processor index `index`
/// in a new block, and stores it through `spec` only on success; -9 when a block cannot be allocated.
VkStatus vkFftBuild(int32_t index, VkFftSpec** spec, int32_t order, int32_t flag, int32_t hint) noexcept;
