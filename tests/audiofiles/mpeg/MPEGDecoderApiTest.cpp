/*
 * Drives the decoder and the bit files beneath it through their own calls, with files held in
 * memory. The decoder tests prepare a source, change options or control codes, and compare the
 * output with a plain decoding of the same fixture or with values worked out from it. DecodeAll is
 * their common path: it prepares, lets a callback adjust the decoder, then reads until nothing
 * more comes. The bit-file tests check peeking, windows, buffering, bit order, tying and
 * redirection by positions and byte values small enough to follow by hand.
 */
#include "MPEGStreamBuilder.h"
#include "MPEGTestSupport.h"

#include "audiofiles/mpeg/NBitFileWindow.h"
#include "audiofiles/mpeg/NMPEGAudioDecoder.h"
#include "audiofiles/mpeg/NStreamBitFile.h"

using namespace audiotest;
using namespace mpegtest;

namespace {

/// A bit file over bytes in memory, seekable or not, writable or not.
class MemoryBitFile : public NBitFile {
public:
    // The length is taken from bytes_, since the parameter has already been moved from when the
    // body runs.
    MemoryBitFile(Bytes bytes, int32_t mode) : bytes_(std::move(bytes)) {
        OpenFile(mode, 0, static_cast<int64_t>(bytes_.size()));
    }
    const Bytes& Contents() const noexcept { return bytes_; }

protected:
    // Reading is a peek that then moves at_, so both share one rule for a short count at the end.
    int32_t DoRead(void* buffer, int32_t count) override {
        const int32_t got = DoPeek(buffer, count);
        at_ += got;
        return got;
    }
    int32_t DoPeek(void* buffer, int32_t count) override {
        // The subtraction relies on at_ staying within the size, or it would wrap to a huge count.
        // Reads stop at the end, writes grow the vector first, and DoSeek caps its target, so this
        // holds for positions that are not negative.
        const auto got = static_cast<int32_t>(std::min<size_t>(count, bytes_.size() - at_));
        if (got > 0)
            std::memcpy(buffer, bytes_.data() + at_, static_cast<size_t>(got));
        return got;
    }
    int32_t DoWrite(const void* buffer, int32_t count) override {
        const auto* p = static_cast<const uint8_t*>(buffer);
        // Writing replaces bytes in place and grows the vector only for the part past the end:
        // with 3 bytes and at_ at 2, writing 2 gives a size of 4. The resize has to come before
        // data() is taken, as it may move the storage.
        if (bytes_.size() < at_ + count)
            bytes_.resize(at_ + count);
        std::memcpy(bytes_.data() + at_, p, static_cast<size_t>(count));
        at_ += static_cast<size_t>(count);
        return count;
    }
    // A target past the end stops at the end, and the caller learns the real place from the
    // result.
    int64_t DoSeek(int64_t position) override {
        at_ = static_cast<size_t>(std::min<int64_t>(position, static_cast<int64_t>(bytes_.size())));
        return static_cast<int64_t>(at_);
    }

private:
    Bytes bytes_;
    size_t at_ = 0;
};

constexpr int32_t kSeekableSource = NBitFile::kReadable | NBitFile::kSeekable;

/// Everything the decoder gives for `bytes` with `options`.
Bytes DecodeAll(const Bytes& bytes, NMPEGAudioDecoder::Options options = {},
                const std::function<void(NMPEGAudioDecoder&)>& set = nullptr, int32_t* channels = nullptr) {
    MemoryBitFile source(bytes, NBitFile::kReadable);
    NMPEGAudioDecoder decoder;
    decoder.Prepare(source, 16384, 16384, options);
    // Runs after Prepare and before the first read, so the callback may set controls at once or
    // decode a block first.
    if (set)
        set(decoder);
    Bytes out;
    // 1000 does not divide a block of 4608 bytes, so reads also run across block borders: the
    // fifth one takes 608 bytes from the first block and 392 from the second.
    uint8_t piece[1000];
    while (const int32_t got = decoder.ReadBytes(piece, sizeof piece))
        out.insert(out.end(), piece, piece + got);
    if (channels)
        *channels = decoder.GetOutputChannels();
    EXPECT_EQ(decoder.Control(NBitFile::kAtEnd, nullptr, 0), 1);
    return out;
}

std::vector<int16_t> Int16s(const Bytes& bytes) {
    std::vector<int16_t> values(bytes.size() / 2);
    // Copying avoids reading samples through a misaligned pointer; the samples are taken in the
    // byte order of the machine.
    std::memcpy(values.data(), bytes.data(), values.size() * 2);
    return values;
}

/// The largest difference from `from` on.
int32_t WorstDifference(const std::vector<int16_t>& a, const std::vector<double>& expected, size_t from = 0) {
    // A wrong size is reported but does not stop the test, so the loop keeps to the length both
    // have.
    EXPECT_EQ(a.size(), expected.size());
    int32_t worst = 0;
    for (size_t i = from; i < std::min(a.size(), expected.size()); ++i)
        worst = std::max(worst, static_cast<int32_t>(std::ceil(std::abs(a[i] - expected[i]))));
    return worst;
}

TEST(MPEGDecoder, SeekingGivesTheBytesThatReadingThroughGives) {
    for (const char* name : {"l2_stereo_44k.mp2", "l3_joint_44k.mp3"}) {
        SCOPED_TRACE(name);
        const Bytes file = Fixture(name);
        const Bytes all = DecodeAll(file);
        MemoryBitFile source(file, kSeekableSource);
        NMPEGAudioDecoder decoder;
        decoder.Prepare(source, 16384, 2048, {});
        ASSERT_GT(decoder.DecodeBlock(nullptr), 0);
        const int64_t block = decoder.GetBlockBytes();
        // The length is estimated from the bit rate: whole blocks, about as many as there are.
        EXPECT_EQ(decoder.GetLength() % block, 0);
        EXPECT_NEAR(static_cast<double>(decoder.GetLength()), static_cast<double>(all.size()), 2.0 * block);
        // The targets are whole stereo samples of 4 bytes, on and off block borders, forward and
        // backward. Reading 4096 bytes at block * 2 ends inside that same block of 4608, so the
        // next target, block * 2 + 4, steps back within a block already decoded. The first target
        // reads on into block 21, as 1000 + 4096 exceeds 4608.
        for (const int64_t position :
             {block * 20 + 1000, block * 2, block * 2 + 4, int64_t{12}, block * 21}) {
            SCOPED_TRACE(position);
            EXPECT_EQ(decoder.SeekTo(position), position);
            Bytes piece(4096);
            ASSERT_EQ(decoder.ReadBytes(piece.data(), 4096), 4096);
            const std::vector<int16_t> expected =
                Int16s(Bytes(all.begin() + position, all.begin() + position + 4096));
            EXPECT_LE(WorstDifference(Int16s(piece), std::vector<double>(expected.begin(), expected.end())),
                      0);
        }
    }
    // A fast seek skips rebuilding the synthesis history and the last transform overlap: the block after
    // the target comes out as reading through gives it.
    for (const char* name : {"l2_stereo_44k.mp2", "l3_joint_44k.mp3"}) {
        SCOPED_TRACE(name);
        const Bytes file = Fixture(name);
        const Bytes all = DecodeAll(file);
        MemoryBitFile source(file, kSeekableSource);
        NMPEGAudioDecoder decoder;
        decoder.Prepare(source, 16384, 2048, {});
        ASSERT_GT(decoder.DecodeBlock(nullptr), 0);
        EXPECT_EQ(decoder.Control(NMPEGAudioDecoder::kSetFastSeek, nullptr, 1), 0);
        const int32_t block = decoder.GetBlockBytes();
        EXPECT_EQ(decoder.SeekTo(20 * int64_t{block}), 20 * int64_t{block});
        Bytes two(2 * static_cast<size_t>(block));
        ASSERT_EQ(decoder.ReadBytes(two.data(), 2 * block), 2 * block);
        EXPECT_TRUE(std::equal(two.begin() + block, two.end(), all.begin() + 21 * block));
    }
    // A source that cannot seek keeps its place.
    MemoryBitFile source(Fixture("l2_mono_48k.mp2"), NBitFile::kReadable);
    NMPEGAudioDecoder decoder;
    decoder.Prepare(source, 16384, 16384, {});
    uint8_t piece[100];
    decoder.ReadBytes(piece, 100);
    EXPECT_EQ(decoder.SeekTo(5000), 100);
}

TEST(MPEGDecoder, ProbingASeekableLayerThreeSourceAveragesItsBitRateAndLeavesItInPlace) {
    MemoryBitFile source(Frames("l3_stereo_vbr_32k.mp3"), kSeekableSource);
    NMPEGAudioDecoder::StreamInfo info;
    ASSERT_TRUE(NMPEGAudioDecoder::ProbeHeader(source, info));
    EXPECT_EQ(source.GetPosition(), 0);
    EXPECT_EQ(info.sampleRate, 32000);
    EXPECT_EQ(info.channels, 2);
    // Layers count from 0 here, so 2 is Layer III.
    EXPECT_EQ(info.layer, 2);
    // Variable rate: the mean of eight frames, a multiple of 1000 / 8.
    EXPECT_EQ(info.bitRate % 125, 0);
}

TEST(MPEGDecoder, OutputOptionsAndControlCodes) {
    const Bytes stereoFile = Fixture("l2_stereo_44k.mp2");
    const std::vector<int16_t> stereo = Int16s(DecodeAll(stereoFile));
    const std::vector<int16_t> mono = Int16s(DecodeAll(Fixture("l2_mono_48k.mp2")));
    std::vector<double> half, swapped, mixed, doubled;
    for (size_t i = 0; i < stereo.size(); ++i) {
        half.push_back(stereo[i] / 2.0);
        // Flipping the lowest bit of the index exchanges neighbours, 0 with 1 and 2 with 3, which
        // swaps left and right in interleaved samples.
        swapped.push_back(stereo[i ^ 1]);
        if (i % 2 == 0)
            mixed.push_back((stereo[i] + stereo[i + 1]) / 2.0);
    }
    for (const int16_t v : mono) {
        doubled.push_back(v);
        doubled.push_back(v);
    }
    const float kHalf = 0.5f;
    // Taken in threes, the first two rows start with 0, 1 and 1, 0, so each side gets the other
    // channel alone.
    const float swap[9] = {0, 1, 1, 1, 0, 1, 0.5f, 0.5f, 1};
    // One zero for each of the 576 frequency lines of a Layer III granule; the same array also
    // serves for the band gains.
    const std::vector<float> zeros(576, 0.0f);
    int32_t channels = 0;
    // The first block sets the stream up, volume and matrix included; settings made after it hold from the
    // block after the next (the synthesis history reaches back into the block before).
    const size_t settled = 3 * 2304;
    // Builds a callback that decodes one block and then applies the control. That block must still
    // come out of ReadBytes, because the sizes are compared with a plain decoding. The callback
    // keeps only the pointer, so the values have to live until the decoding is over.
    const auto after = [](int32_t code, const float* values) {
        return [code, values](NMPEGAudioDecoder& d) {
            d.DecodeBlock(nullptr);
            d.Control(code, const_cast<float*>(values), 0);
        };
    };
    // Truncation toward zero after the scaling: within a step of the scaled output.
    EXPECT_LE(WorstDifference(Int16s(DecodeAll(stereoFile, {}, after(NMPEGAudioDecoder::kSetVolume, &kHalf))),
                              half, settled),
              1);
    EXPECT_LE(
        WorstDifference(Int16s(DecodeAll(stereoFile, {}, after(NMPEGAudioDecoder::kSetStereoMatrix, swap))),
                        swapped, settled),
        0);
    // The options are the channel mode, the down-sampling shift and the bytes per sample. They are
    // given to Prepare, so they hold from the first sample and nothing is skipped as settled.
    EXPECT_LE(WorstDifference(
                  Int16s(DecodeAll(stereoFile, {NMPEGAudioDecoder::kMono, 0, 2}, nullptr, &channels)), mixed),
              1);
    EXPECT_EQ(channels, 1);
    EXPECT_LE(WorstDifference(Int16s(DecodeAll(Fixture("l2_mono_48k.mp2"),
                                               {NMPEGAudioDecoder::kDuplicated, 0, 2}, nullptr, &channels)),
                              doubled),
              0);
    EXPECT_EQ(channels, 2);
    // Band gains of 0 silence everything; so do line gains of 0, spread over the bands for Layer II.
    for (const int32_t code : {NMPEGAudioDecoder::kSetBandGains, NMPEGAudioDecoder::kSetLineGains}) {
        const std::vector<int16_t> silent = Int16s(DecodeAll(stereoFile, {}, after(code, zeros.data())));
        EXPECT_EQ(Peak(std::vector<int16_t>(silent.begin() + settled, silent.end())), 0) << code;
    }
    // These gains are set before the first block and must survive the set-up of the stream, so the
    // peak is taken over the whole output.
    const std::vector<int16_t> silentLines =
        Int16s(DecodeAll(Fixture("l3_joint_44k.mp3"), {}, [&](NMPEGAudioDecoder& d) {
            d.Control(NMPEGAudioDecoder::kSetLineGains, const_cast<float*>(zeros.data()), 0);
        }));
    EXPECT_EQ(Peak(silentLines), 0);

    MemoryBitFile source(stereoFile, NBitFile::kReadable);
    NMPEGAudioDecoder decoder;
    decoder.Prepare(source, 16384, 16384, {});
    EXPECT_EQ(decoder.Control(NMPEGAudioDecoder::kSetFastSeek, nullptr, 1), 0);
    EXPECT_EQ(decoder.Control(NMPEGAudioDecoder::kFastSeek, nullptr, 0), 1);
    EXPECT_EQ(decoder.Control(NBitFile::kAtEnd, nullptr, 0), 0);
}

TEST(MPEGDecoder, FloatAndDownSampledOutput) {
    const Bytes file = Fixture("l3_joint_44k.mp3");
    const std::vector<int16_t> ints = Int16s(DecodeAll(file));
    const Bytes floats = DecodeAll(file, {NMPEGAudioDecoder::kStreamChannels, 0, 4});
    ASSERT_EQ(floats.size(), 4 * ints.size());
    for (size_t i = 0; i < ints.size(); ++i) {
        float value;
        std::memcpy(&value, floats.data() + 4 * i, 4);
        // Float samples use the 16-bit scale and may pass its limits, where the integer output is
        // clipped and the cast below would be undefined. Inside them the cast drops the fraction
        // toward zero, -3.7 giving -3, just as the integer output does.
        if (std::abs(value) < 32767.0f) {
            ASSERT_EQ(static_cast<int16_t>(value), ints[i]) << i;
        }
    }
    for (const int32_t shift : {1, 2}) {
        SCOPED_TRACE(shift);
        MemoryBitFile source(file, NBitFile::kReadable);
        NMPEGAudioDecoder decoder;
        decoder.Prepare(source, 16384, 16384, {NMPEGAudioDecoder::kStreamChannels, shift, 2});
        ASSERT_GT(decoder.DecodeBlock(nullptr), 0);
        EXPECT_EQ(decoder.GetOutputRate(), 44100 >> shift);
        // Two channels of two bytes: a shift of 1 leaves 576 samples and 2304 bytes, a shift of 2
        // leaves 288 and 1152.
        EXPECT_EQ(decoder.GetBlockBytes(), 2 * 2 * (1152 >> shift));
        const std::vector<int16_t> low =
            Int16s(DecodeAll(file, {NMPEGAudioDecoder::kStreamChannels, shift, 2}));
        EXPECT_EQ(low.size(), ints.size() >> shift);
        // Most of the signal lies below the lower Nyquist rates: the mean power stays within 10 %.
        double full = 0.0, reduced = 0.0;
        for (const int16_t v : ints)
            full += static_cast<double>(v) * v;
        for (const int16_t v : low)
            reduced += static_cast<double>(v) * v;
        EXPECT_NEAR(reduced / static_cast<double>(low.size()), full / static_cast<double>(ints.size()),
                    0.1 * full / static_cast<double>(ints.size()));
    }
}

/// Mono Layer II at 48 kHz, 192 kbit/s: subband 0 carries every sample with `code` of 15 steps at the
/// largest scale factor, a level of almost twice full scale.
Bytes LoudStream(uint32_t code) {
    // Widths of the allocation fields, 11 of 4 bits, 12 of 3 and 4 of 2, or 88 bits in all.
    // Subbands with allocation 0 carry no further data.
    constexpr int kAllocationBits[27] = {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 3, 3, 3,
                                         3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2};
    Bytes stream;
    for (int frame = 0; frame < 3; ++frame) {
        BitWriter w;
        w.Put(0xFFFDA4C0, 32);
        for (int sb = 0; sb < 27; ++sb)
            w.Put(sb == 0 ? 3 : 0, kAllocationBits[sb]);
        // Selector 2 means one scale factor for all three parts of the frame, and index 0 is the
        // largest factor, 2.0.
        w.Put(2, 2).Put(0, 6);
        for (int slot = 0; slot < 36; ++slot)
            w.Put(code, 4);
        // 144 * 192000 / 48000 = 576 bytes per frame, far more than the 272 bits put so far.
        const Bytes bytes = w.Bytes(576);
        stream.insert(stream.end(), bytes.begin(), bytes.end());
    }
    return stream;
}

TEST(MPEGDecoder, SamplesBeyondFullScaleAreClippedNotWrapped) {
    // Codes 14 and 0 stand for +14/15 and -14/15, doubled by the scale factor to about 1.87 times
    // full scale. Near 61000, such a value would turn negative if merely cut to 16 bits.
    const std::vector<int16_t> high = Int16s(DecodeAll(LoudStream(14)));
    const std::vector<int16_t> low = Int16s(DecodeAll(LoudStream(0)));
    // The second block is steady.
    for (size_t i = 1152; i < 2304; ++i) {
        ASSERT_EQ(high[i], 32767) << i;
        ASSERT_EQ(low[i], -32768) << i;
    }
}

TEST(MPEGBitFiles, PeekedBytesAreTheBytesReadNext) {
    ByteStream stream(Bytes{1, 2, 3, 4, 5, 6});
    NStreamBitFile file(stream);
    uint8_t peeked[4] = {};
    uint8_t read[6] = {};
    EXPECT_EQ(file.PeekBytes(peeked, 4), 4);
    EXPECT_EQ(file.PeekBE16(), 0x0102);
    EXPECT_EQ(file.ReadBytes(read, 6), 6);
    EXPECT_EQ(Bytes(peeked, peeked + 4), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(Bytes(read, read + 6), (Bytes{1, 2, 3, 4, 5, 6}));
    // A short peek sets the read error and pads with the fill byte.
    file.Control(NBitFile::kSetFillByte, nullptr, 0xAA);
    EXPECT_EQ(file.PeekBytes(peeked, 2), 0);
    EXPECT_EQ(peeked[0], 0xAA);
    // Taking the error also clears it, so the plain query after it gives 0.
    EXPECT_EQ(file.Control(NBitFile::kTakeReadError, nullptr, 0), 1);
    EXPECT_EQ(file.Control(NBitFile::kReadError, nullptr, 0), 0);
}

TEST(MPEGBitFiles, AWindowEndsWhereItsLengthSaysWhileItsSourceGoesOn) {
    ByteStream stream(Bytes(300, 7));
    NStreamBitFile file(stream);
    file.ReadBytes(nullptr, 10);
    NBitFileWindow window;
    // The file stands at 10 after the skip, so a window starting at 20 is refused and one starting
    // at 10 opens.
    EXPECT_EQ(window.OpenWindow(file, 20, 100), -1);
    ASSERT_EQ(window.OpenWindow(file, 10, 100), 0);
    EXPECT_EQ(window.GetMode() & NBitFile::kWritable, 0);
    EXPECT_EQ(window.ReadBytes(nullptr, 60), 60);
    EXPECT_EQ(window.Control(NBitFile::kAtEnd, nullptr, 0), 0);
    // Skipping over the end gives the bytes actually skipped.
    EXPECT_EQ(window.ReadBytes(nullptr, 500), 40);
    EXPECT_EQ(window.Control(NBitFile::kAtEnd, nullptr, 0), 1);
    // The window covers 10 to 110 and moves its source along, which leaves 300 - 110 = 190 bytes
    // behind it.
    EXPECT_EQ(file.GetPosition(), 110);
    EXPECT_EQ(file.ReadBytes(nullptr, 500), 190);
}

TEST(MPEGBitFiles, ASeekableFileWithAReadBufferReadsWhereItWasMoved) {
    Bytes bytes(100);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i);
    MemoryBitFile file(bytes, kSeekableSource);
    ASSERT_TRUE(file.SetReadBuffer(8));
    uint8_t read[20];
    // Through the buffer, then past it in one large read.
    EXPECT_EQ(file.ReadBytes(read, 4), 4);
    EXPECT_EQ(file.ReadBytes(read, 4), 4);
    EXPECT_EQ(file.ReadBytes(read, 20), 20);
    EXPECT_EQ(read[0], 8);
    // Each byte equals its index, so ReadByte shows where the read really happened. From 28 the
    // moves go back to 22 and 3, on to 27 and 50, then back to 2; bytes left in the buffer from an
    // earlier place would show up as a wrong value.
    for (const int64_t position : {22, 3, 27, 50, 2}) {
        EXPECT_EQ(file.SeekTo(position), position);
        EXPECT_EQ(file.ReadByte(), position) << position;
    }
}

TEST(MPEGBitFiles, BitsAreWrittenInTheFilesBitOrderAndCompletedWithTheBitFill) {
    for (const int order : {0, 1}) {
        MemoryBitFile file({}, NBitFile::kWritable | NBitFile::kSeekable);
        file.Control(NBitFile::kSetBitOrder, nullptr, order);
        file.Control(NBitFile::kSetBitFill, nullptr, -1);
        file.WriteBits(0x5, 3);
        file.WriteBits(0x1A, 5);
        file.WriteBits(0x1, 2);
        file.FlushBits();
        // 101 11010 | 01 then six fill bits of 1.
        const Bytes expected = order == 0 ? Bytes{0xBA, 0x7F} : Bytes{0x5D, 0xFE};
        EXPECT_EQ(file.Contents(), expected) << order;
    }
}

TEST(MPEGBitFiles, ATiedFileReceivesWhatIsReadAndARedirectedFilePassesEverythingOn) {
    MemoryBitFile source(Bytes{9, 8, 7, 6, 5}, NBitFile::kReadable);
    MemoryBitFile copy({}, NBitFile::kWritable);
    source.Control(NBitFile::kTie, &copy, 0);
    uint8_t bytes[3];
    source.ReadBytes(bytes, 3);
    EXPECT_EQ(copy.Contents(), (Bytes{9, 8, 7}));
    EXPECT_EQ(copy.Control(NBitFile::kWrittenOrPosition, nullptr, 0), 3);

    MemoryBitFile front({}, NBitFile::kReadable);
    // The test keeps no pointer to the new file, so freeing it is left to front. As front has no
    // bytes of its own, the 1 read below can only come from the target.
    front.Redirect(new MemoryBitFile(Bytes{1, 2}, NBitFile::kReadable), true);
    EXPECT_EQ(front.ReadByte(), 1);
    EXPECT_EQ(front.GetPosition(), 1);
    EXPECT_EQ(front.CloseFile(), 0);
}

} // namespace
