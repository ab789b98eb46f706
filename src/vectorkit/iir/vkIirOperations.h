#pragma once

// The IIR operations that have no entry point: the kit's own code and its tests call them. Like the entry
// points they run the variant of the current processor index and check their arguments (-8 for a null
// pointer first, then -25 for a count out of range, -17 for a kind word outside the operation's kinds).

#include "vectorkit/dispatch/vkObjects.h"
#include "vectorkit/dispatch/vkStatus.h"

#include <cstdint>

/// A biquad cascade in direct form I with float taps (b0 b1 b2 a0 a1 a2 per section; a0 = 0 gives -10, and
/// so does b0 = 0 at indices 1 to 5; a section whose a0 is exactly 1 keeps its taps as given) and an
/// optional initial history of 4 × sections values: x[k-2], x[k-1], y[k-2], y[k-1] per section. Released by
/// vkIirFree.
VkStatus vkIirCreateBiquadDf1(VkIirState** state, const float* taps, int32_t sections,
                              const float* delay) noexcept;
/// A direct form of order 0 or more with float taps (b0 ... bm, a0 ... am) and an optional initial delay
/// line of `order` values. Released by vkIirFree.
VkStatus vkIirCreateDirect(VkIirState** state, const float* taps, int32_t order, const float* delay) noexcept;
/// The same with double taps and delay line, for float data. Released by vkIirFree64.
VkStatus vkIirCreateDirect64(VkIirState** state, const double* taps, int32_t order,
                             const double* delay) noexcept;
/// A double-tap biquad state of kind IirKindBiquad64, IirKindOther64A or IirKindOther64B (the last without a
/// second work buffer).
VkStatus vkIirCreateBiquad64OfKind(VkIirState** state, const double* taps, int32_t sections,
                                   const double* delay, VkObjectKind kind) noexcept;
/// The bytes a state of `kind` with `count` sections (or of order `count`) takes from a 32-byte boundary;
/// -9 when that does not fit 32 bits.
VkStatus vkIirGetStateSize(VkObjectKind kind, int32_t count, int32_t* size) noexcept;
/// A float biquad state (IirKindBiquad or IirKindBiquadDf1) set up in the caller's block, from its first
/// 32-byte boundary on; the state is not owned, so the release only checks it.
VkStatus vkIirInitBiquad(VkIirState** state, const float* taps, int32_t sections, const float* delay,
                         void* block, VkObjectKind kind) noexcept;
/// The same for the double biquad kinds.
VkStatus vkIirInitBiquad64(VkIirState** state, const double* taps, int32_t sections, const double* delay,
                           void* block, VkObjectKind kind) noexcept;
/// dst = src × value; a value of 1 copies, 0 clears; -8, -6 as the general rule.
VkStatus vkMulConstant(const float* src, float value, float* dst, int32_t len) noexcept;

// States with complex taps for complex samples (vkIirComplexState.h); their kernels have no operation.

/// A direct form of order 0 or more with complex float taps (b0 ... bm, a0 ... am) and an optional initial
/// delay line of `order` complex values; a0 = 0 gives -10.
VkStatus vkIirCreateComplexDirect(VkIirState** state, const VkComplex32* taps, int32_t order,
                                  const VkComplex32* delay) noexcept;
/// A cascade of biquad sections with complex float taps (b0 b1 b2 a0 a1 a2 each) and an optional initial
/// delay line of s1, s2 per section.
VkStatus vkIirCreateComplexBiquad(VkIirState** state, const VkComplex32* taps, int32_t sections,
                                  const VkComplex32* delay) noexcept;
/// New taps for a state of either complex float kind; the delay line stays. -17 for another kind.
VkStatus vkIirSetTapsComplex(const VkComplex32* taps, VkIirState* state) noexcept;
/// Releases a state of either complex float kind; -17 for another kind.
VkStatus vkIirFreeComplex(VkIirState* state) noexcept;
/// The same four with complex double taps and delay line.
VkStatus vkIirCreateComplexDirect64(VkIirState** state, const VkComplex64* taps, int32_t order,
                                    const VkComplex64* delay) noexcept;
VkStatus vkIirCreateComplexBiquad64(VkIirState** state, const VkComplex64* taps, int32_t sections,
                                    const VkComplex64* delay) noexcept;
VkStatus vkIirSetTapsComplex64(const VkComplex64* taps, VkIirState* state) noexcept;
VkStatus vkIirFreeComplex64(VkIirState* state) noexcept;
