#include "HostAudio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

using nthost::Audio;

/// A WAVE file's bytes, laid out here by hand: a format chunk, any chunks given, then the data chunk.
std::vector<uint8_t> Wave(uint16_t format, uint16_t channels, uint16_t bits, const std::vector<uint8_t>& data,
                          const std::vector<uint8_t>& extraChunks = {}) {
    std::vector<uint8_t> out;
    auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(uint8_t(value >> (8 * i)));
    };
    auto tag = [&](const char* name) {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(name[i]));
    };
    tag("RIFF");
    put(0, 4); // hosts and readers do not trust this length; neither does the reader
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(format, 2);
    put(channels, 2);
    put(48000, 4);
    put(48000u * channels * bits / 8, 4);
    put(channels * bits / 8u, 2);
    put(bits, 2);
    out.insert(out.end(), extraChunks.begin(), extraChunks.end());
    tag("data");
    put(uint32_t(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

TEST(HostAudio, ReadsIntegerSamplesOverTheirFullRange) {
    // Stereo 16-bit: (-32768, 32767), (16384, -1); an odd-sized chunk before the data is skipped with its
    // pad.
    const std::vector<uint8_t> odd = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    const Audio pcm16 =
        nthost::ParseWave(Wave(1, 2, 16, {0x00, 0x80, 0xFF, 0x7F, 0x00, 0x40, 0xFF, 0xFF}, odd));
    ASSERT_EQ(pcm16.channels.size(), 2u);
    ASSERT_EQ(pcm16.Frames(), 2u);
    EXPECT_EQ(pcm16.rate, 48000);
    EXPECT_EQ(pcm16.channels[0][0], -1.0f);
    EXPECT_EQ(pcm16.channels[1][0], float(32767 / 32768.0));
    EXPECT_EQ(pcm16.channels[0][1], 0.5f);
    EXPECT_EQ(pcm16.channels[1][1], float(-1 / 32768.0));

    // Mono 24-bit: -2^23 and the smallest negative step keep their sign.
    const Audio pcm24 = nthost::ParseWave(Wave(1, 1, 24, {0x00, 0x00, 0x80, 0xFF, 0xFF, 0xFF}));
    ASSERT_EQ(pcm24.Frames(), 2u);
    EXPECT_EQ(pcm24.channels[0][0], -1.0f);
    EXPECT_EQ(pcm24.channels[0][1], float(-1 / 8388608.0));
}

TEST(HostAudio, FloatFilesRoundTripExactlyAndKeepWholeFramesOfACutFile) {
    Audio audio = nthost::MakeNoise(44100, 1000, 2, 0.25f, 7);
    audio.channels[0][3] = 1e-30f;
    audio.channels[1][5] = -3.5f;
    std::vector<uint8_t> bytes = nthost::FormatWave(audio);
    const Audio back = nthost::ParseWave(bytes);
    EXPECT_EQ(back.rate, 44100);
    EXPECT_EQ(back.channels, audio.channels);

    bytes.erase(bytes.end() - 5, bytes.end()); // the last frame is cut short: the 999 whole ones stay
    const Audio cut = nthost::ParseWave(bytes);
    EXPECT_EQ(cut.Frames(), 999u);
}

TEST(HostAudio, RefusesWhatItCannotRead) {
    const std::vector<uint8_t> sample = {0, 0};
    for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{'R', 'I', 'F', 'F'}, Wave(2, 1, 4, sample),
                                              Wave(3, 1, 16, sample), Wave(1, 0, 16, sample)})
        EXPECT_THROW(nthost::ParseWave(bytes), std::runtime_error);
    std::vector<uint8_t> noData = Wave(1, 1, 16, sample);
    std::memcpy(noData.data() + 36, "junk", 4);
    EXPECT_THROW(nthost::ParseWave(noData), std::runtime_error);
}

TEST(HostAudio, NoiseIsRepeatableAndWithinItsAmplitude) {
    const Audio a = nthost::MakeNoise(48000, 4096, 2, 0.25f);
    EXPECT_EQ(a.channels, nthost::MakeNoise(48000, 4096, 2, 0.25f).channels);
    EXPECT_NE(a.channels[0], a.channels[1]);
    double power = 0.0;
    for (float sample : a.channels[0]) {
        ASSERT_LE(std::abs(sample), 0.25f);
        power += double(sample) * sample;
    }
    // Uniform noise: mean square amplitude^2 / 3.
    EXPECT_NEAR(power / 4096, 0.0625 / 3, 0.0625 / 3 * 0.05);
}

} // namespace

namespace {

/// The amplitude of the sine at `frequency` in `samples` (a correlation over whole periods).
double ToneAmplitude(const std::vector<float>& samples, double rate, double frequency) {
    double re = 0.0;
    double im = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double phase = 6.283185307179586 * frequency * double(i) / rate;
        re += samples[i] * std::cos(phase);
        im += samples[i] * std::sin(phase);
    }
    return 2.0 * std::hypot(re, im) / double(samples.size());
}

TEST(TestSignal, NoiseAndTonesHaveTheirLevelsInBlocksOfAnySize) {
    constexpr double kRate = 48000.0;
    nthost::TestSignal signal(kRate);
    std::vector<float> left(48000 * 4);
    std::vector<float> right(left.size());
    // Blocks of varying length: the signal goes on seamlessly.
    for (std::size_t at = 0, block = 1; at < left.size(); at += block, block = block * 3 % 1021 + 1)
        signal.Next(&left[at], &right[at], int(std::min(block, left.size() - at)));
    EXPECT_EQ(left, right);

    double tones = 0.0;
    for (double frequency : nthost::TestSignal::kToneFrequencies) {
        const double amplitude = ToneAmplitude(left, kRate, frequency);
        EXPECT_NEAR(20.0 * std::log10(amplitude), nthost::TestSignal::kToneDb, 0.2) << frequency;
        tones += amplitude * amplitude / 2.0;
    }
    // What remains is the noise: its RMS is the total power less the tones'.
    double power = 0.0;
    for (float sample : left)
        power += double(sample) * sample;
    power /= double(left.size());
    EXPECT_NEAR(10.0 * std::log10(power - tones), nthost::TestSignal::kNoiseDb, 0.5);
    // Pink: as much power in 100 .. 200 Hz as in 1 .. 2 kHz, within a dB or two.
    const std::vector<float> second(left.begin(), left.begin() + 48000);
    const auto band = [&](double low) {
        double sum = 0.0;
        for (double f = low * 1.05; f < 2.0 * low * 0.95; f *= 1.02)
            sum += std::pow(ToneAmplitude(second, kRate, f), 2.0) * f;
        return 10.0 * std::log10(sum);
    };
    EXPECT_NEAR(band(250.0), band(2500.0), 2.0);
}

} // namespace
