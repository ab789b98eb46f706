#pragma once

// The IIR family: creation and set-up of states, setting taps, and the float-tap filters, in one row per
// processor index. The double-tap filters (vkIirFilter64) are a family of their own on the same states.

#include "vectorkit/basic/vkCopy.h"
#include "vectorkit/basic/vkFill.h"
#include "vectorkit/dispatch/vkChecks.h"
#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/dispatch/vkVariants.h"
#include "vectorkit/iir/vkIirBiquad.h"
#include "vectorkit/iir/vkIirDirect.h"
#include "vectorkit/iir/vkIirState.h"
#include "vectorkit/iir/vkIirTaps.h"
#include "vectorkit/iir/vkMulConstant.h"

#include <cstdint>

/// How index T divides float taps by a0.
template <class T>
inline constexpr VkIirReciprocal vkIirReciprocalOf =
    T::kIndex == vkIndexX87 ? VkIirReciprocal::Wide : VkIirReciprocal::Float;

// Tap setting by kind.

template <class T> VkStatus vkIirSetTapsBiquad(const float* taps, VkIirState* state) noexcept {
    return vkIirSetBiquadTaps(taps, state, vkIirReciprocalOf<T>);
}
/// Index 0 takes a direct-form-I section whose b0 is 0; the vector indices refuse it as the other biquad
/// kinds do.
template <class T> VkStatus vkIirSetTapsBiquadAlt(const float* taps, VkIirState* state) noexcept {
    return vkIirSetBiquadDf1Taps(taps, state, vkIirReciprocalOf<T>,
                                 T::kIndex == vkIndexX87 ? VkIirZeroB0::Accepted : VkIirZeroB0::Refused);
}
template <class T> VkStatus vkIirSetTapsAr(const float* taps, VkIirState* state) noexcept {
    return vkIirSetDirectTaps(taps, state, vkIirReciprocalOf<T>);
}
template <class T> VkStatus vkIirSetTapsBiquad64(const double* taps, VkIirState* state) noexcept {
    return vkIirSetBiquad64Taps(taps, state);
}
template <class T> VkStatus vkIirSetTapsAr64(const double* taps, VkIirState* state) noexcept {
    return vkIirSetDirect64Taps(taps, state);
}

/// The taps of a new or set-up state, by the routine of its kind.
template <class T> VkStatus vkIirSetTapsOfKind(const void* taps, VkIirState* state) noexcept {
    switch (state->header.kind) {
    case IirKindBiquad:
        return vkIirSetTapsBiquad<T>(static_cast<const float*>(taps), state);
    case IirKindBiquadDf1:
        return vkIirSetTapsBiquadAlt<T>(static_cast<const float*>(taps), state);
    case IirKindDirect:
        return vkIirSetTapsAr<T>(static_cast<const float*>(taps), state);
    case IirKindDirect64:
        return vkIirSetTapsAr64<T>(static_cast<const double*>(taps), state);
    default:
        return vkIirSetTapsBiquad64<T>(static_cast<const double*>(taps), state);
    }
}

/// Set-up and creation of every kind: lay out, initialise the delay line with the copy or clear of the
/// same index, set the taps. The caller's state pointer is written only on success.
template <class T> struct VkIirSetUp {
    static void InitDelayLine(VkIirState* state, const void* delay) noexcept {
        const int32_t n = state->delayLength;
        if (n <= 0)
            return;
        if (vkIirLayoutOf(state->header.kind, 0).elementBytes == 8) {
            auto* line = reinterpret_cast<uint64_t*>(state->d.delayLine);
            if (delay != nullptr)
                vkCopy64Variant<T>(static_cast<const uint64_t*>(delay), line, n);
            else
                vkZero64Variant<T>(line, n);
        } else {
            if (delay != nullptr)
                vkCopyVariant<T>(static_cast<const float*>(delay), state->f.delayLine, n);
            else
                vkZeroVariant<T>(state->f.delayLine, n);
        }
    }

    /// The delay line and the taps of a laid-out state.
    static VkStatus SetUp(VkIirState* state, const void* taps, const void* delay) noexcept {
        InitDelayLine(state, delay);
        return vkIirSetTapsOfKind<T>(taps, state);
    }

    /// In `block`, from its first 32-byte boundary on; the state is not owned.
    static VkStatus Init(VkIirState** state, const void* taps, int32_t count, const void* delay, void* block,
                         VkObjectKind kind) noexcept {
        const auto address = reinterpret_cast<uintptr_t>(block);
        void* start = reinterpret_cast<void*>((address + 31) & ~static_cast<uintptr_t>(31));
        VkIirState* s = vkIirLayOut(start, vkIirLayoutOf(kind, count), kind);
        const VkStatus status = SetUp(s, taps, delay);
        if (status >= 0)
            *state = s;
        return status;
    }

    /// In a block of its own, which the state owns; -9 when it cannot be had.
    static VkStatus Create(VkIirState** state, const void* taps, int32_t count, const void* delay,
                           VkObjectKind kind) noexcept {
        return vkIirCreateState<T>(state, kind, count, [&](VkIirState* s) { return SetUp(s, taps, delay); });
    }
};

template <class T>
VkStatus vkIirCreateBiquadState(VkIirState** state, const float* taps, int32_t sections, const float* delay,
                                VkObjectKind kind) noexcept {
    return VkIirSetUp<T>::Create(state, taps, sections, delay, kind);
}

template <class T>
VkStatus vkIirCreateBiquad64State(VkIirState** state, const double* taps, int32_t sections,
                                  const double* delay, VkObjectKind kind) noexcept {
    return VkIirSetUp<T>::Create(state, taps, sections, delay, kind);
}

// The operations without an entry point: creators of the kinds that no entry creates, the size and the
// set-up in a caller's block, and the multiplication by a constant.

/// -8 for a null out pointer or taps, -25 for a count below `minimum`.
template <class T>
VK_CHECK_INLINE VkStatus vkIirCreateChecks(VkIirState** state, const void* taps, int32_t count,
                                           int32_t minimum) noexcept {
    if (const VkStatus status = vkCheckPointers(taps, state); status != vkOk)
        return status;
    return count < minimum ? vkErrIirOrder : vkOk;
}

/// The double-tap biquad kinds: the created one and the two of the other family.
template <class T> VK_CHECK_INLINE bool vkIirIsBiquad64Kind(VkObjectKind kind) noexcept {
    return kind == IirKindBiquad64 || kind == IirKindOther64A || kind == IirKindOther64B;
}

template <class T>
VkStatus vkIirCreateBiquadDf1Variant(VkIirState** state, const float* taps, int32_t sections,
                                     const float* delay) noexcept {
    if (const VkStatus status = vkIirCreateChecks<T>(state, taps, sections, 1); status != vkOk)
        return status;
    return vkIirCreateBiquadState<T>(state, taps, sections, delay, IirKindBiquadDf1);
}

template <class T>
VkStatus vkIirCreateDirectVariant(VkIirState** state, const float* taps, int32_t order,
                                  const float* delay) noexcept {
    if (const VkStatus status = vkIirCreateChecks<T>(state, taps, order, 0); status != vkOk)
        return status;
    return VkIirSetUp<T>::Create(state, taps, order, delay, IirKindDirect);
}

template <class T>
VkStatus vkIirCreateDirect64Variant(VkIirState** state, const double* taps, int32_t order,
                                    const double* delay) noexcept {
    if (const VkStatus status = vkIirCreateChecks<T>(state, taps, order, 0); status != vkOk)
        return status;
    return VkIirSetUp<T>::Create(state, taps, order, delay, IirKindDirect64);
}

/// A double-tap biquad state of any of the three double biquad kinds; -17 for another kind.
template <class T>
VkStatus vkIirCreateBiquad64OfKindVariant(VkIirState** state, const double* taps, int32_t sections,
                                          const double* delay, VkObjectKind kind) noexcept {
    if (const VkStatus status = vkIirCreateChecks<T>(state, taps, sections, 1); status != vkOk)
        return status;
    if (!vkIirIsBiquad64Kind<T>(kind))
        return vkErrContextMismatch;
    return vkIirCreateBiquad64State<T>(state, taps, sections, delay, kind);
}

/// The bytes of a 32-byte aligned block for a state of `kind` with `count` sections (or of order `count`):
/// -8 for a null size, -17 for a word of no IIR kind, -25 for a count the kind refuses, -9 for a size
/// beyond 32 bits.
template <class T>
VkStatus vkIirGetStateSizeVariant(VkObjectKind kind, int32_t count, int32_t* size) noexcept {
    if (const VkStatus status = vkCheckPointers(size); status != vkOk)
        return status;
    const VkIirLayout layout = vkIirLayoutOf(kind, count);
    if (layout.elementBytes == 0)
        return vkErrContextMismatch;
    const bool direct = kind == IirKindDirect || kind == IirKindDirect64 || kind == IirKindComplexDirect ||
                        kind == IirKindComplexDirect64;
    if (count < (direct ? 0 : 1))
        return vkErrIirOrder;
    const int64_t bytes = vkIirStateBytes(layout);
    if (bytes > INT32_MAX)
        return vkErrMemory;
    *size = static_cast<int32_t>(bytes);
    return vkOk;
}

/// The set-up of a float biquad state (kind `IirKindBiquad` or `IirKindBiquadDf1`) in the caller's block,
/// which must hold the size above from its first 32-byte boundary on; the kit never frees it.
template <class T>
VkStatus vkIirInitBiquadVariant(VkIirState** state, const float* taps, int32_t sections, const float* delay,
                                void* block, VkObjectKind kind) noexcept {
    if (const VkStatus status = vkIirCreateChecks<T>(state, taps, sections, 1); status != vkOk)
        return status;
    if (const VkStatus status = vkCheckPointers(block); status != vkOk)
        return status;
    if (kind != IirKindBiquad && kind != IirKindBiquadDf1)
        return vkErrContextMismatch;
    return VkIirSetUp<T>::Init(state, taps, sections, delay, block, kind);
}

/// The same for the double biquad kinds.
template <class T>
VkStatus vkIirInitBiquad64Variant(VkIirState** state, const double* taps, int32_t sections,
                                  const double* delay, void* block, VkObjectKind kind) noexcept {
    if (const VkStatus status = vkIirCreateChecks<T>(state, taps, sections, 1); status != vkOk)
        return status;
    if (const VkStatus status = vkCheckPointers(block); status != vkOk)
        return status;
    if (!vkIirIsBiquad64Kind<T>(kind))
        return vkErrContextMismatch;
    return VkIirSetUp<T>::Init(state, taps, sections, delay, block, kind);
}

struct VkIirRow {
    VkStatus (*createBiquad)(VkIirState** state, const float* taps, int32_t sections,
                             const float* delay) noexcept;
    VkStatus (*setTaps)(const float* taps, VkIirState* state) noexcept;
    VkStatus (*filter)(const float* src, float* dst, int32_t len, VkIirState* state) noexcept;
    VkStatus (*createBiquad64)(VkIirState** state, const double* taps, int32_t sections,
                               const double* delay) noexcept;
    VkStatus (*setTaps64)(const double* taps, VkIirState* state) noexcept;
    VkStatus (*createBiquadDf1)(VkIirState** state, const float* taps, int32_t sections,
                                const float* delay) noexcept;
    VkStatus (*createDirect)(VkIirState** state, const float* taps, int32_t order,
                             const float* delay) noexcept;
    VkStatus (*createDirect64)(VkIirState** state, const double* taps, int32_t order,
                               const double* delay) noexcept;
    VkStatus (*createBiquad64OfKind)(VkIirState** state, const double* taps, int32_t sections,
                                     const double* delay, VkObjectKind kind) noexcept;
    VkStatus (*getStateSize)(VkObjectKind kind, int32_t count, int32_t* size) noexcept;
    VkStatus (*initBiquad)(VkIirState** state, const float* taps, int32_t sections, const float* delay,
                           void* block, VkObjectKind kind) noexcept;
    VkStatus (*initBiquad64)(VkIirState** state, const double* taps, int32_t sections, const double* delay,
                             void* block, VkObjectKind kind) noexcept;
    VkStatus (*mulConstant)(const float* src, float value, float* dst, int32_t len) noexcept;
};

template <class T> struct VkIirVariants { static const VkIirRow row; };

template <class T>
const VkIirRow VkIirVariants<T>::row{
    &vkIirCreateBiquadVariant<T>,   &vkIirSetTapsVariant<T>,        &vkIirFilterVariant<T>,
    &vkIirCreateBiquad64Variant<T>, &vkIirSetTaps64Variant<T>,      &vkIirCreateBiquadDf1Variant<T>,
    &vkIirCreateDirectVariant<T>,   &vkIirCreateDirect64Variant<T>, &vkIirCreateBiquad64OfKindVariant<T>,
    &vkIirGetStateSizeVariant<T>,   &vkIirInitBiquadVariant<T>,     &vkIirInitBiquad64Variant<T>,
    &vkMulConstantVariant<T>};

VK_VARIANTS_IN_INDEX_UNITS(VkIirVariants);

extern const VkTable<VkIirRow> vkIirTable;

/// The section kernels of the vector indices, which no operation reaches on its own (the pair kernel not
/// at all); index 0 has none (its entry is null).
struct VkIirKernelRow {
    void (*section)(const float* src, float* dst, int32_t len, const float* matrix, float* history) noexcept;
    void (*sectionPair)(const float* src1, const float* src2, float* dst1, float* dst2, int32_t len,
                        const float* matrix1, const float* matrix2, float* history1,
                        float* history2) noexcept;
};

template <class T> struct VkIirKernels { static const VkIirKernelRow row; };

template <class T>
const VkIirKernelRow VkIirKernels<T>::row{&VkIirBiquadSection<T>::Run, &VkIirBiquadSectionPair<T>::Run};

VK_VARIANTS_IN_INDEX_UNITS(VkIirKernels);

extern const VkTable<VkIirKernelRow> vkIirKernelTable;
