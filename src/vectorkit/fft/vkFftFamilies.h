#pragma once

// The kernel families that the real-FFT workers (vkFft.h) call, one template per family over the traits
// row T of a processor index. The workers pick them by order and index (VkFftPlan); each family defines
// its members in a header of its own, as templates over T, and index 0's members, a separate scalar
// implementation, are the specialisations declared at the end (vkFftPlain*.cpp). docs/vectorkit.md lists
// which family serves which orders.
//
// Complex data are interleaved floats (real part first), n counting complex points. No kernel checks its
// arguments or returns a status: the workers have checked the specification and the arrays, and pass
// tables built for the same order and a work buffer of the specification's size, 32-byte aligned.
// Kernels allocate nothing and keep no state.

#include "vectorkit/dispatch/vkTraits.h"
#include "vectorkit/fft/vkFftSpec.h"

#include <array>
#include <cstdint>

/// Forward transforms use e^(-2πi/n) and turn by -i; inverse ones use the conjugate factors and +i.
enum class VkFftDirection { Forward, Inverse };

/// A fixed kernel of 1 to 32 points, reading all of its input before it writes (src may be dst).
using VkFftKernel = void (*)(const float* src, float* dst) noexcept;
/// The same, multiplying its result by `scale`.
using VkFftScaledKernel = void (*)(const float* src, float* dst, float scale) noexcept;

/// The fixed kernels of one index and direction, each group by order 0 to 5: real transforms of 2^order
/// floats to or from the packed spectrum, and complex transforms of 2^order points in natural order.
/// The forward kernels use the negative exponent; the inverse ones the positive exponent, unnormalised.
struct VkFftKernelTable {
    std::array<VkFftKernel, 6> real;
    std::array<VkFftScaledKernel, 6> realScaled;
    std::array<VkFftKernel, 6> complex;
    std::array<VkFftScaledKernel, 6> complexScaled;
};

/// The kernel tables of index T.
template <class T> const VkFftKernelTable& vkFftForwardKernels() noexcept;
template <class T> const VkFftKernelTable& vkFftInverseKernels() noexcept;

/// The complete transform of complex orders 6 to the plan's complete limit: natural order in, natural
/// order out, src may be dst. `twiddles` and `bitReverse` are the specification's. Unscaled; the inverse
/// uses the positive exponent.
template <class T>
void vkFftForwardComplex(const float* src, float* dst, int32_t n, const float* twiddles,
                         const int32_t* bitReverse, void* work) noexcept;
template <class T>
void vkFftInverseComplex(const float* src, float* dst, int32_t n, const float* twiddles,
                         const int32_t* bitReverse, void* work) noexcept;

/// The butterfly passes alone, in place, on data already in bit-reversed order (vector indices). The
/// result is interleaved when `interleave` is 1, else in the 4-wide split layout (four real parts, then
/// four imaginary parts per 32 bytes). `work` stages data that is not 16-byte aligned.
template <class T>
void vkFftForwardRadix4Passes(float* data, int32_t n, const float* twiddles, void* work,
                              int32_t interleave) noexcept;
template <class T>
void vkFftInverseRadix4Passes(float* data, int32_t n, const float* twiddles, void* work,
                              int32_t interleave) noexcept;

/// The bit-reversal permutation of n complex points by the specification's permutation table, in place or
/// into a distinct array.
template <class T> void vkFftBitReverseInPlace(float* data, int32_t n, const int32_t* table) noexcept;
template <class T>
void vkFftBitReverseCopy(const float* src, float* dst, int32_t n, const int32_t* table) noexcept;

/// The large-size complex transform of 2^m points, natural order in and out, src may be dst; scaled by the
/// specification's factor when its flag of that direction is set.
template <class T>
void vkFftForwardLarge(const VkFftSpec* spec, const float* src, float* dst, int32_t m, void* work) noexcept;
template <class T>
void vkFftInverseLarge(const VkFftSpec* spec, const float* src, float* dst, int32_t m, void* work) noexcept;

/// The forward split pass: the complex spectrum Z of n points (element 0 already folded into DC and
/// Nyquist, and left alone) into the packed real spectrum of 2n points, in place. The workers pass
/// direction 1 and the specification's forward split table.
template <class T>
void vkFftForwardSplitPass(float* data, int32_t n, int32_t direction, const float* twiddles) noexcept;
/// The inverse split pre-pass: a packed spectrum into 2·Z for elements 1 .. n - 1 (element 0 of dst is
/// the caller's); dst may be src. The workers pass direction -1 and the inverse split table.
template <class T>
void vkFftInverseSplitPass(const float* src, float* dst, int32_t n, int32_t direction,
                           const float* twiddles) noexcept;

// Index 0: scalar code with double intermediates, one rounding per stored value (vkFftPlain*.cpp).

template <> const VkFftKernelTable& vkFftForwardKernels<vk::x87::Traits>() noexcept;
template <> const VkFftKernelTable& vkFftInverseKernels<vk::x87::Traits>() noexcept;
/// Index 0's complete transform: the bit reversal, then the radix-4 passes; no work buffer.
template <>
void vkFftForwardComplex<vk::x87::Traits>(const float* src, float* dst, int32_t n, const float* twiddles,
                                          const int32_t* bitReverse, void* work) noexcept;
template <>
void vkFftInverseComplex<vk::x87::Traits>(const float* src, float* dst, int32_t n, const float* twiddles,
                                          const int32_t* bitReverse, void* work) noexcept;
/// Index 0 permutes by the swap-pair table; the copy needs no table below 8 points.
template <>
void vkFftBitReverseInPlace<vk::x87::Traits>(float* data, int32_t n, const int32_t* table) noexcept;
template <>
void vkFftBitReverseCopy<vk::x87::Traits>(const float* src, float* dst, int32_t n,
                                          const int32_t* table) noexcept;
template <>
void vkFftForwardLarge<vk::x87::Traits>(const VkFftSpec* spec, const float* src, float* dst, int32_t m,
                                        void* work) noexcept;
template <>
void vkFftInverseLarge<vk::x87::Traits>(const VkFftSpec* spec, const float* src, float* dst, int32_t m,
                                        void* work) noexcept;
/// Index 0's split passes read one table pair per bin. A direction of 0 or less (forward) or above 0
/// (inverse) recombines for the transform of the opposite exponent.
template <>
void vkFftForwardSplitPass<vk::x87::Traits>(float* data, int32_t n, int32_t direction,
                                            const float* twiddles) noexcept;
template <>
void vkFftInverseSplitPass<vk::x87::Traits>(const float* src, float* dst, int32_t n, int32_t direction,
                                            const float* twiddles) noexcept;
