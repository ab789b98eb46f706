#include "vectorkit/iir/vkIirTaps.h"

#include <cstring>

namespace {

/// The five normalised taps of a section and the feedback coefficients with their sign turned, so that a
/// section computes y[k] = B0 x[k] + B1 x[k-1] + B2 x[k-2] + A1 y[k-1] + A2 y[k-2].
template <class E> struct Section {
    E b0, b1, b2, a1, a2;

    static Section From(const E* taps) { return {taps[0], taps[1], taps[2], -taps[3], -taps[4]}; }
};

/// 1/a0 times each tap, in the way of `reciprocal`.
struct Normaliser {
    float r;
    double wide;
    bool isWide;

    Normaliser(float a0, VkIirReciprocal reciprocal)
        : r(1.0f / a0), wide(1.0 / static_cast<double>(a0)), isWide(reciprocal == VkIirReciprocal::Wide) {}

    float operator()(float tap) const {
        return isWide ? static_cast<float>(static_cast<double>(tap) * wide) : tap * r;
    }
};

/// The caller's b0, b1, b2, a1, a2 of a section (t[3] is its a0) through `normalise` into its five taps.
template <class E, class Normalise> void StoreSection(const E* t, E* stored, Normalise normalise) {
    const E section[5] = {normalise(t[0]), normalise(t[1]), normalise(t[2]), normalise(t[4]),
                          normalise(t[5])};
    std::memcpy(stored, section, sizeof section);
}

/// Five rows of four: the weights of y[k-1], y[k-2], w[k], w[k+1], w[k+2] in y[k] ... y[k+3], with
/// w the feed-forward values and `d` on the diagonal of the last three rows.
template <class E> void BiquadFeedback(const Section<E>& s, E d, E* row) {
    const E a1 = s.a1;
    const E a2 = s.a2;
    const E h2 = a1 * a1 + a2;
    const E h3 = (h2 + a2) * a1;
    const E h4 = h2 * a2 + a1 * h3;
    const E g1 = a1 * a2;
    const E g2 = a2 * a2 + a1 * g1;
    const E g3 = a2 * g1 + g2 * a1;
    const E table[20] = {a1, h2, h3, h4, a2, g1, g2, g3, d, a1, h2, h3, 0, d, a1, h2, 0, 0, d, a1};
    std::memcpy(row, table, sizeof table);
}

/// Eight rows of four: y[k+j] = sum of M[r][j] v[r] with v = (x[k-2], x[k-1], x[k], x[k+1], x[k+2],
/// x[k+3], y[k-2], y[k-1]).
void BlockMatrix(const Section<float>& s, float* m) {
    const float b0 = s.b0, b1 = s.b1, b2 = s.b2, a1 = s.a1, a2 = s.a2;
    const float u1 = b2 * a1;
    const float u2 = a1 * u1 + b2 * a2;
    const float u3 = u1 * a2 + u2 * a1;
    const float z1 = b1 * a1 + b2;
    const float z2 = b1 * a2 + z1 * a1;
    const float z3 = z1 * a2 + z2 * a1;
    const float w1 = b0 * a1 + b1;
    const float w2 = (b0 * a2 + b2) + w1 * a1;
    const float w3 = w1 * a2 + w2 * a1;
    const float t1 = a2 * a1;
    const float t2 = a2 * a2 + a1 * t1;
    const float t3 = t1 * a2 + t2 * a1;
    const float q1 = a1 * a1 + a2;
    const float q2 = (a2 + q1) * a1;
    const float q3 = q1 * a2 + q2 * a1;
    const float table[32] = {b2, u1, u2, u3, b1, z1, z2, z3, b0, w1, w2, w3, 0,  b0, w1, w2,
                             0,  0,  b0, w1, 0,  0,  0,  b0, a2, t1, t2, t3, a1, q1, q2, q3};
    std::memcpy(m, table, sizeof table);
}

/// The tables of float biquad section `s` from its stored taps; the direct-form-I kind has only the matrix.
void FloatSectionTables(VkIirState* state, int32_t s) {
    VkIirRegions<float>& r = state->f;
    const Section<float> t = Section<float>::From(r.taps + 5 * s);
    BlockMatrix(t, r.blockMatrix + 32 * s);
    if (state->header.kind != IirKindBiquad)
        return;
    const float ff[12] = {t.b0, t.b0, t.b0, t.b0, t.b1, t.b1, t.b1, t.b1, t.b2, t.b2, t.b2, t.b2};
    std::memcpy(r.feedForward + 12 * s, ff, sizeof ff);
    const float step[8] = {t.b0, t.b1, t.b2, 0, t.a1, t.a2, 0, 0};
    std::memcpy(r.sectionTable + 8 * s, step, sizeof step);
    BiquadFeedback(t, 0.0f, r.feedback[0] + 20 * s);
    BiquadFeedback(t, 1.0f, r.feedback[1] + 20 * s);
}

void DoubleSectionTables(VkIirState* state, int32_t s) {
    VkIirRegions<double>& r = state->d;
    const Section<double> t = Section<double>::From(r.taps + 5 * s);
    const double ff[6] = {t.b0, t.b0, t.b1, t.b1, t.b2, t.b2};
    std::memcpy(r.feedForward + 6 * s, ff, sizeof ff);
    const double step[6] = {t.b0, t.b0, t.b1, t.b2, t.a1, t.a2};
    std::memcpy(r.sectionTable + 6 * s, step, sizeof step);
    BiquadFeedback(t, 1.0, r.feedback[1] + 20 * s);
}

/// The look-ahead table of a direct form of order m >= 1 from its stored taps, with c[i] = -a(i+1) (0 from
/// i = m on): m rows weighing y[k-1-i] in y[k] ... y[k+3], then the rows of w[k], w[k+1], w[k+2] with `d`
/// on their diagonal.
template <class E> void DirectFeedback(const E* taps, int32_t m, E d, E* table) {
    auto c = [&](int64_t i) { return i < m ? -taps[m + 1 + i] : E(0); };
    const E c0 = c(0), c1 = c(1), c2 = c(2);
    for (int32_t i = 0; i < m; ++i) {
        E* row = table + 4 * static_cast<int64_t>(i);
        row[0] = c(i);
        row[1] = c0 * row[0];
        if (i + 1 <= m - 1)
            row[1] = row[1] + c(i + 1);
        row[2] = row[1] * c0 + c1 * row[0];
        if (i + 2 <= m - 1)
            row[2] = row[2] + c(i + 2);
        row[3] = (row[2] * c0 + c1 * row[1]) + c2 * row[0];
        if (i + 3 <= m - 1)
            row[3] = row[3] + c(i + 3);
    }
    const E* h = table;
    const E rows[12] = {d, h[0], h[1], h[2], 0, d, h[0], h[1], 0, 0, d, h[0]};
    std::memcpy(table + 4 * static_cast<int64_t>(m), rows, sizeof rows);
}

/// The feed-forward and look-ahead tables of a direct form from its stored taps.
template <class E> void DirectTables(VkIirRegions<E>& r, int32_t m, int lanes, bool bothForms) {
    for (int64_t i = 0; i <= m; ++i)
        for (int lane = 0; lane < lanes; ++lane)
            r.feedForward[lanes * i + lane] = r.taps[i];
    if (m < 1)
        return;
    if (bothForms)
        DirectFeedback(r.taps, m, E(0), r.feedback[0]);
    DirectFeedback(r.taps, m, E(1), r.feedback[1]);
}

} // namespace

VkStatus vkIirSetBiquadTaps(const float* taps, VkIirState* state, VkIirReciprocal reciprocal) noexcept {
    for (int32_t s = 0; s < state->sectionCount; ++s) {
        const float* t = taps + 6 * s;
        if (t[3] == 0.0f || t[0] == 0.0f)
            return vkErrDivByZero;
        StoreSection(t, state->f.taps + 5 * s, Normaliser(t[3], reciprocal));
        FloatSectionTables(state, s);
    }
    return vkOk;
}

VkStatus vkIirSetBiquadDf1Taps(const float* taps, VkIirState* state, VkIirReciprocal reciprocal,
                               VkIirZeroB0 zeroB0) noexcept {
    for (int32_t s = 0; s < state->sectionCount; ++s) {
        const float* t = taps + 6 * s;
        if ((zeroB0 == VkIirZeroB0::Refused && t[0] == 0.0f) || t[3] == 0.0f)
            return vkErrDivByZero;
        float* stored = state->f.taps + 5 * s;
        if (t[3] == 1.0f)
            StoreSection(t, stored, [](float tap) { return tap; });
        else
            StoreSection(t, stored, Normaliser(t[3], reciprocal));
        FloatSectionTables(state, s);
    }
    return vkOk;
}

VkStatus vkIirSetDirectTaps(const float* taps, VkIirState* state, VkIirReciprocal reciprocal) noexcept {
    const int32_t m = state->delayLength;
    const float a0 = taps[m + 1];
    if (a0 == 0.0f)
        return vkErrDivByZero;
    const Normaliser scale(a0, reciprocal);
    float* stored = state->f.taps;
    stored[0] = scale(taps[0]);
    for (int32_t i = 1; i <= m; ++i) {
        stored[i] = scale(taps[i]);
        stored[m + i] = scale(taps[m + 1 + i]);
    }
    DirectTables(state->f, m, 4, true);
    return vkOk;
}

VkStatus vkIirSetBiquad64Taps(const double* taps, VkIirState* state) noexcept {
    for (int32_t s = 0; s < state->sectionCount; ++s) {
        const double* t = taps + 6 * s;
        if (t[3] == 0.0 || t[0] == 0.0)
            return vkErrDivByZero;
        const double r = 1.0 / t[3];
        StoreSection(t, state->d.taps + 5 * s, [r](double tap) { return tap * r; });
        DoubleSectionTables(state, s);
    }
    return vkOk;
}

VkStatus vkIirSetDirect64Taps(const double* taps, VkIirState* state) noexcept {
    const int32_t m = state->delayLength;
    const double a0 = taps[m + 1];
    if (a0 == 0.0)
        return vkErrDivByZero;
    const double r = 1.0 / a0;
    double* stored = state->d.taps;
    stored[0] = taps[0] * r;
    for (int32_t i = 1; i <= m; ++i) {
        stored[i] = taps[i] * r;
        stored[m + i] = taps[m + 1 + i] * r;
    }
    DirectTables(state->d, m, 2, false);
    return vkOk;
}
