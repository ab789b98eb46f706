/*
 * Checks ReadWAV, and the header parsing of NWAVReader by itself, on sox-decoded fixtures and on
 * files put together chunk by chunk. Riff starts a file, Format adds a format chunk whose declared
 * size may differ from what is written, and Wav joins both with a data chunk. The tests follow the
 * reader's path: walking the chunks, validating the format, checking that the data are there, and
 * converting whole frames to floats per channel.
 */
#include "AudioTestSupport.h"

#include "audiofiles/NWAVReader.h"

#include <cmath>

using namespace audiotest;

namespace {

/// "RIFF" size "WAVE".
Builder Riff() {
    // The RIFF size stays 0. Files built on this still load, so the reader must not depend on it.
    Builder b;
    b.Text("RIFF").LE32(0).Text("WAVE");
    return b;
}

/// A 16-byte format chunk.
Builder& Format(Builder& b, uint32_t tag, uint32_t channels, uint32_t rate, uint32_t bits,
                uint32_t size = 16) {
    // Exactly 16 bytes of fields are written whatever the declared size; a test passing another
    // size adds the remaining bytes itself or wants the mismatch. For 16-bit stereo at 8000 Hz the
    // byte rate is 32000 and the frame size 4.
    b.Text("fmt ").LE32(size).LE16(tag).LE16(channels).LE32(rate).LE32(rate * channels * bits / 8);
    return b.LE16(channels * bits / 8).LE16(bits);
}

Bytes Wav(uint32_t tag, uint32_t channels, uint32_t bits, const Bytes& data) {
    Builder b = Riff();
    // The samples begin at 12 + 24 + 8 = 44. An odd amount of data gets no pad byte.
    Format(b, tag, channels, 8000, bits).Text("data").LE32(static_cast<uint32_t>(data.size())).Raw(data);
    return b;
}

std::string ReadError(const Bytes& file) {
    NAudioSample sample;
    ByteStream stream(file);
    return MessageOf([&] { sample.ReadWAV(stream); });
}

struct SoxCase {
    const char* file;
    int32_t channels;
    double rate;
    int32_t bits;
    bool isFloat;
};

} // namespace

TEST(WAVReader, DecodesWhatSoxDecodes) {
    const SoxCase cases[] = {
        {"u8_mono.wav", 1, 11025, 8, false},    {"s16_stereo.wav", 2, 22050, 16, false},
        {"s24_3ch.wav", 3, 11025, 24, false},   {"s32_mono.wav", 1, 48000, 32, false},
        {"f32_stereo.wav", 2, 44100, 32, true}, {"f32_mono.wav", 1, 44100, 32, true},
    };
    for (const SoxCase& test : cases) {
        SCOPED_TRACE(test.file);
        NAudioSample sample;
        ByteStream stream(Fixture(test.file));
        sample.ReadWAV(stream);
        ASSERT_EQ(sample.GetChannelCount(), test.channels);
        EXPECT_EQ(sample.GetSampleRate(), test.rate);
        EXPECT_EQ(sample.GetBitsPerSample(), test.bits);
        EXPECT_EQ(sample.IsFloatSource(), test.isFloat);
        for (int32_t c = 0; c < test.channels; ++c) {
            const std::vector<float> ours = Channel(sample, c);
            if (test.isFloat) {
                // sox passes float samples through 32-bit integers: equal to within 2^-31.
                const std::vector<float> sox = ChannelOf(SoxFloats(test.file), c, test.channels);
                ASSERT_EQ(ours.size(), sox.size());
                for (size_t k = 0; k < sox.size(); ++k)
                    EXPECT_NEAR(ours[k], sox[k], 1e-9) << "channel " << c << " sample " << k;
            } else {
                // Passing true matters for the 8-bit file only. Byte 127 is -1 in sox, and adding
                // 1 makes it the 0 expected here.
                const std::vector<int32_t> sox = ChannelOf(SoxIntegers(test.file), c, test.channels);
                ASSERT_EQ(ours.size(), sox.size());
                for (size_t k = 0; k < sox.size(); ++k)
                    EXPECT_EQ(ours[k], FromSox(sox[k], test.bits, true))
                        << "channel " << c << " sample " << k;
            }
        }
    }
}

TEST(WAVReader, FloatStereoLongerThanOneReadBlock) {
    std::vector<float> values(2 * 1100);
    // Steps of 0.25 are exact in a float and no value repeats, so a frame lost, doubled or swapped
    // between channels at a block boundary shows up.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<float>(i) * 0.25f;
    Bytes data(values.size() * 4);
    std::memcpy(data.data(), values.data(), data.size());
    NAudioSample sample;
    ByteStream stream(Wav(3, 2, 32, data));
    sample.ReadWAV(stream);
    EXPECT_EQ(Channel(sample, 0), ChannelOf(values, 0, 2));
    EXPECT_EQ(Channel(sample, 1), ChannelOf(values, 1, 2));
}

TEST(WAVReader, SkipsOtherChunksWithTheirPadByteAndTheFormatChunkUnrounded) {
    Builder b = Riff();
    // The declared size of 3 leaves out the pad byte, so the reader has to move on by 4 to meet
    // the next chunk.
    b.Text("LIST").LE32(3).Text("abc").U8(0);
    // An 18-byte format chunk carries an extension size; an odd one would have no pad byte.
    Format(b, 1, 1, 8000, 16, 19).LE16(0).U8(0x55);
    b.Text("fact").LE32(4).LE32(2);
    // Positive full scale is 32767, which gives 1.0. The second value, -32768, lies one step
    // beyond -1 and is not clamped.
    b.Text("data").LE32(4).LE16(32767).LE16(0x8000);
    NAudioSample sample;
    ByteStream stream(b);
    sample.ReadWAV(stream);
    EXPECT_EQ(Channel(sample, 0), (std::vector<float>{1.0f, -1.0000305f}));
}

TEST(WAVReader, ChunkSizesAreSkippedForwardWithoutWrapping) {
    // Rounded up in 32 bits, the largest size would come out 0 and the reader would take the bytes behind
    // it for the next chunk.
    Builder b = Riff();
    Format(b, 1, 1, 8000, 16).Text("junk").LE32(0xFFFFFFFF).Text("data").LE32(2).LE16(1);
    // The skip leads past the end of the stream, so the data chunk behind the junk header is not
    // reached and no further identifier can be read.
    EXPECT_EQ(ReadError(b), InvalidContents("No chunk identifier found."));

    Builder backwards = Riff();
    // Taken as a signed number this size is -1, and skipping what is left after the 16 bytes read
    // would go 17 bytes back.
    Format(backwards, 1, 1, 8000, 16, 0xFFFFFFFF).Text("data").LE32(2).LE16(1);
    EXPECT_EQ(ReadError(backwards), InvalidContents("No chunk identifier found."));
}

TEST(WAVReader, RefusesMalformedHeaders) {
    const Bytes pcm = {0, 0, 0, 0};
    Builder shortFormat = Riff();
    Format(shortFormat, 1, 1, 8000, 16, 14).Text("data").LE32(4).Raw(pcm);
    Builder dataFirst = Riff();
    dataFirst.Text("data").LE32(4).Raw(pcm);
    // The format chunk is present but comes too late: it has to precede the data chunk.
    Format(dataFirst, 1, 1, 8000, 16);
    Builder noDataLength = Riff();
    // One byte of the four-byte length, so the identifier is found and the length is not.
    Format(noDataLength, 1, 1, 8000, 16).Text("data").U8(4);
    Builder noChunkLength = Riff();
    noChunkLength.Text("LIST").LE16(4);
    Builder truncatedFormat = Riff();
    truncatedFormat.Text("fmt ").LE32(16).LE16(1).LE16(1);
    Builder zeroData = Riff();
    Format(zeroData, 1, 1, 8000, 16).Text("data").LE32(0);
    Builder negativeData = Riff();
    // As a signed 32-bit number this length is -2147483648, refused with the same message as 0.
    Format(negativeData, 1, 1, 8000, 16).Text("data").LE32(0x80000000).Raw(pcm);

    // Each file breaks one rule, and the message tells which check caught it. One to eight
    // channels are accepted, so 0, 9 and 0xFFFF fail. Widths of 4 and 0 bits are refused here,
    // while 12 bits pass the header and fail later, at the conversion.
    const std::pair<Bytes, std::string> cases[] = {
        {Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V'}, "No WAVe header found."},
        {Builder().Text("RIFX").LE32(0).Text("WAVE"), "The stream is not a RIFF standard file."},
        {Builder().Text("RIFF").LE32(0).Text("AVI "), "Note a WAVe file."},
        {Riff(), "No chunk identifier found."},
        {truncatedFormat, "No format chunk found."},
        {dataFirst, "No format chunk found."},
        {noDataLength, "No data chunk length found."},
        {noChunkLength, "No unknown chunk length found."},
        {zeroData, "Invalid data chunk length."},
        {negativeData, "Invalid data chunk length."},
        {Wav(0xFFFE, 2, 16, pcm), "Invalid WAVe file format tag contents."},
        {Wav(0x0055, 2, 16, pcm), "Invalid WAVe file format tag contents."},
        {Wav(2, 2, 16, pcm), "Invalid WAVe file format tag contents."},
        {shortFormat, "Invalid WAVe format chunk contents."},
        {Wav(1, 0, 16, pcm), "Invalid WAVe format chunk contents."},
        {Wav(1, 9, 16, pcm), "Invalid WAVe format chunk contents."},
        {Wav(1, 0xFFFF, 16, pcm), "Invalid WAVe format chunk contents."},
        {Wav(1, 1, 4, pcm), "Invalid WAVe format chunk contents."},
        {Wav(1, 1, 0, pcm), "Invalid WAVe format chunk contents."},
    };
    for (const auto& [file, reason] : cases) {
        SCOPED_TRACE(reason);
        NAudioSample sample;
        ByteStream stream(file);
        const NException thrown = Thrown([&] { sample.ReadWAV(stream); });
        EXPECT_EQ(Utf8(thrown.Message()), InvalidContents(reason));
        // Header failures carry code 256, whereas the FLAC reader's carry 0.
        EXPECT_EQ(thrown.Code(), 256);
    }

    // The rate and the byte rate are 0; the other fields describe valid 16-bit mono.
    Builder zeroRate = Riff();
    zeroRate.Text("fmt ").LE32(16).LE16(1).LE16(1).LE32(0).LE32(0).LE16(2).LE16(16).Text("data").LE32(4).Raw(
        pcm);
    EXPECT_EQ(ReadError(zeroRate), InvalidContents("Invalid WAVe format chunk contents."));
}

TEST(WAVReader, DataMissingFromTheStreamFailsBeforeRoomIsMadeForIt) {
    // 2 GiB of 8-bit samples would take 8 GiB as floats.
    Builder b = Riff();
    // The length is positive as a signed number, so the header passes and the shortage has to be
    // found by comparing it with the 100 bytes present.
    Format(b, 1, 1, 8000, 8).Text("data").LE32(0x7FFFFFF0).Zeros(100);
    EXPECT_EQ(ReadError(b), InvalidContents("Could not load WAV samples."));

    // Covers 32-bit integer stereo, float mono and float stereo. Each declares 64 bytes and has
    // 60, so only the last value is missing.
    for (const auto& [tag, channels] : {std::pair{1u, 2u}, {3u, 1u}, {3u, 2u}}) {
        Builder cut = Riff();
        Format(cut, tag, channels, 8000, 32).Text("data").LE32(64).Zeros(60);
        EXPECT_EQ(ReadError(cut), InvalidContents("Could not load WAV samples."));
    }
}

TEST(WAVReader, LoadsTheWholeFramesOfTheDataChunk) {
    // 7 bytes of 16-bit stereo: one frame and 3 bytes over.
    NAudioSample sample;
    // A frame takes 4 bytes, and 7 / 4 rounds down to 1.
    ByteStream stream(Wav(1, 2, 16, Builder().LE16(1).LE16(2).U8(3).U8(4).U8(5)));
    sample.ReadWAV(stream);
    EXPECT_EQ(sample.GetLength(), 1);
    EXPECT_EQ(Channel(sample, 1), (std::vector<float>{2 * 3.0518509e-05f}));
    // The 3 bytes left over are not read, so the stream stops right behind the last whole frame.
    EXPECT_EQ(stream.GetPosition(), stream.GetSize() - 3);
}

TEST(WAVReader, WidthsWithoutAConversionFailAsInvalidSourceBitrate) {
    NAudioSample sample;
    // 12 bits pass the header checks, so the failure comes from the conversion. Its message lacks
    // the "Invalid file contents. " prefix of the header errors.
    ByteStream stream(Wav(1, 1, 12, Bytes(8)));
    const NException thrown = Thrown([&] { sample.ReadWAV(stream); });
    EXPECT_EQ(Utf8(thrown.Message()), "Invalid source bitrate.");
}

TEST(WAVReader, HeaderLeavesTheStreamOnTheFirstSampleByte) {
    Builder b = Riff();
    Format(b, 3, 2, 96000, 32).Text("data").LE32(16).LE32(0x3F800000).LE32(0).LE32(0).LE32(0);
    ByteStream stream(b);
    NWAVReader reader;
    reader.ReadHeader(stream);
    EXPECT_EQ(reader.GetChannelCount(), 2);
    EXPECT_EQ(reader.GetSampleRate(), 96000u);
    EXPECT_EQ(reader.GetBitsPerSample(), 32);
    // The length is in bytes: 16 are two stereo frames of 8.
    EXPECT_EQ(reader.GetDataLength(), 16);
    EXPECT_TRUE(reader.IsFloat());
    // 12 bytes of RIFF header, 24 of format chunk and 8 of data chunk header. Whoever converts the
    // samples can read on from here without seeking.
    EXPECT_EQ(stream.GetPosition(), 44);
}
