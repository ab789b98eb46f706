/*
 * Builds AIFF files in memory and checks what NAudioSample::ReadAIFF makes of them: samples,
 * format or the exact failure text. Form starts a file, Common and Sound append the format and
 * sample chunks, and Read or ReadError runs the finished bytes through a ByteStream. The builders
 * append in call order, so a test sets the chunk order itself, and malformed chunks are written by
 * hand with a size that disagrees with their content. Fixture files are compared with SoX
 * integers, while NReadIEEEExtended and NSwapSampleBytes are called directly.
 */
#include "AudioTestSupport.h"

#include "audiofiles/NAIFFReader.h"

#include <cmath>
#include <limits>

using namespace audiotest;

namespace {

/// 80-bit extended bytes: sign and exponent, high and low mantissa words.
Bytes Extended(uint32_t signExponent, uint32_t high, uint32_t low) {
    // Ten bytes: 2 + 4 + 4. The 64-bit mantissa has its units bit at the top of `high`, the
    // exponent bias is 16383, and 0x8000 in signExponent makes the number negative.
    return Builder().BE16(signExponent).BE32(high).BE32(low);
}

Bytes Rate44100() {
    // 0x400E - 16383 = 15, and 44100 << 16 is 0xAC440000, which read with its top bit as the unit
    // is 44100 / 2^15. Times 2^15 that gives 44100.
    return Extended(0x400E, 44100u << 16, 0);
}

Builder Form(const char* type = "AIFF") {
    Builder b;
    // The FORM size stays 0, yet files built on this decode, so the reader must not start to
    // depend on it.
    b.Text("FORM").BE32(0).Text(type);
    return b;
}

Builder& Common(Builder& b, uint32_t channels, uint32_t bits, const Bytes& rate = Rate44100(),
                uint32_t size = 18) {
    // The frame count is written as 0; the expected lengths come from the sound chunk alone. The
    // fields take 2 + 4 + 2 + 10 = 18 bytes, so a caller that passes a larger size must append the
    // extra bytes, and the pad byte of an odd size, itself.
    return b.Text("COMM").BE32(size).BE16(channels).BE32(0).BE16(bits).Raw(rate);
}

Builder& Sound(Builder& b, const Bytes& data, uint32_t offset = 0) {
    // The size covers the two words after it (8 bytes), the skipped bytes and the data. No pad
    // byte is written: when the size is odd and another chunk follows, the caller adds it.
    b.Text("SSND").BE32(static_cast<uint32_t>(8 + offset + data.size())).BE32(offset).BE32(0).Zeros(offset);
    return b.Raw(data);
}

/// Big-endian 16-bit stereo frames (1, -1) and (32767, -32768).
Bytes StereoFrames() {
    return Builder().BE16(1).BE16(0xFFFF).BE16(32767).BE16(0x8000);
}

void ExpectStereoFrames(const NAudioSample& sample) {
    // Samples are scaled by 1/32767, so 32767 gives exactly 1 and -32768 goes slightly past -1.
    ASSERT_EQ(sample.GetChannelCount(), 2);
    EXPECT_EQ(Channel(sample, 0), (std::vector<float>{3.0518509e-05f, 1.0f}));
    EXPECT_EQ(Channel(sample, 1), (std::vector<float>{-3.0518509e-05f, -1.0000305f}));
}

NAudioSample Read(const Bytes& file) {
    NAudioSample sample;
    ByteStream stream(file);
    sample.ReadAIFF(stream);
    return sample;
}

std::string ReadError(const Bytes& file) {
    NAudioSample sample;
    ByteStream stream(file);
    return MessageOf([&] { sample.ReadAIFF(stream); });
}

} // namespace

TEST(AIFFReader, DecodesWhatSoxDecodes) {
    struct Case {
        const char* file;
        int32_t channels;
        double rate;
        int32_t bits;
    };
    const Case cases[] = {{"s8_mono.aiff", 1, 11025, 8},
                          {"s16_stereo.aiff", 2, 22050, 16},
                          {"s24_mono.aiff", 1, 44100, 24},
                          {"s32_stereo.aiff", 2, 48000, 32}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.file);
        const NAudioSample sample = Read(Fixture(test.file));
        ASSERT_EQ(sample.GetChannelCount(), test.channels);
        EXPECT_EQ(sample.GetSampleRate(), test.rate);
        EXPECT_EQ(sample.GetBitsPerSample(), test.bits);
        EXPECT_FALSE(sample.IsFloatSource());
        for (int32_t c = 0; c < test.channels; ++c) {
            const std::vector<int32_t> sox = ChannelOf(SoxIntegers(test.file), c, test.channels);
            const std::vector<float> ours = Channel(sample, c);
            // Stops here on a length mismatch, since the loop below indexes both arrays by the SoX
            // length.
            ASSERT_EQ(ours.size(), sox.size());
            for (size_t k = 0; k < sox.size(); ++k)
                EXPECT_EQ(ours[k], FromSox(sox[k], test.bits, false)) << "channel " << c << " sample " << k;
        }
    }
}

TEST(AIFFReader, SignedEightBitSamplesSpanMinusOneToOne) {
    Builder b = Form();
    Common(b, 1, 8);
    // The scale is 1/127: 0x7F is 127 and gives 1, 0x80 is -128 and falls just below -1, 0xFF is
    // -1.
    const NAudioSample sample = Read(Sound(b, {0x7F, 0x80, 0x00, 0xFF}));
    EXPECT_EQ(Channel(sample, 0), (std::vector<float>{1.0f, -128 * 0.0078740157f, 0.0f, -0.0078740157f}));
}

TEST(AIFFReader, ExtendedNumbersBecomeDoubles) {
    const double infinity = std::numeric_limits<double>::infinity();
    // The largest exponent gives an infinity whatever the mantissa holds, even for the pattern
    // with 0xC0000000 and 5, which is a NaN in the 80-bit format. The case of 0x80000001 and
    // 0x80000000 sets the last bit of the high word and the first of the low one, worth 2^-31 and
    // 2^-32, so a slip between the words would show.
    const std::pair<Bytes, double> cases[] = {
        {Rate44100(), 44100.0},
        {Extended(0x400D, 0xAC440000, 0), 22050.0},
        {Extended(0x400D, 0xAC450000, 0), 22050.5},
        {Extended(0xC00E, 44100u << 16, 0), -44100.0},
        {Extended(0x3FFF, 0x80000000, 0), 1.0},
        {Extended(0x3FFF, 0x80000001, 0x80000000), 1.0 + std::ldexp(1.0, -31) + std::ldexp(1.0, -32)},
        {Extended(0, 0, 0), 0.0},
        {Extended(0x7FFF, 0, 0), infinity},
        {Extended(0x7FFF, 0xC0000000, 5), infinity},
        {Extended(0xFFFF, 0, 0), -infinity},
    };
    for (const auto& [bytes, value] : cases)
        EXPECT_EQ(NReadIEEEExtended(bytes.data()), value);
}

TEST(AIFFReader, RatesAreRoundedHalvesUpwards) {
    // 0xAC450000 with exponent 0x400D is 44101 / 2 = 22050.5 and goes up to 22051; one unit less
    // in the high word stays at 22050. 0.5 becomes 1, the smallest rate that rounding can still
    // rescue from 0.
    for (const auto& [rate, rounded] : {std::pair{Extended(0x400D, 0xAC450000, 0), 22051.0},
                                        {Extended(0x400D, 0xAC44FFFF, 0), 22050.0},
                                        {Extended(0x3FFE, 0x80000000, 0), 1.0}}) {
        Builder b = Form();
        Common(b, 2, 16, rate);
        EXPECT_EQ(Read(Sound(b, StereoFrames())).GetSampleRate(), rounded);
    }
}

TEST(AIFFReader, SkipsOddChunksWithTheirPadByteAndTheSoundDataOffset) {
    Builder b = Form();
    b.Text("ANNO").BE32(3).Text("abc").U8(0);
    // A common chunk longer than 18 bytes, of odd size.
    Common(b, 2, 16, Rate44100(), 21).Text("xyz").U8(0);
    // The chunk size is 8 + 5 + 8 = 21, odd, but it ends the file and has no pad byte.
    Sound(b, StereoFrames(), 5);
    ExpectStereoFrames(Read(b));
}

TEST(AIFFReader, SoundDataBeforeTheCommonChunkIsDecodedWithItsFormat) {
    Builder b = Form();
    // 8 + 2 + 9 = 19 bytes, so the pad byte is needed for the next chunk to be found.
    Sound(b, Builder().Raw(StereoFrames()).U8(9), 2).U8(0);
    b.Text("ANNO").BE32(2).Text("ok");
    Common(b, 2, 16);
    // 9 bytes: two frames and one byte over.
    ExpectStereoFrames(Read(b));

    // Without a common chunk the reader runs into the end of the stream while still looking for
    // one.
    Builder none = Form();
    Sound(none, StereoFrames());
    none.Text("ANNO").BE32(2).Text("ok");
    EXPECT_EQ(ReadError(none), "Could not read required data from stream.");
}

TEST(AIFFReader, RefusesMalformedFiles) {
    const Bytes frames = StereoFrames();
    auto withCommon = [&](uint32_t channels, uint32_t bits, const Bytes& rate = Rate44100()) {
        Builder b = Form();
        Common(b, channels, bits, rate);
        return Bytes(Sound(b, frames));
    };
    // Declares 16 bytes although all 18 follow: the declared size alone must cause the refusal.
    Builder shortCommon = Form();
    shortCommon.Text("COMM").BE32(16).BE16(2).BE32(0).BE16(16).Raw(Rate44100());
    Sound(shortCommon, frames);
    // 16 bytes less the two words leave 8, and the offset asks to skip 9.
    Builder offsetPastChunk = Form();
    Common(offsetPastChunk, 2, 16).Text("SSND").BE32(16).BE32(9).BE32(0).Raw(frames);
    // A size of 4 cannot hold even the offset and the word after it.
    Builder tinySound = Form();
    Common(tinySound, 2, 16).Text("SSND").BE32(4).BE32(0).Raw(frames);
    // Promises 1000 bytes of samples where 8 follow.
    Builder cutSound = Form();
    Common(cutSound, 2, 16).Text("SSND").BE32(8 + 1000).BE32(0).BE32(0).Raw(frames);
    // A size that would be negative as a signed 32-bit number; it has to end in the load error
    // like any other cut chunk.
    Builder hugeSound = Form();
    Common(hugeSound, 1, 8).Text("SSND").BE32(0xFFFFFFF0).BE32(0).BE32(0).Raw(frames);
    Builder noSound = Form();
    Common(noSound, 2, 16);

    // The rates refused here are zero, negative, infinite, 2^16383 (beyond a double) and 0.25,
    // which rounds to 0. A width of 12 bits passes the common chunk and fails only at the sample
    // conversion, hence its different message.
    const std::pair<Bytes, std::string> cases[] = {
        {Builder().Text("RIFF").BE32(0).Text("AIFF"),
         InvalidContents("The stream is not an AIFF standard file.")},
        {Form("AIFC"), InvalidContents("The stream is not an AIFF standard file.")},
        {Builder().Text("FORM"), "Could not read required data from stream."},
        {noSound, "Could not read required data from stream."},
        {shortCommon, InvalidContents("Invalid AIFF common chunk.")},
        {withCommon(0, 16), InvalidContents("Invalid AIFF common chunk.")},
        {withCommon(9, 16), InvalidContents("Invalid AIFF common chunk.")},
        {withCommon(0xFFFF, 16), InvalidContents("Invalid AIFF common chunk.")},
        {withCommon(2, 4), InvalidContents("Invalid AIFF common chunk.")},
        {withCommon(2, 16, Extended(0, 0, 0)), InvalidContents("Invalid AIFF common chunk.")},
        {withCommon(2, 16, Extended(0xC00E, 44100u << 16, 0)), InvalidContents("Invalid AIFF common chunk.")},
        {withCommon(2, 16, Extended(0x7FFF, 0, 0)), InvalidContents("Invalid AIFF common chunk.")},
        {withCommon(2, 16, Extended(0x7FFE, 0x80000000, 0)), InvalidContents("Invalid AIFF common chunk.")},
        {withCommon(2, 16, Extended(0x3FFD, 0x80000000, 0)), InvalidContents("Invalid AIFF common chunk.")},
        {offsetPastChunk, InvalidContents("Invalid AIFF sound data chunk.")},
        {tinySound, InvalidContents("Invalid AIFF sound data chunk.")},
        {cutSound, InvalidContents("Could not load AIFF samples.")},
        {hugeSound, InvalidContents("Could not load AIFF samples.")},
        {withCommon(2, 12), "Invalid source bitrate."},
    };
    for (const auto& [file, message] : cases) {
        SCOPED_TRACE(message);
        EXPECT_EQ(ReadError(file), message);
    }
}

TEST(AIFFReader, SwapsTheByteOrderOfWholeSamples) {
    const Bytes original = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::pair<int32_t, Bytes> cases[] = {
        {2, {2, 1, 4, 3, 6, 5, 8, 7, 9}},
        {3, {3, 2, 1, 6, 5, 4, 9, 8, 7}},
        {4, {4, 3, 2, 1, 8, 7, 6, 5, 9}},
        {1, original},
        {5, original},
    };
    // Bytes that do not fill a whole sample stay put, as the 9 does for widths 2 and 4; widths 1
    // and 5 change nothing.
    for (const auto& [width, expected] : cases) {
        Bytes bytes = original;
        NSwapSampleBytes(bytes.data(), static_cast<int32_t>(bytes.size()), width);
        EXPECT_EQ(bytes, expected) << width << " bytes";
    }
}
