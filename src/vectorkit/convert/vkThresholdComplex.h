#pragma once

// The threshold unit on complex vectors of int16, float and double parts. An element is compared by its
// squared magnitude p = re² + im² against L² = level² (float and double in their own precision, int16
// exactly): the greater-than form rescales every element with p > L² to the magnitude level, the less-than
// form every element with p < L², both keeping the phase; the value forms store a given complex value in
// place of such elements. Elements with p = L² never change. None of these kernels has an entry point;
// they are reached through vkThresholdComplexTable.
//
// Rescaling factors:
// - complex double: sqrt(L² / p) in double precision;
// - complex float: level·y·(3 - p·y²)/2 in single precision, y the processor's reciprocal-square-root
//   estimate of p: one Newton step, so the last bits depend on the processor. Index 0 takes level/|c| in
//   double instead;
// - complex int16: f = sqrt(L² / p) in double; each part c becomes sign(c)·trunc(|c|·f + k), at most 32767
//   in magnitude, with k = 1.25e-11 in the greater-than form (rounding down with a small tolerance) and just
//   below 1 in the less-than form (rounding up); a part 0 stays 0.
// In the less-than form a zero element becomes (level, 0) (for complex float the imaginary zero keeps its
// sign). Where p overflows or underflows its precision although the element is finite and not zero, the
// element is scaled by level/|c| computed without overflow, so that it still comes out at the level's
// magnitude, and an element with an infinite part in the greater-than form comes out at the level along
// the direction of its infinite parts. NaN parts and a NaN level select nothing.
//
// The complex float rescaling kernels take the greater-than form only for greater == 1, the others for any
// non-zero value. Sources may be their destinations; no alignment is required.

#include "vectorkit/convert/vkThresholdLanes.h"
#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/dispatch/vkVariants.h"

#include <immintrin.h>

#include <cstdint>
#include <cstring>

/// Complex float rescaling: index 0 exact, the others by the reciprocal-square-root estimate.
inline constexpr VkIndexGroups vkGroupsThresholdComplexFloat = vkGroupsPlainAndVector;

template <class T> struct VkThresholdComplexSteps {
    static constexpr double kDownTolerance = 1.25e-11;
    static constexpr uint64_t kUpToleranceBits = 0x3FEFFFFFFFFA4190; // 0.9999999999582077
    static constexpr float kSmallestNormal = 0x1p-126f;
    static constexpr double kSmallestNormalDouble = 0x1p-1022;

    static bool Selected(auto p, auto l2, bool greater) noexcept { return greater ? p > l2 : p < l2; }

    // Complex int16.

    static int64_t Power(VkComplex16 c) noexcept { return int64_t{c.re} * c.re + int64_t{c.im} * c.im; }

    static int16_t RescalePart(int16_t c, double f, double k) noexcept {
        if (c == 0)
            return 0;
        const double magnitude = (c < 0 ? -static_cast<double>(c) : static_cast<double>(c)) * f + k;
        const auto part = magnitude >= 32767.0 ? int32_t{32767} : static_cast<int32_t>(magnitude);
        return static_cast<int16_t>(c < 0 ? -part : part);
    }

    static VkComplex16 Rescale(VkComplex16 c, int16_t level, int64_t l2, int64_t p, bool greater) noexcept {
        if (p == 0)
            return {level, 0};
        const double f = __builtin_sqrt(static_cast<double>(l2) / static_cast<double>(p));
        const double k = greater ? kDownTolerance : __builtin_bit_cast(double, kUpToleranceBits);
        return {RescalePart(c.re, f, k), RescalePart(c.im, f, k)};
    }

    /// The elements of a block of four whose squared magnitude is selected: all ones in their lanes.
    static __m128i SelectionInt16(__m128i x, __m128i l2, bool greater) noexcept {
        // p = re² + im² in 32 bits is exact as an unsigned number (up to 2^31): compare unsigned.
        const __m128i flip = _mm_set1_epi32(INT32_MIN);
        const __m128i p = _mm_xor_si128(_mm_madd_epi16(x, x), flip);
        const __m128i limit = _mm_xor_si128(l2, flip);
        return greater ? _mm_cmpgt_epi32(p, limit) : _mm_cmplt_epi32(p, limit);
    }
    static int BitsOf(__m128i lanes) noexcept { return _mm_movemask_ps(_mm_castsi128_ps(lanes)); }

    // Complex float.

    static float PowerOf(float re, float im) noexcept { return re * re + im * im; }

    /// The direction of an element with an infinite part: ±1 for the infinite parts, a zero of the same
    /// sign for the finite ones.
    template <class E> static void Direction(E& re, E& im) noexcept {
        if (__builtin_isinf(re) || __builtin_isinf(im)) {
            re = __builtin_copysign(__builtin_isinf(re) ? E(1) : E(0), re);
            im = __builtin_copysign(__builtin_isinf(im) ? E(1) : E(0), im);
        }
    }

    /// level / |c| in double, for index 0 and where the estimate cannot serve.
    static VkComplex32 RescaleExactly(VkComplex32 c, float level) noexcept {
        double re = c.re;
        double im = c.im;
        Direction(re, im);
        const double f = static_cast<double>(level) / __builtin_sqrt(re * re + im * im);
        return {static_cast<float>(re * f), static_cast<float>(im * f)};
    }

    /// The estimated factor of one element, as the vector lanes compute it.
    static float Factor(float p, float level) noexcept {
        const float y = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(p)));
        return level * y * (3.0f - p * y * y) * 0.5f;
    }
    static __m128 Factor(__m128 p, __m128 level) noexcept {
        const __m128 y = _mm_rsqrt_ps(p);
        const __m128 t = _mm_sub_ps(_mm_set1_ps(3.0f), _mm_mul_ps(_mm_mul_ps(p, y), y));
        return _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(level, y), t), _mm_set1_ps(0.5f));
    }

    /// One selected element.
    static VkComplex32 Rescale(VkComplex32 c, float level, float p) noexcept {
        if (c.re == 0.0f && c.im == 0.0f)
            return {level, c.im};
        if constexpr (vkGroupsThresholdComplexFloat[T::kIndex] == 0) {
            return RescaleExactly(c, level);
        } else {
            const float f = Factor(p, level);
            if (!(p >= kSmallestNormal && p < __builtin_inff() && __builtin_fabsf(f) < __builtin_inff()))
                return RescaleExactly(c, level);
            return {c.re * f, c.im * f};
        }
    }

    /// Squared magnitudes of two complex floats, each in both lanes of its pair.
    static __m128 PowerOf(__m128 v) noexcept {
        const __m128 squares = _mm_mul_ps(v, v);
        return _mm_add_ps(squares, _mm_shuffle_ps(squares, squares, _MM_SHUFFLE(2, 3, 0, 1)));
    }
    static __m128 SelectedFloat(__m128 p, __m128 l2, bool greater) noexcept {
        return greater ? _mm_cmpgt_ps(p, l2) : _mm_cmplt_ps(p, l2);
    }
    /// Lanes whose factor the estimate cannot give: a squared magnitude that is not a normal float (zero
    /// elements among them), or a factor that overflows.
    static __m128 NeedsScalar(__m128 p, __m128 f) noexcept {
        const __m128 inf = _mm_set1_ps(__builtin_inff());
        const __m128 abnormal =
            _mm_or_ps(_mm_cmplt_ps(p, _mm_set1_ps(kSmallestNormal)), _mm_cmpeq_ps(p, inf));
        return _mm_or_ps(abnormal, _mm_cmpnlt_ps(_mm_andnot_ps(_mm_set1_ps(-0.0f), f), inf));
    }
    static __m128 Select(__m128 m, __m128 a, __m128 b) noexcept {
        return _mm_or_ps(_mm_and_ps(m, a), _mm_andnot_ps(m, b));
    }

    // Complex double.

    static double PowerOf(double re, double im) noexcept { return re * re + im * im; }

    static VkComplex64 Rescale(VkComplex64 c, double level, double l2, double p) noexcept {
        if (c.re == 0.0 && c.im == 0.0)
            return {level, 0.0};
        if (p >= kSmallestNormalDouble && p < __builtin_inf()) {
            const double f = __builtin_sqrt(l2 / p);
            return {c.re * f, c.im * f};
        }
        // p overflowed or underflowed: scale the element to unit magnitude first, so that no factor
        // overflows either.
        double re = c.re;
        double im = c.im;
        Direction(re, im);
        const double magnitude = __builtin_hypot(re, im);
        return {level * (re / magnitude), level * (im / magnitude)};
    }

    /// Selection bits of two complex doubles.
    static int SelectedDouble(__m128d a, __m128d b, __m128d l2, bool greater) noexcept {
        const __m128d sa = _mm_mul_pd(a, a);
        const __m128d sb = _mm_mul_pd(b, b);
        const __m128d p = _mm_add_pd(_mm_unpacklo_pd(sa, sb), _mm_unpackhi_pd(sa, sb));
        return _mm_movemask_pd(greater ? _mm_cmpgt_pd(p, l2) : _mm_cmplt_pd(p, l2));
    }
};

/// Rescales complex int16 elements by magnitude.
template <class T>
void vkThresholdComplexInt16Kernel(int16_t level, const VkComplex16* src, VkComplex16* dst, int32_t len,
                                   int32_t greater) noexcept {
    using Steps = VkThresholdComplexSteps<T>;
    const bool above = greater != 0;
    const int64_t l2 = int64_t{level} * level;
    const auto one = [=](int32_t i) {
        const VkComplex16 c = vkElementAt<T>(src, i);
        const int64_t p = Steps::Power(c);
        if (Steps::Selected(p, l2, above))
            vkSetElementAt<T>(dst, i, Steps::Rescale(c, level, l2, p, above));
        else if (src != dst)
            vkSetElementAt<T>(dst, i, c);
    };
    VkBlocks<T>::template Run<4>(dst, sizeof(VkComplex16), len, one, [=](auto i) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(vkAddressAt<T>(src, i)));
        const int selected =
            Steps::BitsOf(Steps::SelectionInt16(x, _mm_set1_epi32(static_cast<int32_t>(l2)), above));
        if (src != dst)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(vkAddressAt<T>(dst, i)), x);
        for (int j = 0; j < 4; ++j) {
            if ((selected >> j) & 1) {
                const VkComplex16 c = vkElementAt<T>(src, i + j);
                vkSetElementAt<T>(dst, i + j, Steps::Rescale(c, level, l2, Steps::Power(c), above));
            }
        }
    });
}

/// Rescales complex float elements by magnitude; `inPlace` blocks without a selected element are not
/// written.
template <class T> struct VkThresholdComplexFloat {
    using Steps = VkThresholdComplexSteps<T>;

    static void Run(float level, const VkComplex32* src, VkComplex32* dst, int32_t len, bool above) noexcept {
        const float l2 = level * level;
        const auto one = [=](int32_t i) {
            const VkComplex32 c = vkElementAt<T>(src, i);
            const float p = Steps::PowerOf(c.re, c.im);
            if (Steps::Selected(p, l2, above))
                vkSetElementAt<T>(dst, i, Steps::Rescale(c, level, p));
            else if (src != dst)
                vkSetElementAt<T>(dst, i, c);
        };
        VkBlocks<T>::template Run<4>(dst, sizeof(VkComplex32), len, one, [=](auto i) {
            const auto* in = reinterpret_cast<const float*>(vkAddressAt<T>(src, i));
            auto* out = reinterpret_cast<float*>(vkAddressAt<T>(dst, i));
            const __m128 v0 = _mm_loadu_ps(in);
            const __m128 v1 = _mm_loadu_ps(in + 4);
            const __m128 limit = _mm_set1_ps(l2);
            const __m128 p0 = Steps::PowerOf(v0);
            const __m128 p1 = Steps::PowerOf(v1);
            const __m128 s0 = Steps::SelectedFloat(p0, limit, above);
            const __m128 s1 = Steps::SelectedFloat(p1, limit, above);
            if ((_mm_movemask_ps(s0) | _mm_movemask_ps(s1)) == 0) {
                if (src != dst) {
                    _mm_storeu_ps(out, v0);
                    _mm_storeu_ps(out + 4, v1);
                }
                return;
            }
            const __m128 level4 = _mm_set1_ps(level);
            const __m128 f0 = Steps::Factor(p0, level4);
            const __m128 f1 = Steps::Factor(p1, level4);
            const __m128 scalar0 = _mm_and_ps(s0, Steps::NeedsScalar(p0, f0));
            const __m128 scalar1 = _mm_and_ps(s1, Steps::NeedsScalar(p1, f1));
            if ((_mm_movemask_ps(scalar0) | _mm_movemask_ps(scalar1)) != 0) {
                for (int j = 0; j < 4; ++j)
                    one(i + j);
                return;
            }
            _mm_storeu_ps(out, Steps::Select(s0, _mm_mul_ps(v0, f0), v0));
            _mm_storeu_ps(out + 4, Steps::Select(s1, _mm_mul_ps(v1, f1), v1));
        });
    }
};

template <class T>
void vkThresholdComplexFloatInPlaceKernel(float level, VkComplex32* srcdst, int32_t len,
                                          int32_t greater) noexcept {
    VkThresholdComplexFloat<T>::Run(level, srcdst, srcdst, len, greater == 1);
}

template <class T>
void vkThresholdComplexFloatKernel(float level, const VkComplex32* src, VkComplex32* dst, int32_t len,
                                   int32_t greater) noexcept {
    VkThresholdComplexFloat<T>::Run(level, src, dst, len, greater == 1);
}

/// Rescales complex double elements by magnitude.
template <class T>
void vkThresholdComplexDoubleKernel(double level, const VkComplex64* src, VkComplex64* dst, int32_t len,
                                    int32_t greater) noexcept {
    using Steps = VkThresholdComplexSteps<T>;
    const bool above = greater != 0;
    const double l2 = level * level;
    const auto one = [=](int32_t i) {
        const VkComplex64 c = vkElementAt<T>(src, i);
        const double p = Steps::PowerOf(c.re, c.im);
        if (Steps::Selected(p, l2, above))
            vkSetElementAt<T>(dst, i, Steps::Rescale(c, level, l2, p));
        else if (src != dst)
            vkSetElementAt<T>(dst, i, c);
    };
    VkBlocks<T>::template Run<2>(dst, sizeof(VkComplex64), len, one, [=](auto i) {
        const __m128d a = _mm_loadu_pd(reinterpret_cast<const double*>(vkAddressAt<T>(src, i)));
        const __m128d b = _mm_loadu_pd(reinterpret_cast<const double*>(vkAddressAt<T>(src, i + 1)));
        if (Steps::SelectedDouble(a, b, _mm_set1_pd(l2), above) != 0) {
            one(i);
            one(i + 1);
        } else if (src != dst) {
            _mm_storeu_pd(reinterpret_cast<double*>(vkAddressAt<T>(dst, i)), a);
            _mm_storeu_pd(reinterpret_cast<double*>(vkAddressAt<T>(dst, i + 1)), b);
        }
    });
}

/// The value forms: `value` in place of each selected element.
template <class T, bool Above> struct VkThresholdComplexValue {
    using Steps = VkThresholdComplexSteps<T>;

    static void Int16(const VkComplex16* src, VkComplex16* dst, int32_t len, int16_t level,
                      VkComplex16 value) noexcept {
        const int64_t l2 = int64_t{level} * level;
        const auto one = [=](int32_t i) {
            const VkComplex16 c = vkElementAt<T>(src, i);
            if (Steps::Selected(Steps::Power(c), l2, Above))
                vkSetElementAt<T>(dst, i, value);
            else if (src != dst)
                vkSetElementAt<T>(dst, i, c);
        };
        int32_t word;
        std::memcpy(&word, &value, sizeof word);
        VkBlocks<T>::template Run<4>(dst, sizeof(VkComplex16), len, one, [=](auto i) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(vkAddressAt<T>(src, i)));
            const __m128i selected =
                Steps::SelectionInt16(x, _mm_set1_epi32(static_cast<int32_t>(l2)), Above);
            if (Steps::BitsOf(selected) == 0 && src == dst)
                return;
            const __m128i result =
                _mm_or_si128(_mm_and_si128(selected, _mm_set1_epi32(word)), _mm_andnot_si128(selected, x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(vkAddressAt<T>(dst, i)), result);
        });
    }

    static void Float(const VkComplex32* src, VkComplex32* dst, int32_t len, float level,
                      VkComplex32 value) noexcept {
        const float l2 = level * level;
        const auto one = [=](int32_t i) {
            const VkComplex32 c = vkElementAt<T>(src, i);
            if (Steps::Selected(Steps::PowerOf(c.re, c.im), l2, Above))
                vkSetElementAt<T>(dst, i, value);
            else if (src != dst)
                vkSetElementAt<T>(dst, i, c);
        };
        VkBlocks<T>::template Run<4>(dst, sizeof(VkComplex32), len, one, [=](auto i) {
            const auto* in = reinterpret_cast<const float*>(vkAddressAt<T>(src, i));
            auto* out = reinterpret_cast<float*>(vkAddressAt<T>(dst, i));
            const __m128 v0 = _mm_loadu_ps(in);
            const __m128 v1 = _mm_loadu_ps(in + 4);
            const __m128 limit = _mm_set1_ps(l2);
            const __m128 s0 = Steps::SelectedFloat(Steps::PowerOf(v0), limit, Above);
            const __m128 s1 = Steps::SelectedFloat(Steps::PowerOf(v1), limit, Above);
            if ((_mm_movemask_ps(s0) | _mm_movemask_ps(s1)) == 0 && src == dst)
                return;
            const __m128 values = _mm_setr_ps(value.re, value.im, value.re, value.im);
            _mm_storeu_ps(out, Steps::Select(s0, values, v0));
            _mm_storeu_ps(out + 4, Steps::Select(s1, values, v1));
        });
    }

    static void Double(const VkComplex64* src, VkComplex64* dst, int32_t len, double level,
                       VkComplex64 value) noexcept {
        const double l2 = level * level;
        const auto one = [=](int32_t i) {
            const VkComplex64 c = vkElementAt<T>(src, i);
            if (Steps::Selected(Steps::PowerOf(c.re, c.im), l2, Above))
                vkSetElementAt<T>(dst, i, value);
            else if (src != dst)
                vkSetElementAt<T>(dst, i, c);
        };
        VkBlocks<T>::template Run<2>(dst, sizeof(VkComplex64), len, one, [=](auto i) {
            const __m128d a = _mm_loadu_pd(reinterpret_cast<const double*>(vkAddressAt<T>(src, i)));
            const __m128d b = _mm_loadu_pd(reinterpret_cast<const double*>(vkAddressAt<T>(src, i + 1)));
            const int selected = Steps::SelectedDouble(a, b, _mm_set1_pd(l2), Above);
            const __m128d v = _mm_setr_pd(value.re, value.im);
            if ((selected & 1) != 0 || src != dst)
                _mm_storeu_pd(reinterpret_cast<double*>(vkAddressAt<T>(dst, i)), (selected & 1) != 0 ? v : a);
            if ((selected & 2) != 0 || src != dst)
                _mm_storeu_pd(reinterpret_cast<double*>(vkAddressAt<T>(dst, i + 1)),
                              (selected & 2) != 0 ? v : b);
        });
    }
};

template <class T>
void vkThresholdBelowToValueComplexInt16Kernel(const VkComplex16* src, VkComplex16* dst, int32_t len,
                                               int16_t level, VkComplex16 value) noexcept {
    VkThresholdComplexValue<T, false>::Int16(src, dst, len, level, value);
}
template <class T>
void vkThresholdAboveToValueComplexInt16Kernel(const VkComplex16* src, VkComplex16* dst, int32_t len,
                                               int16_t level, VkComplex16 value) noexcept {
    VkThresholdComplexValue<T, true>::Int16(src, dst, len, level, value);
}
template <class T>
void vkThresholdBelowToValueComplexFloatKernel(const VkComplex32* src, VkComplex32* dst, int32_t len,
                                               float level, VkComplex32 value) noexcept {
    VkThresholdComplexValue<T, false>::Float(src, dst, len, level, value);
}
template <class T>
void vkThresholdAboveToValueComplexFloatKernel(const VkComplex32* src, VkComplex32* dst, int32_t len,
                                               float level, VkComplex32 value) noexcept {
    VkThresholdComplexValue<T, true>::Float(src, dst, len, level, value);
}
template <class T>
void vkThresholdBelowToValueComplexDoubleInPlaceKernel(VkComplex64* srcdst, int32_t len, double level,
                                                       VkComplex64 value) noexcept {
    VkThresholdComplexValue<T, false>::Double(srcdst, srcdst, len, level, value);
}
template <class T>
void vkThresholdBelowToValueComplexDoubleKernel(const VkComplex64* src, VkComplex64* dst, int32_t len,
                                                double level, VkComplex64 value) noexcept {
    VkThresholdComplexValue<T, false>::Double(src, dst, len, level, value);
}
template <class T>
void vkThresholdAboveToValueComplexDoubleInPlaceKernel(VkComplex64* srcdst, int32_t len, double level,
                                                       VkComplex64 value) noexcept {
    VkThresholdComplexValue<T, true>::Double(srcdst, srcdst, len, level, value);
}
template <class T>
void vkThresholdAboveToValueComplexDoubleKernel(const VkComplex64* src, VkComplex64* dst, int32_t len,
                                                double level, VkComplex64 value) noexcept {
    VkThresholdComplexValue<T, true>::Double(src, dst, len, level, value);
}

/// The complex threshold kernels of one index; they check nothing (valid pointers, len at least 1).
struct VkThresholdComplexRow {
    void (*complexInt16)(int16_t level, const VkComplex16* src, VkComplex16* dst, int32_t len,
                         int32_t greater) noexcept;
    void (*complexFloatInPlace)(float level, VkComplex32* srcdst, int32_t len, int32_t greater) noexcept;
    void (*complexFloat)(float level, const VkComplex32* src, VkComplex32* dst, int32_t len,
                         int32_t greater) noexcept;
    void (*complexDouble)(double level, const VkComplex64* src, VkComplex64* dst, int32_t len,
                          int32_t greater) noexcept;
    void (*belowToValueComplexInt16)(const VkComplex16* src, VkComplex16* dst, int32_t len, int16_t level,
                                     VkComplex16 value) noexcept;
    void (*aboveToValueComplexInt16)(const VkComplex16* src, VkComplex16* dst, int32_t len, int16_t level,
                                     VkComplex16 value) noexcept;
    void (*belowToValueComplexFloat)(const VkComplex32* src, VkComplex32* dst, int32_t len, float level,
                                     VkComplex32 value) noexcept;
    void (*aboveToValueComplexFloat)(const VkComplex32* src, VkComplex32* dst, int32_t len, float level,
                                     VkComplex32 value) noexcept;
    void (*belowToValueComplexDoubleInPlace)(VkComplex64* srcdst, int32_t len, double level,
                                             VkComplex64 value) noexcept;
    void (*belowToValueComplexDouble)(const VkComplex64* src, VkComplex64* dst, int32_t len, double level,
                                      VkComplex64 value) noexcept;
    void (*aboveToValueComplexDoubleInPlace)(VkComplex64* srcdst, int32_t len, double level,
                                             VkComplex64 value) noexcept;
    void (*aboveToValueComplexDouble)(const VkComplex64* src, VkComplex64* dst, int32_t len, double level,
                                      VkComplex64 value) noexcept;
};

template <class T> struct VkThresholdComplexVariants { static const VkThresholdComplexRow row; };

template <class T>
const VkThresholdComplexRow VkThresholdComplexVariants<T>::row{
    &vkThresholdComplexInt16Kernel<T>,
    &vkThresholdComplexFloatInPlaceKernel<T>,
    &vkThresholdComplexFloatKernel<T>,
    &vkThresholdComplexDoubleKernel<T>,
    &vkThresholdBelowToValueComplexInt16Kernel<T>,
    &vkThresholdAboveToValueComplexInt16Kernel<T>,
    &vkThresholdBelowToValueComplexFloatKernel<T>,
    &vkThresholdAboveToValueComplexFloatKernel<T>,
    &vkThresholdBelowToValueComplexDoubleInPlaceKernel<T>,
    &vkThresholdBelowToValueComplexDoubleKernel<T>,
    &vkThresholdAboveToValueComplexDoubleInPlaceKernel<T>,
    &vkThresholdAboveToValueComplexDoubleKernel<T>,
};

VK_VARIANTS_IN_INDEX_UNITS(VkThresholdComplexVariants);

extern const VkTable<VkThresholdComplexRow> vkThresholdComplexTable;
