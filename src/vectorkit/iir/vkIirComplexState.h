#pragma once

// States with complex taps for complex samples: a direct form of order m or a cascade of biquad sections,
// with complex float taps (IirKindComplexDirect, IirKindComplexBiquad) or complex double ones
// (IirKindComplexDirect64, IirKindComplexBiquad64). Every complex value takes two elements of the tap type,
// real part first, in the regions of an IirState:
//
//   taps          b0 ... bm, a1 ... am (direct) or b0, b1, b2, a1, a2 per section, divided by a0;
//   delayLine     d0 ... dm with dm kept 0 (direct), or s1, s2 per section;
//   sectionTable  the one-sample tables of the complex kernels (vkIirComplex.h, vkIirComplex64.h);
//   feedForward   the taps expanded for the block feed-forward kernels (direct forms);
//   feedback[0]   the look-ahead blocks of the block feedback kernels (direct forms);
//   work, work2   one block of complex feed-forward sums and of complex float outputs (float direct form).
//
// The set-up is the same at every index. Normalising and the tables are computed in double from the
// caller's taps and rounded once to the tap type.

#include "vectorkit/basic/vkCopy.h"
#include "vectorkit/basic/vkFill.h"
#include "vectorkit/dispatch/vkChecks.h"
#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/dispatch/vkVariants.h"
#include "vectorkit/iir/vkIirState.h"

#include <cstdint>

/// The caller's complex taps (b0 ... bm, a0 ... am for a direct form of the state's order; b0 b1 b2 a0 a1
/// a2 per section for a cascade) into a complex state of the matching tap type, with every table. An a0 of
/// 0 gives -10: a direct form before anything is written, a cascade at that section (the sections before
/// it keep their new taps and tables). The delay line is left alone.
VkStatus vkIirSetComplexTaps(const VkComplex32* taps, VkIirState* state) noexcept;
VkStatus vkIirSetComplex64Taps(const VkComplex64* taps, VkIirState* state) noexcept;

/// Whether a kind word is one of the complex kinds with float (E = float) or double taps.
template <class T, class E> VK_CHECK_INLINE bool vkIirIsComplexKind(VkObjectKind kind) noexcept {
    if constexpr (sizeof(E) == sizeof(float))
        return kind == IirKindComplexDirect || kind == IirKindComplexBiquad;
    else
        return kind == IirKindComplexDirect64 || kind == IirKindComplexBiquad64;
}

/// Creation, tap setting and release of the complex kinds, with the checks of the kit's operations: -8 for
/// a null pointer, -25 for an order below 0 or a section count below 1, -17 for another kind, then -9 and
/// -10. C is VkComplex32 or VkComplex64, E the matching float or double.
template <class T, class C, class E> struct VkIirComplexSetUp {
    static VkStatus SetTaps(const C* taps, VkIirState* state) noexcept {
        if constexpr (sizeof(E) == sizeof(float))
            return vkIirSetComplexTaps(taps, state);
        else
            return vkIirSetComplex64Taps(taps, state);
    }

    /// The delay line copied from the caller's (m values, or 2 per section) or cleared, with the copy and
    /// clear of index T; a direct form's last element stays 0.
    static void InitDelayLine(VkIirState* state, const C* delay) noexcept {
        const int32_t elements = 2 * state->delayLength;
        if (elements <= 0)
            return;
        E* line = vkIirRegionsOf<T, E>(state).delayLine;
        if constexpr (sizeof(E) == sizeof(float)) {
            if (delay != nullptr)
                vkCopyVariant<T>(&delay->re, line, elements);
            else
                vkZeroVariant<T>(line, elements);
        } else {
            auto* bits = reinterpret_cast<uint64_t*>(line);
            if (delay != nullptr)
                vkCopy64Variant<T>(reinterpret_cast<const uint64_t*>(delay), bits, elements);
            else
                vkZero64Variant<T>(bits, elements);
        }
    }

    static VkStatus Create(VkIirState** state, const C* taps, int32_t count, const C* delay,
                           VkObjectKind kind) noexcept {
        if (const VkStatus status = vkCheckPointers(taps, state); status != vkOk)
            return status;
        const bool direct = kind == IirKindComplexDirect || kind == IirKindComplexDirect64;
        if (count < (direct ? 0 : 1))
            return vkErrIirOrder;
        return vkIirCreateState<T>(state, kind, count, [&](VkIirState* s) {
            InitDelayLine(s, delay);
            return SetTaps(taps, s);
        });
    }

    static VkStatus CreateDirect(VkIirState** state, const C* taps, int32_t order, const C* delay) noexcept {
        return Create(state, taps, order, delay,
                      sizeof(E) == sizeof(float) ? IirKindComplexDirect : IirKindComplexDirect64);
    }
    static VkStatus CreateBiquad(VkIirState** state, const C* taps, int32_t sections,
                                 const C* delay) noexcept {
        return Create(state, taps, sections, delay,
                      sizeof(E) == sizeof(float) ? IirKindComplexBiquad : IirKindComplexBiquad64);
    }
    static VkStatus SetTapsChecked(const C* taps, VkIirState* state) noexcept {
        if (const VkStatus status = vkCheckPointers(state, taps); status != vkOk)
            return status;
        if (!vkIirIsComplexKind<T, E>(vkKindOf(state)))
            return vkErrContextMismatch;
        return SetTaps(taps, state);
    }
    static VkStatus Free(VkIirState* state) noexcept {
        if constexpr (sizeof(E) == sizeof(float))
            return vkReleaseObject<T>(state, VkUnownedRelease::KeepKind, IirKindComplexDirect,
                                      IirKindComplexBiquad);
        else
            return vkReleaseObject<T>(state, VkUnownedRelease::KeepKind, IirKindComplexDirect64,
                                      IirKindComplexBiquad64);
    }
};

struct VkIirComplexSetUpRow {
    VkStatus (*createDirect)(VkIirState** state, const VkComplex32* taps, int32_t order,
                             const VkComplex32* delay) noexcept;
    VkStatus (*createBiquad)(VkIirState** state, const VkComplex32* taps, int32_t sections,
                             const VkComplex32* delay) noexcept;
    VkStatus (*setTaps)(const VkComplex32* taps, VkIirState* state) noexcept;
    VkStatus (*free)(VkIirState* state) noexcept;
    VkStatus (*createDirect64)(VkIirState** state, const VkComplex64* taps, int32_t order,
                               const VkComplex64* delay) noexcept;
    VkStatus (*createBiquad64)(VkIirState** state, const VkComplex64* taps, int32_t sections,
                               const VkComplex64* delay) noexcept;
    VkStatus (*setTaps64)(const VkComplex64* taps, VkIirState* state) noexcept;
    VkStatus (*free64)(VkIirState* state) noexcept;
};

template <class T> struct VkIirComplexSetUpVariants { static const VkIirComplexSetUpRow row; };

template <class T>
const VkIirComplexSetUpRow VkIirComplexSetUpVariants<T>::row{
    &VkIirComplexSetUp<T, VkComplex32, float>::CreateDirect,
    &VkIirComplexSetUp<T, VkComplex32, float>::CreateBiquad,
    &VkIirComplexSetUp<T, VkComplex32, float>::SetTapsChecked,
    &VkIirComplexSetUp<T, VkComplex32, float>::Free,
    &VkIirComplexSetUp<T, VkComplex64, double>::CreateDirect,
    &VkIirComplexSetUp<T, VkComplex64, double>::CreateBiquad,
    &VkIirComplexSetUp<T, VkComplex64, double>::SetTapsChecked,
    &VkIirComplexSetUp<T, VkComplex64, double>::Free};

extern template struct VkIirComplexSetUpVariants<vk::sse2::Traits>;

/// Index 0 its own row, indices 1 to 5 the SSE2 one: the set-up is the same everywhere.
extern const VkTable<VkIirComplexSetUpRow> vkIirComplexSetUpTable;
