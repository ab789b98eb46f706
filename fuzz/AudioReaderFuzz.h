// What the audio-file fuzz targets share: one reader run over arbitrary bytes. Damaged or hostile input must
// end in an NException, never in a crash, a hang or an allocation out of proportion to the input; a sample
// that loads must hold a valid shape with its guard values in place.

#pragma once

#include "audiofiles/NAudioSample.h"
#include "data/streams/NMemoryStream.h"
#include "foundation/NException.h"

#include <cstdint>
#include <cstdlib>

/// Reads `data` with `read`; `maxSamplesPerByte` bounds the samples a loaded sample may hold per input byte
/// (0: no bound, for compressed formats).
template <class Read>
int FuzzAudioReader(const uint8_t* data, size_t size, Read read, int64_t maxSamplesPerByte) {
    if (size > 1 << 20)
        return 0;
    NMemoryStream stream;
    stream.AttachBuffer(const_cast<uint8_t*>(data), static_cast<int32_t>(size));
    NAudioSample sample;
    try {
        read(sample, stream);
    } catch (const NException&) {
        return 0;
    }
    const int32_t channels = sample.GetChannelCount();
    const int32_t length = sample.GetLength();
    if (channels < 1 || channels > NAudioSample::kMaxChannels || length < 0)
        std::abort();
    if (maxSamplesPerByte > 0 && int64_t{length} * channels > maxSamplesPerByte * static_cast<int64_t>(size))
        std::abort();
    for (int32_t c = 0; c < channels && length > 0; ++c) {
        const float* samples = sample.GetChannelData(c);
        if (!samples || samples[-1] != 0.0f || samples[length] != 0.0f)
            std::abort();
    }
    return 0;
}
