#pragma once

#include <cstdint>

namespace NRaster {

/// a × b / c with the quotient truncated toward zero, exact also where the product does not fit 64 bits:
/// the line clips and the polygon filler interpolate between coordinates whose differences take 33 bits.
/// `c` must not be 0 and the quotient must fit 64 bits (it does when |b| <= |c|, the interpolations' case).
constexpr int64_t NMulDivTowardZero(int64_t a, int64_t b, int64_t c) noexcept {
    constexpr int64_t kSmall = int64_t{1} << 31;
    if (a > -kSmall && a < kSmall && b > -kSmall && b < kSmall)
        return a * b / c;

    const bool negative = ((a < 0) != (b < 0)) != (c < 0);
    const auto magnitude = [](int64_t v) {
        return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    };
    const uint64_t ua = magnitude(a);
    const uint64_t ub = magnitude(b);
    const uint64_t uc = magnitude(c);

    // The 128-bit product high:low from 32-bit halves.
    const uint64_t aLow = ua & 0xffffffffu;
    const uint64_t aHigh = ua >> 32;
    const uint64_t bLow = ub & 0xffffffffu;
    const uint64_t bHigh = ub >> 32;
    const uint64_t lowLow = aLow * bLow;
    const uint64_t highLow = aHigh * bLow;
    const uint64_t lowHigh = aLow * bHigh;
    const uint64_t cross = (lowLow >> 32) + (highLow & 0xffffffffu) + (lowHigh & 0xffffffffu);
    const uint64_t low = (cross << 32) | (lowLow & 0xffffffffu);
    const uint64_t high = aHigh * bHigh + (highLow >> 32) + (lowHigh >> 32) + (cross >> 32);

    // Long division of high:low by c, one bit at a time; high < c because the quotient fits 64 bits.
    uint64_t remainder = high;
    uint64_t quotient = 0;
    for (int bit = 63; bit >= 0; --bit) {
        const bool carry = (remainder >> 63) != 0;
        remainder = (remainder << 1) | ((low >> bit) & 1u);
        quotient <<= 1;
        if (carry || remainder >= uc) {
            remainder -= uc;
            quotient |= 1u;
        }
    }
    return negative ? -static_cast<int64_t>(quotient) : static_cast<int64_t>(quotient);
}

} // namespace NRaster
