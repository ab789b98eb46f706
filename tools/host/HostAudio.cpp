/*
 * Converts between WAVE bytes and per-channel float arrays, moves whole files in and out of
 * memory, and generates repeatable noise. Parsing walks the chunks first, remembering the format
 * and where the samples lie, and decodes frame by frame only once both are known; formatting
 * writes a fixed 44-byte header followed by 32-bit floats. Multi-byte values are assembled and
 * split one byte at a time, low byte first, so the byte order of the machine does not matter. The
 * test signal keeps its noise state, filter memory and sine phases between calls, so consecutive
 * blocks join without a jump.
 */
#include "HostAudio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace nthost {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
// Marks the extensible form only; the code that describes the samples then stands further on in
// the chunk, and `ParseFormat` puts it in place of this one.
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint32_t Read32(const uint8_t* p) noexcept {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Read16(const uint8_t* p) noexcept {
    return uint16_t(p[0] | p[1] << 8);
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

// Zero channels doubles as "no format chunk seen yet": `ParseFormat` rejects a count below 1, so a
// parsed format cannot be mistaken for the default.
struct Format {
    uint16_t code = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
};

/// One sample of `format` at `p` as a float; integers map their full range to -1..1.
float ReadSample(const Format& format, const uint8_t* p) noexcept {
    if (format.code == kFormatFloat) {
        if (format.bits == 32) {
            uint32_t raw = Read32(p);
            float value;
            std::memcpy(&value, &raw, sizeof value);
            return value;
        }
        // Two little-endian halves, the low one first, make up the 64-bit pattern, which is then
        // narrowed to float.
        uint64_t raw = uint64_t(Read32(p)) | uint64_t(Read32(p + 4)) << 32;
        double value;
        std::memcpy(&value, &raw, sizeof value);
        return float(value);
    }
    switch (format.bits) {
    case 8:
        // 8-bit PCM is unsigned with silence at 128: byte 0 gives -1, 128 gives 0 and 255 gives
        // 0.9921875.
        return float((int(p[0]) - 128) / 128.0);
    case 16:
        // The cast to a signed type must come before the division: 0x8000 becomes -32768 and so
        // -1, where the unsigned value would give +1.
        return float(int16_t(Read16(p)) / 32768.0);
    case 24: {
        // The three bytes fill the upper 24 bits so that the shift back down copies the sign: FF
        // FF FF becomes 0xFFFFFF00 and then -1, not 16777215.
        int32_t value = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
        return float(value / 8388608.0);
    }
    // Only 32-bit integers arrive here, because `ParseFormat` lets no other PCM width through.
    default:
        return float(int32_t(Read32(p)) / 2147483648.0);
    }
}

Format ParseFormat(const uint8_t* chunk, uint32_t size) {
    if (size < 16)
        throw std::runtime_error("WAVE format chunk is too short");
    Format format;
    format.code = Read16(chunk);
    format.channels = Read16(chunk + 2);
    format.rate = int(Read32(chunk + 4));
    // The byte rate and block size at offsets 8 to 13 are passed over; `ParseWave` works out the
    // frame size from bits and channels instead.
    format.bits = Read16(chunk + 14);
    if (format.code == kFormatExtensible) {
        // 26 bytes reach just past the first two bytes of the sub-format at offset 24, the only
        // part of it that is read.
        if (size < 26)
            throw std::runtime_error("WAVE extensible format chunk is too short");
        format.code = Read16(chunk + 24);
    }
    const bool pcm = format.code == kFormatPcm &&
                     (format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32);
    const bool real = format.code == kFormatFloat && (format.bits == 32 || format.bits == 64);
    if (!pcm && !real)
        throw std::runtime_error("WAVE sample format " + std::to_string(format.code) + " with " +
                                 std::to_string(format.bits) + " bits is not supported");
    // A stored rate of 2^31 or more turns negative in the conversion to int and is refused here
    // too.
    if (format.channels < 1 || format.rate < 1)
        throw std::runtime_error("WAVE file without channels or sample rate");
    return format;
}

} // namespace

// The format and data chunks may come in either order, since samples are decoded after the walk.
// Other chunks are skipped, and if one of these two is repeated the last one counts.
Audio ParseWave(std::span<const uint8_t> bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw std::runtime_error("not a RIFF WAVE file");
    Format format;
    const uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + at;
        const std::size_t size = Read32(chunk + 4);
        // The loop condition guarantees eight bytes from `at`, so the subtraction cannot wrap.
        // Clamping keeps a declared size larger than the file from leading reads past its end.
        const std::size_t available = std::min(size, bytes.size() - at - 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0)
            format = ParseFormat(chunk + 8, uint32_t(available));
        else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = available; // a file cut short keeps the whole frames it has
        }
        // Chunks start at even offsets, so an odd size is followed by a padding byte: a chunk of 5
        // bytes advances by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    if (format.channels == 0)
        throw std::runtime_error("WAVE file without a format chunk");
    if (data == nullptr)
        throw std::runtime_error("WAVE file without a data chunk");

    const std::size_t sampleBytes = std::size_t(format.bits / 8);
    const std::size_t frameBytes = sampleBytes * std::size_t(format.channels);
    // The division drops an incomplete last frame: 10 bytes of 16-bit stereo, at 4 bytes a frame,
    // give 2 frames. `ParseFormat` has ensured that the divisor is not zero.
    const std::size_t frames = dataSize / frameBytes;
    Audio audio;
    audio.rate = format.rate;
    audio.channels.assign(std::size_t(format.channels), std::vector<float>(frames));
    for (std::size_t frame = 0; frame < frames; ++frame)
        for (std::size_t channel = 0; channel < audio.channels.size(); ++channel)
            audio.channels[channel][frame] =
                ReadSample(format, data + frame * frameBytes + channel * sampleBytes);
    return audio;
}

// The first channel sets the frame count, so every other channel must be at least as long.
std::vector<uint8_t> FormatWave(const Audio& audio) {
    const uint32_t channels = uint32_t(audio.channels.size());
    const uint32_t frames = uint32_t(audio.Frames());
    const uint32_t dataSize = frames * channels * 4;
    std::vector<uint8_t> out;
    out.reserve(44 + dataSize);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: the 44-byte header counts as 36.
    Put32(out, 36 + dataSize);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, kFormatFloat);
    Put16(out, uint16_t(channels));
    Put32(out, uint32_t(audio.rate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 352800 and 8.
    Put32(out, uint32_t(audio.rate) * channels * 4);
    Put16(out, uint16_t(channels * 4));
    Put16(out, 32);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, dataSize);
    for (uint32_t frame = 0; frame < frames; ++frame)
        for (const auto& channel : audio.channels) {
            // The bit pattern is copied unchanged, so samples beyond -1..1 are stored without
            // clipping.
            uint32_t raw;
            std::memcpy(&raw, &channel[frame], sizeof raw);
            Put32(out, raw);
        }
    return out;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot open " + path);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        throw std::runtime_error("cannot read " + path);
    return bytes;
}

void WriteFile(const std::string& path, std::span<const uint8_t> bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes what is still buffered, so the check below also catches a failure in the
    // last bytes, as well as a file that never opened.
    file.close();
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

Audio MakeNoise(int rate, std::size_t frames, int channelCount, float amplitude, uint32_t seed) {
    Audio audio;
    audio.rate = rate;
    audio.channels.assign(std::size_t(channelCount), std::vector<float>(frames));
    for (auto& channel : audio.channels) {
        // An xorshift that holds zero yields zero for ever, so seed 0 is replaced by 1.
        uint32_t state = seed == 0 ? 1 : seed;
        for (float& sample : channel) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            sample = amplitude * float(int32_t(state) / 2147483648.0);
        }
        // The next channel starts from another seed, computed modulo 2^32: seed 1 is followed by
        // 3639132858.
        seed = seed * 747796405u + 2891336453u;
    }
    return audio;
}

namespace {

/// White noise, uniform in -1..1, from a 32-bit xorshift.
double NextWhite(uint32_t& state) noexcept {
    // `state` must not be zero, or the output stays silent; from any other value these steps never
    // reach zero.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return int32_t(state) / 2147483648.0;
}

/// One step of the pink filter over `white`.
double PinkStep(double (&b)[7], double white) noexcept {
    b[0] = 0.99886 * b[0] + white * 0.0555179;
    b[1] = 0.99332 * b[1] + white * 0.0750759;
    b[2] = 0.96900 * b[2] + white * 0.1538520;
    b[3] = 0.86650 * b[3] + white * 0.3104856;
    b[4] = 0.55000 * b[4] + white * 0.5329522;
    b[5] = -0.7616 * b[5] - white * 0.0168980;
    // `b[6]` still holds the share of the previous white sample here. It is renewed only after the
    // sum, and swapping the two lines would lose that delay of one sample.
    const double pink = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + white * 0.5362;
    b[6] = white * 0.115926;
    return pink;
}

constexpr double kTwoPi = 6.283185307179586;

} // namespace

TestSignal::TestSignal(double rate) noexcept : rate_(rate) {
    // The filter's RMS for this seed, measured over ten seconds after it settled, scales the noise to its
    // level; the run then starts from the settled state.
    uint32_t state = noise_;
    // One second of noise fills the filter memory, so the start from zeros does not disturb the
    // measurement.
    for (int i = 0; i < int(rate); ++i)
        PinkStep(pink_, NextWhite(state));
    double sum = 0.0;
    const int count = int(rate * 10.0);
    // The measurement runs on copies of the filter memory and noise state, which leaves the
    // settled ones where they were.
    double probe[7];
    std::copy(std::begin(pink_), std::end(pink_), probe);
    uint32_t probeState = state;
    for (int i = 0; i < count; ++i) {
        const double pink = PinkStep(probe, NextWhite(probeState));
        sum += pink * pink;
    }
    noise_ = state;
    // Gain is the wanted RMS over the measured one: -18 dB is about 0.126, so a measured RMS of 2
    // would give about 0.063.
    pinkGain_ = std::pow(10.0, kNoiseDb / 20.0) / std::sqrt(sum / count);
}

void TestSignal::Next(float* left, float* right, int frames) noexcept {
    const double toneAmplitude = std::pow(10.0, kToneDb / 20.0);
    for (int i = 0; i < frames; ++i) {
        double sample = pinkGain_ * PinkStep(pink_, NextWhite(noise_));
        for (int t = 0; t < 3; ++t) {
            sample += toneAmplitude * std::sin(phases_[t]);
            phases_[t] += kTwoPi * kToneFrequencies[t] / rate_;
            // Wrapping keeps the phase small, so the sine does not lose precision in a long run.
            // One subtraction is enough while the tone lies below the sample rate: 1 kHz at 44100
            // Hz adds about 0.142 a sample.
            if (phases_[t] >= kTwoPi)
                phases_[t] -= kTwoPi;
        }
        left[i] = float(sample);
        right[i] = float(sample);
    }
}

} // namespace nthost
