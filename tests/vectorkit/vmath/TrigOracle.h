#pragma once

// Sine and cosine of any double without relying on a C library: x 2/pi is formed in exact integer
// arithmetic from 1344 bits of 2/pi (the words below), the remainder is multiplied by pi/2 in __float128,
// and the sine and cosine of the remainder, at most pi/4, are their Taylor series in __float128 (the
// 32-bit Windows library's sinl and cosl are no more accurate than double precision).

#include <cmath>
#include <cstdint>

namespace vmathtest {

/// 2/pi = 0.A2F9836E4E441529... in hexadecimal: the first 1344 bits after the point.
inline constexpr uint64_t kTwoOverPi[21] = {
    0xA2F9836E4E441529, 0xFC2757D1F534DDC0, 0xDB6295993C439041, 0xFE5163ABDEBBC561, 0xB7246E3A424DD2E0,
    0x06492EEA09D1921C, 0xFE1DEB1CB129A73E, 0xE88235F52EBB4484, 0xE99C7026B45F7E41, 0x3991D639835339F4,
    0x9C845F8BBDF9283B, 0x1FF897FFDE05980F, 0xEF2F118B5A0A6D1F, 0x6D367ECF27CB09B7, 0x4F463F669E5FEA2D,
    0x7527BAC7EBE5F17B, 0x3D0739F78A5292EA, 0x6BFB5FB11F8D5D08, 0x56033046FC7B6BAB, 0xF0CFBC209AF4361D,
    0xA9E391615EE61B08,
};

/// Bit i of 2/pi after the point (i = 1 the first), 0 outside the stored bits.
inline uint32_t TwoOverPiBit(int32_t i) {
    if (i < 1 || i > 64 * 21)
        return 0;
    return static_cast<uint32_t>(kTwoOverPi[(i - 1) / 64] >> (63 - (i - 1) % 64)) & 1;
}

/// x = n pi/2 + r with |r| <= pi/4: n mod 4 and r to about 113 bits.
struct ExactReduction {
    int32_t quadrant;
    __float128 remainder;
};

inline __float128 HalfPi() {
    // Three doubles, to 160 bits.
    return static_cast<__float128>(0x1.921fb54442d18p+0) + static_cast<__float128>(0x1.1a62633145c07p-54) +
           static_cast<__float128>(-0x1.f1976b7ed8fbcp-110);
}

inline ExactReduction ReduceExactly(double x) {
    if (x == 0)
        return {0, 0};
    if (x < 0) {
        const ExactReduction r = ReduceExactly(-x);
        return {(4 - r.quadrant) & 3, -r.remainder};
    }
    // x = M 2^E with M an integer of 53 bits.
    int e;
    const double m = std::frexp(x, &e);
    const auto M = static_cast<uint64_t>(std::ldexp(m, 53));
    const int32_t E = e - 53;
    // Bits first to first + 223 of 2/pi as 7 words of 32, the first most significant. Earlier bits give x
    // 2/pi multiples of 4.
    const int32_t first = E - 1 > 1 ? E - 1 : 1;
    uint32_t w[7] = {};
    for (int32_t b = 0; b < 224; ++b)
        w[b / 32] |= TwoOverPiBit(first + b) << (31 - b % 32);
    // P = M w in 9 words of 32, the least significant first; x 2/pi = P 2^-p (mod 4).
    uint32_t p[9] = {};
    const uint32_t mw[2] = {static_cast<uint32_t>(M), static_cast<uint32_t>(M >> 32)};
    for (int a = 0; a < 2; ++a) {
        uint64_t carry = 0;
        for (int b = 0; b < 7; ++b) {
            const uint64_t sum = static_cast<uint64_t>(mw[a]) * w[6 - b] + p[a + b] + carry;
            p[a + b] = static_cast<uint32_t>(sum);
            carry = sum >> 32;
        }
        p[a + 7] += static_cast<uint32_t>(carry);
    }
    const int32_t fractionBits = first + 223 - E;
    const auto bit = [&](int32_t i) { return i < 9 * 32 ? (p[i / 32] >> (i % 32)) & 1 : 0u; };
    int32_t quadrant = static_cast<int32_t>(bit(fractionBits) | bit(fractionBits + 1) << 1);
    // The fraction: below one half as it is, else 1 less (a negative remainder, one quadrant on).
    for (int32_t i = fractionBits; i < 9 * 32; ++i)
        p[i / 32] &= ~(1u << (i % 32));
    bool negative = false;
    if (fractionBits < 9 * 32 && bit(fractionBits - 1) != 0) {
        // 2^fractionBits - fraction, in two's complement over the words below fractionBits.
        uint64_t borrow = 0;
        for (int k = 0; k < 9; ++k) {
            const uint64_t d = 0 - static_cast<uint64_t>(p[k]) - borrow;
            p[k] = static_cast<uint32_t>(d);
            borrow = (d >> 32) & 1;
        }
        for (int32_t i = fractionBits; i < 9 * 32; ++i)
            p[i / 32] &= ~(1u << (i % 32));
        negative = true;
        quadrant = (quadrant + 1) & 3;
    }
    __float128 fraction = 0;
    for (int k = 0; k < 9; ++k)
        fraction +=
            static_cast<__float128>(p[k]) * static_cast<__float128>(std::ldexp(1.0L, 32 * k - fractionBits));
    const __float128 r = fraction * HalfPi();
    return {quadrant, negative ? -r : r};
}

/// sin x and cos x to the 64 bits of long double.
struct SinCosExact {
    long double sine;
    long double cosine;
};
/// sin r and cos r for |r| <= pi/4 to about 113 bits: 16 terms of each series, by Horner's rule.
inline void TaylorSinCos(__float128 r, __float128& sine, __float128& cosine) {
    const __float128 z = r * r;
    __float128 s = 0;
    __float128 c = 0;
    for (int n = 15; n >= 0; --n) {
        s = 1 - z * s / ((2 * n + 2) * (2 * n + 3));
        c = 1 - z * c / ((2 * n + 1) * (2 * n + 2));
    }
    sine = r * s;
    cosine = c;
}

inline SinCosExact SinCosExactly(double x) {
    const ExactReduction reduced = ReduceExactly(x);
    __float128 sine;
    __float128 cosine;
    TaylorSinCos(reduced.remainder, sine, cosine);
    const auto s = static_cast<long double>(sine);
    const auto c = static_cast<long double>(cosine);
    switch (reduced.quadrant) {
    case 0:
        return {s, c};
    case 1:
        return {c, -s};
    case 2:
        return {-s, -c};
    default:
        return {-c, s};
    }
}

/// The distance of a double from `exact` in units in the last place of the double binade of `exact`.
inline double Ulps64(double result, long double exact) {
    if (std::isnan(result) || std::isnan(exact))
        return std::isnan(result) && std::isnan(exact) ? 0.0 : INFINITY;
    const long double magnitude = fabsl(exact);
    const int binade = magnitude > 0 ? ilogbl(magnitude) : -1074;
    const long double ulp = ldexpl(1.0L, (binade < -1022 ? -1022 : binade) - 52);
    return static_cast<double>(fabsl(static_cast<long double>(result) - exact) / ulp);
}

} // namespace vmathtest
