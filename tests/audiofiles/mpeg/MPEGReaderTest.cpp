#include "MPEGStreamBuilder.h"
#include "MPEGTestSupport.h"

#include "audiofiles/NAudioFileSupport.h"
#include "audiofiles/mpeg/NStreamBitFile.h"

using namespace audiotest;
using namespace mpegtest;

namespace {

NAudioSample Read(const Bytes& bytes) {
    ByteStream stream(bytes);
    NAudioSample sample;
    sample.ReadMPEG(stream);
    return sample;
}

std::string FailureOf(const Bytes& bytes) {
    return MessageOf([&] { Read(bytes); });
}

Bytes Concatenate(const Bytes& a, const Bytes& b) {
    Bytes out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

// The whole stream comes out, however long it is and whatever the first frame's bit rate says.
TEST(MPEGReader, DecodesToTheEndOfLongAndVariableRateStreams) {
    for (const char* name : {"l2_mono_32k.mp2", "l3_stereo_vbr_32k.mp3"}) {
        SCOPED_TRACE(name);
        const Bytes once = Frames(name);
        const int32_t onceLength = Read(once).GetLength();
        // Over a minute of audio.
        Bytes many;
        Repeat(many, once, 100);
        const NAudioSample sample = Read(many);
        EXPECT_GT(sample.GetLength() / sample.GetSampleRate(), 60.0);
        // One flushing block in each decoding.
        EXPECT_EQ(sample.GetLength() - 1152, 100 * (onceLength - 1152));
    }
}

TEST(MPEGReader, FindsTheFirstFrameOfARawStreamWithinItsFirst1024Bytes) {
    const Bytes mpeg1 = Frames("l2_mono_48k.mp2");
    const Bytes mpeg25 = Frames("l3_25_12k_mono.mp3");
    const int32_t length = Read(mpeg1).GetLength();
    EXPECT_EQ(Read(Concatenate(Bytes(500, 0), mpeg1)).GetLength(), length);
    EXPECT_EQ(FailureOf(Concatenate(Bytes(2000, 0), mpeg1)),
              InvalidContents("Error initializing MPEG decoder."));
    // MPEG 2.5 headers begin below 0xFFF0.
    ASSERT_LT(mpeg25[1], 0xF0);
    EXPECT_EQ(Read(Concatenate(Bytes(500, 0), mpeg25)).GetLength(), Read(mpeg25).GetLength());
    // In a run of 0xFF bytes the last one begins the frame.
    Bytes padded(100, 0);
    padded.insert(padded.end(), 7, 0xFF);
    EXPECT_EQ(Read(Concatenate(padded, mpeg1)).GetLength(), length);
}

TEST(MPEGReader, SkipsTagsAndBlocksInFrontOfTheFrames) {
    const Bytes frames = Frames("l3_mono_48k.mp3");
    const std::vector<int16_t> plain = Interleaved(Read(frames));
    // The fixture's own ID3v2 tag.
    EXPECT_EQ(Interleaved(Read(Fixture("l3_mono_48k.mp3"))), plain);
    Builder info;
    info.Text("INFO").BE32(5).Text("abcde");
    EXPECT_EQ(Interleaved(Read(Concatenate(info, frames))), plain);
    // A trailing ID3v1 tag is passed over as no frame.
    Builder tag;
    tag.Text("TAG").Zeros(125);
    EXPECT_EQ(Interleaved(Read(Concatenate(frames, tag))), plain);
    // A byte between the tag and the first frame.
    Builder id3;
    id3.Text("ID3").U8(4).U8(0).U8(0).BE32(1).U8(0);
    EXPECT_EQ(Read(Concatenate(id3, frames)).GetLength(), Read(frames).GetLength());
    id3.U8(0);
    EXPECT_EQ(FailureOf(Concatenate(id3, frames)), InvalidContents("Error initializing MPEG decoder."));
}

/// A RIFF file with a 3-byte chunk (and its pad byte) before the data chunk.
Bytes RIFFWithOddChunk(const Bytes& frames) {
    Builder b;
    b.Text("RIFF").LE32(0).Text("WAVE").Text("fmt ").LE32(16).LE16(0x55).LE16(1).LE32(48000).LE32(8000);
    b.LE16(1).LE16(0).Text("note").LE32(3).Text("abc").U8(0);
    b.Text("data").LE32(static_cast<uint32_t>(frames.size())).Raw(frames);
    // A chunk after the data chunk is not read.
    b.Text("LIST").LE32(4).Text("INFO");
    return b;
}

TEST(MPEGReader, ReadsTheDataChunkOfARIFFFile) {
    const Bytes frames = Frames("l3_mono_48k.mp3");
    const std::vector<int16_t> plain = Interleaved(Read(frames));
    EXPECT_EQ(Interleaved(Read(Fixture("l3_in_riff.wav"))), plain);
    EXPECT_EQ(Interleaved(Read(RIFFWithOddChunk(frames))), plain);

    Builder cut;
    cut.Text("RIFF").LE32(0).Text("WAVE").Text("fmt ");
    EXPECT_EQ(FailureOf(cut), InvalidContents("Invalid MPEG header in WAVe file."));
    Builder negative;
    negative.Text("RIFF").LE32(0).Text("WAVE").Text("data").LE32(0x80000000u).Raw(frames);
    EXPECT_EQ(FailureOf(negative), InvalidContents("Invalid MPEG header in WAVe file."));
    EXPECT_EQ(FailureOf(Fixture("s16_stereo.wav")), InvalidContents("Error initializing MPEG decoder."));
}

/// An MPEG-1 system stream: a pack header, a system header listing `listed`, and the frames split into
/// packets of stream 0xC0 with a time stamp each; `damaged` packets, whose length is used up by their own
/// stuffing, go in front of the good ones.
Bytes SystemStream(const Bytes& frames, int listed, int damaged) {
    Builder b;
    b.BE32(0x000001BA).U8(0x21).U8(0).U8(1).U8(0).U8(1).U8(0x80).U8(0x05).U8(0x73);
    b.BE32(0x000001BB).BE16(9).U8(0x80).U8(0x05).U8(0x73).U8(0x04).U8(0x20).U8(0xFF);
    b.U8(static_cast<uint32_t>(listed)).U8(0xC0).U8(0x20);
    for (int i = 0; i < damaged; ++i)
        b.BE32(0x000001C0).BE16(2).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x0F);
    // Another stream's packet between.
    b.BE32(0x000001E0).BE16(3).U8(0x0F).U8(1).U8(2);
    for (size_t at = 0; at < frames.size(); at += 2000) {
        const size_t count = std::min<size_t>(2000, frames.size() - at);
        b.BE32(0x000001C0).BE16(static_cast<uint32_t>(count + 8)).U8(0xFF).U8(0x40).U8(0x20);
        b.U8(0x21).U8(0).U8(1).U8(0).U8(1);
        b.Raw(Bytes(frames.begin() + static_cast<std::ptrdiff_t>(at),
                    frames.begin() + static_cast<std::ptrdiff_t>(at + count)));
    }
    b.BE32(0x000001B9);
    return b;
}

TEST(MPEGReader, ReadsTheFirstAudioStreamOfASystemStream) {
    const Bytes frames = Frames("l2_stereo_44k.mp2");
    const std::vector<int16_t> plain = Interleaved(Read(frames));
    EXPECT_EQ(Interleaved(Read(Fixture("l2_system.mpg"))), plain);
    EXPECT_EQ(Interleaved(Read(SystemStream(frames, 0xC0, 0))), plain);
    // Damaged packets are passed over; the search for a start code goes on behind them.
    EXPECT_EQ(Interleaved(Read(SystemStream(frames, 0xC0, 2))), plain);
    // A system header that lists another audio stream only.
    EXPECT_EQ(FailureOf(SystemStream(frames, 0xC1, 0)), InvalidContents("MPEG stream header error."));
    // One whose list breaks off before its end does not tell, and the packets are looked for.
    EXPECT_EQ(Interleaved(Read(SystemStream(frames, 0x7F, 0))), plain);
}

TEST(MPEGReader, SkipsJunkAndFramesOfAnotherKindBetweenFrames) {
    const Bytes frames = Frames("l2_stereo_44k.mp2");
    const int32_t length = Read(frames).GetLength();
    Bytes junk(300, 0x5A);
    junk[100] = 0xFF;
    junk[101] = 0xFD;
    // Junk, even with a false sync in it, between two runs of frames.
    EXPECT_EQ(Read(Concatenate(Concatenate(frames, junk), frames)).GetLength(), 2 * length - 1152);
    // A false header whose frame would run past the end of the stream does not end it early.
    Bytes falseEnd = frames;
    const size_t last = falseEnd.size() - 836;
    ASSERT_EQ(NLoadBE16(&falseEnd[last]), 0xFFFD);
    const Bytes falseHeader = {0xFF, 0xFD, 0xE0, 0x04};
    falseEnd.insert(falseEnd.begin() + static_cast<std::ptrdiff_t>(last), falseHeader.begin(),
                    falseHeader.end());
    EXPECT_EQ(Read(falseEnd).GetLength(), length);
    // Frames of another rate and channel class after them are not of the stream.
    EXPECT_EQ(Read(Concatenate(frames, Frames("l2_mono_48k.mp2"))).GetLength(), length);
}

TEST(MPEGReader, RefusesStreamsWithoutAValidFirstFrame) {
    // Free format (bit-rate index 0), then the reserved rate and an MPEG 2.5 header of Layer II.
    for (const uint32_t header : {0xFFFB00C4u, 0xFFFB9CC4u, 0xFFE594C4u}) {
        Builder b;
        b.BE32(header).Zeros(1000);
        EXPECT_EQ(FailureOf(b), InvalidContents("Error initializing MPEG decoder.")) << std::hex << header;
    }
    // A valid header whose frame the stream does not hold.
    Builder cut;
    cut.BE32(0xFFFB94C4).Zeros(100);
    EXPECT_EQ(FailureOf(cut), InvalidContents("Error decompressing MPEG stream."));
}

TEST(MPEGReader, AFailedReadLeavesTheSampleAsItWas) {
    NAudioSample sample;
    sample.SetFormat(2, 8000.0, 10, true);
    ByteStream stream(Bytes(100, 0));
    EXPECT_THROW(sample.ReadMPEG(stream), NException);
    EXPECT_EQ(sample.GetLength(), 10);
    EXPECT_EQ(sample.GetSampleRate(), 8000.0);
}

/// Claims a size of 5 GiB.
class HugeStream : public ByteStream {
public:
    using ByteStream::ByteStream;
    int64_t GetSize() override { return int64_t{5} << 30; }
};

TEST(MPEGReader, ByteSourcesCountPositionsInSixtyFourBits) {
    HugeStream stream(Bytes(16, 0));
    NStreamBitFile file(stream);
    EXPECT_EQ(file.GetLength(), int64_t{5} << 30);
    EXPECT_EQ(file.Control(NBitFile::kRemaining, nullptr, 0), int64_t{5} << 30);
}

} // namespace
