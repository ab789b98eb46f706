#pragma once

#include <cstdint>

// Helpers of the AIFF reader (`NAudioSample::ReadAIFF`), whose numbers are big-endian.

/// The value of a big-endian 80-bit IEEE 754 extended number: sign, 15-bit exponent (bias 16383), 64-bit
/// mantissa with its integer bit explicit. The largest exponent gives infinity whatever the mantissa.
double NReadIEEEExtended(const uint8_t* bytes) noexcept;

/// Reverses the byte order of every whole sample of `bytesPerSample` bytes (2, 3 or 4) in `byteCount` bytes;
/// other widths are left as they are.
void NSwapSampleBytes(uint8_t* buffer, int32_t byteCount, int32_t bytesPerSample) noexcept;
/// Reverse the byte order of `count` 16-bit or 32-bit values in place; any alignment.
void NSwapBytes16(void* values, int32_t count) noexcept;
void NSwapBytes32(void* values, int32_t count) noexcept;
