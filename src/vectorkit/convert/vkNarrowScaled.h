#pragma once

// Scaled narrowing conversions: float to int8, uint8, int16, uint16 and int32, double to int32. Each
// element becomes source × 2^-sf, rounded toward zero (rounding mode 0) or to nearest with ties to even
// (any other mode), saturated to the destination's range: a NaN gives 0, +infinity the range's maximum
// and -infinity its minimum, whatever the scale factor.
//
// These are the only kit kernels that touch the thread's MXCSR. A call saves it, switches a rounding
// control other than nearest to nearest when it must round to nearest (with denormals-are-zero cleared
// for the conversion), and afterwards reloads the saved word exactly if the rounding control or the
// invalid-operation flag changed, so that the caller never sees the invalid operation that an
// out-of-range or NaN element raises. When the invalid flag was up (raised here or before), a second
// pass writes 0 for every NaN source; the uint16 conversion needs none, as its lower clamp maps NaN to 0.
//
// The scale factor is a float, formed by halving or doubling 1.0 |sf| times: it is 0 for large positive
// sf and infinite for sf of -128 and below. Where the product of a factor 0 or infinity with an element is
// a NaN that the element was not (an infinity times 0, a zero times infinity), the element itself stands
// for the product, so that infinities saturate and zeros give 0 for every scale factor.

#include "vectorkit/convert/vkElements.h"
#include "vectorkit/dispatch/vkFpEnvironment.h"
#include "vectorkit/dispatch/vkTraits.h"

#include <cstdint>

/// Tests by the bits, which raise no floating-point flag.
template <class T> inline bool vkIsZeroOrInfinite(float x) noexcept {
    const uint32_t magnitude = vkBitsOf<T>(x) & 0x7FFFFFFFu;
    return magnitude == 0 || magnitude == 0x7F800000u;
}
template <class T> inline bool vkIsNanBits(float x) noexcept {
    return (vkBitsOf<T>(x) & 0x7FFFFFFFu) > 0x7F800000u;
}
template <class T> inline bool vkIsNanBits(double x) noexcept {
    return (__builtin_bit_cast(uint64_t, x) & 0x7FFFFFFFFFFFFFFFull) > 0x7FF0000000000000ull;
}

/// 2^-sf in single precision: 1.0 halved (sf > 0) or doubled (sf < 0) |sf| times, in the thread's
/// floating-point mode; once the factor reaches 0 or infinity further steps change nothing.
template <class T> float vkScaleFactorToMultiplier(int32_t sf) noexcept {
    float factor = 1.0f;
    const float step = sf > 0 ? 0.5f : 2.0f;
    uint32_t steps = sf < 0 ? 0u - static_cast<uint32_t>(sf) : static_cast<uint32_t>(sf);
    for (; steps > 0 && !vkIsZeroOrInfinite<T>(factor); --steps)
        factor = factor * step;
    return factor;
}

inline constexpr uint32_t vkMxcsrInvalidFlag = 0x0001;

/// How a call scales: not at all (sf 0), by a finite non-zero factor, or by 0 or infinity.
enum class VkScaling { None, Factor, Extreme };

enum class VkNarrowKind { Int8, Uint8, Int16, Uint16, Int32 };

/// Four lanes of one float conversion, up to the 32-bit integers before narrowing.
template <class T, VkNarrowKind K, bool Nearest, VkScaling S> struct VkNarrowLanes {
    static __m128 Scale(__m128 x, __m128 factor) noexcept {
        if constexpr (S == VkScaling::None) {
            return x;
        } else {
            const __m128 product = _mm_mul_ps(x, factor);
            if constexpr (S == VkScaling::Factor) {
                return product;
            } else {
                const __m128 lost = _mm_andnot_ps(_mm_cmpunord_ps(x, x), _mm_cmpunord_ps(product, product));
                return _mm_or_ps(_mm_and_ps(lost, x), _mm_andnot_ps(lost, product));
            }
        }
    }

    static __m128i Convert(__m128 v) noexcept { return Nearest ? _mm_cvtps_epi32(v) : _mm_cvttps_epi32(v); }

    static __m128i Run(__m128 x, __m128 factor) noexcept {
        const __m128 v = Scale(x, factor);
        if constexpr (K == VkNarrowKind::Int8) {
            return Convert(_mm_min_ps(v, _mm_set1_ps(127.0f)));
        } else if constexpr (K == VkNarrowKind::Uint8) {
            return Convert(_mm_min_ps(v, _mm_set1_ps(255.0f)));
        } else if constexpr (K == VkNarrowKind::Int16) {
            return Convert(_mm_min_ps(v, _mm_set1_ps(32767.0f)));
        } else if constexpr (K == VkNarrowKind::Uint16) {
            return _mm_add_epi32(Convert(_mm_max_ps(v, _mm_setzero_ps())), _mm_set1_epi32(-32768));
        } else {
            // An overflow gives the most negative integer; inverting it gives the largest for every lane
            // whose bits, read as an integer, exceed those of 2147483520, the largest float below 2^31.
            const __m128i above = _mm_cmpgt_epi32(_mm_castps_si128(v), _mm_set1_epi32(0x4EFFFFFF));
            return _mm_xor_si128(Convert(v), above);
        }
    }

    /// Eight 32-bit results narrowed into the destination type, in the low bytes of the result.
    static __m128i Narrow(__m128i low, __m128i high) noexcept {
        const __m128i words = _mm_packs_epi32(low, high);
        if constexpr (K == VkNarrowKind::Int8)
            return _mm_packs_epi16(words, words);
        else if constexpr (K == VkNarrowKind::Uint8)
            return _mm_packus_epi16(words, words);
        else if constexpr (K == VkNarrowKind::Uint16)
            return _mm_xor_si128(words, _mm_set1_epi16(static_cast<int16_t>(0x8000)));
        else
            return words;
    }
};

template <VkNarrowKind K> struct VkNarrowTarget;
template <> struct VkNarrowTarget<VkNarrowKind::Int8> { using Type = int8_t; };
template <> struct VkNarrowTarget<VkNarrowKind::Uint8> { using Type = uint8_t; };
template <> struct VkNarrowTarget<VkNarrowKind::Int16> { using Type = int16_t; };
template <> struct VkNarrowTarget<VkNarrowKind::Uint16> { using Type = uint16_t; };
template <> struct VkNarrowTarget<VkNarrowKind::Int32> { using Type = int32_t; };

/// One float conversion with its rounding and scaling fixed: single elements, blocks of 8, and the walk
/// (the head aligns the source of the 8-bit conversions, the destination of the others).
template <class T, VkNarrowKind K, bool Nearest, VkScaling S> struct VkNarrowFloat {
    using Lanes = VkNarrowLanes<T, K, Nearest, S>;
    using Dst = typename VkNarrowTarget<K>::Type;

    static void One(const float* src, Dst* dst, __m128 factor) noexcept {
        const __m128i x = Lanes::Run(_mm_set_ss(vkLoadElement<T>(src)), factor);
        if constexpr (K == VkNarrowKind::Int32) {
            vkStoreElement<T>(dst, static_cast<Dst>(_mm_cvtsi128_si32(x)));
        } else {
            const int32_t narrowed = _mm_cvtsi128_si32(Lanes::Narrow(x, x));
            vkStoreElement<T>(dst, static_cast<Dst>(narrowed));
        }
    }

    template <bool AlignedSrc, bool AlignedDst>
    static void Block(const float* src, Dst* dst, __m128 factor) noexcept {
        const __m128 a = AlignedSrc ? _mm_load_ps(src) : _mm_loadu_ps(src);
        const __m128 b = AlignedSrc ? _mm_load_ps(src + 4) : _mm_loadu_ps(src + 4);
        const __m128i low = Lanes::Run(a, factor);
        const __m128i high = Lanes::Run(b, factor);
        if constexpr (K == VkNarrowKind::Int32) {
            if constexpr (AlignedDst) {
                _mm_store_si128(reinterpret_cast<__m128i*>(dst), low);
                _mm_store_si128(reinterpret_cast<__m128i*>(dst + 4), high);
            } else {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), low);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4), high);
            }
        } else if constexpr (sizeof(Dst) == 2) {
            if constexpr (AlignedDst)
                _mm_store_si128(reinterpret_cast<__m128i*>(dst), Lanes::Narrow(low, high));
            else
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), Lanes::Narrow(low, high));
        } else {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), Lanes::Narrow(low, high));
        }
    }

    template <bool AlignedSrc, bool AlignedDst>
    static int32_t Blocks(const float* src, Dst* dst, int32_t i, int32_t len, __m128 factor) noexcept {
        for (; i + 8 <= len; i += 8)
            Block<AlignedSrc, AlignedDst>(src + i, dst + i, factor);
        return i;
    }

    static void Run(const float* src, Dst* dst, int32_t len, __m128 factor) noexcept {
        constexpr bool alignSource = sizeof(Dst) == 1;
        const auto aligned = [](const void* p) noexcept { return reinterpret_cast<uintptr_t>(p) % 16 == 0; };
        int32_t i = 0;
        while (i < len && !(alignSource ? aligned(src + i) : aligned(dst + i)) &&
               (alignSource ? reinterpret_cast<uintptr_t>(src + i) % 4 == 0
                            : reinterpret_cast<uintptr_t>(dst + i) % sizeof(Dst) == 0)) {
            One(src + i, dst + i, factor);
            ++i;
        }
        const bool alignedSrc = aligned(src + i);
        const bool alignedDst = aligned(dst + i) && sizeof(Dst) >= 2;
        if (alignedSrc && alignedDst)
            i = Blocks<true, true>(src, dst, i, len, factor);
        else if (alignedSrc)
            i = Blocks<true, false>(src, dst, i, len, factor);
        else if (alignedDst)
            i = Blocks<false, true>(src, dst, i, len, factor);
        else
            i = Blocks<false, false>(src, dst, i, len, factor);
        for (; i < len; ++i)
            One(src + i, dst + i, factor);
    }
};

/// Double to int32: the minimum with 2147483647 first (a NaN gives that bound), then the conversion, which
/// gives the most negative integer below the range. The head aligns the destination to 8 bytes.
template <class T, bool Nearest, VkScaling S> struct VkNarrowDouble {
    static __m128i Run(__m128d x, __m128d factor) noexcept {
        __m128d v = x;
        if constexpr (S != VkScaling::None) {
            const __m128d product = _mm_mul_pd(x, factor);
            if constexpr (S == VkScaling::Factor) {
                v = product;
            } else {
                const __m128d lost = _mm_andnot_pd(_mm_cmpunord_pd(x, x), _mm_cmpunord_pd(product, product));
                v = _mm_or_pd(_mm_and_pd(lost, x), _mm_andnot_pd(lost, product));
            }
        }
        v = _mm_min_pd(v, _mm_set1_pd(2147483647.0));
        return Nearest ? _mm_cvtpd_epi32(v) : _mm_cvttpd_epi32(v);
    }

    static void One(const double* src, int32_t* dst, __m128d factor) noexcept {
        vkStoreElement<T>(dst, _mm_cvtsi128_si32(Run(_mm_set_sd(vkLoadElement<T>(src)), factor)));
    }

    template <bool AlignedSrc> static void Block(const double* src, int32_t* dst, __m128d factor) noexcept {
        for (int32_t k = 0; k < 4; k += 2) {
            const __m128d x = AlignedSrc ? _mm_load_pd(src + k) : _mm_loadu_pd(src + k);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + k), Run(x, factor));
        }
    }

    static void Run(const double* src, int32_t* dst, int32_t len, __m128d factor) noexcept {
        int32_t i = 0;
        while (i < len && (reinterpret_cast<uintptr_t>(dst + i) & 4) != 0) {
            One(src + i, dst + i, factor);
            ++i;
        }
        if (reinterpret_cast<uintptr_t>(src + i) % 16 == 0) {
            for (; i + 4 <= len; i += 4)
                Block<true>(src + i, dst + i, factor);
        } else {
            for (; i + 4 <= len; i += 4)
                Block<false>(src + i, dst + i, factor);
        }
        for (; i < len; ++i)
            One(src + i, dst + i, factor);
    }
};

/// The protocol around every scaled conversion: MXCSR saved and restored, the factor formed, the worker
/// picked for the rounding mode and scaling, and NaN sources cleared afterwards.
template <class T> struct VkScaledCall {
    /// Orders the conversions after the control word is set and before it is read again.
    static void Fence() noexcept { asm volatile("" ::: "memory"); }

    /// Runs `worker.template Go<Nearest, Scaling>(factor)`; returns whether the invalid flag was up.
    template <class Worker> static bool Run(Worker& worker, int32_t rounding, int32_t sf) noexcept {
        const uint32_t saved = _mm_getcsr();
        const float factor = sf != 0 ? vkScaleFactorToMultiplier<T>(sf) : 1.0f;
        const bool nearest = rounding != 0;
        if (nearest && (saved & vkMxcsrRoundingField) != 0)
            _mm_setcsr(saved & ~(vkMxcsrRoundingField | vkMxcsrDenormalsAreZero));
        Fence();
        if (sf == 0)
            Pick<VkScaling::None>(worker, nearest, factor);
        else if (vkIsZeroOrInfinite<T>(factor))
            Pick<VkScaling::Extreme>(worker, nearest, factor);
        else
            Pick<VkScaling::Factor>(worker, nearest, factor);
        Fence();
        const uint32_t after = _mm_getcsr();
        if (((after ^ saved) & (vkMxcsrRoundingField | vkMxcsrInvalidFlag)) != 0)
            _mm_setcsr(saved);
        return (after & vkMxcsrInvalidFlag) != 0;
    }

    template <VkScaling S, class Worker>
    static void Pick(Worker& worker, bool nearest, float factor) noexcept {
        if (nearest)
            worker.template Go<true, S>(factor);
        else
            worker.template Go<false, S>(factor);
    }

    template <class Src, class Dst> static void ClearNans(const Src* src, Dst* dst, int32_t len) noexcept {
        for (int32_t i = 0; i < len; ++i) {
            if (vkIsNanBits<T>(vkLoadElement<T>(src + i)))
                vkStoreElement<T>(dst + i, Dst(0));
        }
    }
};

template <class T, VkNarrowKind K> struct VkNarrowFloatWorker {
    const float* src;
    typename VkNarrowTarget<K>::Type* dst;
    int32_t len;

    template <bool Nearest, VkScaling S> void Go(float factor) noexcept {
        VkNarrowFloat<T, K, Nearest, S>::Run(src, dst, len, _mm_set1_ps(factor));
    }
};

template <class T, VkNarrowKind K>
void vkConvertFloatScaled(const float* src, typename VkNarrowTarget<K>::Type* dst, int32_t len,
                          int32_t rounding, int32_t sf) noexcept {
    VkNarrowFloatWorker<T, K> worker{src, dst, len};
    const bool invalid = VkScaledCall<T>::Run(worker, rounding, sf);
    if (invalid && K != VkNarrowKind::Uint16)
        VkScaledCall<T>::ClearNans(src, dst, len);
}

template <class T>
void vkConvertFloatToInt8ScaledKernel(const float* src, int8_t* dst, int32_t len, int32_t rounding,
                                      int32_t sf) noexcept {
    vkConvertFloatScaled<T, VkNarrowKind::Int8>(src, dst, len, rounding, sf);
}
template <class T>
void vkConvertFloatToUint8ScaledKernel(const float* src, uint8_t* dst, int32_t len, int32_t rounding,
                                       int32_t sf) noexcept {
    vkConvertFloatScaled<T, VkNarrowKind::Uint8>(src, dst, len, rounding, sf);
}
template <class T>
void vkConvertFloatToInt16ScaledKernel(const float* src, int16_t* dst, int32_t len, int32_t rounding,
                                       int32_t sf) noexcept {
    vkConvertFloatScaled<T, VkNarrowKind::Int16>(src, dst, len, rounding, sf);
}
template <class T>
void vkConvertFloatToUint16ScaledKernel(const float* src, uint16_t* dst, int32_t len, int32_t rounding,
                                        int32_t sf) noexcept {
    vkConvertFloatScaled<T, VkNarrowKind::Uint16>(src, dst, len, rounding, sf);
}
template <class T>
void vkConvertFloatToInt32ScaledKernel(const float* src, int32_t* dst, int32_t len, int32_t rounding,
                                       int32_t sf) noexcept {
    vkConvertFloatScaled<T, VkNarrowKind::Int32>(src, dst, len, rounding, sf);
}

template <class T> struct VkNarrowDoubleWorker {
    const double* src;
    int32_t* dst;
    int32_t len;

    /// The float factor widened to double.
    template <bool Nearest, VkScaling S> void Go(float factor) noexcept {
        VkNarrowDouble<T, Nearest, S>::Run(src, dst, len, _mm_set1_pd(static_cast<double>(factor)));
    }
};

template <class T>
void vkConvertDoubleToInt32ScaledKernel(const double* src, int32_t* dst, int32_t len, int32_t rounding,
                                        int32_t sf) noexcept {
    VkNarrowDoubleWorker<T> worker{src, dst, len};
    if (VkScaledCall<T>::Run(worker, rounding, sf))
        VkScaledCall<T>::ClearNans(src, dst, len);
}
