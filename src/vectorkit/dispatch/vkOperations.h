#pragma once

// The kit's entry points. Each loads `vkCpuIndex` and runs the variant of that index from its table; the
// variants check their arguments (vkVariants.h) and return a status of vkStatus.h. Arrays hold at least
// `len` elements (complex arrays `len` pairs); only vkMove and vkAddProduct accept partly overlapping
// arrays, vkSquare also one array as source and destination. A refused call writes nothing.

#include "vectorkit/dispatch/vkObjects.h"
#include "vectorkit/dispatch/vkStatus.h"

#include <cstdint>

// Fill, zero, copy, move.

/// dst[i] = value, bit for bit (-0 and NaN payloads arrive unchanged).
VkStatus vkSet(float value, float* dst, int32_t len) noexcept;
/// dst[i] = value, an 8-byte pattern.
VkStatus vkSet64(uint64_t value, uint64_t* dst, int32_t len) noexcept;
/// len × 4 bytes set to zero.
VkStatus vkZero(float* dst, int32_t len) noexcept;
/// len × 8 bytes set to zero.
VkStatus vkZero64(uint64_t* dst, int32_t len) noexcept;
/// len 32-bit elements copied unchanged; the arrays must not overlap.
VkStatus vkCopy(const float* src, float* dst, int32_t len) noexcept;
/// As vkCopy, for any overlap.
VkStatus vkMove(const float* src, float* dst, int32_t len) noexcept;

// Images of 4-byte pixels, moved as opaque values: a rectangle of `width` pixels by `height` rows, given by
// the address of its first pixel and a row step in bytes. Steps are not checked; a negative one walks the
// rows upward in memory. Overlapping rectangles have no defined result.

/// Copies the rectangle. -8 for a null pointer, then -6 for a width or height below 1 (or for rows longer
/// than the address space).
VkStatus vkImageCopy4(const void* src, int32_t srcStep, void* dst, int32_t dstStep, int32_t width,
                      int32_t height) noexcept;
/// Sets every pixel of the rectangle to the 4 bytes at `pixel`, in their memory order. -8, -6 as above.
VkStatus vkImageSet4(const void* pixel, void* dst, int32_t dstStep, int32_t width, int32_t height) noexcept;

// Element-wise operations.

VkStatus vkAdd(const float* src1, const float* src2, float* dst, int32_t len) noexcept;
/// srcdst += src.
VkStatus vkAddInPlace(const float* src, float* srcdst, int32_t len) noexcept;
/// dst = src + value; a value of 0 copies.
VkStatus vkAddConstant(const float* src, float value, float* dst, int32_t len) noexcept;
/// srcdst += value; a value of 0 leaves the data untouched.
VkStatus vkAddConstantInPlace(float value, float* srcdst, int32_t len) noexcept;
/// dst = src2 - src1 (note the order).
VkStatus vkSub(const float* src1, const float* src2, float* dst, int32_t len) noexcept;
/// srcdst -= src.
VkStatus vkSubInPlace(const float* src, float* srcdst, int32_t len) noexcept;
/// srcdst ×= value; 1 leaves the data untouched, 0 writes +0 everywhere.
VkStatus vkMulConstantInPlace(float value, float* srcdst, int32_t len) noexcept;
/// srcdst += src1 × src2, element by element in index order, also where srcdst overlaps a source.
VkStatus vkAddProduct(const float* src1, const float* src2, float* srcdst, int32_t len) noexcept;
/// dst = src × src; src may be dst.
VkStatus vkSquare(const float* src, float* dst, int32_t len) noexcept;
VkStatus vkSquareInPlace(float* srcdst, int32_t len) noexcept;
/// srcdst = the larger of src and srcdst.
VkStatus vkMaxEveryInPlace(const float* src, float* srcdst, int32_t len) noexcept;
/// Every element below `level` becomes `level`.
VkStatus vkThresholdBelowInPlace(float* srcdst, int32_t len, float level) noexcept;
/// Exact.
VkStatus vkConvertInt16ToFloat(const int16_t* src, float* dst, int32_t len) noexcept;
/// Rounded to nearest.
VkStatus vkConvertInt32ToFloat(const int32_t* src, float* dst, int32_t len) noexcept;

// Reductions.

/// result = the sum of src1 × src2.
VkStatus vkDotProduct(const float* src1, const float* src2, int32_t len, float* result) noexcept;
VkStatus vkMax(const float* src, int32_t len, float* max) noexcept;
VkStatus vkMinMax(const float* src, int32_t len, float* min, float* max) noexcept;
/// The largest element and the smallest index at which it occurs; `index` may be null (then only the
/// maximum, as vkMax).
VkStatus vkMaxIndex(const float* src, int32_t len, float* max, int32_t* index) noexcept;

// Complex operations.

VkStatus vkMulComplex(const VkComplex32* src1, const VkComplex32* src2, VkComplex32* dst,
                      int32_t len) noexcept;
/// dst = the square root of re² + im².
VkStatus vkMagnitude(const VkComplex32* src, float* dst, int32_t len) noexcept;
/// dst = atan2(im, re), in radians from -π to π.
VkStatus vkPhase(const VkComplex32* src, float* dst, int32_t len) noexcept;

// Windows, in place: a length below 3 gives -6; a length of 3 gives {0, x, 0}.

VkStatus vkWindowBartlett(float* srcdst, int32_t len) noexcept;
/// 0.42 - 0.5 cos + 0.08 cos.
VkStatus vkWindowBlackman(float* srcdst, int32_t len) noexcept;
VkStatus vkWindowHann(float* srcdst, int32_t len) noexcept;

// The real FFT.

/// A new specification of 2^order real points through `spec`; -8, -15 (order), -16 (flag), -9.
VkStatus vkFftCreate(VkFftSpec** spec, int32_t order, int32_t flag, int32_t hint) noexcept;
/// The bytes of the work buffer a transform needs, 32 more than the specification's own need so that the
/// transform can align it; 0 when it needs none.
VkStatus vkFftGetBufferSize(const VkFftSpec* spec, int32_t* size) noexcept;
/// Forward real FFT in place into the packed spectrum; a null buffer makes the transform allocate its own.
VkStatus vkFftForward(float* srcdst, const VkFftSpec* spec, void* buffer) noexcept;
/// Inverse real FFT in place from the packed spectrum.
VkStatus vkFftInverse(float* srcdst, const VkFftSpec* spec, void* buffer) noexcept;
/// Clears the specification's kind and releases it when vkFftCreate made it.
VkStatus vkFftFree(VkFftSpec* spec) noexcept;

// IIR filters.

/// A biquad cascade of `sections` sections with float taps (b0 b1 b2 a0 a1 a2 each) and an optional
/// initial delay line of 2 × sections values.
VkStatus vkIirCreateBiquad(VkIirState** state, const float* taps, int32_t sections,
                           const float* delay) noexcept;
VkStatus vkIirSetTaps(const float* taps, VkIirState* state) noexcept;
VkStatus vkIirFilter(const float* src, float* dst, int32_t len, VkIirState* state) noexcept;
/// The same with double taps and delay line, for float data.
VkStatus vkIirCreateBiquad64(VkIirState** state, const double* taps, int32_t sections,
                             const double* delay) noexcept;
VkStatus vkIirSetTaps64(const double* taps, VkIirState* state) noexcept;
VkStatus vkIirFilter64(const float* src, float* dst, int32_t len, VkIirState* state) noexcept;
/// Release a state of a float-tap kind, of a double-tap kind, of another double-tap family; a state the
/// kit did not allocate is only checked.
VkStatus vkIirFree(VkIirState* state) noexcept;
VkStatus vkIirFree64(VkIirState* state) noexcept;
VkStatus vkIirFree64Alt(VkIirState* state) noexcept;
