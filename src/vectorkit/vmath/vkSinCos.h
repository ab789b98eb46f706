#pragma once

// sin x and cos x for every float of an array, into two arrays in one pass. vkSinCos: within one unit in
// the last place; at indices 1 to 5, |x| <= 10000 is reduced by pi/2 and evaluated in double precision
// (about 0.56 units), everything else goes through the double-precision core (vkSinCosDouble.h), which
// index 0 runs for every element. vkSinCosFast, its twin without an entry point: at indices 1 to 5 the
// same range reduced and evaluated in single precision (absolute error about 1.4e-5), the rest through the
// same core; index 0 is vkSinCos's.
//
// Special results: ±0 and denormals give (x, 1); ±infinity the default NaN 0xFFC00000 in both outputs with
// warning 19; a NaN itself made quiet in both, without a warning. Each element is read before its results
// are written, so either destination may be the source.

#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/vmath/vkMathFrame.h"
#include "vectorkit/vmath/vkSinCosDouble.h"

#include <cstdint>

/// The names the vector indices pass to the hook (the plain index passes vkMathEmptyName).
extern const char vkSinCosName[];
extern const char vkSinCosFastName[];

template <class T> struct VkSinCosSteps {
    using F1 = VkMathF1<T>;

    static constexpr uint32_t kRangeLimit = 0x461C4000; ///< 10000.0: larger magnitudes take the core
    static constexpr uint32_t kDefaultNan = 0xFFC00000;

    /// Lanes whose magnitude exceeds 10000, or that are no finite numbers.
    template <class F> static VK_MATH_INLINE typename F::Int OutsideRange(F x) noexcept {
        using I = typename F::Int;
        return vkGreaterSigned(vkBits(x) & I::Splat(0x7FFFFFFF), I::Splat(kRangeLimit));
    }

    /// k, the integer nearest to x 2/pi (the product rounded to float), ties to even; `rounded` is k plus
    /// 1.5 2^23, whose pattern holds k in its low bits.
    template <class F> static VK_MATH_INLINE F Nearest(F x, F& rounded) noexcept {
        const F shifter = F::Splat(vkMathFloat<T>(0x4B400000)); // 1.5 2^23
        rounded = x * F::Splat(vkMathFloat<T>(0x3F22F983)) + shifter;
        return rounded - shifter;
    }

    /// The outputs of the quadrant k mod 4 from s = sin r and c = cos r: (s, c), (c, -s), (-s, -c), (-c, s).
    template <class F>
    static VK_MATH_INLINE void Quadrant(F rounded, F s, F c, F& sinOut, F& cosOut) noexcept {
        using I = typename F::Int;
        const I k = vkBits(rounded);
        const I odd = k & I::Splat(1);
        const I swap = vkSame(odd, I::Splat(1));
        // Bit 1 of k - (k AND 1) is bit 1 of k; bit 1 of k + (k AND 1) is bit 1 of k XOR bit 0.
        const I sinSign = vkShiftLeft<30>(k) & I::Splat(0x80000000);
        const I cosSign = (vkShiftLeft<31>(k) ^ sinSign) & I::Splat(0x80000000);
        sinOut = vkFloats(vkBits(vkSelect(swap, c, s)) ^ sinSign);
        cosOut = vkFloats(vkBits(vkSelect(swap, s, c)) ^ cosSign);
    }

    /// sin r and cos r for |r| up to about pi/4: degree 7 and 8 in double. The tail forms the sine as
    /// r + (z p) r.
    template <class D, bool Tail = false> static VK_MATH_INLINE void Polynomials(D r, D& s, D& c) noexcept {
        const D z = r * r;
        const D sp = D::Splat(vkMathDouble<T>(0xBFC55554527AF340)) +
                     z * (D::Splat(vkMathDouble<T>(0x3F811073AFCE563F)) +
                          z * D::Splat(vkMathDouble<T>(0xBF29943E0FBEA90A)));
        const D one = D::Splat(1.0);
        if constexpr (Tail)
            s = r + (z * sp) * r;
        else
            s = r * (one + z * sp);
        c = one + z * (D::Splat(-0.5) + z * (D::Splat(vkMathDouble<T>(0x3FA55554A115B568)) +
                                             z * (D::Splat(vkMathDouble<T>(0xBF56C0C33A81BD97)) +
                                                  z * D::Splat(vkMathDouble<T>(0x3EF99EB9C49F772E)))));
    }

    /// vkSinCos for |x| <= 10000: r = x - k pi/2 in double (the first product exact as |k| < 2^14).
    template <class F, bool Tail = false>
    static VK_MATH_INLINE void Accurate(F x, F& sinOut, F& cosOut) noexcept {
        using W = VkMathDoubles<F>;
        using D = typename W::D;
        F quadrant;
        const F k = Nearest(x, quadrant);
        const W xd = W::Of(x);
        const W kd = W::Of(k);
        W s;
        W c;
#pragma GCC unroll 2
        for (int h = 0; h < W::kHalves; ++h) {
            const D r = (xd.half[h] + kd.half[h] * D::Splat(vkMathDouble<T>(0xBFF921FB54440000))) -
                        kd.half[h] * D::Splat(vkMathDouble<T>(0x3D868C234C4C6629));
            Polynomials<D, Tail>(r, s.half[h], c.half[h]);
        }
        Quadrant(quadrant, s.Narrow(), c.Narrow(), sinOut, cosOut);
    }

    /// One element of vkSinCos's tail, |x| <= 10000: from |x|, x's sign given back to the sine.
    static VK_MATH_INLINE void AccurateTail(float x, float& sinOut, float& cosOut) noexcept {
        const uint32_t bits = vkMathBits<T>(x);
        F1 s;
        F1 c;
        Accurate<F1, true>(F1{vkMathFloat<T>(bits & 0x7FFFFFFF)}, s, c);
        sinOut = vkMathFloat<T>(vkMathBits<T>(s.v) ^ (bits & 0x80000000));
        cosOut = c.v;
    }

    /// vkSinCosFast for |x| <= 10000, in float: pi/2 in parts of 8 and 11 bits and a rest (the first two
    /// products exact for |k| < 2^13), degree 5 and 4.
    template <class F> static VK_MATH_INLINE void Fast(F x, F& sinOut, F& cosOut) noexcept {
        F quadrant;
        const F k = Nearest(x, quadrant);
        const F r =
            ((x - k * F::Splat(vkMathFloat<T>(0x3FC90000))) - k * F::Splat(vkMathFloat<T>(0x39FDA000))) -
            k * F::Splat(vkMathFloat<T>(0x33A22169));
        const F z = r * r;
        const F one = F::Splat(1.0f);
        const F s =
            r * (one + z * (F::Splat(vkMathFloat<T>(0xBE2AA214)) + z * F::Splat(vkMathFloat<T>(0x3C05BF49))));
        const F c =
            one + z * (F::Splat(vkMathFloat<T>(0xBEFFE09E)) + z * F::Splat(vkMathFloat<T>(0x3D25B7C3)));
        Quadrant(quadrant, s, c, sinOut, cosOut);
    }

    /// Any element through the core: an infinity gets the default NaN in both outputs and is reported.
    static VK_MATH_INLINE void Element(VkMathCall<T>& call, int32_t i) noexcept {
        const float x = call.src1[i];
        if ((vkMathBits<T>(x) & 0x7FFFFFFF) == 0x7F800000) {
            call.dst1[i] = vkMathFloat<T>(kDefaultNan);
            call.dst2[i] = vkMathFloat<T>(kDefaultNan);
            call.Report(vkWarnDomain, i);
            return;
        }
        double s;
        double c;
        vkSinCosDouble<T>(x, &s, &c);
        call.dst1[i] = static_cast<float>(s);
        call.dst2[i] = static_cast<float>(c);
    }
};

/// The lane group of the blocks: 8 lanes at index 5, else 4.
template <class T, bool Wide = vkMathWide<T>> struct VkSinCosGroup { using Type = VkMathF4<T>; };
template <class T> struct VkSinCosGroup<T, true> { using Type = VkMathF8<T>; };

/// `Blocks` blocks of 8 elements from i: all loaded and tested; when none is outside the range, each
/// block's 8 sines are stored, then its 8 cosines, and the result is true; otherwise nothing is stored.
template <class T, int Blocks, class Compute>
VK_MATH_INLINE bool vkSinCosBlocks(const float* src, float* dstSin, float* dstCos, int32_t i,
                                   Compute compute) noexcept {
    using G = typename VkSinCosGroup<T>::Type;
    constexpr int kPerBlock = 8 / G::kLanes;
    constexpr int kGroups = Blocks * kPerBlock;
    G x[kGroups];
    typename G::Int outside = G::Int::Splat(0);
#pragma GCC unroll 4
    for (int g = 0; g < kGroups; ++g) {
        x[g] = G::Load(src + i + g * G::kLanes);
        outside = outside | VkSinCosSteps<T>::OutsideRange(x[g]);
    }
    if (vkAny(outside))
        return false;
    G s[kGroups];
    G c[kGroups];
#pragma GCC unroll 4
    for (int g = 0; g < kGroups; ++g)
        compute(x[g], s[g], c[g]);
#pragma GCC unroll 4
    for (int g = 0; g < kGroups; g += kPerBlock) {
        const int32_t at = i + g * G::kLanes;
        for (int k = 0; k < kPerBlock; ++k)
            s[g + k].Store(dstSin + at + k * G::kLanes);
        for (int k = 0; k < kPerBlock; ++k)
            c[g + k].Store(dstCos + at + k * G::kLanes);
    }
    return true;
}

/// The walk in blocks of 8, two at a time where both are in range, so that the processor has independent
/// work to overlap; the results are those of one block at a time.
template <class Pair, class Block, class Element, class Tail>
VK_MATH_INLINE void vkSinCosWalkBlocks(int32_t len, Pair&& pair, Block&& block, Element&& element,
                                       Tail&& tail) noexcept {
    int32_t i = 0;
    while (len - i >= 8) {
        if (len - i >= 16 && pair(i)) {
            i += 16;
        } else if (block(i)) {
            i += 8;
        } else {
            for (const int32_t end = i + 8; i < end; ++i)
                element(i);
        }
    }
    for (; i < len; ++i)
        tail(i);
}

/// Both twins: `Fast` picks the single-precision arithmetic of vkSinCosFast's vector indices.
template <class T, bool Fast>
VkStatus vkSinCosWalk(const float* src, float* dstSin, float* dstCos, int32_t len) noexcept {
    if (const VkStatus status = vkMathCheck(len, src, dstSin, dstCos); status != vkOk)
        return status;
    using Steps = VkSinCosSteps<T>;
    // The element paths read denormals as they are, like the x87 unit of the lower indices.
    const VkMathGuard<T> guard(VkMathUnits{.x87InSimd = true, .readDenormals = true});
    VkMathCall<T> call{src, src, dstSin, dstCos};
    if constexpr (T::kIndex == vkIndexX87) {
        for (int32_t i = 0; i < len; ++i)
            Steps::Element(call, i);
    } else {
        call.name = Fast ? vkSinCosFastName : vkSinCosName;
        const auto element = [&](int32_t i) VK_MATH_INLINE_LAMBDA { Steps::Element(call, i); };
        const auto compute = [](auto x, auto& s, auto& c) VK_MATH_INLINE_LAMBDA {
            if constexpr (Fast)
                Steps::Fast(x, s, c);
            else
                Steps::Accurate(x, s, c);
        };
        const auto pair = [&](int32_t i) VK_MATH_INLINE_LAMBDA {
            return vkSinCosBlocks<T, 2>(src, dstSin, dstCos, i, compute);
        };
        const auto block = [&](int32_t i) VK_MATH_INLINE_LAMBDA {
            return vkSinCosBlocks<T, 1>(src, dstSin, dstCos, i, compute);
        };
        const auto tail = [&](int32_t i) VK_MATH_INLINE_LAMBDA {
            const float x = src[i];
            if ((vkMathBits<T>(x) & 0x7FFFFFFF) > Steps::kRangeLimit)
                return Steps::Element(call, i);
            float s;
            float c;
            if constexpr (Fast) {
                VkMathF1<T> s1;
                VkMathF1<T> c1;
                Steps::Fast(VkMathF1<T>{x}, s1, c1);
                s = s1.v;
                c = c1.v;
            } else {
                Steps::AccurateTail(x, s, c);
            }
            dstSin[i] = s;
            dstCos[i] = c;
        };
        vkSinCosWalkBlocks(len, pair, block, element, tail);
    }
    return call.status;
}

template <class T>
VkStatus vkSinCosVariant(const float* src, float* dstSin, float* dstCos, int32_t len) noexcept {
    return vkSinCosWalk<T, false>(src, dstSin, dstCos, len);
}

template <class T>
VkStatus vkSinCosFastVariant(const float* src, float* dstSin, float* dstCos, int32_t len) noexcept {
    return vkSinCosWalk<T, true>(src, dstSin, dstCos, len);
}

/// The sine-cosine's two operations for one processor index.
struct VkSinCosRow {
    VkStatus (*sinCos)(const float* src, float* dstSin, float* dstCos, int32_t len) noexcept;
    VkStatus (*sinCosFast)(const float* src, float* dstSin, float* dstCos, int32_t len) noexcept;
};

template <class T> struct VkSinCosVariants { static const VkSinCosRow row; };

template <class T> const VkSinCosRow VkSinCosVariants<T>::row{&vkSinCosVariant<T>, &vkSinCosFastVariant<T>};

VK_VARIANTS_IN_INDEX_UNITS(VkSinCosVariants);

/// The dispatch table (vkSinCosTable is the core's table of angles).
extern const VkTable<VkSinCosRow> vkSinCosDispatchTable;
