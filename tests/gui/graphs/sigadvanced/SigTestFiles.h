#pragma once

// The audio files that the tests of the signal generator's windows write: short tones as WAV bytes.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace sigtest {

/// A mono 16-bit PCM RIFF WAVE file of `samples` (each -1 .. 1) at 44.1 kHz, as bytes.
inline std::string MakeWav(const std::vector<double>& samples) {
    std::string bytes;
    const auto put32 = [&bytes](uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
    };
    const auto put16 = [&bytes](uint32_t value) {
        bytes.push_back(static_cast<char>(value & 0xFF));
        bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
    };
    const auto dataSize = static_cast<uint32_t>(samples.size() * 2);
    bytes += "RIFF";
    put32(36 + dataSize);
    bytes += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(44100);
    put32(44100 * 2);
    put16(2);
    put16(16);
    bytes += "data";
    put32(dataSize);
    for (double sample : samples)
        put16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(sample * 32767.0))));
    return bytes;
}

/// `count` samples of a sine of `period` samples at `amplitude`.
inline std::vector<double> Sine(int32_t count, double period, double amplitude) {
    std::vector<double> samples(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        samples[static_cast<size_t>(i)] = amplitude * std::sin(2.0 * 3.14159265358979323846 * i / period);
    return samples;
}

} // namespace sigtest
