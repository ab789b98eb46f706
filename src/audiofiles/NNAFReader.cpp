// NAF, the library's own audio format (all numbers little-endian):
//
//   offset  size  content
//   0       4     "NAF1"
//   4       32    not read
//   36      4     sample rate in Hz, int32 above 0
//   40      4     channel count, int32, 1 to 8
//   44      4     samples per channel, int32 above 0
//   48      4     scale, IEEE single, finite
//   52      8     not read
//   60            the samples as signed 32-bit integers, all of channel 0, then all of channel 1, ...
//
// A stored v is the sample v x (scale / 2147483647), the factor in double precision, each product rounded
// to a float.

#include "audiofiles/NAudioFileSupport.h"
#include "audiofiles/NAudioSample.h"
#include "data/streams/NStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int32_t kHeaderBytes = 60;
/// Samples read from the stream at a time.
constexpr int32_t kBlockSamples = 1024;

int32_t LoadInt32(const uint8_t* p) noexcept {
    return static_cast<int32_t>(NLoadLE32(p));
}

} // namespace

void NAudioSample::ReadNAF(NStream& stream) {
    Clear();
    uint8_t header[kHeaderBytes];
    if (NReadFully(stream, header, kHeaderBytes) < kHeaderBytes)
        NThrowInvalidAudioFile("No NAF header found.");
    const int32_t sampleRate = LoadInt32(header + 36);
    const int32_t channelCount = LoadInt32(header + 40);
    const int32_t length = LoadInt32(header + 44);
    float scale;
    std::memcpy(&scale, header + 48, sizeof scale);
    if (std::memcmp(header, "NAF1", 4) != 0 || sampleRate <= 0 || channelCount <= 0 ||
        channelCount > kMaxChannels || length <= 0 || !std::isfinite(scale))
        NThrowInvalidAudioFile("Invalid NAF header.");

    sampleRate_ = sampleRate;
    bitsPerSample_ = 32;
    scale_ = scale;
    const double factor = static_cast<double>(scale) / 2147483647.0;
    if (static_cast<int64_t>(channelCount) * length * 4 > NBytesLeft(stream))
        NThrowInvalidAudioFile("Could not load samples.");
    Allocate(channelCount, length);

    // A failed read leaves the sample empty.
    uint8_t block[4 * kBlockSamples];
    try {
        for (int32_t channel = 0; channel < channelCount; ++channel) {
            float* out = data_[channel];
            for (int32_t done = 0; done < length;) {
                const int32_t count = std::min(kBlockSamples, length - done);
                if (NReadFully(stream, block, 4 * count) < 4 * count)
                    NThrowInvalidAudioFile("Could not load samples.");
                for (int32_t i = 0; i < count; ++i)
                    out[done + i] = static_cast<float>(LoadInt32(block + 4 * i) * factor);
                done += count;
            }
        }
    } catch (...) {
        Clear();
        throw;
    }
}
