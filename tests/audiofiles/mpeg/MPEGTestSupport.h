#pragma once

#include "AudioTestSupport.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace mpegtest {

using audiotest::Bytes;

/// What ffmpeg decoded from a fixture: NAME.s16, interleaved signed 16-bit samples.
inline std::vector<int16_t> Reference(const std::string& name) {
    const Bytes bytes = audiotest::Fixture(name + ".s16");
    std::vector<int16_t> values(bytes.size() / 2);
    std::memcpy(values.data(), bytes.data(), values.size() * 2);
    return values;
}

/// The sample's values back on the 16-bit scale, interleaved.
inline std::vector<int16_t> Interleaved(const NAudioSample& sample) {
    const int32_t channels = sample.GetChannelCount();
    std::vector<int16_t> values(static_cast<size_t>(sample.GetLength()) * channels);
    for (int32_t c = 0; c < channels; ++c) {
        const float* data = sample.GetChannelData(c);
        for (int32_t i = 0; i < sample.GetLength(); ++i)
            values[static_cast<size_t>(i) * channels + c] =
                static_cast<int16_t>(std::lround(data[i] * 32767.0f));
    }
    return values;
}

/// How two decodings of one stream compare once aligned: ours starts `offset` frames later than the
/// reference; `worst` is the largest difference over the frames both hold, `compared` their number.
struct Alignment {
    int64_t offset = 0;
    int32_t worst = 1 << 30;
    int64_t compared = 0;
};

/// Finds the offset (0 to `maxOffset` frames) at which `ours` matches `reference` best.
inline Alignment Align(const std::vector<int16_t>& ours, const std::vector<int16_t>& reference,
                       int32_t channels, int64_t maxOffset = 2 * 1152 + 529) {
    const auto oursFrames = static_cast<int64_t>(ours.size()) / channels;
    const auto referenceFrames = static_cast<int64_t>(reference.size()) / channels;
    Alignment best;
    int64_t bestSum = -1;
    for (int64_t offset = 0; offset <= maxOffset; ++offset) {
        const int64_t frames = std::min(oursFrames - offset, referenceFrames);
        if (frames <= 0)
            break;
        int64_t sum = 0;
        int32_t worst = 0;
        for (int64_t i = 0; i < frames * channels; ++i) {
            const int32_t d = std::abs(ours[offset * channels + i] - reference[i]);
            sum += d;
            worst = std::max(worst, d);
            if (bestSum >= 0 && sum > bestSum)
                break;
        }
        if (bestSum < 0 || sum < bestSum) {
            bestSum = sum;
            best = {offset, worst, frames};
        }
    }
    return best;
}

/// The fixture without its leading ID3v2 tag (10 bytes and the body).
inline Bytes Frames(const std::string& name) {
    Bytes bytes = audiotest::Fixture(name);
    if (bytes.size() > 10 && std::memcmp(bytes.data(), "ID3", 3) == 0) {
        const size_t size =
            (size_t{bytes[6]} << 21) + (size_t{bytes[7]} << 14) + (size_t{bytes[8]} << 7) + bytes[9];
        bytes.erase(bytes.begin(), bytes.begin() + 10 + static_cast<std::ptrdiff_t>(size));
    }
    return bytes;
}

/// The largest magnitude.
inline int32_t Peak(const std::vector<int16_t>& values) {
    int32_t peak = 0;
    for (const int16_t v : values)
        peak = std::max(peak, std::abs(static_cast<int32_t>(v)));
    return peak;
}

} // namespace mpegtest
