#include "HostAudio.h"

#include <gtest/gtest.h>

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
