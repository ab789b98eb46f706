/*
 * Turns the four header bytes into indices and flags, then derives rates and sizes from them by
 * table and shift. The derived methods index the tables unchecked, so Parse must have returned
 * true first: a rateIndex of 3 would read past the base rates. Matches ignores bit rate and
 * padding, which may change from frame to frame.
 */
#include "audiofiles/mpeg/NMPEGHeader.h"

namespace {

/// kbit/s by version class (MPEG-1, then the lower rates), layer and index; 0 is free format.
constexpr int16_t kBitRates[2][3][15] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
};

constexpr int32_t kBaseRates[3] = {44100, 48000, 32000};

} // namespace

bool NMPEGHeader::Parse(const uint8_t* bytes) noexcept {
    if (!IsSync(bytes))
        return false;
    // Bit pattern 1 is reserved and falls to the default, so it rejects the header.
    switch ((bytes[1] >> 3) & 3) {
    case 3:
        version = 0;
        break;
    case 2:
        version = 1;
        break;
    case 0:
        version = 2;
        break;
    default:
        return false;
    }
    const int32_t layerBits = (bytes[1] >> 1) & 3;
    if (layerBits == 0)
        return false;
    layer = 3 - layerBits;
    if (version == 2 && layer != 2)
        return false;
    crc = (bytes[1] & 1) == 0;
    bitRateIndex = bytes[2] >> 4;
    rateIndex = (bytes[2] >> 2) & 3;
    padding = (bytes[2] & 2) != 0;
    mode = bytes[3] >> 6;
    modeExtension = (bytes[3] >> 4) & 3;
    return bitRateIndex != 0 && bitRateIndex != 15 && rateIndex != 3;
}

bool NMPEGHeader::Matches(const NMPEGHeader& other) const noexcept {
    return version == other.version && layer == other.layer && rateIndex == other.rateIndex &&
           (mode == kSingleChannel) == (other.mode == kSingleChannel);
}

int32_t NMPEGHeader::SampleRate() const noexcept {
    // Each version step halves the rate: 44100 gives 22050, then 11025.
    return kBaseRates[rateIndex] >> version;
}

int32_t NMPEGHeader::BitRate() const noexcept {
    return kBitRates[version == 0 ? 0 : 1][layer][bitRateIndex] * 1000;
}

int32_t NMPEGHeader::FrameBytes() const noexcept {
    const int64_t bitRate = BitRate();
    const int32_t rate = SampleRate();
    if (layer == 0)
        return static_cast<int32_t>((12 * bitRate / rate + (padding ? 1 : 0)) * 4);
    // A frame of 1152 samples takes 1152 / 8 = 144, one of 576 takes 72. At 128 kbit/s and 44100
    // Hz, 144 gives 417 bytes, 418 padded.
    const int32_t factor = layer == 2 && version != 0 ? 72 : 144;
    return static_cast<int32_t>(factor * bitRate / rate + (padding ? 1 : 0));
}

int32_t NMPEGHeader::SideInfoBytes() const noexcept {
    if (version == 0)
        return mode == kSingleChannel ? 17 : 32;
    return mode == kSingleChannel ? 9 : 17;
}
