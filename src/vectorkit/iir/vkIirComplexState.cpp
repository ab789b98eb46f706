#include "vectorkit/iir/vkIirComplexState.h"

#include "vectorkit/iir/vkIirOperations.h"

#include <complex>

namespace {

using Complex = std::complex<double>;

template <class C> Complex Of(const C& c) {
    return {c.re, c.im};
}

/// Element pair `k` of a region as a complex value, and back (rounded once to E).
template <class E> Complex At(const E* region, int64_t k) {
    return {region[2 * k], region[2 * k + 1]};
}
template <class E> void Put(E* region, int64_t k, Complex c) {
    region[2 * k] = static_cast<E>(c.real());
    region[2 * k + 1] = static_cast<E>(c.imag());
}

/// Writes `values` from `at` on; returns the element after them.
template <class E, size_t N> E* Write(E* at, const double (&values)[N]) {
    for (size_t i = 0; i < N; ++i)
        at[i] = static_cast<E>(values[i]);
    return at + N;
}

/// c as the pair of two-lane vectors whose lane-by-lane products with z and with z's parts swapped add up
/// to c z: (cr, cr), (-ci, ci).
template <class E> E* WriteSwapForm(E* at, Complex c) {
    return Write(at, {c.real(), c.real(), -c.imag(), c.imag()});
}
/// The same for products with z's real part and its imaginary part, each in both lanes: (cr, ci), (-ci, cr).
template <class E> E* WriteBroadcastForm(E* at, Complex c) {
    return Write(at, {c.real(), c.imag(), -c.imag(), c.real()});
}

/// The stored taps of a direct form of order m: b(k) for k = 0 ... m, a(k) for k = 1 ... m and 0 beyond.
template <class E> struct DirectTaps {
    const E* taps;
    int32_t m;

    Complex b(int32_t k) const { return At(taps, k); }
    Complex a(int32_t k) const { return k >= 1 && k <= m ? At(taps, m + k) : Complex(); }
};

/// b0 ... bm, a1 ... am divided by a0; -10 before anything is written when a0 is 0.
template <class E, class C> VkStatus NormaliseDirect(const C* taps, VkIirRegions<E>& r, int32_t m) {
    const Complex a0 = Of(taps[m + 1]);
    if (a0 == Complex())
        return vkErrDivByZero;
    for (int32_t k = 0; k <= m; ++k)
        Put(r.taps, k, Of(taps[k]) / a0);
    for (int32_t k = 1; k <= m; ++k)
        Put(r.taps, m + k, Of(taps[m + 1 + k]) / a0);
    return vkOk;
}

/// The tables of a complex float direct form of order m.
void FloatDirectTables(VkIirRegions<float>& r, int32_t m) {
    const DirectTaps<float> t{r.taps, m};
    // One-sample steps: b0 for the output, then per pair of delay elements the taps b and a of both.
    float* step = Write(r.sectionTable, {t.b(0).real(), t.b(0).real(), -t.b(0).imag(), t.b(0).imag()});
    for (int32_t i = 0; i < m; i += 2) {
        const Complex b = t.b(i + 1), a = t.a(i + 1);
        const Complex b2 = i + 2 <= m ? t.b(i + 2) : Complex(), a2 = t.a(i + 2);
        step = Write(step, {b.real(), b.real(), b2.real(), b2.real()});
        step = Write(step, {-b.imag(), b.imag(), -b2.imag(), b2.imag()});
        step = Write(step, {-a.real(), -a.imag(), -a2.real(), -a2.imag()});
        step = Write(step, {a.imag(), -a.real(), a2.imag(), -a2.real()});
    }
    // Block feed-forward: each tap for two complex samples at once.
    float* ff = r.feedForward;
    for (int32_t k = 0; k <= m; ++k) {
        const Complex b = t.b(k);
        ff = Write(ff, {b.real(), b.real(), b.real(), b.real()});
        ff = Write(ff, {-b.imag(), b.imag(), -b.imag(), b.imag()});
    }
    // Look-ahead blocks: G[l] is the weight of a value in the output l places after a group's start; of
    // the history value j back: -a(j+1) directly and through the outputs before; of the group's first
    // feed-forward value: the impulse response h.
    float* fb = r.feedback[0];
    for (int32_t j = 0; j <= m; ++j) {
        Complex g[4];
        for (int32_t l = 0; l < 4; ++l) {
            g[l] = j < m ? -t.a(j + l + 1) : Complex(l == 0 ? 1.0 : 0.0);
            for (int32_t k = 1; k <= l; ++k)
                g[l] -= t.a(k) * g[l - k];
        }
        fb = Write(fb, {g[0].real(), g[0].imag(), g[1].real(), g[1].imag()});
        fb = Write(fb, {-g[0].imag(), g[0].real(), -g[1].imag(), g[1].real()});
        fb = Write(fb, {g[2].real(), g[2].imag(), g[3].real(), g[3].imag()});
        fb = Write(fb, {-g[2].imag(), g[2].real(), -g[3].imag(), g[3].real()});
    }
}

/// The tables of a complex double direct form of order N, with c = -a.
void DoubleDirectTables(VkIirRegions<double>& r, int32_t n) {
    const DirectTaps<double> t{r.taps, n};
    auto c = [&](int32_t k) { return -t.a(k); };
    double* step = WriteSwapForm(r.sectionTable, t.b(0));
    for (int32_t k = 1; k <= n; ++k)
        step = WriteSwapForm(WriteSwapForm(step, t.b(k)), c(k));
    double* ff = r.feedForward;
    for (int32_t k = 0; k <= n; ++k)
        ff = WriteSwapForm(ff, t.b(k));
    // Per past output m: c(m), and d(m) = c(1) c(m) + c(m+1), its weight in the output after the next.
    double* fb = r.feedback[0];
    for (int32_t m = 1; m <= n; ++m) {
        fb = WriteSwapForm(WriteSwapForm(fb, c(m)), c(1) * c(m) + c(m + 1));
        fb = Write(fb, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
    }
}

/// A cascade: section by section, a0 = 0 refuses the section (-10) with the earlier ones set.
template <class E, class C, class Tables>
VkStatus SetBiquad(const C* taps, VkIirRegions<E>& r, int32_t sections, Tables tables) {
    for (int32_t s = 0; s < sections; ++s) {
        const C* t = taps + 6 * s;
        const Complex a0 = Of(t[3]);
        if (a0 == Complex())
            return vkErrDivByZero;
        E* stored = r.taps + 10 * s;
        const int32_t from[5] = {0, 1, 2, 4, 5};
        for (int32_t k = 0; k < 5; ++k)
            Put(stored, k, Of(t[from[k]]) / a0);
        tables(At(stored, 0), At(stored, 1), At(stored, 2), At(stored, 3), At(stored, 4),
               r.sectionTable + 20 * s);
    }
    return vkOk;
}

} // namespace

VkStatus vkIirSetComplexTaps(const VkComplex32* taps, VkIirState* state) noexcept {
    VkIirRegions<float>& r = state->f;
    if (state->header.kind == IirKindComplexDirect) {
        const int32_t m = state->delayLength;
        if (const VkStatus status = NormaliseDirect(taps, r, m); status != vkOk)
            return status;
        FloatDirectTables(r, m);
        return vkOk;
    }
    return SetBiquad(taps, r, state->sectionCount,
                     [](Complex b0, Complex b1, Complex b2, Complex a1, Complex a2, float* table) {
                         table = Write(table, {b0.real(), b0.imag(), -b0.imag(), b0.real()});
                         table = Write(table, {b1.real(), b1.imag(), b2.real(), b2.imag()});
                         table = Write(table, {-b1.imag(), b1.real(), -b2.imag(), b2.real()});
                         table = Write(table, {-a1.real(), -a1.imag(), -a2.real(), -a2.imag()});
                         Write(table, {a1.imag(), -a1.real(), a2.imag(), -a2.real()});
                     });
}

VkStatus vkIirSetComplex64Taps(const VkComplex64* taps, VkIirState* state) noexcept {
    VkIirRegions<double>& r = state->d;
    if (state->header.kind == IirKindComplexDirect64) {
        const int32_t n = state->delayLength;
        if (const VkStatus status = NormaliseDirect(taps, r, n); status != vkOk)
            return status;
        DoubleDirectTables(r, n);
        return vkOk;
    }
    return SetBiquad(taps, r, state->sectionCount,
                     [](Complex b0, Complex b1, Complex b2, Complex a1, Complex a2, double* table) {
                         for (const Complex c : {b0, b1, b2, -a1, -a2})
                             table = WriteBroadcastForm(table, c);
                     });
}

template struct VkIirComplexSetUpVariants<vk::x87::Traits>;

constinit const VkTable<VkIirComplexSetUpRow> vkIirComplexSetUpTable{
    &VkIirComplexSetUpVariants<vk::x87::Traits>::row,  &VkIirComplexSetUpVariants<vk::sse2::Traits>::row,
    &VkIirComplexSetUpVariants<vk::sse2::Traits>::row, &VkIirComplexSetUpVariants<vk::sse2::Traits>::row,
    &VkIirComplexSetUpVariants<vk::sse2::Traits>::row, &VkIirComplexSetUpVariants<vk::sse2::Traits>::row};

VkStatus vkIirCreateComplexDirect(VkIirState** state, const VkComplex32* taps, int32_t order,
                                  const VkComplex32* delay) noexcept {
    return vkRowOf(vkIirComplexSetUpTable).createDirect(state, taps, order, delay);
}

VkStatus vkIirCreateComplexBiquad(VkIirState** state, const VkComplex32* taps, int32_t sections,
                                  const VkComplex32* delay) noexcept {
    return vkRowOf(vkIirComplexSetUpTable).createBiquad(state, taps, sections, delay);
}

VkStatus vkIirSetTapsComplex(const VkComplex32* taps, VkIirState* state) noexcept {
    return vkRowOf(vkIirComplexSetUpTable).setTaps(taps, state);
}

VkStatus vkIirFreeComplex(VkIirState* state) noexcept {
    return vkRowOf(vkIirComplexSetUpTable).free(state);
}

VkStatus vkIirCreateComplexDirect64(VkIirState** state, const VkComplex64* taps, int32_t order,
                                    const VkComplex64* delay) noexcept {
    return vkRowOf(vkIirComplexSetUpTable).createDirect64(state, taps, order, delay);
}

VkStatus vkIirCreateComplexBiquad64(VkIirState** state, const VkComplex64* taps, int32_t sections,
                                    const VkComplex64* delay) noexcept {
    return vkRowOf(vkIirComplexSetUpTable).createBiquad64(state, taps, sections, delay);
}

VkStatus vkIirSetTapsComplex64(const VkComplex64* taps, VkIirState* state) noexcept {
    return vkRowOf(vkIirComplexSetUpTable).setTaps64(taps, state);
}

VkStatus vkIirFreeComplex64(VkIirState* state) noexcept {
    return vkRowOf(vkIirComplexSetUpTable).free64(state);
}
