#pragma once

// The kernels below the entry layer, one template per family over the traits row T of a processor index
// (vkTraits.h). The checked variants of vkVariants.h call them after every argument check has passed:
// pointers are not null, lengths are at least 1 (3 for the windows), modes and kinds are valid. Kernels
// check nothing, return nothing unless said, and leave the floating-point control registers alone.
// Each family's unit defines its templates; the index-0 member is the plain scalar code (vkF32Wide
// lanes), and a family whose results differ by index picks its arithmetic through VkIndexGroups.
// Byte counts are size_t, so that a length up to the largest int32_t never overflows on the way.

#include "vectorkit/dispatch/vkObjects.h"
#include "vectorkit/dispatch/vkStatus.h"

#include <cstddef>
#include <cstdint>

// Fill, zero, copy, move.

/// dst[i] = the 32-bit pattern `bits`.
template <class T> void vkSetKernel(uint32_t bits, float* dst, int32_t len) noexcept;
/// dst[i] = `value`, an 8-byte pattern.
template <class T> void vkSet64Kernel(uint64_t value, uint64_t* dst, int32_t len) noexcept;
/// Clears `bytes` bytes.
template <class T> void vkZeroBytesKernel(void* dst, size_t bytes) noexcept;
/// Copies `bytes` bytes between arrays that do not overlap (identical ones are left as they are). Streaming
/// stores for copies larger than `vkGetCacheSize` allows.
template <class T> void vkCopyBytesKernel(const void* src, void* dst, size_t bytes) noexcept;
/// Copies `bytes` bytes as if through a temporary: any overlap.
template <class T> void vkMoveBytesKernel(const void* src, void* dst, size_t bytes) noexcept;

// Element-wise arithmetic; in place where source and destination are one array.

template <class T> void vkAddKernel(const float* src1, const float* src2, float* dst, int32_t len) noexcept;
template <class T> void vkAddInPlaceKernel(const float* src, float* srcdst, int32_t len) noexcept;
template <class T> void vkAddConstantKernel(const float* src, float value, float* dst, int32_t len) noexcept;
template <class T> void vkAddConstantInPlaceKernel(float value, float* srcdst, int32_t len) noexcept;
/// dst = src2 - src1.
template <class T> void vkSubKernel(const float* src1, const float* src2, float* dst, int32_t len) noexcept;
/// srcdst = srcdst - src.
template <class T> void vkSubInPlaceKernel(const float* src, float* srcdst, int32_t len) noexcept;
/// srcdst += src1 × src2 in index order, also where srcdst overlaps a source.
template <class T>
void vkAddProductKernel(const float* src1, const float* src2, float* srcdst, int32_t len) noexcept;
template <class T> void vkMulConstantInPlaceKernel(float value, float* srcdst, int32_t len) noexcept;
template <class T> void vkMulConstantKernel(const float* src, float value, float* dst, int32_t len) noexcept;
/// dst = src × src; src may be dst.
template <class T> void vkSquareKernel(const float* src, float* dst, int32_t len) noexcept;
/// srcdst = src when src > srcdst.
template <class T> void vkMaxEveryInPlaceKernel(const float* src, float* srcdst, int32_t len) noexcept;
/// `greater` 0: every element below `level` becomes `level`; 1: every element above it.
template <class T> void vkThresholdKernel(float level, float* srcdst, int32_t len, int32_t greater) noexcept;
template <class T> void vkConvertInt16ToFloatKernel(const int16_t* src, float* dst, int32_t len) noexcept;
template <class T> void vkConvertInt32ToFloatKernel(const int32_t* src, float* dst, int32_t len) noexcept;
/// dst = src with the sign bit cleared; src may be dst.
template <class T> void vkAbsKernel(const float* src, float* dst, int32_t len) noexcept;
/// dst[len - 1 - i] = src[i]; the arrays do not overlap.
template <class T> void vkReverseKernel(const int32_t* src, int32_t* dst, int32_t len) noexcept;
template <class T> void vkReverseInPlaceKernel(int32_t* srcdst, int32_t len) noexcept;

// Reductions.

template <class T>
void vkDotProductKernel(const float* src1, const float* src2, int32_t len, float* result) noexcept;
template <class T> void vkMaxKernel(const float* src, int32_t len, float* max) noexcept;
template <class T> void vkMinKernel(const float* src, int32_t len, float* min) noexcept;
template <class T> void vkMinMaxKernel(const float* src, int32_t len, float* min, float* max) noexcept;
/// The largest (smallest) of `count` elements, a positive multiple of 8, at a 16-byte aligned `src`.
template <class T> void vkMaxBlockKernel(const float* src, int32_t count, float* max) noexcept;
template <class T> void vkMinBlockKernel(const float* src, int32_t count, float* min) noexcept;
/// The index of the first of `count` elements at a 16-byte aligned `src` whose 32-bit pattern equals
/// `*value`'s, or `count` when none does (with denormals read as zero a block's extreme may not occur).
template <class T>
int32_t vkFindFirstEqualKernel(const float* src, int32_t count, const float* value) noexcept;

// Complex operations and windows.

template <class T>
void vkMulComplexKernel(const VkComplex32* src1, const VkComplex32* src2, VkComplex32* dst,
                        int32_t len) noexcept;
template <class T> void vkMagnitudeKernel(const VkComplex32* src, float* dst, int32_t len) noexcept;
/// dst = atan2(im, re) in radians.
template <class T> void vkPhaseKernel(const VkComplex32* src, float* dst, int32_t len) noexcept;
/// The windows in place, for a length above 3.
template <class T> void vkWindowBartlettKernel(float* srcdst, int32_t len) noexcept;
template <class T> void vkWindowHannKernel(float* srcdst, int32_t len) noexcept;
/// The general Blackman window (alpha + 1)/2 - 0.5 cos(iθ) - (alpha/2) cos(2iθ).
template <class T> void vkWindowBlackmanGeneralKernel(float* srcdst, int32_t len, float alpha) noexcept;

// The real FFT: set-up and workers. The set-up and the workers return their own statuses (-9 and those of
// the set-up); the specification begins with a VkObjectHeader of kind vkKindFftSpec.

/// Sizes, allocates and builds a specification for a checked order (0 to 27) and flag (1, 2, 4, 8), and
/// stores it through `spec` only on success.
template <class T>
VkStatus vkFftCreateKernel(VkFftSpec** spec, int32_t order, int32_t flag, int32_t hint) noexcept;
/// The transforms from src to dst (the entry points pass one array); a null buffer makes the worker
/// allocate and release its own.
template <class T>
VkStatus vkFftForwardKernel(const float* src, float* dst, const VkFftSpec* spec, void* buffer) noexcept;
template <class T>
VkStatus vkFftInverseKernel(const float* src, float* dst, const VkFftSpec* spec, void* buffer) noexcept;
/// The work-buffer bytes a specification needs (0 or less: none).
template <class T> int32_t vkFftWorkBufferBytes(const VkFftSpec* spec) noexcept;

// IIR states: creation, tap setting and the filter drivers by kind; the state begins with a VkObjectHeader.

template <class T>
VkStatus vkIirCreateBiquadState(VkIirState** state, const float* taps, int32_t sections, const float* delay,
                                VkObjectKind kind) noexcept;
template <class T>
VkStatus vkIirCreateBiquad64State(VkIirState** state, const double* taps, int32_t sections,
                                  const double* delay, VkObjectKind kind) noexcept;
template <class T> VkStatus vkIirSetTapsBiquad(const float* taps, VkIirState* state) noexcept;
template <class T> VkStatus vkIirSetTapsBiquadAlt(const float* taps, VkIirState* state) noexcept;
template <class T> VkStatus vkIirSetTapsAr(const float* taps, VkIirState* state) noexcept;
template <class T> VkStatus vkIirSetTapsBiquad64(const double* taps, VkIirState* state) noexcept;
template <class T> VkStatus vkIirSetTapsAr64(const double* taps, VkIirState* state) noexcept;
template <class T>
VkStatus vkIirFilterBiquad(const float* src, float* dst, int32_t len, VkIirState* state) noexcept;
template <class T>
VkStatus vkIirFilterBiquadAlt(const float* src, float* dst, int32_t len, VkIirState* state) noexcept;
template <class T>
VkStatus vkIirFilterAr(const float* src, float* dst, int32_t len, VkIirState* state) noexcept;
template <class T>
VkStatus vkIirFilterBiquad64(const float* src, float* dst, int32_t len, VkIirState* state) noexcept;
template <class T>
VkStatus vkIirFilterAr64(const float* src, float* dst, int32_t len, VkIirState* state) noexcept;

// Images of 4-byte pixels: a rectangle given by its first pixel's address and a row step in bytes of either
// sign. Both return -6 for a rectangle whose rows are longer than the address space, which writes nothing.

template <class T>
VkStatus vkImageCopy4Kernel(const void* src, int32_t srcStep, void* dst, int32_t dstStep, int32_t width,
                            int32_t height) noexcept;
/// Every pixel set to the 4 bytes at `pixel`, read once before any is written.
template <class T>
VkStatus vkImageSet4Kernel(const void* pixel, void* dst, int32_t dstStep, int32_t width,
                           int32_t height) noexcept;
