#pragma once

#include <cstdint>

/// The 32-bit header that starts every MPEG audio frame, unpacked.
///
/// Versions are counted 0 MPEG-1, 1 MPEG-2 (half rates), 2 MPEG 2.5 (quarter rates); layers 0 for I, 1 for
/// II, 2 for III. A header is valid when the sync is there, version, layer, rate and bit-rate indices are
/// defined, and the bit rate is not free format; MPEG 2.5 carries only Layer III.
struct NMPEGHeader {
    enum Mode : int32_t { kStereo = 0, kJointStereo = 1, kDualChannel = 2, kSingleChannel = 3 };

    int32_t version = 0;
    int32_t layer = 0;
    bool crc = false;
    int32_t bitRateIndex = 0;
    int32_t rateIndex = 0;
    bool padding = false;
    int32_t mode = kStereo;
    int32_t modeExtension = 0;

    /// Unpacks `bytes[0..3]`; false (and the fields undefined) for an invalid header.
    bool Parse(const uint8_t* bytes) noexcept;

    /// Whether two headers belong to one stream: same version, layer, rate and mono/stereo class.
    bool Matches(const NMPEGHeader& other) const noexcept;

    int32_t ChannelCount() const noexcept { return mode == kSingleChannel ? 1 : 2; }
    /// The stereo coding of the mode extension, which only joint stereo carries.
    bool IntensityStereo() const noexcept { return mode == kJointStereo && (modeExtension & 1) != 0; }
    bool MidSideStereo() const noexcept { return mode == kJointStereo && (modeExtension & 2) != 0; }
    /// In Hz.
    int32_t SampleRate() const noexcept;
    /// In bits per second.
    int32_t BitRate() const noexcept;
    /// The frame's bytes, header included.
    int32_t FrameBytes() const noexcept;
    /// Bytes of side information behind the header (and CRC) of a Layer III frame.
    int32_t SideInfoBytes() const noexcept;
    /// Whether the frame header bytes start with the 11-bit sync.
    static bool IsSync(const uint8_t* bytes) noexcept { return bytes[0] == 0xFF && bytes[1] >= 0xE0; }
};
