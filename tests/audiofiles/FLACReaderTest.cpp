/*
 * Checks ReadFLAC against values decoded by sox, against streams encoded here at other depths, and
 * against damaged or failing input. Encode runs libFLAC's encoder into a growing memory buffer,
 * while the refusal tests patch fixtures at fixed offsets or behind the metadata that FramesOffset
 * walks through. The refused streams share one message, so each patch has to break one thing by
 * itself; WithoutSignature keeps the MD5 check from hiding which check did the work.
 */
#include "AudioTestSupport.h"

#include <FLAC/stream_encoder.h>

using namespace audiotest;

namespace {

// STREAMINFO follows "fLaC" and its 4-byte block header: rate, channels, depth and total samples in the 8
// bytes from offset 18, the MD5 signature in the 16 bytes from offset 26.
constexpr size_t kFormatOffset = 18;
constexpr size_t kSignatureOffset = 26;

/// The offset of the first frame: behind the metadata block marked last.
size_t FramesOffset(const Bytes& flac) {
    // Starts behind the 4-byte marker. The top bit of a block's first byte marks the last block,
    // and the next three bytes are its length, high byte first. STREAMINFO has 34 bytes, so a
    // stream with no other block has its first frame at 4 + 4 + 34 = 42. Running off the end makes
    // at() throw.
    size_t position = 4;
    for (;;) {
        const bool last = (flac.at(position) & 0x80) != 0;
        position += 4 + (flac.at(position + 1) << 16 | flac.at(position + 2) << 8 | flac.at(position + 3));
        if (last)
            return position;
    }
}

// FLAC uses 16 zero bytes for a signature that was not computed, so the decoder has nothing to
// compare. The size stays the same, and offsets found in the original still hold.
Bytes WithoutSignature(Bytes flac) {
    std::fill(flac.begin() + kSignatureOffset, flac.begin() + kSignatureOffset + 16, 0);
    return flac;
}

/// A mono FLAC stream made by libFLAC's encoder, with its STREAMINFO completed at the end.
Bytes Encode(uint32_t bits, const std::vector<int32_t>& samples) {
    // Acts as a file in memory with a cursor, because the encoder goes back to the start when it
    // finishes. The callbacks capture nothing, so that they convert to the C function pointers
    // libFLAC takes, and reach the sink through their data argument.
    struct Sink {
        Bytes bytes;
        size_t position = 0;
    } sink;
    auto write = [](const FLAC__StreamEncoder*, const FLAC__byte buffer[], size_t bytes, uint32_t, uint32_t,
                    void* data) {
        Sink& out = *static_cast<Sink*>(data);
        // Grows the buffer only when the write reaches past its end. A write after seeking back
        // replaces bytes in place and keeps the frames behind them.
        if (out.bytes.size() < out.position + bytes)
            out.bytes.resize(out.position + bytes);
        std::memcpy(out.bytes.data() + out.position, buffer, bytes);
        out.position += bytes;
        return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
    };
    auto seek = [](const FLAC__StreamEncoder*, FLAC__uint64 offset, void* data) {
        static_cast<Sink*>(data)->position = static_cast<size_t>(offset);
        return FLAC__STREAM_ENCODER_SEEK_STATUS_OK;
    };
    auto tell = [](const FLAC__StreamEncoder*, FLAC__uint64* offset, void* data) {
        *offset = static_cast<Sink*>(data)->position;
        return FLAC__STREAM_ENCODER_TELL_STATUS_OK;
    };
    FLAC__StreamEncoder* encoder = FLAC__stream_encoder_new();
    FLAC__stream_encoder_set_channels(encoder, 1);
    FLAC__stream_encoder_set_bits_per_sample(encoder, bits);
    FLAC__stream_encoder_set_sample_rate(encoder, 22050);
    EXPECT_EQ(FLAC__stream_encoder_init_stream(encoder, write, seek, tell, nullptr, &sink),
              FLAC__STREAM_ENCODER_INIT_STATUS_OK);
    EXPECT_TRUE(FLAC__stream_encoder_process_interleaved(encoder, samples.data(),
                                                         static_cast<uint32_t>(samples.size())));
    // Finishing flushes the samples still held and rewrites STREAMINFO with the total count and
    // the signature, through the seek callback. The sink is complete only after this call.
    EXPECT_TRUE(FLAC__stream_encoder_finish(encoder));
    FLAC__stream_encoder_delete(encoder);
    return sink.bytes;
}

// Also checks the code: failures of this reader carry 0, even when the stream itself threw another
// one.
std::string ReadError(NStream& stream) {
    NAudioSample sample;
    const NException thrown = Thrown([&] { sample.ReadFLAC(stream); });
    EXPECT_EQ(thrown.Code(), 0);
    return Utf8(thrown.Message());
}

std::string ReadError(const Bytes& file) {
    ByteStream stream(file);
    return ReadError(stream);
}

// The sox values fill the upper bits of 32-bit integers whatever the file's depth, so one factor
// serves all depths: 16-bit 0x4000 arrives as 0x40000000 and becomes about 0.5.
void ExpectSoxSamples(const NAudioSample& sample, const std::string& file, int32_t channels) {
    ASSERT_EQ(sample.GetChannelCount(), channels);
    for (int32_t c = 0; c < channels; ++c) {
        const std::vector<int32_t> sox = ChannelOf(SoxIntegers(file), c, channels);
        const std::vector<float> ours = Channel(sample, c);
        ASSERT_EQ(ours.size(), sox.size());
        for (size_t k = 0; k < sox.size(); ++k)
            EXPECT_EQ(ours[k], static_cast<float>(sox[k]) * 4.6566134e-10f)
                << "channel " << c << " sample " << k;
    }
}

/// A stream that offers nothing but reading.
class ReadOnlyStream : public NStream {
public:
    explicit ReadOnlyStream(const Bytes& bytes) : bytes_(bytes) {}
    int32_t Read(void* buffer, int32_t count) override {
        // The position never passes the size, so the unsigned difference cannot wrap. At the end n
        // is 0, which tells the decoder that the data are over.
        const auto n =
            static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(count), bytes_.size() - position_));
        std::memcpy(buffer, bytes_.data() + position_, static_cast<size_t>(n));
        position_ += static_cast<size_t>(n);
        return n;
    }

private:
    Bytes bytes_;
    size_t position_ = 0;
};

} // namespace

TEST(FLACReader, DecodesWhatSoxDecodes) {
    struct Case {
        const char* file;
        int32_t channels;
        double rate;
        int32_t bits;
    };
    const Case cases[] = {{"s16_stereo.flac", 2, 22050, 16},
                          {"s16_mono.flac", 1, 22050, 16},
                          {"s24_mono.flac", 1, 11025, 24},
                          {"s8_mono.flac", 1, 44100, 8}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.file);
        NAudioSample sample;
        ByteStream stream(Fixture(test.file));
        sample.ReadFLAC(stream);
        EXPECT_EQ(sample.GetSampleRate(), test.rate);
        EXPECT_EQ(sample.GetBitsPerSample(), test.bits);
        ExpectSoxSamples(sample, test.file, test.channels);
    }
}

TEST(FLACReader, StreamsThatOnlyReadDecodeToo) {
    ReadOnlyStream stream(Fixture("s16_stereo.flac"));
    NAudioSample sample;
    sample.ReadFLAC(stream);
    ExpectSoxSamples(sample, "s16_stereo.flac", 2);
}

TEST(FLACReader, EveryDepthIsScaledToFullScale) {
    for (const uint32_t bits : {12u, 20u, 32u}) {
        SCOPED_TRACE(bits);
        // The signed range is -top to top - 1, for 12 bits -2048 to 2047. Both ends are tested,
        // along with the values around zero.
        const int64_t top = int64_t{1} << (bits - 1);
        std::vector<int32_t> values = {static_cast<int32_t>(-top), static_cast<int32_t>(top - 1), 0, 1, -1};
        // The product is taken in 64 bits, and the remainder lies in 0 to 2 * top - 1, so the
        // values scatter over the range without leaving it. For 12 bits, k = 1 gives 2481 - 2048 =
        // 433.
        for (int64_t k = 0; k < 1000; ++k)
            values.push_back(static_cast<int32_t>((k * 2654435761) % (2 * top) - top));
        NAudioSample sample;
        ByteStream stream(Encode(bits, values));
        sample.ReadFLAC(stream);
        EXPECT_EQ(sample.GetBitsPerSample(), static_cast<int32_t>(bits));
        const std::vector<float> ours = Channel(sample, 0);
        ASSERT_EQ(ours.size(), values.size());
        for (size_t k = 0; k < values.size(); ++k) {
            // Moves the value to the top of 32 bits, as sox does. Shifting as unsigned keeps
            // negative values well defined: -1 at 12 bits becomes 0xFFF00000, or -1048576.
            const auto full = static_cast<int32_t>(static_cast<uint32_t>(values[k]) << (32 - bits));
            EXPECT_EQ(ours[k], static_cast<float>(full) * 4.6566134e-10f) << "sample " << k;
        }
    }
}

TEST(FLACReader, RefusesStreamsItCannotLoad) {
    const Bytes stereo = Fixture("s16_stereo.flac");
    Bytes unknownLength = stereo;
    // The total is a 36-bit number: the low half of this byte and the four bytes after it. The
    // mask keeps the high half, which belongs to the depth.
    unknownLength[kFormatOffset + 3] &= 0xF0;
    std::fill(unknownLength.begin() + kFormatOffset + 4, unknownLength.begin() + kFormatOffset + 8, 0);
    // The audio still decodes in full; only the comparison at the end can refuse it.
    Bytes wrongSignature = stereo;
    wrongSignature[kSignatureOffset + 5] ^= 0x40;
    // With the signature gone, the flipped bit has to be noticed in the frame itself.
    Bytes damagedFrame = WithoutSignature(stereo);
    damagedFrame[FramesOffset(stereo) + 40] ^= 0x10;
    // Without a signature, a stream that ends early is told by its sample count.
    const Bytes cut = Cut(WithoutSignature(stereo), stereo.size() / 2);
    // A stereo STREAMINFO before mono frames of the same length.
    const Bytes mono = Fixture("s16_mono.flac");
    // Takes everything before the first stereo frame, then adds the mono file from its own first
    // frame on.
    Bytes channelsDiffer = Cut(WithoutSignature(stereo), FramesOffset(stereo));
    channelsDiffer.insert(channelsDiffer.end(), mono.begin() + static_cast<ptrdiff_t>(FramesOffset(mono)),
                          mono.end());

    const std::pair<const char*, Bytes> cases[] = {
        {"8000 Hz", Fixture("rate8000.flac")},
        {"0 total samples", unknownLength},
        {"MD5 signature differs", wrongSignature},
        {"damaged frame", damagedFrame},
        {"cut in half", cut},
        {"frames of another channel count", channelsDiffer},
        {"WAV file", Fixture("s16_stereo.wav")},
        {"nothing", Bytes()},
        {"only the marker", Cut(stereo, 4)},
    };
    for (const auto& [name, file] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadError(file), "Could not load flac file.");
    }
}

TEST(FLACReader, FailingStreamsEndTheDecodingAndLeaveTheSampleAlone) {
    const Bytes stereo = Fixture("s16_stereo.flac");
    for (const bool throws : {false, true}) {
        // The size still counts the last 100 bytes, so the loss shows up only during decoding.
        // Both kinds of failure must end in the reader's own message, not the stream's exception.
        FailingStream stream(stereo, static_cast<int64_t>(stereo.size()) - 100, throws);
        NAudioSample sample;
        sample.Allocate(1, 3);
        sample.GetChannelData(0)[1] = 0.5f;
        EXPECT_EQ(MessageOf([&] { sample.ReadFLAC(stream); }), "Could not load flac file.");
        // The result must reach the sample only after a full decode; the old contents survive a
        // failure.
        EXPECT_EQ(Channel(sample, 0)[1], 0.5f);
    }
}

TEST(FLACReader, BytesBehindTheLastFrameAreSkipped) {
    Bytes tagged = Fixture("s16_stereo.flac");
    // 128 bytes that are not a FLAC frame. They must neither fail the load nor add samples.
    const std::string tag = "TAG" + std::string(125, 'x');
    tagged.insert(tagged.end(), tag.begin(), tag.end());
    NAudioSample sample;
    ByteStream stream(tagged);
    sample.ReadFLAC(stream);
    ExpectSoxSamples(sample, "s16_stereo.flac", 2);
}
