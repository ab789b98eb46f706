#pragma once

// Half precision (IEEE binary16: sign bit 15, exponent bits 10-14 with bias 15, fraction bits 0-9),
// stored as 16-bit words: from int16 and to int16 with a scale factor, to float and from float. Rounding
// mode 0 rounds toward zero, any other to nearest with ties to even. The kernels change nothing in the
// MXCSR and raise no flag but inexact; they read it: the half-to-int16 conversion rounds to nearest by
// its rounding control, half to float reads subnormal halves as zero when denormals are read as zero,
// and float to half gives zero for magnitudes below 2^-14 when results are flushed to zero.
//
// Every conversion is one four-lane step over 32-bit lanes (16-bit sources widened, floats as their bits),
// run on single elements for the head, until the destination is 16-byte aligned, and the tail, and on
// blocks of 8 between them.

#include "vectorkit/convert/vkElements.h"
#include "vectorkit/dispatch/vkFpEnvironment.h"
#include "vectorkit/dispatch/vkTraits.h"

#include <cstdint>

inline constexpr uint32_t vkMxcsrFlushToZero = 0x8000;

/// The walk over a conversion `C` with `C::Source` and `C::Destination` of 2 or 4 bytes and a member
/// `Lanes(__m128i) const` from four source lanes to four result lanes.
template <class T, class C> struct VkLaneWalk {
    using Src = typename C::Source;
    using Dst = typename C::Destination;
    static constexpr bool kSignedSource = Src(-1) < Src(0);

    /// Four 16-bit source values widened to 32-bit lanes.
    template <bool High> static __m128i Widen(__m128i x) noexcept {
        if constexpr (kSignedSource)
            return _mm_srai_epi32(High ? _mm_unpackhi_epi16(x, x) : _mm_unpacklo_epi16(x, x), 16);
        else
            return High ? _mm_unpackhi_epi16(x, _mm_setzero_si128())
                        : _mm_unpacklo_epi16(x, _mm_setzero_si128());
    }

    /// Eight 16-bit results from two groups of lanes that hold them in their low halves.
    static __m128i Pack(__m128i low, __m128i high) noexcept {
        return _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(low, 16), 16),
                               _mm_srai_epi32(_mm_slli_epi32(high, 16), 16));
    }

    template <bool Aligned> static __m128i Load(const void* p) noexcept {
        if constexpr (Aligned)
            return _mm_load_si128(static_cast<const __m128i*>(p));
        else if constexpr (T::kIndex >= vkIndexSse3)
            return _mm_lddqu_si128(static_cast<const __m128i*>(p));
        else
            return _mm_loadu_si128(static_cast<const __m128i*>(p));
    }

    template <bool Aligned> static void Store(void* p, __m128i x) noexcept {
        if constexpr (Aligned)
            _mm_store_si128(static_cast<__m128i*>(p), x);
        else
            _mm_storeu_si128(static_cast<__m128i*>(p), x);
    }

    static void One(const C& c, const Src* src, Dst* dst) noexcept {
        int32_t x;
        if constexpr (sizeof(Src) == 2)
            x = static_cast<int32_t>(vkLoadElement<T>(src));
        else
            x = static_cast<int32_t>(__builtin_bit_cast(uint32_t, vkLoadElement<T>(src)));
        const uint32_t result = static_cast<uint32_t>(_mm_cvtsi128_si32(c.Lanes(_mm_cvtsi32_si128(x))));
        if constexpr (sizeof(Dst) == 2)
            vkStoreElement<T>(dst, static_cast<Dst>(result));
        else
            vkStoreElement<T>(dst, __builtin_bit_cast(Dst, result));
    }

    template <bool AlignedSrc, bool AlignedDst>
    static void Block(const C& c, const Src* src, Dst* dst) noexcept {
        __m128i low, high;
        if constexpr (sizeof(Src) == 2) {
            const __m128i x = Load<AlignedSrc>(src);
            low = c.Lanes(Widen<false>(x));
            high = c.Lanes(Widen<true>(x));
        } else {
            low = c.Lanes(Load<AlignedSrc>(src));
            high = c.Lanes(Load<AlignedSrc>(src + 4));
        }
        if constexpr (sizeof(Dst) == 2) {
            Store<AlignedDst>(dst, Pack(low, high));
        } else {
            Store<AlignedDst>(dst, low);
            Store<AlignedDst>(dst + 4, high);
        }
    }

    template <bool AlignedSrc, bool AlignedDst>
    static int32_t Blocks(const C& c, const Src* src, Dst* dst, int32_t i, int32_t len) noexcept {
        for (; i + 8 <= len; i += 8)
            Block<AlignedSrc, AlignedDst>(c, src + i, dst + i);
        return i;
    }

    static void Run(const C& c, const Src* src, Dst* dst, int32_t len) noexcept {
        int32_t i = 0;
        while (i < len && (reinterpret_cast<uintptr_t>(dst + i) & (16 - sizeof(Dst))) != 0) {
            One(c, src + i, dst + i);
            ++i;
        }
        const bool alignedDst = reinterpret_cast<uintptr_t>(dst + i) % 16 == 0;
        const bool alignedSrc = reinterpret_cast<uintptr_t>(src + i) % 16 == 0;
        if (!alignedDst)
            i = Blocks<false, false>(c, src, dst, i, len);
        else if (!alignedSrc)
            i = Blocks<false, true>(c, src, dst, i, len);
        else
            i = Blocks<true, true>(c, src, dst, i, len);
        for (; i < len; ++i)
            One(c, src + i, dst + i);
    }
};

/// int16 to half: the exact float, then its bits rebiased and cut 13 fraction bits shorter, after adding
/// 4095 plus the lowest kept bit when rounding to nearest (integer arithmetic: no rounding control).
template <class T, bool Nearest> struct VkInt16ToHalf {
    using Source = int16_t;
    using Destination = uint16_t;

    __m128i Lanes(__m128i x) const noexcept {
        const __m128i bits = _mm_castps_si128(_mm_cvtepi32_ps(x));
        const __m128i sign = _mm_srli_epi32(_mm_and_si128(bits, _mm_set1_epi32(int32_t(0x80000000u))), 16);
        const __m128i magnitude = _mm_and_si128(bits, _mm_set1_epi32(0x7FFFFFFF));
        __m128i rounded = magnitude;
        if constexpr (Nearest) {
            const __m128i lowestKept = _mm_and_si128(_mm_srli_epi32(magnitude, 13), _mm_set1_epi32(1));
            rounded = _mm_add_epi32(magnitude, _mm_add_epi32(_mm_set1_epi32(0xFFF), lowestKept));
        }
        const __m128i half = _mm_sub_epi32(_mm_srli_epi32(rounded, 13), _mm_set1_epi32(112 << 10));
        const __m128i zero = _mm_cmpeq_epi32(magnitude, _mm_setzero_si128());
        return _mm_or_si128(_mm_andnot_si128(zero, half), sign);
    }
};

/// Half to float, exactly and without raising a flag: normal halves rebiased bit by bit, subnormal ones
/// (fraction × 2^-24) converted from their fraction and scaled, or read as zero when denormals are read
/// as zero. Infinities and NaNs get the float's all-ones exponent; a NaN keeps its fraction in the top 10
/// fraction bits and becomes quiet.
template <class T> struct VkHalfToFloat {
    using Source = uint16_t;
    using Destination = float;

    bool denormalsAreZero;

    __m128i Lanes(__m128i h) const noexcept {
        const __m128i zero = _mm_setzero_si128();
        const __m128i sign = _mm_slli_epi32(_mm_and_si128(h, _mm_set1_epi32(0x8000)), 16);
        const __m128i exponent = _mm_and_si128(h, _mm_set1_epi32(0x7C00));
        const __m128i fraction = _mm_and_si128(h, _mm_set1_epi32(0x3FF));
        const __m128i normal = _mm_add_epi32(_mm_slli_epi32(_mm_and_si128(h, _mm_set1_epi32(0x7FFF)), 13),
                                             _mm_set1_epi32(112 << 23));
        __m128i subnormal = zero;
        if (!denormalsAreZero) {
            const __m128 scaled =
                _mm_mul_ps(_mm_cvtepi32_ps(fraction), _mm_castsi128_ps(_mm_set1_epi32(0x33800000))); // 2^-24
            subnormal = _mm_castps_si128(scaled);
        }
        const __m128i quiet = _mm_andnot_si128(_mm_cmpeq_epi32(fraction, zero), _mm_set1_epi32(0x00400000));
        const __m128i special =
            _mm_or_si128(_mm_or_si128(_mm_set1_epi32(0x7F800000), _mm_slli_epi32(fraction, 13)), quiet);
        const __m128i isSubnormal = _mm_cmpeq_epi32(exponent, zero);
        const __m128i isSpecial = _mm_cmpeq_epi32(exponent, _mm_set1_epi32(0x7C00));
        __m128i magnitude =
            _mm_or_si128(_mm_and_si128(isSubnormal, subnormal), _mm_andnot_si128(isSubnormal, normal));
        magnitude = _mm_or_si128(_mm_and_si128(isSpecial, special), _mm_andnot_si128(isSpecial, magnitude));
        return _mm_or_si128(magnitude, sign);
    }
};

/// Half to int16 with a scale factor: every finite half, subnormals included, is exactly
/// (fraction with its implicit bit) × 2^(exponent - 25) and, scaled, (that) × 2^-sf, formed as one exact
/// float product; it is clamped to the int16 range and converted toward zero or by the rounding control.
/// A NaN gives 0, infinities the range's ends. Above sf 16 every finite half gives 0; below sf -64 every
/// non-zero one saturates already, so the scale stops there.
template <class T, bool Nearest> struct VkHalfToInt16 {
    using Source = uint16_t;
    using Destination = int16_t;

    static constexpr int32_t kZeroAbove = 16;
    static constexpr int32_t kSaturatedBelow = -64;

    int32_t sf;

    __m128i Lanes(__m128i h) const noexcept {
        const __m128i zero = _mm_setzero_si128();
        const __m128i exponent = _mm_srli_epi32(_mm_and_si128(h, _mm_set1_epi32(0x7C00)), 10);
        const __m128i fraction = _mm_and_si128(h, _mm_set1_epi32(0x3FF));
        const __m128i subnormal = _mm_cmpeq_epi32(exponent, zero);
        const __m128i special = _mm_cmpeq_epi32(exponent, _mm_set1_epi32(31));
        __m128 value = _mm_setzero_ps();
        if (sf <= kZeroAbove) {
            const int32_t scale = sf < kSaturatedBelow ? kSaturatedBelow : sf;
            const __m128i significand =
                _mm_or_si128(fraction, _mm_andnot_si128(subnormal, _mm_set1_epi32(0x400)));
            // Exponent 0 scales like exponent 1; the power stays a normal float for every exponent and scale.
            const __m128i effective = _mm_sub_epi32(exponent, subnormal);
            const __m128i power =
                _mm_slli_epi32(_mm_add_epi32(effective, _mm_set1_epi32(127 - 25 - scale)), 23);
            value = _mm_mul_ps(_mm_cvtepi32_ps(significand), _mm_castsi128_ps(power));
        }
        const __m128 sign = _mm_castsi128_ps(_mm_slli_epi32(_mm_and_si128(h, _mm_set1_epi32(0x8000)), 16));
        value = _mm_or_ps(value, sign);
        value = _mm_max_ps(_mm_min_ps(value, _mm_set1_ps(32767.0f)), _mm_set1_ps(-32768.0f));
        const __m128i converted = Nearest ? _mm_cvtps_epi32(value) : _mm_cvttps_epi32(value);
        // Infinities: 32767 plus the sign bit's 1, so -infinity gives -32768; NaNs give 0.
        const __m128i negative = _mm_srli_epi32(_mm_and_si128(h, _mm_set1_epi32(0x8000)), 15);
        const __m128i infinity = _mm_add_epi32(_mm_set1_epi32(32767), negative);
        const __m128i isNan = _mm_andnot_si128(_mm_cmpeq_epi32(fraction, zero), special);
        const __m128i ends = _mm_andnot_si128(isNan, infinity);
        return _mm_or_si128(_mm_and_si128(special, ends), _mm_andnot_si128(special, converted));
    }
};

/// Float to half, correctly rounded. Magnitudes from 2^-14 (normal halves) are rebiased and cut at the
/// 13th fraction bit, after adding 4095 plus the lowest kept bit to nearest; those that round to 65536 or
/// more give infinity to nearest, and 65504 toward zero. Smaller magnitudes (half subnormals) are
/// rounded from the float's exact significand, or give zero when results are flushed to zero. A NaN
/// gives the half with every exponent and fraction bit set to nearest, and a quiet NaN with the float's
/// top fraction bits toward zero; both keep the sign.
template <class T, bool Nearest> struct VkFloatToHalf {
    using Source = float;
    using Destination = uint16_t;

    static constexpr uint32_t kSmallestNormal = 0x38800000;   ///< 2^-14
    static constexpr uint32_t kRoundsToInfinity = 0x477FF000; ///< 65520
    static constexpr uint32_t kBeyondRange = 0x47800000;      ///< 65536

    bool flushToZero;

    /// One element from its bits: the exact rule, used for the subnormal results.
    uint32_t Exact(uint32_t bits) const noexcept {
        const uint32_t sign = (bits >> 16) & 0x8000;
        const uint32_t magnitude = bits & 0x7FFFFFFF;
        if (magnitude > 0x7F800000)
            return sign | (Nearest ? 0x7FFF : 0x7E00 | ((magnitude >> 13) & 0x3FF));
        if (magnitude == 0x7F800000 || (Nearest && magnitude >= kRoundsToInfinity))
            return sign | 0x7C00;
        if (!Nearest && magnitude >= kBeyondRange)
            return sign | 0x7BFF;
        if (magnitude >= kSmallestNormal) {
            const uint32_t rounded = Nearest ? magnitude + 0xFFF + ((magnitude >> 13) & 1) : magnitude;
            return sign | ((rounded >> 13) - (112 << 10));
        }
        const uint32_t exponent = magnitude >> 23;
        if (flushToZero || exponent == 0)
            return sign;
        // The value is significand × 2^(exponent - 150), in units of the smallest subnormal 2^-24:
        // significand × 2^-(126 - exponent), a shift of at least 14.
        const uint32_t significand = (magnitude & 0x7FFFFF) | 0x800000;
        const uint32_t shift = 126 - exponent;
        if (shift > 24)
            return sign;
        uint32_t units = significand >> shift;
        if constexpr (Nearest) {
            const uint32_t rest = significand & ((1u << shift) - 1);
            const uint32_t halfway = 1u << (shift - 1);
            if (rest > halfway || (rest == halfway && (units & 1) != 0))
                ++units;
        }
        return sign | units;
    }

    __m128i Lanes(__m128i bits) const noexcept {
        const __m128i sign = _mm_srli_epi32(_mm_and_si128(bits, _mm_set1_epi32(int32_t(0x80000000u))), 16);
        const __m128i magnitude = _mm_and_si128(bits, _mm_set1_epi32(0x7FFFFFFF));
        const __m128i nan = _mm_cmpgt_epi32(magnitude, _mm_set1_epi32(0x7F800000));
        __m128i half, big, bigResult, nanResult;
        if constexpr (Nearest) {
            const __m128i lowestKept = _mm_and_si128(_mm_srli_epi32(magnitude, 13), _mm_set1_epi32(1));
            const __m128i rounded =
                _mm_add_epi32(magnitude, _mm_add_epi32(_mm_set1_epi32(0xFFF), lowestKept));
            half = _mm_sub_epi32(_mm_srli_epi32(rounded, 13), _mm_set1_epi32(112 << 10));
            big = _mm_cmpgt_epi32(magnitude, _mm_set1_epi32(kRoundsToInfinity - 1));
            bigResult = _mm_set1_epi32(0x7C00);
            nanResult = _mm_set1_epi32(0x7FFF);
        } else {
            half = _mm_sub_epi32(_mm_srli_epi32(magnitude, 13), _mm_set1_epi32(112 << 10));
            big = _mm_cmpgt_epi32(magnitude, _mm_set1_epi32(kBeyondRange - 1));
            const __m128i infinity = _mm_cmpeq_epi32(magnitude, _mm_set1_epi32(0x7F800000));
            bigResult = _mm_or_si128(_mm_and_si128(infinity, _mm_set1_epi32(0x7C00)),
                                     _mm_andnot_si128(infinity, _mm_set1_epi32(0x7BFF)));
            nanResult = _mm_or_si128(_mm_set1_epi32(0x7E00),
                                     _mm_and_si128(_mm_srli_epi32(magnitude, 13), _mm_set1_epi32(0x3FF)));
        }
        half = _mm_or_si128(_mm_and_si128(big, bigResult), _mm_andnot_si128(big, half));
        half = _mm_or_si128(_mm_and_si128(nan, nanResult), _mm_andnot_si128(nan, half));
        __m128i result = _mm_or_si128(half, sign);
        const __m128i small = _mm_cmplt_epi32(magnitude, _mm_set1_epi32(kSmallestNormal));
        if (_mm_movemask_epi8(small) != 0) {
            alignas(16) uint32_t in[4];
            alignas(16) uint32_t out[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(in), bits);
            _mm_store_si128(reinterpret_cast<__m128i*>(out), result);
            for (int k = 0; k < 4; ++k) {
                if ((in[k] & 0x7FFFFFFF) < kSmallestNormal)
                    out[k] = Exact(in[k]);
            }
            result = _mm_load_si128(reinterpret_cast<const __m128i*>(out));
        }
        return result;
    }
};

template <class T>
void vkConvertInt16ToHalfKernel(const int16_t* src, uint16_t* dst, int32_t len, int32_t rounding) noexcept {
    if (rounding != 0)
        VkLaneWalk<T, VkInt16ToHalf<T, true>>::Run({}, src, dst, len);
    else
        VkLaneWalk<T, VkInt16ToHalf<T, false>>::Run({}, src, dst, len);
}

template <class T>
void vkConvertHalfToInt16ScaledKernel(const uint16_t* src, int16_t* dst, int32_t len, int32_t rounding,
                                      int32_t sf) noexcept {
    if (rounding != 0)
        VkLaneWalk<T, VkHalfToInt16<T, true>>::Run({sf}, src, dst, len);
    else
        VkLaneWalk<T, VkHalfToInt16<T, false>>::Run({sf}, src, dst, len);
}

template <class T> void vkConvertHalfToFloatKernel(const uint16_t* src, float* dst, int32_t len) noexcept {
    const bool denormalsAreZero = (_mm_getcsr() & vkMxcsrDenormalsAreZero) != 0;
    VkLaneWalk<T, VkHalfToFloat<T>>::Run({denormalsAreZero}, src, dst, len);
}

template <class T>
void vkConvertFloatToHalfKernel(const float* src, uint16_t* dst, int32_t len, int32_t rounding) noexcept {
    const bool flushToZero = (_mm_getcsr() & vkMxcsrFlushToZero) != 0;
    if (rounding != 0)
        VkLaneWalk<T, VkFloatToHalf<T, true>>::Run({flushToZero}, src, dst, len);
    else
        VkLaneWalk<T, VkFloatToHalf<T, false>>::Run({flushToZero}, src, dst, len);
}
