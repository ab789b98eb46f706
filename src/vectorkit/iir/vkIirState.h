#pragma once

// The IIR filter state: one block from vkMemAlloc (or from the caller, for a set-up in place) that holds
// the object header, the normalised taps, the delay line and everything the vector kernels derive from the
// taps. Every kind is laid out by one routine from a description of its regions (VkIirLayout), and every
// processor index gets the same layout and the same tables, so a state may be filtered by any index.

#include "vectorkit/dispatch/vkMemory.h"
#include "vectorkit/dispatch/vkObjects.h"
#include "vectorkit/dispatch/vkStatus.h"

#include <cstdint>

/// Samples per block of the block procedures; the work buffers hold one block.
inline constexpr int32_t vkIirBlockLength = 1024;

/// The regions of a state, all inside its block and 32-byte aligned; a region a kind does not have is
/// null. E is the tap type of the kind: float or double. The complex kinds keep every complex value as two
/// elements, real part first, with tables of their own (vkIirComplexState.h).
template <class E> struct VkIirRegions {
    /// The taps divided by a0. Biquad kinds: b0, b1, b2, a1, a2 per section. Direct forms of order m: b0 ...
    /// bm, then a1 ... am. The a's keep their own sign (they are subtracted).
    E* taps;
    /// The filter memory. Biquad kinds: s1, s2 per section (transposed direct form II); the direct-form-I
    /// kind: x[k-2], x[k-1], y[k-2], y[k-1] per section; direct forms: d0 ... d(m-1) and a last element that
    /// is always 0.
    E* delayLine;
    /// Every numerator tap repeated across a vector: 4 copies of a float tap, 2 of a double tap.
    E* feedForward;
    /// The four-output look-ahead table of the recursion, in its two forms: feedback[d] carries d on the
    /// diagonal of the rows that weigh the feed-forward values (0: the kernel adds all four of them itself,
    /// 1: only the fourth). Biquad kinds: 5 rows of 4 per section; direct forms: m + 3 rows.
    E* feedback[2];
    /// One-sample steps. Float biquad: b0, b1, b2, 0, -a1, -a2, 0, 0 per section; double biquad: b0, b0, b1,
    /// b2, -a1, -a2.
    E* sectionTable;
    /// Float biquad: x[k-2], x[k-1], y[k-2], y[k-1] of the section the block kernel is running; scratch.
    E* blockHistory;
    /// Float biquad kinds: 8 rows of 4 per section giving four outputs of a section from its last two
    /// inputs, four new inputs and its last two outputs.
    E* blockMatrix;
    /// Scratch of one block: the feed-forward values, and the outputs (or the float outputs behind integer
    /// ones) of the block procedures.
    E* work;
    E* work2;
};

/// An IIR filter state. The entry layer reads only the header; the kernels read the rest.
struct VkIirState {
    VkObjectHeader header;
    /// Elements of the delay line that creation copies or clears: 2 per biquad section, 4 per
    /// direct-form-I section, m for a direct form of order m (which reads it as its order).
    int32_t delayLength;
    /// Biquad sections; 0 for the direct forms.
    int32_t sectionCount;
    /// The regions: `f` for the float-tap kinds, `d` for the double-tap kinds.
    union {
        VkIirRegions<float> f;
        VkIirRegions<double> d;
    };
};

/// How many elements of the tap type each region of a state holds (0: none), from the kind and its count.
struct VkIirLayout {
    /// 4 for the float-tap kinds, 8 for the double-tap kinds; 0 for a kind word that is no IIR kind.
    int32_t elementBytes;
    int32_t delayLength;
    int32_t sectionCount;
    int64_t taps;
    int64_t delayLine;
    int64_t feedForward;
    int64_t feedback[2];
    int64_t sectionTable;
    int64_t blockHistory;
    int64_t blockMatrix;
    int64_t work;
    int64_t work2;
};

/// The regions of an IIR kind with `count` biquad sections or, for the direct forms, of order `count`.
VkIirLayout vkIirLayoutOf(VkObjectKind kind, int32_t count) noexcept;

/// The bytes of a block that holds a state of `layout`, from a 32-byte aligned start.
int64_t vkIirStateBytes(const VkIirLayout& layout) noexcept;

/// Lays a state of `layout` out in `block` (32-byte aligned, at least vkIirStateBytes long): the header
/// with `kind` and `owned` 0, the counts and the region pointers. Writes nothing into the regions but the
/// direct forms' last delay-line element, which must stay 0.
VkIirState* vkIirLayOut(void* block, const VkIirLayout& layout, VkObjectKind kind) noexcept;

/// The regions of the tap type E (float or double), for the kernels of traits row T.
template <class T, class E> inline VkIirRegions<E>& vkIirRegionsOf(VkIirState* state) noexcept {
    if constexpr (sizeof(E) == sizeof(float))
        return state->f;
    else
        return state->d;
}

/// A state of `kind` with `count` sections (or of order `count`) in a block of its own, which it owns: -9
/// when the block cannot be had; otherwise `setUp(state)` initialises the laid-out state (delay line and
/// taps) and its status is returned. After a negative one the block is released again and `*state` is not
/// written, so that a caller never holds a released state.
template <class T, class SetUp>
VkStatus vkIirCreateState(VkIirState** state, VkObjectKind kind, int32_t count, SetUp setUp) noexcept {
    const VkIirLayout layout = vkIirLayoutOf(kind, count);
    const int64_t bytes = vkIirStateBytes(layout);
    if (bytes > INT32_MAX)
        return vkErrMemory;
    void* block = vkMemAlloc(static_cast<int32_t>(bytes));
    if (block == nullptr)
        return vkErrMemory;
    VkIirState* created = vkIirLayOut(block, layout, kind);
    const VkStatus status = setUp(created);
    if (status < 0) {
        vkMemFree(block);
        return status;
    }
    created->header.owned = 1;
    *state = created;
    return status;
}
