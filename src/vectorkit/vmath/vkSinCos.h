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

    /// k, the integer nearest to x 2/pi (the product rounded to float), ties to even; `quadrant` holds k
    /// in its low bits.
    template <class F> static VK_MATH_INLINE F Nearest(F x, typename F::Int& quadrant) noexcept {
        const F shifter = F::Splat(vkMathFloat<T>(0x4B400000)); // 1.5 2^23
        const F t = x * F::Splat(vkMathFloat<T>(0x3F22F983)) + shifter;
        quadrant = vkBits(t);
        return t - shifter;
    }

    /// The outputs of the quadrant k mod 4 from s = sin r and c = cos r: (s, c), (c, -s), (-s, -c), (-c, s).
    template <class F>
    static VK_MATH_INLINE void Quadrant(typename F::Int k, F s, F c, F& sinOut, F& cosOut) noexcept {
        using I = typename F::Int;
        const I odd = k & I::Splat(1);
        const I swap = vkSame(odd, I::Splat(1));
        const I sinSign = vkShiftLeft<30>((k - odd) & I::Splat(2));
        const I cosSign = vkShiftLeft<30>((k + odd) & I::Splat(2));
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
        typename F::Int quadrant;
        const F k = Nearest(x, quadrant);
        const W xd = W::Of(x);
        const W kd = W::Of(k);
        W s;
        W c;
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
        typename F::Int quadrant;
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

/// One block of 8 elements: all 8 loaded and tested; when none is outside the range, the 8 sines are
/// stored, then the 8 cosines, and the result is true; otherwise nothing is stored.
template <class T, class Compute>
VK_MATH_INLINE bool vkSinCosBlock8(const float* src, float* dstSin, float* dstCos, int32_t i,
                                   Compute compute) noexcept {
    using Steps = VkSinCosSteps<T>;
    if constexpr (vkMathWide<T>) {
        const VkMathF8<T> a = VkMathF8<T>::Load(src + i);
        if (vkAny(Steps::OutsideRange(a)))
            return false;
        VkMathF8<T> s;
        VkMathF8<T> c;
        compute(a, s, c);
        s.Store(dstSin + i);
        c.Store(dstCos + i);
    } else {
        const VkMathF4<T> a = VkMathF4<T>::Load(src + i);
        const VkMathF4<T> b = VkMathF4<T>::Load(src + i + 4);
        if (vkAny(Steps::OutsideRange(a) | Steps::OutsideRange(b)))
            return false;
        VkMathF4<T> sa;
        VkMathF4<T> ca;
        VkMathF4<T> sb;
        VkMathF4<T> cb;
        compute(a, sa, ca);
        compute(b, sb, cb);
        sa.Store(dstSin + i);
        sb.Store(dstSin + i + 4);
        ca.Store(dstCos + i);
        cb.Store(dstCos + i + 4);
    }
    return true;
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
        const auto block = [&](int32_t i) VK_MATH_INLINE_LAMBDA {
            return vkSinCosBlock8<T>(src, dstSin, dstCos, i,
                                     [](auto x, auto& s, auto& c) VK_MATH_INLINE_LAMBDA {
                                         if constexpr (Fast)
                                             Steps::Fast(x, s, c);
                                         else
                                             Steps::Accurate(x, s, c);
                                     });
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
        vkMathWalk<8>(len, block, element, tail);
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
