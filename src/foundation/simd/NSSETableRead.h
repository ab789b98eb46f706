#pragma once

#include <cstdint>

// Interpolated reads from a table at positions p = start + k × step, k = 0 .. n - 1 (the position
// advanced by adding the step; the caller's position is not written back). For each output, i = p
// truncated and kept within 0 .. lastIndex, f = p - i. `table` points at index 0 and must hold one
// sample before it and two after `lastIndex`.

/// Catmull-Rom cubic through t[i-1], t[i], t[i+1], t[i+2], computed in double.
void NSSECubicTableReadFloat(const double* start, const double* step, int n, const float* table, float* dst,
                             int lastIndex);
/// The same over signed 16-bit samples, times 1/32768.
void NSSECubicTableReadInt16(const double* start, const double* step, int n, const int16_t* table, float* dst,
                             int lastIndex);
/// Linear between t[i] and t[i+1] over signed 16-bit samples, times 1/32768.
void NSSELinearTableReadInt16(const double* start, const double* step, int n, const int16_t* table,
                              float* dst, int lastIndex);
