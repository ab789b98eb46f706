#pragma once

// The tile routines of the vector indices' large-size drivers (vkFftLarge.h): a byte copy with a status,
// the gather of strided rows of complex floats into a contiguous tile and the scatter back, and the
// radix-2 and radix-4 passes with twiddles that the drivers run on a tile in the 4-wide split layout (per
// 32 bytes four real parts, then the four imaginary parts). Indices 1 to 5 run the same 16-byte code and
// give the same results.
//
// A pass works on `groups` consecutive groups; each group reads its twiddle records from `twiddles` on, one
// record per block of four elements of its first half (radix 2: 8 floats, cos ×4 then -sin ×4) or quarter
// (radix 4: 24 floats, the factors W1, W2, W3 in that order): they are the stages of vkFftRadix4.h, the
// forward ones multiplying by the factors, the inverse ones by their conjugates. The tile and the records
// are 16-byte aligned; the strided arrays of the gather and scatter need no alignment.

#include "vectorkit/basic/vkCopy.h"
#include "vectorkit/dispatch/vkChecks.h"
#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/dispatch/vkVariants.h"
#include "vectorkit/fft/vkFftRadix4.h"

#include <cstdint>

template <class T> struct VkFftTile {
    using V = typename T::Float4;

    /// -8 for a null pointer, -6 for a length below 1, else copies `len` bytes by the index's copy kernel.
    static VkStatus CopyBytes(const void* src, void* dst, int32_t len) noexcept {
        if (const VkStatus status = vkCheckArguments(len, src, dst); status != vkOk)
            return status;
        vkCopyBytesKernel<T>(src, dst, static_cast<size_t>(len));
        return vkOk;
    }

    /// `rows` rows of `rowLength` complex elements (a multiple of 8), row r at array + r·stride elements,
    /// one after another into the tile.
    static void Gather(const float* array, float* tile, int32_t stride, int32_t rows,
                       int32_t rowLength) noexcept {
        for (int32_t r = 0; r < rows; ++r) {
            const float* row = array + 2 * static_cast<int64_t>(r) * stride;
            for (int32_t x = 0; x < 2 * rowLength; x += 16) {
                const V a = V::Load(row + x);
                const V b = V::Load(row + x + 4);
                const V c = V::Load(row + x + 8);
                const V d = V::Load(row + x + 12);
                a.StoreAligned(tile + x);
                b.StoreAligned(tile + x + 4);
                c.StoreAligned(tile + x + 8);
                d.StoreAligned(tile + x + 12);
            }
            tile += 2 * rowLength;
        }
    }

    /// The tile back into the strided rows; with `interleave` 1 each split block becomes four (re, im)
    /// pairs on the way, any other value copies the bytes as they are.
    static void Scatter(float* array, const float* tile, int32_t stride, int32_t rows, int32_t rowLength,
                        int32_t interleave) noexcept {
        for (int32_t r = 0; r < rows; ++r) {
            float* row = array + 2 * static_cast<int64_t>(r) * stride;
            const VkFftAlignedBlocks<T> blocks{const_cast<float*>(tile)};
            for (int64_t e = 0; e < rowLength; e += 4) {
                if (interleave == 1)
                    VkFftInterleaved<T>{row}.Store(e, blocks.Load(e));
                else
                    VkFftBlocks<T>{row}.Store(e, blocks.Load(e));
            }
            tile += 2 * rowLength;
        }
    }

    /// Rows of two float arrays (stride in floats) into the split layout of a tile, and back.
    static void GatherPlanar(const float* re, const float* im, float* tile, int32_t stride, int32_t rows,
                             int32_t rowLength) noexcept {
        for (int32_t r = 0; r < rows; ++r) {
            const float* rowRe = re + static_cast<int64_t>(r) * stride;
            const float* rowIm = im + static_cast<int64_t>(r) * stride;
            for (int32_t x = 0; x < rowLength; x += 4) {
                V::Load(rowRe + x).StoreAligned(tile + 2 * x);
                V::Load(rowIm + x).StoreAligned(tile + 2 * x + 4);
            }
            tile += 2 * rowLength;
        }
    }
    static void ScatterPlanar(float* re, float* im, const float* tile, int32_t stride, int32_t rows,
                              int32_t rowLength) noexcept {
        for (int32_t r = 0; r < rows; ++r) {
            float* rowRe = re + static_cast<int64_t>(r) * stride;
            float* rowIm = im + static_cast<int64_t>(r) * stride;
            for (int32_t x = 0; x < rowLength; x += 4) {
                V::LoadAligned(tile + 2 * x).Store(rowRe + x);
                V::LoadAligned(tile + 2 * x + 4).Store(rowIm + x);
            }
            tile += 2 * rowLength;
        }
    }

    /// Groups of 2h elements: a ± w·b for the halves a and b, the records restarting with every group.
    template <VkFftDirection D>
    static void Radix2Pass(const float* src, float* dst, int32_t h, int32_t groups,
                           const float* twiddles) noexcept {
        vkFftRadix2StageInto<T, D>(src, VkFftAlignedBlocks<T>{dst}, 2 * int64_t{h} * groups, h, twiddles);
    }

    /// Groups of 4q elements whose quarters hold the residues 0, 2, 1, 3 (vkFftRadix4Butterfly), the
    /// records restarting with every group.
    template <VkFftDirection D>
    static void Radix4Pass(const float* src, float* dst, int32_t q, int32_t groups,
                           const float* twiddles) noexcept {
        vkFftRadix4StageInto<T, D>(src, VkFftAlignedBlocks<T>{dst}, 4 * int64_t{q} * groups, q, twiddles);
    }
};

/// The tile routines of an index, for its drivers and for tests; index 0 has none (its entry is null).
struct VkFftTileRow {
    using Pass = void (*)(const float* src, float* dst, int32_t span, int32_t groups,
                          const float* twiddles) noexcept;
    VkStatus (*copyBytes)(const void* src, void* dst, int32_t len) noexcept;
    void (*gather)(const float* array, float* tile, int32_t stride, int32_t rows, int32_t rowLength) noexcept;
    void (*scatter)(float* array, const float* tile, int32_t stride, int32_t rows, int32_t rowLength,
                    int32_t interleave) noexcept;
    void (*gatherPlanar)(const float* re, const float* im, float* tile, int32_t stride, int32_t rows,
                         int32_t rowLength) noexcept;
    void (*scatterPlanar)(float* re, float* im, const float* tile, int32_t stride, int32_t rows,
                          int32_t rowLength) noexcept;
    Pass forwardRadix2;
    Pass inverseRadix2;
    Pass forwardRadix4;
    Pass inverseRadix4;
};

template <class T> struct VkFftTileKernels { static const VkFftTileRow row; };

template <class T>
const VkFftTileRow VkFftTileKernels<T>::row{&VkFftTile<T>::CopyBytes,
                                            &VkFftTile<T>::Gather,
                                            &VkFftTile<T>::Scatter,
                                            &VkFftTile<T>::GatherPlanar,
                                            &VkFftTile<T>::ScatterPlanar,
                                            &VkFftTile<T>::template Radix2Pass<VkFftDirection::Forward>,
                                            &VkFftTile<T>::template Radix2Pass<VkFftDirection::Inverse>,
                                            &VkFftTile<T>::template Radix4Pass<VkFftDirection::Forward>,
                                            &VkFftTile<T>::template Radix4Pass<VkFftDirection::Inverse>};

VK_VARIANTS_IN_INDEX_UNITS(VkFftTileKernels);

extern const VkTable<VkFftTileRow> vkFftTileTable;
