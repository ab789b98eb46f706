#pragma once

// The double-tap kernels for samples other than float: double, 32-bit and 16-bit integer samples through
// the same states, tables and algorithms as the float kernels (VkIirKernels64 of vkIirFilter64.h, over
// these sample types), and the order-2 forms of the feed-forward and feedback kernels for one biquad
// section. No operation calls them; their row lets them be run per index. Indices 1 to 5 share one body;
// index 0 has none.
//
// The filter's own values are never scaled or limited: the delay line, the feed-forward sums, the outputs
// that the recursion feeds back. Only the samples written out are converted (vkIirSamples64.h), by 2^-k
// with k from -1023 to 1022. The integer steps take the low half of the multiplier's pattern as an
// argument (`scaleLow`; 0 gives exactly 2^-k).

#include "vectorkit/iir/vkIirFilter64.h"

#include <cstdint>

struct VkIirOther64Row {
    void (*directStep64Double)(double x, double* out, VkIirState* state) noexcept;
    void (*directStep64Int32)(int32_t x, int32_t* out, VkIirState* state, uint32_t scaleLow,
                              int32_t k) noexcept;
    void (*directStep64Int32AndDouble)(int32_t x, int32_t* out, double* yd, VkIirState* state,
                                       uint32_t scaleLow, int32_t k) noexcept;
    void (*directStep64Int16)(int16_t x, int16_t* out, VkIirState* state, uint32_t scaleLow,
                              int32_t k) noexcept;
    void (*directStep64Int16AndDouble)(int16_t x, int16_t* out, double* yd, VkIirState* state,
                                       uint32_t scaleLow, int32_t k) noexcept;
    void (*biquadStep64Double)(double x, double* out, VkIirState* state) noexcept;
    void (*biquadStep64Int32)(int32_t x, int32_t* out, VkIirState* state, uint32_t scaleLow,
                              int32_t k) noexcept;
    void (*biquadStep64Int16)(int16_t x, int16_t* out, VkIirState* state, uint32_t scaleLow,
                              int32_t k) noexcept;
    void (*feedForward64Int32)(const int32_t* src, double* w, int32_t count, const double* pairs,
                               int32_t order) noexcept;
    void (*feedForward64Int16)(const int16_t* src, double* w, int32_t count, const double* pairs,
                               int32_t order) noexcept;
    void (*biquadFeedForward64)(const float* src, double* w, int32_t count, const double* pairs) noexcept;
    void (*biquadFeedForward64Int32)(const int32_t* src, double* w, int32_t count,
                                     const double* pairs) noexcept;
    void (*biquadFeedForward64Int16)(const int16_t* src, double* w, int32_t count,
                                     const double* pairs) noexcept;
    void (*feedback64Int32)(const double* w, double* y, int32_t count, const double* table, int32_t order,
                            int32_t* dst, int32_t k) noexcept;
    void (*feedback64Int16)(const double* w, double* y, int32_t count, const double* table, int32_t order,
                            int16_t* dst, int32_t k) noexcept;
    void (*biquadFeedback64Double)(const double* w, double* y, int32_t count, const double* table) noexcept;
    void (*biquadFeedback64)(const double* w, double* y, int32_t count, const double* table,
                             float* dst) noexcept;
    void (*biquadFeedback64Int32)(const double* w, double* y, int32_t count, const double* table,
                                  int32_t* dst, int32_t k) noexcept;
    void (*biquadFeedback64Int16)(const double* w, double* y, int32_t count, const double* table,
                                  int16_t* dst, int32_t k) noexcept;
};

template <class T> struct VkIirOther64Kernels {
    using D = VkIirKernels64<T, double>;
    using I32 = VkIirKernels64<T, int32_t>;
    using I16 = VkIirKernels64<T, int16_t>;
    using F = VkIirKernels64<T, float>;
    static const VkIirOther64Row row;
};

template <class T>
const VkIirOther64Row VkIirOther64Kernels<T>::row{&D::DirectStep,
                                                  &I32::DirectStepScaled,
                                                  &I32::DirectStepScaledAndDouble,
                                                  &I16::DirectStepScaled,
                                                  &I16::DirectStepScaledAndDouble,
                                                  &D::BiquadStep,
                                                  &I32::BiquadStepScaled,
                                                  &I16::BiquadStepScaled,
                                                  &I32::FeedForward,
                                                  &I16::FeedForward,
                                                  &F::BiquadFeedForward,
                                                  &I32::BiquadFeedForward,
                                                  &I16::BiquadFeedForward,
                                                  &I32::FeedbackScaled,
                                                  &I16::FeedbackScaled,
                                                  &D::BiquadFeedbackDouble,
                                                  &F::BiquadFeedback,
                                                  &I32::BiquadFeedbackScaled,
                                                  &I16::BiquadFeedbackScaled};

VK_VARIANTS_IN_INDEX_UNITS(VkIirOther64Kernels);

/// Null at index 0.
extern const VkTable<VkIirOther64Row> vkIirOther64Table;
