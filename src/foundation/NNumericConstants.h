#pragma once

/// Magnitudes and differences below this count as nothing: two values closer than it are the same, and a
/// gain, phase, amount or length smaller than it is none. Far below any number a user can enter or a
/// computation can meaningfully produce, so it only catches exact zeros and their rounding noise.
inline constexpr double kNegligible = 1e-50;

/// Added to signals, spectra, kernels and filter coefficients so that values decaying towards zero never
/// become denormal numbers, whose arithmetic is many times slower on x86. At −300 dB it is far below
/// anything audible or measurable in 32-bit floats.
inline constexpr float kAntiDenormal = 1e-15f;

/// The same offset for double-precision arithmetic.
inline constexpr double kAntiDenormalDouble = 1e-15;
