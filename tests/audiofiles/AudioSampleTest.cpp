/*
 * Checks NAudioSample as a container: allocation and guard values, format changes, copying, and
 * the conversion of interleaved bytes to one float array per channel. Ramp supplies a sample whose
 * values identify their channel and position, so a test can tell kept contents from cleared or
 * swapped ones. Refused calls are followed by a look at the old contents, because a failed call
 * must not leave a half-changed sample. Results that may hold NaNs are compared by bit pattern.
 */
#include "AudioTestSupport.h"

#include <cmath>
#include <cstddef>
#include <limits>

using namespace audiotest;

namespace {

/// A sample of `channels` channels whose value k of channel c is c + k / 100.
NAudioSample Ramp(int32_t channels, int32_t length) {
    NAudioSample sample;
    // Must come first: the channel pointers written below exist only after the allocation.
    sample.Allocate(channels, length);
    for (int32_t c = 0; c < channels; ++c) {
        for (int32_t k = 0; k < length; ++k)
            sample.GetChannelData(c)[k] = static_cast<float>(c) + static_cast<float>(k) / 100.0f;
    }
    return sample;
}

} // namespace

TEST(AudioSample, ChannelArraysSitBetweenZeroGuardValues) {
    NAudioSample sample;
    sample.Allocate(3, 5);
    ASSERT_EQ(sample.GetLength(), 5);
    EXPECT_EQ(sample.GetAllocatedLength(), 5);
    for (int32_t c = 0; c < 3; ++c) {
        float* data = sample.GetChannelData(c);
        ASSERT_NE(data, nullptr);
        // One value before the first sample and one after the last are readable and zero, so code
        // that looks one step past either end reads silence.
        EXPECT_EQ(data[-1], 0.0f);
        EXPECT_EQ(data[5], 0.0f);
    }
    // Indices outside the allocated channels give null, not a stray pointer.
    EXPECT_EQ(sample.GetChannelData(3), nullptr);
    EXPECT_EQ(sample.GetChannelData(-1), nullptr);

    sample.Clear();
    EXPECT_EQ(sample.GetLength(), 0);
    EXPECT_EQ(sample.GetAllocatedLength(), 0);
    EXPECT_EQ(sample.GetChannelData(0), nullptr);
    // Clear releases the arrays but keeps the channel count, so a nonzero count does not mean that
    // there is data.
    EXPECT_EQ(sample.GetChannelCount(), 3);
}

TEST(AudioSample, SameShapeKeepsTheSamplesAndTheZeroFlagClearsThemAnyway) {
    NAudioSample sample = Ramp(2, 4);
    // The address is kept to show that an equal shape reuses the block: pointers held by callers
    // stay valid.
    const float* before = sample.GetChannelData(1);
    sample.Allocate(2, 4);
    EXPECT_EQ(sample.GetChannelData(1), before);
    EXPECT_EQ(Channel(sample, 1), (std::vector<float>{1.0f, 1.01f, 1.02f, 1.03f}));

    sample.SetFormat(2, 44100.0, 4, false);
    EXPECT_EQ(Channel(sample, 0)[3], 0.03f);
    // The zero flag clears the samples in place; the block does not move.
    sample.SetFormat(2, 44100.0, 4, true);
    EXPECT_EQ(sample.GetChannelData(1), before);
    EXPECT_EQ(Channel(sample, 1), std::vector<float>(4, 0.0f));

    // Another rate is another format.
    sample.SetFormat(2, 48000.0, 4, false);
    // Only rate and length are checked here; what the samples hold after a change of rate is left
    // open.
    EXPECT_EQ(sample.GetSampleRate(), 48000.0);
    EXPECT_EQ(sample.GetLength(), 4);
}

TEST(AudioSample, InvalidShapesAreRefusedAndLeaveTheSampleAsItWas) {
    NAudioSample sample = Ramp(2, 3);
    // Channel counts must lie in 1 to 8 and lengths must not be negative. Zero is a valid length,
    // as the empty sample in the assignment test shows.
    for (const auto& [channels, length] : {std::pair{0, 3}, {9, 3}, {-1, 3}, {2, -1}}) {
        EXPECT_EQ(MessageOf([&] { sample.Allocate(channels, length); }), "Invalid audio sample format.");
        EXPECT_EQ(MessageOf([&] { sample.SetFormat(channels, 44100.0, length, true); }),
                  "Invalid audio sample format.");
    }
    // Both calls refuse before touching anything, even SetFormat with its zero flag set.
    EXPECT_EQ(Channel(sample, 1), (std::vector<float>{1.0f, 1.01f, 1.02f}));
}

TEST(AudioSample, ChannelBlocksBeyondTheAddressSpaceAreOutOfMemoryAndLeaveTheSampleEmpty) {
    if constexpr (sizeof(size_t) > 4) {
        GTEST_SKIP() << "every length fits a 64-bit address space";
    } else {
        // A block whose size wraps, and eight blocks of 2 GiB each, which no 32-bit heap can give: the
        // channels allocated before the refusal are released.
        for (const int32_t length : {std::numeric_limits<int32_t>::max(), int32_t{0x20000000}}) {
            // Starts from a filled sample, since running out of memory, unlike an invalid shape,
            // also gives up the old contents.
            NAudioSample sample = Ramp(1, 3);
            const NException thrown = Thrown([&] { sample.Allocate(8, length); });
            EXPECT_EQ(Utf8(thrown.Message()), "Out of memory.");
            EXPECT_EQ(sample.GetLength(), 0);
            EXPECT_EQ(sample.GetAllocatedLength(), 0);
            // Goes over every possible channel, so an array left from the partial allocation would
            // be seen.
            for (int32_t c = 0; c < NAudioSample::kMaxChannels; ++c)
                EXPECT_EQ(sample.GetChannelData(c), nullptr);
        }
    }
}

TEST(AudioSample, AssignmentCopiesFormatAndSamplesButNotTheName) {
    NAudioSample source = Ramp(3, 4);
    source.SetSampleRate(22050.0);
    source.SetBitsPerSample(24);
    source.SetFloatSource(false);
    source.SetScale(0.25f);
    source.SetName("source");

    NAudioSample copy;
    copy.SetName("copy");
    copy = source;
    EXPECT_EQ(copy.GetChannelCount(), 3);
    EXPECT_EQ(copy.GetLength(), 4);
    EXPECT_EQ(copy.GetSampleRate(), 22050.0);
    EXPECT_EQ(copy.GetBitsPerSample(), 24);
    EXPECT_FALSE(copy.IsFloatSource());
    EXPECT_EQ(copy.GetScale(), 0.25f);
    EXPECT_EQ(Utf8(copy.GetName()), "copy");
    for (int32_t c = 0; c < 3; ++c) {
        EXPECT_EQ(Channel(copy, c), Channel(source, c));
        // Equal values at different addresses: the copy owns its arrays, and changing one sample
        // leaves the other alone.
        EXPECT_NE(copy.GetChannelData(c), source.GetChannelData(c));
    }

    // Assigning a sample to itself must not free or clear the arrays it is about to read.
    const NAudioSample& self = copy;
    copy = self;
    EXPECT_EQ(Channel(copy, 2), Channel(source, 2));

    // A source without samples still hands over its channel count and rate, and the copy's former
    // samples are gone.
    NAudioSample empty;
    empty.Allocate(2, 0);
    empty.SetSampleRate(8000.0);
    copy = empty;
    EXPECT_EQ(copy.GetLength(), 0);
    EXPECT_EQ(copy.GetChannelCount(), 2);
    EXPECT_EQ(copy.GetSampleRate(), 8000.0);
}

// One input of the conversion and its result. `isFloat` matters only at 32 bits: some 8-bit and
// 16-bit cases set it and still expect integer decoding.
struct InterleavedCase {
    const char* name;
    int32_t bits;
    bool isFloat;
    int32_t channels;
    Bytes data;
    /// Channel after channel.
    std::vector<std::vector<float>> expected;
};

TEST(AudioSample, InterleavedValuesOfEveryWidthBecomeScaledFloats) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Four floats in memory order, shared by the mono, stereo and four-channel cases; the NaN
    // shows that float input passes through unscaled and unchanged.
    Bytes floats(16);
    const float floatValues[] = {0.5f, -2.0f, 1e-30f, nan};
    std::memcpy(floats.data(), floatValues, 16);
    // The integer scales are 1/127, 1/32767, 1/8388607 and about 2^-31. Unsigned 8-bit values are
    // centred on 127, not 128: 127 gives 0, 0 gives -1 and 255 gives 128/127. In the 24-bit case
    // FF FF 7F is 8388607 and 00 00 80 is -8388608, low byte first. 0x7FFFFFFF has more digits
    // than a float holds and rounds to 2^31, hence the expected 2147483648.0f.
    const std::vector<InterleavedCase> cases = {
        {"unsigned 8-bit",
         8,
         false,
         1,
         {127, 0, 255, 128},
         {{0.0f, -1.0f, 128 * 0.0078740157f, 0.0078740157f}}},
        {"unsigned 8-bit stereo", 8, true, 2, {0, 255}, {{-1.0f}, {128 * 0.0078740157f}}},
        {"16-bit mono",
         16,
         false,
         1,
         Builder().LE16(0x8000).LE16(32767).LE16(1).LE16(0xFFFF),
         {{-1.0000305f, 1.0f, 3.0518509e-05f, -3.0518509e-05f}}},
        {"16-bit stereo",
         16,
         true,
         2,
         Builder().LE16(0x8000).LE16(32767).LE16(100).LE16(0xFF9C),
         {{-1.0000305f, 100 * 3.0518509e-05f}, {1.0f, -100 * 3.0518509e-05f}}},
        {"16-bit, 3 channels",
         16,
         false,
         3,
         Builder().LE16(1).LE16(2).LE16(3).LE16(4).LE16(5).LE16(6),
         {{3.0518509e-05f, 4 * 3.0518509e-05f},
          {2 * 3.0518509e-05f, 5 * 3.0518509e-05f},
          {3 * 3.0518509e-05f, 6 * 3.0518509e-05f}}},
        {"24-bit",
         24,
         false,
         2,
         {0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x80, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00},
         {{8388607 * 1.1920930e-07f, -1 * 1.1920930e-07f}, {-8388608 * 1.1920930e-07f, 1.1920930e-07f}}},
        {"32-bit integer",
         32,
         false,
         1,
         Builder().LE32(0x80000000).LE32(0x7FFFFFFF).LE32(256),
         {{-2147483648.0f * 4.6566134e-10f, 2147483648.0f * 4.6566134e-10f, 256 * 4.6566134e-10f}}},
        {"32-bit integer stereo",
         32,
         false,
         2,
         Builder().LE32(0x80000000).LE32(0x7FFFFFFF),
         {{-2147483648.0f * 4.6566134e-10f}, {2147483648.0f * 4.6566134e-10f}}},
        {"32-bit float mono", 32, true, 1, floats, {{0.5f, -2.0f, 1e-30f, nan}}},
        {"32-bit float stereo", 32, true, 2, floats, {{0.5f, 1e-30f}, {-2.0f, nan}}},
        {"32-bit float, 4 channels", 32, true, 4, floats, {{0.5f}, {-2.0f}, {1e-30f}, {nan}}},
    };
    for (const InterleavedCase& test : cases) {
        SCOPED_TRACE(test.name);
        // At an odd address too, where the whole-array conversions cannot read the values in place.
        for (const size_t offset : {size_t{0}, size_t{1}}) {
            // Whole 32-bit words make offset 0 aligned and offset 1 surely misaligned; the two
            // spare words leave room for the shift.
            std::vector<uint32_t> storage(test.data.size() / 4 + 2);
            auto* bytes = reinterpret_cast<uint8_t*>(storage.data()) + offset;
            std::memcpy(bytes, test.data.data(), test.data.size());
            NAudioSample sample;
            // An impossible width as a marker: loading converts the samples but must leave the
            // stored bit width alone.
            sample.SetBitsPerSample(7);
            sample.LoadFromInterleaved(bytes, static_cast<int32_t>(test.data.size()), test.bits,
                                       test.channels, test.isFloat);
            ASSERT_EQ(sample.GetChannelCount(), test.channels);
            EXPECT_EQ(sample.GetBitsPerSample(), 7);
            // Compared by bits because a NaN is not equal to itself.
            for (int32_t c = 0; c < test.channels; ++c)
                EXPECT_EQ(Bits(Channel(sample, c)), Bits(test.expected[static_cast<size_t>(c)]))
                    << "channel " << c;
        }
    }
}

TEST(AudioSample, InterleavedDataLoadsWholeFramesOnly) {
    const Bytes data(13, 0x10);
    NAudioSample sample;
    // A frame is 3 * 2 = 6 bytes: 13 bytes give two frames and drop the last byte, and 5 bytes
    // give none, without an error.
    sample.LoadFromInterleaved(data.data(), 13, 16, 3, false);
    EXPECT_EQ(sample.GetLength(), 2);
    EXPECT_EQ(sample.GetChannelCount(), 3);

    sample.LoadFromInterleaved(data.data(), 5, 16, 3, false);
    EXPECT_EQ(sample.GetLength(), 0);
}

TEST(AudioSample, OtherWidthsAreRefusedBeforeAnythingChanges) {
    NAudioSample sample = Ramp(2, 3);
    const Bytes data(12, 0x10);
    // Widths that are not 8, 16, 24 or 32 are refused, multiples of 8 included.
    for (const int32_t bits : {0, 4, 12, 20, 64}) {
        const NException thrown =
            Thrown([&] { sample.LoadFromInterleaved(data.data(), 12, bits, 1, false); });
        EXPECT_EQ(Utf8(thrown.Message()), "Invalid source bitrate.");
        EXPECT_EQ(thrown.Code(), 0);
    }
    // The refused calls asked for one channel; still two here means that the width is checked
    // before the sample is reshaped.
    EXPECT_EQ(sample.GetChannelCount(), 2);
    EXPECT_EQ(Channel(sample, 1), (std::vector<float>{1.0f, 1.01f, 1.02f}));
}

TEST(AudioSample, DeinterleavingStereoSplitsEveryPairBitForBit) {
    // 11 pairs: two blocks of four and three left over; the odd last value belongs to no pair.
    std::vector<float> interleaved(23);
    for (size_t i = 0; i < interleaved.size(); ++i)
        interleaved[i] = static_cast<float>(i);
    // A signalling NaN: all exponent bits set, the top mantissa bit clear. Arithmetic or an x87
    // load and store would set that bit, so only a plain copy of the bits passes. At index 21 it
    // is the right value of the last pair, in the part left over from the blocks.
    const uint32_t signalling = 0x7FA00001;
    std::memcpy(&interleaved[21], &signalling, 4);
    // One element more than the 11 pairs need; the -1 in it must survive, which shows that nothing
    // is written past the last pair.
    std::vector<float> left(12, -1.0f), right(12, -1.0f);
    NDeinterleaveStereo(left.data(), right.data(), interleaved.data(), 23);
    for (size_t k = 0; k < 11; ++k) {
        EXPECT_EQ(Bits({left[k]}), Bits({interleaved[2 * k]}));
        EXPECT_EQ(Bits({right[k]}), Bits({interleaved[2 * k + 1]}));
    }
    EXPECT_EQ(left[11], -1.0f);
    EXPECT_EQ(right[11], -1.0f);
}
