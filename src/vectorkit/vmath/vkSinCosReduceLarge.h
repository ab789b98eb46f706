#pragma once

// The reduction of a double x with |x| >= 2^17 by pi/2: x = n pi/2 + hi + lo with n an integer and hi + lo
// the remainder (|hi| at most about pi/4) to about 75 significant bits; the result is n mod 4. Below 2^30
// whole multiples of pi/4, given in four or five parts whose products with the multiple are exact, are
// subtracted; from 2^30 up x is multiplied by a window of 4/pi's binary expansion that starts where x's
// exponent makes the earlier bits whole turns, so that every magnitude costs the same.
//
// Double arithmetic with round to nearest, as the sine-cosine core runs it; no control state is read.

#include "vectorkit/vmath/vkMathFrame.h"
#include "vectorkit/vmath/vkMathTables.h"

#include <cstdint>

template <class T> struct VkSinCosReduction {
    /// A double of a given pattern.
    static VK_MATH_INLINE double C(uint64_t bits) noexcept { return vkMathDouble<T>(bits); }

    /// The remainder of X = |x| below 2^30, x's biased exponent being `exponent`; N counts quarter turns.
    static VK_MATH_INLINE void Medium(double X, uint32_t exponent, double& hi, double& lo,
                                      int64_t& N) noexcept {
        // The nearest even multiple j of pi/4 (below 2^31, so exact in products with the short parts).
        const double m = X * C(0x3FF45F306DC9C883); // 4/pi
        const auto I = static_cast<int64_t>(m);
        const int64_t j = I + (I & 1);
        N = (I + 1) >> 1;
        const double jd = static_cast<double>(j);
        if (exponent < 1046) { // X below 2^23: four parts of pi/4 of 27, 28, 27 and 48 bits
            const double a1 = C(0x3FE921FB54000000);
            const double a2 = C(0x3E010B4612000000);
            const double a3 = C(0xBC2676733C000000);
            const double a4 = C(0x3A61701B839A2520);
            const double t1 = X - jd * a1;
            const double t2 = t1 - jd * a2;
            const double e1 = (t1 - t2) - jd * a2;
            const double t3 = t2 - jd * a3;
            const double e2 = (t2 - t3) - jd * a3;
            hi = t3;
            lo = (e1 + e2) - jd * a4;
            return;
        }
        // Up to 2^30: five parts of 20, 21, 20, 20 and 50 bits.
        const double b1 = C(0x3FE921FA00000000);
        const double b2 = C(0x3EA5444300000000);
        const double b3 = C(0xBD373DCA00000000);
        const double b4 = C(0xBBF3B39A00000000);
        const double b5 = C(0x3A845C06E0E68948);
        const double t1 = X - jd * b1;
        const double t2 = t1 - jd * b2;
        const double e1 = (t1 - t2) - jd * b2;
        const double t3 = t2 - jd * b3;
        const double e2 = (t2 - t3) - jd * b3;
        const double es = e1 + e2;
        const double t4 = t3 + es;
        const double e3 = (t3 - t4) + es;
        const double t5 = t4 - jd * b4;
        const double e4 = (t4 - t5) - jd * b4;
        hi = t5;
        lo = (e3 + e4) - jd * b5;
    }

    /// The remainder of X = |x| from 2^30 up, in units of pi/4 less whole turns, then times pi/4.
    static VK_MATH_INLINE void Large(double X, uint32_t exponent, double& hi, double& lo,
                                     int64_t& N) noexcept {
        // X 2^-200 keeps every product finite; its halves have 26 and at most 27 significant bits, so that
        // their products with the 25-bit chunks are exact.
        const double xs = vkMathDouble<T>(vkMathBits64<T>(X) - (uint64_t{200} << 52));
        const double xh = vkMathDouble<T>(vkMathBits64<T>(xs) & ~((uint64_t{1} << 27) - 1));
        const double xl = xs - xh;
        // The window: chunks before j0, and chunk j0 times xh, contribute multiples of 8 units of pi/4,
        // whole turns, and are not formed.
        const auto above = static_cast<int32_t>(exponent) - 1052;
        const int32_t j0 = (above * 83886) >> 21; // (exponent - 1053) / 25, rounded down
        const int32_t sh = 38 - (above - 25 * j0);
        const double* chunk = vkFourOverPiChunks + j0;
        double ph[9];
        double pl[8];
        for (int k = 1; k <= 8; ++k)
            ph[k] = xh * chunk[k];
        for (int k = 0; k < 8; ++k)
            pl[k] = xl * chunk[k];
        // The leading sum, its part that is whole turns cleared.
        const double s = pl[0] + ph[1];
        const double err = ph[1] + (pl[0] - s);
        const double v = s + err;
        const double vm = vkMathDouble<T>(vkMathBits64<T>(v) & ~((uint64_t{1} << sh) - 1));
        const double s1 = s - vm;
        // The integer part I of the estimate W.
        const double s2 = s1 + pl[1];
        const double e1 = (pl[1] + (s1 - s2)) + err;
        const double s3 = s2 + ph[2];
        const double e2 = (ph[2] + (s2 - s3)) + e1;
        const double w = ((s3 + e2) + pl[2]) + ph[3];
        const auto I = static_cast<int64_t>(w);
        N = (I + 1) >> 1;
        // The fraction, with the odd unit taken away, summed with running errors.
        const double f1 = s3 - static_cast<double>(I);
        double f = f1 + e2;
        double g = (f1 - f) + e2;
        f = f + ((I & 1) != 0 ? -1.0 : 0.0);
        const auto add = [&](double p) VK_MATH_INLINE_LAMBDA {
            const double sum = f + p;
            g = (p + (f - sum)) + g;
            f = sum;
        };
        add(pl[2]);
        add(ph[3]);
        add(pl[3]);
        add(ph[4]);
        add(pl[4]);
        add(ph[5]);
        add(pl[5] + ph[6]);
        add(pl[6] + ph[7]);
        const double z3 = pl[7] + ph[8];
        const double y = f + z3; // in [-1, 1) up to rounding
        // y pi/4 with y split in two.
        const double c = y * 100663296.0; // 1.5 2^26
        const double yh = (y + c) - c;
        const double ylo = (z3 + (f - yh)) + g;
        const double q1 = C(0x3FE921FB40000000); // pi/4 = q1 + q2: 23 and 53 bits
        const double q2 = C(0x3E64442D18469899);
        const double m2 = q1 * ylo + (yh + ylo) * q2;
        const double rh = yh * q1;
        hi = rh + m2;
        lo = (rh - hi) + m2;
    }
};

/// Writes x's remainder as out[0] + out[1] and returns n mod 4; x finite with |x| >= 2^17.
template <class T> VK_MATH_INLINE int32_t vkSinCosReduceLarge(double x, double* out) noexcept {
    using R = VkSinCosReduction<T>;
    const uint64_t bits = vkMathBits64<T>(x);
    const auto negative = static_cast<uint32_t>(bits >> 63);
    const auto exponent = static_cast<uint32_t>(bits >> 52) & 0x7FF;
    const double X = vkMathDouble<T>(bits & 0x7FFFFFFFFFFFFFFF);
    const double sigma = negative != 0 ? -1.0 : 1.0;
    double hi;
    double lo;
    int64_t N;
    if (exponent < 1053) {
        R::Medium(X, exponent, hi, lo, N);
        const double h = hi * sigma;
        const double l = sigma * lo;
        out[0] = h + l;
        out[1] = l + (h - (h + l));
    } else {
        R::Large(X, exponent, hi, lo, N);
        out[0] = hi * sigma;
        out[1] = sigma * lo;
    }
    return static_cast<int32_t>((negative != 0 ? -N : N) & 3);
}
