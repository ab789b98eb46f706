/*
 * Filters a block of samples through one recursive section, with a single template serving the
 * three public entry points and their mixes of arithmetic and sample type. The state is loaded
 * into locals, advanced once per sample and stored at the end, so passing the same state array to
 * the next call continues the signal.
 */
#include "foundation/simd/NSSEBiquad.h"

#include "foundation/NNumericConstants.h"

#include <type_traits>

namespace {

template <class Real, class Sample>
void Biquad(const Real* coefficients, Real* state, const Sample* in, Sample* out, int n) {
    const Real c0 = coefficients[0];
    const Real c1 = coefficients[1];
    const Real c2 = coefficients[2];
    const Real c3 = coefficients[3];
    const Real c4 = coefficients[4];
    Real x2 = state[0];
    Real y2 = state[1];
    Real x1 = state[2];
    Real y1 = state[3];
    const Real offset = std::is_same_v<Real, float> ? kAntiDenormal : static_cast<Real>(kAntiDenormalDouble);
    for (int i = 0; i < n; ++i) {
        const Real x = static_cast<Real>(in[i]);
        const Real y = c0 * x + c1 * x2 + c2 * y2 + c3 * x1 + c4 * y1 + offset;
        // Only the stored sample is narrowed; y1 keeps y in full Real precision for the feedback.
        out[i] = static_cast<Sample>(y);
        x2 = x1;
        y2 = y1;
        x1 = x;
        y1 = y;
    }
    state[0] = x2;
    state[1] = y2;
    state[2] = x1;
    state[3] = y1;
}

} // namespace

void NSSEBiquadFloat(const float* coefficients, float* state, const float* in, float* out, int n) {
    Biquad(coefficients, state, in, out, n);
}

void NSSEBiquadDouble(const double* coefficients, double* state, const float* in, float* out, int n) {
    Biquad(coefficients, state, in, out, n);
}

void NSSEBiquadDoubleIO(const double* coefficients, double* state, const double* in, double* out, int n) {
    Biquad(coefficients, state, in, out, n);
}
