#pragma once

// The checked variants: for every kit operation one template over the traits row T of a processor index.
// A variant makes the operation's checks in their order (pointers -8, lengths -6, then modes, kinds and
// special values), touches nothing when it refuses a call, and then runs the kernels of vkKernels.h for
// its index. The variant of index k is what an operation's table holds in entry k, and what the kit's own
// code calls when it needs an operation of its own index (vkCopyVariant<T> inside an IIR kernel); a
// special value that hands over to another operation calls that operation's variant of the same index.

#include "vectorkit/dispatch/vkChecks.h"
#include "vectorkit/dispatch/vkIndex.h"
#include "vectorkit/dispatch/vkKernels.h"
#include "vectorkit/dispatch/vkMemory.h"
#include "vectorkit/dispatch/vkVector.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

/// The comparison codes of the threshold operation.
enum VkThresholdMode : int32_t {
    vkThresholdLess = 0,    ///< elements below the level become the level
    vkThresholdGreater = 4, ///< elements above the level become the level
};

/// The alpha of the standard Blackman window 0.42 - 0.5 cos + 0.08 cos.
inline constexpr float vkBlackmanAlpha = -0.16f;

/// Elements of byte arrays as size_t counts: len is checked to be at least 1.
template <class T> inline size_t vkBytesOf(int32_t len, size_t elementBytes) noexcept {
    return static_cast<size_t>(len) * elementBytes;
}

// Fill, zero, copy, move.

template <class T> VkStatus vkSetVariant(float value, float* dst, int32_t len) noexcept {
    if (const VkStatus status = vkCheckArguments(len, dst); status != vkOk)
        return status;
    vkSetKernel<T>(__builtin_bit_cast(uint32_t, value), dst, len);
    return vkOk;
}

template <class T> VkStatus vkSet64Variant(uint64_t value, uint64_t* dst, int32_t len) noexcept {
    if (const VkStatus status = vkCheckArguments(len, dst); status != vkOk)
        return status;
    vkSet64Kernel<T>(value, dst, len);
    return vkOk;
}

template <class T> VkStatus vkZeroVariant(float* dst, int32_t len) noexcept {
    if (const VkStatus status = vkCheckArguments(len, dst); status != vkOk)
        return status;
    vkZeroBytesKernel<T>(dst, vkBytesOf<T>(len, 4));
    return vkOk;
}

/// `bytes` bytes cleared from `dst`, at any address; no entry point (the clearing of a set-up's header).
template <class T> VkStatus vkZeroBytesVariant(void* dst, int32_t bytes) noexcept {
    if (const VkStatus status = vkCheckArguments(bytes, dst); status != vkOk)
        return status;
    vkZeroBytesKernel<T>(dst, static_cast<size_t>(bytes));
    return vkOk;
}

template <class T> VkStatus vkZero64Variant(uint64_t* dst, int32_t len) noexcept {
    if (const VkStatus status = vkCheckArguments(len, dst); status != vkOk)
        return status;
    vkZeroBytesKernel<T>(dst, vkBytesOf<T>(len, 8));
    return vkOk;
}

template <class T> VkStatus vkCopyVariant(const float* src, float* dst, int32_t len) noexcept {
    if (const VkStatus status = vkCheckArguments(len, src, dst); status != vkOk)
        return status;
    vkCopyBytesKernel<T>(src, dst, vkBytesOf<T>(len, 4));
    return vkOk;
}

/// The 8-byte copy; no entry point (the double-tap IIR set-up copies its delay line with it).
template <class T> VkStatus vkCopy64Variant(const uint64_t* src, uint64_t* dst, int32_t len) noexcept {
    if (const VkStatus status = vkCheckArguments(len, src, dst); status != vkOk)
        return status;
    vkCopyBytesKernel<T>(src, dst, vkBytesOf<T>(len, 8));
    return vkOk;
}

template <class T> VkStatus vkMoveVariant(const float* src, float* dst, int32_t len) noexcept {
    if (const VkStatus status = vkCheckArguments(len, src, dst); status != vkOk)
        return status;
    vkMoveBytesKernel<T>(src, dst, vkBytesOf<T>(len, 4));
    return vkOk;
}

// Element-wise operations.

template <class T>
VkStatus vkAddVariant(const float* src1, const float* src2, float* dst, int32_t len) noexcept {
    if (const VkStatus status = vkCheckArguments(len, src1, src2, dst); status != vkOk)
        return status;
    vkAddKernel<T>(src1, src2, dst, len);
    return vkOk;
}

template <class T> VkStatus vkAddInPlaceVariant(const float* src, float* srcdst, int32_t len) noexcept {
    if (const VkStatus status = vkCheckArguments(len, src, srcdst); status != vkOk)
        return status;
    vkAddInPlaceKernel<T>(src, srcdst, len);
    return vkOk;
}

/// A value of 0 (either sign) copies src to dst bit for bit.
template <class T>
VkStatus vkAddConstantVariant(const float* src, float value, float* dst, int32_t len) noexcept {
    if (const VkStatus status = vkCheckArguments(len, src, dst); status != vkOk)
        return status;
    if (value == 0.0f)
        return vkCopyVariant<T>(src, dst, len);
    vkAddConstantKernel<T>(src, value, dst, len);
    return vkOk;
}

/// A value of 0 (either sign) leaves the data as it is, NaNs and -0 included.
template <class T> VkStatus vkAddConstantInPlaceVariant(float value, float* srcdst, int32_t len) noexcept {
    if (const VkStatus status = vkCheckArguments(len, srcdst); status != vkOk)
        return status;
    if (value == 0.0f)
        return vkOk;
    vkAddConstantInPlaceKernel<T>(value, srcdst, len);
    return vkOk;
}

/// dst = src2 - src1.
template <class T>
VkStatus vkSubVariant(const float* src1, const float* src2, float* dst, int32_t len) noexcept {
    if (const VkStatus status = vkCheckArguments(len, src1, src2, dst); status != vkOk)
        return status;
    vkSubKernel<T>(src1, src2, dst, len);
    return vkOk;
}

template <class T> VkStatus vkSubInPlaceVariant(const float* src, float* srcdst, int32_t len) noexcept {
    if (const VkStatus status = vkCheckArguments(len, src, srcdst); status != vkOk)
        return status;
    vkSubInPlaceKernel<T>(src, srcdst, len);
    return vkOk;
}

/// A value of 1 leaves the data as it is; a value of 0 (either sign) writes +0 everywhere, over NaNs and
/// infinities too.
template <class T> VkStatus vkMulConstantInPlaceVariant(float value, float* srcdst, int32_t len) noexcept {
    if (const VkStatus status = vkCheckArguments(len, srcdst); status != vkOk)
        return status;
    if (value == 1.0f)
        return vkOk;
    if (value == 0.0f)
        return vkZeroVariant<T>(srcdst, len);
    vkMulConstantInPlaceKernel<T>(value, srcdst, len);
    return vkOk;
}

/// dst = src × value; a value of 1 copies, a value of 0 zeroes. No entry point: the gain of an order-0
/// autoregressive filter.
template <class T>
VkStatus vkMulConstantVariant(const float* src, float value, float* dst, int32_t len) noexcept {
    if (const VkStatus status = vkCheckArguments(len, src, dst); status != vkOk)
        return status;
    if (value == 1.0f)
        return vkCopyVariant<T>(src, dst, len);
    if (value == 0.0f)
        return vkZeroVariant<T>(dst, len);
    vkMulConstantKernel<T>(src, value, dst, len);
    return vkOk;
}

template <class T>
VkStatus vkAddProductVariant(const float* src1, const float* src2, float* srcdst, int32_t len) noexcept {
    if (const VkStatus status = vkCheckArguments(len, src1, src2, srcdst); status != vkOk)
        return status;
    vkAddProductKernel<T>(src1, src2, srcdst, len);
    return vkOk;
}

template <class T> VkStatus vkSquareVariant(const float* src, float* dst, int32_t len) noexcept {
    if (const VkStatus status = vkCheckArguments(len, src, dst); status != vkOk)
        return status;
    vkSquareKernel<T>(src, dst, len);
    return vkOk;
}

template <class T> VkStatus vkSquareInPlaceVariant(float* srcdst, int32_t len) noexcept {
    if (const VkStatus status = vkCheckArguments(len, srcdst); status != vkOk)
        return status;
    vkSquareKernel<T>(srcdst, srcdst, len);
    return vkOk;
}

template <class T> VkStatus vkMaxEveryInPlaceVariant(const float* src, float* srcdst, int32_t len) noexcept {
    if (const VkStatus status = vkCheckArguments(len, src, srcdst); status != vkOk)
        return status;
    vkMaxEveryInPlaceKernel<T>(src, srcdst, len);
    return vkOk;
}

/// `mode` is a VkThresholdMode; any other value gives -5 after the pointer and length checks.
template <class T>
VkStatus vkThresholdInPlaceVariant(float* srcdst, int32_t len, float level, int32_t mode) noexcept {
    if (const VkStatus status = vkCheckArguments(len, srcdst); status != vkOk)
        return status;
    if (mode != vkThresholdLess && mode != vkThresholdGreater)
        return vkErrBadArgument;
    vkThresholdKernel<T>(level, srcdst, len, mode == vkThresholdGreater ? 1 : 0);
    return vkOk;
}

template <class T> VkStatus vkThresholdBelowInPlaceVariant(float* srcdst, int32_t len, float level) noexcept {
    return vkThresholdInPlaceVariant<T>(srcdst, len, level, vkThresholdLess);
}

template <class T>
VkStatus vkConvertInt16ToFloatVariant(const int16_t* src, float* dst, int32_t len) noexcept {
    if (const VkStatus status = vkCheckArguments(len, src, dst); status != vkOk)
        return status;
    vkConvertInt16ToFloatKernel<T>(src, dst, len);
    return vkOk;
}

template <class T>
VkStatus vkConvertInt32ToFloatVariant(const int32_t* src, float* dst, int32_t len) noexcept {
    if (const VkStatus status = vkCheckArguments(len, src, dst); status != vkOk)
        return status;
    vkConvertInt32ToFloatKernel<T>(src, dst, len);
    return vkOk;
}

/// No entry point.
template <class T> VkStatus vkAbsVariant(const float* src, float* dst, int32_t len) noexcept {
    if (const VkStatus status = vkCheckArguments(len, src, dst); status != vkOk)
        return status;
    vkAbsKernel<T>(src, dst, len);
    return vkOk;
}

/// No entry point.
template <class T> VkStatus vkAbsInPlaceVariant(float* srcdst, int32_t len) noexcept {
    if (const VkStatus status = vkCheckArguments(len, srcdst); status != vkOk)
        return status;
    vkAbsKernel<T>(srcdst, srcdst, len);
    return vkOk;
}

/// No entry point.
template <class T> VkStatus vkReverseVariant(const int32_t* src, int32_t* dst, int32_t len) noexcept {
    if (const VkStatus status = vkCheckArguments(len, src, dst); status != vkOk)
        return status;
    vkReverseKernel<T>(src, dst, len);
    return vkOk;
}

/// No entry point.
template <class T> VkStatus vkReverseInPlaceVariant(int32_t* srcdst, int32_t len) noexcept {
    if (const VkStatus status = vkCheckArguments(len, srcdst); status != vkOk)
        return status;
    vkReverseInPlaceKernel<T>(srcdst, len);
    return vkOk;
}

// Reductions.

template <class T>
VkStatus vkDotProductVariant(const float* src1, const float* src2, int32_t len, float* result) noexcept {
    if (const VkStatus status = vkCheckArguments(len, src1, src2, result); status != vkOk)
        return status;
    vkDotProductKernel<T>(src1, src2, len, result);
    return vkOk;
}

template <class T> VkStatus vkMaxVariant(const float* src, int32_t len, float* max) noexcept {
    if (const VkStatus status = vkCheckArguments(len, src, max); status != vkOk)
        return status;
    vkMaxKernel<T>(src, len, max);
    return vkOk;
}

/// No entry point.
template <class T> VkStatus vkMinVariant(const float* src, int32_t len, float* min) noexcept {
    if (const VkStatus status = vkCheckArguments(len, src, min); status != vkOk)
        return status;
    vkMinKernel<T>(src, len, min);
    return vkOk;
}

template <class T> VkStatus vkMinMaxVariant(const float* src, int32_t len, float* min, float* max) noexcept {
    if (const VkStatus status = vkCheckArguments(len, src, min, max); status != vkOk)
        return status;
    vkMinMaxKernel<T>(src, len, min, max);
    return vkOk;
}

/// The scan of the extremum with index (vkMaxIndex, vkMinIndex); `Greater` chooses the maximum.
template <class T, bool Greater> struct VkExtremumIndex {
    static constexpr int32_t kBlock = 2048;
    static constexpr int32_t kShortLength = 33;

    static bool Beats(float candidate, float current) noexcept {
        return Greater ? candidate > current : candidate < current;
    }

    /// Element `i`, also where the array is not even 4-byte aligned (no alignment is required of it).
    static float Load(const float* src, int32_t i) noexcept {
        float x;
        std::memcpy(&x, reinterpret_cast<const unsigned char*>(src) + sizeof(float) * static_cast<size_t>(i),
                    sizeof x);
        return x;
    }

    /// Every element in turn; a later one replaces the current extremum only when strictly beyond it.
    static void Scan(const float* src, int32_t begin, int32_t end, float& best, int32_t& at) noexcept {
        for (int32_t i = begin; i < end; ++i) {
            const float x = Load(src, i);
            if (Beats(x, best)) {
                best = x;
                at = i;
            }
        }
    }

    /// One block of the long scan: its extremum by the block kernel, and only when that beats the current
    /// one, its first position. The pattern search is bounded by the block; where the pattern does not
    /// occur (denormals read as zero), the block is compared value by value instead.
    static void Block(const float* src, int32_t start, int32_t count, float& best, int32_t& at) noexcept {
        float extremum = 0.0f;
        if constexpr (Greater)
            vkMaxBlockKernel<T>(src + start, count, &extremum);
        else
            vkMinBlockKernel<T>(src + start, count, &extremum);
        if (!Beats(extremum, best))
            return;
        const int32_t found = vkFindFirstEqualKernel<T>(src + start, count, &extremum);
        if (found >= 0 && found < count) {
            best = extremum;
            at = start + found;
        } else {
            Scan(src, start, start + count, best, at);
        }
    }

    static void Run(const float* src, int32_t len, float* extremum, int32_t* index) noexcept {
        float best = Load(src, 0);
        int32_t at = 0;
        if constexpr (T::kIndex == vkIndexX87) {
            Scan(src, 1, len, best, at);
        } else if (len <= kShortLength || reinterpret_cast<uintptr_t>(src) % 4 != 0) {
            Scan(src, 1, len, best, at);
        } else {
            // Element 0 is the start; the head runs up to the first 16-byte boundary after it.
            const int32_t head = 1 + vkElementsToAlignment<T>(src + 1, 16, 4);
            Scan(src, 1, head, best, at);
            const int32_t body = (len - head) / 8 * 8;
            for (int32_t start = head; start < head + body; start += kBlock) {
                const int32_t count = head + body - start < kBlock ? head + body - start : kBlock;
                Block(src, start, count, best, at);
            }
            Scan(src, head + body, len, best, at);
        }
        *extremum = best;
        *index = at;
    }
};

/// The largest element and the smallest index at which it occurs. The index pointer is optional: without
/// it the operation is vkMax of the same index.
template <class T>
VkStatus vkMaxIndexVariant(const float* src, int32_t len, float* max, int32_t* index) noexcept {
    if (const VkStatus status = vkCheckArguments(len, src, max); status != vkOk)
        return status;
    if (index == nullptr)
        return vkMaxVariant<T>(src, len, max);
    VkExtremumIndex<T, true>::Run(src, len, max, index);
    return vkOk;
}

/// The smallest element and its first index; without an index pointer the minimum. No entry point.
template <class T>
VkStatus vkMinIndexVariant(const float* src, int32_t len, float* min, int32_t* index) noexcept {
    if (const VkStatus status = vkCheckArguments(len, src, min); status != vkOk)
        return status;
    if (index == nullptr)
        return vkMinVariant<T>(src, len, min);
    VkExtremumIndex<T, false>::Run(src, len, min, index);
    return vkOk;
}

// Complex operations.

template <class T>
VkStatus vkMulComplexVariant(const VkComplex32* src1, const VkComplex32* src2, VkComplex32* dst,
                             int32_t len) noexcept {
    if (const VkStatus status = vkCheckArguments(len, src1, src2, dst); status != vkOk)
        return status;
    vkMulComplexKernel<T>(src1, src2, dst, len);
    return vkOk;
}

template <class T> VkStatus vkMagnitudeVariant(const VkComplex32* src, float* dst, int32_t len) noexcept {
    if (const VkStatus status = vkCheckArguments(len, src, dst); status != vkOk)
        return status;
    vkMagnitudeKernel<T>(src, dst, len);
    return vkOk;
}

template <class T> VkStatus vkPhaseVariant(const VkComplex32* src, float* dst, int32_t len) noexcept {
    if (const VkStatus status = vkCheckArguments(len, src, dst); status != vkOk)
        return status;
    vkPhaseKernel<T>(src, dst, len);
    return vkOk;
}

// Windows: a length below 3 gives -6; a length of 3 clears the first and last element and leaves the middle.

template <class T> VK_CHECK_INLINE VkStatus vkWindowChecks(float* srcdst, int32_t len) noexcept {
    if (const VkStatus status = vkCheckPointers(srcdst); status != vkOk)
        return status;
    return vkCheckLength(len, 3);
}

/// Writes +0 over the first and the last of three elements, at any address; the middle one stays.
template <class T> VK_CHECK_INLINE void vkClearWindowEnds(float* srcdst) noexcept {
    const float zero = 0.0f;
    __builtin_memcpy(srcdst, &zero, sizeof zero);
    __builtin_memcpy(srcdst + 2, &zero, sizeof zero);
}

template <class T> VkStatus vkWindowBartlettVariant(float* srcdst, int32_t len) noexcept {
    if (const VkStatus status = vkWindowChecks<T>(srcdst, len); status != vkOk)
        return status;
    if (len == 3)
        vkClearWindowEnds<T>(srcdst);
    else
        vkWindowBartlettKernel<T>(srcdst, len);
    return vkOk;
}

template <class T> VkStatus vkWindowBlackmanVariant(float* srcdst, int32_t len) noexcept {
    if (const VkStatus status = vkWindowChecks<T>(srcdst, len); status != vkOk)
        return status;
    if (len == 3)
        vkClearWindowEnds<T>(srcdst);
    else
        vkWindowBlackmanGeneralKernel<T>(srcdst, len, vkBlackmanAlpha);
    return vkOk;
}

template <class T> VkStatus vkWindowHannVariant(float* srcdst, int32_t len) noexcept {
    if (const VkStatus status = vkWindowChecks<T>(srcdst, len); status != vkOk)
        return status;
    if (len == 3)
        vkClearWindowEnds<T>(srcdst);
    else
        vkWindowHannKernel<T>(srcdst, len);
    return vkOk;
}

// The real FFT.

inline constexpr int32_t vkFftMaxOrder = 27;

/// -8 for a null out pointer; -15 for an order outside 0 to 30; -16 for a flag other than 1, 2, 4 or 8;
/// -15 for an order above 27; then the set-up's statuses.
template <class T>
VkStatus vkFftCreateVariant(VkFftSpec** spec, int32_t order, int32_t flag, int32_t hint) noexcept {
    if (const VkStatus status = vkCheckPointers(spec); status != vkOk)
        return status;
    if (order < 0 || order > 30)
        return vkErrFftOrder;
    if (flag != 1 && flag != 2 && flag != 4 && flag != 8)
        return vkErrFftFlag;
    if (order > vkFftMaxOrder)
        return vkErrFftOrder;
    return vkFftCreateKernel<T>(spec, order, flag, hint);
}

/// The work-buffer bytes plus 32 for the transform to align the buffer, or 0 when none is needed.
template <class T> VkStatus vkFftGetBufferSizeVariant(const VkFftSpec* spec, int32_t* size) noexcept {
    if (const VkStatus status = vkCheckPointers(size, spec); status != vkOk)
        return status;
    if (const VkStatus status = vkCheckKind(spec, vkKindFftSpec); status != vkOk)
        return status;
    const int32_t work = vkFftWorkBufferBytes<T>(spec);
    *size = work > 0 ? work + 32 : 0;
    return vkOk;
}

template <class T>
VK_CHECK_INLINE VkStatus vkFftTransformChecks(const float* srcdst, const VkFftSpec* spec) noexcept {
    if (const VkStatus status = vkCheckPointers(spec); status != vkOk)
        return status;
    if (const VkStatus status = vkCheckKind(spec, vkKindFftSpec); status != vkOk)
        return status;
    return vkCheckPointers(srcdst);
}

template <class T> VkStatus vkFftForwardVariant(float* srcdst, const VkFftSpec* spec, void* buffer) noexcept {
    if (const VkStatus status = vkFftTransformChecks<T>(srcdst, spec); status != vkOk)
        return status;
    return vkFftForwardKernel<T>(srcdst, srcdst, spec, buffer);
}

template <class T> VkStatus vkFftInverseVariant(float* srcdst, const VkFftSpec* spec, void* buffer) noexcept {
    if (const VkStatus status = vkFftTransformChecks<T>(srcdst, spec); status != vkOk)
        return status;
    return vkFftInverseKernel<T>(srcdst, srcdst, spec, buffer);
}

/// What a release does to an object that the kit did not allocate.
enum class VkUnownedRelease { KeepKind, ClearKind };

/// Releases an object whose kind is one of `accepted`: frees its block when the kit's create operation
/// allocated it; an object it did not allocate keeps or loses its kind word. Needs only the object header.
template <class T, class... K>
VK_CHECK_INLINE VkStatus vkReleaseObject(void* object, VkUnownedRelease unowned, K... accepted) noexcept {
    if (const VkStatus status = vkCheckPointers(object); status != vkOk)
        return status;
    if (const VkStatus status = vkCheckKind(object, accepted...); status != vkOk)
        return status;
    auto* header = static_cast<VkObjectHeader*>(object);
    if (header->owned != 0) {
        header->kind = vkKindNone;
        vkMemFree(object);
    } else if (unowned == VkUnownedRelease::ClearKind) {
        header->kind = vkKindNone;
    }
    return vkOk;
}

/// Clears the kind word, so that a second release gives -17.
template <class T> VkStatus vkFftFreeVariant(VkFftSpec* spec) noexcept {
    return vkReleaseObject<T>(spec, VkUnownedRelease::ClearKind, vkKindFftSpec);
}

// IIR states.

template <class T>
VkStatus vkIirCreateBiquadVariant(VkIirState** state, const float* taps, int32_t sections,
                                  const float* delay) noexcept {
    if (const VkStatus status = vkCheckPointers(taps, state); status != vkOk)
        return status;
    if (sections <= 0)
        return vkErrIirOrder;
    return vkIirCreateBiquadState<T>(state, taps, sections, delay, IirKindBiquad);
}

template <class T>
VkStatus vkIirCreateBiquad64Variant(VkIirState** state, const double* taps, int32_t sections,
                                    const double* delay) noexcept {
    if (const VkStatus status = vkCheckPointers(taps, state); status != vkOk)
        return status;
    if (sections <= 0)
        return vkErrIirOrder;
    return vkIirCreateBiquad64State<T>(state, taps, sections, delay, IirKindBiquad64);
}

template <class T> VkStatus vkIirSetTapsVariant(const float* taps, VkIirState* state) noexcept {
    if (const VkStatus status = vkCheckPointers(state, taps); status != vkOk)
        return status;
    switch (vkKindOf(state)) {
    case IirKindBiquad:
        return vkIirSetTapsBiquad<T>(taps, state);
    case IirKindBiquadDf1:
        return vkIirSetTapsBiquadAlt<T>(taps, state);
    case IirKindDirect:
        return vkIirSetTapsAr<T>(taps, state);
    default:
        return vkErrContextMismatch;
    }
}

template <class T> VkStatus vkIirSetTaps64Variant(const double* taps, VkIirState* state) noexcept {
    if (const VkStatus status = vkCheckPointers(state, taps); status != vkOk)
        return status;
    switch (vkKindOf(state)) {
    case IirKindBiquad64:
        return vkIirSetTapsBiquad64<T>(taps, state);
    case IirKindDirect64:
        return vkIirSetTapsAr64<T>(taps, state);
    default:
        return vkErrContextMismatch;
    }
}

template <class T>
VkStatus vkIirFilterVariant(const float* src, float* dst, int32_t len, VkIirState* state) noexcept {
    if (const VkStatus status = vkCheckArguments(len, state, src, dst); status != vkOk)
        return status;
    switch (vkKindOf(state)) {
    case IirKindBiquad:
        return vkIirFilterBiquad<T>(src, dst, len, state);
    case IirKindBiquadDf1:
        return vkIirFilterBiquadAlt<T>(src, dst, len, state);
    case IirKindDirect:
        return vkIirFilterAr<T>(src, dst, len, state);
    default:
        return vkErrContextMismatch;
    }
}

template <class T>
VkStatus vkIirFilter64Variant(const float* src, float* dst, int32_t len, VkIirState* state) noexcept {
    if (const VkStatus status = vkCheckArguments(len, state, src, dst); status != vkOk)
        return status;
    switch (vkKindOf(state)) {
    case IirKindBiquad64:
        return vkIirFilterBiquad64<T>(src, dst, len, state);
    case IirKindDirect64:
        return vkIirFilterAr64<T>(src, dst, len, state);
    default:
        return vkErrContextMismatch;
    }
}

template <class T> VkStatus vkIirFreeVariant(VkIirState* state) noexcept {
    return vkReleaseObject<T>(state, VkUnownedRelease::KeepKind, IirKindDirect, IirKindBiquad,
                              IirKindBiquadDf1);
}

template <class T> VkStatus vkIirFree64Variant(VkIirState* state) noexcept {
    return vkReleaseObject<T>(state, VkUnownedRelease::KeepKind, IirKindDirect64, IirKindBiquad64);
}

template <class T> VkStatus vkIirFree64AltVariant(VkIirState* state) noexcept {
    return vkReleaseObject<T>(state, VkUnownedRelease::KeepKind, IirKindOther64A, IirKindOther64B);
}

// Images of 4-byte pixels. Steps are not checked: any value, also 0 or negative, walks the rows by it.

/// -8 for a null pointer, then -6 for a width or a height below 1; then the kernel's -6.
template <class T>
VK_CHECK_INLINE VkStatus vkImageChecks(const void* a, const void* b, int32_t width, int32_t height) noexcept {
    if (const VkStatus status = vkCheckPointers(a, b); status != vkOk)
        return status;
    if (const VkStatus status = vkCheckLength(width); status != vkOk)
        return status;
    return vkCheckLength(height);
}

template <class T>
VkStatus vkImageCopy4Variant(const void* src, int32_t srcStep, void* dst, int32_t dstStep, int32_t width,
                             int32_t height) noexcept {
    if (const VkStatus status = vkImageChecks<T>(src, dst, width, height); status != vkOk)
        return status;
    return vkImageCopy4Kernel<T>(src, srcStep, dst, dstStep, width, height);
}

template <class T>
VkStatus vkImageSet4Variant(const void* pixel, void* dst, int32_t dstStep, int32_t width,
                            int32_t height) noexcept {
    if (const VkStatus status = vkImageChecks<T>(dst, pixel, width, height); status != vkOk)
        return status;
    return vkImageSet4Kernel<T>(pixel, dst, dstStep, width, height);
}
