#pragma once

#include <cstdint>
#include <span>

class NAudioSample;

/// Values in the signal generator's custom-sample table: one period.
inline constexpr int32_t kCustomSampleTableSize = 8192;

/// Fills the signal generator's custom-sample table from channel 0 of `sample`: value k is sample number
/// floor(k x length / 8192), picked without interpolation, so a longer sample is decimated and a shorter one
/// repeats values; then the table is scaled to a peak of 1 unless its peak is 1e-8 or less. The other
/// channels and the sample rate play no part. Throws "Specified sample is empty" (translated) for a sample
/// of length 0, before the table is touched.
void NFillCustomSampleTable(const NAudioSample& sample, std::span<float, kCustomSampleTableSize> table);
