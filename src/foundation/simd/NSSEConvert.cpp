/*
 * Converts between float samples and 16-bit or 32-bit integers, four at a time with a scalar step
 * for the remaining elements. The float-to-integer entry points share one template per integer
 * width and pass a clamp policy, so the clamped and unclamped forms differ only in that object.
 * Clamping precedes scaling, and scaling precedes rounding.
 */
#include "foundation/simd/NSSEConvert.h"

#include "foundation/simd/NSSELoop.h"

using namespace NSSE;

namespace {

// Uses the same rounding rule as the vector step, where a C++ cast would truncate: under
// round-to-nearest, 2.5 gives 2 and 3.5 gives 4.
int32_t RoundToInt(float v) {
    return _mm_cvtss_si32(_mm_set_ss(v));
}

/// Four 32-bit integers to their low 16 bits, packed into the low 64 bits.
__m128i LowHalves(__m128i v) {
    // Wraps each value into the 16-bit range first, because _mm_packs_epi32 saturates: 40000
    // becomes -25536 here, but would pack to 32767 without the shifts.
    const __m128i signExtended = _mm_srai_epi32(_mm_slli_epi32(v, 16), 16);
    return _mm_packs_epi32(signExtended, signExtended);
}

/// No clamp.
struct Unclamped {
    float Scalar(float v) const { return v; }
    __m128 Vector(__m128 v) const { return v; }
};

struct Clamped {
    float lo;
    float hi;
    float Scalar(float v) const { return MinOf(MaxOf(v, lo), hi); }
    // _mm_max_ps returns its second operand when one is NaN, so a NaN becomes lo; with the
    // operands swapped it would end as hi.
    __m128 Vector(__m128 v) const { return _mm_min_ps(_mm_max_ps(v, _mm_set1_ps(lo)), _mm_set1_ps(hi)); }
};

template <class Clamp> void ToInt16(int16_t* dst, const float* src, int n, float scale, Clamp clamp) {
    const __m128 vs = _mm_set1_ps(scale);
    // The source leads the loop because its load is the aligned one; the 8-byte store works at any
    // address.
    RunLoop(
        src, n, [](int) { return true; },
        [=](int i) { dst[i] = static_cast<int16_t>(RoundToInt(clamp.Scalar(src[i]) * scale)); },
        [=](int i, auto) {
            const __m128i rounded = _mm_cvtps_epi32(_mm_mul_ps(clamp.Vector(_mm_load_ps(src + i)), vs));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), LowHalves(rounded));
        });
}

template <class Clamp> void ToInt32(int32_t* dst, const float* src, int n, float scale, Clamp clamp) {
    const __m128 vs = _mm_set1_ps(scale);
    RunLoop(
        dst, n, [src](int i) { return IsAligned(src + i); },
        [=](int i) { dst[i] = RoundToInt(clamp.Scalar(src[i]) * scale); },
        [=](int i, auto alignment) {
            const __m128i rounded = _mm_cvtps_epi32(_mm_mul_ps(clamp.Vector(Load(src + i, alignment)), vs));
            _mm_store_si128(reinterpret_cast<__m128i*>(dst + i), rounded);
        });
}

} // namespace

void NSSEInt16ToFloat(float* dst, const int16_t* src, int n, float scale) {
    const __m128 vs = _mm_set1_ps(scale);
    RunLoop(
        dst, n, [](int) { return true; }, [=](int i) { dst[i] = static_cast<float>(src[i]) * scale; },
        [=](int i, auto) {
            const __m128i halves = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + i));
            // Doubling each sample puts a copy in the upper half of its 32-bit lane, and the
            // arithmetic shift brings it down with its sign: FFFE becomes FFFEFFFE, then -2.
            const __m128i words = _mm_srai_epi32(_mm_unpacklo_epi16(halves, halves), 16);
            _mm_store_ps(dst + i, _mm_mul_ps(_mm_cvtepi32_ps(words), vs));
        });
}

void NSSEInt32ToFloat(float* dst, const int32_t* src, int n, float scale) {
    const __m128 vs = _mm_set1_ps(scale);
    RunLoop(
        dst, n, [](int) { return true; }, [=](int i) { dst[i] = static_cast<float>(src[i]) * scale; },
        [=](int i, auto) {
            const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            _mm_store_ps(dst + i, _mm_mul_ps(_mm_cvtepi32_ps(words), vs));
        });
}

void NSSEFloatToInt16(int16_t* dst, const float* src, int n, float scale) {
    ToInt16(dst, src, n, scale, Unclamped());
}

void NSSEFloatToInt32(int32_t* dst, const float* src, int n, float scale) {
    ToInt32(dst, src, n, scale, Unclamped());
}

void NSSEFloatToInt16Clamped(int16_t* dst, const float* src, int n, float scale, float lo, float hi) {
    ToInt16(dst, src, n, scale, Clamped{lo, hi});
}

// The bounds apply to the source, so hi × scale must itself fit in 32 bits: hi = 1 with scale
// 2147483648 still gives INT32_MIN.
void NSSEFloatToInt32Clamped(int32_t* dst, const float* src, int n, float scale, float lo, float hi) {
    ToInt32(dst, src, n, scale, Clamped{lo, hi});
}
