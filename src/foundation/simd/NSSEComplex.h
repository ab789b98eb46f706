#pragma once

// SSE routines on arrays of complex numbers, each stored as two floats, real part first. Counts are
// numbers of complex values; no pointer needs any alignment; `dst` may be one of the inputs.

/// dst[k] = a[k] × b[k].
void NSSEComplexMultiply(float* dst, const float* a, const float* b, int n);
/// dst[k] += a[k] × b[k].
void NSSEComplexMultiplyAccumulate(float* dst, const float* a, const float* b, int n);
/// `NSSEComplexMultiplyAccumulate` with the SSE3 instructions; only for processors that have SSE3
/// (`NProcessorFeatures.sse3`).
void NSSE3ComplexMultiplyAccumulate(float* dst, const float* a, const float* b, int n);
/// dst[k] = |src[k]| = sqrt(re² + im²): one float per complex value.
void NSSEComplexMagnitude(float* dst, const float* src, int n);
