// Streams built bit by bit, for what the encoders at hand do not write: Layer I, intensity stereo and
// mixed blocks. Each is checked against another stream whose decoding must come out the same by
// construction.

#include "MPEGStreamBuilder.h"
#include "MPEGTestSupport.h"

#include <cmath>

using namespace audiotest;
using namespace mpegtest;

namespace {

NAudioSample Decode(const std::vector<uint8_t>& bytes) {
    ByteStream stream(bytes);
    NAudioSample sample;
    sample.ReadMPEG(stream);
    return sample;
}

/// The code of 15-step subband sample number `slot` of subband 2.
uint32_t SampleCode(int slot) {
    return static_cast<uint32_t>((slot * 5 + 3) % 15);
}

constexpr int kScaleIndex = 9;
constexpr int kBlocks = 4;

/// Mono Layer I at 48 kHz, 384 kbit/s, unprotected (the header starts 0xFF 0xFF): subband 2 carries
/// 4-bit samples, every other subband none.
std::vector<uint8_t> LayerOneStream() {
    std::vector<uint8_t> stream;
    for (int frame = 0; frame < 3 * kBlocks; ++frame) {
        BitWriter w;
        w.Put(0xFFFFC4C0, 32);
        for (int sb = 0; sb < 32; ++sb)
            w.Put(sb == 2 ? 3 : 0, 4);
        w.Put(kScaleIndex, 6);
        for (int slot = 0; slot < 12; ++slot)
            w.Put(SampleCode(12 * (frame % 3) + slot), 4);
        const std::vector<uint8_t> bytes = w.Bytes(384);
        stream.insert(stream.end(), bytes.begin(), bytes.end());
    }
    return stream;
}

/// The same subband samples as mono Layer II at 48 kHz, 192 kbit/s (allocation table a: subband 2 takes
/// 4 allocation bits, value 3 selecting 15 steps), one scale factor for the frame.
std::vector<uint8_t> LayerTwoStream() {
    constexpr int kAllocationBits[27] = {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 3, 3, 3,
                                         3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2};
    std::vector<uint8_t> stream;
    for (int frame = 0; frame < kBlocks; ++frame) {
        BitWriter w;
        w.Put(0xFFFDA4C0, 32);
        for (int sb = 0; sb < 27; ++sb)
            w.Put(sb == 2 ? 3 : 0, kAllocationBits[sb]);
        w.Put(2, 2);
        w.Put(kScaleIndex, 6);
        for (int slot = 0; slot < 36; ++slot)
            w.Put(SampleCode(slot), 4);
        const std::vector<uint8_t> bytes = w.Bytes(576);
        stream.insert(stream.end(), bytes.begin(), bytes.end());
    }
    return stream;
}

TEST(MPEGSynthetic, LayerOneDecodesLikeLayerTwoWithTheSameSubbandSamples) {
    const NAudioSample one = Decode(LayerOneStream());
    const NAudioSample two = Decode(LayerTwoStream());
    EXPECT_EQ(one.GetSampleRate(), 48000);
    ASSERT_EQ(one.GetLength(), (kBlocks + 1) * 1152);
    ASSERT_EQ(two.GetLength(), (kBlocks + 1) * 1152);
    const std::vector<int16_t> a = Interleaved(one);
    EXPECT_GT(Peak(a), 1000);
    EXPECT_EQ(a, Interleaved(two));
}

/// Stereo Layer I at 48 kHz, 384 kbit/s: subband 6 carries the same 4-bit samples in both channels, with
/// scale factors 9 and 15. Joint stereo codes them once above the bound of subband 4.
std::vector<uint8_t> LayerOneStereoStream(bool joint) {
    std::vector<uint8_t> stream;
    for (int frame = 0; frame < 3 * kBlocks; ++frame) {
        BitWriter w;
        w.Put(joint ? 0xFFFFC440 : 0xFFFFC400, 32);
        for (int sb = 0; sb < 32; ++sb)
            for (int ch = 0; ch < (joint && sb >= 4 ? 1 : 2); ++ch)
                w.Put(sb == 6 ? 3 : 0, 4);
        w.Put(9, 6).Put(15, 6);
        for (int slot = 0; slot < 12; ++slot)
            for (int ch = 0; ch < (joint ? 1 : 2); ++ch)
                w.Put(SampleCode(12 * (frame % 3) + slot), 4);
        const std::vector<uint8_t> bytes = w.Bytes(384);
        stream.insert(stream.end(), bytes.begin(), bytes.end());
    }
    return stream;
}

TEST(MPEGSynthetic, LayerOneJointStereoSharesTheSamplesAboveItsBound) {
    const std::vector<int16_t> plain = Interleaved(Decode(LayerOneStereoStream(false)));
    EXPECT_GT(Peak(plain), 100);
    EXPECT_EQ(Interleaved(Decode(LayerOneStereoStream(true))), plain);
}

/// One MPEG-1 Layer III frame at 48 kHz, 128 kbit/s (384 bytes), built from its side information and
/// main data.
struct Layer3Granule {
    int part23 = 0;
    int bigValues = 0;
    int globalGain = 0;
    int scaleCompress = 0;
    /// 0 for a plain long block; else the window-switching block type.
    int blockType = 0;
    bool mixed = false;
    int tables[3] = {1, 1, 1};
    int region0 = 0;
    int region1 = 0;
};

/// A Layer III frame of `bytes`: header and side information, then the main data, then zeros.
std::vector<uint8_t> Framed(const BitWriter& sideInfo, const BitWriter& mainData, size_t bytes) {
    std::vector<uint8_t> frame = sideInfo.Bytes();
    const std::vector<uint8_t> main = mainData.Bytes();
    frame.insert(frame.end(), main.begin(), main.end());
    frame.resize(bytes, 0);
    return frame;
}

std::vector<uint8_t> Layer3Frame(uint32_t header, int channels, const Layer3Granule (&granules)[2][2],
                                 const BitWriter& mainData) {
    BitWriter w;
    w.Put(header, 32);
    w.Put(0, 9);
    w.Put(0, channels == 1 ? 5 : 3);
    w.Put(0, 4 * channels);
    for (int gr = 0; gr < 2; ++gr) {
        for (int ch = 0; ch < channels; ++ch) {
            const Layer3Granule& g = granules[gr][ch];
            w.Put(g.part23, 12).Put(g.bigValues, 9).Put(g.globalGain, 8).Put(g.scaleCompress, 4);
            if (g.blockType != 0) {
                w.Put(1, 1).Put(g.blockType, 2).Put(g.mixed ? 1 : 0, 1);
                w.Put(g.tables[0], 5).Put(g.tables[1], 5).Put(0, 9);
            } else {
                w.Put(0, 1).Put(g.tables[0], 5).Put(g.tables[1], 5).Put(g.tables[2], 5);
                w.Put(g.region0, 4).Put(g.region1, 3);
            }
            w.Put(0, 3);
        }
    }
    return Framed(w, mainData, 384);
}

/// Table 1 codes for a value of 1 at spectral line `line` (even) and zeros before it: the pairs before,
/// then the pair (1, 0) with its sign. `bigValues` receives the pairs written.
void OneAtLine(BitWriter& w, int line, int& bigValues) {
    for (int pair = 0; pair < line / 2; ++pair)
        w.Code("1");
    w.Code("01").Code("0");
    bigValues = line / 2 + 1;
}

constexpr uint32_t kStereoHeader = 0xFFFB9404;
constexpr uint32_t kJointIntensityHeader = 0xFFFB9454;
constexpr uint32_t kJointBothHeader = 0xFFFB9474;
constexpr uint32_t kMonoHeader = 0xFFFB94C4;
/// Line 36 opens long band 8 at 48 kHz, whose intensity position takes 3 bits with compression 4.
constexpr int kIntensityLine = 36;

/// Two frames: the first carries the coefficient in both channels (or, with `position`, in the left one
/// and the intensity position of its band in the right one, a field of `positionBits`, 3 or 4), the second
/// is silent.
std::vector<uint8_t> StereoCoefficientStream(int position, uint32_t header = kJointIntensityHeader,
                                             int positionBits = 3) {
    Layer3Granule granules[2][2];
    BitWriter main;
    for (int ch = 0; ch < 2; ++ch) {
        Layer3Granule& g = granules[0][ch];
        g.globalGain = 196;
        const int start = main.Count();
        if (ch == 1 && position >= 0) {
            // Compression 4: 3 bits for bands 0 to 10, none above; 14: 4 bits, then 2.
            g.scaleCompress = positionBits == 3 ? 4 : 14;
            for (int band = 0; band < 11; ++band)
                main.Put(band == 8 ? position : 7, positionBits);
            if (positionBits == 4)
                main.Put(0, 2 * 10);
        } else {
            OneAtLine(main, kIntensityLine, g.bigValues);
            g.region0 = 15;
            g.region1 = 7;
        }
        g.part23 = main.Count() - start;
    }
    std::vector<uint8_t> stream = Layer3Frame(position >= 0 ? header : kStereoHeader, 2, granules, main);
    Layer3Granule silent[2][2];
    Repeat(stream, Layer3Frame(kStereoHeader, 2, silent, BitWriter()), 2);
    return stream;
}

TEST(MPEGSynthetic, IntensityPositionsWeighTheLeftSpectrumIntoBothChannels) {
    const NAudioSample reference = Decode(StereoCoefficientStream(-1));
    const std::vector<int16_t> left = Interleaved(reference);
    ASSERT_GT(Peak(left), 1000);
    for (const int position : {0, 2, 3, 6}) {
        SCOPED_TRACE(position);
        const NAudioSample coded = Decode(StereoCoefficientStream(position));
        ASSERT_EQ(coded.GetLength(), reference.GetLength());
        // ISO/IEC 11172-3: the ratio tan(position × pi / 12) splits the spectrum.
        const double ratio = std::tan(position * 3.14159265358979323846 / 12.0);
        const double weights[2] = {position == 6 ? 1.0 : ratio / (1 + ratio),
                                   position == 6 ? 0.0 : 1 / (1 + ratio)};
        const std::vector<int16_t> values = Interleaved(coded);
        int32_t worst = 0;
        for (size_t i = 0; i < values.size(); ++i) {
            const double expected = left[i] * weights[i % 2];
            worst = std::max(worst, static_cast<int32_t>(std::ceil(std::abs(values[i] - expected))));
        }
        EXPECT_LE(worst, 2);
    }
}

TEST(MPEGSynthetic, AnIllegalIntensityPositionLeavesItsBandToMidSideCoding) {
    const std::vector<int16_t> left = Interleaved(Decode(StereoCoefficientStream(-1)));
    ASSERT_GT(Peak(left), 1000);
    // 7, and the 4-bit fields' 8 to 15, are no positions: with a silent side channel, mid/side gives
    // each channel the mid spectrum over the square root of 2.
    for (const int bits : {3, 4}) {
        const int position = bits == 3 ? 7 : 9;
        SCOPED_TRACE(position);
        const std::vector<int16_t> values =
            Interleaved(Decode(StereoCoefficientStream(position, kJointBothHeader, bits)));
        ASSERT_EQ(values.size(), left.size());
        int32_t worst = 0;
        for (size_t i = 0; i < values.size(); ++i)
            worst = std::max(worst,
                             static_cast<int32_t>(std::ceil(std::abs(values[i] - left[i] / std::sqrt(2.0)))));
        EXPECT_LE(worst, 2);
    }
}

/// One MPEG-2 Layer III frame at 24 kHz, 64 kbit/s (192 bytes, one granule), stereo or joint stereo with
/// intensity coding; long blocks only.
constexpr uint32_t kLowRateStereoHeader = 0xFFF38404;
constexpr uint32_t kLowRateIntensityHeader = 0xFFF38454;

std::vector<uint8_t> LowRateFrame(uint32_t header, const Layer3Granule (&granules)[2],
                                  const BitWriter& mainData) {
    BitWriter w;
    w.Put(header, 32);
    w.Put(0, 8).Put(0, 2);
    for (const Layer3Granule& g : granules) {
        w.Put(g.part23, 12).Put(g.bigValues, 9).Put(g.globalGain, 8).Put(g.scaleCompress, 9).Put(0, 1);
        w.Put(g.tables[0], 5).Put(g.tables[1], 5).Put(g.tables[2], 5).Put(g.region0, 4).Put(g.region1, 3);
        w.Put(0, 2);
    }
    return Framed(w, mainData, 192);
}

/// Four frames (two blocks): the first carries the coefficient at line 36 (long band 6 at 24 kHz) in both
/// channels, or with `position` in the left one and the intensity position of its band in the right one,
/// with the intensity scale bit `scale`; the others are silent.
std::vector<uint8_t> LowRateStream(int position, int scale) {
    Layer3Granule granules[2];
    BitWriter main;
    for (int ch = 0; ch < 2; ++ch) {
        Layer3Granule& g = granules[ch];
        g.globalGain = 196;
        g.region0 = 15;
        g.region1 = 7;
        const int start = main.Count();
        if (ch == 1 && position >= 0) {
            // Compression 108 (before the scale bit): 3 bits for bands 0 to 6, none above.
            g.scaleCompress = 108 << 1 | scale;
            for (int band = 0; band < 7; ++band)
                main.Put(band == 6 ? position : 7, 3);
        } else {
            OneAtLine(main, kIntensityLine, g.bigValues);
        }
        g.part23 = main.Count() - start;
    }
    std::vector<uint8_t> stream =
        LowRateFrame(position >= 0 ? kLowRateIntensityHeader : kLowRateStereoHeader, granules, main);
    Layer3Granule silent[2];
    Repeat(stream, LowRateFrame(kLowRateStereoHeader, silent, BitWriter()), 3);
    return stream;
}

/// Four frames whose first carries the coefficient at `line` in both channels, the right one behind
/// `scaleBits` zero bits of scale factors of compression `compress`; the others are silent.
std::vector<uint8_t> LowRateTwoChannelStream(uint32_t header, int compress, int scaleBits, int line) {
    Layer3Granule granules[2];
    BitWriter main;
    for (int ch = 0; ch < 2; ++ch) {
        Layer3Granule& g = granules[ch];
        g.globalGain = 196;
        g.region0 = 15;
        g.region1 = 7;
        const int start = main.Count();
        if (ch == 1) {
            g.scaleCompress = compress;
            main.Put(0, scaleBits);
        }
        OneAtLine(main, line, g.bigValues);
        g.part23 = main.Count() - start;
    }
    std::vector<uint8_t> stream = LowRateFrame(header, granules, main);
    Layer3Granule silent[2];
    Repeat(stream, LowRateFrame(kLowRateStereoHeader, silent, BitWriter()), 3);
    return stream;
}

TEST(MPEGSynthetic, ModeExtensionBitsOutsideJointStereoChangeNothing) {
    // Compression 16: one bit for bands 6 to 10.
    const std::vector<int16_t> plain =
        Interleaved(Decode(LowRateTwoChannelStream(kLowRateStereoHeader, 16, 5, kIntensityLine)));
    ASSERT_GT(Peak(plain), 1000);
    for (const uint32_t extension : {1u, 2u, 3u}) {
        const uint32_t header = kLowRateStereoHeader | extension << 4;
        EXPECT_EQ(Interleaved(Decode(LowRateTwoChannelStream(header, 16, 5, kIntensityLine))), plain)
            << extension;
    }
}

TEST(MPEGSynthetic, TheIntensityCodedChannelTakesNoPreEmphasisFromItsCompression) {
    // Line 96 opens long band 11 at 24 kHz, the first that pre-emphasis raises. Intensity compression 500
    // (250 before the scale bit): 2 bits for bands 0 to 7, none above; the right channel's own coefficient
    // keeps its band below the intensity bound.
    constexpr int kLine = 96;
    const std::vector<int16_t> plain =
        Interleaved(Decode(LowRateTwoChannelStream(kLowRateStereoHeader, 0, 0, kLine)));
    ASSERT_GT(Peak(plain), 1000);
    EXPECT_EQ(Interleaved(Decode(LowRateTwoChannelStream(kLowRateIntensityHeader, 500, 16, kLine))), plain);
}

TEST(MPEGSynthetic, LowRateIntensityPositionsWeighOneChannelByPowersOfTheScale) {
    const NAudioSample reference = Decode(LowRateStream(-1, 0));
    EXPECT_EQ(reference.GetSampleRate(), 24000);
    const std::vector<int16_t> both = Interleaved(reference);
    ASSERT_GT(Peak(both), 1000);
    for (const int scale : {0, 1}) {
        for (const int position : {0, 1, 4, 5}) {
            SCOPED_TRACE(testing::Message() << "position " << position << ", scale " << scale);
            // ISO/IEC 13818-3: io = 2^(-1/4) or 2^(-1/2); odd positions weaken the left channel by
            // io^((p + 1) / 2), even ones the right channel by io^(p / 2).
            const double io = std::pow(2.0, scale == 0 ? -0.25 : -0.5);
            const double weights[2] = {position % 2 == 1 ? std::pow(io, (position + 1) / 2) : 1.0,
                                       position % 2 == 0 ? std::pow(io, position / 2) : 1.0};
            const std::vector<int16_t> values = Interleaved(Decode(LowRateStream(position, scale)));
            ASSERT_EQ(values.size(), both.size());
            int32_t worst = 0;
            for (size_t i = 0; i < values.size(); ++i)
                worst = std::max(
                    worst, static_cast<int32_t>(std::ceil(std::abs(values[i] - both[i] * weights[i % 2]))));
            EXPECT_LE(worst, 2);
        }
    }
}

/// A mono stream of three frames whose first granule holds a value of 1 at `line`, in a block of the
/// given type (window switching for 2), mixed or not; everything after it is silent.
std::vector<uint8_t> MonoCoefficientStream(int line, int blockType, bool mixed) {
    Layer3Granule granules[2][2];
    Layer3Granule& g = granules[0][0];
    g.globalGain = 196;
    g.blockType = blockType;
    g.mixed = mixed;
    g.region0 = 15;
    g.region1 = 7;
    BitWriter main;
    OneAtLine(main, line, g.bigValues);
    g.part23 = main.Count();
    std::vector<uint8_t> stream = Layer3Frame(kMonoHeader, 1, granules, main);
    Layer3Granule silent[2][2];
    Repeat(stream, Layer3Frame(kMonoHeader, 1, silent, BitWriter()), 2);
    return stream;
}

struct MixedCase {
    const char* what;
    int line;
    /// The block that the mixed block's part holding the line must decode like.
    int blockType;
};

TEST(MPEGSynthetic, MixedBlocksDecodeTheirLongPartAsLongAndTheirShortPartAsShortBlocks) {
    // At 48 kHz lines 0 to 35 are the long part; line 36 opens short band 3, window 0.
    for (const MixedCase& c : {MixedCase{"long part", 4, 0}, MixedCase{"short part", 36, 2},
                               MixedCase{"short part, third window", 44, 2}}) {
        SCOPED_TRACE(c.what);
        const std::vector<int16_t> mixed = Interleaved(Decode(MonoCoefficientStream(c.line, 2, true)));
        const std::vector<int16_t> plain =
            Interleaved(Decode(MonoCoefficientStream(c.line, c.blockType, false)));
        EXPECT_GT(Peak(plain), 500);
        EXPECT_EQ(mixed, plain);
    }
    // Short blocks are not long blocks: the same line decodes otherwise.
    EXPECT_NE(Interleaved(Decode(MonoCoefficientStream(36, 2, false))),
              Interleaved(Decode(MonoCoefficientStream(36, 0, false))));
}

} // namespace
