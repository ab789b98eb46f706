/*
 * Fills the constant tables of an FFT specification: permutations, twiddles, split-pass factors
 * and the level tables of large orders. Twiddles are looked up in a quarter-wave sine table, which
 * must therefore be filled first and be of at least the order of the table being built. The public
 * initialisers write at the pointer they get and return where the next table starts, so calls
 * chain through one block. For large orders, vkFftInitLargeTables writes the permutation, then
 * recurses through the levels and stores the innermost twiddles first.
 */
#include "vectorkit/fft/vkFftTables.h"

#include "vectorkit/fft/vkFftFamilies.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

using Plain = vk::x87::Traits;

/// A signed reference to a sine-table entry.
struct Entry {
    // Counted in steps of 2π/2^m within the first quarter, both ends included; ValueOf scales it
    // to the table's own order.
    int64_t index;
    bool negative;
};

/// The entry that holds sin or cos of 2πq/2^m, by quadrant (q reduced to one turn).
Entry SinEntry(int32_t m, int64_t q) noexcept {
    const int64_t length = int64_t{1} << m;
    const int64_t quarter = length / 4;
    // The mask also brings a negative q into one turn. The quadrants then fold onto the first:
    // with m = 4, q = 6 gives entry 2, and q = 13 gives entry 3 negated.
    q &= length - 1;
    if (q <= quarter)
        return {q, false};
    if (q <= 2 * quarter)
        return {2 * quarter - q, false};
    if (q <= 3 * quarter)
        return {q - 2 * quarter, true};
    return {length - q, true};
}

// Uses cos x = sin(quarter turn - x) to read the same sine entries: with m = 4, q = 6 gives entry
// 2 negated. At three quarters of a turn it gives entry 0 marked negative, so the sign of that
// zero depends on the negation mode.
Entry CosEntry(int32_t m, int64_t q) noexcept {
    const int64_t length = int64_t{1} << m;
    const int64_t quarter = length / 4;
    q &= length - 1;
    if (q <= quarter)
        return {quarter - q, false};
    if (q <= 2 * quarter)
        return {q - quarter, true};
    if (q <= 3 * quarter)
        return {3 * quarter - q, true};
    return {q - 3 * quarter, false};
}

float ValueOf(const VkFftSines& sines, int32_t m, Entry entry, VkFftNegation negation) noexcept {
    // A table of higher order serves every lower one by striding, so m must not exceed
    // sines.order: entry 3 of m = 4 is element 3 << 6 = 192 of an order-10 table.
    const float x = sines.s[entry.index << (sines.order - m)];
    if (!entry.negative)
        return x;
    // The two forms differ only for zero: 0.0f - 0.0f is +0, while the sign flip yields -0.
    return negation == VkFftNegation::FromZero ? 0.0f - x : -x;
}

Entry Negated(Entry entry) noexcept {
    return {entry.index, !entry.negative};
}

/// The next value of a reverse-carry counter over `bits` bits: rev(i + 1) from rev(i).
int64_t NextReversed(int64_t reversed, int32_t bits) noexcept {
    // Adds one at the top bit and carries downwards: with 3 bits, 6 (rev of 3) loses 4 and 2 and
    // becomes 1 (rev of 4). The input must not be all ones, since the carry would then run out of
    // bits and the loop would not end; callers stop at the last index.
    int64_t bit = int64_t{1} << (bits - 1);
    while (bit <= reversed) {
        reversed -= bit;
        bit >>= 1;
    }
    return reversed + bit;
}

// The offset is in bytes, not elements, to match the reserve functions.
template <class P> P* Advance(void* table, int64_t bytes) noexcept {
    return reinterpret_cast<P*>(static_cast<unsigned char*>(table) + bytes);
}

/// Four lanes of cos and -sin of 2πq/2^m for q = first .. first + 3.
float* PutCosMinusSin(float* out, const VkFftSines& sines, int32_t m, int64_t first, int64_t step,
                      VkFftNegation negation) noexcept {
    // Four cosines come first, then the four negated sines, so one record fills two 4-lane
    // vectors. With first = 4 and step = 3 the multiples are 12, 15, 18 and 21.
    for (int64_t lane = 0; lane < 4; ++lane)
        out[lane] = vkFftCos(sines, m, step * (first + lane), negation);
    for (int64_t lane = 0; lane < 4; ++lane)
        out[4 + lane] = vkFftMinusSin(sines, m, step * (first + lane), negation);
    return out + 8;
}

/// One radix-4 record of four lanes: the factors of q, 2q and 3q.
float* PutRadix4Record(float* out, const VkFftSines& sines, int32_t m, int64_t first,
                       VkFftNegation negation) noexcept {
    // Writes 24 floats, the stride by which vkFftFinalPass advances its record pointer.
    for (int64_t multiple = 1; multiple <= 3; ++multiple)
        out = PutCosMinusSin(out, sines, m, first, multiple, negation);
    return out;
}

/// The lane order of the vector split tables within a group of bins 4j+1 .. 4j+4.
constexpr int64_t kSplitLaneBins[4] = {2, 1, 4, 3};

// Index 0's level table of order g = b + c: for each group of four columns, each outer position p and
// each of the four columns r, the factor of r·rev_b(p). Each column's factors are put into bit-reversed
// order in the scratch rows by the index's own permutation.
float* InitPlainLevelTable(int32_t g, int32_t b, const VkFftSines& sines, float* table,
                           void* scratch) noexcept {
    // The scratch holds four rows of 2^b complex floats, 32 << b bytes together, and behind them
    // the swap-pair table that permutes them.
    const int64_t rows = int64_t{1} << b;
    float* row[4];
    for (int32_t i = 0; i < 4; ++i)
        row[i] = static_cast<float*>(scratch) + 2 * rows * i;
    auto* swap = Advance<int32_t>(scratch, int64_t{32} << b);
    vkFftInitSwapPairTable(b, swap);
    const int64_t columns = int64_t{1} << (g - b);
    float* out = table;
    // Columns are taken four at a time, so g - b must be at least 2.
    for (int64_t u = 0; u < columns / 4; ++u) {
        for (int32_t i = 0; i < 4; ++i) {
            const int64_t r = 4 * u + i;
            for (int64_t j = 0; j < rows; ++j) {
                row[i][2 * j] = vkFftCos(sines, g, r * j, VkFftNegation::SignFlip);
                row[i][2 * j + 1] = vkFftMinusSin(sines, g, r * j, VkFftNegation::SignFlip);
            }
            // Moves the factor of r·j to position rev(j): with b = 6 and r = 5, position 1 ends up
            // with the factor of 5·32 = 160.
            vkFftBitReverseInPlace<Plain>(row[i], static_cast<int32_t>(rows), swap);
        }
        // Transposes the rows, so the factors of four neighbouring columns at one outer position
        // lie side by side.
        for (int64_t p = 0; p < rows; ++p) {
            for (int32_t i = 0; i < 4; ++i) {
                *out++ = row[i][2 * p];
                *out++ = row[i][2 * p + 1];
            }
        }
    }
    // This is the start of the table, stored as the level pointer; the caller finds the end from
    // vkFftLevelReserve.
    return table;
}

void* InitPlainLevels(const VkFftPlan& plan, VkFftSpec* spec, int32_t g, int32_t depth,
                      const VkFftSines& sines, void* tables, void* scratch) noexcept;

/// Index 0's combine form of order m: the twiddles of the 1024-point blocks, then the merge table.
void* InitPlainCombineForm(VkFftSpec* spec, int32_t m, const VkFftSines& sines, void* tables) noexcept {
    // The block twiddles have order 10 whatever m is, and the merge table starts where their
    // reserve ends.
    auto* twiddles = static_cast<float*>(tables);
    spec->radix4Twiddles = twiddles;
    auto* combine = static_cast<float*>(vkFftInitTwiddlesX87(10, sines, twiddles));
    spec->combineTwiddles = combine;
    return vkFftInitCombineTwiddles(m, sines, combine);
}

void* InitPlainLevels(const VkFftPlan& plan, VkFftSpec* spec, int32_t g, int32_t depth,
                      const VkFftSines& sines, void* tables, void* scratch) noexcept {
    // Splits g into b outer bits and c inner bits and lays out the inner transform first. For g =
    // 23, b = 10 leaves c = 13, above the leaf limit, so depth 1 splits it into 6 + 7 and writes
    // leaf twiddles of order 7. For g = 21, c = 11 has outer order 0 and takes the combine form.
    const int32_t b = plan.outerOrder[g];
    const int32_t c = g - b;
    void* next;
    if (c <= plan.leafLimit) {
        auto* twiddles = static_cast<float*>(tables);
        spec->radix4Twiddles = twiddles;
        next = vkFftInitTwiddlesX87(c, sines, twiddles);
    } else if (plan.outerOrder[c] != 0) {
        next = InitPlainLevels(plan, spec, c, depth + 1, sines, tables, scratch);
    } else {
        next = InitPlainCombineForm(spec, c, sines, tables);
    }
    // Written after the recursion returns, so deeper levels precede shallower ones in the block.
    auto* outer = static_cast<float*>(next);
    spec->outerTwiddles[depth] = outer;
    auto* level = static_cast<float*>(vkFftInitTwiddlesX87(b, sines, outer));
    spec->levelTwiddles[depth] = InitPlainLevelTable(g, b, sines, level, scratch);
    // 32 << b bytes equal four columns of 2^b complex floats. The maximum over the levels is kept,
    // so the field must already hold a value on entry.
    spec->workBufferSize = std::max(spec->workBufferSize, 32 << b);
    return Advance<void>(level, vkFftLevelReserve(g));
}

// The vector indices' level table of order g = b + c with tiles of 2^t points (2^(t-b) columns): tile by
// tile, the records of each outer stage in the order the combine passes read them.
void InitVectorLevelTable(int32_t g, int32_t b, int32_t t, const VkFftSines& sines, float* out) noexcept {
    // The 2^c columns are cut into tiles of 2^(t-b). For g = 17, b = 3 and t = 9, each tile has 64
    // columns and gets radix-4 records of span 16, then radix-2 factors of span 17.
    const int32_t c = g - b;
    const int64_t block = int64_t{1} << c;
    const int64_t width = int64_t{1} << (t - b);
    for (int64_t first = 0; first < block; first += width) {
        for (int32_t s = 0; s < b / 2; ++s) {
            // Each radix-4 stage widens the span by two bits, and its 4^s residue rows lie 2^c
            // apart.
            const int32_t span = c + 2 * s + 2;
            for (int64_t r = 0; r < (int64_t{1} << (2 * s)); ++r)
                for (int64_t col = first; col < first + width; col += 4)
                    out = PutRadix4Record(out, sines, span, col + r * block, VkFftNegation::SignFlip);
        }
        // An odd b leaves one bit over, covered by a radix-2 stage at full span g with one factor
        // per column instead of three.
        if (b % 2 != 0) {
            for (int64_t r = 0; r < (int64_t{1} << (b - 1)); ++r)
                for (int64_t col = first; col < first + width; col += 4)
                    out = PutCosMinusSin(out, sines, g, col + r * block, 1, VkFftNegation::SignFlip);
        }
    }
}

void* InitVectorLevels(const VkFftPlan& plan, VkFftSpec* spec, int32_t g, int32_t depth,
                       const VkFftSines& sines, void* tables) noexcept {
    // Same inner-first order as InitPlainLevels, but here the innermost level assigns the
    // work-buffer size outright and the outer levels only raise it. At index 1, g = 24 gives b = 8
    // and c = 16, which splits again into 4 + 12: the leaf asks for 8 << 12 = 32768 bytes, and the
    // outer tile (t = 14) raises that to 131072.
    const int32_t b = plan.outerOrder[g];
    const int32_t c = g - b;
    const int32_t t = plan.tileOrder[g];
    void* next;
    if (c <= plan.leafLimit) {
        auto* twiddles = static_cast<float*>(tables);
        spec->radix4Twiddles = twiddles;
        next = vkFftInitRadix4Twiddles(plan.format, c, sines, twiddles);
        spec->workBufferSize = static_cast<int32_t>(vkFftRound32(int64_t{8} << c));
    } else {
        next = InitVectorLevels(plan, spec, c, depth + 1, sines, tables);
    }
    auto* level = static_cast<float*>(next);
    spec->levelTwiddles[depth] = level;
    InitVectorLevelTable(g, b, t, sines, level);
    spec->workBufferSize = std::max(spec->workBufferSize, 8 << t);
    return Advance<void>(level, vkFftLevelReserve(g));
}

} // namespace

// Requires m <= sines.order; q may be any multiple, since it is reduced to one turn.
float vkFftCos(const VkFftSines& sines, int32_t m, int64_t q, VkFftNegation negation) noexcept {
    return ValueOf(sines, m, CosEntry(m, q), negation);
}

float vkFftSin(const VkFftSines& sines, int32_t m, int64_t q, VkFftNegation negation) noexcept {
    return ValueOf(sines, m, SinEntry(m, q), negation);
}

// The sign is flipped on the entry before lookup, so at most one negation happens and q = 0
// follows the chosen zero rule.
float vkFftMinusSin(const VkFftSines& sines, int32_t m, int64_t q, VkFftNegation negation) noexcept {
    return ValueOf(sines, m, Negated(SinEntry(m, q)), negation);
}

void* vkFftInitSineTable(int32_t order, float* table) noexcept {
    // Stores n/4 + 1 values, the end point 1 included. Up to n/8 it uses sin and beyond that cos
    // of the complement, so no argument exceeds π/4: for order 4, entry 3 is cos(2π/16).
    const int64_t n = int64_t{1} << order;
    const double step = 6.283185307179586 / static_cast<double>(n);
    for (int64_t i = 0; i <= n / 8; ++i)
        table[i] = static_cast<float>(std::sin(static_cast<double>(i) * step));
    for (int64_t i = n / 8 + 1; i <= n / 4; ++i)
        table[i] = static_cast<float>(std::cos(static_cast<double>(n / 4 - i) * step));
    return Advance<void>(table, vkFftSineReserve(order));
}

void* vkFftInitForwardSplitTwiddles(VkFftTableFormat format, int32_t order, const VkFftSines& sines,
                                    float* table) noexcept {
    // The factors are cos/2 and (1 - sin)/2; the second is formed in double and narrowed to float
    // at the end.
    const int64_t quarter = (int64_t{1} << order) / 4;
    auto a = [&](int64_t k) { return 0.5f * vkFftCos(sines, order, k, VkFftNegation::SignFlip); };
    auto b = [&](int64_t k) {
        return static_cast<float>(
            0.5 - 0.5 * static_cast<double>(vkFftSin(sines, order, k, VkFftNegation::SignFlip)));
    };
    // The plain table holds bins 0 to quarter - 1 as interleaved pairs. The vector table holds
    // bins 1 to quarter, in groups of four a's and four b's: group 1 has bins 6, 5, 8, 7.
    if (format == VkFftTableFormat::Plain) {
        for (int64_t k = 0; k < quarter; ++k) {
            table[2 * k] = a(k);
            table[2 * k + 1] = b(k);
        }
    } else {
        for (int64_t j = 0; j < quarter / 4; ++j) {
            for (int32_t lane = 0; lane < 4; ++lane) {
                table[8 * j + lane] = a(4 * j + kSplitLaneBins[lane]);
                table[8 * j + 4 + lane] = b(4 * j + kSplitLaneBins[lane]);
            }
        }
    }
    return Advance<void>(table, vkFftSplitReserve(order));
}

void* vkFftInitInverseSplitTwiddles(VkFftTableFormat format, int32_t order, const VkFftSines& sines,
                                    float* table) noexcept {
    // Bins and lanes follow the forward table, with cos and -sin as the factors. In the plain
    // layout bin 0 stores -0 as its negated sine because of the sign flip.
    const int64_t quarter = (int64_t{1} << order) / 4;
    if (format == VkFftTableFormat::Plain) {
        for (int64_t k = 0; k < quarter; ++k) {
            table[2 * k] = vkFftCos(sines, order, k, VkFftNegation::SignFlip);
            table[2 * k + 1] = vkFftMinusSin(sines, order, k, VkFftNegation::SignFlip);
        }
    } else {
        for (int64_t j = 0; j < quarter / 4; ++j) {
            for (int32_t lane = 0; lane < 4; ++lane) {
                const int64_t k = 4 * j + kSplitLaneBins[lane];
                table[8 * j + lane] = vkFftCos(sines, order, k, VkFftNegation::FromZero);
                table[8 * j + 4 + lane] = vkFftMinusSin(sines, order, k, VkFftNegation::FromZero);
            }
        }
    }
    return Advance<void>(table, vkFftSplitReserve(order));
}

void* vkFftInitBitReverseTable(int32_t m, int32_t* table) noexcept {
    // Holds 2·rev over m - 2 bits and one closing zero: for m = 6, 16 entries in which entry 1 is
    // 16 and entry 3 is 24.
    const int64_t entries = int64_t{1} << (m - 2);
    int64_t reversed = 0;
    table[0] = 0;
    for (int64_t i = 1; i < entries; ++i) {
        reversed = NextReversed(reversed, m - 2);
        table[i] = static_cast<int32_t>(2 * reversed);
    }
    table[entries] = 0;
    return Advance<void>(table, vkFftBitReverseReserve(m));
}

void* vkFftInitSwapPairTable(int32_t a, int32_t* table) noexcept {
    if (a < 2)
        return table;
    // Works on units of four elements. Pairs grow from the front, each stored once because k <
    // rev(k) is required, and self-reversed units grow from the back.
    const int64_t units = int64_t{1} << (a - 2);
    int64_t front = 0;
    int64_t back = units - 1;
    int64_t reversed = 0;
    for (int64_t k = 1; k < units; ++k) {
        reversed = NextReversed(reversed, a - 2);
        if (k < reversed) {
            table[front++] = static_cast<int32_t>(4 * k);
            table[front++] = static_cast<int32_t>(4 * reversed);
        } else if (k == reversed) {
            table[back--] = static_cast<int32_t>(4 * k);
        }
    }
    // Unit 0 is not stored, so exactly one slot stays free between the two lists, and its zero
    // cannot be mistaken for an entry. For a = 6, six pairs fill slots 0 to 11, slot 12 is zero,
    // and 60, 36, 24 fill slots 13 to 15.
    table[front] = 0;
    table[units] = 0;
    return Advance<void>(table, vkFftBitReverseReserve(a));
}

void* vkFftInitTiledBitReverseTable(int32_t m, int32_t b, int32_t* table) noexcept {
    // The middle m - 2b bits give the tile list, scaled by 2^b: for m = 19 and b = 6 there are 128
    // entries and entry 1 is 64 << 6 = 4096. The swap-pair table for the 2b in-tile bits follows
    // directly.
    const int64_t tiles = int64_t{1} << (m - 2 * b);
    int64_t reversed = 0;
    table[0] = 0;
    for (int64_t i = 1; i < tiles; ++i) {
        reversed = NextReversed(reversed, m - 2 * b);
        table[i] = static_cast<int32_t>(reversed << b);
    }
    return vkFftInitSwapPairTable(2 * b, table + tiles);
}

void* vkFftInitRadix4Twiddles(VkFftTableFormat format, int32_t m, const VkFftSines& sines,
                              float* table) noexcept {
    // For m = 7 the Sse2 format writes spans 5 and 7, while the Vector format writes spans 4 and 6
    // and leaves the last bit to a radix-2 pass. An even m uses spans 4, 6 and so on up to m in
    // both.
    const bool odd = m % 2 != 0;
    const bool radix4Only = odd && format == VkFftTableFormat::Sse2;
    float* out = table;
    const int32_t firstSpan = radix4Only ? 5 : 4;
    const int32_t lastSpan = radix4Only || !odd ? m : m - 1;
    for (int32_t span = firstSpan; span <= lastSpan; span += 2)
        for (int64_t q = 0; q < (int64_t{1} << span) / 4; q += 4)
            out = PutRadix4Record(out, sines, span, q, VkFftNegation::FromZero);
    // The closing radix-2 pass needs one factor for each of its 2^m/2 butterflies.
    if (odd && !radix4Only)
        for (int64_t q = 0; q < (int64_t{1} << m) / 2; q += 4)
            out = PutCosMinusSin(out, sines, m, q, 1, VkFftNegation::FromZero);
    return Advance<void>(table, vkFftTwiddleReserve(m));
}

void* vkFftInitTwiddlesX87(int32_t f, const VkFftSines& sines, float* table) noexcept {
    // The loop includes q = records, so f = 10 yields 257 records of six floats.
    const int64_t records = (int64_t{1} << f) / 4;
    float* out = table;
    for (int64_t q = 0; q <= records; ++q) {
        for (int64_t multiple = 1; multiple <= 3; ++multiple) {
            *out++ = vkFftCos(sines, f, multiple * q, VkFftNegation::SignFlip);
            *out++ = vkFftMinusSin(sines, f, multiple * q, VkFftNegation::SignFlip);
        }
    }
    return Advance<void>(table, vkFftTwiddleReserve(f));
}

void* vkFftInitCombineTwiddles(int32_t m, const VkFftSines& sines, float* table) noexcept {
    // Covers a quarter turn only, as interleaved cos and -sin: 1024 pairs for m = 12.
    const int64_t pairs = (int64_t{1} << m) / 4;
    for (int64_t q = 0; q < pairs; ++q) {
        table[2 * q] = vkFftCos(sines, m, q, VkFftNegation::SignFlip);
        table[2 * q + 1] = vkFftMinusSin(sines, m, q, VkFftNegation::SignFlip);
    }
    return Advance<void>(table, vkFftCombineReserve(m));
}

void* vkFftInitLargeTables(const VkFftPlan& plan, VkFftSpec* spec, int32_t m, const VkFftSines& sines,
                           void* tables, void* scratch) noexcept {
    // The caller must have pointed bitReverse at its place in the block already; the const_cast
    // allows this one write during creation.
    auto* permutation = const_cast<int32_t*>(spec->bitReverse);
    if (plan.format == VkFftTableFormat::Plain) {
        vkFftInitSwapPairTable(m, permutation);
        if (plan.outerOrder[m] == 0)
            return InitPlainCombineForm(spec, m, sines, tables);
        return InitPlainLevels(plan, spec, m, 0, sines, tables, scratch);
    }
    if (m < plan.tiledOrder)
        vkFftInitBitReverseTable(m, permutation);
    else
        vkFftInitTiledBitReverseTable(m, 6, permutation);
    // Must run before the size is raised below, because its innermost level overwrites
    // workBufferSize.
    void* end = InitVectorLevels(plan, spec, m, 0, sines, tables);
    // The tiled permutation exchanges two 64 x 64 tiles of complex floats through the work buffer.
    if (m >= plan.tiledOrder)
        spec->workBufferSize = std::max(spec->workBufferSize, 2 * 64 * 64 * 8);
    return end;
}
