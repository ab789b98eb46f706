#pragma once

// The fixed kernels of 1 to 32 points at the vector indices 1 to 5, forward and inverse, and the kernel
// tables the workers read them from (VkFftKernelTable, vkFftFamilies.h). Every kernel is straight-line
// single-precision code with its constants built in: each sum, difference and product is rounded to float
// in the grouping written below, so that all five indices give the same bits. A kernel reads its whole
// input before it writes (src may be dst) and needs no alignment beyond a float's.
//
// Forward kernels (negative exponent):
//   real 4 to 32 points   radix-2 decimation in frequency: a[m] = x[m] + x[m + N/2] gives the even bins as
//                         the real transform of half the length, b[m] = x[m] - x[m + N/2] the odd bins;
//   complex 4 to 32       one radix-4 stage over points N/4 apart, the factors, then the transforms of N/4
//                         points, every factor of the 16- and 32-point kernels a full complex product.
// Inverse kernels (positive exponent, unnormalised):
//   real 4 to 32 points   the even bins by the real kernel of half the length, the odd bins by folding
//                         the four bins k, N/2 - k, N/4 + k, N/4 - k into 4-point column transforms;
//   complex 4 to 32       the radix-4 stage, the factors (exact where a factor is 1 or a power of i), then
//                         radix-2 row transforms of N/4 points.
// A scaled real kernel multiplies its first-stage values (the N values formed straight from the input) by
// the scale; a scaled complex kernel multiplies its outputs. One and two points are their own inverse.

#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/fft/vkFftFamilies.h"

#include <cstdint>

template <class T> struct VkFftSmall {
    using S = typename T::Scalar;

    struct Cx {
        S re;
        S im;
    };

    // Single-precision constants, each the float nearest to its value.
    static constexpr float kHalfRoot2 = 0.70710677f; ///< √½
    static constexpr float kRoot2 = 1.4142135f;      ///< √2
    static constexpr float kCos8 = 0.9238795f;       ///< cos π/8
    static constexpr float kSin8 = 0.38268343f;      ///< sin π/8
    static constexpr float kCos16 = 0.98078525f;     ///< cos π/16
    static constexpr float kSin16 = 0.19509032f;     ///< sin π/16
    static constexpr float kCos316 = 0.8314696f;     ///< cos 3π/16
    static constexpr float kSin316 = 0.55557024f;    ///< sin 3π/16

    /// cos(kπ/16) for any k, by quadrant, from the constants above.
    static constexpr float CosSixteenth(int32_t k) noexcept {
        constexpr float first[9] = {1.0f, kCos16, kCos8, kCos316, kHalfRoot2, kSin316, kSin8, kSin16, 0.0f};
        k &= 31;
        if (k <= 8)
            return first[k];
        if (k <= 16)
            return 0.0f - first[16 - k];
        if (k <= 24)
            return 0.0f - first[k - 16];
        return first[32 - k];
    }

    /// The forward factor e^(-2πi·q/n) for n up to 32, as the pair (cos, 0 - sin).
    static Cx Root(int32_t q, int32_t n) noexcept {
        const int32_t k = q * (32 / n);
        return {S::Splat(CosSixteenth(k)), S::Splat(0.0f - CosSixteenth(8 - k))};
    }

    /// The inverse factor W(q/n) = e^(+2πi·q/n).
    static Cx InverseRoot(int32_t q, int32_t n) noexcept {
        const int32_t k = q * (32 / n);
        return {S::Splat(CosSixteenth(k)), S::Splat(CosSixteenth(8 - k))};
    }

    static Cx Add(Cx a, Cx b) noexcept { return {a.re + b.re, a.im + b.im}; }
    static Cx Sub(Cx a, Cx b) noexcept { return {a.re - b.re, a.im - b.im}; }
    /// -i·z and i·z: an exchange and a sign, exact.
    static Cx MinusI(Cx z) noexcept { return {z.im, -z.re}; }
    static Cx PlusI(Cx z) noexcept { return {-z.im, z.re}; }
    /// z·f in the general form: four products, each rounded, then one difference and one sum.
    static Cx Mul(Cx z, Cx f) noexcept { return {z.re * f.re - z.im * f.im, z.im * f.re + z.re * f.im}; }
    /// z·e^(-iπ/4) and z·e^(-3iπ/4) as sums and differences of the parts times √½.
    static Cx ForwardEighth(Cx z) noexcept {
        const S h = S::Splat(kHalfRoot2);
        return {(z.re + z.im) * h, (z.im - z.re) * h};
    }
    static Cx ForwardThreeEighths(Cx z) noexcept {
        const S h = S::Splat(kHalfRoot2);
        return {(z.im - z.re) * h, (z.re + z.im) * S::Splat(-kHalfRoot2)};
    }
    /// W(1/8)·z and W(3/8)·z in the 45° form: one rounded product per part.
    static Cx InverseEighth(Cx z) noexcept {
        const S h = S::Splat(kHalfRoot2);
        return {(z.re - z.im) * h, (z.re + z.im) * h};
    }
    static Cx InverseThreeEighths(Cx z) noexcept {
        const S h = S::Splat(kHalfRoot2);
        return {-((z.re + z.im) * h), (z.re - z.im) * h};
    }
    static Cx Scaled(Cx z, S g) noexcept { return {z.re * g, z.im * g}; }
    static S Twice(S v) noexcept { return v + v; }

    static Cx LoadCx(const float* p, int32_t k) noexcept {
        return {S::Load(p + 2 * k), S::Load(p + 2 * k + 1)};
    }
    static void StoreCx(float* p, int32_t k, Cx z) noexcept {
        z.re.Store(p + 2 * k);
        z.im.Store(p + 2 * k + 1);
    }

    /// Multiplies a first-stage value by the scale, or leaves it: the plain and scaled kernels share their
    /// bodies, so that a scale of 1 gives the plain kernel's bits.
    struct Unscaled {
        S operator()(S x) const noexcept { return x; }
        Cx operator()(Cx z) const noexcept { return z; }
    };
    struct ScaledBy {
        S g;
        S operator()(S x) const noexcept { return x * g; }
        Cx operator()(Cx z) const noexcept { return Scaled(z, g); }
    };

    // One and two points, both directions. Order 0 moves the word as it is, so a NaN keeps its payload.

    static void Real1(const float* src, float* dst) noexcept { __builtin_memmove(dst, src, 4); }
    static void Real1Scaled(const float* src, float* dst, float scale) noexcept {
        (S::Load(src) * S::Splat(scale)).Store(dst);
    }
    template <class G> static void Real2Body(const float* src, float* dst, G scale) noexcept {
        const S x0 = S::Load(src);
        const S x1 = S::Load(src + 1);
        scale(x0 - x1).Store(dst + 1);
        scale(x0 + x1).Store(dst);
    }
    static void Real2(const float* src, float* dst) noexcept { Real2Body(src, dst, Unscaled{}); }
    static void Real2Scaled(const float* src, float* dst, float scale) noexcept {
        Real2Body(src, dst, ScaledBy{S::Splat(scale)});
    }
    static void Complex1(const float* src, float* dst) noexcept { __builtin_memmove(dst, src, 8); }
    static void Complex1Scaled(const float* src, float* dst, float scale) noexcept {
        StoreCx(dst, 0, Scaled(LoadCx(src, 0), S::Splat(scale)));
    }
    template <class G> static void Complex2Body(const float* src, float* dst, G scale) noexcept {
        const Cx z0 = LoadCx(src, 0);
        const Cx z1 = LoadCx(src, 1);
        StoreCx(dst, 1, scale(Sub(z0, z1)));
        StoreCx(dst, 0, scale(Add(z0, z1)));
    }
    static void Complex2(const float* src, float* dst) noexcept { Complex2Body(src, dst, Unscaled{}); }
    static void Complex2Scaled(const float* src, float* dst, float scale) noexcept {
        Complex2Body(src, dst, ScaledBy{S::Splat(scale)});
    }

    // Forward real kernels. Each body takes the first-stage values a[m] and b[m] (scaled where asked) and
    // writes the packed spectrum into y.

    static void ForwardReal4From(const S* a, const S* b, S* y) noexcept {
        y[0] = a[0] + a[1];
        y[1] = a[0] - a[1];
        y[2] = b[0];
        y[3] = -b[1];
    }

    static void ForwardReal8From(const S* a, const S* d, S* y) noexcept {
        const S h = S::Splat(kHalfRoot2);
        const S evenSum = a[0] + a[2];
        const S oddSum = a[1] + a[3];
        y[0] = evenSum + oddSum;
        y[1] = evenSum - oddSum;
        y[4] = a[0] - a[2];
        y[5] = a[3] - a[1];
        const S p = (d[1] - d[3]) * h;
        const S q = (d[1] + d[3]) * S::Splat(-kHalfRoot2);
        y[2] = d[0] + p;
        y[3] = q - d[2];
        y[6] = d[0] - p;
        y[7] = d[2] + q;
    }

    /// 16 points; B4 to B7 are the negated differences of the upper half, as the kernel forms them.
    static void ForwardReal16From(const S* a, const S* b, S* y) noexcept {
        const S h = S::Splat(kHalfRoot2);
        const S minusH = S::Splat(-kHalfRoot2);
        const S c = S::Splat(kCos8);
        const S s = S::Splat(kSin8);
        const S minusC = S::Splat(-kCos8);
        const S minusS = S::Splat(-kSin8);
        const S b4 = -b[4];
        const S b5 = -b[5];
        const S b6 = -b[6];
        const S b7 = -b[7];
        const S e0 = a[0] + a[4];
        const S e2 = a[2] + a[6];
        const S e1 = a[1] + a[5];
        const S e3 = a[3] + a[7];
        const S evenSum = e0 + e2;
        const S oddSum = e1 + e3;
        y[0] = evenSum + oddSum;
        y[1] = evenSum - oddSum;
        y[8] = e0 - e2;
        y[9] = e3 - e1;
        const S p = (a[1] - a[5]) * h + (a[3] - a[7]) * minusH;
        const S q = (a[3] - a[7]) * minusH - (a[1] - a[5]) * h;
        y[4] = (a[0] - a[4]) + p;
        y[5] = q - (a[2] - a[6]);
        y[12] = (a[0] - a[4]) - p;
        y[13] = (a[2] - a[6]) + q;
        const S r = (b[2] + b6) * h;
        const S rr = (b6 - b[2]) * h;
        const S v = c * b[1] - minusS * b5;
        const S w = s * b[3] - minusC * b7;
        const S vv = minusS * b[1] + c * b5;
        const S ww = minusC * b[3] + s * b7;
        y[2] = (b[0] + r) + (v + w);
        y[3] = (b4 + rr) + (vv + ww);
        y[14] = (b[0] + r) - (v + w);
        y[15] = (vv + ww) - (b4 + rr);
        y[6] = (b[0] - r) - (vv - ww);
        y[7] = (w - v) - (b4 - rr);
        y[10] = (b[0] - r) + (vv - ww);
        y[11] = (w - v) + (b4 - rr);
    }

    /// 32 points: the even bins by the 16-point body on a, the odd bins as the 16-point complex transform
    /// of b[m]·e^(-2πi·m/32), of which bins 0 to 7 are X[1], X[3], ... X[15].
    static void ForwardReal32From(const S* a, const S* b, S* y) noexcept {
        S halfA[8];
        S halfB[8];
        for (int32_t m = 0; m < 8; ++m) {
            halfA[m] = a[m] + a[m + 8];
            halfB[m] = a[m] - a[m + 8];
        }
        S even[16];
        ForwardReal16From(halfA, halfB, even);
        y[0] = even[0];
        y[1] = even[1];
        for (int32_t j = 1; j < 8; ++j) {
            y[4 * j] = even[2 * j];
            y[4 * j + 1] = even[2 * j + 1];
        }
        Cx odd[16];
        for (int32_t m = 0; m < 16; ++m) {
            const Cx f = Root(m, 32);
            odd[m] = {b[m] * f.re, b[m] * f.im};
        }
        Cx spectrum[16];
        ForwardComplex16Of(odd, spectrum);
        for (int32_t j = 0; j < 8; ++j) {
            y[4 * j + 2] = spectrum[j].re;
            y[4 * j + 3] = spectrum[j].im;
        }
    }

    template <int32_t N, class G>
    static void ForwardRealBody(const float* src, float* dst, G scale) noexcept {
        S a[N / 2];
        S b[N / 2];
        for (int32_t m = 0; m < N / 2; ++m) {
            const S x = S::Load(src + m);
            const S z = S::Load(src + m + N / 2);
            a[m] = scale(x + z);
            b[m] = scale(x - z);
        }
        S y[N];
        if constexpr (N == 4)
            ForwardReal4From(a, b, y);
        else if constexpr (N == 8)
            ForwardReal8From(a, b, y);
        else if constexpr (N == 16)
            ForwardReal16From(a, b, y);
        else
            ForwardReal32From(a, b, y);
        for (int32_t i = 0; i < N; ++i)
            y[i].Store(dst + i);
    }

    template <int32_t N> static void ForwardReal(const float* src, float* dst) noexcept {
        ForwardRealBody<N>(src, dst, Unscaled{});
    }
    template <int32_t N> static void ForwardRealScaled(const float* src, float* dst, float scale) noexcept {
        ForwardRealBody<N>(src, dst, ScaledBy{S::Splat(scale)});
    }

    // Forward complex kernels, natural order in and out.

    /// The twiddle-free 4-point butterfly on (z0, z1, z2, z3): Y0 = u + w, Y2 = u - w, Y1 = v + d,
    /// Y3 = v - d with u = z0 + z2, v = z0 - z2, w = z1 + z3, d = -i·(z1 - z3).
    static void ForwardButterfly(Cx z0, Cx z1, Cx z2, Cx z3, Cx* y) noexcept {
        const Cx u = Add(z0, z2);
        const Cx v = Sub(z0, z2);
        const Cx w = Add(z1, z3);
        const Cx d = MinusI(Sub(z1, z3));
        y[0] = Add(u, w);
        y[1] = Add(v, d);
        y[2] = Sub(u, w);
        y[3] = Sub(v, d);
    }

    static void ForwardComplex8Of(const Cx* z, Cx* y) noexcept {
        Cx first[4];
        Cx second[4];
        ForwardButterfly(z[0], z[2], z[4], z[6], first);
        ForwardButterfly(z[1], z[3], z[5], z[7], second);
        const Cx rotated[4] = {second[0], ForwardEighth(second[1]), MinusI(second[2]),
                               ForwardThreeEighths(second[3])};
        for (int32_t r = 0; r < 4; ++r) {
            y[r] = Add(first[r], rotated[r]);
            y[r + 4] = Sub(first[r], rotated[r]);
        }
    }

    /// n = 16 or 32: radix-4 butterflies over points n/4 apart, every result of m >= 1 times
    /// e^(-2πi·m·r/n) as a full product, then for each r the transform of n/4 points over m.
    template <int32_t Nc> static void ForwardComplexRadix4Of(const Cx* z, Cx* y) noexcept {
        constexpr int32_t Q = Nc / 4;
        Cx columns[4][Q];
        for (int32_t m = 0; m < Q; ++m) {
            Cx c[4];
            ForwardButterfly(z[m], z[m + Q], z[m + 2 * Q], z[m + 3 * Q], c);
            for (int32_t r = 0; r < 4; ++r)
                columns[r][m] = m == 0 ? c[r] : Mul(c[r], Root(m * r, Nc));
        }
        for (int32_t r = 0; r < 4; ++r) {
            Cx row[Q];
            if constexpr (Q == 4)
                ForwardButterfly(columns[r][0], columns[r][1], columns[r][2], columns[r][3], row);
            else
                ForwardComplex8Of(columns[r], row);
            for (int32_t q = 0; q < Q; ++q)
                y[r + 4 * q] = row[q];
        }
    }

    static void ForwardComplex16Of(const Cx* z, Cx* y) noexcept { ForwardComplexRadix4Of<16>(z, y); }

    template <int32_t Nc, class G>
    static void ForwardComplexBody(const float* src, float* dst, G scale) noexcept {
        Cx z[Nc];
        for (int32_t k = 0; k < Nc; ++k)
            z[k] = LoadCx(src, k);
        Cx y[Nc];
        if constexpr (Nc == 4)
            ForwardButterfly(z[0], z[1], z[2], z[3], y);
        else if constexpr (Nc == 8)
            ForwardComplex8Of(z, y);
        else
            ForwardComplexRadix4Of<Nc>(z, y);
        for (int32_t k = 0; k < Nc; ++k)
            StoreCx(dst, k, scale(y[k]));
    }
    template <int32_t Nc> static void ForwardComplex(const float* src, float* dst) noexcept {
        ForwardComplexBody<Nc>(src, dst, Unscaled{});
    }
    template <int32_t Nc>
    static void ForwardComplexScaled(const float* src, float* dst, float scale) noexcept {
        ForwardComplexBody<Nc>(src, dst, ScaledBy{S::Splat(scale)});
    }

    // Inverse real kernels: from the packed spectrum p of N floats to N times the signal. `scale` is
    // applied to every value formed straight from input words.

    /// X[k] of the packed spectrum, 0 < k < N/2.
    static Cx Bin(const S* p, int32_t k) noexcept { return {p[2 * k], p[2 * k + 1]}; }

    template <int32_t N, class G> static void InverseRealOf(const S* p, S* x, G scale) noexcept {
        if constexpr (N == 4) {
            const S a = scale(p[0] + p[1]);
            const S b = scale(p[0] - p[1]);
            const S u = scale(Twice(p[2]));
            const S v = scale(Twice(p[3]));
            x[0] = a + u;
            x[1] = b - v;
            x[2] = a - u;
            x[3] = b + v;
        } else {
            S half[N / 2];
            half[0] = p[0];
            half[1] = p[1];
            for (int32_t j = 1; j < N / 4; ++j) {
                half[2 * j] = p[4 * j];
                half[2 * j + 1] = p[4 * j + 1];
            }
            S even[N / 2];
            InverseRealOf<N / 2>(half, even, scale);
            S odd[N / 2];
            InverseOddOf<N>(p, odd, scale);
            for (int32_t n = 0; n < N / 2; ++n) {
                x[n] = even[n] + odd[n];
                x[n + N / 2] = even[n] - odd[n];
            }
        }
    }

    /// O[n] = Σ X[k]·W(k·n/N) over the odd k of the full spectrum.
    template <int32_t N, class G> static void InverseOddOf(const S* p, S* o, G scale) noexcept {
        if constexpr (N == 8) {
            const Cx x1 = Bin(p, 1);
            const Cx x3 = Bin(p, 3);
            const S sr = scale(x1.re + x3.re);
            const S dr = scale(x1.re - x3.re);
            const S si = scale(x1.im + x3.im);
            const S di = scale(x1.im - x3.im);
            const S root2 = S::Splat(kRoot2);
            o[0] = Twice(sr);
            o[1] = root2 * (dr - si);
            o[2] = -Twice(di);
            o[3] = -(root2 * (dr + si));
        } else {
            constexpr int32_t Columns = N / 16;
            Cx column[Columns][4];
            for (int32_t j = 0; j < Columns; ++j) {
                const int32_t k = 2 * j + 1;
                const Cx front = Bin(p, k);
                const Cx back = Bin(p, N / 2 - k);
                const Cx upper = Bin(p, k + N / 4);
                const Cx lower = Bin(p, N / 4 - k);
                const Cx a = {scale(front.re + back.re), scale(front.im - back.im)};
                const Cx b = {scale(front.re - back.re), scale(front.im + back.im)};
                const Cx aa = {scale(upper.re + lower.re), scale(upper.im - lower.im)};
                const Cx bb = {scale(upper.re - lower.re), scale(upper.im + lower.im)};
                const Cx c[4] = {Add(a, aa), Add(b, PlusI(bb)), Sub(a, aa), Sub(b, PlusI(bb))};
                column[j][0] = c[0];
                for (int32_t r = 1; r < 4; ++r) {
                    const bool eighth = N == 16 && r == 2;
                    column[j][r] = eighth ? InverseEighth(c[r]) : Mul(c[r], InverseRoot(k * r, N));
                }
            }
            if constexpr (N == 16) {
                for (int32_t r = 0; r < 4; ++r) {
                    o[r] = Twice(column[0][r].re);
                    o[r + 4] = -Twice(column[0][r].im);
                }
            } else {
                const S root2 = S::Splat(kRoot2);
                for (int32_t r = 0; r < 4; ++r) {
                    const Cx P = column[0][r];
                    const Cx Q = column[1][r];
                    o[r] = Twice(P.re + Q.re);
                    o[r + 4] = root2 * ((P.re - Q.re) - (P.im + Q.im));
                    o[r + 8] = -Twice(P.im - Q.im);
                    o[r + 12] = -(root2 * ((P.re - Q.re) + (P.im + Q.im)));
                }
            }
        }
    }

    template <int32_t N, class G>
    static void InverseRealBody(const float* src, float* dst, G scale) noexcept {
        S p[N];
        for (int32_t i = 0; i < N; ++i)
            p[i] = S::Load(src + i);
        S x[N];
        InverseRealOf<N>(p, x, scale);
        for (int32_t i = 0; i < N; ++i)
            x[i].Store(dst + i);
    }
    template <int32_t N> static void InverseReal(const float* src, float* dst) noexcept {
        InverseRealBody<N>(src, dst, Unscaled{});
    }
    template <int32_t N> static void InverseRealScaled(const float* src, float* dst, float scale) noexcept {
        InverseRealBody<N>(src, dst, ScaledBy{S::Splat(scale)});
    }

    // Inverse complex kernels: n = 4m points; column transforms over points m apart, the factors
    // W(k0·r/n), then the row transforms of m points.

    /// W(q/n)·z where q·4/n is not whole: 45° form at 8 points, the general form above.
    template <int32_t Nc> static Cx InverseTwiddle(Cx z, int32_t q) noexcept {
        if constexpr (Nc == 8)
            return q == 1 ? InverseEighth(z) : InverseThreeEighths(z);
        else
            return Mul(z, InverseRoot(q, Nc));
    }

    /// W(q/n)·z, exact where W is 1 or a power of i.
    template <int32_t Nc> static Cx InverseFactor(Cx z, int32_t q) noexcept {
        const int32_t quarter = Nc / 4;
        if (q % quarter != 0)
            return InverseTwiddle<Nc>(z, q);
        switch (q / quarter % 4) {
        case 0:
            return z;
        case 1:
            return PlusI(z);
        case 2:
            return {-z.re, -z.im};
        default:
            return MinusI(z);
        }
    }

    /// The inverse row transform of 4 points: e0 ± o0, e1 ± i·o1.
    static void InverseRow4(Cx v0, Cx v1, Cx v2, Cx v3, Cx* y) noexcept {
        const Cx e0 = Add(v0, v2);
        const Cx e1 = Sub(v0, v2);
        const Cx o0 = Add(v1, v3);
        const Cx o1 = Sub(v1, v3);
        y[0] = Add(e0, o0);
        y[1] = Add(e1, PlusI(o1));
        y[2] = Sub(e0, o0);
        y[3] = Sub(e1, PlusI(o1));
    }

    template <int32_t Nc> static void InverseComplexOf(const Cx* z, Cx* y) noexcept {
        constexpr int32_t M = Nc / 4;
        Cx v[4][M];
        for (int32_t k0 = 0; k0 < M; ++k0) {
            const Cx a = Add(z[k0], z[k0 + 2 * M]);
            const Cx b = Sub(z[k0], z[k0 + 2 * M]);
            const Cx aa = Add(z[k0 + M], z[k0 + 3 * M]);
            const Cx bb = Sub(z[k0 + M], z[k0 + 3 * M]);
            const Cx c[4] = {Add(a, aa), Add(b, PlusI(bb)), Sub(a, aa), Sub(b, PlusI(bb))};
            for (int32_t r = 0; r < 4; ++r)
                v[r][k0] = InverseFactor<Nc>(c[r], k0 * r);
        }
        for (int32_t r = 0; r < 4; ++r) {
            const Cx* w = v[r];
            if constexpr (M == 1) {
                y[r] = w[0];
            } else if constexpr (M == 2) {
                y[r] = Add(w[0], w[1]);
                y[r + 4] = Sub(w[0], w[1]);
            } else if constexpr (M == 4) {
                Cx row[4];
                InverseRow4(w[0], w[1], w[2], w[3], row);
                for (int32_t j = 0; j < 4; ++j)
                    y[r + 4 * j] = row[j];
            } else {
                Cx even[4];
                Cx odd[4];
                InverseRow4(w[0], w[2], w[4], w[6], even);
                InverseRow4(w[1], w[3], w[5], w[7], odd);
                const Cx rotated[4] = {odd[0], Mul(odd[1], InverseRoot(1, 8)), PlusI(odd[2]),
                                       Mul(odd[3], InverseRoot(3, 8))};
                for (int32_t j = 0; j < 4; ++j) {
                    y[r + 4 * j] = Add(even[j], rotated[j]);
                    y[r + 4 * j + 16] = Sub(even[j], rotated[j]);
                }
            }
        }
    }

    template <int32_t Nc, class G>
    static void InverseComplexBody(const float* src, float* dst, G scale) noexcept {
        Cx z[Nc];
        for (int32_t k = 0; k < Nc; ++k)
            z[k] = LoadCx(src, k);
        Cx y[Nc];
        InverseComplexOf<Nc>(z, y);
        for (int32_t k = 0; k < Nc; ++k)
            StoreCx(dst, k, scale(y[k]));
    }
    template <int32_t Nc> static void InverseComplex(const float* src, float* dst) noexcept {
        InverseComplexBody<Nc>(src, dst, Unscaled{});
    }
    template <int32_t Nc>
    static void InverseComplexScaled(const float* src, float* dst, float scale) noexcept {
        InverseComplexBody<Nc>(src, dst, ScaledBy{S::Splat(scale)});
    }
};

/// The two kernel tables of a vector index.
template <class T> struct VkFftSmallTables {
    static const VkFftKernelTable forward;
    static const VkFftKernelTable inverse;
};

template <class T>
const VkFftKernelTable VkFftSmallTables<T>::forward{
    {&VkFftSmall<T>::Real1, &VkFftSmall<T>::Real2, &VkFftSmall<T>::template ForwardReal<4>,
     &VkFftSmall<T>::template ForwardReal<8>, &VkFftSmall<T>::template ForwardReal<16>,
     &VkFftSmall<T>::template ForwardReal<32>},
    {&VkFftSmall<T>::Real1Scaled, &VkFftSmall<T>::Real2Scaled, &VkFftSmall<T>::template ForwardRealScaled<4>,
     &VkFftSmall<T>::template ForwardRealScaled<8>, &VkFftSmall<T>::template ForwardRealScaled<16>,
     &VkFftSmall<T>::template ForwardRealScaled<32>},
    {&VkFftSmall<T>::Complex1, &VkFftSmall<T>::Complex2, &VkFftSmall<T>::template ForwardComplex<4>,
     &VkFftSmall<T>::template ForwardComplex<8>, &VkFftSmall<T>::template ForwardComplex<16>,
     &VkFftSmall<T>::template ForwardComplex<32>},
    {&VkFftSmall<T>::Complex1Scaled, &VkFftSmall<T>::Complex2Scaled,
     &VkFftSmall<T>::template ForwardComplexScaled<4>, &VkFftSmall<T>::template ForwardComplexScaled<8>,
     &VkFftSmall<T>::template ForwardComplexScaled<16>, &VkFftSmall<T>::template ForwardComplexScaled<32>},
};

template <class T>
const VkFftKernelTable VkFftSmallTables<T>::inverse{
    {&VkFftSmall<T>::Real1, &VkFftSmall<T>::Real2, &VkFftSmall<T>::template InverseReal<4>,
     &VkFftSmall<T>::template InverseReal<8>, &VkFftSmall<T>::template InverseReal<16>,
     &VkFftSmall<T>::template InverseReal<32>},
    {&VkFftSmall<T>::Real1Scaled, &VkFftSmall<T>::Real2Scaled, &VkFftSmall<T>::template InverseRealScaled<4>,
     &VkFftSmall<T>::template InverseRealScaled<8>, &VkFftSmall<T>::template InverseRealScaled<16>,
     &VkFftSmall<T>::template InverseRealScaled<32>},
    {&VkFftSmall<T>::Complex1, &VkFftSmall<T>::Complex2, &VkFftSmall<T>::template InverseComplex<4>,
     &VkFftSmall<T>::template InverseComplex<8>, &VkFftSmall<T>::template InverseComplex<16>,
     &VkFftSmall<T>::template InverseComplex<32>},
    {&VkFftSmall<T>::Complex1Scaled, &VkFftSmall<T>::Complex2Scaled,
     &VkFftSmall<T>::template InverseComplexScaled<4>, &VkFftSmall<T>::template InverseComplexScaled<8>,
     &VkFftSmall<T>::template InverseComplexScaled<16>, &VkFftSmall<T>::template InverseComplexScaled<32>},
};

VK_VARIANTS_IN_INDEX_UNITS(VkFftSmallTables);

template <class T> const VkFftKernelTable& vkFftForwardKernels() noexcept {
    return VkFftSmallTables<T>::forward;
}

template <class T> const VkFftKernelTable& vkFftInverseKernels() noexcept {
    return VkFftSmallTables<T>::inverse;
}

/// Both kernel tables of every index (index 0's from its own unit), for callers that pick an index at
/// run time.
struct VkFftSmallRow {
    const VkFftKernelTable& (*forward)() noexcept;
    const VkFftKernelTable& (*inverse)() noexcept;
};

template <class T> struct VkFftSmallVariants { static const VkFftSmallRow row; };

template <class T>
const VkFftSmallRow VkFftSmallVariants<T>::row{&vkFftForwardKernels<T>, &vkFftInverseKernels<T>};

VK_VARIANTS_IN_INDEX_UNITS(VkFftSmallVariants);

extern const VkTable<VkFftSmallRow> vkFftSmallTable;
