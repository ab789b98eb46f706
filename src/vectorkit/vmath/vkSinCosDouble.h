#pragma once

// sin x and cos x of one double at once, within about one unit in the last place of double precision over
// the whole finite range: x = k pi/32 + f + e with k the nearest integer, the sine and cosine of k pi/32
// from a 64-row table, Taylor polynomials in f and a compensated sum. From |x| = 2^17 on, x is first
// reduced by pi/2 (vkSinCosReduceLarge.h), whose quadrant moves the table row by 16.
//
// Special results: a NaN gives itself made quiet, an infinity the default NaN (raising invalid), ±0 gives
// (±0, 1). Double arithmetic with round to nearest; no control state is read and nothing is reported.

#include "vectorkit/vmath/vkMathFrame.h"
#include "vectorkit/vmath/vkMathTables.h"
#include "vectorkit/vmath/vkSinCosReduceLarge.h"

#include <cstdint>

template <class T> struct VkSinCosCore {
    static VK_MATH_INLINE double C(uint64_t bits) noexcept { return vkMathDouble<T>(bits); }

    /// sin(a + f + e) for the row of a, with sp = sin f - f and cp = cos f - 1.
    static VK_MATH_INLINE double Output(const VkSinCosAngle& row, double f, double e, double sp,
                                        double cp) noexcept {
        const double cosine = row.cosRest + row.cosPower;
        const double d = row.sinHigh + row.cosPower * f; // the product exact
        const double h = d + row.cosRest * f;
        double low = cosine * sp + row.sinHigh * cp;
        low = low + ((cosine - row.sinHigh * f) * e + row.sinTail); // e to first order, the sine's tail
        low = low + (row.cosPower * f + (row.sinHigh - d));         // the rounding error of d
        low = low + (row.cosRest * f + (d - h));                    // and of h
        return h + low;
    }
};

template <class T> VK_MATH_INLINE void vkSinCosDouble(double x, double* sinOut, double* cosOut) noexcept {
    using K = VkSinCosCore<T>;
    const uint64_t bits = vkMathBits64<T>(x);
    const auto exponent = static_cast<uint32_t>(bits >> 52) & 0x7FF;
    if (exponent == 0x7FF) {
        const double y = (bits & 0x000FFFFFFFFFFFFF) != 0 ? x * x : x * 0.0;
        *sinOut = y;
        *cosOut = y;
        return;
    }
    if (exponent < 771) { // |x| < 2^-252
        if ((bits & 0x7FFFFFFFFFFFFFFF) == 0) {
            *sinOut = x;
            *cosOut = 1.0;
        } else {
            *sinOut = (K::C(0x4360000000000000) * x - x) * K::C(0x3C80000000000000); // x, inexact
            *cosOut = 1.0 - __builtin_fabs(x);
        }
        return;
    }
    int32_t quadrant = 0;
    double tail = 0.0;
    if (exponent >= 1040) { // |x| >= 2^17
        double reduced[2];
        quadrant = vkSinCosReduceLarge<T>(x, reduced);
        x = reduced[0];
        tail = reduced[1];
    }
    // k, the nearest integer to x 32/pi, as a double and in the low word of d.
    constexpr double shifter = 6755399441055744.0; // 1.5 2^52
    const double d = x * K::C(0x40245F306DC9C883) + shifter;
    const double k = d - shifter;
    const auto ki = static_cast<int32_t>(static_cast<uint32_t>(vkMathBits64<T>(d)));
    // f + e = x - k pi/32, pi/32 in parts of 31 and 32 bits and a rest: k times either is exact.
    const double part2 = K::C(0x3D90B4611A600000);
    const double t = x - k * K::C(0x3FB921FB54400000);
    const double f = t - k * part2;
    const double e = (((t - f) - k * part2) - k * K::C(0x3B63198A2E037073)) + tail;
    const double z = f * f;
    const double cp =
        (((K::C(0x3EFA01A01A01A01A) * z + K::C(0xBF56C16C16C16C17)) * z + K::C(0x3FA5555555555555)) * z +
         K::C(0xBFE0000000000000)) *
        z;
    const double sp =
        ((((K::C(0x3EC71DE3A556C734) * z + K::C(0xBF2A01A01A01A01A)) * z + K::C(0x3F81111111111111)) * z +
          K::C(0xBFC5555555555555)) *
         z) *
        f;
    const int32_t sinRow = (16 * quadrant + ki) & 63;
    const int32_t cosRow = (sinRow + 16) & 63; // cos(a + f) = sin(a + pi/2 + f)
    *sinOut = K::Output(vkSinCosTable[sinRow], f, e, sp, cp);
    *cosOut = K::Output(vkSinCosTable[cosRow], f, e, sp, cp);
}
