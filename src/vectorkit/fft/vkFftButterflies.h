#pragma once

// The butterflies of the vector indices' complex FFTs and the element access of the layouts they read and
// write. Four complex elements travel together as one value of two vectors, their four real parts and their
// four imaginary parts: the 4-wide split layout's 32-byte block held in registers. Every product and sum is
// rounded to single precision in the grouping written here, which is what makes the indices agree bit for
// bit.
//
// Layouts, by element index e (a multiple of 4 for the four-element forms):
//   interleaved     (re, im) pairs, any 4-byte alignment
//   blocks          the 4-wide split layout: four real parts, then four imaginary parts per 32 bytes
//   planar          real parts in one array, imaginary parts in another, any 4-byte alignment
//   decimated       every fourth element of an interleaved or planar array, from a phase of 0 to 3

#include "vectorkit/dispatch/vkTraits.h"
#include "vectorkit/fft/vkFftFamilies.h"

#include <immintrin.h>

#include <cstdint>

/// The butterflies and element accesses are the bodies of the stage loops: always inlined.
#define VK_FFT_VECTOR_INLINE [[gnu::always_inline]] inline

/// Complex values of one vector width: V is a four-lane vector for four elements, or a scalar for one.
template <class V> struct VkFftComplexOf {
    V re;
    V im;
};

template <class T> using VkFftQuad = VkFftComplexOf<typename T::Float4>;
template <class T> using VkFftPoint = VkFftComplexOf<typename T::Scalar>;

template <class V>
VK_FFT_VECTOR_INLINE VkFftComplexOf<V> operator+(VkFftComplexOf<V> a, VkFftComplexOf<V> b) noexcept {
    return {a.re + b.re, a.im + b.im};
}

template <class V>
VK_FFT_VECTOR_INLINE VkFftComplexOf<V> operator-(VkFftComplexOf<V> a, VkFftComplexOf<V> b) noexcept {
    return {a.re - b.re, a.im - b.im};
}

/// x·w (forward) or x·conj(w) (inverse) for a factor stored as (cos, -sin): two rounded products, then one
/// sum or difference for each part.
template <VkFftDirection D, class V>
VK_FFT_VECTOR_INLINE VkFftComplexOf<V> vkFftTwiddle(VkFftComplexOf<V> x, V wr, V wi) noexcept {
    if constexpr (D == VkFftDirection::Forward)
        return {x.re * wr - x.im * wi, x.im * wr + x.re * wi};
    else
        return {x.re * wr + x.im * wi, x.im * wr - x.re * wi};
}

/// The same with the factors of four elements read from a 32-byte record part: four cosines, then four
/// negated sines.
template <VkFftDirection D, class T>
VK_FFT_VECTOR_INLINE VkFftQuad<T> vkFftTwiddleBy(VkFftQuad<T> x, const float* part) noexcept {
    using F = typename T::Float4;
    return vkFftTwiddle<D>(x, F::Load(part), F::Load(part + 4));
}

/// The four outputs of one radix-4 butterfly.
template <class V> struct VkFftFour {
    VkFftComplexOf<V> y0;
    VkFftComplexOf<V> y1;
    VkFftComplexOf<V> y2;
    VkFftComplexOf<V> y3;
};

/// The radix-4 combination of operands already multiplied by their factors: with s0 = a + p, d0 = a - p,
/// s1 = q + r, d1 = q - r it gives s0 + s1, d0 ∓ i·d1, s0 - s1 and d0 ± i·d1 (upper signs forward).
template <VkFftDirection D, class V>
VK_FFT_VECTOR_INLINE VkFftFour<V> vkFftCombine4(VkFftComplexOf<V> a, VkFftComplexOf<V> p, VkFftComplexOf<V> q,
                                                VkFftComplexOf<V> r) noexcept {
    const VkFftComplexOf<V> s0 = a + p;
    const VkFftComplexOf<V> d0 = a - p;
    const VkFftComplexOf<V> s1 = q + r;
    const VkFftComplexOf<V> d1 = q - r;
    const VkFftComplexOf<V> minusI{d0.re + d1.im, d0.im - d1.re};
    const VkFftComplexOf<V> plusI{d0.re - d1.im, d0.im + d1.re};
    if constexpr (D == VkFftDirection::Forward)
        return {s0 + s1, minusI, s0 - s1, plusI};
    else
        return {s0 + s1, plusI, s0 - s1, minusI};
}

/// The twiddle-free 4-point DFT of z0 .. z3 in natural order.
template <VkFftDirection D, class V>
VK_FFT_VECTOR_INLINE VkFftFour<V> vkFftDft4(VkFftComplexOf<V> z0, VkFftComplexOf<V> z1, VkFftComplexOf<V> z2,
                                            VkFftComplexOf<V> z3) noexcept {
    return vkFftCombine4<D>(z0, z2, z1, z3);
}

/// The butterfly of a stage over bit-reversed quarters: the second quarter holds residue 2 and takes the
/// squared factor (record part 1), the third holds residue 1 and takes the plain factor (part 0), the
/// fourth the cubed one (part 2). A record is 24 floats: the three parts of four consecutive butterflies.
template <VkFftDirection D, class T>
VK_FFT_VECTOR_INLINE VkFftFour<typename T::Float4> vkFftRadix4Butterfly(VkFftQuad<T> x0, VkFftQuad<T> x1,
                                                                        VkFftQuad<T> x2, VkFftQuad<T> x3,
                                                                        const float* record) noexcept {
    return vkFftCombine4<D>(x0, vkFftTwiddleBy<D, T>(x1, record + 8), vkFftTwiddleBy<D, T>(x2, record),
                            vkFftTwiddleBy<D, T>(x3, record + 16));
}

/// The butterfly of a final pass over quarters in natural residue order: quarter q takes part q - 1.
template <VkFftDirection D, class T>
VK_FFT_VECTOR_INLINE VkFftFour<typename T::Float4> vkFftNaturalButterfly(VkFftQuad<T> x0, VkFftQuad<T> x1,
                                                                         VkFftQuad<T> x2, VkFftQuad<T> x3,
                                                                         const float* record) noexcept {
    return vkFftCombine4<D>(x0, vkFftTwiddleBy<D, T>(x2, record + 8), vkFftTwiddleBy<D, T>(x1, record),
                            vkFftTwiddleBy<D, T>(x3, record + 16));
}

/// The cosines and negated sines of e^(-2πij/8), j = 0 .. 3, of the eight-point steps. h is 0.70710683
/// (0x3F3504F4), one step above the float nearest to √½.
template <class T> struct VkFftEighths {
    static constexpr float kH = 0.7071068286895752f;
    static constexpr float kCos[4] = {1.0f, kH, 0.0f, -kH};
    static constexpr float kMinusSin[4] = {0.0f, -kH, -1.0f, -kH};
};

/// Transposes a 4 x 4 matrix held as four row vectors.
template <class T>
VK_FFT_VECTOR_INLINE void vkFftTranspose(typename T::Float4& a, typename T::Float4& b, typename T::Float4& c,
                                         typename T::Float4& d) noexcept {
    const __m128 ab0 = _mm_unpacklo_ps(a.v, b.v);
    const __m128 ab1 = _mm_unpackhi_ps(a.v, b.v);
    const __m128 cd0 = _mm_unpacklo_ps(c.v, d.v);
    const __m128 cd1 = _mm_unpackhi_ps(c.v, d.v);
    a.v = _mm_movelh_ps(ab0, cd0);
    b.v = _mm_movehl_ps(cd0, ab0);
    c.v = _mm_movelh_ps(ab1, cd1);
    d.v = _mm_movehl_ps(cd1, ab1);
}

/// Transposes four quads: afterwards lane i of quad j is what lane j of quad i was.
template <class T>
VK_FFT_VECTOR_INLINE void vkFftTranspose(VkFftQuad<T>& a, VkFftQuad<T>& b, VkFftQuad<T>& c,
                                         VkFftQuad<T>& d) noexcept {
    vkFftTranspose<T>(a.re, b.re, c.re, d.re);
    vkFftTranspose<T>(a.im, b.im, c.im, d.im);
}

template <class T> bool vkFftIsAligned16(const void* p) noexcept {
    return (reinterpret_cast<uintptr_t>(p) & 15) == 0;
}

// The layouts. A reader offers Load(e), the four elements e .. e + 3, and Point(e), one element; a writer
// Store(e, quad) and StorePoint(e, point). Element indices are 64-bit, pointers are borrowed.

/// Interleaved (re, im) pairs.
template <class T> struct VkFftInterleaved {
    using F = typename T::Float4;
    using S = typename T::Scalar;
    float* p;

    VK_FFT_VECTOR_INLINE VkFftQuad<T> Load(int64_t e) const noexcept {
        const F a = F::Load(p + 2 * e);
        const F b = F::Load(p + 2 * e + 4);
        return {{_mm_shuffle_ps(a.v, b.v, _MM_SHUFFLE(2, 0, 2, 0))},
                {_mm_shuffle_ps(a.v, b.v, _MM_SHUFFLE(3, 1, 3, 1))}};
    }
    VK_FFT_VECTOR_INLINE void Store(int64_t e, VkFftQuad<T> x) const noexcept {
        F{_mm_unpacklo_ps(x.re.v, x.im.v)}.Store(p + 2 * e);
        F{_mm_unpackhi_ps(x.re.v, x.im.v)}.Store(p + 2 * e + 4);
    }
    VK_FFT_VECTOR_INLINE VkFftPoint<T> Point(int64_t e) const noexcept {
        return {S::Load(p + 2 * e), S::Load(p + 2 * e + 1)};
    }
    VK_FFT_VECTOR_INLINE void StorePoint(int64_t e, VkFftPoint<T> x) const noexcept {
        x.re.Store(p + 2 * e);
        x.im.Store(p + 2 * e + 1);
    }
};

/// The 4-wide split layout at any 4-byte alignment.
template <class T> struct VkFftBlocks {
    using F = typename T::Float4;
    float* p;

    VK_FFT_VECTOR_INLINE VkFftQuad<T> Load(int64_t e) const noexcept {
        return {F::Load(p + 2 * e), F::Load(p + 2 * e + 4)};
    }
    VK_FFT_VECTOR_INLINE void Store(int64_t e, VkFftQuad<T> x) const noexcept {
        x.re.Store(p + 2 * e);
        x.im.Store(p + 2 * e + 4);
    }
};

/// The 4-wide split layout on a 16-byte boundary: the work areas.
template <class T> struct VkFftAlignedBlocks {
    using F = typename T::Float4;
    float* p;

    VK_FFT_VECTOR_INLINE VkFftQuad<T> Load(int64_t e) const noexcept {
        return {F::LoadAligned(p + 2 * e), F::LoadAligned(p + 2 * e + 4)};
    }
    VK_FFT_VECTOR_INLINE void Store(int64_t e, VkFftQuad<T> x) const noexcept {
        x.re.StoreAligned(p + 2 * e);
        x.im.StoreAligned(p + 2 * e + 4);
    }
};

/// Separate arrays of real and imaginary parts.
template <class T> struct VkFftPlanar {
    using F = typename T::Float4;
    using S = typename T::Scalar;
    float* re;
    float* im;

    VK_FFT_VECTOR_INLINE VkFftQuad<T> Load(int64_t e) const noexcept {
        return {F::Load(re + e), F::Load(im + e)};
    }
    VK_FFT_VECTOR_INLINE void Store(int64_t e, VkFftQuad<T> x) const noexcept {
        x.re.Store(re + e);
        x.im.Store(im + e);
    }
    VK_FFT_VECTOR_INLINE VkFftPoint<T> Point(int64_t e) const noexcept {
        return {S::Load(re + e), S::Load(im + e)};
    }
    VK_FFT_VECTOR_INLINE void StorePoint(int64_t e, VkFftPoint<T> x) const noexcept {
        x.re.Store(re + e);
        x.im.Store(im + e);
    }
};

/// Element j of the sequence x[4j + phase] of an interleaved array; Load reads only those elements.
template <class T> struct VkFftDecimated {
    using F = typename T::Float4;
    const float* p;
    int64_t phase;

    VK_FFT_VECTOR_INLINE VkFftQuad<T> Load(int64_t e) const noexcept {
        const float* x = p + 2 * (4 * e + phase);
        const __m128 zero = _mm_setzero_ps();
        const __m128 a = _mm_loadh_pi(_mm_loadl_pi(zero, reinterpret_cast<const __m64*>(x)),
                                      reinterpret_cast<const __m64*>(x + 8));
        const __m128 b = _mm_loadh_pi(_mm_loadl_pi(zero, reinterpret_cast<const __m64*>(x + 16)),
                                      reinterpret_cast<const __m64*>(x + 24));
        return {{_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))},
                {_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))}};
    }
};

/// The same over planar arrays: element j is re[4j + phase] + i·im[4j + phase].
template <class T> struct VkFftDecimatedPlanar {
    using F = typename T::Float4;
    const float* re;
    const float* im;
    int64_t phase;

    VK_FFT_VECTOR_INLINE static typename T::Float4 Every4th(const float* x) noexcept {
        return {_mm_setr_ps(x[0], x[4], x[8], x[12])};
    }
    VK_FFT_VECTOR_INLINE VkFftQuad<T> Load(int64_t e) const noexcept {
        return {Every4th(re + 4 * e + phase), Every4th(im + 4 * e + phase)};
    }
};
