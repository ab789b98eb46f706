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

/// The signal a host plays into an open editor: pink noise at -18 dBFS (RMS) plus sines at 100 Hz, 1 kHz and
/// 5 kHz at -12 dBFS (peak) each, the same in both channels and in every run. Made block by block without
/// allocating, so that an audio thread can call `Next`.
class TestSignal {
public:
    static constexpr double kNoiseDb = -18.0;
    static constexpr double kToneDb = -12.0;
    static constexpr double kToneFrequencies[3] = {100.0, 1000.0, 5000.0};

    explicit TestSignal(double rate) noexcept;
    /// Writes the next `frames` samples into `left` and `right`.
    void Next(float* left, float* right, int frames) noexcept;

private:
    double rate_;
    uint32_t noise_ = 1;
    // Paul Kellet's economy filter turns white noise pink within 0.05 dB above 10 Hz.
    double pink_[7] = {};
    double pinkGain_ = 1.0;
    double phases_[3] = {};
};

} // namespace nthost
