#pragma once

// One biquad section over a block, one sample per step:
//     y = c0·x + c1·s0 + c2·s1 + c3·s2 + c4·s3 + 1e-15
// with the coefficients {b0, b2, -a2, b1, -a1} (feedback signs folded in) and the state {x two samples
// ago, y two samples ago, x one sample ago, y one sample ago}; the small addend keeps the feedback out of
// denormal numbers. The state is written back after the last sample. `out` may be `in`.

/// Float coefficients, state and arithmetic.
void NSSEBiquadFloat(const float* coefficients, float* state, const float* in, float* out, int n);
/// Double coefficients, state and arithmetic; float samples.
void NSSEBiquadDouble(const double* coefficients, double* state, const float* in, float* out, int n);
/// Double throughout.
void NSSEBiquadDoubleIO(const double* coefficients, double* state, const double* in, double* out, int n);
