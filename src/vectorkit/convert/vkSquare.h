#pragma once

// Squares: vkSquareKernel squares floats (the kernel of vkSquare and vkSquareInPlace: one rounded
// multiplication, so every index gives the same bits). Beside it, without entry points and reached through
// vkSquareTable, squares of complex floats, doubles and complex doubles, and of int16, uint8, uint16 and
// complex int16 vectors with a scale factor.
//
// Complex squares are (re² - im², 2·re·im). Indices 1 to 5 round re², im² and re·im each and then their
// difference and sum; index 0 keeps complex-float intermediates in double and rounds each part once. For
// complex doubles, index 2 computes re² - im² as (re - im)·(re + im) in extended precision instead, and
// 2·re·im there too; the other indices round as for complex floats, in double.
//
// Scaled integer squares: the exact square times 2^-s, rounded to nearest with ties to even and saturated
// to the destination type (int16: 0 to 32767; complex int16: each part from -32768 to 32767). A negative s
// saturates the square first and then multiplies it, with saturation. The imaginary part of a complex int16
// square is re·im scaled by 2^-(s - 1).

#include "vectorkit/convert/vkThresholdLanes.h"
#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/dispatch/vkVariants.h"

#include <immintrin.h>

#include <cstdint>

/// Complex double squares: index 2 computes in extended precision, the others alike.
inline constexpr VkIndexGroups vkGroupsSquareComplexDouble{0, 0, 2, 0, 0, 0};

/// value·2^-s, rounded to nearest with ties to even and saturated to [lo, hi], for integers of magnitude up
/// to 2^32: the rule of the scaled squares.
template <class T> struct VkSquareScale {
    int32_t s;
    int32_t lo;
    int32_t hi;

    /// Scale factors beyond ±64 act as ±64: every result is then 0 or saturated.
    static VkSquareScale Of(int32_t scale, int32_t low, int32_t high) noexcept {
        return {scale < -64 ? -64 : scale > 64 ? 64 : scale, low, high};
    }

    int64_t Clamp(int64_t v) const noexcept { return v < lo ? lo : v > hi ? hi : v; }

    int32_t One(int64_t v) const noexcept {
        if (s > 0) {
            const int32_t shift = s > 34 ? 34 : s; // |v| ≤ 2^32: from 34 on every result is 0
            const int64_t q = v >> (shift - 1);    // floor(v / 2^(s-1)): the kept bits and the half bit
            const int64_t r = q >> 1;
            const bool sticky = (v & ((int64_t{1} << (shift - 1)) - 1)) != 0;
            const bool up = (q & 1) != 0 && (sticky || (r & 1) != 0);
            return static_cast<int32_t>(Clamp(r + (up ? 1 : 0)));
        }
        const int32_t shift = -s > 40 ? 40 : -s;
        return static_cast<int32_t>(Clamp(Clamp(v) * (int64_t{1} << shift)));
    }

    /// The same rule on four 32-bit lanes, signed or (`Unsigned`) from 0 to 2^32 - 1.
    template <bool Unsigned> struct Lanes {
        int32_t s;
        __m128i right; // s - 1, at most 32 (from 33 on every result is 0)
        __m128i below; // the bits under the half bit
        __m128i left;  // -s, at most 31 (the destinations have at most 16 bits)
        __m128i lo;
        __m128i hi;
        __m128i upper; // the largest value that -s doublings leave within hi
        __m128i lower; // the smallest value that -s doublings leave within lo

        explicit Lanes(const VkSquareScale& scale) noexcept : s(scale.s) {
            const int32_t r = s > 33 ? 32 : s > 0 ? s - 1 : 0;
            const int32_t k = s < -31 ? 31 : s < 0 ? -s : 0;
            right = _mm_cvtsi32_si128(r);
            below = _mm_srl_epi32(_mm_set1_epi32(-1), _mm_cvtsi32_si128(32 - r));
            left = _mm_cvtsi32_si128(k);
            lo = _mm_set1_epi32(scale.lo);
            hi = _mm_set1_epi32(scale.hi);
            upper = _mm_set1_epi32(scale.hi >> k);
            lower = _mm_set1_epi32(-((-scale.lo) >> k));
        }

        static __m128i Select(__m128i m, __m128i a, __m128i b) noexcept {
            return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b));
        }

        __m128i Clamp(__m128i v) const noexcept {
            if constexpr (T::kIndex >= vkIndexSse41)
                return _mm_min_epi32(_mm_max_epi32(v, lo), hi);
            v = Select(_mm_cmplt_epi32(v, lo), lo, v);
            return Select(_mm_cmpgt_epi32(v, hi), hi, v);
        }

        __m128i Saturate(__m128i v) const noexcept {
            if constexpr (Unsigned) // hi is 65535 for the unsigned lanes
                return Select(_mm_cmpeq_epi32(_mm_srli_epi32(v, 16), _mm_setzero_si128()), v, hi);
            return Clamp(v);
        }

        __m128i operator()(__m128i v) const noexcept {
            if (s > 0) {
                const __m128i one = _mm_set1_epi32(1);
                const __m128i q = Unsigned ? _mm_srl_epi32(v, right) : _mm_sra_epi32(v, right);
                const __m128i r = Unsigned ? _mm_srli_epi32(q, 1) : _mm_srai_epi32(q, 1);
                const __m128i half = _mm_cmpeq_epi32(_mm_and_si128(q, one), one);
                const __m128i exact = _mm_cmpeq_epi32(_mm_and_si128(v, below), _mm_setzero_si128());
                const __m128i odd = _mm_cmpeq_epi32(_mm_and_si128(r, one), one);
                const __m128i up =
                    _mm_and_si128(half, _mm_or_si128(_mm_xor_si128(exact, _mm_set1_epi32(-1)), odd));
                return Clamp(_mm_sub_epi32(r, up));
            }
            v = Saturate(v);
            if (s == 0)
                return v;
            const __m128i shifted = _mm_sll_epi32(v, left);
            return Select(_mm_cmpgt_epi32(v, upper), hi, Select(_mm_cmplt_epi32(v, lower), lo, shifted));
        }
    };
};

template <class T> struct VkSquareSteps {
    static __m128i Load(const void* p) noexcept { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
    static void Store(void* p, __m128i v) noexcept { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
    /// Lanes 0 to 3 of a and b as the even (0, 2, 0, 2) or odd (1, 3, 1, 3) lanes of a then b.
    static __m128i Evens(__m128i a, __m128i b) noexcept {
        return _mm_castps_si128(
            _mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), _MM_SHUFFLE(2, 0, 2, 0)));
    }
    static __m128i Odds(__m128i a, __m128i b) noexcept {
        return _mm_castps_si128(
            _mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), _MM_SHUFFLE(3, 1, 3, 1)));
    }
};

/// dst = src × src; src may be dst (declared in vkKernels.h).
template <class T> void vkSquareKernel(const float* src, float* dst, int32_t len) noexcept {
    VkWalk<T, float>::Map(src, dst, len, [](auto x) { return x * x; });
}

template <class T> void vkSquareDoubleKernel(const double* src, double* dst, int32_t len) noexcept {
    VkWalk<T, double>::Map(src, dst, len, [](auto x) { return x * x; });
}

template <class T>
void vkSquareComplexKernel(const VkComplex32* src, VkComplex32* dst, int32_t len) noexcept {
    using S = typename T::Scalar; // index 0: double intermediates
    const auto one = [=](int32_t i) {
        const VkComplex32 c = vkElementAt<T>(src, i);
        const S re = S::Splat(c.re);
        const S im = S::Splat(c.im);
        const S cross = re * im;
        vkSetElementAt<T>(dst, i, VkComplex32{(re * re - im * im).First(), (cross + cross).First()});
    };
    VkBlocks<T>::template Run<2>(dst, sizeof(VkComplex32), len, one, [=](auto i) {
        const auto* in = reinterpret_cast<const float*>(vkAddressAt<T>(src, i));
        const __m128 v = _mm_loadu_ps(in);
        const __m128 squares = _mm_mul_ps(v, v);
        const __m128 real = _mm_sub_ps(_mm_shuffle_ps(squares, squares, _MM_SHUFFLE(2, 2, 0, 0)),
                                       _mm_shuffle_ps(squares, squares, _MM_SHUFFLE(3, 3, 1, 1)));
        const __m128 cross = _mm_mul_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1)));
        const __m128 imaginary = _mm_add_ps(cross, cross);
        const __m128 odd = _mm_castsi128_ps(_mm_set_epi32(-1, 0, -1, 0));
        const __m128 result = _mm_or_ps(_mm_and_ps(odd, imaginary), _mm_andnot_ps(odd, real));
        _mm_storeu_ps(reinterpret_cast<float*>(vkAddressAt<T>(dst, i)), result);
    });
}

template <class T>
void vkSquareComplexDoubleKernel(const VkComplex64* src, VkComplex64* dst, int32_t len) noexcept {
    if constexpr (vkGroupsSquareComplexDouble[T::kIndex] == 2) {
        for (int32_t i = 0; i < len; ++i) {
            const VkComplex64 c = vkElementAt<T>(src, i);
            const long double re = c.re;
            const long double im = c.im;
            vkSetElementAt<T>(
                dst, i,
                VkComplex64{static_cast<double>((re - im) * (re + im)), static_cast<double>(2 * (re * im))});
        }
    } else if constexpr (T::kIndex == vkIndexX87) {
        for (int32_t i = 0; i < len; ++i) {
            const VkComplex64 c = vkElementAt<T>(src, i);
            const double cross = c.re * c.im;
            vkSetElementAt<T>(dst, i, VkComplex64{c.re * c.re - c.im * c.im, cross + cross});
        }
    } else {
        for (int32_t i = 0; i < len; ++i) {
            const __m128d v = _mm_loadu_pd(reinterpret_cast<const double*>(vkAddressAt<T>(src, i)));
            const __m128d squares = _mm_mul_pd(v, v);
            const __m128d real = _mm_sub_pd(squares, _mm_shuffle_pd(squares, squares, 1));
            const __m128d cross = _mm_mul_pd(v, _mm_shuffle_pd(v, v, 1));
            _mm_storeu_pd(reinterpret_cast<double*>(vkAddressAt<T>(dst, i)),
                          _mm_move_sd(_mm_add_pd(cross, cross), real));
        }
    }
}

template <class T>
void vkSquareInt16ScaledKernel(const int16_t* src, int16_t* dst, int32_t len, int32_t scale) noexcept {
    using Rule = VkSquareScale<T>;
    using Steps = VkSquareSteps<T>;
    const Rule rule = Rule::Of(scale, 0, 32767);
    const auto one = [=](int32_t i) {
        const int64_t x = vkElementAt<T>(src, i);
        vkSetElementAt<T>(dst, i, static_cast<int16_t>(rule.One(x * x)));
    };
    VkBlocks<T>::template Run<8>(dst, 2, len, one, [=](auto i) {
        const typename Rule::template Lanes<false> lanes(rule);
        const __m128i x = Steps::Load(vkAddressAt<T>(src, i));
        const __m128i low = _mm_mullo_epi16(x, x);
        const __m128i high = _mm_mulhi_epi16(x, x);
        Steps::Store(vkAddressAt<T>(dst, i), _mm_packs_epi32(lanes(_mm_unpacklo_epi16(low, high)),
                                                             lanes(_mm_unpackhi_epi16(low, high))));
    });
}

template <class T>
void vkSquareUint16ScaledKernel(const uint16_t* src, uint16_t* dst, int32_t len, int32_t scale) noexcept {
    using Rule = VkSquareScale<T>;
    using Steps = VkSquareSteps<T>;
    const Rule rule = Rule::Of(scale, 0, 65535);
    const auto one = [=](int32_t i) {
        const int64_t x = vkElementAt<T>(src, i);
        vkSetElementAt<T>(dst, i, static_cast<uint16_t>(rule.One(x * x)));
    };
    VkBlocks<T>::template Run<8>(dst, 2, len, one, [=](auto i) {
        const typename Rule::template Lanes<true> lanes(rule);
        const __m128i x = Steps::Load(vkAddressAt<T>(src, i));
        const __m128i low = _mm_mullo_epi16(x, x);
        const __m128i high = _mm_mulhi_epu16(x, x);
        // Results from 0 to 65535 pack as signed 16-bit lanes once their low halves are sign-extended.
        const auto narrow = [](__m128i v) { return _mm_srai_epi32(_mm_slli_epi32(v, 16), 16); };
        Steps::Store(vkAddressAt<T>(dst, i), _mm_packs_epi32(narrow(lanes(_mm_unpacklo_epi16(low, high))),
                                                             narrow(lanes(_mm_unpackhi_epi16(low, high)))));
    });
}

template <class T>
void vkSquareUint8ScaledKernel(const uint8_t* src, uint8_t* dst, int32_t len, int32_t scale) noexcept {
    using Rule = VkSquareScale<T>;
    using Steps = VkSquareSteps<T>;
    const Rule rule = Rule::Of(scale, 0, 255);
    const auto one = [=](int32_t i) {
        const int64_t x = vkElementAt<T>(src, i);
        vkSetElementAt<T>(dst, i, static_cast<uint8_t>(rule.One(x * x)));
    };
    VkBlocks<T>::template Run<16>(dst, 1, len, one, [=](auto i) {
        const typename Rule::template Lanes<false> lanes(rule);
        const __m128i zero = _mm_setzero_si128();
        const __m128i x = Steps::Load(vkAddressAt<T>(src, i));
        const __m128i low = _mm_unpacklo_epi8(x, zero);
        const __m128i high = _mm_unpackhi_epi8(x, zero);
        const __m128i lowSquares = _mm_mullo_epi16(low, low); // at most 255², unsigned
        const __m128i highSquares = _mm_mullo_epi16(high, high);
        const __m128i a = _mm_packs_epi32(lanes(_mm_unpacklo_epi16(lowSquares, zero)),
                                          lanes(_mm_unpackhi_epi16(lowSquares, zero)));
        const __m128i b = _mm_packs_epi32(lanes(_mm_unpacklo_epi16(highSquares, zero)),
                                          lanes(_mm_unpackhi_epi16(highSquares, zero)));
        Steps::Store(vkAddressAt<T>(dst, i), _mm_packus_epi16(a, b));
    });
}

template <class T>
void vkSquareComplexInt16ScaledKernel(const VkComplex16* src, VkComplex16* dst, int32_t len,
                                      int32_t scale) noexcept {
    using Rule = VkSquareScale<T>;
    using Steps = VkSquareSteps<T>;
    const Rule real = Rule::Of(scale, -32768, 32767);
    const Rule imaginary = Rule::Of(real.s - 1, -32768, 32767); // 2·re·im by 2^-s is re·im by 2^-(s-1)
    const auto one = [=](int32_t i) {
        const VkComplex16 c = vkElementAt<T>(src, i);
        const int64_t re = c.re;
        const int64_t im = c.im;
        vkSetElementAt<T>(dst, i,
                          VkComplex16{static_cast<int16_t>(real.One(re * re - im * im)),
                                      static_cast<int16_t>(imaginary.One(re * im))});
    };
    VkBlocks<T>::template Run<4>(dst, sizeof(VkComplex16), len, one, [=](auto i) {
        const typename Rule::template Lanes<false> realLanes(real);
        const typename Rule::template Lanes<false> imaginaryLanes(imaginary);
        const __m128i x = Steps::Load(vkAddressAt<T>(src, i)); // re0 im0 re1 im1 ...
        const __m128i low = _mm_mullo_epi16(x, x);
        const __m128i high = _mm_mulhi_epi16(x, x);
        const __m128i squares0 = _mm_unpacklo_epi16(low, high); // re0² im0² re1² im1²
        const __m128i squares1 = _mm_unpackhi_epi16(low, high);
        // re² - im² lies within ±2^30: exact in 32 bits, also for re = im = -32768.
        const __m128i difference =
            _mm_sub_epi32(Steps::Evens(squares0, squares1), Steps::Odds(squares0, squares1));
        const __m128i swapped =
            _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(2, 3, 0, 1)), _MM_SHUFFLE(2, 3, 0, 1));
        const __m128i crossLow = _mm_mullo_epi16(x, swapped);
        const __m128i crossHigh = _mm_mulhi_epi16(x, swapped);
        const __m128i cross =
            Steps::Evens(_mm_unpacklo_epi16(crossLow, crossHigh), _mm_unpackhi_epi16(crossLow, crossHigh));
        const __m128i re = realLanes(difference);
        const __m128i im = imaginaryLanes(cross);
        Steps::Store(vkAddressAt<T>(dst, i),
                     _mm_packs_epi32(_mm_unpacklo_epi32(re, im), _mm_unpackhi_epi32(re, im)));
    });
}

/// `square` and `squareInPlace` are the checked variants of vkSquare and vkSquareInPlace; the others are
/// kernels, which check nothing (valid pointers, len at least 1; `scale` is s).
struct VkSquareRow {
    VkStatus (*square)(const float* src, float* dst, int32_t len) noexcept;
    VkStatus (*squareInPlace)(float* srcdst, int32_t len) noexcept;
    void (*squareComplex)(const VkComplex32* src, VkComplex32* dst, int32_t len) noexcept;
    void (*squareDouble)(const double* src, double* dst, int32_t len) noexcept;
    void (*squareComplexDouble)(const VkComplex64* src, VkComplex64* dst, int32_t len) noexcept;
    void (*squareInt16Scaled)(const int16_t* src, int16_t* dst, int32_t len, int32_t scale) noexcept;
    void (*squareUint8Scaled)(const uint8_t* src, uint8_t* dst, int32_t len, int32_t scale) noexcept;
    void (*squareUint16Scaled)(const uint16_t* src, uint16_t* dst, int32_t len, int32_t scale) noexcept;
    void (*squareComplexInt16Scaled)(const VkComplex16* src, VkComplex16* dst, int32_t len,
                                     int32_t scale) noexcept;
};

template <class T> struct VkSquareVariants { static const VkSquareRow row; };

template <class T>
const VkSquareRow VkSquareVariants<T>::row{
    &vkSquareVariant<T>,           &vkSquareInPlaceVariant<T>,      &vkSquareComplexKernel<T>,
    &vkSquareDoubleKernel<T>,      &vkSquareComplexDoubleKernel<T>, &vkSquareInt16ScaledKernel<T>,
    &vkSquareUint8ScaledKernel<T>, &vkSquareUint16ScaledKernel<T>,  &vkSquareComplexInt16ScaledKernel<T>,
};

VK_VARIANTS_IN_INDEX_UNITS(VkSquareVariants);

extern const VkTable<VkSquareRow> vkSquareTable;
