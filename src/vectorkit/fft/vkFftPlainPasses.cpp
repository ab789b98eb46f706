// Index 0's permutations, radix-4 passes, split passes and combine passes.

#include "vectorkit/fft/vkFftBitReverse.h"
#include "vectorkit/fft/vkFftFamilies.h"
#include "vectorkit/fft/vkFftPlain.h"

namespace {

using Plain = vk::x87::Traits;

/// The butterflies are small and called once per point and stage: inlined into their loops.
#define VK_FFT_INLINE [[gnu::always_inline]] inline

// Holds one point in double while a butterfly works on it. The arrays stay float, so a stage
// rounds its results once, at Store, and not at each product or sum.
struct Complex {
    double re;
    double im;
};

// `k` counts complex points, not floats: point 3 is data[6] and data[7].
VK_FFT_INLINE Complex Load(const float* data, int64_t k) noexcept {
    return {data[2 * k], data[2 * k + 1]};
}

VK_FFT_INLINE void Store(float* data, int64_t k, Complex z) noexcept {
    data[2 * k] = static_cast<float>(z.re);
    data[2 * k + 1] = static_cast<float>(z.im);
}

Complex operator+(Complex a, Complex b) noexcept {
    return {a.re + b.re, a.im + b.im};
}

Complex operator-(Complex a, Complex b) noexcept {
    return {a.re - b.re, a.im - b.im};
}

using Direction = VkFftDirection;

/// x·w (forward) or x·conj(w) (inverse), w = (cos, -sin) as the tables store it.
template <Direction D> VK_FFT_INLINE Complex Twiddle(Complex x, const float* w) noexcept {
    // One table serves both directions, since the inverse only flips the sign of wi. With x = (1,
    // 0) and w = (0, -1), forward gives (0, -1) and inverse (0, 1).
    const double wr = w[0];
    const double wi = w[1];
    if constexpr (D == Direction::Forward)
        return {x.re * wr - x.im * wi, x.re * wi + x.im * wr};
    else
        return {x.re * wr + x.im * wi, x.im * wr - x.re * wi};
}

/// -i·x (forward) or +i·x (inverse).
template <Direction D> VK_FFT_INLINE Complex Rotate(Complex x) noexcept {
    if constexpr (D == Direction::Forward)
        return {x.im, -x.re};
    else
        return {-x.im, x.re};
}

/// The radix-4 butterfly on four values whose second quarter holds the residue 2 and the third the
/// residue 1 (bit-reversed order), already multiplied by their factors.
template <Direction D>
VK_FFT_INLINE void Butterfly4(float* data, int64_t k, int64_t span, Complex a, Complex b, Complex c,
                              Complex d) noexcept {
    // The four values arrive by copy, already loaded, so the stores may overwrite the places they
    // came from. Forward on the points 0, 1, 2, 3 means a = 0, b = 2, c = 1, d = 3: sum 2,
    // difference -2, outerSum 4, rotated 2i, and the outputs 6, -2+2i, -2, -2-2i.
    const Complex sum = a + b;
    const Complex difference = a - b;
    const Complex outerSum = c + d;
    const Complex rotated = Rotate<D>(c - d);
    Store(data, k, sum + outerSum);
    Store(data, k + span, difference + rotated);
    Store(data, k + 2 * span, sum - outerSum);
    Store(data, k + 3 * span, difference - rotated);
}

/// The stage of span 4: a twiddle-free butterfly on every four adjacent points.
template <Direction D> void FirstStage(float* data, int64_t n) noexcept {
    // Each step touches four points, so n must be a multiple of 4; a smaller n would reach past
    // the data.
    for (int64_t k = 0; k < n; k += 4)
        Butterfly4<D>(data, k, 1, Load(data, k), Load(data, k + 1), Load(data, k + 2), Load(data, k + 3));
}

/// The radix-2 stage of span 8 for odd orders, with the factors e^(∓2πir/8) in their cheap forms; `c` and
/// `s` are cos π/4 and -sin π/4 as the records store them.
template <Direction D> void Radix2Stage(float* data, int64_t n, double c, double s) noexcept {
    for (int64_t g = 0; g < n; g += 8) {
        for (int64_t r = 0; r < 4; ++r) {
            const Complex a = Load(data, g + r);
            const Complex x = Load(data, g + r + 4);
            Complex t;
            // The factors for r = 0 to 3 are 1, (c, s), a quarter turn and (s, s), conjugated in
            // the inverse. Since s = -c, r = 1 and r = 3 need two products each where Twiddle
            // takes four.
            if (r == 0)
                t = x;
            else if (r == 1)
                t = D == Direction::Forward ? Complex{c * (x.re + x.im), c * (x.im - x.re)}
                                            : Complex{c * (x.re - x.im), c * (x.im + x.re)};
            else if (r == 2)
                t = Rotate<D>(x);
            else
                t = D == Direction::Forward ? Complex{s * (x.re - x.im), s * (x.re + x.im)}
                                            : Complex{s * (x.re + x.im), s * (x.im - x.re)};
            Store(data, g + r, a + t);
            Store(data, g + r + 4, a - t);
        }
    }
}

/// One radix-4 stage of quarter span `span`: butterfly j of each block of 4·span points takes record
/// j·n/(4·span), whose factors w^r, w^2r, w^3r go to the third, second and fourth quarter.
template <Direction D>
void Radix4Stage(float* data, int64_t n, int64_t span, const float* twiddles) noexcept {
    // Records are spaced for the full n, so a shorter stage skips through the same table. With n =
    // 64 and span 4 the stride is 4, and j = 3 reads record 12, whose first factor is
    // e^(-2πi·12/64) = e^(-2πi·3/16), as a 16-point block needs.
    const int64_t stride = n / (4 * span);
    for (int64_t block = 0; block < n; block += 4 * span) {
        float* group = data + 2 * block;
        // Butterfly j = 0 has only unit factors, so it skips the table and its products.
        Butterfly4<D>(group, 0, span, Load(group, 0), Load(group, span), Load(group, 2 * span),
                      Load(group, 3 * span));
        for (int64_t j = 1; j < span; ++j) {
            const float* record = twiddles + 6 * j * stride;
            // The second quarter holds residue 2 and so takes the record's middle factor w^2r, at
            // offset 2; the third takes w^r at offset 0. Swapping the two offsets would break the
            // bit-reversed order that Butterfly4 expects.
            Butterfly4<D>(group, j, span, Load(group, j), Twiddle<D>(Load(group, j + span), record + 2),
                          Twiddle<D>(Load(group, j + 2 * span), record),
                          Twiddle<D>(Load(group, j + 3 * span), record + 4));
        }
    }
}

template <Direction D> void Radix4Passes(float* data, int32_t n, const float* twiddles) noexcept {
    FirstStage<D>(data, n);
    // n is a power of two, and radix-4 stages alone reach only even exponents. An odd exponent
    // gets one radix-2 stage: 128 grows as 4, 8, 32, 128, while 64 grows as 4, 16, 64.
    const bool odd = __builtin_ctz(static_cast<unsigned>(n)) % 2 != 0;
    int64_t span = 4;
    if (odd) {
        // Record n/8 starts with e^(-2πi/8), the eighth turn whose parts Radix2Stage wants as c
        // and s.
        const float* record = twiddles + 6 * (n / 8);
        Radix2Stage<D>(data, n, record[0], record[1]);
        span = 8;
    }
    // `span` is the length of the transforms finished so far. The loop ends with span equal to n.
    for (; 4 * span <= n; span *= 4)
        Radix4Stage<D>(data, n, span, twiddles);
}

template <Direction D> void SplitForward(float* data, int64_t n, const float* twiddles) noexcept {
    // Points k and n - k depend on each other, so both are loaded before either is stored, which
    // lets the pass run in place. Point 0 is left untouched, and k = n/2 is its own partner and
    // stays out of the loop.
    for (int64_t k = 1; k < n / 2; ++k) {
        const Complex a = Load(data, k);
        const Complex b = Load(data, n - k);
        const double c0 = twiddles[2 * k];
        const double c1 = twiddles[2 * k + 1];
        const double difference = a.re - b.re;
        const double sum = a.im + b.im;
        if constexpr (D == Direction::Forward) {
            const double g = c1 * difference + c0 * sum;
            const double f = c1 * sum - c0 * difference;
            // g enters the two real parts with opposite signs, so their sum stays a.re + b.re. For
            // a = (1, 2), b = (3, 4), c0 = 0.5, c1 = 0: difference -2, sum 6, g = 3, f = 1, giving
            // (6, -3) and (-2, -1).
            Store(data, k, {b.re + g, f - b.im});
            Store(data, n - k, {a.re - g, f - a.im});
        } else {
            const double h = c0 * sum - c1 * difference;
            const double g = c0 * difference + c1 * sum;
            Store(data, k, {a.re + h, a.im - g});
            Store(data, n - k, {b.re - h, b.im - g});
        }
    }
    // data[n + 1] is the imaginary part of point n/2, so this conjugates the middle point. The
    // inverse direction leaves that point as it is.
    if constexpr (D == Direction::Forward)
        data[n + 1] = -data[n + 1];
}

template <Direction D>
void SplitInverse(const float* src, float* dst, int64_t n, const float* twiddles) noexcept {
    // Each pair is read in full before it is written, so dst may equal src. dst's point 0 is not
    // written here; the caller has to supply it.
    for (int64_t k = 1; k < n / 2; ++k) {
        const Complex a = Load(src, k);
        const Complex b = Load(src, n - k);
        const double d0 = twiddles[2 * k];
        const double d1 = twiddles[2 * k + 1];
        const double difference = a.re - b.re;
        const double sum = a.im + b.im;
        // The sums are not halved, so the results carry a factor of 2, which the middle point
        // below matches.
        const double realSum = a.re + b.re;
        const double imaginaryDifference = a.im - b.im;
        if constexpr (D == Direction::Inverse) {
            const double h = d1 * difference - d0 * sum;
            const double g = d0 * difference + d1 * sum;
            Store(dst, k, {realSum + h, imaginaryDifference + g});
            Store(dst, n - k, {realSum - h, g - imaginaryDifference});
        } else {
            const double h = d0 * sum + d1 * difference;
            const double g = d0 * difference - d1 * sum;
            Store(dst, k, {realSum - h, imaginaryDifference + g});
            Store(dst, n - k, {realSum + h, g - imaginaryDifference});
        }
    }
    const Complex middle = Load(src, n / 2);
    // The inverse direction conjugates the middle point as well as doubling it. That undoes the
    // conjugation in SplitForward's forward direction: x becomes conj(x), then 2x.
    const double sign = D == Direction::Inverse ? -2.0 : 2.0;
    Store(dst, n / 2, {2.0 * middle.re, sign * middle.im});
}

template <Direction D>
void CombinePasses(float* data, int64_t n, int64_t m, const float* twiddles, int64_t run) noexcept {
    // `half` must be at least 1 and divide m/2. At zero the loop over `first` would not advance,
    // and with a remainder the last run would pass the end of its quarter.
    const int64_t half = run / 2;
    // Radix-2 stages merge n/m finished transforms of m points, n/m being a power of two. For n =
    // 1024 and m = 256, the first stage has 4 blocks of 256 with stride 2, the second 2 blocks of
    // 512 with stride 1.
    for (int64_t blocks = n / m, length = m; blocks >= 2; blocks /= 2, length *= 2) {
        const int64_t stride = blocks / 2;
        // A run of k is carried through all pairs before the next run starts, so its few twiddles
        // are reused while the stage moves across the data. Butterflies of one stage share no
        // points, so this order does not affect the results.
        for (int64_t first = 0; first < length / 2; first += half) {
            for (int64_t pair = 0; pair < blocks / 2; ++pair) {
                // The offset is in floats: a pair spans 2·length points, hence 4·length floats,
                // and q starts length points after p.
                float* p = data + 4 * pair * length;
                float* q = p + 2 * length;
                for (int64_t k = first; k < first + half; ++k) {
                    const float* w = twiddles + 2 * k * stride;
                    const Complex a = Load(p, k);
                    const Complex t = Twiddle<D>(Load(q, k), w);
                    Store(p, k, a + t);
                    Store(q, k, a - t);
                }
                // The second half of the butterflies reuses the factors of the first. Moving k on
                // by length/2 is a quarter turn, which Rotate supplies, so table indices stay
                // below n/4.
                for (int64_t k = first + length / 2; k < first + half + length / 2; ++k) {
                    const float* w = twiddles + 2 * (k - length / 2) * stride;
                    const Complex a = Load(p, k);
                    const Complex t = Rotate<D>(Twiddle<D>(Load(q, k), w));
                    Store(p, k, a + t);
                    Store(q, k, a - t);
                }
            }
        }
    }
}

} // namespace

template <> void vkFftBitReverseInPlace<Plain>(float* data, int32_t n, const int32_t* table) noexcept {
    VkFftBitReversal<Plain, 8>::SwapInPlace(data, n, table);
}

template <>
void vkFftBitReverseCopy<Plain>(const float* src, float* dst, int32_t n, const int32_t* table) noexcept {
    VkFftBitReversal<Plain, 8>::SwapCopy(src, dst, n, table);
}

// Expects data already in bit-reversed order and leaves the result in natural order.
void vkFftForwardRadix4PassesX87(float* data, int32_t n, const float* twiddles) noexcept {
    Radix4Passes<Direction::Forward>(data, n, twiddles);
}

// No stage divides, so forward passes followed by inverse ones, each on permuted input, return the
// data multiplied by n.
void vkFftInverseRadix4PassesX87(float* data, int32_t n, const float* twiddles) noexcept {
    Radix4Passes<Direction::Inverse>(data, n, twiddles);
}

template <>
void vkFftForwardComplex<Plain>(const float* src, float* dst, int32_t n, const float* twiddles,
                                const int32_t* bitReverse, void*) noexcept {
    // Only exact equality selects the in-place swap. After either branch the passes work on dst
    // alone, and the unnamed work pointer is not used.
    if (src == dst)
        vkFftBitReverseInPlace<Plain>(dst, n, bitReverse);
    else
        vkFftBitReverseCopy<Plain>(src, dst, n, bitReverse);
    vkFftForwardRadix4PassesX87(dst, n, twiddles);
}

template <>
void vkFftInverseComplex<Plain>(const float* src, float* dst, int32_t n, const float* twiddles,
                                const int32_t* bitReverse, void*) noexcept {
    if (src == dst)
        vkFftBitReverseInPlace<Plain>(dst, n, bitReverse);
    else
        vkFftBitReverseCopy<Plain>(src, dst, n, bitReverse);
    vkFftInverseRadix4PassesX87(dst, n, twiddles);
}

template <>
void vkFftForwardSplitPass<Plain>(float* data, int32_t n, int32_t direction, const float* twiddles) noexcept {
    // With a single point there is no pair, and SplitForward's final negation would hit data[2],
    // beyond the one complex value.
    if (n == 1)
        return;
    // Zero counts as inverse, as does any negative direction.
    if (direction > 0)
        SplitForward<Direction::Forward>(data, n, twiddles);
    else
        SplitForward<Direction::Inverse>(data, n, twiddles);
}

template <>
void vkFftInverseSplitPass<Plain>(const float* src, float* dst, int32_t n, int32_t direction,
                                  const float* twiddles) noexcept {
    // Returns without writing dst. Otherwise n/2 would be 0, and the middle step would double
    // point 0.
    if (n == 1)
        return;
    if (direction > 0)
        SplitInverse<Direction::Forward>(src, dst, n, twiddles);
    else
        SplitInverse<Direction::Inverse>(src, dst, n, twiddles);
}

void vkFftForwardCombinePasses(float* data, int32_t n, int32_t m, const float* twiddles,
                               int32_t run) noexcept {
    CombinePasses<Direction::Forward>(data, n, m, twiddles, run);
}

void vkFftInverseCombinePasses(float* data, int32_t n, int32_t m, const float* twiddles,
                               int32_t run) noexcept {
    // Reads the same table as the forward passes; Twiddle and Rotate conjugate the factors.
    CombinePasses<Direction::Inverse>(data, n, m, twiddles, run);
}
