#pragma once

// Polynomial ramps for the envelope computer: out[k] = p(x) at x = x0 + k·dx, x advanced by adding dx,
// arithmetic in double (the processor's SSE2 double instructions). The Double variants store doubles,
// the Float variants floats. Coefficients are doubles, highest power first.

/// c0 x³ + c1 x² + c2 x + c3.
void NEvaluateCubicRampDouble(const double* c, double* out, const double* x0, const double* dx, int n);
void NEvaluateCubicRampFloat(const double* c, float* out, const double* x0, const double* dx, int n);
/// c0 x² + c1 x + c2.
void NEvaluateQuadraticRampDouble(const double* c, double* out, const double* x0, const double* dx, int n);
void NEvaluateQuadraticRampFloat(const double* c, float* out, const double* x0, const double* dx, int n);
/// c0 x⁴ + c1 x³ + c2 x² + c3 x + c4.
void NEvaluateQuarticRampDouble(const double* c, double* out, const double* x0, const double* dx, int n);
void NEvaluateQuarticRampFloat(const double* c, float* out, const double* x0, const double* dx, int n);
/// A Bézier segment solved for x: u = B0 + B3 · sqrt(max(0, B1 + B2 x)), then A0 u² + A1 u + A2.
void NEvaluateBezierRampDouble(const double* a, const double* b, double* out, const double* x0,
                               const double* dx, int n);
void NEvaluateBezierRampFloat(const double* a, const double* b, float* out, const double* x0,
                              const double* dx, int n);
