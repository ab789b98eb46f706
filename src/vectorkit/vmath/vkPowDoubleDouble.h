#pragma once

// a^y for a finite positive double a (the magnitude of a float other than 1) and a finite nonzero float
// exponent y, as a double that the caller rounds once to float: the general path of the powers at index 0.
// log2 a is carried in two doubles: three multiplications by short reciprocals (vkPowT1, T2, T3) bring a's
// significand within about 2^-16 of c = 1/ln 2 (24 bits), their logarithms come back from high and low
// tables, the rounding of the reductions and of the product with y are recovered by Veltkamp and Dekker
// splitting, and 2^(y log2 a) comes from a 128-row table and a degree-5 polynomial. The float results are,
// in effect, correctly rounded.
//
// Double arithmetic with round to nearest. Overflow gives an infinity and underflow a zero, with the sign
// given; nothing is reported.

#include "vectorkit/vmath/vkMathFrame.h"
#include "vectorkit/vmath/vkMathTables.h"

#include <cstdint>

template <class T> struct VkPowDoubleDouble {
    /// The biased exponent field of a double.
    static VK_MATH_INLINE int32_t BiasedExponent(double x) noexcept {
        return static_cast<int32_t>(vkMathBits64<T>(x) >> 52) & 0x7FF;
    }
    /// The high 32 bits of a double's pattern.
    static VK_MATH_INLINE uint32_t HighWord(double x) noexcept {
        return static_cast<uint32_t>(vkMathBits64<T>(x) >> 32);
    }
    /// Veltkamp's split: x = high + low, high with at most 26 significant bits.
    static VK_MATH_INLINE void Split(double x, double& high, double& low) noexcept {
        const double c = 134217729.0 * x; // 2^27 + 1
        high = c - (c - x);
        low = x - high;
    }
    /// sign times 2^1023 squared (+-infinity) or times 2^-1022 squared (+-0), raising the flags.
    static VK_MATH_INLINE double Overflow(double sign) noexcept {
        const double huge = vkMathOpaque<T>(8.98846567431158e307);
        return huge * huge * sign;
    }
    static VK_MATH_INLINE double Underflow(double sign) noexcept {
        const double tiny = vkMathOpaque<T>(2.2250738585072014e-308);
        return tiny * tiny * sign;
    }

    /// log2 a = z + low, z's rounding error in `zError` (steps X1 to X8 up to the sum), with the parts
    /// that X8 adds.
    struct Log2 {
        double z;
        double zError;
        double low; ///< the sum of the tables' low parts
        double v;   ///< the reduced argument P3 - c
        double eP;  ///< the rounding error of the reductions
    };

    static VK_MATH_INLINE Log2 Reduce(double a) noexcept {
        const uint64_t bits = vkMathBits64<T>(a);
        const double s = vkMathDouble<T>((bits & 0x000FFFFFFFFFFFFF) | 0x3FF0000000000000);
        const auto f6 = static_cast<int32_t>(bits >> 46) & 63;
        const int32_t n = BiasedExponent(a) - 1023 + (f6 >= 31 ? 1 : 0);
        // Three reductions; the first product is exact (24 and 15 bits).
        const int32_t w = (f6 + 1) >> 1;
        const double p1 = s * vkPowT1[w];
        const auto u = static_cast<int32_t>((HighWord(p1) >> 10) & 63);
        const int32_t uu = (u + 1) >> 1;
        const double p2 = p1 * vkPowT2[uu];
        const auto h8 = static_cast<int32_t>((HighWord(p2) >> 4) & 0xFF);
        const int32_t i = (h8 + 1) >> 1;
        const double p3 = p2 * vkPowT3[i];
        // eP = s W - p3 exactly, W the exact product of the three reciprocals.
        const double reciprocals = vkPowT1[w] * vkPowT2[uu] * vkPowT3[i];
        double sh;
        double sl;
        double wh;
        double wl;
        Split(s, sh, sl);
        Split(reciprocals, wh, wl);
        Log2 log;
        log.eP = (((sh * wh - p3) + sl * wh) + sh * wl) + sl * wl;
        log.v = p3 - 1.4426949024200439453125;
        // n and the high parts lie on the 2^-42 grid: their sum is exact.
        const double high = static_cast<double>(n) + vkPowL1[w].hi + vkPowL2[uu].hi + vkPowL3[i].hi;
        log.z = high + log.v;
        log.zError = log.v + (high - log.z);
        log.low = vkPowL2[uu].lo + vkPowL3[i].lo + vkPowL1[w].lo;
        return log;
    }

    /// sign times a^y.
    static VK_MATH_INLINE double Power(double a, double y, double sign) noexcept {
        const Log2 log = Reduce(a);
        // Results certainly infinite or zero, or certainly 1 to double precision.
        const int32_t exponents = BiasedExponent(y) + BiasedExponent(log.z);
        if (exponents >= 2057) {
            const bool positive = (y < 0) == (log.z < 0);
            return positive ? Overflow(sign) : Underflow(sign);
        }
        if (exponents <= 1984)
            return sign;
        // log2 a = l + ll.
        const double v = log.eP + log.v;
        const double lo = log.low + (log.zError + log.eP);
        const double q =
            v * (9.597935033233503e-08 +
                 v * (-0.3465736568077919 + v * (0.16015105075870564 + v * -0.08325619496470027)));
        const double d = log.z + q;
        const double l = lo + d;
        const double ll = (q + (log.z - d)) + (lo + (d - l));
        // y log2 a = K + r with K a multiple of 1/128: M = lh yh is exact.
        double lh;
        double l2;
        double yh;
        double yl;
        Split(l, lh, l2);
        Split(y, yh, yl);
        const double m = lh * yh;
        constexpr double shifter = 52776558133248.0; // 3 2^44
        const double sum = m + shifter;
        const double k = sum - shifter;
        const auto low32 = static_cast<int32_t>(static_cast<uint32_t>(vkMathBits64<T>(sum)));
        const int32_t jj = low32 & 127;
        const int32_t mm = low32 >> 7;
        const double r = y * ll + (l2 * yl + l2 * yh + lh * yl) + (m - k);
        // 2^r 2^(jj/128), then 2^mm by the exponent field.
        const double p =
            r * (0.6931471805599453 +
                 r * (0.24022650695910072 +
                      r * (0.05550410866482158 + r * (0.009618129107628477 + r * 0.0013333558146428443))));
        const VkDoublePair& e = vkPowExp2[jj];
        const double f = e.hi + (p * e.hi + e.lo);
        const int32_t scaled = mm + BiasedExponent(f) - 1023;
        if (scaled >= 1024)
            return Overflow(sign);
        if (scaled < -1022)
            return sign * 0.0;
        const uint64_t fraction = vkMathBits64<T>(f) & 0x800FFFFFFFFFFFFF;
        return sign * vkMathDouble<T>(fraction | static_cast<uint64_t>(scaled + 1023) << 52);
    }
};
