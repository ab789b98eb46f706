/*
 * Evaluates a function at evenly spaced points and writes one sample per point. The exported
 * functions differ only in the curve and the sample type; they all run the same loop, with the
 * curve passed in as a lambda. Arithmetic stays in double, and float versions narrow only the
 * stored result.
 */
#include "foundation/simd/NRampEvaluators.h"

#include <cmath>

namespace {

template <class Sample, class Polynomial>
void EvaluateRamp(Sample* out, const double* x0, const double* dx, int n, Polynomial p) {
    // Start and step are copied before the first write, but coefficients are read again for each
    // sample, so `out` must not overlap them.
    double x = *x0;
    const double step = *dx;
    for (int k = 0; k < n; ++k) {
        out[k] = static_cast<Sample>(p(x));
        // Start 0.5 and step 0.25 give 0.5, 0.75, 1.0 for n = 3. Repeated adding lets rounding
        // errors build up over long ramps.
        x += step;
    }
}

/// Horner's rule over `degree` + 1 coefficients, highest power first.
template <int degree> double Horner(const double* c, double x) {
    // Coefficients 1, 2, 3 at x = 2 give 1, then 4, then 11.
    double value = c[0];
    for (int i = 1; i <= degree; ++i)
        value = value * x + c[i];
    return value;
}

double Bezier(const double* a, const double* b, double x) {
    const double root = b[1] + b[2] * x;
    // A negative radicand counts as 0, which leaves u at b[0] instead of producing NaN. With b =
    // {-1, 1, 3, 1} and x = 1 the root is 4 and u is 1.
    const double u = b[0] + b[3] * std::sqrt(root > 0.0 ? root : 0.0);
    return (a[0] * u + a[1]) * u + a[2];
}

} // namespace

void NEvaluateCubicRampDouble(const double* c, double* out, const double* x0, const double* dx, int n) {
    EvaluateRamp(out, x0, dx, n, [c](double x) { return Horner<3>(c, x); });
}

void NEvaluateCubicRampFloat(const double* c, float* out, const double* x0, const double* dx, int n) {
    EvaluateRamp(out, x0, dx, n, [c](double x) { return Horner<3>(c, x); });
}

void NEvaluateQuadraticRampDouble(const double* c, double* out, const double* x0, const double* dx, int n) {
    EvaluateRamp(out, x0, dx, n, [c](double x) { return Horner<2>(c, x); });
}

void NEvaluateQuadraticRampFloat(const double* c, float* out, const double* x0, const double* dx, int n) {
    EvaluateRamp(out, x0, dx, n, [c](double x) { return Horner<2>(c, x); });
}

void NEvaluateQuarticRampDouble(const double* c, double* out, const double* x0, const double* dx, int n) {
    EvaluateRamp(out, x0, dx, n, [c](double x) { return Horner<4>(c, x); });
}

void NEvaluateQuarticRampFloat(const double* c, float* out, const double* x0, const double* dx, int n) {
    EvaluateRamp(out, x0, dx, n, [c](double x) { return Horner<4>(c, x); });
}

void NEvaluateBezierRampDouble(const double* a, const double* b, double* out, const double* x0,
                               const double* dx, int n) {
    EvaluateRamp(out, x0, dx, n, [a, b](double x) { return Bezier(a, b, x); });
}

void NEvaluateBezierRampFloat(const double* a, const double* b, float* out, const double* x0,
                              const double* dx, int n) {
    EvaluateRamp(out, x0, dx, n, [a, b](double x) { return Bezier(a, b, x); });
}
