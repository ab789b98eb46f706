#pragma once

// The symmetric windows, in place: vkWindowBartlett, vkWindowHann and vkWindowBlackman (the general Blackman
// window with alpha -0.16), and the Blackman kernels of the vector indices, which also come out of place and
// for interleaved complex values (vkBlackmanKernelTable), as the Bartlett and Hann windows do on every index
// (vkWindowFormTable).
//
// Element i and element n-1-i are multiplied by the same weight w(i) for i below n/2, so the window is
// symmetric bit for bit; the middle element of an odd length is left as it is. With θ = 2π/(n-1):
//   Bartlett  2i/(n-1)
//   Hann      0.5 - 0.5 cos(iθ)
//   Blackman  (α+1)/2 - 0.5 cos(iθ) - (α/2) cos(2iθ)
// The weights come from recurrences seeded by one or two cosines, in extended precision where they would
// otherwise drift. Which recurrence and precision an index uses decides the last bits of its weights:
// Bartlett {0}, {1-5}; Hann {0}, {1, 3, 4, 5}, {2}; Blackman {0}, {1-5}. The end weights are 0: index 0
// writes the Bartlett ends as 0 and multiplies the others (so an infinite end gives NaN), the vector
// indices multiply every end except Blackman's, which they set to +0.

#include "vectorkit/basic/vkBytes.h"
#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/dispatch/vkVariants.h"

#include <array>
#include <cstdint>

/// The Hann weights of the vector indices: index 2 has a recurrence of its own.
inline constexpr VkIndexGroups vkGroupsHann{0, 1, 2, 1, 1, 1};

template <class T> struct VkWindowSteps {
    using Extended = long double;

    /// Windows with more weight pairs than these switch to one pair at a time in extended precision.
    static constexpr int32_t kBartlettFourWide = 640;
    static constexpr int32_t kRecurrenceFourWide = 512;

    /// cos(k·2π/(n-1)) by the C library in double, the argument formed in extended precision.
    static double Cosine(int32_t n, int32_t k) noexcept {
        const auto argument = static_cast<double>(k * static_cast<Extended>(6.283185307179586) / (n - 1));
        return __builtin_cos(argument);
    }

    /// Multiplies element i from the front and from the back (C floats each, from src to dst) by w.
    template <int C, class W>
    static void Weigh(const float* srcFirst, const float* srcLast, float* dstFirst, float* dstLast, int32_t i,
                      W w) noexcept {
        for (int c = 0; c < C; ++c) {
            vkStoreFloat<T>(dstFirst + C * i + c,
                            static_cast<float>(vkLoadFloat<T>(srcFirst + C * i + c) * w));
            vkStoreFloat<T>(dstLast - C * i + c, static_cast<float>(vkLoadFloat<T>(srcLast - C * i + c) * w));
        }
    }

    /// Copies the middle element of an odd length (C floats), which the weights leave out, from src to a
    /// dst that is not src.
    template <int C> static void CopyMiddle(const float* src, float* dst, int32_t n) noexcept {
        if (src != dst && n % 2 != 0) {
            for (int c = 0; c < C; ++c)
                vkStoreFloat<T>(dst + C * (n / 2) + c, vkLoadFloat<T>(src + C * (n / 2) + c));
        }
    }

    /// The Bartlett window of n elements (C floats each) from src to dst, which may be src.
    template <int C> static void Bartlett(const float* src, float* dst, int32_t n) noexcept {
        const int32_t half = n / 2;
        const float* const srcLast = src + C * (n - 1);
        float* const dstLast = dst + C * (n - 1);
        const auto weigh = [&](int32_t i, auto w) { Weigh<C>(src, srcLast, dst, dstLast, i, w); };
        if constexpr (T::kIndex == vkIndexX87) {
            const Extended step = static_cast<Extended>(2) / (n - 1);
            for (int c = 0; c < C; ++c) {
                vkStoreFloat<T>(dst + c, 0.0f);
                vkStoreFloat<T>(dstLast + c, 0.0f);
            }
            Extended w = step;
            for (int32_t i = 1; i < half; ++i, w += step)
                weigh(i, w);
        } else {
            const auto step = static_cast<float>(static_cast<Extended>(2) / (n - 1));
            int32_t i = 0;
            Extended w = 0;
            if (half <= kBartlettFourWide) {
                // Four weights at a time from (0, 1, 2, 3) steps, each advanced by four steps in float.
                float lanes[4] = {0.0f, step, 2.0f * step, 3.0f * step};
                const float advance = 4.0f * step;
                for (; i + 4 <= half; i += 4) {
                    for (int k = 0; k < 4; ++k) {
                        weigh(i + k, lanes[k]);
                        lanes[k] += advance;
                    }
                }
                w = lanes[0];
            }
            for (; i < half; ++i, w += step)
                weigh(i, w);
        }
        CopyMiddle<C>(src, dst, n);
    }

    /// The Hann window of n elements (C floats each) from src to dst, which may be src.
    template <int C> static void Hann(const float* src, float* dst, int32_t n) noexcept {
        const int32_t half = n / 2;
        const float* const srcLast = src + C * (n - 1);
        float* const dstLast = dst + C * (n - 1);
        const auto weigh = [&](int32_t i, auto w) { Weigh<C>(src, srcLast, dst, dstLast, i, w); };
        const double c = Cosine(n, 1);
        if constexpr (vkGroupsHann[T::kIndex] == 0) {
            // cos(iθ) and sin(iθ) by rotation, from cos θ and sin θ = sqrt(1 - cos² θ).
            const Extended cosine = c;
            const Extended sine = __builtin_sqrtl(1 - cosine * cosine);
            Extended re = 1;
            Extended im = 0;
            for (int32_t i = 0; i < half; ++i) {
                weigh(i, (1 - re) * static_cast<Extended>(0.5));
                const Extended next = cosine * re - sine * im;
                im = cosine * im + sine * re;
                re = next;
            }
        } else if constexpr (vkGroupsHann[T::kIndex] == 1) {
            // g(i) = 0.5 cos(iθ) in double: g(0) to g(3) by the single step, then the even and the odd
            // weights each by g(i + 2) = 2 cos 2θ g(i) - g(i - 2).
            const double twoCos = 2 * c;
            const double twoCos2 = 2 * Cosine(n, 2);
            double g[4];
            g[0] = 0.5;
            g[1] = 0.5 * c;
            g[2] = twoCos * g[1] - g[0];
            g[3] = twoCos * g[2] - g[1];
            double previous[2] = {g[0], g[1]};
            double current[2] = {g[0], g[1]};
            for (int32_t i = 0; i < half; ++i) {
                const int lane = i % 2;
                if (i >= 2 && lane == 0) {
                    for (int l = 0; l < 2; ++l) {
                        const double next = i == 2 ? g[2 + l] : twoCos2 * current[l] - previous[l];
                        previous[l] = current[l];
                        current[l] = next;
                    }
                }
                weigh(i, static_cast<float>(0.5 - current[lane]));
            }
        } else {
            // Index 2: g(i + 1) = 2 cos θ g(i) - g(i - 1) in extended precision; four weights at a time as
            // 0.5 - g rounded to float, in float; long windows entirely in extended precision.
            const Extended twoCos = 2 * static_cast<Extended>(c);
            Extended previous = static_cast<Extended>(0.5) * c;
            Extended g = 0.5;
            for (int32_t i = 0; i < half; ++i) {
                if (half <= kRecurrenceFourWide)
                    weigh(i, 0.5f - static_cast<float>(g));
                else
                    weigh(i, static_cast<Extended>(0.5) - g);
                const Extended next = twoCos * g - previous;
                previous = g;
                g = next;
            }
        }
        CopyMiddle<C>(src, dst, n);
    }

    /// Index 0: cos(iθ) by the rotation of Hann, cos(2iθ) = 2 cos²(iθ) - 1, with (α+1)/2 and α/2 in double.
    static void BlackmanPlain(float* data, int32_t n, float alpha) noexcept {
        const int32_t half = n / 2;
        const Extended cosine = Cosine(n, 1);
        const Extended sine = __builtin_sqrtl(1 - cosine * cosine);
        const Extended a = (static_cast<double>(alpha) + 1) / 2;
        const Extended b = static_cast<double>(alpha) / 2;
        Extended re = 1;
        Extended im = 0;
        for (int32_t i = 0; i < half; ++i) {
            Weigh<1>(data, data + n - 1, data, data + n - 1, i,
                     a - static_cast<Extended>(0.5) * re - b * (2 * re * re - 1));
            const Extended next = cosine * re - sine * im;
            im = cosine * im + sine * re;
            re = next;
        }
    }

    /// The Blackman kernel of the vector indices, C floats per element: g(i) = 0.5 cos(iθ) by
    /// g(i + 1) = d g(i) - g(i - 1) from g(0) = 0.5 and g(-1) = b, where b = 0.5 cos θ and d = 2 cos θ, and
    /// w = (α + 0.5) - g - 4α g². Up to 512 pairs, four weights at a time in float from the float values of
    /// g, and the last one to three from those float values in extended precision; longer windows one pair
    /// at a time in extended precision from the unrounded g. The end elements become +0.
    template <int C>
    static void Blackman(const float* srcFirst, const float* srcLast, float* dstFirst, float* dstLast,
                         float alpha, int32_t half, double b, double d) noexcept {
        const float aHalf = alpha + 0.5f;
        const float minus4a = -4.0f * alpha;
        const Extended fourA = 4 * static_cast<Extended>(alpha);
        Extended previous = b;
        Extended g = 0.5;
        const auto advance = [&]() {
            const Extended next = d * g - previous;
            previous = g;
            g = next;
        };
        int32_t i = 0;
        if (half <= kRecurrenceFourWide) {
            float values[4];
            for (int k = 0; k < 4; ++k, advance())
                values[k] = static_cast<float>(g);
            for (; i + 4 <= half; i += 4) {
                float w[4];
                for (int k = 0; k < 4; ++k)
                    w[k] = (values[k] * values[k]) * minus4a + (aHalf - values[k]);
                for (int k = 0; k < 4; ++k, advance())
                    values[k] = static_cast<float>(g);
                for (int k = 0; k < 4; ++k)
                    Weigh<C>(srcFirst, srcLast, dstFirst, dstLast, i + k, w[k]);
            }
            for (int k = 0; i < half; ++i, ++k) {
                const Extended v = values[k];
                Weigh<C>(srcFirst, srcLast, dstFirst, dstLast, i, (aHalf - v) - fourA * v * v);
            }
        } else {
            for (; i < half; ++i, advance())
                Weigh<C>(srcFirst, srcLast, dstFirst, dstLast, i, (aHalf - g) - fourA * g * g);
        }
        for (int c = 0; c < C; ++c) {
            vkStoreFloat<T>(dstFirst + c, 0.0f);
            vkStoreFloat<T>(dstLast + c, 0.0f);
        }
    }

    /// The copy kernels: the window of `len` elements from src to dst, the middle element of an odd
    /// length copied.
    template <int C>
    static void BlackmanCopy(const float* srcFirst, const float* srcLast, float* dstFirst, float* dstLast,
                             float alpha, int32_t len, double b, double d) noexcept {
        CopyMiddle<C>(srcFirst, dstFirst, len);
        Blackman<C>(srcFirst, srcLast, dstFirst, dstLast, alpha, len / 2, b, d);
    }
};

template <class T>
void vkWindowBlackmanKernel(float* first, float* last, float alpha, int32_t half, double b,
                            double d) noexcept {
    VkWindowSteps<T>::template Blackman<1>(first, last, first, last, alpha, half, b, d);
}

template <class T>
void vkWindowBlackmanCopyKernel(const float* srcFirst, const float* srcLast, float* dstFirst, float* dstLast,
                                float alpha, int32_t len, double b, double d) noexcept {
    VkWindowSteps<T>::template BlackmanCopy<1>(srcFirst, srcLast, dstFirst, dstLast, alpha, len, b, d);
}

/// `first` and `last` point at the first and the last complex pair; both parts of a pair get its weight.
template <class T>
void vkWindowBlackmanComplexKernel(VkComplex32* first, VkComplex32* last, float alpha, int32_t half, double b,
                                   double d) noexcept {
    auto* f = reinterpret_cast<float*>(first);
    auto* l = reinterpret_cast<float*>(last);
    VkWindowSteps<T>::template Blackman<2>(f, l, f, l, alpha, half, b, d);
}

template <class T>
void vkWindowBlackmanComplexCopyKernel(const VkComplex32* srcFirst, const VkComplex32* srcLast,
                                       VkComplex32* dstFirst, VkComplex32* dstLast, float alpha, int32_t len,
                                       double b, double d) noexcept {
    VkWindowSteps<T>::template BlackmanCopy<2>(
        reinterpret_cast<const float*>(srcFirst), reinterpret_cast<const float*>(srcLast),
        reinterpret_cast<float*>(dstFirst), reinterpret_cast<float*>(dstLast), alpha, len, b, d);
}

enum class VkWindowShape { Bartlett, Hann };

/// The Bartlett or Hann window of `len` elements E (floats, or complex pairs whose parts share a weight)
/// from src to dst, which is src for the in-place forms.
template <class T, VkWindowShape W, class E>
void vkWindowFormKernel(const E* src, E* dst, int32_t len) noexcept {
    constexpr int C = sizeof(E) / sizeof(float);
    const auto* from = reinterpret_cast<const float*>(src);
    auto* to = reinterpret_cast<float*>(dst);
    if constexpr (W == VkWindowShape::Bartlett)
        VkWindowSteps<T>::template Bartlett<C>(from, to, len);
    else
        VkWindowSteps<T>::template Hann<C>(from, to, len);
}

template <class T, VkWindowShape W> void vkWindowComplexKernel(VkComplex32* srcdst, int32_t len) noexcept {
    vkWindowFormKernel<T, W, VkComplex32>(srcdst, srcdst, len);
}

template <class T> void vkWindowBartlettKernel(float* srcdst, int32_t len) noexcept {
    vkWindowFormKernel<T, VkWindowShape::Bartlett, float>(srcdst, srcdst, len);
}

template <class T> void vkWindowHannKernel(float* srcdst, int32_t len) noexcept {
    vkWindowFormKernel<T, VkWindowShape::Hann, float>(srcdst, srcdst, len);
}

template <class T> void vkWindowBlackmanGeneralKernel(float* srcdst, int32_t len, float alpha) noexcept {
    using Steps = VkWindowSteps<T>;
    if constexpr (T::kIndex == vkIndexX87) {
        Steps::BlackmanPlain(srcdst, len, alpha);
    } else {
        const double c = Steps::Cosine(len, 1);
        vkWindowBlackmanKernel<T>(srcdst, srcdst + len - 1, alpha, len / 2, 0.5 * c, 2 * c);
    }
}

struct VkWindowRow {
    VkStatus (*bartlett)(float* srcdst, int32_t len) noexcept;
    VkStatus (*hann)(float* srcdst, int32_t len) noexcept;
    VkStatus (*blackman)(float* srcdst, int32_t len) noexcept;
};

/// The Blackman kernels of one vector index. They check nothing: len at least 4, b = 0.5 cos θ and
/// d = 2 cos θ for θ = 2π/(len - 1).
struct VkBlackmanKernelRow {
    void (*inPlace)(float* first, float* last, float alpha, int32_t half, double b, double d) noexcept;
    void (*copy)(const float* srcFirst, const float* srcLast, float* dstFirst, float* dstLast, float alpha,
                 int32_t len, double b, double d) noexcept;
    void (*complex)(VkComplex32* first, VkComplex32* last, float alpha, int32_t half, double b,
                    double d) noexcept;
    void (*complexCopy)(const VkComplex32* srcFirst, const VkComplex32* srcLast, VkComplex32* dstFirst,
                        VkComplex32* dstLast, float alpha, int32_t len, double b, double d) noexcept;
};

/// The Bartlett and Hann windows out of place and over interleaved complex values, which no entry point
/// reaches; every index has them. They check nothing: len at least 4, a copy's arrays do not overlap. The
/// weights are those of the in-place window of the same index, and a copy takes an odd middle unchanged.
struct VkWindowFormRow {
    void (*bartlettCopy)(const float* src, float* dst, int32_t len) noexcept;
    void (*bartlettComplex)(VkComplex32* srcdst, int32_t len) noexcept;
    void (*bartlettComplexCopy)(const VkComplex32* src, VkComplex32* dst, int32_t len) noexcept;
    void (*hannCopy)(const float* src, float* dst, int32_t len) noexcept;
    void (*hannComplex)(VkComplex32* srcdst, int32_t len) noexcept;
    void (*hannComplexCopy)(const VkComplex32* src, VkComplex32* dst, int32_t len) noexcept;
};

template <class T> struct VkWindowVariants {
    static const VkWindowRow row;
    static const VkBlackmanKernelRow blackmanKernels;
    static const VkWindowFormRow forms;
};

template <class T>
const VkWindowRow VkWindowVariants<T>::row{&vkWindowBartlettVariant<T>, &vkWindowHannVariant<T>,
                                           &vkWindowBlackmanVariant<T>};

template <class T>
const VkBlackmanKernelRow VkWindowVariants<T>::blackmanKernels{
    &vkWindowBlackmanKernel<T>, &vkWindowBlackmanCopyKernel<T>, &vkWindowBlackmanComplexKernel<T>,
    &vkWindowBlackmanComplexCopyKernel<T>};

template <class T>
const VkWindowFormRow VkWindowVariants<T>::forms{&vkWindowFormKernel<T, VkWindowShape::Bartlett, float>,
                                                 &vkWindowComplexKernel<T, VkWindowShape::Bartlett>,
                                                 &vkWindowFormKernel<T, VkWindowShape::Bartlett, VkComplex32>,
                                                 &vkWindowFormKernel<T, VkWindowShape::Hann, float>,
                                                 &vkWindowComplexKernel<T, VkWindowShape::Hann>,
                                                 &vkWindowFormKernel<T, VkWindowShape::Hann, VkComplex32>};

VK_VARIANTS_IN_INDEX_UNITS(VkWindowVariants);

extern const VkTable<VkWindowRow> vkWindowTable;

/// The Blackman kernels by processor index; index 0 computes its window inline and has none (null).
extern const std::array<const VkBlackmanKernelRow*, vkIndexCount> vkBlackmanKernelTable;

/// The other windows' forms by processor index.
extern const std::array<const VkWindowFormRow*, vkIndexCount> vkWindowFormTable;
