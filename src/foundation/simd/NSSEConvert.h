#pragma once

#include <cstdint>

// Conversions between sample formats. Float-to-integer conversions round by the processor's current
// rounding mode (to nearest unless a caller changed it); a value beyond the 32-bit range gives
// INT32_MIN, as the conversion instruction does. No pointer needs any alignment.

/// dst[i] = src[i] × scale.
void NSSEInt16ToFloat(float* dst, const int16_t* src, int n, float scale);
/// dst[i] = src[i] × scale (src[i] rounded to float first).
void NSSEInt32ToFloat(float* dst, const int32_t* src, int n, float scale);
/// dst[i] = the low 16 bits of the nearest integer to src[i] × scale: no saturation.
void NSSEFloatToInt16(int16_t* dst, const float* src, int n, float scale);
/// dst[i] = the nearest integer to src[i] × scale.
void NSSEFloatToInt32(int32_t* dst, const float* src, int n, float scale);
/// As `NSSEFloatToInt16`, with src[i] first clamped to [lo, hi].
void NSSEFloatToInt16Clamped(int16_t* dst, const float* src, int n, float scale, float lo, float hi);
/// As `NSSEFloatToInt32`, with src[i] first clamped to [lo, hi].
void NSSEFloatToInt32Clamped(int32_t* dst, const float* src, int n, float scale, float lo, float hi);
