#pragma once

// The double-tap kernels for samples other than float: double, 32-bit and 16-bit integer samples through
// the same states, tables and algorithms as the float kernels of vkIirFilter64.h, and the order-2 forms of
// the feed-forward and feedback kernels for one biquad section. No operation calls them; their row lets
// them be run per index. Indices 1 to 5 share one body; index 0 has none.
//
// The filter's own values are never scaled or limited: the delay line, the feed-forward sums, the outputs
// that the recursion feeds back. Only the samples written out are converted (vkIirSamples64.h), by 2^-k
// with k from -1023 to 1022. The integer steps take the low half of the multiplier's pattern as an
// argument (`scaleLow`; 0 gives exactly 2^-k).

#include "vectorkit/iir/vkIirFilter64.h"

#include <cstdint>

/// The kernels for samples of type S (double, int32_t or int16_t; the order-2 forms also float), under the
/// names of the row. The sample converts on entry; the output of the whole filter (after the last biquad
/// section) converts on exit, an integer one scaled once by 2^-k. The steps take the low half of the
/// multiplier's pattern as `scaleLow`; the feedback kernels use exactly 2^-k.
template <class T, class S> struct VkIirOther64 {
    using Out = VkIirOut64<T, S>;
    using Output = VkIirFeedbackOutput<T, S>;

    static void DirectStep(S x, S* out, VkIirState* state) noexcept {
        Out().One(out, VkIirStep64<T>::Direct(x, state));
    }
    static void DirectStepScaled(S x, S* out, VkIirState* state, uint32_t scaleLow, int32_t k) noexcept {
        Out(k, scaleLow).One(out, VkIirStep64<T>::Direct(x, state));
    }
    /// Also stores the unscaled output at yd, for order 0 too.
    static void DirectStepScaledAndDouble(S x, S* out, double* yd, VkIirState* state, uint32_t scaleLow,
                                          int32_t k) noexcept {
        const double y = VkIirStep64<T>::Direct(x, state);
        VkIirOut64<T, double>().One(yd, y);
        Out(k, scaleLow).One(out, y);
    }
    static void BiquadStep(S x, S* out, VkIirState* state) noexcept {
        Out().One(out, VkIirStep64<T>::Biquad(x, state));
    }
    static void BiquadStepScaled(S x, S* out, VkIirState* state, uint32_t scaleLow, int32_t k) noexcept {
        Out(k, scaleLow).One(out, VkIirStep64<T>::Biquad(x, state));
    }

    /// The order paths and groupings of vkIirFeedForward64; the order-2 form from one section's three pairs.
    static void FeedForward(const S* src, double* w, int32_t count, const double* pairs,
                            int32_t order) noexcept {
        VkIirFeedForward64<T, S>::Run(src, w, count, pairs, order);
    }
    static void BiquadFeedForward(const S* src, double* w, int32_t count, const double* pairs) noexcept {
        VkIirFeedForward64<T, S>::Run(src, w, count, pairs, 2);
    }

    /// The recursion of vkIirFeedback64, dst[m + j] the converted y[m + j] (dst[0 .. m-1] are the caller's);
    /// the order-2 forms take one section's table.
    static void Feedback(const double* w, double* y, int32_t count, const double* table, int32_t order,
                         S* dst, int32_t k) noexcept {
        VkIirFeedback64<T, S>::Run(w, y, count, table, order, Output{dst, Out(k)});
    }
    static void BiquadFeedback(const double* w, double* y, int32_t count, const double* table,
                               S* dst) noexcept {
        VkIirFeedback64<T, S, true>::Run(w, y, count, table, 2, Output{dst, Out()});
    }
    static void BiquadFeedbackScaled(const double* w, double* y, int32_t count, const double* table, S* dst,
                                     int32_t k) noexcept {
        VkIirFeedback64<T, S, true>::Run(w, y, count, table, 2, Output{dst, Out(k)});
    }
    /// Every output in y, which is the output.
    static void BiquadFeedbackDouble(const double* w, double* y, int32_t count,
                                     const double* table) noexcept {
        VkIirFeedback64<T, double, true>::Run(w, y, count, table, 2, VkIirFeedbackOutput<T, void>{});
    }
};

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
    using D = VkIirOther64<T, double>;
    using I32 = VkIirOther64<T, int32_t>;
    using I16 = VkIirOther64<T, int16_t>;
    using F = VkIirOther64<T, float>;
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
                                                  &I32::Feedback,
                                                  &I16::Feedback,
                                                  &D::BiquadFeedbackDouble,
                                                  &F::BiquadFeedback,
                                                  &I32::BiquadFeedbackScaled,
                                                  &I16::BiquadFeedbackScaled};

VK_VARIANTS_IN_INDEX_UNITS(VkIirOther64Kernels);

/// Null at index 0.
extern const VkTable<VkIirOther64Row> vkIirOther64Table;
