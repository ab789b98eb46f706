#pragma once

// The table builders of the real-FFT set-up. Every twiddle is an entry of one quarter-wave sine table or
// its negation, picked by the quadrant of its angle, so no builder rounds a value of its own except the
// split tables' 0.5 - 0.5·sin. Each builder writes its table at a 32-byte boundary and returns the first
// 32-byte boundary after the space reserved for it (the reserves below), where the next table starts.
//
// Notation: a table "of order m" serves a transform of 2^m points; cos_L(q) and sin_L(q) are cos and sin
// of 2πq/L.

#include "vectorkit/fft/vkFftSpec.h"

#include <cstdint>

/// x rounded up to a multiple of 32.
constexpr int64_t vkFftRound32(int64_t x) noexcept {
    return (x + 31) & ~int64_t{31};
}

// The space reserved for each table, in bytes.

/// The permutation table of 2^m complex points (2^(m-2) + 1 words; also the tiled form from m = 13).
constexpr int64_t vkFftBitReverseReserve(int32_t m) noexcept {
    return vkFftRound32((int64_t{1} << m) + 4);
}
/// The twiddles of a complex transform of 2^m points (vector sections, or index 0's 2^m/4 + 1 records).
constexpr int64_t vkFftTwiddleReserve(int32_t m) noexcept {
    return vkFftRound32((int64_t{8} << m) + 8);
}
/// One split table of a real order: 2^order/4 pairs.
constexpr int64_t vkFftSplitReserve(int32_t order) noexcept {
    return vkFftRound32(int64_t{2} << order);
}
/// Index 0's combine table of order m: 2^m/4 pairs.
constexpr int64_t vkFftCombineReserve(int32_t m) noexcept {
    return vkFftRound32(int64_t{2} << m);
}
/// The base sine table of a real order above 10: 2^order/4 + 1 floats.
constexpr int64_t vkFftSineReserve(int32_t order) noexcept {
    return vkFftRound32((int64_t{1} << order) + 4);
}
/// A level table of order m: one factor per point.
constexpr int64_t vkFftLevelReserve(int32_t m) noexcept {
    return int64_t{8} << m;
}
/// Index 0's level builder: four rows of 2^b complex points, then the swap-pair table of order b.
constexpr int64_t vkFftLevelScratchReserve(int32_t b) noexcept {
    return (int64_t{32} << b) + vkFftBitReverseReserve(b);
}

/// The base table of real orders up to 10: sin(2πi/1024), i = 0 .. 256 (generated).
extern const float vkFftSineTable1024[257];

/// A quarter-wave sine table: s[i] = sin(2πi/2^order) for i = 0 .. 2^order/4.
struct VkFftSines {
    const float* s;
    int32_t order;
};

/// How a builder forms a negative value from a table entry: by its sign bit, or as 0 - x (so that the
/// negation of +0 stays +0).
enum class VkFftNegation { SignFlip, FromZero };

/// cos(2πq/2^m), sin(2πq/2^m) and -sin(2πq/2^m) for any q, with 2 <= m <= sines.order.
float vkFftCos(const VkFftSines& sines, int32_t m, int64_t q, VkFftNegation negation) noexcept;
float vkFftSin(const VkFftSines& sines, int32_t m, int64_t q, VkFftNegation negation) noexcept;
float vkFftMinusSin(const VkFftSines& sines, int32_t m, int64_t q, VkFftNegation negation) noexcept;

/// The base sine table of a real order above 10 at `table`: for i up to N/8 the double sine of i·2π/N,
/// above that the double cosine of (N/4 - i)·2π/N, each rounded to float.
void* vkFftInitSineTable(int32_t order, float* table) noexcept;

/// The forward split table of a real order (5 and up): pairs (0.5·cos_N(k), 0.5 - 0.5·sin_N(k)). Index 0:
/// bins 0 .. N/4 - 1 interleaved; vector indices: groups of eight floats for the bins 4j+2, 4j+1, 4j+4,
/// 4j+3 (four A values, then four B values), bins 1 .. N/4.
void* vkFftInitForwardSplitTwiddles(VkFftTableFormat format, int32_t order, const VkFftSines& sines,
                                    float* table) noexcept;
/// The inverse split table: pairs (cos_N(k), -sin_N(k)) in the same layouts.
void* vkFftInitInverseSplitTwiddles(VkFftTableFormat format, int32_t order, const VkFftSines& sines,
                                    float* table) noexcept;

/// The vector indices' permutation table of complex order m (at least 6): 2^(m-2) entries 2·rev(i), rev
/// reversing m - 2 bits, and a closing 0.
void* vkFftInitBitReverseTable(int32_t m, int32_t* table) noexcept;

/// The swap-pair table of 2^a points (a >= 2): the pairs 4k, 4·rev(k) for every k < rev(k) (rev reversing
/// the a - 2 middle bits) in increasing k, a 0, the self-reversed k > 0 as 4k in decreasing k, and a
/// closing 0. Index 0's whole-array permutation table and the vector indices' in-tile table. Nothing is
/// written for a < 2.
void* vkFftInitSwapPairTable(int32_t a, int32_t* table) noexcept;

/// The tiled permutation table of 2^m points in tiles of 2^b x 2^b: 2^(m-2b) tile offsets rev(i)·2^b (rev
/// reversing m - 2b bits), followed at once by the swap-pair table of a tile (order 2b).
void* vkFftInitTiledBitReverseTable(int32_t m, int32_t b, int32_t* table) noexcept;

/// The vector indices' twiddle table of complex order m (6 and up): for each stage span h (16, 64, ... or,
/// index 1 with odd m, 32, 128, ... up to 2^m) groups of 24 floats for q = 4g .. 4g+3 (cos_h(q) ×4,
/// -sin_h(q) ×4, then for 2q and 3q); odd m at indices 2 to 5 end with a radix-2 section of span 2^m
/// (cos ×4, -sin ×4). Negative values are formed from zero.
void* vkFftInitRadix4Twiddles(VkFftTableFormat format, int32_t m, const VkFftSines& sines,
                              float* table) noexcept;

/// Index 0's twiddle records of order f: for q = 0 .. 2^f/4, (cos q, -sin q, cos 2q, -sin 2q, cos 3q,
/// -sin 3q) of L = 2^f.
void* vkFftInitTwiddlesX87(int32_t f, const VkFftSines& sines, float* table) noexcept;

/// Index 0's combine table of order m: (cos q, -sin q) of L = 2^m for q = 0 .. 2^m/4 - 1.
void* vkFftInitCombineTwiddles(int32_t m, const VkFftSines& sines, float* table) noexcept;

/// Every table of a large complex order m under `plan` from `tables` on: the permutation table at
/// spec->bitReverse, then the levels, innermost first. Sets the spec's twiddle pointers and work-buffer
/// size. `scratch` (index 0 only) holds the level builder's rows.
void* vkFftInitLargeTables(const VkFftPlan& plan, VkFftSpec* spec, int32_t m, const VkFftSines& sines,
                           void* tables, void* scratch) noexcept;
