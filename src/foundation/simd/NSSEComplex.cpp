/*
 * Multiplies, accumulates and measures interleaved complex arrays. The two plain SSE products
 * share RunComplex, which takes a single-value step and a four-value step; the latter splits the
 * inputs into real and imaginary lanes, computes there and merges the lanes again. The SSE3
 * variant works on the interleaved layout directly, two values per pass.
 */
#include "foundation/simd/NSSEComplex.h"

#include "foundation/simd/NSSELoop.h"

#include <pmmintrin.h>

#include <cmath>

using namespace NSSE;

namespace {

// The four parts are read before either write, so dst may be a or b. Example: (1 + 2i)(3 + 4i)
// gives 3 - 8 = -5 and 4 + 6 = 10.
void MultiplyOne(float* dst, const float* a, const float* b, int k) {
    const float ar = a[2 * k];
    const float ai = a[2 * k + 1];
    const float br = b[2 * k];
    const float bi = b[2 * k + 1];
    dst[2 * k] = ar * br - ai * bi;
    dst[2 * k + 1] = ar * bi + ai * br;
}

void MultiplyAccumulateOne(float* dst, const float* a, const float* b, int k) {
    const float ar = a[2 * k];
    const float ai = a[2 * k + 1];
    const float br = b[2 * k];
    const float bi = b[2 * k + 1];
    dst[2 * k] += ar * br - ai * bi;
    dst[2 * k + 1] += ar * bi + ai * br;
}

/// Real and imaginary parts of four complex values, each in four lanes.
struct Parts {
    __m128 re;
    __m128 im;
};

// Turns r0 i0 r1 i1 and r2 i2 r3 i3 into r0 r1 r2 r3 and i0 i1 i2 i3; Interleave is the inverse.
Parts Deinterleave(const float* p) {
    const __m128 low = _mm_loadu_ps(p);
    const __m128 high = _mm_loadu_ps(p + 4);
    return {_mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0)),
            _mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1))};
}

Parts Product(const Parts& a, const Parts& b) {
    return {_mm_sub_ps(_mm_mul_ps(a.re, b.re), _mm_mul_ps(a.im, b.im)),
            _mm_add_ps(_mm_mul_ps(a.re, b.im), _mm_mul_ps(a.im, b.re))};
}

template <class Alignment> void Interleave(float* p, const Parts& v, Alignment alignment) {
    Store(p, _mm_unpacklo_ps(v.re, v.im), alignment);
    Store(p + 4, _mm_unpackhi_ps(v.re, v.im), alignment);
}

/// Single values until the rest is a multiple of 4, then 4 per pass; stores aligned when `dst` is.
template <class Single, class Four> void RunComplex(float* dst, int n, Single single, Four four) {
    int k = 0;
    // Taking the remainder first lets the passes of four end exactly at n: for n = 10, singles
    // handle 0 and 1, then passes start at 2 and 6. The head length depends on n and not on the
    // address, so dst still has to be tested afterwards.
    for (; k < n % 4; ++k)
        single(k);
    if (IsAligned(dst + 2 * k)) {
        for (; k < n; k += 4)
            four(k, Aligned());
    } else {
        for (; k < n; k += 4)
            four(k, Unaligned());
    }
}

} // namespace

void NSSEComplexMultiply(float* dst, const float* a, const float* b, int n) {
    RunComplex(
        dst, n, [=](int k) { MultiplyOne(dst, a, b, k); },
        [=](int k, auto alignment) {
            Interleave(dst + 2 * k, Product(Deinterleave(a + 2 * k), Deinterleave(b + 2 * k)), alignment);
        });
}

void NSSEComplexMultiplyAccumulate(float* dst, const float* a, const float* b, int n) {
    RunComplex(
        dst, n, [=](int k) { MultiplyAccumulateOne(dst, a, b, k); },
        [=](int k, auto alignment) {
            const Parts product = Product(Deinterleave(a + 2 * k), Deinterleave(b + 2 * k));
            const Parts old = Deinterleave(dst + 2 * k);
            Interleave(dst + 2 * k, {_mm_add_ps(old.re, product.re), _mm_add_ps(old.im, product.im)},
                       alignment);
        });
}

__attribute__((target("sse3"))) void NSSE3ComplexMultiplyAccumulate(float* dst, const float* a,
                                                                    const float* b, int n) {
    int k = 0;
    for (; k < n % 2; ++k)
        MultiplyAccumulateOne(dst, a, b, k);
    for (; k < n; k += 2) {
        // Two values per pass: {ar·br, ai·br} -/+ {ai·bi, ar·bi}.
        const __m128 va = _mm_loadu_ps(a + 2 * k);
        const __m128 vb = _mm_loadu_ps(b + 2 * k);
        const __m128 byReal = _mm_mul_ps(va, _mm_moveldup_ps(vb));
        // Swaps the two parts within each value: ar ai becomes ai ar.
        const __m128 swapped = _mm_shuffle_ps(va, va, _MM_SHUFFLE(2, 3, 0, 1));
        const __m128 byImaginary = _mm_mul_ps(swapped, _mm_movehdup_ps(vb));
        // _mm_addsub_ps subtracts in the even lanes and adds in the odd ones, which yields ar·br -
        // ai·bi next to ai·br + ar·bi.
        const __m128 product = _mm_addsub_ps(byReal, byImaginary);
        _mm_storeu_ps(dst + 2 * k, _mm_add_ps(_mm_loadu_ps(dst + 2 * k), product));
    }
}

void NSSEComplexMagnitude(float* dst, const float* src, int n) {
    int k = 0;
    // Here the remainder comes last. Writing at k while reading from 2k keeps the output from
    // overtaking unread input, so dst may equal src.
    for (; k + 4 <= n; k += 4) {
        const Parts v = Deinterleave(src + 2 * k);
        const __m128 squares = _mm_add_ps(_mm_mul_ps(v.re, v.re), _mm_mul_ps(v.im, v.im));
        _mm_storeu_ps(dst + k, _mm_sqrt_ps(squares));
    }
    for (; k < n; ++k) {
        const float re = src[2 * k];
        const float im = src[2 * k + 1];
        dst[k] = std::sqrt(re * re + im * im);
    }
}
