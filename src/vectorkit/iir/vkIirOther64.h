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

/// A step's output converted into `out`.
template <class T, class S>
inline void vkIirPut64(S* out, double y, int32_t k = 0, uint32_t low = 0) noexcept {
    VkIirOut64<T, S>(k, low).One(out, y);
}

// Per-sample steps: the sample converted on entry, the filter's output on exit.

template <class T> void vkIirDirectStep64Double(double x, double* out, VkIirState* state) noexcept {
    vkIirPut64<T>(out, VkIirStep64<T>::Direct(x, state));
}
template <class T>
void vkIirDirectStep64Int32(int32_t x, int32_t* out, VkIirState* state, uint32_t scaleLow,
                            int32_t k) noexcept {
    vkIirPut64<T>(out, VkIirStep64<T>::Direct(x, state), k, scaleLow);
}
/// Also stores the unscaled output at yd, for order 0 too.
template <class T>
void vkIirDirectStep64Int32AndDouble(int32_t x, int32_t* out, double* yd, VkIirState* state,
                                     uint32_t scaleLow, int32_t k) noexcept {
    const double y = VkIirStep64<T>::Direct(x, state);
    vkIirPut64<T>(yd, y);
    vkIirPut64<T>(out, y, k, scaleLow);
}
template <class T>
void vkIirDirectStep64Int16(int16_t x, int16_t* out, VkIirState* state, uint32_t scaleLow,
                            int32_t k) noexcept {
    vkIirPut64<T>(out, VkIirStep64<T>::Direct(x, state), k, scaleLow);
}
template <class T>
void vkIirDirectStep64Int16AndDouble(int16_t x, int16_t* out, double* yd, VkIirState* state,
                                     uint32_t scaleLow, int32_t k) noexcept {
    const double y = VkIirStep64<T>::Direct(x, state);
    vkIirPut64<T>(yd, y);
    vkIirPut64<T>(out, y, k, scaleLow);
}
template <class T> void vkIirBiquadStep64Double(double x, double* out, VkIirState* state) noexcept {
    vkIirPut64<T>(out, VkIirStep64<T>::Biquad(x, state));
}
/// The scale applies once, to the last section's output.
template <class T>
void vkIirBiquadStep64Int32(int32_t x, int32_t* out, VkIirState* state, uint32_t scaleLow,
                            int32_t k) noexcept {
    vkIirPut64<T>(out, VkIirStep64<T>::Biquad(x, state), k, scaleLow);
}
template <class T>
void vkIirBiquadStep64Int16(int16_t x, int16_t* out, VkIirState* state, uint32_t scaleLow,
                            int32_t k) noexcept {
    vkIirPut64<T>(out, VkIirStep64<T>::Biquad(x, state), k, scaleLow);
}

// Block feed-forward: the order paths and groupings of vkIirFeedForward64.

template <class T>
void vkIirFeedForward64Int32(const int32_t* src, double* w, int32_t count, const double* pairs,
                             int32_t order) noexcept {
    VkIirFeedForward64<T, int32_t>::Run(src, w, count, pairs, order);
}
template <class T>
void vkIirFeedForward64Int16(const int16_t* src, double* w, int32_t count, const double* pairs,
                             int32_t order) noexcept {
    VkIirFeedForward64<T, int16_t>::Run(src, w, count, pairs, order);
}
/// One biquad section (order 2), from the section's three pairs.
template <class T>
void vkIirBiquadFeedForward64(const float* src, double* w, int32_t count, const double* pairs) noexcept {
    VkIirFeedForward64<T, float>::Run(src, w, count, pairs, 2);
}
template <class T>
void vkIirBiquadFeedForward64Int32(const int32_t* src, double* w, int32_t count,
                                   const double* pairs) noexcept {
    VkIirFeedForward64<T, int32_t>::Run(src, w, count, pairs, 2);
}
template <class T>
void vkIirBiquadFeedForward64Int16(const int16_t* src, double* w, int32_t count,
                                   const double* pairs) noexcept {
    VkIirFeedForward64<T, int16_t>::Run(src, w, count, pairs, 2);
}

// Block feedback: the recursion of vkIirFeedback64, dst[m + j] the converted y[m + j] (dst[0 .. m-1] are the
// caller's). The order-2 forms take one section's table.

template <class T>
void vkIirFeedback64Int32(const double* w, double* y, int32_t count, const double* table, int32_t order,
                          int32_t* dst, int32_t k) noexcept {
    VkIirFeedback64<T, int32_t>::Run(w, y, count, table, order,
                                     VkIirFeedbackOutput<T, int32_t>{dst, VkIirOut64<T, int32_t>(k)});
}
template <class T>
void vkIirFeedback64Int16(const double* w, double* y, int32_t count, const double* table, int32_t order,
                          int16_t* dst, int32_t k) noexcept {
    VkIirFeedback64<T, int16_t>::Run(w, y, count, table, order,
                                     VkIirFeedbackOutput<T, int16_t>{dst, VkIirOut64<T, int16_t>(k)});
}
template <class T>
void vkIirBiquadFeedback64Double(const double* w, double* y, int32_t count, const double* table) noexcept {
    VkIirFeedback64<T, double, true>::Run(w, y, count, table, 2, VkIirFeedbackOutput<T, void>{});
}
template <class T>
void vkIirBiquadFeedback64(const double* w, double* y, int32_t count, const double* table,
                           float* dst) noexcept {
    VkIirFeedback64<T, float, true>::Run(w, y, count, table, 2,
                                         VkIirFeedbackOutput<T, float>{dst, VkIirOut64<T, float>()});
}
template <class T>
void vkIirBiquadFeedback64Int32(const double* w, double* y, int32_t count, const double* table, int32_t* dst,
                                int32_t k) noexcept {
    VkIirFeedback64<T, int32_t, true>::Run(w, y, count, table, 2,
                                           VkIirFeedbackOutput<T, int32_t>{dst, VkIirOut64<T, int32_t>(k)});
}
template <class T>
void vkIirBiquadFeedback64Int16(const double* w, double* y, int32_t count, const double* table, int16_t* dst,
                                int32_t k) noexcept {
    VkIirFeedback64<T, int16_t, true>::Run(w, y, count, table, 2,
                                           VkIirFeedbackOutput<T, int16_t>{dst, VkIirOut64<T, int16_t>(k)});
}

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

template <class T> struct VkIirOther64Kernels { static const VkIirOther64Row row; };

template <class T>
const VkIirOther64Row VkIirOther64Kernels<T>::row{&vkIirDirectStep64Double<T>,
                                                  &vkIirDirectStep64Int32<T>,
                                                  &vkIirDirectStep64Int32AndDouble<T>,
                                                  &vkIirDirectStep64Int16<T>,
                                                  &vkIirDirectStep64Int16AndDouble<T>,
                                                  &vkIirBiquadStep64Double<T>,
                                                  &vkIirBiquadStep64Int32<T>,
                                                  &vkIirBiquadStep64Int16<T>,
                                                  &vkIirFeedForward64Int32<T>,
                                                  &vkIirFeedForward64Int16<T>,
                                                  &vkIirBiquadFeedForward64<T>,
                                                  &vkIirBiquadFeedForward64Int32<T>,
                                                  &vkIirBiquadFeedForward64Int16<T>,
                                                  &vkIirFeedback64Int32<T>,
                                                  &vkIirFeedback64Int16<T>,
                                                  &vkIirBiquadFeedback64Double<T>,
                                                  &vkIirBiquadFeedback64<T>,
                                                  &vkIirBiquadFeedback64Int32<T>,
                                                  &vkIirBiquadFeedback64Int16<T>};

VK_VARIANTS_IN_INDEX_UNITS(VkIirOther64Kernels);

/// Null at index 0.
extern const VkTable<VkIirOther64Row> vkIirOther64Table;
