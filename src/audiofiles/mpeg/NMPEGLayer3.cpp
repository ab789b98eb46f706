/*
 * Decodes Layer III frames: side information describes each granule, the main data is collected in
 * a reservoir that spans frames, and from there scale factors and Huffman-coded lines are read,
 * joined in stereo and transformed into subband samples. The reservoir, the scale factors and the
 * transform overlap persist between calls, so frames must arrive in stream order and Reset belongs
 * before a jump. Within a granule both channels must be read before stereo processing, which needs
 * the right channel's zero lines and its scale factors as positions. Constant tables, built once,
 * carry the line layouts, windows and gains.
 */
#include "audiofiles/mpeg/NMPEGLayer3.h"

#include "audiofiles/mpeg/NMPEGHuffman.h"
#include "audiofiles/mpeg/NMPEGTables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kPi = 3.14159265358979323846;
// A granule's lines: 32 subbands of 18 lines each.
constexpr int32_t kLines = 576;
/// The largest magnitude a Huffman value with escape bits reaches: 15 + 2^13 - 1.
constexpr int32_t kLargestValue = 8206;
/// Gain exponents in quarter steps, from kGainLowest up.
constexpr int32_t kGainLowest = -400;
// Exponents run from -400 to 79. The largest global gain, 255 - 210 = 45, lies inside.
constexpr int32_t kGainCount = 480;
/// Scale indices: long bands 0 to 21, then short band b of window w at 22 + 3b + w.
constexpr int32_t kShortScaleBase = 22;
// 13 short bands of 3 windows make 39 scales behind the 22 long ones, 61 in all.
constexpr int32_t kScaleCount = kShortScaleBase + 39;

/// The block kinds that the line layout depends on.
enum BlockKind { kLong = 0, kShort = 1, kMixed = 2 };

/// Where a decoded line goes and which scale it takes.
struct LineSlot {
    uint16_t destination;
    uint8_t scale;
};

// Everything that depends on neither stream nor channel, computed once and then read-only. The
// first index of layout is the rate index, version * 3 + rateIndex.
struct Tables {
    float power43[kLargestValue + 1];
    float gain[kGainCount];
    LineSlot layout[9][3][kLines];
    /// The first line of the short part of a mixed block, by rate.
    int32_t mixedLongEnd[9];
    /// IMDCT of 36 points: cos(pi/72 (2i + 19)(2k + 1)) at [k][i].
    alignas(16) float longCos[18][36];
    /// IMDCT of 12 points: cos(pi/24 (2i + 7)(2k + 1)) at [k][i].
    float shortCos[6][12];
    /// Windows of the block types 0, 1 and 3 (36 points) and of short blocks (12 points).
    alignas(16) float longWindows[4][36];
    float shortWindow[12];
    float aliasCs[8];
    float aliasCa[8];
    /// MPEG-1 intensity positions 0 to 6: the left and right weights.
    float intensityLeft[7];
    float intensityRight[7];
    /// Lower-rate intensity: io^((p + 1) / 2) by scale bit, for positions up to 63 (the 6-bit fields).
    float lowRateIntensity[2][64];

    Tables() {
        for (int32_t i = 0; i <= kLargestValue; ++i)
            power43[i] = static_cast<float>(std::pow(static_cast<double>(i), 4.0 / 3.0));
        for (int32_t i = 0; i < kGainCount; ++i)
            gain[i] = static_cast<float>(std::exp2((i + kGainLowest) / 4.0));
        for (int32_t rate = 0; rate < 9; ++rate)
            BuildLayouts(rate);
        for (int32_t k = 0; k < 18; ++k)
            for (int32_t i = 0; i < 36; ++i)
                longCos[k][i] = static_cast<float>(std::cos(kPi / 72.0 * (2 * i + 19) * (2 * k + 1)));
        for (int32_t k = 0; k < 6; ++k)
            for (int32_t i = 0; i < 12; ++i)
                shortCos[k][i] = static_cast<float>(std::cos(kPi / 24.0 * (2 * i + 7) * (2 * k + 1)));
        for (int32_t i = 0; i < 36; ++i) {
            const auto sine36 = static_cast<float>(std::sin(kPi / 36.0 * (i + 0.5)));
            longWindows[0][i] = sine36;
            // Type 1 leads from long to short blocks: a long rise, a flat top, a short fall and
            // zeros, so that its second half overlaps correctly with a short block. Type 3 below
            // is its mirror image.
            longWindows[1][i] = i < 18   ? sine36
                                : i < 24 ? 1.0f
                                : i < 30 ? static_cast<float>(std::sin(kPi / 12.0 * (i - 18 + 0.5)))
                                         : 0.0f;
            longWindows[3][i] = i < 6    ? 0.0f
                                : i < 12 ? static_cast<float>(std::sin(kPi / 12.0 * (i - 6 + 0.5)))
                                : i < 18 ? 1.0f
                                         : sine36;
            longWindows[2][i] = sine36;
        }
        for (int32_t i = 0; i < 12; ++i)
            shortWindow[i] = static_cast<float>(std::sin(kPi / 12.0 * (i + 0.5)));
        constexpr double kAlias[8] = {-0.6, -0.535, -0.33, -0.185, -0.095, -0.041, -0.0142, -0.0037};
        for (int32_t i = 0; i < 8; ++i) {
            const double root = std::sqrt(1.0 + kAlias[i] * kAlias[i]);
            // The two factors satisfy cs² + ca² = 1, so each butterfly is a rotation and keeps the
            // energy of its two lines. For -0.6 they are about 0.857 and -0.514.
            aliasCs[i] = static_cast<float>(1.0 / root);
            aliasCa[i] = static_cast<float>(kAlias[i] / root);
        }
        for (int32_t p = 0; p < 7; ++p) {
            // Position 6 would need the tangent of 90 degrees, so its limit, everything to the
            // left, is entered directly.
            if (p == 6) {
                intensityLeft[p] = 1.0f;
                intensityRight[p] = 0.0f;
                continue;
            }
            // The weights add up to 1: position 0 is fully right, and position 3, with a ratio of
            // 1, gives 0.5 to both sides.
            const double ratio = std::tan(p * kPi / 12.0);
            intensityLeft[p] = static_cast<float>(ratio / (1.0 + ratio));
            intensityRight[p] = static_cast<float>(1.0 / (1.0 + ratio));
        }
        // The base is 2^-0.25 for scale bit 0 and 2^-0.5 for 1. Position 3 has the exponent (3 +
        // 1) / 2 = 2, giving about 0.707 or 0.5.
        for (int32_t scale = 0; scale < 2; ++scale)
            for (int32_t p = 0; p < 64; ++p)
                lowRateIntensity[scale][p] =
                    static_cast<float>(std::exp2(-(scale + 1) * 0.25 * ((p + 1) / 2)));
    }

    void BuildLayouts(int32_t rate) {
        const NMPEGScaleBands& bands = kMPEGScaleBands[rate];
        // The short part of a mixed block starts at the first short band at or above line 36.
        int32_t firstShort = 0;
        while (3 * bands.shortBands[firstShort] < 36)
            ++firstShort;
        mixedLongEnd[rate] = 3 * bands.shortBands[firstShort];
        for (int32_t kind = 0; kind < 3; ++kind) {
            LineSlot* slots = layout[rate][kind];
            int32_t line = 0;
            const int32_t longEnd = kind == kLong ? kLines : kind == kMixed ? mixedLongEnd[rate] : 0;
            for (int32_t band = 0; line < longEnd; ++band) {
                // Lines behind the last long band's border still need a slot. They get the scale
                // of band 21 through the min below.
                const int32_t end =
                    std::min<int32_t>(band < 22 ? bands.longBands[band + 1] : kLines, longEnd);
                for (; line < end; ++line)
                    slots[line] = {static_cast<uint16_t>(line), static_cast<uint8_t>(std::min(band, 21))};
            }
            for (int32_t band = kind == kMixed ? firstShort : 0; kind != kLong && band < 13; ++band) {
                const int32_t start = bands.shortBands[band];
                const int32_t width = bands.shortBands[band + 1] - start;
                for (int32_t window = 0; window < 3; ++window) {
                    for (int32_t j = 0; j < width; ++j, ++line) {
                        slots[line] = {static_cast<uint16_t>(3 * (start + j) + window),
                                       static_cast<uint8_t>(kShortScaleBase + 3 * band + window)};
                    }
                }
            }
        }
    }
};

const Tables& GetTables() {
    static const Tables tables;
    return tables;
}

float Gain(int32_t quarterSteps) noexcept {
    // Four steps double the gain: 0 maps to index 400 and a gain of 1.0, 4 to 2.0. Clamping keeps
    // extreme exponents inside the table.
    const int32_t index = std::clamp(quarterSteps - kGainLowest, 0, kGainCount - 1);
    return GetTables().gain[index];
}

BlockKind KindOf(bool windowSwitching, int32_t blockType, bool mixed) noexcept {
    // The mixed flag counts only together with block type 2. Types 1 and 3 are laid out as long
    // blocks whatever the flag says.
    if (!windowSwitching || blockType != 2)
        return kLong;
    return mixed ? kMixed : kShort;
}

/// The long band that holds `line`.
int32_t LongBandOf(const NMPEGScaleBands& bands, int32_t line) noexcept {
    int32_t band = 0;
    // The search stops at band 21, which thereby also takes the lines behind the last border.
    while (band < 21 && bands.longBands[band + 1] <= line)
        ++band;
    return band;
}

} // namespace

NMPEGLayer3::NMPEGLayer3() noexcept {
    // Both calls are made for their side effect: they build the shared tables and all Huffman
    // decoders now, so that the first frame does not have to wait for them.
    GetTables();
    NMPEGHuffmanDecoder::Pairs(0);
    Reset();
}

// After this the next granule overlaps with silence, and a frame that points back into earlier
// main data finds zeros there.
void NMPEGLayer3::Reset() noexcept {
    std::memset(reservoir_, 0, sizeof reservoir_);
    reservoirFill_ = 0;
    std::memset(overlap_, 0, sizeof overlap_);
    std::memset(scales_, 0, sizeof scales_);
}

bool NMPEGLayer3::ReadSideInfo(const NMPEGHeader& header, const uint8_t* body, int32_t bodyBytes,
                               SideInfo& side) noexcept {
    // The size is checked once here, so the reads below need no check. Nothing has been written to
    // side when this fails.
    if (bodyBytes < header.SideInfoBytes())
        return false;
    NMPEGBitReader reader(body);
    const int32_t channels = header.ChannelCount();
    const bool mpeg1 = header.version == 0;
    side.mainDataBegin = static_cast<int32_t>(reader.Read(mpeg1 ? 9 : 8));
    // Skips the private bits, whose number pads the side information to whole bytes. For MPEG-1
    // mono, 9 + 5 + 4 bits and two granules of 59 make 136 bits, the 17 bytes of SideInfoBytes.
    reader.Skip(mpeg1 ? (channels == 1 ? 5 : 3) : (channels == 1 ? 1 : 2));
    // The lower rates have no share flags. The && then skips the read as well, so no bit is
    // consumed.
    for (int32_t ch = 0; ch < channels; ++ch)
        for (int32_t group = 0; group < 4; ++group)
            side.shareScales[ch][group] = mpeg1 && reader.ReadFlag();
    for (int32_t gr = 0; gr < (mpeg1 ? 2 : 1); ++gr) {
        for (int32_t ch = 0; ch < channels; ++ch) {
            Granule& g = side.granules[gr][ch];
            g.part23Length = static_cast<int32_t>(reader.Read(12));
            // The field can claim up to 511 pairs, but 288 already fill the 576 lines. The cap
            // keeps layout and line indices in range.
            g.bigValues = std::min<int32_t>(static_cast<int32_t>(reader.Read(9)), kLines / 2);
            g.globalGain = static_cast<int32_t>(reader.Read(8));
            g.scaleCompress = static_cast<int32_t>(reader.Read(mpeg1 ? 4 : 9));
            g.windowSwitching = reader.ReadFlag();
            // Both branches consume 22 bits, so the fields behind them sit at the same place
            // either way.
            if (g.windowSwitching) {
                g.blockType = static_cast<int32_t>(reader.Read(2));
                g.mixed = reader.ReadFlag();
                g.tables[0] = static_cast<int32_t>(reader.Read(5));
                g.tables[1] = static_cast<int32_t>(reader.Read(5));
                // The stream names just two tables here. The second region runs to the last line,
                // which leaves the third one empty.
                g.tables[2] = 0;
                for (int32_t w = 0; w < 3; ++w)
                    g.subblockGain[w] = static_cast<int32_t>(reader.Read(3));
                // Type 0 cannot be signalled with window switching; such a granule is taken as long.
                if (g.blockType == 0)
                    g.windowSwitching = false;
                // ReadSpectrum uses these counts only when the switching flag was dropped above
                // for type 0: 7 then ends the first region at long band 8, and 36 pushes the
                // second to the last border.
                g.region0 = g.blockType == 2 && !g.mixed ? 8 : 7;
                g.region1 = 36;
            } else {
                g.blockType = 0;
                g.mixed = false;
                for (int32_t t = 0; t < 3; ++t)
                    g.tables[t] = static_cast<int32_t>(reader.Read(5));
                g.subblockGain[0] = g.subblockGain[1] = g.subblockGain[2] = 0;
                g.region0 = static_cast<int32_t>(reader.Read(4));
                g.region1 = static_cast<int32_t>(reader.Read(3));
            }
            // The lower rates imply pre-emphasis by the compression value, except in the intensity-coded
            // channel, whose compression is read otherwise.
            g.preflag =
                mpeg1 ? reader.ReadFlag() : g.scaleCompress >= 500 && !(ch == 1 && header.IntensityStereo());
            g.scaleShift = reader.ReadFlag();
            g.quadTable = static_cast<int32_t>(reader.Read(1));
        }
    }
    return true;
}

// Moves the tail that this frame still needs to the front and appends the new bytes, so the
// frame's main data always starts at bit 0. With 1000 bytes held, a mainDataBegin of 200 and 300
// new bytes, the last 200 move to the front and the fill becomes 500.
int32_t NMPEGLayer3::AppendMainData(const uint8_t* data, int32_t bytes, int32_t mainDataBegin) noexcept {
    // The frame's main data begins mainDataBegin bytes back. When fewer are held (at the start of a stream
    // or after a seek), the buffer's front stays as it is and the frame decodes from it all the same.
    if (reservoirFill_ >= mainDataBegin)
        std::memmove(reservoir_, reservoir_ + reservoirFill_ - mainDataBegin,
                     static_cast<size_t>(mainDataBegin));
    // A negative byte count becomes 0, and data beyond the reservoir's capacity is dropped.
    const int32_t count = std::clamp(bytes, 0, kReservoirBytes - mainDataBegin);
    std::memcpy(reservoir_ + mainDataBegin, data, static_cast<size_t>(count));
    reservoirFill_ = mainDataBegin + count;
    // Zeroing the rest gives reads behind the fill defined zeros instead of bits of older frames.
    std::memset(reservoir_ + reservoirFill_, 0, sizeof reservoir_ - static_cast<size_t>(reservoirFill_));
    return reservoirFill_;
}

// Updates the reservoir without decoding, so that a following frame finds the main data it points
// back to. Scale factors and overlap stay as they were, and a body too short for its side
// information leaves the reservoir unchanged.
void NMPEGLayer3::FillReservoir(const NMPEGHeader& header, const uint8_t* body, int32_t bodyBytes) noexcept {
    SideInfo side;
    if (!ReadSideInfo(header, body, bodyBytes, side))
        return;
    const int32_t sideBytes = header.SideInfoBytes();
    AppendMainData(body + sideBytes, bodyBytes - sideBytes, side.mainDataBegin);
}

void NMPEGLayer3::ReadScaleFactors(const NMPEGHeader& header, int32_t granule, int32_t channel,
                                   const SideInfo& side, NMPEGBitReader& reader) noexcept {
    const Granule& g = side.granules[granule][channel];
    ScaleFactors& sf = scales_[channel];
    // The block kind decides how many factors the stream holds, so the bits consumed here must
    // follow it exactly or the Huffman data would be read from the wrong place.
    const BlockKind kind = KindOf(g.windowSwitching, g.blockType, g.mixed);
    if (header.version == 0) {
        const int32_t bits0 = kMPEGScaleFactorBits[g.scaleCompress][0];
        const int32_t bits1 = kMPEGScaleFactorBits[g.scaleCompress][1];
        std::memset(sf.longLimit, 7, sizeof sf.longLimit);
        std::memset(sf.shortLimit, 7, sizeof sf.shortLimit);
        if (kind != kLong) {
            int32_t firstShort = 0;
            if (kind == kMixed) {
                for (int32_t band = 0; band < 8; ++band)
                    sf.longBands[band] = static_cast<uint8_t>(reader.Read(bits0));
                // The 8 long bands stand in for the first three short bands, so the short factors
                // start at band 3.
                firstShort = 3;
            }
            for (int32_t band = firstShort; band < 12; ++band)
                for (int32_t w = 0; w < 3; ++w)
                    sf.shortBands[band][w] = static_cast<uint8_t>(reader.Read(band < 6 ? bits0 : bits1));
            // The last short band has no factor in the stream. It is set to 0 so that none is left
            // over from a lower-rate frame.
            sf.shortBands[12][0] = sf.shortBands[12][1] = sf.shortBands[12][2] = 0;
            return;
        }
        constexpr int32_t kGroupStart[5] = {0, 6, 11, 16, 21};
        for (int32_t group = 0; group < 4; ++group) {
            // Shared factors are not sent again. Skipping the group keeps what granule 0 stored in
            // scales_, which is why that array must not be cleared between granules.
            if (granule == 1 && side.shareScales[channel][group])
                continue;
            for (int32_t band = kGroupStart[group]; band < kGroupStart[group + 1]; ++band)
                sf.longBands[band] = static_cast<uint8_t>(reader.Read(group < 2 ? bits0 : bits1));
        }
        sf.longBands[21] = 0;
        return;
    }

    // The lower rates: four groups of bands whose field widths come from the compression value.
    int32_t bits[4] = {0, 0, 0, 0};
    int32_t tableClass = 0;
    const int32_t compress = g.scaleCompress;
    if (channel == 1 && header.IntensityStereo()) {
        // The lowest bit selects the intensity base and the other eight code the widths. A value
        // of 100 gives widths 2, 4 and 4: 100 / 36 = 2, and the remaining 28 splits into 4 * 6 +
        // 4.
        const int32_t value = compress >> 1;
        sf.intensityScale = (compress & 1) != 0;
        if (value < 180) {
            bits[0] = value / 36;
            bits[1] = value % 36 / 6;
            bits[2] = value % 36 % 6;
            tableClass = 3;
        } else if (value < 244) {
            const int32_t v = value - 180;
            bits[0] = v % 64 >> 4;
            bits[1] = v % 16 >> 2;
            bits[2] = v % 4;
            tableClass = 4;
        } else {
            const int32_t v = value - 244;
            bits[0] = v / 3;
            bits[1] = v % 3;
            tableClass = 5;
        }
    } else if (compress < 400) {
        // A compression of 399 gives widths 4, 4, 3 and 3: 399 >> 4 is 24, and its low four bits
        // are 15.
        bits[0] = (compress >> 4) / 5;
        bits[1] = (compress >> 4) % 5;
        bits[2] = (compress & 15) >> 2;
        bits[3] = compress & 3;
    } else if (compress < 500) {
        const int32_t v = compress - 400;
        bits[0] = (v >> 2) / 5;
        bits[1] = (v >> 2) % 5;
        bits[2] = v & 3;
        tableClass = 1;
    } else {
        const int32_t v = compress - 500;
        bits[0] = v / 3;
        bits[1] = v % 3;
        tableClass = 2;
    }
    // The groups may not cover each band, and a width of 0 reads nothing. Clearing gives such
    // bands factor 0, and limit 0 keeps intensity decoding away from them.
    std::memset(sf.longBands, 0, sizeof sf.longBands);
    std::memset(sf.shortBands, 0, sizeof sf.shortBands);
    std::memset(sf.longLimit, 0, sizeof sf.longLimit);
    std::memset(sf.shortLimit, 0, sizeof sf.shortLimit);
    const uint8_t* counts = kMPEGLowRateBandCounts[tableClass][kind];
    int32_t longBand = 0;
    int32_t shortBand = kind == kMixed ? 3 : 0;
    for (int32_t group = 0; group < 4; ++group) {
        const int32_t width = std::min(bits[group], 8);
        // The all-ones value marks an illegal intensity position: with 3 bits the limit is 7, so 0
        // to 6 are accepted. Width 0 gives limit 0, which accepts none.
        const auto limit = static_cast<uint8_t>((1 << width) - 1);
        const bool longGroup = kind == kLong || (kind == kMixed && group == 0);
        if (longGroup) {
            for (int32_t i = 0; i < counts[group] && longBand < 22; ++i, ++longBand) {
                sf.longBands[longBand] = static_cast<uint8_t>(reader.Read(width));
                sf.longLimit[longBand] = limit;
            }
        } else {
            // The count covers single factors and a band takes three of them, one per window. The
            // second condition guards the arrays.
            for (int32_t i = 0; i < counts[group] / 3 && shortBand < 13; ++i, ++shortBand) {
                for (int32_t w = 0; w < 3; ++w) {
                    sf.shortBands[shortBand][w] = static_cast<uint8_t>(reader.Read(width));
                    sf.shortLimit[shortBand][w] = limit;
                }
            }
        }
    }
}

void NMPEGLayer3::ReadSpectrum(const Granule& g, const ScaleFactors& sf, NMPEGBitReader& reader,
                               int32_t endBit, Spectrum& spectrum) noexcept {
    const Tables& tables = GetTables();
    const NMPEGScaleBands& bands = kMPEGScaleBands[rateIndex_];
    const BlockKind kind = KindOf(g.windowSwitching, g.blockType, g.mixed);
    const LineSlot* layout = tables.layout[rateIndex_][kind];

    float scale[kScaleCount];
    // A scale factor step lowers the level by 2 or 4 quarter steps, a factor of 2^-0.5 or 2^-1.
    const int32_t shift = g.scaleShift ? 4 : 2;
    // A global gain of 210 means 1.0. With factor 3, shift 2 and no pre-emphasis, the exponent is
    // -6 quarter steps, a gain of about 0.354.
    const int32_t base = g.globalGain - 210;
    for (int32_t band = 0; band < 22; ++band) {
        const int32_t boost = g.preflag ? kMPEGPreemphasis[band] : 0;
        scale[band] = Gain(base - shift * (sf.longBands[band] + boost));
    }
    // One unit of subblock gain takes off 8 quarter steps, which divides that window by 4.
    // Pre-emphasis does not apply to short bands.
    for (int32_t band = 0; band < 13; ++band)
        for (int32_t w = 0; w < 3; ++w)
            scale[kShortScaleBase + 3 * band + w] =
                Gain(base - 8 * g.subblockGain[w] - shift * sf.shortBands[band][w]);

    float* lines = spectrum.lines;
    // The loops below write just the non-zero lines, so the others must already be 0.
    std::memset(lines, 0, sizeof spectrum.lines);

    // The big-values part: up to three regions, each with its own pair book.
    const int32_t bigEnd = g.bigValues * 2;
    int32_t regionEnd[3];
    // Window-switched granules carry no region sizes. Their first border is fixed: short band 3
    // for type 2, long band 8 otherwise.
    if (g.windowSwitching) {
        regionEnd[0] = g.blockType == 2 ? 3 * bands.shortBands[3] : bands.longBands[8];
        regionEnd[1] = kLines;
    } else {
        // The fields hold band counts less one: 7 and 4 end the regions at bands 8 and 13. Large
        // sums are held at 22, the last border.
        regionEnd[0] = bands.longBands[std::min(g.region0 + 1, 22)];
        regionEnd[1] = bands.longBands[std::min(g.region0 + g.region1 + 2, 22)];
    }
    regionEnd[2] = kLines;
    int32_t line = 0;
    for (int32_t region = 0; region < 3; ++region) {
        // The region never ends before the line already reached, nor behind the big values. A
        // region left without lines is passed over.
        const int32_t end = std::min(std::max(regionEnd[region], line), bigEnd);
        const NMPEGHuffmanBook& book = kMPEGPairBooks[g.tables[region]];
        // A table without a book consumes no bits. Its lines stay zero, but they still count
        // towards the position.
        if (book.rows == 0) {
            line = std::max(line, end);
            continue;
        }
        const NMPEGHuffmanDecoder& decoder = NMPEGHuffmanDecoder::Pairs(g.tables[region]);
        const int32_t linbits = book.linbits;
        // A damaged granule may claim more values than its bits hold; its decoding stops at its end.
        for (; line < end && reader.Position() <= endBit; line += 2) {
            const int32_t symbol = decoder.Decode(reader);
            int32_t values[2] = {symbol >> 4, symbol & 15};
            for (int32_t i = 0; i < 2; ++i) {
                int32_t value = values[i];
                // A zero has no sign bit in the stream, so reading one here would shift all that
                // follows.
                if (value == 0)
                    continue;
                // The escape bits come before the sign and belong to this value alone: 15 with 9
                // in the escape field gives 24. Both values of a pair are finished in turn, x
                // before y.
                if (value == 15 && linbits > 0)
                    value += static_cast<int32_t>(reader.Read(linbits));
                const float magnitude = tables.power43[value];
                const LineSlot slot = layout[line + i];
                lines[slot.destination] = (reader.ReadFlag() ? -magnitude : magnitude) * scale[slot.scale];
            }
        }
    }
    // If decoding stopped early, the remaining claimed lines count as zeros. The count-1 loop then
    // also finds the bits used up.
    line = std::max(line, bigEnd);

    // The count-1 part: quadruples of 0 and ±1 until the granule's bits or its lines end. A quadruple that
    // ran over the end of the bits is not taken.
    const NMPEGHuffmanDecoder& quads = NMPEGHuffmanDecoder::Quads(g.quadTable);
    while (line + 4 <= kLines && reader.Position() < endBit) {
        const int32_t start = reader.Position();
        const int32_t symbol = quads.Decode(reader);
        float values[4];
        for (int32_t i = 0; i < 4; ++i) {
            // The highest of the four bits belongs to the lowest line, and the sign bits follow
            // the code word in the same order, for set values only.
            const bool set = (symbol >> (3 - i) & 1) != 0;
            values[i] = !set ? 0.0f : reader.ReadFlag() ? -1.0f : 1.0f;
        }
        if (reader.Position() > endBit) {
            reader.SetPosition(start);
            break;
        }
        for (int32_t i = 0; i < 4; ++i) {
            if (values[i] != 0.0f) {
                const LineSlot slot = layout[line + i];
                lines[slot.destination] = values[i] * scale[slot.scale];
            }
        }
        line += 4;
    }

    // The lines that may be non-zero, in transform order, as whole subbands.
    int32_t end = line;
    if (kind != kLong && line > (kind == kMixed ? tables.mixedLongEnd[rateIndex_] : 0)) {
        int32_t band = 0;
        while (band < 12 && 3 * bands.shortBands[band + 1] < line)
            ++band;
        end = 3 * bands.shortBands[band + 1];
    }
    // Rounds up to whole subbands: 20 lines become 36.
    spectrum.end = std::min((end + 17) / 18 * 18, kLines);
}

// Turns the coded pair back into left and right in place, band by band. The right channel's silent
// upper bands are taken as intensity coded, and their scale factors are then positions rather than
// gains.
void NMPEGLayer3::Stereo(const NMPEGHeader& header, const Granule& right) noexcept {
    const Tables& tables = GetTables();
    const NMPEGScaleBands& bands = kMPEGScaleBands[rateIndex_];
    float* left = spectra_[0].lines;
    float* rightLines = spectra_[1].lines;
    const bool midSide = header.MidSideStereo();
    const bool intensity = header.IntensityStereo();
    const ScaleFactors& sf = scales_[1];
    const bool mpeg1 = header.version == 0;

    // Applies the stereo processing to `count` lines from `start`, `stride` apart, of one band whose
    // intensity position is `position` (negative: no intensity). A position of `limit` or more is illegal:
    // the band is then coded as without intensity.
    const auto process = [&](int32_t start, int32_t count, int32_t stride, int32_t position, int32_t limit) {
        if (intensity && position >= 0 && position < limit) {
            float l = 0.0f;
            float r = 0.0f;
            if (mpeg1) {
                l = tables.intensityLeft[position];
                r = tables.intensityRight[position];
            } else {
                // Odd positions weaken the left side and even ones the right, while 0 leaves both
                // at full level. With scale bit 0, position 3 gives 0.707 left and 1 right,
                // position 4 the reverse.
                const float weight = tables.lowRateIntensity[sf.intensityScale ? 1 : 0][position & 63];
                l = position == 0 || (position & 1) == 0 ? 1.0f : weight;
                r = position != 0 && (position & 1) == 0 ? weight : 1.0f;
            }
            // In an intensity band the left channel holds the common signal, and the right lines,
            // zero until now, are overwritten with their share.
            for (int32_t i = 0, k = start; i < count; ++i, k += stride) {
                const float m = left[k];
                left[k] = m * l;
                rightLines[k] = m * r;
            }
            return;
        }
        if (!midSide)
            return;
        // The factor 1/√2 keeps the energy: a middle of 1 and a side of 0 give 0.707 on both
        // sides.
        constexpr float kRoot = 0.70710678118654752f;
        for (int32_t i = 0, k = start; i < count; ++i, k += stride) {
            const float m = left[k];
            const float s = rightLines[k];
            left[k] = (m + s) * kRoot;
            rightLines[k] = (m - s) * kRoot;
        }
    };

    const BlockKind kind = KindOf(right.windowSwitching, right.blockType, right.mixed);
    const int32_t mixedEnd = kind == kMixed ? tables.mixedLongEnd[rateIndex_] : 0;
    int32_t firstShort = 0;
    while (kind == kMixed && 3 * bands.shortBands[firstShort] < mixedEnd)
        ++firstShort;
    bool shortPartSilent = true;
    if (kind != kLong) {
        for (int32_t w = 0; w < 3; ++w) {
            // The short bands above the right channel's last non-zero band of this window are intensity
            // coded.
            int32_t bound = firstShort;
            // The search must precede the processing of this window, which fills the right lines.
            // The windows occupy separate lines, so handling one does not disturb the search in
            // the next.
            for (int32_t band = 12; band >= firstShort; --band) {
                const int32_t start = bands.shortBands[band];
                const int32_t width = bands.shortBands[band + 1] - start;
                bool nonzero = false;
                for (int32_t j = 0; j < width && !nonzero; ++j)
                    nonzero = rightLines[3 * (start + j) + w] != 0.0f;
                if (nonzero) {
                    bound = band + 1;
                    shortPartSilent = false;
                    break;
                }
            }
            for (int32_t band = firstShort; band < 13; ++band) {
                const int32_t start = bands.shortBands[band];
                const int32_t width = bands.shortBands[band + 1] - start;
                // Band 12 has no transmitted factor of its own, so it borrows the position of band
                // 11.
                const int32_t source = std::min(band, 11);
                const int32_t position = band >= bound ? sf.shortBands[source][w] : -1;
                process(3 * start + w, width, 3, position, mpeg1 ? 7 : sf.shortLimit[source][w]);
            }
        }
    }
    if (kind == kShort)
        return;
    const int32_t longEnd = kind == kMixed ? mixedEnd : kLines;
    int32_t last = longEnd;
    // The scan starts at the end of the long part, so right lines already filled in a mixed
    // block's short part cannot mislead it.
    while (last > 0 && rightLines[last - 1] == 0.0f)
        --last;
    // With a short part that carries sound, the long part of a mixed block is not intensity coded.
    const int32_t bound = kind == kMixed && !shortPartSilent ? 22
                          : last == 0                        ? 0
                                                             : LongBandOf(bands, last - 1) + 1;
    // A bound of 22 lies above each long band, so no position is used and at most mid/side
    // decoding remains. The last band is cut at the end of the long part.
    for (int32_t band = 0; band < 22 && bands.longBands[band] < longEnd; ++band) {
        const int32_t start = bands.longBands[band];
        const int32_t end = std::min<int32_t>(band == 21 ? kLines : bands.longBands[band + 1], longEnd);
        // Band 21 likewise borrows the position of band 20, the last one transmitted.
        const int32_t source = std::min(band, 20);
        const int32_t position = band >= bound ? sf.longBands[source] : -1;
        process(start, end - start, 1, position, mpeg1 ? 7 : sf.longLimit[source]);
    }
}

// Takes one channel's lines through alias reduction, optional gains and an inverse MDCT per
// subband, then adds the tail of the previous granule. It needs spectra_[channel].end to cover the
// non-zero lines, since subbands behind it are treated as silent.
void NMPEGLayer3::Transform(int32_t channel, const Granule& g, float* output, int32_t subbands,
                            const float* lineGains) noexcept {
    const Tables& tables = GetTables();
    float* lines = spectra_[channel].lines;
    const BlockKind kind = KindOf(g.windowSwitching, g.blockType, g.mixed);
    int32_t active = spectra_[channel].end / 18;

    // Alias reduction across subband boundaries: all of them for long blocks, the first for mixed ones.
    if (kind != kShort) {
        // The last butterfly reaches one subband beyond the active ones: with 3 active, boundaries
        // 1 to 3 are processed. With all 32 active there are just 31.
        const int32_t boundaries = kind == kMixed ? 1 : std::min(active + 1, 32) - 1;
        for (int32_t b = 1; b <= boundaries; ++b) {
            float* low = lines + 18 * b - 1;
            float* high = lines + 18 * b;
            for (int32_t i = 0; i < 8; ++i) {
                const float a = low[-i];
                const float c = high[i];
                low[-i] = a * tables.aliasCs[i] - c * tables.aliasCa[i];
                high[i] = c * tables.aliasCs[i] + a * tables.aliasCa[i];
            }
        }
        // Alias reduction has spread sound into the next subband, so the count grows to include
        // it. A mixed block needs its two long subbands.
        active = kind == kLong ? std::min(active + 1, 32) : active > 0 ? std::max(active, 2) : 0;
    }
    if (lineGains) {
        // The gains act on lines in transform order, after alias reduction and before the IMDCT.
        for (int32_t i = 0; i < kLines; ++i)
            lines[i] *= lineGains[i];
        active = 32;
    }

    for (int32_t sb = 0; sb < subbands; ++sb) {
        float* overlap = overlap_[channel][sb];
        float z[36];
        const float* x = lines + 18 * sb;
        const bool longBlock = kind == kLong || (kind == kMixed && sb < 2);
        // A silent subband skips the transform but not the overlap below, since the previous
        // granule's tail must still be output.
        if (sb >= active) {
            std::memset(z, 0, sizeof z);
        } else if (longBlock) {
            for (int32_t i = 0; i < 36; ++i)
                z[i] = 0.0f;
            for (int32_t k = 0; k < 18; ++k) {
                const float value = x[k];
                const float* row = tables.longCos[k];
                for (int32_t i = 0; i < 36; ++i)
                    z[i] += value * row[i];
            }
            // The two long subbands of a mixed block take the normal window, although the
            // granule's type is 2.
            const float* window = tables.longWindows[kind == kMixed ? 0 : g.blockType];
            for (int32_t i = 0; i < 36; ++i)
                z[i] *= window[i];
        } else {
            std::memset(z, 0, sizeof z);
            for (int32_t w = 0; w < 3; ++w) {
                float y[12] = {};
                for (int32_t k = 0; k < 6; ++k) {
                    // Picks the six lines of one window out of the interleaved order that the
                    // layout produced.
                    const float value = x[3 * k + w];
                    for (int32_t i = 0; i < 12; ++i)
                        y[i] += value * tables.shortCos[k][i];
                }
                // The three 12-point windows start at 6, 12 and 18 and overlap by half. Points 0
                // to 5 and 30 to 35 of the 36 stay zero.
                for (int32_t i = 0; i < 12; ++i)
                    z[6 + 6 * w + i] += y[i] * tables.shortWindow[i];
            }
        }
        // Every second sample of the odd subbands is negated, undoing the frequency inversion of
        // the filter bank. The overlap is stored without this sign, which is applied on output.
        const float sign = (sb & 1) != 0 ? -1.0f : 1.0f;
        for (int32_t t = 0; t < 18; ++t) {
            const float value = z[t] + overlap[t];
            output[t * 32 + sb] = (t & 1) != 0 ? value * sign : value;
            // The second half waits for the next granule. It must be stored after the old overlap
            // at t has been used.
            overlap[t] = z[t + 18];
        }
    }
}

void NMPEGLayer3::DecodeFrame(const NMPEGHeader& header, const uint8_t* body, int32_t bodyBytes,
                              NMPEGSubbandBlock& block, int32_t firstSlot, int32_t subbands,
                              const float* lineGains) noexcept {
    // Gives 0 to 8, three rates for each version: version 1 with rate index 2 is 5. ReadSpectrum
    // and Stereo rely on it, so it is set before them.
    rateIndex_ = header.version * 3 + header.rateIndex;
    const int32_t channels = header.ChannelCount();
    const int32_t granules = header.version == 0 ? 2 : 1;
    SideInfo side;
    if (!ReadSideInfo(header, body, bodyBytes, side)) {
        // A frame without complete side information plays out the stored overlap, which keeps the
        // output at its full length. Its main data does not reach the reservoir.
        Flush(channels, block, firstSlot, granules, subbands);
        return;
    }
    const int32_t sideBytes = header.SideInfoBytes();
    const int32_t fill = AppendMainData(body + sideBytes, bodyBytes - sideBytes, side.mainDataBegin);
    const int32_t totalBits = fill * 8;

    NMPEGBitReader reader(reservoir_);
    int32_t granuleStart = 0;
    for (int32_t gr = 0; gr < granules; ++gr) {
        for (int32_t ch = 0; ch < channels; ++ch) {
            const Granule& g = side.granules[gr][ch];
            // The bounds follow from the lengths in the side information, not from where the
            // reader stopped. An error or unused bits in one granule thus do not move the next,
            // and claims beyond the held data are cut.
            const int32_t endBit = std::min(granuleStart + g.part23Length, totalBits);
            reader.SetPosition(std::min(granuleStart, totalBits));
            ReadScaleFactors(header, gr, ch, side, reader);
            if (reader.Position() > endBit)
                reader.SetPosition(endBit);
            ReadSpectrum(g, scales_[ch], reader, endBit, spectra_[ch]);
            granuleStart += g.part23Length;
        }
        if (channels == 2 && header.mode == NMPEGHeader::kJointStereo && header.modeExtension != 0) {
            // Runs once per granule, after both channels' spectra are read and before either is
            // transformed. The right granule's block type describes the bands for both.
            Stereo(header, side.granules[gr][1]);
            // Stereo decoding can put sound into either channel as far as the longer one reaches.
            // Without a common end, Transform would drop the right lines just created by
            // intensity.
            const int32_t end = std::max(spectra_[0].end, spectra_[1].end);
            spectra_[0].end = spectra_[1].end = end;
        }
        for (int32_t ch = 0; ch < channels; ++ch) {
            // Each granule fills 18 slots of 32 subbands, so the second starts 576 floats behind
            // the first.
            float* output = block.samples[ch] + (firstSlot + 18 * gr) * 32;
            Transform(ch, side.granules[gr][ch], output, subbands, lineGains);
        }
    }
}

// Outputs the stored second halves as if silence followed, with the same sign pattern as
// Transform. The first granule empties the overlap, so a second one is pure silence.
void NMPEGLayer3::Flush(int32_t channels, NMPEGSubbandBlock& block, int32_t firstSlot, int32_t granules,
                        int32_t subbands) noexcept {
    for (int32_t gr = 0; gr < granules; ++gr) {
        for (int32_t ch = 0; ch < channels; ++ch) {
            float* output = block.samples[ch] + (firstSlot + 18 * gr) * 32;
            for (int32_t sb = 0; sb < subbands; ++sb) {
                const float sign = (sb & 1) != 0 ? -1.0f : 1.0f;
                for (int32_t t = 0; t < 18; ++t) {
                    const float value = overlap_[ch][sb][t];
                    output[t * 32 + sb] = (t & 1) != 0 ? value * sign : value;
                    overlap_[ch][sb][t] = 0.0f;
                }
            }
        }
    }
}
