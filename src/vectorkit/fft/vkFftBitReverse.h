#pragma once

// Bit-reversal permutations: element i of n = 2^c moves to rev_c(i). The elements (4, 8 or 16 bytes) move
// as raw bits. Two kinds of table drive them (vkFftTables.h); the vector indices 1 to 5 use both, index 0
// permutes its complex floats by the swap-pair form:
//
//   by the permutation table (entries 2·rev over c - 2 bits): the array is four quarters of n/4 elements;
//     block j of a quarter is four consecutive elements, and the blocks j of the four quarters form a
//     4 x 4 matrix that goes, transposed with rows and columns in the order 0, 2, 1, 3, to block
//     J = rev(j) over c - 4 bits, which entry j gives as 8·J. In place, j walks down and each pair is
//     exchanged once; the copy walks the source blocks downwards up to the index's switch size, above it
//     the destination blocks upwards, so that large copies write in address order.
//   by the swap-pair table (pairs 4k, 4k', a 0, the self-reversed 4k, a 0): i = h·n/2 + 2k + l goes to
//     l·n/2 + 2·rev(k) + h; a pair exchanges the four elements around 2k with those around 2k', a single k
//     (the 0 that ends the pairs stands for k = 0) exchanges 2k + 1 and n/2 + 2k.
//
// Below 8 elements both kinds use the same fixed moves: in place 1 and 2 change places at n = 4 and
// fewer elements stay; a copy moves 0 and n - 1 and, at n = 4, 2 to 1 and 1 to 2. Indices 1 to 5 give the
// same permutations; only the copies' switch sizes differ (index 2 walks the source up to twice the size).

#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/fft/vkFftFamilies.h"

#include <cstdint>

/// The element count above which index T's copy by the permutation table walks the destination.
template <class T> constexpr int32_t vkFftBitReverseCopySwitch(int32_t elementBytes) noexcept {
    const int32_t eightBytes = T::kIndex == vkIndexSse3 ? 65536 : 32768;
    return elementBytes == 4 ? 2 * eightBytes : eightBytes;
}

template <class T, int32_t B> struct VkFftBitReversal {
    struct Element {
        unsigned char bytes[B];
    };

    static Element Get(const void* base, int64_t i) noexcept {
        Element e;
        __builtin_memcpy(&e, static_cast<const unsigned char*>(base) + i * B, B);
        return e;
    }
    static void Put(void* base, int64_t i, Element e) noexcept {
        __builtin_memcpy(static_cast<unsigned char*>(base) + i * B, &e, B);
    }
    static void Exchange(void* base, int64_t i, int64_t j) noexcept {
        const Element a = Get(base, i);
        const Element b = Get(base, j);
        Put(base, i, b);
        Put(base, j, a);
    }

    /// 0, 1, 2, 3 to 0, 2, 1, 3.
    static constexpr int64_t Reverse2(int64_t x) noexcept { return ((x & 1) << 1) | (x >> 1); }

    /// Fewer than 8 elements, in place or copied.
    static void FewInPlace(void* data, int32_t n) noexcept {
        if (n == 4)
            Exchange(data, 1, 2);
    }
    static void FewCopy(const void* src, void* dst, int32_t n) noexcept {
        Put(dst, 0, Get(src, 0));
        Put(dst, n - 1, Get(src, n - 1));
        if (n == 4) {
            Put(dst, 1, Get(src, 2));
            Put(dst, 2, Get(src, 1));
        }
    }

    // By the permutation table.

    static void ReadBlock(const void* base, int64_t quarter, int64_t j, Element (&v)[16]) noexcept {
        for (int64_t q = 0; q < 4; ++q)
            for (int64_t i = 0; i < 4; ++i)
                v[4 * q + i] = Get(base, q * quarter + 4 * j + i);
    }
    /// Writes element (q, i) of a block read by ReadBlock to (rev2(i), J, rev2(q)).
    static void WriteTransposed(void* base, int64_t quarter, int64_t J, const Element (&v)[16]) noexcept {
        for (int64_t q = 0; q < 4; ++q)
            for (int64_t i = 0; i < 4; ++i)
                Put(base, Reverse2(i) * quarter + 4 * J + Reverse2(q), v[4 * q + i]);
    }

    static void InPlace(void* data, int32_t n, const int32_t* table) noexcept {
        if (n < 8) {
            FewInPlace(data, n);
            return;
        }
        if (n == 8) {
            Exchange(data, 1, 4);
            Exchange(data, 3, 6);
            return;
        }
        const int64_t quarter = n / 4;
        for (int64_t j = n / 16 - 1; j >= 0; --j) {
            const int64_t partner = table[j] / 8;
            if (partner < j)
                continue;
            Element mine[16];
            ReadBlock(data, quarter, j, mine);
            if (partner == j) {
                WriteTransposed(data, quarter, j, mine);
                continue;
            }
            Element theirs[16];
            ReadBlock(data, quarter, partner, theirs);
            WriteTransposed(data, quarter, partner, mine);
            WriteTransposed(data, quarter, j, theirs);
        }
    }

    static void Copy(const void* src, void* dst, int32_t n, const int32_t* table) noexcept {
        if (n < 8) {
            FewCopy(src, dst, n);
            return;
        }
        if (n == 8) {
            constexpr int64_t kOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
            for (int64_t i = 0; i < 8; ++i)
                Put(dst, i, Get(src, kOrder[i]));
            return;
        }
        const int64_t quarter = n / 4;
        const int64_t blocks = n / 16;
        Element v[16];
        if (n <= vkFftBitReverseCopySwitch<T>(B)) {
            for (int64_t j = blocks - 1; j >= 0; --j) {
                ReadBlock(src, quarter, j, v);
                WriteTransposed(dst, quarter, table[j] / 8, v);
            }
        } else if (B == 16) {
            for (int64_t j = blocks - 1; j >= 0; --j) {
                ReadBlock(src, quarter, table[j] / 8, v);
                WriteTransposed(dst, quarter, j, v);
            }
        } else {
            for (int64_t j = 0; j < blocks; ++j) {
                ReadBlock(src, quarter, table[j] / 8, v);
                WriteTransposed(dst, quarter, j, v);
            }
        }
    }

    // By the swap-pair table.

    /// Calls pair(k, k') for each pair and single(k) for k = 0 and each self-reversed k.
    template <class Pair, class Single>
    static void ForEachUnit(const int32_t* table, Pair pair, Single single) noexcept {
        for (; table[0] > 0; table += 2)
            pair(table[0] / 4, table[1] / 4);
        single(0);
        for (++table; table[0] > 0; ++table)
            single(table[0] / 4);
    }

    static void SwapInPlace(void* data, int32_t n, const int32_t* table) noexcept {
        if (n < 4)
            return;
        const int64_t h = n / 2;
        ForEachUnit(
            table,
            [&](int64_t k, int64_t kk) {
                Exchange(data, 2 * k, 2 * kk);
                Exchange(data, h + 2 * k + 1, h + 2 * kk + 1);
                Exchange(data, 2 * k + 1, h + 2 * kk);
                Exchange(data, h + 2 * k, 2 * kk + 1);
            },
            [&](int64_t k) { Exchange(data, 2 * k + 1, h + 2 * k); });
    }

    static void SwapCopy(const void* src, void* dst, int32_t n, const int32_t* table) noexcept {
        if (n < 8) {
            FewCopy(src, dst, n);
            return;
        }
        const int64_t h = n / 2;
        auto oneWay = [&](int64_t k, int64_t kk) {
            Put(dst, 2 * kk, Get(src, 2 * k));
            Put(dst, h + 2 * kk, Get(src, 2 * k + 1));
            Put(dst, 2 * kk + 1, Get(src, h + 2 * k));
            Put(dst, h + 2 * kk + 1, Get(src, h + 2 * k + 1));
        };
        ForEachUnit(
            table,
            [&](int64_t k, int64_t kk) {
                oneWay(k, kk);
                oneWay(kk, k);
            },
            [&](int64_t k) { oneWay(k, k); });
    }
};

template <class T> void vkFftBitReverseInPlace(float* data, int32_t n, const int32_t* table) noexcept {
    VkFftBitReversal<T, 8>::InPlace(data, n, table);
}

template <class T>
void vkFftBitReverseCopy(const float* src, float* dst, int32_t n, const int32_t* table) noexcept {
    VkFftBitReversal<T, 8>::Copy(src, dst, n, table);
}

/// Every permutation of the family for 4-, 8- and 16-byte elements, which no worker calls but the ones of
/// complex floats above; index 0 has none (its entry is null).
struct VkFftBitReverseRow {
    using InPlace = void (*)(void* data, int32_t n, const int32_t* table) noexcept;
    using Copy = void (*)(const void* src, void* dst, int32_t n, const int32_t* table) noexcept;
    InPlace inPlace32;
    InPlace inPlace64;
    InPlace inPlace128;
    Copy copy32;
    Copy copy64;
    Copy copy128;
    InPlace swapInPlace32;
    InPlace swapInPlace64;
    InPlace swapInPlace128;
    Copy swapCopy32;
    Copy swapCopy64;
};

template <class T> struct VkFftBitReverseKernels { static const VkFftBitReverseRow row; };

template <class T>
const VkFftBitReverseRow VkFftBitReverseKernels<T>::row{
    &VkFftBitReversal<T, 4>::InPlace,      &VkFftBitReversal<T, 8>::InPlace,
    &VkFftBitReversal<T, 16>::InPlace,     &VkFftBitReversal<T, 4>::Copy,
    &VkFftBitReversal<T, 8>::Copy,         &VkFftBitReversal<T, 16>::Copy,
    &VkFftBitReversal<T, 4>::SwapInPlace,  &VkFftBitReversal<T, 8>::SwapInPlace,
    &VkFftBitReversal<T, 16>::SwapInPlace, &VkFftBitReversal<T, 4>::SwapCopy,
    &VkFftBitReversal<T, 8>::SwapCopy};

VK_VARIANTS_IN_INDEX_UNITS(VkFftBitReverseKernels);

extern const VkTable<VkFftBitReverseRow> vkFftBitReverseTable;
