/*
 * Checks ReadNAF on files built in memory: a 60-byte header followed by 32-bit integers, one whole
 * channel after the other. Header writes the fields and fills the unread bytes with junk, so a
 * reader using a wrong offset would get wrong values. The tests cover the scaling, header fields
 * outside their ranges, and sample data that stop too soon, after which the sample must be empty.
 */
#include "AudioTestSupport.h"

#include <cmath>
#include <limits>

using namespace audiotest;

namespace {

// Copies the bit pattern unchanged, so infinity and NaN can be written to a header as well.
uint32_t FloatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

/// The 60-byte header; the bytes that are not read hold junk.
Builder Header(int32_t rate, int32_t channels, int32_t length, float scale, const char* magic = "NAF1") {
    Builder b;
    // The magic and 32 junk bytes put the rate at offset 36, the channel count at 40, the length
    // at 44 and the scale at 48. The last 8 junk bytes fill the header up to 60.
    b.Text(magic).Raw(Bytes(32, 0xA5));
    b.LE32(static_cast<uint32_t>(rate))
        .LE32(static_cast<uint32_t>(channels))
        .LE32(static_cast<uint32_t>(length));
    return b.LE32(FloatBits(scale)).Raw(Bytes(8, 0x5A));
}

std::string ReadError(const Bytes& file) {
    NAudioSample sample;
    ByteStream stream(file);
    return MessageOf([&] { sample.ReadNAF(stream); });
}

} // namespace

TEST(NAFReader, ScalesTheStoredIntegersChannelAfterChannel) {
    const std::pair<float, std::vector<float>> cases[] = {
        {0.5f, {0.5f, -0.5f, 0.25f}},
        {1.0f, {1.0f, -1.0f, 0.5f}},
        {-2.0f, {-2.0f, 2.0f, -1.0f}},
    };
    for (const auto& [scale, first] : cases) {
        SCOPED_TRACE(scale);
        Builder b = Header(32000, 2, 3, scale);
        // The divisor is 2147483647, so the largest integer gives exactly the scale. The smallest
        // is one step beyond -1, but that step is lost in a float and the result is minus the
        // scale.
        b.LE32(2147483647).LE32(0x80000000).LE32(1 << 30);
        // Tiny values in the second channel show a wrong order of channels and a loss of precision
        // in the factor.
        b.LE32(0).LE32(1).LE32(static_cast<uint32_t>(-3));
        NAudioSample sample;
        // Cleared beforehand so that the check below shows that reading does not set it.
        sample.SetFloatSource(false);
        ByteStream stream(b);
        sample.ReadNAF(stream);
        EXPECT_EQ(sample.GetSampleRate(), 32000.0);
        EXPECT_EQ(sample.GetBitsPerSample(), 32);
        EXPECT_EQ(sample.GetScale(), scale);
        EXPECT_FALSE(sample.IsFloatSource());
        EXPECT_EQ(Channel(sample, 0), first);
        // Divides in double and rounds to float once, at the end, as the exact comparison
        // requires.
        const double factor = static_cast<double>(scale) / 2147483647.0;
        EXPECT_EQ(Channel(sample, 1),
                  (std::vector<float>{0.0f, static_cast<float>(factor), static_cast<float>(-3 * factor)}));
    }
}

TEST(NAFReader, RefusesInvalidHeaders) {
    const float infinity = std::numeric_limits<float>::infinity();
    // Enough data for one sample, so the refusals below come from the header and not from missing
    // samples. The first case has no data and is one byte short of a header.
    const Bytes samples(64);
    const std::pair<Bytes, std::string> cases[] = {
        {Cut(Header(44100, 1, 1, 1.0f), 59), "No NAF header found."},
        {Builder(Header(44100, 1, 1, 1.0f, "NAF2")).Raw(samples), "Invalid NAF header."},
        {Builder(Header(0, 1, 1, 1.0f)).Raw(samples), "Invalid NAF header."},
        {Builder(Header(-44100, 1, 1, 1.0f)).Raw(samples), "Invalid NAF header."},
        {Builder(Header(44100, 0, 1, 1.0f)).Raw(samples), "Invalid NAF header."},
        {Builder(Header(44100, 9, 1, 1.0f)).Raw(samples), "Invalid NAF header."},
        {Builder(Header(44100, 1, 0, 1.0f)).Raw(samples), "Invalid NAF header."},
        {Builder(Header(44100, 1, -1, 1.0f)).Raw(samples), "Invalid NAF header."},
        {Builder(Header(44100, 1, 1, infinity)).Raw(samples), "Invalid NAF header."},
        {Builder(Header(44100, 1, 1, std::numeric_limits<float>::quiet_NaN())).Raw(samples),
         "Invalid NAF header."},
    };
    for (const auto& [file, reason] : cases) {
        SCOPED_TRACE(reason);
        EXPECT_EQ(ReadError(file), InvalidContents(reason));
    }
}

TEST(NAFReader, MissingSamplesFailAndLeaveTheSampleEmpty) {
    // Ends within the last channel; claims 8 channels of 2^31 - 1 samples; ends while it is read.
    ByteStream cut(Builder(Header(44100, 2, 4, 1.0f)).Zeros(28));
    // This claims almost 64 GiB of samples with 28 bytes present. Eight channels are still valid,
    // so it gets past the header checks.
    ByteStream huge(Builder(Header(44100, 8, 0x7FFFFFFF, 1.0f)).Zeros(28));
    // The size promises the full 32 bytes of samples, so comparing sizes finds nothing wrong; only
    // the short read after 28 of them does.
    FailingStream ending(Builder(Header(44100, 2, 4, 1.0f)).Zeros(32), 60 + 28, false);
    for (NStream* stream :
         {static_cast<NStream*>(&cut), static_cast<NStream*>(&huge), static_cast<NStream*>(&ending)}) {
        NAudioSample sample;
        sample.Allocate(1, 10);
        EXPECT_EQ(MessageOf([&] { sample.ReadNAF(*stream); }), InvalidContents("Could not load samples."));
        // Unlike a failed FLAC load, this one drops what the sample held before.
        EXPECT_EQ(sample.GetLength(), 0);
        EXPECT_EQ(sample.GetChannelData(0), nullptr);
    }
}
