#include "audiofiles/mpeg/NMPEGLayer12.h"

#include "audiofiles/mpeg/NMPEGBitReader.h"
#include "audiofiles/mpeg/NMPEGTables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int32_t kSubbands = NMPEGSubbandBlock::kSubbands;

struct Tables {
    /// 2^(1 - n/3): the scale factors 0 to 62; 63 is not defined and silences its subband.
    float scale[64];
    // Three steps halve the scale: index 0 gives 2.0, index 3 gives 1.0 and index 6 gives 0.5.
    Tables() {
        for (int32_t n = 0; n < 63; ++n)
            scale[n] = static_cast<float>(std::exp2(1.0 - n / 3.0));
        scale[63] = 0.0f;
    }
};

const Tables& GetTables() {
    static const Tables tables;
    return tables;
}

/// A quantised value of `levels` steps, code `code`, as a fraction of the scale: (2 code + 1 - levels) /
/// levels.
float Dequantise(uint32_t code, int32_t levels) noexcept {
    // For 3 levels the codes 0, 1 and 2 give -2/3, 0 and 2/3. The all-ones code, 3 here, lies
    // outside the levels and is clamped to the highest one.
    return static_cast<float>(2 * static_cast<int32_t>(std::min<uint32_t>(code, levels - 1)) + 1 - levels) /
           static_cast<float>(levels);
}

/// The bits of one sample of an ungrouped class: levels = 2^bits - 1.
int32_t SampleBits(int32_t levels) noexcept {
    int32_t bits = 0;
    // The loop finds the first width that covers the levels: 7 gives 3 bits, 65535 gives 16.
    while ((1 << bits) - 1 < levels)
        ++bits;
    return bits;
}

/// Subbands coded per channel below this bound; above it one sample serves both channels.
int32_t StereoBound(const NMPEGHeader& header, int32_t limit) noexcept {
    // Both decoders replace this result for mono by their full limit, as a bound of 0 would mark
    // every subband as shared.
    if (header.ChannelCount() == 1)
        return 0;
    if (header.mode != NMPEGHeader::kJointStereo)
        return limit;
    // Mode extensions 0 to 3 give bounds of 4, 8, 12 and 16, capped where the table codes fewer
    // subbands.
    return std::min(4 * (header.modeExtension + 1), limit);
}

/// The allocation table of a Layer II frame.
const NMPEGAllocationTable& AllocationTable(const NMPEGHeader& header) noexcept {
    if (header.version != 0)
        return kMPEGAllocationTables[4];
    // The choice depends on the rate per channel: 192 kbit/s in stereo counts as 96.
    const int32_t perChannel = header.BitRate() / 1000 / header.ChannelCount();
    const int32_t rate = header.SampleRate();
    // The order of the tests matters, as low rates are taken out first. After that, 96 kbit/s per
    // channel selects table 0 at 48000 Hz but table 1 at 44100 Hz.
    if (perChannel <= 48)
        return kMPEGAllocationTables[rate == 32000 ? 3 : 2];
    if (rate == 48000 || perChannel <= 80)
        return kMPEGAllocationTables[0];
    return kMPEGAllocationTables[1];
}

} // namespace

void NMPEGDecodeLayer1(const NMPEGHeader& header, const uint8_t* body, int32_t bodyBytes,
                       NMPEGSubbandBlock& block, int32_t firstSlot) noexcept {
    const Tables& tables = GetTables();
    NMPEGBitReader reader(body);
    const int32_t channels = header.ChannelCount();
    const int32_t bound = channels == 1 ? kSubbands : StereoBound(header, kSubbands);
    int32_t allocation[2][kSubbands] = {};
    float scale[2][kSubbands] = {};
    for (int32_t sb = 0; sb < kSubbands; ++sb) {
        for (int32_t ch = 0; ch < channels; ++ch) {
            // Above the bound the stream holds one allocation for both channels. It is copied to
            // the second channel so that the scale factor pass still reads a factor for each.
            if (sb < bound || ch == 0)
                allocation[ch][sb] = static_cast<int32_t>(reader.Read(4));
            else
                allocation[ch][sb] = allocation[0][sb];
            // 15 is not a valid allocation.
            if (allocation[ch][sb] == 15)
                allocation[ch][sb] = 0;
        }
    }
    // Scale factors follow the complete allocation list, and a subband without allocation has none
    // in the stream. Reading one for it would shift everything behind it.
    for (int32_t sb = 0; sb < kSubbands; ++sb)
        for (int32_t ch = 0; ch < channels; ++ch)
            if (allocation[ch][sb] != 0)
                scale[ch][sb] = tables.scale[reader.Read(6)];
    const int32_t endBit = bodyBytes * 8;
    for (int32_t slot = 0; slot < 12; ++slot) {
        float* out[2] = {block.samples[0] + (firstSlot + slot) * kSubbands,
                         block.samples[1] + (firstSlot + slot) * kSubbands};
        for (int32_t sb = 0; sb < kSubbands; ++sb) {
            // Above the bound one sample serves both channels, each with its own scale factor.
            const bool shared = sb >= bound;
            for (int32_t ch = 0; ch < (shared ? 1 : channels); ++ch) {
                // Allocation n means n + 1 bits, so 1 gives 2-bit samples with 3 levels.
                // Allocation 0 yields 1 here, which the test below takes as silence.
                const int32_t bits = allocation[ch][sb] + 1;
                float fraction = 0.0f;
                if (bits > 1 && reader.Position() < endBit)
                    fraction = Dequantise(reader.Read(bits), (1 << bits) - 1);
                // Writing also happens for silent or cut-off samples, with a fraction of 0. The
                // slots therefore need no clearing beforehand, unlike in Layer II.
                for (int32_t target = ch; target < (shared ? channels : ch + 1); ++target)
                    out[target][sb] = fraction * scale[target][sb];
            }
        }
    }
}

void NMPEGDecodeLayer2(const NMPEGHeader& header, const uint8_t* body, int32_t bodyBytes,
                       NMPEGSubbandBlock& block) noexcept {
    const Tables& tables = GetTables();
    const NMPEGAllocationTable& table = AllocationTable(header);
    NMPEGBitReader reader(body);
    const int32_t channels = header.ChannelCount();
    const int32_t limit = table.limit;
    const int32_t bound = channels == 1 ? limit : StereoBound(header, limit);
    int32_t levels[2][kSubbands] = {};
    for (int32_t sb = 0; sb < limit; ++sb) {
        for (int32_t ch = 0; ch < channels; ++ch) {
            if (sb >= bound && ch == 1) {
                levels[1][sb] = levels[0][sb];
                continue;
            }
            const auto value = static_cast<int32_t>(reader.Read(table.allocationBits[sb]));
            // Value 0 means nothing is coded, so the rows of levels start at value 1, hence the -
            // 1.
            levels[ch][sb] = value == 0 ? 0 : kMPEGAllocationLevels[table.classRow[sb]][value - 1];
        }
    }
    int32_t selection[2][kSubbands] = {};
    // The selections of all coded subbands come before the first scale factor, so the two loops
    // cannot be merged.
    for (int32_t sb = 0; sb < limit; ++sb)
        for (int32_t ch = 0; ch < channels; ++ch)
            if (levels[ch][sb] != 0)
                selection[ch][sb] = static_cast<int32_t>(reader.Read(2));
    float scale[2][kSubbands][3] = {};
    for (int32_t sb = 0; sb < limit; ++sb) {
        for (int32_t ch = 0; ch < channels; ++ch) {
            if (levels[ch][sb] == 0)
                continue;
            float* s = scale[ch][sb];
            // The selection tells which of the frame's three parts share a factor: none, the first
            // two, all three, or the last two. It also fixes how many 6-bit fields are read.
            switch (selection[ch][sb]) {
            case 0:
                s[0] = tables.scale[reader.Read(6)];
                s[1] = tables.scale[reader.Read(6)];
                s[2] = tables.scale[reader.Read(6)];
                break;
            case 1:
                s[0] = s[1] = tables.scale[reader.Read(6)];
                s[2] = tables.scale[reader.Read(6)];
                break;
            case 2:
                s[0] = s[1] = s[2] = tables.scale[reader.Read(6)];
                break;
            default:
                s[0] = tables.scale[reader.Read(6)];
                s[1] = s[2] = tables.scale[reader.Read(6)];
                break;
            }
        }
    }
    const int32_t endBit = bodyBytes * 8;
    // Clearing comes first because the loop below skips uncoded subbands, those from limit up and
    // samples behind the end of the body. Without it, samples of an earlier block would sound
    // there.
    for (int32_t ch = 0; ch < 2; ++ch)
        std::memset(block.samples[ch], 0, sizeof block.samples[ch]);
    for (int32_t group = 0; group < 12; ++group) {
        // Twelve groups of three slots make 36 slots, and four groups share one scale factor:
        // groups 4 to 7, slots 12 to 23, take part 1.
        const int32_t part = group / 4;
        for (int32_t sb = 0; sb < limit; ++sb) {
            // Above the bound one triple serves both channels, each with its own scale factors.
            const bool shared = sb >= bound;
            for (int32_t ch = 0; ch < (shared ? 1 : channels); ++ch) {
                const int32_t count = levels[ch][sb];
                if (count == 0 || reader.Position() >= endBit)
                    continue;
                uint32_t codes[3];
                // Grouping saves bits: three values of 3 levels have 27 combinations and fit 5
                // bits instead of 6.
                if (count == 3 || count == 5 || count == 9) {
                    // Three samples in one code word of base `count`.
                    uint32_t word = reader.Read(count == 3 ? 5 : count == 5 ? 7 : 10);
                    // The first sample is the lowest digit. For 3 levels, word 14 gives 2, then 1,
                    // then 1.
                    for (uint32_t& code : codes) {
                        code = word % static_cast<uint32_t>(count);
                        word /= static_cast<uint32_t>(count);
                    }
                } else {
                    const int32_t bits = SampleBits(count);
                    for (uint32_t& code : codes)
                        code = reader.Read(bits);
                }
                for (int32_t i = 0; i < 3; ++i) {
                    const float fraction = Dequantise(codes[i], count);
                    for (int32_t target = ch; target < (shared ? channels : ch + 1); ++target)
                        block.samples[target][(3 * group + i) * kSubbands + sb] =
                            fraction * scale[target][sb][part];
                }
            }
        }
    }
}
