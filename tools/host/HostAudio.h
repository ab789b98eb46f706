#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace nthost {

/// Audio as one array of samples per channel, at one sample rate.
struct Audio {
    int rate = 44100;
    std::vector<std::vector<float>> channels;

    std::size_t Frames() const noexcept { return channels.empty() ? 0 : channels.front().size(); }
};

/// Reads a RIFF WAVE file: integer PCM of 8, 16, 24 or 32 bits, or IEEE float of 32 or 64 bits, also in
/// the extensible form. Throws `std::runtime_error` naming what is wrong.
Audio ParseWave(std::span<const uint8_t> bytes);
/// 32-bit float WAVE (format 3), every channel interleaved.
std::vector<uint8_t> FormatWave(const Audio& audio);

/// The file's bytes; throws `std::runtime_error` when it cannot be read or written.
std::vector<uint8_t> ReadFile(const std::string& path);
void WriteFile(const std::string& path, std::span<const uint8_t> bytes);

/// White noise, uniform in -amplitude..amplitude, the same in every run (a 32-bit xorshift from `seed`),
/// one independent sequence per channel.
Audio MakeNoise(int rate, std::size_t frames, int channelCount, float amplitude, uint32_t seed = 1);

} // namespace nthost
